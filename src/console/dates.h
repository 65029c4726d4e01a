// Date entry checks: CheckDate accepts MM/DD/YY and MM/DD/YYYY texts from
// 1/2/1900 to 12/31/2027 (the last day a PackedDate holds) and gives the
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
  // Refused only because the year is after 2027: a real day, but one the
  // data files cannot hold.
  bool after_last_date = false;
};

inline constexpr const char* kLastDateText = "12/31/2027";

// The verdict on a typed date text. Two-digit years 00-27 are 2000-2027,
// 28-99 are 1928-1999. A full date must exist (2/29 only in leap years); in
// month-and-day mode February has 29 days, so both 02/28 and 02/29 are
// accepted as dividend dates.
DateCheck CheckDate(std::string_view text, DateMode mode = DateMode::kFullDate);

// Characters 7-10, 1-2 and 4-5 of a "MM/DD/YYYY" or "MM-DD-YYYY" text, as
// "YYYYMMDD"; characters missing from a shorter text count as spaces.
std::string DateKey(std::string_view date_text);

}  // namespace console
