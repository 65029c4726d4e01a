// The stock definition form. The form edits the stock edit record, one input
// text per field, row 7 (company name) to row 14 (notes), then the "ALL
// DONE" box (row 15). Only the confirmation writes: the record in place or
// appended, then moved to its place in name order, and for a changed symbol
// the log file renamed first.
#include "entry/define_stock.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "book/calc.h"
#include "console/dates.h"
#include "console/edit.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/window.h"
#include "dialogs/help.h"
#include "entry/confirm.h"
#include "host/fatal.h"
#include "host/files.h"
#include "program.h"
#include "store/store.h"

namespace entry {

namespace {

constexpr int kValueCol = 42;
constexpr int kFirstRow = 7;
// The rows of the fields, in order.
constexpr int kNameRow = 7;
constexpr int kSymbolRow = 8;
constexpr int kCusipRow = 9;
constexpr int kExchangeRow = 10;
constexpr int kRateRow = 11;
constexpr int kPerYearRow = 12;
constexpr int kDividendDateRow = 13;
constexpr int kNotesRow = 14;
constexpr int kAllDoneRow = 15;
constexpr std::string_view kRatePicture = "#########.####";

struct Field {
  const char* label;
  int width;
  int mode;
};

// The fields of rows 7 to 14.
constexpr std::array<Field, 8> kFields = {{
    {"NAME OF COMPANY:", 25, console::kEditText},
    {"STOCK SYMBOL:", 8, console::kEditText},
    {"CUSIP NUMBER:", 25, console::kEditText},
    {"STOCK EXCHANGE:", 4, console::kEditText},
    {"ANNUAL DIVIDEND RATE PER SHARE:", 9, console::kEditNumber},
    {"NUMBER OF DIVIDENDS PER YEAR:", 2, console::kEditNumber},
    {"DATE WHEN DIVIDEND IS PAID (MM/DD):", 5, console::kEditDate},
    {"NOTES:", 30, console::kEditText},
}};

const Field& FieldOf(int row) {
  return kFields[size_t(row - kFirstRow)];
}

struct Form {
  Program& p;
  int mode;
  std::string old_symbol;  // 8 characters; empty in create mode
  store::Text<25> old_name;
  std::array<std::string, 8> text;  // the input texts of rows 7 to 14

