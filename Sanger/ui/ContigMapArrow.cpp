/*
 * Turns one line of a contig into an arrow widget for the contig map. The free functions in
 * contigmap read a sample and return plain values: colours, place in columns, and hint text.
 * TArrowShape stores every quantity in columns and keeps a pixel copy of each, computed by
 * ToScreen from FScale. Each setter refreshes its pixel copy and moves, resizes or repaints.
 * SetScale recomputes all of them at once. paintEvent draws gray strips over the trimmed ends and
 * a seven-point polygon between them. The mouse handlers report presses through OnMouseDown and
 * completed left clicks through OnClick.
 */
#include "ContigMapArrow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

#include "SmplBrk.h"
#include "VantorAssert.h"
#include "VantorColors.h"

namespace contigmap {

RArrowColors ArrowColors(bool IsContig, bool IsReference, TArrowSens Sense) {
  // The contig flag wins over the reference flag, and both win over the direction, so only
  // ordinary samples take their colours from Sense.
  if (IsContig) return {0xCC2020, 0xFF6060};
  if (IsReference) return {0xAA22CC, 0xF9C0F9};
  if (Sense == asRight) return {0x20CC09, 0x40EE30};
  return {0x0000E6, 0x0078FF};
}

RArrowPlace ArrowPlace(const TBrikObj& Brk) {
  RArrowPlace r;
  const int n = Brk.NoOfBases();
  if (Brk.IsContig) {
    // An empty contig (all '.') has no extent: a zero-length arrow at 0, never a throw.
    int first = 0, last = 0;
    // Columns start at 1, so first == 0 means nothing is found yet, and the loop stops at the
    // first match. For example, "..AC." gives first 3 and last 4, so VarfX is 3 and LengthBases is
    // 1.
    for (int i = 1; i <= n && first == 0; ++i)
      if (Brk.getBase(i) != '.') first = i;
    for (int i = n; i >= 1 && last == 0; --i)
      if (Brk.getBase(i) != '.') last = i;
    r.VarfX = first;
    r.LengthBases = last - first;
  } else {
    // A sample starts at its assembly offset and spans all of its bases, trimmed ends included.
    r.VarfX = Brk.AsmOffset();
    r.LengthBases = n;
  }
  r.Sense = Brk.Reversed() ? asLeft : asRight;
  r.GrayLeft = Brk.GoodQVStart();
  // This counts the bases after the last good one. For example, 500 bases with LastGoodBase 480
  // gives 20.
  r.GrayRight = n - Brk.LastGoodBase();
  return r;
}

std::string ArrowHint(const TBrikObj& Brk, bool Active) {
  std::string h = "Sample: " + Brk.ShortName() + "\n[" + (Brk.Reversed() ? "Reverse" : "Forward") + "]";
  if (Brk.IsReference) h += "\n[Reference]";
  if (Active) h += "\n[Selected]";
  return h;
}

}  // namespace contigmap

TArrowShape::TArrowShape(QWidget* Parent) : QWidget(Parent) {
  // The arrow stays hidden until Generate runs with a parent.
  hide();
  FPen = QPen(vantor::ToQColor(0x0000E6), 1, Qt::SolidLine);
  FBrush = QBrush(vantor::ToQColor(0x0078FF), Qt::SolidPattern);
  // These go through the setters, so the pixel copies are filled. Every field starts at 0, so none
  // of the equality guards skip them.
  SetLengthBases(10);
  SetVarfX(2);
  SetGrayLeft(10);
  SetGrayRight(10);
  // The 500 pixel width replaces the width SetLengthBases gave. With hSharp 3 and hTail 1 the
  // height is 9.
  resize(500, ArrowHeight());
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_Hover);
}

TArrowShape::~TArrowShape() = default;

int TArrowShape::ToScreen(int Bases) const {
  // std::nearbyint uses the current rounding mode. In the default mode, 25 columns at scale 0.1
  // gives 2.5, which becomes 2, and 35 gives 3.5, which becomes 4.
  return static_cast<int>(std::nearbyint(Bases * FScale));  // halves to even
}

void TArrowShape::Generate() {
  VASSERT_MSG(Brk, "ContigMapArrow: Generate without a sample");
  const contigmap::RArrowPlace p = contigmap::ArrowPlace(*Brk);
  SetVarfX(p.VarfX);
  SetSense(p.Sense);
  SetLengthBases(p.LengthBases);
  SetGrayLeft(p.GrayLeft);
  SetGrayRight(p.GrayRight);
  RebuildHint();
  // Without a parent, showing would open a window of its own; the map shows it when added.
  if (parentWidget()) show();
}

void TArrowShape::RebuildHint() {
  if (Brk) setToolTip(QString::fromStdString(contigmap::ArrowHint(*Brk, FActive)));
}

