// The permanent price pass: its date and note, one ENTER DATA log per price
// moved to its date place, skips, ESCAPE keeping what was recorded, and a
// log file at its limit.
#include "entry/price_entry.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "store/store.h"
#include "support/crash_harness.h"
#include "support/program_fixture.h"

namespace entry {
namespace {

using store::LogRecord;
using store::PackedDate;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;

PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

class PriceEntryTest : public testing_support::ProgramTest {
 protected:
  // A security with the logs as its log file and the main record they give.
  int32_t AddWithLogs(const std::string& name, const std::string& symbol,
                      const std::vector<LogRecord>& logs, double price, PackedDate price_date) {
    store::StockRecord r = Stock(name, symbol);
    r.number_of_logs = int16_t(logs.size());
    r.latest_price = price;
    r.latest_price_date = price_date;
    r.shares_owned = 10;
    WriteLogs(symbol, logs);
    return AddStock(r);
  }
  std::vector<LogRecord> LogsOf(const std::string& symbol) {
    const auto bytes = FileBytes(symbol + ".LOG");
    std::vector<LogRecord> logs(bytes.size() / LogRecord::kSize);
    for (size_t i = 0; i < logs.size(); ++i) store::Decode(bytes.data() + i * 128, logs[i]);
    return logs;
  }
  store::StockRecord StockOf(int32_t n) {
    store::StockRecord r;
    store::ReadStock(p->store, n, r);
    return r;
  }
  // The introduction's key, the date and the note.
  void StartPass(const std::string& date, const std::string& note) {
    Push({kKeyEnter});
    Type(date);
    Push({kKeyEnter});
    Type(note);
    Push({kKeyEnter});
  }
  // Whether some key wait showed text at (row, col).
  bool Seen(int row, int col, const std::string& text) const {
    for (const host::ScreenImage& s : waits) {
      if (At(s, row, col, int(text.size())) == text) return true;
    }
    return false;
  }
  void Price(const std::string& text) {
    Type(text);
    Push({kKeyEnter});
  }
};

TEST_F(PriceEntryTest, OlderPriceGoesMidFileLatestStaysSkipsAndNegativesRecordNothing) {
  const int32_t a = AddWithLogs(
      "ALPHA", "AL", {Log(1, D(1, 10, 2020), 10, 10.0, 100), Log(7, D(3, 10, 2020), 0, 12.0)}, 12.0,
      D(3, 10, 2020));
  const int32_t b =
      AddWithLogs("BETA", "BE", {Log(1, D(1, 5, 2020), 5, 4.0, 20)}, 4.0, D(1, 5, 2020));
  const int32_t c = AddWithLogs("GAMMA", "GA", {}, 0, PackedDate{});
  const auto beta_before = FileBytes("BE.LOG");
  StartPass("02/01/2020", "YEAR END PRICE");
  Price("11.5");      // ALPHA: older than its last log
  Price("");          // BETA: skipped
  Price("-3");        // GAMMA: not recorded
  Push({kKeyEnter});  // "All done."
  EnterPermanentPrices(*p);

  const auto logs = LogsOf("AL");
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0].price, 10.0);
  EXPECT_EQ(logs[1].type, store::kEnterData);
  EXPECT_EQ(logs[1].date, D(2, 1, 2020));
  EXPECT_EQ(logs[1].price, 11.5);
  EXPECT_EQ(logs[1].shares, 0.0);
  EXPECT_EQ(logs[1].basis, 0.0);
  EXPECT_EQ(logs[1].notes.View(), "YEAR END PRICE" + std::string(26, ' '));
  EXPECT_EQ(logs[1].reserved.View(), std::string(17, ' '));
  EXPECT_EQ(logs[2].price, 12.0);
  const store::StockRecord alpha = StockOf(a);
  EXPECT_EQ(alpha.number_of_logs, 3);
  EXPECT_EQ(alpha.latest_price, 12.0);
  EXPECT_EQ(alpha.latest_price_date, D(3, 10, 2020));
  EXPECT_EQ(alpha.shares_owned, 10.0);

  EXPECT_EQ(FileBytes("BE.LOG"), beta_before);
  EXPECT_EQ(StockOf(b).number_of_logs, 1);
  EXPECT_TRUE(LogsOf("GA").empty());
  EXPECT_EQ(StockOf(c).number_of_logs, 0);
  EXPECT_EQ(p->store.current_stock_number, a);  // the last security priced
  EXPECT_TRUE(p->store.stock_list_stale);
  EXPECT_FALSE(p->con.keys.abort);

