/*
 * Deletes one transaction log from EX.LOG and checks that the main record in TAVREL.DAT follows:
 * log count, shares, basis and latest price. Logs are first entered through the same update the
 * program uses, so the main record holds true totals before a deletion takes a log's share out
 * again. DeleteTransaction runs in two ways here, silently with -1, and with 0 through three
 * warnings and a closing notice. Results are read back from the files, not only from the store in
 * memory.
 */
#include "maintenance/delete_transaction.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "book/update.h"
#include "host/fatal.h"
#include "host/files.h"
#include "store/store.h"
#include "support/crash_harness.h"
#include "support/program_fixture.h"

namespace maintenance {
namespace {

using store::LogRecord;
using store::PackedDate;
using store::StockRecord;
using testing_support::Char;
using testing_support::kKeyEsc;

// Takes the date in the order the screens show it, while Pack wants the year first.
PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

// EXAMPLE CORP (symbol EX, stock record 1) with four logs entered as the
// form enters them:
//   1 BUY 10 at 50, basis 500, 01/05/2000
//   2 CASH DIVIDEND 12, 03/01/2000
//   3 BUY 5 at 60, basis 300, 06/01/2000
//   4 ENTER DATA 65, 09/30/2000 (the latest price)
class DeleteTest : public testing_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const StockRecord ex = Stock("EXAMPLE CORP", "EX");
    // The record is added without logs; both the number and the record must be current before
    // OpenLogFile, which is told neither.
    p->store.current_stock_number = AddStock(ex);
    p->store.current_stock_record = ex;
    store::OpenLogFile(p->store);
  }
  void TearDown() override {
    host::FailOperation(0);
    ProgramTest::TearDown();
  }

  void Enter(LogRecord log, const char* id) {
    // The notes serve as a name for the log, so a test can tell which records survived and in what
    // order.
    log.notes.Set(id);
    store::AppendLog(p->store, log);
    // UpdateStockFromLog is not handed the log, so the pending record has to hold it before the
    // call. The +1 adds the log's effect to the main record.
    p->store.pending_log_record = log;
    book::UpdateStockFromLog(*p, +1);
  }
  // Afterwards the main record holds 10 + 5 = 15 shares, a basis of 500 + 300 = 800 and the price
  // 65 of 09/30/2000.
  void EnterFourLogs() {
    Enter(Log(1, D(1, 5, 2000), 10, 50, 500), "1");
    LogRecord dividend = Log(8, D(3, 1, 2000));
    dividend.profit_or_dividend = 12;
    Enter(dividend, "2");
    Enter(Log(1, D(6, 1, 2000), 5, 60, 300), "3");
    Enter(Log(7, D(9, 30, 2000), 0, 65), "4");
  }
  // The silent deletion as the callers use it: the log in the pending record.
  void DeleteSilently(int32_t n) {
    p->store.current_log_number = n;
    store::ReadLog(p->store, n, p->store.pending_log_record);
    // The -1 asks for the silent deletion: no warning, no notice and no key wait.
    DeleteTransaction(*p, -1);
  }

  // Decodes the file itself, so a change made only in memory would show up as a failure. The file
  // must hold exactly one record.
  StockRecord StockOnDisk() const {
    StockRecord r;
    const auto bytes = FileBytes("TAVREL.DAT");
    EXPECT_EQ(bytes.size(), StockRecord::kSize);
    // EXPECT does not stop the function, so this test keeps a short file from being read past its
    // end.
    if (bytes.size() >= StockRecord::kSize) store::Decode(bytes.data(), r);
    return r;
  }
  // Works on its own copy; n counts from 1, so n = 4 cuts the bytes from 3 * kSize to the end of
  // four logs.
  static std::vector<uint8_t> Without(std::vector<uint8_t> bytes, int32_t n) {
    const auto at = bytes.begin() + (n - 1) * LogRecord::kSize;
    bytes.erase(at, at + LogRecord::kSize);
    return bytes;
  }
  std::vector<std::string> NotesOnDisk() const {
    const auto bytes = FileBytes("EX.LOG");
    std::vector<std::string> ids;
    // Only whole records are decoded; leftover bytes at the end are not read. The byte comparisons
    // in the tests would show them.
    for (size_t at = 0; at + LogRecord::kSize <= bytes.size(); at += LogRecord::kSize) {
      LogRecord log;
      store::Decode(bytes.data() + at, log);
      ids.emplace_back(log.notes.Trimmed());
    }
    return ids;
  }
  // The files as they stand, and the program's view of them taken afresh.
  void Reload(const std::vector<uint8_t>& stock, const std::vector<uint8_t>& logs) {
    // The old files are closed before they are overwritten. Then the order of SetUp holds again:
    // stock file, current record, log file.
    store::CloseAll(p->store);
    testing_support::WriteBytes("TAVREL.DAT", stock);
    testing_support::WriteBytes("EX.LOG", logs);
    store::OpenStockFile(p->store);
    p->store.current_stock_number = 1;
    store::ReadStock(p->store, 1, p->store.current_stock_record);
    store::OpenLogFile(p->store);
  }
};

