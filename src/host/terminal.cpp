#include "host/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "host/cp437.h"
#include "host/fatal.h"
#include "host/keys.h"
#include "host/signals.h"
#include "host/system.h"

// clang-format off
#include <curses.h>
// After every other header: term.h names each terminal capability as a
// macro (lines, columns, bell, ...). This one is also a member of ScreenImage.
#include <term.h>
#undef cursor_visible
// clang-format on

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// How long one blocking read lasts before the key wait looks for a signal.
constexpr int kReadSliceMs = 150;
// How long ESC waits for the rest of a key sequence or an Alt chord: short
// enough that ESCAPE (the abort key of every screen) acts at once.
constexpr int kEscDelayMs = 25;
// How long a sequence that has begun (ESC [, ESC O, a part of a UTF-8
// character) waits for its next byte before it is taken as it stands.
constexpr int kSequenceDelayMs = 100;
// The key look repaints at most this often, so long reports show progress
// without spending their time on the terminal.
constexpr auto kPeekPaintInterval = std::chrono::milliseconds(100);
// After a look that found no key the terminal is asked again only this much
// later: a report looks before each of its lines, and a system call a line
// cost a large report as much time again as its own work. A key is still
// seen within this time of its arrival.
constexpr auto kPeekPollInterval = std::chrono::milliseconds(2);

// How one attribute byte is shown.
struct Rendition {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool hide = false;  // foreground equal to background: the character is not seen
};

// How one code page 437 byte is shown.
struct Glyph {
  wchar_t wch = L' ';
  attr_t attrs = A_NORMAL;  // A_ALTCHARSET for line drawing without Unicode
};

struct Terminal {
  bool started = false;
  SCREEN* screen = nullptr;
  Rendition renditions[256];
  Glyph glyphs[256];

  ScreenImage wanted;   // the image the program asked for last
  ScreenImage painted;  // what the terminal shows (valid when painted_valid)
  bool painted_valid = false;
  bool too_small = false;
  Clock::time_point last_paint{};
  Clock::time_point last_empty_look{};  // when a key look last found nothing

  std::optional<Key> pushback;  // a key taken by the key look, not yet by the key wait
  std::string input;            // bytes read from the terminal, not yet decoded
  KeyDecoder decoder;

  bool shape_by_sequence = false;  // the terminal knows DECSCUSR cursor shapes
  int cursor_shown = -1;           // curs_set value in force, -1 unknown
  int shape_shown = 0;             // 0 terminal default, 2 block, 4 underline
};

Terminal* term_state = nullptr;

// Colour numbers of the PC palette (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 light grey) as curses colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

void WriteToTerminal(const char* sequence) {
  ssize_t ignored = ::write(STDOUT_FILENO, sequence, std::strlen(sequence));
  (void)ignored;
}

bool TerminalKnowsCursorShapes() {
  char* ss = tigetstr(const_cast<char*>("Ss"));
  if (ss != nullptr && ss != reinterpret_cast<char*>(-1)) return true;
  const char* name = std::getenv("TERM");
  if (!name) return false;
  static const char* const kFamilies[] = {"xterm",   "tmux",  "screen",  "rxvt",   "alacritty",
                                          "foot",    "kitty", "st-",     "vte",    "gnome",
                                          "konsole", "putty", "wezterm", "contour"};
  for (const char* family : kFamilies) {
    if (std::strncmp(name, family, std::strlen(family)) == 0) return true;
  }
  return false;
}

