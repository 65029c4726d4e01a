// The dividend reports in a real terminal: the summary screen of a small
// portfolio, then the listing in date order read back from the report file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "store/records.h"
#include "support/temp_dir.h"

namespace {

// Tests write their files by bare name and start the program in dir(), so both have to mean the
// same directory.
class DividendsEndToEnd : public testing_support::TempDirTest {};

// Takes month, day, year in the order the reports print them, and hands them to Pack as year,
// month, day. Shares, price and basis keep the record's defaults, since a cash dividend here
// carries only an amount and a category.
store::LogRecord Dividend(int month, int day, int year, double amount, char category) {
  store::LogRecord l;
  l.type = store::kCashDividend;
  l.date = store::PackedDate::Pack(year, month, day);
  l.profit_or_dividend = amount;
  l.category.Set(std::string(1, category));
  return l;
}

// Writes the log file at once but only appends the main record to stocks; the caller has to write
// stocks to TAVREL.DAT after the last security and before the program starts.
void WriteSecurity(std::vector<uint8_t>& stocks, const std::string& name, const std::string& symbol,
                   const std::vector<store::LogRecord>& logs) {
  store::StockRecord s;
  s.company_name.Set(name);
  s.symbol.Set(symbol);
  // The count in the main record is taken from the same vector that fills the log file, so the two
  // agree.
  s.number_of_logs = int16_t(logs.size());
  stocks.resize(stocks.size() + store::StockRecord::kSize);
  // The address is worked out after the resize, which may have moved the buffer; the new record
  // takes the last kSize bytes.
  store::Encode(s, stocks.data() + stocks.size() - store::StockRecord::kSize);
  std::vector<uint8_t> bytes(logs.size() * store::LogRecord::kSize);
  for (size_t i = 0; i < logs.size(); ++i) {
    store::Encode(logs[i], bytes.data() + i * store::LogRecord::kSize);
  }
  testing_support::WriteBytes(symbol + ".LOG", bytes);
}

TEST_F(DividendsEndToEnd, SummaryScreenAndListingByDate) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  std::vector<uint8_t> stocks;
  // The two ACME dividends lie on either side of the ZENITH one, so a listing in date order has to
  // switch between the log files. Each amount has a category of its own, which makes $10.00 the
  // medium term figure and 10 + 2.5 + 5 = $17.50 the total.
  WriteSecurity(stocks, "ACME WIDGETS", "ACME",
                {Dividend(3, 15, 2020, 10, 'M'), Dividend(9, 15, 2020, 2.5, 'T')});
  WriteSecurity(stocks, "ZENITH RADIO", "ZEN", {Dividend(6, 1, 2020, 5, 'O')});
  testing_support::WriteBytes("TAVREL.DAT", stocks);

  e2e::Tmux t(dir().string(), "", "TAVREL_TODAY=12-24-2026");
  // Keys are sent only after the screen that takes them has appeared; sent earlier, they could
  // reach the screen before it.
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();

  // The summary over the whole file.
  t.Keys("o 3");
  ASSERT_TRUE(t.WaitFor("[DIVIDEND REPORT MENU]")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("(entire file)")) << t.last();
  t.Keys("Down Down Enter");
  ASSERT_TRUE(t.WaitFor("TOTAL OF ALL DIVIDENDS:")) << t.last();
  // A copy, because each later capture overwrites what last() refers to.
  const std::string screen = t.last();
  EXPECT_NE(screen.find("01/02/1900 TO 11/08/2072"), std::string::npos) << screen;
  EXPECT_NE(screen.find("MEDIUM TERM CAPITAL GAINS:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("$17.50"), std::string::npos) << screen;
  EXPECT_NE(screen.find("$10.00"), std::string::npos) << screen;
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("3. Dividend Reports")) << t.last();  // the menu, as it was left

  // The listing in date order, written to REPORT.RPT.
  t.Keys("o 3");
  ASSERT_TRUE(t.WaitFor("[DIVIDEND REPORT MENU]")) << t.last();
  t.Keys("Down Enter");
  ASSERT_TRUE(t.WaitFor("(entire file)")) << t.last();
  t.Keys("Down Down Enter");
  ASSERT_TRUE(t.WaitFor("Hit ENTER for DATE.")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("CHOOSE YOUR OWN REPORT TITLE")) << t.last();
  // No title is typed, and the report then carries the heading expected below.
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("3. Dividend Reports")) << t.last();
  t.Keys("q 1");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  // The shell prints EXIT= only once the program has ended, so the report is read after its last
  // write.
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();

