// The screens of the permanent price entry and the recording of each price.
#include "entry/price_entry.h"

#include <string>

#include "book/calc.h"
#include "book/update.h"
#include "console/edit.h"
#include "console/format.h"
#include "console/keyboard.h"
#include "console/window.h"
#include "dialogs/help.h"
#include "program.h"
#include "store/store.h"

namespace entry {
namespace {

using console::Console;

void Introduction(Console& c) {
  c.screen.window_title = "PERMANENT PRICE ENTRY";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 6, 10, "You will be prompted to enter a new price for each stock.");
  console::PrintAt(c, 7, 10, "A PERMANENT log with that price will be added to each file.");
  console::PrintAt(c, 8, 10, "All prices will have the SAME date and the SAME note.");
  console::PrintAt(c, 10, 10, "To skip a stock, hit ENTER.  Hit ESCAPE at any prompt to");
  console::PrintAt(c, 11, 10, "ABORT.  Any prices already entered will remain in the file.");
  console::PrintIn(c, c.screen.colours.prompt, 23, 32, "Hit ESCAPE to ABORT");
  console::PrintIn(c, c.screen.colours.prompt, 13, 29, "Hit any key to continue.");
}

// The date of the pass; false on ESCAPE. An invalid date is asked for again.
bool EnterPassDate(Console& c, store::PackedDate& date) {
  console::MoveCursor(c, 13, 10);
  console::BlankColumns(c, 10, 70);
  console::PrintIn(c, c.screen.colours.prompt, 13, 10,
                   std::string("ENTER a date for all prices ") + "(MM/DD/YYYY):" + "  ");
  for (;;) {
    std::string text;
    c.editor.field_row = 13;
    c.editor.field_col = 51;
    c.editor.date_shortcut = 0;
    console::EditField(c, text, 10, console::kEditDate);
    if (c.keys.abort) return false;
    c.editor.field_col = 61;  // the place of the date check's message
    const console::DateCheck check = console::CheckDate(c, text);
    if (check.valid) {
      date = check.packed;
      console::SetNormalColours(c);
      console::PrintAt(c, 13, 51, check.normalized);
      return true;
    }
  }
}

// The note of the pass; false on ESCAPE.
bool EnterPassNote(Console& c, std::string& note) {
  console::SetNormalColours(c);
  console::PrintAt(c, 15, 10, "You may include a NOTE in the file along with the price.");
  console::PrintAt(c, 16, 10, "The same note (e.g. YEAR END PRICE) will appear in each log.");
  console::PrintAt(c, 17, 10, "Type up to 40 characters or hit ENTER for no note.");
  note.clear();
  c.editor.field_row = 19;
  c.editor.field_col = 20;
  console::EditField(c, note, 40, console::kEditText);
  return !c.keys.abort;
}

void PriceScreen(Program& p) {
  Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  console::SetNormalColours(c);
  console::ClearScreen(c);
  console::PrintAt(c, 2, 29, "PERMANENT PRICE ENTRY");
  console::DrawWindow(c, 16, 30, 16, 51, 1, col.normal);
  console::PrintAt(c, 16, 32, "Hit ESCAPE to ABORT");
  dialogs::ShowHelpTopic(p, 2);
  console::DrawWindow(c, 4, 10, 12, 71, 1, col.normal);
  console::PrintIn(c, col.prompt, 11, 25, "Hit ENTER to skip this stock.");
}

// A security that gets no price (its log file is at the 16-bit limit, or
// its symbol names no file): the user is told why and the pass goes on.
// False on ESCAPE.
bool ShowNoPrice(Console& c, const std::string& why) {
  console::Beep(c);
  console::PrintIn(c, c.screen.colours.prompt, 9, 12, why);
  console::PrintIn(c, c.screen.colours.normal, 10, 20, "Hit any key to go on to the next stock.");
  console::WaitKey(c);
  for (int row = 9; row <= 10; ++row) {
    console::MoveCursor(c, row, 11);
    console::BlankColumns(c, 11, 70);
  }
  return !c.keys.abort;
}

bool LogFileFull(const store::StoreState& s) {
  return !store::LogFileHasRoom(s) || s.current_stock_record.number_of_logs >= store::kMaxRecords;
}

}  // namespace

