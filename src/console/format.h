// Number and date formatting. A picture such as "$$#,###,###.##" fixes the
// field width, the decimals, the thousands commas, a floating dollar sign and
// a literal suffix ("_%"); a number too wide for its field is written whole
// behind a "%". Invariant: every double, NaN and infinities included, gives a
// text of at least the picture's width plus its suffix.
#pragma once

#include <string>
#include <string_view>

#include "store/records.h"

namespace console {

// A picture compiled: what its text says about the field. A picture written
// in the program is compiled by the compiler (the consteval constructors);
// one known only at run time goes through Compile.
struct Picture {
  consteval Picture(const char* text) : Picture(Compile(std::string_view(text))) {}
  consteval Picture(std::string_view text) : Picture(Compile(text)) {}
  static constexpr Picture Compile(std::string_view text);

  int width = 0;  // every "$", "#", "," and "." before the suffix
  int decimals = 0;
  bool dollar = false;  // leading "$$": a "$" floats in front of the digits
  bool commas = false;  // a "," in the integer part groups digits by three
  char suffix = 0;      // the character after "_", 0 when there is none
  // The same picture without its point and decimals (suffix kept), for a
  // number that has to be rounded to whole units to fit; has_point is false
  // when the picture has no point.
  bool has_point = false;
  int whole_width = 0;
  bool whole_dollar = false;
  bool whole_commas = false;
  char whole_suffix = 0;

 private:
  constexpr Picture() = default;
};

// The number as FormatPicture (trimmed: as FormatNumber) writes it, appended
// to out: no text of its own is made on the way.
void AppendPicture(std::string& out, const Picture& picture, double x, bool trimmed = false);

// The number formatted by the picture, right-aligned at the picture's full
// width (or "%" and the whole text on overflow), then the suffix. Exact
// half-way values round away from zero; a number that rounds to zero shows
// no minus sign; NaN and infinities show as "?".
std::string FormatPicture(std::string_view picture, double x);

// FormatPicture without the leading spaces.
std::string FormatNumber(std::string_view picture, double x);

// A number made to fit `room` characters, so that the item after it keeps
// its column: FormatPicture (or FormatNumber when trimmed), as it is when it
// fits; an overflow that does not fit is rounded to whole units ("%" and the
// digits without the decimals), and one that still does not fit becomes "%"
// marks over the room.
std::string FitPicture(std::string_view picture, double x, size_t room, bool trimmed = false);
// FitPicture with the picture compiled already.
std::string FitNumber(const Picture& picture, double x, size_t room, bool trimmed = false);
// The same text appended to out (a text kept for the purpose is reused, so
// a long run of numbers makes no text of its own).
void AppendFitted(std::string& out, const Picture& picture, double x, size_t room,
                  bool trimmed = false);

// An integer as the screens write it without a picture: a blank in front of
// a number that is not negative, the minus sign in that place otherwise.
std::string IntegerText(long long n);

// "MM/DD/YYYY" from a packed date; a damaged month or day (up to 16 or 32)
// is shown as its number.
std::string FormatDate(store::PackedDate d);
// The same ten characters written to out.
void FormatDateTo(store::PackedDate d, char* out);

constexpr Picture Picture::Compile(std::string_view text) {
  // The fields of one picture text, read the one way for the picture and
  // for its whole-units form.
  struct Fields {
    int width = 0, decimals = 0;
    bool dollar = false, commas = false;
    char suffix = 0;
  };
  auto parse = [](std::string_view head, std::string_view tail) {
    Fields f;
    const size_t size = head.size() + tail.size();
    auto at = [&](size_t i) { return i < head.size() ? head[i] : tail[i - head.size()]; };
    f.dollar = size >= 2 && at(0) == '$' && at(1) == '$';
    bool after_point = false;
    for (size_t i = 0; i < size; ++i) {
      const char c = at(i);
      if (c == '_') {
        if (i + 1 < size) f.suffix = at(i + 1);
        break;
      }
      if (c == '$' || c == '#' || c == ',' || c == '.') ++f.width;
      if (c == '.') after_point = true;
      if (c == '#' && after_point) ++f.decimals;
      if (c == ',' && !after_point) f.commas = true;
    }
    return f;
  };
  Picture p;
  const Fields f = parse(text, {});
  p.width = f.width;
  p.decimals = f.decimals;
  p.dollar = f.dollar;
  p.commas = f.commas;
  p.suffix = f.suffix;
  const size_t point = text.find('.');
  if (point != std::string_view::npos) {
    p.has_point = true;
    const size_t underscore = text.find('_', point);
    const Fields w =
        parse(text.substr(0, point),
              underscore == std::string_view::npos ? std::string_view() : text.substr(underscore));
    p.whole_width = w.width;
    p.whole_dollar = w.dollar;
    p.whole_commas = w.commas;
    p.whole_suffix = w.suffix;
  }
  return p;
}

}  // namespace console
