/*
 * Tests the free-standing text, number, time and colour helpers of VantorTPU, mostly with tables
 * that pair an input with the exact expected string or value and print the input when a row fails.
 * Bad input is checked by exception type: EAssertionFailed for a broken precondition, ERangeError
 * for a value out of range, EConvertError for text that cannot be parsed, and EVantorError as the
 * general error. The colour test installs a system-colour resolver and removes it at the end, so
 * no other test sees it.
 */
#include "VantorTPU.h"

#include <cmath>

#include <gtest/gtest.h>

#include "VantorAssert.h"

// Real2Str writes the value with 15 significant digits, then cuts the text after Decimals digits
// behind the point: 2.999 gives "2.99", not "3.00", and 0.1 + 0.2 is already "0.3" at 15 digits.
TEST(VantorTPU, Real2StrCutsButNeverRounds) {
  struct Case {
    int Decimals;
    double Value;
    const char* Want;
  } cases[] = {
      {2, 3.14159, "3.14"},
      {2, 2.999, "2.99"},
      {0, 7.9, "7"},
      {2, 5, "5"},
      {3, 0.1 + 0.2, "0.3"},  // 15 significant digits first
      {2, 1234567.891, "1234567.89"},
      {4, 0.0001, "0.0001"},
      {2, 0.0001234, "0.00"},
      {2, 999999999999999.0, "999999999999999"},
      // Negatives are cut as text: towards zero, sign kept.
      {2, -2.579, "-2.57"},
      {0, -0.5, "-0"},
      // Exponent forms stay whole: cutting them behind the point would give other numbers.
      {2, 1.5e-7, "1.5E-7"},
      {0, 0.00001, "1E-5"},
      {1, -1e-10, "-1E-10"},
      {3, 1e20, "1E20"},
      {2, 1e15, "1E15"},
      {2, 123456789012345678.0, "1.23456789012346E17"},
      {2, 0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(Real2Str(c.Decimals, c.Value), c.Want) << c.Value;
  // NaN has no text form and is refused as a precondition.
  EXPECT_THROW(Real2Str(2, std::nan("")), vantor::EAssertionFailed);
}

TEST(VantorTPU, SizesAndTimes) {
  EXPECT_EQ(FormatBytes(2, 1536), "1.5 KB");
  EXPECT_EQ(FormatBytes(2, 1023), "1023 bytes");
  EXPECT_EQ(FormatBytes(1, 0), "0 Bytes");
  EXPECT_EQ(FormatBytes(2, -5), "-5 bytes");
  // 3 MB plus 786432 bytes is 3.75 MB, and one decimal cuts it to 3.7.
  EXPECT_EQ(FormatBytes(1, 3 * 1048576 + 786432), "3.7 MB");  // 3.75, cut
  EXPECT_EQ(FormatBytes(2, 1073741824), "1 GB");
  // Unlike FormatBytesHW, this formatter goes on to terabytes.
  EXPECT_EQ(FormatBytes(2, 2 * 1099511627776LL), "2 TB");

  EXPECT_EQ(SecondsToText(3725), "1h 2m 5s");
  // 90061 seconds is one day (86400) plus 3661, which is 1h 1m 1s.
  EXPECT_EQ(SecondsToText(90061), "1 days 1h 1m 1s");
  EXPECT_EQ(SecondsToText(0), "0h 0m 0s");
  // The argument counts in days: 1.5 / 24 is an hour and a half.
  EXPECT_EQ(DurationToText(1.5 / 24), "1h:30m :0s");
  // The expected texts drop seconds when days are shown and hours when there are none, as in "5m
  // :7s".
  EXPECT_EQ(DurationToText(2 + 3 / 24.0), "2 days 3h:0m");
  EXPECT_EQ(DurationToText(5 / 1440.0 + 7 / 86400.0), "5m :7s");

  EXPECT_EQ(DateTimeToMs(0), 693594LL * 86400000);  // 1899-12-30
  // Half a day more adds 43200000 ms to the next whole day.
  EXPECT_EQ(DateTimeToMs(1.5), 693595LL * 86400000 + 43200000);
  // 90 / 86400 of a day is 90 seconds; an end before the start gives 0, not a negative count.
  EXPECT_EQ(SecondsElapsed(45000.25, 45000.25 + 90 / 86400.0), 90);
  EXPECT_EQ(SecondsElapsed(45000.5, 45000.25), 0);
  EXPECT_EQ(SecondsElapsed(45000.5, 45000.5), 0);
}

TEST(VantorTPU, IntegersAndHex) {
  EXPECT_EQ(Int2Str(-42), "-42");
  EXPECT_EQ(Int2Str(int64_t{12345678901}), "12345678901");
  EXPECT_EQ(LeadingZeros("7", 3), "007");
  // LeadingZeros pads to the width but never cuts a longer text.
  EXPECT_EQ(LeadingZeros("1234", 3), "1234");
  // The width comes from the digits of the second argument: 250 has three.
  EXPECT_EQ(LeadingZerosAuto("7", 250), "007");
  EXPECT_EQ(IntToBin(5, 4), "0101");
  EXPECT_EQ(IntToBin(5, 0), "");
  EXPECT_EQ(LongwordToHex(0xDEADBEEF), "DEADBEEF");
  EXPECT_EQ(LongwordToHex(1), "00000001");

  EXPECT_EQ(HexToInt("$FF"), 255);
  EXPECT_EQ(HexToInt("ff"), 255);
  // Eight hex digits are read as a 32-bit pattern, so all ones gives -1.
  EXPECT_EQ(HexToInt("FFFFFFFF"), -1);
  // Nine digits pass when the value fits; "123456789" below does not and throws.
  EXPECT_EQ(HexToInt("000000010"), 16);
  try {
    HexToInt("");
    ADD_FAILURE() << "no exception";
  } catch (const vantor::EVantorError& e) {
    EXPECT_STREQ(e.what(), "HexToInt - Empty hex string!");
  }
  // A bad first character or a lone "$" is an assertion, a bad later character a conversion error.
  EXPECT_THROW(HexToInt("G1"), vantor::EAssertionFailed);
  EXPECT_THROW(HexToInt("$"), vantor::EAssertionFailed);
  EXPECT_THROW(HexToInt("1G"), vantor::EConvertError);
  EXPECT_THROW(HexToInt("123456789"), vantor::EConvertError);

  EXPECT_EQ(HexToLongword("01020304"), 0x01020304u);
  EXPECT_EQ(HexToLongword("FFfe0A00"), 0xFFFE0A00u);
  // Each argument is one byte, the first the most significant; "1FF" is more than a byte.
  EXPECT_EQ(HexBytesToLongword("1", "2", "3", "4"), 0x01020304u);
  EXPECT_THROW(HexBytesToLongword("1FF", "0", "0", "0"), vantor::ERangeError);
  EXPECT_THROW(HexToLongword("0102"), vantor::EVantorError);  // missing groups are empty texts

  // A "$" alone counts as hex, a "0x" prefix does not, and an empty text throws.
  EXPECT_TRUE(IsHexString("$"));
  EXPECT_TRUE(IsHexString("$0aF9"));
  EXPECT_FALSE(IsHexString("0x1"));
  EXPECT_THROW(IsHexString(""), vantor::EVantorError);

  // Byte 1 is the most significant and byte 4 the least; 0 is out of range.
  EXPECT_EQ(ExtractByte(1, 0x11223344), 0x11);
  EXPECT_EQ(ExtractByteChecked(4, 0x11223344), 0x44);
  EXPECT_THROW(ExtractByte(0, 1), vantor::EVantorError);
  EXPECT_THROW(ExtractByteChecked(5, 1), vantor::EAssertionFailed);
  uint32_t u = 0x11223344;
  // SwapBytes reverses the four bytes in place, for signed values too.
  SwapBytes(u);
  EXPECT_EQ(u, 0x44332211u);
  int32_t i = 0x000000FF;
  SwapBytes(i);
  EXPECT_EQ(i, static_cast<int32_t>(0xFF000000u));
}

TEST(VantorTPU, Arithmetic) {
  struct Case {
    double X;
    int Want;
  } rounds[] = {{2.5, 2}, {2.51, 3}, {2.509, 2}, {0.51, 1}, {3.0, 3}, {1.99, 2},
                // The fraction keeps the sign, so a negative never reaches 0.51.
                {-2.5, -2}, {-2.51, -2}, {-2.7, -2}};
  // Only a fraction of at least 0.51 rounds up: 2.51 gives 3, while 2.5 and 2.509 give 2; -2.7 has
  // fraction -0.7 and becomes -2.
  for (const Case& c : rounds) EXPECT_EQ(Round51(c.X), c.Want) << c.X;

  // Truncation goes towards zero; the largest int is reached from 2147483647.5, while 3e9 and NaN
  // have no int and throw.
  EXPECT_EQ(TruncToInt(-2.9), -2);
  EXPECT_EQ(TruncToInt(2147483647.5), 2147483647);
  EXPECT_THROW(TruncToInt(3e9), vantor::ERangeError);
  EXPECT_THROW(TruncToInt(std::nan("")), vantor::ERangeError);
  EXPECT_DOUBLE_EQ(static_cast<double>(Percent(1, 4)), 25);
  EXPECT_THROW(Percent(1, 0), vantor::EAssertionFailed);
  EXPECT_DOUBLE_EQ(PercentF(1, 8), 12.5);
  EXPECT_THROW(PercentF(1, 0), vantor::EAssertionFailed);
  // 15 percent of 200.
  EXPECT_DOUBLE_EQ(PercentOf(200, 15), 30);
  EXPECT_EQ(ClampToByte(-5), 0);
  EXPECT_EQ(ClampToByte(300), 255);
  EXPECT_EQ(ClampToByte(7), 7);
  EXPECT_FLOAT_EQ(Min3(2, -1.5f, 3), -1.5f);
  EXPECT_EQ(Max3(2, -1, 3), 3);
}

TEST(VantorTPU, LineBreaksAndBlanks) {
  struct Case {
    std::string Got, Want;
  } cases[] = {
      {ExpandCRLF("First.CRLFSecond."), "First.\r\nSecond."},
      {ExpandCRLF("First.CRLF Second."), "First.\r\nSecond."},
      // The blank-around pass comes after the blank-after pass has taken every "CRLF ".
      {ExpandCRLF("First CRLF Second"), "First \r\nSecond"},
      {ExpandCRLF("crlf"), "crlf"},
      {RemoveLastEnter("ab\r\n"), "ab"},
      {RemoveLastEnter("ab\n\n\n"), "ab\n"},
      {RemoveLastEnter("a\nb"), "a\nb"},
      {RemoveLastEnter(""), ""},
      {TrimEnters("\r\n a \r\n"), " a "},
      {TrimEnters("\r\n\n"), "\r\n\n"},
      {ReplaceEnters("a\r\nb", "|"), "a||b"},
      {RemoveEntersTabs("a\r\nb\tc\nd"), "ab c\nd"},
      {RemoveEnters("a\r\nb\rc"), "abc"},
      {RemoveSpaces(" a b "), "ab"},
      {RemoveNumbersA("a1b22c"), "abc"},
      {RemoveControlChars(std::string("a\x01\tb\x1f\r\n\xc3\xa9", 10)), "a\tb\r\n\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want);
}

TEST(VantorTPU, CopyAndSearch) {
  struct Case {
    std::string Got, Want;
  } cases[] = {
      {ReplaceChar("a.b.c", '.', ','), "a,b,c"},
      {ReplaceString("Tag tAG x", "tag", "T"), "T T x"},
      {ReplaceString("aaa", "", "x"), "aaa"},
      {CopyBetweenChar("x[a]b[c]y", '['), "[a]b["},
      {CopyBetweenChar("x[a", '['), "["},
      {CopyBetweenChar("xa", '['), "xa"},
      {CopyAfter("Name: Value", "NAME:"), " Value"},
      {CopyTo("Name: Value", ": "), "Name"},
      {CopyFrom("Name: Value", "VAL"), "Value"},
      {CopyToIncluding("Name: Value", "e: "), "Name: "},
      {CopyAfter("Name", "x"), ""},
      {CopyTo("Name", "x"), ""},
      {CopyRange("abcdef", 2, 4), "bcd"},
      {CopyRange("abcdef", 5, 99), "ef"},
      {CopyRange("abcdef", 4, 3), ""},
      {CopyRangeA("abcdef", 0, 2), "ab"},
      {LastChar("abc"), "c"},
      {LastChar(""), ""},
      {WrapString("abcdefg", 3), "abc\r\ndef\r\ng"},
      {WrapString("abcdef", 3), "abc\r\ndef\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Got, c.Want);

  std::string before, after;
  SplitAtFirst(" key = a = b ", "=", before, after);
  EXPECT_EQ(before, "key");
  EXPECT_EQ(after, "a = b");
  SplitAtPosA("abcdef", 2, before, after);
  EXPECT_EQ(before, "ab");
  EXPECT_EQ(after, "cdef");

  std::string text = "ABCDEFG";
  InsertEvery("-", text, 3);
  EXPECT_EQ(text, "AB-CDE-FG");
  text = "ABC";
  InsertEvery("-", text, 0);
  EXPECT_EQ(text, "ABC");

  EXPECT_TRUE(FirstCharIs(">x", '>'));
  EXPECT_FALSE(FirstCharIs("", '>'));
  EXPECT_EQ(WordCount(" one\ttwo\r\nthree  "), 3);
  EXPECT_EQ(WordCount(" \t"), 0);
  EXPECT_EQ(CountChar('a', "banana"), 3);
  EXPECT_EQ(CountAppearance("aa", "aaaa", true), 2);
  EXPECT_EQ(CountAppearance("AB", "abAbxab", false), 3);
  EXPECT_EQ(CountAppearance("AB", "abAbxab", true), 0);
  EXPECT_EQ(CountAppearance("", "abc", false), 0);
  EXPECT_TRUE(AppearsMoreThan("aa", "aaaa", 2));  // overlapping: 3
  EXPECT_FALSE(AppearsMoreThan("aa", "aaaa", 3));
  EXPECT_EQ(PosInsensitive("CD", "abcd"), 3);
  EXPECT_EQ(PosInsensitive("x", "abcd"), 0);
  EXPECT_EQ(ByteSum(std::string("\x01\xff", 2)), 256u);
}

TEST(VantorTPU, Colours) {
  // The expected channels fit first × weight + second × (255 − weight), divided by 256 and cut:
  // 255 × 128 / 256 = 127.5 gives 0x7F, and 255 × 255 / 256 gives 0xFE whichever side has the
  // weight.
  EXPECT_EQ(BlendColors(0xFFFFFF, 0x000000, 128), 0x7F7F7Fu);
  EXPECT_EQ(BlendColors(0xFFFFFF, 0x000000, 255), 0xFEFEFEu);
  EXPECT_EQ(BlendColors(0x0000FF, 0xFF0000, 0), 0xFE0000u);
  // The percentage must lie within 0 to 100; 101 throws ERangeError.
  EXPECT_EQ(ScaleColor(0x808080, 80), 0x666666u);  // 102.4
  EXPECT_EQ(ScaleColor(0x070605, 50), 0x040302u);  // 3.5 -> 4, 3, 2.5 -> 2
  EXPECT_THROW(ScaleColor(0x0000FF, 101), vantor::ERangeError);
  uint8_t r, g, b;
  ColorToRGBParts(0x00332211, r, g, b);
  // Red is the lowest byte and blue the third.
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0x11, 0x22, 0x33}));

  // A system colour is resolved before any arithmetic.
  SetSystemColorResolver([](uint32_t c) { return c == 0xFF00000F ? 0x00C8D0D4u : 0u; });
  EXPECT_TRUE(IsSystemColor(0xFF00000F));
  EXPECT_EQ(ColorToRGB(0xFF00000F), 0x00C8D0D4u);
  // Half of the resolved 0xD4, 0xD0 and 0xC8 gives 0x6A, 0x68 and 0x64.
  EXPECT_EQ(ScaleColor(0xFF00000F, 50), 0x0064686Au);
  // A null resolver removes it, so later tests see plain colours.
  SetSystemColorResolver(nullptr);
}