// What the decoder needs of the terminal: the character set of the bytes it
// sends, and the key sequences its description names (tried before the
// common forms, so a terminal unlike xterm is still understood).
void BuildDecoder(Terminal& t) {
  KeyDecoder& d = t.decoder;
  const char* codeset = nl_langinfo(CODESET);
  d.utf8 = codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  if (!d.utf8 && MB_CUR_MAX == 1) {
    for (int b = 0x80; b < 0x100; ++b) {
      const char byte = static_cast<char>(b);
      wchar_t wc = 0;
      std::mbstate_t state{};
      if (std::mbrtowc(&wc, &byte, 1, &state) == 1) d.high_bytes[size_t(b - 0x80)] = char32_t(wc);
    }
  }
  struct Capability {
    const char* name;
    Key key;
  };
  static const Capability kCapabilities[] = {
      {"kcuu1", {0, kScanUp}},    {"kcud1", {0, kScanDown}}, {"kcub1", {0, kScanLeft}},
      {"kcuf1", {0, kScanRight}}, {"khome", {0, kScanHome}}, {"kend", {0, kScanEnd}},
      {"kpp", {0, kScanPgUp}},    {"knp", {0, kScanPgDn}},   {"kich1", {0, kScanIns}},
      {"kdch1", {0, kScanDel}},   {"kcbt", {0, kScanShiftTab}}, {"kfnd", {0, kScanHome}},
      {"kslt", {0, kScanEnd}},    {"ka1", {0, kScanHome}},   {"ka3", {0, kScanPgUp}},
      {"kb2", {0, kScanKeypad5}}, {"kc1", {0, kScanEnd}},    {"kc3", {0, kScanPgDn}},
      {"kf1", {0, 59}},           {"kf2", {0, 60}},          {"kf3", {0, 61}},
      {"kf4", {0, 62}},           {"kf5", {0, 63}},          {"kf6", {0, 64}},
      {"kf7", {0, 65}},           {"kf8", {0, 66}},          {"kf9", {0, 67}},
      {"kf10", {0, 68}},          {"kf11", {0, kScanF11}},   {"kf12", {0, kScanF12}},
  };
  d.described.clear();
  for (const Capability& c : kCapabilities) {
    const char* text = tigetstr(const_cast<char*>(c.name));
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) continue;
    // Only escape sequences: a single byte is read as the key it is.
    if (text[0] != '\033' || text[1] == '\0') continue;
    d.described.push_back({text, c.key});
  }
}

// Line-drawing and symbol characters for a terminal whose character set has
// no Unicode: the nearest of the terminal's alternate characters.
const cchar_t* AlternateCharacter(char32_t u) {
  // Built on each call: the alternate characters are known once curses runs.
  const struct {
    std::u32string_view chars;
    const cchar_t* alternate;
  } kNearest[] = {
      {U"─═", WACS_HLINE},      {U"│║", WACS_VLINE},      {U"┌╔╓╒", WACS_ULCORNER},
      {U"┐╗╖╕", WACS_URCORNER}, {U"└╚╙╘", WACS_LLCORNER}, {U"┘╝╜╛", WACS_LRCORNER},
      {U"├╠╟╞", WACS_LTEE},     {U"┤╣╢╡", WACS_RTEE},     {U"┬╦╥╤", WACS_TTEE},
      {U"┴╩╨╧", WACS_BTEE},     {U"┼╬╫╪", WACS_PLUS},     {U"░▒▓", WACS_CKBOARD},
      {U"█▄▌▐▀■", WACS_BLOCK},  {U"↑▲", WACS_UARROW},     {U"↓▼", WACS_DARROW},
      {U"←◄", WACS_LARROW},     {U"→►", WACS_RARROW},     {U"•·∙", WACS_BULLET},
      {U"°", WACS_DEGREE},      {U"±", WACS_PLMINUS},     {U"≤", WACS_LEQUAL},
      {U"≥", WACS_GEQUAL},      {U"π", WACS_PI},          {U"£", WACS_STERLING},
      {U"♦", WACS_DIAMOND},
  };
  for (const auto& n : kNearest) {
    if (n.chars.find(u) != std::u32string_view::npos) return n.alternate;
  }
  return nullptr;
}

