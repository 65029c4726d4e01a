/*
 * Draws the menu bar with its pull-down lists and turns keystrokes into a choice code. MainMenu
 * holds the key loop; a MenuRun made for each call does the drawing and remembers which title and
 * item were highlighted last, so that a move repaints just what changed. Opening a menu draws its
 * box first and highlights afterwards, because the box drawing still needs the previous title's
 * position to erase its traces. The open menu, its title column and the letter search position
 * live in Program's menu state and so carry over to the next call.
 */
#include "shell/menu.h"

#include <cstring>

#include "console/keyboard.h"
#include "console/window.h"

namespace shell {

// Each row holds the title, its length, the length of the longest fixed item text and the number
// of items. The column arithmetic rests on these widths, so a changed text needs its width changed
// too. The order of rows gives the tens digit of the choice codes and must agree with
// kMenuInitials.
const MenuBar kMenus[kMenuCount] = {
    {"Display", 7, 32, 4}, {"Enter", 5, 45, 4},  {"Order Reports", 13, 19, 4}, {"Print", 5, 36, 4},
    {"Change", 6, 25, 2},  {"Delete", 6, 43, 4}, {"Quit", 4, 28, 1},
};

namespace {

// Rows follow kMenus. The null entries lie beyond a menu's item count, except the fourth of Print,
// whose text ItemText builds.
const char* const kItems[kMenuCount][4] = {
    {"Display a Main Stock File", "Display Transactions for a Stock", "Display Reports on Screen",
     "Display Documentation on Screen"},
    {"Enter a New Transaction for an Existing Stock", "Enter a New Stock",
     "Enter Permanent New Prices for all Stocks", "Enter a Hypothetical Transaction"},
    {"Portfolio Reports", "Transaction Reports", "Dividend Reports", "History Reports"},
    {"Print Complete Files for all Stocks", "Print Main Files only for all Stocks",
     "Print a Complete File for one Stock", nullptr},
    {"Change a Transaction File", "Change a Main Stock File", nullptr, nullptr},
    {"Delete an Individual Transaction File", "Delete Main & Transaction Files for a Stock",
     "Delete Multiple Transaction Files", "Erase Report File (*.RPT) from Disk"},
    {"Exit Program - Return to DOS", nullptr, nullptr, nullptr},
};

std::string Repeat(std::string_view cp437_char, int n) {
  std::string s;
  // A count of zero or less gives an empty string; the Display box relies on this, as its top edge
  // has no dashes left of the title.
  for (int i = 0; i < n; ++i) s += cp437_char;
  return s;
}

// One run of MainMenu: the drawing state of the open menu.
struct MenuRun {
  Program& p;
  console::Console& c;
  int menu = 0;       // the open menu, 0 (Display) to 6 (Quit)
  int item = 1;       // highlighted item
  int prev_item = 1;  // item highlighted before the last move
  int prev_menu = 0;  // menu whose title was highlighted last
  int prev_col = 3;   // its title column

  void Normal() { SetNormalColours(c); }

  void DrawBar() {
    const auto& col = c.screen.colours;
    ClearScreen(c);
    CursorOff(c);
    SetColours(c, col.background, col.normal);
    PrintAt(c, 25, 1,
            std::string(7, ' ') + "Use Cursor/Letter Keys To Highlight.  Hit Number/ENTER to" +
                " Select." + std::string(8, ' '));
    Normal();
    PrintAt(c, 1, 14, "TAVREL from Orlenby Software");
    DrawWindow(c, 3, 2, 3, 79, 1, col.normal);
    // Titles start two columns right of TitleColumn, leaving room for the side bar and a blank of
    // the highlighted title. The four blanks after each title match the step of title_width + 4 in
    // TitleColumn.
    MoveCursor(c, 3, 5);
    for (const auto& m : kMenus) {
      SetColours(c, col.prompt);
      WriteText(c, std::string_view(m.title, 1));
      SetColours(c, col.normal);
      WriteText(c, std::string(m.title + 1) + "    ");
    }
    PrintAt(c, 4, 1, console::Cp("└") + Repeat(console::Cp("─"), 78) + console::Cp("┘"));
  }

