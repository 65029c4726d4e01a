// The real terminal, on ncursesw: paints the screen memory (code page 437
// through Unicode, 16 foreground and 8 background colours with blink, or the
// monochrome rendering), shows the cursor in its two shapes, reads keys as
// (character, scan code) with ESC at once, beeps, repaints on a resize and
// asks for a larger window below 80 x 25. The terminal is restored on every
// way out (StopTerminal is registered with AtShutdown).
#pragma once

#include <string>

#include "host/host.h"

namespace host {

// True when standard input and output are both terminals.
bool HaveTerminal();
// Takes over the terminal and fills h; false (with the reason in error) when
// it cannot. h.colour is false when the terminal has no colours or NO_COLOR
// is set.
bool StartTerminal(Host& h, std::string& error);
// Gives the terminal back as it was; harmless when not started.
void StopTerminal();

}  // namespace host
