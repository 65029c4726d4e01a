// The viewer's line index (against a byte-by-byte reference, across block
// boundaries, on damaged input and a read error), its key table and header,
// and what the view shows of long lines.
#include "console/viewer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/files.h"
#include "support/console_fixture.h"
#include "support/temp_dir.h"

namespace console {
namespace {

using testing_support::kKeyEnd;
using testing_support::kKeyEsc;
using testing_support::kKeyRight;

void WriteText(const std::string& name, const std::string& text) {
  testing_support::WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string Lines(int n, int width = 10) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    std::string line = "LINE " + std::to_string(i);
    line.resize(size_t(width), '.');
    text += line + "\r\n";
  }
  return text;
}

// The index as one read of at most 162 bytes at each line start would give it.
std::vector<uint64_t> ReferenceIndex(const std::string& text) {
  std::vector<uint64_t> starts;
  uint64_t pos = 0;
  for (;;) {
    const size_t n = std::min<size_t>(162, text.size() - pos);
    const LineCut cut = CutLine(reinterpret_cast<const uint8_t*>(text.data()) + pos, n);
    starts.push_back(pos);
    if (cut.last) return starts;
    pos += cut.consumed;
  }
}

LineIndex IndexOf(const std::string& text) {
  WriteText("T.RPT", text);
  host::File f;
  EXPECT_TRUE(host::FileOpen(f, "T.RPT", host::OpenMode::kReadOnly));
  LineIndex index;
  IndexLines(f, index);
  host::FileClose(f);
  return index;
}

class ViewerIndexTest : public testing_support::TempDirTest {};

TEST_F(ViewerIndexTest, LineCountsAndStarts) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<uint64_t> starts;
  };
  const std::string long_line(300, 'x');
  const std::string exact(160, 'y');
  const Case cases[] = {
      {"three lines and a line end", "AB\r\nC\r\n\r\n", {0, 4, 7, 9}},
      {"no line end at all", "ABC", {0}},
      {"a lone CR or LF is no line end", "A\nB\rC", {0}},
      {"a CR just before the CR LF", "A\r\r\nB\r", {0, 4}},
      {"300 characters: 160, then 140", long_line + "\r\nZ", {0, 160, 302}},
      {"160 characters and their line end", exact + "\r\nZ", {0, 162}},
      {"the end-of-file mark ends the text", "AB\r\n\x1A more\r\n", {0, 4}},
      {"CR LF split across the 160th character", std::string(160, 'c') + "\r", {0, 160}},
  };
  for (const Case& c : cases) {
    const LineIndex index = IndexOf(c.text);
    EXPECT_EQ(index.starts, c.starts) << c.what;
    EXPECT_FALSE(index.read_error) << c.what;
  }
  // A file of 30 lines ending with a line end has 31 lines.
  EXPECT_EQ(IndexOf(Lines(30)).starts.size(), 31u);
}

TEST_F(ViewerIndexTest, BlocksGiveTheSameIndexAsLineByLineReads) {
  // Over three megabytes of text, binary bytes, CR LF pairs and long runs,
  // so that lines and line ends straddle every block boundary.
  std::mt19937 rng(7);
  std::string text;
  while (text.size() < 3'300'000) {
    const int kind = int(rng() % 10);
    if (kind < 6) {
      text += std::string(rng() % 90, char('A' + rng() % 26)) + "\r\n";
    } else if (kind < 8) {
      text += std::string(150 + rng() % 400, 'L');
    } else {
      for (int i = 0; i < 40; ++i) {
        const char ch = char(rng() % 256);
        text += ch == 26 ? '.' : ch;
      }
    }
  }
  const LineIndex index = IndexOf(text);
  EXPECT_EQ(index.starts, ReferenceIndex(text));
}

