// Key decoding. Terminals send the keys of the cursor block and the function
// keys as escape sequences: CSI (ESC [) or SS3 (ESC O), a number for the key
// and a modifier (xterm: ESC [ 1 ; 5 A is Ctrl-Up, the modifier being 1 +
// Shift 1 + Alt 2 + Ctrl 4 + Meta 8), or a final character for the modifier
// (rxvt: ESC [ 2 ^ is Ctrl-Insert, $ Shift, @ Ctrl-Shift). The Linux
// console sends F1 to F5 as ESC [ [ A to E, the SCO form F1 to F12 as ESC [ M
// to X. Every form is decoded here, whatever the terminal claims to be; what
// stands for no key of a PC keyboard is dropped whole, never passed on as an
// ESCAPE followed by stray characters.
#include "host/keys.h"

#include "host/cp437.h"

namespace host {
namespace {

constexpr unsigned char kEscByte = 0x1B;
// A sequence still without its final byte after this many bytes is no key.
constexpr size_t kLongestSequence = 64;

enum Modifier : unsigned { kShift = 1, kAlt = 2, kCtrl = 4 };

// The keys without a character, by their scan codes as a PC gives them
// alone, with Shift, with Ctrl and with Alt.
struct Named {
  uint8_t plain, shift, ctrl, alt;
};

enum NamedKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPgUp,
  kPgDn,
  kIns,
  kDel,
  kKeypad5,
  kBackTab,  // Shift-Tab
  kF1,       // to kF1 + 11 for F12
};

constexpr Named kNamed[] = {
    {kScanUp, kScanUp, kScanCtrlUp, kScanAltUp},
    {kScanDown, kScanDown, kScanCtrlDown, kScanAltDown},
    {kScanLeft, kScanLeft, kScanCtrlLeft, kScanAltLeft},
    {kScanRight, kScanRight, kScanCtrlRight, kScanAltRight},
    {kScanHome, kScanHome, kScanCtrlHome, kScanAltHome},
    {kScanEnd, kScanEnd, kScanCtrlEnd, kScanAltEnd},
    {kScanPgUp, kScanPgUp, kScanCtrlPgUp, kScanAltPgUp},
    {kScanPgDn, kScanPgDn, kScanCtrlPgDn, kScanAltPgDn},
    {kScanIns, kScanIns, kScanCtrlIns, kScanAltIns},
    {kScanDel, kScanDel, kScanCtrlDel, kScanAltDel},
    {kScanKeypad5, kScanKeypad5, 143, kScanKeypad5},
    {kScanShiftTab, kScanShiftTab, kScanCtrlTab, kScanAltTab},
};

Key NamedKeyWith(int named, unsigned mods) {
  Named n;
  if (named >= kF1) {
    const int f = named - kF1;  // 0 for F1
    if (f < 10) {
      n = {uint8_t(kScanF1 + f), uint8_t(kScanShiftF1 + f), uint8_t(kScanCtrlF1 + f),
           uint8_t(kScanAltF1 + f)};
    } else {
      n = {uint8_t(kScanF11 + f - 10), uint8_t(kScanShiftF11 + f - 10),
           uint8_t(kScanCtrlF11 + f - 10), uint8_t(kScanAltF11 + f - 10)};
    }
  } else {
    n = kNamed[named];
  }
  // As on a PC, Alt wins over Ctrl, and Ctrl over Shift.
  const uint8_t scan = (mods & kAlt)     ? n.alt
                       : (mods & kCtrl)  ? n.ctrl
                       : (mods & kShift) ? n.shift
                                         : n.plain;
  return {0, scan};
}

// An xterm modifier parameter (1 + the bits) as the modifiers held.
unsigned ModifiersOf(int parameter) {
  if (parameter < 2) return 0;
  const unsigned bits = unsigned(parameter - 1);
  unsigned mods = 0;
  if (bits & 1) mods |= kShift;
  if (bits & (2 | 8)) mods |= kAlt;  // Meta counts as Alt
  if (bits & 4) mods |= kCtrl;
  return mods;
}

// The scan codes of a US PC keyboard, by the character of the key, unshifted
// and shifted.
constexpr struct {
  char plain, shifted;
  uint8_t scan;
} kKeyboard[] = {
    {'1', '!', 2},  {'2', '@', 3},   {'3', '#', 4},  {'4', '$', 5},  {'5', '%', 6},
    {'6', '^', 7},  {'7', '&', 8},   {'8', '*', 9},  {'9', '(', 10}, {'0', ')', 11},
    {'-', '_', 12}, {'=', '+', 13},  {'q', 'Q', 16}, {'w', 'W', 17}, {'e', 'E', 18},
    {'r', 'R', 19}, {'t', 'T', 20},  {'y', 'Y', 21}, {'u', 'U', 22}, {'i', 'I', 23},
    {'o', 'O', 24}, {'p', 'P', 25},  {'[', '{', 26}, {']', '}', 27}, {'a', 'A', 30},
    {'s', 'S', 31}, {'d', 'D', 32},  {'f', 'F', 33}, {'g', 'G', 34}, {'h', 'H', 35},
    {'j', 'J', 36}, {'k', 'K', 37},  {'l', 'L', 38}, {';', ':', 39}, {'\'', '"', 40},
    {'`', '~', 41}, {'\\', '|', 43}, {'z', 'Z', 44}, {'x', 'X', 45}, {'c', 'C', 46},
    {'v', 'V', 47}, {'b', 'B', 48},  {'n', 'N', 49}, {'m', 'M', 50}, {',', '<', 51},
    {'.', '>', 52}, {'/', '?', 53},  {' ', ' ', 57},
};

// A byte below 0x80 other than ESC, typed alone.
Key PlainKey(unsigned char b) {
  switch (b) {
    case 0x00:
      return {0, 3};  // Ctrl-2
    case 0x08:
    case 0x7F:
      return {8, 14};
    case 0x09:
      return {9, 15};
    case 0x0A:
    case 0x0D:
      return {13, 28};
    case 0x1C:
      return {28, 43};
    case 0x1D:
      return {29, 27};
    case 0x1E:
      return {30, 7};
    case 0x1F:
      return {31, 12};
    default:
      if (b >= 0x01 && b <= 0x1A) return {b, ScanOfCharacter(uint8_t('a' + b - 1))};
      return {b, ScanOfCharacter(b)};
  }
}

// ESC and a byte below 0x80: the key of that byte with Alt held, character
// 0; false for a byte no Alt chord of a PC gives.
bool AltChord(unsigned char b, Key& key) {
  uint8_t scan = 0;
  switch (b) {
    case 0x0A:
    case 0x0D:
      scan = 28;
      break;
    case 0x09:
      scan = kScanAltTab;
      break;
    case 0x08:
    case 0x7F:
      scan = 14;
      break;
    default:
      if (b >= 0x01 && b <= 0x1A) {
        scan = AltScanOfCharacter(uint8_t('a' + b - 1));  // Ctrl-Alt and a letter
      } else if (b >= 0x20) {
        scan = AltScanOfCharacter(b);
      }
  }
  if (scan == 0) return false;
  key = {0, scan};
  return true;
}

// A character that is no ASCII: its code page 437 byte, if it has one above
// the PC's control-range symbols.
bool Cp437Key(char32_t u, Key& key) {
  unsigned char ch = 0;
  if (u < 0x80 || !UnicodeToCp437(u, ch) || ch < 128) return false;
  key = {ch, 0};
  return true;
}

// A character reported by number with its modifiers (xterm's
// ESC [ 27 ; m ; c ~ and the ESC [ c ; m u form).
bool CharacterKey(long code, unsigned mods, Key& key) {
  if (code <= 0 || code > 0x10FFFF) return false;
  if (mods & kAlt) return code < 0x80 && AltChord(uint8_t(code), key);
  switch (code) {
    case 9:
      key = (mods & kCtrl)    ? Key{0, kScanCtrlTab}
            : (mods & kShift) ? Key{0, kScanShiftTab}
                              : Key{9, 15};
      return true;
    case 13:
      key = (mods & kCtrl) ? Key{10, 28} : Key{13, 28};
      return true;
    case 27:
      key = {27, 1};
      return true;
    default:
      break;
  }
  if (code < 0x80) {
    const unsigned char b = uint8_t(code);
    if ((mods & kCtrl) && ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'))) {
      key = PlainKey(uint8_t(b & 0x1F));
      return true;
    }
    key = PlainKey(b);
    return true;
  }
  return Cp437Key(char32_t(code), key);
}

// The result of decoding before a named key is turned into its scan code.
struct Parsed {
  KeyDecoding::Outcome outcome = KeyDecoding::kNothing;
  size_t length = 0;
  Key key;
  int named = -1;  // a NamedKey, with mods
  unsigned mods = 0;
};

Parsed Nothing(size_t length) {
  return {KeyDecoding::kNothing, length, {}, -1, 0};
}
Parsed NeedMore() {
  return {KeyDecoding::kNeedMore, 0, {}, -1, 0};
}
Parsed KeyOf(size_t length, Key key) {
  return {KeyDecoding::kKey, length, key, -1, 0};
}
Parsed NamedOf(size_t length, int named, unsigned mods) {
  return {KeyDecoding::kKey, length, {}, named, mods};
}

// The key of a number in ESC [ n ~ (and rxvt's ^ $ @ endings); -1 for none.
// Numbers 25 to 34 are F13 to F20 of a VT220, which rxvt and PuTTY send for
// Shift-F3 to Shift-F10 (Shift-F1 and Shift-F2 are F11 and F12 there).
int TildeKey(long n, unsigned& mods) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return kF1 + int(n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return kF1 + 5 + int(n - 17);
    case 23:
    case 24:
      return kF1 + 10 + int(n - 23);
    case 25:
    case 26:
      mods |= kShift;
      return kF1 + 2 + int(n - 25);
    case 28:
    case 29:
      mods |= kShift;
      return kF1 + 4 + int(n - 28);
    case 31:
    case 32:
    case 33:
    case 34:
      mods |= kShift;
      return kF1 + 6 + int(n - 31);
    default:
      return -1;
  }
}

