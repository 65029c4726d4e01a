// The primitive screen operations on the screen memory. Every write is
// clipped to the 25 x 80 cells: a write at the cursor runs on into the next
// row after column 80 and stops at the bottom-right cell (the screen never
// scrolls); writes at a given cell stop at the end of their row.
#include "console/screen.h"

#include <algorithm>

#include "host/cp437.h"

namespace console {

namespace {

bool OnScreen(int row, int col) {
  return row >= 1 && row <= host::kRows && col >= 1 && col <= host::kCols;
}

// Row and column count from 1 and are not checked here, so a caller must clamp them or ask
// OnScreen first.
host::Cell& CellAt(Console& c, int row, int col) {
  return c.screen.image.cells[row - 1][col - 1];
}

uint8_t CurrentAttribute(const Console& c) {
  return Attribute(c.screen.foreground, c.screen.background);
}

int ClampRow(int row) {
  return std::clamp(row, 1, host::kRows);
}
int ClampCol(int col) {
  return std::clamp(col, 1, host::kCols);
}

}  // namespace

// The values are matched to ColourSettings by position, here and in MonochromeSet, so a change in
// the order of its fields must be made in both.
ColourSettings ColourSet() {
  return ColourSettings{1, 15, 14, 31, 15, 0x71, 0x1F, 7};
}

ColourSettings MonochromeSet() {
  return ColourSettings{0, 7, 15, 31, 15, 0x70, 0x07, 12};
}

// A foreground of 16 or more keeps its low four bits and sets the top bit: foreground 31 on
// background 1 gives 0x80 | 0x10 | 0x0F = 0x9F.
uint8_t Attribute(int foreground, int background) {
  return static_cast<uint8_t>((foreground >= 16 ? 0x80 : 0) | (background & 7) << 4 |
                              (foreground & 15));
}

// A cell holds one byte, so text with characters such as ↑ has to pass through here first; its
// three UTF-8 bytes would otherwise fill three cells.
std::string Cp(std::string_view utf8) {
  return host::Utf8ToCp437(utf8);
}

// The blanks take the colours in force at the call, so colours meant for the whole screen must be
// set before it.
void ClearScreen(Console& c) {
  const host::Cell blank{' ', CurrentAttribute(c)};
  for (auto& row : c.screen.image.cells) std::fill(std::begin(row), std::end(row), blank);
  c.screen.image.cursor_row = 1;
  c.screen.image.cursor_col = 1;
}

void SetColours(Console& c, int foreground) {
  c.screen.foreground = foreground;
}

void SetColours(Console& c, int foreground, int background) {
  c.screen.foreground = foreground;
  c.screen.background = background;
}

void SetNormalColours(Console& c) {
  SetColours(c, c.screen.colours.normal, c.screen.colours.background);
}

// Out-of-range positions are pulled to the nearest edge: row 0, column 95 becomes row 1, column
// 80. WriteText relies on this, as it indexes the cursor's cell unchecked.
void MoveCursor(Console& c, int row, int col) {
  c.screen.image.cursor_row = ClampRow(row);
  c.screen.image.cursor_col = ClampCol(col);
}

void CursorOn(Console& c) {
  c.screen.image.cursor_visible = true;
}
void CursorOff(Console& c) {
  c.screen.image.cursor_visible = false;
}

void CursorShape(Console& c, int top, int bottom) {
  c.screen.image.cursor_top = top;
  c.screen.image.cursor_bottom = bottom;
}

void WriteText(Console& c, std::string_view text) {
  auto& img = c.screen.image;
  const uint8_t attr = CurrentAttribute(c);
  for (char ch : text) {
    CellAt(c, img.cursor_row, img.cursor_col) = host::Cell{static_cast<uint8_t>(ch), attr};
    if (img.cursor_col < host::kCols) {
      ++img.cursor_col;
    } else if (img.cursor_row < host::kRows) {
      img.cursor_col = 1;
      ++img.cursor_row;
    } else {
      break;  // the bottom-right cell: the screen does not scroll
    }
  }
}

void PrintAt(Console& c, int row, int col, std::string_view text) {
  MoveCursor(c, row, col);
  WriteText(c, text);
}

// Leaves the normal colours set afterwards, not those in force before the call.
void PrintIn(Console& c, int colour, int row, int col, std::string_view text) {
  SetColours(c, colour, c.screen.colours.background);
  PrintAt(c, row, col, text);
  SetNormalColours(c);
}

void WriteInRow(Console& c, int row, int col, std::string_view text) {
  WriteAt(c, row, col, text, Attribute(c.screen.foreground, c.screen.background));
}

void WriteLine(Console& c, std::string_view text) {
  WriteText(c, text);
  // On the last row the clamp keeps the cursor there, at column 1, so the next line overwrites
  // this one.
  MoveCursor(c, c.screen.image.cursor_row + 1, 1);
}

void WriteAt(Console& c, int row, int col, std::string_view text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int x = col + static_cast<int>(i);
    if (x > host::kCols) break;
    // Characters left of column 1 are skipped, not shifted: "ABCD" at column -1 shows "CD" in
    // columns 1 and 2. The cursor stays where it was.
    if (OnScreen(row, x)) CellAt(c, row, x) = host::Cell{static_cast<uint8_t>(text[i]), attr};
  }
}

