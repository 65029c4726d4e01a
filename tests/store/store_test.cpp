/*
 * Checks the store against real files in a temporary directory: opening and counting, reading and
 * writing by record number from 1, appending logs, removing a record by rebuilding the file, and
 * the fatal stops. The tests share one StoreState in the fixture, and put a stock into its current
 * record before OpenLogFile, since that record decides which log file is meant. Calls that are
 * expected to end the process run in a child, so the injected failure and the exit stay there
 * while changes on disk remain visible to the parent.
 */
#include "store/store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "console/format.h"
#include "host/fatal.h"
#include "support/temp_dir.h"

namespace store {
namespace {

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Gives each test its own StoreState and small builders for records.
class StoreTest : public testing_support::TempDirTest {
 protected:
  void TearDown() override {
    // The tests count operations from 1, so 0 selects none and the clean-up below is not made to
    // fail. The files are closed before the base class ends the test.
    host::FailOperation(0);
    CloseAll(s);
    TempDirTest::TearDown();
  }

  StockRecord Stock(const char* name, const char* symbol) {
    StockRecord r;
    r.company_name.Set(name);
    r.symbol.Set(symbol);
    return r;
  }
  // n is both the day of January 2000 and the number of shares, so it must be a valid day, and the
  // shares tell later which record was read.
  LogRecord Log(int n) {
    LogRecord r;
    r.date = PackedDate::Pack(2000, 1, n);
    r.type = kBuy;
    r.shares = n;
    return r;
  }

