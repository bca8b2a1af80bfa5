/*
 * Tests TVantorSplitter by placing it between two sibling widgets in a 400x400 parent and dragging
 * it with mouse events. At button press the splitter picks the visible, enabled neighbour on its
 * aligned side, resizes only that one and raises OnMoved. The Pane's OnMoved handler then moves
 * the bar to the control's new edge, as an aligning parent would, since the plain parent lays out
 * nothing. Further cases cover minimum size and snapping, live updates, the OnCanResize hook,
 * Escape during a drag, the drag line, the cursor shape and painting.
 */
#include "VantorSplitter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <memory>

namespace {

// The pointer as the user moves it: positions are offsets from where the button went down on
// the bar, so they stay put when the bar itself moves during a live drag.
struct Pointer {
  // The origin is the global point one pixel inside the bar when the Pointer is made, and every
  // event is at that origin plus a delta.
  explicit Pointer(QWidget* bar) : w(bar), origin(bar->mapToGlobal(QPoint(1, 1))) {}
  void Send(QEvent::Type type, QPoint d, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPoint global = origin + d;
    // The local position is mapped from the bar's present place for each event, so a bar that has
    // moved still sees the pointer at the same screen spot.
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  void Press() { Send(QEvent::MouseButtonPress, {}, Qt::LeftButton, Qt::LeftButton); }
  // A move reports the left button as held but not as the button that changed.
  void Move(int dx, int dy) { Send(QEvent::MouseMove, {dx, dy}, Qt::NoButton, Qt::LeftButton); }
  void Release(int dx, int dy) { Send(QEvent::MouseButtonRelease, {dx, dy}, Qt::LeftButton, Qt::NoButton); }
  QWidget* w;
  QPoint origin;
};
// A press, one move and a release at the same offset, so the whole drag makes a single size
// change.
void Drag(QWidget* bar, int dx, int dy) {
  Pointer p(bar);
  p.Press();
  p.Move(dx, dy);
  p.Release(dx, dy);
}

// A parent with a control, the splitter and a second control laid out for one alignment.
struct Pane {
  // The parent is held by unique_ptr and deletes the children with it. Bars are 3 pixels thick for
  // left and right and 4 for top and bottom, and first is the 100-pixel control on the bar's
  // aligned side in every layout.
  explicit Pane(TAlign align) {
    parent = std::make_unique<QWidget>();
    parent->resize(400, 400);
    first = new QWidget(parent.get());
    split = new TVantorSplitter(parent.get());
    second = new QWidget(parent.get());
    split->SetAlign(align);
    switch (align) {
      case alLeft:
        first->setGeometry(0, 0, 100, 400);
        split->setGeometry(100, 0, 3, 400);
        second->setGeometry(103, 0, 297, 400);
        break;
      case alRight:
        second->setGeometry(0, 0, 297, 400);
        split->setGeometry(297, 0, 3, 400);
        first->setGeometry(300, 0, 100, 400);
        break;
      case alTop:
        first->setGeometry(0, 0, 400, 100);
        split->setGeometry(0, 100, 400, 4);
        second->setGeometry(0, 104, 400, 296);
        break;
      case alBottom:
        second->setGeometry(0, 0, 400, 296);
        split->setGeometry(0, 296, 400, 4);
        first->setGeometry(0, 300, 400, 100);
        break;
      // alClient, alNone and any other value get the left layout.
      default:
        first->setGeometry(0, 0, 100, 400);
        split->setGeometry(100, 0, 3, 400);
        second->setGeometry(103, 0, 297, 400);
    }
    // Every OnMoved checks the sender, counts the call and places the bar again.
    split->OnMoved = [this](TVantorSplitter* s) {
      EXPECT_EQ(s, split);
      ++moved;
      Reflow();
    };
  }
  // As an aligning parent does: the bar on the control's edge, the other control beside it.
  void Reflow() {
    // The bar goes right after first for left and top, or one bar thickness (3 or 4) before it for
    // right and bottom.
    const QRect f = first->geometry();
    switch (split->Align()) {
      case alLeft: split->move(f.left() + f.width(), 0); break;
      case alRight: split->move(f.left() - 3, 0); break;
      case alTop: split->move(0, f.top() + f.height()); break;
      case alBottom: split->move(0, f.top() - 4); break;
      default: break;
    }
  }
  int moved = 0;
  std::unique_ptr<QWidget> parent;
  QWidget* first;
  QWidget* second;
  TVantorSplitter* split;
};

// For left and top the control grows with the delta (100 + 25 = 125). For right and bottom it
// shrinks (100 - 30 = 70, 100 + 40 = 140), as the control lies past the bar.
TEST(VantorSplitter, DragResizesOnlyTheNeighbourOnItsSide) {
  // A positive delta moves the bar right or down.
  struct Case { TAlign align; int delta; int expected; };
  const Case cases[] = {
      {alLeft, -40, 60}, {alLeft, 25, 125}, {alRight, -40, 140}, {alRight, 30, 70},
      {alTop, -40, 60},  {alTop, 55, 155},  {alBottom, 20, 80},  {alBottom, -10, 110},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.align));
    Pane pane(c.align);
    const QRect secondBefore = pane.second->geometry();
    const QRect firstBefore = pane.first->geometry();
    const bool vertical = c.align == alLeft || c.align == alRight;
    Drag(pane.split, vertical ? c.delta : 0, vertical ? 0 : c.delta);
    const QRect r = pane.first->geometry();
    EXPECT_EQ(vertical ? r.width() : r.height(), c.expected);
    EXPECT_EQ(vertical ? r.height() : r.width(), 400);
    // The side away from the bar stays put.
    if (c.align == alRight) {
      EXPECT_EQ(r.right(), firstBefore.right());
    } else if (c.align == alBottom) {
      EXPECT_EQ(r.bottom(), firstBefore.bottom());
    } else {
      EXPECT_EQ(r.topLeft(), firstBefore.topLeft());
    }
    // The far control is not touched, and no control stays held after release.
    EXPECT_EQ(pane.second->geometry(), secondBefore);
    EXPECT_EQ(pane.split->ResizedControl(), nullptr);
  }
}

