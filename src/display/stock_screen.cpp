// The main stock file screen. Every figure is computed here in double
// precision from the stored values; numbers reach the screen only through
// the pictures of the formatting module, each made to fit the room up to
// the next item or the frame (a damaged record's figures never run over).
#include "display/stock_screen.h"

#include <string>
#include <string_view>

#include "console/format.h"
#include "console/window.h"

namespace display {

namespace {

using console::FormatDate;

// A figure written from column col, trimmed, in the room up to column
// last: as it is, or rounded, or "%" marks.
std::string Fit(std::string_view picture, double x, int col, int last) {
  // Both end columns count: col 65 and last 79 give 15 cells.
  return console::FitPicture(picture, x, size_t(last - col + 1), true);
}

}  // namespace

void ShowStockScreen(Program& p) {
  console::Console& c = p.con;
  const store::StockRecord& r = p.store.current_stock_record;

  // Held as a double so that the products and quotients below are worked out in double precision.
  const double rate = r.dividend_rate;
  const double cash = rate * r.shares_owned;
  // A zero price, like a zero basis below, gives 0 instead of a division by zero. A rate of 2 with
  // a price of 50 and a basis of 40 per share yields 4% now and 5% on cost.
  const double current_yield = r.latest_price == 0 ? 0 : rate * 100 / r.latest_price;
  const double cost_yield = r.basis_per_share == 0 ? 0 : rate * 100 / double(r.basis_per_share);
  const double value = r.latest_price * r.shares_owned;
  const double profit = value - r.total_basis;
  // For 100 shares at 50 with a total basis of 4000, the value is 5000, the profit 1000 and the
  // percentage 25.
  const double percentage = r.total_basis == 0 ? 0 : 100 * profit / r.total_basis;

  // Set before ShowFrame, which is handed no title of its own.
  c.screen.window_title = "Stock Number" + console::IntegerText(p.store.current_stock_number) +
                          " of" + console::IntegerText(p.store.stock_count);
  console::ShowFrame(c, console::kFullScreenFrame);

  console::SetNormalColours(c);
  console::WriteInRow(c, 3, 6, "Company:");
  console::WriteInRow(c, 3, 24, r.company_name.View());
  console::WriteInRow(c, 3, 57, "Dividend Data:");
  console::WriteInRow(c, 4, 6, "Symbol:");
  console::WriteInRow(c, 4, 24, r.symbol.View());
  // The label and its blanks fill 8 cells from column 57, so the figure starts at 65, the column
  // given to Fit. A label of another length needs that number changed too.
  console::WriteInRow(c, 4, 57, "Rate:   " + Fit("$$,###.####", rate, 65, 79));
  console::WriteInRow(c, 5, 6, "Cusip:");
  console::WriteInRow(c, 5, 24, r.cusip.View());
  console::WriteInRow(c, 5, 57, "Date:   " + r.dividend_date.Str());
  console::WriteInRow(c, 6, 6, "Exchange:");
  console::WriteInRow(c, 6, 24, r.exchange.View());
  console::WriteInRow(c, 6, 57, "Number: " + std::to_string(r.dividends_per_year));
  console::WriteInRow(c, 7, 6, "Notes:");
  console::WriteInRow(c, 7, 24, r.notes.View());
  console::WriteInRow(c, 7, 57, "Cash:   " + Fit("$$#,###,###.##", cash, 65, 79));
  console::WriteInRow(c, 8, 6, "Number of Logs:  " + console::IntegerText(r.number_of_logs));
  // Here the label takes 15 cells, which puts the figure at column 72 and leaves it 8 cells up to
  // the frame.
  console::WriteInRow(c, 8, 57, "Current Yield: " + Fit("####.##_%", current_yield, 72, 79));
  console::WriteInRow(c, 9, 57, "Cost Yield:    " + Fit("####.##_%", cost_yield, 72, 79));

  console::WriteInRow(c, 10, 1, c.screen.divider_line);

  console::WriteInRow(c, 11, 25, "Shares Owned:");
  console::WriteInRow(c, 11, 44, Fit("#########.####", r.shares_owned, 44, 79));
  console::WriteInRow(c, 13, 25,
                      "Basis per Share:   " + Fit("$$#,###,###.####", r.basis_per_share, 44, 79));
  console::WriteInRow(c, 15, 25, "Total Basis:");
  console::WriteInRow(c, 15, 44, Fit("$$#,###,###.####", r.total_basis, 44, 79));
  console::WriteInRow(c, 17, 25, "Latest Price:");
  // A dated price must end by column 58, leaving a blank before the parenthesis at 60; without a
  // date it may run on to 79.
  console::WriteInRow(
      c, 17, 44,
      Fit("$$#,###,###.####", r.latest_price, 44, r.latest_price_date.IsNone() ? 79 : 58));
  if (!r.latest_price_date.IsNone())
    console::WriteInRow(c, 17, 60, "(" + FormatDate(r.latest_price_date) + ")");
  console::WriteInRow(c, 19, 25, "Current Value:     " + Fit("$$#,###,###.##", value, 44, 79));
  // A result of exactly zero is labelled as a profit.
  console::WriteInRow(c, 21, 25, profit < 0 ? "Loss:" : "Profit:");
  console::WriteInRow(c, 21, 44, Fit("$$#,###,###.##", profit, 44, 58));
  // The percentage may reach column 78 at most, so the closing parenthesis stands no further than
  // 79, inside the frame.
  console::WriteInRow(c, 21, 60, "(" + Fit("######.##_%", percentage, 61, 78) + ")");

  console::WriteInRow(c, 22, 1, c.screen.divider_line);

  // Background and normal colour change places here, so the two key hints appear in inverse; the
  // normal colours are set again afterwards for whatever is written next.
  console::SetColours(c, c.screen.colours.background, c.screen.colours.normal);
  console::WriteInRow(
      c, 23, 7,
      std::string(" Hit +/- for next/previous stock.") + "  Hit ESCAPE for this stock's logs.");
  console::WriteInRow(c, 24, 20, std::string(" Hit any other key to ") + "return to the menu.");
  console::SetNormalColours(c);
}

}  // namespace display
