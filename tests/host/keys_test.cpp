#include "host/keys.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace host {
namespace {

// Bytes as they would be shown: ESC as \e, other control bytes in hex.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    if (b == 0x1B) {
      out += "\\e";
    } else if (b < 0x20 || b >= 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", b);
      out += buf;
    } else {
      out += char(b);
    }
  }
  return out;
}

constexpr auto kKey = KeyDecoding::kKey;
constexpr auto kNothing = KeyDecoding::kNothing;
constexpr auto kNeedMore = KeyDecoding::kNeedMore;

struct Case {
  std::string bytes;
  bool more;  // the short wait after the bytes is not yet over
  KeyDecoding::Outcome outcome;
  size_t length;
  Key key;
};

void ExpectDecoded(const KeyDecoder& d, const Case& c) {
  const KeyDecoding got = DecodeKey(d, c.bytes, c.more);
  const std::string what = Shown(c.bytes) + (c.more ? " (more may follow)" : " (wait over)");
  EXPECT_EQ(got.outcome, c.outcome) << what;
  if (c.outcome == kNeedMore) return;
  EXPECT_EQ(got.length, c.length) << what;
  if (c.outcome == kKey) {
    EXPECT_EQ(int(got.key.ch), int(c.key.ch)) << what;
    EXPECT_EQ(int(got.key.scan), int(c.key.scan)) << what;
  }
}

TEST(DecodeKey, EscapeAloneAndAltChords) {
  const Case cases[] = {
      {"\x1b", true, kNeedMore, 0, {}},
      {"\x1b", false, kKey, 1, {27, 1}},  // ESCAPE once its wait is over
      // Alt chords: character 0 and the scan code of the key, never ESCAPE.
      {"\x1b"
       "d",
       false,
       kKey,
       2,
       {0, 32}},
      {"\x1b"
       "D",
       false,
       kKey,
       2,
       {0, 32}},
      {"\x1b"
       "a",
       false,
       kKey,
       2,
       {0, 30}},
      {"\x1b"
       "z",
       false,
       kKey,
       2,
       {0, 44}},
      {"\x1b"
       "x",
       true,
       kKey,
       2,
       {0, 45}},  // complete: no wait needed
      {"\x1b"
       "1",
       false,
       kKey,
       2,
       {0, 120}},
      {"\x1b"
       "9",
       false,
       kKey,
       2,
       {0, 128}},
      {"\x1b"
       "0",
       false,
       kKey,
       2,
       {0, 129}},
      {"\x1b"
       "-",
       false,
       kKey,
       2,
       {0, 130}},
      {"\x1b"
       "=",
       false,
       kKey,
       2,
       {0, 131}},
      {"\x1b"
       "[",
       false,
       kKey,
       2,
       {0, 26}},  // ESC [ with nothing after it is Alt-[
      {"\x1b"
       "O",
       false,
       kKey,
       2,
       {0, 24}},
      {"\x1b"
       "\r",
       false,
       kKey,
       2,
       {0, 28}},
      {"\x1b"
       "\x7f",
       false,
       kKey,
       2,
       {0, 14}},
      {"\x1b"
       "\x04",
       false,
       kKey,
       2,
       {0, 32}},  // Ctrl-Alt-D
      {"\x1b"
       "\xc3\xa9",
       false,
       kNothing,
       3,
       {}},  // Alt-é: no PC key, taken whole
      {"\x1b"
       "\xc3",
       true,
       kNeedMore,
       0,
       {}},
      // ESC ESC: two ESCAPEs, unless a sequence follows (Alt with that key).
      {"\x1b\x1b", true, kNeedMore, 0, {}},
      {"\x1b\x1b", false, kKey, 1, {27, 1}},
      {"\x1b\x1b"
       "d",
       false,
       kKey,
       1,
       {27, 1}},
      {"\x1b\x1b[A", false, kKey, 4, {0, 152}},
      {"\x1b\x1bOP", false, kKey, 4, {0, 104}},
      {"\x1b\x1b[1", true, kNeedMore, 0, {}},
  };
  const KeyDecoder d;
  for (const Case& c : cases) ExpectDecoded(d, c);
}

