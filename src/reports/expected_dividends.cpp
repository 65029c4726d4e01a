// The expected-dividend report. Each security owned is scheduled from its
// main record alone: monthly cycles (1 to 12 a year) from the first payment
// of the year, semi-monthly pairs of days, and weekly or biweekly payments
// walked back to their first day in January. A monthly day that its month
// lacks (a 30th of February from an 11/30 quarterly date) is paid on the
// last day of that month, so every date printed is a real one.
#include "reports/expected_dividends.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/format.h"
#include "console/keyboard.h"
#include "console/parsdlim.h"
#include "console/screen.h"
#include "console/window.h"
#include "program.h"
#include "reports/pager.h"
#include "reports/printer_select.h"
#include "reports/report_writer.h"
#include "store/store.h"

namespace reports {

namespace {

using console::Console;

// The value of the number a text starts with (sign, digits, one decimal
// point), 0 when it starts otherwise; cut to +-100000, far beyond any month
// or day, so that rounding it can never overflow.
double LeadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  double sign = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') sign = -1;
    ++i;
  }
  double v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(v * 10 + (s[i] - '0'), 1e5);
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10)
      v += (s[i] - '0') * scale;
  }
  return sign * v;
}

int Rounded(double v) {
  return int(std::lround(v));
}

// Month lengths of the generic year, each kept to 28..31 whatever the table
// holds, so that 52 weekly payments always end inside December.
struct MonthLengths {
  std::array<int, 13> days{};
  explicit MonthLengths(const std::array<int, 13>& table) {
    for (size_t m = 1; m <= 12; ++m) days[m] = std::clamp(table[m], 28, 31);
  }
  int operator()(int month) const { return days[size_t(std::clamp(month, 1, 12))]; }
};

void Append(std::vector<ExpectedDividendEntry>& table, int month, int day, float amount,
            const store::Text<25>& company) {
  // "MM/DD", each of the two zero-filled to two digits.
  const int m = std::clamp(month, 0, 99), d = std::clamp(day, 0, 99);
  const char text[5] = {char('0' + m / 10), char('0' + m % 10), '/', char('0' + d / 10),
                        char('0' + d % 10)};
  ExpectedDividendEntry e;
  e.date.Set(std::string_view(text, sizeof text));
  e.amount = amount;
  e.company = company;
  table.push_back(e);
}

}  // namespace

ScheduleOutcome SchedulePaymentDays(const store::StockRecord& s, const std::array<int, 13>& days,
                                    std::vector<PaymentDay>& out, bool& day_reduced) {
  day_reduced = false;
  std::string_view date = s.dividend_date.View();
  while (!date.empty() && date.front() == ' ') date.remove_prefix(1);
  const bool has_date = !date.empty() && date.find_first_not_of(' ') != std::string_view::npos;
  const bool has_rate = s.dividend_rate > 0;  // false for NaN too
  const int number = s.dividends_per_year;
  if (!has_rate && number <= 0 && !has_date) return ScheduleOutcome::kNotScheduled;
  if (!has_rate || number <= 0 || !has_date) return ScheduleOutcome::kInconsistent;

  const console::Delimited fields = console::ParseDelimited(s.dividend_date.View(), "/", 3);
  const int month = fields.count >= 1 ? Rounded(LeadingNumber(fields.fields[0])) : 0;
  int day = fields.count >= 2 ? Rounded(LeadingNumber(fields.fields[1])) : 0;
  // A date without a month of the year or a day of the month ("ab/cd",
  // "13/45", "/15") cannot be scheduled: some dividend data is missing.
  if (month < 1 || month > 12 || day < 1) return ScheduleOutcome::kInconsistent;

  const MonthLengths length(days);
  const bool last_day = day == length(month);
  if (day > length(month)) {
    day_reduced = true;
    day = length(month);
  }
  auto append = [&](int m, int d) { out.push_back({m, d}); };

  switch (number) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 12: {
      const int step = 12 / number;
      int m = month;
      while (m <= 12) m += step;
      m %= 12;
      if (m == 0) m = 12;
      for (int k = 1; k <= number; ++k) {
        append(m, std::min(day, length(m)));
        if (k == number) break;
        m += step;  // a cycle started in its first month ends by December
        if (last_day) day = length(m);
      }
      return ScheduleOutcome::kScheduled;
    }
    case 24: {
      const int first = day <= 15 ? day : day - 15;
      const int second = day <= 15 ? day + 15 : day;
      int m = 1;
      int d = first;
      for (int i = 1; i <= 24; ++i) {
        append(m, d);
        if (i % 2 == 1) {
          d = std::min(second, length(m));
        } else {
          ++m;
          d = first;
        }
      }
      return ScheduleOutcome::kScheduled;
    }
    case 26:
    case 52: {
      const int step = number == 26 ? 14 : 7;
      int m = month;
      int d = day;
      while (m != 1) {
        d -= step;
        if (d < 1) {
          --m;
          d += length(m);
        }
      }
      while (d - step > 0) d -= step;
      // The first payment is on day 1 to step of January, so the last one
      // falls on day 364 of the year at the latest.
      for (int i = 1; i <= number; ++i) {
        append(m, d);
        d += step;
        if (d > length(m) && i != number && m < 12) {
          d -= length(m);
          ++m;
        }
      }
      return ScheduleOutcome::kScheduled;
    }
    default:
      return ScheduleOutcome::kUnsupportedFrequency;
  }
}

