/*
 * Checks the deletion of many logs at three levels. DeleteMatchingLogs is compared with a plain
 * loop of single deletions over random data, MultipleDelete is driven through its screens with
 * scripted keys, and the same run is then stopped at each file operation to see what the next
 * start finds. The fixtures build on one another: the first writes files and selects a security,
 * the second adds two known securities and a key script, the third repeats that script under
 * failures. Most comparisons are of file bytes, so the store must be closed before files are
 * replaced and opened again afterwards, which Reload does.
 */
#include "maintenance/multiple_delete.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/dates.h"
#include "console/format.h"
#include "host/fatal.h"
#include "host/files.h"
#include "maintenance/delete_transaction.h"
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
using testing_support::kKeyUp;

PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}
// Goes through the same formatting as dates on screen. The keys sort as text in date order, which
// the range building below relies on when it takes the larger of two.
std::string Key(int month, int day, int year) {
  return console::DateKey(console::FormatDate(D(month, day, year)));
}

class MultipleDeleteTest : public testing_support::ProgramTest {
 protected:
  // The text at (row, col) of a screen, as long as the expected text.
  static void ExpectText(const host::ScreenImage& image, int row, int col,
                         const std::string& text) {
    // Counts screen cells, not bytes, by skipping UTF-8 continuation bytes: "┌[" is four bytes but
    // two cells.
    int cells = 0;
    for (unsigned char ch : text) cells += (ch & 0xC0) != 0x80;
    EXPECT_EQ(At(image, row, col, cells), text) << "row " << row;
  }
  void TearDown() override {
    // Resets the failure injection ahead of whatever the base class does with files.
    host::FailOperation(0);
    ProgramTest::TearDown();
  }

  // Writes the stock file and the log files afresh and selects security n.
  void Reload(const std::vector<uint8_t>& stock, const std::vector<std::string>& symbols,
              const std::vector<std::vector<uint8_t>>& logs) {
    // Closed first, so that nothing held open or in memory from the old files outlives their
    // replacement. symbols and logs run in parallel, one log file for each symbol.
    store::CloseAll(p->store);
    testing_support::WriteBytes("TAVREL.DAT", stock);
    for (size_t i = 0; i < symbols.size(); ++i)
      testing_support::WriteBytes(symbols[i] + ".LOG", logs[i]);
    store::OpenStockFile(p->store);
  }
  // OpenLogFile is given nothing but the store, so the current number and record have to be set
  // before it is called.
  void Select(int32_t n) {
    p->store.current_stock_number = n;
    store::ReadStock(p->store, n, p->store.current_stock_record);
    store::OpenLogFile(p->store);
  }

  // The deletion one log at a time with the silent DeleteTransaction: each
  // matching log is removed where it stands, and the next one examined at
  // the same place.
  int32_t OneByOne(int16_t kind, const std::string& start, const std::string& end) {
    store::StoreState& s = p->store;
    int32_t deleted = 0;
    // The limit is read anew on each pass because DeleteTransaction lowers the count in the
    // current record. With 5 logs of which 2 and 3 match, j stays at 2 for both deletions, then
    // runs to 3, the new count.
    for (int32_t j = 1; j <= s.current_stock_record.number_of_logs;) {
      store::ReadLog(s, j, s.current_log_record);
      if (LogMatches(s.current_log_record, kind, start, end)) {
        // DeleteTransaction gets the log and its place through the store state, so both must be
        // set before the call.
        s.pending_log_record = s.current_log_record;
        s.current_log_number = j;
        DeleteTransaction(*p, -1);
        ++deleted;
      } else {
        ++j;
      }
    }
    return deleted;
  }
};

