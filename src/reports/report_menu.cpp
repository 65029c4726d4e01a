/*
 * Runs the highlighted-bar menu of a report family and draws the date or company sort prompt. A
 * small table gives each family its title, item count and position, while the item texts come from
 * the program's shared tables. The menu keeps control until an item is chosen or ESCAPE is hit,
 * and hands its result back through the program state; the sort prompt only draws and leaves the
 * key to its caller.
 */
#include "reports/report_menu.h"

#include <string>

#include "console/keyboard.h"
#include "console/window.h"
#include "program.h"

namespace reports {

namespace {

using console::Console;

struct ReportMenu {
  int first_item;
  const char* family;  // the panel title is this + " REPORT MENU"
  int items;
  int column_base;
  int row_offset;
};

// The first items follow from the counts: 1 + 6 = 7, 7 + 5 = 12, 12 + 5 = 17. A changed count
// shifts every later family and the shared text table with it.
constexpr ReportMenu kReportMenus[] = {
    {1, "PORTFOLIO", 6, 3, 1},
    {7, "TRANSACTION", 5, 6, 1},
    {12, "DIVIDEND", 5, 4, 1},
    {17, "CAPITAL TRANSACTION HISTORY", 2, 6, 0},
};

const ReportMenu* FindMenu(int first_item) {
  for (const ReportMenu& m : kReportMenus) {
    if (m.first_item == first_item) return &m;
  }
  return nullptr;
}

}  // namespace

void ShowReportMenu(Program& p, int first_item) {
  Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  // Cleared first, so that an ESCAPE from an earlier screen is not taken for an answer to this
  // menu.
  c.keys.abort = false;
  const ReportMenu* menu = FindMenu(first_item);
  if (menu == nullptr) {
    c.keys.abort = true;
    return;
  }
  // Items stand on every second row: with offset 1 they start at row 7 and a sixth lands on 17,
  // above the key help on row 19.
  auto row_of = [&](int n) { return 2 * n - menu->row_offset + 6; };
  auto text_of = [&](int n) -> const std::string& {
    return p.tables.report_menu[size_t(menu->first_item + n - 1)];
  };
  // The bar covers the item's text and one blank cell on each side.
  auto paint_bar = [&](int n, uint8_t attr) {
    // The number, full stop and two blanks take four cells from column_base + 15, so the text
    // starts at + 19 and the bar one cell before it.
    const int left = menu->column_base + 18;
    const int right = menu->column_base + 19 + int(text_of(n).size());
    console::Paint(c, row_of(n), left, row_of(n), right, attr);
  };

  console::ClearScreen(c);
  c.screen.window_title = std::string(menu->family) + " REPORT MENU";
  console::ShowFrame(c, console::kWarningFrame);
  console::SetColours(c, col.prompt);
  console::PrintAt(c, 19, 17, "Use cursor keys to highlight and then hit ENTER.");
  console::PrintAt(c, 23, 32, "Hit ESCAPE to ABORT");
  console::SetNormalColours(c);
  for (int n = 1; n <= menu->items; ++n) {
    console::PrintAt(c, row_of(n), menu->column_base + 15, std::to_string(n) + ".  " + text_of(n));
  }

  int cursor = 1;
  for (;;) {
    paint_bar(cursor, col.highlight);
    const int16_t code = console::KeyCode(console::KeyWait(c));
    // An item's number chooses it at once, as on the main menu.
    const bool digit = code >= '1' && code < '1' + menu->items;
    if (code == console::kEnter || digit) {
      p.menu_choice = int16_t(digit ? code - '0' : cursor);
      console::ClearScreen(c);
      return;
    }
    if (code == console::kEsc) {
      c.keys.abort = true;
      return;
    }
    if (code == -host::kScanDown) {
      // The old bar is removed before the cursor moves; afterwards its row and width would be
      // those of another item.
      paint_bar(cursor, col.plain);
      // Wraps from the last item to the first, as the up key does the other way.
      cursor = cursor == menu->items ? 1 : cursor + 1;
    } else if (code == -host::kScanUp) {
      paint_bar(cursor, col.plain);
      cursor = cursor == 1 ? menu->items : cursor - 1;
    }
  }
}

void ShowSortPrompt(Program& p) {
  Console& c = p.con;
  const console::ColourSettings& col = c.screen.colours;
  // Drawn before the text, which lands on rows 19 and 21, the window's own top and bottom rows.
  console::DrawWindow(c, 19, 13, 21, 68, 1, col.normal);
  console::CursorOff(c);
  console::SetColours(c, col.prompt);
  console::PrintAt(c, 17, 26, "Select a sort for the report");
  console::SetNormalColours(c);
  console::PrintAt(c, 19, 16, "The report can be printed in date or company order.");
  console::PrintAt(c, 21, 16, "Hit ENTER for DATE.  Hit any other key for COMPANY.");
}

}  // namespace reports
