/*
 * Tests the pure helpers behind gradients and progress bars. MulDiv and BuildGradientColors are
 * compared entry by entry with a reference ramp that is computed in doubles from the ramp's
 * description. BuildGradientPattern is checked for its size and sample pixels in each style, using
 * a table where each pixel equals its index. The progress-bar helpers for filled length, band and
 * line colours, and position text are checked at their edges. TColor holds red in its low byte,
 * and a pixel holds red in bits 16 to 23.
 */
#include "GradientMath.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// Splits a pixel laid out as 0xRRGGBB into its channels.
int R(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
int G(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
int B(uint32_t pixel) { return pixel & 0xFF; }

// Rounded quotient worked out with doubles, halves away from zero.
int RefMulDiv(int a, int b, int c) {
  // Working in doubles keeps a * b from overflowing int. For example, 255 * 50 / 100 = 127.5
  // rounds to 128, and -127.5 rounds to -128.
  const double q = static_cast<double>(a) * b / c;
  return static_cast<int>(q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5));
}

// One channel of the table, written from the ramp's description: up from c1 to c2 and back.
int RefEntry(int c1, int c2, int shift, int rotation, int i) {
  // A positive shift moves c1 toward c2 by that percentage, and a negative one moves c2 toward c1,
  // so a shift of plus or minus 100 leaves a flat ramp.
  if (shift > 0) c1 += RefMulDiv(c2 - c1, shift, 100);
  if (shift < 0) c2 += RefMulDiv(c2 - c1, shift, 100);
  const int d = c2 - c1;
  // a is the number of entries on the falling side. With rotation 50, a = 128: entries 0 to 126
  // rise, entry 127 gives c1 + trunc(d * 128 / 128) = c2, and entry 255 gives c1 again. A negative
  // a mirrors this starting from c2. Each quotient is truncated toward zero.
  const int a = RefMulDiv(255, rotation, 100);
  double v;
  if (a == 0) v = c1 + std::trunc(static_cast<double>(i) * d / 255);
  else if (a > 0 && i < 255 - a) v = c1 + std::trunc(static_cast<double>(i) * d / (255 - a));
  else if (a > 0) v = c1 + std::trunc(static_cast<double>(d) * (255 - i) / a);
  else if (i <= -a) v = c2 - std::trunc(static_cast<double>(i) * d / -a);
  else v = c2 - std::trunc(static_cast<double>(d) * (255 - i) / (255 + a));
  return static_cast<int>(v);
}

}  // namespace

TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesZeroDivisor) {
  EXPECT_EQ(MulDiv(255, 50, 100), 128);
  EXPECT_EQ(MulDiv(-255, 50, 100), -128);
  EXPECT_EQ(MulDiv(255, -50, 100), -128);
  EXPECT_EQ(MulDiv(10, 1, 4), 3);
  EXPECT_EQ(MulDiv(10, 1, -4), -3);
  // A zero divisor and a result too large for int both give -1 instead of a value.
  EXPECT_EQ(MulDiv(7, 3, 0), -1);
  EXPECT_EQ(MulDiv(INT32_MAX, 4, 1), -1);
}

TEST(GradientColors, BlackToWhiteEdgeCases) {
  // With no shift or rotation, entry i of black to white is i in every channel, so 128 gives 0x80
  // in each.
  auto t = BuildGradientColors(0x000000, 0xFFFFFF, 0, 0);
  EXPECT_EQ(t[128], 0x808080u);
  EXPECT_EQ(t[0], 0u);
  EXPECT_EQ(t[255], 0xFFFFFFu);

  // Rotation 50: a = 128, white at entry 127, back to black at 255.
  t = BuildGradientColors(0x000000, 0xFFFFFF, 0, 50);
  EXPECT_EQ(t[127], 0xFFFFFFu);
  EXPECT_EQ(t[255], 0x000000u);
  EXPECT_LT(R(t[126]), 255);
  EXPECT_LT(R(t[128]), 255);

  // Full shift either way collapses to one colour.
  t = BuildGradientColors(0x102030, 0xF0E0D0, 100, 0);
  // A full shift toward either end fills every entry with that end's colour, converted to pixel
  // layout.
  for (uint32_t e : t) EXPECT_EQ(e, ColorToPixel(0xF0E0D0));
  t = BuildGradientColors(0x102030, 0xF0E0D0, -100, 0);
  for (uint32_t e : t) EXPECT_EQ(e, ColorToPixel(0x102030));
}

