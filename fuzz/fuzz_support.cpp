/*
 * Runs the program many times inside the fuzzer's own process, so one input must leave nothing
 * behind for the next. Init has to come first: Reset deletes what lies in the directory Init made
 * and closes the descriptors that are not in the set Init noted. A target then writes its files
 * and builds a Session, whose hooks stand in for keyboard and screen. A fatal error leaves the
 * program as a Stopped exception, and the Session's destructor closes the files while it unwinds.
 * CheckFixedCells needs no session, only three screen images.
 */
#include "fuzz_support.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "console/dates.h"
#include "console/window.h"
#include "host/cp437.h"
#include "host/fatal.h"
#include "host/files.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Empty until Init has run, which is how Init recognises a second call.
std::string g_dir;
std::set<int> g_baseline_fds;

// The listing also holds the descriptor that reads /proc/self/fd itself, closed again by the time
// the set is returned; a close on that number in Reset merely fails.
std::set<int> OpenFds() {
  std::set<int> fds;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    fds.insert(std::atoi(e.path().filename().c_str()));
  }
  return fds;
}

[[noreturn]] void ThrowStopped(int status, const std::string& message) {
  // The message reaches the terminal as it stands: it must be printable.
  for (char ch : message) {
    if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E) {
      std::fprintf(stderr, "fatal-error message with a raw control byte: %s\n", message.c_str());
      std::abort();
    }
  }
  throw Stopped{status, message};
}

}  // namespace

