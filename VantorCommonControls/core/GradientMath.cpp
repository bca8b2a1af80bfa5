/*
 * Builds 256-entry tables of pixel values that ramp between two colours, turns a table into a
 * style's pattern image, and computes the progress bar's filled length, line colours and caption.
 * BuildGradientColors adjusts the end colours by Shift, bends the ramp by Rotation and converts
 * each entry to $00RRGGBB. BuildGradientPattern then maps each pixel of a style-sized image to a
 * table index through that style's geometry. The functions hold no shared state; the only order is
 * that a pattern needs the table built first.
 */
#include "GradientMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <tuple>

#include "VantorAssert.h"

namespace vantor {

// Rounds by adding or subtracting half the divisor before truncating, e.g. MulDiv(7, 1, 2) = (7 +
// 1) / 2 = 4 and MulDiv(-7, 1, 2) = (-7 - 1) / 2 = -4. A negative divisor is made positive by
// flipping the dividend, so the sign test on the product picks the right direction. The 64-bit
// product cannot overflow for 32-bit inputs.
int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator) {
  if (Denominator == 0) return -1;
  int64_t a = Number;
  int64_t d = Denominator;
  if (d < 0) {
    a = -a;
    d = -d;
  }
  const int64_t product = a * Numerator;
  const int64_t half = d / 2;
  const int64_t r = product >= 0 ? (product + half) / d : (product - half) / d;
  // INT32_MIN also falls outside this range and gives -1.
  if (r > INT32_MAX || r < -INT32_MAX) return -1;
  return static_cast<int32_t>(r);
}

namespace {

struct RChannels {
  int R, G, B;
};

// In a TColor the red channel is the lowest byte.
RChannels Split(TColor c) {
  return {static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF)};
}

TColor Join(int R, int G, int B) {
  // Clamping absorbs channel sums outside 0..255, so callers can add signed differences freely.
  auto clip = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return clip(R) | (clip(G) << 8) | (clip(B) << 16);
}

uint32_t Pixel(int R, int G, int B) { return ColorToPixel(Join(R, G, B)); }

}  // namespace

TGradientColors BuildGradientColors(TColor Begin, TColor End, int Shift, int Rotation) {
  RChannels c1 = Split(Begin);
  RChannels c2 = Split(End);
  Shift = std::clamp(Shift, -100, 100);
  Rotation = std::clamp(Rotation, -100, 100);
  // A positive Shift moves Begin towards End by Shift percent; a negative one moves End towards
  // Begin. Example: R 0 to 200 with Shift 50 makes Begin 100; Shift -50 makes End 200 +
  // MulDiv(200, -50, 100) = 100.
  if (Shift > 0) {
    c1.R += MulDiv(c2.R - c1.R, Shift, 100);
    c1.G += MulDiv(c2.G - c1.G, Shift, 100);
    c1.B += MulDiv(c2.B - c1.B, Shift, 100);
  } else if (Shift < 0) {
    c2.R += MulDiv(c2.R - c1.R, Shift, 100);
    c2.G += MulDiv(c2.G - c1.G, Shift, 100);
    c2.B += MulDiv(c2.B - c1.B, Shift, 100);
  }
  const RChannels d{c2.R - c1.R, c2.G - c1.G, c2.B - c1.B};
  // Rotation 50 gives a = (12750 + 50) / 100 = 128. The ramp then rises from Begin to End over the
  // first 255 - a entries and falls back to Begin at entry 255. A negative a mirrors this,
  // starting at End and returning to End. Rotation ±100 gives a single reversed ramp.
  const int a = MulDiv(255, Rotation, 100);

  TGradientColors t{};
  for (int i = 0; i < 256; ++i) {
    if (a == 0) {
      t[i] = Pixel(c1.R + i * d.R / 255, c1.G + i * d.G / 255, c1.B + i * d.B / 255);
    } else if (a > 0) {
      // With a = 255, n is 0 and every entry takes the falling branch, so no division by n
      // happens.
      const int n = 255 - a;
      if (i < n)
        t[i] = Pixel(c1.R + i * d.R / n, c1.G + i * d.G / n, c1.B + i * d.B / n);
      else
        t[i] = Pixel(c1.R + d.R * (255 - i) / a, c1.G + d.G * (255 - i) / a, c1.B + d.B * (255 - i) / a);
    } else {
      const int m = -a;
      if (i <= m)
        t[i] = Pixel(c2.R - i * d.R / m, c2.G - i * d.G / m, c2.B - i * d.B / m);
      else
        t[i] = Pixel(c2.R - d.R * (255 - i) / (255 - m), c2.G - d.G * (255 - i) / (255 - m),
                     c2.B - d.B * (255 - i) / (255 - m));
    }
  }
  return t;
}

