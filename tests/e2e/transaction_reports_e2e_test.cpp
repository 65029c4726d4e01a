// The transaction reports in a real terminal: all transactions of a
// generated portfolio listed by date into REPORT.RPT, then the summary
// screen, whose counts add up to the lines of the listing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "generate.h"
#include "support/temp_dir.h"

namespace {

class TransactionReportsEndToEnd : public testing_support::TempDirTest {};

TEST_F(TransactionReportsEndToEnd, ListingByDateAndTheSummary) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  bench::GeneratePortfolio(dir().string(), {12, 40, 5});
  e2e::Tmux t(dir().string());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();

  t.Keys("o 2");
  ASSERT_TRUE(t.WaitFor("[TRANSACTION REPORT MENU]")) << t.last();
  t.Keys("Down Enter");  // Print Transactions by Date or Company
  ASSERT_TRUE(t.WaitFor("[TRANSACTION REPORT DATES]")) << t.last();
  t.Keys("Down Down Enter");  // the entire file
  ASSERT_TRUE(t.WaitFor("Hit ENTER for DATE.  Hit any other key for COMPANY.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("CHOOSE YOUR OWN REPORT TITLE")) << t.last();
  EXPECT_TRUE(t.WaitFor("TRANSACTIONS FROM 01/02/1900 TO 11/08/2072 LISTED BY DATE")) << t.last();
  t.Keys("Enter");

  ASSERT_TRUE(t.WaitFor("SUMMARY OF TRANSACTIONS FROM 01/02/1900 TO 11/08/2072")) << t.last();
  ASSERT_TRUE(t.WaitFor("Hit any key to continue.")) << t.last();
  const std::string screen = t.last();
  std::vector<std::string> rows;
  {
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
  }
  ASSERT_GE(rows.size(), 16u);
  EXPECT_EQ(rows[4].substr(2, 11), "TRANSACTION");
  const char* types[] = {"BUY", "SELL", "RECEIVE", "DISPOSE", "INCREASE BASIS", "REDUCE BASIS"};
  long listed = 0;
  for (int k = 0; k < 6; ++k) {
    const std::string& row = rows[size_t(k + 6)];
    ASSERT_GE(row.size(), 24u) << row;
    EXPECT_EQ(row.substr(4, std::string(types[k]).size()), types[k]) << row;
    listed += std::stol(row.substr(20, 4));
  }
  EXPECT_NE(rows[14].find("TOTAL COMMISSIONS"), std::string::npos);
  EXPECT_NE(rows[15].find("TOTAL OTHER COSTS"), std::string::npos);

  t.Keys("Space");  // back to the menu, on the report family chosen last
  ASSERT_TRUE(t.WaitFor("2. Transaction Reports")) << t.last();
  t.Keys("Escape Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();

  // The report file: title, headings, one line per transaction in date
  // order, the totals and the closing underscores.
  std::ifstream in("REPORT.RPT", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  {
    const std::string all = text.str();
    size_t from = 0;
    for (size_t at; (at = all.find("\r\n", from)) != std::string::npos; from = at + 2)
      lines.push_back(all.substr(from, at - from));
    lines.push_back(all.substr(from));
  }
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[1],
            std::string(11, ' ') + "TRANSACTIONS FROM 01/02/1900 TO 11/08/2072 LISTED BY DATE");
  EXPECT_EQ(lines[3].substr(0, 18), "      COMPANY     ");
  EXPECT_EQ(lines.back(), std::string(80, '_'));
  const std::vector<std::string> entries(lines.begin() + 5, lines.end() - 3);
  EXPECT_EQ(long(entries.size()), listed);
  std::string previous;
  for (const std::string& e : entries) {
    ASSERT_GE(e.size(), 53u) << e;
    const std::string date = e.substr(43, 10);
    const std::string key = date.substr(6, 4) + date.substr(0, 2) + date.substr(3, 2);
    EXPECT_LE(previous, key) << e;
    previous = key;
  }
  EXPECT_NE(lines[lines.size() - 2].find("TOTALS"), std::string::npos);
}

}  // namespace
