// The portfolio summaries: the price in force on a date, the guarded
// figures, the three summaries through the menu, the temporary price table
// and its flag, and the comparison chart with its wrapping position.
#include "reports/portfolio_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/dates.h"
#include "store/store.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

using store::LogRecord;
using store::PackedDate;
using store::StockRecord;
using testing_support::Char;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;

PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

class PortfolioSummaryTest : public testing_support::ProgramTest {
 protected:
  int32_t Add(const std::string& name, const std::string& symbol, double shares, double basis,
              double price, float rate = 0, PackedDate price_date = {}) {
    StockRecord r = Stock(name, symbol);
    r.shares_owned = shares;
    r.total_basis = basis;
    r.latest_price = price;
    r.dividend_rate = rate;
    r.latest_price_date = price_date;
    return AddStock(r);
  }
  // The menu item: down arrows, then ENTER.
  void Item(int n) {
    for (int i = 1; i < n; ++i) Push({kKeyDown});
    Push({kKeyEnter});
  }
  std::vector<uint8_t> DataFiles() {
    std::vector<uint8_t> all = FileBytes("TAVREL.DAT");
    return all;
  }
};

// The worked example: from the end of the file 30.00 on 03/10/1998, 0 on
// 03/05, 25.00 on 03/02 and 20.00 on 02/20/1998.
TEST_F(PortfolioSummaryTest, PriceInForceOnADate) {
  WriteLogs("EX", {Log(1, D(2, 20, 1998), 10, 20.0, 200), Log(7, D(3, 2, 1998), 0, 25.0),
                   Log(8, D(3, 5, 1998), 0, 0.0), Log(7, D(3, 10, 1998), 0, 30.0)});
  StockRecord r = Stock("EXAMPLE", "EX");
  r.shares_owned = 10;
  r.latest_price = 30.0;
  r.latest_price_date = D(3, 10, 1998);
  r.number_of_logs = 4;
  struct Case {
    const char* date;
    double shares;
    int16_t logs;
    double expected;
  } cases[] = {
      {"03/01/1998", 10, 4, 25.0},  // the 0 is skipped, the scan stops at 02/20
      {"03/03/1998", 10, 4, 30.0},  // 0 on 03/05 skipped, stop at 03/02
      {"03/05/1998", 10, 4, 30.0},
      {"03/10/1998", 10, 4, 30.0},  // the latest price's own date: no scan
      {"01/01/1999", 10, 4, 30.0},  // after every price
      {"02/20/1998", 10, 4, 20.0},
      {"01/02/1900", 10, 4, 20.0},  // before every log: the earliest price
      {"03/01/1998", 0, 4, 30.0},   // no shares: the latest price
      {"03/01/1998", 10, 9, 25.0},  // a record counting more logs than the file holds
      {"03/01/1998", 10, 1, 30.0},  // one counting fewer: only the last is read
  };
  for (const Case& c : cases) {
    r.shares_owned = c.shares;
    r.number_of_logs = c.logs;
    p->store.current_stock_record = r;
    EXPECT_EQ(PriceOnDate(*p, console::CheckDate(c.date).packed), c.expected)
        << c.date << " shares " << c.shares;
  }
  // No latest-price date: valued at the latest price without reading.
  r.latest_price_date = PackedDate{};
  r.latest_price = 7.0;
  p->store.current_stock_record = r;
  EXPECT_EQ(PriceOnDate(*p, D(3, 1, 1998)), 7.0);
}

// Prices on both sides of 01/01/2028, whose packed codes are lower than
// those of 2027: the scan from the end stops at the first log before the
// day, in calendar order.
TEST_F(PortfolioSummaryTest, PriceInForceOnADayAfter2027) {
  WriteLogs("EX", {Log(1, D(6, 1, 2027), 10, 20.0, 200), Log(7, D(12, 31, 2027), 0, 22.0),
                   Log(7, D(3, 1, 2030), 0, 25.0), Log(7, D(11, 8, 2072), 0, 30.0)});
  StockRecord r = Stock("EXAMPLE", "EX");
  r.shares_owned = 10;
  r.latest_price = 30.0;
  r.latest_price_date = D(11, 8, 2072);
  r.number_of_logs = 4;
  p->store.current_stock_record = r;
  const std::pair<const char*, double> cases[] = {
      {"07/01/2027", 22.0}, {"12/31/2027", 22.0}, {"01/01/2028", 25.0},
      {"03/01/2030", 25.0}, {"03/02/2030", 30.0}, {"11/08/2072", 30.0},
  };
  for (const auto& [date, expected] : cases)
    EXPECT_EQ(PriceOnDate(*p, console::CheckDate(date).packed), expected) << date;
}

