// The keyboard: the key wait, the key look, emptying the typed-ahead keys,
// and WaitKey, which keeps the last key (upper case) and the abort flag.
// Every wait shows the screen first (the host paints the screen memory).
#pragma once

#include "console/screen.h"

namespace console {

inline constexpr uint8_t kEsc = 27;
inline constexpr uint8_t kEnter = 13;
// Key codes (KeyCode) of the keys the forms move by.
inline constexpr int16_t kBackspace = 8;
inline constexpr int16_t kKeyTab = 9;
inline constexpr int16_t kKeyUp = -host::kScanUp;
inline constexpr int16_t kKeyDown = -host::kScanDown;

host::Key KeyWait(Console& c);
// The first waiting key's character (0 for a key without one), not taken.
bool KeyLook(Console& c, uint8_t& ch);
void FlushKeys(Console& c);
// Waits for a key; last key = its character in upper case (0 for none);
// abort flag set for ESCAPE, cleared otherwise.
void WaitKey(Console& c);
// The character code, or minus the scan code for a key without a character.
int16_t KeyCode(host::Key k);
// Shows the screen now (between the steps of a growing window).
void Present(Console& c);

}  // namespace console
