/*
 * Splits by repeated find calls over views of the caller's text, and copies a piece into the
 * result only once it is trimmed. The count is taken from the finished vector, so the two agree.
 */
#include "console/parsdlim.h"

namespace console {
namespace {

// Control characters and the blank; bytes 128-255 are text, not blanks.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 32;
}

std::string_view Trim(std::string_view s, int trim) {
  if (trim & 1) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  }
  if (trim & 2) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  }
  return s;
}

}  // namespace

Delimited ParseDelimited(std::string_view text, std::string_view delimiter, int trim) {
  Delimited result;
  if (text.empty() || delimiter.size() != 1) return result;
  const char delim = delimiter.front();
  const int mode = (trim >= 0 && trim <= 3) ? trim : 0;

  size_t start = 0;
  for (;;) {
    size_t end = text.find(delim, start);
    std::string_view field =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    result.fields.emplace_back(Trim(field, mode));
    if (end == std::string_view::npos) break;
    // A delimiter in last place makes start equal text.size(), which substr accepts: "a," gives
    // "a" and then an empty second field.
    start = end + 1;
  }
  result.count = static_cast<int>(result.fields.size());
  return result;
}

}  // namespace console
