/*
 * Feeds scripted keys to the field editor and dates to the console's date check, then compares the
 * returned text, the editor state and the screen cells with fixed expectations. The fixture
 * supplies one console for a whole test: keys wait in a queue that the editor drains, and beeps
 * are counted. Field position, insert mode and the date offer live in the console's editor state,
 * so they are set before an edit and can carry over into the next one. The date tests replace the
 * key-wait hook, because a message is on screen only while that wait lasts.
 */
#include "console/edit.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/console_fixture.h"

namespace console {
namespace {

using namespace testing_support;

// Keys from a short script: characters as typed, and <Name> for the keys
// without one (<Enter>, <Esc>, <Tab>, <Bs>, <Up>, <Down>, <Left>, <Right>,
// <Home>, <End>, <PgUp>, <PgDn>, <Ins>, <Del>, <^A> for control-A, <200>).
std::vector<host::Key> Keys(std::string_view script) {
  // Each key is a pair of character code and scan code. The last two entries carry character
  // codes, 1 and 200, that the table of cases expects the editor to ignore.
  static const std::pair<const char*, host::Key> named[] = {
      {"Enter", kKeyEnter}, {"Esc", kKeyEsc},   {"Tab", kKeyTab},   {"Bs", kKeyBackspace},
      {"Up", kKeyUp},       {"Down", kKeyDown}, {"Left", kKeyLeft}, {"Right", kKeyRight},
      {"Home", kKeyHome},   {"End", kKeyEnd},   {"PgUp", kKeyPgUp}, {"PgDn", kKeyPgDn},
      {"Ins", kKeyIns},     {"Del", kKeyDel},   {"^A", {1, 0}},     {"200", {200, 0}},
  };
  std::vector<host::Key> keys;
  for (size_t i = 0; i < script.size(); ++i) {
    // Only a '<' with a '>' somewhere after it starts a name; a '<' without one falls through and
    // is typed as itself.
    const size_t close = script[i] == '<' ? script.find('>', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      keys.push_back(Char(script[i]));
      continue;
    }
    const std::string_view name = script.substr(i + 1, close - i - 1);
    bool found = false;
    // The comparison is by content, since one side is a string_view. The comma keeps both actions
    // under the if, so found is set only on a match.
    for (const auto& [n, k] : named)
      if (name == n) keys.push_back(k), found = true;
    // An unknown name adds no key but fails the test, so a misspelt script cannot pass as a
    // shorter one.
    EXPECT_TRUE(found) << "no key <" << name << ">";
    // Moves to the '>', which the loop's own increment then steps over: in "<Up>X", i goes from 0
    // to 3 and the next character read is X.
    i = close;
  }
  return keys;
}

// ENTER and the arrows return the text without its trailing spaces, while TAB and ESCAPE return it
// padded to the width, so "ABC" in a field of 8 comes back with five spaces. Leading spaces stay:
// three rights in a field of 3 stop at position 3, and Z gives "  Z". A character typed past a
// full field beeps and is dropped, but one inserted at position 1 of a full field silently pushes
// out the last.
TEST_F(ConsoleTest, EditFieldKeys) {
  struct Case {
    const char* what;
    const char* text;
    int width;
    int mode;
    const char* keys;
    const char* expected;
    // The code of the key that ended the edit: the character code, or the negated scan code for a
    // key without a character, as in -72 for up.
    int16_t last_code;
    bool abort;
    int beeps;
    bool tab_exit;
    bool insert;
    // 1 means the offer is open, 2 that a slash took it, and 0 that there is none. Outside date
    // mode an open offer stays at 1.
    int shortcut;        // date-shortcut state before the edit
    int shortcut_after;  // and after it
  };
  const int T = kEditText, N = kEditNumber, D = kEditDate;
  // clang-format off
  const Case cases[] = {
      // what                                  text        width mode keys                          expected     last abort beeps tab  ins  sc after
      {"ENTER at once trims",                  "ABC",         8, T, "<Enter>",                      "ABC",        13, false, 0, false, false, 0, 0},
      {"cut to the width",                     "ABCDEFGHIJ",  4, T, "<Enter>",                      "ABCD",       13, false, 0, false, false, 0, 0},
      {"TAB with the flag keeps the spaces",   "ABC",         8, T, "<Tab>",                        "ABC     ",    9, false, 0, true,  false, 0, 0},
      {"TAB without the flag is ignored",      "ABC",         8, T, "<Tab>X<Enter>",                "XBC",        13, false, 0, false, false, 0, 0},
      {"up ends",                              "AB",          5, T, "<Up>",                         "AB",        -72, false, 0, false, false, 0, 0},
      {"down ends",                            "AB",          5, T, "<Down>",                       "AB",        -80, false, 0, false, false, 0, 0},
      {"ESCAPE keeps what was typed",          "ABC",         8, T, "X<Esc>",                       "XBC     ",   27, true,  0, false, false, 0, 0},
      {"number: minus only first",             "",            8, N, "1-2<Enter>",                   "12",         13, false, 0, false, false, 0, 0},
      {"number: minus first",                  "",            8, N, "-5<Enter>",                    "-5",         13, false, 0, false, false, 0, 0},
      {"number: other characters ignored",     "",            8, N, "1a. /5<Enter>",                "1.5",        13, false, 0, false, false, 0, 0},
      {"date: letters ignored",                "",           10, D, "1/A2<Enter>",                  "1/2",        13, false, 0, false, false, 0, 0},
      {"date: slash first takes the offer",    "01/02/99",    8, D, "/",                            "01/02/99",  '/', false, 0, false, false, 1, 2},
      {"date: digit first withdraws it",       "",           10, D, "1<Enter>",                     "1",          13, false, 0, false, false, 1, 0},
      {"date: a letter first withdraws it",    "",           10, D, "x/<Enter>",                    "/",          13, false, 0, false, false, 1, 0},
      {"text: no shortcut outside dates",      "",           10, T, "/<Enter>",                     "/",          13, false, 0, false, false, 1, 1},
      {"ninth character beeps",                "",            8, T, "ABCDEFGHI<Enter>",             "ABCDEFGH",   13, false, 1, false, false, 0, 0},
      {"insert at 1 loses the last",           "ABCDEFGH",    8, T, "X<Enter>",                     "XABCDEFG",   13, false, 0, false, true,  0, 0},
      {"Insert key switches to inserting",     "ABC",         8, T, "<Ins>X<Enter>",                "XABC",       13, false, 0, false, false, 0, 0},
      {"BACKSPACE at 1 does nothing",          "ABC",         8, T, "<Bs><Enter>",                  "ABC",        13, false, 0, false, false, 0, 0},
      {"BACKSPACE after End",                  "ABC",         8, T, "<End><Bs><Enter>",             "AB",         13, false, 0, false, false, 0, 0},
      {"BACKSPACE pulls the rest left",        "ABCD",        8, T, "<Right><Right><Bs><Enter>",    "ACD",        13, false, 0, false, false, 0, 0},
      {"Delete at the cursor",                 "ABC",         8, T, "<Del><Enter>",                 "BC",         13, false, 0, false, false, 0, 0},
      {"End on all spaces is position 1",      "",            8, T, "<Right><Right><End>Z<Enter>",  "Z",          13, false, 0, false, false, 0, 0},
      {"End on a full field is past it",       "ABCDEFGH",    8, T, "<End>Z<Enter>",                "ABCDEFGH",   13, false, 1, false, false, 0, 0},
      {"right stops at the width",             "",            3, T, "<Right><Right><Right>Z<Enter>", "  Z",        13, false, 0, false, false, 0, 0},
      {"left stops at 1, Home",                "ABC",         8, T, "<Left>X<End><Home>Y<Enter>",   "YBC",        13, false, 0, false, false, 0, 0},
      {"other keys ignored",                   "AB",          8, T, "<PgUp><PgDn><^A><200><Enter>", "AB",         13, false, 0, false, false, 0, 0},
  };
  // clang-format on
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The console outlives each case, so without this reset the insert mode switched on by one
    // case would carry into the next.
    con.editor = EditorState{};
    con.editor.field_row = 6;
    con.editor.field_col = 30;
    con.editor.tab_exit = k.tab_exit;
    con.editor.insert_mode = k.insert;
    con.editor.date_shortcut = k.shortcut;
    // Starts from the opposite of the expected value, so the check below passes only if the edit
    // itself writes the flag, both when it sets and when it clears it.
    con.keys.abort = !k.abort;
    fake.beeps = 0;
    const std::vector<host::Key> keys = Keys(k.keys);
    // Assigning, not appending, drops keys that a failed case may have left in the queue.
    fake.keys.assign(keys.begin(), keys.end());
    std::string text = k.text;
    EditField(con, text, k.width, k.mode);
    EXPECT_EQ(text, k.expected);
    EXPECT_EQ(con.keys.last_key_code, k.last_code);
    EXPECT_EQ(con.keys.abort, k.abort);
    EXPECT_EQ(fake.beeps, k.beeps);
    EXPECT_EQ(con.editor.date_shortcut, k.shortcut_after);
    // The edit must read up to its ending key and no further; a leftover means it ended too early.
    EXPECT_TRUE(fake.keys.empty()) << fake.keys.size() << " keys left";
  }
}

TEST_F(ConsoleTest, EditFieldShowsTheFieldAndPlacesTheCursor) {
  con.editor.field_row = 5;
  con.editor.field_col = 20;
  WriteAt(con, 5, 18, "<<", 0x1E);
  std::string text = "AB";
  Push({kKeyEnd, kKeyEsc});
  EditField(con, text, 6, kEditText);
  // Row leaves off trailing blanks, so the four empty positions of the field do not appear here
  // and are checked by colour below.
  EXPECT_EQ(Row(5), std::string(17, ' ') + "<<AB");
  // Six positions from column 20 end at 25. 0x71 is colour 1 on 7, set against the normal 15 on 1,
  // which is 0x1F; column 26 must still have the normal one.
  for (int col = 20; col <= 25; ++col) EXPECT_EQ(CellAt(5, col).attr, 0x71) << "column " << col;
  EXPECT_EQ(CellAt(5, 26).attr, 0x1F);
  EXPECT_TRUE(con.screen.image.cursor_visible);
  EXPECT_EQ(con.screen.image.cursor_row, 5);
  EXPECT_EQ(con.screen.image.cursor_col, 22);  // End: after the last character
  EXPECT_EQ(con.screen.foreground, 15);        // normal colours again
  EXPECT_EQ(con.screen.background, 1);

  // The edit writes its result back into text, so it must be emptied to give End a field of
  // nothing but spaces.
  text = "";
  Push({kKeyRight, kKeyRight, kKeyEnd, kKeyEsc});
  EditField(con, text, 6, kEditText);
  EXPECT_EQ(con.screen.image.cursor_col, 20);  // End on an empty field: position 1

  text = "";
  Type("XY");
  Push({kKeyEnter});
  EditField(con, text, 6, kEditText);
  EXPECT_EQ(Row(5), std::string(17, ' ') + "<<XY");
}

TEST_F(ConsoleTest, InsertModeSurvivesAndShowsTheLargeCursor) {
  struct Case {
    ColourSettings colours;
    // First and last line of the cursor shape. The insert cursor is larger because it starts
    // higher; the bottom is the same in both modes.
    int insert_top, overwrite_top, bottom;
  };
  const Case cases[] = {{ColourSet(), 3, 6, 7}, {MonochromeSet(), 6, 11, 12}};
  for (const Case& k : cases) {
    con.screen.colours = k.colours;
    // The Insert key toggles, so the mode must be off here for the first press to turn it on.
    con.editor.insert_mode = false;
    std::string text;
    Push({kKeyIns, kKeyEnter});
    EditField(con, text, 4, kEditText);
    EXPECT_TRUE(con.editor.insert_mode);
    // The shape is read after the edit has returned, so it must outlast the field.
    EXPECT_EQ(con.screen.image.cursor_top, k.insert_top);
    EXPECT_EQ(con.screen.image.cursor_bottom, k.bottom);

    text = "AB";
    Push({Char('X'), kKeyEnter});  // still inserting in the next field
    EditField(con, text, 4, kEditText);
    EXPECT_EQ(text, "XAB");
    EXPECT_EQ(con.screen.image.cursor_top, k.insert_top);

    Push({kKeyIns, kKeyEnter});
    EditField(con, text, 4, kEditText);
    EXPECT_FALSE(con.editor.insert_mode);
    EXPECT_EQ(con.screen.image.cursor_top, k.overwrite_top);
    EXPECT_EQ(con.screen.image.cursor_bottom, k.bottom);
  }
}

TEST_F(ConsoleTest, DateShortcutHintIsBlankedByTheFirstTypedCharacter) {
  const std::string hint = "Hit / for 12/31/1998";
  con.editor.field_row = 10;
  con.editor.field_col = 40;
  for (const char first : {'/', '3'}) {
    // EditField is not told where the hint stands, so it has to be written at the place the editor
    // blanks. It is written anew for each pass.
    WriteAt(con, 4, 58, hint, 0x1E);
    con.editor.date_shortcut = 1;
    std::string text;
    Push({Char(first), kKeyEnter});
    EditField(con, text, 10, kEditDate);
    if (first == '/') {
      EXPECT_EQ(Row(4), std::string(57, ' ') + hint);
      // The slash ended the edit at once; an ENTER left in the queue would end the next pass
      // before its '3' was read.
      fake.keys.clear();  // the ENTER was not read
    } else {
      EXPECT_EQ(Row(4), "");
      EXPECT_EQ(CellAt(4, 58).attr, 0x1E);  // blanked, colours kept
      EXPECT_EQ(text, "3");
    }
  }
}

TEST_F(ConsoleTest, BadDateMessageAtTheFieldUntilAKey) {
  con.editor.field_row = 10;
  con.editor.field_col = 30;
  // A row full of '#' shows exactly which columns the message overwrites and which ones are
  // blanked afterwards.
  WriteAt(con, 10, 1, std::string(80, '#'), 0x1F);
  WriteAt(con, 11, 1, std::string(80, '#'), 0x1F);

  host::ScreenImage seen;
  int waits = 0;
  // Copies the screen at the moment of waiting, since the message is gone again when CheckDate
  // returns.
  con.host.wait_key = [&](const host::ScreenImage& image) {
    seen = image;
    ++waits;
    return host::Key{'x', 45};
  };
  const DateCheck bad = CheckDate(con, "13/01/2000");
  EXPECT_FALSE(bad.valid);
  // Without a wait, seen would hold no screen, so the checks on it make sense only after this one.
  ASSERT_EQ(waits, 1);
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_EQ(Row(seen, 10), std::string(29, '#') + "BAD DATE" + std::string(43, '#'));
  EXPECT_EQ(Row(seen, 11), std::string(29, '#') + "HIT A KEY" + std::string(42, '#'));
  // The cells count from 0, so [9][29] is row 10, column 30, and [10][37] is the last letter of
  // "HIT A KEY" in row 11. 0x9F is 0x1F with the blink bit 0x80 added.
  EXPECT_EQ(seen.cells[9][29].attr, 0x9F);  // blinking, on the background colour
  EXPECT_EQ(seen.cells[10][37].attr, 0x9F);
  EXPECT_FALSE(seen.cursor_visible);
  // After the key the message is blanked, and only the message.
  EXPECT_EQ(Row(10), std::string(29, '#') + std::string(8, ' ') + std::string(43, '#'));
  EXPECT_EQ(Row(11), std::string(29, '#') + std::string(9, ' ') + std::string(42, '#'));
  EXPECT_EQ(con.screen.foreground, 15);
  // The key that dismisses the message is recorded like others, in upper case: the hook returned
  // 'x'.
  EXPECT_EQ(con.keys.last_key, 'X');

  // A good date, and the month-and-day mode, show nothing and wait for nothing.
  const DateCheck good = CheckDate(con, "3/5/99");
  EXPECT_TRUE(good.valid);
  EXPECT_EQ(good.normalized, "03/05/1999");
  // The date is refused here too, but silently: the counters are not reset, so 1 still means only
  // the first message.
  EXPECT_FALSE(CheckDate(con, "13/01/2000", DateMode::kMonthDay).valid);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(fake.beeps, 1);
}

// A year after 2027 is refused in the same place and the same way, with the
// reason instead of "BAD DATE".
TEST_F(ConsoleTest, DateAfterTheLastDaySaysWhereDatesEnd) {
  con.editor.field_row = 13;
  // At column 68 the 12 characters of "DATES END ON" reach column 79, leaving a single '#' in the
  // row of 80.
  con.editor.field_col = 68;
  WriteAt(con, 13, 1, std::string(80, '#'), 0x1F);
  WriteAt(con, 14, 1, std::string(80, '#'), 0x1F);
  host::ScreenImage seen;
  int waits = 0;
  con.host.wait_key = [&](const host::ScreenImage& image) {
    seen = image;
    ++waits;
    return host::Key{'x', 45};
  };
  const DateCheck late = CheckDate(con, "11/09/2072");
  EXPECT_FALSE(late.valid);
  // The date is invalid either way; this flag is what selects the text that names the last day.
  EXPECT_TRUE(late.after_last_date);
  ASSERT_EQ(waits, 1);
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_EQ(Row(seen, 13), std::string(67, '#') + "DATES END ON" + std::string(1, '#'));
  EXPECT_EQ(Row(seen, 14), std::string(67, '#') + "11/08/2072" + std::string(3, '#'));
  EXPECT_EQ(seen.cells[12][67].attr, 0x9F);
  EXPECT_EQ(Row(13), std::string(67, '#') + std::string(12, ' ') + "#");
  EXPECT_EQ(Row(14), std::string(67, '#') + std::string(10, ' ') + "###");

  // 2/29 of a year that is no leap year is a plain bad date.
  EXPECT_FALSE(CheckDate(con, "2/29/1999").valid);
  // The second wait has overwritten seen, so this is the new message. Offset 67 in the row's text
  // is column 68.
  EXPECT_EQ(Row(seen, 13).substr(67, 8), "BAD DATE");
  EXPECT_EQ(waits, 2);
}

}  // namespace
}  // namespace console
