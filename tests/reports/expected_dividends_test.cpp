// The expected-dividend schedules (monthly cycles with the last-day rule and
// month ends, semi-monthly, weekly and biweekly), damaged dividend fields,
// the date sort against the exchange sort it replaces, and the printed
// report with its messages.
#include "reports/expected_dividends.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/format.h"
#include "dialogs/report_output.h"
#include "reports/dividend_reports.h"
#include "reports/printout_support.h"
#include "support/program_fixture.h"

namespace reports {
namespace {

using testing_support::Char;
using testing_support::kKeyDown;
using testing_support::kKeyEnter;
using testing_support::kKeyEsc;

std::array<int, 13> Days(bool leap) {
  return {0, 31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
}

store::StockRecord Payer(const std::string& date, int number, float rate = 1, double shares = 100) {
  store::StockRecord s;
  s.company_name.Set("PAYER");
  s.dividend_date.Set(date);
  s.dividends_per_year = int16_t(number);
  s.dividend_rate = rate;
  s.shares_owned = shares;
  return s;
}

struct Schedule {
  ScheduleOutcome outcome;
  bool reduced = false;
  std::vector<std::string> dates;
  std::vector<ExpectedDividendEntry> table;
};

Schedule Scheduled(const store::StockRecord& s, bool leap) {
  Schedule r;
  r.outcome = ScheduleDividends(s, Days(leap), r.table, r.reduced);
  for (const ExpectedDividendEntry& e : r.table) r.dates.push_back(e.date.Str());
  return r;
}

std::string Join(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Each month's day d, from January (the day cut to the month's length).
std::string EveryMonth(const std::array<int, 13>& days, int d, bool last_day = false) {
  std::vector<std::string> v;
  for (int m = 1; m <= 12; ++m) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d/%02d", m, last_day ? days[m] : std::min(d, days[m]));
    v.push_back(buf);
  }
  return Join(v);
}

TEST(ExpectedDividendSchedule, SchedulesOfEachFrequency) {
  const auto plain = Days(false);
  const auto leap = Days(true);
  struct Case {
    const char* date;
    int number;
    bool leap;
    std::string expected;
    bool reduced = false;
  } cases[] = {
      {"08/15", 4, false, "02/15 05/15 08/15 11/15"},
      {"12/31", 1, false, "12/31"},
      {"03/10", 2, false, "03/10 09/10"},
      {"07/04", 3, false, "03/04 07/04 11/04"},
      {"05/01", 6, false, "01/01 03/01 05/01 07/01 09/01 11/01"},
      {"01/31", 12, false, EveryMonth(plain, 0, true)},
      {"01/31", 12, true, EveryMonth(leap, 0, true)},
      {"01/15", 12, false, EveryMonth(plain, 15)},
      {"02/28", 4, false, "02/28 05/31 08/31 11/30"},  // the last day of February
      {"02/28", 4, true, "02/28 05/28 08/28 11/28"},   // not the last day in a leap year
      {"02/29", 4, false, "02/28 05/28 08/28 11/28", true},
      {"04/31", 1, false, "04/30", true},
      // Month ends: a day the month lacks is paid on its last day.
      {"11/30", 4, false, "02/28 05/31 08/31 11/30"},
      {"05/31", 4, true, "02/29 05/31 08/31 11/30"},
      {"01/30", 12, false, EveryMonth(plain, 30)},
      {"01/29", 12, false, EveryMonth(plain, 29)},
      {"01/29", 12, true, EveryMonth(leap, 29)},
      {"04/30", 12, false,
       "01/30 02/28 03/31 04/30 05/31 06/30 07/31 08/31 09/30 10/31 11/30 12/31"},
      {"08/31", 2, false, "02/28 08/31"},
      // Semi-monthly: the given day and the day 15 apart, in every month.
      {"03/20", 24, false,
       "01/05 01/20 02/05 02/20 03/05 03/20 04/05 04/20 05/05 05/20 06/05 06/20 07/05 07/20 "
       "08/05 08/20 09/05 09/20 10/05 10/20 11/05 11/20 12/05 12/20"},
      {"01/31", 24, false,
       "01/16 01/31 02/16 02/28 03/16 03/31 04/16 04/30 05/16 05/31 06/16 06/30 07/16 07/31 "
       "08/16 08/31 09/16 09/30 10/16 10/31 11/16 11/30 12/16 12/31"},
      {"06/15", 24, true,
       "01/15 01/30 02/15 02/29 03/15 03/30 04/15 04/30 05/15 05/30 06/15 06/30 07/15 07/30 "
       "08/15 08/30 09/15 09/30 10/15 10/30 11/15 11/30 12/15 12/30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " x" + std::to_string(c.number) + (c.leap ? " leap" : ""));
    const Schedule r = Scheduled(Payer(c.date, c.number), c.leap);
    EXPECT_EQ(r.outcome, ScheduleOutcome::kScheduled);
    EXPECT_EQ(r.reduced, c.reduced);
    EXPECT_EQ(Join(r.dates), c.expected);
  }
}

TEST(ExpectedDividendSchedule, WeeklyAndBiweeklyWalkBackToJanuary) {
  struct Case {
    const char* date;
    int number;
    bool leap;
    const char* first;
    const char* last;
  } cases[] = {
      {"03/15", 52, false, "01/04", "12/27"},
      {"03/15", 52, true, "01/05", "12/27"},  // the walk crosses a 29-day February
      {"01/07", 52, false, "01/07", "12/30"},
      {"12/31", 52, false, "01/01", "12/24"},
      {"01/14", 26, false, "01/14", "12/30"},
      {"12/31", 26, true, "01/02", "12/17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " x" + std::to_string(c.number));
    const Schedule r = Scheduled(Payer(c.date, c.number), c.leap);
    ASSERT_EQ(r.dates.size(), size_t(c.number));
    EXPECT_EQ(r.dates.front(), c.first);
    EXPECT_EQ(r.dates.back(), c.last);
  }
  // Every 7 days in between, across the month ends.
  const Schedule r = Scheduled(Payer("03/15", 52), false);
  EXPECT_EQ(Join({r.dates[3], r.dates[4], r.dates[7], r.dates[8]}), "01/25 02/01 02/22 03/01");
}

// Every date of every month of both years with every supported frequency:
// each payment is a real day of the year, the count is the frequency, and a
// security's payments come in calendar order.
TEST(ExpectedDividendSchedule, EveryScheduleStaysInsideTheYear) {
  for (bool leap : {false, true}) {
    const auto days = Days(leap);
    for (int number : {1, 2, 3, 4, 6, 12, 24, 26, 52}) {
      for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
          char date[8];
          std::snprintf(date, sizeof date, "%02d/%02d", month, day);
          SCOPED_TRACE(std::string(date) + " x" + std::to_string(number));
          const Schedule r = Scheduled(Payer(date, number), leap);
          ASSERT_EQ(r.outcome, ScheduleOutcome::kScheduled);
          EXPECT_EQ(r.reduced, day > days[month]);
          ASSERT_EQ(r.dates.size(), size_t(number));
          for (size_t k = 0; k < r.dates.size(); ++k) {
            const int m = std::stoi(r.dates[k].substr(0, 2));
            const int d = std::stoi(r.dates[k].substr(3, 2));
            ASSERT_TRUE(m >= 1 && m <= 12 && d >= 1 && d <= days[m]) << r.dates[k];
            if (k > 0) {
              ASSERT_LT(r.dates[k - 1], r.dates[k]);
            }
          }
        }
      }
    }
  }
}

TEST(ExpectedDividendSchedule, AmountIsRateOverNumberTimesShares) {
  const Schedule r = Scheduled(Payer("03/31", 4, 0.50f, 100), false);
  ASSERT_EQ(r.table.size(), 4u);
  for (const ExpectedDividendEntry& e : r.table) EXPECT_EQ(e.amount, 12.5f);
  EXPECT_EQ(r.table[0].company.Str(), "PAYER" + std::string(20, ' '));

  // The quotient is not rounded to single precision on the way: 3.30 / 12
  // x 997 is 274.17499..., a cent less than with the quotient rounded first.
  const Schedule monthly = Scheduled(Payer("01/15", 12, 3.30f, 997), false);
  ASSERT_EQ(monthly.table.size(), 12u);
  EXPECT_EQ(monthly.table[0].amount, float(double(3.30f) / 12 * 997));
  EXPECT_EQ(console::FormatNumber("$$#,###.##", monthly.table[0].amount), "$274.17");
}

// Damaged or partial dividend fields reach a message or are passed over;
// none makes a payment outside the year.
TEST(ExpectedDividendSchedule, DamagedAndPartialFields) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    store::StockRecord s;
    ScheduleOutcome outcome;
  } cases[] = {
      {"no shares", Payer("03/15", 4, 1, 0), ScheduleOutcome::kNotScheduled},
      {"shares NaN", Payer("03/15", 4, 1, std::nan("")), ScheduleOutcome::kNotScheduled},
      {"short sold", Payer("03/15", 4, 1, -10), ScheduleOutcome::kNotScheduled},
      {"all three empty", Payer("     ", 0, 0), ScheduleOutcome::kNotScheduled},
      {"a rate, number 0", Payer("     ", 0, 1), ScheduleOutcome::kInconsistent},
      {"rate NaN", Payer("03/15", 4, nan), ScheduleOutcome::kInconsistent},
      {"number -3", Payer("03/15", -3), ScheduleOutcome::kInconsistent},
      {"no date", Payer("", 4), ScheduleOutcome::kInconsistent},
      {"ab/cd", Payer("ab/cd", 4), ScheduleOutcome::kInconsistent},
      {"13/45", Payer("13/45", 4), ScheduleOutcome::kInconsistent},
      {"empty month", Payer("/15", 4), ScheduleOutcome::kInconsistent},
      {"no day", Payer("03", 4), ScheduleOutcome::kInconsistent},
      {"day 0", Payer("03/00", 52), ScheduleOutcome::kInconsistent},
      {"negative month", Payer("-1/15", 12), ScheduleOutcome::kInconsistent},
      {"huge day", Payer("1/999", 52), ScheduleOutcome::kScheduled},  // reduced to 01/31
      {"blanks inside", Payer(" 3/ 5", 4), ScheduleOutcome::kScheduled},
      {"frequency 5", Payer("03/15", 5), ScheduleOutcome::kUnsupportedFrequency},
      {"frequency 32767", Payer("03/15", 32767), ScheduleOutcome::kUnsupportedFrequency},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Schedule r = Scheduled(c.s, false);
    EXPECT_EQ(r.outcome, c.outcome);
    if (c.outcome != ScheduleOutcome::kScheduled) {
      EXPECT_TRUE(r.table.empty());
    }
  }
  EXPECT_EQ(Join(Scheduled(Payer(" 3/ 5", 4), false).dates), "03/05 06/05 09/05 12/05");
  const Schedule huge = Scheduled(Payer("1/999", 52), false);
  EXPECT_TRUE(huge.reduced);
  EXPECT_EQ(huge.dates.back(), "12/26");  // 01/31 walked back to 01/03
  // The non-existent date and the unsupported frequency can meet.
  const Schedule both = Scheduled(Payer("02/30", 5), false);
  EXPECT_TRUE(both.reduced);
  EXPECT_EQ(both.outcome, ScheduleOutcome::kUnsupportedFrequency);
}