// The one rebuild per log file gives what the deletions one by one give:
// the same log file bytes and the same main record, over random mixtures of
// types, dates (many on the same day), zero and non-zero prices and ranges.
TEST_F(MultipleDeleteTest, SameResultAsDeletingOneByOne) {
  // The seed is fixed, so a failing round, named by the trace, comes up again on the next run.
  std::mt19937 rng(2026);
  const std::vector<std::string> symbols = {"AA", "BB"};
  int total_deleted = 0, emptied = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::vector<uint8_t> stock_bytes;
    std::vector<std::vector<uint8_t>> log_bytes;
    for (const std::string& symbol : symbols) {
      // From 0 to 39 logs, so empty log files occur as well.
      const int count = int(rng() % 40);
      std::vector<PackedDate> dates;
      // There are just twelve different days for up to 39 logs, which makes equal dates common.
      // They are sorted so that the logs stand in date order.
      for (int k = 0; k < count; ++k) dates.push_back(D(1 + rng() % 3, 1 + rng() % 4, 2000));
      std::sort(dates.begin(), dates.end());
      std::vector<uint8_t> bytes;
      StockRecord stock = Stock(symbol + " CORP", symbol);
      stock.shares_owned = double(rng() % 1000) / 8;
      stock.total_basis = double(rng() % 100000) / 100;
      stock.basis_per_share = 1.5f;
      stock.number_of_logs = int16_t(count);
      for (int k = 0; k < count; ++k) {
        // Rolls 0 to 3 give a dividend and 4 to 7 a data entry, the two kinds that can be deleted.
        // Roll 8 gives type 1 + 8 % 6 = 3 and roll 9 gives type 4, logs that have to survive.
        const int roll = int(rng() % 10);
        const int type = roll < 4   ? store::kCashDividend
                         : roll < 8 ? store::kEnterData
                                    : 1 + roll % 6;
        // About a quarter of the prices are zero and a quarter negative, since the two differ when
        // a latest price is looked for: zero does not count, a negative one does.
        const int price_roll = int(rng() % 4);
        const double price = price_roll == 0   ? 0
                             : price_roll == 1 ? -2.5
                                               : double(rng() % 9000) / 100;
        LogRecord log = Log(type, dates[size_t(k)], rng() % 5, price, rng() % 50);
        // The index in the notes makes logs of the same type, date and price differ in their
        // bytes, so removing the wrong one of two alike shows up in the comparison.
        log.notes.Set(std::to_string(k));
        store::LogBytes raw;
        store::Encode(log, raw.data());
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        // The main record starts out in agreement with its logs: its latest price is the last
        // non-zero one in file order. Deleting that log then makes the price fall back to an
        // earlier one.
        if (price != 0) {
          stock.latest_price = price;
          stock.latest_price_date = log.date;
        }
      }
      store::StockBytes raw;
      store::Encode(stock, raw.data());
      stock_bytes.insert(stock_bytes.end(), raw.begin(), raw.end());
      log_bytes.push_back(bytes);
    }
    const int16_t kind = rng() % 2 ? store::kCashDividend : store::kEnterData;
    const int m1 = 1 + int(rng() % 3), d1 = 1 + int(rng() % 4);
    const int m2 = std::min(3, m1 + int(rng() % 2)), d2 = 1 + int(rng() % 4);
    const std::string start = Key(m1, d1, 2000);
    // The second day may be earlier within the same month, as in 02/03 to 02/01; the end is then
    // raised to the start and the range is one day.
    const std::string end = std::max(start, Key(m2, d2, 2000));
    const int32_t n = 1 + int32_t(rng() % 2);

    Reload(stock_bytes, symbols, log_bytes);
    Select(n);
    // The reference result comes first, from the same bytes that are written again below, so both
    // ways start from equal files.
    const int32_t expected_count = OneByOne(kind, start, end);
    const auto expected_stock = FileBytes("TAVREL.DAT");
    const auto expected_log = FileBytes(symbols[size_t(n - 1)] + ".LOG");

    Reload(stock_bytes, symbols, log_bytes);
    Select(n);
    const long before = host::OperationCount();
    EXPECT_EQ(DeleteMatchingLogs(*p, kind, start, end), expected_count);
    if (expected_count == 0) {
      // Without a match nothing may be rewritten, not even with the same contents.
      EXPECT_LE(host::OperationCount() - before, 1);
    }  // the read alone
    // The stock file holds both securities, so this also shows that the main record of the one not
    // selected stays as it was.
    EXPECT_EQ(FileBytes("TAVREL.DAT"), expected_stock);
    EXPECT_EQ(FileBytes(symbols[size_t(n - 1)] + ".LOG"), expected_log);
    // The count kept in memory has to follow the rebuilt file, or later reads would go by the old
    // length.
    EXPECT_EQ(p->store.log_count, int32_t(expected_log.size() / LogRecord::kSize));
    EXPECT_FALSE(host::FileExists("TEMP.XXX"));
    total_deleted += expected_count;
    if (expected_count > 0 && expected_log.empty()) ++emptied;
  }
  EXPECT_GT(total_deleted, 300);  // the rounds did delete, and some emptied a file
  EXPECT_GT(emptied, 0);
}