TEST(DecodeKey, FunctionKeysInEveryForm) {
  const Case cases[] = {
      {"\x1b[11~", false, kKey, 5, {0, 59}},  // F1: rxvt, PuTTY
      {"\x1bOP", false, kKey, 3, {0, 59}},    // xterm
      {"\x1b[[A", false, kKey, 4, {0, 59}},   // the Linux console
      {"\x1b[M", false, kKey, 3, {0, 59}},    // SCO
      {"\x1bOQ", false, kKey, 3, {0, 60}},
      {"\x1b[[E", false, kKey, 4, {0, 63}},
      {"\x1b[15~", false, kKey, 5, {0, 63}},
      {"\x1b[17~", false, kKey, 5, {0, 64}},
      {"\x1b[21~", false, kKey, 5, {0, 68}},
      {"\x1b[23~", false, kKey, 5, {0, 133}},  // F11
      {"\x1b[24~", false, kKey, 5, {0, 134}},  // F12
      {"\x1b[X", false, kKey, 3, {0, 134}},
      // With modifiers.
      {"\x1b[1;2P", false, kKey, 6, {0, 84}},    // Shift-F1
      {"\x1bO2P", false, kKey, 4, {0, 84}},      // the same, older form
      {"\x1b[15;5~", false, kKey, 7, {0, 98}},   // Ctrl-F5
      {"\x1b[24;3~", false, kKey, 7, {0, 140}},  // Alt-F12
      {"\x1b[24;2~", false, kKey, 7, {0, 136}},  // Shift-F12
      {"\x1b[11^", false, kKey, 5, {0, 94}},     // rxvt Ctrl-F1
      {"\x1b[23$", false, kKey, 5, {0, 135}},    // rxvt Shift-F11
      {"\x1b[25~", false, kKey, 5, {0, 86}},     // Shift-F3 (F13)
      {"\x1b[34~", false, kKey, 5, {0, 93}},     // Shift-F10 (F20)
      // Cut short: wait for the rest, or, once the wait is over, nothing.
      {"\x1b[1", true, kNeedMore, 0, {}},
      {"\x1b[11", true, kNeedMore, 0, {}},
      {"\x1b[[", true, kNeedMore, 0, {}},
      {"\x1bO", true, kNeedMore, 0, {}},
      {"\x1b[11", false, kNothing, 4, {}},
      {"\x1b[[", false, kNothing, 3, {}},
      {"\x1b[1;", false, kNothing, 4, {}},
  };
  const KeyDecoder d;
  for (const Case& c : cases) ExpectDecoded(d, c);
}

TEST(DecodeKey, CursorBlockWithShiftCtrlAndAlt) {
  const Case cases[] = {
      {"\x1b[A", false, kKey, 3, {0, 72}},
      {"\x1bOB", false, kKey, 3, {0, 80}},
      {"\x1b[D", true, kKey, 3, {0, 75}},
      {"\x1b[C", false, kKey, 3, {0, 77}},
      {"\x1b[H", false, kKey, 3, {0, 71}},
      {"\x1bOH", false, kKey, 3, {0, 71}},
      {"\x1b[1~", false, kKey, 4, {0, 71}},
      {"\x1b[7~", false, kKey, 4, {0, 71}},  // rxvt
      {"\x1b[F", false, kKey, 3, {0, 79}},
      {"\x1b[4~", false, kKey, 4, {0, 79}},
      {"\x1b[8~", false, kKey, 4, {0, 79}},
      {"\x1b[5~", false, kKey, 4, {0, 73}},
      {"\x1b[6~", false, kKey, 4, {0, 81}},
      {"\x1b[2~", false, kKey, 4, {0, 82}},
      {"\x1b[3~", false, kKey, 4, {0, 83}},
      {"\x1b[Z", false, kKey, 3, {0, 15}},  // Shift-Tab
      {"\x1b[G", false, kKey, 3, {0, 76}},  // keypad 5, the Linux console
      {"\x1b[E", false, kKey, 3, {0, 76}},
      // xterm's modifier parameter.
      {"\x1b[1;5A", false, kKey, 6, {0, 141}},
      {"\x1b[1;5B", false, kKey, 6, {0, 145}},
      {"\x1b[1;5D", false, kKey, 6, {0, 115}},
      {"\x1b[1;5C", false, kKey, 6, {0, 116}},
      {"\x1b[1;5H", false, kKey, 6, {0, 119}},
      {"\x1b[1;5F", false, kKey, 6, {0, 117}},
      {"\x1b[5;5~", false, kKey, 6, {0, 132}},
      {"\x1b[6;5~", false, kKey, 6, {0, 118}},
      {"\x1b[2;5~", false, kKey, 6, {0, 146}},
      {"\x1b[3;5~", false, kKey, 6, {0, 147}},
      {"\x1b[1;2A", false, kKey, 6, {0, 72}},  // Shift-Up is Up, as on a PC
      {"\x1b[1;2H", false, kKey, 6, {0, 71}},
      {"\x1b[1;3A", false, kKey, 6, {0, 152}},  // Alt-Up
      {"\x1b[1;9A", false, kKey, 6, {0, 152}},  // Meta counts as Alt
      {"\x1b[1;7D", false, kKey, 6, {0, 155}},  // Ctrl-Alt: Alt wins
      {"\x1b[1;6C", false, kKey, 6, {0, 116}},  // Ctrl-Shift: Ctrl wins
      {"\x1b[3;3~", false, kKey, 6, {0, 163}},
      {"\x1bO5A", false, kKey, 4, {0, 141}},  // older xterm
      // rxvt: a final ^ $ @ for Ctrl, Shift, Ctrl-Shift; lower-case finals.
      {"\x1b[2^", false, kKey, 4, {0, 146}},
      {"\x1b[7^", false, kKey, 4, {0, 119}},
      {"\x1b[8^", false, kKey, 4, {0, 117}},
      {"\x1b[5^", false, kKey, 4, {0, 132}},
      {"\x1b[6@", false, kKey, 4, {0, 118}},
      {"\x1b[2$", false, kKey, 4, {0, 82}},
      {"\x1b[a", false, kKey, 3, {0, 72}},
      {"\x1bOa", false, kKey, 3, {0, 141}},
      {"\x1bOd", false, kKey, 3, {0, 115}},
      {"\x1bOc", false, kKey, 3, {0, 116}},
  };
  const KeyDecoder d;
  for (const Case& c : cases) ExpectDecoded(d, c);
}