  void Open(int m) {
    const auto& col = c.screen.colours;
    menu = m;
    item = 1;
    // Reset along with item, since Highlight first rewrites the previous item and must not use a
    // row number from the menu just closed.
    prev_item = 1;
    DrawWindow(c, 6, 2, 12, 79, 0, col.normal);
    Normal();
    const std::string h = console::Cp("─");
    // Closes the gap that the previous title left in the bar's lower edge; prev_menu still names
    // the old menu here, as Highlight updates it later.
    PrintAt(c, 4, prev_col, Repeat(h, kMenus[prev_menu].title_width + 4));
    const int x = TitleColumn(m), b = BoxColumn(m);
    const int w = kMenus[m].title_width, l = kMenus[m].box_width;
    PrintAt(c, 4, x, std::string(size_t(w + 3), ' '));
    PrintAt(c, 5, b - 1, console::Cp("┌") + Repeat(h, x - b));
    PrintAt(c, 4, x, console::Cp("┤"));
    PrintAt(c, 4, x + w + 3, console::Cp("├"));
    // The dash count puts the corner at column b + l + 4, the same as the right edge of the item
    // rows and the bottom line. For Enter, with x 14, b 11, w 5 and l 45, that is 37 dashes and
    // column 60.
    PrintAt(c, 5, x,
            console::Cp("┘") + std::string(size_t(w + 2), ' ') + console::Cp("└") +
                Repeat(h, l - w + b - x) + console::Cp("┐"));
    const std::string v = console::Cp("│");
    for (int i = 1; i <= kMenus[m].items; ++i) {
      std::string text = ItemText(p, m, i);
      // A long printer name can exceed the box width. The padding then stays at zero, as a
      // negative count turned into size_t would be huge, and the right edge moves outwards on that
      // row.
      int pad = l - int(text.size());
      PrintAt(c, 5 + i, b - 1,
              v + std::to_string(i) + ". " + text + " " +
                  std::string(size_t(pad > 0 ? pad : 0), ' ') + v);
    }
    PrintAt(c, 6 + kMenus[m].items, b - 1, console::Cp("└") + Repeat(h, l + 4) + console::Cp("┘"));
  }

  // Moves the highlight to item n; true when the item was chosen with a digit
  // (the code is returned at once).
  bool Highlight(int n, bool by_digit) {
    const auto& col = c.screen.colours;
    const int count = kMenus[menu].items;
    // Moving past either end wraps: down from the last item gives 1, up from the first gives the
    // last.
    if (n > count) n = 1;
    if (n < 1) n = count;
    const int b = BoxColumn(menu);
    Normal();
    PrintAt(c, 5 + prev_item, b,
            std::to_string(prev_item) + ". " + ItemText(p, menu, prev_item) + " ");
    item = n;
    prev_item = n;
    Paint(c, 5 + n, b, 5 + n, b + int(ItemText(p, menu, n).size()) + 3, col.highlight);
    // The old title is restored before the new one is painted. When the move stays inside one menu
    // both are the same title, and the reverse order would wipe out its highlight.
    if (by_digit) return true;

    // The previous title without highlight, then the new one highlighted.
    const MenuBar& pm = kMenus[prev_menu];
    MoveCursor(c, 3, prev_col);
    WriteText(c, "  ");
    SetColours(c, col.prompt);
    WriteText(c, std::string_view(pm.title, 1));
    SetColours(c, col.normal);
    WriteText(c, std::string(pm.title + 1) + "  ");
    const int x = TitleColumn(menu), w = kMenus[menu].title_width;
    Paint(c, 3, x + 1, 3, x + w + 2, col.highlight);
    PrintAt(c, 3, x, console::Cp("│"));
    PrintAt(c, 3, x + w + 3, console::Cp("│"));
    PrintAt(c, 2, prev_col, console::Cp("─"));
    PrintAt(c, 2, prev_col + pm.title_width + 3, console::Cp("─"));
    PrintAt(c, 2, x, console::Cp("┬"));
    PrintAt(c, 2, x + w + 3, console::Cp("┬"));
    prev_menu = menu;
    prev_col = x;
    return false;
  }

  void OpenAndHighlight(int m) {
    Open(m);
    Highlight(1, false);
  }