TEST_F(PortfolioSummaryTest, GuardedFigures) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    double shares, basis, price;
    float rate;
    double value, profit_loss, total_basis, dividends;
    double percent;
    bool has_value_yield;
    double value_yield;
    bool has_cost_yield;
    double cost_yield, chart_yield;
  } cases[] = {
      {"ordinary", 10, 100, 15, 0.5f, 150, 50, 100, 5, 50, true, 100.0 * 5 / 150, true, 5,
       100.0 * 5 / 150},
      {"no shares, basis left", 0, 40, 15, 0.5f, 0, -40, 40, 0, -100, false, 0, true, 0, 0},
      {"nothing at all", 0, 0, 15, 0.5f, 0, 0, 0, 0, 0, false, 0, false, 0, 0},
      {"price 0", 10, 100, 0, 0.5f, 0, -100, 100, 5, -100, false, 0, true, 5, 0},
      {"basis 0", 10, 0, 2, 0.25f, 20, 20, 0, 2.5, 0, true, 12.5, false, 0, 12.5},
  };
  for (const Case& c : cases) {
    PortfolioTotals t;
    StockRecord r;
    r.shares_owned = c.shares;
    r.total_basis = c.basis;
    r.dividend_rate = c.rate;
    AddSecurity(t, r, c.price);
    EXPECT_EQ(t.total_value, c.value) << c.what;
    EXPECT_EQ(t.paper_profit_loss, c.profit_loss) << c.what;
    EXPECT_EQ(t.total_basis, c.total_basis) << c.what;
    EXPECT_EQ(t.annual_dividends, c.dividends) << c.what;
    const SummaryFigures f = Figures(t);
    EXPECT_EQ(f.profit_loss_percent, c.percent) << c.what;
    EXPECT_EQ(f.has_value_yield, c.has_value_yield) << c.what;
    EXPECT_DOUBLE_EQ(f.value_yield, c.value_yield) << c.what;
    EXPECT_EQ(f.has_cost_yield, c.has_cost_yield) << c.what;
    EXPECT_EQ(f.cost_yield, c.cost_yield) << c.what;
    EXPECT_DOUBLE_EQ(f.chart_yield, c.chart_yield) << c.what;
  }
  // A damaged record (NaN shares) gives NaN figures, shown as "?", not a crash.
  PortfolioTotals t;
  StockRecord r;
  r.shares_owned = nan;
  r.total_basis = 10;
  AddSecurity(t, r, 5);
  EXPECT_TRUE(std::isnan(Figures(t).value_yield) || !Figures(t).has_value_yield);
}

TEST_F(PortfolioSummaryTest, FilePriceSummaryScreen) {
  Add("ALPHA", "AL", 100, 1000, 12.5, 0.5f);
  Add("BETA", "BE", 0, 250, 3.0, 1.0f);  // sold out, basis left
  const auto before = DataFiles();
  Item(1);
  Push({kKeyEnter});  // back to the menu
  PortfolioReports(*p);
  EXPECT_EQ(At(5, 20, 42), "PORTFOLIO SUMMARY:     LATEST FILE PRICES ");
  EXPECT_EQ(At(8, 15, 42), "NUMBER OF SECURITIES:                    2");
  EXPECT_EQ(At(10, 44, 14), "     $1,250.00");
  EXPECT_EQ(At(12, 44, 14), "         $0.00");
  EXPECT_EQ(At(12, 60, 7), "(0.00%)");
  EXPECT_EQ(At(14, 44, 14), "        $50.00");
  EXPECT_EQ(At(16, 51, 8), "   4.00%");
  EXPECT_EQ(At(18, 51, 8), "   4.00%");
  EXPECT_EQ(At(22, 15, 52), "Hit ESCAPE for temporary portfolio comparison chart.");
  EXPECT_EQ(At(24, 18, 46), " Hit any other key to return to the main menu.");
  EXPECT_EQ(DataFiles(), before);
  EXPECT_EQ(p->portfolio.chart[0].description, "");  // nothing stored
}

