/*
 * Resizes the widget next to a thin bar when the bar is dragged. A left press finds the neighbour
 * with FindControl, records its size and installs an application-wide event filter for Escape.
 * Each move turns the pointer offset into a new size and line offset through CalcSplitSize and
 * CheckResize. It then either resizes at once (rsUpdate) or moves a drag line laid over the parent
 * (rsLine, rsPattern). Release applies the size and ends the drag, while Escape ends it without
 * that last apply; EndSizing and the destructor remove the filter and delete the line.
 */
#include "VantorSplitter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "VantorColors.h"

namespace {

using vantor::ToQColor;

// The drag line of rsLine and rsPattern, laid over the parent. Qt cannot invert what lies
// below a widget, so the line is a solid bar (rsLine) or a half-tone checker (rsPattern).
class TSplitLine : public QWidget {
public:
  TSplitLine(QWidget* Parent, bool Pattern) : QWidget(Parent), FPattern(Pattern) {
    // The line must not take mouse events from the widgets it covers.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (FPattern)
      p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    else
      p.fillRect(rect(), QColor(0x40, 0x40, 0x40));
  }

private:
  bool FPattern;
};

}  // namespace

TVantorSplitter::TVantorSplitter(QWidget* Parent) : QWidget(Parent), FColor(vantor::clBtnFace) {
  resize(3, 100);
  setCursor(Qt::SplitHCursor);
  // The split cursor set above lets SetAlign pick the direction.
  SetAlign(alLeft);
}

TVantorSplitter::~TVantorSplitter() {
  // A drag cut short by destruction still gives back what it took.
  if (FControl) {
    qApp->removeEventFilter(this);
    FControl = nullptr;
  }
  delete FLine.data();
}

void TVantorSplitter::SetAlign(TAlign Value) {
  FAlign = Value;
  const Qt::CursorShape shape = cursor().shape();
  // A cursor other than the two split shapes is left alone.
  if (shape == Qt::SplitHCursor || shape == Qt::SplitVCursor)
    setCursor(Value == alTop || Value == alBottom ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TVantorSplitter::SetBeveled(bool Value) {
  FBeveled = Value;
  update();
}

void TVantorSplitter::SetColor(uint32_t Value) {
  FColor = Value;
  update();
}

void TVantorSplitter::SetMinSize(int Value) { FMinSize = std::max(1, Value); }

// ---- finding the neighbour and its size ----

QWidget* TVantorSplitter::FindControl() const {
  // Probes the pixel just outside the bar on its aligned side and returns the first visible,
  // enabled child widget that covers it.
  QWidget* parent = parentWidget();
  if (!parent) return nullptr;
  const QRect g = geometry();
  QPoint p;
  switch (FAlign) {
    case alLeft: p = QPoint(g.left() - 1, g.top()); break;
    case alRight: p = QPoint(g.left() + g.width(), g.top()); break;
    case alTop: p = QPoint(g.left(), g.top() - 1); break;
    case alBottom: p = QPoint(g.left(), g.top() + g.height()); break;
    default: return nullptr;
  }
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == this || w == FLine || w->isWindow()) continue;
    if (!w->isVisibleTo(parent) || !w->isEnabled()) continue;
    QRect r = w->geometry();
    // A collapsed control still owns the line it sits on.
    if (r.width() <= 0) {
      // A zero or negative width or height is widened to one pixel, and for a left or top bar it
      // reaches one pixel further toward the bar, where the probe lies.
      if (FAlign == alLeft) r.setLeft(r.left() - 1);
      r.setWidth(std::max(r.width(), 1));
    }
    if (r.height() <= 0) {
      if (FAlign == alTop) r.setTop(r.top() - 1);
      r.setHeight(std::max(r.height(), 1));
    }
    if (r.contains(p)) return w;
  }
  return nullptr;
}

// NewSize grows with the pointer for alLeft and alTop and shrinks for alRight and alBottom. Below
// MinSize it is clamped, and the line offset moves by the same amount. For example, alLeft with
// start 100 and Delta -120 gives -20, which is clamped to 1 with MinSize 1, so Split becomes -120
// + 21 = -99.
void TVantorSplitter::CalcSplitSize(int Delta, int& NewSize, int& Split) const {
  Split = Delta;
  switch (FAlign) {
    case alLeft:
    case alTop: NewSize = FStartSize + Split; break;
    case alRight:
    case alBottom: NewSize = FStartSize - Split; break;
    default: NewSize = FStartSize + Split; break;
  }
  const int computed = NewSize;
  if (NewSize < FMinSize) NewSize = FMinSize;
  if (NewSize != computed) {
    // The line stays where the clamped size puts it.
    if (FAlign == alRight || FAlign == alBottom)
      Split -= NewSize - computed;
    else
      Split += NewSize - computed;
  }
}

bool TVantorSplitter::AskResize(int& NewSize) {
  bool accept = true;
  if (OnCanResize) OnCanResize(this, NewSize, accept);
  return accept;
}