  // The screens: the date prompt, the price prompt of each security, the end.
  EXPECT_TRUE(Seen(13, 10, "ENTER a date for all prices (MM/DD/YYYY):"));
  EXPECT_TRUE(Seen(19, 20, "YEAR END PRICE"));
  EXPECT_TRUE(Seen(5, 38, "ALPHA    "));  // 40 - 5 div 2
  EXPECT_TRUE(Seen(7, 25, "Latest price in file is " + std::string(8, ' ') + "$12.0000"));
  EXPECT_TRUE(Seen(9, 25, "Enter new price:"));
  EXPECT_TRUE(Seen(5, 38, "BETA     "));  // 40 - 4 div 2
  EXPECT_TRUE(Seen(7, 25, "Latest price in file is " + std::string(9, ' ') + "$4.0000"));
  EXPECT_TRUE(Seen(5, 38, "GAMMA    "));
  EXPECT_EQ(At(waits.back(), 12, 24, 35), "All done.  Hit any key to continue.");
}

TEST_F(PriceEntryTest, NewestPriceBecomesLatestAndEmptyNoteIsSpaces) {
  const int32_t a =
      AddWithLogs("ALPHA", "AL", {Log(1, D(1, 10, 2020), 10, 10.0, 100)}, 10.0, D(1, 10, 2020));
  StartPass("12/31/2020", "");
  Price("13.25");
  Push({kKeyEnter});
  EnterPermanentPrices(*p);
  const auto logs = LogsOf("AL");
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(logs[1].notes.View(), std::string(40, ' '));
  EXPECT_EQ(StockOf(a).latest_price, 13.25);
  EXPECT_EQ(StockOf(a).latest_price_date, D(12, 31, 2020));
}

TEST_F(PriceEntryTest, EscapeAtAPriceKeepsWhatWasRecorded) {
  AddWithLogs("ALPHA", "AL", {}, 0, PackedDate{});
  AddWithLogs("BETA", "BE", {}, 0, PackedDate{});
  StartPass("06/30/2021", "MID");
  Price("7");
  Push({kKeyEsc});
  EnterPermanentPrices(*p);
  EXPECT_TRUE(p->con.keys.abort);
  EXPECT_EQ(LogsOf("AL").size(), 1u);
  EXPECT_TRUE(LogsOf("BE").empty());
  EXPECT_EQ(StockOf(1).latest_price, 7.0);
}

TEST_F(PriceEntryTest, EscapeBeforeThePricesRecordsNothing) {
  AddWithLogs("ALPHA", "AL", {}, 0, PackedDate{});
  const std::vector<std::vector<host::Key>> escapes = {
      {kKeyEsc},                                           // at the introduction
      {kKeyEnter, kKeyEsc},                                // at the date
      {kKeyEnter, testing_support::Char('1'), kKeyEnter},  // an invalid date, then ESCAPE
  };
  for (const auto& keys : escapes) {
    for (const host::Key& k : keys) fake.keys.push_back(k);
    if (keys.size() == 3) Push({kKeyEnter, kKeyEsc});  // the BAD DATE key, then ESCAPE
    EnterPermanentPrices(*p);
    EXPECT_TRUE(p->con.keys.abort);
    EXPECT_TRUE(fake.keys.empty());
    EXPECT_TRUE(LogsOf("AL").empty());
  }
  // The invalid date was refused at the date check's place.
  bool bad_date_seen = false;
  for (const auto& s : waits) bad_date_seen |= At(s, 13, 61, 8) == "BAD DATE";
  EXPECT_TRUE(bad_date_seen);
}

TEST_F(PriceEntryTest, InvalidDateIsAskedAgain) {
  AddWithLogs("ALPHA", "AL", {}, 0, PackedDate{});
  Push({kKeyEnter});
  Type("02/30/2020");
  Push({kKeyEnter, kKeyEnter});  // the date, then the key after BAD DATE
  Type("02/29/2020");
  Push({kKeyEnter, kKeyEnter});  // the date, the empty note
  Price("5");
  Push({kKeyEnter});
  EnterPermanentPrices(*p);
  const auto logs = LogsOf("AL");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].date, D(2, 29, 2020));
}