TEST(DecodeKey, OtherSequencesAreSwallowedWhole) {
  const Case cases[] = {
      {"\x1b[99~", false, kNothing, 5, {}},
      {"\x1b[99~x", true, kNothing, 5, {}},  // the x after it is a key of its own
      {"\x1b[1;5x", false, kNothing, 6, {}},
      {"\x1b[?1;2c", false, kNothing, 7, {}},  // a terminal's report
      {"\x1b[>0;95;0c", false, kNothing, 10, {}},
      {"\x1b[200~", false, kNothing, 6, {}},  // bracketed paste marks
      {"\x1b[12;40R", false, kNothing, 8, {}},
      {"\x1b[I", false, kNothing, 3, {}},
      {"\x1b[1 q", false, kNothing, 5, {}},
      {"\x1b[[z", false, kNothing, 4, {}},
      {"\x1bOz", false, kNothing, 3, {}},
      {"\x1b[?", true, kNeedMore, 0, {}},
      // A sequence cut by another key ends before it.
      {"\x1b[1\x1b[A", true, kNothing, 3, {}},
      {"\x1b[1\r", true, kNothing, 3, {}},
      // The keypad in application mode types its characters.
      {"\x1bOp", false, kKey, 3, {'0', 11}},
      {"\x1bOy", false, kKey, 3, {'9', 10}},
      {"\x1bOk", false, kKey, 3, {'+', 13}},
      {"\x1bOM", false, kKey, 3, {13, 28}},
      // Characters reported by number with their modifiers.
      {"\x1b[27;5;9~", false, kKey, 9, {0, 148}},  // Ctrl-Tab
      {"\x1b[9;2u", false, kKey, 6, {0, 15}},      // Shift-Tab
      {"\x1b[100;3u", false, kKey, 8, {0, 32}},    // Alt-D
      {"\x1b[97;5u", false, kKey, 7, {1, 30}},     // Ctrl-A
      {"\x1b[13u", false, kKey, 5, {13, 28}},
  };
  const KeyDecoder d;
  for (const Case& c : cases) ExpectDecoded(d, c);
}