bool TVantorSplitter::CheckResize(int& NewSize) {
  const bool accept = AskResize(NewSize);
  // CalcSplitSize clamps at MinSize, so a drag to that limit snaps to 0 unless OnCanResize raised
  // the size.
  if (accept && FAutoSnap && NewSize <= FMinSize) NewSize = 0;
  return accept;
}

// ---- the drag ----

void TVantorSplitter::mousePressEvent(QMouseEvent* e) {
  // A second press while a drag is in progress is ignored.
  if (e->button() != Qt::LeftButton || FControl) return;
  QWidget* control = FindControl();
  if (!control) return;
  FControl = control;
  FDownPos = e->globalPosition().toPoint();
  FStartSize = Vertical() ? control->width() : control->height();
  // Sizes applied elsewhere since the last drag count as applied.
  FOldSize = FStartSize;
  // Initialises FNewSize and FSplit, clamping a start size that is already below MinSize.
  CalcSplitSize(0, FNewSize, FSplit);
  // Escape reaches whichever control has the focus; the filter sees it first.
  qApp->installEventFilter(this);
  if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
    delete FLine.data();
    FLine = new TSplitLine(parentWidget(), FResizeStyle == rsPattern);
    FLine->hide();
    FLineVisible = false;
    DrawLine();
  }
}

void TVantorSplitter::mouseMoveEvent(QMouseEvent* e) {
  if (!FControl || !(e->buttons() & Qt::LeftButton)) return;
  UpdateSize(e->globalPosition());
}

void TVantorSplitter::UpdateSize(const QPointF& GlobalPos) {
  const QPoint d = GlobalPos.toPoint() - FDownPos;
  int size = 0, split = 0;
  CalcSplitSize(Vertical() ? d.x() : d.y(), size, split);
  if (!CheckResize(size)) return;
  const bool line = FResizeStyle == rsLine || FResizeStyle == rsPattern;
  // The old line is hidden before the offset changes and shown again at the new one.
  if (line && FLineVisible) DrawLine();
  FNewSize = size;
  FSplit = split;
  if (FResizeStyle == rsUpdate) UpdateControlSize();
  if (line) DrawLine();
}

void TVantorSplitter::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !FControl) return;
  if ((FResizeStyle == rsLine || FResizeStyle == rsPattern) && FLineVisible) DrawLine();
  UpdateControlSize();
  EndSizing();
}

bool TVantorSplitter::eventFilter(QObject* Watched, QEvent* e) {
  if (FControl && e->type() == QEvent::KeyPress) {
    auto* w = qobject_cast<QWidget*>(Watched);
    // Only Escape typed in this bar's window cancels the drag, and the key is consumed.
    if (w && w->window() == window() && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      EndSizing();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, e);
}

void TVantorSplitter::EndSizing() {
  if (FControl) {
    if (FLineVisible) DrawLine();
    FControl = nullptr;
    delete FLine.data();
    qApp->removeEventFilter(this);
  }
  if (OnMoved) OnMoved(this);
}

void TVantorSplitter::UpdateControlSize() {
  // Repeated sizes are skipped, so OnMoved fires only on a real change.
  if (!FControl || FNewSize == FOldSize) return;
  const QRect g = FControl->geometry();
  switch (FAlign) {
    case alTop: FControl->resize(g.width(), FNewSize); break;
    // alBottom and alRight keep the neighbour's far edge fixed: width 100 at left 300 resized to
    // 150 moves the left edge to 250.
    case alBottom: FControl->setGeometry(g.left(), g.top() + g.height() - FNewSize, g.width(), FNewSize); break;
    case alLeft: FControl->resize(FNewSize, g.height()); break;
    case alRight: FControl->setGeometry(g.left() + g.width() - FNewSize, g.top(), FNewSize, g.height()); break;
    default: return;
  }
  update();
  FOldSize = FNewSize;
  if (OnMoved) OnMoved(this);
}

void TVantorSplitter::DrawLine() {
  if (!FLine) return;
  FLineVisible = !FLineVisible;
  if (!FLineVisible) {
    FLine->hide();
    return;
  }
  const QRect g = geometry();
  FLine->setGeometry(Vertical() ? g.translated(FSplit, 0) : g.translated(0, FSplit));
  FLine->raise();
  FLine->show();
}

// ---- painting ----

void TVantorSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(FColor));
  if (FBeveled) {
    // A groove: inset across the bar, overhanging along it so only its sides show.
    QRect r = rect();
    if (Vertical())
      r.adjust(1, -2, -1, 2);
    else
      r.adjust(-2, 1, 2, -1);
    p.setPen(ToQColor(vantor::clBtnHighlight));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.translated(1, 1).adjusted(0, 0, -1, -1));
    p.setPen(ToQColor(vantor::clBtnShadow));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  // Canvas is valid only while OnPaint runs.
  FCanvas = &p;
  if (OnPaint) OnPaint(this);
  FCanvas = nullptr;
}
