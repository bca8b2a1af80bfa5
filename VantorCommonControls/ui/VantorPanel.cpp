/*
 * Paints a filled panel with layered frames and a caption, and turns a left-button press and
 * release inside it into OnClick. paintEvent works from the outside in: background, optional
 * one-pixel frame, outer bevel, a border band in the panel colour, inner bevel, then the caption
 * in what is left. InnerRect repeats the same insets without drawing, so the two must change
 * together. Every setter stores its value and repaints; the frame setters do so through the
 * virtual FrameChanged.
 */
#include "VantorPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vantor {

// Each pass draws one pixel ring and then shrinks the rectangle by one. The top and left edges get
// one colour and the bottom and right edges the other, and a raised cut puts the highlight
// top-left. bvSpace draws nothing but insets the same way, so Width 2 on a 10x10 rectangle at
// (0,0) returns 6x6 at (2,2) either way.
QRect DrawBevel(QPainter& Painter, const QRect& Rect, TBevelCut Cut, int Width) {
  if (Cut == bvNone || Width <= 0) return Rect;
  QRect r = Rect;
  if (Cut != bvSpace) {
    const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
    const QColor topLeft = Cut == bvRaised ? light : dark;
    const QColor bottomRight = Cut == bvRaised ? dark : light;
    // The loop also stops once the rectangle is empty, so a bevel wider than the panel cannot draw
    // past it.
    for (int i = 0; i < Width && r.width() > 0 && r.height() > 0; ++i) {
      Painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
      Painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
      Painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), bottomRight);
      Painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), bottomRight);
      r.adjust(1, 1, -1, -1);
    }
    return r;
  }
  return r.adjusted(Width, Width, -Width, -Width);
}

TVantorPanel::TVantorPanel(QWidget* Parent) : QWidget(Parent) {
  resize(185, 41);
  // paintEvent fills the whole rectangle first, so Qt need not erase behind it.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TVantorPanel::SetColor(TColor Value) {
  FColor = Value;
  update();
}

void TVantorPanel::SetBevelInner(TBevelCut Value) {
  FBevelInner = Value;
  FrameChanged();
}

void TVantorPanel::SetBevelOuter(TBevelCut Value) {
  FBevelOuter = Value;
  FrameChanged();
}

void TVantorPanel::SetBevelWidth(int Value) {
  // The width is at least 1, so a bevel always takes room; the border may be 0.
  FBevelWidth = std::max(1, Value);
  FrameChanged();
}

void TVantorPanel::SetBorderWidth(int Value) {
  FBorderWidth = std::max(0, Value);
  FrameChanged();
}

void TVantorPanel::SetSingleBorder(bool Value) {
  FSingleBorder = Value;
  FrameChanged();
}

void TVantorPanel::SetPanelCaption(const QString& Value) {
  FCaption = Value;
  update();
}

void TVantorPanel::SetCaptionAlignment(Qt::Alignment Value) {
  FAlignment = Value;
  update();
}

QRect TVantorPanel::InnerRect() const {
  QRect r = rect();
  if (FSingleBorder) r.adjust(1, 1, -1, -1);
  // bvSpace counts here too, because DrawBevel insets for it without drawing.
  if (FBevelOuter != bvNone) r.adjust(FBevelWidth, FBevelWidth, -FBevelWidth, -FBevelWidth);
  r.adjust(FBorderWidth, FBorderWidth, -FBorderWidth, -FBorderWidth);
  if (FBevelInner != bvNone) r.adjust(FBevelWidth, FBevelWidth, -FBevelWidth, -FBevelWidth);
  return r;
}

void TVantorPanel::PaintBackground(QPainter& Painter) { Painter.fillRect(rect(), ToQColor(FColor)); }

void TVantorPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintBackground(p);
  QRect r = rect();
  if (FSingleBorder) {
    p.setPen(ToQColor(clWindowText));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    r.adjust(1, 1, -1, -1);
  }
  r = DrawBevel(p, r, FBevelOuter, FBevelWidth);
  if (FBorderWidth > 0) {
    const QColor c = ToQColor(FColor);
    const int b = FBorderWidth;
    p.fillRect(QRect(r.left(), r.top(), r.width(), b), c);
    p.fillRect(QRect(r.left(), r.bottom() - b + 1, r.width(), b), c);
    p.fillRect(QRect(r.left(), r.top(), b, r.height()), c);
    p.fillRect(QRect(r.right() - b + 1, r.top(), b, r.height()), c);
    r.adjust(b, b, -b, -b);
  }
  r = DrawBevel(p, r, FBevelInner, FBevelWidth);
  if (!FCaption.isEmpty()) {
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // The height of a W sets a single caption line centred vertically: a 41-pixel inner height and
    // 15-pixel text give a top offset of 13.
    const int textHeight = QFontMetrics(font()).boundingRect(QStringLiteral("W")).height();
    const QRect line(r.left(), r.top() + (r.height() - textHeight) / 2, r.width(), textHeight);
    p.drawText(line, int(FAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextExpandTabs, FCaption);
  }
}

// A press is taken only when OnClick is set and the left button is used; otherwise it passes on to
// the parent.
void TVantorPanel::mousePressEvent(QMouseEvent* Event) {
  if (!OnClick || Event->button() != Qt::LeftButton) {
    Event->ignore();
    return;
  }
  FClickDown = true;
  Event->accept();
}

void TVantorPanel::mouseReleaseEvent(QMouseEvent* Event) {
  if (!FClickDown) {
    Event->ignore();
    return;
  }
  FClickDown = false;
  // OnClick fires only when the release is inside the panel, so moving off before letting go
  // cancels the click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()) && OnClick) OnClick(this);
}

}  // namespace vantor