void BuildGlyphs(Terminal& t) {
  for (int b = 0; b < 256; ++b) {
    char32_t u = kCp437ToUnicode[b];
    Glyph& g = t.glyphs[b];
    if (u < 0x20 || u == 0x7F) {
      g = {L' ', A_NORMAL};
    } else if (wcwidth(static_cast<wchar_t>(u)) == 1) {
      g = {static_cast<wchar_t>(u), A_NORMAL};
    } else if (const cchar_t* alt = AlternateCharacter(u)) {
      wchar_t wch[CCHARW_MAX + 1] = {};
      attr_t attrs = A_NORMAL;
      short pair = 0;
      getcchar(alt, wch, &attrs, &pair, nullptr);
      g = {wch[0], attrs & ~A_COLOR};
    } else {
      g = {L'?', A_NORMAL};
    }
  }
}

// Attribute byte: background * 16 + foreground, bit 7 blinking. With 16
// colours each foreground is its own colour; with 8, the bright ones are the
// dark ones in bold; without colours, dark-on-light is reverse video and a
// bright foreground is bold. True when the colours are shown as colours.
bool BuildRenditions(Terminal& t, bool colour) {
  const bool sixteen = colour && COLORS >= 16 && COLOR_PAIRS >= 1 + 8 * 16;
  const bool eight = colour && !sixteen && COLORS >= 8 && COLOR_PAIRS >= 8 * 8;
  if (sixteen) {
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 16; ++fg) {
        short colour_fg = static_cast<short>(kCursesColour[fg & 7] + (fg & 8));
        init_pair(static_cast<short>(1 + bg * 16 + fg), colour_fg, kCursesColour[bg]);
      }
    }
  } else if (eight) {
    // Pair 0 stays the terminal's own colours, so a terminal with 64 pairs
    // has one too few: light grey on light grey borrows black on light grey
    // and shows its characters as blanks.
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < 8; ++fg) {
        int pair = 1 + bg * 8 + fg;
        if (pair < COLOR_PAIRS) {
          init_pair(static_cast<short>(pair), kCursesColour[fg], kCursesColour[bg]);
        }
      }
    }
  }

  for (int a = 0; a < 256; ++a) {
    const int fg = a & 0x0F;
    const int bg = (a >> 4) & 0x07;
    const bool blink = (a & 0x80) != 0;
    Rendition r;
    if (blink) r.attrs |= A_BLINK;
    if (sixteen) {
      r.pair = static_cast<short>(1 + bg * 16 + fg);
    } else if (eight) {
      int pair = 1 + bg * 8 + (fg & 7);
      if (pair >= COLOR_PAIRS) {
        pair = 1 + bg * 8;
        r.hide = fg == bg;
      }
      r.pair = static_cast<short>(pair);
      if (fg & 8) r.attrs |= A_BOLD;
    } else {
      if (bg == 7 || (bg != 0 && fg == 0)) r.attrs |= A_REVERSE;
      if (fg & 8) r.attrs |= A_BOLD;
      r.hide = fg == bg;
    }
    t.renditions[a] = r;
  }
  return sixteen || eight;
}

void ShowCell(Terminal& t, int row, int col, Cell cell) {
  const Rendition& r = t.renditions[cell.attr];
  const Glyph& g = t.glyphs[r.hide ? ' ' : cell.ch];
  wchar_t text[2] = {g.wch, L'\0'};
  cchar_t cc;
  setcchar(&cc, text, r.attrs | g.attrs, r.pair, nullptr);
  mvwadd_wchnstr(stdscr, row, col, &cc, 1);
}

// A cursor covering at least half of the character cell is the large one
// (insert mode); the others are thin (overwrite mode).
bool IsLargeCursor(const ScreenImage& image) {
  int height = image.cursor_bottom - image.cursor_top + 1;
  return height * 2 >= image.cursor_bottom + 1;
}

void SetCursorVisibility(Terminal& t, int visibility) {
  if (t.cursor_shown == visibility) return;
  if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
  t.cursor_shown = visibility;
}

void ShowCursorShape(Terminal& t, bool large) {
  int shape = large ? 2 : 4;
  if (t.shape_shown == shape) return;
  WriteToTerminal(large ? "\033[2 q" : "\033[4 q");
  t.shape_shown = shape;
}