// ESC [ ...: b starts with those two bytes.
// The cursor-block key that the final byte of an ESC [ or ESC O sequence
// names (A B C D the arrows, H Home, F End, E the middle of the keypad);
// -1 for another byte.
int CursorKeyOfFinal(unsigned char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'E':
      return kKeypad5;
    default:
      return -1;
  }
}

// rxvt's arrows with a modifier, a to d in the order of A to D; -1 for another byte.
int RxvtArrowOfFinal(unsigned char final) {
  return final >= 'a' && final <= 'd' ? CursorKeyOfFinal(uint8_t(final - 'a' + 'A')) : -1;
}

// The parameters of a control sequence: numbers separated by ';' (a left-out
// one -1, ':' sub-parameters skipped), and whether the sequence carries a
// private marker or bytes no key sends, which makes it a report.
struct CsiParameters {
  long values[8];
  size_t count = 0;
  bool foreign = false;
  long Param(size_t k, long fallback) const {
    return k < count && values[k] >= 0 ? values[k] : fallback;
  }
};

// Reads the parameter bytes from i on (i then after them).
CsiParameters ReadCsiParameters(std::string_view b, size_t& i) {
  CsiParameters p;
  const size_t n = b.size();
  if (i < n && uint8_t(b[i]) >= 0x3C && uint8_t(b[i]) <= 0x3F) {
    p.foreign = true;
    ++i;
  }
  long current = -1;  // -1: the parameter was left out
  bool sub = false;   // inside a ':' sub-parameter, which is skipped
  while (i < n && uint8_t(b[i]) >= 0x30 && uint8_t(b[i]) <= 0x3F) {
    const char c = b[i++];
    if (c >= '0' && c <= '9') {
      if (!sub && current < 1000000) current = (current < 0 ? 0 : current * 10) + (c - '0');
    } else if (c == ';') {
      if (p.count < std::size(p.values)) p.values[p.count++] = current;
      current = -1;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else {
      p.foreign = true;
    }
  }
  if (current >= 0 || p.count > 0) {
    if (p.count < std::size(p.values)) p.values[p.count++] = current;
  }
  return p;
}

// The key of a whole sequence of length bytes, from its final byte and
// parameters.
Parsed KeyOfCsi(unsigned char final, const CsiParameters& p, size_t length) {
  unsigned mods = ModifiersOf(int(p.Param(1, 1)));
  if (const int named = CursorKeyOfFinal(final); named >= 0) return NamedOf(length, named, mods);
  if (const int arrow = RxvtArrowOfFinal(final); arrow >= 0) return NamedOf(length, arrow, kShift);
  switch (final) {
    case '~':
    case '^':
    case '$':
    case '@': {
      if (final == '^') mods = kCtrl;
      if (final == '$') mods = kShift;
      if (final == '@') mods = kCtrl | kShift;
      const long number = p.Param(0, 0);
      if (final == '~' && number == 27 && p.count >= 3) {
        Key key;
        return CharacterKey(p.Param(2, 0), mods, key) ? KeyOf(length, key) : Nothing(length);
      }
      const int named = TildeKey(number, mods);
      return named < 0 ? Nothing(length) : NamedOf(length, named, mods);
    }
    case 'G':  // the middle of the keypad on the Linux console (xterm's is E)
      return NamedOf(length, kKeypad5, mods);
    case 'Z':
      return NamedOf(length, kBackTab, mods);
    case 'u': {
      Key key;
      return CharacterKey(p.Param(0, 0), mods, key) ? KeyOf(length, key) : Nothing(length);
    }
    default:
      break;
  }
  // F1 to F4 with a modifier (ESC [ 1 ; 2 P; with another first number it
  // is a report, such as the cursor position), or without a number the SCO
  // console's F1 to F12 (ESC [ M to ESC [ X).
  if (p.count > 0) {
    if (final >= 'P' && final <= 'S' && p.Param(0, 1) == 1)
      return NamedOf(length, kF1 + (final - 'P'), mods);
    return Nothing(length);
  }
  if (final >= 'M' && final <= 'X') return NamedOf(length, kF1 + (final - 'M'), 0);
  return Nothing(length);
}

Parsed ParseCsi(std::string_view b, bool more) {
  const size_t n = b.size();
  size_t i = 2;
  if (i == n) return more ? NeedMore() : KeyOf(2, {0, AltScanOfCharacter('[')});
  if (b[i] == '[') {  // the Linux console's F1 to F5
    if (n == 3) return more ? NeedMore() : Nothing(3);
    const unsigned char c = uint8_t(b[3]);
    if (c >= 'A' && c <= 'E') return NamedOf(4, kF1 + (c - 'A'), 0);
    return Nothing(c >= 0x40 && c <= 0x7E ? 4 : 3);
  }

  CsiParameters p = ReadCsiParameters(b, i);
  unsigned char final = 0;
  if (i < n && b[i] == '$' && !p.foreign && p.count > 0) {
    final = '$';  // rxvt's Shift ending, not the intermediate byte it would be
    ++i;
  } else {
    while (i < n && uint8_t(b[i]) >= 0x20 && uint8_t(b[i]) <= 0x2F) {
      p.foreign = true;
      ++i;
    }
    if (i == n) {
      if (more && n < kLongestSequence) return NeedMore();
      return Nothing(n);
    }
    final = uint8_t(b[i]);
    if (final < 0x40 || final > 0x7E) return Nothing(i);  // cut short by another key
    ++i;
  }
  if (p.foreign) return Nothing(i);
  return KeyOfCsi(final, p, i);
}

// ESC O ...: b starts with those two bytes.
Parsed ParseSs3(std::string_view b, bool more) {
  const size_t n = b.size();
  size_t i = 2;
  if (i == n) return more ? NeedMore() : KeyOf(2, {0, AltScanOfCharacter('o')});
  long modifier = 1;  // old xterm and konsole: ESC O 5 A, ESC O 2 P
  long current = -1;
  while (i < n && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';')) {
    if (b[i] == ';') {
      current = -1;
    } else if (current < 1000000) {
      current = (current < 0 ? 0 : current * 10) + (b[i] - '0');
      modifier = current;
    }
    ++i;
  }
  if (i == n) return more && n < kLongestSequence ? NeedMore() : Nothing(n);
  const unsigned char final = uint8_t(b[i]);
  if (final < 0x20 || final > 0x7E) return Nothing(i);
  const size_t length = i + 1;
  const unsigned mods = ModifiersOf(int(modifier));
  if (const int named = CursorKeyOfFinal(final); named >= 0) return NamedOf(length, named, mods);
  if (const int arrow = RxvtArrowOfFinal(final); arrow >= 0) return NamedOf(length, arrow, kCtrl);
  switch (final) {
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return NamedOf(length, kF1 + (final - 'P'), mods);
    case 'M':  // the keypad in its application mode
      return KeyOf(length, {13, 28});
    case 'I':
      return KeyOf(length, {9, 15});
    default:
      break;
  }
  static constexpr std::string_view kKeypadFinals = "pqrstuvwxynkmjolX";
  static constexpr std::string_view kKeypadChars = "0123456789.+-*/,=";
  const size_t k = kKeypadFinals.find(char(final));
  if (k != std::string_view::npos) return KeyOf(length, PlainKey(uint8_t(kKeypadChars[k])));
  return Nothing(length);
}