// Only the logs the main record counts are searched, and never past the
// end of the file: the count never goes below 0.
TEST_F(MultipleDeleteTest, TheMainRecordsCountBoundsTheSearch) {
  // With a count of 6 and four logs in the file, the search ends at the fourth and the count
  // becomes 6 - 4 = 2. With 1, just the first log goes and three stay. A count of 0 or -2 searches
  // nothing and is left as it is.
  struct Case {
    int16_t number_of_logs;
    int32_t deleted;
    int16_t count_after;
    size_t records_after;
  } cases[] = {
      {1, 1, 0, 3},  // the other three dividends are not this security's logs
      {3, 3, 0, 1}, {4, 4, 0, 0},   {6, 4, 2, 0},  // a count above the file stops at its end
      {0, 0, 0, 4}, {-2, 0, -2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number_of_logs);
    StockRecord stock = Stock("DIV CORP", "DV");
    stock.number_of_logs = c.number_of_logs;
    store::StockBytes raw;
    store::Encode(stock, raw.data());
    std::vector<uint8_t> logs;
    for (int k = 1; k <= 4; ++k) {
      LogRecord log = Log(store::kCashDividend, D(1, k, 2000), 0, 0, 5);
      log.notes.Set(std::to_string(k));
      store::LogBytes bytes;
      store::Encode(log, bytes.data());
      logs.insert(logs.end(), bytes.begin(), bytes.end());
    }
    Reload(std::vector<uint8_t>(raw.begin(), raw.end()), {"DV"}, {logs});
    Select(1);
    EXPECT_EQ(DeleteMatchingLogs(*p, store::kCashDividend, Key(1, 1, 2000), Key(12, 31, 2000)),
              c.deleted);
    StockRecord after;
    // Read back from the store into a fresh record, so the check does not rest on the current
    // record in memory.
    store::ReadStock(p->store, 1, after);
    EXPECT_EQ(after.number_of_logs, c.count_after);
    const auto left = FileBytes("DV.LOG");
    ASSERT_EQ(left.size(), c.records_after * LogRecord::kSize);
    // The records kept are the last ones of the file, in their order.
    for (size_t i = 0; i < c.records_after; ++i) {
      LogRecord log;
      store::Decode(left.data() + i * LogRecord::kSize, log);
      // With three records left the notes must be 2, 3 and 4: for i = 0 this gives 4 - 3 + 0 + 1 =
      // 2.
      EXPECT_EQ(log.notes.Trimmed(), std::to_string(4 - c.records_after + i + 1));
    }
  }
}

