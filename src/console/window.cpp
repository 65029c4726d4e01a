// Module WINDOW: framed boxes drawn straight into the screen memory. A
// growing box opens from its centre, three columns and one row a side per
// step, and each step is shown at once so the user sees it open.
#include "console/window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "console/keyboard.h"

namespace console {

namespace {

// The frame characters of one style in code page 437.
struct FrameChars {
  char top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
};

FrameChars FrameOf(int style) {
  switch (style) {
    case 1:  // ┌─┐ │ └─┘
      return {'\xDA', '\xC4', '\xBF', '\xB3', '\xC0', '\xD9'};
    case 2:  // ╔═╗ ║ ╚═╝
      return {'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC'};
    case 3:  // ╓─╖ ║ ╙─╜
      return {'\xD6', '\xC4', '\xB7', '\xBA', '\xD3', '\xBD'};
    case 4:  // ╒═╕ │ ╘═╛
      return {'\xD5', '\xCD', '\xB8', '\xB3', '\xD4', '\xBE'};
    default:  // style 0, and any style outside 0 to 4: a blank box
      return {' ', ' ', ' ', ' ', ' ', ' '};
  }
}

// Draws one rectangle: the interior rows top..bottom, columns left..right,
// with its frame around it and the window title in the top line if it fits.
void DrawRectangle(Console& c, int top, int left, int bottom, int right, const FrameChars& f,
                   uint8_t attr) {
  const int r = std::max(right - left + 1, 0);
  std::string top_line = f.top_left + std::string(size_t(r), f.horizontal) + f.top_right;
  const std::string middle_line = f.vertical + std::string(size_t(r), ' ') + f.vertical;
  const std::string bottom_line =
      f.bottom_left + std::string(size_t(r), f.horizontal) + f.bottom_right;
  const std::string& title = c.screen.window_title;
  if (!title.empty() && static_cast<int>(title.size()) <= (r + 2) - 5)
    top_line.replace(1, title.size() + 2, "[" + title + "]");
  WriteAt(c, top - 1, left - 1, top_line, attr);
  for (int row = top; row <= bottom; ++row) WriteAt(c, row, left - 1, middle_line, attr);
  WriteAt(c, bottom + 1, left - 1, bottom_line, attr);
}

}  // namespace

void DrawWindow(Console& c, int top, int left, int bottom, int right, int style, int colour) {
  CursorOff(c);
  const bool grow = colour < 0;
  colour = std::abs(colour);
  const FrameChars f = FrameOf(style);
  const uint8_t attr = Attribute(colour, c.screen.colours.background);

  if (!grow) {
    DrawRectangle(c, top, left, bottom, right, f, attr);
  } else {
    const int h = (right - left + 1) / 2;
    const int v = (bottom - top + 1) / 2;
    int cur_left = left + h, cur_right = right - h;
    int cur_top = top + v, cur_bottom = bottom - v;
    // Every step is drawn, the first one too, so a box that starts at its
    // full size is still drawn once.
    for (;;) {
      const int was_left = cur_left, was_right = cur_right;
      const int was_top = cur_top, was_bottom = cur_bottom;
      if (left < cur_left) cur_left = std::max(cur_left - 3, left);
      if (cur_right < right) cur_right = std::min(cur_right + 3, right);
      if (top < cur_top) --cur_top;
      if (cur_bottom < bottom) ++cur_bottom;
      const bool at_target =
          cur_left == left && cur_right == right && cur_top == top && cur_bottom == bottom;
      if (!at_target && cur_left == was_left && cur_right == was_right && cur_top == was_top &&
          cur_bottom == was_bottom) {
        // An upside-down rectangle never reaches its target: draw it as given.
        DrawRectangle(c, top, left, bottom, right, f, attr);
        Present(c);
        break;
      }
      DrawRectangle(c, cur_top, cur_left, cur_bottom, cur_right, f, attr);
      Present(c);
      if (at_target) break;
    }
  }
  c.screen.window_title.clear();
}

void ShowFrame(Console& c, int kind) {
  c.screen.frame_kind = kind;
  const ColourSettings& col = c.screen.colours;
  switch (kind) {
    case kFullScreenFrame:
      DrawWindow(c, 2, 2, 24, 79, 1, col.normal);
      break;
    case kWarningFrame:
      DrawWindow(c, 5, 5, 20, 76, 1, Growing(col.emphasis));
      break;
    case kSecondWarningFrame:
      if (c.screen.window_title.empty()) c.screen.window_title = "SECOND WARNING";
      DrawWindow(c, 7, 10, 18, 71, 2, Growing(col.emphasis));
      break;
    case kFinalWarningFrame:
      c.screen.window_title = "FINAL WARNING";
      DrawWindow(c, 9, 15, 16, 66, 2, Growing(col.status));
      break;
    default:
      break;
  }
}

void ShowBanner(Console& c) {
  ClearScreen(c);
  for (int a = 0; a <= 5; ++a)
    DrawWindow(c, 4 + a, 5 + 2 * a, 14 - a, 75 - 2 * a, 1, c.screen.colours.emphasis);
  SetColours(c, c.screen.colours.prompt);
  MoveCursor(c, 9, 25);
  WriteText(c, "TAVREL");
}

void ShowTaskNotice(Console& c, int kind) {
  c.screen.task_kind = kind;
  const ColourSettings& col = c.screen.colours;
  if (kind == kTaskInProcess || kind == kTaskInProcessPrinting) {
    ShowFrame(c, kFullScreenFrame);
    DrawWindow(c, 12, 24, 12, 55, 2, Growing(col.normal));
    SetNormalColours(c);
    MoveCursor(c, 12, 25);
    WriteText(c, "TASK IN PROCESS.  PLEASE WAIT.");
    if (kind == kTaskInProcessPrinting) {
      SetColours(c, col.prompt);
      MoveCursor(c, 17, 26);
      WriteText(c, "Hit ESCAPE to ABORT");
      WriteText(c, " printing.");
      MoveCursor(c, 18, 19);
      WriteText(c, "Be patient.  It can take a minute to stop.");
      SetNormalColours(c);
    }
  } else if (kind < 0) {
    DrawWindow(c, 23, 17, 23, 61, 2, col.emphasis);
    SetColours(c, col.emphasis);
    MoveCursor(c, 23, 18);
    WriteText(c, "NO DELETION MADE.  ");
    WriteText(c, "Hit any key to continue.");
    SetNormalColours(c);
    Beep(c);
    WaitKey(c);
  }
}

std::string MakeDividerLine() {
  return '\xC3' + std::string(78, '\xC4') + '\xB4';
}

}  // namespace console
