// The main stock file screen. Every figure is computed here in double
// precision from the stored values; numbers reach the screen only through
// the pictures of the formatting module.
#include "display/stock_screen.h"

#include <string>
#include <string_view>

#include "console/format.h"
#include "console/window.h"

namespace display {

namespace {

using console::FormatDate;
using console::FormatNumber;

// A number with a blank in front (a minus sign takes its place).
std::string Num(int n) {
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

// Text at (row, col) in the current colours, cut at the end of the row so
// that an overflowing figure never runs on into the frame of the next row.
void Put(console::Console& c, int row, int col, std::string_view text) {
  console::WriteAt(c, row, col, text, console::Attribute(c.screen.foreground, c.screen.background));
}

}  // namespace

void ShowStockScreen(Program& p) {
  console::Console& c = p.con;
  const store::StockRecord& r = p.store.current_stock_record;

  const double rate = r.dividend_rate;
  const double cash = rate * r.shares_owned;
  const double current_yield = r.latest_price == 0 ? 0 : rate * 100 / r.latest_price;
  const double cost_yield = r.basis_per_share == 0 ? 0 : rate * 100 / double(r.basis_per_share);
  const double value = r.latest_price * r.shares_owned;
  const double profit = value - r.total_basis;
  const double percentage = r.total_basis == 0 ? 0 : 100 * profit / r.total_basis;

  c.screen.window_title =
      "Stock Number" + Num(p.store.current_stock_number) + " of" + Num(p.store.stock_count);
  console::ShowFrame(c, 1);

  console::SetNormalColours(c);
  Put(c, 3, 6, "Company:");
  Put(c, 3, 24, r.company_name.View());
  Put(c, 3, 57, "Dividend Data:");
  Put(c, 4, 6, "Symbol:");
  Put(c, 4, 24, r.symbol.View());
  Put(c, 4, 57, "Rate:   " + FormatNumber("$$,###.####", rate));
  Put(c, 5, 6, "Cusip:");
  Put(c, 5, 24, r.cusip.View());
  Put(c, 5, 57, "Date:   " + r.dividend_date.Str());
  Put(c, 6, 6, "Exchange:");
  Put(c, 6, 24, r.exchange.View());
  Put(c, 6, 57, "Number: " + std::to_string(r.dividends_per_year));
  Put(c, 7, 6, "Notes:");
  Put(c, 7, 24, r.notes.View());
  Put(c, 7, 57, "Cash:   " + FormatNumber("$$#,###,###.##", cash));
  Put(c, 8, 6, "Number of Logs:  " + Num(r.number_of_logs));
  Put(c, 8, 57, "Current Yield: " + FormatNumber("####.##_%", current_yield));
  Put(c, 9, 57, "Cost Yield:    " + FormatNumber("####.##_%", cost_yield));

  Put(c, 10, 1, c.screen.divider_line);

  Put(c, 11, 25, "Shares Owned:");
  Put(c, 11, 44, FormatNumber("#########.####", r.shares_owned));
  Put(c, 13, 25, "Basis per Share:   " + FormatNumber("$$#,###,###.####", r.basis_per_share));
  Put(c, 15, 25, "Total Basis:");
  Put(c, 15, 44, FormatNumber("$$#,###,###.####", r.total_basis));
  Put(c, 17, 25, "Latest Price:");
  Put(c, 17, 44, FormatNumber("$$#,###,###.####", r.latest_price));
  if (!r.latest_price_date.IsNone()) Put(c, 17, 60, "(" + FormatDate(r.latest_price_date) + ")");
  Put(c, 19, 25, "Current Value:     " + FormatNumber("$$#,###,###.##", value));
  Put(c, 21, 25, profit < 0 ? "Loss:" : "Profit:");
  Put(c, 21, 44, FormatNumber("$$#,###,###.##", profit));
  Put(c, 21, 60, "(" + FormatNumber("######.##_%", percentage) + ")");

  Put(c, 22, 1, c.screen.divider_line);

  console::SetColours(c, c.screen.colours.background, c.screen.colours.normal);
  Put(c, 23, 7,
      std::string(" Hit +/- for next/previous stock.") + "  Hit ESCAPE for this stock's logs.");
  Put(c, 24, 20, std::string(" Hit any other key to ") + "return to the menu.");
  console::SetNormalColours(c);
}

}  // namespace display
