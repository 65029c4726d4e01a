// Module EXTFSPEC over a real directory tree. The tree lies in a directory
// of /tmp with a name of 8 characters, so that it can also be typed as a
// whole path ("C:\TMP\TVABC123\DATA\"); the current directory is its DATA,
// and drive D: is mapped to another directory of it whose current directory
// is SUB.
#include "dialogs/extfspec.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "host/directory.h"

namespace dialogs {
namespace {

namespace fs = std::filesystem;

void TouchFile(const fs::path& path) {
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

std::string Upper(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  return s;
}

class ExpandFileSpecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    std::string templ = "/tmp/tvXXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    tree_ = fs::canonical(templ);
    fs::create_directories(tree_ / "DATA" / "SUB");
    fs::create_directories(tree_ / "DOCS");
    fs::create_directories(tree_ / "drived" / "SUB");
    fs::current_path(tree_ / "DATA");
    setenv("TAVREL_DRIVES", ("D=" + (tree_ / "drived").string() + ";E=/no/such/dir").c_str(), 1);
    ASSERT_TRUE(host::SetCurrentDirectory("D:\\SUB"));
  }
  void TearDown() override {
    host::SetCurrentDrive('C');
    unsetenv("TAVREL_DRIVES");
    fs::current_path(old_);
    fs::remove_all(tree_);
  }

  // {cwd}: the current directory as the system gives it; {root}: the tree
  // likewise; {ROOT}: the tree as a user types it.
  std::string Fill(std::string s) const {
    std::string root = "C:" + tree_.string();
    std::replace(root.begin(), root.end(), '/', '\\');
    auto put = [&](const std::string& key, const std::string& value) {
      for (size_t at; (at = s.find(key)) != std::string::npos;) s.replace(at, key.size(), value);
    };
    put("{cwd}", root + "\\DATA");
    put("{root}", root);
    put("{ROOT}", Upper(root));
    return s;
  }