// A character of the terminal's set from byte 0x80 on.
Parsed ParseHighCharacter(const KeyDecoder& d, std::string_view b, size_t at, bool more) {
  const unsigned char lead = uint8_t(b[at]);
  Key key;
  if (!d.utf8) {
    const char32_t u = d.high_bytes[lead - 0x80];
    return u != 0 && Cp437Key(u, key) ? KeyOf(at + 1, key) : Nothing(at + 1);
  }
  size_t need = 0;
  char32_t u = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
    u = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    u = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    u = lead & 0x07;
  } else {
    return Nothing(at + 1);  // no lead byte
  }
  size_t k = 1;
  for (; k < need && at + k < b.size(); ++k) {
    const unsigned char c = uint8_t(b[at + k]);
    if ((c & 0xC0) != 0x80) return Nothing(at + k);  // cut short
    u = (u << 6) | (c & 0x3F);
  }
  if (k < need) return more ? NeedMore() : Nothing(b.size());
  return Cp437Key(u, key) ? KeyOf(at + need, key) : Nothing(at + need);
}

Parsed ParseEscape(const KeyDecoder& d, std::string_view b, bool more) {
  const size_t n = b.size();
  if (n == 1) return more ? NeedMore() : KeyOf(1, {27, 1});
  const unsigned char second = uint8_t(b[1]);
  if (second == '[') return ParseCsi(b, more);
  if (second == 'O') return ParseSs3(b, more);
  if (second == kEscByte) {
    // ESC before a sequence is Alt with that key (rxvt, and terminals that
    // send Meta as ESC); ESC ESC alone is two ESCAPEs.
    if (n == 2) return more ? NeedMore() : KeyOf(1, {27, 1});
    if (b[2] != '[' && b[2] != 'O') return KeyOf(1, {27, 1});
    Parsed inner = ParseEscape(d, b.substr(1), more);
    if (inner.outcome == KeyDecoding::kNeedMore) return inner;
    inner.length += 1;
    if (inner.outcome != KeyDecoding::kKey) return inner;
    if (inner.named >= 0) {
      inner.mods |= kAlt;
    } else if (inner.key.ch != 0 && inner.key.ch < 0x80) {
      Key alt;
      if (!AltChord(inner.key.ch, alt)) return Nothing(inner.length);
      inner.key = alt;
    }
    return inner;
  }
  if (second >= 0x80) {
    // Alt with a character of no PC key: nothing, the whole character taken.
    Parsed c = ParseHighCharacter(d, b, 1, more);
    if (c.outcome == KeyDecoding::kNeedMore) return c;
    return Nothing(c.length);
  }
  Key key;
  return AltChord(second, key) ? KeyOf(2, key) : Nothing(2);
}

