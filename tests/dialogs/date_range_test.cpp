// The report menus, the date-range screen with its presets, fiscal toggle and
// free entry, and the sort prompt, driven by queued keys.
#include "dialogs/date_range.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/dates.h"
#include "console/format.h"
#include "console/screen.h"
#include "program.h"
#include "reports/report_menu.h"
#include "support/program_fixture.h"

namespace dialogs {
using reports::ReportSelection;
using reports::ShowReportMenu;
using reports::ShowSortPrompt;
namespace {

using testing_support::Char;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::kKeyTab;
using testing_support::kKeyUp;
using Keys = std::vector<host::Key>;

bool SameScreen(const host::ScreenImage& a, const host::ScreenImage& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

class ReportMenuTest : public testing_support::ProgramTest {
 protected:
  void PushKeys(const Keys& keys) { fake.keys.insert(fake.keys.end(), keys.begin(), keys.end()); }
  const console::ColourSettings& Colours() const { return p->con.screen.colours; }
  uint8_t PromptAttr() const { return console::Attribute(Colours().prompt, Colours().background); }
  // Whether the date check's message stood at row 13, column 68 at a key wait.
  int BadDateWaits() const {
    int n = 0;
    for (const host::ScreenImage& w : waits) n += At(w, 13, 68, 8) == "BAD DATE";
    return n;
  }
};

TEST_F(ReportMenuTest, EachMenuShowsItsItemsAndBarAndEscapeLeavesItStanding) {
  struct Case {
    int first_item;
    const char* title;
    int items;
    int base;
    int first_row;  // row of item 1; the items stand two rows apart
  };
  const Case cases[] = {
      {1, "[PORTFOLIO REPORT MENU]", 6, 3, 7},
      {7, "[TRANSACTION REPORT MENU]", 5, 6, 7},
      {12, "[DIVIDEND REPORT MENU]", 5, 4, 7},
      {17, "[CAPITAL TRANSACTION HISTORY REPORT MENU]", 2, 6, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_item);
    waits.clear();
    p->menu_choice = 99;
    Push({kKeyEsc});
    ShowReportMenu(*p, c.first_item);
    EXPECT_TRUE(p->con.keys.abort);
    EXPECT_EQ(p->menu_choice, 99);
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_TRUE(SameScreen(waits[0], p->con.screen.image));  // ESCAPE changes nothing

    EXPECT_EQ(At(4, 5, int(std::strlen(c.title))), c.title);
    EXPECT_EQ(At(19, 17, 48), "Use cursor keys to highlight and then hit ENTER.");
    EXPECT_EQ(At(23, 32, 19), "Hit ESCAPE to ABORT");
    EXPECT_EQ(Attr(19, 17), PromptAttr());
    EXPECT_EQ(Attr(23, 32), PromptAttr());
    for (int n = 1; n <= c.items; ++n) {
      const std::string text =
          std::to_string(n) + ".  " + p->tables.report_menu[size_t(c.first_item + n - 1)];
      EXPECT_EQ(At(c.first_row + 2 * (n - 1), c.base + 15, int(text.size())), text);
    }
    const int after_last = c.first_row + 2 * c.items;
    if (after_last < 19) {
      EXPECT_EQ(At(after_last, 5, 72), std::string(72, ' '));  // no more items
    }

    // The bar on item 1: its text and one cell either side.
    const int len = int(p->tables.report_menu[size_t(c.first_item)].size());
    const uint8_t highlight = Colours().highlight;
    EXPECT_NE(Attr(c.first_row, c.base + 17), highlight);
    EXPECT_EQ(Attr(c.first_row, c.base + 18), highlight);
    EXPECT_EQ(Attr(c.first_row, c.base + 19 + len), highlight);
    EXPECT_NE(Attr(c.first_row, c.base + 20 + len), highlight);
  }
}

TEST_F(ReportMenuTest, ArrowsMoveTheBarRoundAndEnterChooses) {
  struct Case {
    int first_item;
    Keys keys;  // ENTER follows
    int choice;
  };
  const Case cases[] = {
      {1, {}, 1},
      {1, {kKeyUp}, 6},  // up on item 1 goes to the last item
      {1, {kKeyDown, kKeyDown}, 3},
      {1, {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown}, 1},
      {7, {kKeyUp, kKeyUp}, 4},
      {12, {kKeyDown, Char('x'), kKeyUp, kKeyUp}, 5},
      {12, {Char('0'), Char('6'), Char('9')}, 1},  // no item of that number
      {17, {kKeyUp}, 2},
      {17, {kKeyDown, kKeyDown}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "menu " << c.first_item << ", choice " << c.choice);
    PushKeys(c.keys);
    Push({kKeyEnter});
    ShowReportMenu(*p, c.first_item);
    EXPECT_FALSE(p->con.keys.abort);
    EXPECT_EQ(p->menu_choice, c.choice);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << "row " << row;
  }
}

TEST_F(ReportMenuTest, AnItemsNumberChoosesIt) {
  struct Case {
    int first_item;
    Keys keys;  // the last one chooses
    int choice;
  };
  const Case cases[] = {
      {1, {Char('6')}, 6},
      {7, {kKeyDown, kKeyDown, Char('1')}, 1},  // wherever the bar is
      {12, {Char('7'), Char('5')}, 5},          // 7 is past the last item
      {17, {Char('3'), Char('2')}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "menu " << c.first_item << ", choice " << c.choice);
    PushKeys(c.keys);
    ShowReportMenu(*p, c.first_item);
    EXPECT_FALSE(p->con.keys.abort);
    EXPECT_EQ(p->menu_choice, c.choice);
    EXPECT_EQ(Row(3), "");  // the screen is cleared for the report
  }
}

TEST_F(ReportMenuTest, MovingTheBarRestoresTheItemItLeaves) {
  Push({kKeyDown, kKeyEsc});
  ShowReportMenu(*p, 7);
  ASSERT_EQ(waits.size(), 2u);
  const int len1 = int(p->tables.report_menu[7].size());
  const int len2 = int(p->tables.report_menu[8].size());
  for (int col = 24; col <= 25 + len1; ++col)
    EXPECT_EQ(waits[1].cells[6][col - 1].attr, Colours().plain) << "column " << col;
  EXPECT_EQ(waits[1].cells[8][23].attr, Colours().highlight);
  EXPECT_EQ(waits[1].cells[8][24 + len2].attr, Colours().highlight);
}

TEST_F(ReportMenuTest, UnknownMenuAborts) {
  ShowReportMenu(*p, 5);
  EXPECT_TRUE(p->con.keys.abort);
  EXPECT_TRUE(waits.empty());
}

class DateRangeTest : public ReportMenuTest {
 protected:
  // Runs the date-range screen with today's date and the keys.
  void Run(const std::string& today, const Keys& keys) {
    waits.clear();
    p->tables.today = today;
    PushKeys(keys);
    p->con.screen.window_title = "TRANSACTION REPORT DATES";
    SelectDateRange(*p);
  }
  void ExpectRange(const std::string& start, const std::string& end) {
    const ReportSelection& s = p->selection;
    EXPECT_EQ(s.range_start_text, start);
    EXPECT_EQ(s.range_end_text, end);
    EXPECT_EQ(s.range_start_key, console::DateKey(start));
    EXPECT_EQ(s.range_end_key, console::DateKey(end));
    EXPECT_EQ(s.range_start, console::CheckDate(start).packed);
    EXPECT_EQ(s.range_end, console::CheckDate(end).packed);
  }
};

TEST_F(DateRangeTest, ScreenAndTheTabToggle) {
  Run("02-15-1999", {kKeyDown, kKeyTab, kKeyTab, kKeyEsc});
  EXPECT_TRUE(p->con.keys.abort);
  ASSERT_EQ(waits.size(), 4u);
  const host::ScreenImage& first = waits[0];
  EXPECT_EQ(At(first, 1, 2, 26), "[TRANSACTION REPORT DATES]");
  EXPECT_EQ(At(first, 2, 24, 32), "Select starting and ending dates");
  EXPECT_EQ(At(first, 3, 19, 44), "┌" + testing_support::Repeat("─", 42) + "┐");
  EXPECT_EQ(At(first, 4, 21, 39), "01/01/1999 to 02/15/1999 (year to date)");
  EXPECT_EQ(At(first, 5, 21, 40), "01/01/1998 to 12/31/1998 (previous year)");
  EXPECT_EQ(At(first, 6, 21, 38), "01/02/1900 to 11/08/2072 (entire file)");
  EXPECT_EQ(At(first, 7, 25, 31), "Any other period of your choice");
  EXPECT_EQ(At(first, 9, 24, 33), "Highlight selection and hit ENTER");
  EXPECT_EQ(At(first, 10, 19, 43), "Hit TAB to toggle January/July fiscal year.");
  EXPECT_EQ(At(first, 24, 32, 19), "Hit ESCAPE to ABORT");
  EXPECT_EQ(first.cells[1][23].attr, PromptAttr());
  EXPECT_EQ(first.cells[8][23].attr, PromptAttr());
  EXPECT_EQ(first.cells[23][31].attr, PromptAttr());
  const uint8_t highlight = Colours().highlight, plain = Colours().plain;
  EXPECT_EQ(first.cells[3][19].attr, highlight);
  EXPECT_EQ(first.cells[3][60].attr, highlight);
  EXPECT_EQ(first.cells[4][19].attr, plain);

  // TAB shows the fiscal presets, TAB again the calendar ones; the bar stays
  // on the item it was moved to.
  const host::ScreenImage* after[] = {&waits[1], &waits[2], &waits[3]};
  const char* row4[] = {"01/01/1999 to 02/15/1999 (year to date)",
                        "07/01/1998 to 02/15/1999 (year to date)",
                        "01/01/1999 to 02/15/1999 (year to date)"};
  const char* row5[] = {"01/01/1998 to 12/31/1998 (previous year)",
                        "07/01/1997 to 06/30/1998 (previous year)",
                        "01/01/1998 to 12/31/1998 (previous year)"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(At(*after[k], 4, 21, 39), row4[k]);
    EXPECT_EQ(At(*after[k], 5, 21, 40), row5[k]);
    EXPECT_EQ(after[k]->cells[3][19].attr, plain);
    for (int col = 20; col <= 61; ++col) EXPECT_EQ(after[k]->cells[4][col - 1].attr, highlight);
  }
}

// The four presets for days around the turn of the fiscal year, each shown
// and chosen: calendar year to date, calendar previous year, and the same
// after TAB for the fiscal year that begins on July 1.
TEST_F(DateRangeTest, PresetsAroundJuly) {
  struct Case {
    const char* today;
    const char* ranges[4][2];  // calendar to date, previous; fiscal to date, previous
  };
  const Case cases[] = {
      {"02-15-1999",
       {{"01/01/1999", "02/15/1999"},
        {"01/01/1998", "12/31/1998"},
        {"07/01/1998", "02/15/1999"},
        {"07/01/1997", "06/30/1998"}}},
      {"06-30-1999",
       {{"01/01/1999", "06/30/1999"},
        {"01/01/1998", "12/31/1998"},
        {"07/01/1998", "06/30/1999"},
        {"07/01/1997", "06/30/1998"}}},
      {"07-01-1999",
       {{"01/01/1999", "07/01/1999"},
        {"01/01/1998", "12/31/1998"},
        {"07/01/1999", "07/01/1999"},
        {"07/01/1998", "06/30/1999"}}},
      {"12-31-2026",
       {{"01/01/2026", "12/31/2026"},
        {"01/01/2025", "12/31/2025"},
        {"07/01/2026", "12/31/2026"},
        {"07/01/2025", "06/30/2026"}}},
      {"01-01-2000",
       {{"01/01/2000", "01/01/2000"},
        {"01/01/1999", "12/31/1999"},
        {"07/01/1999", "01/01/2000"},
        {"07/01/1998", "06/30/1999"}}},
  };
  const Keys choose[4] = {
      {kKeyEnter}, {kKeyDown, kKeyEnter}, {kKeyTab, kKeyEnter}, {kKeyDown, kKeyTab, kKeyEnter}};
  for (const Case& c : cases) {
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "today " << c.today << ", preset " << k);
      Run(c.today, choose[k]);
      EXPECT_FALSE(p->con.keys.abort);
      ExpectRange(c.ranges[k][0], c.ranges[k][1]);
      const std::string shown = std::string(c.ranges[k][0]) + " to " + c.ranges[k][1];
      EXPECT_EQ(At(waits.back(), k % 2 == 0 ? 4 : 5, 21, 24), shown);
    }
  }
}

TEST_F(DateRangeTest, EntireFileWrapAroundAndClearedPrompts) {
  struct Case {
    Keys keys;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {{kKeyDown, kKeyDown, kKeyEnter}, "01/02/1900", "11/08/2072"},
      {{kKeyUp, kKeyUp, kKeyEnter}, "01/02/1900", "11/08/2072"},    // up on item 1 goes to item 4
      {{kKeyUp, kKeyDown, kKeyEnter}, "01/01/1999", "03/04/1999"},  // down on item 4 to item 1
      {{kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, "01/01/1999", "03/04/1999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keys.size() << " keys, " << c.start);
    Run("03-04-1999", c.keys);
    EXPECT_FALSE(p->con.keys.abort);
    ExpectRange(c.start, c.end);
    EXPECT_EQ(At(2, 20, 41), std::string(41, ' '));
    EXPECT_EQ(At(9, 20, 41), std::string(41, ' '));
    EXPECT_EQ(At(10, 10, 61), std::string(61, ' '));
  }
  // The entire file begins after the packed value 0 (01/01/1900), so a log
  // dated so lies outside it.
  Run("03-04-1999", {kKeyDown, kKeyDown, kKeyEnter});
  EXPECT_LT(store::PackedDate{0}, p->selection.range_start);
  // It ends with the last day a packed date holds: logs of 2027 (packed
  // values above 0xFC00) and from 2028 on (day numbers, packed below them)
  // are inside, by packed value and by key alike.
  for (const char* day :
       {"01/01/2027", "06/15/2027", "12/31/2027", "01/01/2028", "03/01/2030", "11/08/2072"}) {
    const console::DateCheck d = console::CheckDate(day);
    ASSERT_TRUE(d.valid) << day;
    EXPECT_LE(d.packed, p->selection.range_end) << day;
    EXPECT_LE(console::DateKey(d.normalized), p->selection.range_end_key) << day;
  }
  EXPECT_EQ(p->selection.range_end.value, 0xFFFF);
  EXPECT_LT(console::DateKey("01/01/1900"), p->selection.range_start_key);
}

TEST_F(DateRangeTest, FreeEntryChecksBothDates) {
  struct Case {
    const char* name;
    const char* typed;  // "\r" is ENTER; "x" dismisses a BAD DATE message
    const char* start;
    const char* end;
    int bad_date_messages;
  };
  const Case cases[] = {
      {"one day", "03/01/1999\r03/01/1999\r", "03/01/1999", "03/01/1999", 0},
      {"end before start", "03/01/1999\r02/28/1999\rx03/31/1999\r", "03/01/1999", "03/31/1999", 1},
      {"bad start", "13/01/1999\rx3/1/99\r12/31/99\r", "03/01/1999", "12/31/1999", 1},
      {"bad end", "01/05/2000\r2/30/2000\rx\rx01/06/2000\r", "01/05/2000", "01/06/2000", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Push({kKeyUp, kKeyEnter});
    Type(c.typed);
    Run("03-04-1999", {});
    EXPECT_FALSE(p->con.keys.abort);
    EXPECT_TRUE(fake.keys.empty());
    ExpectRange(c.start, c.end);
    EXPECT_EQ(BadDateWaits(), c.bad_date_messages);
    EXPECT_EQ(At(10, 20, 41), std::string(41, ' '));
  }
}

// A typed day after 11/08/2072 is refused with the reason, and the same
// field is asked again; 11/08/2072 itself is a good end.
TEST_F(DateRangeTest, FreeEntryRefusesDaysAfterTheLastOne) {
  Push({kKeyUp, kKeyEnter});
  Type("01/05/2027\r11/09/2072\rx11/08/2072\r");
  Run("03-04-2027", {});
  EXPECT_FALSE(p->con.keys.abort);
  EXPECT_TRUE(fake.keys.empty());
  ExpectRange("01/05/2027", "11/08/2072");
  EXPECT_EQ(BadDateWaits(), 0);
  int late = 0;
  for (const host::ScreenImage& w : waits) {
    if (At(w, 13, 68, 12) == "DATES END ON") {
      ++late;
      EXPECT_EQ(At(w, 14, 68, 10), "11/08/2072");
    }
  }
  EXPECT_EQ(late, 1);
}

TEST_F(DateRangeTest, FreeEntryScreenAndTheRefusedEnd) {
  Push({kKeyUp, kKeyEnter});
  Type("03/01/1999\r02/28/1999\rx03/31/1999\r");
  Run("03-04-1999", {});
  // Waits: 2 on the presets, 11 in the start field, 11 in the end field,
  // the BAD DATE key, then the end field again.
  ASSERT_EQ(waits.size(), 2u + 11u + 11u + 1u + 11u);
  const host::ScreenImage& start_field = waits[2];
  EXPECT_EQ(At(start_field, 10, 24, 32), "Select starting and ending dates");
  EXPECT_EQ(At(start_field, 11, 16, 50), "┌" + testing_support::Repeat("─", 48) + "┐");
  EXPECT_EQ(At(start_field, 12, 20, 33), "ENTER Starting Date (MM/DD/YYYY):");
  EXPECT_EQ(start_field.cursor_row, 12);
  EXPECT_EQ(start_field.cursor_col, 54);
  const host::ScreenImage& end_field = waits[13];
  EXPECT_EQ(At(end_field, 14, 20, 33), "ENTER Ending Date   (MM/DD/YYYY):");
  EXPECT_EQ(end_field.cursor_row, 14);
  EXPECT_EQ(end_field.cursor_col, 54);
  const host::ScreenImage& message = waits[24];
  EXPECT_EQ(At(message, 13, 68, 8), "BAD DATE");
  EXPECT_EQ(At(message, 14, 68, 9), "HIT A KEY");
  const host::ScreenImage& again = waits[25];
  EXPECT_EQ(At(again, 13, 68, 9), std::string(9, ' '));
  EXPECT_EQ(At(again, 14, 54, 10), std::string(10, ' '));  // the end is asked afresh
  EXPECT_EQ(At(again, 12, 54, 10), "03/01/1999");
  ExpectRange("03/01/1999", "03/31/1999");
}

TEST_F(DateRangeTest, EscapeInEitherDateFieldAborts) {
  for (const char* typed : {"03/0", "03/01/1999\r02/2"}) {
    SCOPED_TRACE(typed);
    p->selection.range_start_text = "unchanged";
    p->selection.range_end_text = "unchanged";
    Push({kKeyUp, kKeyEnter});
    Type(typed);
    Push({kKeyEsc});
    Run("03-04-1999", {});
    EXPECT_TRUE(p->con.keys.abort);
    EXPECT_TRUE(fake.keys.empty());
    EXPECT_EQ(p->selection.range_start_text, "unchanged");
    EXPECT_EQ(p->selection.range_end_text, "unchanged");
  }
}

// Today's date past the years the date check accepts. The presets keep the
// true days, no message is shown for them, the keys select exactly those
// days, and the packed bounds agree with the keys on every day that can be
// packed.
TEST_F(DateRangeTest, TodayPastTheLastYearOfTheFile) {
  struct Case {
    const char* today;
    Keys keys;
    const char* start;
    const char* end;
    uint16_t packed_start;
    uint16_t packed_end;
  };
  const uint16_t kLast = 0xFFFF;  // 11/08/2072, also of every later day
  const uint16_t jan_1_2027 = store::PackedDate::Pack(2027, 1, 1).value;
  const uint16_t jan_5_2027 = store::PackedDate::Pack(2027, 1, 5).value;
  const Case cases[] = {
      {"01-05-2027", {kKeyEnter}, "01/01/2027", "01/05/2027", jan_1_2027, jan_5_2027},
      {"01-05-2027",
       {kKeyDown, kKeyEnter},
       "01/01/2026",
       "12/31/2026",
       console::CheckDate("01/01/2026").packed.value,
       console::CheckDate("12/31/2026").packed.value},
      {"01-05-2027",
       {kKeyTab, kKeyEnter},
       "07/01/2026",
       "01/05/2027",
       console::CheckDate("07/01/2026").packed.value,
       jan_5_2027},
      {"01-05-2027",
       {kKeyDown, kKeyTab, kKeyEnter},
       "07/01/2025",
       "06/30/2026",
       console::CheckDate("07/01/2025").packed.value,
       console::CheckDate("06/30/2026").packed.value},
      {"02-01-2028",
       {kKeyTab, kKeyEnter},
       "07/01/2027",
       "02/01/2028",
       store::PackedDate::Pack(2027, 7, 1).value,
       store::PackedDate::Pack(2028, 2, 1).value},
      {"02-01-2028",
       {kKeyDown, kKeyTab, kKeyEnter},
       "07/01/2026",
       "06/30/2027",
       console::CheckDate("07/01/2026").packed.value,
       store::PackedDate::Pack(2027, 6, 30).value},
      {"03-10-2030", {kKeyEnter}, "01/01/2030", "03/10/2030", 0x0BDB, 0x0D9F},
      {"03-10-2030", {kKeyDown, kKeyEnter}, "01/01/2029", "12/31/2029", 0x05EE, 0x0BDA},
      {"12-01-2072",
       {kKeyEnter},
       "01/01/2072",
       "12/01/2072",
       store::PackedDate::Pack(2072, 1, 1).value,
       kLast},
      {"02-01-2073",
       {kKeyTab, kKeyEnter},
       "07/01/2072",
       "02/01/2073",
       store::PackedDate::Pack(2072, 7, 1).value,
       kLast},
      {"02-01-2073",
       {kKeyDown, kKeyTab, kKeyEnter},
       "07/01/2071",
       "06/30/2072",
       store::PackedDate::Pack(2071, 7, 1).value,
       store::PackedDate::Pack(2072, 6, 30).value},
      {"03-10-2075", {kKeyDown, kKeyEnter}, "01/01/2074", "12/31/2074", kLast, kLast},
      {"03-10-2075",
       {kKeyDown, kKeyDown, kKeyEnter},
       "01/02/1900",
       "11/08/2072",
       console::CheckDate("01/02/1900").packed.value,
       kLast},
  };
  // Days to try each range on: packed, and as keys.
  struct Day {
    int y, m, d;
  };
  const Day days[] = {{1999, 5, 5},  {2025, 6, 30},  {2025, 7, 1},   {2026, 1, 1},  {2026, 6, 30},
                      {2026, 7, 1},  {2026, 12, 31}, {2027, 1, 1},   {2027, 1, 5},  {2027, 1, 6},
                      {2027, 6, 30}, {2027, 7, 1},   {2027, 12, 31}, {2028, 1, 1},  {2028, 2, 1},
                      {2028, 2, 2},  {2029, 12, 31}, {2030, 1, 1},   {2030, 3, 10}, {2030, 3, 11},
                      {2071, 6, 30}, {2071, 7, 1},   {2072, 1, 1},   {2072, 6, 30}, {2072, 7, 1},
                      {2072, 11, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "today " << c.today << ", " << c.start);
    Run(c.today, c.keys);
    EXPECT_FALSE(p->con.keys.abort);
    EXPECT_EQ(waits.size(), c.keys.size());  // no message waited for a key
    EXPECT_EQ(BadDateWaits(), 0);
    const ReportSelection& s = p->selection;
    EXPECT_EQ(s.range_start_text, c.start);
    EXPECT_EQ(s.range_end_text, c.end);
    EXPECT_EQ(s.range_start_key, console::DateKey(c.start));
    EXPECT_EQ(s.range_end_key, console::DateKey(c.end));
    EXPECT_EQ(s.range_start.value, c.packed_start);
    EXPECT_EQ(s.range_end.value, c.packed_end);
    for (const Day& d : days) {
      char text[16];
      std::snprintf(text, sizeof text, "%02d/%02d/%04d", d.m, d.d, d.y);
      const std::string key = console::DateKey(text);
      const store::PackedDate packed = store::PackedDate::Pack(d.y, d.m, d.d);
      const bool by_key = key >= s.range_start_key && key <= s.range_end_key;
      const bool by_packed = packed >= s.range_start && packed <= s.range_end;
      EXPECT_EQ(by_key, by_packed) << text;
    }
    // The scans' test on the 16-bit order selects exactly the dates the keys
    // select, for every code a log can hold, damaged ones included.
    int differences = 0;
    for (uint32_t v = 0; v <= 0xFFFF; ++v) {
      const store::PackedDate d{uint16_t(v)};
      const std::string key = console::DateKey(console::FormatDate(d));
      const bool by_key = key >= s.range_start_key && key <= s.range_end_key;
      if (InDateRange(s, d) != by_key && ++differences <= 3) ADD_FAILURE() << "code " << v;
    }
    // The last day: inside every range that reaches it by key. (A range
    // wholly after it packs to it as well; the reports select by the keys.)
    if (s.range_start_key <= "20721108") {
      const bool by_key = "20721108" >= s.range_start_key && "20721108" <= s.range_end_key;
      const bool by_packed =
          store::PackedDate::Last() >= s.range_start && store::PackedDate::Last() <= s.range_end;
      EXPECT_EQ(by_key, by_packed);
    }
  }
  // The presets as shown: the true days.
  Run("03-10-2030", {kKeyTab, kKeyEsc});
  EXPECT_EQ(At(waits[0], 4, 21, 39), "01/01/2030 to 03/10/2030 (year to date)");
  EXPECT_EQ(At(waits[0], 5, 21, 40), "01/01/2029 to 12/31/2029 (previous year)");
  EXPECT_EQ(At(waits[1], 4, 21, 39), "07/01/2029 to 03/10/2030 (year to date)");
  EXPECT_EQ(At(waits[1], 5, 21, 40), "07/01/2028 to 06/30/2029 (previous year)");
}

TEST_F(ReportMenuTest, SortPromptIsDrawnWithoutWaiting) {
  Push({kKeyEnter});
  ShowSortPrompt(*p);
  EXPECT_TRUE(waits.empty());
  EXPECT_EQ(fake.keys.size(), 1u);  // the caller's key is still to come
  EXPECT_FALSE(p->con.screen.image.cursor_visible);
  EXPECT_EQ(At(17, 26, 28), "Select a sort for the report");
  EXPECT_EQ(Attr(17, 26), PromptAttr());
  EXPECT_EQ(At(18, 12, 58), "┌" + testing_support::Repeat("─", 56) + "┐");
  EXPECT_EQ(At(19, 16, 51), "The report can be printed in date or company order.");
  EXPECT_EQ(At(21, 16, 51), "Hit ENTER for DATE.  Hit any other key for COMPANY.");
  EXPECT_EQ(At(22, 12, 58), "└" + testing_support::Repeat("─", 56) + "┘");
  const auto& col = Colours();
  EXPECT_EQ(Attr(19, 16), console::Attribute(col.normal, col.background));
}

}  // namespace
}  // namespace dialogs