  std::string& TextOf(int row) { return text[size_t(row - kFirstRow)]; }
};

void DrawAllDoneBox(console::Console& c) {
  console::DrawWindow(c, 17, 35, 17, 44, 1, c.screen.colours.normal);
  console::PrintIn(c, c.screen.colours.normal, 17, 36, "ALL DONE");
}

// Edits the input text of a row at the value column; false when the user
// escaped. The value area goes back to the plain attribute afterwards.
bool EditInput(Form& f, int row) {
  console::Console& c = f.p.con;
  const Field& field = FieldOf(row);
  c.editor.field_row = row;
  c.editor.field_col = kValueCol;
  console::EditField(c, f.TextOf(row), field.width, field.mode);
  if (c.keys.abort) return false;
  console::Paint(c, row, kValueCol, row, kValueCol + field.width - 1, c.screen.colours.plain);
  return true;
}

// Why a symbol cannot name a security, or nullptr when it can. A symbol is a
// DOS file name, so device names are refused; and its log file must not
// belong to another security, nor be a leftover log file of none (taking it
// over would give the new security logs its main record does not count).
const char* SymbolRefusal(Form& f, const std::string& text, const store::Text<8>& padded) {
  constexpr std::string_view kAllowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";
  if (text.find_first_not_of(kAllowed) != std::string::npos) return "ILLEGAL CHARACTER";
  if (text.empty()) return "ILLEGAL CHARACTER";

  // A device name is a file name only as the whole name: CONE, COM1X and
  // LPT2B are ordinary symbols.
  constexpr std::string_view kDevices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                           "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
  for (std::string_view device : kDevices)
    if (text == device) return "UNACCEPTABLE NAME";

  store::StoreState& s = f.p.store;
  store::StockRecord other;
  for (int32_t i = 1; i <= s.stock_count; ++i) {
    store::ReadStock(s, i, other);
    if (other.symbol == padded) return " ALREADY IN USE";
  }
  // A log file without a security may hold a user's logs: its symbol stays
  // taken.
  if (store::LogFileExists(s, text + ".LOG")) return " ALREADY IN USE";
  return nullptr;
}

void ShowSymbolRefusal(console::Console& c, const char* message) {
  const console::ColourSettings& col = c.screen.colours;
  console::CursorOff(c);
  console::Beep(c);
  console::SetColours(c, col.status, col.background);
  console::PrintAt(c, 8, 49, std::string(message) + ".  ");
  console::SetNormalColours(c);
  console::WriteText(c, "HIT A KEY.");
  console::WaitKey(c);
  console::MoveCursor(c, 8, 49);
  console::BlankColumns(c, 49, 79);
}

// The company name: not empty.
bool EditName(Form& f) {
  console::Console& c = f.p.con;
  std::string& text = f.TextOf(kNameRow);
  console::PrintIn(c, c.screen.colours.prompt, 24, 13,
                   console::Chevrons("You must enter a stock name in order to proceed."));
  for (;;) {
    if (!EditInput(f, kNameRow)) return false;
    if (!text.empty()) break;
    console::Beep(c);
  }
  f.p.store.stock_edit_record.company_name.Set(text);
  return true;
}

// The symbol, in capitals: one that names a file of its own, and no other
// security's (the help box says what a symbol may be).
bool EditSymbol(Form& f) {
  console::Console& c = f.p.con;
  std::string& text = f.TextOf(kSymbolRow);
  dialogs::ShowHelpTopic(f.p, 10);
  for (;;) {
    if (!EditInput(f, kSymbolRow)) return false;
    console::UpperCase(text);
    const store::Text<8> padded(text);
    if (text.empty()) console::Beep(c);
    // The security's own symbol needs no checks: the stock file holds it
    // in this very record.
    const char* refusal = nullptr;
    if (text.empty() || padded.View() != f.old_symbol) refusal = SymbolRefusal(f, text, padded);
    if (refusal == nullptr) {
      f.p.store.stock_edit_record.symbol = padded;
      console::PrintIn(c, c.screen.colours.normal, kSymbolRow, kValueCol, padded.View());
      break;
    }
    ShowSymbolRefusal(c, refusal);
    text.clear();
  }
  dialogs::ShowHelpTopic(f.p, 9);
  return true;
}

// The dividend date: empty, or a month and a day that some year has.
bool EditDividendDate(Form& f) {
  console::Console& c = f.p.con;
  std::string& text = f.TextOf(kDividendDateRow);
  store::StockRecord& r = f.p.store.stock_edit_record;
  for (;;) {
    if (!EditInput(f, kDividendDateRow)) return false;
    if (text.empty()) {
      r.dividend_date.Clear();
      return true;
    }
    // A month and a day: a year is added so that the text has the shape
    // of a full date; the text is kept as typed.
    if (console::CheckDate(text + "/2000", console::DateMode::kMonthDay).valid) {
      r.dividend_date.Set(text);
      return true;
    }
    console::Beep(c);
    text.clear();
    console::CursorOff(c);
    console::PrintIn(c, c.screen.colours.status, 13, 50, "BAD DATE.  HIT A KEY.");
    console::WaitKey(c);
    console::MoveCursor(c, 13, 50);
    console::BlankColumns(c, 50, 79);
  }
}

// Edits the field of one row until its value is accepted and stores it in
// the stock edit record; false when the user escaped.
bool EditFormField(Form& f, int row) {
  console::Console& c = f.p.con;
  store::StockRecord& r = f.p.store.stock_edit_record;
  std::string& text = f.TextOf(row);

  switch (row) {
    case kNameRow:
      return EditName(f);
    case kSymbolRow:
      return EditSymbol(f);
    case kCusipRow:
      console::PrintIn(c, c.screen.colours.prompt, 24, 14,
                       "CUSIP is a unique identifying number for a security.");
      if (!EditInput(f, row)) return false;
      r.cusip.Set(text);
      console::MoveCursor(c, 24, 12);
      console::BlankColumns(c, 12, 70);
      return true;
    case kExchangeRow:
      if (!EditInput(f, row)) return false;
      r.exchange.Set(text);
      return true;
    case kRateRow:
      if (!EditInput(f, row)) return false;
      r.dividend_rate = float(book::ValueOfText(text));
      return true;
    case kPerYearRow: {
      if (!EditInput(f, row)) return false;
      const double n = std::clamp(std::round(book::ValueOfText(text)), -32768.0, 32767.0);
      r.dividends_per_year = int16_t(n);
      return true;
    }
    case kDividendDateRow:
      return EditDividendDate(f);
    case kNotesRow:
    default:
      if (!EditInput(f, row)) return false;
      r.notes.Set(text);
      return true;
  }
}

// Moves the record at `from` to its place in name order: before the first
// other record whose company name is greater, so after any equal names. The
// records between move by one place. Returns the new record number.
int32_t PlaceByName(store::StoreState& s, int32_t from, const store::StockRecord& r) {
  // Temporary prices are kept by record number, which this changes.
  s.temporary_prices_valid = false;
  store::StockRecord other;
  int32_t place = s.stock_count;
  for (int32_t i = 1, j = 0; i <= s.stock_count; ++i) {
    if (i == from) continue;
    ++j;
    store::ReadStock(s, i, other);
    if (store::CompareBytes(other.company_name, r.company_name) > 0) {
      place = j;
      break;
    }
  }
  if (place == from) return place;
  if (place < from) {
    for (int32_t i = from - 1; i >= place; --i) {
      store::ReadStock(s, i, other);
      store::WriteStock(s, i + 1, other);
    }
  } else {
    for (int32_t i = from + 1; i <= place; ++i) {
      store::ReadStock(s, i, other);
      store::WriteStock(s, i - 1, other);
    }
  }
  store::WriteStock(s, place, r);
  return place;
}

void RecordChange(Form& f) {
  Program& p = f.p;
  store::StoreState& s = p.store;
  const store::StockRecord& r = s.stock_edit_record;
  // The rename of the log file, the record and its move to its name place
  // happen together or not at all.
  store::BeginAction(s);
  if (r.symbol.View() != f.old_symbol) {
    // The log file follows its security's new symbol; the new name is free
    // (the symbol checks refused a symbol whose log file exists).
    store::CloseLogFile(s);
    const std::string old_log = std::string(store::Text<8>(f.old_symbol).Trimmed()) + ".LOG";
    const std::string new_log = r.LogFileName();
    // A damaged symbol named no file: the new one starts without logs, and
    // nothing is renamed.
    if (store::SymbolNamesAFile(f.old_symbol) && store::LogFileExists(s, old_log)) {
      store::RenameLogFile(s, old_log, new_log);
      s.current_stock_record.symbol = r.symbol;
      store::OpenLogFile(s);
    }
    // A log list kept under the old symbol no longer describes any file.
    s.cached_log_list_key.clear();
  }
  s.current_stock_record = r;
  store::WriteStock(s, s.current_stock_number, r);
  if (store::CompareBytes(r.company_name, f.old_name) != 0) {
    s.current_stock_number = PlaceByName(s, s.current_stock_number, r);
  }
  store::CommitAction(s);
  console::Console& c = p.con;
  console::SetColours(c, c.screen.colours.prompt, c.screen.colours.background);
  console::PrintAt(c, 23, 19, "Change accepted.  ");
  console::WriteText(c, "Hit any key to continue.");
  console::SetNormalColours(c);
  s.stock_list_stale = true;
  console::WaitKey(c);
}

void RecordCreation(Form& f) {
  Program& p = f.p;
  store::StoreState& s = p.store;
  const store::StockRecord& r = s.stock_edit_record;
  store::BeginAction(s);
  ++s.stock_count;
  store::WriteStock(s, s.stock_count, r);
  s.current_stock_record = r;
  s.current_stock_number = s.stock_count;
  // Temporary prices were entered for the securities there were.
  s.temporary_prices_valid = false;
  if (s.stock_count > 1) s.current_stock_number = PlaceByName(s, s.stock_count, r);
  store::CommitAction(s);
  console::Console& c = p.con;
  console::PrintIn(c, c.screen.colours.prompt, 21, 24, "New stock successfully recorded.");
  console::PrintIn(c, c.screen.colours.prompt, 22, 21, "Hit any key to enter transaction data.");
  s.stock_list_stale = true;
  console::WaitKey(c);
}

Confirmation Confirm(Form& f) {
  console::Console& c = f.p.con;
  const console::ColourSettings& col = c.screen.colours;
  const Confirmation answer = AskToRecord(f.p, "stock entry");
  console::DrawWindow(c, 16, 10, 17, 71, 0, col.normal);

  if (answer == Confirmation::kAbandon) {
    console::DrawWindow(c, 20, 30, 20, 48, 2, col.normal);
    console::Beep(c);
    console::PrintIn(c, col.prompt, 20, 31, "Data NOT recorded");
    console::PrintIn(c, col.normal, 23, 29, "Hit any key to continue.");
    console::WaitKey(c);
    return Confirmation::kAbandon;
  }
  if (answer == Confirmation::kReEdit) {
    DrawAllDoneBox(c);
    dialogs::ShowHelpTopic(f.p, 9);
  }
  return answer;
}

// A stock file at its largest takes no new security: said before anything
// is typed.
void ShowStockFileFull(Program& p) {
  console::Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  c.screen.window_title = "CREATING A NEW STOCK FILE";
  console::ShowFrame(c, console::kFullScreenFrame);
  console::DrawWindow(c, 11, 13, 12, 68, 2, col.normal);
  console::Beep(c);
  console::PrintIn(c, col.prompt, 11, 14,
                   "The stock file holds " + std::to_string(store::kMaxRecords) +
                       " stocks and can take no more.");
  console::PrintIn(c, col.normal, 12, 29, "Hit any key to continue.");
  console::WaitKey(c);
}

}  // namespace

void DefineStock(Program& p, int mode) {
  console::Console& c = p.con;
  store::StoreState& s = p.store;
  c.keys.abort = false;
  if (mode != kChangeStock && mode != kCreateStock) {
    c.keys.abort = true;
    return;
  }
  if (mode == kCreateStock && !store::StockFileHasRoom(s)) {
    ShowStockFileFull(p);
    c.keys.abort = true;
    return;
  }

  Form f{p, mode, {}, {}, {}};
  if (mode == kChangeStock) {
    s.stock_edit_record = s.current_stock_record;
    f.old_symbol = s.current_stock_record.symbol.Str();
    f.old_name = s.current_stock_record.company_name;
  } else {
    store::ClearSpareRecords(s);
    s.current_stock_record = s.stock_edit_record;
    // The open log file belonged to the security that was current.
    store::CloseLogFile(s);
  }
  const store::StockRecord& r = s.stock_edit_record;
  f.TextOf(7) = r.company_name.Trimmed();
  f.TextOf(8) = r.symbol.Trimmed();
  f.TextOf(9) = r.cusip.Trimmed();
  f.TextOf(10) = r.exchange.Trimmed();
  f.TextOf(11) = r.dividend_rate == 0 ? "" : console::FormatNumber(kRatePicture, r.dividend_rate);
  f.TextOf(12) = r.dividends_per_year == 0 ? "" : std::to_string(r.dividends_per_year);
  f.TextOf(13) = r.dividend_date.Trimmed();
  f.TextOf(14) = r.notes.Trimmed();
  c.editor.tab_exit = false;
  c.editor.date_shortcut = 0;

  c.screen.window_title =
      std::string(mode == kChangeStock ? "CHANGING A MAIN" : "CREATING A NEW") + " STOCK FILE";
  console::ShowFrame(c, console::kFullScreenFrame);
  console::PrintIn(c, c.screen.colours.prompt, 3, 21, "Only the first two items are mandatory.");
  for (int row = kFirstRow; row < kAllDoneRow; ++row) {
    console::PrintAt(c, row, 5, FieldOf(row).label);
    console::PrintAt(c, row, kValueCol, f.TextOf(row));
  }
  dialogs::ShowHelpTopic(p, 9);
  DrawAllDoneBox(c);

  int row = kFirstRow;
  for (;;) {
    if (row < kAllDoneRow) {
      if (!EditFormField(f, row)) return;  // escaped: the abort flag is set
      row = c.keys.last_key_code == -host::kScanUp ? std::max(row - 1, kFirstRow) : row + 1;
      continue;
    }
    console::CursorOff(c);
    console::Paint(c, 17, 36, 17, 43, c.screen.colours.highlight);
    const int16_t code = console::KeyCode(console::KeyWait(c));
    console::Paint(c, 17, 36, 17, 43, c.screen.colours.plain);
    if (code == console::kEsc) {
      c.keys.abort = true;
      return;
    }
    if (code == -host::kScanUp) row = kFirstRow;
    if (code != console::kEnter) continue;

    switch (Confirm(f)) {
      case Confirmation::kReEdit:
        continue;
      case Confirmation::kAbandon:
        c.keys.abort = true;
        return;
      case Confirmation::kRecord:
        if (mode == kChangeStock)
          RecordChange(f);
        else
          RecordCreation(f);
        // Recorded: the last key only ended the message.
        c.keys.abort = false;
        return;
    }
  }
}

}  // namespace entry
