// Drives, directories, the DOS wildcard search and deletion, over a
// temporary directory tree with a second drive mapped by TAVREL_DRIVES.
#include "host/directory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The program's form of a file system path: "C:" and backslashes.
std::string ProgramForm(const fs::path& p) {
  std::string s = "C:" + p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

void Touch(const fs::path& p) {
  std::ofstream(p) << "x";
}

class DirectoryTest : public testing_support::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    root_ = fs::current_path();  // as the system spells it
    fs::create_directories(root_ / "drive-d" / "Sub");
    setenv("TAVREL_DRIVES", ("E=/no/such/dir; d=" + (root_ / "drive-d").string()).c_str(), 1);
  }
  void TearDown() override {
    SetCurrentDrive('C');
    unsetenv("TAVREL_DRIVES");
    TempDirTest::TearDown();
  }

  fs::path root_;
};

TEST(Wildcard, MatchesLikeDos) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.RPT", "REPORT.RPT", true},
      {"*.RPT", "report.rpt", true},    // either case
      {"*.RPT", "REPORT.RPTX", false},  // not a short name
      {"*.RPT", "MY REP.RPT", false},   // nor this
      {"*.RPT", "REPORT", false},
      {"*.RPT", "REPORT.TXT", false},
      {"*.*", "REPORT", true},
      {"*", "REPORT", true},
      {"*", "R.RPT", false},      // no extension asked for
      {"R?.RPT", "R.RPT", true},  // "?" also takes the padding
      {"R?.RPT", "RA.RPT", true},
      {"R?.RPT", "RAB.RPT", false},
      {"A*B.RPT", "AXY.RPT", true},  // "*" fills its field: what follows is not looked at
      {"*.R?T", "X.RPT", true},
      {"*.R?T", "X.RT", false},
      {"????????.???", "ABCDEFGH.IJK", true},
      {"REPORT.RPT", "Report.Rpt", true},
      {"", "REPORT.RPT", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
}

TEST(Wildcard, ShortNames) {
  struct Case {
    const char* name;
    bool short_name;
  } cases[] = {
      {"REPORT.RPT", true}, {"A", true},         {"ABCDEFGH.IJK", true}, {"ABCDEFGHI", false},
      {"A.IJKL", false},    {".profile", false}, {"A.B.C", false},       {"A.", false},
      {"MY REP", false},    {"A+B.RPT", false},  {"A;B", false},         {"\x82T\x82.RPT", true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsShortName(c.name), c.short_name) << c.name;
}

// Ordinary files with short names that match, nothing else; deleting found
// files on the way through the search is safe.
TEST_F(DirectoryTest, SearchFindsOrdinaryShortNamedFilesAndDeletesThem) {
  for (const char* name : {"REPORT.RPT", "b.rpt", "LONGNAME123.RPT", "NOTES.TXT", "MY REP.RPT"})
    Touch(root_ / name);
  fs::create_directory(root_ / "DIR.RPT");

  const std::vector<std::string> found = FindFiles("*.RPT");
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
            (std::set<std::string>{"REPORT.RPT", "b.rpt"}));
  EXPECT_EQ(found.size(), 2u);

  DirectorySearch search;
  std::set<std::string> seen;
  for (bool ok = FindFirst(search, ProgramForm(root_) + "\\*.rpt"); ok; ok = FindNext(search)) {
    seen.insert(search.found);
    EXPECT_TRUE(DeleteFile(ProgramForm(root_) + "\\" + search.found)) << search.found;
  }
  EXPECT_EQ(seen, (std::set<std::string>{"REPORT.RPT", "b.rpt"}));
  EXPECT_TRUE(FindFiles("*.RPT").empty());
  EXPECT_TRUE(fs::exists(root_ / "LONGNAME123.RPT"));
  EXPECT_TRUE(fs::is_directory(root_ / "DIR.RPT"));
  EXPECT_TRUE(fs::exists(root_ / "NOTES.TXT"));
}

TEST_F(DirectoryTest, DeleteByNameAndByWildcard) {
  for (const char* name : {"ONE.RPT", "two.rpt", "KEEP.TXT"}) Touch(root_ / name);
  fs::create_directory(root_ / "SUB.RPT");

  EXPECT_TRUE(DeleteFile("one.rpt"));  // found whatever its case
  EXPECT_FALSE(fs::exists(root_ / "ONE.RPT"));
  EXPECT_FALSE(DeleteFile("ONE.RPT"));  // gone
  EXPECT_FALSE(DeleteFile("SUB.RPT"));  // a directory is not a file

  Touch(root_ / "THREE.RPT");
  EXPECT_EQ(DeleteFiles("*.RPT"), 2);
  EXPECT_FALSE(fs::exists(root_ / "two.rpt"));
  EXPECT_TRUE(fs::exists(root_ / "KEEP.TXT"));
  EXPECT_TRUE(fs::is_directory(root_ / "SUB.RPT"));
  EXPECT_EQ(DeleteFiles("*.RPT"), 0);
}

