/*
 * Runs the report-erasing action with scripted keys in a temporary directory, then compares what
 * is left on disk and the screens kept in waits. SetUp lays out files that qualify beside files
 * that each fail on one point, and the tests share that layout. Path checking and file selection
 * are also called directly, while the screen tests queue their keys first, since the action runs
 * to its end in one call. Screens are picked counting from the last one, so the number of earlier
 * waits does not matter.
 */
#include "maintenance/erase_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/report_output.h"
#include "host/files.h"
#include "reports/printer_select.h"
#include "store/store.h"
#include "support/program_fixture.h"

namespace maintenance {
namespace {

namespace fs = std::filesystem;
using testing_support::Char;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;

// The program works in "My Portfolio 2026" below the temporary directory,
// which holds report files of its own (never to be touched from there).
class EraseReportsTest : public testing_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The store is closed before the current directory changes and opened again after it, so its
    // stock file is created in the new directory; that is why TAVREL.DAT appears in the listings
    // below.
    store::CloseAll(p->store);
    fs::create_directories(dir() / "My Portfolio 2026" / "Old Reports");
    fs::current_path(dir() / "My Portfolio 2026");
    store::OpenStockFile(p->store);
    // Just A.RPT, b.rpt and C.RPT qualify. The others fail on one point each: the extension, lying
    // in a directory below or above, or a base name longer than eight characters.
    for (const char* name : {"A.RPT", "b.rpt", "C.RPT", "NOTES.TXT", "Old Reports/OLD.RPT",
                             "../OUTSIDE.RPT", "longreportname.rpt"})
      Touch(name);
    fs::create_directory("DIR.RPT");
    // The target is an existing ordinary file, so a check that follows links would take LINK.RPT
    // for a report.
    fs::create_symlink(dir() / "OUTSIDE.RPT", "LINK.RPT");
  }
  static void Touch(const std::string& name) { testing_support::WriteBytes(name, {'x'}); }
  // Sorted because a directory iterator has no fixed order. The order is by byte, so TAVREL.DAT
  // comes before longreportname.rpt.
  static std::vector<std::string> Left(const fs::path& where = ".") {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(where)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The directory as the program shows it: /tmp/x becomes C:\tmp\x.
  std::string Cwd() const {
    std::string s = "C:" + fs::current_path().string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }
  // The default path accepted with ENTER, then the some-or-all key.
  void Run(std::initializer_list<host::Key> keys) {
    Push({kKeyEnter});
    Push(keys);
    EraseReportFiles(*p);
    EXPECT_TRUE(fake.keys.empty());
  }
};

// Status 0 accepts the path, -2 means it does not end in *.RPT, and kPattern means more characters
// stand before the star. A missing directory gives 2 for the short name NOSUCH but -1 for the two
// names longer than eight characters. Upper and lower case are treated alike, in the extension and
// in directory names.
TEST_F(EraseReportsTest, Paths) {
  struct Case {
    std::string spec;
    int16_t status;
  } cases[] = {
      {"*.RPT", 0},
      {"*.rpt", 0},
      {Cwd() + "\\*.RPT", 0},
      {"old reports\\*.RPT", 0},
      {"..\\My Portfolio 2026\\*.RPT", 0},
      {"*.TXT", -2},
      {"REPORT.RPT", -2},
      {"A*.RPT", kPattern},  // would search A*.RPT and delete by another name
      {"?*.RPT", kPattern},
      {"*.RPTX", -2},
      {"*", -2},
      {"NOSUCH\\*.RPT", 2},
      {"No Such Dir\\*.RPT", -1},
      {"Q:*.RPT", 1},
      // A long name that is not there is not cut onto the directory that
      // has its first eight characters.
      {"reportsarchive\\*.RPT", -1},
      {"reportsa\\*.RPT", 0},
  };
  fs::create_directory("reportsa");
  for (const Case& c : cases) {
    std::string expanded;
    EXPECT_EQ(CheckErasePath(c.spec, expanded), c.status) << c.spec;
  }
}

TEST_F(EraseReportsTest, OnlyOrdinaryShortNamedReportFilesOfTheDirectoryAreOffered) {
  std::string expanded, directory;
  ASSERT_EQ(CheckErasePath("*.RPT", expanded), 0);
  std::vector<std::string> names = ReportFilesToErase(expanded, directory);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.RPT", "C.RPT", "b.rpt"}));
  // The directory comes back in the host's own spelling, without drive letter or backslashes.
  EXPECT_EQ(directory, fs::current_path().string());
}

TEST_F(EraseReportsTest, AllAtOnceWithTheDefaultInADirectoryWithSpaces) {
  // A report file open on the channel is closed first and erased with the rest.
  reports::CheckPrinterReady(*p);
  ASSERT_TRUE(p->report.report_file_open);
  Run({kKeyEnter, Char(' ')});
  // REPORT.RPT is not in this list, which shows that the file opened above went with the others.
  EXPECT_EQ(Left(), (std::vector<std::string>{"DIR.RPT", "LINK.RPT", "NOTES.TXT", "Old Reports",
                                              "TAVREL.DAT", "longreportname.rpt"}));
  EXPECT_TRUE(fs::exists("Old Reports/OLD.RPT"));
  EXPECT_TRUE(fs::exists(dir() / "OUTSIDE.RPT"));
  EXPECT_FALSE(p->report.report_file_open);
  const auto& done = waits.back();
  EXPECT_EQ(At(done, 7, 11, int(Cwd().size()) + 6), Cwd() + "\\*.RPT");
  EXPECT_EQ(At(done, 21, 26, 30), ".RPT file(s) found and erased.");
  EXPECT_EQ(At(done, 24, 25, 31), "DONE.  Hit any key to continue.");
  EXPECT_EQ(At(done, 5, 15, 51), std::string(51, ' '));

  // The next report opens a new default report file.
  reports::CheckPrinterReady(*p);
  EXPECT_TRUE(fs::exists("REPORT.RPT"));
}

TEST_F(EraseReportsTest, OneByOneInTurnWithAlternatingColours) {
  std::string expanded, directory;
  CheckErasePath("*.RPT", expanded);
  // The questions follow the directory's order, which is not known beforehand, so it is read here
  // before anything is erased.
  const std::vector<std::string> order = ReportFilesToErase(expanded, directory);
  ASSERT_EQ(order.size(), 3u);
  // Any key but ENTER, here x, asks file by file. Then n keeps the first file, y erases the
  // second, N keeps the third, and the blank answers the closing message.
  Run({Char('x'), Char('n'), Char('y'), Char('N'), Char(' ')});
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fs::exists(order[i]), i != 1) << order[i];
  const auto& colours = p->con.screen.colours;
  const size_t w = waits.size();
  for (size_t i = 0; i < 3; ++i) {
    // The last wait is the closing message at w - 1, so the three questions are at w - 4 to w - 2.
    const auto& question = waits[w - 4 + i];
    std::string field = order[i];
    // Twelve places hold eight characters, a dot and three more; a shorter name is padded so that
    // nothing of a longer one before it stays on screen.
    field.resize(12, ' ');
    EXPECT_EQ(At(question, 21, 12, 28), "Hit Y to erase  " + field);
    EXPECT_EQ(At(question, 21, 41, 31), "  Hit any other key to keep it.");
    // The cells count from 0 and At counts from 1, so this is row 21, column 12, the first cell of
    // the question.
    EXPECT_EQ(question.cells[20][11].attr,
              console::Attribute(i % 2 == 0 ? colours.normal : colours.prompt, colours.background));
  }
}

