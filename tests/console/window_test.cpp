/*
 * Draws windows, frames, banners and notices through a console connected to a fake host, then
 * compares the resulting cells, attributes and present counts with exact expected pictures. The
 * tests share the fixture's console state, and the fake host holds the queued keys and counts
 * presents and beeps. DrawWindow takes the interior as top, left, bottom, right, and the frame
 * goes one cell outside it; a negative colour makes the window grow in presented steps. A title is
 * passed through the screen state and used up by the draw, so it has to be set again before each
 * call that should show it. Key tests queue their input before making the call that reads it.
 */
#include "console/window.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "support/console_fixture.h"

namespace console {
namespace {

using testing_support::ConsoleTest;
using testing_support::Repeat;
using testing_support::Row;

// The first and last column of the non-blank part of a row of an image.
std::pair<int, int> Span(const host::ScreenImage& image, int row) {
  // Columns count from 1, so 0 can stand for "nothing found" and a blank row gives {0, 0}. The
  // image's arrays count from 0, hence the -1 on both indexes.
  int first = 0, last = 0;
  for (int col = 1; col <= host::kCols; ++col)
    if (image.cells[row - 1][col - 1].ch != ' ') {
      if (first == 0) first = col;
      last = col;
    }
  return {first, last};
}

TEST_F(ConsoleTest, GrowingWindowOpensFromTheCentreInNineShownSteps) {
  fake.record_presents = true;
  DrawWindow(con, 14, 15, 15, 66, 2, -15);
  // Stops the test on a wrong count, because the loop below indexes presented[0] to presented[8].
  ASSERT_EQ(fake.presented.size(), 9u);
  // Each step is drawn three columns wider a side; the last is clamped to the box.
  const int lefts[] = {38, 35, 32, 29, 26, 23, 20, 17, 15};
  // Interior columns per step. The eighth step is 17 to 64; three more a side would be 14 and 67,
  // so the ninth stops at the requested 15 and 66.
  const int rights[] = {43, 46, 49, 52, 55, 58, 61, 64, 66};
  for (size_t i = 0; i < 9; ++i) {
    const host::ScreenImage& step = fake.presented[i];
    // The frame stands one column outside the interior, so step 1 with interior 38 to 43 spans
    // columns 37 to 44.
    EXPECT_EQ(Span(step, 13), std::make_pair(lefts[i] - 1, rights[i] + 1)) << "step " << i + 1;
    EXPECT_EQ(Span(step, 14), std::make_pair(lefts[i] - 1, rights[i] + 1)) << "step " << i + 1;
    EXPECT_EQ(Span(step, 16), std::make_pair(lefts[i] - 1, rights[i] + 1)) << "step " << i + 1;
    // Rows 12 and 17 border the frame's rows 13 to 16. Growth is sideways only: the full height is
    // there from the first step.
    EXPECT_EQ(Span(step, 12), std::make_pair(0, 0)) << "step " << i + 1;
    EXPECT_EQ(Span(step, 17), std::make_pair(0, 0)) << "step " << i + 1;
  }
  EXPECT_EQ(Row(fake.presented[0], 13), std::string(36, ' ') + "╔══════╗");
  EXPECT_EQ(Row(fake.presented[0], 15), std::string(36, ' ') + "║      ║");
  EXPECT_EQ(Row(fake.presented[0], 16), std::string(36, ' ') + "╚══════╝");
  EXPECT_EQ(Row(13), std::string(13, ' ') + "╔" + Repeat("═", 52) + "╗");
  // Attributes hold the background in the high four bits and the foreground in the low four: 0x1F
  // is colour 15 on background 1. The minus sign of -15 does not reach the cell.
  EXPECT_EQ(CellAt(13, 14).attr, 0x1F);
  EXPECT_EQ(CellAt(15, 40).attr, 0x1F);
  EXPECT_FALSE(con.screen.image.cursor_visible);
}

TEST_F(ConsoleTest, GrowingWindowOfOneCellIsDrawnInOneStep) {
  DrawWindow(con, 10, 40, 10, 40, 1, -15);
  // The first step already covers the whole box, so a growing window can present just once.
  EXPECT_EQ(fake.presents, 1);
  EXPECT_EQ(Row(9), std::string(38, ' ') + "┌─┐");
  EXPECT_EQ(Row(10), std::string(38, ' ') + "│ │");
  EXPECT_EQ(Row(11), std::string(38, ' ') + "└─┘");
}

TEST_F(ConsoleTest, WindowDrawnOnceWhenNotGrowing) {
  DrawWindow(con, 3, 2, 3, 79, 1, 15);
  // A positive colour only changes the image; presenting it is left to the caller.
  EXPECT_EQ(fake.presents, 0);
  EXPECT_EQ(Row(2), "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(Row(3), "│" + std::string(78, ' ') + "│");
  EXPECT_EQ(Row(4), "└" + Repeat("─", 78) + "┘");
}

TEST_F(ConsoleTest, FrameStyles) {
  struct Case {
    int style;
    const char* top;
    const char* middle;
    const char* bottom;
  };
  // Styles 1 to 4 have line characters. The values outside that range, and 0, still draw the
  // frame, but with blanks.
  const Case cases[] = {
      {0, "    ", "    ", "    "},  {1, "┌──┐", "│  │", "└──┘"}, {2, "╔══╗", "║  ║", "╚══╝"},
      {3, "╓──╖", "║  ║", "╙──╜"},  {4, "╒══╕", "│  │", "╘══╛"}, {7, "    ", "    ", "    "},
      {-1, "    ", "    ", "    "},
  };
  for (const Case& k : cases) {
    // Filling the area with x in another attribute shows that blank frames and interiors really
    // overwrite what was there, and that the columns on either side stay untouched.
    for (int row = 4; row <= 7; ++row) WriteAt(con, row, 1, "xxxxxxxx", 0x4F);
    DrawWindow(con, 5, 3, 6, 4, k.style, 14);
    EXPECT_EQ(Row(4), "x" + std::string(k.top) + "xxx") << "style " << k.style;
    EXPECT_EQ(Row(5), "x" + std::string(k.middle) + "xxx") << "style " << k.style;
    EXPECT_EQ(Row(6), "x" + std::string(k.middle) + "xxx") << "style " << k.style;
    EXPECT_EQ(Row(7), "x" + std::string(k.bottom) + "xxx") << "style " << k.style;
    EXPECT_EQ(CellAt(4, 2).attr, 0x1E) << "style " << k.style;
    EXPECT_EQ(CellAt(6, 4).attr, 0x1E) << "style " << k.style;
  }
}

TEST_F(ConsoleTest, TitleShownOnlyWhenItFitsAndThenForgotten) {
  const std::string title = "ABCDEFGHIJKLMNOPQRST";  // 20 characters
  con.screen.window_title = title;
  DrawWindow(con, 3, 11, 4, 33, 1, 15);  // interior 23 columns wide
  // The title and its brackets take 22 columns, and at least one line character must remain: 23
  // columns are enough, 22 are not.
  EXPECT_EQ(Row(2), std::string(9, ' ') + "┌[" + title + "]─┐");
  EXPECT_EQ(con.screen.window_title, "");

  con.screen.window_title = title;
  DrawWindow(con, 8, 11, 9, 32, 1, 15);  // interior 22 columns wide
  EXPECT_EQ(Row(7), std::string(9, ' ') + "┌" + Repeat("─", 22) + "┐");
  // A title that did not fit is dropped too, so it cannot turn up on a later window.
  EXPECT_EQ(con.screen.window_title, "");
}

TEST_F(ConsoleTest, StandardFrames) {
  ShowFrame(con, 1);
  EXPECT_EQ(con.screen.frame_kind, 1);
  EXPECT_EQ(Row(1), "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(Row(13), "│" + std::string(78, ' ') + "│");
  EXPECT_EQ(Row(25), "└" + Repeat("─", 78) + "┘");
  EXPECT_EQ(fake.presents, 0);

  con.screen.window_title = "Welcome!/Warning!";
  ShowFrame(con, 3);
  EXPECT_EQ(Row(6), "│" + std::string(7, ' ') + "╔[Welcome!/Warning!]" + Repeat("═", 43) + "╗" +
                        std::string(7, ' ') + "│");
  EXPECT_EQ(con.screen.window_title, "");
  EXPECT_GT(fake.presents, 0);
  // The first call used up the title, so this one falls back on the built-in text.
  ShowFrame(con, 3);
  EXPECT_NE(Row(6).find("╔[SECOND WARNING]═"), std::string::npos) << Row(6);

  con.screen.window_title = "ignored";
  // Kind 4 shows its own title even when the caller has set one.
  ShowFrame(con, 4);
  EXPECT_NE(Row(8).find("╔[FINAL WARNING]═"), std::string::npos) << Row(8);
  EXPECT_EQ(CellAt(8, 14).attr, 0x9F);  // blinking bright white on blue
  EXPECT_EQ(CellAt(17, 67).attr, 0x9F);

  con.screen.window_title = "Delete";
  ShowFrame(con, 2);
  EXPECT_TRUE(Row(4).starts_with("│  ┌[Delete]─")) << Row(4);
  EXPECT_EQ(CellAt(4, 4).attr, 0x1F);
}

TEST_F(ConsoleTest, BannerOfSixNestedFrames) {
  SetColours(con, 15, 1);
  ShowBanner(con);
  const char* const expected[] = {
      "",
      "",
      "   ┌───────────────────────────────────────────────────────────────────────┐",
      "   │ ┌───────────────────────────────────────────────────────────────────┐ │",
      "   │ │ ┌───────────────────────────────────────────────────────────────┐ │ │",
      "   │ │ │ ┌───────────────────────────────────────────────────────────┐ │ │ │",
      "   │ │ │ │ ┌───────────────────────────────────────────────────────┐ │ │ │ │",
      "   │ │ │ │ │ ┌───────────────────────────────────────────────────┐ │ │ │ │ │",
      "   │ │ │ │ │ │          TAVREL                                   │ │ │ │ │ │",
      "   │ │ │ │ │ └───────────────────────────────────────────────────┘ │ │ │ │ │",
      "   │ │ │ │ └───────────────────────────────────────────────────────┘ │ │ │ │",
      "   │ │ │ └───────────────────────────────────────────────────────────┘ │ │ │",
      "   │ │ └───────────────────────────────────────────────────────────────┘ │ │",
      "   │ └───────────────────────────────────────────────────────────────────┘ │",
      "   └───────────────────────────────────────────────────────────────────────┘",
      "",
  };
  // Each frame is inset one row and two columns from the one around it. The outermost starts at
  // row 3, column 4, and the sixth at row 8, column 14, leaving row 9 as its single interior row.
  for (int row = 1; row <= 16; ++row) EXPECT_EQ(Row(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(CellAt(9, 25).attr, 0x1E);  // the title in the prompt colour
  EXPECT_EQ(CellAt(3, 4).attr, 0x1F);
  EXPECT_EQ(fake.presents, 0);
}

TEST_F(ConsoleTest, TaskInProcessNotices) {
  ShowTaskNotice(con, 101);
  EXPECT_EQ(con.screen.task_kind, 101);
  EXPECT_EQ(Row(1), "┌" + Repeat("─", 78) + "┐");
  EXPECT_EQ(Row(11),
            "│" + std::string(21, ' ') + "╔" + Repeat("═", 32) + "╗" + std::string(23, ' ') + "│");
  EXPECT_EQ(Row(12), "│" + std::string(21, ' ') + "║ TASK IN PROCESS.  PLEASE WAIT. ║" +
                         std::string(23, ' ') + "│");
  EXPECT_EQ(Row(17), "│" + std::string(78, ' ') + "│");

  ShowTaskNotice(con, 102);
  EXPECT_EQ(Row(17), "│" + std::string(24, ' ') + "Hit ESCAPE to ABORT printing." +
                         std::string(25, ' ') + "│");
  EXPECT_EQ(Row(18), "│" + std::string(17, ' ') + "Be patient.  It can take a minute to stop." +
                         std::string(19, ' ') + "│");
  // The first character of the upper line and the last of the lower one, so both lines are checked
  // for the prompt colour.
  EXPECT_EQ(CellAt(17, 26).attr, 0x1E);
  EXPECT_EQ(CellAt(18, 60).attr, 0x1E);
  EXPECT_EQ(con.screen.foreground, 15);  // back to the normal colours

  ClearScreen(con);
  // Kind -1 waits for a key, so one is queued first. It is consumed and kept in upper case.
  Push({testing_support::Char('q')});
  ShowTaskNotice(con, -1);
  EXPECT_EQ(Row(22), std::string(15, ' ') + "╔" + Repeat("═", 45) + "╗");
  EXPECT_EQ(Row(23), std::string(15, ' ') + "║ NO DELETION MADE.  Hit any key to continue. ║");
  EXPECT_EQ(Row(24), std::string(15, ' ') + "╚" + Repeat("═", 45) + "╝");
  EXPECT_EQ(fake.beeps, 1);
  EXPECT_TRUE(fake.keys.empty());
  EXPECT_EQ(con.keys.last_key, 'Q');

  // Clearing first means that text found afterwards could only come from the call under test.
  ClearScreen(con);
  ShowTaskNotice(con, 5);  // any other kind shows nothing
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << "row " << row;
}

TEST(DividerLine, TeesAndSeventyEightLines) {
  const std::string line = MakeDividerLine();
  // The line is in the console's one-byte character set, so its size in bytes equals its 80
  // columns; Cp converts the expected characters to match.
  ASSERT_EQ(line.size(), 80u);
  EXPECT_EQ(line, Cp("├") + std::string(78, Cp("─")[0]) + Cp("┤"));
}

TEST_F(ConsoleTest, WaitKeyKeepsTheUpperCaseCharacterAndTheAbortFlag) {
  struct Case {
    host::Key key;
    char last_key;
    bool abort;
  };
  // Keys without a character, whether marked by 0 or by 0xE0, leave last_key at 0. Only ESCAPE
  // sets the abort flag.
  const Case cases[] = {
      {{'y', 21}, 'Y', false},
      {{'+', 13}, '+', false},
      {testing_support::kKeyEnter, '\r', false},
      {testing_support::kKeyUp, 0, false},
      {{0xE0, host::kScanDown}, 0, false},  // the separate cursor block reads like the keypad
      {{0, 59}, 0, false},                   // F1: any key goes on, and is no ESCAPE
      {{0, 32}, 0, false},                   // Alt-D
      {{0, 15}, 0, false},                   // Shift-Tab
      {testing_support::kKeyEsc, 27, true},
  };
  for (const Case& k : cases) {
    // Both fields start with values that differ from the expected ones, so a WaitKey that left
    // either alone would fail.
    con.keys.abort = !k.abort;
    con.keys.last_key = 'z';
    Push({k.key});
    WaitKey(con);
    EXPECT_EQ(con.keys.last_key, k.last_key) << "key " << int(k.key.ch) << "/" << int(k.key.scan);
    EXPECT_EQ(con.keys.abort, k.abort) << "key " << int(k.key.ch) << "/" << int(k.key.scan);
  }
}

TEST_F(ConsoleTest, KeyCodesAndTheKeyLook) {
  // A character key gives its code with case kept, and a key without a character gives its negated
  // scan code, so the two kinds cannot collide.
  EXPECT_EQ(KeyCode({'a', 30}), 97);
  EXPECT_EQ(KeyCode(testing_support::kKeyEsc), 27);
  EXPECT_EQ(KeyCode(testing_support::kKeyPgDn), -81);
  EXPECT_EQ(KeyCode(testing_support::kKeyDel), -83);

  // Starts at a value other than 0, so the 0 reported for the Left key must have been written by
  // KeyLook.
  uint8_t ch = 1;
  EXPECT_FALSE(KeyLook(con, ch));
  Push({testing_support::kKeyLeft, testing_support::kKeyEsc});
  EXPECT_TRUE(KeyLook(con, ch));
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(KeyCode(KeyWait(con)), -75);  // the look did not take the key
  EXPECT_TRUE(KeyLook(con, ch));
  EXPECT_EQ(ch, 27);
  FlushKeys(con);  // the fake host keeps queued keys, like a keystroke script
  EXPECT_EQ(fake.keys.size(), 1u);
  fake.keys.clear();
}

}  // namespace
}  // namespace console
