// The transaction form. It edits the work log record through one input text
// per row (rows 4 to 14), moving from row to row in the order the type asks
// for; row 15 is the "ALL DONE" box. A help box saves the screen rows it
// covers (19 to 25) and gives them back when it is removed; there is one
// such save, as the form has at most one help box up at a time.
#include "entry/transaction_form.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "book/calc.h"
#include "book/update.h"
#include "console/dates.h"
#include "console/edit.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/picklist.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/window.h"
#include "dialogs/help.h"
#include "entry/confirm.h"
#include "entry/recorded_summary.h"
#include "program.h"

namespace entry {

namespace {

constexpr int kLabelCol = 10;
constexpr int kValueCol = 48;
constexpr int kNotesCol = 35;

constexpr int kDateRow = 4;
constexpr int kTypeRow = 5;
constexpr int kSharesRow = 6;
constexpr int kPriceRow = 7;
constexpr int kCommissionRow = 8;
constexpr int kOtherCostsRow = 9;
constexpr int kBasisRow = 10;
constexpr int kProfitRow = 11;
constexpr int kCertificateRow = 12;
constexpr int kNotesRow = 13;
constexpr int kCategoryRow = 14;
constexpr int kAllDoneRow = 15;
constexpr int kFormEnds = 0;  // a field ended the form: escaped, or an amount too big

constexpr int kAmountWidth = 15;  // shares, price, basis, profit/loss
constexpr int kCostWidth = 7;     // commission and other costs
constexpr std::string_view kSharesPicture = "#########.####";

using console::kKeyDown;
using console::kKeyTab;
using console::kKeyUp;

struct Form {
  Form(Program& program, int form_mode) : p(program), mode(form_mode) {}