TEST_F(DeleteTest, SilentDeletionRemovesOneRecordAndAdjustsTheMainRecord) {
  struct Case {
    const char* what;
    int32_t n;
    std::vector<std::string> survivors;
    double shares_owned, total_basis;
    float basis_per_share;
    double latest_price;
    PackedDate latest_date;
  };
  // Worked from 15 shares and a basis of 800. Without log 4 the price falls back to the 60 of log
  // 3, the newest left that has one. Without log 1 there remain 15 - 10 = 5 shares and 800 - 500 =
  // 300, or 60 a share, and the price stays. The dividend touches neither shares nor basis.
  const Case cases[] = {
      {"the last record, which carries the latest price",
       4,
       {"1", "2", "3"},
       15,
       800,
       float(800.0 / 15),
       60,
       D(6, 1, 2000)},
      {"the first purchase", 1, {"2", "3", "4"}, 5, 300, 60, 65, D(9, 30, 2000)},
      {"a dividend: only the count changes",
       2,
       {"1", "3", "4"},
       15,
       800,
       float(800.0 / 15),
       65,
       D(9, 30, 2000)},
  };
  EnterFourLogs();
  const auto stock_bytes = FileBytes("TAVREL.DAT");
  const auto log_bytes = FileBytes("EX.LOG");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reload(stock_bytes, log_bytes);
    p->store.stock_list_stale = false;
    DeleteSilently(c.n);
    EXPECT_EQ(FileBytes("EX.LOG"), Without(log_bytes, c.n));
    EXPECT_EQ(NotesOnDisk(), c.survivors);
    EXPECT_EQ(p->store.log_count, 3);
    // The current number does not move, so after deleting log 4 it points one past the three that
    // are left.
    EXPECT_EQ(p->store.current_log_number, c.n);
    const StockRecord stock = StockOnDisk();
    EXPECT_EQ(stock.number_of_logs, 3);
    EXPECT_EQ(stock.shares_owned, c.shares_owned);
    EXPECT_EQ(stock.total_basis, c.total_basis);
    EXPECT_EQ(stock.basis_per_share, c.basis_per_share);
    EXPECT_EQ(stock.latest_price, c.latest_price);
    EXPECT_EQ(stock.latest_price_date, c.latest_date);
    EXPECT_FALSE(p->store.stock_list_stale);  // the caller's to set in silent mode
    EXPECT_TRUE(waits.empty());
    EXPECT_FALSE(host::FileExists("TEMP.XXX"));
  }
}

// With no shares left the basis per share must come out as 0 and not as a division by zero, and
// with no log left there is neither a price nor a date.
TEST_F(DeleteTest, DeletingTheOnlyRecordLeavesAnEmptyLogAndNoPrice) {
  Enter(Log(1, D(1, 5, 2000), 10, 50, 500), "1");
  DeleteSilently(1);
  EXPECT_TRUE(FileBytes("EX.LOG").empty());
  EXPECT_EQ(p->store.log_count, 0);
  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(stock.number_of_logs, 0);
  EXPECT_EQ(stock.shares_owned, 0);
  EXPECT_EQ(stock.total_basis, 0);
  EXPECT_EQ(stock.basis_per_share, 0);
  EXPECT_EQ(stock.latest_price, 0);
  EXPECT_TRUE(stock.latest_price_date.IsNone());
}

