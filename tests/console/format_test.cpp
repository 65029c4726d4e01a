/*
 * Checks the picture-driven number writer and the date writer character for character, against a
 * slower reference and against tables of literal texts. A picture text is compiled to a Picture,
 * and the generated doubles go through both the reference AppendPicture and the tested one, padded
 * and trimmed. The reference rounds to an integer count of units where that is exact enough, and
 * otherwise lets snprintf print the digits and only lays them out. Dates are compared over the
 * whole 16-bit range, first as unpacked fields, then as text. The tables do not depend on the
 * reference.
 */
#include "console/format.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace console {
namespace {

// The number formatting as it was first written, digit by digit, kept as
// the reference the faster writer has to match character for character.
namespace reference {

// Entry i is 10^i, from 1 to 10^15. The table's size is also the limit on decimals in RoundUnits.
constexpr auto kPowersOfTen = [] {
  std::array<uint64_t, 16> t{};
  uint64_t power = 1;
  for (uint64_t& e : t) {
    e = power;
    power *= 10;
  }
  return t;
}();

// Rounds v to a count of 10^-decimals units, halves upward, so v must not be negative. False means
// the value is out of reach and the caller has to use PrintRounded.
bool RoundUnits(double v, int decimals, uint64_t& units) {
  if (decimals < 0 || decimals >= int(kPowersOfTen.size())) return false;
  const double scale = double(kPowersOfTen[size_t(decimals)]);
  const double product = v * scale;
  // Below 2^52 a double still has room for a half, so the fraction taken next is exact. Written as
  // a negated "<", the test turns NaN away too.
  if (!(product < 4503599627370496.0)) return false;
  units = uint64_t(product);
  const double frac = product - double(units);
  // The product is itself rounded, so a fraction of exactly 0.5 may be false. The fma gives the
  // sign of the lost part: 2.675 * 100 comes out as 267.5, but the stored 2.675 is slightly low,
  // the fma is negative and units stays 267.
  if (frac > 0.5 || (frac == 0.5 && std::fma(v, scale, -product) >= 0)) ++units;
  return true;
}

bool IsExactTie(double v, int decimals) {
  double y = std::ldexp(v, decimals + 1);
  // From 2^53 up every double is an even integer, so there can be no tie.
  if (!(y < 9007199254740992.0)) return false;
  return std::floor(y) == y && std::fmod(y, 2.0) == 1.0;
}

// snprintf may round an exact tie to even, 0.125 to "0.12". A tie is therefore printed with one
// more decimal, which is exactly its final 5; that digit is dropped and the rest raised by one in
// the last place.
std::string PrintRounded(double v, int decimals) {
  const bool tie = IsExactTie(v, decimals);
  const int precision = tie ? decimals + 1 : decimals;
  // The first call only measures. The buffer needs one more character for the terminating NUL,
  // which the resize then cuts off.
  int n = std::snprintf(nullptr, 0, "%.*f", precision, v);
  if (n <= 0) return "0";
  std::string s(size_t(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%.*f", precision, v);
  s.resize(size_t(n));
  if (!tie) return s;
  s.pop_back();
  // Without decimals, "2.5" has become "2." and the point has to go as well.
  if (decimals == 0) s.pop_back();
  size_t i = s.size();
  // Carries from the right: a 9 becomes 0 and passes the carry on, the point is skipped, and the
  // first other digit takes it and ends the work. If only nines were there, as in "9" from 9.5, a
  // leading 1 is inserted to give "10".
  while (i > 0) {
    char& c = s[--i];
    if (c == '.') continue;
    if (c != '9') {
      ++c;
      return s;
    }
    c = '0';
  }
  s.insert(s.begin(), '1');
  return s;
}

// Appends to out and leaves its earlier text alone. The integer path fills the field from the
// right, the snprintf path from the left, and both must give the same layout.
void AppendPicture(std::string& out, const Picture& p, double x, bool trimmed) {
  // The suffix stands outside the width: "######.##_%" has width 9, and its padded text is 10
  // characters long.
  const size_t suffix_len = p.suffix ? 1 : 0;
  if (!std::isfinite(x)) {
    // At least 1, so that w - 1 cannot wrap around for a picture without a field.
    const size_t w = p.width > 1 ? size_t(p.width) : 1;
    out.append(trimmed ? 0 : w - 1, ' ');
    out.push_back('?');
    if (p.suffix) out.push_back(p.suffix);
    return;
  }
  // Rounding works on the magnitude, which makes it symmetric around zero. The sign is decided
  // afterwards.
  const double v = std::fabs(x);
  uint64_t units = 0;
  if (RoundUnits(v, p.decimals, units)) {
    const size_t decimals = size_t(p.decimals);
    size_t int_len = 1;
    // Starts at one digit, so a value below 1 still gets its "0" before the point.
    for (uint64_t w = units / kPowersOfTen[decimals]; w >= 10; w /= 10) ++int_len;
    // The sign depends on the rounded units: -0.001 at two decimals has 0 units and gets no minus.
    const bool minus = std::signbit(x) && units != 0;
    const size_t commas = p.commas ? (int_len - 1) / 3 : 0;
    // For 1234.5 in "$$#,###,###.##" this is 1 for "$", 4 digits, 1 comma and 3 for ".50", so 9 of
    // 14 characters, leaving 5 blanks.
    const size_t len = size_t(minus ? 1 : 0) + size_t(p.dollar ? 1 : 0) + int_len + commas +
                       (decimals > 0 ? decimals + 1 : 0);
    // The "%" mark is not part of len, so a text of exactly the picture's width does not overflow.
    // This must be known before the subtraction below, which would wrap for a longer text.
    const bool overflow = len > size_t(p.width);
    const size_t blanks = overflow || trimmed ? 0 : size_t(p.width) - len;
    const size_t total = blanks + (overflow ? 1 : 0) + len + suffix_len;
    const size_t start = out.size();
    // Filling with blanks writes the padding already; the rest is laid over it backwards from the
    // end.
    out.resize(start + total, ' ');
    char* o = out.data() + start + total;
    if (p.suffix) *--o = p.suffix;
    uint64_t u = units;
    // The decimals come off first, exactly as many as the picture has, zeros included. What is
    // left in u is the integer part.
    if (decimals > 0) {
      for (size_t i = 0; i < decimals; ++i, u /= 10) *--o = char('0' + u % 10);
      *--o = '.';
    }
    // Counts digits and does not stop when u reaches 0, or 0.50 would lose its zero.
    for (size_t i = 0; i < int_len; ++i, u /= 10) {
      if (commas > 0 && i > 0 && i % 3 == 0) *--o = ',';
      *--o = char('0' + u % 10);
    }
    if (p.dollar) *--o = '$';
    if (minus) *--o = '-';
    if (overflow) *--o = '%';
    return;
  }
  // Too many units or more than 15 decimals. The digits arrive rounded as text, and only the
  // layout remains.
  const std::string rounded = PrintRounded(v, p.decimals);
  const char* digits = rounded.data();
  const int n = int(rounded.size());
  // There is no unit count here, so the printed digits are searched for one that is not zero. A
  // tiny negative number that prints as zeros gets no minus.
  bool all_zero = true;
  for (int i = 0; i < n && all_zero; ++i) {
    if (digits[i] >= '1' && digits[i] <= '9') all_zero = false;
  }
  // The text holds the integer digits, the point and the decimals, so the integer part is what
  // remains after the last two.
  const size_t int_len = p.decimals > 0 ? size_t(n) - size_t(p.decimals) - 1 : size_t(n);
  const bool minus = std::signbit(x) && !all_zero;
  const size_t commas = p.commas && int_len > 0 ? (int_len - 1) / 3 : 0;
  const size_t len = size_t(minus ? 1 : 0) + size_t(p.dollar ? 1 : 0) + int_len + commas +
                     (p.decimals > 0 ? size_t(p.decimals) + 1 : 0);
  const bool overflow = len > size_t(p.width);
  const size_t blanks = overflow || trimmed ? 0 : size_t(p.width) - len;
  const size_t start = out.size();
  out.resize(start + blanks + (overflow ? 1 : 0) + len + suffix_len, ' ');
  char* o = out.data() + start + blanks;
  if (overflow) *o++ = '%';
  if (minus) *o++ = '-';
  if (p.dollar) *o++ = '$';
  for (size_t i = 0; i < int_len; ++i) {
    // Going left to right, a comma is due when the digits still to come are a multiple of three:
    // in 1234 that is before the 2.
    if (commas && i > 0 && (int_len - i) % 3 == 0) *o++ = ',';
    *o++ = digits[i];
  }
  // The rest begins with the point itself, if there is one.
  for (size_t i = int_len; i < size_t(n); ++i) *o++ = digits[i];
  if (p.suffix) *o = p.suffix;
}

// The date as it was first unpacked and written, digit by digit.
constexpr long DaysFromCivil(long y, int m, int d) {
  // Years are counted from March, which puts the leap day at the very end. January and February
  // belong to the year before.
  y -= m <= 2;
  // C++ division truncates toward zero; the shift by 399 makes it round down for negative years.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // The first term is the number of days before the month, counted from March: 0 for March, 155 /
  // 5 = 31 for April, 308 / 5 = 61 for May.
  const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and the last constant moves day 0 to 1 January 1970.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468, era 4 and day 135080 of it, then year 369
// and day 306 of that, which is 1 January 1970.
store::PackedDate::Calendar CivilFromDays(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Takes out the leap days passed so far before dividing by 365; without that, days late in the
  // era would land in the next year.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int day = int(doy - (153 * mp + 2) / 5 + 1);
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  // January and February get back the year that counting from March took away.
  return {int(yoe + era * 400 + (month <= 2)), month, day};
}

// An extended value is a running day number from 1 January of the first extended year. Other
// values hold fields.
store::PackedDate::Calendar Unpack(store::PackedDate d) {
  if (d.IsExtended()) {
    return CivilFromDays(DaysFromCivil(store::PackedDate::kFirstExtendedYear, 1, 1) +
                         (d.OrderKey() - store::PackedDate::kFirstExtendedKey));
  }
  // Month and day are stored from zero. 0xC83C has 100 above bit 9, 1 in the month bits and 28 in
  // the day bits: 02/29/2000. Nothing checks the day, so 31 in its bits reads as 32.
  return {(d.value >> 9) + 1900, ((d.value >> 5) & 15) + 1, (d.value & 31) + 1};
}

std::string FormatDate(store::PackedDate d) {
  std::string out(10, '0');
  // Writes the lowest digits of n, right-aligned with leading zeros.
  auto put = [&](size_t pos, int n, int width) {
    for (int i = width - 1; i >= 0; --i, n /= 10) out[pos + size_t(i)] = char('0' + n % 10);
  };
  const store::PackedDate::Calendar day = Unpack(d);
  put(0, day.month, 2);
  out[2] = '/';
  put(3, day.day, 2);
  out[5] = '/';
  put(6, day.year, 4);
  return out;
}

}  // namespace reference

// Every picture the program writes with, their whole-units forms (a number
// made to fit its room), and pictures read at run time: the decimals the
// integer path meets less often, more than 15 decimals (printf), a field
// wider than the blanks kept at hand, no field at all.
const char* const kPictures[] = {
    "$$#,###,###.##",
    "#########.####",
    "$$#,###,###.####",
    "####.##_%",
    "######.##_%",
    "$$,###.####",
    "#####.####",
    "#######.##",
    "########.##",
    "####",
    "#",
    "$$#,###.##",
    "###_%",
    "####################.##",
    "$$#,###,###",
    "#########",
    "$$,###",
    "######_%",
    "########",
    "#.#",
    "###.###",
    "$$#,###.#####",
    "#.###############",
    "#.################",
    "$$,###,###,###,###,###,###.#################",
    "#######################################################.##",
    "$$",
    "_%",
    "",
};

// Doubles of every kind the pictures can meet: random ones of every
// magnitude and sign, amounts in whole cents and ten-thousandths, any bit
// pattern, exact and near halves at every number of decimals up to 17, the
// edges of the integer path (2^52 units), every power of ten, zeros, NaN and
// the infinities.
std::vector<double> TestValues() {
  std::vector<double> v;
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937_64 rng(20260101);
  std::uniform_real_distribution<double> unit(0, 1);
  // Adds six values: x, its neighbours on either side, and their negatives. One step beside a half
  // or a limit is where a rounding mistake shows.
  auto push_around = [&](double x) {
    for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, HUGE_VAL)}) {
      v.push_back(y);
      v.push_back(-y);
    }
  };
  for (int i = 0; i < 6000; ++i) {
    const double magnitude = std::pow(10.0, unit(rng) * 40 - 20);
    v.push_back(unit(rng) < 0.5 ? -magnitude : magnitude);
  }
  for (int i = 0; i < 6000; ++i) {
    const double places = i % 2 == 0 ? 100 : 10000;
    const double whole = std::floor(std::pow(10.0, unit(rng) * 12));
    const double x = whole + std::floor(unit(rng) * places) / places;
    v.push_back(i % 7 == 0 ? -x : x);
  }
  // Raw bits also produce NaNs and denormals.
  for (int i = 0; i < 600; ++i) v.push_back(std::bit_cast<double>(rng()));
  double scale = 1;
  for (int d = 0; d <= 17; ++d, scale *= 10) {
    for (int i = 0; i < 100; ++i) {  // decimal halves: in binary just above or below
      push_around((std::floor(std::pow(10.0, unit(rng) * 15)) + 0.5) / scale);
    }
    for (double k : {0.0, 1.0, 2.0, 4.0, 9.0, 99.0, 999.0, 9999.0, 99999999.0,
                     4503599627370495.0}) {
      push_around((k + 0.5) / scale);
      // (2k + 1) / 2^(d+1) times 10^d always ends in one half: k = 0 and d = 2 give 0.125, which
      // is 12.5 cents.
      push_around(std::ldexp(2 * k + 1, -(d + 1)));  // a tie in binary as well
    }
    push_around(4503599627370496.0 / scale);  // 2^52 units and one below
    push_around(4503599627370495.0 / scale);
  }
  for (int e = 0; e <= 40; ++e) push_around(std::pow(10.0, e));
  for (double x : {0.0, 0.5, 1.5, 2.5, 0.125, 0.005, 0.045, 9.995, 99999999.995, 999.9995,
                   9007199254740992.0, 18014398509481984.0, 1e22, 1e300,
                   std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                   std::numeric_limits<double>::denorm_min()}) {
    push_around(x);
  }
  for (double x : {std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    // Negating NaN flips its sign bit, which must not bring a minus into the text.
    v.push_back(x);
    v.push_back(-x);
  }
  return v;
}

TEST(AppendPicture, WritesWhatTheDigitByDigitWriterWrote) {
  const std::vector<double> values = TestValues();
  for (const char* text : kPictures) {
    const Picture picture = Picture::Compile(text);
    size_t differences = 0;
    for (double x : values) {
      for (bool trimmed : {false, true}) {
        std::string expected = "ab", got = "ab";  // appended to what is there
        reference::AppendPicture(expected, picture, x, trimmed);
        AppendPicture(got, picture, x, trimmed);
        // The count goes up only on a mismatch and runs on past five, so the output stays short
        // while the final check reports the full number.
        if (got != expected && ++differences <= 5) {
          ADD_FAILURE() << "picture \"" << text << "\", x = " << std::setprecision(17) << x
                        << (trimmed ? " trimmed" : "") << ": \"" << got << "\", was \""
                        << expected << "\"";
        }
      }
    }
    EXPECT_EQ(differences, 0u) << "picture \"" << text << "\"";
  }
}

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
  // -1234567.5 with four decimals needs 16 characters, exactly the width of its picture: no blank
  // and no "%".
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

// The text is never cut: "%" goes in front and makes it one longer. Overflow is judged after
// rounding, so 99999999.995 becomes 100,000,000.00, 15 characters with its "$" for a field of 14.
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
  // 281474976710655.875 times 8 is the odd number 2251799813685247, so it is a tie at two decimals
  // and goes up to .88. The .0625 row gives a fraction there and goes to the nearest, .06.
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

// The "?" takes the last place of the field with the suffix behind it, and the sign is dropped.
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
  // 1e300 has no exact double, and the digits written are those of the stored value, hence the 052
  // further on.
  const std::string s = FormatPicture("$$#,###,###.##", 1e300);
  // 301 integer digits in 101 groups, "%", "$" and ".00".
  EXPECT_EQ(s.size(), 1u + 1u + 301u + 100u + 3u);
  EXPECT_EQ(s.substr(0, 28), "%$1,000,000,000,000,000,052,");
  EXPECT_EQ(s.substr(s.size() - 3), ".00");
  // 301 digits leave a first group of one, so the first comma stands at index 3, after "%$1", and
  // the others follow every four characters.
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
  // The expected texts here have no padding, so ExpectAll, which compares the full width, does not
  // serve.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.picture, c.x), c.expected)
        << "picture \"" << c.picture << "\", x = " << c.x;
  }
}