namespace {

int Radial(int dx, int dy) {
  // Rounded Euclidean distance. The pattern sizes keep it within 0..255: √(180² + 180²) ≈ 254.6
  // rounds to 255.
  return static_cast<int>(std::nearbyint(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
}

// Distance from the centre pair of pixels of a 362-pixel side.
int FromMiddle(int v) { return v <= 180 ? 180 - v : v - 181; }

// Each size is chosen so that IndexOf yields only 0..255 over the image. For example, gsDiagonalLF
// at 128 x 129 peaks at 127 + 128 = 255, and gsRadialRect at 512 x 512 peaks at a distance of 255
// from the nearest edge.
std::pair<int, int> PatternSize(TGradientStyle Style) {
  switch (Style) {
    case gsCustom: return {2, 2};
    case gsRadialC: return {362, 362};
    case gsRadialT:
    case gsRadialB: return {362, 181};
    case gsRadialL:
    case gsRadialR: return {181, 362};
    case gsRadialTL:
    case gsRadialTR:
    case gsRadialBL:
    case gsRadialBR: return {181, 181};
    case gsLinearH: return {256, 1};
    case gsLinearV: return {1, 256};
    case gsReflectedH: return {1, 512};
    case gsReflectedV: return {512, 1};
    case gsDiagonalLF:
    case gsDiagonalLB: return {128, 129};
    case gsDiagonalRF:
    case gsDiagonalRB: return {256, 256};
    case gsArrowL:
    case gsArrowR: return {129, 256};
    case gsArrowU:
    case gsArrowD: return {256, 129};
    case gsDiamond:
    case gsButterfly: return {256, 256};
    case gsRadialRect: return {512, 512};
  }
  return {2, 2};
}

// Table index of pixel (x, y) for every style but gsCustom.
int IndexOf(TGradientStyle Style, int x, int y) {
  switch (Style) {
    case gsRadialC: return Radial(FromMiddle(x), FromMiddle(y));
    case gsRadialT: return Radial(FromMiddle(x), y);
    case gsRadialB: return Radial(FromMiddle(x), 180 - y);
    case gsRadialL: return Radial(x, FromMiddle(y));
    case gsRadialR: return Radial(180 - x, FromMiddle(y));
    case gsRadialTL: return Radial(x, y);
    case gsRadialTR: return Radial(180 - x, y);
    case gsRadialBL: return Radial(x, 180 - y);
    case gsRadialBR: return Radial(180 - x, 180 - y);
    case gsLinearH: return x;
    case gsLinearV: return y;
    // Two back-to-back ramps of 256 rows meet at the middle: rows 255 and 256 both map to index 0.
    case gsReflectedH: return y < 256 ? 255 - y : y - 256;
    case gsReflectedV: return x < 256 ? 255 - x : x - 256;
    case gsDiagonalLF: return x + y;
    case gsDiagonalLB: return y - x + 127;
    case gsDiagonalRF: return std::abs(x + y - 255);
    case gsDiagonalRB: return std::abs(x - y);
    case gsArrowL: return y < 128 ? 255 - y - x : y - x;
    case gsArrowR: return y < 128 ? x - y + 127 : x + y - 128;
    case gsArrowU: return x < 128 ? 255 - y - x : x - y;
    case gsArrowD: return x < 128 ? y - x + 127 : y + x - 128;
    case gsDiamond:
      if (y < 128) return x < 128 ? 255 - y - x : x - y;
      return x < 128 ? y - x : x + y - 255;
    case gsButterfly:
      if (y < 128) return x < 128 ? x - y + 128 : 383 - y - x;
      return x < 128 ? x + y - 128 : y - x + 128;
    case gsRadialRect: return std::min({x, y, 511 - x, 511 - y});
    case gsCustom: break;
  }
  return 0;
}

}  // namespace

RGradientPattern BuildGradientPattern(TGradientStyle Style, const TGradientColors& Colors,
                                      TColor Begin, TColor End) {
  RGradientPattern p;
  std::tie(p.Width, p.Height) = PatternSize(Style);
  p.Pixels.resize(static_cast<size_t>(p.Width) * p.Height);
  if (Style == gsCustom) {
    // The checker ignores the table and uses the unshifted colours, masked to 24 bits.
    const uint32_t a = ColorToPixel(Begin & 0xFFFFFF), b = ColorToPixel(End & 0xFFFFFF);
    p.Pixels = {a, b, b, a};  // rows: (0,0) (1,0) / (0,1) (1,1)
    return p;
  }
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      const int k = IndexOf(Style, x, y);
      // A style whose size and geometry disagree would index past the 256-entry table.
      VASSERT(k >= 0 && k <= 255);
      p.Pixels[static_cast<size_t>(y) * p.Width + x] = Colors[k];
    }
  return p;
}

int ProgressFilledLength(int Position, int Min, int Max, int Length) {
  // A zero or negative Length, a Position at or below Min and an empty range all fill nothing. The
  // Min = Max test also keeps the division below off zero.
  if (Length <= 0 || Position <= Min || Min == Max) return 0;
  const double span = std::fabs(static_cast<double>(Max) - Min);
  // Example: Position 50 in 0..200 over 100 pixels gives 50 / 200 × 100 = 25. A Position past Max
  // is clamped to Length.
  const double v = std::nearbyint((static_cast<double>(Position) - Min) / span * Length);
  return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(Length)));
}