TEST_F(PortfolioSummaryTest, AllPricesZeroAndNoBasis) {
  Add("ALPHA", "AL", 100, 0, 0, 0.5f);
  Item(1);
  Push({kKeyEsc});    // store it in the chart
  Push({kKeyEnter});  // the proposed description
  Push({kKeyEnter});
  PortfolioReports(*p);
  const host::ScreenImage& summary = waits[waits.size() - 3];
  EXPECT_EQ(At(summary, 16, 51, 8), "------- ");
  EXPECT_EQ(At(summary, 18, 15, 56), "YIELD BASED ON COST:" + std::string(36, ' '));
  EXPECT_EQ(At(summary, 12, 60, 7), "(0.00%)");
  EXPECT_EQ(p->portfolio.chart[0].current_yield, 0.0);
  EXPECT_EQ(p->portfolio.chart[0].description, "Latest File Prices");
  EXPECT_EQ(At(5, 6, 18), "Latest File Prices");
  EXPECT_EQ(At(5, 69, 8), "   0.00%");
}

TEST_F(PortfolioSummaryTest, NinthStoredSummaryReplacesRowOne) {
  Add("ALPHA", "AL", 10, 100, 12, 0.6f);
  for (int run = 1; run <= 9; ++run) {
    store::StockRecord r;
    store::ReadStock(p->store, 1, r);
    r.latest_price = 10 + run;  // a value of its own for each run
    store::WriteStock(p->store, 1, r);
    Item(1);
    Push({kKeyEsc});
    for (int i = 0; i < 20; ++i) Push({testing_support::kKeyDel});
    Type("RUN " + std::to_string(run));
    // The ninth leaves the editor with ESCAPE: its text is stored all the same.
    Push({run == 9 ? kKeyEsc : kKeyEnter});
    Push({kKeyEnter});
    PortfolioReports(*p);
    EXPECT_EQ(p->portfolio.chart_position, run == 8 ? 1 : (run % 8) + 1) << run;
  }
  const auto& chart = p->portfolio.chart;
  EXPECT_EQ(chart[0].description, "RUN 9");
  EXPECT_EQ(chart[0].total_value, 190.0);
  EXPECT_EQ(chart[0].profit_loss, 90.0);
  EXPECT_DOUBLE_EQ(chart[0].current_yield, 100.0 * double(0.6f) * 10 / 190);
  EXPECT_EQ(chart[1].description, "RUN 2");
  EXPECT_EQ(chart[7].description, "RUN 8");
  EXPECT_EQ(chart[7].total_value, 180.0);
  EXPECT_EQ(p->portfolio.chart_position, 2);
  // The chart as drawn after the ninth: rows keep their numbers.
  EXPECT_EQ(Row(3),
            "\xE2\x94\x82       DESCRIPTION             TOTAL VALUE        PROFIT/LOSS      "
            "CUR. YIELD \xE2\x94\x82");
  EXPECT_EQ(At(5, 2, 76), " 1. RUN 9" + std::string(19, ' ') + "       $190.00" + "     " +
                              "        $90.00" + "      " + "   3.16% ");
  EXPECT_EQ(At(19, 2, 76), " 8. RUN 8" + std::string(19, ' ') + "       $180.00" + "     " +
                               "        $80.00" + "      " + "   3.33% ");

  // Item 6 shows the same chart.
  Item(6);
  Push({kKeyEnter});
  PortfolioReports(*p);
  EXPECT_EQ(At(7, 2, 20), " 2. RUN 2           ");
  EXPECT_EQ(At(22, 14, 52), "To enter data, use DISPLAY PORTFOLIO SUMMARY option.");
}

