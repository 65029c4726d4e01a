/*
 * Deletes a security, its record in TAVREL.DAT together with its own log file, and compares the
 * files byte for byte with copies taken at set-up. Most tests select a security, queue the answers
 * to the three warnings and a key for the closing notice, call DeleteStock, and then look at the
 * files, the store's state and the screens gathered in waits. The last test leaves the warnings
 * out and calls RemoveStockAndLog directly, stopping it at one file operation after another.
 */
#include "maintenance/delete_stock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;

// Three securities in name order, each with a log file of its own:
//   1 ALPHA (AL, 2 logs)   2 BRAVO (BR, 3 logs, 150.5 shares)   3 CHARLIE (CH, 1 log)
class DeleteStockTest : public testing_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    const char* names[] = {"ALPHA INC", "BRAVO CORP", "CHARLIE CO"};
    const char* symbols[] = {"AL", "BR", "CH"};
    for (int i = 0; i < 3; ++i) {
      StockRecord r = Stock(names[i], symbols[i]);
      r.number_of_logs = int16_t(i == 1 ? 3 : i == 0 ? 2 : 1);
      // Only BRAVO holds shares, which gives the second warning a holding to show.
      if (i == 1) r.shares_owned = 150.5;
      AddStock(r);
      std::vector<LogRecord> logs;
      for (int k = 1; k <= r.number_of_logs; ++k)
        logs.push_back(Log(1, PackedDate::Pack(2000 + i, k, 1), k, 10, 10 * k));
      WriteLogs(symbols[i], logs);
    }
    // Taken after all three securities are written; the tests compare with these copies and
    // restore the files from them.
    stock_bytes = FileBytes("TAVREL.DAT");
    for (const char* s : symbols) log_bytes[s] = FileBytes(std::string(s) + ".LOG");
  }
  void TearDown() override {
    host::FailOperation(0);
    ProgramTest::TearDown();
  }
  // Puts the program where it stands once security n is chosen. OpenLogFile is given no symbol, so
  // the current record has to be read before it.
  void Select(int32_t n) {
    p->store.current_stock_number = n;
    store::ReadStock(p->store, n, p->store.current_stock_record);
    store::OpenLogFile(p->store);
  }
  // Takes the bytes by value, so the caller's copy stays whole. Records count from 1: n = 2 cuts
  // out the bytes from kSize up to 2 * kSize.
  static std::vector<uint8_t> Without(std::vector<uint8_t> bytes, int32_t n) {
    const auto at = bytes.begin() + (n - 1) * StockRecord::kSize;
    bytes.erase(at, at + StockRecord::kSize);
    return bytes;
  }

  std::vector<uint8_t> stock_bytes;
  std::map<std::string, std::vector<uint8_t>> log_bytes;
};

