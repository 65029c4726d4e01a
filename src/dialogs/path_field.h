// The field in which a file specification is typed. A default may be longer
// than the field or hold characters the screen has not (a directory's name
// as the system spells it): it is shown in the code page's characters, cut
// at the field's edge, and when the user keeps it as shown it stays whole,
// so a default the program built is always taken as it was built.
#pragma once

#include <string>

#include "console/screen.h"

namespace dialogs {

// Edits spec at the editor's field row and column in a field of width
// cells until ENTER (the up and down arrows edit on) or ESCAPE (the abort
// flag set); trailing blanks are removed. Text that is still what was shown
// gives back the path as it was.
void EditPath(console::Console& c, std::string& spec, int width);

// A path as the screen shows it: code page 437, at most width cells.
std::string ShownPath(const std::string& spec, int width);

}  // namespace dialogs
