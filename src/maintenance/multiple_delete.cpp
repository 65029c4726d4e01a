#include "maintenance/multiple_delete.h"

#include <string>
#include <vector>

#include "console/dates.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/picklist.h"
#include "console/window.h"
#include "dialogs/date_range.h"
#include "maintenance/warnings.h"
#include "program.h"

namespace maintenance {
namespace {

// The log file of the current security as it stands, read in one call.
std::vector<uint8_t> ReadWholeLogFile(store::StoreState& s) {
  std::vector<uint8_t> bytes(size_t(s.log_count) * store::LogRecord::kSize);
  if (!bytes.empty() && !store::ReadLogRun(s, 1, s.log_count, bytes.data())) {
    // Record by record, so that the one that cannot be read stops the
    // program through the store's failure path, naming the file.
    store::LogRecord log;
    for (int32_t n = 1; n <= s.log_count; ++n) {
      store::ReadLog(s, n, log);
      store::Encode(log, bytes.data() + size_t(n - 1) * store::LogRecord::kSize);
    }
  }
  return bytes;
}

// The file writes of one security's deletion: its log file replaced by the
// records kept (numbers from 1, in order, copied byte for byte) and opened
// again, then its main record written once.
void ReplaceLogsAndMainRecord(store::StoreState& s, const std::vector<uint8_t>& bytes,
                              const std::vector<int32_t>& kept) {
  constexpr size_t kLen = store::LogRecord::kSize;
  store::RebuildFile(s, store::kLogTempName, s.current_stock_record.LogFileName(), kLen,
                     int32_t(kept.size()), [&](int32_t i, uint8_t* out) {
                       const uint8_t* from = bytes.data() + size_t(kept[size_t(i - 1)] - 1) * kLen;
                       std::copy(from, from + kLen, out);
                     });
  store::OpenLogFile(s);
  store::WriteStock(s, s.current_stock_number, s.current_stock_record);
}

const char* KindLabel(int16_t kind) {
  return kind == store::kCashDividend ? "CASH DIVIDEND " : "ENTER DATA ";
}

// A log file that is not there has nothing to delete, and one that is not an
// ordinary file is left alone (and counted), as is a security whose symbol
// names no file (a damaged record); none of them is created or opened.
bool OpenLogsToSearch(Program& p, int32_t& skipped, int32_t& unnamed) {
  if (!store::CurrentLogFileNamed(p.store)) {
    ++unnamed;
    store::CloseLogFile(p.store);
    return false;
  }
  const LogFileKind kind = KindOfLogFile(p.store.current_stock_record.LogFileName());
  if (kind == LogFileKind::kOther) ++skipped;
  if (kind != LogFileKind::kOrdinary) {
    store::CloseLogFile(p.store);
    return false;
  }
  store::OpenLogFile(p.store);
  return true;
}

bool ChooseKindAndScope(Program& p, int16_t& kind, bool& all) {
  console::Console& c = p.con;
  const console::ColourSettings& colours = c.screen.colours;
  console::SetNormalColours(c);
  console::ClearScreen(c);
  c.screen.window_title = "MULTIPLE DELETE MENU";
  console::DrawWindow(c, 4, 10, 20, 71, 1, colours.normal);
  console::SetNormalColours(c);
  console::PrintAt(c, 5, 14, "You may delete multiple CASH DIVIDEND or ENTER DATA");
  console::PrintAt(c, 6, 14, "transactions for one stock or all stocks.  This allows");
  console::PrintAt(c, 7, 14, "you to remove old, non-capital transactions easily.");
  console::PrintAt(c, 9, 14, "First, choose CASH DIVIDEND or ENTER DATA transactions.");
  console::PrintAt(c, 10, 14, "Second, pick one stock or all stocks.  Third, select");
  console::PrintAt(c, 11, 14, "the dates of the transactions to be deleted.  The last");
  console::PrintAt(c, 12, 14, "step is to confirm the deletions.");
  console::PrintAt(c, 14, 24, "Hit ENTER to delete CASH DIVIDEND.");
  console::PrintAt(c, 15, 21, std::string(" Hit any other key to ") + "delete ENTER DATA.");
  console::PrintIn(c, colours.prompt, 23, 32, "Hit ESCAPE to ABORT");
  console::WaitKey(c);
  if (c.keys.abort) return false;
  kind = c.keys.last_key == p.tables.carriage_return ? store::kCashDividend : store::kEnterData;

  console::PrintIn(c, colours.prompt, 3, 11, std::string(KindLabel(kind)) + "DELETIONS");
  console::SetNormalColours(c);
  console::WriteText(c, "]");
  console::DrawWindow(c, 14, 21, 15, 65, 0, colours.normal);
  console::SetColours(c, colours.prompt);
  console::PrintAt(c, 17, 25, "Hit ENTER to select all stocks.");
  console::PrintAt(c, 18, 21, std::string(" Hit any other key to ") + "select ONE stock.");
  console::SetNormalColours(c);
  console::WaitKey(c);
  if (c.keys.abort) return false;
  all = c.keys.last_key == p.tables.carriage_return;
  return true;
}

bool ConfirmMultipleDeletion(Program& p, int16_t kind, const std::string& target) {
  console::Console& c = p.con;
  const console::ColourSettings& colours = c.screen.colours;
  const reports::ReportSelection& range = p.selection;
  const int half = int(target.size()) / 2;

  console::SetNormalColours(c);
  console::ClearScreen(c);
  c.screen.window_title = std::string("FIRST WARNING - ") + KindLabel(kind) + "LOG DELETION";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 9, 20, "Preparing to delete MULTIPLE transactions.");
  console::PrintIn(c, colours.status, 13, 32, "PAY ATTENTION!!!");
  console::PrintIn(c, colours.emphasis, 17, 20, "Hit Y to continue.  Any other key to ABORT.");
  if (!AnswerIsYes(p)) return false;