  const auto bytes = testing_support::ReadBytes("REPORT.RPT");
  const std::string report(bytes.begin(), bytes.end());
  // The whole file is compared byte for byte: CRLF line ends, an empty first line, and no line end
  // after the closing 80 underscores. The last column is a running sum in date order: 10, then 10
  // + 5 = 15, then 15 + 2.5 = 17.50.
  EXPECT_EQ(report,
            "\r\n"
            "             CASH DIVIDENDS RECEIVED FROM 01/02/1900 TO 11/08/2072\r\n"
            "\r\n"
            "       COMPANY                 DATE              AMOUNT          CUMULATIVE\r\n"
            "\r\n"
            " ACME WIDGETS                03/15/2020          $10.00              $10.00\r\n"
            " ZENITH RADIO                06/01/2020           $5.00              $15.00\r\n"
            " ACME WIDGETS                09/15/2020           $2.50              $17.50\r\n"
            "                                             ----------\r\n"
            "              TOTAL                              $17.50\r\n" +
                std::string(80, '_'));
}

// A report menu item chosen by its number; the totals by company and
// category end with the separator on a line of its own.
TEST_F(DividendsEndToEnd, ADigitChoosesAReportAndTheSeparatorHasItsOwnLine) {
  if (!e2e::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  std::vector<uint8_t> stocks;
  WriteSecurity(stocks, "ACME WIDGETS", "ACME", {Dividend(3, 15, 2020, 10, 'M')});
  testing_support::WriteBytes("TAVREL.DAT", stocks);

  e2e::Tmux t(dir().string(), "", "TAVREL_TODAY=12-24-2026");
  ASSERT_TRUE(t.WaitFor("ORLENBY SOFTWARE PRESENTS")) << t.last();
  t.Keys("Space Space");
  ASSERT_TRUE(t.WaitFor("Display a Main Stock File")) << t.last();
  t.Keys("o 3");
  ASSERT_TRUE(t.WaitFor("[DIVIDEND REPORT MENU]")) << t.last();
  // The digit opens the report by itself, with no Enter after it.
  t.Keys("4");  // Total Dividends by Company and Category, with the bar on item 1
  ASSERT_TRUE(t.WaitFor("(entire file)")) << t.last();
  t.Keys("Down Down Enter");
  ASSERT_TRUE(t.WaitFor("CHOOSE YOUR OWN REPORT TITLE")) << t.last();
  t.Keys("Enter");
  ASSERT_TRUE(t.WaitFor("3. Dividend Reports")) << t.last();
  t.Keys("q 1");
  ASSERT_TRUE(t.WaitFor("HIT ANY KEY TO QUIT")) << t.last();
  t.Keys("Space");
  ASSERT_TRUE(t.WaitFor("EXIT=0")) << t.last();

  const auto bytes = testing_support::ReadBytes("REPORT.RPT");
  const std::string report(bytes.begin(), bytes.end());
  const std::string totals = "    TOTALS                           $10.00";
  // This has to stop the test on failure, because substr below throws when it is given npos.
  ASSERT_NE(report.find(totals), std::string::npos) << report;
  const std::string tail = report.substr(report.find(totals));
  // Compares everything from the end of the totals line to the end of the file, so an extra blank
  // line or anything after the separator fails too.
  EXPECT_EQ(tail.substr(tail.find("\r\n")), "\r\n" + std::string(80, '_')) << report;
}

}  // namespace
