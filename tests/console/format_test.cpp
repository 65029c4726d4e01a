#include "console/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <string>

namespace console {
namespace {

struct Case {
  const char* picture;
  double x;
  const char* expected;  // the full-width text
};

void ExpectAll(const Case* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(FormatPicture(c.picture, c.x), c.expected)
        << "picture \"" << c.picture << "\", x = " << std::setprecision(17) << c.x;
  }
}

TEST(FormatPicture, EveryPictureInUse) {
  const Case cases[] = {
      {"$$#,###,###.##", 1234.5, "     $1,234.50"},
      {"$$#,###,###.##", -1234.5, "    -$1,234.50"},
      {"$$#,###,###.##", 0.5, "         $0.50"},
      {"$$#,###,###.##", 0, "         $0.00"},
      {"$$#,###,###.##", 1234567, " $1,234,567.00"},
      {"$$#,###,###.####", 12.3456789, "        $12.3457"},
      {"$$#,###,###.####", -1234567.5, "-$1,234,567.5000"},
      {"$$,###.####", 1.5, "    $1.5000"},
      {"$$,###.####", 1234.5, "$1,234.5000"},
      {"$$#,###.##", 12345.67, "$12,345.67"},
      {"$$#,###.##", 999.999, " $1,000.00"},  // the carry makes a new group
      {"#########.####", 3, "        3.0000"},
      {"#########.####", 1234567.125, "  1234567.1250"},  // no commas without a ","
      {"########.##", -12.5, "     -12.50"},
      {"######.##_%", -3.14159, "    -3.14%"},
      {"####.##_%", 12.3456, "  12.35%"},
      {"####.##_%", 0, "   0.00%"},
      {"###_%", 45, " 45%"},
      {"###_%", 100, "100%"},
      {"####", 7, "   7"},
      {"####", 9999, "9999"},
  };
  ExpectAll(cases, std::size(cases));
}

TEST(FormatPicture, OverflowWritesPercentAndWholeText) {
  const Case cases[] = {
      {"$$#,###,###.##", 99999999.99, "$99,999,999.99"},  // exactly 14 characters
      {"$$#,###,###.##", 100000000, "%$100,000,000.00"},
      {"$$#,###,###.##", 123456789.1, "%$123,456,789.10"},
      {"$$#,###,###.##", -99999999.99, "%-$99,999,999.99"},
      {"$$#,###,###.##", 99999999.995, "%$100,000,000.00"},  // rounding overflows
      {"$$,###.####", 12345.6, "%$12,345.6000"},
      {"$$#,###.##", 123456.78, "%$123,456.78"},
      {"####.##_%", 10000, "%10000.00%"},
      {"###_%", 1000, "%1000%"},
      {"####", 12345, "%12345"},
      {"$$#,###,###.##", 1e22, "%$10,000,000,000,000,000,000,000.00"},
  };
  ExpectAll(cases, std::size(cases));
}

TEST(FormatPicture, ExactTiesRoundAwayFromZeroOthersToNearest) {
  const Case cases[] = {
      // Exact binary half-way values.
      {"$$#,###,###.##", 0.125, "         $0.13"},
      {"$$#,###,###.##", -0.125, "        -$0.13"},
      {"$$#,###,###.##", 0.375, "         $0.38"},
      {"####", 2.5, "   3"},
      {"####", -2.5, "  -3"},
      {"####", 3.5, "   4"},
      {"###_%", 0.5, "  1%"},
      {"#########.####", 0.03125, "        0.0313"},
      // Ties too large for integer rounding.
      {"####", 4503599627370495.5, "%4503599627370496"},
      {"####", 999999999999999.5, "%1000000000000000"},
      {"########.##", 281474976710655.875, "%281474976710655.88"},
      {"########.##", -454491619650562.125, "%-454491619650562.13"},
      {"########.##", 454491619650562.0625, "%454491619650562.06"},
      // Decimal half-way texts whose binary value lies below or above the half.
      {"########.##", 1.005, "       1.00"},
      {"########.##", 2.675, "       2.67"},
      {"########.##", -1.005, "      -1.00"},
      {"########.##", 0.135, "       0.14"},
      // Exact binary values that are not ties at the picture's decimals.
      {"########.##", 0.0625, "       0.06"},
      {"########.##", 0.9375, "       0.94"},
  };
  ExpectAll(cases, std::size(cases));
}

TEST(FormatPicture, NegativeRoundingToZeroHasNoMinus) {
  const Case cases[] = {
      {"$$#,###,###.##", -0.001, "         $0.00"},
      {"$$#,###,###.##", -0.0049, "         $0.00"},
      {"$$#,###,###.##", -0.0, "         $0.00"},
      {"$$#,###,###.##", -0.005, "        -$0.01"},  // binary value just above the half
      {"####", -0.4, "   0"},
      {"####.##_%", -1e-300, "   0.00%"},
  };
  ExpectAll(cases, std::size(cases));
}

TEST(FormatPicture, NonFiniteShowsQuestionMark) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"$$#,###,###.##", nan, "             ?"},
      {"$$#,###,###.##", -nan, "             ?"},
      {"####.##_%", inf, "      ?%"},
      {"####", -inf, "   ?"},
  };
  ExpectAll(cases, std::size(cases));
  EXPECT_EQ(FormatNumber("######.##_%", nan), "?%");
}