  fs::path old_, tree_;
};

TEST_F(ExpandFileSpecTest, ExpandsAndChecksPaths) {
  struct Case {
    std::string spec;
    const char* extension;
    const char* expanded;  // compared unless the status is -1
    int16_t status;
  } cases[] = {
      {"report", "RPT", "{cwd}\\REPORT.RPT", 0},
      {"NOTES.TXT", "RPT", "{cwd}\\NOTES.TXT", 0},
      {"MY REPORT.RPT", "RPT", "", -1},
      {"A+B.RPT", "RPT", "", -1},
      {"A;B.RPT", "RPT", "", -1},
      {"A\tB.RPT", "RPT", "", -1},
      {"LONGFILENAME.RPT", "RPT", "{cwd}\\LONGFILE.RPT", 0},
      {"REPORT.RPTX", "RPT", "{cwd}\\REPORT.RPT", 0},
      {"report", ".rptx", "{cwd}\\REPORT.RPT", 0},  // default extension: dot dropped, 3, capitals
      {"report", "doc", "{cwd}\\REPORT.DOC", 0},
      {"C:", "RPT", "{cwd}\\*.*", 0},
      {"C:\\", "RPT", "C:\\*.*", 0},
      {"{ROOT}\\DATA\\", "RPT", "{root}\\DATA\\*.*", 0},  // directories as spelt on disk
      {"{ROOT}\\DATA\\\\R.RPT", "RPT", "", -1},
      {"sub", "RPT", "{cwd}\\SUB\\*.*", 0},  // a directory, found whatever its case
      {"sub/r.rpt", "RPT", "{cwd}\\SUB\\R.RPT", 0},
      {".\\R.RPT", "RPT", "{cwd}\\R.RPT", 0},
      {"..", "RPT", "{root}\\*.*", 0},
      {"..\\DOCS\\TAVREL.DOC", "DOC", "{root}\\DOCS\\TAVREL.DOC", 0},
      {"C:\\..", "RPT", "", -1},  // nothing above the root
      {".RPT", "RPT", "", -1},
      {".profile", "RPT", "", -1},
      {"A.B.C", "RPT", "", -1},
      {"C:X:R.RPT", "RPT", "", -1},
      {"AB:R.RPT", "RPT", "", -1},
      {":R.RPT", "RPT", "", -1},
      {"", "RPT", "", -1},
      {std::string("R.RPT\0XY", 8), "RPT", "{cwd}\\R.RPT", 0},
      {std::string("\0R.RPT", 6), "RPT", "", -1},
      {"*.RPT", "RPT", "{cwd}\\*.RPT", 0},
      {"\x82T\x82.RPT", "RPT", "{cwd}\\\x82T\x82.RPT", 0},  // accented letters stay
      {"\xA6.RPT", "RPT", "", -1},
      {"Q:R.RPT", "RPT", "Q:\\R.RPT", 1},
      {"q:report", "RPT", "Q:\\REPORT.RPT", 1},
      {"E:R.RPT", "RPT", "E:\\R.RPT", 1},  // mapped to nothing
      {"C:\\NOSUCHDIR\\R.RPT", "RPT", "C:\\NOSUCHDI\\R.RPT", 2},
      {"NOSUCH\\REPORT", "RPT", "{cwd}\\NOSUCH\\REPORT.RPT", 2},
      {"C:\\NOSUCHDIR\\", "RPT", "C:\\NOSUCHDI\\", 2},
      {"D:R.RPT", "RPT", "D:\\SUB\\R.RPT", 0},  // that drive's own current directory
      {"d:\\sub", "RPT", "D:\\SUB\\*.*", 0},
      {"D:..", "RPT", "D:\\*.*", 0},
      {"D:\\NOSUCH\\R.RPT", "RPT", "D:\\NOSUCH\\R.RPT", 2},
  };
  const fs::path cwd = fs::current_path();
  for (const Case& c : cases) {
    const std::string spec = Fill(c.spec);
    std::string expanded = "left over";
    int16_t status = 99;
    ExpandFileSpec(spec, c.extension, expanded, status);
    EXPECT_EQ(status, c.status) << spec;
    if (c.status != -1) {
      EXPECT_EQ(expanded, Fill(c.expanded)) << spec;
    }
    EXPECT_EQ(host::CurrentDrive(), 'C') << spec;
    EXPECT_EQ(fs::current_path(), cwd) << spec;
  }
  std::string d;
  ASSERT_TRUE(host::ReadCurrentDirectory('D', d));
  EXPECT_EQ(d, "D:\\SUB");
}

// Drive D: current: a name alone goes to D:'s directory, C: is still there.
TEST_F(ExpandFileSpecTest, CurrentDriveOtherThanC) {
  ASSERT_TRUE(host::SetCurrentDrive('D'));
  std::string expanded;
  int16_t status = 99;
  ExpandFileSpec("r", "RPT", expanded, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(expanded, "D:\\SUB\\R.RPT");
  ExpandFileSpec("C:R", "RPT", expanded, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(expanded, Fill("{cwd}\\R.RPT"));
  EXPECT_EQ(host::CurrentDrive(), 'D');
}

// Real data directories: long names, spaces, mixed case, a name outside
// ASCII and a link. An existing directory is kept whole as the system spells
// it, typed in any case; what does not exist, and the file name, keep the
// short-name rules.
TEST_F(ExpandFileSpecTest, ExistingDirectoriesAreKeptWhole) {
  fs::create_directories(tree_ / "My Portfolio 2026" / "Reports 2025");
  fs::create_directories(tree_ / "Documents");
  fs::create_directories(tree_ / "portfolio-2026");
  fs::create_directories(tree_ / "portfoli");
  fs::create_directories(tree_ / "Caf\xC3\xA9");  // "Café" in UTF-8
  fs::create_directory_symlink(tree_ / "Documents", tree_ / "link to docs");
  TouchFile(tree_ / "notes file.txt");
  struct Case {
    std::string spec;
    const char* extension;
    const char* expanded;  // compared unless the status is -1
    int16_t status;
  } cases[] = {
      {"{root}\\My Portfolio 2026\\R.RPT", "RPT", "{root}\\My Portfolio 2026\\R.RPT", 0},
      {"{ROOT}\\MY PORTFOLIO 2026\\REPORTS 2025\\*.RPT", "RPT",
       "{root}\\My Portfolio 2026\\Reports 2025\\*.RPT", 0},
      {"..\\Documents\\report", "RPT", "{root}\\Documents\\REPORT.RPT", 0},
      {"..\\documents", "RPT", "{root}\\Documents\\*.*", 0},
      {"../portfolio-2026/x.rpt", "RPT", "{root}\\portfolio-2026\\X.RPT", 0},
      {"..\\link to docs\\TAVREL.DOC", "DOC", "{root}\\link to docs\\TAVREL.DOC", 0},
      {"..\\link to docs\\..\\DATA\\R.RPT", "RPT", "{root}\\DATA\\R.RPT", 0},
      {"..\\Caf\x82\\R.RPT", "RPT", "{root}\\Caf\xC3\xA9\\R.RPT", 0},  // as the screen shows it
      {"..\\CAF\x82\\R.RPT", "RPT", "{root}\\Caf\xC3\xA9\\R.RPT", 0},
      {"..\\Documents\\LONGFILENAME.RPT", "RPT", "{root}\\Documents\\LONGFILE.RPT", 0},
      {"..\\Documents\\MY REPORT.RPT", "RPT", "", -1},
      {"..\\NoSuchLongDirectory\\R.RPT", "RPT", "{root}\\NOSUCHLO\\R.RPT", 2},
      // Not cut onto the directory named by its first eight characters.
      {"..\\portfoliosarchive\\R.RPT", "RPT", "", -1},
      {"..\\portfoliosarchive", "RPT", "{root}\\PORTFOLI.RPT", 0},
      {"..\\No Such Dir\\R.RPT", "RPT", "", -1},
      {"..\\notes file.txt\\R.RPT", "RPT", "", -1},          // a file, not a directory
      {"..\\DOC*\\R.RPT", "RPT", "{root}\\DOC*\\R.RPT", 2},  // no wildcards in directories
      {"Q:\\Documents\\R.RPT", "RPT", "Q:\\DOCUMENT\\R.RPT", 1},
  };
  for (const Case& c : cases) {
    const std::string spec = Fill(c.spec);
    std::string expanded;
    int16_t status = 99;
    ExpandFileSpec(spec, c.extension, expanded, status);
    EXPECT_EQ(status, c.status) << spec;
    if (c.status != -1) {
      EXPECT_EQ(expanded, Fill(c.expanded)) << spec;
    }
  }
}

// The default that a screen builds from the current directory is accepted
// as it stands, and again when it is expanded a second time.
TEST_F(ExpandFileSpecTest, TheCurrentDirectoryAsDefaultIsAlwaysAccepted) {
  for (const char* name : {"My Portfolio 2026", "portfolio-2026", "a.b c", "UPPER lower"}) {
    SCOPED_TRACE(name);
    fs::create_directories(tree_ / name);
    fs::current_path(tree_ / name);
    std::string first, second;
    int16_t status = 99;
    ExpandFileSpec("*", "RPT", first, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(first, Fill("{root}\\") + name + "\\*.RPT");
    ExpandFileSpec(first, "RPT", second, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(second, first);
    std::string upper = first;
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    ExpandFileSpec(upper, "RPT", second, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(second, first);
  }
}

}  // namespace
}  // namespace dialogs