  StoreState s;
};

TEST_F(StoreTest, FirstRunCreatesAnEmptyStockFile) {
  ASSERT_FALSE(host::FileExists("TAVREL.DAT"));
  OpenStockFile(s);
  EXPECT_EQ(s.stock_count, 0);
  EXPECT_EQ(std::filesystem::file_size("TAVREL.DAT"), 0u);
  EXPECT_FALSE(LogFileOpen(s));
}

TEST_F(StoreTest, RecordCountIgnoresAPartialRecord) {
  // A stock record has 135 bytes and the count rounds down: 134 bytes hold none, and 300 hold two
  // with 30 left over.
  struct Case {
    size_t bytes;
    int32_t count;
  } cases[] = {{0, 0}, {134, 0}, {135, 1}, {270, 2}, {300, 2}};
  for (const auto& c : cases) {
    WriteBytes("TAVREL.DAT", std::vector<uint8_t>(c.bytes, ' '));
    OpenStockFile(s);
    EXPECT_EQ(s.stock_count, c.count) << c.bytes << " bytes";
  }
  // Log records have 128 bytes, so 300 bytes again make two, here with 44 left over.
  WriteBytes("IBM.LOG", std::vector<uint8_t>(300, 0));
  s.current_stock_record = Stock("IBM CORP", "IBM");
  EXPECT_EQ(OpenLogFile(s), 2);
}

TEST_F(StoreTest, StockRecordsWriteAndReadBack) {
  OpenStockFile(s);
  WriteStock(s, 1, Stock("ALPHA", "A"));
  WriteStock(s, 2, Stock("BETA", "B"));
  // Writing an existing number replaces that record in place, so the file stays at 2 * 135 = 270
  // bytes.
  WriteStock(s, 1, Stock("AARDVARK", "AA"));
  StockRecord r;
  ReadStock(s, 1, r);
  EXPECT_EQ(r.company_name.Trimmed(), "AARDVARK");
  ReadStock(s, 2, r);
  // View keeps the padding to eight characters, which Trimmed would hide.
  EXPECT_EQ(r.symbol.View(), "B       ");
  EXPECT_EQ(std::filesystem::file_size("TAVREL.DAT"), 270u);
  // A second open sees what was written: nothing is held back in a buffer.
  StoreState other;
  OpenStockFile(other);
  EXPECT_EQ(other.stock_count, 2);
  CloseAll(other);
}

// A block read gives what reading the records one at a time gives, also
// while an action holds changed and appended records in memory.
TEST_F(StoreTest, StockRecordsReadInOneBlockAsOneByOne) {
  OpenStockFile(s);
  const char* names[] = {"ALPHA", "BETA", "GAMMA", "DELTA"};
  for (int i = 0; i < 4; ++i) WriteStock(s, i + 1, Stock(names[i], names[i]));
  s.stock_count = 4;
  // The block counts from 0 and the records from first: with first = 2, block[0] must equal record
  // 2.
  auto same_as_one_by_one = [&](int32_t first, int32_t count) {
    std::vector<StockRecord> block(static_cast<size_t>(count));
    ReadStocks(s, first, count, block.data());
    for (int32_t k = 0; k < count; ++k) {
      StockRecord one;
      ReadStock(s, first + k, one);
      if (block[size_t(k)].company_name.View() != one.company_name.View() ||
          block[size_t(k)].symbol.View() != one.symbol.View())
        return false;
    }
    return true;
  };
  EXPECT_TRUE(same_as_one_by_one(1, 4));
  // Starts inside the file, so a read that ignored first would fail.
  EXPECT_TRUE(same_as_one_by_one(2, 2));
  BeginAction(s);
  // Record 2 replaces one that is already in the file and record 5 lies past its end, so the block
  // has to combine both kinds with unchanged records.
  WriteStock(s, 2, Stock("BETTER", "BB"));
  WriteStock(s, 5, Stock("EPSILON", "E"));
  s.stock_count = 5;
  EXPECT_TRUE(same_as_one_by_one(1, 5));
  std::vector<StockRecord> block(5);
  ReadStocks(s, 1, 5, block.data());
  // Looks at the values themselves, because two reads that both returned the old records would
  // still agree with each other.
  EXPECT_EQ(block[1].company_name.Trimmed(), "BETTER");
  EXPECT_EQ(block[4].symbol.Trimmed(), "E");
  CommitAction(s);
  // The same answer is needed once the records come from the file again.
  EXPECT_TRUE(same_as_one_by_one(1, 5));
}

TEST_F(StoreTest, OpenLogFileCreatesItAndKeepsOnlyOneOpen) {
  OpenStockFile(s);
  s.current_stock_record = Stock("INTL BUSINESS MACHINES", "IBM");
  // The file is created by the opening itself and therefore counts no logs.
  EXPECT_EQ(OpenLogFile(s), 0);
  EXPECT_TRUE(host::FileExists("IBM.LOG"));
  AppendLog(s, Log(1));

  s.current_stock_record = Stock("GENERAL ELECTRIC", "GE");
  // Must be 0 and not the 1 of the stock before: the count belongs to the file that is now open.
  EXPECT_EQ(OpenLogFile(s), 0);
  AppendLog(s, Log(2));
  AppendLog(s, Log(3));
  EXPECT_EQ(s.log_file.name, "GE.LOG");
  // The two later appends must not have reached the first file, which keeps its single record of
  // 128 bytes.
  EXPECT_EQ(std::filesystem::file_size("IBM.LOG"), 128u);
  EXPECT_EQ(std::filesystem::file_size("GE.LOG"), 256u);

  s.current_stock_record = Stock("INTL BUSINESS MACHINES", "IBM");
  // Coming back counts the records from the file again.
  EXPECT_EQ(OpenLogFile(s), 1);
  LogRecord r;
  ReadLog(s, 1, r);
  EXPECT_EQ(r.shares, 1.0);
}

TEST_F(StoreTest, AppendWithThreeLogsWritesTheFourthAtOffset384) {
  OpenStockFile(s);
  s.current_stock_record = Stock("X", "X");
  OpenLogFile(s);
  for (int i = 1; i <= 3; ++i) AppendLog(s, Log(i));
  LogRecord fourth = Log(9);
  // With three logs present the next one starts at 3 * 128 = 384, and the count goes up with it.
  AppendLog(s, fourth);
  EXPECT_EQ(s.log_count, 4);
  auto bytes = ReadBytes("X.LOG");
  ASSERT_EQ(bytes.size(), 512u);
  LogBytes expected;
  Encode(fourth, expected.data());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + 384));
}

