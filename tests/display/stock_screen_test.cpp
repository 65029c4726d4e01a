// The main stock file screen: its rows, labels and pictures, and the figures
// computed from the record (yields, value, profit or loss and percentage).
#include "display/stock_screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "console/screen.h"
#include "support/program_fixture.h"

namespace display {
namespace {

using store::PackedDate;
using testing_support::Repeat;

// Draws stock records through ShowStockScreen and compares the screen cells with expected text.
// Show stores the record, its number and the stock count where the screen reads them, then draws;
// FrameRow builds a framed row to compare with. One test fixes the whole layout and its colours,
// one checks the computed yields, value and profit at their edge cases, and one feeds in damaged
// figures to see that nothing moves out of place.
class StockScreenTest : public testing_support::ProgramTest {
 protected:
  // A row inside the full-screen frame: "│" at columns 1 and 80, texts from
  // the given columns.
  static std::string FrameRow(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string line(80, ' ');
    // The '|' is a one-byte placeholder, so that columns and byte positions agree while texts are
    // laid in; the loop below swaps it for the three-byte "│".
    line[0] = line[79] = '|';
    for (const auto& [col, text] : parts) line.replace(size_t(col - 1), text.size(), text);
    std::string utf8;
    for (char ch : line) utf8 += ch == '|' ? std::string("│") : std::string(1, ch);
    return utf8;
  }
  // The defaults give stock 1 of 1, for tests that do not look at the title.
  void Show(const store::StockRecord& r, int number = 1, int count = 1) {
    p->store.current_stock_record = r;
    p->store.current_stock_number = number;
    p->store.stock_count = count;
    ShowStockScreen(*p);
  }
};

TEST_F(StockScreenTest, WholeScreen) {
  store::StockRecord r = Stock("ACME CORP", "ACME");
  r.exchange.Set("NYSE");
  r.cusip.Set("000123AB4");
  r.notes.Set("KEEP FOR THE LONG RUN");
  // The expected figures follow from these values: cash is 200 x 0.50 = 100, current yield 0.50 /
  // 25 = 2%, cost yield 0.50 / 20 = 2.5%. The number of dividends per year is displayed but does
  // not enter into them. Value is 200 x 25 = 5,000, profit 5,000 - 4,000 = 1,000, and 1,000 /
  // 4,000 = 25%.
  r.dividend_rate = 0.5f;
  r.dividend_date.Set("03/15");
  r.dividends_per_year = 4;
  r.shares_owned = 200;
  r.total_basis = 4000;
  r.basis_per_share = 20;
  r.latest_price = 25;
  r.latest_price_date = PackedDate::Pack(1998, 12, 31);
  r.number_of_logs = 5;
  Show(r, 3, 10);

  const std::string divider = "├" + Repeat("─", 78) + "┤";
  const std::string expected[25] = {
      "┌[Stock Number 3 of 10]" + Repeat("─", 56) + "┐",
      FrameRow({}),
      FrameRow({{6, "Company:"}, {24, "ACME CORP"}, {57, "Dividend Data:"}}),
      FrameRow({{6, "Symbol:"}, {24, "ACME"}, {57, "Rate:   $0.5000"}}),
      FrameRow({{6, "Cusip:"}, {24, "000123AB4"}, {57, "Date:   03/15"}}),
      FrameRow({{6, "Exchange:"}, {24, "NYSE"}, {57, "Number: 4"}}),
      FrameRow({{6, "Notes:"}, {24, "KEEP FOR THE LONG RUN"}, {57, "Cash:   $100.00"}}),
      FrameRow({{6, "Number of Logs:   5"}, {57, "Current Yield: 2.00%"}}),
      FrameRow({{57, "Cost Yield:    2.50%"}}),
      divider,
      FrameRow({{25, "Shares Owned:"}, {44, "200.0000"}}),
      FrameRow({}),
      FrameRow({{25, "Basis per Share:   $20.0000"}}),
      FrameRow({}),
      FrameRow({{25, "Total Basis:"}, {44, "$4,000.0000"}}),
      FrameRow({}),
      FrameRow({{25, "Latest Price:"}, {44, "$25.0000"}, {60, "(12/31/1998)"}}),
      FrameRow({}),
      FrameRow({{25, "Current Value:     $5,000.00"}}),
      FrameRow({}),
      FrameRow({{25, "Profit:"}, {44, "$1,000.00"}, {60, "(25.00%)"}}),
      divider,
      FrameRow({{7, " Hit +/- for next/previous stock.  Hit ESCAPE for this stock's logs."}}),
      FrameRow({{20, " Hit any other key to return to the menu."}}),
      "└" + Repeat("─", 78) + "┘",
  };
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(At(row, 1, 80), expected[row - 1]) << "row " << row;
  EXPECT_EQ(Attr(3, 6), 0x1F);
  EXPECT_EQ(Attr(21, 50), 0x1F);
  EXPECT_EQ(Attr(23, 7), 0x71);  // reverse colours: blue on white
  // The hint is 41 characters long including its leading blank, so from column 20 it ends at
  // column 60. Column 61 must already have the normal colours.
  EXPECT_EQ(Attr(24, 60), 0x71);
  EXPECT_EQ(Attr(24, 61), 0x1F);
  EXPECT_EQ(p->con.screen.foreground, 15);  // normal colours again
  EXPECT_EQ(p->con.screen.background, 1);
}

TEST_F(StockScreenTest, Figures) {
  struct Case {
    const char* what;
    double shares, total_basis, price;
    float basis_per_share, rate;
    std::string current_yield, cost_yield;  // fitted to the room before the frame
    std::string value, label, profit, percentage;
  };
  // A zero divisor must give 0.00%: the price in "no price", both bases in "nothing held". A
  // profit of exactly zero is labelled Profit. In "yields too wide" the current yield is 100 /
  // 0.001, or 10,000,000%, which fills its room with "%", while the cost yield of 10,000% still
  // fits once its decimals are dropped and a "%" is put in front.
  const Case cases[] = {
      {"no price", 100, 1000, 0, 10, 0.5f, "0.00%", "5.00%", "$0.00", "Loss:", "-$1,000.00",
       "(-100.00%)"},
      {"nothing held", 0, 0, 12, 0, 0.5f, "4.17%", "0.00%", "$0.00", "Profit:", "$0.00", "(0.00%)"},
      {"a loss", 100, 1000, 9, 10, 0, "0.00%", "0.00%", "$900.00", "Loss:", "-$100.00",
       "(-10.00%)"},
      {"percentage too wide", 10001, 1, 1, 0.0001f, 0, "0.00%", "0.00%", "$10,001.00",
       "Profit:", "$10,000.00", "(%1000000.00%)"},
      {"yields too wide", 1, 1, 0.001, 1, 100, "%%%%%%%%", "%10000% ", "$0.00", "Loss:", "-$1.00",
       "(-99.90%)"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    store::StockRecord r = Stock("ACME CORP", "ACME");
    // Total basis and basis per share are set separately and need not agree: profit is worked out
    // from the first, cost yield from the second.
    r.shares_owned = k.shares;
    r.total_basis = k.total_basis;
    r.latest_price = k.price;
    r.basis_per_share = k.basis_per_share;
    r.dividend_rate = k.rate;
    Show(r);
    // The yield starts at column 72, which leaves 8 columns before the frame at column 80. The
    // longest expected yields are exactly that long.
    EXPECT_EQ(At(8, 1, 80),
              FrameRow({{6, "Number of Logs:   0"}, {57, "Current Yield: " + k.current_yield}}));
    EXPECT_EQ(At(9, 1, 80), FrameRow({{57, "Cost Yield:    " + k.cost_yield}}));
    EXPECT_EQ(At(17, 58, 22), std::string(22, ' '));  // no latest-price date
    EXPECT_EQ(At(19, 1, 80), FrameRow({{25, "Current Value:     " + k.value}}));
    EXPECT_EQ(At(21, 1, 80), FrameRow({{25, k.label}, {44, k.profit}, {60, k.percentage}}));
  }
}

// Figures of a damaged record (huge, infinite, NaN, at their limits) are
// fitted to the room up to the next item or the frame: the frame, the labels
// and the dates stand where they are, and a figure too wide shows "%".
TEST_F(StockScreenTest, DamagedFiguresStayInTheirRoom) {
  // 1e300 shares at a price of 1e300 overflow a double to infinity. 5e-324 is the smallest
  // positive double: as a price it is not zero, yet dividing the rate by it overflows, and
  // converted to float for the basis per share it becomes zero.
  const double kHuge[] = {1e300, -1e300, 1e15, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), 5e-324};
  for (double x : kHuge) {
    SCOPED_TRACE(x);
    store::StockRecord r = Stock("ACME CORP", "ACME");
    r.shares_owned = x;
    r.total_basis = -x;
    r.basis_per_share = float(x);
    r.dividend_rate = 3e38f;
    r.latest_price = x;
    r.latest_price_date = PackedDate::Pack(2026, 12, 24);
    // -32768 is the lowest 16-bit signed value and has the most characters such a count can need.
    r.number_of_logs = -32768;
    r.dividends_per_year = -32768;
    console::ClearScreen(p->con);
    Show(r);
    for (int row = 2; row <= 24; ++row) {
      const std::string text = Row(row);
      // Rows 10 and 22 are dividers and end in "┤", the others in "│"; both are three bytes long
      // in UTF-8.
      EXPECT_EQ(text.substr(text.size() - 3), row == 10 || row == 22 ? "┤" : "│") << text;
    }
    EXPECT_EQ(At(4, 57, 8), "Rate:   ");
    EXPECT_EQ(At(8, 57, 15), "Current Yield: ");
    EXPECT_EQ(At(9, 57, 15), "Cost Yield:    ");
    // The date and the opening bracket of the percentage stand right of a figure that starts at
    // column 44, so a figure that is too long would push or overwrite them.
    EXPECT_EQ(At(17, 60, 12), "(12/24/2026)");
    EXPECT_EQ(At(21, 60, 1), "(");
    EXPECT_EQ(At(11, 25, 13), "Shares Owned:");
  }
  // A figure that only loses its decimals keeps its digits.
  store::StockRecord r = Stock("ACME CORP", "ACME");
  r.latest_price = 1234567890.5;
  r.latest_price_date = PackedDate::Pack(2026, 12, 24);
  console::ClearScreen(p->con);
  Show(r);
  // With four decimals the price would need 19 columns from 44 and run into the date at column 60.
  // Without them it is rounded, the half going up to 891, and with the "%" in front it takes 15
  // columns, ending at 58.
  EXPECT_EQ(At(17, 44, 17), "%$1,234,567,891 (");
  EXPECT_EQ(At(8, 72, 8), "0.00%   ");
}

}  // namespace
}  // namespace display
