/*
 * Converts between TColor, laid out as $00BBGGRR, and QColor; system colours are resolved through
 * ColorToRGB first.
 */
#include "VantorColors.h"

#include "VantorTPU.h"

namespace vantor {

QColor ToQColor(TColor Color) {
  const TColor c = ResolveColor(Color);
  // Red is the low byte: $0000FF gives QColor(255, 0, 0).
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromQColor(const QColor& Color) {
  return static_cast<TColor>(Color.red()) | (static_cast<TColor>(Color.green()) << 8) |
         (static_cast<TColor>(Color.blue()) << 16);
}

TColor ResolveColor(TColor Color) { return ::ColorToRGB(Color); }

}  // namespace vantor
