// Pick lists. The lines are built here from the records, once, and ScrollList
// only copies 16 of them to the screen: a move through a list of thousands of
// securities costs a screen of text and no record reads.
#include "console/picklist.h"

#include <algorithm>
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

// Overwrites line from column col (from 1); what runs past column 80 is cut.
void Put(std::string& line, int col, std::string_view text) {
  if (col < 1) col = 1;
  for (size_t i = 0; i < text.size() && col - 1 + int(i) < kLineWidth; ++i)
    line[size_t(col - 1) + i] = text[i];
}

// Places text so that its last character is at column end.
void PutEndingAt(std::string& line, int end, std::string_view text) {
  Put(line, end - int(text.size()) + 1, text);
}

std::string StockListLine(int32_t number, const store::StockRecord& r) {
  std::string line(kLineWidth, ' ');
  Put(line, 4, std::to_string(number) + ".");
  Put(line, 10, r.company_name.View());
  // Each figure has the room up to a blank after the item before it.
  PutEndingAt(line, 52, FitPicture("#########.####", r.shares_owned, 52 - 36 + 1, true));
  PutEndingAt(line, 77,
              FitPicture("$$#,###,###.##", r.latest_price * r.shares_owned, 77 - 54 + 1, true));
  return line;
}

std::string LogListLine(int32_t number, const store::LogRecord& r) {
  std::string line(kLineWidth, ' ');
  Put(line, 4, std::to_string(number) + ".");
  Put(line, 10, FormatDate(r.date));
  const std::string type = IntegerText(r.type);
  Put(line, 23, type);
  // Each figure has the room up to a blank after the item before it.
  const int shares_from = 23 + int(type.size()) + 1;
  if (r.shares != 0)
    PutEndingAt(line, 38,
                FitPicture("#########.####", r.shares, size_t(38 - shares_from + 1), true));
  // A sale always shows its price, $0.00 included: a sale at no price is
  // worth seeing.
  if (r.price != 0 || r.type == store::kSell)
    PutEndingAt(line, 56, FitPicture("$$#,###,###.##", r.price, 56 - 40 + 1, true));
  const double amount = r.type == store::kCashDividend ? r.profit_or_dividend : r.basis;
  if (amount != 0) PutEndingAt(line, 74, FitPicture("$$#,###,###.##", amount, 74 - 58 + 1, true));
  return line;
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
  ShowFrame(c, 2);
  const int len = int(r.company_name.Trimmed().size());
  PrintAt(c, 12, 40 - HalfRoundedEven(len + 12), "NO LOGS FOR " + r.company_name.Str());
  PrintAt(c, 14, 29, "Hit any key to continue.");
  WaitKey(c);
}

// The log lines of the open log file, with the task-in-process notice and
// its "n OF count" counter while they are built. Each log passes through the
// current log record.
void BuildLogLines(Console& c, store::StoreState& s, PickListState& lists) {
  ShowTaskNotice(c, 101);
  PrintAt(c, 15, 40, "OF" + IntegerText(s.log_count));
  lists.log_lines.clear();
  lists.log_lines.reserve(size_t(std::max(s.log_count, 0)));
  store::LogBlockReader reader;
  store::StartLogBlocks(reader, s);
  for (int32_t n = 1; n <= s.log_count; ++n) {
    PrintAt(c, 15, 34, IntegerText(n));
    store::ReadLogBlocked(reader, n, s.current_log_record);
    lists.log_lines.push_back(LogListLine(n, s.current_log_record));
    if (n % kLogProgressStep == 0) Present(c);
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
    store::StockRecord r;
    for (int32_t n = 1; n <= s.stock_count; ++n) {
      store::ReadStock(s, n, r);
      lists.stock_lines.push_back(StockListLine(n, r));
    }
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
  ShowFrame(c, 2);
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

void ScrollList(Console& c, store::StoreState& s, PickListState& lists, ListKind kind) {
  const bool stocks = kind == ListKind::kStocks;
  const std::vector<std::string>& lines = stocks ? lists.stock_lines : lists.log_lines;
  const int n = stocks ? s.stock_count : s.log_count;          // N
  const int span = n < kWindowRows ? n - 1 : kWindowRows - 1;  // H
  int top = 1;                                                 // T
  int row = 1;  // C, the highlighted row of the window
  int last_bottom = 0;
  std::string typed;
  const uint8_t highlight = c.screen.colours.highlight;
  const uint8_t plain = c.screen.colours.plain;
  CursorOff(c);

  for (;;) {
    const int bottom = std::min(top + span, n);  // B
    int step = 1;                                // S
    if (bottom != last_bottom) {
      for (int k = 0; k < kWindowRows; ++k) {
        const size_t line = size_t(top - 1 + k);
        if (line >= lines.size()) break;
        WriteKeep(c, kFirstRow + k, 1, lines[line]);
      }
      last_bottom = bottom;
    }
    if (row > kWindowRows) row = kWindowRows;
    if (row > n) row = 1;
    Paint(c, row + 4, 3, row + 4, 78, highlight);

    const int was = row;
    for (bool moved = false; !moved;) {
      const int16_t code = KeyCode(KeyWait(c));
      c.keys.last_key_code = code;
      moved = true;
      switch (code) {
        case -host::kScanDown:
          ++row;
          break;
        case -host::kScanUp:
          --row;
          break;
        case -host::kScanPgUp:
          if (row == 1) {
            row -= 15;
            step = 15;
          } else {
            row = 1;
          }
          break;
        case -host::kScanPgDn:
          if (row < kWindowRows) {
            row = kWindowRows;
          } else {
            step = 15;
            row = std::min(row + 15, n);
          }
          break;
        case -host::kScanHome:
          top = 1;
          row = 1;
          break;
        case -host::kScanEnd:
          top = n - span;
          row = n;
          break;
        case kEsc:
          c.keys.abort = true;
          return;
        case ' ':
          if (stocks) {
            moved = false;  // no meaning in the stock list
            break;
          }
          if (lists.space_means_no_log) {
            s.current_log_number = 0;
          } else {
            c.keys.abort = true;
          }
          return;
        case kEnter: {
          const int number = typed.empty() ? 0 : std::stoi(typed);
          const int choice = number >= 1 && number <= n ? number : top + row - 1;
          (stocks ? s.current_stock_number : s.current_log_number) = choice;
          return;
        }
        default:
          moved = false;
          if (code >= '0' && code <= '9') {
            typed += char(code);
            if (typed.size() > 4) typed.clear();
          } else {
            typed.clear();
          }
          break;
      }
    }

    // After a move: the highlight leaves its row, and the window follows it
    // when it has gone past either end of what is shown.
    typed.clear();
    Paint(c, was + 4, 3, was + 4, 78, plain);
    if (row < 1) {
      top = std::max(top - step, 1);
      row = 1;
    } else if (top + row - 1 > bottom) {
      if (n >= 17) {
        if (bottom != n) top += step;
        top = std::min(top, n - 15);
      } else if (row > bottom) {
        row = n;
      }
    }
  }
}

}  // namespace console
