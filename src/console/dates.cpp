#include "console/dates.h"

#include "console/format.h"
#include "console/parsdlim.h"

namespace console {
namespace {

constexpr int kMaxFieldValue = 32767;  // a date field must fit a 16-bit integer
constexpr int kFirstYear = 1900;
// The last day a PackedDate holds.
constexpr int kLastYear = 2072, kLastMonth = 11, kLastDay = 8;
// A two-digit year is read within the 100 years that end this many years
// after today's year.
constexpr int kYearsAhead = 10;
// Today's year when none is known (the year this version was made).
constexpr int kDefaultTodayYear = 2026;

// The digits of a field read as a number (an empty field is 0); false when
// the value does not fit a 16-bit integer. The field holds only digits.
bool FieldValue(std::string_view field, int& value) {
  value = 0;
  for (char c : field) {
    value = value * 10 + (c - '0');
    if (value > kMaxFieldValue) return false;
  }
  return true;
}

bool OnlyDigitsAndSlashes(std::string_view text) {
  for (char c : text) {
    if (c != '/' && (c < '0' || c > '9')) return false;
  }
  return true;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void PutTwoDigits(std::string& out, int n) {
  out.push_back(char('0' + n / 10));
  out.push_back(char('0' + n % 10));
}

}  // namespace

int LastTwoDigitYear(int today_year) {
  return (today_year > 0 ? today_year : kDefaultTodayYear) + kYearsAhead;
}

int FullYear(int two_digits, int today_year) {
  const int last = LastTwoDigitYear(today_year);
  return last - ((last - two_digits) % 100 + 100) % 100;
}

int YearOfToday(std::string_view today) {
  if (today.size() < 10) return 0;
  int year = 0;
  for (size_t k = 6; k < 10; ++k) {
    if (today[k] < '0' || today[k] > '9') return 0;
    year = year * 10 + (today[k] - '0');
  }
  return year;
}

DateCheck CheckDate(std::string_view text, DateMode mode, int today_year) {
  DateCheck result;
  if (text.size() < 6 || !OnlyDigitsAndSlashes(text)) return result;

  Delimited parts = ParseDelimited(text, "/", 0);
  if (parts.count != 3) return result;
  int month = 0, day = 0, year = 0;
  if (!FieldValue(parts.fields[0], month) || !FieldValue(parts.fields[1], day) ||
      !FieldValue(parts.fields[2], year)) {
    return result;
  }

  if (month < 1 || month > 12) return result;
  if (day < 1 || day > 31) return result;
  if (day == 31 && (month == 4 || month == 6 || month == 9 || month == 11)) return result;
  if (month == 2 && day > 29) return result;
  if (mode == DateMode::kMonthDay) {
    result.valid = true;
    return result;
  }

  if (year < 100) year = FullYear(year, today_year);
  if (year < kFirstYear) return result;
  // A whole date must have existed: February 29 only in a leap year. (The
  // month-and-day check above knows no year and keeps both ends of February.)
  if (month == 2 && day == 29 && !IsLeapYear(year)) return result;
  if (year > kLastYear ||
      (year == kLastYear && (month > kLastMonth || (month == kLastMonth && day > kLastDay)))) {
    result.after_last_date = true;
    return result;
  }
  store::PackedDate packed = store::PackedDate::Pack(year, month, day);
  if (packed.IsNone()) return result;  // 1/1/1900 would mean "no date"

  result.valid = true;
  result.packed = packed;
  result.normalized.reserve(10);
  PutTwoDigits(result.normalized, month);
  result.normalized.push_back('/');
  PutTwoDigits(result.normalized, day);
  result.normalized.push_back('/');
  PutTwoDigits(result.normalized, year / 100);
  PutTwoDigits(result.normalized, year % 100);
  return result;
}

bool IsCalendarDate(store::PackedDate d) {
  const DateCheck c = CheckDate(FormatDate(d));
  return c.valid && c.packed == d;
}

std::string DateKey(std::string_view date_text) {
  auto at = [&](size_t pos) { return pos < date_text.size() ? date_text[pos] : ' '; };
  static constexpr size_t kOrder[8] = {6, 7, 8, 9, 0, 1, 3, 4};  // year, month, day
  std::string key(8, ' ');
  for (size_t k = 0; k < 8; ++k) key[k] = at(kOrder[k]);
  return key;
}

}  // namespace console
