// The viewer's line index (against a byte-by-byte reference, across block
// boundaries, on damaged input and a read error), its key table and header,
// and what the view shows of long lines.
#include "console/viewer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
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

// The index as it was made before the line ends of a block were found at
// once: one CutLine at every line start, on at most 162 bytes, and a block
// read whenever fewer than 162 are held (the same reads as IndexLines, so a
// read error stops both at the same line).
void LineByLineIndex(const host::File& f, LineIndex& index) {
  constexpr size_t kLook = 162;
  index.starts.clear();
  index.read_error = false;
  std::vector<uint8_t> buf((size_t(1) << 20) + kLook);
  uint64_t buf_pos = 0;
  size_t have = 0;
  bool file_ended = false;
  uint64_t pos = 0;
  for (;;) {
    size_t off = size_t(pos - buf_pos);
    if (!file_ended && have - off < kLook) {
      std::memmove(buf.data(), buf.data() + off, have - off);
      have -= off;
      buf_pos = pos;
      off = 0;
      size_t got = 0;
      const size_t want = buf.size() - have;
      if (!host::FileReadSome(f, buf_pos + have, buf.data() + have, want, got)) {
        index.read_error = true;
        return;
      }
      have += got;
      file_ended = got < want;
    }
    const LineCut cut = CutLine(buf.data() + off, std::min(kLook, have - off));
    index.starts.push_back(pos);
    if (cut.last) return;
    pos += cut.consumed;
  }
}

// Whether two indexes hold the same starts; else where they part.
testing::AssertionResult SameStarts(const LineIndex& got, const LineIndex& want) {
  const size_t n = std::min(got.starts.size(), want.starts.size());
  size_t i = 0;
  while (i < n && got.starts[i] == want.starts[i]) ++i;
  if (i == n && got.starts.size() == want.starts.size()) return testing::AssertionSuccess();
  auto at = [&](const LineIndex& x) {
    return i < x.starts.size() ? std::to_string(x.starts[i]) : std::string("none");
  };
  return testing::AssertionFailure()
         << got.starts.size() << " lines, " << want.starts.size() << " wanted; line " << i + 1
         << " at " << at(got) << ", wanted at " << at(want);
}

