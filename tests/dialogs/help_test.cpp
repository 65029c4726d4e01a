// The help box: its frame and title, topics without text or title, the live
// figures of the current security and of the transaction being entered, and
// the cursor left where it was.
#include "dialogs/help.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/screen.h"
#include "support/program_fixture.h"

namespace dialogs {
namespace {

using testing_support::ProgramTest;
using testing_support::Repeat;

class HelpTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    console::MoveCursor(p->con, 7, 42);
  }
  void ExpectCursorKept() const {
    EXPECT_EQ(p->con.screen.image.cursor_row, 7);
    EXPECT_EQ(p->con.screen.image.cursor_col, 42);
  }
  static std::string Interior() { return " │" + std::string(76, ' ') + "│"; }
};

TEST_F(HelpTest, TopicElevenIsAnEmptyBoxWithTheTitleOfTopicTwo) {
  ShowHelpTopic(*p, 11);
  EXPECT_EQ(Row(19), " ┌[DECIMAL EQUIVALENTS]" + Repeat("─", 55) + "┐");
  for (int row = 20; row <= 24; ++row) EXPECT_EQ(Row(row), Interior()) << "row " << row;
  EXPECT_EQ(Row(25), " └" + Repeat("─", 76) + "┘");
  EXPECT_EQ(Attr(19, 2), 0x1F);
  ExpectCursorKept();
}

TEST_F(HelpTest, TopicFifteenHasTextAndNoTitle) {
  ShowHelpTopic(*p, 15);
  EXPECT_EQ(Row(19), " ┌" + Repeat("─", 76) + "┐");
  EXPECT_EQ(At(20, 15, 50), "You can't change this transaction.  You can cancel");
  EXPECT_EQ(At(21, 15, 47), "it by hitting ESCAPE.  The BUY transaction just");
  EXPECT_EQ(At(22, 15, 46), "entered is already part of the permanent file.");
  EXPECT_EQ(Attr(20, 15), 0x1F);
  EXPECT_EQ(Row(23), Interior());
  ExpectCursorKept();
}

// The date formats: the range of the files, and which century a two-digit
// year is of, from today's year.
TEST_F(HelpTest, TopicSixteenSaysTheRangeAndTheTwoDigitYears) {
  struct Case {
    int today_year;
    const char* row22;
    const char* row23;
  } cases[] = {
      {2026, "Two digit years from 00-36 will be 21st century.",
       "Two digit years from 37-99 will be 20th century."},
      {2031, "Two digit years from 00-41 will be 21st century.",
       "Two digit years from 42-99 will be 20th century."},
      {2095, "Two digit years are the 100 years up to 2105.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today_year);
    console::ClearScreen(p->con);
    p->con.editor.today_year = c.today_year;
    ShowHelpTopic(*p, 16);
    EXPECT_EQ(At(19, 2, 15), "┌[DATE FORMATS]");
    EXPECT_EQ(At(20, 9, 50), "You may enter a date as MM/DD/YY or as MM/DD/YYYY.");
    EXPECT_EQ(At(21, 14, 49), "Acceptable dates are from 1/2/1900 to 11/08/2072.");
    EXPECT_EQ(At(22, 14, 50), std::string(c.row22) + std::string(50 - strlen(c.row22), ' '));
    EXPECT_EQ(At(23, 14, 50), std::string(c.row23) + std::string(50 - strlen(c.row23), ' '));
  }
}

TEST_F(HelpTest, NumbersOutsideTheTopicsDrawNothing) {
  const host::ScreenImage before = p->con.screen.image;
  for (int topic : {0, 17, -1}) {
    ShowHelpTopic(*p, topic);
    EXPECT_EQ(Row(19), Row(before, 19)) << "topic " << topic;
    EXPECT_EQ(Row(22), Row(before, 22)) << "topic " << topic;
  }
  EXPECT_TRUE(HelpTopicTitle(17).empty());
}

// The figures are computed when the box is drawn: topics 3 and 5 from the
// current security, 4 and 6 from the transaction being entered (6 with the
// basis already in it, here one that makes a loss).
TEST_F(HelpTest, LiveFiguresAtTheirColumns) {
  store::StockRecord& stock = p->store.current_stock_record;
  stock.shares_owned = 150;
  stock.total_basis = 1234.5;
  stock.basis_per_share = 8.23f;
  store::LogRecord& log = p->store.work_log_record;
  log.shares = 100;
  log.price = 12.125;
  log.commission = 9.95f;
  log.other_costs = 0;
  log.basis = 1500;

  const uint8_t hl = 0x1E, n = 0x1F;
  struct Case {
    int topic;
    int row, col;
    std::string text;
    uint8_t attr;
  } cases[] = {
      {3, 23, 60, "         $8.2300", n},
      {3, 24, 60, "     $1,234.5000", n},
      {4, 20, 63, "     $1,222.45", hl},  // 9.95 (single) + 100 x 12.125
      {5, 21, 6, "You own 150.0000 shares with a basis per share of", n},
      {5, 21, 63, "         $8.23", n},
      {5, 22, 63, "     $1,234.5000", n},
      {6, 20, 63, "     $1,202.55", n},  // 100 x 12.125 - 9.95 - 0
      {6, 22, 63, "     $1,500.00", n},
      {6, 23, 63, "      -$297.45", hl},
  };
  for (const Case& c : cases) {
    ShowHelpTopic(*p, c.topic);
    SCOPED_TRACE("topic " + std::to_string(c.topic) + " row " + std::to_string(c.row));
    EXPECT_EQ(At(c.row, c.col, int(c.text.size())), c.text);
    EXPECT_EQ(Attr(c.row, c.col + int(c.text.size()) - 1), c.attr);
    ExpectCursorKept();
  }
}

}  // namespace
}  // namespace dialogs
