#pragma once
// Colour ramps of the gradient control and the progress bar, kept free of the window layer so
// the tables can be checked without a display.
//
// Two colour forms meet here: a TColor value $00BBGGRR (as the suite stores colours) and a
// pixel value $00RRGGBB (blue in the lowest byte, the byte order of a 32-bit pixel in memory).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

using TColor = uint32_t;  // $00BBGGRR

// Multiply then divide, rounding half away from zero; a zero divisor or a result that does not
// fit in 32 bits gives -1 (the behaviour callers of the platform routine rely on).
int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator);

// 256 pixel values ($00RRGGBB).
using TGradientColors = std::array<uint32_t, 256>;

enum TGradientStyle : uint8_t {
  gsCustom, gsRadialC, gsRadialT, gsRadialB, gsRadialL, gsRadialR, gsRadialTL, gsRadialTR,
  gsRadialBL, gsRadialBR, gsLinearH, gsLinearV, gsReflectedH, gsReflectedV, gsDiagonalLF,
  gsDiagonalLB, gsDiagonalRF, gsDiagonalRB, gsArrowL, gsArrowR, gsArrowU, gsArrowD, gsDiamond,
  gsButterfly, gsRadialRect
};

inline uint32_t ColorToPixel(TColor c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline TColor PixelToColor(uint32_t p) { return ColorToPixel(p); }  // the swap is its own inverse

// The colour table between Begin and End (already resolved to RGB, exchanged by the caller when
// reversed), after Shift (-100..100) and Rotation (-100..100).
TGradientColors BuildGradientColors(TColor Begin, TColor End, int Shift, int Rotation);

// A pattern image: Width x Height pixel values, row by row.
struct RGradientPattern {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// The pattern of a style drawn from a table. gsCustom gives the 2 x 2 checker of Begin and End
// (the colours before any shift), which is what a gradient without a custom handler shows.
RGradientPattern BuildGradientPattern(TGradientStyle Style, const TGradientColors& Colors,
                                      TColor Begin, TColor End);

// ---- progress bar ----

enum TProgressDirection : uint8_t { pdLeftToRight, pdRightToLeft, pdBottomToTop, pdTopToBottom };
enum TBarColorStyle : uint8_t { cs1Color, cs2Colors, cs3Colors };

// Pixels filled out of Length for Position in Min..Max (0 when Position <= Min or Min = Max),
// never more than Length.
int ProgressFilledLength(int Position, int Min, int Max, int Length);

// Colour of line Index (1-based) of Count lines running from A to B. An index outside 1..Count
// throws std::out_of_range; a run of one line is A.
TColor BandLineColor(int Index, int Count, TColor A, TColor B);

// Colours of the bar's lines across a bar Length pixels long, in the order of increasing x (or
// y for the vertical directions), for cs2Colors and cs3Colors.
std::vector<TColor> BarLineColors(int Length, TBarColorStyle Style, TProgressDirection Direction,
                                  TColor Bar1, TColor Bar2, TColor Bar3);

// The number written on the bar: Position, or with Percentage round(Position / Max x 100).
// A Max of 0 with Percentage shows 0 rather than dividing by zero.
std::string ProgressPosText(int Position, int Max, bool Percentage, const std::string& Prefix,
                            const std::string& Suffix);

}  // namespace vantor
