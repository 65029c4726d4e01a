#include "console/format.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace console {
namespace {

// 10^0 to 10^15 (every one a double exactly), the scales of the decimals
// the integer path takes.
constexpr auto kScales = [] {
  std::array<double, 16> t{};
  double power = 1;
  for (double& e : t) {
    e = power;
    power *= 10;
  }
  return t;
}();

// "00" to "99", for two digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> t{};
  for (size_t i = 0; i < 100; ++i) {
    t[2 * i] = char('0' + i / 10);
    t[2 * i + 1] = char('0' + i % 10);
  }
  return t;
}();

// The two digits of n (0 to 99) at o.
inline void PutPair(char* o, unsigned n) {
  std::memcpy(o, &kDigitPairs[2 * size_t(n)], 2);
}

// RoundUnits rounds by sums of doubles: each has to be rounded to double,
// not kept wider.
static_assert(FLT_EVAL_METHOD == 0);

// v (not negative) rounded to `decimals` as a whole number of units of
// 10^-decimals; false when that is 2^52 or more (or the decimals are too
// many), left to printf. The product p = v * 10^d is rounded by the
// multiplication, but every half k + 0.5 below 2^52 is itself a double, so p
// lies on the same side of it as the exact product, and lands on it only when
// the exact product is k + 0.5 (a tie) or is decided by the rounding error,
// which fma gives exactly; a tie goes away from zero.
bool RoundUnits(double v, int decimals, uint64_t& units) {
  if (decimals < 0 || decimals >= int(kScales.size())) return false;
  const double scale = kScales[size_t(decimals)];
  const double product = v * scale;
  if (!(product < 4503599627370496.0)) return false;
  // product is 0 to 2^52: adding 2^52 leaves no fraction, so the sum is
  // product rounded to the nearest whole (a tie to even), and taking 2^52
  // off again is exact, as is the difference from product.
  const double nearest = (product + 4503599627370496.0) - 4503599627370496.0;
  units = uint64_t(int64_t(nearest));
  const double off = product - nearest;
  // A product that lands on the half is rare: the exact product decides.
  if (off == 0.5 || off == -0.5) {
    units = uint64_t(int64_t(product - 0.5));
    if (std::fma(v, scale, -product) >= 0) ++units;
  }
  return true;
}

// True when v (not negative) lies exactly half-way between two multiples of
// 10^-decimals. v * 2 * 10^d is an odd integer exactly when v * 2^(d+1) is
// one (the factor 5^d is odd), and scaling by a power of two is exact.
bool IsExactTie(double v, int decimals) {
  double y = std::ldexp(v, decimals + 1);
  if (!(y < 9007199254740992.0)) return false;  // 2^53: every double above is even
  return std::floor(y) == y && std::fmod(y, 2.0) == 1.0;
}