TEST_F(PortfolioSummaryTest, TemporaryPricesAndTheirFlag) {
  Add("ALPHA", "AL", 10, 100, 12);
  Add("BETA", "BE", 4, 40, 5);
  Add("GAMMA", "GA", 2, 20, 9);
  Item(2);
  Push({kKeyEnter});  // the advisory
  Type("20");
  Push({kKeyEnter});
  Push({kKeyEnter});  // BETA keeps its file price
  Type("-3");
  Push({kKeyEnter});  // GAMMA at 0
  Push({kKeyEnter});
  PortfolioReports(*p);
  EXPECT_TRUE(p->store.temporary_prices_valid);
  EXPECT_EQ(p->portfolio.temporary_prices, (std::vector<double>{0, 20, 5, 0}));
  EXPECT_EQ(At(5, 20, 40), "PORTFOLIO SUMMARY:     TEMPORARY PRICES ");
  EXPECT_EQ(At(10, 44, 14), "       $220.00");
  EXPECT_EQ(At(12, 44, 14), "        $60.00");
  EXPECT_EQ(At(12, 60, 8), "(37.50%)");
  bool prompt_seen = false;
  for (const auto& s : waits)
    prompt_seen |= At(s, 7, 25, 34) == "Latest file price is $12.0000     ";
  EXPECT_TRUE(prompt_seen);

  // ESCAPE in the middle of the entry: no summary, and the prices are not valid.
  Item(2);
  Push({kKeyEnter});
  Type("1");
  Push({kKeyEnter, kKeyEsc});
  PortfolioReports(*p);
  EXPECT_FALSE(p->store.temporary_prices_valid);
  EXPECT_NE(At(5, 20, 18), "PORTFOLIO SUMMARY:");
}

TEST_F(PortfolioSummaryTest, AnyDateSummaryAndChartProposal) {
  WriteLogs("EX", {Log(1, D(2, 20, 1998), 10, 20.0, 200), Log(7, D(3, 2, 1998), 0, 25.0),
                   Log(8, D(3, 5, 1998), 0, 0.0), Log(7, D(3, 10, 1998), 0, 30.0)});
  StockRecord r = Stock("EXAMPLE", "EX");
  r.shares_owned = 10;
  r.total_basis = 200;
  r.latest_price = 30.0;
  r.latest_price_date = D(3, 10, 1998);
  r.number_of_logs = 4;
  AddStock(r);
  const auto before = FileBytes("EX.LOG");
  Item(3);
  Type("3/1/98");
  Push({kKeyEnter});
  Push({kKeyEsc});    // into the chart
  Push({kKeyEnter});  // the proposal
  Push({kKeyEnter});
  PortfolioReports(*p);
  const host::ScreenImage& summary = waits[waits.size() - 3];
  EXPECT_EQ(At(summary, 5, 20, 44), "PORTFOLIO SUMMARY:  VALUATION FOR 03/01/1998");
  EXPECT_EQ(At(summary, 10, 44, 14), "       $250.00");
  EXPECT_EQ(p->portfolio.chart[0].description, "03/01/1998 Prices");
  EXPECT_EQ(FileBytes("EX.LOG"), before);
}

TEST_F(PortfolioSummaryTest, EscapeInTheMenuOrTheDateLeavesNoSummary) {
  Add("ALPHA", "AL", 10, 100, 12);
  Push({kKeyEsc});
  PortfolioReports(*p);
  EXPECT_TRUE(p->con.keys.abort);
  EXPECT_EQ(p->portfolio.chart_position, 1);
  Item(3);
  Type("13/45/1998");
  Push({kKeyEnter, kKeyEnter, kKeyEsc});  // the bad date, its key, then ESCAPE
  PortfolioReports(*p);
  EXPECT_TRUE(p->con.keys.abort);
  bool bad_date_seen = false;
  for (const auto& s : waits) bad_date_seen |= At(s, 14, 61, 8) == "BAD DATE";
  EXPECT_TRUE(bad_date_seen);
}

}  // namespace
}  // namespace reports
