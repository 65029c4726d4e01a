#include "book/update.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "book/calc.h"
#include "store/store.h"
#include "support/program_fixture.h"

namespace book {
namespace {

using store::LogRecord;
using store::PackedDate;
using store::StockRecord;

PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

uint64_t Bits(double x) {
  return std::bit_cast<uint64_t>(x);
}
uint32_t Bits(float x) {
  return std::bit_cast<uint32_t>(x);
}

class UpdateTest : public testing_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // A second security first, so that the one worked on is record 2.
    AddStock(Stock("ANOTHER CORP", "AN"));
    store::StockRecord ex = Stock("EXAMPLE CORP", "EX");
    p->store.current_stock_number = AddStock(ex);
    p->store.current_stock_record = ex;
    store::OpenLogFile(p->store);
  }

  // A fresh directory and security, for each case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }

  // What the form does on recording: append, hand over, update.
  void Enter(const LogRecord& log) {
    store::AppendLog(p->store, log);
    p->store.pending_log_record = log;
    p->store.current_log_record = log;
    UpdateStockFromLog(*p, +1);
  }
  // What a deletion does: the record taken out of the file, then the update.
  void Remove(int32_t n) {
    store::ReadLog(p->store, n, p->store.pending_log_record);
    store::RebuildLogFileWithout(p->store, n);
    UpdateStockFromLog(*p, -1);
    RefreshLatestPrice(*p);
  }

  StockRecord StockOnDisk() const {
    const auto bytes = FileBytes("TAVREL.DAT");
    EXPECT_EQ(bytes.size(), 2 * StockRecord::kSize);
    StockRecord r;
    if (bytes.size() >= 2 * StockRecord::kSize) store::Decode(bytes.data() + StockRecord::kSize, r);
    return r;
  }
  std::vector<LogRecord> LogsOnDisk() const {
    const auto bytes = FileBytes("EX.LOG");
    EXPECT_EQ(bytes.size() % LogRecord::kSize, 0u);
    std::vector<LogRecord> logs(bytes.size() / LogRecord::kSize);
    for (size_t i = 0; i < logs.size(); ++i)
      store::Decode(bytes.data() + i * LogRecord::kSize, logs[i]);
    return logs;
  }
};