  Program& p;
  int mode;
  std::array<std::string, kCategoryRow + 1> text;  // the input texts, by row
  bool basis_pending = false;
  bool profit_pending = false;
  bool advisory_pending = false;
  bool reinvestment = false;     // code 9 was chosen: a BUY with its dividend to follow
  bool second_half = false;      // the CASH DIVIDEND of a reinvestment is being entered
  bool dividend_labels = false;  // rows 11 and 14 carry the dividend labels
  store::PackedDate purchase_date;
  console::SavedRect help_rows;  // rows 19 to 25 as the last help box found them
  int16_t exit_key = 0;          // the key that ended the last field
};

enum class Ending { kRecord, kNotRecorded, kQuit };

// SELL and DISPOSE: the shares leave the holding.
bool TakesSharesOut(int type) {
  return type == store::kSell || type == store::kDispose;
}

void Blank(console::Console& c, int row, int from, int to) {
  console::MoveCursor(c, row, from);
  console::BlankColumns(c, from, to);
}

// The start text of a numeric field: the value through its picture. A value
// too wide for the picture loses the overflow mark, and a text too long for
// the field is given fewer decimals, so that passing through the field
// stores the value the log holds rather than a cut-off text.
std::string StartText(double value, std::string_view picture, int width) {
  const size_t point = picture.find('.');
  int decimals = point == std::string_view::npos ? 0 : int(picture.size() - point - 1);
  for (;; --decimals) {
    std::string pic(picture.substr(0, point));
    if (decimals > 0) pic += "." + std::string(size_t(decimals), '#');
    std::string text = console::FormatNumber(pic, value);
    if (!text.empty() && text.front() == '%') text.erase(0, 1);
    if (int(text.size()) <= width || decimals == 0) return text;
  }
}

void ShowHelp(Form& f, int topic) {
  f.help_rows = console::SaveRect(f.p.con, 19, 1, 25, 79);
  dialogs::ShowHelpTopic(f.p, topic);
}

void RemoveHelp(Form& f) {
  console::RestoreRect(f.p.con, f.help_rows);
}

void DrawAllDoneBox(console::Console& c) {
  console::DrawWindow(c, 16, 35, 16, 44, 1, c.screen.colours.normal);
  console::PrintIn(c, c.screen.colours.normal, 16, 36, "ALL DONE");
}

void WriteDividendLabels(console::Console& c) {
  console::PrintIn(c, c.screen.colours.prompt, kProfitRow, kLabelCol,
                   "AMOUNT OF CASH DIVIDEND RECEIVED:");
  console::PrintIn(c, c.screen.colours.prompt, kCategoryRow, kLabelCol, "TYPE OF DIVIDEND:");
}

// The start texts of every row from the work log record.
void FillTexts(Form& f) {
  const store::LogRecord& r = f.p.store.work_log_record;
  auto amount = [](double v, std::string_view picture, int width) {
    return v == 0 ? std::string() : StartText(v, picture, width);
  };
  f.text[kDateRow] = r.date.IsNone() ? "" : console::FormatDate(r.date);
  f.text[kTypeRow] = r.type == 0 ? "" : std::to_string(r.type);
  f.text[kSharesRow] = amount(r.shares, kSharesPicture, kAmountWidth);
  f.text[kPriceRow] = amount(r.price, kSharesPicture, kAmountWidth);
  // A sale being changed shows its price even when it is 0.
  if (f.mode == kChangeTransaction && r.type == store::kSell && r.price == 0)
    f.text[kPriceRow] = "0.0000";
  f.text[kCommissionRow] = amount(r.commission, kSharesPicture, kCostWidth);
  f.text[kOtherCostsRow] = amount(r.other_costs, kSharesPicture, kCostWidth);
  f.text[kBasisRow] = amount(r.basis, book::kAmountPicture, kAmountWidth);
  f.text[kProfitRow] = amount(r.profit_or_dividend, book::kAmountPicture, kAmountWidth);
  f.text[kCertificateRow] = r.certificate_number.Trimmed();
  f.text[kNotesRow] = r.notes.Trimmed();
  const char letter = r.category.bytes[0];
  f.text[kCategoryRow].clear();
  if (r.type == store::kSell && std::string_view("LMS").find(letter) != std::string_view::npos)
    f.text[kCategoryRow] = std::string(1, letter);
  if (r.type == store::kCashDividend)
    f.text[kCategoryRow] = std::string_view("SLOTM").find(letter) != std::string_view::npos
                               ? std::string(1, letter)
                               : "O";
}

// The whole form: frame, title, company name, labels, start values and the
// "ALL DONE" box.
void DrawForm(Form& f, const std::string& title) {
  console::Console& c = f.p.con;
  const store::LogRecord& r = f.p.store.work_log_record;
  console::SetNormalColours(c);
  c.screen.window_title = title;
  console::ShowFrame(c, console::kFullScreenFrame);
  const std::string name(f.p.store.current_stock_record.company_name.Trimmed());
  console::PrintAt(c, 2, 40 - int(name.size()) / 2, name);
  DrawAllDoneBox(c);

  console::PrintAt(c, kDateRow, kLabelCol, "TRANSACTION DATE ");
  console::WriteText(c, "(MM/DD/YYYY):");
  console::PrintAt(c, kTypeRow, kLabelCol, "TRANSACTION TYPE (USE CODES):");
  console::PrintAt(c, kSharesRow, kLabelCol, "NUMBER OF SHARES:");
  console::PrintAt(c, kPriceRow, kLabelCol, "PRICE PER SHARE:");
  console::PrintAt(c, kCommissionRow, kLabelCol, "COMMISSION COSTS:");
  console::PrintAt(c, kOtherCostsRow, kLabelCol, "OTHER COSTS NOT ALREADY ENTERED:");
  console::PrintAt(c, kBasisRow, kLabelCol, "BASIS FOR THIS TRANSACTION:");
  console::PrintAt(c, kCertificateRow, kLabelCol, "CERTIFICATE NUMBER:");
  console::PrintAt(c, kNotesRow, kLabelCol, "NOTES:");
  f.dividend_labels = r.type == store::kCashDividend;
  if (f.dividend_labels) {
    WriteDividendLabels(c);
  } else {
    console::PrintAt(c, kProfitRow, kLabelCol, "PROFIT OR LOSS (use minus sign):");
    console::PrintAt(c, kCategoryRow, kLabelCol, "CAPITAL GAIN:");
  }

  if (r.type != 0) {
    console::PrintAt(c, kTypeRow, kValueCol, f.text[kTypeRow]);
    console::PrintAt(c, kTypeRow, 52, store::TypeName(r.type));
  }
  for (int row = kSharesRow; row <= kCategoryRow; ++row) {
    console::PrintAt(c, row, row == kNotesRow ? kNotesCol : kValueCol, f.text[size_t(row)]);
  }
  f.help_rows = console::SaveRect(c, 19, 1, 25, 79);
}

// Edits the text of a row; false when the user escaped. On leaving, the
// value area goes back to the plain attribute and f.exit_key holds the key
// that ended the edit. With tab, TAB ends the edit too.
bool EditInput(Form& f, int row, int width, int mode, bool tab = false) {
  console::Console& c = f.p.con;
  const int col = row == kNotesRow ? kNotesCol : kValueCol;
  c.editor.field_row = row;
  c.editor.field_col = col;
  c.editor.tab_exit = tab;
  console::EditField(c, f.text[size_t(row)], width, mode);
  c.editor.tab_exit = false;
  f.exit_key = c.keys.last_key_code;
  if (c.keys.abort) return false;
  console::Paint(c, row, col, row, col + width - 1, c.screen.colours.plain);
  return true;
}

// The amount error ends the form without recording.
int AmountError(Form& f) {
  ShowAmountError(f.p);
  f.p.con.keys.abort = true;
  return kFormEnds;
}

// Empties the text and the value area of a row whose amount was cleared.
void ClearRow(Form& f, int row) {
  f.text[size_t(row)].clear();
  Blank(f.p.con, row, kValueCol, 79);
}

int DateRow(Form& f) {
  console::Console& c = f.p.con;
  store::LogRecord& r = f.p.store.work_log_record;
  const store::PackedDate previous = f.p.entry.previous_transaction_date;
  dialogs::ShowHelpTopic(f.p, 16);  // drawn without a save: no field needs what it covers
  store::PackedDate date;
  for (;;) {
    const bool offered = c.editor.date_shortcut == 1;
    if (offered)
      console::PrintIn(c, c.screen.colours.prompt, 4, 59,
                       "Hit / for " + console::FormatDate(previous));
    if (!EditInput(f, kDateRow, 10, console::kEditDate)) return kFormEnds;
    Blank(c, kDateRow, 58, 79);
    if (offered && c.editor.date_shortcut == 2) {
      c.editor.date_shortcut = 0;
      date = previous;
      f.text[kDateRow] = console::FormatDate(previous);
      break;
    }
    c.editor.field_col = 68;  // the place of the date check's message
    const console::DateCheck check = console::CheckDate(c, f.text[kDateRow]);
    if (check.valid) {
      date = check.packed;
      f.text[kDateRow] = check.normalized;
      break;
    }
    f.text[kDateRow].clear();
  }
  console::SetNormalColours(c);
  console::PrintAt(c, kDateRow, kValueCol, f.text[kDateRow]);
  console::Paint(c, kDateRow, kValueCol, kDateRow, kValueCol + 9, c.screen.colours.plain);
  r.date = date;
  Blank(c, 24, 6, 78);
  if (f.mode != kChangeTransaction) f.p.entry.previous_transaction_date = date;
  f.purchase_date = date;
  return f.exit_key == kKeyUp ? kDateRow : kTypeRow;
}

// What the chosen type changes on the form: the labels of rows 11 and 14
// and the amounts the type does not use.
void ApplyTypeChoice(Form& f) {
  console::Console& c = f.p.con;
  store::LogRecord& r = f.p.store.work_log_record;
  const bool dividend = r.type == store::kCashDividend;
  const bool labels_were_shown = f.dividend_labels;
  const book::ClearedFields cleared =
      book::ClearUnusedFields(r, book::ClearMoment::kTypeChosen, labels_were_shown);
  if (!dividend && labels_were_shown) {
    console::PrintAt(c, kProfitRow, kLabelCol, "PROFIT OR LOSS (use minus sign): ");
    console::PrintAt(c, kCategoryRow, kLabelCol, "CAPITAL GAINS:   ");
    f.dividend_labels = false;
  } else if (dividend && !labels_were_shown) {
    WriteDividendLabels(c);
    f.dividend_labels = true;
  }
  if (cleared.profit_or_dividend) ClearRow(f, kProfitRow);
  if (cleared.category) ClearRow(f, kCategoryRow);
}

int TypeRow(Form& f) {
  console::Console& c = f.p.con;
  const console::ColourSettings& col = c.screen.colours;
  store::LogRecord& r = f.p.store.work_log_record;
  std::string& text = f.text[kTypeRow];
  ShowHelp(f, f.second_half ? 15 : 1);
  // A logged transaction cannot be turned into a reinvestment.
  const int highest = f.mode == kChangeTransaction ? 8 : 9;
  if (f.mode == kChangeTransaction) Blank(c, 24, 4, 78);
  int code = 0;
  for (;;) {
    if (!EditInput(f, kTypeRow, 1, console::kEditNumber)) return kFormEnds;
    code = int(std::lround(book::ValueOfText(text)));
    if (code >= 1 && code <= highest) break;
    text = " ";
    console::PrintAt(c, kTypeRow, kValueCol, text);
    Blank(c, kTypeRow, kValueCol, 79);
    console::Beep(c);
  }
  Blank(c, kTypeRow, kValueCol, 79);
  int type = code;
  // Code 9 marks the purchase as a reinvestment; another code chosen after it
  // (the user went back to the type) takes the mark away again, or a sale
  // would be recorded as a reinvestment with a dividend following it.
  f.reinvestment = code == 9;
  if (code == 9) type = store::kBuy;
  if (f.second_half) {
    // The dividend of a reinvestment stays a dividend.
    if (code != store::kCashDividend) console::Beep(c);
    type = store::kCashDividend;
    text = "8";
    console::PrintIn(c, col.prompt, kTypeRow, 65, " (REINVESTED)");
    f.reinvestment = false;
  }
  console::PrintAt(c, kTypeRow, kValueCol, text);
  console::PrintAt(c, kTypeRow, 52, store::TypeName(type));
  if (f.reinvestment) {
    console::SetColours(c, col.prompt, col.background);
    console::WriteText(c, " (DIVIDEND REINVESTMENT)");
    console::SetNormalColours(c);
  }
  r.type = int16_t(type);
  RemoveHelp(f);
  ApplyTypeChoice(f);

  // Shares received may be a split, which can change the dividend rate.
  if (type == store::kReceive && f.p.store.current_stock_record.dividend_rate > 0 &&
      f.advisory_pending) {
    console::Beep(c);
    ShowHelp(f, 7);
    console::WaitKey(c);
    RemoveHelp(f);
    f.advisory_pending = false;
  }
  return f.exit_key == kKeyUp ? kDateRow : kSharesRow;
}

// A negative number of shares is no purchase, sale, receipt or disposal:
// it would record a holding below zero with a basis below zero. Refused
// like an over-sale, in a box of the same look.
void ShowNegativeShares(Form& f) {
  console::Console& c = f.p.con;
  const console::ColourSettings& col = c.screen.colours;
  f.help_rows = console::SaveRect(c, 19, 1, 25, 79);
  const int row = c.screen.image.cursor_row, column = c.screen.image.cursor_col;
  c.screen.window_title = "ADVISORY";
  console::DrawWindow(c, 20, 3, 24, 78, 1, col.normal);
  console::PrintIn(c, col.prompt, 21, 20, "The number of shares cannot be negative.");
  console::PrintIn(c, col.status, 23, 17, "This is not permitted.  Hit any key to continue.");
  console::SetNormalColours(c);
  console::MoveCursor(c, row, column);
}

int SharesRow(Form& f) {
  console::Console& c = f.p.con;
  store::LogRecord& r = f.p.store.work_log_record;
  const store::StockRecord& stock = f.p.store.current_stock_record;
  ShowHelp(f, 9);
  if (r.type >= store::kBuy && r.type <= store::kDispose) {
    const bool sale = TakesSharesOut(r.type);
    if (sale && f.mode != kChangeTransaction)
      console::PrintAt(c, 24, 20, book::SharesOwnedHint(stock));
    for (;;) {
      if (!EditInput(f, kSharesRow, kAmountWidth, console::kEditNumber)) return kFormEnds;
      const double shares = book::ValueOfText(f.text[kSharesRow]);
      if (book::AboveAmountLimit(f.p, shares)) return AmountError(f);
      if (shares < 0) {
        console::Beep(c);
        ShowNegativeShares(f);
        console::WaitKey(c);
        RemoveHelp(f);
        continue;
      }
      r.shares = shares;
      if (!sale || !book::CheckOversell(f.mode, r, stock)) break;
      console::Beep(c);
      ShowHelp(f, 8);
      console::WaitKey(c);
      RemoveHelp(f);
    }
  } else {
    // The row passes without input, in the direction the user is going.
    const book::ClearedFields cleared =
        book::ClearUnusedFields(r, book::ClearMoment::kSharesRow, f.dividend_labels);
    if (cleared.shares) ClearRow(f, kSharesRow);
    if (cleared.commission) ClearRow(f, kCommissionRow);
    if (cleared.other_costs) ClearRow(f, kOtherCostsRow);
    if (cleared.basis) ClearRow(f, kBasisRow);
    if (cleared.profit_or_dividend) ClearRow(f, kProfitRow);
  }
  Blank(c, 24, 10, 70);
  return f.exit_key == kKeyUp ? kTypeRow : kPriceRow;
}

int PriceRow(Form& f) {
  store::LogRecord& r = f.p.store.work_log_record;
  ShowHelp(f, 2);
  if (!EditInput(f, kPriceRow, kAmountWidth, console::kEditNumber)) return kFormEnds;
  const double price = book::ValueOfText(f.text[kPriceRow]);
  if (book::AboveAmountLimit(f.p, price)) return AmountError(f);
  r.price = price;
  RemoveHelp(f);
  if (f.exit_key == kKeyUp) return kSharesRow;
  switch (r.type) {
    case store::kEnterData:
      return kCertificateRow;
    case store::kCashDividend:
      return kProfitRow;
    case store::kIncreaseBasis:
    case store::kReduceBasis:
      return kBasisRow;
    default:
      return kCommissionRow;
  }
}

int CostRow(Form& f, int row, float& cost) {
  if (!EditInput(f, row, kCostWidth, console::kEditNumber)) return kFormEnds;
  cost = float(book::ValueOfText(f.text[size_t(row)]));
  return f.exit_key == kKeyUp ? row - 1 : row + 1;
}

// Shows a proposal highlighted in the field of its row and waits for a key;
// true when ENTER accepted it.
bool OfferProposal(Form& f, int row, const std::string& shown) {
  console::Console& c = f.p.con;
  console::SetNormalColours(c);
  std::string field = shown;
  field.resize(size_t(kAmountWidth), ' ');
  console::PrintAt(c, row, kValueCol, field);
  console::Paint(c, row, kValueCol, row, kValueCol + kAmountWidth - 1, c.screen.colours.highlight);
  console::WaitKey(c);  // ESCAPE here is just another key
  return c.keys.last_key == f.p.tables.carriage_return;
}

int BasisRow(Form& f) {
  console::Console& c = f.p.con;
  store::LogRecord& r = f.p.store.work_log_record;
  const bool buy_or_sell = r.type == store::kBuy || r.type == store::kSell;
  std::string& text = f.text[kBasisRow];
  if (buy_or_sell && f.basis_pending) {
    const double proposal = book::ProposeBasis(r, f.p.store.current_stock_record);
    if (!book::BasisProposalFits(proposal)) return AmountError(f);
    ShowHelp(f, r.type == store::kBuy ? 4 : 5);
    text = console::FormatNumber(book::kAmountPicture, proposal);
    f.basis_pending = false;
    if (OfferProposal(f, kBasisRow, text)) {
      r.basis = proposal;  // the proposal itself, not its two-decimal text
      f.exit_key = console::kEnter;
      console::Paint(c, kBasisRow, kValueCol, kBasisRow, kValueCol + kAmountWidth - 1,
                     c.screen.colours.plain);
    } else {
      if (!EditInput(f, kBasisRow, kAmountWidth, console::kEditNumber)) return kFormEnds;
      r.basis = book::ValueOfText(text);
    }
    RemoveHelp(f);
  } else {
    const bool notes = r.type >= store::kReceive && r.type <= store::kReduceBasis;
    if (notes) ShowHelp(f, 3);
    if (buy_or_sell) console::PrintAt(c, 24, 24, "HIT TAB TO RECALCULATE THE BASIS");
    if (!EditInput(f, kBasisRow, kAmountWidth, console::kEditNumber, buy_or_sell)) return kFormEnds;
    if (f.exit_key == kKeyTab)
      f.basis_pending = true;  // the old basis stays until the new proposal is taken
    else
      r.basis = book::ValueOfText(text);
    if (notes) RemoveHelp(f);
  }
  Blank(c, 24, 24, 70);
  if (f.exit_key == kKeyUp)
    return r.type == store::kIncreaseBasis || r.type == store::kReduceBasis ? kPriceRow
                                                                            : kOtherCostsRow;
  if (f.exit_key == kKeyTab) return kBasisRow;
  return TakesSharesOut(r.type) ? kProfitRow : kCertificateRow;
}

int ProfitRow(Form& f) {
  console::Console& c = f.p.con;
  store::LogRecord& r = f.p.store.work_log_record;
  const bool sell = r.type == store::kSell;
  std::string& text = f.text[kProfitRow];
  if (sell && f.profit_pending) {
    const double proposal = book::ProposeProfitLoss(r);
    ShowHelp(f, 6);
    text = console::FormatNumber(book::kAmountPicture, proposal);
    if (OfferProposal(f, kProfitRow, text)) {
      r.profit_or_dividend = proposal;
      f.exit_key = console::kEnter;
      console::Paint(c, kProfitRow, kValueCol, kProfitRow, kValueCol + kAmountWidth - 1,
                     c.screen.colours.plain);
    } else {
      text.clear();
      if (!EditInput(f, kProfitRow, kAmountWidth, console::kEditNumber)) return kFormEnds;
      const double amount = book::ValueOfText(text);
      if (book::AboveAmountLimit(f.p, amount)) return AmountError(f);
      r.profit_or_dividend = amount;
    }
    RemoveHelp(f);
    f.profit_pending = false;
  } else {
    if (sell) console::PrintAt(c, 24, 23, "HIT TAB TO RECALCULATE PROFIT/LOSS");
    if (!EditInput(f, kProfitRow, kAmountWidth, console::kEditNumber, sell)) return kFormEnds;
    if (f.exit_key == kKeyTab) {
      f.profit_pending = true;
    } else {
      const double amount = book::ValueOfText(text);
      if (book::AboveAmountLimit(f.p, amount)) return AmountError(f);
      r.profit_or_dividend = amount;
    }
  }
  Blank(c, 24, 22, 70);
  const bool dividend = r.type == store::kCashDividend;
  if (f.exit_key == kKeyUp) return dividend ? kPriceRow : kBasisRow;
  if (f.exit_key == kKeyTab) return kProfitRow;
  return dividend ? kNotesRow : kCertificateRow;
}

int CertificateRow(Form& f) {
  store::LogRecord& r = f.p.store.work_log_record;
  if (!EditInput(f, kCertificateRow, 26, console::kEditText)) return kFormEnds;
  r.certificate_number.Set(f.text[kCertificateRow]);
  if (f.exit_key != kKeyUp) return kNotesRow;
  if (TakesSharesOut(r.type)) return kProfitRow;
  return r.type == store::kEnterData ? kPriceRow : kBasisRow;
}

int NotesRow(Form& f) {
  store::LogRecord& r = f.p.store.work_log_record;
  if (!EditInput(f, kNotesRow, 40, console::kEditText)) return kFormEnds;
  r.notes.Set(f.text[kNotesRow]);
  const bool dividend = r.type == store::kCashDividend;
  if (f.exit_key == kKeyUp) return dividend ? kProfitRow : kCertificateRow;
  return dividend || r.type == store::kSell ? kCategoryRow : kAllDoneRow;
}

int CategoryRow(Form& f) {
  console::Console& c = f.p.con;
  store::LogRecord& r = f.p.store.work_log_record;
  std::string& text = f.text[kCategoryRow];
  const bool sell = r.type == store::kSell;
  ShowHelp(f, sell ? 13 : 14);
  // A dividend must have a category; ordinary is the one most often meant.
  if (!sell && text.find_first_not_of(' ') == std::string::npos) text = "O";
  for (;;) {
    if (!EditInput(f, kCategoryRow, 1, console::kEditText)) return kFormEnds;
    console::UpperCase(text);
    const bool accepted = sell ? text.empty() || text == "S" || text == "M" || text == "L"
                               : text.size() == 1 && std::string_view("SLOTM").find(text[0]) !=
                                                         std::string_view::npos;
    if (accepted) break;
    console::Beep(c);
    text.clear();
    console::CursorOff(c);
    console::PrintAt(c, kCategoryRow, 55, "HIT ANY KEY & TRY AGAIN");
    console::WaitKey(c);
    Blank(c, kCategoryRow, 55, 79);
  }
  console::PrintAt(c, kCategoryRow, kValueCol, text.empty() ? " " : text);
  r.category.Set(text.empty() ? " " : text);
  RemoveHelp(f);
  return f.exit_key == kKeyUp ? kNotesRow : kAllDoneRow;
}

int EditRow(Form& f, int row) {
  store::LogRecord& r = f.p.store.work_log_record;
  switch (row) {
    case kDateRow:
      return DateRow(f);
    case kTypeRow:
      return TypeRow(f);
    case kSharesRow:
      return SharesRow(f);
    case kPriceRow:
      return PriceRow(f);
    case kCommissionRow:
      return CostRow(f, row, r.commission);
    case kOtherCostsRow:
      return CostRow(f, row, r.other_costs);
    case kBasisRow:
      return BasisRow(f);
    case kProfitRow:
      return ProfitRow(f);
    case kCertificateRow:
      return CertificateRow(f);
    case kNotesRow:
      return NotesRow(f);
    default:
      return CategoryRow(f);
  }
}

using Answer = Confirmation;

Answer Confirm(Form& f) {
  console::Console& c = f.p.con;
  const console::ColourSettings& col = c.screen.colours;
  const Answer answer = AskToRecord(f.p, "transaction");
  if (answer != Answer::kReEdit) return answer;
  console::DrawWindow(c, 16, 10, 17, 71, 0, col.normal);
  DrawAllDoneBox(c);
  console::RestoreRect(c, f.help_rows);
  return Answer::kReEdit;
}

// Runs the fields from row until the transaction is confirmed, abandoned at
// the confirmation, or the form ends.
Ending RunFields(Form& f, int row) {
  console::Console& c = f.p.con;
  const store::LogRecord& r = f.p.store.work_log_record;
  for (;;) {
    if (row != kAllDoneRow) {
      row = EditRow(f, row);
      if (row == kFormEnds) return Ending::kQuit;
      continue;
    }
    console::CursorOff(c);
    console::Paint(c, 16, 36, 16, 43, c.screen.colours.highlight);
    const int16_t code = console::KeyCode(console::KeyWait(c));
    console::Paint(c, 16, 36, 16, 43, c.screen.colours.plain);
    if (code == console::kEsc) {
      c.keys.abort = true;
      return Ending::kQuit;
    }
    if (code == kKeyUp)
      row = r.type == store::kSell || r.type == store::kCashDividend ? kCategoryRow : kNotesRow;
    if (code == kKeyDown) row = kDateRow;
    if (code != console::kEnter) continue;
    switch (Confirm(f)) {
      case Answer::kRecord:
        return Ending::kRecord;
      case Answer::kAbandon:
        return Ending::kNotRecorded;
      case Answer::kReEdit:
        break;
    }
  }
}

// A log file at its largest takes no new transaction: said before anything
// is typed.
void ShowLogFileFull(Form& f) {
  console::Console& c = f.p.con;
  const console::ColourSettings& col = c.screen.colours;
  console::SetNormalColours(c);
  c.screen.window_title = "ENTERING A NEW TRANSACTION";
  console::ShowFrame(c, console::kFullScreenFrame);
  const std::string name(f.p.store.current_stock_record.company_name.Trimmed());
  console::PrintAt(c, 2, 40 - int(name.size()) / 2, name);
  console::DrawWindow(c, 11, 10, 12, 71, 2, col.normal);
  console::Beep(c);
  console::PrintIn(c, col.prompt, 11, 12,
                   "The log file holds " + std::to_string(store::kMaxRecords) +
                       " transactions and can take no more.");
  console::PrintIn(c, col.normal, 12, 29, "Hit any key to continue.");
  console::WaitKey(c);
  c.keys.abort = true;
}

// Modes 2 and 3: a cleared form for the next new log; false when the log
// file can take no more.
bool StartNewTransaction(Form& f) {
  Program& p = f.p;
  store::StoreState& s = p.store;
  if (!store::LogFileHasRoom(s)) {
    ShowLogFileFull(f);
    return false;
  }
  f.basis_pending = f.profit_pending = f.advisory_pending = true;
  f.reinvestment = f.second_half = false;
  store::ClearSpareRecords(s);
  s.work_log_record = s.pending_log_record;
  p.con.editor.date_shortcut = p.entry.previous_transaction_date.IsNone() ? 0 : 1;
  FillTexts(f);
  DrawForm(f, "ENTERING NEW LOG NUMBER" + console::IntegerText(s.log_count + 1));
  return true;
}

// The CASH DIVIDEND half of a reinvestment, on the form of its BUY just
// recorded: the same date, the purchase's basis as shown as its amount.
bool StartSecondHalf(Form& f) {
  Program& p = f.p;
  console::Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  store::StoreState& s = p.store;
  console::PrintIn(c, col.prompt, 23, 8, " Hit any key to complete the associated ");
  console::SetColours(c, col.normal, col.background);
  console::WriteText(c, "CASH DIVIDEND ");
  console::SetColours(c, col.prompt, col.background);
  console::WriteText(c, "transaction.");
  console::SetNormalColours(c);
  console::WaitKey(c);
  if (!store::LogFileHasRoom(s)) {
    ShowLogFileFull(f);
    return false;
  }

  console::DrawWindow(c, 16, 3, 23, 78, 0, col.normal);
  console::DrawWindow(c, 6, 48, 14, 78, 0, col.normal);
  const uint8_t frame = console::Attribute(col.normal, col.background);
  console::WriteAt(c, 21, 1, "\xB3", frame);
  console::WriteAt(c, 21, 80, "\xB3", frame);

  store::ClearSpareRecords(s);
  s.work_log_record = s.pending_log_record;
  c.editor.date_shortcut = 0;
  f.second_half = true;
  f.reinvestment = false;
  console::PrintIn(c, col.prompt, 1, 3,
                   "ENTERING NEW LOG NUMBER" + console::IntegerText(s.log_count + 1));
  Blank(c, kNotesRow, 35, 79);
  DrawAllDoneBox(c);

  const std::string basis_text = f.text[kBasisRow];
  s.work_log_record = book::ReinvestmentDividend(f.purchase_date, basis_text);
  for (int row = kTypeRow; row <= kCategoryRow; ++row) f.text[size_t(row)].clear();
  f.text[kTypeRow] = "8";
  f.text[kProfitRow] = basis_text;
  f.text[kCategoryRow] = "O";
  console::PrintAt(c, kTypeRow, kValueCol, "8");
  console::PrintAt(c, kTypeRow, 52, store::TypeName(store::kCashDividend));
  console::PrintIn(c, col.prompt, kTypeRow, 65, " (REINVESTED)");
  WriteDividendLabels(c);
  f.dividend_labels = true;
  console::PrintAt(c, kProfitRow, kValueCol, basis_text);
  console::PrintAt(c, kCategoryRow, kValueCol, "O");
  ShowHelp(f, 9);
  return true;
}

// Modes 2 and 3: the confirmed log appended and applied to the main record.
void RecordNew(Form& f) {
  Program& p = f.p;
  store::StoreState& s = p.store;
  console::DrawWindow(p.con, 16, 10, 17, 71, 0, p.con.screen.colours.normal);
  s.stock_list_stale = true;
  const store::LogRecord recorded = s.work_log_record;
  // The appended log, its move to its date place and the main record: one
  // change on disk.
  book::RecordNewLog(p, recorded);
  RecordedSummary(p, recorded);
}

// Mode 1: the old version removed, the new one added at its date place.
void RecordChange(Form& f) {
  Program& p = f.p;
  store::StoreState& s = p.store;
  console::Console& c = p.con;
  // The pending log record still holds the old version. The removal and the
  // new version are one change on disk: never the one without the other.
  book::RecordChangedLog(p, s.work_log_record);
  console::SetColours(c, c.screen.colours.prompt, c.screen.colours.background);
  console::PrintAt(c, 23, 19, "Change accepted.  ");
  console::WriteText(c, "Hit any key to continue.");
  console::SetNormalColours(c);
  s.stock_list_stale = true;
  console::WaitKey(c);
  c.keys.abort = false;
}

void ShowCaution(Program& p) {
  console::Console& c = p.con;
  console::SetNormalColours(c);
  console::ClearScreen(c);
  c.screen.window_title = "CAUTION ON LOG CHANGES";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  static constexpr const char* kLines[] = {
      "The main stock file will be updated to reflect changes made in",
      "a transaction log.  The log will only change at your direction.",
      "Make sure changes are complete and consistent.  For example,",
      "if you change the price of a stock, the program will NOT change",
      "the basis for the transaction automatically.  Be especially",
      "careful with basis and profit/loss recalculations for stock",
      "sales.  These recalculations are likely to be in error.",
  };
  for (int i = 0; i < 7; ++i) console::PrintAt(c, 8 + i, 9, kLines[i]);
  console::PrintAt(c, 20, 29, "Hit any key to continue.");
  console::WaitKey(c);
}

void ChangeTransaction(Form& f) {
  Program& p = f.p;
  console::Console& c = p.con;
  store::StoreState& s = p.store;
  console::PickLog(c, s, p.lists, "CHANGE");
  if (c.keys.abort || s.current_log_number < 1) return;
  store::ReadLog(s, s.current_log_number, s.current_log_record);
  s.work_log_record = s.pending_log_record = s.current_log_record;
  ShowCaution(p);
  c.editor.date_shortcut = 0;
  FillTexts(f);
  DrawForm(f, "CHANGING LOG NUMBER" + console::IntegerText(s.current_log_number) + " OF" +
                  console::IntegerText(s.log_count));
  switch (RunFields(f, kDateRow)) {
    case Ending::kQuit:
      return;
    case Ending::kNotRecorded:
      console::Beep(c);
      console::SetColours(c, c.screen.colours.prompt, c.screen.colours.background);
      console::PrintAt(c, 20, 18, "File NOT changed.  ");
      console::WriteText(c, "Hit any key to continue.");
      console::SetNormalColours(c);
      console::WaitKey(c);
      c.keys.abort = true;
      return;
    case Ending::kRecord:
      RecordChange(f);
      return;
  }
}

void EnterNewTransactions(Form& f) {
  Program& p = f.p;
  console::Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  for (;;) {
    if (!StartNewTransaction(f)) return;
    for (int row = kDateRow;;) {
      const Ending ending = RunFields(f, row);
      if (ending == Ending::kQuit) return;
      const bool recorded = ending == Ending::kRecord;
      if (recorded) {
        RecordNew(f);
      } else {
        console::Beep(c);
        f.reinvestment = false;
        console::PrintIn(c, col.prompt, 19, 28, "==> Data NOT recorded <===");
      }
      console::WriteAt(c, 21, 1, c.screen.divider_line,
                       console::Attribute(col.normal, col.background));
      if (!(recorded && f.reinvestment)) break;
      if (!StartSecondHalf(f)) return;
      row = kCategoryRow;
    }

    console::SetColours(c, col.background, col.normal);
    console::PrintAt(c, 22, 14, " Hit SPACE BAR for another transaction for this stock.");
    console::PrintAt(c, 23, 20, " Hit ESCAPE to see this stock's main file.");
    console::PrintAt(c, 24, 20, " Hit any other key to ");
    console::WriteText(c, "return to the menu.");
    console::SetNormalColours(c);
    console::WaitKey(c);
    if (c.keys.abort) {
      p.show_main_record = true;
      c.keys.abort = false;
      return;
    }
    if (c.keys.last_key != ' ') return;
  }
}

}  // namespace

void EnterTransaction(Program& p, int mode) {
  console::Console& c = p.con;
  store::StoreState& s = p.store;
  c.keys.abort = false;
  p.show_main_record = false;
  c.editor.tab_exit = false;
  Form f(p, mode);

  switch (mode) {
    case kChangeTransaction:
      ChangeTransaction(f);
      return;
    case kNewTransaction:
      if (s.stock_count < 1) {
        c.keys.abort = true;
        return;
      }
      console::PickStock(c, s, p.lists, std::string("ENTER A ") + "TRANSACTION");
      if (c.keys.abort) return;
      store::ReadStock(s, s.current_stock_number, s.current_stock_record);
      store::OpenLogFile(s);
      if (!store::CurrentLogFileNamed(s)) {
        console::ShowNoLogFile(c, s.current_stock_record);
        c.keys.abort = true;
        return;
      }
      EnterNewTransactions(f);
      return;
    case kNewStockTransaction:
      store::OpenLogFile(s);
      EnterNewTransactions(f);
      return;
    default:
      c.keys.abort = true;
      return;
  }
}

}  // namespace entry
