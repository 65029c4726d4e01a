// The dividend check: one table of a year's payments (a day late, another
// amount, missing, due, a surplus dividend, a sale between two payments, a
// monthly payer on the 31st), the securities without a schedule or with one
// the expected-dividend report refuses, the totals, and the CSV read back.
#include "reports/dividend_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/csv.h"

namespace reports {
namespace {

using store::LogRecord;
using store::PackedDate;
using store::StockRecord;

// Takes month, day, year, the order in which the report prints dates, and reorders them for Pack,
// which wants the year first.
PackedDate D(int month, int day, int year) {
  return PackedDate::Pack(year, month, day);
}

// Sets no amount. The share counts of these records are what the check adds up to find the shares
// held on each payment date.
LogRecord Holding(int type, PackedDate date, double shares) {
  LogRecord l;
  l.type = int16_t(type);
  l.date = date;
  l.shares = shares;
  return l;
}

LogRecord Dividend(PackedDate date, double amount) {
  LogRecord l;
  l.type = store::kCashDividend;
  l.date = date;
  l.profit_or_dividend = amount;
  return l;
}

// The rate is for a whole year and the date has no year, so one payment is rate / number a share:
// 2.00 / 4 = 0.50. shares_now is stored apart from the log and has to agree with it: QTR buys 100,
// sells 40 and owns 60.
StockRecord Payer(const std::string& name, const std::string& symbol, float rate, int number,
                  const std::string& date, double shares_now) {
  StockRecord s;
  s.company_name.Set(name);
  s.symbol.Set(symbol);
  s.dividend_rate = rate;
  s.dividends_per_year = int16_t(number);
  s.dividend_date.Set(date);
  s.shares_owned = shares_now;
  return s;
}

// SetUp runs before each TEST_F, so every test reads a newly filled check. StartDividendCheck
// comes first, as it fixes the year and the date that the CheckSecurity calls work against.
class DividendCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second date splits unpaid payments: those before 11/20 are MISSING (09/15, 10/31), those
    // after it DUE (11/30, 12/15).
    StartDividendCheck(c, 2025, "11-20-2025");
    // Quarterly, 2.00 a share a year: 0.50 a share on 03/15, 06/15, 09/15, 12/15.
    CheckSecurity(
        c, Payer("QUARTERLY CO", "QTR", 2.0f, 4, "09/15", 60),
        {Holding(store::kBuy, D(1, 2, 2020), 100), Dividend(D(3, 16, 2025), 50),  // a day late
         Holding(store::kSell, D(4, 1, 2025), 40),
         Dividend(D(6, 14, 2025), 35),  // 30.00 expected for 60 shares
         Dividend(D(7, 20, 2025), 1),   // outside every window
         Dividend(D(12, 20, 2024), 50)});
    // Monthly on the 31st, 1.20 a year: 0.10 a share, on each month's last day.
    CheckSecurity(c, Payer("MONTHLY CO", "MON", 1.2f, 12, "01/31", 10),
                  {Holding(store::kBuy, D(5, 5, 2010), 10), Dividend(D(2, 27, 2025), 1)});
    // No rate, frequency or date: nothing can be expected, but the 5.00 of 2025 still counts as
    // received. The 7.00 of 2024 does not.
    CheckSecurity(c, Payer("NO SCHEDULE CO", "NOS", 0, 0, "", 5),
                  {Dividend(D(4, 4, 2025), 5), Dividend(D(4, 4, 2024), 7)});
    // A rate without a frequency or a date is contradictory, unlike the entirely empty schedule
    // above.
    CheckSecurity(c, Payer("INCONSISTENT CO", "INC", 1, 0, "", 5),
                  {Holding(store::kBuy, D(1, 1, 2021), 5)});
    // The schedule is complete, but five payments a year is not a supported frequency.
    CheckSecurity(c, Payer("FIVE A YEAR CO", "FIV", 1, 5, "01/01", 5),
                  {Holding(store::kBuy, D(1, 1, 2021), 5)});
    // Scheduled, but sold before the year and paid nothing in it: not listed.
    CheckSecurity(c, Payer("GONE CO", "GON", 1, 4, "03/01", 0),
                  {Holding(store::kBuy, D(1, 1, 2021), 5), Holding(store::kSell, D(1, 1, 2022), 5),
                   Dividend(D(3, 1, 2021), 1.25)});
  }
  DividendCheck c;
};

