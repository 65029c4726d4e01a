// The manual in a real terminal, from a data directory that holds no copy of
// it: the one installed beside the program, paged to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"
#include "support/temp_dir.h"

namespace {

class ViewerEndToEnd : public testing_support::TempDirTest {};

TEST_F(ViewerEndToEnd, TheManualFromADataDirectoryWithoutACopy) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::WriteBytes("TAVREL.DAT", {});
  ASSERT_FALSE(std::filesystem::exists("TAVREL.DOC"));
  e2e::Tmux t(dir().string());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();

  t.Keys("4");  // Display Documentation on Screen: works with no securities
  ASSERT_TRUE(t.WaitFor("[DOCUMENTATION VIEWING ADVISORY]")) << t.last();
  EXPECT_TRUE(t.WaitFor("TAVREL.DOC")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("USER'S MANUAL")) << t.last();
  EXPECT_TRUE(t.WaitFor("ESCAPE to quit.")) << t.last();

  // Page by page until the page that holds the last text line.
  std::ifstream in(std::filesystem::path(TAVREL_BINARY).parent_path() / "TAVREL.DOC",
                   std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const long lines = long(std::count(text.begin(), text.end(), '\n')) + 1;
  ASSERT_GT(lines, 100);
  long top = 1;
  while (top + 23 < lines - 1) {
    t.Keys("NPage");
    top += 24;
    ASSERT_TRUE(t.WaitFor(" " + std::to_string(top) + " " + std::to_string(lines))) << t.last();
  }
  EXPECT_TRUE(t.WaitFor("End of the manual.")) << t.last();
  t.Keys("Home");
  ASSERT_TRUE(t.WaitFor("   0%  1 " + std::to_string(lines))) << t.last();
  t.Keys("End");
  ASSERT_TRUE(t.WaitFor(" " + std::to_string(lines - 23) + " " + std::to_string(lines)))
      << t.last();
  EXPECT_TRUE(t.WaitFor("End of the manual.")) << t.last();

  t.Keys("Escape");  // the manual itself names menu items: wait for the menu's own line
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight")) << t.last();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Exit Program")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();
  EXPECT_FALSE(std::filesystem::exists("TAVREL.DOC"));
}

}  // namespace