  // Letter search in "DEOPCDQ" from after the last hit, then from the start.
  void LetterSearch(char letter) {
    const char* initials = kMenuInitials;
    auto find_from = [&](int pos) -> int {  // 1-based, 0 = not found
      for (int q = pos; q <= kMenuCount; ++q) {
        if (initials[q - 1] == letter) return q;
      }
      return 0;
    };
    auto& pos = p.menu.letter_pos;
    // Repeated letters step through the menus that share an initial: with the last hit at 1, D
    // finds Delete at 6, and the next D finds nothing from 7 on and starts over at Display.
    int hit = pos != 0 ? find_from(pos + 1) : 0;
    if (hit == 0) hit = find_from(1);
    if (hit == 0) return;
    pos = hit;
    // Hits count from 1, menus from 0.
    OpenAndHighlight(hit - 1);
  }
};

}  // namespace

int TitleColumn(int k) {
  int x = 3;
  // Enter starts at 3 + 7 + 4 = 14 and Order Reports at 14 + 5 + 4 = 23.
  for (int j = 0; j < k; ++j) x += kMenus[j].title_width + 4;
  return x;
}

int BoxColumn(int k) {
  const int x = TitleColumn(k), l = kMenus[k].box_width;
  // A box normally starts three columns left of its title, but one that would run off the right
  // side is moved left: Delete has x 59 and l 43, so b is 33 and the right edge falls on column
  // 80. Display would get 0 and is held at 3.
  int b = l + x > 78 ? 76 - l : x - 3;
  return b < 3 ? 3 : b;
}

std::string ItemText(const Program& p, int k, int i) {
  // Must precede the table lookup, where this entry is null. The range check after it keeps the
  // other null entries from reaching std::string.
  if (k == 3 && i == 4) return "Select Printer (Current = " + p.report.printer_name + ")";
  if (k < 0 || k >= kMenuCount || i < 1 || i > kMenus[k].items) return "";
  return kItems[k][i - 1];
}

int16_t MainMenu(Program& p) {
  MenuRun run{p, p.con};
  auto& state = p.menu;
  if (!state.shown_before) {
    state.shown_before = true;
    state.menu = 0;
    state.title_col = 3;
  }
  run.prev_menu = state.menu;
  run.prev_col = state.title_col;
  run.DrawBar();
  run.OpenAndHighlight(state.menu);

  for (;;) {
    const host::Key key = console::KeyWait(p.con);
    int16_t code = 0;
    bool chosen = false;
    switch (key.scan) {
      case host::kScanDown:
        run.Highlight(run.item + 1, false);
        break;
      case host::kScanUp:
        run.Highlight(run.item - 1, false);
        break;
      case host::kScanRight:
      case host::kScanLeft: {
        int m = run.menu + (key.scan == host::kScanRight ? 1 : -1);
        // Adding kMenuCount first keeps the remainder from going negative: left from Display gives
        // (-1 + 7) % 7 = 6, Quit.
        m = (m + kMenuCount) % kMenuCount;
        run.OpenAndHighlight(m);
        state.letter_pos = m;
        break;
      }
      default:
        if (key.ch == console::kEnter) {
          code = int16_t(10 * run.menu + run.item);
          chosen = true;
        } else if (key.ch >= '1' && key.ch <= '0' + kMenus[run.menu].items) {
          // Sets run.item, which the next line reads: 4 in the Print menu gives 10 * 3 + 4 = 34.
          run.Highlight(key.ch - '0', true);
          code = int16_t(10 * run.menu + run.item);
          chosen = true;
        } else if (key.ch == console::kEsc) {
          run.LetterSearch('Q');
        } else if ((key.ch >= 'A' && key.ch <= 'Z') || (key.ch >= 'a' && key.ch <= 'z')) {
          // Clearing bit 0x20 turns a lower-case letter into upper case, the form used in
          // kMenuInitials.
          run.LetterSearch(char(key.ch & ~0x20));
        }
    }
    // Saved after each key, so that the next call reopens this menu; the item is not saved and
    // starts at 1 again.
    state.menu = run.menu;
    state.title_col = run.prev_col;
    if (chosen) {
      p.menu_choice = code;
      return code;
    }
  }
}

}  // namespace shell
