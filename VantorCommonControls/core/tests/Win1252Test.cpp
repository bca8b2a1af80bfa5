/*
 * Checks conversion between Windows-1252 bytes and UTF-8: every non-zero byte must convert to
 * valid UTF-8 and back with the lossless flag set, table rows pin single mappings, and unmappable
 * or invalid UTF-8 is replaced with "?" or rejected. AnyToUtf8 must convert single-byte text and
 * leave valid UTF-8 unchanged.
 */
#include "Win1252.h"

#include <gtest/gtest.h>

using namespace vantor;

TEST(Win1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Win1252ToUtf8(all);
  EXPECT_TRUE(IsValidUtf8(utf8));
  bool lossless = false;
  EXPECT_EQ(Utf8ToWin1252(utf8, &lossless), all);
  EXPECT_TRUE(lossless);
}

TEST(Win1252, TableCases) {
  struct Case { uint8_t byte; const char* utf8; } cases[] = {
      {0x80, "\xE2\x82\xAC"}, {0x8A, "\xC5\xA0"}, {0x9F, "\xC5\xB8"},
      {0xE9, "\xC3\xA9"},     {0x41, "A"},        {0x81, "\xC2\x81"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Win1252ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
  }
}

TEST(Win1252, UnmappableAndInvalidInput) {
  bool lossless = true;
  EXPECT_EQ(Utf8ToWin1252("a\xE4\xB8\xAD" "b", &lossless), "a?b");  // a CJK letter
  EXPECT_FALSE(lossless);
  EXPECT_FALSE(IsValidUtf8("\xC3"));          // truncated
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_EQ(AnyToUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(AnyToUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
}