TEST_F(DividendCheckTest, EveryKindOfLine) {
  const std::string text = DividendCheckText(c);
  // The sale on 04/01 lowers the later payments from 100 to 60 shares. 07/20 is only 35 days after
  // 06/15, within the 45 of a quarterly payer, but 06/14 has taken that payment and 09/15 is 57
  // days away, so it is EXTRA.
  const std::string quarterly = R"(QUARTERLY CO (QTR): RATE 2.0000, 4 A YEAR FROM 09/15
  EXPECTED        SHARES     AMOUNT  RECEIVED       AMOUNT
  03/15/2025    100.0000      50.00  03/16/2025      50.00  RECEIVED
  06/15/2025     60.0000      30.00  06/14/2025      35.00  DIFFERENT
                                     07/20/2025       1.00  EXTRA
  09/15/2025     60.0000      30.00                         MISSING
  12/15/2025     60.0000      30.00                         DUE
)";
  EXPECT_NE(text.find(quarterly), std::string::npos) << text;
  // Day 31 is cut to the length of each month, and the dividend of 02/27 matches the payment of
  // 02/28.
  EXPECT_NE(text.find("  01/31/2025     10.0000       1.00                         MISSING\n"
                      "  02/28/2025     10.0000       1.00  02/27/2025       1.00  RECEIVED\n"
                      "  03/31/2025     10.0000       1.00                         MISSING\n"
                      "  04/30/2025     10.0000       1.00                         MISSING\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  10/31/2025     10.0000       1.00                         MISSING\n"
                      "  11/30/2025     10.0000       1.00                         DUE\n"
                      "  12/31/2025     10.0000       1.00                         DUE\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("NO SCHEDULE CO (NOS): no schedule\n"
                      "  RECEIVED IN THE YEAR                                5.00  1 DIVIDEND\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("INCONSISTENT CO (INC): inconsistent dividend data\n"), std::string::npos);
  EXPECT_NE(text.find("FIVE A YEAR CO (FIV): unsupported frequency: 5 a year\n"),
            std::string::npos);
  EXPECT_EQ(text.find("GONE CO"), std::string::npos);
  // Every line ended by a newline must fit in 80 columns; the newline itself is not counted.
  for (size_t from = 0, at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
    EXPECT_LE(at - from, 80u) << text.substr(from, at - from);
  }

  // The totals must reconcile: expected 152 = 51 received as expected + 30 different + 39 missing
  // + 32 due. Received 92 = 51 + 35 different + 1 extra + 5 without a schedule.
  const CheckTotals& t = c.totals;
  EXPECT_DOUBLE_EQ(t.expected, 50 + 30 * 3 + 12 * 1.0);
  EXPECT_DOUBLE_EQ(t.received, 50 + 35 + 1 + 1 + 5);  // every dividend of 2025
  EXPECT_DOUBLE_EQ(t.missing, 30 + 9 * 1.0);
  // One quarterly payment and nine monthly ones: January and March to October.
  EXPECT_EQ(t.missing_count, 10);
  EXPECT_DOUBLE_EQ(t.different_expected, 30);
  EXPECT_DOUBLE_EQ(t.different_received, 35);
  EXPECT_DOUBLE_EQ(t.due, 30 + 2 * 1.0);
  // Only QTR's 07/20 dividend; the 5.00 of NOS, which has no schedule to be outside of, is not an
  // extra.
  EXPECT_DOUBLE_EQ(t.extra, 1);
  EXPECT_NE(text.find("MISSING                                     $39.00  10 PAYMENTS\n"),
            std::string::npos)
      << text;
}

TEST_F(DividendCheckTest, CsvReadsBack) {
  const testing_support::CsvRows rows = testing_support::ParseCsv(DividendCheckCsv(c));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"symbol", "company", "status", "expected_date", "shares",
                                      "expected_amount", "received_date", "received_amount"}));
  // Row 1 is the payment of 03/15. The CSV writes ISO dates and shares without trailing zeros,
  // unlike the text report.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"QTR", "QUARTERLY CO", "DIFFERENT", "2025-06-15",
                                               "60", "30.00", "2025-06-14", "35.00"}));
  // An extra dividend answers no payment, so its expected cells stay empty, but the row keeps all
  // its columns.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"QTR", "QUARTERLY CO", "EXTRA", "", "", "",
                                               "2025-07-20", "1.00"}));
  // Both flags start false, so a row that is absent fails the test just as a wrong amount does.
  bool no_schedule = false, missing_total = false;
  for (const auto& r : rows) {
    // Stops the test before r[7] is read from a short row; the total rows need eight cells too.
    ASSERT_EQ(r.size(), 8u);
    if (r[0] == "NOS") no_schedule = r[2] == "no schedule" && r[7] == "5.00";
    if (r[2] == "TOTAL MISSING") missing_total = r[5] == "39.00";
  }
  EXPECT_TRUE(no_schedule);
  EXPECT_TRUE(missing_total);
}

TEST(DividendCheck, WindowsAndTheLeapYear) {
  // The values agree with half the days between payments, rounded down: 365 / 8 gives 45, 365 / 24
  // gives 15.
  EXPECT_EQ(MatchingWindow(4), 45);
  EXPECT_EQ(MatchingWindow(12), 15);
  EXPECT_EQ(MatchingWindow(1), 182);
  EXPECT_EQ(MatchingWindow(52), 3);

  // A monthly payer on the 31st pays on 02/29 in a leap year; a dividend
  // 21 days before a monthly payment is outside its window.
  DividendCheck c;
  StartDividendCheck(c, 2024, "12-31-2024");
  CheckSecurity(c, Payer("LEAP CO", "LEAP", 12, 12, "01/31", 1),
                {Holding(store::kBuy, D(1, 1, 2024), 1), Dividend(D(1, 10, 2024), 1)});
  ASSERT_EQ(c.securities.size(), 1u);
  const std::vector<CheckLine>& lines = c.securities[0].lines;
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0].status, PaymentStatus::kExtra);
  EXPECT_EQ(lines[2].expected_month, 2);
  EXPECT_EQ(lines[2].expected_day, 29);
  EXPECT_EQ(lines[2].status, PaymentStatus::kMissing);
}

}  // namespace
}  // namespace reports
