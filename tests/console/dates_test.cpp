#include "console/dates.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

struct Case {
  std::string text;
  const char* normalized;  // nullptr: invalid
  uint16_t packed = 0;     // checked when not 0
  bool after_last_date = false;  // of an invalid date: refused for its year alone
};

TEST(CheckDate, FullDates) {
  const Case cases[] = {
      {"1/2/1900", "01/02/1900", 1},
      {"12/31/2026", "12/31/2026", 0xFD7E},
      {"12/31/2027", "12/31/2027", 0xFF7E},  // the last plain date
      {"1/1/2027", "01/01/2027", 0xFE00},
      {"1/1/2028", "01/01/2028", 0x0180},  // day 0 of the day numbers
      {"2/29/2028", "02/29/2028", 0x01BB},
      {"3/1/2030", "03/01/2030", 0x0D96},
      {"11/08/2072", "11/08/2072", 0xFFFF},  // the last day a PackedDate holds
      {"2/29/2072", "02/29/2072"},
      {"12/31/27", "12/31/2027", 0xFF7E},
      {"2/29/2000", "02/29/2000", 0xC83C},
      {"2/29/1996", "02/29/1996"},
      {"2/29/2024", "02/29/2024"},
      {"2/28/1999", "02/28/1999"},
      {"12/31/1998", "12/31/1998", 0xC57E},
      {"1/1/1964", "01/01/1964", 0x8000},
      {"5/31/2000", "05/31/2000"},
      {"1/1/27", "01/01/2027"},
      {"1/1/28", "01/01/2028"},
      {"3/5/99", "03/05/1999"},
      {"3/5/05", "03/05/2005"},
      {"3/5/26", "03/05/2026"},
      {"3/5/27", "03/05/2027"},
      {"3/5/00", "03/05/2000"},
      {"01/02/0099", "01/02/1999"},
      {"01/02/", "01/02/2000"},  // an empty year reads as 0
      {"0001/0002/01900", "01/02/1900", 1},
      {"1/1/1900", nullptr},             // would pack to 0, "no date"
      {"11/09/2072", nullptr, 0, true},  // a real day, but after the last
      {"12/1/2072", nullptr, 0, true},
      {"1/1/2073", nullptr, 0, true},
      {"12/31/9999", nullptr, 0, true},
      {"2/29/2073", nullptr},  // never a day: a bad date, whatever its year
      {"2/29/1999", nullptr},  // a day that never existed
      {"2/29/1900", nullptr},  // 1900 was no leap year
      {"2/29/2027", nullptr},
      {"2/29/2029", nullptr},
      {"2/29/2100", nullptr},
      {"2/29/99", nullptr},
      {"2/30/2028", nullptr},  // no such day in any year: a bad date
      {"12/31/1899", nullptr},
      {"1/2/100", nullptr},  // three-digit years are taken as they are
      {"2/30/2000", nullptr},
      {"4/31/2000", nullptr},
      {"6/31/2000", nullptr},
      {"9/31/2000", nullptr},
      {"11/31/2000", nullptr},
      {"1/32/2000", nullptr},
      {"13/1/2000", nullptr},
      {"0/10/2000", nullptr},
      {"1/0/2000", nullptr},
      {"//1990", nullptr},
      {"1/1/5", nullptr},  // fewer than 6 characters
      {"", nullptr},
      {"1-2-1990", nullptr},
      {"1/2/ 1990", nullptr},
      {"1/2/3/4", nullptr},
      {"101990", nullptr},  // one field
      {"1/21990", nullptr},
      {"1/2/32768", nullptr},  // does not fit 16 bits
      {"1/2/99999999999999999999999999", nullptr},
      {"65537/2/1990", nullptr},  // would wrap to month 1 in 16 bits
  };
  for (const Case& c : cases) {
    DateCheck d = CheckDate(c.text, DateMode::kFullDate, 2026);
    EXPECT_EQ(d.after_last_date, c.after_last_date) << "text \"" << c.text << "\"";
    if (c.normalized == nullptr) {
      EXPECT_FALSE(d.valid) << "text \"" << c.text << "\"";
      continue;
    }
    EXPECT_TRUE(d.valid) << "text \"" << c.text << "\"";
    EXPECT_EQ(d.normalized, c.normalized) << "text \"" << c.text << "\"";
    if (c.packed != 0) {
      EXPECT_EQ(d.packed.value, c.packed) << "text \"" << c.text << "\"";
    }
    EXPECT_EQ(d.packed, store::PackedDate::Pack(std::stoi(d.normalized.substr(6)),
                                                std::stoi(d.normalized.substr(0, 2)),
                                                std::stoi(d.normalized.substr(3, 2))))
        << "text \"" << c.text << "\"";
  }
}

