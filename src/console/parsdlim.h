// Module PARSDLIM: splits a text at a one-character delimiter into numbered
// fields, optionally trimming control characters and blanks from each field.
// Invariant: count == fields.size() and equals the number of delimiters + 1,
// or 0 (no fields) for an empty text or a delimiter that is not one character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

struct Delimited {
  std::vector<std::string> fields;  // fields[0] is field 1
  int count = 0;
};

// Trim modes: 0 leaves fields as they are, 1 removes leading, 2 trailing and
// 3 both leading and trailing characters with codes up to 32; any other value
// leaves them as they are.
Delimited ParseDelimited(std::string_view text, std::string_view delimiter, int trim);

}  // namespace console