// The reference exchange sort of the payments, which the fast sort is proved
// against: neighbours exchanged
// only when the first date is strictly greater, each pass ending at the
// previous pass's last exchange.
void ReferenceExchangeSort(std::vector<ExpectedDividendEntry>& t) {
  size_t limit = t.size();
  for (;;) {
    size_t last = 0;
    for (size_t i = 0; i + 1 < limit; ++i) {
      if (t[i].date.View() > t[i + 1].date.View()) {
        std::swap(t[i], t[i + 1]);
        last = i + 1;
      }
    }
    if (last == 0) break;
    limit = last;
  }
}

TEST(ExpectedDividendSort, SameOrderAsTheExchangeSort) {
  std::mt19937 rng(12);
  for (int round = 0; round < 300; ++round) {
    const int n = int(rng() % 200);
    const int dates = 1 + int(rng() % 40);  // few dates: many ties
    std::vector<ExpectedDividendEntry> t(static_cast<size_t>(n));
    // In a round in ten, texts a schedule never writes as well (the order
    // is then the text's own, byte by byte).
    const bool odd = round % 10 == 9;
    const char* const kOdd[] = {"     ",
                                "1/5  ",
                                "AB/CD",
                                "99/99",
                                "00/00",
                                "01/1 ",
                                "\xff"
                                "1/01"};
    for (int i = 0; i < n; ++i) {
      char d[8];
      const int k = int(rng() % unsigned(dates));
      std::snprintf(d, sizeof d, "%02d/%02d", 1 + k % 12, 1 + k / 12);
      t[size_t(i)].date.Set(odd && rng() % 3 == 0 ? kOdd[rng() % 7] : d);
      t[size_t(i)].company.Set("C" + std::to_string(i));  // the collection place
    }
    std::vector<ExpectedDividendEntry> expected = t;
    ReferenceExchangeSort(expected);
    SortByPaymentDate(t);
    for (int i = 0; i < n; ++i) {
      ASSERT_EQ(t[size_t(i)].date, expected[size_t(i)].date) << "round " << round;
      ASSERT_EQ(t[size_t(i)].company, expected[size_t(i)].company) << "round " << round;
    }
  }
}