// Sends the cells that differ from what the terminal shows, then the cursor.
void Paint(Terminal& t) {
  t.last_paint = Clock::now();
  if (t.too_small) return;
  const ScreenImage& want = t.wanted;
  const bool cells_same =
      t.painted_valid && std::memcmp(t.painted.cells, want.cells, sizeof want.cells) == 0;
  const bool cursor_same = t.painted_valid && t.painted.cursor_visible == want.cursor_visible &&
                           t.painted.cursor_row == want.cursor_row &&
                           t.painted.cursor_col == want.cursor_col &&
                           IsLargeCursor(t.painted) == IsLargeCursor(want);
  if (cells_same && cursor_same) return;

  if (!want.cursor_visible) SetCursorVisibility(t, 0);
  if (!cells_same) {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        if (!t.painted_valid || !(t.painted.cells[r][c] == want.cells[r][c])) {
          ShowCell(t, r, c, want.cells[r][c]);
        }
      }
    }
  }
  int row = want.cursor_row < 1 ? 1 : want.cursor_row > kRows ? kRows : want.cursor_row;
  int col = want.cursor_col < 1 ? 1 : want.cursor_col > kCols ? kCols : want.cursor_col;
  wmove(stdscr, row - 1, col - 1);
  wrefresh(stdscr);
  if (want.cursor_visible) {
    bool large = IsLargeCursor(want);
    if (t.shape_by_sequence) {
      SetCursorVisibility(t, 1);
      ShowCursorShape(t, large);
    } else {
      SetCursorVisibility(t, large ? 2 : 1);
    }
  }
  t.painted = want;
  t.painted_valid = true;
}

void ShowSizeRequest(Terminal& t) {
  SetCursorVisibility(t, 0);
  werase(stdscr);
  std::string text = "Please make this terminal at least 80 columns by 25 rows (now " +
                     std::to_string(COLS) + " x " + std::to_string(LINES) +
                     "). ESCAPE or Ctrl-C ends TAVREL.";
  // Word by word onto as many lines as it needs.
  int row = 0;
  std::string line;
  size_t pos = 0;
  auto flush = [&] {
    if (row < LINES) mvwaddnstr(stdscr, row, 0, line.c_str(), COLS);
    ++row;
    line.clear();
  };
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) flush();
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) flush();
  wrefresh(stdscr);
}

// After a change of size: the request to enlarge, or the whole screen again.
void CheckSize(Terminal& t) {
  t.too_small = LINES < kRows || COLS < kCols;
  if (t.too_small) {
    t.painted_valid = false;
    ShowSizeRequest(t);
    return;
  }
  wclear(stdscr);  // the terminal may have moved or wrapped what it showed
  t.painted_valid = false;
  Paint(t);
}

enum class Read { kKey, kNone, kOther };

constexpr int kNoByte = -1;
constexpr int kResized = -2;

// One byte from the terminal within timeout_ms (0: only one already there);
// a change of size is acted on here.
int ReadByte(Terminal& t, int timeout_ms) {
  wtimeout(stdscr, timeout_ms);
  const int ch = wgetch(stdscr);
  if (ch == ERR) return kNoByte;
  if (ch == KEY_RESIZE) {
    CheckSize(t);
    return kResized;
  }
  if (ch < 0 || ch > 0xFF) return kResized;  // nothing of the keyboard
  return ch;
}

