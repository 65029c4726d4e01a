// The screen, keyboard and editor state of the console, as data: what the
// screen primitives, the keyboard and the field editor work on. The screen
// is 25 rows by 80 columns of code page 437 cells in memory
// (host::ScreenImage); the host behind it is filled in at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/host.h"

namespace console {

struct ColourSettings {
  int background = 1;
  int normal = 15;    // normal text colour
  int prompt = 14;    // prompt colour
  int status = 31;    // status colour (15 + 16: blinking)
  int emphasis = 15;  // emphasis colour
  uint8_t highlight = 0x71;
  uint8_t plain = 0x1F;
  int cursor_size = 7;
};

struct ScreenState {
  host::ScreenImage image;
  int foreground = 7;  // colours of the next write at the cursor
  int background = 0;
  ColourSettings colours;
  std::string window_title;  // shown by the next DrawWindow, then emptied
  int frame_kind = 0;        // selector of ShowFrame
  int task_kind = 0;         // selector of the task-in-process notice
  std::string divider_line;  // "├", 78 x "─", "┤" (code page 437)
};

struct KeyboardState {
  char last_key = 0;  // the character of the last WaitKey key, upper case; 0 for none
  bool abort = false;
  int16_t last_key_code = 0;  // character code, or minus the scan code
  // Called before a key wait that will block (no key typed ahead): a pass
  // that groups its writes while keys are waiting settles them here, so
  // nothing the user has seen recorded waits in memory while they think.
  std::function<void()> before_blocking_wait;
};

struct EditorState {
  int field_row = 1;
  int field_col = 1;
  bool tab_exit = false;
  int date_shortcut = 0;  // 0 none, 1 offered, 2 taken
  bool insert_mode = false;
  // Today's year, around which CheckDate reads two-digit years; set at
  // start-up from today's date (0 until then: read as 2026).
  int today_year = 0;
};

struct Console {
  ScreenState screen;
  KeyboardState keys;
  EditorState editor;
  host::Host host;
};

}  // namespace console
