// The expected-dividend report: the cash dividends that the securities now
// owned should pay in one generic calendar year, built from each main
// record's dividend rate, number per year and dividend date, in date or
// company order with month or company subtotals. Invariant: every payment
// date exists in its month and lies in the year (January to December); no
// value of the three dividend fields can make a schedule loop, run past
// December or index outside the days-per-month table.
#pragma once

#include <array>
#include <vector>

#include "store/records.h"

struct Program;

namespace reports {

enum class DividendOrder { kDate, kCompany };

// One expected payment.
struct ExpectedDividendEntry {
  store::Text<5> date;  // "MM/DD", zero-filled
  float amount = 0;
  store::Text<25> company;
};

// What scheduling one security came to.
enum class ScheduleOutcome {
  kScheduled,             // payments made
  kNotScheduled,          // not owned, or no dividend data at all: silently nothing
  kInconsistent,          // some dividend data missing (or a date with no month or day)
  kUnsupportedFrequency,  // not 1, 2, 3, 4, 6, 12, 24, 26 or 52 a year: nothing
};

// One payment of a schedule: a day of the generic year.
struct PaymentDay {
  int month = 0;  // 1..12
  int day = 0;    // 1..the length of the month
};

// The payment days of one security's dividend data (rate, number a year,
// dividend date) in the generic year whose month lengths are days[1..12],
// in calendar order, whatever it owns; the outcome as for ScheduleDividends,
// kNotScheduled meaning no dividend data at all.
ScheduleOutcome SchedulePaymentDays(const store::StockRecord& s, const std::array<int, 13>& days,
                                    std::vector<PaymentDay>& out, bool& day_reduced);

// What one payment of the security's schedule brings for that many shares:
// rate / number x shares in double, stored in single precision.
float PaymentAmount(const store::StockRecord& s, double shares);

// Appends the payments of one security to table (days[1..12]: the month
// lengths of the generic year) and says what happened. day_reduced is set
// when the given day is one its month lacks (02/30): the schedule is then
// made from that month's last day.
ScheduleOutcome ScheduleDividends(const store::StockRecord& s, const std::array<int, 13>& days,
                                  std::vector<ExpectedDividendEntry>& table, bool& day_reduced);

// Ascending by date text; payments of one date keep their order.
void SortByPaymentDate(std::vector<ExpectedDividendEntry>& table);

// The report: the leap-year question, the title, the schedule of every
// security, the sort (date order) and the listing with subtotals.
void ExpectedDividendReport(Program& p, DividendOrder order);

}  // namespace reports