// Reads one key within timeout_ms (0: only a key already typed). The bytes
// are decoded by DecodeKey; a sequence that has begun is waited for a little
// longer. kOther is something taken that is not a key of the program (a
// sequence of no PC key, a resize, any key while the terminal is too small).
Read ReadKey(Terminal& t, int timeout_ms, Key& key) {
  if (t.input.empty()) {
    const int b = ReadByte(t, timeout_ms);
    if (b == kNoByte) return Read::kNone;
    if (b == kResized) return Read::kOther;
    t.input.push_back(static_cast<char>(b));
  }
  KeyDecoding d = DecodeKey(t.decoder, t.input, true);
  while (d.outcome == KeyDecoding::kNeedMore) {
    const int b = ReadByte(t, t.input.size() == 1 ? kEscDelayMs : kSequenceDelayMs);
    if (b == kResized) continue;
    if (b == kNoByte) {
      d = DecodeKey(t.decoder, t.input, false);  // the wait is over: as it stands
      break;
    }
    t.input.push_back(static_cast<char>(b));
    d = DecodeKey(t.decoder, t.input, true);
  }
  t.input.erase(0, d.length);
  // The request to enlarge the terminal has a way out: ESCAPE ends the
  // program as Ctrl-C does, but as the user's own choice.
  if (d.outcome == KeyDecoding::kKey && t.too_small && d.key.ch == 27 && d.key.scan == 1) {
    Shutdown(0, "ended at the request to enlarge the terminal; files closed.");
  }
  if (d.outcome != KeyDecoding::kKey || t.too_small) return Read::kOther;
  key = d.key;
  return Read::kKey;
}

bool TerminalGone() {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  return ::poll(&in, 1, 0) == 1 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void Show(Terminal& t, const ScreenImage& image) {
  t.wanted = image;
  Paint(t);
}

Key TerminalWaitKey(const ScreenImage& image) {
  Terminal& t = *term_state;
  ActOnPendingSignal();
  Show(t, image);
  if (t.pushback) {
    Key key = *t.pushback;
    t.pushback.reset();
    return key;
  }
  for (;;) {
    Key key;
    Clock::time_point start = Clock::now();
    Read got = ReadKey(t, kReadSliceMs, key);
    if (got == Read::kKey) return key;
    ActOnPendingSignal();
    // A read that ends early without a key may mean the terminal has been
    // closed under us: then no key will ever come.
    if (got == Read::kNone && Clock::now() - start < std::chrono::milliseconds(kReadSliceMs / 2) &&
        TerminalGone()) {
      Shutdown(128 + SIGHUP, "the terminal was closed; files closed.");
    }
  }
}

bool TerminalPeekKey(const ScreenImage& image, Key& key) {
  Terminal& t = *term_state;
  ActOnPendingSignal();
  const Clock::time_point now = Clock::now();
  // Nothing was waiting a moment ago: nothing to ask, and nothing to paint
  // yet (the image is taken at the next look that asks, or the key wait).
  if (!t.pushback && t.input.empty() && now - t.last_empty_look < kPeekPollInterval) return false;
  if (now - t.last_paint >= kPeekPaintInterval) {
    Show(t, image);
  } else {
    t.wanted = image;  // painted by the next key wait, resize or look
  }
  for (;;) {
    if (t.pushback) {
      key = *t.pushback;
      return true;
    }
    Key read;
    Read got = ReadKey(t, 0, read);
    if (got == Read::kNone) {
      t.last_empty_look = Clock::now();
      return false;
    }
    if (got == Read::kKey) t.pushback = read;
  }
}

void TerminalFlushKeys() {
  term_state->pushback.reset();
  term_state->input.clear();
  flushinp();
}

void TerminalPresent(const ScreenImage& image) {
  Show(*term_state, image);
}

void TerminalBeep() {
  beep();
}

// Ctrl-Z: the terminal goes back to the shell as it was before the program
// took it, and comes back whole when the program is continued.
void LeaveForStop() {
  if (!term_state || !term_state->started) return;
  Terminal& t = *term_state;
  if (t.shape_shown != 0) WriteToTerminal("\033[0 q");
  t.shape_shown = 0;
  curs_set(1);
  t.cursor_shown = -1;
  endwin();
}

void ResumeAfterStop() {
  if (!term_state || !term_state->started) return;
  Terminal& t = *term_state;
  t.pushback.reset();
  t.input.clear();
  refresh();  // takes the program's terminal modes again
  CheckSize(t);
}

// raw() keeps the keys of the terminal's signals as plain bytes; they are
// given back their meaning (Ctrl-C, Ctrl-\ and Ctrl-Z as the user's stty
// names them), while flow control and the other line editing stay off.
void KeepSignalKeys() {
  termios mode;
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return;
  mode.c_lflag |= ISIG;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) return;
  def_prog_mode();
}

}  // namespace