// Each case enters its logs in order; the main record on disk must then hold
// exactly these bits.
TEST_F(UpdateTest, HoldingFollowsEachTypeBitForBitOnDisk) {
  struct Case {
    const char* what;
    std::vector<LogRecord> logs;
    double shares_owned;
    double total_basis;
    float basis_per_share;
  };
  auto L = [](int type, double shares, double basis) {
    return Log(type, D(1, 5, 2000), shares, 0, basis);
  };
  const Case cases[] = {
      {"buy 3 shares for 100", {L(1, 3, 100)}, 3, 100, 33.333332061767578f},
      {"... and sell all 3 at the proposed basis: residues cut to exact zeros",
       {L(1, 3, 100), L(2, 3, 99.99999618530273)},
       0,
       0,
       0},
      {"buy 100 at 12.125 with 9.95 commission",
       {L(1, 100, 1222.4499998092651)},
       100,
       1222.4499998092651,
       12.2245f},
      {"receive adds, dispose subtracts", {L(1, 10, 500), L(3, 10, 0), L(4, 4, 100)}, 16, 400, 25},
      {"increase and reduce basis", {L(1, 10, 500), L(5, 0, 50), L(6, 0, 150)}, 10, 400, 40},
      {"enter data and cash dividend leave the holding alone",
       {L(1, 10, 500), L(7, 99, 99), L(8, 99, 99)},
       10,
       500,
       50},
      {"codes outside 1 to 8 leave the holding alone",
       {L(1, 10, 500), L(0, 99, 99), L(9, 99, 99), L(-2, 99, 99)},
       10,
       500,
       50},
      // The cut-offs are the singles 9.99999974737875e-06 and
      // 0.009999999776482582, compared strictly: residues just above them stay.
      {"share residue 9.9999999e-06 stays",
       {L(1, 1, 10), L(2, 1 - 9.9999999e-06, 0)},
       1 - (1 - 9.9999999e-06),
       10,
       float(10 / (1 - (1 - 9.9999999e-06)))},
      {"share residue 9e-06 is cut", {L(1, 1, 10), L(2, 1 - 9e-06, 0)}, 0, 10, 0},
      {"basis residue 10 - 9.99 stays",
       {L(1, 1, 10), L(2, 0, 9.99)},
       1,
       10 - 9.99,
       float(10 - 9.99)},
      {"basis residue 10 - 9.995 is cut", {L(1, 1, 10), L(2, 0, 9.995)}, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (const LogRecord& log : c.logs) Enter(log);
    const StockRecord on_disk = StockOnDisk();
    EXPECT_EQ(Bits(on_disk.shares_owned), Bits(c.shares_owned)) << on_disk.shares_owned;
    EXPECT_EQ(Bits(on_disk.total_basis), Bits(c.total_basis)) << on_disk.total_basis;
    EXPECT_EQ(Bits(on_disk.basis_per_share), Bits(c.basis_per_share)) << on_disk.basis_per_share;
    EXPECT_EQ(on_disk.number_of_logs, int16_t(c.logs.size()));
    EXPECT_EQ(on_disk.company_name.Trimmed(), "EXAMPLE CORP");
  }
}

// The proposals of the form, recorded and read back from the log file.
TEST_F(UpdateTest, ProposedBasisAndProfitAreStoredUnrounded) {
  LogRecord buy = Log(1, D(3, 1, 2001), 3, 33.34);
  buy.basis = 100;
  Enter(buy);
  LogRecord sell = Log(2, D(4, 2, 2001), 3, 40);
  sell.basis = ProposeBasis(sell, p->store.current_stock_record);
  sell.profit_or_dividend = ProposeProfitLoss(sell);
  Enter(sell);

  const auto logs = LogsOnDisk();
  ASSERT_EQ(logs.size(), 2u);
  EXPECT_EQ(Bits(logs[1].basis), Bits(99.99999618530273));
  EXPECT_EQ(Bits(logs[1].profit_or_dividend), Bits(20.000003814697266));
  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(Bits(stock.shares_owned), Bits(0.0));
  EXPECT_EQ(Bits(stock.total_basis), Bits(0.0));
  EXPECT_EQ(Bits(stock.basis_per_share), Bits(0.0f));
  EXPECT_EQ(stock.latest_price, 40);
  EXPECT_EQ(stock.latest_price_date, D(4, 2, 2001));
}

// Logs are told apart by their shares; each case enters `existing` in file
// order, then the new log, and expects the file in the order given.
TEST_F(UpdateTest, NewLogGoesAfterEveryLogOfItsDateOrBefore) {
  struct Case {
    const char* what;
    std::vector<PackedDate> existing;  // the dates of logs 1, 2, ...
    PackedDate date;                   // the new log, number existing.size() + 1
    std::vector<int> order;
  };
  const PackedDate a = D(1, 1, 1963), b = D(6, 1, 1990), c = D(12, 31, 2026);
  const Case cases[] = {
      {"later than all: stays last", {a, b}, c, {1, 2, 3}},
      {"same day as the last log: after it", {a, b}, b, {1, 2, 3}},
      {"same day as earlier logs: after all of them", {a, b, b, c}, b, {1, 2, 3, 5, 4}},
      {"before every log: becomes record 1", {b, b, c}, a, {4, 1, 2, 3}},
      // Dates from 1964 on have bit 15 set: read as signed they would sort
      // before 1963.
      {"between dates on both sides of 1964", {a, c}, b, {1, 3, 2}},
      {"before the last only", {a, b, c}, D(1, 1, 2000), {1, 2, 4, 3}},
      {"one log before: swapped", {c}, a, {2, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Fresh();
    int id = 0;
    for (PackedDate d : k.existing) Enter(Log(1, d, ++id));
    p->store.cached_log_list_key = "EX";
    Enter(Log(1, k.date, ++id));
    EXPECT_EQ(p->store.cached_log_list_key, "");
    EXPECT_EQ(p->store.log_count, id);
    std::vector<int> order;
    for (const LogRecord& log : LogsOnDisk()) order.push_back(int(log.shares));
    EXPECT_EQ(order, k.order);
  }
}

// Each case enters its logs in order; the latest price is the last non-zero
// price in file order.
TEST_F(UpdateTest, LatestPriceIsTheLastPricedLogInFileOrder) {
  struct Case {
    const char* what;
    std::vector<LogRecord> logs;
    double price;
    PackedDate date;
  };
  const PackedDate d1 = D(2, 1, 1999), d2 = D(3, 1, 1999), d3 = D(4, 1, 1999);
  auto L = [](int type, PackedDate d, double price) { return Log(type, d, 1, price, 1); };
  const Case cases[] = {
      {"a first log's price", {L(1, d1, 5)}, 5, d1},
      {"a later price", {L(1, d1, 5), L(7, d2, 6)}, 6, d2},
      {"a same-day price added later wins", {L(1, d2, 5), L(7, d2, 6)}, 6, d2},
      {"an earlier price does not replace a later one", {L(1, d2, 5), L(7, d1, 6)}, 5, d2},
      {"an older price under later unpriced logs becomes the latest",
       {L(8, d2, 0), L(8, d3, 0), L(7, d1, 4.5)},
       4.5,
       d1},
      {"a price of 0 is no price", {L(1, d1, 5), L(8, d3, 0)}, 5, d1},
      {"a negative price counts", {L(1, d1, 5), L(7, d2, -1)}, -1, d2},
      {"no price at all", {L(8, d1, 0), L(8, d2, 0)}, 0, PackedDate{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (const LogRecord& log : c.logs) Enter(log);
    const StockRecord stock = StockOnDisk();
    EXPECT_EQ(Bits(stock.latest_price), Bits(c.price)) << stock.latest_price;
    EXPECT_EQ(stock.latest_price_date, c.date);
  }
}

TEST_F(UpdateTest, FirstLogWithoutPriceKeepsTheLatestPrice) {
  // A price the main record carries from before (say, entered by hand in an
  // older version of the file) survives a first log without a price: the
  // first log is neither moved nor followed by a refresh.
  p->store.current_stock_record.latest_price = 7.5;
  p->store.current_stock_record.latest_price_date = D(1, 1, 2000);
  Enter(Log(8, D(2, 1, 2000), 0, 0));
  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(stock.latest_price, 7.5);
  EXPECT_EQ(stock.latest_price_date, D(1, 1, 2000));
  EXPECT_EQ(stock.number_of_logs, 1);
}

TEST_F(UpdateTest, RemovingTheOnlyPricedLogLeavesNoPrice) {
  Enter(Log(1, D(1, 5, 2000), 10, 50, 500));
  Enter(Log(8, D(3, 1, 2000), 0, 0));
  Remove(1);
  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(stock.latest_price, 0);
  EXPECT_TRUE(stock.latest_price_date.IsNone());
  EXPECT_EQ(stock.number_of_logs, 1);
  EXPECT_EQ(Bits(stock.shares_owned), Bits(0.0));
  EXPECT_EQ(Bits(stock.total_basis), Bits(0.0));
  EXPECT_EQ(p->store.log_count, 1);
}

TEST_F(UpdateTest, RemovingTheLatestPriceFallsBackToTheLastRemainingPrice) {
  Enter(Log(1, D(1, 5, 2000), 10, 50, 500));
  Enter(Log(8, D(3, 1, 2000), 0, 0));
  Enter(Log(7, D(9, 30, 2000), 0, 65));
  Remove(3);
  const StockRecord stock = StockOnDisk();
  EXPECT_EQ(stock.latest_price, 50);
  EXPECT_EQ(stock.latest_price_date, D(1, 5, 2000));
  EXPECT_EQ(stock.shares_owned, 10);
  EXPECT_EQ(stock.number_of_logs, 2);
}

}  // namespace
}  // namespace book