TEST(VantorSplitter, MinimumSizeAndSnapping) {
  {
    Pane pane(alLeft);
    Drag(pane.split, -99, 0);  // 100 - 99 = 1 = MinSize: snaps
    EXPECT_EQ(pane.first->width(), 0);
  }
  {
    Pane pane(alLeft);
    Drag(pane.split, -300, 0);  // far past the edge: clamped to 1, then snapped
    EXPECT_EQ(pane.first->width(), 0);
    // The bar follows the collapsed control's edge to 0.
    EXPECT_EQ(pane.split->x(), 0);
    // The collapsed control is still found and can be pulled out again.
    Drag(pane.split, 40, 0);
    // Pulling out 40 from width 0 gives 40.
    EXPECT_EQ(pane.first->width(), 40);
  }
  {
    Pane pane(alLeft);
    // Without snapping, MinSize 30 is a hard floor: 100 - 90 = 10 is raised to 30, and a further
    // -5 stays at 30.
    pane.split->SetAutoSnap(false);
    pane.split->SetMinSize(30);
    Drag(pane.split, -90, 0);
    EXPECT_EQ(pane.first->width(), 30);
    Drag(pane.split, -5, 0);
    EXPECT_EQ(pane.first->width(), 30);
  }
  {
    Pane pane(alTop);
    pane.split->SetMinSize(20);  // snapping on: 20 or less becomes 0
    Drag(pane.split, 0, -79);  // 21: kept
    EXPECT_EQ(pane.first->height(), 21);
    Drag(pane.split, 0, -1);  // 20: snapped
    EXPECT_EQ(pane.first->height(), 0);
    EXPECT_EQ(pane.split->y(), 0);
    // From 0, a drag of 21 lands just above the snap limit, so it is kept.
    Drag(pane.split, 0, 21);
    EXPECT_EQ(pane.first->height(), 21);
  }
}