TEST_F(DirectoryTest, PathsFindEntriesWhateverTheirCase) {
  fs::create_directories(root_ / "Data" / "Old");
  Touch(root_ / "Data" / "Old" / "R.rpt");
  Touch(root_ / "Data" / "R.RPT");
  Touch(root_ / "Data" / "r.rpt");
  std::string path;

  ASSERT_TRUE(HostPath("DATA\\OLD\\R.RPT", path));
  EXPECT_EQ(path, (root_ / "Data" / "Old" / "R.rpt").string());
  ASSERT_TRUE(HostPath("data/r.rpt", path));  // the exact name first
  EXPECT_EQ(path, (root_ / "Data" / "r.rpt").string());
  ASSERT_TRUE(HostPath("data/R.RPT", path));
  EXPECT_EQ(path, (root_ / "Data" / "R.RPT").string());
  ASSERT_TRUE(HostPath(ProgramForm(root_) + "\\DATA\\NEW.RPT", path));  // a new name as written
  EXPECT_EQ(path, (root_ / "Data" / "NEW.RPT").string());
  EXPECT_TRUE(PathExists("DATA\\OLD"));
  EXPECT_TRUE(DirectoryExists("data\\old"));
  EXPECT_FALSE(DirectoryExists("DATA\\R.RPT"));
  EXPECT_FALSE(PathExists("DATA\\NOPE"));
  EXPECT_FALSE(HostPath("Q:\\X", path));
}

// A large directory's names kept under the kernel's notices: every search
// answers as a read of the directory would, after each kind of change, made
// by this process or by another.
TEST_F(DirectoryTest, WatchedNamesAnswerAsTheDirectoryAfterEveryChange) {
  for (int i = 0; i < 1500; ++i) Touch(root_ / ("S" + std::to_string(i) + ".LOG"));
  if (!WatchCurrentDirectoryNames()) GTEST_SKIP() << "this directory cannot be watched";
  auto found = [] {
    std::string path;
    EXPECT_TRUE(HostPath("REPORT.RPT", path));
    return fs::path(path).filename().string();
  };
  EXPECT_EQ(found(), "REPORT.RPT");  // none: the name as written
  Touch(root_ / "report.rpt");
  EXPECT_EQ(found(), "report.rpt");
  EXPECT_EQ(found(), "report.rpt");
  fs::rename(root_ / "report.rpt", root_ / "Report.Rpt");
  EXPECT_EQ(found(), "Report.Rpt");
  const pid_t child = fork();
  if (child == 0) _exit(::rename("Report.Rpt", "rePort.rpt") == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(found(), "rePort.rpt");
  fs::remove(root_ / "rePort.rpt");
  EXPECT_EQ(found(), "REPORT.RPT");
  EXPECT_TRUE(PathExists("s7.log"));
  Touch(root_ / "Data");
  EXPECT_TRUE(PathExists("DATA"));
  StopWatchingDirectoryNames();
  // A directory of a few names is not worth watching.
  fs::create_directories(root_ / "small");
  fs::current_path(root_ / "small");
  EXPECT_FALSE(WatchCurrentDirectoryNames());
  fs::current_path(root_);
}

// Drive C: has the process's directory; a mapped drive keeps its own, and
// making it current moves nothing.
TEST_F(DirectoryTest, DrivesAndTheirCurrentDirectories) {
  EXPECT_TRUE(DriveAvailable('C'));
  EXPECT_TRUE(DriveAvailable('D'));
  EXPECT_TRUE(DriveAvailable('d'));
  EXPECT_FALSE(DriveAvailable('E'));  // mapped to a directory that is not there
  EXPECT_FALSE(DriveAvailable('F'));
  EXPECT_FALSE(DriveAvailable('1'));
  EXPECT_FALSE(SetCurrentDrive('F'));
  EXPECT_EQ(CurrentDrive(), 'C');

  std::string d;
  ASSERT_TRUE(ReadCurrentDirectory('C', d));
  EXPECT_EQ(d, ProgramForm(fs::current_path()));
  ASSERT_TRUE(ReadCurrentDirectory('D', d));
  EXPECT_EQ(d, "D:\\");

  const fs::path before = fs::current_path();
  ASSERT_TRUE(SetCurrentDirectory("d:\\sub"));
  EXPECT_EQ(fs::current_path(), before);
  ASSERT_TRUE(ReadCurrentDirectory('D', d));
  EXPECT_EQ(d, "D:\\Sub");
  EXPECT_FALSE(SetCurrentDirectory("D:\\NOPE"));
  ASSERT_TRUE(ReadCurrentDirectory('D', d));
  EXPECT_EQ(d, "D:\\Sub");

  Touch(root_ / "drive-d" / "Sub" / "X.RPT");
  EXPECT_EQ(FindFiles("D:*.RPT"), std::vector<std::string>{"X.RPT"});
  ASSERT_TRUE(SetCurrentDrive('D'));
  EXPECT_EQ(FindFiles("*.RPT"), std::vector<std::string>{"X.RPT"});
  std::string path;
  ASSERT_TRUE(HostPath("\\..\\..\\Y.RPT", path));  // never above the drive's root
  EXPECT_EQ(path, (root_ / "drive-d" / "Y.RPT").string());
  ASSERT_TRUE(SetCurrentDrive('C'));

  fs::create_directory(root_ / "Here");
  ASSERT_TRUE(SetCurrentDirectory("HERE"));
  EXPECT_EQ(fs::current_path(), root_ / "Here");
  ASSERT_TRUE(SetCurrentDirectory(".."));
  EXPECT_EQ(fs::current_path(), root_);
}

}  // namespace
}  // namespace host