TEST_F(ViewerIndexTest, AReadErrorEndsTheIndexAtTheLinesRead) {
  const std::string text = Lines(200'000, 20);  // 4.4 MB: several blocks
  WriteText("T.RPT", text);
  host::File f;
  ASSERT_TRUE(host::FileOpen(f, "T.RPT", host::OpenMode::kReadOnly));
  host::FailOperation(2);  // the second block cannot be read
  LineIndex index;
  IndexLines(f, index);
  host::FailOperation(0);
  EXPECT_TRUE(index.read_error);
  ASSERT_FALSE(index.starts.empty());
  EXPECT_LT(index.starts.size(), 200'001u);
  // What was indexed is the file's own start of lines.
  const std::vector<uint64_t> whole = ReferenceIndex(text);
  EXPECT_TRUE(std::equal(index.starts.begin(), index.starts.end(), whole.begin()));
  host::FileClose(f);
}

TEST_F(ViewerIndexTest, AFileThatShrankShowsEmptyLinesNotGarbage) {
  WriteText("T.RPT", Lines(100));
  host::File f;
  ASSERT_TRUE(host::FileOpen(f, "T.RPT", host::OpenMode::kReadOnly));
  LineIndex index;
  IndexLines(f, index);
  ASSERT_EQ(index.starts.size(), 101u);
  WriteText("T.RPT", Lines(3));  // emptied and rewritten short
  EXPECT_EQ(ReadViewLine(f, index.starts[1]), "LINE 2....");
  EXPECT_EQ(ReadViewLine(f, index.starts[50]), "");
  host::FileClose(f);
}

TEST(ViewerKeysTest, TheKeyTable) {
  struct Case {
    const char* what;
    int64_t lines;
    int64_t top;
    int column;
    std::vector<int16_t> keys;
    int64_t want_top;
    int want_column;
  };
  constexpr int16_t up = -72, down = -80, left = -75, right = -77, pgup = -73, pgdn = -81,
                    home = -71, end = -79;
  const Case cases[] = {
      {"31 lines: End shows 8 to 31", 31, 1, 1, {end}, 8, 1},
      {"10 lines: Page Down puts the last at the top", 10, 1, 1, {pgdn}, 10, 1},
      {"10 lines: End shows from line 1", 10, 5, 1, {end}, 1, 1},
      {"24 lines: End shows from line 1", 24, 3, 1, {end}, 1, 1},
      {"up stops at 1", 50, 1, 1, {up, up}, 1, 1},
      {"down stops at the last line", 3, 2, 1, {down, down, down}, 3, 1},
      {"Page Up stops at 1", 100, 20, 1, {pgup}, 1, 1},
      {"Page Down by 24", 100, 20, 1, {pgdn}, 44, 1},
      {"four rights, then a fifth", 10, 1, 1, {right, right, right, right, right}, 1, 81},
      {"left stops at 1", 10, 1, 21, {left, left}, 1, 1},
      {"Home: top and column", 100, 60, 61, {home}, 1, 1},
      {"other keys change nothing", 100, 60, 41, {'A', ' ', 13}, 60, 41},
  };
  for (const Case& c : cases) {
    ViewState v{c.top, c.column, c.lines};
    for (int16_t k : c.keys) EXPECT_TRUE(ViewKey(v, k)) << c.what;
    EXPECT_EQ(v.top, c.want_top) << c.what;
    EXPECT_EQ(v.start_column, c.want_column) << c.what;
  }
  ViewState v{1, 1, 5};
  EXPECT_FALSE(ViewKey(v, 27));
}

TEST(ViewerKeysTest, TheHeader) {
  const std::string keys = "   Use HOME END PgUP PgDN \x18 \x19 \x1A \x1B  ESCAPE to quit.  ";
  auto tail = [&](const ViewState& v) {
    const std::string h = ViewerHeader(v);
    EXPECT_EQ(h.size(), 80u);
    EXPECT_EQ(h.substr(0, keys.size()), keys);
    std::string t = h.substr(keys.size());
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
  };
  EXPECT_EQ(tail({50, 1, 200}), " 25%  50 200");
  EXPECT_EQ(tail({50, 81, 200}), " 25%  50 200 + 80");
  EXPECT_EQ(tail({50, 21, 200}), " 25%  50 200 + 20");
  EXPECT_EQ(tail({31, 1, 31}), "100%  31 31");
}

class ViewerScreenTest : public testing_support::ConsoleTest {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    std::string templ = (std::filesystem::temp_directory_path() / "tavrel-view-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    dir_ = templ;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path old_, dir_;
};

TEST_F(ViewerScreenTest, LongLinesScrollRightAndRowsPastTheEndAreBlank) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += char('0' + i % 10);
  WriteText("T.RPT", "\x01\x02 binary\r\n" + line + "\r\n");
  host::File f;
  ASSERT_TRUE(host::FileOpen(f, "T.RPT", host::OpenMode::kReadOnly));
  LineIndex index;
  IndexLines(f, index);
  ASSERT_EQ(index.starts.size(), 4u);  // the binary line, 160, 140, the empty last
  fake.record_presents = false;
  Push({kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyEsc});
  std::vector<host::ScreenImage> shown;
  auto wait = con.host.wait_key;
  con.host.wait_key = [&](const host::ScreenImage& image) {
    shown.push_back(image);
    return wait(image);
  };
  ShowTextFile(con, f, index);
  host::FileClose(f);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(Row(shown[0], 2), "☺☻ binary");
  EXPECT_EQ(Row(shown[0], 3), line.substr(0, 80));
  EXPECT_EQ(Row(shown[0], 4), line.substr(160, 80));
  EXPECT_EQ(Row(shown[0], 6), "");
  // Columns 81 to 160 after four steps right, with " + 80".
  EXPECT_EQ(Row(shown[4], 3), line.substr(80, 80));
  EXPECT_EQ(Row(shown[4], 4), line.substr(240, 60));
  EXPECT_NE(Row(shown[4], 1).find(" 1 4 + 80"), std::string::npos) << Row(shown[4], 1);
  EXPECT_TRUE(con.keys.abort);
}

}  // namespace
}  // namespace console