// The deletion shortens the log file under the journal and needs no copy: a
// leftover TEMP.XXX adds nothing to it (start-up removes such a copy).
TEST_F(DeleteTest, ALeftoverTempFileAddsNothing) {
  EnterFourLogs();
  const auto log_bytes = FileBytes("EX.LOG");
  // Ten records' worth of filler, more than the four real logs, so anything taken from this file
  // would show in EX.LOG.
  testing_support::WriteBytes("TEMP.XXX", std::vector<uint8_t>(10 * LogRecord::kSize, 0xAB));
  DeleteSilently(2);
  EXPECT_EQ(FileBytes("EX.LOG"), Without(log_bytes, 2));
  EXPECT_EQ(FileBytes("TEMP.XXX"), std::vector<uint8_t>(10 * LogRecord::kSize, 0xAB));
}

TEST_F(DeleteTest, ThreeWarningsThenTheDeletion) {
  EnterFourLogs();
  const auto log_bytes = FileBytes("EX.LOG");
  p->store.current_log_number = 1;
  p->store.pending_log_record = LogRecord{};  // read from the file by the warnings
  p->store.stock_list_stale = false;
  // Upper and lower case mixed, since both confirm; the last key answers the notice.
  Push({Char('y'), Char('Y'), Char('y'), Char(' ')});
  DeleteTransaction(*p, 0);

  ASSERT_EQ(waits.size(), 4u);
  const auto& colours = p->con.screen.colours;
  const uint8_t emphasis = console::Attribute(colours.emphasis, colours.background);
  const uint8_t prompt = console::Attribute(colours.prompt, colours.background);

  const auto& first = waits[0];
  EXPECT_EQ(At(first, 4, 4, 17), "┌[FIRST WARNING]─");
  EXPECT_EQ(At(first, 7, 19, 45), " You have asked to DELETE a TRANSACTION LOG. ");
  EXPECT_EQ(At(first, 9, 20, 43), "The main file will automatically be updated");
  EXPECT_EQ(At(first, 10, 20, 42), "to reflect this change.  No other log will");
  EXPECT_EQ(At(first, 11, 20, 39), "be affected.  You may also need to make");
  EXPECT_EQ(At(first, 12, 20, 40), "corresponding adjustments in other logs.");
  EXPECT_EQ(At(first, 17, 20, 43), "Hit Y to continue.  Any other key to ABORT.");
  // The same spot as row 17, column 20 above, as cells count from 0.
  EXPECT_EQ(first.cells[16][19].attr, emphasis);

  const auto& second = waits[1];
  EXPECT_EQ(At(second, 6, 9, 18), "╔[SECOND WARNING]═");
  EXPECT_EQ(At(second, 9, 20, 40), "You want to delete a TRANSACTION LOG for");
  EXPECT_EQ(At(second, 12, 33, 14), " EXAMPLE CORP ");
  // Date and type of log 1. The pending record was blank before the call, so these can only have
  // come from the file.
  EXPECT_EQ(At(second, 14, 29, 23), " 01/05/2000        BUY ");
  EXPECT_EQ(At(second, 17, 19, 43), "Hit Y to continue.  Any other key to ABORT.");
  EXPECT_EQ(second.cells[16][18].attr, emphasis);

  const auto& last = waits[2];
  EXPECT_EQ(At(last, 8, 14, 17), "╔[FINAL WARNING]═");
  EXPECT_EQ(At(last, 12, 22, 36), "Hit Y to DELETE LOG for EXAMPLE CORP");
  EXPECT_EQ(last.cells[11][21].attr, prompt);
  EXPECT_EQ(At(last, 14, 21, 37), " Hit any other key to retain the log.");
  EXPECT_EQ(last.cells[13][20].attr, prompt);

  EXPECT_EQ(At(waits[3], 23, 14, 51), "Log successfully deleted.  Hit any key to continue.");
  EXPECT_TRUE(p->store.stock_list_stale);
  EXPECT_EQ(FileBytes("EX.LOG"), Without(log_bytes, 1));
  // 15 shares less the 10 of the first purchase.
  EXPECT_EQ(StockOnDisk().shares_owned, 5);
  EXPECT_EQ(fake.beeps, 0);
}

