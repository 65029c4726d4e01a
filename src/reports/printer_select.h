// Choosing where reports go and getting ready to write one: the printer
// selection screens (menu choice 34), the printer check before every printed
// report, the report title entry and the file-name entry shared with the
// viewer. Invariant: the report target changes only when a choice is
// confirmed; ESCAPE anywhere leaves it as it was and sets the report-abort flag.
#pragma once

#include <cstdint>

#include "program.h"

namespace reports {

// The printer selection screens: IBM, HP or a report file of the user's
// choice. Changes the report output state only on a confirmed choice.
void SelectPrinter(Program& p);

// Before a printed report's first output. The report file: REPORT.RPT is
// opened when no report file is open. A printer: WARNING! while it is not
// ready (X overrides, confirmed on LAST CHANCE; any other key tests again).
// The result is the report-abort flag (cleared on entry).
bool CheckPrinterReady(Program& p);

// The title of a report: accepted or edited, then capitalised, then the
// printer check; without abort the printing form of the task-in-process
// notice is on the screen. The result is the report-abort flag.
bool EnterReportTitle(Program& p);

// The file-name entry. note_row in: 9 for the report file, 7 for the
// viewer's layout with the list of report files. Out: the status, 0
// accepted, -1 unacceptable, -10 not .RPT (report mode), -15 not the
// documentation file, 1 drive not available, 2 no such directory. ESCAPE
// sets the report-abort flag and leaves note_row as it was.
void EnterFileName(Program& p, int16_t& note_row);

// Start-up with the HP or IBM switch: the report channel on LPT1, with no
// readiness test (that comes before each report). Nothing for the report file.
void OpenStartupPrinter(Program& p);

}  // namespace reports