float PaymentAmount(const store::StockRecord& s, double shares) {
  // The whole formula in double, stored in single precision at the end.
  return float(double(s.dividend_rate) / double(s.dividends_per_year) * shares);
}

ScheduleOutcome ScheduleDividends(const store::StockRecord& s, const std::array<int, 13>& days,
                                  std::vector<ExpectedDividendEntry>& table, bool& day_reduced) {
  day_reduced = false;
  if (!(s.shares_owned > 0)) return ScheduleOutcome::kNotScheduled;
  std::vector<PaymentDay> payments;
  const ScheduleOutcome outcome = SchedulePaymentDays(s, days, payments, day_reduced);
  if (outcome != ScheduleOutcome::kScheduled) return outcome;
  const float amount = PaymentAmount(s, s.shares_owned);
  for (const PaymentDay& d : payments) Append(table, d.month, d.day, amount, s.company_name);
  return outcome;
}

void SortByPaymentDate(std::vector<ExpectedDividendEntry>& table) {
  // Dates as the schedule writes them ("MM/DD", digits) order as the number
  // MM * 100 + DD: then one stable counting pass over those numbers.
  auto number = [](const ExpectedDividendEntry& e) -> int {
    const auto& b = e.date.bytes;
    auto digit = [](char ch) { return ch >= '0' && ch <= '9'; };
    if (!digit(b[0]) || !digit(b[1]) || b[2] != '/' || !digit(b[3]) || !digit(b[4])) return -1;
    return (b[0] - '0') * 1000 + (b[1] - '0') * 100 + (b[3] - '0') * 10 + (b[4] - '0');
  };
  constexpr size_t kNumbers = 10000;
  std::vector<uint32_t> start(kNumbers + 1, 0);
  for (const ExpectedDividendEntry& e : table) {
    const int k = number(e);
    if (k < 0) {
      // Any other text: the text's own order, byte by byte.
      std::stable_sort(table.begin(), table.end(),
                       [](const ExpectedDividendEntry& a, const ExpectedDividendEntry& b) {
                         return a.date.View() < b.date.View();
                       });
      return;
    }
    ++start[size_t(k) + 1];
  }
  for (size_t k = 1; k <= kNumbers; ++k) start[k] += start[k - 1];
  std::vector<ExpectedDividendEntry> sorted(table.size());
  for (const ExpectedDividendEntry& e : table) sorted[start[size_t(number(e))]++] = e;
  table.swap(sorted);
}

