// Keys as real terminals send them, in a real terminal: function keys and
// Alt chords are keys of their own, never ESCAPE; Ctrl-C, Ctrl-\ and Ctrl-Z
// do what they do in every program; a terminal that cannot place the cursor
// is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/e2e_support.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class KeysEndToEnd : public testing_support::TempDirTest {
 protected:
  // Past the title screens and the missing-file warning to the menu.
  static void ToTheMenu(e2e::Tmux& t, bool first_run = true) {
    ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
    t.Keys("Space");
    ASSERT_TRUE(t.WaitFor("Command Line Switches:")) << t.last();
    t.Keys("Space");
    if (first_run) {
      ASSERT_TRUE(t.WaitFor("[Welcome!/Warning!]")) << t.last();
      t.Keys("Space");
    }
    ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();
  }
  // The terminal is given back: the normal screen and a visible cursor.
  static void ExpectTerminalGivenBack(e2e::Tmux& t) {
    EXPECT_EQ(t.Query("#{alternate_on}"), "0\n");
    EXPECT_EQ(t.Query("#{cursor_flag}"), "1\n");
  }
};

TEST_F(KeysEndToEnd, CtrlCAndCtrlBackslashEndTheProgramAsTheirSignals) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  {
    e2e::Tmux t(dir().string());
    ToTheMenu(t);
    t.Keys("C-c");
    ASSERT_TRUE(t.WaitFor("EXIT=130")) << t.last();
    EXPECT_NE(t.last().find("TAVREL: ended by signal SIGINT; files closed."), std::string::npos)
        << t.last();
    ExpectTerminalGivenBack(t);
  }
  EXPECT_TRUE(fs::exists("TAVREL.DAT"));
  {
    e2e::Tmux t(dir().string());
    ToTheMenu(t, false);
    t.Keys("Right");
    ASSERT_TRUE(t.WaitFor("Enter a New Stock")) << t.last();
    t.Keys("'C-\\'");
    ASSERT_TRUE(t.WaitFor("EXIT=131")) << t.last();
    ExpectTerminalGivenBack(t);
  }
}

TEST_F(KeysEndToEnd, CtrlZStopsTheProgramAndFgRedrawsIt) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux t(dir().string(), e2e::Tmux::FromShell{});
  ToTheMenu(t);
  t.Keys("C-z");
  ASSERT_TRUE(t.WaitFor("Stopped")) << t.last();
  ExpectTerminalGivenBack(t);
  t.Keys("-l fg");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();
  EXPECT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  EXPECT_EQ(t.last().find("Stopped"), std::string::npos) << t.last();  // redrawn whole
  // And the keys still work.
  t.Keys("Right");
  ASSERT_TRUE(t.WaitFor("Enter a New Stock")) << t.last();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Exit Program - Return to DOS")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  // Back at the shell's prompt once the program has given the screen back.
  for (int i = 0; i < 300 && t.Query("#{alternate_on}") != "0\n"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  t.Keys("-l 'echo EXIT=$?'");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();
  ExpectTerminalGivenBack(t);
}

// The request to enlarge a small terminal has a way out.
TEST_F(KeysEndToEnd, TheSmallTerminalScreenEndsWithCtrlCOrEscape) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  for (const char* key : {"C-c", "Escape"}) {
    SCOPED_TRACE(key);
    e2e::Tmux t(dir().string());
    ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
    t.Resize(60, 20);
    ASSERT_TRUE(t.WaitFor("ESCAPE or Ctrl-C ends TAVREL.")) << t.last();
    EXPECT_NE(t.last().find("Please make this terminal at least 80 columns by 25 rows"),
              std::string::npos)
        << t.last();
    t.Keys(key);
    ASSERT_TRUE(t.WaitFor(std::string(key) == "C-c" ? "EXIT=130" : "EXIT=0")) << t.last();
    ExpectTerminalGivenBack(t);
  }
}