TEST(GradientColors, MatchesIndependentRampOnEveryEntry) {
  struct Case { TColor c1, c2; int shift, rotation; };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 0, 0},   {0xFFC4C8, 0xEEE8C8, 0, 0},  {0x0000FF, 0xFF0000, 30, 0},
      {0x0000FF, 0xFF0000, -45, 0}, {0x123456, 0xABCDEF, 0, 37}, {0x123456, 0xABCDEF, 0, -37},
      {0xFFFFFF, 0x000000, 20, 80}, {0x808080, 0x10F020, -60, -100}, {0x00FF00, 0xFF00FF, 5, 100},
  };
  for (const Case& c : cases) {
    const auto t = BuildGradientColors(c.c1, c.c2, c.shift, c.rotation);
    // Every channel of all 256 entries is checked. ASSERT stops a case at its first mismatch, and
    // the trace names the colours, shift, rotation and index.
    for (int i = 0; i < 256; ++i) {
      SCOPED_TRACE(testing::Message() << std::hex << c.c1 << "->" << c.c2 << std::dec << " shift "
                                      << c.shift << " rot " << c.rotation << " i " << i);
      ASSERT_EQ(R(t[i]), RefEntry(c.c1 & 0xFF, c.c2 & 0xFF, c.shift, c.rotation, i));
      ASSERT_EQ(G(t[i]), RefEntry((c.c1 >> 8) & 0xFF, (c.c2 >> 8) & 0xFF, c.shift, c.rotation, i));
      ASSERT_EQ(B(t[i]), RefEntry((c.c1 >> 16) & 0xFF, (c.c2 >> 16) & 0xFF, c.shift, c.rotation, i));
    }
  }
}

TEST(GradientPattern, SizesAndSamplePixelsOfEveryStyle) {
  TGradientColors t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<uint32_t>(i);  // the pixel tells its table index
  struct Case { TGradientStyle style; int w, h; int x, y, index; };
  const Case cases[] = {
      {gsRadialC, 362, 362, 180, 180, 0},   {gsRadialC, 362, 362, 181, 181, 0},
      {gsRadialC, 362, 362, 0, 0, 255},     {gsRadialC, 362, 362, 0, 180, 180},
      {gsRadialT, 362, 181, 180, 0, 0},     {gsRadialT, 362, 181, 180, 100, 100},
      {gsRadialB, 362, 181, 181, 180, 0},   {gsRadialL, 181, 362, 0, 181, 0},
      {gsRadialR, 181, 362, 180, 180, 0},   {gsRadialTL, 181, 181, 3, 4, 5},
      {gsRadialTR, 181, 181, 177, 4, 5},    {gsRadialBL, 181, 181, 3, 176, 5},
      {gsRadialBR, 181, 181, 0, 0, 255},    {gsLinearH, 256, 1, 77, 0, 77},
      {gsLinearV, 1, 256, 0, 200, 200},     {gsReflectedH, 1, 512, 0, 0, 255},
      {gsReflectedH, 1, 512, 0, 255, 0},    {gsReflectedH, 1, 512, 0, 256, 0},
      {gsReflectedV, 512, 1, 511, 0, 255},  {gsDiagonalLF, 128, 129, 127, 128, 255},
      {gsDiagonalLB, 128, 129, 127, 0, 0},  {gsDiagonalRF, 256, 256, 0, 0, 255},
      {gsDiagonalRF, 256, 256, 100, 155, 0}, {gsDiagonalRB, 256, 256, 10, 250, 240},
      {gsArrowL, 129, 256, 128, 127, 0},    {gsArrowL, 129, 256, 0, 255, 255},
      {gsArrowR, 129, 256, 0, 127, 0},      {gsArrowR, 129, 256, 128, 255, 255},
      {gsArrowU, 256, 129, 127, 128, 0},    {gsArrowU, 256, 129, 255, 0, 255},
      {gsArrowD, 256, 129, 127, 0, 0},      {gsArrowD, 256, 129, 255, 128, 255},
      {gsDiamond, 256, 256, 0, 0, 255},     {gsDiamond, 256, 256, 200, 10, 190},
      {gsDiamond, 256, 256, 10, 200, 190},  {gsDiamond, 256, 256, 255, 255, 255},
      {gsButterfly, 256, 256, 0, 0, 128},   {gsButterfly, 256, 256, 128, 0, 255},
      {gsButterfly, 256, 256, 0, 128, 0},   {gsButterfly, 256, 256, 255, 128, 1},
      {gsRadialRect, 512, 512, 0, 300, 0},  {gsRadialRect, 512, 512, 255, 256, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << int(c.style) << " at " << c.x << "," << c.y);
    // The two colour arguments are 0 because only gsCustom uses them.
    const RGradientPattern p = BuildGradientPattern(c.style, t, 0, 0);
    ASSERT_EQ(p.Width, c.w);
    ASSERT_EQ(p.Height, c.h);
    ASSERT_EQ(p.Pixels.size(), size_t(c.w) * c.h);
    EXPECT_EQ(p.At(c.x, c.y), uint32_t(c.index));
  }
}

