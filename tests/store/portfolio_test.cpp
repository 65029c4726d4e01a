// The generated portfolio reads back through the store as a consistent one.
#include <gtest/gtest.h>

#include <filesystem>

#include "generate.h"
#include "store/store.h"
#include "support/temp_dir.h"

namespace {

class GeneratedPortfolio : public testing_support::TempDirTest {};

TEST_F(GeneratedPortfolio, IsInNameAndDateOrderAndMatchesItsMainRecords) {
  // The first two numbers come back below as 30 stocks and 60 logs for each stock.
  bench::GeneratePortfolio(".", {30, 60, 3});
  store::StoreState s;
  store::OpenStockFile(s);
  ASSERT_EQ(s.stock_count, 30);
  // Holds nothing read until the end of the first pass, so the comparison starts with the second
  // stock.
  store::StockRecord previous;
  // Indexed directly by type codes 1 to 8; entry 0 stays unused.
  bool seen_type[9] = {};
  for (int32_t n = 1; n <= s.stock_count; ++n) {
    // Read into the current record because OpenLogFile takes the log file's name from there.
    store::ReadStock(s, n, s.current_stock_record);
    const auto& r = s.current_stock_record;
    if (n > 1) {
      // Strictly less, so two stocks with the same name fail as well.
      EXPECT_LT(store::CompareBytes(previous.company_name, r.company_name), 0);
    }
    previous = r;
    ASSERT_EQ(store::OpenLogFile(s), 60);
    EXPECT_EQ(r.number_of_logs, 60);
    double shares = 0;
    store::LogRecord last;
    for (int32_t k = 1; k <= s.log_count; ++k) {
      store::ReadLog(s, k, s.current_log_record);
      const auto& l = s.current_log_record;
      // Must stop the test on failure, because the type is the index into seen_type on the next
      // line.
      ASSERT_TRUE(store::IsValidType(l.type));
      seen_type[l.type] = true;
      if (k > 1) {
        EXPECT_LE(last.date, l.date);
      }
      EXPECT_GE(l.date, store::PackedDate::Pack(1900, 1, 2));
      EXPECT_LE(l.date, store::PackedDate::Pack(2026, 12, 31));
      // Below ENTER DATA (7), odd codes add shares and even codes subtract them: a BUY (1) of 100
      // and a SELL (2) of 40 leave 60.
      if (l.type < store::kEnterData) shares += (l.type % 2 ? 1 : -1) * l.shares;
      last = l;
    }
    EXPECT_NEAR(r.shares_owned, shares, 1e-6);
    EXPECT_GE(r.shares_owned, 0);
  }
  // Judged over the whole portfolio; a single stock may lack some types.
  for (int t = 1; t <= 8; ++t) EXPECT_TRUE(seen_type[t]) << "type " << t;
  store::CloseAll(s);
}

// Spread to 2072, both mixes put logs on both sides of 01/01/2028 (whose
// packed codes are lower than those of 2027) in date order, up to the last
// day the files hold.
TEST_F(GeneratedPortfolio, DatesTo2072AreInDateOrderOnBothSidesOf2028) {
  for (bool realistic : {false, true}) {
    SCOPED_TRACE(realistic ? "realistic" : "random");
    bench::PortfolioShape shape{6, realistic ? 1200 : 400, 5};
    shape.last_year = 2072;
    std::filesystem::create_directory(realistic ? "r" : "g");
    const std::string dir = realistic ? "r" : "g";
    if (realistic) {
      bench::GenerateRealisticPortfolio(dir, shape);
    } else {
      bench::GeneratePortfolio(dir, shape);
    }
    // The store opens its files by relative name, so the test steps into the generated directory
    // and back out before the next mix.
    std::filesystem::current_path(dir);
    store::StoreState s;
    store::OpenStockFile(s);
    ASSERT_EQ(s.stock_count, 6);
    int before_2028 = 0, from_2028 = 0;
    for (int32_t n = 1; n <= s.stock_count; ++n) {
      store::ReadStock(s, n, s.current_stock_record);
      const int32_t count = store::OpenLogFile(s);
      store::LogRecord last;
      for (int32_t k = 1; k <= count; ++k) {
        store::ReadLog(s, k, s.current_log_record);
        const store::LogRecord& l = s.current_log_record;
        if (k > 1) {
          ASSERT_LE(last.date, l.date) << "log " << k << " of " << n;
        }
        ASSERT_LE(l.date, store::PackedDate::Last());
        (l.date.Year() >= 2028 ? from_2028 : before_2028)++;
        last = l;
      }
    }
    store::CloseAll(s);
    std::filesystem::current_path("..");
    // Counted over all six stocks together, so one stock may lie wholly on one side.
    EXPECT_GT(before_2028, 0);
    EXPECT_GT(from_2028, 0);
  }
}

}  // namespace
