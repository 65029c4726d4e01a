// Date entry checks: CheckDate accepts MM/DD/YY and MM/DD/YYYY texts from
// 1/2/1900 to 11/08/2072 (the last day a PackedDate holds) and gives the
// normalised text and the PackedDate;
// DateKey turns a date text into a YYYYMMDD key that sorts in calendar order.
// Invariant: a valid full date has a 10-character "MM/DD/YYYY" text and a
// packed value that is never 0; nothing here reads past the given text.
#pragma once

#include <string>
#include <string_view>

#include "store/records.h"

namespace console {

enum class DateMode {
  kFullDate,  // MM/DD/YY or MM/DD/YYYY
  kMonthDay,  // "MM/DD/2000": the caller appends a year to a month and day
};

struct DateCheck {
  bool valid = false;
  std::string normalized;    // "MM/DD/YYYY"; empty unless a valid full date
  store::PackedDate packed;  // 0 unless a valid full date
  // Refused only because the day is after 11/08/2072: a real day, but one
  // the data files cannot hold.
  bool after_last_date = false;
};

inline constexpr const char* kLastDateText = "11/08/2072";

// The four-digit year of a two-digit one: the year with those last two
// digits within the 100 years that end ten years after today's year (today
// in 2026: 37-99 are 1937-1999, 00-36 are 2000-2036). A today_year of 0 (not
// known) counts as 2026.
int FullYear(int two_digits, int today_year);
// The last year of that window: today's year + 10.
int LastTwoDigitYear(int today_year);
// The year of today's date "MM-DD-YYYY"; 0 when it holds none.
int YearOfToday(std::string_view today);

// The verdict on a typed date text; two-digit years are read by FullYear
// around today_year. A full date must exist (2/29 only in leap years); in
// month-and-day mode February has 29 days, so both 02/28 and 02/29 are
// accepted as dividend dates.
DateCheck CheckDate(std::string_view text, DateMode mode = DateMode::kFullDate, int today_year = 0);

// Whether a stored date is a day of the calendar that dates can hold (a
// damaged code, such as February 30 or a day 32, is not).
bool IsCalendarDate(store::PackedDate d);

// Characters 7-10, 1-2 and 4-5 of a "MM/DD/YYYY" or "MM-DD-YYYY" text, as
// "YYYYMMDD"; characters missing from a shorter text count as spaces.
std::string DateKey(std::string_view date_text);

}  // namespace console