void TArrowShape::SetSense(TArrowSens Value) {
  if (Value == FSens) return;
  FSens = Value;
  // The colours depend on Brk, so they are recomputed only when the direction actually changes.
  const bool contig = Brk && Brk->IsContig;
  const bool ref = Brk && Brk->IsReference;
  const contigmap::RArrowColors c = contigmap::ArrowColors(contig, ref, Value);
  FPen.setColor(vantor::ToQColor(c.Pen));
  FBrush.setColor(vantor::ToQColor(c.Brush));
  update();
}

void TArrowShape::SetPen(const QPen& Value) {
  FPen = Value;
  update();
}

void TArrowShape::SetBrush(const QBrush& Value) {
  FBrush = Value;
  update();
}

void TArrowShape::SetLengthBases(int Value) {
  if (Value == FLengthBases) return;
  FLengthBases = Value;
  FLungimeScrn = ToScreen(Value);
  resize(FLungimeScrn, height());
  update();
}

void TArrowShape::SetVarfX(int Value) {
  if (Value == FVarf) return;
  FVarf = Value;
  FVarfScreen = ToScreen(Value);
  // Only the position changes and the drawing does not depend on x, so no repaint is needed.
  move(FVarfScreen, y());
}

void TArrowShape::SetGrayLeft(int Value) {
  if (Value == FGrayLeft) return;
  FGrayLeft = Value;
  FGrayLeftScrn = ToScreen(Value);
  update();
}

void TArrowShape::SetGrayRight(int Value) {
  if (Value == FGrayRight) return;
  FGrayRight = Value;
  FGrayRightScrn = ToScreen(Value);
  update();
}

void TArrowShape::SetScale(double Value) {
  if (Value == FScale) return;
  FScale = Value;
  FLungimeScrn = ToScreen(FLengthBases);
  FVarfScreen = ToScreen(FVarf);
  FGrayLeftScrn = ToScreen(FGrayLeft);
  FGrayRightScrn = ToScreen(FGrayRight);
  // A single setGeometry both moves and resizes the arrow with the new pixel values.
  setGeometry(FVarfScreen, y(), FLungimeScrn, height());
  update();
}

void TArrowShape::SetIsActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  update();
}

void TArrowShape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(FPen);
  const int L = FLungimeScrn, g1 = FGrayLeftScrn, g2 = FGrayRightScrn;
  // With the defaults (VY 0, hTail 1, hSharp 3) these give a = 4, s1 = 3, s2 = 5 and h = 8, and
  // stripBottom is 6.
  const int a = VY + hTail + hSharp;  // middle line
  const int s1 = VY + hSharp;         // shaft top
  const int s2 = a + hTail;           // shaft bottom
  const int h = s2 + hSharp;          // head bottom
  const int stripBottom = 2 * hTail + hSharp + 1;
  // A rectangle covering x1 .. x2 - 1 and y1 .. y2 - 1, outline included.
  const auto strip = [&](int x1, int x2) {
    if (x2 <= x1 || stripBottom <= s1) return;
    p.setBrush(QBrush(Qt::gray, Qt::SolidPattern));
    p.drawRect(x1, s1, x2 - x1 - 1, stripBottom - s1 - 1);
  };

  // x0 and x1 are where the shaft and head are drawn. Each trimmed end pulls them inward so the
  // polygon sits between the strips.
  int x0 = 0, x1 = L;
  if (FSens == asRight) {
    if (g2 > 0) {
      // The strip on the pointing side reaches 4 pixels further under the head.
      strip(L - g2 - 4, L);
      x1 = L - g2;
    }
    if (g1 > 0) {
      strip(0, g1);
      x0 = g1;
    }
  } else {
    if (g2 > 0) {
      strip(L - g2, L);
      x1 = L - g2;
    }
    if (g1 > 0) {
      strip(0, g1 + 4);
      x0 = g1;
    }
  }

  // The active arrow is filled with vertical lines instead of a solid colour.
  p.setBrush(QBrush(FBrush.color(), FActive ? Qt::VerPattern : Qt::SolidPattern));
  QPolygon poly;
  // The tip is at the middle line. The barbs sit 13 pixels back from it, and they meet the shaft
  // 10 pixels back.
  if (FSens == asRight)
    poly << QPoint(x1, a) << QPoint(x1 - 13, VY) << QPoint(x1 - 10, s1) << QPoint(x0, s1) << QPoint(x0, s2)
         << QPoint(x1 - 10, s2) << QPoint(x1 - 13, h);
  else
    poly << QPoint(x0, a) << QPoint(x0 + 13, VY) << QPoint(x0 + 10, s1) << QPoint(x1, s1) << QPoint(x1, s2)
         << QPoint(x0 + 10, s2) << QPoint(x0 + 13, h);
  p.drawPolygon(poly);
}

void TArrowShape::mousePressEvent(QMouseEvent* e) {
  // The left press is remembered so that the release can decide whether this was a click.
  FPressed = e->button() == Qt::LeftButton;
  if (OnMouseDown) OnMouseDown(this, e->button(), static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

void TArrowShape::mouseReleaseEvent(QMouseEvent* e) {
  // A click needs both a left press and a left release, with the release inside the widget.
  const bool click = FPressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  FPressed = false;
  if (click && OnClick) OnClick(this);
}
