// Small text steps the screens share: upper case (only a to z: code page 437
// letters stay as typed), blanks removed at either end, a text's ending, and
// the chevrons that mark a highlighted word.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "host/cp437.h"

namespace console {

inline void UpperCase(std::string& text) {
  for (char& ch : text) ch = host::UpperAscii(ch);
}

// The text in upper case, as UpperCase makes it.
inline std::string UpperCased(std::string text) {
  UpperCase(text);
  return text;
}

inline bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Two chevrons pointing in at the text from each side (code page 437).
inline std::string Chevrons(std::string_view text) {
  return std::string("\xAF\xAF") + std::string(text) + "\xAE\xAE";
}

inline void TrimLeading(std::string& text) {
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

inline void TrimTrailing(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace console
