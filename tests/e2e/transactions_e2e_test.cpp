// Transactions in a real terminal: a purchase, a sale with both proposals
// accepted, the summary, ESCAPE to the main record, and a deletion.
#include <gtest/gtest.h>

#include <cstring>

#include "e2e/e2e_support.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

class TransactionsEndToEnd : public testing_support::TempDirTest {};

TEST_F(TransactionsEndToEnd, PurchaseSaleSummaryAndDeletion) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::WriteBytes("TAVREL.DAT", {});
  e2e::Tmux t(dir().string());
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();

  // A new security, then its first transaction.
  t.Keys("e 2");
  ASSERT_TRUE(t.WaitFor("CREATING A NEW STOCK FILE")) << t.last();
  t.Keys("-l 'ACME WIDGETS'");
  t.Keys("Enter");
  t.Keys("-l ACME");
  t.Keys("Enter Enter Enter Enter Enter Enter Enter");
  ASSERT_TRUE(t.WaitFor("ALL DONE")) << t.last();
  t.Keys("Enter Enter");
  ASSERT_TRUE(t.WaitFor("New stock successfully recorded.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("ENTERING NEW LOG NUMBER 1")) << t.last();

  // BUY 10 at 50 with commission 5: the basis proposal 505.00 accepted.
  t.Keys("-l 01/15/2020");
  t.Keys("Enter");
  t.Keys("-l 1");
  t.Keys("Enter");
  t.Keys("-l 10");
  t.Keys("Enter");
  t.Keys("-l 50");
  t.Keys("Enter");
  t.Keys("-l 5");
  t.Keys("Enter Enter");
  ASSERT_TRUE(t.WaitFor("505.00")) << t.last();
  t.Keys("Enter");        // accept the basis
  t.Keys("Enter Enter");  // certificate number, notes
  t.Keys("Enter");        // ALL DONE
  ASSERT_TRUE(t.WaitFor("Hit ENTER to record data.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Log successfully recorded.  Selected new values:")) << t.last();
  EXPECT_TRUE(t.WaitFor("Latest Price:")) << t.last();
  ASSERT_TRUE(t.WaitFor("Hit SPACE BAR for another transaction for this stock.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("ENTERING NEW LOG NUMBER 2")) << t.last();

  // SELL 4 at 60 with commission 5: basis 202.00 and profit 33.00 accepted.
  t.Keys("-l 02/15/2020");
  t.Keys("Enter");
  t.Keys("-l 2");
  t.Keys("Enter");
  t.Keys("-l 4");
  t.Keys("Enter");
  t.Keys("-l 60");
  t.Keys("Enter");
  t.Keys("-l 5");
  t.Keys("Enter Enter");
  ASSERT_TRUE(t.WaitFor("202.00")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("33.00")) << t.last();
  t.Keys("Enter");
  t.Keys("Enter Enter Enter");  // certificate number, notes, capital gain
  t.Keys("Enter");              // ALL DONE
  ASSERT_TRUE(t.WaitFor("Hit ENTER to record data.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("Proceeds of Sale:")) << t.last();
  EXPECT_TRUE(t.WaitFor("$235.00")) << t.last();

  // ESCAPE at the prompt shows the main record.
  t.Keys("Escape");
  ASSERT_TRUE(t.WaitFor("[Stock Number 1 of 1]")) << t.last();
  EXPECT_TRUE(t.WaitFor("6.0000")) << t.last();
  EXPECT_TRUE(t.WaitFor("Number of Logs:   2")) << t.last();
  t.Keys("Enter");  // back to the menu
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();

  // Delete the sale with three Y.
  t.Keys("Escape Left 1");
  ASSERT_TRUE(t.WaitFor("SELECT A FILE TO DELETE.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("SELECT A LOG TO DELETE.")) << t.last();
  t.Keys("Down Enter");
  ASSERT_TRUE(t.WaitFor("FIRST WARNING")) << t.last();
  t.Keys("y");
  ASSERT_TRUE(t.WaitFor("SECOND WARNING")) << t.last();
  EXPECT_TRUE(t.WaitFor("02/15/2020        SELL")) << t.last();
  t.Keys("Y");
  ASSERT_TRUE(t.WaitFor("FINAL WARNING")) << t.last();
  t.Keys("Y");
  ASSERT_TRUE(t.WaitFor("Log successfully deleted.")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("Use Cursor/Letter Keys To Highlight.")) << t.last();
  t.Keys("Escape Enter");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();

  // One log left, the BUY; the main record holds its 10 shares and 505.00.
  auto log = testing_support::ReadBytes("ACME.LOG");
  ASSERT_EQ(log.size(), store::LogRecord::kSize);
  store::LogRecord buy;
  store::Decode(log.data(), buy);
  EXPECT_EQ(buy.type, store::kBuy);
  EXPECT_EQ(buy.basis, 505.0);
  auto dat = testing_support::ReadBytes("TAVREL.DAT");
  ASSERT_EQ(dat.size(), store::StockRecord::kSize);
  store::StockRecord acme;
  store::Decode(dat.data(), acme);
  EXPECT_EQ(acme.shares_owned, 10.0);
  EXPECT_EQ(acme.total_basis, 505.0);
  EXPECT_EQ(acme.basis_per_share, 50.5f);
  EXPECT_EQ(acme.number_of_logs, 1);
  EXPECT_EQ(acme.latest_price, 50.0);
}

}  // namespace
