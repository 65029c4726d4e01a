// Menu choices 3 and 4: the viewer on a report file, or on the manual
// TAVREL.DOC, joined to the report output it needs (the file-name entry, and
// the report channel closed while a report file is read).
#pragma once

#include "program.h"

namespace shell {

// The viewer; documentation selects the manual. The manual named without a
// path is the current directory's TAVREL.DOC, or, when the current
// directory holds none, the one installed beside the program.
void ViewFile(Program& p, bool documentation);

// The file system path of the file the viewer is to read for the accepted
// name (its expansion by EnterFileName); false when there is none.
bool LocateViewedFile(const Program& p, std::string& path);

}  // namespace shell