// Dates not in the form a schedule writes sort as their text, byte by byte,
// and equal ones keep their places: odd ones with their slash in place too.
TEST(ExpectedDividendSort, OddDatesInTheOrderOfTheirText) {
  struct Case {
    std::vector<std::string> texts;
    std::vector<std::string> sorted;  // text and place in the table
  } cases[] = {
      {{"01/1 ", "12/31", "01/01", "AB/CD", "01/01"},
       {"01/01 2", "01/01 4", "01/1  0", "12/31 1", "AB/CD 3"}},
      {{"01/1 ", "12/31", "     ", "01/01",
        "\xff"
        "1/01"},
       {"      2", "01/01 3", "01/1  0", "12/31 1",
        "\xff"
        "1/01 4"}},
  };
  for (const Case& c : cases) {
    std::vector<ExpectedDividendEntry> t;
    for (size_t i = 0; i < c.texts.size(); ++i) {
      ExpectedDividendEntry e;
      e.date.Set(c.texts[i]);
      e.company.Set(std::to_string(i));
      t.push_back(e);
    }
    SortByPaymentDate(t);
    std::vector<std::string> order;
    for (const ExpectedDividendEntry& e : t)
      order.push_back(e.date.Str() + " " + std::string(e.company.Trimmed()));
    EXPECT_EQ(order, c.sorted);
  }
}

