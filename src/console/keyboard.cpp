// The keyboard through the host: every wait shows the screen memory first.
// Keys of the separate cursor block (character 0xE0 with a scan code) read
// like their keypad twins, with character 0.
#include "console/keyboard.h"

namespace console {

namespace {

host::Key Normalise(host::Key k) {
  if (k.ch == 0xE0 && k.scan != 0) k.ch = 0;
  return k;
}

}  // namespace

host::Key KeyWait(Console& c) {
  if (c.keys.before_blocking_wait) {
    host::Key waiting;
    if (!c.host.peek_key || !c.host.peek_key(c.screen.image, waiting)) c.keys.before_blocking_wait();
  }
  return Normalise(c.host.wait_key(c.screen.image));
}

bool KeyLook(Console& c, uint8_t& ch) {
  ch = 0;
  if (!c.host.peek_key) return false;
  host::Key k;
  if (!c.host.peek_key(c.screen.image, k)) return false;
  ch = Normalise(k).ch;
  return true;
}

void FlushKeys(Console& c) {
  if (c.host.flush_keys) c.host.flush_keys();
}

void WaitKey(Console& c) {
  const host::Key k = KeyWait(c);
  uint8_t ch = k.ch;
  if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
  c.keys.last_key = static_cast<char>(ch);
  c.keys.abort = k.ch == kEsc;
}

int16_t KeyCode(host::Key k) {
  return k.ch != 0 ? static_cast<int16_t>(k.ch) : static_cast<int16_t>(-k.scan);
}

void Present(Console& c) {
  if (c.host.present) c.host.present(c.screen.image);
}

}  // namespace console
