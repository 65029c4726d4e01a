/*
 * Turns amounts, share counts, dates and code page 437 text into strings for listings and CSV
 * rows. CsvRow passes its fields through CsvField. PlainLine gathers a line through Put and Right,
 * tracking its width in characters, not bytes, and Done returns a copy with the line end.
 */
#include "reports/plain_output.h"

#include <charconv>
#include <cmath>

#include "console/format.h"
#include "host/cp437.h"

namespace reports {

namespace {

size_t Columns(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

std::string CentsText(double x) {
  return console::FormatNumber("####################.##", x);
}

std::string SharesText(double x) {
  if (!std::isfinite(x)) return "?";
  if (x == 0) return "0";  // also -0
  char buf[64];
  // Without a precision this gives the shortest digits that read back as the same double; a value
  // too long for the buffer, such as 1e100, yields "?".
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "?";
}

std::string IsoDate(store::PackedDate d) {
  const std::string t = console::FormatDate(d);  // "MM/DD/YYYY"
  return t.substr(6, 4) + "-" + t.substr(0, 2) + "-" + t.substr(3, 2);
}

std::string Utf8Field(std::string_view cp437) {
  while (!cp437.empty() && cp437.back() == ' ') cp437.remove_suffix(1);
  return host::Cp437ToUtf8(cp437);
}

std::string Utf8Column(std::string_view cp437, size_t width) {
  // Cut and padded before conversion, while one byte is still one character.
  std::string s(cp437.substr(0, width));
  s.resize(width, ' ');
  return host::Cp437ToUtf8(s);
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string CsvRow(std::initializer_list<std::string_view> fields) {
  std::string out;
  bool first = true;
  for (std::string_view f : fields) {
    if (!first) out += ',';
    out += CsvField(f);
    first = false;
  }
  out += "\r\n";
  return out;
}

PlainLine& PlainLine::Put(size_t column, std::string_view s) {
  const size_t at = column > 0 ? column - 1 : 0;
  if (width > at) {
    // With width 6, Put(5, s) adds one blank and s starts at column 8.
    if (width > 0) {
      text += ' ';
      ++width;
    }
  } else {
    text.append(at - width, ' ');
    width = at;
  }
  text += s;
  width += Columns(s);
  return *this;
}

std::string PlainLine::Done() const {
  std::string out = text;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out + "\n";
}

PlainLine& PlainLine::Right(size_t last, std::string_view s) {
  const size_t n = Columns(s);
  // Five columns ending at 20 start at 16.
  return Put(last >= n ? last - n + 1 : 1, s);
}

}  // namespace reports
