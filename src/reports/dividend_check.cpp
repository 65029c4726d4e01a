// The dividend check. The payment days come from the expected-dividend
// report's schedule, built for the real year; the shares of each payment are
// the holding logs (BUY to REDUCE BASIS) dated before its day, replayed in
// file order as the main-record update adds and takes them. Each expected
// payment, in date order, takes the nearest received dividend not yet taken
// within its window (the earlier of two equally near).
#include "reports/dividend_check.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/dates.h"
#include "console/format.h"
#include "reports/expected_dividends.h"
#include "reports/plain_output.h"

namespace reports {

namespace {

// Shares closer to 0 than this are none, as the main-record update cuts them.
constexpr double kSharesResidue = double(0.00001f);

// Days since 03/01/0000 of a day of the proleptic Gregorian calendar; the
// month and day may run past their month (02/31 is 03/03 or 03/02).
long DayNumber(int y, int m, int d) {
  // January and February count as months 10 and 11 of the year before, which puts a leap day at
  // the end of the counted year. 02/29/2024 becomes year 2023, month 11, and doy is 337 + 28 =
  // 365, the last possible day.
  y -= m <= 2;
  // Division in C++ cuts toward zero, so a negative year is lowered by 399 first. January of year
  // 0 gives y = -1 and era -1, and yoe stays within 0 to 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Months from March on run 31, 30, 31, 30, 31 days, 153 in five, and the integer division
  // reproduces those steps: April starts at 155 / 5 = 31, May at 308 / 5 = 61.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

// The day number of a date as FormatDate shows it ("MM/DD/YYYY").
long DayNumberOf(const std::string& text) {
  // Each atoi stops at the slash or the end of the text, so the fixed places 0, 3 and 6 are
  // enough. The text must be at least six characters long, or the year would be read from beyond
  // it.
  return DayNumber(std::atoi(text.c_str() + 6), std::atoi(text.c_str()),
                   std::atoi(text.c_str() + 3));
}

bool IsLeapYear(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

std::string DateText(int year, int month, int day) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month, day, year);
  return buf;
}

// Relies on the holding types being numbered without a gap from kBuy to kReduceBasis; a type
// numbered between them would count as a holding.
bool IsHolding(int type) {
  return type >= store::kBuy && type <= store::kReduceBasis;
}

// The shares held when day `before` begins: every holding log dated before
// it, in file order.
double SharesBefore(const std::vector<store::LogRecord>& logs, store::PackedDate before) {
  double shares = 0;
  for (const store::LogRecord& l : logs) {
    // A log dated on the day itself is left out, so shares bought on a payment day earn nothing
    // from that payment and shares sold on it still do.
    if (!IsHolding(l.type) || !(l.date < before)) continue;
    // The parity of the type number gives the sign: even types take shares away, odd ones add
    // them. Renumbering the types would change every share count here.
    shares += l.type % 2 == 0 ? -l.shares : l.shares;
    // Cut after every log, not just at the end. Adding 0.1 and 0.2 and taking 0.3 leaves about
    // 5.6e-17, which CheckSecurity would otherwise treat as shares held and expect a payment for.
    if (std::fabs(shares) < kSharesResidue) shares = 0;
  }
  return shares;
}

long Cents(double x) {
  return std::lround(x * 100);
}

// Within one cent or 1% of the expected amount.
bool SameAmount(double expected, double received) {
  // Compared in whole cents, so binary fractions cannot tip the result. For 250.00 expected, 1% is
  // 250 cents: 252.50 passes and 252.51 does not. Below 1.00 the one-cent rule is the wider one,
  // so 0.51 passes for 0.50.
  const long diff = std::labs(Cents(received) - Cents(expected));
  return diff <= 1 || double(diff) <= 0.01 * std::fabs(double(Cents(expected)));
}

// A cash dividend of the year, waiting to be matched. The day number is there for measuring
// distances, and taken keeps a second payment from using the same dividend.
struct Received {
  long day = 0;
  store::PackedDate date;
  double amount = 0;
  bool taken = false;
};

}  // namespace

const char* StatusWord(PaymentStatus s) {
  switch (s) {
    case PaymentStatus::kReceived:
      return "RECEIVED";
    case PaymentStatus::kDifferent:
      return "DIFFERENT";
    case PaymentStatus::kMissing:
      return "MISSING";
    case PaymentStatus::kDue:
      return "DUE";
    case PaymentStatus::kExtra:
      return "EXTRA";
  }
  return "?";
}

// Whole-day division: 182 days for one payment a year, 91 for two. Zero or a negative number gives
// 0 and avoids dividing by zero.
int MatchingWindow(int per_year) {
  return per_year > 0 ? 365 / (2 * per_year) : 0;
}

void StartDividendCheck(DividendCheck& c, int year, const std::string& today) {
  // Clears lists and totals left from an earlier check. This must come before the first
  // CheckSecurity, which only adds to them.
  c = DividendCheck{};
  c.year = year;
  // "MM-DD-YYYY" as the system date is read.
  c.today_text = today.size() >= 10
                     ? today.substr(0, 2) + "/" + today.substr(3, 2) + "/" + today.substr(6, 4)
                     : today;
  // A text too short to be a date gives day 0, earlier than any real payment, so unanswered
  // payments then show as DUE and none as MISSING.
  c.today = c.today_text.size() >= 10 ? DayNumberOf(c.today_text) : 0;
}

void CheckSecurity(DividendCheck& c, const store::StockRecord& s,
                   const std::vector<store::LogRecord>& logs) {
  CheckedSecurity out;
  out.company = s.company_name;
  out.symbol = s.symbol;
  out.per_year = s.dividends_per_year;
  out.rate = s.dividend_rate;
  out.dividend_date = s.dividend_date;

  // The cash dividends of the year, in file order.
  const std::string first_key = std::to_string(c.year) + "0101";
  // The keys are compared as text, which orders them as dates because the year comes first at a
  // fixed width: 20240101 to 20241231 for 2024.
  const std::string last_key = std::to_string(c.year) + "1231";
  std::vector<Received> received;
  for (const store::LogRecord& l : logs) {
    if (l.type != store::kCashDividend) continue;
    const std::string text = console::FormatDate(l.date);
    const std::string key = console::DateKey(text);
    if (key < first_key || key > last_key) continue;
    received.push_back({DayNumberOf(text), l.date, l.profit_or_dividend, false});
    out.received_total += l.profit_or_dividend;
    ++out.received_count;
  }
  // Added before the schedule is looked at, so dividends of a security without a usable schedule
  // count here although they never become lines or reach the EXTRA total.
  c.totals.received += out.received_total;

  // Place 0 is unused, so a month number indexes its length directly.
  std::array<int, 13> days = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (IsLeapYear(c.year)) days[2] = 29;
  std::vector<PaymentDay> payments;
  const ScheduleOutcome outcome = SchedulePaymentDays(s, days, payments, out.day_reduced);
  if (outcome != ScheduleOutcome::kScheduled) {
    out.kind = outcome == ScheduleOutcome::kNotScheduled   ? CheckKind::kNoSchedule
               : outcome == ScheduleOutcome::kInconsistent ? CheckKind::kInconsistent
                                                           : CheckKind::kUnsupportedFrequency;
    // A security without a schedule matters only when it paid; one whose
    // schedule is refused also when it was held this year or is now.
    bool listed = out.received_count > 0;
    if (out.kind != CheckKind::kNoSchedule && !listed) {
      listed = s.shares_owned > 0 || SharesBefore(logs, store::PackedDate::Pack(c.year, 1, 1)) > 0;
      // Catches a security bought in March and sold out in May: it holds nothing on January 1 and
      // nothing now, and only its logs dated in the year show it was held.
      for (const store::LogRecord& l : logs) {
        if (!listed && IsHolding(l.type) && l.date.Year() == c.year) listed = true;
      }
    }
    if (listed) c.securities.push_back(std::move(out));
    return;
  }

  const int window = MatchingWindow(s.dividends_per_year);
  // Payments choose in turn, and neighbouring windows can overlap. With 02/01 and 05/01 of a
  // common year and a window of 45, a dividend of 03/18 is 45 and 44 days away; the first payment
  // takes it unless it has a nearer one.
  for (const PaymentDay& d : payments) {
    CheckLine line;
    line.has_expected = true;
    line.expected_month = d.month;
    line.expected_day = d.day;
    line.shares = SharesBefore(logs, store::PackedDate::Pack(c.year, d.month, d.day));
    // Skipped before anything is added to the totals. A dividend received around such a day stays
    // untaken and ends as EXTRA unless another payment takes it.
    if (!(line.shares > 0)) continue;  // nothing held: nothing expected
    line.expected = PaymentAmount(s, line.shares);
    const long day = DayNumber(c.year, d.month, d.day);
    Received* best = nullptr;
    for (Received& r : received) {
      if (r.taken || std::labs(r.day - day) > window) continue;
      // Strictly nearer is required, so of two dividends equally far away the one met first in the
      // log file is kept.
      if (!best || std::labs(r.day - day) < std::labs(best->day - day)) best = &r;
    }
    CheckTotals& t = c.totals;
    t.expected += line.expected;
    if (best) {
      // Taken whether or not the amounts agree, so a dividend of the wrong size shows once as
      // DIFFERENT and not again as EXTRA.
      best->taken = true;
      line.has_received = true;
      line.received_date = best->date;
      line.received = best->amount;
      if (SameAmount(line.expected, line.received)) {
        line.status = PaymentStatus::kReceived;
      } else {
        line.status = PaymentStatus::kDifferent;
        t.different_expected += line.expected;
        t.different_received += line.received;
        ++t.different_count;
      }
    } else if (day + window < c.today) {
      // Missing only when the whole window has passed. A quarterly payment of 03/15 has a window
      // of 45 days, so it is DUE through 04/29 and MISSING from 04/30.
      line.status = PaymentStatus::kMissing;
      t.missing += line.expected;
      ++t.missing_count;
    } else {
      line.status = PaymentStatus::kDue;
      t.due += line.expected;
      ++t.due_count;
    }
    out.lines.push_back(line);
  }
  // The dividends no payment took, each at its date among the payments.
  for (const Received& r : received) {
    if (r.taken) continue;
    CheckLine line;
    line.status = PaymentStatus::kExtra;
    line.has_received = true;
    line.received_date = r.date;
    line.received = r.amount;
    c.totals.extra += r.amount;
    ++c.totals.extra_count;
    size_t at = 0;
    while (at < out.lines.size()) {
      const CheckLine& l = out.lines[at];
      // A line with an expected payment is placed by its expected date, even when its dividend
      // came on another day; an EXTRA line inserted earlier is placed by its received date.
      const long day = l.has_expected ? DayNumber(c.year, l.expected_month, l.expected_day)
                                      : DayNumberOf(console::FormatDate(l.received_date));
      // Stops at the first later line, so an extra dividend on the same day as a payment follows
      // it. If no line is later, it goes to the end.
      if (day > r.day) break;
      ++at;
    }
    out.lines.insert(out.lines.begin() + long(at), line);
  }
  // No lines means nothing was held on a payment day and nothing was received, so the security is
  // left out.
  if (!out.lines.empty()) c.securities.push_back(std::move(out));
}

namespace {

// Both pictures are ten characters wide, the width also handed to FitPicture; the two must be
// changed together.
constexpr std::string_view kAmount = "#######.##";
constexpr std::string_view kShares = "#####.####";

std::string Amount(double x) {
  return console::FitPicture(kAmount, x, 10);
}
std::string Wide(double x) {
  return console::FitPicture("$$#,###,###.##", x, 14);
}

std::string Heading(const CheckedSecurity& s) {
  std::string h = Utf8Field(s.company.View()) + " (" + Utf8Field(s.symbol.View()) + ")";
  return h;
}

std::string Reason(const CheckedSecurity& s) {
  switch (s.kind) {
    case CheckKind::kNoSchedule:
      return "no schedule";
    case CheckKind::kInconsistent:
      return "inconsistent dividend data";
    case CheckKind::kUnsupportedFrequency:
      return "unsupported frequency: " + std::to_string(s.per_year) + " a year";
    case CheckKind::kScheduled:
      break;
  }
  return "";
}

std::string ScheduleText(const CheckedSecurity& s) {
  std::string date(s.dividend_date.Trimmed());
  return "RATE " + console::FormatNumber("#####.####", s.rate) + ", " + std::to_string(s.per_year) +
         " A YEAR FROM " + Utf8Field(date);
}

std::string ExpectedDate(const DividendCheck& c, const CheckLine& l) {
  return DateText(c.year, l.expected_month, l.expected_day);
}

}  // namespace

std::string DividendCheckText(const DividendCheck& c) {
  std::string out = "DIVIDEND CHECK " + std::to_string(c.year) +
                    ": EXPECTED AGAINST RECEIVED, AS OF " + c.today_text + "\n";
  if (c.securities.empty()) out += "\nNo security expected or received a dividend in this year.\n";
  for (const CheckedSecurity& s : c.securities) {
    out += "\n";
    if (s.kind != CheckKind::kScheduled) {
      out += Heading(s) + ": " + Reason(s) + "\n";
      out += PlainLine{}
                 .Put(3, "RECEIVED IN THE YEAR")
                 .Right(58, Amount(s.received_total))
                 .Put(61, std::to_string(s.received_count) +
                              (s.received_count == 1 ? " DIVIDEND" : " DIVIDENDS"))
                 .Done();
      continue;
    }
    out += Heading(s) + ": " + ScheduleText(s) + "\n";
    if (s.day_reduced)
      out += "  THE DIVIDEND DATE IS A DAY ITS MONTH LACKS: THE LAST DAY OF THE MONTH IS TAKEN\n";
    out += PlainLine{}
               .Put(3, "EXPECTED")
               .Right(24, "SHARES")
               .Right(35, "AMOUNT")
               .Put(38, "RECEIVED")
               .Right(58, "AMOUNT")
               .Done();
    for (const CheckLine& line : s.lines) {
      PlainLine l;
      if (line.has_expected) {
        l.Put(3, ExpectedDate(c, line));
        l.Right(24, console::FitPicture(kShares, line.shares, 10));
        l.Right(35, Amount(line.expected));
      }
      if (line.has_received) {
        l.Put(38, console::FormatDate(line.received_date));
        l.Right(58, Amount(line.received));
      }
      l.Put(61, StatusWord(line.status));
      out += l.Done();
    }
  }
  const CheckTotals& t = c.totals;
  auto figure = [&](std::string_view label, double x, std::string note) {
    PlainLine l;
    l.Put(1, label).Right(50, Wide(x));
    if (!note.empty()) l.Put(53, note);
    out += l.Done();
  };
  auto payments = [](int64_t n) { return std::to_string(n) + (n == 1 ? " PAYMENT" : " PAYMENTS"); };
  out += "\nTOTALS OF " + std::to_string(c.year) + "\n";
  figure("EXPECTED", t.expected, "");
  figure("RECEIVED (ALL CASH DIVIDENDS)", t.received, "");
  figure("MISSING", t.missing, payments(t.missing_count));
  // The two DIFFERENT figures concern the same payments, so the count stands beside the first
  // only.
  figure("DIFFERENT: EXPECTED", t.different_expected, payments(t.different_count));
  figure("DIFFERENT: RECEIVED", t.different_received, "");
  figure("DUE", t.due, payments(t.due_count));
  figure("EXTRA", t.extra,
         std::to_string(t.extra_count) + (t.extra_count == 1 ? " DIVIDEND" : " DIVIDENDS"));
  return out;
}

std::string DividendCheckCsv(const DividendCheck& c) {
  std::string out = CsvRow({"symbol", "company", "status", "expected_date", "shares",
                            "expected_amount", "received_date", "received_amount"});
  for (const CheckedSecurity& s : c.securities) {
    const std::string symbol = Utf8Field(s.symbol.View());
    const std::string company = Utf8Field(s.company.View());
    if (s.kind != CheckKind::kScheduled) {
      // The reason takes the place of the status, and the year's received total stands in the
      // received_amount column without a date.
      out += CsvRow({symbol, company, Reason(s), "", "", "", "", CentsText(s.received_total)});
      continue;
    }
    for (const CheckLine& l : s.lines) {
      // Fresh for every row, so the half a line lacks stays empty: the received fields of a
      // MISSING or DUE row, the expected fields of an EXTRA one.
      std::string date, shares, expected, received_date, received;
      if (l.has_expected) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, l.expected_month, l.expected_day);
        date = buf;
        shares = SharesText(l.shares);
        expected = CentsText(l.expected);
      }
      if (l.has_received) {
        received_date = IsoDate(l.received_date);
        received = CentsText(l.received);
      }
      out += CsvRow(
          {symbol, company, StatusWord(l.status), date, shares, expected, received_date, received});
    }
  }
  const CheckTotals& t = c.totals;
  // The total rows share the amount columns with the detail rows and are told apart by their empty
  // symbol and their status text. Adding up a whole column would count amounts more than once.
  out += CsvRow({"", "", "TOTAL EXPECTED", "", "", CentsText(t.expected), "", ""});
  out += CsvRow({"", "", "TOTAL RECEIVED", "", "", "", "", CentsText(t.received)});
  out += CsvRow({"", "", "TOTAL MISSING", "", "", CentsText(t.missing), "", ""});
  out += CsvRow({"", "", "TOTAL DIFFERENT", "", "", CentsText(t.different_expected), "",
                 CentsText(t.different_received)});
  out += CsvRow({"", "", "TOTAL DUE", "", "", CentsText(t.due), "", ""});
  out += CsvRow({"", "", "TOTAL EXTRA", "", "", "", "", CentsText(t.extra)});
  return out;
}

}  // namespace reports
