// Whole journeys through the built program: start-up, menu and exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/e2e_support.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class EndToEnd : public testing_support::TempDirTest {
 protected:
  std::string Dir() const { return dir().string(); }
};

// Title screens, the missing-file warning, the menu, a refused choice, exit.
TEST_F(EndToEnd, ScriptedFirstRunCreatesTheStockFileAndQuits) {
  auto r = e2e::RunScripted(Dir(),
                            "SPACE SPACE SPACE  # two title screens, the missing-file warning\n"
                            "ENTER              # Display a Main Stock File: nothing to display\n"
                            "SPACE              # past the refusal\n"
                            "ESC ENTER          # Quit, Exit Program\n"
                            "SPACE              # the last key\n");
  EXPECT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_TRUE(fs::exists("TAVREL.DAT"));
  EXPECT_EQ(fs::file_size("TAVREL.DAT"), 0u);
  EXPECT_FALSE(fs::exists("STEMP$$$.XXX"));
  EXPECT_FALSE(fs::exists("LTEMP$$$.XXX"));
  // The banner stays, the prompt under it is blanked.
  EXPECT_NE(r.screen.find("TAVREL"), std::string::npos) << r.screen;
  EXPECT_EQ(r.screen.find("HIT ANY KEY TO QUIT"), std::string::npos) << r.screen;
}

TEST_F(EndToEnd, EscapeAtTheFirstTitleCreatesNothing) {
  auto r = e2e::RunScripted(Dir(), "ESC");
  EXPECT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_FALSE(fs::exists("TAVREL.DAT"));
  EXPECT_NE(r.screen.find("ORLENBY SOFTWARE PRESENTS"), std::string::npos) << r.screen;

  r = e2e::RunScripted(Dir(), "SPACE SPACE ESC");  // leaves at the missing-file warning
  EXPECT_EQ(r.status, 0) << r.stderr_text;
  EXPECT_FALSE(fs::exists("TAVREL.DAT"));
}

TEST_F(EndToEnd, ScriptRunningOutClosesFilesAndExitsWithStatus3) {
  auto r = e2e::RunScripted(Dir(), "SPACE SPACE SPACE RIGHT");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.stderr_text.find("ran out"), std::string::npos) << r.stderr_text;
  // The menu was showing when the keys ran out.
  EXPECT_NE(r.screen.find("Use Cursor/Letter Keys To Highlight."), std::string::npos) << r.screen;
  EXPECT_TRUE(fs::exists("TAVREL.DAT"));
}

TEST_F(EndToEnd, BadScriptAndNoTerminalAreRefused) {
  auto r = e2e::RunScripted(Dir(), "SPACE NOSUCHKEY");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderr_text.find("NOSUCHKEY"), std::string::npos) << r.stderr_text;

  int st = std::system(
      ("cd '" + Dir() + "' && TAVREL_KEYS= '" + TAVREL_BINARY + "' </dev/null >/dev/null 2>err.txt")
          .c_str());
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2);
  EXPECT_FALSE(fs::exists("TAVREL.DAT"));
}

// TAVREL_TODAY takes both forms of a real day; anything else stops the
// program before it starts, with one line naming the setting.
TEST_F(EndToEnd, TodaySettingIsChecked) {
  auto run = [&](const std::string& today, const std::string& script) {
    std::ofstream("keys.txt") << script;
    const int st =
        std::system(("cd '" + Dir() + "' && TAVREL_TODAY='" + today + "' TAVREL_KEYS=keys.txt '" +
                     TAVREL_BINARY + "' </dev/null >/dev/null 2>err.txt")
                        .c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  };
  auto err = [] {
    std::ifstream in("err.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (const char* bad : {"2025-02-30", "06/15/2025", "2025-6-15", "tomorrow"}) {
    EXPECT_EQ(run(bad, "ESC"), 2) << bad;
    const std::string text = err();
    EXPECT_NE(text.find(std::string("TAVREL_TODAY=") + bad), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
  EXPECT_FALSE(fs::exists("TAVREL.DAT"));
  for (const char* good : {"2025-06-15", "06-15-2025"}) {
    EXPECT_EQ(run(good, "ESC"), 0) << good << ": " << err();
  }
}

TEST_F(EndToEnd, InATerminalTitleMenuRefusalAndCleanExit) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux t(Dir());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  EXPECT_TRUE(t.WaitFor("Hit ESCAPE to abort.  Hit any other key to begin.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Command Line Switches:")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("[Welcome!/Warning!]")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();
  EXPECT_TRUE(t.WaitFor("TAVREL from Orlenby Software"));
  EXPECT_TRUE(t.WaitFor("│ │ Display │  Enter")) << t.last();
  t.Keys("Right");
  ASSERT_TRUE(t.WaitFor("Enter a New Transaction for an Existing Stock")) << t.last();
  t.Keys("1");
  ASSERT_TRUE(t.WaitFor("YOU CAN'T DO THAT YET.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Enter a New Stock")) << t.last();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Exit Program - Return to DOS")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();
  // The terminal is given back: the normal screen and a visible cursor.
  EXPECT_EQ(t.Query("#{alternate_on}"), "0\n");
  EXPECT_EQ(t.Query("#{cursor_flag}"), "1\n");
  EXPECT_TRUE(fs::exists("TAVREL.DAT"));
}

TEST_F(EndToEnd, InATerminalSigtermEndsCleanly) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux t(Dir());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  std::string pid = t.Query("#{pane_pid}");
  // The pane runs a shell whose child is the program.
  std::system(("pkill -TERM -P " + pid.substr(0, pid.find('\n')) + " -x tavrel").c_str());
  ASSERT_TRUE(t.WaitFor("EXIT=143")) << t.last();
  EXPECT_EQ(t.Query("#{alternate_on}"), "0\n");
  EXPECT_EQ(t.Query("#{cursor_flag}"), "1\n");
}

// A data file that cannot be opened stops the program with the file, the
// operation and the reason, and the terminal is given back clean.
TEST_F(EndToEnd, InATerminalAFailingDataFileStopsCleanly) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  fs::create_directory("TAVREL.DAT");  // exists, but cannot be opened as a file
  e2e::Tmux t(Dir());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("EXIT=1")) << t.last();
  EXPECT_TRUE(t.WaitFor("TAVREL: cannot open TAVREL.DAT: Is a directory")) << t.last();
  EXPECT_EQ(t.Query("#{alternate_on}"), "0\n");
  EXPECT_EQ(t.Query("#{cursor_flag}"), "1\n");
}

TEST_F(EndToEnd, ASecondProgramInTheSameDirectoryIsRefused) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux t(Dir());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  auto r = e2e::RunScripted(Dir(), "SPACE SPACE SPACE ESC ENTER SPACE");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.stderr_text.find("another TAVREL"), std::string::npos) << r.stderr_text;
  EXPECT_FALSE(fs::exists("TAVREL.DAT"));
  // Once the first has ended, the directory is free again.
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();
  r = e2e::RunScripted(Dir(), "ESC");
  EXPECT_EQ(r.status, 0) << r.stderr_text;
}

}  // namespace