// EXAMPLE CORP with the Part's edge cases around the range 03/01 to 06/30/2000.
class MultipleDeleteScreenTest : public MultipleDeleteTest {
 protected:
  void SetUp() override {
    MultipleDeleteTest::SetUp();
    StockRecord ex = Stock("EXAMPLE CORP", "EX");
    ex.shares_owned = 10;
    ex.total_basis = 500;
    ex.basis_per_share = 50;
    // Must equal the number of logs written below, because the search goes no further than this
    // count. The latest price and its date are likewise those of log 5.
    ex.number_of_logs = 7;
    ex.latest_price = 70;
    ex.latest_price_date = D(6, 1, 2000);
    // The order of the two AddStock calls makes EXAMPLE CORP security 1 and OTHER INC security 2,
    // the numbers StockOnDisk is asked for.
    AddStock(ex);
    StockRecord other = Stock("OTHER INC", "OT");
    other.number_of_logs = 1;
    AddStock(other);
    // Type 8 is the cash dividend and type 7 the data entry. Log 1 is the one other log with a
    // price, so 50 on 01/05 is what the latest price falls back to when log 5 goes.
    std::vector<LogRecord> logs = {
        Log(1, D(1, 5, 2000), 10, 50, 500),  // 1
        Log(8, D(2, 29, 2000)),              // 2 a day before the range
        Log(8, D(3, 1, 2000)),               // 3 its first day
        Log(8, D(3, 1, 2000)),               // 4 next to it
        Log(7, D(6, 1, 2000), 0, 70),        // 5 the latest price
        Log(8, D(6, 30, 2000)),              // 6 its last day
        Log(8, D(7, 1, 2000)),               // 7 a day after
    };
    // Each note holds the log's original position, so the notes left in the file tell which logs
    // survived.
    for (size_t i = 0; i < logs.size(); ++i) logs[i].notes.Set(std::to_string(i + 1));
    WriteLogs("EX", logs);
    // This log has no note, so it reads back as an empty string: {""} in the cases below means it
    // was kept, {} that it was deleted.
    WriteLogs("OT", {Log(8, D(4, 1, 2000))});
  }
  std::vector<std::string> Notes(const std::string& symbol) const {
    const auto bytes = FileBytes(symbol + ".LOG");
    std::vector<std::string> ids;
    for (size_t at = 0; at + LogRecord::kSize <= bytes.size(); at += LogRecord::kSize) {
      LogRecord log;
      store::Decode(bytes.data() + at, log);
      ids.emplace_back(log.notes.Trimmed());
    }
    return ids;
  }
  StockRecord StockOnDisk(int32_t n) {
    StockRecord r;
    store::ReadStock(p->store, n, r);
    return r;
  }
  // kind: ENTER for CASH DIVIDEND, "x" for ENTER DATA; scope: ENTER for all,
  // "x" for one (the first security of the pick list); then the dates.
  void Run(host::Key kind, host::Key scope, const char* from, const char* to) {
    Push({kind, scope});
    // Character 13 is ENTER. Any other key leads to the pick list, which needs one more ENTER to
    // take its first security.
    if (scope.ch != 13) Push({kKeyEnter});
    Push({kKeyUp, kKeyEnter});
    Type(std::string(from) + "\r" + to + "\r");
    // One answer for each of the three warnings, in both cases to show that y counts like Y, then
    // a key for the result screen. The three answers are enough for all securities together.
    Push({Char('Y'), Char('y'), Char('Y'), Char(' ')});
    // Cleared beforehand, so that a test can tell whether this deletion set it.
    p->store.stock_list_stale = false;
    MultipleDelete(*p);
    EXPECT_TRUE(fake.keys.empty());
  }
};

TEST_F(MultipleDeleteScreenTest, DeletesTheKindWithinTheRangeBoundariesIncluded) {
  struct Case {
    const char* what;
    host::Key kind, scope;
    const char* from;
    const char* to;
    const char* result;
    std::vector<std::string> ex_left;
    std::vector<std::string> ot_left;
    double latest_price;
    PackedDate latest_date;
  } cases[] = {
      {"dividends of one security: boundary days and neighbours go, a day outside stays",
       kKeyEnter,
       Char('x'),
       "03/01/2000",
       "06/30/2000",
       " 3 LOGS WERE DELETED.",
       {"1", "2", "5", "7"},
       {""},
       70,
       D(6, 1, 2000)},
      {"dividends of all securities",
       kKeyEnter,
       kKeyEnter,
       "03/01/2000",
       "06/30/2000",
       " 4 LOGS WERE DELETED.",
       {"1", "2", "5", "7"},
       {},
       70,
       D(6, 1, 2000)},
      {"the price entry that held the latest price: it falls back",
       Char('x'),
       Char('x'),
       "03/01/2000",
       "06/30/2000",
       "  1 LOG WAS DELETED.",
       {"1", "2", "3", "4", "6", "7"},
       {""},
       50,
       D(1, 5, 2000)},
      {"one day, the first of the range",
       kKeyEnter,
       Char('x'),
       "03/01/2000",
       "03/01/2000",
       " 2 LOGS WERE DELETED.",
       {"1", "2", "5", "6", "7"},
       {""},
       70,
       D(6, 1, 2000)},
  };
  // Taken once, before anything is deleted, so that each case starts from the same files whatever
  // the one before removed.
  const auto stock_bytes = FileBytes("TAVREL.DAT");
  const auto ex_bytes = FileBytes("EX.LOG"), ot_bytes = FileBytes("OT.LOG");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reload(stock_bytes, {"EX", "OT"}, {ex_bytes, ot_bytes});
    // The list state and the recorded screens of the previous case are dropped, so they cannot
    // affect this one.
    p->lists = {};
    waits.clear();
    Run(c.kind, c.scope, c.from, c.to);
    EXPECT_EQ(Notes("EX"), c.ex_left);
    EXPECT_EQ(Notes("OT"), c.ot_left);
    const StockRecord ex = StockOnDisk(1);
    // The main record's count and the logs in the file have to change together.
    EXPECT_EQ(ex.number_of_logs, int16_t(c.ex_left.size()));
    EXPECT_EQ(ex.shares_owned, 10);  // these kinds hold no shares or basis
    EXPECT_EQ(ex.total_basis, 500);
    EXPECT_EQ(ex.basis_per_share, 50);
    EXPECT_EQ(ex.latest_price, c.latest_price);
    EXPECT_EQ(ex.latest_price_date, c.latest_date);
    EXPECT_EQ(StockOnDisk(2).number_of_logs, int16_t(c.ot_left.size()));
    // Compared with its leading blanks; a single log gets the singular wording.
    EXPECT_EQ(Row(waits.back(), 23).substr(29), c.result);
    EXPECT_EQ(At(waits.back(), 24, 29, 24), "Hit any key to continue.");
    EXPECT_TRUE(p->store.stock_list_stale);
  }
}