// Y erases the first file; ESC keeps the second and ends the questions, so the third is never
// asked about. The files are counted, not named, because their order is the directory's.
TEST_F(EraseReportsTest, EscapeAtAQuestionKeepsTheRest) {
  Run({Char('x'), Char('Y'), kKeyEsc, Char(' ')});
  int left = 0;
  for (const char* name : {"A.RPT", "b.rpt", "C.RPT"}) left += fs::exists(name);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(At(waits.back(), 24, 25, 31), "DONE.  Hit any key to continue.");
}

TEST_F(EraseReportsTest, NoReportFiles) {
  fs::current_path("Old Reports");
  fs::remove("OLD.RPT");
  Run({kKeyEnter, Char(' ')});
  EXPECT_EQ(At(waits.back(), 21, 32, 19), "No .RPT files found");
  EXPECT_EQ(fake.beeps, 1);
}

TEST_F(EraseReportsTest, ARefusedPathIsAskedForAgainFromTheDefault) {
  struct Case {
    const char* typed;
    const char* message;
  } cases[] = {
      {"*.TXT", "Path must end in *.RPT.  Hit any key and try again."},
      {"REPORT.RPT", "Path must end in *.RPT.  Hit any key and try again."},
      {"NOSUCH\\*.RPT", "Unacceptable Path.  Hit any key and try again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    waits.clear();
    fake.beeps = 0;
    // Erase the shown default (Home, then delete its 60 places), type, ENTER.
    Push({testing_support::kKeyHome});
    for (int i = 0; i < 60; ++i) Push({testing_support::kKeyDel});
    Type(c.typed);
    Push({kKeyEnter, Char(' ')});
    Push({kKeyEsc});  // at the fresh default
    EraseReportFiles(*p);
    ASSERT_GE(waits.size(), 2u);
    // The last screen is the fresh default where ESC was hit, so the message is the one before it.
    const auto& message = waits[waits.size() - 2];
    EXPECT_EQ(At(message, 15, 17, int(std::string(c.message).size())), c.message);
    EXPECT_EQ(fake.beeps, 1);
    EXPECT_EQ(At(waits.back(), 7, 11, int(Cwd().size()) + 6), Cwd() + "\\*.RPT");
    EXPECT_TRUE(fs::exists("A.RPT"));
  }
}

// A default longer than the field is shown cut at its edge and, kept as
// shown, still names the whole directory.
TEST_F(EraseReportsTest, ADefaultLongerThanTheFieldIsAcceptedAsShown) {
  // "C:" with the last two directory names and their backslashes makes 2 + 18 + 47 = 67
  // characters, past the 60 of the field however short the temporary directory's own path is.
  const fs::path deep = fs::current_path() / "A Directory Name Long Enough To Fill The Field";
  fs::create_directories(deep);
  fs::current_path(deep);
  Touch("DEEP.RPT");
  Run({kKeyEnter, Char(' ')});
  EXPECT_FALSE(fs::exists("DEEP.RPT"));
  EXPECT_TRUE(fs::exists(deep.parent_path() / "A.RPT"));
  // The field fills columns 11 to 70, so columns 71 and 72 must still hold the blank and the
  // frame.
  EXPECT_EQ(At(waits.back(), 7, 11, 60), (Cwd() + "\\*.RPT").substr(0, 60));
  EXPECT_EQ(At(waits.back(), 7, 71, 2), " │");  // the frame is not written over
}

}  // namespace
}  // namespace maintenance