TEST_F(StoreTest, ClearedSpareRecordsAreSpacesAndZeros) {
  // Dirty values first, so that a clear which did nothing would be noticed.
  s.pending_log_record.notes.Set("OLD");
  s.pending_log_record.shares = 5;
  s.stock_edit_record.company_name.Set("OLD");
  s.stock_edit_record.latest_price = 2;
  ClearSpareRecords(s);
  LogBytes lb;
  Encode(s.pending_log_record, lb.data());
  EXPECT_EQ(std::string(lb.begin() + 111, lb.end()), std::string(17, ' '));
  // Offsets 44 to 110 are the text fields: 40 for notes, 26 for the certificate number and 1 for
  // the category.
  EXPECT_EQ(std::string(lb.begin() + 44, lb.begin() + 111), std::string(67, ' '));
  EXPECT_TRUE(std::all_of(lb.begin(), lb.begin() + 44, [](uint8_t b) { return b == 0; }));
  StockBytes sb;
  Encode(s.stock_edit_record, sb.data());
  EXPECT_EQ(std::string(sb.begin(), sb.begin() + 62), std::string(62, ' '));
  // The numbers from shares owned to latest price fill 62 to 93, four of them before the notes
  // begin at 94 with the price as the fifth.
  EXPECT_TRUE(std::all_of(sb.begin() + 62, sb.begin() + 94, [](uint8_t b) { return b == 0; }));
}

TEST_F(StoreTest, LogFileWithoutOneRecord) {
  OpenStockFile(s);
  s.current_stock_record = Stock("X", "X");
  // The first, a middle and the last record, as each leaves a different part to copy: only what
  // follows, both sides, or only what comes before.
  for (int32_t drop : {1, 3, 5}) {
    SCOPED_TRACE(drop);
    // Removes the result of the previous pass, so that each pass starts with exactly five logs.
    host::FileRemove("X.LOG");
    OpenLogFile(s);
    for (int i = 1; i <= 5; ++i) AppendLog(s, Log(i));
    // A leftover temporary file longer than the result adds nothing to it.
    WriteBytes("TEMP.XXX", std::vector<uint8_t>(128 * 9, 'J'));
    RebuildLogFileWithout(s, drop);
    EXPECT_EQ(s.log_count, 4);
    EXPECT_FALSE(host::FileExists("TEMP.XXX"));
    EXPECT_EQ(std::filesystem::file_size("X.LOG"), 4u * 128);
    std::vector<double> shares;
    for (int32_t n = 1; n <= s.log_count; ++n) {
      LogRecord r;
      ReadLog(s, n, r);
      shares.push_back(r.shares);
    }
    std::vector<double> expected;
    for (int i = 1; i <= 5; ++i)
      if (i != drop) expected.push_back(i);
    // Also checks the order; dropping 3 must leave 1, 2, 4, 5.
    EXPECT_EQ(shares, expected);
  }
  // The only record: an empty file.
  host::FileRemove("X.LOG");
  OpenLogFile(s);
  AppendLog(s, Log(1));
  RebuildLogFileWithout(s, 1);
  EXPECT_EQ(s.log_count, 0);
  EXPECT_EQ(std::filesystem::file_size("X.LOG"), 0u);
}

TEST_F(StoreTest, StockFileWithoutOneRecord) {
  OpenStockFile(s);
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) WriteStock(s, i + 1, Stock(names[i], names[i]));
  s.stock_count = 3;
  s.current_stock_record = Stock("A", "A");
  // Opens the log of the stock about to be removed, so the later check that no log file is open
  // has something to prove.
  OpenLogFile(s);
  RebuildStockFileWithout(s, 1);
  EXPECT_EQ(s.stock_count, 2);
  EXPECT_FALSE(LogFileOpen(s));
  StockRecord r;
  // The records behind the removed one move up by one number.
  ReadStock(s, 1, r);
  EXPECT_EQ(r.company_name.Trimmed(), "B");
  ReadStock(s, 2, r);
  EXPECT_EQ(r.company_name.Trimmed(), "C");
  EXPECT_FALSE(host::FileExists("TAVREL.XXX"));
}

