// The hypothetical desk. The figures follow the transaction form's arithmetic
// (left to right in double, the commission as the single it is stored as);
// every division is guarded, so a holding of no shares, prices of 0 or a
// portfolio worth nothing show 0 rather than a division by zero.
#include "entry/hypothetical.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "book/calc.h"
#include "console/edit.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/picklist.h"
#include "console/screen.h"
#include "console/window.h"
#include "dialogs/help.h"
#include "program.h"

namespace entry {

namespace {

// The upper half compares the holding in two columns, BEFORE from column 40 and AFTER from column
// 64. The lower half takes the input, with labels from column 23 and typed values from column 55.
constexpr int kLabelCol = 10;
constexpr int kBeforeCol = 40;
constexpr int kAfterCol = 64;
constexpr int kInputLabelCol = 23;
constexpr int kInputCol = 55;

// The input rows end at 18 because ShowHelp covers rows 19 to 25. Row 12 above them carries the
// hint for selling all shares.
constexpr int kSharesRow = 13;
constexpr int kPriceRow = 14;
constexpr int kCommissionRow = 15;
constexpr int kBasisRow = 16;
constexpr int kProfitRow = 17;
constexpr int kProceedsRow = 18;

// These widths serve both the editor and the repainting of a field, so a 15-wide amount fills
// columns 55 to 69.
constexpr int kAmountWidth = 15;
constexpr int kCostWidth = 7;

constexpr std::string_view kSharesPicture = "#########.####";
constexpr std::string_view kPricePicture = "$$#,###,###.####";
constexpr std::string_view kValuePicture = "$$#,###,###.##";
constexpr std::string_view kPercentPicture = "####.##_%";

// A hypothetical profit/loss closer to 0 than this is 0 (a single-precision
// constant, as the comparisons use it).
constexpr double kHypotheticalZeroBand = double(0.01f);
// New shares at or below this leave no holding: basis 0.
constexpr double kNoSharesLeft = double(0.00001f);

using console::kKeyUp;

// The steps of the input; kAfter shows the AFTER column, kQuit returns.
enum Step { kShares = 1, kPrice, kCommission, kSaleBasis, kBuyBasis, kProfitLoss, kAfter, kQuit };

// What the steps hand to each other. The typed texts stay here so that going back up reopens a
// field on its earlier entry, while their values go to the work log record. BuyBasisStep or
// ProfitLossStep fills the new_ figures, which ShowAfter then reads.
struct Desk {
  explicit Desk(Program& program) : p(program) {}

