// The dividend check of one calendar year: for every security with a
// dividend schedule, the payments the expected-dividend report schedules in
// that year (its frequencies and month ends, February of that year), each for
// the shares held when its day begins, matched against the cash dividends
// received in the year. Invariant: a received dividend is taken by at most
// one expected payment, and only within half a payment interval of it; every
// received dividend of a listed security appears exactly once, taken or
// EXTRA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace reports {

enum class PaymentStatus { kReceived, kDifferent, kMissing, kDue, kExtra };

// The word a line of the check shows for its status.
const char* StatusWord(PaymentStatus s);

// Half the interval between two payments, in days, of a security paying
// `per_year` times a year (a quarterly payer 45, a monthly one 15).
int MatchingWindow(int per_year);

// One line of a security: an expected payment with what it took, or a
// received dividend no expected payment took (EXTRA).
struct CheckLine {
  PaymentStatus status = PaymentStatus::kDue;
  bool has_expected = false;
  int expected_month = 0, expected_day = 0;
  double shares = 0;   // held when the payment's day begins
  float expected = 0;  // rate / number x shares, as the expected-dividend report
  bool has_received = false;
  store::PackedDate received_date;
  double received = 0;
};

enum class CheckKind { kScheduled, kNoSchedule, kInconsistent, kUnsupportedFrequency };

struct CheckedSecurity {
  store::Text<25> company;
  store::Text<8> symbol;
  CheckKind kind = CheckKind::kScheduled;
  int per_year = 0;
  float rate = 0;
  store::Text<5> dividend_date;
  bool day_reduced = false;      // the given day is one its month lacks: the month's last day
  std::vector<CheckLine> lines;  // in date order
  double received_total = 0;     // every cash dividend of the year
  int64_t received_count = 0;
};

struct CheckTotals {
  double expected = 0;
  double received = 0;  // every cash dividend of the year, of every security
  double missing = 0;   // expected amounts of the MISSING payments
  double due = 0;
  double different_expected = 0, different_received = 0;
  double extra = 0;
  int64_t missing_count = 0, due_count = 0, different_count = 0, extra_count = 0;
};

struct DividendCheck {
  int year = 0;
  std::string today_text;  // "MM/DD/YYYY"
  long today = 0;          // day number of today
  std::vector<CheckedSecurity> securities;
  CheckTotals totals;
};

// Starts the check of year (one the data files hold) as of today ("MM-DD-YYYY").
void StartDividendCheck(DividendCheck& c, int year, const std::string& today);
// Checks one security with its logs in file order; lists it when it has
// anything to show.
void CheckSecurity(DividendCheck& c, const store::StockRecord& s,
                   const std::vector<store::LogRecord>& logs);

// The check as lines of at most 80 columns (LF, UTF-8), and as CSV.
std::string DividendCheckText(const DividendCheck& c);
std::string DividendCheckCsv(const DividendCheck& c);

}  // namespace reports