TEST_F(DeleteStockTest, TheRecordAndItsLogFileGoAndTheOthersStay) {
  struct Case {
    const char* what;
    int32_t n;
    const char* symbol;
    std::vector<std::string> names_after;
  } cases[] = {
      {"the first", 1, "AL", {"BRAVO CORP", "CHARLIE CO"}},
      {"the middle", 2, "BR", {"ALPHA INC", "CHARLIE CO"}},
      {"the last", 3, "CH", {"ALPHA INC", "BRAVO CORP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Closed before the files are rewritten and opened again after, so that the store's count and
    // open files match the restored bytes and not the previous case.
    store::CloseAll(p->store);
    testing_support::WriteBytes("TAVREL.DAT", stock_bytes);
    for (const auto& [symbol, bytes] : log_bytes)
      testing_support::WriteBytes(symbol + ".LOG", bytes);
    store::OpenStockFile(p->store);
    Select(c.n);
    // Both flags start opposite to what the deletion should leave, so the checks below cannot pass
    // by chance.
    p->store.temporary_prices_valid = true;
    p->store.stock_list_stale = false;
    waits.clear();
    // Either case of Y goes on. The fourth key answers the closing notice, which makes four waits
    // in all.
    Push({Char('Y'), Char('y'), Char('Y'), Char(' ')});
    DeleteStock(*p);

    EXPECT_EQ(FileBytes("TAVREL.DAT"), Without(stock_bytes, c.n));
    EXPECT_EQ(p->store.stock_count, 2);
    std::vector<std::string> names;
    for (int32_t g = 1; g <= p->store.stock_count; ++g) {
      StockRecord r;
      store::ReadStock(p->store, g, r);
      names.emplace_back(r.company_name.Trimmed());
    }
    EXPECT_EQ(names, c.names_after);
    EXPECT_FALSE(host::FileExists(std::string(c.symbol) + ".LOG"));
    for (const auto& [symbol, bytes] : log_bytes)
      if (symbol != c.symbol) {
        EXPECT_EQ(FileBytes(symbol + ".LOG"), bytes) << symbol;
      }
    EXPECT_FALSE(host::FileExists("TAVREL.XXX"));
    EXPECT_FALSE(store::LogFileOpen(p->store));
    // The number is left as it was: after deleting record 3 it still says 3 with only two records
    // in the file, so a caller must choose again before using it.
    EXPECT_EQ(p->store.current_stock_number, c.n);
    EXPECT_FALSE(p->store.temporary_prices_valid);
    EXPECT_TRUE(p->store.stock_list_stale);
    ASSERT_EQ(waits.size(), 4u);
    EXPECT_EQ(At(waits[3], 23, 14, 52), "File successfully deleted.  Hit any key to continue.");
  }
}

TEST_F(DeleteStockTest, DeletingTheOnlySecurityLeavesAnEmptyStockFile) {
  store::CloseAll(p->store);
  // Keeps only the second record, so BRAVO becomes record 1 while the log files of the other two
  // still lie in the directory.
  testing_support::WriteBytes("TAVREL.DAT",
                              std::vector<uint8_t>(stock_bytes.begin() + StockRecord::kSize,
                                                   stock_bytes.begin() + 2 * StockRecord::kSize));
  store::OpenStockFile(p->store);
  Select(1);
  Push({Char('Y'), Char('Y'), Char('Y'), Char(' ')});
  DeleteStock(*p);
  EXPECT_TRUE(FileBytes("TAVREL.DAT").empty());
  EXPECT_EQ(p->store.stock_count, 0);
  EXPECT_FALSE(host::FileExists("BR.LOG"));
  EXPECT_TRUE(host::FileExists("AL.LOG"));  // not this security's
}

TEST_F(DeleteStockTest, ThreeWarnings) {
  Select(2);
  Push({Char('Y'), Char('Y'), Char('Y'), Char(' ')});
  DeleteStock(*p);
  ASSERT_EQ(waits.size(), 4u);
  const auto& colours = p->con.screen.colours;
  const auto& first = waits[0];
  EXPECT_EQ(At(first, 4, 4, 17), "┌[FIRST WARNING]─");
  EXPECT_EQ(At(first, 8, 20, 43), "You have asked to DELETE a MAIN STOCK FILE.");
  EXPECT_EQ(At(first, 9, 20, 41), "If you DELETE it, all related transaction");
  EXPECT_EQ(At(first, 10, 20, 43), "logs will be DELETED automatically as well.");
  EXPECT_EQ(At(first, 11, 20, 43), "Transaction logs can be deleted separately.");
  EXPECT_EQ(At(first, 14, 19, 45), "»»» DELETED MAIN FILES CANNOT BE RESTORED «««");
  // At counts rows and columns from 1 and cells from 0, so cells[13][18] is the first character of
  // the text at row 14, column 19.
  EXPECT_EQ(first.cells[13][18].attr, console::Attribute(colours.status, colours.background));
  EXPECT_EQ(At(first, 17, 20, 43), "Hit Y to continue.  Any other key to ABORT.");

  const auto& second = waits[1];
  EXPECT_EQ(At(second, 9, 23, 34), "You want to DELETE all records for");
  EXPECT_EQ(At(second, 12, 35, 10), "BRAVO CORP");
  // The 150.5 shares from set-up, shown with four decimals.
  EXPECT_EQ(At(second, 14, 23, 40), " CURRENT HOLDINGS:  150.5000 SHARES     ");
  EXPECT_EQ(At(second, 17, 19, 43), "Hit Y to continue.  Any other key to ABORT.");

  const auto& last = waits[2];
  EXPECT_EQ(At(last, 10, 20, 40), "EXTRA CAUTION:  MAIN STOCK FILE DELETION");
  EXPECT_EQ(At(last, 12, 23, 35), "Hit Y to DELETE file for BRAVO CORP");
  EXPECT_EQ(last.cells[11][22].attr, console::Attribute(colours.prompt, colours.background));
  EXPECT_EQ(At(last, 14, 21, 38), " Hit any other key to retain the file.");
}

TEST_F(DeleteStockTest, AnyOtherKeyAtAnyWarningChangesNothing) {
  // The last key of each row is the one that refuses: the first two rows stop at the first
  // warning, the third at the second and the fourth at the final one.
  const std::vector<std::vector<host::Key>> answers = {
      {Char('N')}, {kKeyEsc}, {Char('y'), kKeyEnter}, {Char('Y'), Char('Y'), Char('n')}};
  for (const auto& keys : answers) {
    Select(1);
    waits.clear();
    fake.beeps = 0;
    p->store.stock_list_stale = false;
    for (host::Key k : keys) Push({k});
    // Answers the notice that no deletion was made, which also waits for a key.
    Push({Char(' ')});
    DeleteStock(*p);
    EXPECT_EQ(FileBytes("TAVREL.DAT"), stock_bytes);
    EXPECT_EQ(FileBytes("AL.LOG"), log_bytes["AL"]);
    // The number of warnings shown differs by row, so the notice is found as the last screen.
    EXPECT_EQ(At(waits.back(), 23, 18, 43), "NO DELETION MADE.  Hit any key to continue.");
    EXPECT_EQ(fake.beeps, 1);
    EXPECT_FALSE(p->store.stock_list_stale);
  }
}

TEST_F(DeleteStockTest, ALogFileThatIsNotAnOrdinaryFileIsRefused) {
  std::filesystem::remove("BR.LOG");
  std::filesystem::create_directory("BR.LOG");
  // The link is made under another name first, because CH.LOG must stay an ordinary file while
  // BRAVO is tried.
  std::filesystem::create_symlink("AL.LOG", "CH.LOG.tmp");
  for (int32_t n : {2, 3}) {
    if (n == 3) {
      std::filesystem::remove("CH.LOG");
      std::filesystem::rename("CH.LOG.tmp", "CH.LOG");  // a link to another security's logs
    }
    // Set by hand and not with Select, which would also open the log file; here that name is a
    // directory or a link.
    p->store.current_stock_number = n;
    store::ReadStock(p->store, n, p->store.current_stock_record);
    waits.clear();
    Push({Char(' ')});
    DeleteStock(*p);
    // A single wait: the refusal comes before the first warning, so no Y can carry the deletion
    // further.
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(At(waits[0], 9, 10, 58),
              "is not an ordinary file (a directory, a link or a device).");
    EXPECT_EQ(FileBytes("TAVREL.DAT"), stock_bytes);
  }
  EXPECT_TRUE(std::filesystem::is_directory("BR.LOG"));
  // The link leads to ALPHA's logs; neither the link nor what it points to may change.
  EXPECT_EQ(FileBytes("AL.LOG"), log_bytes["AL"]);
  EXPECT_TRUE(std::filesystem::is_symlink("CH.LOG"));
}

TEST_F(DeleteStockTest, AMissingLogFileIsSaidAndTheSecurityDeleted) {
  std::filesystem::remove("CH.LOG");
  p->store.current_stock_number = 3;
  store::ReadStock(p->store, 3, p->store.current_stock_record);
  Push({Char('Y'), Char('Y'), Char('Y'), Char(' ')});
  DeleteStock(*p);
  ASSERT_EQ(waits.size(), 4u);
  // The missing log file is told in the second warning, while the user can still refuse.
  EXPECT_EQ(At(waits[1], 15, 24, 31), "(no log file CH.LOG found)     ");
  EXPECT_EQ(p->store.stock_count, 2);
  EXPECT_FALSE(host::FileExists("CH.LOG"));
}

// The stock file without the security and its log file gone are one change:
// stopped at any file operation (killed, or failed by a full disk), the next
// start finds both as they were or both as after the deletion, never a
// security without its logs nor logs left behind for a later security of the
// same symbol.
TEST_F(DeleteStockTest, StoppedAtAnyStepTheNextStartFindsBeforeOrAfter) {
  // Run again before each stop, so it has to rebuild everything a stopped deletion may have
  // changed: the stock file, all the log files and the store's view of them.
  auto prepare = [&] {
    store::CloseAll(p->store);
    testing_support::WriteBytes("TAVREL.DAT", stock_bytes);
    for (const auto& [symbol, bytes] : log_bytes)
      testing_support::WriteBytes(symbol + ".LOG", bytes);
    store::OpenStockFile(p->store);
    Select(2);
  };
  auto operation = [&] { RemoveStockAndLog(*p, 2, "BR.LOG"); };
  prepare();
  // One undisturbed run gives the two directory states that count as whole. The store is closed
  // before the second is taken, and the checks below make sure that this reference is itself
  // right.
  const auto before = testing_support::TakeDirectory();
  operation();
  store::CloseAll(p->store);
  const auto after = testing_support::TakeDirectory();
  ASSERT_EQ(after.at("TAVREL.DAT"), Without(stock_bytes, 2));
  ASSERT_EQ(after.count("BR.LOG"), 0u);
  // With 0 the program is killed at the operation; with ENOSPC the operation fails as on a full
  // disk.
  for (int err : {0, ENOSPC}) {
    SCOPED_TRACE(err);
    const auto run = testing_support::StopAtEveryOperation(prepare, operation, before, after, err);
    // Both counts must be above zero, which shows that stops fell on both sides of the point where
    // the change takes hold. If all fell on one side, the test would prove little.
    EXPECT_GT(run.found_before, 0);
    EXPECT_GT(run.found_after, 0);
    EXPECT_TRUE(run.damaged.empty());
  }
}

}  // namespace
}  // namespace maintenance