TEST_F(DeleteTest, AnyOtherKeyAtAnyWarningChangesNothing) {
  struct Case {
    const char* what;
    std::vector<host::Key> answers;
  };
  const Case cases[] = {
      {"N at the first", {Char('N')}},
      {"ESCAPE at the first", {kKeyEsc}},
      {"a space at the second", {Char('y'), Char(' ')}},
      {"n at the final", {Char('Y'), Char('y'), Char('n')}},
      {"ENTER at the final", {Char('Y'), Char('Y'), testing_support::kKeyEnter}},
  };
  EnterFourLogs();
  const auto stock_bytes = FileBytes("TAVREL.DAT");
  const auto log_bytes = FileBytes("EX.LOG");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from the four logs again, so a deletion made by mistake in one case cannot
    // hide in the next.
    Reload(stock_bytes, log_bytes);
    waits.clear();
    fake.beeps = 0;
    p->store.stock_list_stale = false;
    p->store.current_log_number = 3;
    for (host::Key k : c.answers) Push({k});
    Push({Char('x')});  // for the notice
    DeleteTransaction(*p, 0);
    // One screen for each answer and one for the notice: a refusal must not lead on to another
    // warning.
    ASSERT_EQ(waits.size(), c.answers.size() + 1);
    EXPECT_EQ(At(waits.back(), 23, 18, 43), "NO DELETION MADE.  Hit any key to continue.");
    EXPECT_EQ(fake.beeps, 1);
    EXPECT_EQ(FileBytes("EX.LOG"), log_bytes);
    EXPECT_EQ(FileBytes("TAVREL.DAT"), stock_bytes);
    EXPECT_EQ(p->store.log_count, 4);
    EXPECT_FALSE(p->store.stock_list_stale);
    EXPECT_FALSE(host::FileExists("TEMP.XXX"));
  }
}

// The shorter log file and the main record that follows it are one change:
// stopped at any file operation (killed, or failed by a full disk), the next
// start finds both as they were, or both as they are after the deletion,
// never the new log file beside the old main record, nor the removed log's
// price left as the latest price.
TEST_F(DeleteTest, StoppedAtAnyStepTheNextStartFindsBeforeOrAfter) {
  EnterFourLogs();
  const auto old_stock = FileBytes("TAVREL.DAT");
  const auto old_log = FileBytes("EX.LOG");
  // Log 4 is the last record and carries the latest price; log 1 has others behind it that must
  // move up, and it changes the shares and basis.
  for (int32_t n : {4, 1}) {
    SCOPED_TRACE(n);
    // Called before each stop, so it restores both files and then the pending record and number
    // that the silent deletion works from.
    auto prepare = [&] {
      Reload(old_stock, old_log);
      store::ReadLog(p->store, n, p->store.pending_log_record);
      p->store.current_log_number = n;
    };
    auto operation = [&] { DeleteTransaction(*p, -1); };
    prepare();
    const auto before = testing_support::TakeDirectory();
    operation();
    // Closed first, so that the snapshot shows the files as a finished program leaves them.
    store::CloseAll(p->store);
    const auto after = testing_support::TakeDirectory();
    // Makes sure the reference run really removed log n; otherwise the stopped runs would be
    // compared with a wrong result.
    ASSERT_EQ(after.at("EX.LOG"), Without(old_log, n));
    for (int err : {0, ENOSPC}) {
      const auto run =
          testing_support::StopAtEveryOperation(prepare, operation, before, after, err);
      // Stops must have landed both before and after the change took hold, and no stop may leave a
      // mixture of the two states.
      EXPECT_GT(run.found_before, 0);
      EXPECT_GT(run.found_after, 0);
      EXPECT_TRUE(run.damaged.empty());
    }
  }
}

}  // namespace
}  // namespace maintenance
