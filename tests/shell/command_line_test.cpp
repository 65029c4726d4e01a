/*
 * Tests how the command line is sorted into options, commands and switches. Most cases run the
 * built program as a separate process through the shell and look at its status, its two output
 * streams and whether it left files behind. The switch scan is also called directly, without a
 * process, to see which words count as switches. The last test drives the full-screen program with
 * scripted keys to show that switches, even with a command word after them, still start it.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/e2e_support.h"
#include "shell/startup.h"
#include "support/temp_dir.h"

namespace {

using testing_support::TempDirTest;

// A status of -1 means that the command did not end by a normal exit.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The built program run with the arguments in the current directory, with no
// terminal and no keystroke script.
Result RunProgram(const std::string& args) {
  // The captures go to the parent directory, because a file in the current one would make
  // DirectoryIsEmpty fail. The process id keeps test processes running side by side apart.
  const std::string out = "../out-" + std::to_string(::getpid());
  const std::string err = "../err-" + std::to_string(::getpid());
  // The arguments are left unquoted so that the shell splits them: "export pdf" arrives as two
  // words.
  const std::string command = "env -u TAVREL_KEYS '" + std::string(TAVREL_BINARY) + "' " + args +
                              " </dev/null >" + out + " 2>" + err;
  const int st = std::system(command.c_str());
  Result r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

// A fresh iterator equals the end iterator only when there are no entries; "." and ".." are not
// counted.
bool DirectoryIsEmpty() {
  return std::filesystem::directory_iterator(".") == std::filesystem::directory_iterator();
}

class CommandLineTest : public TempDirTest {};

TEST_F(CommandLineTest, OptionsAnswerWithoutATerminalAndCreateNothing) {
  struct Case {
    const char* args;
    int status;
    const char* out;  // expected in stdout ("" : stdout empty)
    const char* err;  // expected in stderr, one line ("" : stderr empty)
  } cases[] = {
      {"--help", 0, "Usage: tavrel [BW] [HP] [IBM]", ""},
      {"help", 0, "export holdings", ""},
      {"BW --help", 0, "TAVREL_LPT1", ""},
      {"--version", 0, shell::kReleaseLine, ""},
      {"--bw", 2, "", "unknown option \"--bw\" (see tavrel --help)"},
      {"HP -x", 2, "", "unknown option \"-x\""},
      {"chek", 2, "", "unknown command \"chek\""},
      {"exprot csv", 2, "", "unknown command \"exprot\""},
      {"export pdf", 2, "", "unknown format \"pdf\""},
      {"check --fast", 2, "", "unknown argument \"--fast\""},
      {"help me", 2, "", "help takes no arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = RunProgram(c.args);
    EXPECT_EQ(r.status, c.status);
    // An empty expectation needs its own branch, since searching for an empty string succeeds in
    // any output.
    if (*c.out) {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.out, "");
    }
    if (*c.err) {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
    EXPECT_TRUE(DirectoryIsEmpty());
  }
  // The usage fits an 80-column terminal.
  const Result h = RunProgram("--help");
  size_t start = 0;
  // Each pass measures one line without its newline, from start up to end. At most 79 characters
  // keeps the last column of an 80-column terminal free.
  for (size_t end; (end = h.out.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 79u) << h.out.substr(start, end - start);
  }
  // The version is one line.
  const Result v = RunProgram("--version");
  EXPECT_EQ(std::count(v.out.begin(), v.out.end(), '\n'), 1);
}

TEST(CommandLine, SwitchesAreScannedOutsideCommandsAndOptions) {
  struct Case {
    std::vector<std::string> args;
    bool bw, hp, ibm;
  } cases[] = {
      {{"BW"}, true, false, false},
      {{"HP"}, false, true, false},
      {{"/bw", "/hp"}, true, true, false},
      {{"ibm"}, false, false, true},
      {{"BW", "help"}, true, false, false},  // "help" holds H and P, but is a command
      {{"IBM", "export"}, false, false, true},
      {{"HELP"}, false, true, false},  // upper case is no command: scanned as before
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"tavrel"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so words must not change while argv is in use.
    // The same holds for kept and kept_argv below.
    for (std::string& w : words) argv.push_back(w.data());
    // The words pass through three steps: SwitchArguments picks those to scan,
    // NormaliseCommandLine joins them into the form that ParseSwitches reads, and the flags come
    // from that. For "BW help" the result is bw alone.
    std::vector<std::string> kept = shell::SwitchArguments(int(argv.size()), argv.data());
    std::vector<char*> kept_argv;
    for (std::string& w : kept) kept_argv.push_back(w.data());
    const shell::Switches s =
        shell::ParseSwitches(shell::NormaliseCommandLine(int(kept_argv.size()), kept_argv.data()));
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(s.bw, c.bw);
    EXPECT_EQ(s.hp, c.hp);
    EXPECT_EQ(s.ibm, c.ibm);
  }
}

TEST_F(CommandLineTest, SwitchesAndCommandWordsAfterThemStartTheFullScreenProgram) {
  // The first run in an empty directory, straight to the menu and out.
  const std::string quit = "SPACE SPACE SPACE ESC ENTER SPACE\n";
  for (std::vector<std::string> args :
       {std::vector<std::string>{"BW", "help"}, {"/hp"}, {"ibm"}, {"hpbw"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    // Each round must be a first run, which is what the scripted keys are written for. In the
    // first round there is nothing to remove, and that is not an error.
    std::filesystem::remove("TAVREL.DAT");
    const e2e::RunResult r = e2e::RunScripted(dir().string(), quit, args);
    EXPECT_EQ(r.status, 0) << r.stderr_text;
    EXPECT_NE(r.screen.find("TAVREL"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists("TAVREL.DAT"));  // the full-screen first run made it
  }
}

}  // namespace