class ExpectedDividendReportTest : public testing_support::ProgramTest {
 protected:
  void TearDown() override {
    CloseReportChannel(p->report);
    ProgramTest::TearDown();
  }
  void AddPayer(const std::string& name, const std::string& date, int number, float rate,
                double shares) {
    store::StockRecord s = Payer(date, number, rate, shares);
    s.company_name.Set(name);
    AddStock(s);
  }
  std::string Report() {
    CloseReportChannel(p->report);
    const auto bytes = FileBytes("REPORT.RPT");
    std::string out;
    for (uint8_t b : bytes) {
      if (b != '\r') out += char(b);
    }
    return out;
  }
  // Whether some key wait showed text at (row, col).
  bool Shown(int row, int col, const std::string& text) const {
    for (const host::ScreenImage& w : waits) {
      if (At(w, row, col, int(text.size())) == text) return true;
    }
    return false;
  }
};

TEST_F(ExpectedDividendReportTest, DateOrderWithMonthSubtotals) {
  AddPayer("ALPHA CORP", "08/15", 4, 0.50f, 100);  // 12.50 a quarter
  AddPayer("BETA INC", "02/15", 2, 1.00f, 10);     // 5.00 twice
  AddPayer("NOT OWNED", "01/01", 12, 1.00f, 0);
  // Menu item 5, date order, a non-leap year, the title as proposed.
  Push({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnter, Char('n'), kKeyEnter});
  DividendReports(*p);
  EXPECT_EQ(Report(), R"(
                    EXPECTED CASH DIVIDENDS LISTED BY DATE

    DATE           COMPANY                           AMOUNT      CUMULATIVE

    02/15          ALPHA CORP                        $12.50
    02/15          BETA INC                           $5.00          $17.50

    05/15          ALPHA CORP                        $12.50          $12.50

    08/15          ALPHA CORP                        $12.50
    08/15          BETA INC                           $5.00          $17.50

    11/15          ALPHA CORP                        $12.50          $12.50

                                                                     $60.00
)" + std::string(80, '_'));
  EXPECT_EQ(fake.starved_waits, 0);
}

