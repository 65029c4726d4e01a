// A console on a fake host for screen tests: keys come from a queue, beeps
// and presents are counted, and each present can keep a copy of the screen.
// An empty queue at a key wait is a test failure (answered with ESCAPE, and
// the run is stopped after 200 of them, so a stuck loop cannot hang the suite).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "host/host.h"

namespace testing_support {

struct FakeHost {
  std::deque<host::Key> keys;  // taken by the key wait, front first; never flushed
  int beeps = 0;
  int presents = 0;
  bool record_presents = false;              // keep a copy of the screen at each present
  std::vector<host::ScreenImage> presented;  // only when record_presents
  int starved_waits = 0;                     // key waits that found the queue empty
};

// Fills the console's host with functions working on fake, which must
// outlive the console (the functions keep a reference to it).
void AttachFakeHost(console::Console& con, FakeHost& fake);

// Keys as a PC keyboard gives them: {character, scan code}.
inline constexpr host::Key kKeyEnter{13, 28};
inline constexpr host::Key kKeyEsc{27, 1};
inline constexpr host::Key kKeyTab{9, 15};
inline constexpr host::Key kKeyBackspace{8, 14};
inline constexpr host::Key kKeyUp{0, host::kScanUp};
inline constexpr host::Key kKeyDown{0, host::kScanDown};
inline constexpr host::Key kKeyLeft{0, host::kScanLeft};
inline constexpr host::Key kKeyRight{0, host::kScanRight};
inline constexpr host::Key kKeyHome{0, host::kScanHome};
inline constexpr host::Key kKeyEnd{0, host::kScanEnd};
inline constexpr host::Key kKeyPgUp{0, host::kScanPgUp};
inline constexpr host::Key kKeyPgDn{0, host::kScanPgDn};
inline constexpr host::Key kKeyIns{0, host::kScanIns};
inline constexpr host::Key kKeyDel{0, host::kScanDel};

// A typed character (scan code 0).
constexpr host::Key Char(char ch) {
  return host::Key{static_cast<uint8_t>(ch), 0};
}

void Push(FakeHost& fake, std::initializer_list<host::Key> keys);
// Each character of text as a typed key.
void Type(FakeHost& fake, std::string_view text);

// A screen row (1..25) as UTF-8, trailing spaces removed.
std::string Row(const console::Console& con, int row);
std::string Row(const host::ScreenImage& image, int row);
// text n times over ("═" x 52 for an expected frame line).
std::string Repeat(std::string_view text, int n);

// A console with the colour set, the divider line and a cleared screen in
// the normal colours, on a fake host.
class ConsoleTest : public ::testing::Test {
 protected:
  ConsoleTest();

  void Push(std::initializer_list<host::Key> keys) { testing_support::Push(fake, keys); }
  void Type(std::string_view text) { testing_support::Type(fake, text); }
  std::string Row(int row) const { return testing_support::Row(con, row); }
  static std::string Row(const host::ScreenImage& image, int row) {
    return testing_support::Row(image, row);
  }
  const host::Cell& CellAt(int row, int col) const {
    return con.screen.image.cells[row - 1][col - 1];
  }

  FakeHost fake;
  console::Console con;
};

}  // namespace testing_support
