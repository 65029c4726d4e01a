/*
 * Edits a path through a code page 437 copy cut to the field's width; the caller's string is
 * replaced only when the trimmed result differs from the trimmed copy first shown.
 */
#include "dialogs/path_field.h"

#include "console/edit.h"
#include "console/text.h"
#include "host/cp437.h"

namespace dialogs {

std::string ShownPath(const std::string& spec, int width) {
  return host::Utf8ToCp437(spec).substr(0, size_t(width < 0 ? 0 : width));
}

void EditPath(console::Console& c, std::string& spec, int width) {
  std::string shown = ShownPath(spec, width);
  console::TrimTrailing(shown);
  std::string text = shown;
  for (;;) {
    console::EditField(c, text, width, console::kEditText);
    console::TrimTrailing(text);
    if (c.keys.abort || c.keys.last_key_code == 13) break;
  }
  if (text != shown) spec = text;
}

}  // namespace dialogs
