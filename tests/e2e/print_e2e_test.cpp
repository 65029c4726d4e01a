// Printing in a real terminal: the complete file of one security picked
// from the list (menu choice 33), read back from the report file and
// compared with the security's records.
#include <gtest/gtest.h>

#include <string>

#include "console/format.h"
#include "e2e/e2e_support.h"
#include "generate.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

// A generated portfolio is printed for one security only, and the report file is then compared
// with that security's decoded record. The record is read before the program starts, so the
// expected name, symbol and share count come from the data itself and not from constants. Checks
// for text that must be absent matter as much here as those for text that must be present.
class PrintEndToEnd : public testing_support::TempDirTest {};

TEST_F(PrintEndToEnd, CompleteFileOfOneSecurity) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  bench::GeneratePortfolio(dir().string(), {3, 4, 7});
  const auto stocks = testing_support::ReadBytes("TAVREL.DAT");
  // The size is asserted first, because decoding the second record reads a full kSize bytes past
  // the first.
  ASSERT_EQ(stocks.size(), 3 * store::StockRecord::kSize);
  store::StockRecord second;
  store::Decode(stocks.data() + store::StockRecord::kSize, second);

  e2e::Tmux t(dir().string(), "", "TAVREL_TODAY=12-24-2026");
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();
  t.Keys("p 3");
  ASSERT_TRUE(t.WaitFor("THERE ARE 3 STOCK FILES.  SELECT A FILE TO PRINT.")) << t.last();
  // The list opens on its first line, so one Down selects record 2, the one decoded above.
  t.Keys("Down Enter");
  // Printed, the list comes back for the next security; ESCAPE ends it.
  ASSERT_TRUE(t.WaitFor("SELECT A FILE TO PRINT.")) << t.last();
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("Select Printer (Current = DOS FILE)")) << t.last();
  t.Keys("Escape Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();

  const auto bytes = testing_support::ReadBytes("REPORT.RPT");
  const std::string text(bytes.begin(), bytes.end());
  const std::string name(second.company_name.Trimmed());
  // rfind with position 0 can match only at the very start, so the report has to open with an
  // empty line and the date.
  EXPECT_EQ(text.rfind("\r\n  12-24-2026", 0), 0u) << text;
  EXPECT_NE(text.find(name), std::string::npos) << text;
  EXPECT_NE(text.find("(" + std::string(second.symbol.Trimmed()) + ")\r\n"), std::string::npos);
  EXPECT_NE(text.find("  SHARES OWNED:       " +
                      console::FormatNumber("#########.####", second.shares_owned)),
            std::string::npos)
      << text;
  // Row 1 must follow the heading directly. With row 4 present and row 5 absent, the two checks
  // after this one hold the list to the four logs generated.
  EXPECT_NE(text.find("TRANSACTION LOGS\r\n\r\n  1   "), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n  4   "), std::string::npos);
  EXPECT_EQ(text.find("\r\n  5   "), std::string::npos);
  EXPECT_EQ(text.find("COMPANY 000001"), std::string::npos) << "only the security picked";
  // The last 82 characters are a line end and 80 underscores, so nothing may follow the closing
  // rule, not even another line end.
  EXPECT_EQ(text.substr(text.size() - 82), "\r\n" + std::string(80, '_'));
}

}  // namespace
