// Start-up and exit: the command-line switches (BW, HP, IBM: their letters
// found anywhere in the command line, in any case), the colour set, the tables, the two title
// screens, the warning when TAVREL.DAT is missing, and opening the stock
// file; and the exit sequence that removes the list files and closes all.
#pragma once

#include <string>
#include <string_view>

#include "program.h"

namespace shell {

struct Switches {
  bool bw = false;
  bool hp = false;
  bool ibm = false;  // false when HP is also there
};

// The arguments joined by blanks, leading blanks removed, a-z upper case.
std::string NormaliseCommandLine(int argc, char** argv);
Switches ParseSwitches(std::string_view command_line);

// Whether today's date ("MM-DD-YYYY") lies after 11/08/2072, the last day a
// packed date holds; the second title screen then says that no new date can
// be recorded.
bool TodayIsAfterTheLastDate(std::string_view today);

// Runs start-up on p.command_line; false when the user left with ESCAPE at
// the first title screen or at the missing-file warning (nothing created).
bool StartUp(Program& p);
// The exit sequence, up to the blanked prompt; the caller then ends the program.
void ExitProgram(Program& p);

inline constexpr const char* kStockListFile = "STEMP$$$.XXX";
inline constexpr const char* kLogListFile = "LTEMP$$$.XXX";
inline constexpr const char* kReleaseLine = "Version 1.0 of December 22, 2026";

}  // namespace shell
