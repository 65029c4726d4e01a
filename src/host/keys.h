// The bytes a terminal sends for its keys, turned into keys as a PC keyboard
// gives them: (character, scan code). Cursor, editing and function keys, with
// Shift, Ctrl or Alt, arrive as escape sequences in the forms of xterm, rxvt,
// PuTTY and the Linux console, whatever TERM says; an Alt chord is ESC and a
// character. Invariant: every byte text decodes to a key, to nothing (a
// sequence no key of the program stands for, swallowed whole) or to "wait
// for more"; a lone ESC is ESCAPE only once the wait after it is over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

// PC scan codes beyond those of host.h: function keys with their Shift, Ctrl
// and Alt forms, Ctrl and Alt with the cursor block, Shift-Tab.
enum ExtendedScan : uint8_t {
  kScanShiftTab = 15,
  kScanF1 = 59,  // F1 to F10 are 59 to 68
  kScanKeypad5 = 76,
  kScanShiftF1 = 84,  // to 93
  kScanCtrlF1 = 94,   // to 103
  kScanAltF1 = 104,   // to 113
  kScanCtrlLeft = 115,
  kScanCtrlRight = 116,
  kScanCtrlEnd = 117,
  kScanCtrlPgDn = 118,
  kScanCtrlHome = 119,
  kScanAlt1 = 120,  // Alt-1 to Alt-9, Alt-0, Alt-minus, Alt-equals: 120 to 131
  kScanCtrlPgUp = 132,
  kScanF11 = 133,
  kScanF12 = 134,
  kScanShiftF11 = 135,
  kScanShiftF12 = 136,
  kScanCtrlF11 = 137,
  kScanCtrlF12 = 138,
  kScanAltF11 = 139,
  kScanAltF12 = 140,
  kScanCtrlUp = 141,
  kScanCtrlDown = 145,
  kScanCtrlIns = 146,
  kScanCtrlDel = 147,
  kScanCtrlTab = 148,
  kScanAltHome = 151,
  kScanAltUp = 152,
  kScanAltPgUp = 153,
  kScanAltLeft = 155,
  kScanAltRight = 157,
  kScanAltEnd = 159,
  kScanAltDown = 160,
  kScanAltPgDn = 161,
  kScanAltIns = 162,
  kScanAltDel = 163,
  kScanAltTab = 165,
};

// A key sequence named by the terminal's own description (terminfo).
struct DescribedKey {
  std::string bytes;  // begins with ESC
  Key key;
};

// What the decoder knows of the terminal: the character set of its other
// bytes and the sequences its description names.
struct KeyDecoder {
  bool utf8 = true;                        // bytes from 0x80 on are UTF-8; otherwise one byte each:
  std::array<char32_t, 128> high_bytes{};  // bytes 0x80-0xFF as Unicode (0: none)
  std::vector<DescribedKey> described;     // tried before the common forms
};

struct KeyDecoding {
  enum Outcome : uint8_t {
    kKey,       // `key`, from the first `length` bytes
    kNothing,   // the first `length` bytes stand for no key: dropped
    kNeedMore,  // the bytes may be the start of a longer sequence
  };
  Outcome outcome = kNothing;
  size_t length = 0;
  Key key;
};

// Decodes the first key of bytes (not empty). While more_may_follow, bytes
// that may begin a longer sequence give kNeedMore; once the short wait after
// the last byte is over (more_may_follow false) the bytes are taken as they
// stand: ESC alone is ESCAPE, ESC [ alone is Alt-[, a cut sequence nothing.
KeyDecoding DecodeKey(const KeyDecoder& decoder, std::string_view bytes, bool more_may_follow);

// The PC scan code of a character typed on a US keyboard (0 when none), and
// of that key with Alt held (letters keep theirs; the digit row 120-131).
uint8_t ScanOfCharacter(unsigned char ch);
uint8_t AltScanOfCharacter(unsigned char ch);

}  // namespace host
