// The main menu: a bar of seven menus with pull-down lists. MainMenu returns
// the choice code 10 x menu index + item number; it never returns without a
// choice (ESCAPE only opens "Quit"). The menu last shown is opened again on
// the next call.
#pragma once

#include <string>

#include "program.h"

namespace shell {

inline constexpr int kMenuCount = 7;

struct MenuBar {
  const char* title;
  int title_width;
  int box_width;
  int items;
};
extern const MenuBar kMenus[kMenuCount];
inline constexpr const char* kMenuInitials = "DEOPCDQ";

// Title column X(k) and left column B(k) of the pull-down text of menu k.
int TitleColumn(int k);
int BoxColumn(int k);
// The text of item i (1-based) of menu k; item 34 names the current printer.
std::string ItemText(const Program& p, int k, int i);

int16_t MainMenu(Program& p);

}  // namespace shell
