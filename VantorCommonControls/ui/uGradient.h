/*
 * Declares a widget that fills its area with a gradient between two colours, shaped as a
 * rectangle, square, rounded box, ellipse or circle, with an optional border. Each property has a
 * getter and a setter. Colour and style properties rebuild a cached image, while shape and border
 * only trigger a repaint. BeginUpdate and EndUpdate batch several changes into one rebuild.
 * RebuildPattern and TakeSystemColors are virtual, so a subclass can change how the image or the
 * colours are produced. Callbacks report custom-style building, hovering and clicks.
 */
#pragma once
// A graphic control that fills its area with one of 24 colour patterns between two colours.
#include <QImage>
#include <QWidget>
#include <functional>

#include "GradientMath.h"
#include "VantorColors.h"

namespace vantor {

enum TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TGradient;
using TCustomGradientEvent = std::function<void(TGradient* Sender, const TGradientColors& Colors, QImage& Pattern)>;
using TGradientNotify = std::function<void(TGradient* Sender)>;

class TGradient : public QWidget {
  Q_OBJECT
public:
  explicit TGradient(QWidget* Parent = nullptr);

  TColor ColorBegin() const { return fColorBegin; }
  void SetColorBegin(TColor Value);
  TColor ColorEnd() const { return fColorEnd; }
  void SetColorEnd(TColor Value);
  bool UseSysColors() const { return fUseSysColors; }
  void SetUseSysColors(bool Value);
  TGradientStyle Style() const { return fStyle; }
  void SetStyle(TGradientStyle Value);
  int Shift() const { return fShift; }
  void SetShift(int Value);
  int Rotation() const { return fRotation; }
  void SetRotation(int Value);
  TShapeType Shape() const { return fShape; }
  void SetShape(TShapeType Value);
  bool Reverse() const { return fReverse; }
  void SetReverse(bool Value);
  TColor BorderColor() const { return fBorderColor; }
  void SetBorderColor(TColor Value);
  int BorderWidth() const { return fBorderWidth; }
  void SetBorderWidth(int Value);

  // Called by RebuildPattern only for the gsCustom style, with the colour table and an emptied
  // image to fill. When it is unset, the built-in pattern for the style is used.
  TCustomGradientEvent OnCustom;
  TGradientNotify OnMouseEnter;
  TGradientNotify OnMouseLeave;
  TGradientNotify OnClick;

  void BeginUpdate();
  void EndUpdate();
  // Rebuilds the pattern now.
  void InvalidatePattern();
  // Copies the pattern; false while it is not ready, an update is open or Bitmap is null.
  bool CopyPatternTo(QImage* Bitmap) const;

  bool PatternReady() const { return FPatternReady; }
  // The colour table of the last rebuild.
  const TGradientColors& Colors() const { return FColors; }
  const QImage& Pattern() const { return fPattern; }
  // Only the rectangle shape counts as opaque. This drives both the opaque-paint attribute and
  // whether painting clips to the figure.
  bool Opaque() const { return fShape == stRectangle; }

protected:
  virtual void RebuildPattern();
  virtual void TakeSystemColors();

  void paintEvent(QPaintEvent* Event) override;
  bool event(QEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void Changed();  // the pattern no longer matches the properties
  QRect FigureRect() const;

  TColor fColorBegin = clWhite;
  TColor fColorEnd = clBtnFace;
  bool fUseSysColors = false;
  TGradientStyle fStyle = gsRadialC;
  int fShift = 0;
  int fRotation = 0;
  TShapeType fShape = stRectangle;
  bool fReverse = false;
  QImage fPattern;
  TColor fBorderColor = clActiveBorder;
  int fBorderWidth = 0;
  // Nesting depth of BeginUpdate calls; rebuilds are postponed while it is above zero.
  int UpdateCount = 0;
  bool FPatternReady = false;
  // True only inside TakeSystemColors, so that its setter calls do not clear fUseSysColors.
  bool FTakingSysColors = false;
  TGradientColors FColors{};
};

}  // namespace vantor