namespace {

void Prompt(Console& c, int row, int col, std::string_view text) {
  console::PrintIn(c, c.screen.colours.prompt, row, col, text);
}

// After a message: a key (ESCAPE is only a key here), then the printing
// notice again and on with the next security.
void ContinueAfterMessage(Console& c) {
  console::FlushKeys(c);
  console::WaitKey(c);
  c.keys.abort = false;
  console::ShowTaskNotice(c, console::kTaskInProcessPrinting);
}

void ShowInconsistency(Console& c, const store::StockRecord& s) {
  c.screen.window_title = "WHOOPS";
  console::Beep(c);
  console::ShowFrame(c, console::kWarningFrame);
  console::SetNormalColours(c);
  console::PrintAt(c, 7, 16, "There is an inconsistency here.  This stock is");
  console::PrintAt(c, 8, 16, "missing some dividend data.  For this report, the");
  console::PrintAt(c, 9, 16, "dividend date, rate, and number fields must all");
  console::PrintAt(c, 10, 16, "be complete or empty.  To fix the problem, use the");
  console::PrintAt(c, 11, 16, "CHANGE MAIN STOCK FILE menu.  Let's continue here.");
  Prompt(c, 15, 15, "COMPANY:");
  console::PrintAt(c, 15, 40, s.company_name.View());
  Prompt(c, 16, 15, "DIVIDEND RATE:");
  console::PrintAt(c, 16, 36, console::FormatPicture("$$,###.####", s.dividend_rate));
  Prompt(c, 17, 15, "DIVIDEND DATE:");
  console::PrintAt(c, 17, 40, s.dividend_date.View());
  Prompt(c, 18, 15, "NUMBER OF DIVIDENDS:");
  console::PrintAt(c, 18, 39, console::IntegerText(s.dividends_per_year));
  Prompt(c, 22, 29, "Hit any key to continue.");
  console::SetNormalColours(c);
  ContinueAfterMessage(c);
}

void ShowNonExistentDate(Console& c, const store::StockRecord& s) {
  c.screen.window_title = "WHOOPS";
  console::ShowFrame(c, console::kWarningFrame);
  console::Beep(c);
  console::SetNormalColours(c);
  console::PrintAt(c, 6, 15, "A dividend is due on a non-existent date.  The");
  console::PrintAt(c, 7, 15, "details are below.  Change the date with the CHANGE");
  console::PrintAt(c, 8, 15, "MAIN STOCK FILE feature.  Let's continue for now");
  console::PrintAt(c, 9, 15, "assuming that you meant the last day of the month.");
  Prompt(c, 13, 15, "COMPANY:");
  console::PrintAt(c, 13, 40, s.company_name.View());
  Prompt(c, 15, 15, "DIVIDEND DATE:");
  console::PrintAt(c, 15, 40, s.dividend_date.View());
  console::PrintAt(c, 18, 15, "30 days hath September, April, June, and November.");
  console::PrintAt(c, 19, 28, "Not to mention February.");
  Prompt(c, 22, 29, "Hit any key to continue.");
  console::SetNormalColours(c);
  ContinueAfterMessage(c);
}

void ShowUnsupportedFrequency(Console& c, const store::StockRecord& s) {
  c.screen.window_title = "I'M CONFUSED";
  console::ShowFrame(c, console::kWarningFrame);
  console::Beep(c);
  console::SetNormalColours(c);
  static constexpr const char* kLines[] = {
      "We have a problem.  This report prints a dividend schedule for",
      "stocks paying dividends 1, 2, 3, 4, 6, 12, 24, 26, or 52 times",
      "a year.  The records indicate that for this stock:",
      "",
      "",
      "",
      "dividends are paid at the blinking frequency annually.  This",
      "report can't handle these irregular payments.  If you have made",
      "a mistake, use the CHANGE MAIN STOCK FILE feature.  Then try",
      "again.  If the frequency is correct, then you might contact",
      "the author.  Meantime, let's continue.",
  };
  for (int i = 0; i < 11; ++i) console::PrintAt(c, 7 + i, 10, kLines[i]);
  Prompt(c, 11, 20, s.company_name.View());
  console::PrintIn(c, c.screen.colours.status, 11, 49, console::IntegerText(s.dividends_per_year));
  Prompt(c, 23, 29, "Hit any key to continue.");
  console::SetNormalColours(c);
  ContinueAfterMessage(c);
}

// The introduction and the leap-year question; false on ESCAPE.
bool AskLeapYear(Program& p) {
  Console& c = p.con;
  console::ClearScreen(c);
  c.screen.window_title = "EXPECTED DIVIDEND REPORT";
  console::DrawWindow(c, 4, 8, 20, 73, 1, c.screen.colours.normal);
  console::SetNormalColours(c);
  Prompt(c, 23, 32, "Hit ESCAPE to ABORT");
  static constexpr const char* kLines[] = {
      "This report lists expected dividends in a calendar year for",
      "stocks currently owned that pay dividends.  The report may",
      "be useful as a checklist or to see how your income is spread",
      "during the year.  Please read the documentation (TAVREL.DOC)",
      "for a full discussion of this reporting format.",
      "",
      "The year for the report is a generic year.  You can select a",
      "leap year if you like.  But unless you receive weekly or",
      "biweekly distributions, it doesn't matter.",
  };
  for (int i = 0; i < 9; ++i) console::PrintAt(c, 6 + i, 10, kLines[i]);
  console::SetColours(c, c.screen.colours.prompt);
  console::MoveCursor(c, 17, 10);
  console::WriteText(c, "Hit Y for leap year.  ");
  console::WriteText(c, "Hit any other key for a non-leap year.");
  console::SetNormalColours(c);
  console::WaitKey(c);
  if (c.keys.abort) return false;
  p.tables.days_per_month[2] = c.keys.last_key == 'Y' ? 29 : 28;
  return true;
}

int MonthOf(const ExpectedDividendEntry* e) {
  return e ? int(LeadingNumber(e->date.View())) : 0;
}

// The pages of the printed report: the title and an empty line above the
// first page's headings; a later page begins with an empty line, the eject
// and "PAGE n", then an empty line above its headings. A page is full after
// line 58.
constexpr PageLayout kExpectedDividendPages = {
    .first_page_lines = 6,
    .page_lines = 6,
    .first_page_limit = 58,
    .page_limit = 58,
    .page_break = PageBreak::kLineEjectPage,
};

}  // namespace

