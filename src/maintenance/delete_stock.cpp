#include "maintenance/delete_stock.h"

#include <cerrno>
#include <string>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/window.h"
#include "host/cp437.h"
#include "host/fatal.h"
#include "host/files.h"
#include "maintenance/warnings.h"
#include "program.h"
#include "store/store.h"

namespace maintenance {
namespace {

// How the security's log file stands: missing, there, or none at all (its
// symbol names no file: only the main record goes).
enum class LogState { kPresent, kMissing, kUnnamed };

bool ConfirmStockDeletion(Program& p, LogState log, const std::string& log_name) {
  console::Console& c = p.con;
  const console::ColourSettings& colours = c.screen.colours;
  const store::StockRecord& stock = p.store.current_stock_record;
  const std::string name(stock.company_name.Trimmed());
  const int half_length = int(name.size()) / 2;

  console::ClearScreen(c);
  c.screen.window_title = "FIRST WARNING";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 8, 20, "You have asked to DELETE a MAIN STOCK FILE.");
  console::PrintAt(c, 9, 20, "If you DELETE it, all related transaction");
  console::PrintAt(c, 10, 20, "logs will be DELETED automatically as well.");
  console::PrintAt(c, 11, 20, "Transaction logs can be deleted separately.");
  console::PrintIn(c, colours.status, 14, 19,
                   "\xAF\xAF\xAF DELETED MAIN FILES CANNOT BE RESTORED \xAE\xAE\xAE");
  console::PrintIn(c, colours.emphasis, 17, 20, "Hit Y to continue.  Any other key to ABORT.");
  if (!AnswerIsYes(p)) return false;

  console::ShowFrame(c, console::kSecondWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 9, 23, "You want to DELETE all records for");
  console::PrintAt(c, 12, 40 - half_length, name);
  console::PrintAt(c, 14, 24,
                   "CURRENT HOLDINGS:  " +
                       console::FormatNumber("#########.####", stock.shares_owned) + " SHARES");
  if (log == LogState::kMissing) {
    console::WriteInRow(c, 15, 24, "(no log file " + host::Utf8ToCp437(log_name) + " found)");
  } else if (log == LogState::kUnnamed) {
    console::WriteInRow(c, 15, 14, "(its symbol names no log file: no file is deleted)");
  }
  console::PrintIn(c, colours.emphasis, 17, 19, "Hit Y to continue.  Any other key to ABORT.");
  if (!AnswerIsYes(p)) return false;

  console::ShowFrame(c, console::kFinalWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 10, 20, "EXTRA CAUTION:  MAIN STOCK FILE DELETION");
  console::SetColours(c, colours.prompt);
  console::PrintAt(c, 12, 28 - half_length, "Hit Y to DELETE file for " + name);
  console::PrintAt(c, 14, 21, std::string(" Hit any other key to ") + "retain the file.");
  console::SetNormalColours(c);
  return AnswerIsYes(p);
}

}  // namespace

// One action of the store: the stock file without the security and its log
// file gone, both or neither, whatever stops the program on the way.
void RemoveStockAndLog(Program& p, int32_t n, const std::string& log_file_name) {
  store::StoreState& s = p.store;
  store::BeginAction(s);
  store::RebuildStockFileWithout(s, n);  // closes the log file and counts the new stock file
  if (!log_file_name.empty() && store::LogFileExists(s, log_file_name))
    store::RemoveLogFile(s, log_file_name);
  store::CommitAction(s);
}

void DeleteStock(Program& p) {
  store::StoreState& s = p.store;
  // The symbol's copy: the record buffer may be reused once the file is rebuilt.
  // A symbol that names no file (a damaged record) has no log file to
  // delete: only its main record goes, and no file is looked at.
  const bool named = store::CurrentLogFileNamed(s);
  const std::string log_name = named ? s.current_stock_record.LogFileName() : std::string();
  const LogFileKind kind = named ? KindOfLogFile(log_name) : LogFileKind::kMissing;
  if (kind == LogFileKind::kOther) {
    ShowLogFileRefusal(p, log_name);
    return;
  }
  const LogState log = !named                          ? LogState::kUnnamed
                       : kind == LogFileKind::kMissing ? LogState::kMissing
                                                       : LogState::kPresent;
  if (!ConfirmStockDeletion(p, log, log_name)) return;

  RemoveStockAndLog(p, s.current_stock_number, log_name);
  s.temporary_prices_valid = false;
  s.cached_log_list_key.clear();

  console::Console& c = p.con;
  console::SetNormalColours(c);
  console::PrintAt(c, 23, 14,
                   std::string("File successfully deleted.  ") + "Hit any key to continue.");
  s.stock_list_stale = true;
  console::WaitKey(c);
}

}  // namespace maintenance
