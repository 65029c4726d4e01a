// Start-up, the main menu, the main loop and exit on a fake host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "console/keyboard.h"
#include "console/window.h"
#include "host/cp437.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/startup.h"
#include "store/store.h"
#include "support/console_fixture.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using testing_support::Char;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;
using testing_support::kKeyLeft;
using testing_support::kKeyRight;
using testing_support::kKeyUp;

// Drives start-up, the main menu, the main loop and the exit without a real terminal. A test
// queues keys with Push, calls the function under test and then compares the screen, the files and
// the state in p. The final screen is read through Row, At and Attr, and what stood there earlier
// through waits, which gains one image per key wait. Keys must be queued before the call, in the
// order in which the screens ask for them, so many tests also check the number of waits.
class ShellTest : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    p = std::make_unique<Program>();
    testing_support::AttachFakeHost(p->con, fake);
    // Keep the screen of every key wait, to look at what the user saw.
    auto wait = p->con.host.wait_key;
    // The original wait function is captured by value, so the wrapper calls that one and not
    // itself. The image is stored before the key is fetched, so waits[0] is the screen that the
    // first key answered.
    p->con.host.wait_key = [this, wait](const host::ScreenImage& image) {
      waits.push_back(image);
      return wait(image);
    };
    // Tests that call MainMenu or RunMainLoop without StartUp still need colours and a divider
    // line to draw with.
    p->con.screen.colours = console::ColourSet();
    p->con.screen.divider_line = console::MakeDividerLine();
    console::SetNormalColours(p->con);
  }
  void TearDown() override {
    // The store's files are closed before the base class takes down the directory they stand in.
    store::CloseAll(p->store);
    TempDirTest::TearDown();
  }

  void Push(std::initializer_list<host::Key> keys) { testing_support::Push(fake, keys); }
  std::string Row(int row) const { return testing_support::Row(p->con, row); }
  static std::string Row(const host::ScreenImage& image, int row) {
    return testing_support::Row(image, row);
  }
  uint8_t Attr(int row, int col) const { return p->con.screen.image.cells[row - 1][col - 1].attr; }
  // The text of len cells from (row, col), as UTF-8.
  static std::string At(const host::ScreenImage& image, int row, int col, int len) {
    std::string bytes;
    // Rows and columns count from 1, the cells from 0, and a span that runs past the last column
    // is cut there. len counts cells, not bytes: a frame character is one cell but several bytes
    // in UTF-8. Trailing blanks are kept.
    for (int k = col; k < col + len && k <= host::kCols; ++k) {
      bytes += char(image.cells[row - 1][k - 1].ch);
    }
    return host::Cp437ToUtf8(bytes);
  }
  std::string At(int row, int col, int len) const { return At(p->con.screen.image, row, col, len); }

  // Declared before p, so it is destroyed after the Program whose console is attached to it.
  testing_support::FakeHost fake;
  std::unique_ptr<Program> p;
  std::vector<host::ScreenImage> waits;
};

