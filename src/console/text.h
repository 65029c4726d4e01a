// Small text steps the screens share: upper case (only a to z: code page 437
// letters stay as typed) and blanks removed at either end.
#pragma once

#include <algorithm>
#include <string>

namespace console {

inline void UpperCase(std::string& text) {
  for (char& ch : text) {
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  }
}

inline void TrimLeading(std::string& text) {
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}

inline void TrimTrailing(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace console
