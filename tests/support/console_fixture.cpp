/*
 * Connects a console to scripted keys and counters, and turns screen rows into text that tests can
 * compare. AttachFakeHost installs the callbacks: a key wait takes the front key, a peek leaves it
 * there, and presents and beeps are counted in the FakeHost. Rows from a saved image are converted
 * from CP437 to UTF-8, and both forms of Row drop trailing spaces.
 */
#include "support/console_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "console/window.h"
#include "host/cp437.h"

namespace testing_support {

namespace {

std::string TrimRight(std::string s) {
  // A string of spaces finds no end and is emptied as a whole.
  const size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

}  // namespace

void AttachFakeHost(console::Console& con, FakeHost& fake) {
  FakeHost* f = &fake;
  con.host.wait_key = [f](const host::ScreenImage&) {
    if (!f->keys.empty()) {
      const host::Key k = f->keys.front();
      f->keys.pop_front();
      return k;
    }
    ++f->starved_waits;
    // Marks the test as failed but lets it go on, so the code under test can still leave its loop
    // on ESCAPE.
    ADD_FAILURE() << "key wait with no key queued (answered with ESCAPE)";
    if (f->starved_waits >= 200) {
      std::fprintf(stderr, "fake host: 200 key waits with no key queued; stopping the run\n");
      std::abort();
    }
    return kKeyEsc;
  };
  con.host.peek_key = [f](const host::ScreenImage&, host::Key& k) {
    // With nothing queued, k is left as it was.
    if (f->keys.empty()) return false;
    k = f->keys.front();
    return true;
  };
  con.host.flush_keys = [] {};  // like the keystroke script: queued keys stay
  con.host.present = [f](const host::ScreenImage& image) {
    ++f->presents;
    if (f->record_presents) f->presented.push_back(image);
  };
  con.host.beep = [f] { ++f->beeps; };
  con.host.colour = true;
}

void Push(FakeHost& fake, std::initializer_list<host::Key> keys) {
  fake.keys.insert(fake.keys.end(), keys.begin(), keys.end());
}

void Type(FakeHost& fake, std::string_view text) {
  for (char ch : text) fake.keys.push_back(Char(ch));
}

std::string Row(const host::ScreenImage& image, int row) {
  // Rows count from 1, and a number off the screen gives an empty string instead of reading
  // outside the image.
  if (row < 1 || row > host::kRows) return std::string();
  std::string bytes;
  for (const host::Cell& cell : image.cells[row - 1]) bytes += static_cast<char>(cell.ch);
  return TrimRight(host::Cp437ToUtf8(bytes));
}

std::string Repeat(std::string_view text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

std::string Row(const console::Console& con, int row) {
  return TrimRight(console::RowText(con, row));
}

// The colour set has to be in place before the normal colours are chosen, and these before the
// screen is cleared with them.
ConsoleTest::ConsoleTest() {
  con.screen.colours = console::ColourSet();
  con.screen.divider_line = console::MakeDividerLine();
  AttachFakeHost(con, fake);
  console::SetNormalColours(con);
  console::ClearScreen(con);
}

}  // namespace testing_support
