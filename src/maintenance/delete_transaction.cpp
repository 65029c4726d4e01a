/*
 * Takes one transaction out of the current security's log, in an asking or a silent mode.
 * DeleteTransaction checks the record number, has ConfirmDeletion collect the answers when asking,
 * then hands the removal to book::DeleteLog. They work through the shared store state: the
 * confirmation loads the pending log record, which a silent caller must have filled beforehand.
 */
#include "maintenance/delete_transaction.h"

#include <string>

#include "book/update.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/window.h"
#include "maintenance/warnings.h"
#include "program.h"
#include "store/store.h"

namespace maintenance {
namespace {

bool ConfirmDeletion(Program& p) {
  console::Console& c = p.con;
  store::StoreState& s = p.store;
  const console::ColourSettings& colours = c.screen.colours;
  const std::string name(s.current_stock_record.company_name.Trimmed());
  const int half_length = int(name.size()) / 2;

  console::ClearScreen(c);
  c.screen.window_title = "FIRST WARNING";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 7, 20, "You have asked to DELETE a TRANSACTION LOG.");
  console::PrintAt(c, 9, 20, "The main file will automatically be updated");
  console::PrintAt(c, 10, 20, "to reflect this change.  No other log will");
  console::PrintAt(c, 11, 20, "be affected.  You may also need to make");
  console::PrintAt(c, 12, 20, "corresponding adjustments in other logs.");
  console::SetColours(c, colours.emphasis);
  console::PrintAt(c, 17, 20, "Hit Y to continue.  Any other key to ABORT.");
  console::SetNormalColours(c);
  if (!AnswerIsYes(p)) return false;

  console::ShowFrame(c, console::kSecondWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 9, 20, "You want to delete a TRANSACTION LOG for");
  console::PrintAt(c, 12, 40 - half_length, name);
  // Read after the first Y and before the date and type below are shown; the record stays in the
  // store state for the deletion that follows the third Y.
  store::ReadLog(s, s.current_log_number, s.pending_log_record);
  const store::LogRecord& log = s.pending_log_record;
  console::PrintAt(
      c, 14, 30,
      console::FormatDate(log.date) + std::string(8, ' ') + std::string(store::TypeName(log.type)));
  console::SetColours(c, colours.emphasis);
  console::PrintAt(c, 17, 19, "Hit Y to continue.  Any other key to ABORT.");
  console::SetNormalColours(c);
  if (!AnswerIsYes(p)) return false;

  console::ShowFrame(c, console::kFinalWarningFrame);
  console::SetColours(c, colours.prompt);
  // 28 is 40 less half of the 24 characters before the name, so the whole line centres on column
  // 40: a 10-character name starts the line at column 23.
  console::PrintAt(c, 12, 28 - half_length, "Hit Y to DELETE LOG for " + name);
  console::PrintAt(c, 14, 21, std::string(" Hit any other key to ") + "retain the log.");
  console::SetNormalColours(c);
  return AnswerIsYes(p);
}

}  // namespace

void DeleteTransaction(Program& p, int mode) {
  store::StoreState& s = p.store;
  // Runs before the first warning, so a bad number shows nothing; with log_count 5 only 1 to 5
  // pass, and an empty log lets none through.
  if (s.current_log_number < 1 || s.current_log_number > s.log_count) return;
  const bool interactive = mode == kDeleteAskingFirst;
  if (interactive && !ConfirmDeletion(p)) return;

  book::DeleteLog(p);

  if (!interactive) return;
  console::Console& c = p.con;
  console::SetNormalColours(c);
  console::PrintAt(c, 23, 14,
                   std::string("Log successfully deleted.  ") + "Hit any key to continue.");
  s.stock_list_stale = true;
  console::WaitKey(c);
}

}  // namespace maintenance
