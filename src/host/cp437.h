// Code page 437, the character set of the screen memory and the data files,
// mapped to Unicode for the terminal and for screen dumps. Every byte has a
// glyph (the control range shows as the PC's symbols: ☺ ♥ ♪ ...).
#pragma once

#include <string>
#include <string_view>

namespace host {

extern const char32_t kCp437ToUnicode[256];

// The UTF-8 form of one code page 437 byte, and of a whole text.
std::string Cp437ToUtf8(unsigned char ch);
std::string Cp437ToUtf8(std::string_view text);
// The code page 437 byte of a Unicode character; false when it has none.
bool UnicodeToCp437(char32_t u, unsigned char& ch);
// UTF-8 text to code page 437; characters without a byte become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// a to z in upper case; every other byte (the code page's own letters too)
// as it is. The only case folding the program does.
inline char UpperAscii(char ch) {
  return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch;
}

}  // namespace host