// A file of about size bytes in pieces that a report, a damaged report or
// another file could hold: short and empty lines, lines at the width and
// about it, long runs, a CR or an LF alone, CR CR LF, LF CR, the end-of-file
// mark inside a line (where a cut at the width can still make it a line's
// start) and, when marks is set, after a line end and among binary bytes;
// ending with a line end or without.
std::string RandomFile(std::mt19937& rng, size_t size, bool marks) {
  const auto pick = [&](size_t n) { return size_t(rng() % n); };
  const auto letters = [&](size_t n) {
    std::string t(n, ' ');
    for (char& ch : t) ch = char('A' + pick(26));
    return t;
  };
  std::string text;
  // Most files are mostly report lines; some are mostly odd bytes.
  const size_t odd = 1 + pick(40);
  while (text.size() < size) {
    const size_t kind = pick(100);
    if (kind >= odd) {
      text += letters(pick(pick(4) == 0 ? 160 : 70)) + "\r\n";
      continue;
    }
    switch (pick(15)) {
      case 0:  // at the width and about it, with or without its line end
        text += letters(158 + pick(6)) + (pick(3) == 0 ? "" : "\r\n");
        break;
      case 1:  // longer than one or two widths
        text += letters(161 + pick(400)) + "\r\n";
        break;
      case 2:
        text += "\r";
        break;
      case 3:
        text += "\n";
        break;
      case 4:
        text += letters(pick(20)) + "\r\r\n";
        break;
      case 5:
        text += letters(pick(20)) + "\n\r" + letters(pick(3));
        break;
      case 6:  // empty lines
        for (size_t k = pick(80); k > 0; --k) text += "\r\n";
        break;
      case 7:  // the end-of-file mark inside a line
        text += letters(1 + pick(30)) + "\x1A" + letters(pick(30)) + "\r\n";
        break;
      case 8:  // the end-of-file mark at a line's start: the text ends there
        if (marks && pick(3) == 0) text += "\x1A" + letters(pick(5)) + "\r\n";
        break;
      case 9:  // binary bytes, CR and LF among them
        for (size_t k = pick(200); k > 0; --k) {
          const char ch = char(pick(8) == 0 ? (pick(2) == 0 ? '\r' : '\n') : char(pick(256)));
          text += (ch == 26 && !marks) ? '.' : ch;
        }
        break;
      case 10:  // CR LF at the width's edge: 159, 160 or 161 characters before it
        text += letters(159 + pick(3)) + "\r\n";
        break;
      case 11:  // a run of CRs, then LFs
        text += std::string(1 + pick(5), '\r') + std::string(1 + pick(3), '\n');
        break;
      case 12:  // no line end for a long way
        text += letters(500 + pick(2000));
        break;
      default:
        text += letters(pick(60)) + "\r\n";
        break;
    }
  }
  switch (pick(4)) {
    case 0:
      break;  // ends where the last piece ended
    case 1:
      text += "\r\n";
      break;
    case 2:
      text += letters(1 + pick(200));  // a last line without its line end
      break;
    default:
      text += "\r";
      break;
  }
  return text;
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

// text indexed by IndexLines and by LineByLineIndex, from a new file (one
// emptied and written again would be flushed to the disk on every close).
void IndexBothWays(const std::string& text, LineIndex& index, LineIndex& want) {
  static int files = 0;
  const std::string name = "T" + std::to_string(++files) + ".RPT";
  std::ofstream(name, std::ios::binary).write(text.data(), std::streamsize(text.size()));
  host::File f;
  ASSERT_TRUE(host::FileOpen(f, name, host::OpenMode::kReadOnly));
  IndexLines(f, index);
  LineByLineIndex(f, want);
  host::FileClose(f);
  std::filesystem::remove(name);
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

TEST(ViewerLineEndsTest, EveryWayFindsTheSameLineEnds) {
  // Against a byte-by-byte look, on every length to 400 and a few large
  // ones, at every alignment to 16, in sparse and dense CR LF text; no way
  // writes past the room it is given.
  const std::vector<LineEndFinder> ways = LineEndFinders();
  ASSERT_FALSE(ways.empty());
  EXPECT_STREQ(ways.back().name, "one CR at a time");
  std::mt19937 rng(11);
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 400; ++n) lengths.push_back(n);
  for (size_t n : {4095, 4096, 4097, 65535, 65536, 65537, 1048738}) lengths.push_back(n);
  for (const size_t n : lengths) {
    for (int density = 0; density < 3; ++density) {
      // After the n bytes an LF: a way that looked past them would find a
      // CR LF there.
      const size_t shift = rng() % 16;
      std::vector<uint8_t> store(n + 32, '\n');
      uint8_t* bytes = store.data() + shift;
      // Sparse: 2 % CR, 2 % LF; dense: 25 % each; all CR LF.
      const uint32_t cr_share = density == 0 ? 2 : 25;
      for (size_t i = 0; i < n; ++i) {
        const uint32_t r = rng() % 100;
        if (density == 2) {
          bytes[i] = i % 2 == 0 ? '\r' : '\n';
        } else if (r < cr_share) {
          bytes[i] = '\r';
        } else if (r < 2 * cr_share) {
          bytes[i] = '\n';
        } else {
          bytes[i] = uint8_t(density == 0 ? 'A' + r % 26 : rng() % 256);
        }
      }
      std::vector<uint32_t> want;
      for (size_t i = 0; i + 1 < n; ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') want.push_back(uint32_t(i));
      for (const LineEndFinder& way : ways) {
        const size_t room = n / 2 + kLineEndsSlack;
        std::vector<uint32_t> ends(room + 4, 0xDEADBEEF);
        const size_t count = way.find(bytes, n, ends.data());
        ASSERT_EQ(std::vector<uint32_t>(ends.begin(), ends.begin() + long(count)), want)
            << way.name << ", " << n << " bytes, density " << density;
        for (size_t i = room; i < ends.size(); ++i) ASSERT_EQ(ends[i], 0xDEADBEEF) << way.name;
      }
    }
  }
}

TEST_F(ViewerIndexTest, RandomFilesGiveTheIndexOfOneCutLineAtEveryStart) {
  // Many files, most small, some about a block and its look-ahead long or
  // several blocks: the same starts as the line-by-line index.
  std::mt19937 rng(2024);
  std::vector<size_t> sizes = {0, 1, 2, 160, 161, 162, 163, 400};
  for (int k = 0; k < 400; ++k) sizes.push_back(rng() % 3000);
  for (int k = 0; k < 12; ++k) sizes.push_back((size_t(1) << 20) + 162 - 300 + rng() % 600);
  for (int k = 0; k < 8; ++k) sizes.push_back(size_t(2'000'000) + rng() % 1'600'000);
  for (size_t i = 0; i < sizes.size(); ++i) {
    const bool marks = rng() % 4 == 0;
    const std::string text = sizes[i] == 0 ? std::string() : RandomFile(rng, sizes[i], marks);
    LineIndex index, want;
    IndexBothWays(text, index, want);
    ASSERT_TRUE(SameStarts(index, want)) << "file " << i << ", " << text.size() << " bytes";
    ASSERT_EQ(index.read_error, want.read_error) << "file " << i;
    ASSERT_FALSE(index.read_error);
  }
}

TEST_F(ViewerIndexTest, EveryLengthOfTheLastBytes) {
  // Files that end 0 to 400 bytes after a whole number of report lines (so
  // after the last line start with a longest line still in the file), in
  // one block or just past the first: the last bytes as letters only, as a
  // line and its line end, or as a CR LF in the last two.
  std::mt19937 rng(3);
  for (const size_t lines : {size_t(0), size_t(3), size_t(18'725)}) {
    std::string body;
    for (size_t i = 0; i < lines; ++i) body += std::string(54, char('A' + i % 26)) + "\r\n";
    // (Past the first block's end and its look-ahead, 1,048,738, for the last.)
    for (size_t t = 0; t <= (lines > 3 ? 330 : 400); ++t) {
      for (int form = 0; form < 3; ++form) {
        std::string tail(t, 'z');
        if (form == 1 && t >= 2) tail.replace(t - 2, 2, "\r\n");
        if (form == 2 && t >= 2) {
          tail[rng() % (t - 1)] = '\r';
          tail[t - 1] = '\n';
        }
        const std::string text = body + tail;
        LineIndex index, want;
        IndexBothWays(text, index, want);
        ASSERT_TRUE(SameStarts(index, want)) << lines << " lines, " << t << " more, form " << form;
      }
    }
  }
}

TEST_F(ViewerIndexTest, LinesAtTheFirstBlocksEnd) {
  // A line that starts within a longest line of the first block's end
  // (1,048,576 bytes and a look-ahead of 162 are read first), at each start
  // there: a line at the width and its line end, one character shorter or
  // longer, CR CR LF, a long run. Each needs the next block to be cut.
  constexpr size_t kFirstRead = (size_t(1) << 20) + 162;
  const std::string after = Lines(100, 30);
  const std::string forms[] = {
      std::string(160, 'w') + "\r\n", std::string(159, 'w') + "\r\n",
      std::string(161, 'w') + "\r\n", std::string(158, 'w') + "\r\r\n",
      std::string(300, 'w') + "\r\n",
  };
  for (size_t before = kFirstRead - 170; before <= kFirstRead + 4; ++before) {
    // before bytes of lines of 52, the last 52 to 103 long.
    std::string body;
    while (before - body.size() >= 104) body += std::string(50, 'b') + "\r\n";
    body += std::string(before - body.size() - 2, 'c') + "\r\n";
    for (const std::string& form : forms) {
      const std::string text = body + form + after;
      LineIndex index, want;
      IndexBothWays(text, index, want);
      ASSERT_TRUE(SameStarts(index, want)) << before << " bytes before, then " << form.size();
    }
  }
}

TEST_F(ViewerIndexTest, AReadErrorStopsAtTheSameLineAsTheLineByLineIndex) {
  // Each read of a few multi-block files failing in turn.
  std::mt19937 rng(5);
  for (int file = 0; file < 3; ++file) {
    const std::string text = RandomFile(rng, 3'000'000 + rng() % 500'000, false);
    WriteText("T.RPT", text);
    host::File f;
    ASSERT_TRUE(host::FileOpen(f, "T.RPT", host::OpenMode::kReadOnly));
    LineIndex index, want;
    const long before = host::OperationCount();
    IndexLines(f, index);
    const long reads = host::OperationCount() - before;
    ASSERT_GE(reads, 3);
    for (long nth = 1; nth <= reads + 1; ++nth) {
      host::FailOperation(nth);
      IndexLines(f, index);
      host::FailOperation(nth);
      LineByLineIndex(f, want);
      host::FailOperation(0);
      ASSERT_EQ(index.read_error, want.read_error) << "read " << nth;
      EXPECT_EQ(index.read_error, nth <= reads) << "read " << nth;
      ASSERT_TRUE(SameStarts(index, want)) << "read " << nth;
    }
    host::FileClose(f);
  }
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
