/*
 * Draws a scrollable map of the contig: one arrow widget per sample, stacked in an inner box,
 * under a draggable rectangle that marks the columns the grid shows. FactorScalare turns bases
 * into pixels. RescaleArrows derives it from the arrows' span, SetViewer uses it to place the
 * rectangle from a grid column, and a drag uses it in reverse to report a column. The arrows are
 * owned by FArrows and shown as children of the box. Arrow clicks and rectangle drags go to the
 * host's handlers through Guarded, and Initializing suppresses scrolling, rescaling and
 * regeneration.
 */
#include "ContigMap.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <exception>
#include <string>

#include "SmplBrk.h"
#include "VantorAssert.h"
#include "VantorColors.h"
#include "VantorTPU.h"
#include "cIO.h"

namespace {

// Height above which the map stops growing and the vertical scroll bar takes over.
constexpr int kMaxClientHeight = 160;

// Nothing a host's handler throws may leave a mouse event: the user gets the reason instead.
template <typename F>
void Guarded(F&& Call) {
  try {
    // Any std::exception from the call becomes an error box instead of leaving the event handler.
    Call();
  } catch (const std::exception& e) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, e.what());
  }
}

}  // namespace

// The view rectangle: a filled rectangle with a white outline.
class TViewRect : public QWidget {
public:
  explicit TViewRect(QWidget* Parent) : QWidget(Parent) {
    setObjectName("ViewRct");
    setCursor(Qt::PointingHandCursor);
    setToolTip("Visible window");
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    p.setBrush(QBrush(vantor::ToQColor(0xDBB980), Qt::SolidPattern));
    // Drawn one pixel inside the widget so the outline's right and bottom edges are visible.
    p.drawRect(0, 0, width() - 1, height() - 1);
  }
};

TContigMap::TContigMap(QWidget* Parent) : QScrollArea(Parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The box is sized by FitContent, not by the scroll area.
  setWidgetResizable(false);
  FBox = new QWidget;
  QPalette pal = FBox->palette();
  pal.setColor(QPalette::Window, vantor::ToQColor(0xEAFFFF));
  FBox->setPalette(pal);
  FBox->setAutoFillBackground(true);
  viewport()->setPalette(pal);
  viewport()->setAutoFillBackground(true);
  setWidget(FBox);
  CurViewWnd = new TViewRect(FBox);
  // A placeholder; FitViewRect sets the real height and width.
  CurViewWnd->setGeometry(1, 1, 100, 10);
  // Mouse events on the rectangle are handled by eventFilter as a drag.
  CurViewWnd->installEventFilter(this);
  CurViewWnd->show();
  resize(500, 200);
  FitContent();
}

TContigMap::~TContigMap() {
  CurViewWnd->removeEventFilter(this);
  // Deletes the arrows here, while the box still exists, so Qt does not delete them a second time
  // as the box's children.
  FArrows.clear();
}

QWidget* TContigMap::ViewRect() const { return CurViewWnd; }
int TContigMap::ClientWidth() const { return viewport()->width(); }
int TContigMap::ClientHeight() const { return viewport()->height(); }

int TContigMap::AddArrow(std::unique_ptr<TArrowShape> Arrow) {
  VASSERT_MSG(Arrow, "ContigMap: AddArrow without an arrow");
  TArrowShape* a = Arrow.get();
  a->setParent(FBox);
  // Stacked by index: with arrows 12 pixels high and a spacing of 4, the fourth arrow (index 3)
  // goes to y 40.
  a->move(a->x(), ArrowCount() * a->height() + FSpaceArrows);
  a->OnMouseDown = [this](TArrowShape* Sender, Qt::MouseButton Button, int, int) { ArrowMouseDown(Sender, Button); };
  a->show();
  FArrows.push_back(std::move(Arrow));
  // The map is visible exactly while it has arrows.
  UpdateVisibility();
  FitContent();
  return ArrowCount() - 1;
}

int TContigMap::AddArrowUpdate(std::unique_ptr<TArrowShape> Arrow) {
  const int i = AddArrow(std::move(Arrow));
  RescaleArrows();
  AdjustHeight();
  return i;
}