TEST_F(PriceEntryTest, FullLogFileIsSkippedWithAMessage) {
  // A main record that counts the 16-bit limit of logs: one more would wrap.
  const int32_t a = AddWithLogs("ALPHA", "AL", {}, 0, PackedDate{});
  store::StockRecord r = StockOf(a);
  r.number_of_logs = store::kMaxRecords;
  store::WriteStock(p->store, a, r);
  AddWithLogs("BETA", "BE", {}, 0, PackedDate{});
  StartPass("06/30/2021", "");
  Push({kKeyEnter});  // the message about ALPHA
  Price("9");         // BETA
  Push({kKeyEnter});
  EnterPermanentPrices(*p);
  EXPECT_TRUE(LogsOf("AL").empty());
  EXPECT_EQ(StockOf(a).number_of_logs, store::kMaxRecords);
  EXPECT_EQ(LogsOf("BE").size(), 1u);
  EXPECT_TRUE(Seen(9, 12, "The log file holds 32767 transactions and can take no more."));
}

TEST_F(PriceEntryTest, NoSecuritiesGoesStraightToAllDone) {
  StartPass("06/30/2021", "");
  Push({kKeyEnter});
  EnterPermanentPrices(*p);
  EXPECT_FALSE(Seen(9, 25, "Enter new price:"));
  EXPECT_EQ(At(waits.back(), 12, 24, 35), "All done.  Hit any key to continue.");
  EXPECT_FALSE(p->con.keys.abort);
}

// A pass typed ahead (a keystroke script) is one action of the store: stopped
// at any file operation, killed or by a full disk, the next start finds no
// price of the pass or every one, each with its main record.
TEST_F(PriceEntryTest, ATypedAheadPassStoppedAnywhereIsFoundBeforeOrAfter) {
  AddWithLogs("ALPHA", "AL",
              {Log(1, D(1, 10, 2020), 10, 10.0, 100), Log(7, D(3, 10, 2020), 0, 12.0)}, 12.0,
              D(3, 10, 2020));
  AddWithLogs("BETA", "BE", {Log(1, D(1, 5, 2020), 5, 4.0, 20)}, 4.0, D(1, 5, 2020));
  store::CloseAll(p->store);
  const auto start = testing_support::TakeDirectory();
  auto prepare = [&] {
    store::CloseAll(p->store);
    testing_support::RestoreDirectory(start);
    store::OpenStockFile(p->store);
    fake.keys.clear();
    StartPass("02/01/2020", "PASS");
    Price("11.5");
    Price("5");
    Push({kKeyEnter});
  };
  auto operation = [&] { EnterPermanentPrices(*p); };
  prepare();
  const auto before = testing_support::TakeDirectory();
  operation();
  store::CloseAll(p->store);
  const auto after = testing_support::TakeDirectory();
  ASSERT_NE(after.at("AL.LOG"), before.at("AL.LOG"));
  ASSERT_NE(after.at("BE.LOG"), before.at("BE.LOG"));
  for (int err : {0, ENOSPC}) {
    SCOPED_TRACE(err);
    const auto run = testing_support::StopAtEveryOperation(prepare, operation, before, after, err);
    EXPECT_GT(run.found_before, 0);
    EXPECT_GT(run.found_after, 0);
    EXPECT_TRUE(run.damaged.empty());
  }
}

// Typed one key at a time, each price is on disk before the program waits
// for the next key: no action of the store is open at any blocking wait.
TEST_F(PriceEntryTest, APriceIsOnDiskBeforeTheNextBlockingWait) {
  AddWithLogs("ALPHA", "AL", {Log(1, D(1, 10, 2020), 10, 10.0, 100)}, 10.0, D(1, 10, 2020));
  AddWithLogs("BETA", "BE", {Log(1, D(1, 5, 2020), 5, 4.0, 20)}, 4.0, D(1, 5, 2020));
  StartPass("02/01/2020", "");
  Price("11");
  Price("6");
  Push({kKeyEnter});
  p->con.host.peek_key = [](const host::ScreenImage&, host::Key&) { return false; };
  auto wait = p->con.host.wait_key;
  int open_at_wait = 0;
  size_t al_logs_at_beta = 0;
  p->con.host.wait_key = [&](const host::ScreenImage& image) {
    if (store::ActionOpen(p->store)) ++open_at_wait;
    if (p->store.current_stock_number == 2) al_logs_at_beta = FileBytes("AL.LOG").size() / 128;
    return wait(image);
  };
  EnterPermanentPrices(*p);
  EXPECT_EQ(open_at_wait, 0);
  EXPECT_EQ(al_logs_at_beta, 2u);
  EXPECT_EQ(LogsOf("BE").size(), 2u);
}

}  // namespace
}  // namespace entry