// A failure at any step of a rebuild leaves the real name holding one
// complete version: the old file until the rename, the new one after it.
TEST_F(StoreTest, RebuildInterruptedAtEveryStepLeavesOneCompleteVersion) {
  OpenStockFile(s);
  s.current_stock_record = Stock("X", "X");
  OpenLogFile(s);
  // Keeps the day within 1 to 28 for all 30 logs. Neighbours differ, so removing the wrong one
  // next to record 10 would show.
  for (int i = 1; i <= 30; ++i) AppendLog(s, Log(i % 28 + 1));
  CloseAll(s);
  const auto old_bytes = ReadBytes("X.LOG");
  std::vector<uint8_t> new_bytes(old_bytes);
  // Record 10 fills bytes 1152 to 1279, and without it these are the bytes a finished rebuild must
  // give.
  new_bytes.erase(new_bytes.begin() + 128 * 9, new_bytes.begin() + 128 * 10);

  bool completed = false;
  // Each pass fails one operation later, until the new version is in place. The limit of 500 ends
  // the loop if that never happens.
  for (long nth = 1; !completed && nth < 500; ++nth) {
    SCOPED_TRACE(nth);
    // Each pass starts from the old version again, whatever the child before it left on disk.
    WriteBytes("X.LOG", old_bytes);
    OpenStockFile(s);
    s.current_stock_record = Stock("X", "X");
    OpenLogFile(s);
    EXPECT_EXIT(
        {
          host::FailOperation(nth);
          RebuildLogFileWithout(s, 10);
          std::_Exit(0);
        },
        [](int status) {
          // A failure must end in the orderly fatal exit; a child killed by a signal does not
          // count.
          return WIFEXITED(status) &&
                 (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == host::kFatalExitStatus);
        },
        "");
    CloseAll(s);
    auto now = ReadBytes("X.LOG");
    EXPECT_TRUE(now == old_bytes || now == new_bytes);
    // Also true when the failed operation comes after the rename, because the real name then
    // already holds the new version.
    completed = now == new_bytes;
  }
  EXPECT_TRUE(completed);
}

TEST_F(StoreTest, FailedWriteStopsTheProgramNamingFileAndReason) {
  OpenStockFile(s);
  EXPECT_EXIT(
      {
        host::FailOperation(1, ENOSPC);
        WriteStock(s, 1, Stock("A", "A"));
      },
      testing::ExitedWithCode(host::kFatalExitStatus),
      "cannot write TAVREL.DAT: No space left on device");
  // Set in the parent, as the write above changed nothing in this process.
  s.current_stock_record = Stock("A", "IBM");
  EXPECT_EXIT(
      {
        host::FailOperation(1, EACCES);
        OpenLogFile(s);
      },
      testing::ExitedWithCode(host::kFatalExitStatus), "cannot open IBM.LOG: Permission denied");
  // No failure is injected here: the stock file is still empty, so record 1 cannot be read.
  EXPECT_EXIT(ReadStock(s, 1, s.current_stock_record),
              testing::ExitedWithCode(host::kFatalExitStatus), "cannot read TAVREL.DAT");
}