void TContigMap::RemoveArrow(TBrikObj* Brk) {
  TArrowShape* a = GetArrow(Brk);
  // The unique_ptr's erase deletes the arrow widget; GetArrow has already asserted that it exists.
  FArrows.erase(std::find_if(FArrows.begin(), FArrows.end(), [a](const auto& p) { return p.get() == a; }));
  UpdateVisibility();
  AdjustHeight();
  RescaleArrows();
}

void TContigMap::ClearArrows() {
  FArrows.clear();
  // An empty map is hidden.
  hide();
  FitContent();
}

TArrowShape* TContigMap::GetArrow(TBrikObj* Brk) const {
  VASSERT_MSG(!FArrows.empty(), "TContigMap.GetArrow - The list is empty!");
  for (const auto& a : FArrows)
    if (a->Brk == Brk) return a.get();
  // Asserts when no arrow belongs to Brk, then returns null.
  VASSERT_MSG(false, "No arrow found this object!");
  return nullptr;
}

TArrowShape* TContigMap::Arrow(int Index) const {
  VASSERT_MSG(Index >= 0 && Index < ArrowCount(), "Invalid index: " + std::to_string(Index));
  return FArrows[static_cast<size_t>(Index)].get();
}

void TContigMap::SetActive(TBrikObj* Brk) {
  VASSERT_MSG(!FArrows.empty(), "TContigMap.SetActive - The list is empty!");
  // Only arrows of Brk become active; all others are cleared.
  for (const auto& a : FArrows) a->SetIsActive(a->Brk == Brk);
}

void TContigMap::ScrollTo(TBrikObj* Brk) {
  if (Initializing) return;
  ensureWidgetVisible(GetArrow(Brk), 0, 0);
}

void TContigMap::SetViewer(int StartBase, int Length) {
  if (Initializing) return;
  // StartBase and Length are grid columns and must lie within 0..FGridCols; a hidden map returns
  // only after these checks.
  VASSERT_MSG(StartBase >= 0 && StartBase <= FGridCols,
              "ContigMap: viewer start " + std::to_string(StartBase) + " outside 0.." + std::to_string(FGridCols));
  VASSERT_MSG(Length >= 0 && Length <= FGridCols,
              "ContigMap: viewer length " + std::to_string(Length) + " outside 0.." + std::to_string(FGridCols));
  if (isHidden()) return;
  // Column to pixel: at 0.5 pixels per base, start 200 gives x 100.
  CurViewWnd->move(Round51(StartBase * FactorScalare), CurViewWnd->y());
  FViewLengthBas = Length;
  FitViewRect();
  repaint();
}

void TContigMap::RescaleArrows() {
  if (Initializing || FArrows.empty()) return;
  int m = FArrows.front()->VarfX();
  // The span in bases runs from the lowest VarfX to the highest VarfX plus length.
  int M = FArrows.front()->VarfX() + FArrows.front()->LengthBases();
  for (const auto& a : FArrows) {
    m = std::min(m, a->VarfX());
    M = std::max(M, a->VarfX() + a->LengthBases());
  }
  // Arrows without extent, or a map without width, give no scale; the last good one stays.
  if (M > m && ClientWidth() > 0) FactorScalare = static_cast<double>(ClientWidth()) / (M - m);
  for (const auto& a : FArrows) a->SetScale(FactorScalare);
  FitViewRect();
}

void TContigMap::FitViewRect() {
  QRect r = CurViewWnd->geometry();
  r.moveTop(0);
  // The rectangle always spans the full client height.
  r.setHeight(std::max(ClientHeight() - 1, 0));
  // A rectangle starting within 10 pixels of the right edge, or beyond it, is pulled back to end
  // at the edge.
  if (r.left() > ClientWidth() - 10) r.moveLeft(ClientWidth() - r.width());
  // Width from the view's share of the columns, not from FactorScalare: 50 of 500 columns in 300
  // pixels give 30.
  if (FGridCols > 0) r.setWidth(Round51(static_cast<double>(FViewLengthBas) * ClientWidth() / FGridCols));
  CurViewWnd->setGeometry(r);
}

