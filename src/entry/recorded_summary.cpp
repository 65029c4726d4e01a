/*
 * Draws the closing box of a recorded transaction and the amount error. Share count, value and
 * profit are computed from the current stock record as it stands, so that record must be updated
 * before the summary is drawn; the log record passed in supplies just the type and the sale
 * proceeds.
 */
#include "entry/recorded_summary.h"

#include <string>

#include "book/calc.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/window.h"
#include "dialogs/help.h"
#include "program.h"

namespace entry {

void ShowAmountError(Program& p) {
  dialogs::ShowHelpTopic(p, 12);
  console::WaitKey(p.con);
}

namespace {

// A value of the left column ends at column 39, one of the right column at
// column 74.
void LeftValue(console::Console& c, int row, const std::string& text) {
  // The start column is counted back from the end: a 14-character text starts at 26 and fills 26
  // to 39.
  console::PrintAt(c, row, 40 - int(text.size()), text);
}
void RightValue(console::Console& c, int row, const std::string& text) {
  console::PrintAt(c, row, 75 - int(text.size()), text);
}

}  // namespace

void RecordedSummary(Program& p, const store::LogRecord& recorded) {
  console::Console& c = p.con;
  const store::StockRecord& stock = p.store.current_stock_record;
  console::SetNormalColours(c);
  console::DrawWindow(c, 16, 5, 19, 76, 1, c.screen.colours.normal);
  console::SetColours(c, c.screen.colours.prompt);
  console::PrintAt(c, 16, 16, "Log successfully recorded.  Selected new values:");
  console::SetNormalColours(c);

  const double current_value = stock.latest_price * stock.shares_owned;
  console::PrintAt(c, 18, 7, "Number of shares:");
  LeftValue(c, 18, console::FormatNumber("#########.####", stock.shares_owned));
  console::PrintAt(c, 18, 45, "Current Value:");
  RightValue(c, 18, console::FormatNumber("$$#,###,###.##", current_value));
  // Only a SELL shows proceeds; a DISPOSE gets the latest price like the other types.
  if (recorded.type == store::kSell) {
    console::PrintAt(c, 19, 7, "Proceeds of Sale:");
    LeftValue(c, 19, console::FormatNumber("$$#,###,###.##", book::SaleProceeds(recorded)));
  } else {
    console::PrintAt(c, 19, 7, "Latest Price:");
    LeftValue(c, 19, console::FormatNumber("$$#,###,###.####", stock.latest_price));
  }
  // A value of 1250 against a basis of 1400 gives -150, labelled "Loss:"; exactly 0 counts as
  // "Profit:".
  const double profit = current_value - stock.total_basis;
  console::PrintAt(c, 19, 45, profit < 0 ? "Loss:" : "Profit:");
  RightValue(c, 19, console::FormatNumber("$$#,###,###.##", profit));
}

}  // namespace entry