TEST(DecodeKey, CharactersAndControlKeys) {
  const Case cases[] = {
      {"a", true, kKey, 1, {'a', 30}},
      {"A", false, kKey, 1, {'A', 30}},
      {"1", false, kKey, 1, {'1', 2}},
      {"/", false, kKey, 1, {'/', 53}},
      {" ", false, kKey, 1, {32, 57}},
      {"\r", false, kKey, 1, {13, 28}},
      {"\n", false, kKey, 1, {13, 28}},
      {"\t", false, kKey, 1, {9, 15}},
      {"\x7f", false, kKey, 1, {8, 14}},
      {"\x08", false, kKey, 1, {8, 14}},
      {"\x01", false, kKey, 1, {1, 30}},
      {std::string(1, '\0'), false, kKey, 1, {0, 3}},
      {"ab", false, kKey, 1, {'a', 30}},  // one key at a time
      // UTF-8 by its code page 437 byte; characters without one are dropped.
      {"\xc3\xa9", false, kKey, 2, {0x82, 0}},      // é
      {"\xe2\x96\x92", false, kKey, 3, {0xB1, 0}},  // ▒
      {"\xc3", true, kNeedMore, 0, {}},
      {"\xc3", false, kNothing, 1, {}},
      {"\xe2\x82", true, kNeedMore, 0, {}},
      {"\xe2\x82\xac", false, kNothing, 3, {}},  // € has no byte
      {"\xe2\x98\xba", false, kNothing, 3, {}},  // ☺ is a control-range symbol
      {"\xc3"
       "a",
       false,
       kNothing,
       1,
       {}},  // a broken character
      {"\xff", false, kNothing, 1, {}},
  };
  const KeyDecoder d;
  for (const Case& c : cases) ExpectDecoded(d, c);
}

// The terminal's own description comes first: a VT52 sends ESC A for Up,
// which is otherwise Alt-A; a longer described sequence is waited for.
TEST(DecodeKey, DescribedSequencesAndSingleByteCharacterSets) {
  KeyDecoder d;
  d.described = {{"\x1b"
                  "A",
                  {0, 72}},
                 {"\x1b[[Z9", {0, 59}}};
  const Case cases[] = {
      {"\x1b"
       "A",
       false,
       kKey,
       2,
       {0, 72}},
      {"\x1b"
       "B",
       false,
       kKey,
       2,
       {0, 48}},
      {"\x1b[[Z", true, kNeedMore, 0, {}},
      {"\x1b[[Z9", false, kKey, 5, {0, 59}},
      {"\x1b[[Z", false, kNothing, 4, {}},
  };
  for (const Case& c : cases) ExpectDecoded(d, c);

  KeyDecoder latin1;
  latin1.utf8 = false;
  for (int b = 0x80; b < 0x100; ++b) latin1.high_bytes[size_t(b - 0x80)] = char32_t(b);
  ExpectDecoded(latin1, {"\xe9", false, kKey, 1, {0x82, 0}});
  ExpectDecoded(latin1, {"\xa4", false, kNothing, 1, {}});  // ¤ has no byte
}

// Any bytes: a key or nothing once the wait is over, always at least one
// byte taken and never more than there are.
TEST(DecodeKey, AnyBytesDecodeWithoutHarm) {
  std::mt19937 rng(9);
  const std::string alphabet = "\x1b[O;~^$@0123456789ABCDHFPQRSZMabcdpu\x7f\r\xc3\xa9\xe2";
  const KeyDecoder d;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    const int n = 1 + int(rng() % 12);
    for (int k = 0; k < n; ++k) {
      bytes += rng() % 8 == 0 ? char(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    while (!bytes.empty()) {
      const KeyDecoding got = DecodeKey(d, bytes, false);
      ASSERT_NE(got.outcome, kNeedMore) << Shown(bytes);
      ASSERT_GE(got.length, 1u) << Shown(bytes);
      ASSERT_LE(got.length, bytes.size()) << Shown(bytes);
      if (got.outcome == kKey) {
        ASSERT_TRUE(got.key.ch != 0 || got.key.scan != 0) << Shown(bytes);
        // An ESCAPE is only ever a lone ESC.
        if (got.key.ch == 27) {
          ASSERT_EQ(got.length, 1u) << Shown(bytes);
        }
      }
      const KeyDecoding waiting = DecodeKey(d, bytes, true);
      if (waiting.outcome != kNeedMore) {
        ASSERT_GE(waiting.length, 1u) << Shown(bytes);
        ASSERT_LE(waiting.length, bytes.size()) << Shown(bytes);
      }
      bytes.erase(0, got.length);
    }
  }
}

}  // namespace
}  // namespace host
