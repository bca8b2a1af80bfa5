/*
 * Implements a widget that paints a cached gradient image, stretched over the widget or clipped to
 * a shape with an optional border. The colour, style, shift, rotation and reverse setters store
 * their value and call Changed, which rebuilds the image at once unless a BeginUpdate is still
 * open. In that case the image stays marked stale, and the last EndUpdate rebuilds it. The shape
 * and border setters only repaint, because the image does not depend on them. System caption
 * colours are taken through TakeSystemColors, and taken again whenever the application palette
 * changes while fUseSysColors is set.
 */
#include "uGradient.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace vantor {

TGradient::TGradient(QWidget* Parent) : QWidget(Parent) {
  resize(100, 100);
  // The default shape is a rectangle, which covers every pixel, so the widget starts opaque.
  // SetShape keeps this attribute in step with Opaque().
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  RebuildPattern();
}

void TGradient::Changed() {
  FPatternReady = false;
  RebuildPattern();
}

void TGradient::SetColorBegin(TColor Value) {
  // A colour set by the caller turns system colours off. TakeSystemColors raises FTakingSysColors
  // so that its own calls here keep the flag.
  if (!FTakingSysColors) fUseSysColors = false;
  fColorBegin = Value;
  Changed();
}

void TGradient::SetColorEnd(TColor Value) {
  if (!FTakingSysColors) fUseSysColors = false;
  fColorEnd = Value;
  Changed();
}

void TGradient::SetUseSysColors(bool Value) {
  if (Value) {
    TakeSystemColors();
  } else {
    fUseSysColors = false;
  }
}

void TGradient::SetStyle(TGradientStyle Value) {
  if (Value == fStyle) return;
  fStyle = Value;
  Changed();
}

void TGradient::SetShift(int Value) {
  // Values are clamped before they are compared: for example, 150 becomes 100, and setting 150
  // again when the shift is already 100 causes no rebuild.
  Value = std::clamp(Value, -100, 100);
  if (Value == fShift) return;
  fShift = Value;
  Changed();
}

void TGradient::SetRotation(int Value) {
  Value = std::clamp(Value, -100, 100);
  if (Value == fRotation) return;
  fRotation = Value;
  Changed();
}

void TGradient::SetReverse(bool Value) {
  if (Value == fReverse) return;
  fReverse = Value;
  Changed();
}

void TGradient::SetShape(TShapeType Value) {
  if (Value == fShape) return;
  fShape = Value;
  // Only a rectangle paints every pixel. Other shapes leave their corners unpainted, so Qt must
  // draw whatever lies behind the widget.
  setAttribute(Qt::WA_OpaquePaintEvent, Opaque());
  update();
}

void TGradient::SetBorderColor(TColor Value) {
  if (Value == fBorderColor) return;
  fBorderColor = Value;
  update();
}

void TGradient::SetBorderWidth(int Value) {
  Value = std::max(0, Value);
  if (Value == fBorderWidth) return;
  fBorderWidth = Value;
  update();
}

void TGradient::BeginUpdate() { ++UpdateCount; }

void TGradient::EndUpdate() {
  // An unbalanced EndUpdate does not push the count below zero.
  if (UpdateCount > 0) --UpdateCount;
  if (UpdateCount == 0 && !FPatternReady) RebuildPattern();
}

void TGradient::InvalidatePattern() {
  FPatternReady = false;
  RebuildPattern();
}

bool TGradient::CopyPatternTo(QImage* Bitmap) const {
  if (!FPatternReady || UpdateCount > 0 || !Bitmap) return false;
  *Bitmap = fPattern.copy();
  return true;
}

