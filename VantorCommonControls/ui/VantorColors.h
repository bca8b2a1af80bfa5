#pragma once
// Colours of the in-house controls: TColor values $00BBGGRR, or named system colours
// ($FF000000 + index) that are stored unchanged and resolved only when drawing.
#include <QColor>
#include <cstdint>

#include "GradientMath.h"

namespace vantor {

constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clPurple = 0x800080;
constexpr TColor clAqua = 0xFFFF00;

// The colour as drawn: system colours through the resolver the program installs
// (InstallSystemColorResolver).
QColor ToQColor(TColor Color);
// The RGB value of a colour, system colours resolved.
TColor ResolveColor(TColor Color);
TColor FromQColor(const QColor& Color);

}  // namespace vantor
