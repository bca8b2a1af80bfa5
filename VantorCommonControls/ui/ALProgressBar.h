/*
 * Declares TALProgressBar, a QWidget whose properties are plain fields with getters. Most setters
 * go through Store, which marks the cached bar image stale and schedules a repaint; SetPosition
 * and SetBarBitmap are defined out of line. RenderImage builds MainBitmap, which Image() returns,
 * so a caller can render the control and inspect its pixels without showing it.
 */
#pragma once
// Progress bar drawn in one, two or three colour bands or with a tiled picture, in four
// directions, with an optional position text.
#include <QImage>
#include <QWidget>
#include <functional>

#include "GradientMath.h"
#include "VantorColors.h"

namespace vantor {

class TALProgressBar : public QWidget {
  Q_OBJECT
public:
  explicit TALProgressBar(QWidget* Parent = nullptr);

  TColor BackgroundColor() const { return fBackgroundColor; }
  void SetBackgroundColor(TColor Value) { Store(fBackgroundColor, Value); }
  const QImage& BarBitmap() const { return fBarBitmap; }
  void SetBarBitmap(const QImage& Value);
  TColor BarColor1() const { return fBarColor1; }
  void SetBarColor1(TColor Value) { Store(fBarColor1, Value); }
  TColor BarColor2() const { return fBarColor2; }
  void SetBarColor2(TColor Value) { Store(fBarColor2, Value); }
  TColor BarColor3() const { return fBarColor3; }
  void SetBarColor3(TColor Value) { Store(fBarColor3, Value); }
  TBarColorStyle BarColorStyle() const { return fBarColorStyle; }
  void SetBarColorStyle(TBarColorStyle Value) { Store(fBarColorStyle, Value); }
  TColor BorderColor1() const { return fBorderColor1; }
  void SetBorderColor1(TColor Value) { Store(fBorderColor1, Value); }
  TColor BorderColor2() const { return fBorderColor2; }
  void SetBorderColor2(TColor Value) { Store(fBorderColor2, Value); }
  TProgressDirection Direction() const { return fDirection; }
  void SetDirection(TProgressDirection Value) { Store(fDirection, Value); }
  int Max() const { return fMax; }
  // Changing Max or Min does not move Position.
  void SetMax(int Value) { Store(fMax, Value); }
  int Min() const { return fMin; }
  void SetMin(int Value) { Store(fMin, Value); }
  bool Percentage() const { return fPercentage; }
  void SetPercentage(bool Value) { Store(fPercentage, Value); }
  int Position() const { return fPosition; }
  // Values equal to the current one or outside Min..Max are ignored.
  void SetPosition(int Value);
  QString PosTextPrefix() const { return fPosTextPrefix; }
  void SetPosTextPrefix(const QString& Value) { Store(fPosTextPrefix, Value); }
  QString PosTextSuffix() const { return fPosTextSuffix; }
  void SetPosTextSuffix(const QString& Value) { Store(fPosTextSuffix, Value); }
  bool ShowBorder() const { return fShowBorder; }
  void SetShowBorder(bool Value) { Store(fShowBorder, Value); }
  bool ShowPosText() const { return fShowPosText; }
  void SetShowPosText(bool Value) { Store(fShowPosText, Value); }

  // The text drawn on the bar.
  QString PosText() const;
  // The whole control as last drawn.
  const QImage& Image() const { return MainBitmap; }
  // Draws the control into its off-screen image (what painting shows).
  void RenderImage();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  // Store has no equality check, so setting the same value still rebuilds the bar cache at the
  // next paint. Every field it sets, including text and range fields, triggers that rebuild.
  template <class T>
  void Store(T& Field, const T& Value) {
    Field = Value;
    RegenerateBitmap = true;
    update();
  }
  void BuildBarCache();

  // Resized to the widget size in RenderImage and redrawn completely on each render.
  QImage MainBitmap;
  TColor fBorderColor1 = clBtnShadow;
  TColor fBorderColor2 = clBtnHighlight;
  TColor fBackgroundColor = clBtnFace;
  int fPosition = 0;
  QImage fBarBitmap;
  int fMin = 0;
  int fMax = 100;
  bool fShowBorder = true;
  TProgressDirection fDirection = pdLeftToRight;
  bool fShowPosText = true;
  QString fPosTextSuffix;
  QString fPosTextPrefix;
  // The default style draws three colour bands from BarColor1..3.
  TBarColorStyle fBarColorStyle = cs3Colors;
  TColor fBarColor1 = clGreen;
  TColor fBarColor2 = clYellow;
  TColor fBarColor3 = clRed;
  // Starts true so the first render builds the bar cache.
  bool RegenerateBitmap = true;
  // Stays null in cs1Color mode without a picture; otherwise it is the full-size bar drawn behind
  // everything else.
  QImage TiledBarBitmap;
  bool fPercentage = false;
};

}  // namespace vantor
