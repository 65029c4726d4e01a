/*
 * Holds steps the deletions share: the Y question, the test of what a log file's name stands for
 * before the file is touched, and the notice shown when it is refused.
 */
#include "maintenance/warnings.h"

#include "console/keyboard.h"
#include "console/window.h"
#include "host/cp437.h"
#include "host/directory.h"
#include "program.h"

namespace maintenance {

// A refusal shows its notice here, so callers need only return on false.
bool AnswerIsYes(Program& p) {
  console::WaitKey(p.con);
  if (p.con.keys.last_key == 'Y') return true;
  console::ShowTaskNotice(p.con, console::kNoDeletionMade);
  return false;
}

// A name such as "A/B" is kOther without a look at the disk. The length 2 keeps the NUL in the
// search set; without it the set would end at the slash.
LogFileKind KindOfLogFile(const std::string& name) {
  // A damaged symbol must not name a file outside the current directory.
  if (name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
    return LogFileKind::kOther;
  switch (host::KindOfEntry(name)) {
    case host::EntryKind::kMissing:
      return LogFileKind::kMissing;
    case host::EntryKind::kOrdinaryFile:
      return LogFileKind::kOrdinary;
    default:
      return LogFileKind::kOther;
  }
}

void ShowLogFileRefusal(Program& p, const std::string& name) {
  console::Console& c = p.con;
  c.screen.window_title = "LOG FILE";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  console::WriteInRow(c, 8, 10, "The log file " + host::Utf8ToCp437(name));
  console::PrintAt(c, 9, 10, "is not an ordinary file (a directory, a link or a device).");
  console::PrintAt(c, 11, 10, "Nothing has been deleted.  Move it out of the way or");
  console::PrintAt(c, 12, 10, "replace it with the security's log file, then try again.");
  console::PrintIn(c, c.screen.colours.prompt, 18, 29, "Hit any key to continue.");
  console::Beep(c);
  console::WaitKey(c);
}

}  // namespace maintenance
