// Deleting a security and erasing report files in a real terminal, the
// second in a data directory whose name is long and holds spaces.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"
#include "generate.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Both tests generate data, type keys into the program inside tmux and then judge the run by what
// is on the disk. Before typing on, they wait for a text of the next screen, because a key sent
// too early could reach the wrong prompt. The ASSERT waits stop a test at the first screen that
// fails to appear, with the last capture in the message. The files are compared after EXIT=0 has
// been seen, so the program has finished with them by then.
class MaintenanceEndToEnd : public testing_support::TempDirTest {
 protected:
  // Records are counted from 1, as on the program's screens: n = 1 decodes from offset 0, n = 3
  // from 2 * kSize. Nothing checks the length, so bytes must hold at least n whole records.
  static store::StockRecord StockAt(const std::vector<uint8_t>& bytes, size_t n) {
    store::StockRecord r;
    store::Decode(bytes.data() + (n - 1) * store::StockRecord::kSize, r);
    return r;
  }
};

TEST_F(MaintenanceEndToEnd, DeleteASecurityWithYYY) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  bench::GeneratePortfolio(dir().string(), {3, 5, 7});
  // The snapshot has to be taken before the program starts. The expected file and the names of all
  // three logs are worked out from it after the deletion has changed the file on disk.
  const auto before = testing_support::ReadBytes("TAVREL.DAT");
  const store::StockRecord first = StockAt(before, 1);
  ASSERT_TRUE(fs::exists(first.LogFileName()));

  e2e::Tmux t(dir().string());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  // Two keys are enough here, one for the title and one for the switches: the data file exists, so
  // the missing-file warning is not shown.
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();
  t.Keys("Escape Left 2");
  ASSERT_TRUE(t.WaitFor("SELECT A FILE TO DELETE.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("DELETED MAIN FILES CANNOT BE RESTORED")) << t.last();
  EXPECT_NE(t.last().find("»»» DELETED MAIN FILES CANNOT BE RESTORED «««"), std::string::npos);
  // The deletion takes three separate confirmations. The middle one is typed in lower case, so
  // both cases of the letter are covered.
  t.Keys("Y");
  ASSERT_TRUE(t.WaitFor("CURRENT HOLDINGS:  ")) << t.last();
  EXPECT_NE(t.last().find(std::string(first.company_name.Trimmed())), std::string::npos);
  t.Keys("y");
  ASSERT_TRUE(t.WaitFor("EXTRA CAUTION:  MAIN STOCK FILE DELETION")) << t.last();
  t.Keys("Y");
  ASSERT_TRUE(t.WaitFor("File successfully deleted.  Hit any key to continue.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  t.Keys("Escape 1");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();

  const auto after = testing_support::ReadBytes("TAVREL.DAT");
  // The expected file is the old one without its first kSize bytes: records 2 and 3 move up one
  // place and must otherwise stay the same, byte for byte.
  EXPECT_EQ(after, std::vector<uint8_t>(before.begin() + store::StockRecord::kSize, before.end()));
  EXPECT_FALSE(fs::exists(first.LogFileName()));
  // The names of the surviving logs come from the old snapshot, where these securities are still
  // records 2 and 3; in the new file they are 1 and 2.
  EXPECT_TRUE(fs::exists(StockAt(before, 2).LogFileName()));
  EXPECT_TRUE(fs::exists(StockAt(before, 3).LogFileName()));
  EXPECT_FALSE(fs::exists("TAVREL.XXX"));
}

TEST_F(MaintenanceEndToEnd, EraseTheDefaultReportFileInADirectoryWithSpaces) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const fs::path home = dir() / "My Portfolio 2026";
  fs::create_directory(home);
  bench::GeneratePortfolio(home.string(), {1, 3, 1});
  // OLD.RPT matches the pattern to be erased although this run did not make it; KEEP.TXT, beside
  // it, does not match. Together they show that the erasing goes by extension and stops there.
  testing_support::WriteBytes((home / "OLD.RPT").string(), {'x'});
  testing_support::WriteBytes((home / "KEEP.TXT").string(), {'x'});

  e2e::Tmux t(home.string());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();

  // Reports to the default report file, REPORT.RPT here.
  t.Keys("p 4");
  ASSERT_TRUE(t.WaitFor("PLEASE MAKE A SELECTION")) << t.last();
  t.Keys("3");
  ASSERT_TRUE(t.WaitFor("Enter a file name (Drive and path optional)")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("All printing will now be done to:")) << t.last();
  // The screen shows the path with a backslash in the DOS manner, while the file on disk is
  // reached through home with the system's own separator.
  EXPECT_TRUE(t.WaitFor("My Portfolio 2026\\REPORT.RPT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  // The file is there as soon as it is chosen, before anything is printed. Its existence therefore
  // cannot serve as the sign that the report is done.
  ASSERT_TRUE(fs::exists(home / "REPORT.RPT"));

  // A report printed there, then listed and opened by the viewer.
  // The menu looks the same before and after the printing, and keys typed
  // while it prints are emptied by the menu: wait for the report itself.
  t.Keys("p 2");
  // Each call reads the file afresh and gives false while it is missing or incomplete. The company
  // name alone could be found in a half-written report, so the rule of 80 underscores must be
  // there too.
  auto printed = [&] {
    std::ifstream in(home / "REPORT.RPT", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("COMPANY 000001 INC") != std::string::npos &&
           text.find(std::string(80, '_')) != std::string::npos;
  };
  // At most 150 tries with 100 ms between them, about 15 seconds. Running out of tries ends the
  // loop without a word; the assertion after it turns that into a failure.
  for (int i = 0; i < 150 && !printed(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(printed());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // back at the menu
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  t.Keys("Escape Right 3");
  ASSERT_TRUE(t.WaitFor("REPORT FILES IN CURRENT DIRECTORY")) << t.last();
  EXPECT_TRUE(t.WaitFor("My Portfolio 2026\\REPORT.RPT")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("ESCAPE to quit.")) << t.last();
  EXPECT_TRUE(t.WaitFor("COMPANY 000001 INC")) << t.last();
  EXPECT_TRUE(t.WaitFor("SHARES OWNED:")) << t.last();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();

  // Erased with the default path, the current directory.
  t.Keys("Escape Left 4");
  ASSERT_TRUE(t.WaitFor("The current directory is displayed.")) << t.last();
  EXPECT_TRUE(t.WaitFor("My Portfolio 2026\\*.RPT")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("You can erase some or all .RPT files in this directory.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor(".RPT file(s) found and erased.")) << t.last();
  ASSERT_TRUE(t.WaitFor("DONE.  Hit any key to continue.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  t.Keys("Escape 1");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();

  EXPECT_FALSE(fs::exists(home / "REPORT.RPT"));
  EXPECT_FALSE(fs::exists(home / "OLD.RPT"));
  EXPECT_TRUE(fs::exists(home / "KEEP.TXT"));
  EXPECT_TRUE(fs::exists(home / "TAVREL.DAT"));
}

}  // namespace
