#include "console/format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace console {
namespace {

constexpr auto kPowersOfTen = [] {
  std::array<uint64_t, 16> t{};
  uint64_t power = 1;
  for (uint64_t& e : t) {
    e = power;
    power *= 10;
  }
  return t;
}();

// v (not negative) rounded to `decimals` as a whole number of units of
// 10^-decimals; false when that is 2^52 or more (or the decimals are too
// many), left to printf. The product p = v * 10^d is rounded by the
// multiplication, but every half k + 0.5 below 2^52 is itself a double, so p
// lies on the same side of it as the exact product, and lands on it only when
// the exact product is k + 0.5 (a tie) or is decided by the rounding error,
// which fma gives exactly; a tie goes away from zero.
bool RoundUnits(double v, int decimals, uint64_t& units) {
  if (decimals < 0 || decimals >= int(kPowersOfTen.size())) return false;
  const double scale = double(kPowersOfTen[size_t(decimals)]);
  const double product = v * scale;
  if (!(product < 4503599627370496.0)) return false;
  units = uint64_t(product);  // product >= 0: truncation is floor
  const double frac = product - double(units);
  if (frac > 0.5 || (frac == 0.5 && std::fma(v, scale, -product) >= 0)) ++units;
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
  // first straight into out.
  const double v = std::fabs(x);
  uint64_t units = 0;
  if (RoundUnits(v, p.decimals, units)) {
    const size_t decimals = size_t(p.decimals);
    size_t int_len = 1;  // digits of the whole units, at least one
    for (uint64_t w = units / kPowersOfTen[decimals]; w >= 10; w /= 10) ++int_len;
    const bool minus = std::signbit(x) && units != 0;
    const size_t commas = p.commas ? (int_len - 1) / 3 : 0;
    const size_t len = size_t(minus ? 1 : 0) + size_t(p.dollar ? 1 : 0) + int_len + commas +
                       (decimals > 0 ? decimals + 1 : 0);
    const bool overflow = len > size_t(p.width);
    const size_t blanks = overflow || trimmed ? 0 : size_t(p.width) - len;
    const size_t total = blanks + (overflow ? 1 : 0) + len + suffix_len;
    const size_t start = out.size();
    out.resize(start + total, ' ');
    char* o = out.data() + start + total;
    if (p.suffix) *--o = p.suffix;
    uint64_t u = units;
    if (decimals > 0) {
      for (size_t i = 0; i < decimals; ++i, u /= 10) *--o = char('0' + u % 10);
      *--o = '.';
    }
    for (size_t i = 0; i < int_len; ++i, u /= 10) {
      if (commas > 0 && i > 0 && i % 3 == 0) *--o = ',';
      *--o = char('0' + u % 10);
    }
    if (p.dollar) *--o = '$';
    if (minus) *--o = '-';
    if (overflow) *--o = '%';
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
  auto put = [&](size_t pos, int n, int width) {
    for (int i = width - 1; i >= 0; --i, n /= 10) out[pos + size_t(i)] = char('0' + n % 10);
  };
  const store::PackedDate::Calendar day = d.Unpack();
  put(0, day.month, 2);
  out[2] = '/';
  put(3, day.day, 2);
  out[5] = '/';
  put(6, day.year, 4);
}

std::string FormatDate(store::PackedDate d) {
  std::string out(10, '0');
  FormatDateTo(d, out.data());
  return out;
}

}  // namespace console