// The printed pages: 53 payments under the title and headings, 53 on each
// later page below an empty line, the eject and "PAGE n" and an empty line.
TEST_F(ExpectedDividendReportTest, PrinterPagesOfALongYear) {
  constexpr int kPayers = 120;
  for (int i = 1; i <= kPayers; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "PAYER %03d", i);
    AddPayer(name, "01/15", 1, 1.00f, 1);
  }
  setenv("TAVREL_LPT1", (dir() / "LPT1.PRN").c_str(), 1);
  UsePrinter(p->report, PrinterChoice::kIbm);
  OpenPrinterChannel(p->report);
  Push({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnter, Char('n'), kKeyEnter});
  DividendReports(*p);
  CloseReportChannel(p->report);
  unsetenv("TAVREL_LPT1");
  const auto bytes = FileBytes("LPT1.PRN");
  const std::string out(bytes.begin(), bytes.end());

  const std::string headings =
      "    DATE           COMPANY                           AMOUNT      CUMULATIVE\r\n\r\n";
  const std::string title = "\x12\r\n" + std::string(20, ' ') +
                            "EXPECTED CASH DIVIDENDS LISTED BY DATE\r\n\r\n" + headings;
  ASSERT_EQ(out.compare(0, title.size(), title), 0) << out.substr(0, 300);
  // Every later page, as the eject begins it; the last piece ends the report.
  std::vector<std::string> pages;
  for (size_t from = 0;;) {
    const size_t eject = out.find('\f', from);
    pages.push_back(out.substr(from, eject == std::string::npos ? eject : eject - from));
    if (eject == std::string::npos) break;
    from = eject + 1;
  }
  ASSERT_EQ(pages.size(), 4u) << out;
  EXPECT_EQ(pages.back(), "");
  const int expected_payments[] = {53, 53, kPayers - 106};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(testing_support::Count(pages[k], "PAYER "), expected_payments[k]) << "page " << k + 1;
    if (k == 0) continue;
    const std::string top =
        "\r\n" + std::string(36, ' ') + "PAGE " + std::to_string(k + 1) + "\r\n\r\n" + headings;
    EXPECT_EQ(pages[k].compare(0, top.size(), top), 0) << pages[k].substr(0, 200);
    // The page before ends with its last payment's line, ended by the break.
    EXPECT_EQ(pages[k - 1].substr(pages[k - 1].size() - 7), "$1.00\r\n") << "page " << k;
  }
}

TEST_F(ExpectedDividendReportTest, CompanyOrderAndMessagesForBadData) {
  AddPayer("ALPHA CORP", "11/30", 4, 1.00f, 4);
  AddPayer("CONFUSED", "03/15", 5, 1.00f, 10);
  AddPayer("HALF DONE", "03/15", 0, 1.00f, 10);
  AddPayer("LEAP DAY", "02/29", 1, 2.00f, 1);
  // Company order; three messages, each answered with a key.
  Push({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, Char('C'), Char('N'), kKeyEnter,
        Char(' '), kKeyEsc, Char(' ')});
  DividendReports(*p);
  EXPECT_TRUE(Shown(11, 20, "CONFUSED"));
  EXPECT_TRUE(Shown(11, 49, " 5"));
  EXPECT_TRUE(Shown(7, 16, "There is an inconsistency here.  This stock is"));
  EXPECT_TRUE(Shown(18, 39, " 0"));
  EXPECT_TRUE(Shown(15, 40, "02/29"));
  EXPECT_TRUE(Shown(9, 15, "assuming that you meant the last day of the month."));
  EXPECT_EQ(Report(), R"(
                   EXPECTED CASH DIVIDENDS LISTED BY COMPANY

    COMPANY                            DATE          AMOUNT      CUMULATIVE

    ALPHA CORP                         02/28          $1.00
    ALPHA CORP                         05/31          $1.00
    ALPHA CORP                         08/31          $1.00
    ALPHA CORP                         11/30          $1.00           $4.00

    LEAP DAY                           02/28          $2.00           $2.00

                                                                      $6.00
)" + std::string(80, '_'));
  EXPECT_EQ(fake.starved_waits, 0);
}

TEST_F(ExpectedDividendReportTest, NoPayerGivesAZeroTotalAndEscapeWritesNothing) {
  AddPayer("NOT OWNED", "01/01", 12, 1.00f, 0);
  Push({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnter, Char('Y'), kKeyEnter});
  DividendReports(*p);
  EXPECT_EQ(p->tables.days_per_month[2], 29);
  EXPECT_EQ(Report(), R"(
                    EXPECTED CASH DIVIDENDS LISTED BY DATE

    DATE           COMPANY                           AMOUNT      CUMULATIVE

                                                                      $0.00
)" + std::string(80, '_'));
  // ESCAPE at the leap-year question: no title, no output.
  std::remove("REPORT.RPT");
  p->report.report_file_open = false;
  Push({kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyEnter, kKeyEnter, kKeyEsc});
  DividendReports(*p);
  EXPECT_FALSE(std::filesystem::exists("REPORT.RPT"));
  EXPECT_EQ(fake.starved_waits, 0);
}

}  // namespace
}  // namespace reports