void TContigMap::RegenerateArrows() {
  if (Initializing) return;
  for (const auto& a : FArrows) a->Generate();
}

int TContigMap::NeededHeight() const {
  int bottom = CurViewWnd->y() + CurViewWnd->height();
  // The last arrow's bottom when there are arrows, otherwise the rectangle's bottom.
  if (!FArrows.empty()) bottom = FArrows.back()->Bottom();
  // No frame and no horizontal bar: the client height is the map's height.
  return bottom >= kMaxClientHeight ? kMaxClientHeight : bottom + 2;
}

void TContigMap::AdjustHeight() { resize(width(), NeededHeight()); }

void TContigMap::RepaintAll() {
  for (const auto& a : FArrows) a->repaint();
}

int TContigMap::LastArrowBottom() const { return FArrows.empty() ? 0 : FArrows.back()->Bottom(); }

void TContigMap::SetGridCols(int Value) {
  // An unchanged value skips the rescale.
  if (Value == FGridCols) return;
  FGridCols = Value;
  RescaleArrows();
}

void TContigMap::SetArrowsSpace(int Value) {
  if (Value == FSpaceArrows) return;
  FSpaceArrows = Value;
  for (size_t i = 0; i < FArrows.size(); ++i)
    FArrows[i]->move(FArrows[i]->x(), static_cast<int>(i) * FArrows[i]->height() + Value);
  FitContent();
}

void TContigMap::UpdateVisibility() { setVisible(!FArrows.empty()); }

void TContigMap::FitContent() {
  int bottom = 0;
  for (const auto& a : FArrows) bottom = std::max(bottom, a->Bottom());
  // As wide as the viewport, so there is nothing to scroll sideways, and at least as tall.
  FBox->resize(ClientWidth(), std::max(ClientHeight(), bottom));
}

void TContigMap::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  FitContent();
  // A new width changes the pixels per base.
  Guarded([this] { RescaleArrows(); });
}

void TContigMap::ArrowMouseDown(TArrowShape* Sender, Qt::MouseButton Button) {
  // Only left clicks reach the host, and only when a handler is set.
  if (Button != Qt::LeftButton || !OnArrowClick) return;
  Guarded([&] { OnArrowClick(this, Sender->Brk); });
}

void TContigMap::ViewerMouseDown(int X) {
  MouseSpotX = X;
  DragingViewer = true;
}

void TContigMap::ViewerMouseMove(int X) {
  if (!DragingViewer) return;
  // X is relative to the rectangle, which moves with it, so the pressed point stays under the
  // pointer and MouseSpotX remains valid.
  int left = CurViewWnd->x() + X - MouseSpotX;
  // The rectangle stays at x 1 or more and its right edge inside the client width.
  if (left <= 0) left = 1;
  if (left + CurViewWnd->width() >= ClientWidth()) left = ClientWidth() - CurViewWnd->width();
  CurViewWnd->move(left, CurViewWnd->y());
  if (OnUserDrag) {
    // Pixel back to column, at least 1: x 100 at 0.5 pixels per base gives column 200.
    const int col = std::max(Round51(left / FactorScalare), 1);
    Guarded([&] { OnUserDrag(this, col); });
  }
  repaint();
}

bool TContigMap::eventFilter(QObject* Watched, QEvent* e) {
  if (Watched == CurViewWnd) {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
        ViewerMouseDown(static_cast<int>(static_cast<QMouseEvent*>(e)->position().x()));
        return true;
      case QEvent::MouseMove:
        ViewerMouseMove(static_cast<int>(static_cast<QMouseEvent*>(e)->position().x()));
        return true;
      case QEvent::MouseButtonRelease:
        // Press, move and release on the rectangle are all consumed.
        DragingViewer = false;
        return true;
      default:
        break;
    }
  }
  return QScrollArea::eventFilter(Watched, e);
}