void TGradient::RebuildPattern() {
  // While updates are open nothing is built. FPatternReady stays false, so EndUpdate does the
  // rebuild.
  if (UpdateCount > 0) return;
  TColor c1 = ResolveColor(fColorBegin), c2 = ResolveColor(fColorEnd);
  // The ends are swapped before the table is built, so both the colour table and the pattern
  // reflect the reversal.
  if (fReverse) std::swap(c1, c2);
  FColors = BuildGradientColors(c1, c2, fShift, fRotation);
  // gsCustom without an OnCustom handler falls through to the built-in pattern builder. The
  // handler receives a null image; if it leaves the image null, paintEvent draws nothing.
  if (fStyle == gsCustom && OnCustom) {
    fPattern = QImage();
    OnCustom(this, FColors, fPattern);
  } else {
    const RGradientPattern p = BuildGradientPattern(fStyle, FColors, c1, c2);
    fPattern = QImage(p.Width, p.Height, QImage::Format_RGB32);
    for (int y = 0; y < p.Height; ++y) {
      auto* line = reinterpret_cast<QRgb*>(fPattern.scanLine(y));
      // The alpha byte is forced to opaque for every pixel taken from the pattern.
      for (int x = 0; x < p.Width; ++x) line[x] = 0xFF000000u | p.At(x, y);
    }
  }
  FPatternReady = true;
  update();
}

void TGradient::TakeSystemColors() {
  FTakingSysColors = true;
  BeginUpdate();
  SetColorBegin(clActiveCaption);
  SetColorEnd(clGradientActiveCaption);
  // fUseSysColors is set after both setters and before EndUpdate. This lets the single rebuild in
  // EndUpdate cover both colour changes.
  fUseSysColors = true;
  EndUpdate();
  FTakingSysColors = false;
}

QRect TGradient::FigureRect() const {
  const int b = fBorderWidth;
  // The border pen is centred on the outline, so the figure is inset by half the border width. For
  // a 100-pixel-wide widget with a 4-pixel border, it starts at x 2 and is 97 wide.
  QRect r = b == 0 ? rect() : QRect(b / 2, b / 2, width() - b + 1, height() - b + 1);
  if (fShape == stSquare || fShape == stRoundSquare || fShape == stCircle) {
    const int side = std::min(r.width(), r.height());
    // Square-like shapes use the largest centred square. In a 120 x 80 area this is 80 x 80,
    // placed 20 pixels from the left.
    r = QRect(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
  }
  return r;
}

void TGradient::paintEvent(QPaintEvent*) {
  if (!FPatternReady || fPattern.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Fast path: a borderless rectangle simply stretches the pattern over the whole widget.
  if (fBorderWidth == 0 && Opaque()) {
    p.drawImage(rect(), fPattern);
    return;
  }
  const QRect r = FigureRect();
  const int side = std::min(r.width(), r.height());
  QPainterPath figure;
  switch (fShape) {
    case stRectangle:
    case stSquare: figure.addRect(r); break;
    case stRoundRect:
    // The corner radius is one eighth of the shorter side, for example 10 for an 80-pixel square.
    case stRoundSquare: figure.addRoundedRect(r, side / 8.0, side / 8.0); break;
    case stEllipse:
    case stCircle: figure.addEllipse(r); break;
  }
  if (Opaque()) {
    p.drawImage(r, fPattern);
  } else {
    p.save();
    p.setClipPath(figure);
    p.drawImage(r, fPattern);
    p.restore();
  }
  if (fBorderWidth > 0) {
    // Only curved or rounded outlines are antialiased; a rectangle border keeps crisp pixel edges.
    p.setRenderHint(QPainter::Antialiasing, !Opaque());
    p.setPen(QPen(ToQColor(fBorderColor), fBorderWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(figure);
  }
}

bool TGradient::event(QEvent* Event) {
  // The system's colour scheme changed: take the caption colours again.
  if (Event->type() == QEvent::ApplicationPaletteChange && fUseSysColors) TakeSystemColors();
  return QWidget::event(Event);
}

void TGradient::enterEvent(QEnterEvent* Event) {
  QWidget::enterEvent(Event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TGradient::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TGradient::mouseReleaseEvent(QMouseEvent* Event) {
  QWidget::mouseReleaseEvent(Event);
  // A click counts only for the left button, and only when it is released inside the widget, so
  // dragging off the widget cancels it.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick(this);
}

}  // namespace vantor
