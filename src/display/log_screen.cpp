// The transaction log screen. Which rows appear depends on the transaction
// type: the costs, basis and profit rows for the share transactions (1 to 6),
// the dividend row for a cash dividend, the term and proceeds for a sale.
#include "display/log_screen.h"

#include <string>
#include <string_view>

#include "console/format.h"
#include "console/window.h"

namespace display {

namespace {

using console::FormatPicture;

// A number with a blank in front (a minus sign takes its place).
std::string Num(int n) {
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

// Text at (row, col) in the current colours, cut at the end of the row.
void Put(console::Console& c, int row, int col, std::string_view text) {
  console::WriteAt(c, row, col, text, console::Attribute(c.screen.foreground, c.screen.background));
}

constexpr int kLabelCol = 14;
constexpr int kTextCol = 45;
constexpr int kAmountCol = 41;  // amounts are written at their picture's full width

}  // namespace

void ShowLogScreen(Program& p) {
  console::Console& c = p.con;
  const store::StockRecord& stock = p.store.current_stock_record;
  const store::LogRecord& r = p.store.current_log_record;
  const int type = r.type;
  const bool share_transaction = type >= store::kBuy && type <= store::kReduceBasis;

  c.screen.window_title =
      "LOG NUMBER" + Num(p.store.current_log_number) + " OF" + Num(stock.number_of_logs);
  console::ShowFrame(c, 1);
  console::SetNormalColours(c);

  const std::string_view name = stock.company_name.Trimmed();
  Put(c, 3, 40 - (int(name.size()) + 8) / 2, "LOG FOR " + std::string(name));

  const std::string_view type_name = store::IsValidType(type)
                                         ? std::string_view(p.tables.type_names[size_t(type)])
                                         : store::TypeName(type);
  Put(c, 5, kLabelCol, "DATE OF TRANSACTION:");
  Put(c, 5, kTextCol, console::FormatDate(r.date));
  Put(c, 6, kLabelCol, "TYPE OF TRANSACTION:");
  Put(c, 6, kTextCol, type_name);
  Put(c, 7, kLabelCol, "NUMBER OF SHARES:");
  Put(c, 7, kTextCol, console::FormatNumber("#########.####", r.shares));
  Put(c, 9, kLabelCol, "PRICE PER SHARE:");
  Put(c, 9, kAmountCol, FormatPicture("$$#,###,###.####", r.price));

  if (share_transaction) {
    Put(c, 10, kLabelCol, "COMMISSION:");
    Put(c, 10, kAmountCol, FormatPicture("$$#,###,###.##", r.commission));
    Put(c, 11, kLabelCol, "OTHER TRANSACTION COSTS:");
    Put(c, 11, kAmountCol, FormatPicture("$$#,###,###.##", r.other_costs));
    Put(c, 12, kLabelCol, "BASIS FOR TRANSACTION:");
    Put(c, 12, kAmountCol, FormatPicture("$$#,###,###.##", r.basis));
    Put(c, 13, kLabelCol, "PROFIT OR LOSS:");
    Put(c, 13, kAmountCol, FormatPicture("$$#,###,###.##", r.profit_or_dividend));
  }
  if (type == store::kCashDividend) {
    Put(c, 13, kLabelCol, "AMOUNT OF DIVIDEND");
    Put(c, 13, kAmountCol,
        FormatPicture("$$#,###,###.##", r.profit_or_dividend) + std::string(10, ' ') +
            std::string(store::CategoryName(type, r.category.bytes[0])));
  }
  if (type == store::kSell) {
    Put(c, 14, kLabelCol, "LONG/SHORT TERM:");
    Put(c, 14, 46, store::SaleTermName(r.category.bytes[0]));
  }
  if (type != store::kCashDividend) {
    Put(c, 16, kLabelCol, "CERTIFICATE NUMBER:");
    Put(c, 16, kTextCol, r.certificate_number.View());
  }

  // Long notes are moved left so that they end at column 77.
  const std::string_view notes = r.notes.Trimmed();
  Put(c, 17, kLabelCol, "NOTES:");
  Put(c, 17, notes.size() >= 33 ? 78 - int(notes.size()) : kTextCol, notes);

  if (type == store::kSell) {
    const double proceeds = r.shares * r.price - double(r.commission) - double(r.other_costs);
    Put(c, 19, kLabelCol, "Proceeds from this sale:");
    Put(c, 19, kAmountCol, FormatPicture("$$#,###,###.##", proceeds));
  }

  Put(c, 22, 1, c.screen.divider_line);

  console::SetColours(c, c.screen.colours.background, c.screen.colours.normal);
  Put(c, 23, 8,
      std::string(" Hit +/- for next/previous log.") + "  Hit ESCAPE to see the main file.");
  Put(c, 24, 21, std::string(" Hit any other key to ") + "return to the menu.");
  console::SetNormalColours(c);
}

}  // namespace display
