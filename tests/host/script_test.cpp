/*
 * Turns keystroke script texts into keys, drives a Host with them, and checks the keys, the error
 * messages and the screen texts that come out. The parser tests run tables of texts through
 * ParseKeyScript; the host tests load keys with StartScript and take them with peek_key and
 * wait_key. Where the program is expected to end, the steps run in the child process of a death
 * test, so the parent sees the exit status, the message and the files left on disk, but none of
 * the child's variables.
 */
#include "host/script.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/signals.h"
#include "support/temp_dir.h"

namespace host {

// Must stand in namespace host beside Key: gtest finds it by argument-dependent lookup, which does
// not look into the unnamed namespace below. Typed('Y') prints as {89,0}.
void PrintTo(const Key& key, std::ostream* os) {
  *os << "{" << int(key.ch) << "," << int(key.scan) << "}";
}

namespace {

// Character code first, then scan code. The arrow keys have no character, so theirs is 0 and the
// scan code alone tells them apart.
const Key kEnter{13, 28};
const Key kEsc{27, 1};
const Key kTab{9, 15};
const Key kBksp{8, 14};
const Key kSpace{32, 57};
const Key kUp{0, kScanUp};
const Key kDown{0, kScanDown};

// A typed character carries scan code 0, so Typed(' ') is not the same pair as kSpace. The cast is
// needed because braces refuse a narrowing char.
Key Typed(char c) {
  return {static_cast<uint8_t>(c), 0};
}

TEST(ParseKeyScript, ReadsKeysAndTexts) {
  struct Case {
    const char* text;
    std::vector<Key> expected;
  };
  // A repeat after a quoted text repeats the whole text, so "ab"*2 gives a b a b. A backslash
  // escapes a quote or another backslash and otherwise stands for itself, as in C:\R. Characters
  // beyond ASCII become their code page 437 byte, é for example 0x82.
  const Case cases[] = {
      {"", {}},
      {"  \n\t # only a comment\n", {}},
      {"ENTER esc Tab bksp Space", {kEnter, kEsc, kTab, kBksp, kSpace}},
      {"up DOWN Left RIGHT home END pgup PGDN ins DEL",
       {kUp, kDown, {0, 75}, {0, 77}, {0, 71}, {0, 79}, {0, 73}, {0, 81}, {0, 82}, {0, 83}}},
      {"\"Y\" ENTER", {Typed('Y'), kEnter}},
      // A space or tab typed in a text is the same key as SPACE or TAB.
      {"\"a b\tc\"", {Typed('a'), kSpace, Typed('b'), kTab, Typed('c')}},
      {R"("\"\\")", {Typed('"'), Typed('\\')}},
      {R"("C:\R")", {Typed('C'), Typed(':'), Typed('\\'), Typed('R')}},
      {"\"#1\" # the hash inside quotes is typed", {Typed('#'), Typed('1')}},
      {"\"\u2554\u2550\u00e9\"", {{0xC9, 0}, {0xCD, 0}, {0x82, 0}}},  // ╔═é
      {"\"\"", {}},
      {"DOWN*3 \"ab\"*2 ESC*1",
       {kDown, kDown, kDown, Typed('a'), Typed('b'), Typed('a'), Typed('b'), kEsc}},
      {"ENTER#comment\nESC\r\n", {kEnter, kEsc}},
  };
  for (const Case& c : cases) {
    // The key put in beforehand has to be gone afterwards: a good parse replaces the contents,
    // even when the script is empty.
    std::vector<Key> keys{{1, 1}};
    std::string error;
    EXPECT_TRUE(ParseKeyScript(c.text, keys, error)) << c.text << ": " << error;
    EXPECT_EQ(keys, c.expected) << c.text;
  }
}

TEST(ParseKeyScript, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;  // the start of the message
  };
  // An unclosed text is reported at the line where it opens, 3 and not 4 in the third case. A
  // quote inside a comment opens nothing.
  const Case cases[] = {
      {"ENTER\nENTRE", "line 2: unknown key name \"ENTRE\""},
      {"Y", "line 1: unknown key name \"Y\""},
      {"ESC\n\n\"abc\nENTER", "line 3: the quoted text has no closing quote"},
      {"\"abc", "line 1: the quoted text has no closing quote"},
      {"# \"not a text\n\"\\\"", "line 2: the quoted text has no closing quote"},
      {"\"\u20ac\"", "line 1: the character U+20AC cannot be typed"},
      {"\"\u263a\"", "line 1: the character U+263A cannot be typed"},  // the glyph of byte 1
      {"\"\xff\"", "line 1: the text is not UTF-8"},
      {"DOWN*", "line 1: a repeat needs a count"},
      {"DOWN*0", "line 1: a repeat needs a count"},
      {"DOWN*99999", "line 1: a repeat needs a count"},
      {"\n*3", "line 2: a repeat \"*\" must follow a key"},
      {"ENTER\"a\"", "line 1: put a blank between two keys"},
      {"DOWN*2x", "line 1: put a blank between two keys"},
  };
  for (const Case& c : cases) {
    std::vector<Key> keys{{1, 1}};
    std::string error;
    EXPECT_FALSE(ParseKeyScript(c.text, keys, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    // A failed parse leaves the caller's keys alone, even when good keys came before the error, as
    // ENTER does in the first case.
    EXPECT_EQ(keys, (std::vector<Key>{{1, 1}})) << c.text << ": keys changed on error";
  }
}

TEST(ScriptHost, LookLeavesTheKeyAndFlushKeepsIt) {
  Host h;
  h.colour = false;
  StartScript(h, {kDown, Typed('Y')});
  ScreenImage image;
  Key key;
  EXPECT_TRUE(h.colour);
  ASSERT_TRUE(h.peek_key(image, key));
  EXPECT_EQ(key, kDown);
  // Flushing must not drop script keys, or a program that clears type-ahead before a question
  // would lose the answer meant for it.
  h.flush_keys();
  ASSERT_TRUE(h.peek_key(image, key));
  EXPECT_EQ(key, kDown);
  EXPECT_EQ(h.wait_key(image), kDown);
  EXPECT_EQ(h.wait_key(image), Typed('Y'));
  // Looking at a used-up script just reports no key; it does not end the program as waiting does.
  EXPECT_FALSE(h.peek_key(image, key));
}

TEST(ScriptHostDeathTest, RunningOutEndsWithStatus3) {
  EXPECT_EXIT(
      {
        Host h;
        StartScript(h, {kEnter});
        ScreenImage image;
        h.wait_key(image);
        h.wait_key(image);
      },
      testing::ExitedWithCode(kScriptExhaustedStatus),
      "TAVREL: the keystroke script ran out of keys before the program ended; files closed\\.");
}

// Two keys are still unread at the wait, so the exit can only come from the recorded signal and
// not from the script running out.
TEST(ScriptHostDeathTest, SignalEndsTheKeyWait) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        std::raise(SIGTERM);  // only recorded: the program goes on to its next key wait
        if (PendingSignal() != SIGTERM) std::_Exit(99);
        Host h;
        StartScript(h, {kEnter, kEnter});
        ScreenImage image;
        h.wait_key(image);
      },
      testing::ExitedWithCode(128 + SIGTERM), "TAVREL: ended by signal SIGTERM; files closed\\.");
}

