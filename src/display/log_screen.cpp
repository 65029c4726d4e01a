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

constexpr int kLabelCol = 14;
constexpr int kTextCol = 45;
constexpr int kAmountCol = 41;  // amounts are written at their picture's full width
constexpr int kLastCol = 79;    // the frame stands in column 80

// An amount at kAmountCol in the room up to the frame: as it is, or rounded,
// or "%" marks, so that a damaged record's figure never runs over it.
std::string Amount(std::string_view picture, double x, int room = kLastCol - kAmountCol + 1) {
  return console::FitPicture(picture, x, size_t(room));
}

}  // namespace

void ShowLogScreen(Program& p) {
  console::Console& c = p.con;
  const store::StockRecord& stock = p.store.current_stock_record;
  const store::LogRecord& r = p.store.current_log_record;
  const int type = r.type;
  const bool share_transaction = type >= store::kBuy && type <= store::kReduceBasis;

  c.screen.window_title = "LOG NUMBER" + console::IntegerText(p.store.current_log_number) + " OF" +
                          console::IntegerText(stock.number_of_logs);
  console::ShowFrame(c, console::kFullScreenFrame);
  console::SetNormalColours(c);

  const std::string_view name = stock.company_name.Trimmed();
  console::WriteInRow(c, 3, 40 - (int(name.size()) + 8) / 2, "LOG FOR " + std::string(name));

  const std::string_view type_name = store::IsValidType(type)
                                         ? std::string_view(p.tables.type_names[size_t(type)])
                                         : store::TypeName(type);
  console::WriteInRow(c, 5, kLabelCol, "DATE OF TRANSACTION:");
  console::WriteInRow(c, 5, kTextCol, console::FormatDate(r.date));
  console::WriteInRow(c, 6, kLabelCol, "TYPE OF TRANSACTION:");
  console::WriteInRow(c, 6, kTextCol, type_name);
  console::WriteInRow(c, 7, kLabelCol, "NUMBER OF SHARES:");
  console::WriteInRow(
      c, 7, kTextCol,
      console::FitPicture("#########.####", r.shares, size_t(kLastCol - kTextCol + 1), true));
  console::WriteInRow(c, 9, kLabelCol, "PRICE PER SHARE:");
  console::WriteInRow(c, 9, kAmountCol, Amount("$$#,###,###.####", r.price));

  if (share_transaction) {
    console::WriteInRow(c, 10, kLabelCol, "COMMISSION:");
    console::WriteInRow(c, 10, kAmountCol, Amount("$$#,###,###.##", r.commission));
    console::WriteInRow(c, 11, kLabelCol, "OTHER TRANSACTION COSTS:");
    console::WriteInRow(c, 11, kAmountCol, Amount("$$#,###,###.##", r.other_costs));
    console::WriteInRow(c, 12, kLabelCol, "BASIS FOR TRANSACTION:");
    console::WriteInRow(c, 12, kAmountCol, Amount("$$#,###,###.##", r.basis));
    console::WriteInRow(c, 13, kLabelCol, "PROFIT OR LOSS:");
    console::WriteInRow(c, 13, kAmountCol, Amount("$$#,###,###.##", r.profit_or_dividend));
  }
  if (type == store::kCashDividend) {
    console::WriteInRow(c, 13, kLabelCol, "AMOUNT OF DIVIDEND");
    // The kind of distribution keeps its column (65): the amount has the
    // room up to a blank before it.
    std::string amount = Amount("$$#,###,###.##", r.profit_or_dividend, 23);
    amount.resize(24, ' ');
    console::WriteInRow(c, 13, kAmountCol,
                        amount + std::string(store::CategoryName(type, r.category.bytes[0])));
  }
  if (type == store::kSell) {
    console::WriteInRow(c, 14, kLabelCol, "LONG/SHORT TERM:");
    console::WriteInRow(c, 14, 46, store::SaleTermName(r.category.bytes[0]));
  }
  if (type != store::kCashDividend) {
    console::WriteInRow(c, 16, kLabelCol, "CERTIFICATE NUMBER:");
    console::WriteInRow(c, 16, kTextCol, r.certificate_number.View());
  }

  // Long notes are moved left so that they end at column 77.
  const std::string_view notes = r.notes.Trimmed();
  console::WriteInRow(c, 17, kLabelCol, "NOTES:");
  console::WriteInRow(c, 17, notes.size() >= 33 ? 78 - int(notes.size()) : kTextCol, notes);

  if (type == store::kSell) {
    const double proceeds = r.shares * r.price - double(r.commission) - double(r.other_costs);
    console::WriteInRow(c, 19, kLabelCol, "Proceeds from this sale:");
    console::WriteInRow(c, 19, kAmountCol, Amount("$$#,###,###.##", proceeds));
  }

  console::WriteInRow(c, 22, 1, c.screen.divider_line);

  console::SetColours(c, c.screen.colours.background, c.screen.colours.normal);
  console::WriteInRow(
      c, 23, 8,
      std::string(" Hit +/- for next/previous log.") + "  Hit ESCAPE to see the main file.");
  console::WriteInRow(c, 24, 21, std::string(" Hit any other key to ") + "return to the menu.");
  console::SetNormalColours(c);
}

}  // namespace display