// The longest sequence of the terminal's description that b starts with.
bool MatchDescribed(const KeyDecoder& d, std::string_view b, bool more, Parsed& out) {
  const DescribedKey* best = nullptr;
  bool longer_possible = false;
  for (const DescribedKey& k : d.described) {
    if (k.bytes.empty()) continue;
    if (b.size() >= k.bytes.size()) {
      if (b.compare(0, k.bytes.size(), k.bytes) == 0 &&
          (best == nullptr || k.bytes.size() > best->bytes.size())) {
        best = &k;
      }
    } else if (k.bytes.compare(0, b.size(), b) == 0) {
      longer_possible = true;
    }
  }
  if (more && longer_possible) {
    out = NeedMore();
    return true;
  }
  if (best == nullptr) return false;
  out = KeyOf(best->bytes.size(), best->key);
  return true;
}

}  // namespace

uint8_t ScanOfCharacter(unsigned char ch) {
  for (const auto& k : kKeyboard) {
    if (uint8_t(k.plain) == ch || uint8_t(k.shifted) == ch) return k.scan;
  }
  return 0;
}

uint8_t AltScanOfCharacter(unsigned char ch) {
  const uint8_t scan = ScanOfCharacter(ch);
  // The digit row with Alt: Alt-1 to Alt-0 and Alt-minus, Alt-equals.
  if (scan >= 2 && scan <= 13) return uint8_t(kScanAlt1 + scan - 2);
  return scan;
}

KeyDecoding DecodeKey(const KeyDecoder& decoder, std::string_view bytes, bool more_may_follow) {
  KeyDecoding result;
  if (bytes.empty()) return result;
  Parsed p;
  const unsigned char first = uint8_t(bytes[0]);
  if (first == kEscByte && MatchDescribed(decoder, bytes, more_may_follow, p)) {
    // the terminal's own names for its keys
  } else if (first == kEscByte) {
    p = ParseEscape(decoder, bytes, more_may_follow);
  } else if (first >= 0x80) {
    p = ParseHighCharacter(decoder, bytes, 0, more_may_follow);
  } else {
    p = KeyOf(1, PlainKey(first));
  }
  result.outcome = p.outcome;
  result.length = p.length;
  result.key = p.named >= 0 ? NamedKeyWith(p.named, p.mods) : p.key;
  if (result.outcome == KeyDecoding::kKey && result.key.ch == 0 && result.key.scan == 0) {
    result.outcome = KeyDecoding::kNothing;
  }
  return result;
}

}  // namespace host
