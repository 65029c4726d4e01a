#include "shell/main_loop.h"

#include "console/keyboard.h"
#include "console/window.h"
#include "shell/menu.h"

namespace shell {
namespace {

void CantDoThatYet(Program& p) {
  auto& c = p.con;
  DrawWindow(c, 14, 15, 15, 66, 2, -c.screen.colours.normal);
  SetNormalColours(c);
  PrintAt(c, 14, 16, "YOU CAN'T DO THAT YET.  YOU CAN ENTER A NEW STOCK,");
  PrintAt(c, 15, 16, "READ THE DOCUMENTATION, SELECT A PRINTER, OR QUIT.");
  PrintAt(c, 20, 29, "Hit any key to continue.");
  Beep(c);
  WaitKey(c);
}

// A choice whose screens this version does not have yet.
void NotAvailable(Program& p) {
  auto& c = p.con;
  DrawWindow(c, 14, 15, 15, 66, 2, -c.screen.colours.normal);
  SetNormalColours(c);
  PrintAt(c, 14, 17, "THAT CHOICE IS NOT AVAILABLE IN THIS VERSION.");
  PrintAt(c, 15, 17, "Hit any key to continue.");
  WaitKey(c);
}

}  // namespace

bool WorksWithoutStocks(int choice) {
  return choice == 12 || choice == 61 || choice == 34 || choice == 4;
}

void RunMainLoop(Program& p) {
  for (;;) {
    FlushKeys(p.con);
    const int choice = MainMenu(p);
    p.con.editor.date_shortcut = 0;
    if (p.store.stock_count == 0 && !WorksWithoutStocks(choice)) {
      CantDoThatYet(p);
      continue;
    }
    switch (choice) {
      case 61:
        return;
      default:
        NotAvailable(p);
        break;
    }
  }
}

}  // namespace shell
