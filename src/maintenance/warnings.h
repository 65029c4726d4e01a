// What the deletions share: the answer to one of their three warnings, and
// the check that a log file about to be rebuilt or removed is what it should
// be, an ordinary file in the current directory (or not there at all).
#pragma once

#include <string>

struct Program;

namespace maintenance {

// Waits for the answer to a warning: "Y" in either case goes on; any other
// key shows the no-deletion notice (which waits for a key) and says no.
bool AnswerIsYes(Program& p);

enum class LogFileKind { kOrdinary, kMissing, kOther };
// What the name is in the current directory, links not followed: a link, a
// directory or a device is kOther and is never opened, rebuilt or removed.
LogFileKind KindOfLogFile(const std::string& name);

// A framed notice that the log file cannot be worked on (kOther), with a beep
// and a key wait; nothing has been changed.
void ShowLogFileRefusal(Program& p, const std::string& name);

}  // namespace maintenance
