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

// A security whose transactions lie on both sides of 01/01/2028 (day numbers
// from there on, packed lower than 2027), run from a keystroke script: each
// is placed in date order, reported by date and by company, valued on a day
// of 2031, and the price entries from 2028 on are deleted by their range.
TEST_F(TransactionsEndToEnd, DatesOnBothSidesOf2028) {
  testing_support::WriteBytes("TAVREL.DAT", {});
  const std::string buy_tail = " ENTER ENTER ENTER ENTER ENTER ENTER ";  // to ALL DONE, recorded
  const std::string price_tail = " ENTER ENTER ENTER ENTER ";
  const std::string script =
      "SPACE SPACE \"e\" \"2\" \"ACME WIDGETS\" ENTER \"ACME\" "
      "ENTER ENTER ENTER ENTER ENTER ENTER ENTER ENTER ENTER SPACE "
      // refused, then 2030 typed with two digits
      "\"11/09/2072\" ENTER \"x\" \"3/1/30\" ENTER \"1\" ENTER \"10\" ENTER \"20\" ENTER \"5\" "
      "ENTER" +
      buy_tail + "SPACE \"11/08/2072\" ENTER \"1\" ENTER \"5\" ENTER \"30\" ENTER \"0\" ENTER" +
      buy_tail + "SPACE \"12/31/2026\" ENTER \"1\" ENTER \"5\" ENTER \"15\" ENTER \"0\" ENTER" +
      buy_tail + "SPACE \"06/15/2031\" ENTER \"7\" ENTER \"25\" ENTER" + price_tail +
      "SPACE \"01/10/2027\" ENTER \"7\" ENTER \"18\" ENTER" + price_tail +
      "\"x\" "
      // every transaction by date, then those from 2028 on by company
      "\"o\" \"2\" DOWN ENTER DOWN DOWN ENTER ENTER ENTER SPACE "
      "\"o\" \"2\" DOWN ENTER UP ENTER \"01/01/2028\" ENTER \"11/08/2072\" ENTER \"x\" ENTER SPACE "
      // the portfolio valued on 01/01/2031: the price of 06/15/2031
      "\"o\" \"1\" DOWN DOWN ENTER \"01/01/31\" ENTER \"x\" "
      // the price entries of all stocks from 01/01/2028 to 11/08/2072
      "ESC LEFT \"3\" \"x\" ENTER UP ENTER \"01/01/2028\" ENTER \"11/08/2072\" ENTER "
      "\"y\" \"y\" \"y\" SPACE ESC ENTER SPACE";
  setenv("TAVREL_TODAY", "12-25-2026", 1);
  const e2e::RunResult r = e2e::RunScripted(dir().string(), script);
  unsetenv("TAVREL_TODAY");
  ASSERT_EQ(r.status, 0) << r.stderr_text << r.screen;

  // The log file in date order, the price entry of 2031 gone.
  const auto bytes = testing_support::ReadBytes("ACME.LOG");
  ASSERT_EQ(bytes.size(), 4 * store::LogRecord::kSize);
  const uint16_t codes[] = {0xFD7E, 0xFE09, 0x0D96, 0xFFFF};  // 2026, 2027, 2030, 2072
  const int16_t types[] = {store::kBuy, store::kEnterData, store::kBuy, store::kBuy};
  for (size_t i = 0; i < 4; ++i) {
    store::LogRecord l;
    store::Decode(bytes.data() + i * store::LogRecord::kSize, l);
    EXPECT_EQ(l.date.value, codes[i]) << "log " << i + 1;
    EXPECT_EQ(l.type, types[i]) << "log " << i + 1;
  }
  const auto dat = testing_support::ReadBytes("TAVREL.DAT");
  ASSERT_EQ(dat.size(), store::StockRecord::kSize);
  store::StockRecord acme;
  store::Decode(dat.data(), acme);
  EXPECT_EQ(acme.number_of_logs, 4);
  EXPECT_EQ(acme.shares_owned, 20.0);
  EXPECT_EQ(acme.latest_price, 30.0);  // of 11/08/2072, the latest day
  EXPECT_EQ(acme.latest_price_date, store::PackedDate::Last());

  const auto rpt = testing_support::ReadBytes("REPORT.RPT");
  const std::string report(rpt.begin(), rpt.end());
  auto line = [](const char* date, const char* shares, const char* price, const char* basis) {
    return std::string(" ACME WIDGETS               BUY            ") + date + shares + price +
           basis + "\r\n";
  };
  const std::string by_date =
      std::string(11, ' ') + "TRANSACTIONS FROM 01/02/1900 TO 11/08/2072 LISTED BY DATE\r\n";
  const std::string by_company =
      std::string(9, ' ') + "TRANSACTIONS FROM 01/01/2028 TO 11/08/2072 LISTED BY COMPANY\r\n";
  const std::string l2026 =
      line("12/31/2026", "         5.0000", "       15.0000", "          $75.00");
  const std::string l2030 =
      line("03/01/2030", "        10.0000", "       20.0000", "         $205.00");
  const std::string l2072 =
      line("11/08/2072", "         5.0000", "       30.0000", "         $150.00");
  const size_t a = report.find(by_date), b = report.find(by_company);
  ASSERT_NE(a, std::string::npos) << report;
  ASSERT_NE(b, std::string::npos) << report;
  EXPECT_NE(report.find(l2026 + l2030 + l2072, a), std::string::npos) << report;
  EXPECT_NE(report.find(l2030 + l2072, b), std::string::npos) << report;
  EXPECT_EQ(report.find(l2026, b), std::string::npos) << report;
}

}  // namespace
