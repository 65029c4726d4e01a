// EditField: the single-line field editor through which every value is
// typed. It edits a text of fixed width in place at the editor's field row
// and column, in overwrite or insert mode (the only state kept between
// calls), and leaves the ending key in the last key code.
#pragma once

#include <string>

#include "console/dates.h"
#include "console/screen.h"

namespace console {

enum EditMode { kEditText = 0, kEditNumber = 1, kEditDate = 2 };

void EditField(Console& c, std::string& text, int width, int mode);

// The date check with its message: on an invalid full date, "BAD DATE" and
// "HIT A KEY" at the field (for a day after 11/08/2072, "DATES END ON" and
// "11/08/2072"), a beep and a key wait, then the message blanked. The
// month-and-day mode shows nothing.
DateCheck CheckDate(Console& c, std::string_view text, DateMode mode = DateMode::kFullDate);

}  // namespace console