void RecordPermanentPrice(Program& p, int32_t n, double price) {
  store::StoreState& s = p.store;
  s.pending_log_record.price = price;
  s.current_stock_number = n;
  book::RecordNewLog(p, s.pending_log_record);  // one action: the log and its main record
  s.stock_list_stale = true;
}

namespace {

// Prices typed ahead (a keystroke script, a fast typist) are recorded as one
// action of the store until the keys run out: before any wait that would
// block, and when the pass ends, the action is committed, so a price the
// user has seen recorded is on disk before the program waits for them, and
// a long scripted pass costs one flush instead of one per security.
struct PriceBatch {
  explicit PriceBatch(Program& program) : p(program) {
    p.con.keys.before_blocking_wait = [this] { Settle(); };
  }
  ~PriceBatch() {
    p.con.keys.before_blocking_wait = nullptr;
    Settle();
  }
  void Open() {
    if (!open) store::BeginAction(p.store);
    open = true;
  }
  void Settle() {
    if (open) store::CommitAction(p.store);
    open = false;
  }
  Program& p;
  bool open = false;
};

}  // namespace

void EnterPermanentPrices(Program& p) {
  Console& c = p.con;
  store::StoreState& s = p.store;
  console::SetNormalColours(c);
  console::ClearScreen(c);
  Introduction(c);
  console::WaitKey(c);
  if (c.keys.abort) return;

  store::PackedDate date;
  if (!EnterPassDate(c, date)) return;
  std::string note;
  if (!EnterPassNote(c, note)) return;

  PriceScreen(p);
  PriceBatch batch(p);
  for (int32_t n = 1; n <= s.stock_count; ++n) {
    store::ClearSpareRecords(s);
    store::ReadStock(s, n, s.current_stock_record);
    store::OpenLogFile(s);
    store::LogRecord& log = s.pending_log_record;
    log.date = date;
    log.type = store::kEnterData;
    log.notes.Set(note);

    const store::StockRecord& stock = s.current_stock_record;
    console::SetNormalColours(c);
    console::MoveCursor(c, 5, 20);
    console::BlankColumns(c, 20, 70);
    console::PrintAt(c, 5, 40 - int(stock.company_name.Trimmed().size()) / 2,
                     stock.company_name.View());
    console::MoveCursor(c, 7, 25);
    console::BlankColumns(c, 25, 70);
    console::PrintAt(c, 7, 25, "Latest price in file is ");
    console::WriteInRow(c, 7, 49, console::FitPicture("$$#,###,###.####", stock.latest_price, 22));
    if (!store::CurrentLogFileNamed(s)) {
      if (!ShowNoPrice(c, "Its log file cannot be opened: its symbol names no file.")) return;
      continue;
    }
    if (LogFileFull(s)) {
      if (!ShowNoPrice(c, "The log file holds " + std::to_string(store::kMaxRecords) +
                              " transactions and can take no more.")) {
        return;
      }
      continue;
    }
    console::PrintAt(c, 9, 25, "Enter new price:");
    std::string text;
    c.editor.field_row = 9;
    c.editor.field_col = 42;
    console::EditField(c, text, 15, console::kEditNumber);
    if (c.keys.abort) return;
    const double price = book::ValueOfText(text);
    if (price > 0) {
      batch.Open();
      RecordPermanentPrice(p, n, price);
    }
  }
  batch.Settle();

  console::SetNormalColours(c);
  console::ClearScreen(c);
  console::DrawWindow(c, 12, 22, 12, 59, 1, console::Growing(c.screen.colours.normal));
  console::SetNormalColours(c);
  console::PrintAt(c, 12, 24, std::string("All done.  ") + "Hit any key to continue.");
  console::WaitKey(c);
}

}  // namespace entry