bool HaveTerminal() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

bool StartTerminal(Host& h, std::string& error) {
  if (term_state && term_state->started) return true;
  if (!HaveTerminal()) {
    error = "the screen needs a terminal: standard input and output must both be one";
    return false;
  }
  const char* name = std::getenv("TERM");
  if (!name || !*name) {
    error = "TERM is not set, so the kind of terminal is not known";
    return false;
  }
  // Only the character set: numbers are formatted the same in every locale.
  std::setlocale(LC_CTYPE, "");

  // The screen is drawn by placing the cursor anywhere on it: a terminal
  // that cannot do that (a dumb or printing terminal) is refused before
  // anything is sent to it.
  int found = 0;
  if (setupterm(name, STDOUT_FILENO, &found) != OK) {
    error = std::string("the terminal type \"") + name + "\" is not known";
    return false;
  }
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) &&
                           tigetflag(const_cast<char*>("hc")) <= 0;
  del_curterm(cur_term);
  if (!addressable) {
    error = std::string("the terminal type \"") + name +
            "\" cannot place the cursor, so the screen cannot be shown; start TAVREL in a "
            "full-screen terminal (such as xterm) with TERM naming it";
    return false;
  }

  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) {
    error = std::string("the terminal type \"") + name + "\" is not known";
    return false;
  }
  if (!term_state) term_state = new Terminal;  // lives until the program ends
  Terminal& t = *term_state;
  t = Terminal{};
  t.screen = screen;
  t.started = true;
  AtShutdown(StopTerminal);

  raw();
  noecho();
  nonl();
  // The keys arrive as the bytes the terminal sends and are decoded here
  // (DecodeKey), not by curses: it would pass on a sequence it does not know
  // as ESCAPE and stray characters. The keypad is left numeric, as on a PC.
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  typeahead(-1);  // finish each picture even while keys are arriving
  KeepSignalKeys();
  SetStopSteps(LeaveForStop, ResumeAfterStop);
  BuildDecoder(t);

  h.colour = has_colors() && !NoColourRequested();
  if (h.colour) {
    start_color();
    // Pair 0 is the terminal's own colours, not an assumed white on black:
    // curses then always sends light grey and black as colours of their own,
    // and the request to enlarge the window appears in the terminal's colours.
    use_default_colors();
  }
  // Too few colour pairs for the palette: shown, and chosen, as monochrome.
  h.colour = BuildRenditions(t, h.colour);
  BuildGlyphs(t);
  t.shape_by_sequence = TerminalKnowsCursorShapes();

  h.wait_key = TerminalWaitKey;
  h.peek_key = TerminalPeekKey;
  h.flush_keys = TerminalFlushKeys;
  h.present = TerminalPresent;
  h.beep = TerminalBeep;

  werase(stdscr);
  wrefresh(stdscr);
  t.too_small = LINES < kRows || COLS < kCols;
  if (t.too_small) ShowSizeRequest(t);
  return true;
}

void StopTerminal() {
  if (!term_state || !term_state->started) return;
  Terminal& t = *term_state;
  t.started = false;
  SetStopSteps(nullptr, nullptr);
  if (t.shape_shown != 0) WriteToTerminal("\033[0 q");
  // A terminal without a separate screen for full-screen programs would keep
  // the last picture under the shell's prompt: leave it empty instead.
  char* rmcup = tigetstr(const_cast<char*>("rmcup"));
  if (rmcup == nullptr || rmcup == reinterpret_cast<char*>(-1)) {
    wattrset(stdscr, A_NORMAL);
    wclear(stdscr);
    wrefresh(stdscr);
  }
  curs_set(1);
  endwin();
  delscreen(t.screen);
  t.screen = nullptr;
}

}  // namespace host
