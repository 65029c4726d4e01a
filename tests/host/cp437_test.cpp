#include "host/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

TEST(Cp437, EveryByteReadsBack) {
  // 0x00 shows as a space, so it reads back as the space; every other byte
  // has a glyph of its own.
  for (int b = 1; b < 256; ++b) {
    const std::string utf8 = Cp437ToUtf8(static_cast<unsigned char>(b));
    const std::string back = Utf8ToCp437(utf8);
    ASSERT_EQ(back.size(), 1u) << "byte " << b;
    EXPECT_EQ(static_cast<unsigned char>(back[0]), b) << "byte " << b << " shown as " << utf8;
  }
  EXPECT_EQ(Cp437ToUtf8(static_cast<unsigned char>(0)), " ");
  EXPECT_EQ(Utf8ToCp437(" "), " ");
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0xC4, "─"}, {0xAF, "»"}, {0xAE, "«"}, {0xDA, "┌"}, {0xC9, "╔"}, {0xBC, "╝"},
      {0x01, "☺"}, {0x10, "►"}, {0x7F, "⌂"}, {0xE1, "ß"}, {0xFE, "■"}, {'A', "A"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Cp437ToUtf8(k.byte), k.utf8) << "byte " << int(k.byte);
    unsigned char ch = 0;
    ASSERT_TRUE(UnicodeToCp437(kCp437ToUnicode[k.byte], ch)) << k.utf8;
    EXPECT_EQ(ch, k.byte) << k.utf8;
  }
}

TEST(Cp437, TextsBothWays) {
  EXPECT_EQ(Utf8ToCp437("┌─┐ Ab"), "\xDA\xC4\xBF Ab");
  EXPECT_EQ(Cp437ToUtf8(std::string_view("\xC9\xCD\xBB")), "╔═╗");
  // Characters without a byte, and broken UTF-8, become "?".
  EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
  EXPECT_EQ(Utf8ToCp437("x\xE2\x94"), "x??");  // one "?" per stray byte
  unsigned char ch = 0;
  EXPECT_FALSE(UnicodeToCp437(U'€', ch));
  EXPECT_FALSE(UnicodeToCp437(U'😀', ch));
}

}  // namespace
}  // namespace host