// v (not negative) rounded to `decimals` by printf, which is correctly
// rounded but sends ties to even. A tie has exactly decimals + 1 decimal
// digits, the last a 5, so it is printed exactly with one more decimal and
// rounded up by hand.
std::string PrintRounded(double v, int decimals) {
  const bool tie = IsExactTie(v, decimals);
  const int precision = tie ? decimals + 1 : decimals;
  int n = std::snprintf(nullptr, 0, "%.*f", precision, v);
  if (n <= 0) return "0";  // cannot happen for a finite value
  std::string s(size_t(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%.*f", precision, v);
  s.resize(size_t(n));
  if (!tie) return s;

  s.pop_back();                     // the final 5
  if (decimals == 0) s.pop_back();  // and the point before it
  size_t i = s.size();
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

// The longest text the integer path makes: 16 digits (units up to 2^52, the
// decimals fewer than 16), 5 commas, "%", "-", "$", "." and the suffix.
constexpr size_t kLongestUnits = 16 + 5 + 5;
// Blanks kept in front of it, enough for every picture in the program.
constexpr size_t kBlankRun = 32;
constexpr char kBlanks[kBlankRun + 1] = "                                ";

}  // namespace

void AppendPicture(std::string& out, const Picture& p, double x, bool trimmed) {
  const size_t suffix_len = p.suffix ? 1 : 0;

  // NaN and infinities come only from damaged files: a "?" in the field.
  if (!std::isfinite(x)) {
    const size_t w = p.width > 1 ? size_t(p.width) : 1;
    out.append(trimmed ? 0 : w - 1, ' ');
    out.push_back('?');
    if (p.suffix) out.push_back(p.suffix);
    return;
  }

  // The magnitude rounded to the decimals: in integer arithmetic for every
  // amount the program meets, written from its last character back to its
  // first into a buffer with room for blanks in front, then appended whole.
  const double v = std::fabs(x);
  uint64_t units = 0;
  if (RoundUnits(v, p.decimals, units)) {
    char buffer[kBlankRun + kLongestUnits];
    char* const end = buffer + sizeof buffer;
    char* o = end;
    if (p.suffix) *--o = p.suffix;
    uint64_t u = units;
    if (p.decimals > 0) {
      int d = p.decimals;
      for (; d >= 2; d -= 2, u /= 100) PutPair(o -= 2, unsigned(u % 100));
      if (d > 0) {
        *--o = char('0' + u % 10);
        u /= 10;
      }
      *--o = '.';
    }
    // u is the whole units now; a group of three below a higher digit has
    // its comma.
    if (p.commas) {
      for (; u >= 1000; u /= 1000) {
        const unsigned group = unsigned(u % 1000);
        PutPair(o -= 2, group % 100);
        *--o = char('0' + group / 100);
        *--o = ',';
      }
    }
    for (; u >= 100; u /= 100) PutPair(o -= 2, unsigned(u % 100));
    if (u >= 10) {
      PutPair(o -= 2, unsigned(u));
    } else {
      *--o = char('0' + u);
    }
    if (p.dollar) *--o = '$';
    if (std::signbit(x) && units != 0) *--o = '-';
    const size_t len = size_t(end - o) - suffix_len;
    if (len > size_t(p.width)) {
      *--o = '%';
    } else if (!trimmed) {
      const size_t blanks = size_t(p.width) - len;
      if (blanks <= kBlankRun) {
        std::memcpy(o - kBlankRun, kBlanks, kBlankRun);
        o -= blanks;
      } else {
        out.append(blanks, ' ');
      }
    }
    out.append(o, size_t(end - o));
    return;
  }

  // Beyond (huge values, many decimals): the digits by printf.
  const std::string rounded = PrintRounded(v, p.decimals);
  const char* digits = rounded.data();
  const int n = int(rounded.size());
  bool all_zero = true;
  for (int i = 0; i < n && all_zero; ++i) {
    if (digits[i] >= '1' && digits[i] <= '9') all_zero = false;
  }

  const size_t int_len = p.decimals > 0 ? size_t(n) - size_t(p.decimals) - 1 : size_t(n);
  const bool minus = std::signbit(x) && !all_zero;

  const size_t commas = p.commas && int_len > 0 ? (int_len - 1) / 3 : 0;
  const size_t len = size_t(minus ? 1 : 0) + size_t(p.dollar ? 1 : 0) + int_len + commas +
                     (p.decimals > 0 ? size_t(p.decimals) + 1 : 0);
  const bool overflow = len > size_t(p.width);
  // Blanks in front of the number; an overflow has none, only its "%".
  const size_t blanks = overflow || trimmed ? 0 : size_t(p.width) - len;
  const size_t start = out.size();
  out.resize(start + blanks + (overflow ? 1 : 0) + len + suffix_len, ' ');
  char* o = out.data() + start + blanks;
  if (overflow) *o++ = '%';
  if (minus) *o++ = '-';
  if (p.dollar) *o++ = '$';
  for (size_t i = 0; i < int_len; ++i) {
    if (commas && i > 0 && (int_len - i) % 3 == 0) *o++ = ',';
    *o++ = digits[i];
  }
  for (size_t i = int_len; i < size_t(n); ++i) *o++ = digits[i];  // "." and decimals
  if (p.suffix) *o = p.suffix;
}

std::string FormatPicture(std::string_view picture, double x) {
  std::string out;
  AppendPicture(out, Picture::Compile(picture), x);
  return out;
}

std::string FormatNumber(std::string_view picture, double x) {
  std::string out;
  AppendPicture(out, Picture::Compile(picture), x, true);
  return out;
}

std::string FitPicture(std::string_view picture, double x, size_t room, bool trimmed) {
  return FitNumber(Picture::Compile(picture), x, room, trimmed);
}

std::string FitNumber(const Picture& p, double x, size_t room, bool trimmed) {
  std::string text;
  AppendFitted(text, p, x, room, trimmed);
  return text;
}

void AppendFitted(std::string& out, const Picture& p, double x, size_t room, bool trimmed) {
  const size_t start = out.size();
  AppendPicture(out, p, x, trimmed);
  if (out.size() - start <= room) return;
  out.resize(start);
  if (p.has_point) {
    Picture whole = p;
    whole.width = p.whole_width;
    whole.decimals = 0;
    whole.dollar = p.whole_dollar;
    whole.commas = p.whole_commas;
    whole.suffix = p.whole_suffix;
    AppendPicture(out, whole, x, true);
    if (out.size() - start <= room) return;
    out.resize(start);
  }
  out.append(room, '%');
}

std::string IntegerText(long long n) {
  char text[24] = {' '};
  char* const from = n < 0 ? text : text + 1;
  const char* const end = std::to_chars(from, text + sizeof text, n).ptr;
  return std::string(text, size_t(end - text));
}

void FormatDateTo(store::PackedDate d, char* out) {
  // Every field of an unpacked date has two digits (the month 1 to 12, the
  // day 1 to 32) or four (the year 1900 to 2072).
  const store::PackedDate::Calendar day = d.Unpack();
  PutPair(out, unsigned(day.month));
  out[2] = '/';
  PutPair(out + 3, unsigned(day.day));
  out[5] = '/';
  PutPair(out + 6, unsigned(day.year / 100));
  PutPair(out + 8, unsigned(day.year % 100));
}

std::string FormatDate(store::PackedDate d) {
  std::string out(10, '0');
  FormatDateTo(d, out.data());
  return out;
}

}  // namespace console
