// Pick lists. The lines are built here from the records, once, and ScrollList
// only copies 16 of them to the screen: a move through a list of thousands of
// securities costs a screen of text and no record reads.
#include "console/picklist.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/window.h"
#include "host/fatal.h"
#include "store/log_reader.h"

namespace console {

namespace {

constexpr int kLineWidth = 80;
constexpr int kFirstRow = 5;  // rows 5 to 20 show the list
constexpr int kWindowRows = 16;
constexpr int kLogProgressStep = 256;  // logs built between two shows of the counter

// x / 2 rounded to the nearest whole number, halves to the even one (the
// centring of the log-list texts).
int HalfRoundedEven(int x) {
  int q = x / 2;
  if (x % 2 != 0 && q % 2 != 0) ++q;
  return q;
}

// Overwrites line (kLineWidth characters) from column col (from 1); what
// runs past column 80 is cut.
void Put(char* line, int col, std::string_view text) {
  if (col < 1) col = 1;
  for (size_t i = 0; i < text.size() && col - 1 + int(i) < kLineWidth; ++i)
    line[size_t(col - 1) + i] = text[i];
}

// Places text so that its last character is at column end.
void PutEndingAt(char* line, int end, std::string_view text) {
  Put(line, end - int(text.size()) + 1, text);
}

// The number as FitNumber gives it, ending at column end; scratch is the
// text reused from one number to the next.
void PutFitted(char* line, int end, std::string& scratch, const Picture& picture, double x,
               size_t room) {
  scratch.clear();
  AppendFitted(scratch, picture, x, room, true);
  PutEndingAt(line, end, scratch);
}

// The list number and "." from column 4.
void PutNumber(char* line, int32_t number) {
  char text[16];
  char* end = std::to_chars(text, text + sizeof text - 1, number).ptr;
  *end++ = '.';
  Put(line, 4, std::string_view(text, size_t(end - text)));
}

constexpr Picture kShares = "#########.####";
constexpr Picture kMoney = "$$#,###,###.##";

void StockListLine(char* line, std::string& scratch, int32_t number,
                   const store::StockRecord& r) {
  PutNumber(line, number);
  Put(line, 10, r.company_name.View());
  // Each figure has the room up to a blank after the item before it.
  PutFitted(line, 52, scratch, kShares, r.shares_owned, 52 - 36 + 1);
  PutFitted(line, 77, scratch, kMoney, r.latest_price * r.shares_owned, 77 - 54 + 1);
}

void LogListLine(char* line, std::string& scratch, int32_t number, const store::LogRecord& r) {
  PutNumber(line, number);
  char date[10];
  FormatDateTo(r.date, date);
  Put(line, 10, std::string_view(date, sizeof date));
  // The type as IntegerText writes it: a blank or the minus sign in front.
  char type[8] = {' '};
  char* const from = r.type < 0 ? type : type + 1;
  const size_t type_size = size_t(std::to_chars(from, type + sizeof type, r.type).ptr - type);
  Put(line, 23, std::string_view(type, type_size));
  // Each figure has the room up to a blank after the item before it.
  const int shares_from = 23 + int(type_size) + 1;
  if (r.shares != 0)
    PutFitted(line, 38, scratch, kShares, r.shares, size_t(38 - shares_from + 1));
  // A sale always shows its price, $0.00 included: a sale at no price is
  // worth seeing.
  if (r.price != 0 || r.type == store::kSell)
    PutFitted(line, 56, scratch, kMoney, r.price, 56 - 40 + 1);
  const double amount = r.type == store::kCashDividend ? r.profit_or_dividend : r.basis;
  if (amount != 0) PutFitted(line, 74, scratch, kMoney, amount, 74 - 58 + 1);
}

// The 76-character rule of columns 3 to 78 above and below a list.
std::string Rule() {
  return std::string(76, '\xC4');  // ─
}

void SetReverseColours(Console& c) {
  SetColours(c, c.screen.colours.background, c.screen.colours.normal);
}

void ShowNoLogs(Console& c, const store::StockRecord& r) {
  ClearScreen(c);
  ShowFrame(c, console::kWarningFrame);
  const int len = int(r.company_name.Trimmed().size());
  PrintAt(c, 12, 40 - HalfRoundedEven(len + 12), "NO LOGS FOR " + r.company_name.Str());
  PrintAt(c, 14, 29, "Hit any key to continue.");
  WaitKey(c);
}

// The log lines of the open log file, with the task-in-process notice and
// its "n OF count" counter while they are built. Each log passes through the
// current log record.
void BuildLogLines(Console& c, store::StoreState& s, PickListState& lists) {
  ShowTaskNotice(c, console::kTaskInProcess);
  PrintAt(c, 15, 40, "OF" + IntegerText(s.log_count));
  lists.log_lines.clear();
  lists.log_lines.reserve(size_t(std::max(s.log_count, 0)));
  store::LogBlockReader reader;
  store::StartLogBlocks(reader, s);
  std::string scratch;
  for (int32_t n = 1; n <= s.log_count; ++n) {
    // The counter is seen only when the screen is shown, so it is written
    // only then (and for the last log, which stays on the screen).
    const bool shown = n % kLogProgressStep == 0;
    if (shown || n == s.log_count) PrintAt(c, 15, 34, IntegerText(n));
    store::ReadLogBlocked(reader, n, s.current_log_record);
    LogListLine(lists.log_lines.AddBlankLine(), scratch, n, s.current_log_record);
    if (shown) Present(c);
  }
}

}  // namespace

void PickStock(Console& c, store::StoreState& s, PickListState& lists, std::string_view verb) {
  ClearScreen(c);
  const std::string prompt = "SELECT A FILE TO " + std::string(verb) + ".";
  c.keys.abort = false;

  if (s.stock_list_stale) {
    lists.stock_lines.clear();
    lists.stock_lines.reserve(size_t(std::max(s.stock_count, 0)));
    std::string scratch;
    store::ForEachStock(s, [&](int32_t n, const store::StockRecord& r) {
      StockListLine(lists.stock_lines.AddBlankLine(), scratch, n, r);
    });
    s.stock_list_stale = false;
  }

  const std::string title = "THERE ARE" + IntegerText(s.stock_count) + " STOCK FILES.  " + prompt;
  SetColours(c, c.screen.colours.prompt);
  PrintAt(c, 1, 40 - int(title.size()) / 2, title);

  SetNormalColours(c);
  PrintAt(c, 3, 4, "##    Stock");
  PrintAt(c, 3, 46, "Shares");
  PrintAt(c, 3, 67, "Total Value");
  PrintAt(c, 4, 3, Rule());
  PrintAt(c, 21, 3, Rule());

  DrawWindow(c, 23, 19, 24, 60, 1, c.screen.colours.normal);
  PrintAt(c, 23, 21, Cp("Use ↑↓  PgUp PgDn  to highlight stock."));
  PrintAt(c, 24, 21, "Hit ENTER to select.  ESCAPE for menu.");

  ScrollList(c, s, lists, ListKind::kStocks);
}

void ShowNoLogFile(Console& c, const store::StockRecord& r) {
  ClearScreen(c);
  ShowFrame(c, console::kWarningFrame);
  SetNormalColours(c);
  const std::string name(r.company_name.Trimmed());
  PrintAt(c, 9, 40 - int(name.size()) / 2, name);
  const std::string symbol = "SYMBOL: \"" + host::VisibleText(r.symbol.View()) + "\"";
  PrintAt(c, 11, 40 - int(symbol.size()) / 2, symbol.substr(0, 60));
  const std::string shares = "SHARES OWNED: " + FormatNumber("#########.####", r.shares_owned) +
                             "   LOGS: " + std::to_string(r.number_of_logs);
  PrintAt(c, 12, 40 - int(shares.size()) / 2, shares);
  PrintIn(c, c.screen.colours.status, 14, 16, "THE LOG FILE OF THIS SECURITY CANNOT BE OPENED:");
  PrintAt(c, 15, 16, "its symbol is not 1 to 8 letters and digits.");
  PrintAt(c, 16, 16, "Nothing is read or written for it.");
  PrintAt(c, 19, 29, "Hit any key to continue.");
  Beep(c);
  WaitKey(c);
}

void PickLog(Console& c, store::StoreState& s, PickListState& lists, std::string_view verb) {
  const std::string prompt = ".  SELECT A LOG TO " + std::string(verb);
  c.keys.abort = false;
  store::OpenLogFile(s);
  const store::StockRecord& r = s.current_stock_record;
  if (!store::CurrentLogFileNamed(s)) {
    ShowNoLogFile(c, r);
    s.current_log_number = 0;
    c.keys.abort = true;
    return;
  }

  // A log file emptier than its main record says is shown the same way: there
  // is no log to choose.
  if (r.number_of_logs == 0 || s.log_count <= 0) {
    ShowNoLogs(c, r);
    s.current_log_number = 0;
    return;
  }

  if (s.cached_log_list_key != r.symbol.View()) {
    s.cached_log_list_key = r.symbol.Str();
    BuildLogLines(c, s, lists);
  }

  const std::string title = IntegerText(s.log_count) + " LOGS FOR " +
                            std::string(r.company_name.Trimmed()) + prompt + ".";
  ClearScreen(c);
  SetColours(c, c.screen.colours.prompt);
  PrintAt(c, 1, 40 - HalfRoundedEven(int(title.size())), title);

  SetNormalColours(c);
  PrintAt(c, 3, 3, "Log #     Date    Trans  Number of Shares");
  WriteText(c, "  Price Per Share  Basis or Dividend");
  PrintAt(c, 4, 3, Rule());
  PrintAt(c, 21, 3, Rule());

  SetReverseColours(c);
  lists.space_means_no_log = verb == "DISPLAY";
  if (lists.space_means_no_log) {
    PrintAt(c, 22, 10,
            " Hit ENTER to " + std::string(verb) + ".  Hit ESCAPE for this stock's main file.");
  } else {
    PrintAt(c, 22, 19, " Hit ENTER to " + std::string(verb) + ".  " + "Hit ESCAPE to ABORT" + ".");
  }
  PrintAt(c, 23, 22, " Hit the SPACE BAR for the main menu.");
  PrintAt(c, 24, 14, " To highlight, use cursor keys, HOME, END, PgUp PgDn.");

  SetNormalColours(c);
  PrintAt(c, 25, 3, Rule());

  ScrollList(c, s, lists, ListKind::kLogs);
}

namespace {

// The window of a scrolling list over its lines 1 to count.
struct ListWindow {
  int count = 0;  // lines in the list
  int span = 0;   // lines shown below the first one: 15, fewer for a short list
  int top = 1;    // the list line shown in the window's first row
  int row = 1;    // the highlighted row of the window, from 1
  int step = 1;   // lines a move past either end scrolls: 1, or 15 for a page
  int Bottom() const { return std::min(top + span, count); }
};

// Where a key leaves the list: on in the list (after a move, or not yet),
// or left with a choice made or abandoned.
enum class KeyResult { kMoved, kIgnored, kLeft };

// Acts on one key: moves the highlight, or leaves the list with the current
// stock or log number set (ENTER: a number typed before it when it names a
// line, else the highlighted line), or with the abort flag (ESCAPE, and the
// space bar in the log list unless it means "no log").
KeyResult TakeKey(Console& c, store::StoreState& s, const PickListState& lists, bool stocks,
                  ListWindow& w, std::string& typed) {
  const int16_t code = KeyCode(KeyWait(c));
  c.keys.last_key_code = code;
  switch (code) {
    case -host::kScanDown:
      ++w.row;
      return KeyResult::kMoved;
    case -host::kScanUp:
      --w.row;
      return KeyResult::kMoved;
    case -host::kScanPgUp:
      if (w.row == 1) {
        w.row -= 15;
        w.step = 15;
      } else {
        w.row = 1;
      }
      return KeyResult::kMoved;
    case -host::kScanPgDn:
      if (w.row < kWindowRows) {
        w.row = kWindowRows;
      } else {
        w.step = 15;
        w.row = std::min(w.row + 15, w.count);
      }
      return KeyResult::kMoved;
    case -host::kScanHome:
      w.top = 1;
      w.row = 1;
      return KeyResult::kMoved;
    case -host::kScanEnd:
      w.top = w.count - w.span;
      w.row = w.count;
      return KeyResult::kMoved;
    case kEsc:
      c.keys.abort = true;
      return KeyResult::kLeft;
    case ' ':
      if (stocks) return KeyResult::kIgnored;  // no meaning in the stock list
      if (lists.space_means_no_log) {
        s.current_log_number = 0;
      } else {
        c.keys.abort = true;
      }
      return KeyResult::kLeft;
    case kEnter: {
      const int number = typed.empty() ? 0 : std::stoi(typed);
      const int choice = number >= 1 && number <= w.count ? number : w.top + w.row - 1;
      (stocks ? s.current_stock_number : s.current_log_number) = choice;
      return KeyResult::kLeft;
    }
    default:
      // Digits gather a line number for ENTER, four at the most.
      if (code >= '0' && code <= '9') {
        typed += char(code);
        if (typed.size() > 4) typed.clear();
      } else {
        typed.clear();
      }
      return KeyResult::kIgnored;
  }
}

// After a move: the window follows the highlight when it has gone past
// either end of what was shown (bottom, the last line shown).
void FollowHighlight(ListWindow& w, int bottom) {
  if (w.row < 1) {
    w.top = std::max(w.top - w.step, 1);
    w.row = 1;
  } else if (w.top + w.row - 1 > bottom) {
    if (w.count >= 17) {
      if (bottom != w.count) w.top += w.step;
      w.top = std::min(w.top, w.count - 15);
    } else if (w.row > bottom) {
      w.row = w.count;
    }
  }
}

}  // namespace

void ScrollList(Console& c, store::StoreState& s, PickListState& lists, ListKind kind) {
  const bool stocks = kind == ListKind::kStocks;
  const ListLines& lines = stocks ? lists.stock_lines : lists.log_lines;
  ListWindow w;
  w.count = stocks ? s.stock_count : s.log_count;
  w.span = w.count < kWindowRows ? w.count - 1 : kWindowRows - 1;
  int last_bottom = 0;
  std::string typed;
  const uint8_t highlight = c.screen.colours.highlight;
  const uint8_t plain = c.screen.colours.plain;
  CursorOff(c);

  for (;;) {
    // The lines are written again only when the window has moved.
    const int bottom = w.Bottom();
    w.step = 1;
    if (bottom != last_bottom) {
      for (int k = 0; k < kWindowRows; ++k) {
        const size_t line = size_t(w.top - 1 + k);
        if (line >= lines.size()) break;
        WriteKeep(c, kFirstRow + k, 1, lines[line]);
      }
      last_bottom = bottom;
    }
    if (w.row > kWindowRows) w.row = kWindowRows;
    if (w.row > w.count) w.row = 1;
    Paint(c, w.row + 4, 3, w.row + 4, 78, highlight);

    const int was = w.row;
    KeyResult result;
    while ((result = TakeKey(c, s, lists, stocks, w, typed)) == KeyResult::kIgnored) {
    }
    if (result == KeyResult::kLeft) return;

    // The highlight leaves its row; digits typed before the move are gone.
    typed.clear();
    Paint(c, was + 4, 3, was + 4, 78, plain);
    FollowHighlight(w, bottom);
  }
}

}  // namespace console
