// What the fuzz targets share: a scratch directory made current once per
// process and emptied before each input, a Program on a scripted keyboard,
// the fatal-error path turned into an exception (a clear message is a
// sound end for a damaged file), and the checks that turn a hang or a
// screen whose fixed text was overwritten into a crash libFuzzer records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program.h"

namespace fuzz {

// Thrown by the fatal-error path instead of ending the process.
struct Stopped {
  int status;
  std::string message;
};

// Once per process: the scratch directory (under $TMPDIR) made current, the
// fatal-error path redirected, the open descriptors noted.
void Init();
// Before each input: the scratch directory emptied, descriptors opened by
// the last input closed, fault injection off.
void Reset();

void WriteFile(const std::string& name, const uint8_t* data, size_t n);

// Reads the fuzz input from the front; past its end every read gives 0.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t U16() { return uint16_t(Byte() | (Byte() << 8)); }
  // n bytes (zero-filled past the end).
  std::vector<uint8_t> Bytes(size_t n);
  size_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A Program as start-up leaves it, on a keyboard that gives the queued keys
// first and then the answers below; every key wait is counted, and one
// beyond the limit is a hang (abort).
struct Session {
  Session();
  ~Session();

  std::unique_ptr<Program> p;
  std::deque<host::Key> keys;
  // Once the queue is empty: ESCAPEs with an ENTER after 1, 2, 3, ... of
  // them, which leads out of every screen and menu and, at the main menu,
  // to the exit.
  size_t starved = 0;
  long waits = 0;
  long wait_limit = 3000;
  std::function<void(const host::ScreenImage&)> on_wait;  // sees each waiting screen
};

host::Key KeyFromByte(uint8_t b);  // a key of the small alphabet the targets type
inline constexpr host::Key kEnter{13, 28};
inline constexpr host::Key kEsc{27, 1};
inline constexpr host::Key kSpace{' ', 57};
inline host::Key Char(char ch) { return host::Key{uint8_t(ch), 0}; }

// The text of a screen, for a report of a failed check.
std::string ScreenText(const host::ScreenImage& image);

// The cells that are the same, and not blank, on two screens drawn from
// sound records (frames, labels, texts) must be the same on the screen
// drawn from the damaged one (digits and the signs of figures aside);
// otherwise the three screens are printed and
// the process aborts (what names the screen in the report).
void CheckFixedCells(const char* what, const host::ScreenImage& damaged,
                     const host::ScreenImage& sound_a, const host::ScreenImage& sound_b);

}  // namespace fuzz