// With the default style the control resizes on each move. Each change raises OnMoved, a repeated
// position does not, and the release raises it once more with no change in size.
TEST(VantorSplitter, LiveUpdateRaisesMovedPerChangeAndOnceAtRelease) {
  Pane pane(alLeft);
  int& moved = pane.moved;
  Pointer ptr(pane.split);
  ptr.Press();
  ptr.Move(10, 0);
  EXPECT_EQ(pane.first->width(), 110);  // resized while dragging
  ptr.Move(20, 0);
  ptr.Move(20, 0);  // no change: no event
  EXPECT_EQ(moved, 2);
  ptr.Release(20, 0);
  EXPECT_EQ(moved, 3);
  EXPECT_EQ(pane.first->width(), 120);

  // Resized by its host meanwhile, the control still takes the size the last drag had given.
  pane.first->resize(150, 400);
  pane.Reflow();
  Drag(pane.split, -30, 0);
  EXPECT_EQ(pane.first->width(), 120);
}

TEST(VantorSplitter, CanResizeMayRefuseOrChangeTheSize) {
  Pane pane(alLeft);
  // OnCanResize gets the proposed size by reference. Here sizes over 150 are refused and those
  // under 80 raised to 80. So 100 - 60 = 40 becomes 80, 80 + 199 = 279 is refused and the size
  // stays, and 80 + 40 = 120 is accepted.
  pane.split->OnCanResize = [](TVantorSplitter*, int& size, bool& accept) {
    if (size > 150) accept = false;
    if (size < 80) size = 80;
  };
  Drag(pane.split, -60, 0);
  EXPECT_EQ(pane.first->width(), 80);
  Drag(pane.split, 199, 0);
  EXPECT_EQ(pane.first->width(), 80);
  Drag(pane.split, 40, 0);
  EXPECT_EQ(pane.first->width(), 120);
}

TEST(VantorSplitter, ClientOrUnalignedBarFindsNoControl) {
  // A bar aligned alClient or alNone finds no neighbour at press, so the drag changes nothing and
  // OnMoved never fires.
  for (TAlign a : {alClient, alNone}) {
    Pane pane(a);
    int& moved = pane.moved;
    Pointer ptr(pane.split);
    ptr.Press();
    EXPECT_EQ(pane.split->ResizedControl(), nullptr);
    ptr.Move(-30, 0);
    ptr.Release(-30, 0);
    EXPECT_EQ(pane.first->width(), 100);
    EXPECT_EQ(moved, 0);
  }
}

TEST(VantorSplitter, HiddenOrDisabledNeighbourIsNotResized) {
  Pane pane(alLeft);
  // A disabled neighbour, and then a hidden one, is not picked, so each drag leaves width 100.
  pane.first->setEnabled(false);
  Drag(pane.split, -40, 0);
  EXPECT_EQ(pane.first->width(), 100);
  pane.first->setEnabled(true);
  pane.first->hide();
  Drag(pane.split, -40, 0);
  EXPECT_EQ(pane.first->width(), 100);
}

TEST(VantorSplitter, EscapeDuringPatternDragRemovesTheLineAndKeepsTheSize) {
  // For each style the resize waits for release, and pattern and line styles show a drag line
  // meanwhile. Escape sent to the focused edit, not to the bar, cancels the drag: the line goes,
  // the held control is released, and OnMoved has fired once.
  for (TResizeStyle style : {rsPattern, rsLine, rsNone}) {
    SCOPED_TRACE(int(style));
    Pane pane(alTop);
    auto* edit = new QLineEdit(pane.parent.get());
    // The edit sits at the bottom of the parent, away from the bar, and holds focus, so the key
    // events go to it.
    edit->setGeometry(0, 380, 100, 20);
    edit->setFocus();
    pane.split->SetResizeStyle(style);
    int& moved = pane.moved;
    Pointer ptr(pane.split);
    ptr.Press();
    ptr.Move(0, 30);
    EXPECT_EQ(pane.first->height(), 100);  // nothing resized until release
    EXPECT_EQ(pane.split->LineVisible(), style != rsNone);

    // Other keys still reach the control that has the focus.
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(edit, &a);
    EXPECT_EQ(edit->text(), "a");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(edit, &esc);
    EXPECT_FALSE(pane.split->LineVisible());
    EXPECT_EQ(pane.split->ResizedControl(), nullptr);
    EXPECT_EQ(moved, 1);

    // The release that follows changes nothing.
    ptr.Release(0, 30);
    EXPECT_EQ(pane.first->height(), 100);
    EXPECT_EQ(moved, 1);
    // Without Escape the same drag applies at release.
    Drag(pane.split, 0, 30);
    // Without Escape the same drag gives 100 + 30 = 130.
    EXPECT_EQ(pane.first->height(), 130);
  }
}

