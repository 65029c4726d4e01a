/*
 * Draws on the screen image held in con and reads characters, attributes and the cursor back from
 * it. The calls within a test build on each other: SetColours and MoveCursor come first because
 * ClearScreen, WriteText and WriteLine take their colours or place from con, while WriteAt and
 * Paint are given theirs. Rows and columns count from 1, the last cell is 25, 80, and Row leaves
 * out trailing blanks.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keyboard.h"
#include "support/console_fixture.h"

namespace console {
namespace {

using testing_support::ConsoleTest;

// The foreground carries blink as its 16: 31 is 16 + 15, so on background 1 it gives 0x80 + 0x10 +
// 0x0F = 0x9F.
TEST(Attribute, BackgroundTimesSixteenPlusForegroundWithBlinkBit) {
  struct Case {
    int fg, bg;
    uint8_t attr;
  };
  const Case cases[] = {
      {15, 1, 0x1F}, {1, 15, 0x71},  // a background above 7 keeps its low three bits
      {31, 1, 0x9F}, {14, 0, 0x0E}, {0, 7, 0x70}, {16, 0, 0x80},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Attribute(k.fg, k.bg), k.attr) << "fg " << k.fg << " bg " << k.bg;
}

TEST(ColourSettings, BothSets) {
  const ColourSettings col = ColourSet(), mono = MonochromeSet();
  // plain is normal on background packed into one attribute: 15 on 1 gives 0x1F here, and 7 on 0
  // gives 0x07 in the mono set.
  EXPECT_EQ((std::vector<int>{col.background, col.normal, col.prompt, col.status, col.emphasis,
                              col.highlight, col.plain, col.cursor_size}),
            (std::vector<int>{1, 15, 14, 31, 15, 0x71, 0x1F, 7}));
  EXPECT_EQ((std::vector<int>{mono.background, mono.normal, mono.prompt, mono.status, mono.emphasis,
                              mono.highlight, mono.plain, mono.cursor_size}),
            (std::vector<int>{0, 7, 15, 31, 15, 0x70, 0x07, 12}));
}

TEST_F(ConsoleTest, ClearScreenFillsWithTheCurrentColoursAndHomesTheCursor) {
  SetColours(con, 14, 4);
  MoveCursor(con, 9, 9);
  ClearScreen(con);
  EXPECT_EQ(CellAt(1, 1), (host::Cell{' ', 0x4E}));
  EXPECT_EQ(CellAt(25, 80), (host::Cell{' ', 0x4E}));
  EXPECT_EQ(con.screen.image.cursor_row, 1);
  EXPECT_EQ(con.screen.image.cursor_col, 1);
}

TEST_F(ConsoleTest, WritesAtTheCursorRunOnAndStopAtTheBottomRightCell) {
  MoveCursor(con, 3, 78);
  SetColours(con, 14);
  // A, B and C fill columns 78 to 80; D and E run on into row 4, which leaves the cursor at column
  // 3.
  WriteText(con, "ABCDE");
  EXPECT_EQ(Row(3), std::string(77, ' ') + "ABC");
  EXPECT_EQ(Row(4), "DE");
  EXPECT_EQ(CellAt(4, 2).attr, 0x1E);
  EXPECT_EQ(con.screen.image.cursor_row, 4);
  EXPECT_EQ(con.screen.image.cursor_col, 3);

  WriteLine(con, "x");
  EXPECT_EQ(con.screen.image.cursor_row, 5);
  EXPECT_EQ(con.screen.image.cursor_col, 1);

  MoveCursor(con, 25, 79);
  WriteText(con, "YZ-more");  // nothing scrolls, nothing lands outside the screen
  EXPECT_EQ(Row(25), std::string(78, ' ') + "YZ");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(Row(1), "");
  // Row 25 has no next row, so the line end must not push the cursor to 26.
  WriteLine(con, "");
  EXPECT_EQ(con.screen.image.cursor_row, 25);
}

TEST_F(ConsoleTest, CellWritesClipToTheirRowAndTheScreen) {
  // The "!" would fall on column 81 and is dropped, not carried to row 3 as WriteText would do.
  WriteAt(con, 2, 77, "WXYZ!", 0x4F);
  EXPECT_EQ(Row(2), std::string(76, ' ') + "WXYZ");
  EXPECT_EQ(Row(3), "");
  EXPECT_EQ(CellAt(2, 80).attr, 0x4F);
  // a and b fall on columns -1 and 0, so c lands on column 1.
  WriteAt(con, 5, -1, "abcd", 0x4F);  // the part left of column 1 is dropped
  EXPECT_EQ(Row(5), "cd");
  WriteAt(con, 0, 1, "never", 0x4F);
  WriteAt(con, 26, 1, "never", 0x4F);
  Paint(con, 24, 79, 30, 90, 0x70);
  EXPECT_EQ(CellAt(25, 80).attr, 0x70);
  EXPECT_EQ(CellAt(24, 78).attr, 0x1F);
  // BlankColumns is given columns only; its row is the cursor's.
  MoveCursor(con, 2, 1);
  BlankColumns(con, 79, 200);
  EXPECT_EQ(Row(2), std::string(76, ' ') + "WX");
  EXPECT_EQ(CellAt(2, 80).attr, 0x4F);  // blanking keeps the colours
}

TEST_F(ConsoleTest, KeepingWritesPaintAndBlankChangeOnlyTheirPart) {
  WriteAt(con, 7, 10, "HELLO", 0x4E);
  WriteKeep(con, 7, 11, "ip");
  EXPECT_EQ(Row(7), std::string(9, ' ') + "HipLO");
  EXPECT_EQ(CellAt(7, 11).attr, 0x4E);
  // Both corners are included, so this covers columns 12 and 13 of rows 7 and 8.
  Paint(con, 7, 12, 8, 13, 0x71);
  EXPECT_EQ(Row(7), std::string(9, ' ') + "HipLO");
  EXPECT_EQ(CellAt(7, 11).attr, 0x4E);
  EXPECT_EQ(CellAt(7, 12).attr, 0x71);
  EXPECT_EQ(CellAt(8, 13).attr, 0x71);
  EXPECT_EQ(CellAt(7, 14).attr, 0x4E);
  // Column 40 lies outside the blanked range, so the last check shows that blanking leaves the
  // cursor alone.
  MoveCursor(con, 7, 40);
  BlankColumns(con, 11, 12);
  EXPECT_EQ(Row(7), std::string(9, ' ') + "H  LO");
  EXPECT_EQ(con.screen.image.cursor_col, 40);
}

TEST_F(ConsoleTest, SavedRectangleComesBackWithItsColours) {
  WriteAt(con, 10, 5, Cp("┌──┐"), 0x1E);
  WriteAt(con, 11, 5, "ab", 0x71);
  const SavedRect saved = SaveRect(con, 10, 5, 11, 8);
  ClearScreen(con);
  WriteAt(con, 10, 1, "overwritten", 0x4F);
  RestoreRect(con, saved);
  // Only columns 5 to 8 come back: the box replaces "writ" and leaves "over" and "ten" around it.
  EXPECT_EQ(Row(10), "over┌──┐ten");
  EXPECT_EQ(Row(11), "    ab");
  EXPECT_EQ(CellAt(10, 5).attr, 0x1E);
  EXPECT_EQ(CellAt(11, 6).attr, 0x71);
  EXPECT_EQ(CellAt(11, 7).attr, 0x1F);
  EXPECT_EQ(CellAt(10, 1).attr, 0x4F);

  // A rectangle reaching off the screen saves and restores its visible part.
  const SavedRect edge = SaveRect(con, 24, 78, 27, 83);
  // Rows 24 and 25 by columns 78 to 80 are on the screen: 2 * 3 = 6 cells.
  EXPECT_EQ(edge.cells.size(), 6u);
  RestoreRect(con, edge);
}

TEST_F(ConsoleTest, CursorAndHostQueries) {
  // The shape is set before the cursor is hidden, to show that CursorOff and CursorOn keep it.
  CursorShape(con, 3, 7);
  CursorOff(con);
  EXPECT_FALSE(con.screen.image.cursor_visible);
  CursorOn(con);
  EXPECT_TRUE(con.screen.image.cursor_visible);
  EXPECT_EQ(con.screen.image.cursor_top, 3);
  EXPECT_EQ(con.screen.image.cursor_bottom, 7);
  // Row and column are each held to the nearest edge, 40 to 25 and -3 to 1.
  MoveCursor(con, 40, -3);
  EXPECT_EQ(con.screen.image.cursor_row, 25);
  EXPECT_EQ(con.screen.image.cursor_col, 1);
  EXPECT_TRUE(IsColourScreen(con));
  Beep(con);
  EXPECT_EQ(fake.beeps, 1);

  // A host without beep, present, look or flush is harmless.
  Console bare;
  Beep(bare);
  Present(bare);
  FlushKeys(bare);
  // Starting from 9 shows that KeyLook sets ch to 0 even when it finds no key.
  uint8_t ch = 9;
  EXPECT_FALSE(KeyLook(bare, ch));
  EXPECT_EQ(ch, 0);
}

}  // namespace
}  // namespace console