// With cents, 1e9 takes 18 characters; in whole units "%$1,000,000,000" takes 15 and fits a room
// of 16. For -1e9 the minus makes it 16, too many for 15, so the whole room is filled with marks.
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
  // The whole-units form drops the point and both decimals, 14 - 3 = 11, and keeps the suffix if
  // there is one.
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
        // The trimmed text is derived from the padded one, so the two forms cannot drift apart.
        std::string full = FormatPicture(text, x);
        if (trimmed) full.erase(0, full.find_first_not_of(' '));
        std::string out = "before:";
        AppendPicture(out, picture, x, trimmed);
        EXPECT_EQ(out, "before:" + full) << text << " " << x << " trimmed " << trimmed;
      }
    }
  }
  std::string out;
  // Two writes into one string: the second must follow directly, without blanks or loss of the
  // first.
  AppendPicture(out, kMoney, 1234.5);
  AppendPicture(out, kPercent, -3.14159, true);
  EXPECT_EQ(out, "     $1,234.50-3.14%");
}

TEST(FormatDate, MonthDayYear) {
  struct DateCase {
    uint16_t packed;
    const char* expected;
  };
  // Day numbers also use the bits above bit 9: 0x0D96 has 6 there and 22 above 0x180 below them,
  // and 6 * 128 + 22 = 790 days after 01/01/2028 is 03/01/2030.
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

// All 65,536 packed values, plain codes, day numbers and damaged days alike,
// unpack to the fields and give the text they gave when written digit by
// digit.
TEST(FormatDate, EveryPackedValueAsTheDigitByDigitWriter) {
  // The counter is wider than 16 bits; a uint16_t would wrap after 0xFFFF and the loop would not
  // end.
  for (unsigned v = 0; v <= 0xFFFF; ++v) {
    const store::PackedDate d{uint16_t(v)};
    const store::PackedDate::Calendar a = d.Unpack(), b = reference::Unpack(d);
    // Fields come before text, so a failure tells wrong unpacking from wrong writing.
    ASSERT_TRUE(a.year == b.year && a.month == b.month && a.day == b.day) << "packed " << v;
    const std::string expected = reference::FormatDate(d);
    ASSERT_EQ(FormatDate(d), expected) << "packed " << v;
    char text[12] = "..........!";  // FormatDateTo writes its ten characters only
    FormatDateTo(d, text);
    // The string is read up to its NUL, so a terminator written after the date would cut off the
    // "!" and fail as well.
    ASSERT_EQ(std::string(text), expected + "!") << "packed " << v;
  }
}

}  // namespace
}  // namespace console