void Init() {
  if (!g_dir.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp != nullptr ? tmp : "/tmp") + "/tavrel-fuzz-XXXXXX";
  if (::mkdtemp(templ.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  g_dir = templ;
  if (::chdir(g_dir.c_str()) != 0) std::abort();
  host::SetShutdownHandler(ThrowStopped);
  g_baseline_fds = OpenFds();
  std::atexit([] {
    std::error_code ec;
    fs::permissions(g_dir, fs::perms::owner_all, ec);
    fs::remove_all(g_dir, ec);
  });
}

void Reset() {
  host::FailOperation(0);
  host::KillAtOperation(0);
  for (int fd : OpenFds()) {
    if (g_baseline_fds.count(fd) == 0) ::close(fd);
  }
  std::error_code ec;
  // Owner rights come back first: a directory without them cannot be listed, and the iterator
  // below, given no error code, would throw.
  fs::permissions(g_dir, fs::perms::owner_all, ec);
  for (const auto& e : fs::directory_iterator(g_dir)) {
    fs::permissions(e.path(), fs::perms::owner_all, ec);
    fs::remove_all(e.path(), ec);
  }
}

void WriteFile(const std::string& name, const uint8_t* data, size_t n) {
  FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return;  // a name the input already gave to a directory
  if (n > 0) std::fwrite(data, 1, n, f);
  std::fclose(f);
}

std::vector<uint8_t> Input::Bytes(size_t n) {
  std::vector<uint8_t> out(n, 0);
  for (size_t i = 0; i < n && pos_ < size_; ++i) out[i] = data_[pos_++];
  return out;
}

// The modulo folds 256 byte values onto 26 keys: 0 is ENTER, 1 is ESCAPE and so is 27. Reordering
// the table changes what saved inputs type; the seed writer looks its bytes up through this
// function.
host::Key KeyFromByte(uint8_t b) {
  static const host::Key kAlphabet[] = {
      kEnter,        kEsc,          kSpace,        {0, 80} /* down */, {0, 72} /* up */,
      {0, 81} /* pgdn */, {0, 73} /* pgup */, {0, 71} /* home */, {0, 79} /* end */,
      Char('+'),     Char('-'),     Char('1'),     Char('2'),     Char('3'),
      Char('4'),     Char('5'),     Char('C'),     Char('Y'),     Char('N'),
      Char('D'),     Char('A'),     Char('0'),     Char('/'),     Char('9'),
      {9, 15} /* tab */, {8, 14} /* backspace */,
  };
  return kAlphabet[b % (sizeof kAlphabet / sizeof kAlphabet[0])];
}

Session::Session() : p(std::make_unique<Program>()) {
  host::Host& h = p->con.host;
  h.wait_key = [this](const host::ScreenImage& image) {
    if (on_wait) on_wait(image);
    if (++waits > wait_limit) {
      std::fprintf(stderr, "%ld key waits for one input: the program does not get out\n%s",
                   waits, ScreenText(image).c_str());
      std::abort();
    }
    if (!keys.empty()) {
      const host::Key k = keys.front();
      keys.pop_front();
      return k;
    }
    // ENTER after 1, 2, 3, ... ESCAPEs: no cycle of screens keeps it from
    // reaching the one where ENTER leads back (the menu, then the exit).
    const size_t k = starved++;
    // t is the largest whole number with t * (t + 1) / 2 <= k, so ENTER falls on k = 1, 3, 6, 10:
    // the answers for k = 0 to 6 are ESCAPE, ENTER, ESCAPE, ENTER, ESCAPE, ESCAPE, ENTER.
    const size_t t = size_t((__builtin_sqrt(8.0 * double(k) + 1) - 1) / 2);
    return t * (t + 1) / 2 == k && k > 0 ? kEnter : kEsc;
  };
  h.peek_key = [this](const host::ScreenImage&, host::Key& k) {
    if (keys.empty()) return false;
    k = keys.front();
    return true;
  };
  h.flush_keys = [] {};
  h.present = [](const host::ScreenImage&) {};
  h.beep = [] {};
  h.colour = true;
  p->con.screen.colours = console::ColourSet();
  p->con.screen.divider_line = console::MakeDividerLine();
  console::SetNormalColours(p->con);
  console::ClearScreen(p->con);
  state::FillTables(p->tables);
  // A fixed day, so that an input takes the same course whenever it is run; the editor's year is
  // derived from it next.
  p->tables.today = "12-24-2026";
  p->con.editor.today_year = console::YearOfToday(p->tables.today);
}

Session::~Session() {
  // A failure still armed could strike during the closes, and an exception that leaves a
  // destructor ends the process.
  host::FailOperation(0);
  store::CloseAll(p->store);
  reports::CloseReportChannel(p->report);
}

std::string ScreenText(const host::ScreenImage& image) {
  std::string out;
  for (int r = 0; r < host::kRows; ++r) {
    std::string bytes;
    for (int c = 0; c < host::kCols; ++c) bytes += char(image.cells[r][c].ch);
    out += host::Cp437ToUtf8(bytes) + "\n";
  }
  return out;
}

void CheckFixedCells(const char* what, const host::ScreenImage& damaged,
                     const host::ScreenImage& sound_a, const host::ScreenImage& sound_b) {
  for (int r = 0; r < host::kRows; ++r) {
    for (int c = 0; c < host::kCols; ++c) {
      const uint8_t a = sound_a.cells[r][c].ch;
      // Blanks are skipped because a wide figure may spread into them; a cell where the two sound
      // screens differ belongs to a figure or a changing label.
      if (a == ' ' || a != sound_b.cells[r][c].ch) continue;
      // Digits and the signs of figures may agree by chance between two
      // figures that are aligned differently.
      if ((a >= '0' && a <= '9') || std::strchr(".,$%-()?", a) != nullptr) continue;
      if (damaged.cells[r][c].ch != a) {
        std::fprintf(stderr,
                     "%s: the fixed text at row %d, column %d was overwritten\n"
                     "damaged:\n%s\nsound:\n%s\nsound:\n%s",
                     what, r + 1, c + 1, ScreenText(damaged).c_str(), ScreenText(sound_a).c_str(),
                     ScreenText(sound_b).c_str());
        std::abort();
      }
    }
  }
}

}  // namespace fuzz
