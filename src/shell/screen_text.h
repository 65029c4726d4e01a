// Small writing helpers of the shell's screens: a text at a row and column in
// the current colours, as the screens describe their lines.
#pragma once

#include <string_view>

#include "console/screen.h"

namespace shell {

inline void PrintAt(console::Console& c, int row, int col, std::string_view text) {
  console::MoveCursor(c, row, col);
  console::WriteText(c, text);
}

}  // namespace shell