  console::ShowFrame(c, console::kSecondWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 9, 18, "You want to delete MULTIPLE transactions for");
  console::PrintAt(c, 11, 40 - half, target);
  console::PrintAt(c, 14, 27, "From " + range.range_start_text + " To " + range.range_end_text);
  console::PrintIn(c, colours.emphasis, 17, 19, "Hit Y to continue.  Any other key to ABORT.");
  if (!AnswerIsYes(p)) return false;

  console::ShowFrame(c, console::kFinalWarningFrame);
  console::SetColours(c, colours.prompt);
  console::PrintAt(c, 12, 28 - half, "Hit Y to delete logs for " + target);
  console::PrintAt(c, 14, 26, std::string(" Hit any other key to ") + "abort.");
  console::SetNormalColours(c);
  return AnswerIsYes(p);
}

}  // namespace

bool LogMatches(const store::LogRecord& log, int16_t kind, const std::string& start_key,
                const std::string& end_key) {
  if (log.type != kind) return false;
  const std::string key = console::DateKey(console::FormatDate(log.date));
  return key >= start_key && key <= end_key;
}

int32_t DeleteMatchingLogs(Program& p, int16_t kind, const std::string& start_key,
                           const std::string& end_key) {
  store::StoreState& s = p.store;
  const std::vector<uint8_t> bytes = ReadWholeLogFile(s);
  std::vector<int32_t> kept;
  kept.reserve(size_t(s.log_count));
  const store::LogRecord* last_priced = nullptr;
  store::LogRecord log, latest;
  // Only the security's own logs are searched: as many as its main record
  // counts, and no more than the file holds. Records past them are kept.
  const int32_t searched = store::LogsToRead(s);
  for (int32_t n = 1; n <= s.log_count; ++n) {
    store::Decode(bytes.data() + size_t(n - 1) * store::LogRecord::kSize, log);
    if (n <= searched && LogMatches(log, kind, start_key, end_key)) continue;
    kept.push_back(n);
    if (log.price != 0) {
      latest = log;
      last_priced = &latest;
    }
  }
  const int32_t deleted = s.log_count - int32_t(kept.size());
  if (deleted == 0) return 0;

  // One deletion at a time lowers the count once per log and ends with the
  // latest price taken afresh from the file: the last log with a non-zero
  // price, or none. Shares and basis are untouched by these two kinds.
  store::StockRecord& stock = s.current_stock_record;
  stock.number_of_logs = static_cast<int16_t>(stock.number_of_logs - deleted);
  stock.latest_price = last_priced ? last_priced->price : 0;
  stock.latest_price_date = last_priced ? last_priced->date : store::PackedDate{};
  ReplaceLogsAndMainRecord(s, bytes, kept);
  s.cached_log_list_key.clear();
  return deleted;
}

