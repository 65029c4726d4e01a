// Securities in a real terminal: create two, page between their main
// records, and look at an empty log list.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/e2e_support.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class SecuritiesEndToEnd : public testing_support::TempDirTest {};

// Menu choice 12 and the stock definition form, up to the recorded security.
void CreateStock(e2e::Tmux& t, const std::string& name, const std::string& symbol) {
  t.Keys("e 2");
  ASSERT_TRUE(t.WaitFor("CREATING A NEW STOCK FILE")) << t.last();
  t.Keys("-l '" + name + "'");
  t.Keys("Enter");
  t.Keys("-l '" + symbol + "'");
  // Symbol, CUSIP, exchange, rate, number, date, notes, then ALL DONE.
  t.Keys("Enter Enter Enter Enter Enter Enter Enter");
  ASSERT_TRUE(t.WaitFor("ALL DONE")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Hit ENTER to record data.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("New stock successfully recorded.")) << t.last();
  t.Keys("Space");
  // The first transaction's form follows; leaving it keeps the security.
  ASSERT_TRUE(t.WaitFor("ENTERING NEW LOG NUMBER 1")) << t.last();
  t.Keys("Escape");
}

TEST_F(SecuritiesEndToEnd, CreateTwoPageBetweenThemAndSeeNoLogs) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  e2e::Tmux t(dir().string());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();

  CreateStock(t, "ZETA INDUSTRIES", "ZETA");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  CreateStock(t, "ALPHA CORP", "ALPH");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();

  // The stock file keeps name order: ALPHA CORP became record 1.
  ASSERT_EQ(fs::file_size("TAVREL.DAT"), 2u * store::StockRecord::kSize);
  auto bytes = testing_support::ReadBytes("TAVREL.DAT");
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 25), "ALPHA CORP" + std::string(15, ' '));
  EXPECT_EQ(std::string(bytes.begin() + 135, bytes.begin() + 160),
            "ZETA INDUSTRIES" + std::string(10, ' '));

  t.Keys("Left");  // from "Enter", shown again after choice 12, to "Display"
  t.Keys("1");
  ASSERT_TRUE(t.WaitFor("THERE ARE 2 STOCK FILES.  SELECT A FILE TO DISPLAY.")) << t.last();
  EXPECT_TRUE(t.WaitFor("1.    ALPHA CORP")) << t.last();
  EXPECT_TRUE(t.WaitFor("2.    ZETA INDUSTRIES")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("[Stock Number 1 of 2]")) << t.last();
  EXPECT_TRUE(t.WaitFor("ALPHA CORP"));
  t.Keys("+");
  ASSERT_TRUE(t.WaitFor("[Stock Number 2 of 2]")) << t.last();
  EXPECT_TRUE(t.WaitFor("ZETA INDUSTRIES"));
  t.Keys("+");
  ASSERT_TRUE(t.WaitFor("[Stock Number 1 of 2]")) << t.last();
  t.Keys("-");
  ASSERT_TRUE(t.WaitFor("[Stock Number 2 of 2]")) << t.last();
  // ESCAPE goes to the logs: this security has none.
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("NO LOGS FOR ZETA INDUSTRIES")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  t.Keys("Escape Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();
}

}  // namespace