// What a call writes on stderr before it ends the process.
std::string StderrOf(const std::function<void()>& call) {
  int fds[2];
  // Without a pipe the result is empty, so the callers' searches for a message fail instead of
  // passing.
  if (pipe(fds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    // Only the child's stderr goes into the pipe; the test's own output is unaffected.
    dup2(fds[1], 2);
    call();
    // Reached when the call returns. The child must end here, or it would carry on running the
    // tests as a second copy.
    std::_Exit(0);
  }
  // The parent's copy of the write end has to go, or the read below would never see the end of the
  // data.
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  // Waits only after reading everything, since a child blocked on a full pipe would never end.
  waitpid(child, nullptr, 0);
  return out;
}

// A symbol from a damaged stock file names no file: the log file is not
// opened (nor created), and the message shows the bytes as characters.
// A damaged symbol has no log file: it opens nothing and counts no logs, and
// a write of a log for it (which its screens refuse first) stops the program
// before anything is written, showing the bytes visibly.
TEST_F(StoreTest, ADamagedSymbolOpensNoFileAndIsShownVisibly) {
  OpenStockFile(s);
  struct Case {
    const char* symbol;
    const char* shown;
  } cases[] = {{"..", R"("..      ")"},
               {"", R"("        ")"},
               {"A B", R"("A B     ")"},
               {"\x1b[2J\a", R"("\x1B[2J\x07   ")"},
               {"A\nB", R"("A\x0AB     ")"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.symbol);
    // The name holds control characters too, so the message has to make both the name and the
    // symbol visible.
    s.current_stock_record = Stock("BAD\x1b]0;X\x07", c.symbol);
    EXPECT_EQ(OpenLogFile(s), 0);
    EXPECT_FALSE(LogFileOpen(s));
    EXPECT_EQ(s.log_count, 0);
    EXPECT_FALSE(CurrentLogFileNamed(s));
    // Expected to stop the process, hence the child. The symbol appears with all its padding, such
    // as two dots and six spaces, whereas the name is trimmed.
    const std::string message = StderrOf([&] { AppendLog(s, s.pending_log_record); });
    EXPECT_NE(message.find(std::string(R"(cannot write a log of "BAD\x1B]0;X\x07": its symbol )") +
                           c.shown + " is not 1 to 8 letters and digits"),
              std::string::npos)
        << message;
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    names.push_back(e.path().filename());
  // After all the cases the stock file is still alone, so none of these symbols has created a file
  // under another name.
  EXPECT_EQ(names, std::vector<std::string>{"TAVREL.DAT"});
  // A backslash is doubled, so that text which really contains \x1B cannot be confused with an
  // escape character.
  EXPECT_EQ(host::VisibleText("a\\b\x1b\xff"), R"(a\\b\x1B\xFF)");
  // The operations that take a log file's name refuse any other name.
  for (const char* name : {"...LOG", "../X.LOG", "a.LOG", "A B.LOG", "X .LOG", "TAVREL.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(StderrOf([&] { LogFileExists(s, name); }).find("is not the name of a log file"),
              std::string::npos);
    EXPECT_NE(StderrOf([&] { RemoveLogFile(s, name); }).find("is not the name of a log file"),
              std::string::npos);
    EXPECT_NE(
        StderrOf([&] { RenameLogFile(s, "A.LOG", name); }).find("is not the name of a log file"),
        std::string::npos);
  }
}

TEST_F(StoreTest, RandomBytesAsRecordFilesReadWithoutHarm) {
  std::mt19937 rng(7);
  // Forty whole records and 17 odd bytes, which the count must leave out.
  std::vector<uint8_t> bytes(135 * 40 + 17);
  for (auto& b : bytes) b = uint8_t(rng());
  WriteBytes("TAVREL.DAT", bytes);
  OpenStockFile(s);
  ASSERT_EQ(s.stock_count, 40);
  for (int32_t n = 1; n <= s.stock_count; ++n) {
    ReadStock(s, n, s.current_stock_record);
    const auto& r = s.current_stock_record;
    // Even with no usable symbol, the four characters of .LOG are there.
    EXPECT_GE(r.LogFileName().size(), 4u);
    // Whatever the numbers hold (NaN, infinities, huge values) they format.
    for (double v : {r.shares_owned, r.total_basis, double(r.basis_per_share),
                     double(r.dividend_rate), r.latest_price}) {
      // At least the width of the picture, since a value too big for it may take more room. In the
      // second picture _% stands for one character, so 9 characters of picture give 8.
      EXPECT_GE(console::FormatPicture("$$#,###,###.##", v).size(), 14u);
      EXPECT_GE(console::FormatPicture("####.##_%", v).size(), 8u);
    }
    EXPECT_EQ(console::FormatDate(r.latest_price_date).size(), 10u);
  }
}

}  // namespace
}  // namespace store
