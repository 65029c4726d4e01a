#include "host/terminal.h"

#include <poll.h>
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
#include "host/signals.h"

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
// How long ESC waits for the rest of a cursor-key sequence: short enough that
// ESCAPE (the abort key of every screen) acts at once.
constexpr int kEscDelayMs = 25;
// The key look repaints at most this often, so long reports show progress
// without spending their time on the terminal.
constexpr auto kPeekPaintInterval = std::chrono::milliseconds(100);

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

  std::optional<Key> pushback;  // a key taken by the key look, not yet by the key wait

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

// keypad() also switches the numeric keypad to its application mode, where
// its keys send sequences this terminal may not describe (and a lone ESC
// would then reach the program as ESCAPE). Back in numeric mode the keypad
// works as on a PC: digits with Num Lock, cursor keys without.
void KeepKeypadNumeric() {
  char* smkx = tigetstr(const_cast<char*>("smkx"));
  if (smkx == nullptr || smkx == reinterpret_cast<char*>(-1)) return;
  if (std::strstr(smkx, "\033=") != nullptr) WriteToTerminal("\033>");
}

// The sequences terminals commonly send for the cursor and editing keys.
// Those the terminal description does not already name are added, so that a
// terminal that is not quite what TERM says still gives keys, not an ESCAPE
// followed by stray characters.
void DefineCommonKeys() {
  struct Sequence {
    const char* text;
    int code;
  };
  static const Sequence kSequences[] = {
      {"\033[A", KEY_UP},     {"\033OA", KEY_UP},     {"\033[B", KEY_DOWN},  {"\033OB", KEY_DOWN},
      {"\033[D", KEY_LEFT},   {"\033OD", KEY_LEFT},   {"\033[C", KEY_RIGHT}, {"\033OC", KEY_RIGHT},
      {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME},
      {"\033[F", KEY_END},    {"\033OF", KEY_END},    {"\033[4~", KEY_END},  {"\033[8~", KEY_END},
      {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},
  };
  for (const Sequence& s : kSequences) {
    if (key_defined(s.text) == 0) define_key(s.text, s.code);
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
                     std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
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

// Reads one key within timeout_ms (0: only a key already typed). kOther is
// something taken that is not a key of the program (a function key, a
// resize, any key while the terminal is too small).
Read ReadKey(Terminal& t, int timeout_ms, Key& key) {
  wtimeout(stdscr, timeout_ms);
  wint_t wc = 0;
  int status = wget_wch(stdscr, &wc);
  if (status == ERR) return Read::kNone;
  bool known = true;
  if (status == KEY_CODE_YES) {
    switch (wc) {
      case KEY_RESIZE:
        CheckSize(t);
        return Read::kOther;
      case KEY_UP:
        key = {0, kScanUp};
        break;
      case KEY_DOWN:
        key = {0, kScanDown};
        break;
      case KEY_LEFT:
        key = {0, kScanLeft};
        break;
      case KEY_RIGHT:
        key = {0, kScanRight};
        break;
      case KEY_HOME:
      case KEY_A1:
      case KEY_FIND:  // the Home position of a VT220-style keypad
        key = {0, kScanHome};
        break;
      case KEY_END:
      case KEY_C1:
      case KEY_SELECT:  // the End position of a VT220-style keypad
        key = {0, kScanEnd};
        break;
      case KEY_PPAGE:
      case KEY_A3:
        key = {0, kScanPgUp};
        break;
      case KEY_NPAGE:
      case KEY_C3:
        key = {0, kScanPgDn};
        break;
      case KEY_IC:
        key = {0, kScanIns};
        break;
      case KEY_DC:
        key = {0, kScanDel};
        break;
      case KEY_BACKSPACE:
        key = {8, 14};
        break;
      case KEY_ENTER:
        key = {13, 28};
        break;
      default:  // function keys, the mouse
        known = false;
    }
  } else {
    switch (wc) {
      case 27:
        key = {27, 1};
        break;
      case '\r':
      case '\n':
        key = {13, 28};
        break;
      case '\t':
        key = {9, 15};
        break;
      case 8:
      case 127:
        key = {8, 14};
        break;
      case ' ':
        key = {32, 57};
        break;
      default:
        if (wc >= 1 && wc < 127) {
          key = {static_cast<uint8_t>(wc), 0};
        } else {
          // Other characters by their code page 437 byte; those without one
          // (and the PC's control-range symbols) cannot be typed.
          unsigned char ch;
          known = wc > 127 && UnicodeToCp437(static_cast<char32_t>(wc), ch) && ch >= 128;
          if (known) key = {ch, 0};
        }
    }
  }
  if (!known || t.too_small) return Read::kOther;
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
  if (Clock::now() - t.last_paint >= kPeekPaintInterval) {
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
    if (got == Read::kNone) return false;
    if (got == Read::kKey) t.pushback = read;
  }
}

void TerminalFlushKeys() {
  term_state->pushback.reset();
  flushinp();
}

void TerminalPresent(const ScreenImage& image) {
  Show(*term_state, image);
}

void TerminalBeep() {
  beep();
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
  keypad(stdscr, TRUE);  // sends its switch at once
  KeepKeypadNumeric();
  DefineCommonKeys();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // finish each picture even while keys are arriving
  set_escdelay(kEscDelayMs);

  const char* no_color = std::getenv("NO_COLOR");
  h.colour = has_colors() && !(no_color && *no_color);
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
