#include "VantorColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace vantor {

QColor ToQColor(TColor Color) {
  if ((Color & 0xFF000000) != clSystemColor)
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
  const QPalette pal = QGuiApplication::palette();
  switch (Color) {
    case clActiveCaption:
    case clHighlight: return pal.color(QPalette::Active, QPalette::Highlight);
    case clGradientActiveCaption: return pal.color(QPalette::Active, QPalette::Highlight).lighter(150);
    case clWindow: return pal.color(QPalette::Base);
    case clWindowText: return pal.color(QPalette::WindowText);
    case clActiveBorder: return pal.color(QPalette::Mid);
    case clHighlightText: return pal.color(QPalette::HighlightedText);
    case clBtnFace: return pal.color(QPalette::Button);
    case clBtnShadow: return pal.color(QPalette::Dark);
    case clGrayText: return pal.color(QPalette::Disabled, QPalette::Text);
    case clBtnText: return pal.color(QPalette::ButtonText);
    case clBtnHighlight: return pal.color(QPalette::Light);
    case cl3DDkShadow: return pal.color(QPalette::Shadow);
    case cl3DLight: return pal.color(QPalette::Midlight);
    default: return pal.color(QPalette::Window);
  }
}

TColor FromQColor(const QColor& Color) {
  return static_cast<TColor>(Color.red()) | (static_cast<TColor>(Color.green()) << 8) |
         (static_cast<TColor>(Color.blue()) << 16);
}

TColor ResolveColor(TColor Color) { return FromQColor(ToQColor(Color)); }

}  // namespace vantor
