// What the main menu remembers between calls: the menu last shown, its title
// column and the letter-search position; all start at 0 (the first call opens
// "Display").
#pragma once

namespace state {

struct MenuState {
  bool shown_before = false;
  int menu = 0;        // index of the menu last shown (0 to 6)
  int title_col = 3;   // its title column
  int letter_pos = 0;  // letter-search position in "DEOPCDQ" (1-based, 0 = none)
};

}  // namespace state