ScreenImage SampleImage() {
  ScreenImage image;
  const unsigned char top[] = {0xC9, 0xCD, 0xCD, 0xBB};  // ╔══╗
  for (int c = 0; c < 4; ++c) image.cells[0][c + 2].ch = top[c];
  image.cells[1][0].ch = 'A';
  image.cells[1][79].ch = 'Z';
  image.cells[2][0].ch = 0x00;  // shows as a blank
  image.cells[2][1].ch = 0x01;
  image.cells[24][3].ch = 0x82;
  return image;
}

// Twenty-five lines, one for each screen row: three with text or blanks at the top, 21 empty ones,
// and the last row. Leading blanks are kept, trailing ones dropped.
const char* const kSampleText =
    "  ╔══╗\n"
    "A                                                                              Z\n"
    " ☺\n"
    "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
    "   é\n";

TEST(ScreenText, RowsAsUtf8WithoutTrailingBlanks) {
  EXPECT_EQ(ScreenText(ScreenImage{}), std::string(25, '\n'));
  EXPECT_EQ(ScreenText(SampleImage()), kSampleText);
}

class ScreenDumpDeathTest : public testing_support::TempDirTest {};

// The sample image is handed to wait_key and never to present, so the file shows that the screen
// given with the last key wait is the one dumped.
TEST_F(ScreenDumpDeathTest, LastScreenIsWrittenWhenTheProgramEnds) {
  std::string path = (dir() / "screen.txt").string();
  EXPECT_EXIT(
      {
        Host h;
        StartScript(h, {kEnter});
        EnableScreenDump(h, path);
        ScreenImage first;
        first.cells[0][0].ch = '1';
        h.present(first);
        h.wait_key(first);
        h.wait_key(SampleImage());  // no keys left: the program ends here
      },
      testing::ExitedWithCode(kScriptExhaustedStatus), "ran out of keys");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), kSampleText);
}

}  // namespace
}  // namespace host