// A switch counts when each of its letters stands somewhere in the line.
TEST(Switches, FoundAnywhereInAnyCase) {
  // Order and neighbours do not matter: "push" sets hp because it holds an H and a P. HP also wins
  // over IBM, so "ibm" with "hp" leaves ibm false.
  struct Case {
    std::vector<const char*> args;
    bool bw, hp, ibm;
  } cases[] = {
      {{}, false, false, false},
      {{"/bw", "/hp"}, true, true, false},
      {{"ibm", "hp"}, false, true, false},
      {{"help"}, false, true, false},  // the letters H and P stand in it
      {{"push"}, false, true, false},
      {{"  /Ibm"}, false, false, true},
      {{"xbwx"}, true, false, false},
  };
  for (const auto& c : cases) {
    std::vector<char*> argv{const_cast<char*>("tavrel")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string line = NormaliseCommandLine(int(argv.size()), argv.data());
    SCOPED_TRACE(line);
    Switches s = ParseSwitches(line);
    EXPECT_EQ(s.bw, c.bw);
    EXPECT_EQ(s.hp, c.hp);
    EXPECT_EQ(s.ibm, c.ibm);
  }
}

TEST_F(ShellTest, EscapeAtTheFirstTitleLeavesNothingBehind) {
  Push({kKeyEsc});
  EXPECT_FALSE(StartUp(*p));
  EXPECT_FALSE(fs::exists("TAVREL.DAT"));
  EXPECT_EQ(Row(1), std::string(26, ' ') + "ORLENBY SOFTWARE PRESENTS");
  EXPECT_EQ(At(9, 25, 6), "TAVREL");
  EXPECT_EQ(Row(17), std::string(23, ' ') + kReleaseLine);
  EXPECT_EQ(At(20, 12, 58), "WARNING:  This version incompatable with earlier versions.");
  EXPECT_EQ(At(21, 10, 63), "Older data files MUST be converted or all data could be RUINED.");
  EXPECT_EQ(Row(25), std::string(14, ' ') + "Hit ESCAPE to abort.  Hit any other key to begin.");
  EXPECT_EQ(Attr(20, 12), console::Attribute(31, 1));  // blinking status colour
  EXPECT_EQ(Attr(25, 15), console::Attribute(14, 1));
}

TEST_F(ShellTest, FirstRunWarnsThenCreatesAnEmptyStockFile) {
  Push({Char(' '), kKeyEsc, kKeyEsc});  // ESC at the second title goes on
  EXPECT_FALSE(StartUp(*p));
  EXPECT_FALSE(fs::exists("TAVREL.DAT"));
  // One wait each for the first title, the second title and the warning; ESCAPE ends the run at
  // the first and the last of them.
  ASSERT_EQ(waits.size(), 3u);
  const auto& second = waits[1];
  EXPECT_EQ(At(second, 2, 25, 6), "TAVREL");
  EXPECT_EQ(At(second, 20, 1, 54), "│   Command Line Switches:  To suppress color, use /BW");
  // Cell [19][28] is row 20, column 29, where "To suppress color" begins after the heading.
  EXPECT_EQ(second.cells[19][28].attr, console::Attribute(7, 0));
  EXPECT_EQ(At(second, 24, 29, 24), "Hit any key to continue.");
  // The warning in its frame.
  EXPECT_EQ(
      Row(6), std::string(8, ' ') + "╔[Welcome!/Warning!]" + [] {
        // The bar is built in a loop because its character takes several bytes in UTF-8. With the
        // corner in column 9, 19 cells of label and 43 of bar put the right corner in column 72.
        std::string s;
        for (int i = 0; i < 43; ++i) s += "═";
        return s + "╗";
      }());
  EXPECT_EQ(At(10, 15, 54), "The main stock file (TAVREL.DAT) is not in the current");
  EXPECT_EQ(At(13, 15, 53), "entered data, then you may be in the wrong directory.");
  EXPECT_EQ(At(16, 17, 49), "Hit ESCAPE to exit.   Hit any other key to begin.");
  // Leaving closes every file and ends on the start of the next line.
  EXPECT_EQ(p->con.screen.image.cursor_row, 17);
  EXPECT_EQ(p->con.screen.image.cursor_col, 1);

  // The same Program starts again after the refused run; this time the third key accepts the
  // warning, and only then is the stock file created.
  Push({Char(' '), Char(' '), Char(' ')});
  waits.clear();
  EXPECT_TRUE(StartUp(*p));
  EXPECT_EQ(fs::file_size("TAVREL.DAT"), 0u);
  EXPECT_EQ(p->store.stock_count, 0);
  EXPECT_TRUE(p->store.stock_list_stale);
  EXPECT_EQ(p->report.printer_name, "DOS FILE");
  EXPECT_EQ(p->report.page_eject, std::string(80, '_'));
}

TEST_F(ShellTest, EscapeAtTheWarningClosesThePrinterOpenedAtStartUp) {
  // Sends the printer's output to a file in the test's directory, so that the HP switch has
  // something to open. The variable is unset right after the run to keep it out of other tests.
  setenv("TAVREL_LPT1", (fs::current_path() / "LPT1.OUT").c_str(), 1);
  p->command_line = "HP";
  Push({Char(' '), Char(' '), kKeyEsc});
  EXPECT_FALSE(StartUp(*p));
  unsetenv("TAVREL_LPT1");
  EXPECT_EQ(p->report.printer_name, "HP");
  // The choice of printer outlives the refusal, but its channel does not stay open.
  EXPECT_EQ(p->report.channel.state, reports::ChannelState::kNone);
  EXPECT_FALSE(fs::exists("TAVREL.DAT"));
}

// Two securities without logs: the stock file is there and agrees with the
// (missing) log files, so nothing is said.
std::vector<uint8_t> TwoSecuritiesWithoutLogs() {
  std::vector<uint8_t> bytes(2 * store::StockRecord::kSize);
  for (int i = 0; i < 2; ++i) {
    store::StockRecord r;
    r.company_name.Set(i == 0 ? "ALPHA" : "BETA");
    r.symbol.Set(i == 0 ? "A" : "B");
    // The records lie back to back, so the second one starts at 1 * kSize.
    store::Encode(r, bytes.data() + i * store::StockRecord::kSize);
  }
  return bytes;
}

TEST_F(ShellTest, ExistingStockFileNeedsNoWarning) {
  testing_support::WriteBytes("TAVREL.DAT", TwoSecuritiesWithoutLogs());
  Push({Char(' '), Char(' ')});
  EXPECT_TRUE(StartUp(*p));
  EXPECT_EQ(p->store.stock_count, 2);
  EXPECT_EQ(waits.size(), 2u);
}

// What an interrupted run left is resolved before the title screens and
// said on the second; main records that disagree with their log files are
// named once, after it, and nothing is changed.
TEST_F(ShellTest, StartUpRecoversAndNamesDisagreeingSecurities) {
  std::vector<uint8_t> stock = TwoSecuritiesWithoutLogs();
  testing_support::WriteBytes("TAVREL.DAT", stock);
  testing_support::WriteBytes("TEMP.XXX", std::vector<uint8_t>(128, 'x'));
  // BETA's record counts no logs although B.LOG now holds 384 bytes, while ALPHA has neither logs
  // nor a log file and so agrees. The disagreement adds one screen, hence the third key.
  testing_support::WriteBytes("B.LOG", std::vector<uint8_t>(3 * 128, 0));
  Push({Char(' '), Char(' '), Char(' ')});
  EXPECT_TRUE(StartUp(*p));
  ASSERT_EQ(waits.size(), 3u);
  EXPECT_NE(
      Row(waits[1], 17).find("The unfinished copy TEMP.XXX of an interrupted run was removed."),
      std::string::npos)
      << Row(waits[1], 17);
  EXPECT_FALSE(std::filesystem::exists("TEMP.XXX"));
  EXPECT_NE(Row(waits[2], 7).find("number of logs disagrees with its log file for:"),
            std::string::npos);
  // The full stop after BETA shows that the list of names ends with it.
  EXPECT_NE(Row(waits[2], 9).find("BETA."), std::string::npos) << Row(waits[2], 9);
  EXPECT_EQ(Row(waits[2], 9).find("ALPHA"), std::string::npos);
  EXPECT_EQ(testing_support::ReadBytes("B.LOG").size(), 3 * 128u);
  EXPECT_EQ(testing_support::ReadBytes("TAVREL.DAT"), stock);
}

// From 1 January 2028 on the second title screen says that no new date can
// be recorded; start-up takes no extra key for it, and goes on as before.
TEST_F(ShellTest, SecondTitleSaysDatesEndAfterTheLastDay) {
  // The notice begins the day after the last date: 11-08-2072 gives none, 11-09-2072 does, and
  // 01-01-2028 is still far from it.
  struct Case {
    const char* today;
    bool notice;
    int year;
  } cases[] = {{"11-08-2072", false, 2072},
               {"11-09-2072", true, 2072},
               {"06-15-2080", true, 2080},
               {"01-01-2028", false, 2028},
               {"12-24-2026", false, 2026}};
  // An empty stock file is enough to keep the first-run warning away, so two keys carry each
  // start-up through.
  testing_support::WriteBytes("TAVREL.DAT", {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    EXPECT_EQ(TodayIsAfterTheLastDate(c.today), c.notice);
    setenv("TAVREL_TODAY", c.today, 1);
    waits.clear();
    Push({Char(' '), kKeyEsc});  // ESCAPE at the second title goes on
    const bool started = StartUp(*p);
    // Unset before the checks, because a failing ASSERT would leave the test with the date still
    // set.
    unsetenv("TAVREL_TODAY");
    EXPECT_TRUE(started);
    EXPECT_EQ(p->con.editor.today_year, c.year);  // two-digit years are read around it
    ASSERT_EQ(waits.size(), 2u);
    const auto& second = waits[1];
    const std::string first_line = At(second, 10, 9, 63);
    if (c.notice) {
      EXPECT_EQ(first_line, "The data files hold dates up to 11/08/2072, and today is later.");
      EXPECT_EQ(second.cells[9][8].attr, console::Attribute(31, 1));  // blinking
      EXPECT_EQ(At(second, 12, 12, 56), "No transaction or price can be recorded past 11/08/2072;");
      EXPECT_EQ(At(second, 13, 17, 47), "displays, reports and deletions work as before.");
    } else {
      EXPECT_EQ(first_line, std::string(63, ' '));
    }
    EXPECT_EQ(At(second, 24, 29, 24), "Hit any key to continue.");
    // Closes the stock file that this pass opened before the next pass starts up again.
    store::CloseAll(p->store);
  }
}

TEST_F(ShellTest, ColourSetAndPrinterFromSwitchesAndScreen) {
  // Normal text drops from colour 15 to 7 either through /BW or on a screen without colour. With
  // both printers named HP is taken, and without one the page eject is a line of 80 underscores
  // instead of a form feed.
  struct Case {
    const char* command_line;
    bool colour_screen;
    int normal_colour;
    const char* printer;
    std::string eject, normal_pitch, compressed_pitch;
  } cases[] = {
      {"", true, 15, "DOS FILE", std::string(80, '_'), "", ""},
      {"/BW /HP", true, 7, "HP", "\f", "\x1B(s10H", "\x1B(s16.6H"},
      {"IBM", false, 7, "IBM", "\f", "\x12", "\x0F"},
      {"IBM HP", true, 15, "HP", "\f", "\x1B(s10H", "\x1B(s16.6H"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command_line);
    testing_support::WriteBytes("TAVREL.DAT", {});
    p->con.host.colour = c.colour_screen;
    p->command_line = c.command_line;
    Push({Char(' '), Char(' ')});
    ASSERT_TRUE(StartUp(*p));
    EXPECT_EQ(p->con.screen.colours.normal, c.normal_colour);
    EXPECT_EQ(p->con.screen.colours.status, 31);
    EXPECT_EQ(p->report.printer_name, c.printer);
    EXPECT_EQ(p->report.page_eject, c.eject);
    EXPECT_EQ(p->report.normal_pitch, c.normal_pitch);
    EXPECT_EQ(p->report.compressed_pitch, c.compressed_pitch);
  }
}

TEST(MenuGeometry, TitleAndBoxColumns) {
  // A title's text starts two columns after its title column: Enter has 14 and its E stands in
  // column 16. The boxes of the last two menus open well to the left of their titles, at 33 for 59
  // and at 48 for 69.
  const int x[] = {3, 14, 23, 40, 49, 59, 69};
  const int b[] = {3, 11, 20, 37, 46, 33, 48};
  for (int k = 0; k < kMenuCount; ++k) {
    EXPECT_EQ(TitleColumn(k), x[k]) << k;
    EXPECT_EQ(BoxColumn(k), b[k]) << k;
    // Every box ends inside the screen.
    EXPECT_LE(BoxColumn(k) + kMenus[k].box_width + 4, 80) << k;
  }
}

TEST_F(ShellTest, MenuScreenOnTheFirstCall) {
  Push({kKeyEnter});
  EXPECT_EQ(MainMenu(*p), 1);
  const char* expected[] = {
      "             TAVREL from Orlenby Software",
      "┌─┬─────────┬──────────────────────────────────────────────────────────────────┐",
      "│ │ Display │  Enter    Order Reports    Print    Change    Delete    Quit     │",
      "└─┤         ├──────────────────────────────────────────────────────────────────┘",
      " ┌┘         └─────────────────────────┐",
      " │1. Display a Main Stock File        │",
      " │2. Display Transactions for a Stock │",
      " │3. Display Reports on Screen        │",
      " │4. Display Documentation on Screen  │",
      " └────────────────────────────────────┘",
  };
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(Row(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(Row(25), "       Use Cursor/Letter Keys To Highlight.  Hit Number/ENTER to Select.");
  EXPECT_EQ(Attr(25, 1), console::Attribute(1, 15));  // reverse colours
  EXPECT_EQ(Attr(3, 16), console::Attribute(14, 1));  // the initial E of Enter
  // The highlight: item 1 and the title of the open menu.
  for (int col = 3; col <= 3 + 25 + 3; ++col) EXPECT_EQ(Attr(6, col), 0x71) << col;
  // The highlight ends just before this column: from column 3 come 3 cells of number, 25 of text
  // and one blank, which reach column 31.
  EXPECT_EQ(Attr(6, 32), console::Attribute(15, 1));
  for (int col = 4; col <= 12; ++col) EXPECT_EQ(Attr(3, col), 0x71) << col;
  EXPECT_FALSE(p->con.screen.image.cursor_visible);
}

TEST_F(ShellTest, MenuKeys) {
  // A choice is ten times the menu's place, counted from 0, plus the item: Change is 4, so its
  // item 2 gives 42. Display and Delete share the letter D. The first D stays on whichever of the
  // two is open, and each further D switches to the other.
  struct Case {
    const char* what;
    std::vector<host::Key> keys;
    int16_t choice;
  } cases[] = {
      {"enter", {kKeyEnter}, 1},
      {"up wraps to the last item", {kKeyUp, kKeyEnter}, 4},
      {"down wraps to the first", {kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, 1},
      {"left wraps to Quit", {kKeyLeft, kKeyEnter}, 61},
      {"right from Quit to Display", {kKeyLeft, kKeyRight, kKeyDown, kKeyEnter}, 2},
      {"digit chooses at once", {Char('3')}, 3},
      {"digit above the item count ignored", {Char('c'), Char('3'), Char('2')}, 42},
      {"escape opens Quit", {kKeyEsc, kKeyEnter}, 61},
      {"escape then 1", {kKeyEsc, Char('1')}, 61},
      {"D twice opens Delete", {Char('D'), Char('D'), kKeyEnter}, 51},
      {"D three times back to Display", {Char('D'), Char('d'), Char('D'), kKeyEnter}, 1},
      {"after right to Delete, D keeps Delete", {Char('C'), kKeyRight, Char('D'), kKeyEnter}, 51},
      {"and a second D opens Display", {Char('C'), kKeyRight, Char('D'), Char('D'), kKeyEnter}, 1},
      {"unknown keys ignored", {Char('Z'), Char('!'), Char('0'), kKeyEnter}, 1},
      {"order reports by letter", {Char('o'), kKeyUp, kKeyEnter}, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The menu remembers which title was open, so each case needs a fresh Program to start at
    // Display. Its wait function is not wrapped, so waits stays empty here.
    p = std::make_unique<Program>();
    testing_support::AttachFakeHost(p->con, fake);
    p->con.screen.colours = console::ColourSet();
    fake.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(MainMenu(*p), c.choice);
    // An empty queue shows that the menu read on past the ignored keys and did not return before
    // the last one.
    EXPECT_TRUE(fake.keys.empty());
  }
}

TEST_F(ShellTest, MenuRemembersTheLastMenuAndNamesThePrinter) {
  Push({Char('C'), Char('2')});
  EXPECT_EQ(MainMenu(*p), 42);
  Push({kKeyEnter});
  EXPECT_EQ(MainMenu(*p), 41);  // "Change" opens again, item 1 highlighted
  EXPECT_EQ(Row(6), std::string(44, ' ') + "│1. Change a Transaction File │");

  p->report.printer_name = "HP";
  Push({Char('P'), kKeyEnter});
  EXPECT_EQ(MainMenu(*p), 31);
  EXPECT_EQ(Row(9), std::string(35, ' ') + "│4. Select Printer (Current = HP)        │");
}

TEST_F(ShellTest, WithoutStocksOnlyFourChoicesWork) {
  testing_support::WriteBytes("TAVREL.DAT", {});
  store::OpenStockFile(p->store);
  // These are the choices that need a stock. The four left over match the refusal's text: 12
  // enters a stock, 4 shows the documentation, 34 selects a printer and 61 quits.
  const int refused[] = {1, 2, 3, 11, 13, 14, 21, 22, 23, 24, 31, 32, 33, 41, 42, 51, 52, 53, 54};
  for (int choice : refused) EXPECT_FALSE(WorksWithoutStocks(choice)) << choice;
  for (int choice : {4, 12, 34, 61}) EXPECT_TRUE(WorksWithoutStocks(choice)) << choice;

  // Through the loop: a refusal, then the quit.
  Push({kKeyRight, Char('3'), Char(' '), kKeyEsc, kKeyEnter});
  RunMainLoop(*p);
  // Right and 3 make choice 13, which is refused; the blank dismisses the message, and ESCAPE with
  // ENTER picks Quit. The first two waits are therefore the menu and the third is the refusal.
  ASSERT_EQ(waits.size(), 5u);
  const auto& refusal = waits[2];
  EXPECT_EQ(At(refusal, 14, 16, 50), "YOU CAN'T DO THAT YET.  YOU CAN ENTER A NEW STOCK,");
  EXPECT_EQ(At(refusal, 15, 16, 50), "READ THE DOCUMENTATION, SELECT A PRINTER, OR QUIT.");
  EXPECT_EQ(At(refusal, 20, 29, 24), "Hit any key to continue.");
  EXPECT_EQ(At(refusal, 13, 14, 3), "╔══");
  EXPECT_EQ(At(refusal, 16, 67, 1), "╝");
  EXPECT_EQ(fake.beeps, 1);
}

TEST_F(ShellTest, ExitRemovesTheListFilesAndBlanksThePrompt) {
  testing_support::WriteBytes("TAVREL.DAT", {});
  store::OpenStockFile(p->store);
  // Only the stock list is put there, so the exit must also cope with a log list that does not
  // exist.
  testing_support::WriteBytes(kStockListFile, std::vector<uint8_t>(80, 'x'));
  Push({Char(' ')});
  ExitProgram(*p);
  EXPECT_FALSE(fs::exists(kStockListFile));
  EXPECT_FALSE(fs::exists(kLogListFile));
  EXPECT_FALSE(p->store.stock_file.IsOpen());
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(At(waits[0], 24, 30, 19), "HIT ANY KEY TO QUIT");
  EXPECT_EQ(waits[0].cells[23][29].attr, console::Attribute(31, 1));
  // The prompt was there during the wait, as waits[0] shows, and is blanked once the key has come;
  // the title above it stays.
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(At(9, 25, 6), "TAVREL");
}

}  // namespace
}  // namespace shell