TEST(FormatPicture, HugeValueOverflowsWithAllDigits) {
  const std::string s = FormatPicture("$$#,###,###.##", 1e300);
  // 301 integer digits in 101 groups, "%", "$" and ".00".
  EXPECT_EQ(s.size(), 1u + 1u + 301u + 100u + 3u);
  EXPECT_EQ(s.substr(0, 28), "%$1,000,000,000,000,000,052,");
  EXPECT_EQ(s.substr(s.size() - 3), ".00");
  for (size_t i = 3; i < s.size() - 3; i += 4) EXPECT_EQ(s[i], ',') << "at " << i;

  const std::string neg = FormatPicture("####", -1.7976931348623157e308);
  EXPECT_EQ(neg.substr(0, 6), "%-1797");
  EXPECT_EQ(neg.size(), 1u + 1u + 309u);
}

TEST(FormatNumber, RemovesLeadingSpaces) {
  const Case cases[] = {
      {"$$#,###,###.##", 1234.5, "$1,234.50"},
      {"####.##_%", 12.3456, "12.35%"},
      {"#########.####", 3, "3.0000"},
      {"$$#,###,###.##", 0, "$0.00"},
      {"####.##_%", 0, "0.00%"},
      {"####.##_%", 10000, "%10000.00%"},
      {"$$#,###,###.##", -0.001, "$0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.picture, c.x), c.expected)
        << "picture \"" << c.picture << "\", x = " << c.x;
  }
}

TEST(FitPicture, TooWideFiguresKeepTheirRoom) {
  struct Case {
    const char* picture;
    double x;
    size_t room;
    const char* expected;
  } cases[] = {
      {"$$#,###,###.##", 1234.5, 16, "     $1,234.50"},         // fits: as it is
      {"$$#,###,###.##", 123456789.1, 16, "%$123,456,789.10"},  // the overflow fits the room
      {"$$#,###,###.##", 1e9, 16, "%$1,000,000,000"},           // loses its cents
      {"$$#,###,###.##", -1e9, 15, "%%%%%%%%%%%%%%%"},          // still too wide: marks
      {"$$#,###,###.##", 1e15, 16, "%%%%%%%%%%%%%%%%"},
      {"$$#,###,###.##", 999999999.5, 15, "%$1,000,000,000"},  // rounded to whole units
      {"####.##_%", 12345.678, 9, "%12346%"},                  // the suffix stays
      {
          "######.##_%",
          1234567.891,
          9,
          "%1234568%",
      },
      {"####.##_%", 1e12, 9, "%%%%%%%%%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(c.picture, c.x, c.room), c.expected) << c.picture << " " << c.x;
  }
  EXPECT_EQ(FitPicture("$$#,###,###.####", 12.5, 25, true), "$12.5000");
}

// A picture written in the program is compiled by the compiler; one read at
// run time is compiled the same way, and either formats as the text API does.
TEST(Picture, CompiledOnceFormatsAsTheTextApi) {
  static constexpr Picture kMoney = "$$#,###,###.##";
  static_assert(kMoney.width == 14 && kMoney.decimals == 2 && kMoney.dollar && kMoney.commas);
  static_assert(kMoney.has_point && kMoney.whole_width == 11 && kMoney.whole_suffix == 0);
  static constexpr Picture kPercent = "######.##_%";
  static_assert(kPercent.width == 9 && kPercent.suffix == '%' && kPercent.whole_width == 6 &&
                kPercent.whole_suffix == '%');
  static_assert(!Picture("####").has_point);

  const char* pictures[] = {
      "$$#,###,###.##", "$$#,###,###.####", "#########.####", "######.##_%", "###_%",
      "####",           "$$,###.####"};
  const double values[] = {0,         -0.0,        1234.5,
                           -1234.567, 99999999.99, 1e12,
                           -0.004,    1e300,       std::numeric_limits<double>::quiet_NaN()};
  for (const char* text : pictures) {
    const Picture picture = Picture::Compile(text);
    for (double x : values) {
      for (bool trimmed : {false, true}) {
        std::string full = FormatPicture(text, x);
        if (trimmed) full.erase(0, full.find_first_not_of(' '));
        std::string out = "before:";
        AppendPicture(out, picture, x, trimmed);
        EXPECT_EQ(out, "before:" + full) << text << " " << x << " trimmed " << trimmed;
      }
    }
  }
  std::string out;
  AppendPicture(out, kMoney, 1234.5);
  AppendPicture(out, kPercent, -3.14159, true);
  EXPECT_EQ(out, "     $1,234.50-3.14%");
}

TEST(FormatDate, MonthDayYear) {
  struct DateCase {
    uint16_t packed;
    const char* expected;
  };
  const DateCase cases[] = {
      {1, "01/02/1900"},       // the first date that can be entered
      {0xFF7E, "12/31/2027"},  // the last plain date
      {0x0180, "01/01/2028"},  // the first day number
      {0x01BB, "02/29/2028"}, {0x0D96, "03/01/2030"},
      {0xFFFF, "11/08/2072"},  // the last
      {0xFE00, "01/01/2027"}, {0xFD7E, "12/31/2026"},
      {0xC57E, "12/31/1998"},  // reads as negative when signed
      {0xC83C, "02/29/2000"},  // February 29
      {0x8000, "01/01/1964"},  // bit 15 alone
      {0, "01/01/1900"},       // "no date" still prints as a date
      {0xC77F, "12/32/1999"},  // a damaged day prints as its number
      {0xFF7F, "12/32/2027"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(FormatDate(store::PackedDate{c.packed}), c.expected) << "packed " << c.packed;
  }
}

}  // namespace
}  // namespace console