TEST_F(KeysEndToEnd, FunctionKeysAndAltChordsAreNoEscape) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux t(dir().string());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Command Line Switches:")) << t.last();
  t.Keys("F1");  // "Hit any key to continue."
  ASSERT_TRUE(t.WaitFor("[Welcome!/Warning!]")) << t.last();
  // F1 as PuTTY sends it (ESC [ 1 1 ~) is any other key here, not ESCAPE.
  t.Keys("-H 1b 5b 31 31 7e");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();
  EXPECT_TRUE(fs::exists("TAVREL.DAT"));

  // At the menu: F5, Alt-D and the Linux console's F1 change nothing.
  t.Keys("F5");
  t.Keys("M-d");
  t.Keys("-H 1b 5b 5b 41");
  t.Keys("e 2");
  ASSERT_TRUE(t.WaitFor("CREATING A NEW STOCK FILE")) << t.last();
  t.Keys("-l ACME");
  ASSERT_TRUE(t.WaitFor("ACME")) << t.last();
  // In the form: Alt-D, rxvt's Ctrl-Insert (ESC [ 2 ^), Ctrl-Right with a
  // modifier parameter and an unknown sequence leave the form open and the
  // name as typed.
  t.Keys("M-d");
  t.Keys("-H 1b 5b 32 5e");
  t.Keys("C-Right");
  t.Keys("-H 1b 5b 39 39 3b 35 7e");
  t.Keys("-l ' CORP'");
  ASSERT_TRUE(t.WaitFor("ACME CORP")) << t.last();
  EXPECT_TRUE(t.WaitFor("CREATING A NEW STOCK FILE")) << t.last();
  t.Keys("Enter");
  t.Keys("-l ACM");
  t.Keys("Enter Enter Enter Enter Enter Enter Enter");
  ASSERT_TRUE(t.WaitFor("ALL DONE")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Hit ENTER to record data.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("New stock successfully recorded.")) << t.last();
  ASSERT_EQ(fs::file_size("TAVREL.DAT"), store::StockRecord::kSize);
  const auto bytes = testing_support::ReadBytes("TAVREL.DAT");
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 25), "ACME CORP" + std::string(16, ' '));
  EXPECT_EQ(std::string(bytes.begin() + 25, bytes.begin() + 33), "ACM     ");

  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("ENTERING NEW LOG NUMBER 1")) << t.last();
  t.Keys("Escape");  // a lone ESC is still ESCAPE
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  t.Keys("Escape Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("F12");  // any key, also one without a character
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();
}

// A terminal that cannot place the cursor is refused like a missing TERM:
// a message, status 2, and nothing made in the directory.
TEST_F(KeysEndToEnd, TerminalWithoutCursorAddressingIsRefused) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* env;
    const char* message;
  } cases[] = {
      {"TERM=dumb", "TAVREL: the terminal type \"dumb\" cannot place the cursor"},
      {"-u TERM", "TAVREL: TERM is not set"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    e2e::Tmux t(dir().string(), "", c.env);
    ASSERT_TRUE(t.WaitFor("EXIT=2")) << t.last();
    EXPECT_TRUE(t.WaitFor(c.message)) << t.last();
    EXPECT_TRUE(fs::is_empty(dir()));
  }
}

// NO_COLOR set and not empty gives the monochrome set (no blue screen); set
// but empty it asks for nothing.
TEST_F(KeysEndToEnd, NoColorCountsWhenSetAndNotEmpty) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const struct {
    const char* env;
    bool blue;
  } cases[] = {{"NO_COLOR=", true}, {"NO_COLOR=1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    e2e::Tmux t(dir().string(), "", c.env);
    ASSERT_TRUE(t.WaitFor("Hit ESCAPE to abort.  Hit any other key to begin.")) << t.last();
    const std::string screen = t.Capture(true);
    // The colour set's background is blue: SGR 44 in the pane's colours.
    EXPECT_EQ(screen.find("[44m") != std::string::npos || screen.find(";44m") != std::string::npos,
              c.blue)
        << screen;
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();
  }
}

}  // namespace