void ExpectedDividendReport(Program& p, DividendOrder order) {
  Console& c = p.con;
  store::StoreState& st = p.store;
  if (!AskLeapYear(p)) return;

  p.report.report_title = std::string("EXPECTED CASH DIVIDENDS LISTED BY ") +
                          (order == DividendOrder::kDate ? "DATE" : "COMPANY");
  if (EnterReportTitle(p)) return;

  // The table is sized once: every positive number of dividends a year,
  // owned or not.
  int64_t size = 0;
  store::ForEachStock(st, [&](int32_t, const store::StockRecord& r) {
    if (r.dividends_per_year > 0) size += r.dividends_per_year;
  });
  std::vector<ExpectedDividendEntry> table;
  table.reserve(size_t(size));

  // No log file is read here; none stays open for a record it is not of.
  store::CloseLogFile(st);
  store::StockBlocks blocks;
  for (int32_t n = 1; n <= st.stock_count; ++n) {
    store::SelectStock(st, n, blocks);
    const store::StockRecord& s = st.current_stock_record;
    bool reduced = false;
    const ScheduleOutcome outcome = ScheduleDividends(s, p.tables.days_per_month, table, reduced);
    if (reduced) ShowNonExistentDate(c, s);
    if (outcome == ScheduleOutcome::kInconsistent) ShowInconsistency(c, s);
    if (outcome == ScheduleOutcome::kUnsupportedFrequency) ShowUnsupportedFrequency(c, s);
  }
  if (order == DividendOrder::kDate) SortByPaymentDate(table);

  ReportWriter w(p);
  const bool by_date = order == DividendOrder::kDate;
  Pager pages(w, kExpectedDividendPages, [&] {
    w.EndLine();
    if (by_date)
      w.Text(5, "DATE").Text(20, "COMPANY");
    else
      w.Text(5, "COMPANY").Text(40, "DATE");
    w.Text(54, "AMOUNT").Text(66, "CUMULATIVE").EndLine();
    w.EndLine();
  });
  pages.Begin(p.report.report_title);
  double subtotal = 0;
  double grand_total = 0;
  int current_month = table.empty() ? 0 : MonthOf(&table[0]);
  const store::Text<25>* current_company = table.empty() ? nullptr : &table[0].company;
  for (size_t i = 0; i < table.size(); ++i) {
    if (w.ShouldStop()) return;
    pages.Fit();
    const ExpectedDividendEntry& e = table[i];
    if (by_date)
      w.Text(5, e.date.View()).Text(20, e.company.View());
    else
      w.Text(5, e.company.View()).Text(40, e.date.View());
    w.Number(50, "$$#,###.##", e.amount);
    subtotal += e.amount;
    grand_total += e.amount;
    const ExpectedDividendEntry* next = i + 1 < table.size() ? &table[i + 1] : nullptr;
    // The group ends at the look-ahead entry after the last payment too,
    // whatever its company is called.
    const bool group_ends = by_date ? MonthOf(next) != current_month
                                    : (next == nullptr || !(next->company == *current_company));
    if (group_ends) {
      w.Number(62, "$$#,###,###.##", subtotal).EndLine();
      w.EndLine();
      pages.Count();
      subtotal = 0;
      current_month = MonthOf(next);
      if (next) current_company = &next->company;
    }
    pages.Count();
  }
  w.Number(62, "$$#,###,###.##", grand_total).EndLine();
  w.PageEject();
}

}  // namespace reports
