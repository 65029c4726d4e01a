// The real terminal, on ncursesw: paints the screen memory (code page 437
// through Unicode, 16 foreground and 8 background colours with blink, or the
// monochrome rendering), shows the cursor in its two shapes, reads the bytes
// of the keys and decodes them (host/keys.h) to (character, scan code), a
// lone ESC after a short wait, beeps, repaints on a resize and asks for a
// larger window below 80 x 25. The terminal is restored on every
// way out (StopTerminal is registered with AtShutdown).
#pragma once

#include <string>

#include "host/host.h"

namespace host {

// True when standard input and output are both terminals.
bool HaveTerminal();
// Takes over the terminal and fills h; false (with the reason in error) when
// it cannot (also for a terminal that cannot place the cursor, such as
// TERM=dumb). h.colour is false when the terminal has no colours or NO_COLOR
// is set and not empty.
bool StartTerminal(Host& h, std::string& error);
// Gives the terminal back as it was; harmless when not started.
void StopTerminal();

}  // namespace host
