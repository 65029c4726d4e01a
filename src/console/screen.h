// The primitive screen operations on the console's state (console_state.h):
// 25 rows by 80 columns of code page 437 cells in memory
// (host::ScreenImage). Rows and columns count from 1, and
// every primitive clips to the screen, so no call can write outside it.
// Texts handed to the screen are code page 437 bytes; Cp() turns a UTF-8
// literal (box-drawing characters and all) into them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_state.h"
#include "host/host.h"

namespace console {

ColourSettings ColourSet();      // for colour screens
ColourSettings MonochromeSet();  // for monochrome screens and the BW switch

// Attribute byte of a foreground (0..31, 16 and up blinking) on a background.
uint8_t Attribute(int foreground, int background);

// UTF-8 text to code page 437 bytes (characters without one become "?").
std::string Cp(std::string_view utf8);

void ClearScreen(Console& c);
void SetColours(Console& c, int foreground);
void SetColours(Console& c, int foreground, int background);
void SetNormalColours(Console& c);  // normal text colour on the background colour
void MoveCursor(Console& c, int row, int col);
void CursorOn(Console& c);
void CursorOff(Console& c);
void CursorShape(Console& c, int top, int bottom);
// At the cursor in the current colours, moving the cursor.
void WriteText(Console& c, std::string_view text);
// MoveCursor, then WriteText: a text at (row, column) in the current colours.
void PrintAt(Console& c, int row, int col, std::string_view text);
// PrintAt in a foreground colour on the background colour, then back to the
// normal colours.
void PrintIn(Console& c, int colour, int row, int col, std::string_view text);
// A text at (row, column) in the current colours, cut at the end of the row
// (a figure too wide never runs on into the next row); the cursor stays.
void WriteInRow(Console& c, int row, int col, std::string_view text);
// WriteText, then the cursor to column 1 of the next row.
void WriteLine(Console& c, std::string_view text);
// Straight into the screen with the attribute; the cursor does not move.
void WriteAt(Console& c, int row, int col, std::string_view text, uint8_t attr);
// Replaces the characters and keeps each cell's attribute.
void WriteKeep(Console& c, int row, int col, std::string_view text);
void Paint(Console& c, int row1, int col1, int row2, int col2, uint8_t attr);
// On the cursor's row, columns from..to become spaces, colours kept.
void BlankColumns(Console& c, int from, int to);

struct SavedRect {
  int row1 = 1, col1 = 1, row2 = 0, col2 = 0;
  std::vector<host::Cell> cells;
};
SavedRect SaveRect(const Console& c, int row1, int col1, int row2, int col2);
void RestoreRect(Console& c, const SavedRect& saved);

bool IsColourScreen(const Console& c);
void Beep(Console& c);

// The text of a screen row (1..25) as UTF-8, trailing spaces kept.
std::string RowText(const Console& c, int row);

}  // namespace console