void MultipleDelete(Program& p) {
  console::Console& c = p.con;
  store::StoreState& s = p.store;
  int16_t kind = 0;
  bool all = false;
  if (!ChooseKindAndScope(p, kind, all)) return;

  int32_t deleted = 0;
  c.screen.window_title = std::string("TRANSACTION") + " DELETION DATES";
  if (!all) {
    console::PickStock(c, s, p.lists, std::string(KindLabel(kind)) + "DELETE");
    if (c.keys.abort) return;
    c.screen.window_title = std::string("TRANSACTION") + " DELETION DATES";
  }
  dialogs::SelectDateRange(p);
  if (c.keys.abort) return;
  const std::string start_key = p.selection.range_start_key;
  const std::string end_key = p.selection.range_end_key;

  int32_t skipped = 0;
  int32_t unnamed = 0;
  bool one_open = false;
  if (!all) {
    store::ReadStock(s, s.current_stock_number, s.current_stock_record);
    one_open = OpenLogsToSearch(p, skipped, unnamed);
  }
  const std::string target =
      all ? std::string("ALL STOCKS") : std::string(s.current_stock_record.company_name.Trimmed());
  if (!ConfirmMultipleDeletion(p, kind, target)) return;

  // The whole deletion is one action of the store: after a crash the next
  // start finds every file as it was before it, or every file as after it.
  store::BeginAction(s);
  if (all) {
    for (int32_t g = 1; g <= s.stock_count; ++g) {
      s.current_stock_number = g;
      store::ReadStock(s, g, s.current_stock_record);
      if (OpenLogsToSearch(p, skipped, unnamed))
        deleted += DeleteMatchingLogs(p, kind, start_key, end_key);
      store::CheckpointAction(s);  // bounded memory; still one action
    }
  } else if (one_open) {
    deleted = DeleteMatchingLogs(p, kind, start_key, end_key);
  }
  store::CommitAction(s);

  console::FlushKeys(c);
  console::SetNormalColours(c);
  console::PrintAt(
      c, 23, 30,
      (deleted == 1 ? std::string("  1 LOG WAS") : console::IntegerText(deleted) + " LOGS WERE") +
          " DELETED.");
  if (deleted > 0) s.stock_list_stale = true;
  if (skipped > 0) {
    console::PrintAt(c, 22, 12,
                     console::IntegerText(skipped) +
                         (skipped == 1 ? " LOG FILE WAS" : " LOG FILES WERE") +
                         " NOT AN ORDINARY FILE AND LEFT ALONE.");
  }
  if (unnamed > 0) {
    const std::string line = console::IntegerText(unnamed).substr(1) +
                             (unnamed == 1 ? " SECURITY WAS LEFT OUT: ITS SYMBOL NAMES"
                                           : " SECURITIES WERE LEFT OUT: THEIR SYMBOLS NAME") +
                             " NO LOG FILE.";
    console::PrintAt(c, skipped > 0 ? 25 : 22, 40 - int(line.size()) / 2, line);
  }
  console::PrintAt(c, 24, 29, "Hit any key to continue.");
  console::WaitKey(c);
}

}  // namespace maintenance