TColor BandLineColor(int Index, int Count, TColor A, TColor B) {
  if (Index < 1 || Index > Count)
    throw std::out_of_range("ColorIndex can't be less than 1 or greater than " + std::to_string(Count));
  // A single line returns A and avoids the division by Count - 1 = 0 below. A Count below 1 has
  // already thrown, since no Index can lie in 1..Count.
  if (Count == 1) return A & 0xFFFFFF;
  const RChannels a = Split(A), b = Split(B);
  // Line k lies (k - 1) / (Count - 1) of the way from A to B. Example: Count 3, Index 2, red 0 to
  // 100 gives MulDiv(1, 100, 2) = 50.
  return Join(a.R + MulDiv(Index - 1, b.R - a.R, Count - 1), a.G + MulDiv(Index - 1, b.G - a.G, Count - 1),
              a.B + MulDiv(Index - 1, b.B - a.B, Count - 1));
}

namespace {
void AppendRun(std::vector<TColor>& out, int Count, TColor A, TColor B) {
  for (int k = 1; k <= Count; ++k) out.push_back(BandLineColor(k, Count, A, B));
}
}  // namespace

std::vector<TColor> BarLineColors(int Length, TBarColorStyle Style, TProgressDirection Direction,
                                  TColor Bar1, TColor Bar2, TColor Bar3) {
  std::vector<TColor> out;
  if (Length <= 0) return out;
  out.reserve(static_cast<size_t>(Length));
  const bool fromStart = Direction == pdLeftToRight || Direction == pdTopToBottom;
  // Right-to-left and bottom-to-top bars swap the end colours, so the list always runs in
  // increasing coordinate.
  if (Style == cs1Color) {
    out.assign(static_cast<size_t>(Length), Bar1 & 0xFFFFFF);
  } else if (Style == cs2Colors) {
    if (fromStart) AppendRun(out, Length, Bar1, Bar2);
    else AppendRun(out, Length, Bar2, Bar1);
  } else {
    // Three colours split into two runs. Length 5 gives 2 lines from Bar1 to Bar2, then 3 lines
    // from Bar2 to Bar3. Length 1 leaves the first run empty and yields only the middle colour.
    const int first = Length / 2;
    if (fromStart) {
      AppendRun(out, first, Bar1, Bar2);
      AppendRun(out, Length - first, Bar2, Bar3);
    } else {
      AppendRun(out, first, Bar3, Bar2);
      AppendRun(out, Length - first, Bar2, Bar1);
    }
  }
  return out;
}

std::string ProgressPosText(int Position, int Max, bool Percentage, const std::string& Prefix,
                            const std::string& Suffix) {
  long long value = Position;
  if (Percentage) {
    // Example: Position 1 of Max 3 gives 33.33, which rounds to 33.
    value = Max == 0 ? 0 : static_cast<long long>(std::nearbyint(static_cast<double>(Position) / Max * 100.0));
  }
  return Prefix + std::to_string(value) + Suffix;
}

}  // namespace vantor