TEST(VantorSplitter, PatternLineFollowsThePointerAtTheClampedPlace) {
  Pane pane(alLeft);
  pane.split->SetResizeStyle(rsPattern);
  pane.split->SetAutoSnap(false);
  pane.split->SetMinSize(30);
  Pointer ptr(pane.split);
  ptr.Press();
  ptr.Move(-20, 0);
  QWidget* line = nullptr;
  // The drag line is found as the parent's only child widget besides the two controls and the bar.
  for (QObject* o : pane.parent->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w != pane.first && w != pane.second && w != pane.split) line = w;
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisibleTo(pane.parent.get()));
  // The pattern line has the bar's 3x400 size and sits at 100 - 20 = 80.
  EXPECT_EQ(line->geometry(), QRect(80, 0, 3, 400));
  ptr.Move(-201, 0);  // below MinSize: the line stops at 30
  EXPECT_EQ(line->geometry(), QRect(30, 0, 3, 400));
  ptr.Release(-201, 0);
  EXPECT_EQ(pane.first->width(), 30);
}

TEST(VantorSplitter, CursorFollowsAlignment) {
  TVantorSplitter s;
  // The default alignment gives the horizontal split cursor, and top or bottom gives the vertical
  // one. Once a cursor is set directly, SetAlign leaves it alone.
  EXPECT_EQ(s.cursor().shape(), Qt::SplitHCursor);
  s.SetAlign(alTop);
  EXPECT_EQ(s.cursor().shape(), Qt::SplitVCursor);
  s.SetAlign(alRight);
  EXPECT_EQ(s.cursor().shape(), Qt::SplitHCursor);
  s.setCursor(Qt::ArrowCursor);  // a cursor of the user's choice stays
  s.SetAlign(alBottom);
  EXPECT_EQ(s.cursor().shape(), Qt::ArrowCursor);
}

TEST(VantorSplitter, PaintsItsColourAGrooveAndLetsTheHostDraw) {
  TVantorSplitter s;
  s.SetAlign(alTop);
  s.resize(50, 6);
  s.SetColor(0x0078FF);  // $00BBGGRR: orange
  bool painted = false;
  // OnPaint runs during painting with Canvas set, and Canvas is null outside it. Its drawing lands
  // on top of the fill, so the last two columns come out blue.
  s.OnPaint = [&](TVantorSplitter* sender) {
    ASSERT_NE(sender->Canvas(), nullptr);
    sender->Canvas()->fillRect(QRect(48, 0, 2, 6), Qt::blue);
    painted = true;
  };
  QImage plain = s.grab().toImage();
  EXPECT_TRUE(painted);
  EXPECT_EQ(s.Canvas(), nullptr);
  EXPECT_EQ(plain.pixelColor(20, 3), QColor(0xFF, 0x78, 0x00));
  EXPECT_EQ(plain.pixelColor(49, 3), QColor(Qt::blue));
  // Beveled draws a groove one pixel inside the edge: row 1 differs from the fill colour while row
  // 0 keeps it.
  s.SetBeveled(true);
  QImage groove = s.grab().toImage();
  EXPECT_NE(groove.pixelColor(20, 1), QColor(0xFF, 0x78, 0x00));  // groove edge
  EXPECT_EQ(groove.pixelColor(20, 0), QColor(0xFF, 0x78, 0x00));  // outside the groove
}

}  // namespace