TEST(GradientPattern, CustomWithoutHandlerIsAChecker) {
  // With no custom handler the pattern is a 2x2 checker: the second colour on the diagonal and the
  // first off it.
  const RGradientPattern p = BuildGradientPattern(gsCustom, TGradientColors{}, 0x0000FF, 0xFF0000);
  ASSERT_EQ(p.Width, 2);
  ASSERT_EQ(p.Height, 2);
  EXPECT_EQ(p.At(0, 0), 0xFF0000u);  // red as a pixel
  EXPECT_EQ(p.At(1, 1), 0xFF0000u);
  EXPECT_EQ(p.At(0, 1), 0x0000FFu);
  EXPECT_EQ(p.At(1, 0), 0x0000FFu);
}

TEST(ProgressBar, FilledLength) {
  // The filled length is (pos - min) / (max - min) times the length, rounded. When min equals max
  // the result is 0.
  EXPECT_EQ(ProgressFilledLength(50, 0, 100, 198), 99);
  EXPECT_EQ(ProgressFilledLength(0, 0, 100, 198), 0);
  EXPECT_EQ(ProgressFilledLength(100, 0, 100, 198), 198);
  EXPECT_EQ(ProgressFilledLength(5, 5, 5, 198), 0);
  // -50 lies 50 into the range -100 to 100, so it fills 50 / 200 of 200 = 50.
  EXPECT_EQ(ProgressFilledLength(-50, -100, 100, 200), 50);
  EXPECT_EQ(ProgressFilledLength(1, 0, 8, 4), 0);  // 0.5 rounds to even
  EXPECT_EQ(ProgressFilledLength(3, 0, 8, 4), 2);  // 1.5 rounds to even
  EXPECT_EQ(ProgressFilledLength(300, 0, 100, 50), 50);  // a position past Max never overflows
}

TEST(ProgressBar, BandColours) {
  // Index 1 gives the first colour and the last index gives the second. A count of 1 gives the
  // first colour.
  EXPECT_EQ(BandLineColor(1, 1, 0x112233, 0xFFFFFF), 0x112233u);
  EXPECT_EQ(BandLineColor(1, 5, 0x000000, 0x0000FF), 0x000000u);
  EXPECT_EQ(BandLineColor(5, 5, 0x000000, 0x0000FF), 0x0000FFu);
  EXPECT_EQ(BandLineColor(3, 5, 0x000000, 0x0000FF), 0x000080u);  // MulDiv(2, 255, 4) = 128
  try {
    BandLineColor(0, 7, 0, 0);
    FAIL() << "no range error";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "ColorIndex can't be less than 1 or greater than 7");
  }
  EXPECT_THROW(BandLineColor(8, 7, 0, 0), std::out_of_range);

  const TColor green = 0x008000, yellow = 0x00FFFF, red = 0x0000FF;
  // Ten lines in three colours run from the first colour to the last, with the middle colour at
  // entries 4 and 5. Right-to-left reverses the order, and bottom-to-top with two colours starts
  // with yellow.
  auto lr = BarLineColors(10, cs3Colors, pdLeftToRight, green, yellow, red);
  ASSERT_EQ(lr.size(), 10u);
  EXPECT_EQ(lr.front(), green);
  EXPECT_EQ(lr[4], yellow);
  EXPECT_EQ(lr[5], yellow);
  EXPECT_EQ(lr.back(), red);
  auto rl = BarLineColors(10, cs3Colors, pdRightToLeft, green, yellow, red);
  EXPECT_EQ(rl.front(), red);
  EXPECT_EQ(rl.back(), green);
  auto bt = BarLineColors(7, cs2Colors, pdBottomToTop, green, yellow, red);
  EXPECT_EQ(bt.front(), yellow);
  EXPECT_EQ(bt.back(), green);
  // A single line takes the middle colour, and zero lines give an empty list.
  auto one = BarLineColors(1, cs3Colors, pdLeftToRight, green, yellow, red);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], yellow);
  EXPECT_TRUE(BarLineColors(0, cs2Colors, pdLeftToRight, green, yellow, red).empty());
}

TEST(ProgressBar, PositionText) {
  // Without percent, the raw position goes between the prefix and suffix. With percent it is pos *
  // 100 / max, rounded half to even, and a max of 0 gives 0.
  EXPECT_EQ(ProgressPosText(42, 100, false, "[", " bp]"), "[42 bp]");
  EXPECT_EQ(ProgressPosText(1, 3, true, "", "%"), "33%");
  EXPECT_EQ(ProgressPosText(1, 8, true, "", "%"), "12%");  // 12.5 rounds to even
  EXPECT_EQ(ProgressPosText(5, 0, true, "", "%"), "0%");
}
