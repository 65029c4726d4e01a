// Choosing where reports go, in a real terminal: a report file, a bad name,
// then a printer, with the menu naming the printer chosen.
#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/temp_dir.h"

namespace {

class PrinterEndToEnd : public testing_support::TempDirTest {};

TEST_F(PrinterEndToEnd, ReportFileBadNameAndPrinter) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::WriteBytes("TAVREL.DAT", {});
  e2e::Tmux t(dir().string(), "", "TAVREL_LPT1=" + (dir() / "lpt1.out").string());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();

  // A report file of our own naming.
  t.Keys("p 4");
  ASSERT_TRUE(t.WaitFor("PLEASE MAKE A SELECTION")) << t.last();
  EXPECT_TRUE(t.WaitFor("Your Current Printer is DOS FILE")) << t.last();
  t.Keys("3");
  ASSERT_TRUE(t.WaitFor("Enter a file name (Drive and path optional)")) << t.last();
  t.Keys("-l 'MAY.RPT   '");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("All printing will now be done to:")) << t.last();
  EXPECT_TRUE(t.WaitFor("MAY.RPT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Select Printer (Current = DOS FILE)")) << t.last();

  // A name without the .RPT extension is refused and nothing changes.
  t.Keys("4 3");
  ASSERT_TRUE(t.WaitFor("Enter a file name (Drive and path optional)")) << t.last();
  // The field starts with the file chosen before: delete it first.
  for (int i = 0; i < 64; ++i) t.Keys("DC");
  t.Keys("-l 'NOTES.TXT'");
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("The file extension must be .RPT")) << t.last();
  EXPECT_TRUE(t.WaitFor("Printing target remains UNCHANGED")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("PLEASE MAKE A SELECTION")) << t.last();

  // The HP printer on LPT1.
  t.Keys("2");
  ASSERT_TRUE(t.WaitFor("Select Printer (Current = HP)")) << t.last();
  t.Keys("Escape Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();
  EXPECT_TRUE(std::filesystem::exists("MAY.RPT"));
}

}  // namespace