  Program& p;
  // Latest price times shares, summed over the whole stock file. It includes the chosen holding at
  // its old value, so ShowAfter has to take that out again.
  double portfolio_total = 0;
  bool sell = true;
  std::string shares_text, price_text, commission_text;
  double new_shares = 0, new_total_basis = 0, new_basis_per_share = 0;
  // There is room for one saved area, so each ShowHelp needs its RemoveHelp before the next
  // ShowHelp, or the covered rows are lost.
  console::SavedRect help_rows;
};

// BlankColumns is given no row, so the cursor has to be put on the right one first.
void Blank(console::Console& c, int row, int from, int to) {
  console::MoveCursor(c, row, from);
  console::BlankColumns(c, from, to);
}

// The last column of each figure's room: a BEFORE figure ends one blank
// short of the AFTER column, an AFTER figure inside the frame.
constexpr int kLastCol = 79;

// A figure at column 40 or 42 may run to column 62, and one at 64 or 66 to column 79.
int RoomEnd(int col) {
  return col < kAfterCol ? kAfterCol - 2 : kLastCol;
}

// A figure written without its leading spaces at a column, over whatever
// an earlier pass wrote there, fitted to its room.
void Figure(console::Console& c, int row, int col, std::string_view picture, double x) {
  // The whole room is blanked before writing, so a shorter figure leaves no digits of a longer one
  // behind. From column 40 the room is 23 characters, from column 64 it is 16.
  const int last = RoomEnd(col);
  Blank(c, row, col, last);
  console::WriteInRow(c, row, col, console::FitPicture(picture, x, size_t(last - col + 1), true));
}

// The profit/loss of row 17, short enough to leave the percentage room
// after it inside the frame.
constexpr int kPercentCol = 65;
constexpr size_t kProfitRoom = 14;

std::string ProfitText(double profit) {
  return console::FitPicture(book::kAmountPicture, profit, kProfitRoom, true);
}

// The rows must be saved before the topic is drawn over them. They include the escape hint on row
// 24, which comes back with RemoveHelp.
void ShowHelp(Desk& d, int topic) {
  d.help_rows = console::SaveRect(d.p.con, 19, 1, 25, 79);
  dialogs::ShowHelpTopic(d.p, topic);
}

void RemoveHelp(Desk& d) {
  console::RestoreRect(d.p.con, d.help_rows);
}

// Value x 100 / whole, or 0 when the whole is 0.
double Percentage(double value, double whole) {
  // The multiplication comes first: 1,200 in a portfolio of 20,000 gives 120,000 / 20,000 = 6.
  return whole == 0 ? 0 : value * 100 / whole;
}

// Recolours a field without rewriting its text. It also takes away the highlight that OfferBasis
// and ProfitLossStep put on theirs.
void PlainInput(Desk& d, int row, int width) {
  console::Paint(d.p.con, row, kInputCol, row, kInputCol + width - 1, d.p.con.screen.colours.plain);
}

// Edits an input text; false when the user escaped.
bool Edit(Desk& d, int row, std::string& text, int width) {
  // EditField takes its position from the editor state, so row and column are set before each
  // call. The text is edited in place, and the abort flag tells whether the user escaped.
  console::Console& c = d.p.con;
  c.editor.field_row = row;
  c.editor.field_col = kInputCol;
  console::EditField(c, text, width, console::kEditNumber);
  return !c.keys.abort;
}

// Looks at the last key read, so ask right after the edit, before anything waits for another key.
bool WentUp(const Desk& d) {
  return d.p.con.keys.last_key_code == kKeyUp;
}

// Draws the frame and the holding as it stands. It reads the current stock record, so the chosen
// security must have been read again after the portfolio was summed.
void DrawBefore(Desk& d) {
  console::Console& c = d.p.con;
  const console::ColourSettings& col = c.screen.colours;
  const store::StockRecord& r = d.p.store.current_stock_record;
  console::SetNormalColours(c);
  c.screen.window_title = "HYPOTHETICAL TRANSACTION";
  console::ShowFrame(c, console::kFullScreenFrame);
  console::SetColours(c, col.prompt);
  console::PrintAt(c, 3, kLabelCol, r.company_name.Trimmed());
  console::PrintAt(c, 3, 41, "BEFORE");
  console::PrintAt(c, 3, 65, "AFTER");
  console::SetNormalColours(c);
  console::PrintAt(c, 5, kLabelCol, "Shares Owned:");
  console::PrintAt(c, 6, kLabelCol, "Basis per Share:");
  console::PrintAt(c, 7, kLabelCol, "Total Basis:");
  console::PrintAt(c, 8, kLabelCol, "Latest Price:");
  console::PrintAt(c, 9, kLabelCol, "Current Value:");
  console::PrintAt(c, 10, kLabelCol, "Portfolio Percentage:");
  const double value = r.latest_price * r.shares_owned;
  Figure(c, 5, kBeforeCol, kSharesPicture, r.shares_owned);
  Figure(c, 6, kBeforeCol, kPricePicture, r.basis_per_share);
  Figure(c, 7, kBeforeCol, kPricePicture, r.total_basis);
  Figure(c, 8, kBeforeCol, kPricePicture, r.latest_price);
  Figure(c, 9, kBeforeCol, kValuePicture, value);
  console::PrintAt(c, 23, 12, "Evaluate a transaction here ");
  console::WriteText(c, "without entering it permanently.");
  console::PrintAt(c, 24, 26, "Hit ESCAPE any time to EXIT");
  Figure(c, 10, 42, kPercentPicture, Percentage(value, d.portfolio_total));
}

// B for a purchase, any other key a sale; false when the user escaped.
bool ChooseBuyOrSell(Desk& d) {
  console::Console& c = d.p.con;
  const int prompt = c.screen.colours.prompt;
  console::DrawWindow(c, 13, 19, 13, 62, 2, prompt);
  console::PrintIn(c, prompt, 13, 21, "HIT B TO BUY.  HIT ANY OTHER KEY TO SELL.");
  console::WaitKey(c);
  if (c.keys.abort) return false;
  d.sell = c.keys.last_key != 'B';
  // Removes the hint on row 23 and then the question's window. The window was given row 13,
  // columns 19 to 62, and its border lies one cell outside that, hence rows 12 to 14 and columns
  // 18 to 63.
  Blank(c, 23, 12, 79);
  for (int row = 12; row <= 14; ++row) Blank(c, row, 18, 63);
  console::PrintIn(c, prompt, 13, kLabelCol, d.sell ? "SELL" : "BUY");
  console::SetNormalColours(c);
  console::PrintAt(c, kSharesRow, kInputLabelCol, "Number of shares:");
  console::PrintAt(c, kPriceRow, kInputLabelCol, "Price per share:");
  console::PrintAt(c, kCommissionRow, kInputLabelCol, "Commission and other costs:");
  console::PrintAt(c, kBasisRow, kInputLabelCol, "Basis for transaction:");
  // The desk outlives one evaluation when the user presses the space bar, so the last round's
  // entries are cleared here.
  d.shares_text.clear();
  d.price_text.clear();
  d.commission_text.clear();
  return true;
}

// Asks until the number of shares is acceptable. In a sale an empty field means the whole holding,
// and more than is owned is refused. Up stays on this step, as it is the first.
Step SharesStep(Desk& d) {
  console::Console& c = d.p.con;
  store::LogRecord& log = d.p.store.work_log_record;
  const double owned = d.p.store.current_stock_record.shares_owned;
  for (;;) {
    // Decided before the edit, because the text may no longer be empty afterwards and the hint
    // must still be removed.
    const bool offer_all = d.sell && d.shares_text.empty();
    if (offer_all) console::PrintAt(c, 12, kInputCol, "Hit ENTER for ALL shares");
    const bool edited = Edit(d, kSharesRow, d.shares_text, kAmountWidth);
    if (offer_all) Blank(c, 12, kInputCol, 79);
    if (!edited) return kQuit;
    const bool up = WentUp(d);
    console::SetNormalColours(c);
    if (d.sell && d.shares_text.empty()) {
      // The stored figure is taken, not the four decimals shown, so SaleBasisStep finds the shares
      // exactly equal to the holding and proposes the whole basis.
      log.shares = owned;
      console::PrintAt(c, kSharesRow, kInputCol, console::FormatNumber(kSharesPicture, owned));
    } else {
      log.shares = book::ValueOfText(d.shares_text);
    }
    if (d.sell && log.shares > owned) {
      console::Beep(c);
      console::CursorOff(c);
      console::PrintIn(c, c.screen.colours.prompt, 19, 7,
                       "You can't sell more shares than you own.  Hit a key and try again.");
      console::WaitKey(c);
      Blank(c, 19, 3, 79);
      // With the text empty again, the next pass of the loop offers ALL shares once more.
      d.shares_text.clear();
      Blank(c, kSharesRow, kInputCol, 79);
      continue;
    }
    PlainInput(d, kSharesRow, kAmountWidth);
    return up ? kShares : kPrice;
  }
}

Step PriceStep(Desk& d) {
  if (!Edit(d, kPriceRow, d.price_text, kAmountWidth)) return kQuit;
  d.p.store.work_log_record.price = book::ValueOfText(d.price_text);
  PlainInput(d, kPriceRow, kAmountWidth);
  return WentUp(d) ? kShares : kCommission;
}

Step CommissionStep(Desk& d) {
  store::LogRecord& log = d.p.store.work_log_record;
  if (!Edit(d, kCommissionRow, d.commission_text, kCostWidth)) return kQuit;
  // Narrowing to float here makes the later arithmetic use the rounded commission: 9.95 becomes
  // about 9.9499998.
  log.commission = float(book::ValueOfText(d.commission_text));
  log.other_costs = 0;
  PlainInput(d, kCommissionRow, kCostWidth);
  if (WentUp(d)) return kPrice;
  // This is where the two paths part: a sale goes on through its basis and the profit/loss, a
  // purchase through its basis straight to the AFTER column.
  return d.sell ? kSaleBasis : kBuyBasis;
}

// The callers go on in the same way for kAccepted and kTyped. The difference is in the basis
// already stored: the exact proposal or the value of the text.
enum class Offer { kAccepted, kTyped, kUp, kQuit };

// The proposal highlighted in the basis input: ENTER takes it, any other key
// opens the input on it.
Offer OfferBasis(Desk& d, const std::string& shown, double proposal) {
  console::Console& c = d.p.con;
  store::LogRecord& log = d.p.store.work_log_record;
  console::SetNormalColours(c);
  Blank(c, kBasisRow, kInputCol, 79);
  console::PrintAt(c, kBasisRow, kInputCol, shown);
  console::Paint(c, kBasisRow, kInputCol, kBasisRow, kInputCol + kAmountWidth - 1,
                 c.screen.colours.highlight);
  console::WaitKey(c);
  if (c.keys.abort) return Offer::kQuit;
  if (c.keys.last_key == d.p.tables.carriage_return) {
    // ENTER keeps the proposal in full precision, while the text on screen is rounded to its
    // picture.
    log.basis = proposal;
    PlainInput(d, kBasisRow, kAmountWidth);
    return Offer::kAccepted;
  }
  // Editing starts from the rounded text, so a proposal of 333.333333 shown with four decimals is
  // stored as 333.3333 even if the user changes nothing.
  std::string text = shown;
  if (!Edit(d, kBasisRow, text, kAmountWidth)) return Offer::kQuit;
  log.basis = book::ValueOfText(text);
  PlainInput(d, kBasisRow, kAmountWidth);
  return WentUp(d) ? Offer::kUp : Offer::kTyped;
}

// Proposes the average basis of the shares sold: with 100 shares at a total basis of 1,000,
// selling 40 proposes 10 x 40 = 400. The help is removed before the answer is looked at, so
// escaping restores the rows too.
Step SaleBasisStep(Desk& d) {
  store::LogRecord& log = d.p.store.work_log_record;
  const store::StockRecord& r = d.p.store.current_stock_record;
  ShowHelp(d, 5);
  // Selling every share takes the whole basis, so nothing is left over by
  // the rounding of the average.
  const double proposal =
      log.shares == r.shares_owned ? r.total_basis : r.basis_per_share * log.shares;
  const Offer offer = OfferBasis(d, console::FormatNumber(kSharesPicture, proposal), proposal);
  RemoveHelp(d);
  log.other_costs = 0;
  if (offer == Offer::kQuit) return kQuit;
  return offer == Offer::kUp ? kCommission : kProfitLoss;
}

Step BuyBasisStep(Desk& d) {
  store::LogRecord& log = d.p.store.work_log_record;
  const store::StockRecord& r = d.p.store.current_stock_record;
  // The commission is part of the cost: 100 shares at 25 with a commission of 10 propose 2,510.
  const double proposal = log.commission + log.price * log.shares;
  ShowHelp(d, 4);
  const Offer offer =
      OfferBasis(d, console::FormatNumber(book::kAmountPicture, proposal), proposal);
  RemoveHelp(d);
  if (offer == Offer::kQuit) return kQuit;
  // Added to 100 shares with a basis of 2,000, that purchase gives 200 shares, a basis of 4,510
  // and 22.55 per share. Owning none and buying 0 gives 0 per share instead of a division by zero.
  d.new_shares = r.shares_owned + log.shares;
  d.new_total_basis = r.total_basis + log.basis;
  d.new_basis_per_share = d.new_shares == 0 ? 0 : d.new_total_basis / d.new_shares;
  return offer == Offer::kUp ? kCommission : kAfter;
}

// Shows the result of the sale, waits for a key, and then works out what is left. Selling 40
// shares at 15 with a commission of 10 and a basis of 400 gives 600 - 10 - 400 = 190.
Step ProfitLossStep(Desk& d) {
  console::Console& c = d.p.con;
  store::LogRecord& log = d.p.store.work_log_record;
  const store::StockRecord& r = d.p.store.current_stock_record;
  double profit = log.shares * log.price - log.commission - log.basis;
  // Clears rounding residue: 100 shares at 10, a commission of 9.95 and a basis of 990.05 leave
  // about 0.0000002, because the commission is a float.
  if (profit < kHypotheticalZeroBand && profit > -kHypotheticalZeroBand) profit = 0;
  log.profit_or_dividend = profit;
  console::SetNormalColours(c);
  // Both rows are cleared because going up to the basis and back can leave the percentage and
  // proceeds of an earlier pass.
  Blank(c, kProfitRow, kInputLabelCol, 79);
  Blank(c, kProceedsRow, kInputLabelCol, 79);
  console::PrintAt(c, kProfitRow, kInputLabelCol, "Profit/Loss:");
  const std::string amount = ProfitText(profit);
  console::PrintAt(c, kProfitRow, kInputCol, amount);
  console::Paint(c, kProfitRow, kInputCol, kProfitRow, kInputCol + kAmountWidth - 1,
                 c.screen.colours.highlight);
  ShowHelp(d, 6);
  Blank(c, 24, 9, 78);  // nothing to accept or change here
  // The key is read with KeyWait, and this step tests for Escape and sets the abort flag itself.
  // RemoveHelp comes before that test so both ways out restore the screen.
  const int16_t key = console::KeyCode(console::KeyWait(c));
  RemoveHelp(d);
  if (key == console::kEsc) {
    c.keys.abort = true;
    return kQuit;
  }
  d.new_shares = r.shares_owned - log.shares;
  // A tiny remainder of the subtraction must not become a divisor. At or below the limit the
  // remaining basis is 0, whatever basis was typed for the sale.
  if (d.new_shares > kNoSharesLeft) {
    d.new_total_basis = r.total_basis - log.basis;
    d.new_basis_per_share = d.new_total_basis / d.new_shares;
  } else {
    d.new_total_basis = 0;
    d.new_basis_per_share = 0;
  }
  PlainInput(d, kProfitRow, kAmountWidth);
  // Going up leaves before the percentage and proceeds are written; they are shown once the result
  // has been accepted.
  if (key == kKeyUp) return kSaleBasis;
  // A basis of 0 has no percentage, so just the amount is shown. In the example above, 190 on 400
  // is 47.50%.
  if (log.basis != 0) {
    // After the amount with a blank between them, at column 65 or later.
    const int col = std::max(kPercentCol, kInputCol + int(amount.size()) + 1);
    // An amount of 14 characters puts the parenthesis at column 70 and leaves 8 characters for the
    // percentage. One of 9 or fewer starts it at 65 and leaves 13.
    const size_t room = size_t(kLastCol - col + 1) - 2;  // inside the parentheses
    console::PrintAt(
        c, kProfitRow, col,
        "(" + console::FitPicture("######.##_%", 100 * profit / log.basis, room, true) + ")");
  }
  // The proceeds leave the basis out: 40 x 15 - 10 = 590 in the example.
  console::PrintAt(c, kProceedsRow, kInputLabelCol, "Proceeds of Sale:");
  console::PrintAt(
      c, kProceedsRow, kInputCol,
      console::FitPicture(book::kAmountPicture, log.shares * log.price - log.commission,
                          size_t(kLastCol - kInputCol + 1), true));
  return kAfter;
}

// Fills the AFTER column from the figures of the last step, so it may run only after RunInputs has
// returned true.
void ShowAfter(Desk& d) {
  console::Console& c = d.p.con;
  const store::LogRecord& log = d.p.store.work_log_record;
  const store::StockRecord& r = d.p.store.current_stock_record;
  console::CursorOff(c);
  console::SetNormalColours(c);
  // The typed price values the whole remaining holding, not just the shares traded: 60 shares left
  // at 15 are worth 900.
  const double new_value = d.new_shares * log.price;
  Figure(c, 5, kAfterCol, kSharesPicture, d.new_shares);
  Figure(c, 6, kAfterCol, kPricePicture, d.new_basis_per_share);
  Figure(c, 7, kAfterCol, kPricePicture, d.new_total_basis);
  Figure(c, 8, kAfterCol, kPricePicture, log.price);
  Figure(c, 9, kAfterCol, kValuePicture, new_value);
  // The portfolio as it would stand: this holding's old value replaced by
  // its new one.
  const double whole = new_value - r.shares_owned * r.latest_price + d.portfolio_total;
  // If the old holding was worth 1,200 in a portfolio of 20,000, the whole is now 900 - 1,200 +
  // 20,000 = 19,700 and the share 4.57%. Cash paid or received does not count.
  Figure(c, 10, 66, kPercentPicture, Percentage(new_value, whole));
}

// Runs the inputs from the shares on; false when the user escaped.
bool RunInputs(Desk& d) {
  // Each step returns the one to run next, so moving up and moving on are the same mechanism. The
  // loop ends at kAfter, and kQuit leaves from inside the switch.
  Step step = kShares;
  while (step != kAfter) {
    switch (step) {
      case kShares:
        step = SharesStep(d);
        break;
      case kPrice:
        step = PriceStep(d);
        break;
      case kCommission:
        step = CommissionStep(d);
        break;
      case kSaleBasis:
        step = SaleBasisStep(d);
        break;
      case kBuyBasis:
        step = BuyBasisStep(d);
        break;
      case kProfitLoss:
        step = ProfitLossStep(d);
        break;
      case kAfter:
        break;
      case kQuit:
        return false;
    }
  }
  return true;
}

}  // namespace

void HypotheticalTransaction(Program& p) {
  console::Console& c = p.con;
  store::StoreState& s = p.store;
  console::PickStock(c, s, p.lists, "ENTER A HYPOTHETICAL TRANSACTION");
  if (c.keys.abort) return;
  // Kept aside because the summing below reads every security into the current record.
  const int32_t chosen = s.current_stock_number;

  Desk d(p);
  // Stock numbers start at 1. One pass before the loop is enough for all evaluations, since
  // nothing here changes the stock file.
  for (int32_t n = 1; n <= s.stock_count; ++n) {
    store::ReadStock(s, n, s.current_stock_record);
    const store::StockRecord& r = s.current_stock_record;
    d.portfolio_total = r.latest_price * r.shares_owned + d.portfolio_total;
  }
  s.current_stock_number = chosen;

  for (;;) {
    // Needed on the first round too: after the summing, the current record holds the last security
    // in the file.
    store::ReadStock(s, chosen, s.current_stock_record);
    // A fresh record keeps the previous evaluation's shares, price and basis out of this one.
    s.work_log_record = store::LogRecord{};
    DrawBefore(d);
    if (!ChooseBuyOrSell(d)) return;
    if (!RunInputs(d)) {
      // The caller tells an escape from a request for another security by this flag, so it must be
      // set on this way out.
      c.keys.abort = true;
      return;
    }
    ShowAfter(d);
    // Removes the escape hint that DrawBefore put at column 26, as the prompts below replace it.
    Blank(c, 24, 25, 79);
    const int prompt = c.screen.colours.prompt;
    console::PrintIn(c, prompt, 20, 27, "Hit ESCAPE for the main menu.");
    console::PrintIn(c, prompt, 22, 14, "Hit SPACE BAR for another transaction for this stock.");
    console::PrintIn(c, prompt, 23, 14, "Hit any other key for a transaction for another stock.");
    console::WaitKey(c);
    if (c.keys.abort) return;
    // Returns with the abort flag clear, which asks the menu for another security. The space bar
    // goes round again with the same security and portfolio total.
    if (c.keys.last_key != ' ') return;
  }
}

}  // namespace entry
