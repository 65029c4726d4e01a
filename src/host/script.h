// The keystroke script (TAVREL_KEYS=FILE): keys come from a file instead of
// the keyboard and nothing is drawn to the terminal. A script is a sequence
// of key names in any case (ENTER ESC TAB UP DOWN LEFT RIGHT HOME END PGUP
// PGDN INS DEL BKSP SPACE) and quoted texts typed as they stand ("Y",
// "C:\REPORT.RPT"; \" and \\ type a quote and a backslash; UTF-8 characters
// become their code page 437 bytes; a text ends on its line), separated by
// blanks. A key or a text followed by *N is typed N times (DOWN*3, "-"*20).
// "#" starts a comment to the end of the line. When the keys run out before
// the program ends, it closes its files and exits with status 3.
// TAVREL_SCREEN=FILE writes the last screen shown as 25 lines of UTF-8 text
// when the program ends, whichever way it ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

inline constexpr int kScriptExhaustedStatus = 3;

// The keys of a script text; false with a message naming the line on error.
bool ParseKeyScript(std::string_view text, std::vector<Key>& keys, std::string& error);
// Fills h to take its keys from `keys`; colour is reported as available.
void StartScript(Host& h, std::vector<Key> keys);
// Remembers the file for the screen dump; every screen shown through h (its
// wait_key, peek_key and present) becomes the last screen.
void EnableScreenDump(Host& h, const std::string& path);
// The 25 rows of an image as UTF-8 lines (trailing spaces removed), "\n" after each.
std::string ScreenText(const ScreenImage& image);

}  // namespace host