TEST_F(MultipleDeleteScreenTest, NoMatchStillWarnsAndDeletesNothing) {
  const auto stock_bytes = FileBytes("TAVREL.DAT");
  const auto ex_bytes = FileBytes("EX.LOG");
  Run(kKeyEnter, Char('x'), "01/01/2010", "12/31/2010");
  // The last four waits are the three warnings and the result, so the first warning is fourth from
  // the end. It appears although all logs are from 2000 and none can match.
  ASSERT_GE(waits.size(), 4u);
  ExpectText(waits[waits.size() - 4], 9, 20, "Preparing to delete MULTIPLE transactions.");
  EXPECT_EQ(Row(waits.back(), 23).substr(29), " 0 LOGS WERE DELETED.");
  // The stock list goes stale when something was deleted, not merely because the action ran.
  EXPECT_FALSE(p->store.stock_list_stale);
  EXPECT_EQ(FileBytes("TAVREL.DAT"), stock_bytes);
  EXPECT_EQ(FileBytes("EX.LOG"), ex_bytes);
}

TEST_F(MultipleDeleteScreenTest, MenuAndWarnings) {
  Run(Char('x'), Char('x'), "03/01/2000", "06/30/2000");
  const auto& menu = waits[0];
  ExpectText(menu, 3, 9, "┌[MULTIPLE DELETE MENU]");
  ExpectText(menu, 5, 14, "You may delete multiple CASH DIVIDEND or ENTER DATA");
  ExpectText(menu, 12, 14, "step is to confirm the deletions.");
  ExpectText(menu, 14, 24, "Hit ENTER to delete CASH DIVIDEND.");
  ExpectText(menu, 15, 21, " Hit any other key to delete ENTER DATA.");
  ExpectText(menu, 23, 32, "Hit ESCAPE to ABORT");
  const auto& scope = waits[1];
  ExpectText(scope, 3, 10, "[ENTER DATA DELETIONS]");
  // The menu had its ENTER line in this row, from column 24 to 57; the scope question must clear
  // it, or both would be read together.
  EXPECT_EQ(At(scope, 14, 21, 45), std::string(45, ' '));
  ExpectText(scope, 17, 25, "Hit ENTER to select all stocks.");
  ExpectText(scope, 18, 21, " Hit any other key to select ONE stock.");
  // The date entry lies between the scope question and the warnings, so the warnings are counted
  // from the end.
  const size_t w = waits.size();
  const auto& first = waits[w - 4];
  ExpectText(first, 4, 4, "┌[FIRST WARNING - ENTER DATA LOG DELETION]─");
  ExpectText(first, 9, 20, "Preparing to delete MULTIPLE transactions.");
  ExpectText(first, 13, 32, "PAY ATTENTION!!!");
  const auto& second = waits[w - 3];
  ExpectText(second, 9, 18, "You want to delete MULTIPLE transactions for");
  ExpectText(second, 11, 34, "EXAMPLE CORP");
  ExpectText(second, 14, 27, "From 03/01/2000 To 06/30/2000");
  const auto& last = waits[w - 2];
  ExpectText(last, 12, 22, "Hit Y to delete logs for EXAMPLE CORP");
  ExpectText(last, 14, 26, " Hit any other key to abort.");
}

