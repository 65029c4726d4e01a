// What the program asks of the machine it runs on: a screen image to show
// (80 x 25 cells of a code page 437 byte and an attribute, like video memory),
// keys as (character, scan code) pairs, a beep and whether colours exist.
// The Host is a plain struct of functions filled at start-up by the terminal
// (host/terminal.h), by the keystroke script (host/script.h) or by a test.
#pragma once

#include <cstdint>
#include <functional>

namespace host {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

// One character cell: a code page 437 byte and an attribute (background * 16
// + foreground, bit 7 = blinking foreground).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 2);

struct ScreenImage {
  Cell cells[kRows][kCols];  // [row - 1][column - 1]
  int cursor_row = 1;        // 1-based
  int cursor_col = 1;
  bool cursor_visible = true;
  int cursor_top = 6;  // scan lines of the cursor shape (0 top .. 7 or 13 bottom)
  int cursor_bottom = 7;
};

// A key: its character (0 for keys without one) and its PC scan code.
struct Key {
  uint8_t ch = 0;
  uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

// PC scan codes of the keys without a character.
enum Scan : uint8_t {
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
};

struct Host {
  // Shows the screen, then blocks until a key is typed and takes it.
  std::function<Key(const ScreenImage&)> wait_key;
  // The key look: the first waiting key without taking it; false when none.
  // May show the screen (throttled), so long runs show their progress.
  std::function<bool(const ScreenImage&, Key&)> peek_key;
  // Removes every key already typed (a keystroke script keeps its keys).
  std::function<void()> flush_keys;
  // Shows the screen now (each growth step of a growing window).
  std::function<void(const ScreenImage&)> present;
  std::function<void()> beep;
  bool colour = true;  // false: the monochrome colour set is used
};

}  // namespace host
