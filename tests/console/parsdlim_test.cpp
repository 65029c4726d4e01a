/*
 * Runs ParseDelimited over tables of texts and compares the fields and their count, covering empty
 * fields, trimming and input that yields nothing.
 */
#include "console/parsdlim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

struct Case {
  std::string text;
  std::string delimiter;
  int trim;
  std::vector<std::string> expected;
};

TEST(ParseDelimited, SplitsAndTrims) {
  // Trim works as two bits: 1 strips the front of each field, 2 the end, 3 both. Codes up to 32
  // are stripped, control characters included. A delimiter at either end gives an empty field
  // there.
  const Case cases[] = {
      {"a//b", "/", 0, {"a", "", "b"}},
      {"abc", "/", 0, {"abc"}},
      {"/", "/", 0, {"", ""}},
      {"a/", "/", 0, {"a", ""}},
      {"/a", "/", 0, {"", "a"}},
      {"12-31-1998", "-", 0, {"12", "31", "1998"}},
      {"a b  c", " ", 0, {"a", "b", "", "c"}},
      {" a\t/ b ", "/", 0, {" a\t", " b "}},
      {" a\t/ b ", "/", 1, {"a\t", "b "}},
      {" a\t/ b ", "/", 2, {" a", " b"}},
      {" a\t/ b ", "/", 3, {"a", "b"}},
      {"  /  ", "/", 3, {"", ""}},
      {std::string("\x01x \x1f", 4), ",", 3, {"x"}},
      {"\x21x\x21", ",", 3, {"\x21x\x21"}},               // "!" is code 33
      {"\xA0x\xFF,\x80", ",", 3, {"\xA0x\xFF", "\x80"}},  // high bytes are text
  };
  for (const Case& c : cases) {
    Delimited d = ParseDelimited(c.text, c.delimiter, c.trim);
    EXPECT_EQ(d.fields, c.expected)
        << "text \"" << c.text << "\" at \"" << c.delimiter << "\", trim " << c.trim;
    EXPECT_EQ(d.count, static_cast<int>(c.expected.size())) << "text \"" << c.text << "\"";
  }
}

TEST(ParseDelimited, EmptyTextOrBadDelimiterGivesNoFields) {
  // Empty text gives no field at all, not one empty field. An empty delimiter or one of two
  // characters gives none either, even where it occurs in the text.
  const Case cases[] = {
      {"", "/", 0, {}},
      {"", "/", 3, {}},
      {"a/b", "", 0, {}},
      {"a//b", "//", 0, {}},
  };
  for (const Case& c : cases) {
    Delimited d = ParseDelimited(c.text, c.delimiter, c.trim);
    EXPECT_EQ(d.count, 0) << "text \"" << c.text << "\" at \"" << c.delimiter << "\"";
    EXPECT_TRUE(d.fields.empty()) << "text \"" << c.text << "\" at \"" << c.delimiter << "\"";
  }
}

}  // namespace
}  // namespace console
