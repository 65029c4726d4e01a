#include "console/format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace console {
namespace {

// Writes v (not negative) rounded to `decimals` as "ddd.dd" into buf (room
// for 40 characters), sets zero when it rounds to 0, and returns the length,
// or -1 when v * 10^decimals is 2^52 or more. The product p = v * 10^d is
// rounded by the multiplication, but every half k + 0.5 below 2^52 is itself
// a double, so p lies on the same side of it as the exact product, and lands
// on it only when the exact product is k + 0.5 (a tie) or is decided by the
// rounding error, which fma gives exactly.
int RoundToDigits(double v, int decimals, char* buf, bool& zero) {
  static constexpr double kScale[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (decimals >= int(std::size(kScale))) return -1;
  const double scale = kScale[decimals];
  const double product = v * scale;
  if (!(product < 4503599627370496.0)) return -1;
  uint64_t units = uint64_t(product);  // product >= 0: truncation is floor
  const double frac = product - double(units);
  // Above the half, just past it, or exactly on it: a tie goes away from zero.
  if (frac > 0.5 || (frac == 0.5 && std::fma(v, scale, -product) >= 0)) ++units;

  zero = units == 0;

  // The digits of units from the right, two at a time, with zeros in front
  // up to one whole digit and the decimals; then the point put in.
  static constexpr auto kPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
      t[size_t(2 * i)] = char('0' + i / 10);
      t[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return t;
  }();
  char tmp[24];
  char* const end = tmp + sizeof tmp;
  char* b = end;
  uint64_t u = units;
  while (u >= 100) {
    b -= 2;
    std::memcpy(b, kPairs.data() + 2 * (u % 100), 2);
    u /= 100;
  }
  if (u >= 10) {
    b -= 2;
    std::memcpy(b, kPairs.data() + 2 * u, 2);
  } else {
    *--b = char('0' + u);
  }
  while (end - b < decimals + 1) *--b = '0';
  const size_t whole_digits = size_t(end - b) - size_t(decimals);
  std::memcpy(buf, b, whole_digits);
  int n = int(whole_digits);
  if (decimals > 0) {
    buf[n++] = '.';
    std::memcpy(buf + n, b + whole_digits, size_t(decimals));
    n += decimals;
  }
  return n;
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
  // amount the program meets, by printf beyond (huge values, many decimals).
  const double v = std::fabs(x);
  char stack_buf[64];
  std::string heap_buf;
  const char* digits = stack_buf;
  bool all_zero = true;
  int n = RoundToDigits(v, p.decimals, stack_buf, all_zero);
  if (n < 0) {
    heap_buf = PrintRounded(v, p.decimals);
    digits = heap_buf.data();
    n = int(heap_buf.size());
    for (int i = 0; i < n && all_zero; ++i) {
      if (digits[i] >= '1' && digits[i] <= '9') all_zero = false;
    }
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
  const Picture p = Picture::Compile(picture);
  std::string text;
  AppendPicture(text, p, x, trimmed);
  if (text.size() <= room) return text;
  if (p.has_point) {
    Picture whole = p;
    whole.width = p.whole_width;
    whole.decimals = 0;
    whole.dollar = p.whole_dollar;
    whole.commas = p.whole_commas;
    whole.suffix = p.whole_suffix;
    text.clear();
    AppendPicture(text, whole, x, true);
    if (text.size() <= room) return text;
  }
  return std::string(room, '%');
}

std::string IntegerText(long long n) {
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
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
