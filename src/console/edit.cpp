// EditField: one fixed-width field edited in place. The text is always
// exactly width characters while it is edited; the cursor position p runs
// from 1 to width + 1 (one past the end after the last position is typed).
// Also the date check with its "BAD DATE" message at the field.
#include "console/edit.h"

#include <algorithm>
#include <string_view>

#include "console/keyboard.h"
#include "console/text.h"

namespace console {

namespace {

// Insert mode shows a large cursor, overwrite mode a thin one.
void ShowCursorShape(Console& c) {
  const int size = c.screen.colours.cursor_size;
  if (c.editor.insert_mode)
    CursorShape(c, size / 2, size);
  else
    CursorShape(c, size - 1, size);
}

// Whether a typed character may go into a field of the mode at position p.
bool Accepts(int mode, char ch, int p) {
  if (mode == kEditDate) return std::string_view("0123456789/").find(ch) != std::string_view::npos;
  if (mode == kEditNumber) {
    if (std::string_view("0123456789.-").find(ch) == std::string_view::npos) return false;
    return ch != '-' || p == 1;
  }
  return true;
}

// A typed character at position p of the field: refused when the mode does
// not accept it there or the field is full (a beep), else written over the
// text or, in insert mode, pushed in. In a date field that offers the
// previous date, "/" first asks for that date (true: the field ends) and any
// other character withdraws the offer. Rewrites the field when it changes.
bool TypeCharacter(Console& c, std::string& text, int width, int mode, char ch, int& p) {
  EditorState& e = c.editor;
  if (mode == kEditDate && e.date_shortcut == 1 && p == 1) {
    if (ch == '/') {
      // The offered date is asked for: the caller fills it in.
      e.date_shortcut = 2;
      return true;
    }
    // Typing a date of one's own withdraws the offer and its hint.
    MoveCursor(c, 4, 58);
    BlankColumns(c, 58, 79);
    e.date_shortcut = 0;
  }
  if (!Accepts(mode, ch, p)) return false;
  if (p > width) {
    Beep(c);
    return false;
  }
  if (e.insert_mode) {
    text.insert(static_cast<size_t>(p - 1), 1, ' ');
    text.pop_back();
  }
  text[static_cast<size_t>(p - 1)] = ch;
  MoveCursor(c, e.field_row, e.field_col);
  WriteText(c, text);
  ++p;
  return false;
}

}  // namespace

void EditField(Console& c, std::string& text, int width, int mode) {
  EditorState& e = c.editor;
  if (width < 0) width = 0;
  text.resize(static_cast<size_t>(width), ' ');

  auto rewrite = [&] {
    MoveCursor(c, e.field_row, e.field_col);
    WriteText(c, text);
  };

  CursorOn(c);
  ShowCursorShape(c);
  SetColours(c, c.screen.colours.background, c.screen.colours.emphasis);
  rewrite();
  int p = 1;
  c.keys.abort = false;

  for (bool done = false; !done;) {
    MoveCursor(c, e.field_row, e.field_col + p - 1);
    const int16_t code = KeyCode(KeyWait(c));
    c.keys.last_key_code = code;
    switch (code) {
      case kBackspace:
        if (p >= 2) {
          --p;
          text.erase(static_cast<size_t>(p - 1), 1);
          text += ' ';
          rewrite();
        }
        break;
      case kKeyTab:
        done = e.tab_exit;
        break;
      case kEnter:
      case kKeyUp:
      case kKeyDown:
        TrimTrailing(text);
        done = true;
        break;
      case kEsc:  // the text keeps what was typed
        c.keys.abort = true;
        done = true;
        break;
      case -host::kScanHome:
        p = 1;
        break;
      case -host::kScanLeft:
        if (p > 1) --p;
        break;
      case -host::kScanRight:
        p = std::max(1, std::min(p + 1, width));
        break;
      case -host::kScanEnd: {
        std::string trimmed = text;
        TrimTrailing(trimmed);
        p = static_cast<int>(trimmed.size()) + 1;
        break;
      }
      case -host::kScanIns:
        e.insert_mode = !e.insert_mode;
        ShowCursorShape(c);
        break;
      case -host::kScanDel:
        if (p <= width) {
          text.erase(static_cast<size_t>(p - 1), 1);
          text += ' ';
          rewrite();
        }
        break;
      default:
        if (code >= 32 && code <= 126) done = TypeCharacter(c, text, width, mode, char(code), p);
        break;  // any other key is ignored
    }
  }
  SetNormalColours(c);
}

DateCheck CheckDate(Console& c, std::string_view text, DateMode mode) {
  DateCheck result = console::CheckDate(text, mode, c.editor.today_year);
  if (result.valid || mode != DateMode::kFullDate) return result;

  // A day after the last one the files hold is no typing error: say why it
  // is refused, in the same two rows as "BAD DATE" and "HIT A KEY".
  const std::string_view first = result.after_last_date ? "DATES END ON" : "BAD DATE";
  const std::string_view second = result.after_last_date ? kLastDateText : "HIT A KEY";
  const int row = c.editor.field_row, col = c.editor.field_col;
  const ColourSettings& colours = c.screen.colours;
  SetColours(c, colours.status, colours.background);
  CursorOff(c);
  MoveCursor(c, row, col);
  WriteText(c, first);
  Beep(c);
  MoveCursor(c, row + 1, col);
  WriteText(c, second);
  WaitKey(c);
  SetNormalColours(c);
  MoveCursor(c, row, col);
  BlankColumns(c, col, col + int(first.size()) - 1);
  MoveCursor(c, row + 1, col);
  BlankColumns(c, col, col + int(second.size()) - 1);
  return result;
}

}  // namespace console