TEST(CheckDate, MonthAndDay) {
  // Both ends of February are dividend dates; 1/1 needs no packing here, and
  // the year is not checked.
  const char* accepted[] = {"02/28/2000", "02/29/2000", "01/01/2000", "12/31/2000",
                            "3/5/2000",   "03/05/9999", "02/29/1999"};
  const char* refused[] = {"02/30/2000", "04/31/2000", "13/01/2000", "00/10/2000", "03-05/2000"};
  for (const char* text : accepted) {
    EXPECT_TRUE(CheckDate(text, DateMode::kMonthDay).valid) << "text \"" << text << "\"";
  }
  for (const char* text : refused) {
    EXPECT_FALSE(CheckDate(text, DateMode::kMonthDay).valid) << "text \"" << text << "\"";
  }
  DateCheck d = CheckDate("02/29/2000", DateMode::kMonthDay);
  EXPECT_TRUE(d.normalized.empty());
  EXPECT_EQ(d.packed.value, 0);
}

TEST(DateKey, YearMonthDay) {
  struct KeyCase {
    const char* text;
    const char* expected;
  };
  const KeyCase cases[] = {
      {"03/05/1999", "19990305"},  // a normalised date text
      {"12-31-1998", "19981231"},  // today's date, with hyphens
      {"01/02/1900", "19000102"},  // the first date
      {"12/31/2027", "20271231"},  // the last plain date
      {"11/08/2072", "20721108"},  // the last
      {"12/31/20", "20  1231"},    // missing characters count as spaces
      {"", "        "},            // nothing at all
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(DateKey(c.text), c.expected) << "text \"" << c.text << "\"";
  }
  EXPECT_LT(DateKey("12/31/1998"), DateKey("01/01/1999"));
  EXPECT_LT(DateKey("12/31/2026"), DateKey("01/01/2027"));
}

// A two-digit year is the year with those digits in the 100 years that end
// ten years after today's year.
TEST(CheckDate, TwoDigitYearsFollowToday) {
  struct YearCase {
    int today_year;
    const char* text;
    const char* normalized;  // nullptr: refused
  };
  const YearCase cases[] = {
      {2026, "1/1/36", "01/01/2036"},  {2026, "1/1/37", "01/01/1937"},
      {2026, "1/1/00", "01/01/2000"},  {2026, "1/1/99", "01/01/1999"},
      {2031, "1/1/41", "01/01/2041"},  {2031, "1/1/42", "01/01/1942"},
      {2031, "1/1/36", "01/01/2036"},  {2031, "2/29/40", "02/29/2040"},
      {1999, "1/1/09", "01/01/2009"},  {1999, "1/1/10", "01/01/1910"},
      {2065, "11/8/72", "11/08/2072"}, {2065, "11/9/72", nullptr},  // after the last day
      {2065, "1/1/76", "01/01/1976"},
  };
  for (const YearCase& c : cases) {
    const DateCheck d = CheckDate(c.text, DateMode::kFullDate, c.today_year);
    SCOPED_TRACE(testing::Message() << "today in " << c.today_year << ", " << c.text);
    EXPECT_EQ(d.valid, c.normalized != nullptr);
    if (c.normalized != nullptr) {
      EXPECT_EQ(d.normalized, c.normalized);
    }
  }
  EXPECT_EQ(YearOfToday("12-25-2031"), 2031);
  EXPECT_EQ(YearOfToday("12-25-20x1"), 0);
  EXPECT_EQ(FullYear(37, 0), 1937);  // no today known: as in 2026
}

// Dates of 2027 pack above 0xFC00 and dates from 2028 on below them; they
// still order as calendar dates.
TEST(CheckDate, PackedDatesOf2027OrderAfterEarlierOnes) {
  const char* in_order[] = {"1/2/1900",  "12/31/1963", "1/1/1964",   "12/31/2026", "1/1/2027",
                            "2/28/2027", "3/1/2027",   "12/31/2027", "1/1/2028",   "2/29/2028",
                            "3/1/2030",  "12/31/2063", "1/1/2064",   "2/29/2072",  "11/08/2072"};
  for (size_t i = 1; i < std::size(in_order); ++i) {
    const DateCheck a = CheckDate(in_order[i - 1]), b = CheckDate(in_order[i]);
    ASSERT_TRUE(a.valid && b.valid) << in_order[i];
    EXPECT_LT(a.packed, b.packed) << in_order[i - 1] << " < " << in_order[i];
    EXPECT_LT(DateKey(a.normalized), DateKey(b.normalized)) << in_order[i];
  }
}

}  // namespace
}  // namespace console