// Changes characters only, so colours laid down by Paint survive when ScrollList rewrites its
// rows.
void WriteKeep(Console& c, int row, int col, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const int x = col + static_cast<int>(i);
    if (x > host::kCols) break;
    if (OnScreen(row, x)) CellAt(c, row, x).ch = static_cast<uint8_t>(text[i]);
  }
}

// Both corners are included, and a rectangle whose second corner lies before its first paints
// nothing.
void Paint(Console& c, int row1, int col1, int row2, int col2, uint8_t attr) {
  for (int r = std::max(row1, 1); r <= std::min(row2, host::kRows); ++r)
    for (int x = std::max(col1, 1); x <= std::min(col2, host::kCols); ++x)
      CellAt(c, r, x).attr = attr;
}

void BlankColumns(Console& c, int from, int to) {
  const int row = c.screen.image.cursor_row;
  for (int x = std::max(from, 1); x <= std::min(to, host::kCols); ++x) CellAt(c, row, x).ch = ' ';
}

// The clipped corners are stored, not the requested ones, because RestoreRect walks them in the
// same row-by-row order to pair each cell with its place.
SavedRect SaveRect(const Console& c, int row1, int col1, int row2, int col2) {
  SavedRect saved;
  saved.row1 = std::max(row1, 1);
  saved.col1 = std::max(col1, 1);
  saved.row2 = std::min(row2, host::kRows);
  saved.col2 = std::min(col2, host::kCols);
  for (int r = saved.row1; r <= saved.row2; ++r)
    for (int x = saved.col1; x <= saved.col2; ++x)
      saved.cells.push_back(c.screen.image.cells[r - 1][x - 1]);
  return saved;
}

void RestoreRect(Console& c, const SavedRect& saved) {
  size_t i = 0;
  for (int r = saved.row1; r <= saved.row2; ++r)
    for (int x = saved.col1; x <= saved.col2; ++x) {
      if (i >= saved.cells.size()) return;
      if (OnScreen(r, x)) CellAt(c, r, x) = saved.cells[i];
      // Advances for a skipped cell too, or every later cell would land in the wrong place.
      ++i;
    }
}

bool IsColourScreen(const Console& c) {
  return c.host.colour;
}

void Beep(Console& c) {
  if (c.host.beep) c.host.beep();
}

// The result is UTF-8, so it can be longer than 80 bytes when the row holds line-drawing
// characters.
std::string RowText(const Console& c, int row) {
  if (row < 1 || row > host::kRows) return std::string();
  std::string bytes;
  for (const host::Cell& cell : c.screen.image.cells[row - 1]) bytes += static_cast<char>(cell.ch);
  return host::Cp437ToUtf8(bytes);
}

}  // namespace console