TEST_F(MultipleDeleteScreenTest, AnyOtherKeyAtAWarningDeletesNothing) {
  const auto ex_bytes = FileBytes("EX.LOG");
  // refuse_at is the number of warnings accepted before the refusal: 0 refuses the first, 2 the
  // last. The files need no reload between rounds, as each round must leave them unchanged.
  for (int refuse_at = 0; refuse_at < 3; ++refuse_at) {
    SCOPED_TRACE(refuse_at);
    waits.clear();
    Push({kKeyEnter, kKeyEnter, kKeyUp, kKeyEnter});
    // The range covers the whole year, so five dividends of EXAMPLE CORP match and an unchanged
    // file can only come from the refusal.
    Type("01/01/2000\r12/31/2000\r");
    for (int k = 0; k < refuse_at; ++k) Push({Char('Y')});
    Push({Char('n'), Char(' ')});
    MultipleDelete(*p);
    EXPECT_EQ(At(waits.back(), 23, 18, 43), "NO DELETION MADE.  Hit any key to continue.");
    EXPECT_EQ(FileBytes("EX.LOG"), ex_bytes);
    EXPECT_TRUE(fake.keys.empty());
  }
}

// A multiple delete over all securities is one change: stopped at any file
// operation (killed, or failed by a full disk), the next start finds every
// log file and main record as before it or every one as after it, also when
// the action commits security by security along the way to bound its memory
// (checkpoint size 0: a journal segment per security).
class MultipleDeleteCrashTest : public MultipleDeleteScreenTest {
 protected:
  // Takes the directory once before and once after an undisturbed deletion, then has the harness
  // repeat the deletion, stopping it at each operation and comparing what is found with those two
  // pictures.
  void StoppedAnywhereFindsBeforeOrAfter(uint64_t checkpoint) {
    p->store.checkpoint_bytes = checkpoint;
    const auto stock_bytes = FileBytes("TAVREL.DAT");
    const auto ex_bytes = FileBytes("EX.LOG"), ot_bytes = FileBytes("OT.LOG");
    auto prepare = [&] {
      Reload(stock_bytes, {"EX", "OT"}, {ex_bytes, ot_bytes});
      // A run that was stopped early may leave keys unread; they would be taken as the first
      // answers of the next one.
      fake.keys.clear();
    };
    auto operation = [&] { Run(kKeyEnter, kKeyEnter, "03/01/2000", "06/30/2000"); };
    prepare();
    // Both pictures are taken with the store closed, so they differ by the deletion and not by
    // files in use. prepare then runs again, because the store has to be open for the operation.
    store::CloseAll(p->store);
    const auto before = testing_support::TakeDirectory();
    prepare();
    operation();
    store::CloseAll(p->store);
    const auto after = testing_support::TakeDirectory();
    // If the deletion had changed nothing, the two pictures would be equal and the test could not
    // tell one outcome from the other.
    ASSERT_NE(after.at("EX.LOG"), before.at("EX.LOG"));
    ASSERT_NE(after.at("OT.LOG"), before.at("OT.LOG"));
    ASSERT_NE(after.at("TAVREL.DAT"), before.at("TAVREL.DAT"));
    for (int err : {0, ENOSPC}) {
      SCOPED_TRACE(err);
      const auto run =
          testing_support::StopAtEveryOperation(prepare, operation, before, after, err);
      // Both outcomes must occur, which shows that the stops fell on either side of the point
      // where the change takes effect.
      EXPECT_GT(run.found_before, 0);
      EXPECT_GT(run.found_after, 0);
      EXPECT_TRUE(run.damaged.empty());
    }
  }
};

// The limit is 8 << 20 = 8388608 bytes, far more than these two small securities need, so the
// deletion is not split along the way.
TEST_F(MultipleDeleteCrashTest, StoppedAtAnyStepTheNextStartFindsBeforeOrAfter) {
  StoppedAnywhereFindsBeforeOrAfter(uint64_t(8) << 20);
}

// With a commit after each security, a stop between the two must not leave EX.LOG without its
// dividends while OT.LOG still has its own.
TEST_F(MultipleDeleteCrashTest, CommittedSecurityBySecurityItIsStillOneChange) {
  StoppedAnywhereFindsBeforeOrAfter(0);
}

}  // namespace
}  // namespace maintenance
