/*
 * A panel that folds down to a bar holding a small arrow button, hiding its TFoldPanelClient
 * child. While expanded, the client fills the inner area minus a strip for the button. Collapsing
 * saves the expanded size, hides the client, shrinks the panel to BarSize and pins that size with
 * equal minimum and maximum. Expanding undoes both steps. Built-in glyphs are used unless the user
 * sets others, and darker hover copies are made by ANDing colour channels. A press and release on
 * the button runs FoldClick. One shared leave watch polls the cursor to take the hover glyph back.
 */
#include "FoldPanel.h"

#include <QApplication>
#include <QCursor>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <cstring>

namespace vantor {

// ---- built-in glyphs: a light arrow with a dark outline on a transparent ground ----

QImage FoldGlyph(const char* Name) {
  // COLLAPS_H and EXPAND_V are 41x12, the others 12x41. Any name not matched below draws the left
  // arrow.
  const bool wide = std::strcmp(Name, "COLLAPS_H") == 0 || std::strcmp(Name, "EXPAND_V") == 0;
  QImage img(wide ? QSize(41, 12) : QSize(12, 41), QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  // Antialiasing is off, so the outline falls on whole pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(64, 64, 64));
  p.setBrush(Qt::white);
  QPolygon arrow;
  if (std::strcmp(Name, "EXPAND_V") == 0) arrow << QPoint(14, 3) << QPoint(26, 3) << QPoint(20, 9);       // down
  else if (std::strcmp(Name, "COLLAPS_V") == 0) arrow << QPoint(2, 23) << QPoint(9, 23) << QPoint(5, 17);  // up
  else if (std::strcmp(Name, "EXPAND_H") == 0) arrow << QPoint(3, 14) << QPoint(3, 26) << QPoint(9, 20);   // right
  else arrow << QPoint(23, 2) << QPoint(23, 9) << QPoint(17, 5);                                           // left
  p.drawPolygon(arrow);
  return img;
}

// ---- one leave watch for all fold panels: puts the normal glyph back once the mouse is gone ----

struct TFoldLeaveWatch {
  // Created on the first Start with no parent; deleted by Free when the last panel goes.
  QTimer* Timer = nullptr;
  // Reads as null once its panel is destroyed.
  QPointer<TFoldPanel> Owner;
  int LivePanels = 0;

  void Tick() {
    TFoldPanel* owner = Owner;
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    // The watch goes on only while the widget at the cursor is the owner itself. A child under the
    // cursor counts as leaving.
    if (owner && under == owner) return;
    if (Timer) Timer->stop();
    Owner = nullptr;
    if (owner) owner->MouseLeftButton();
  }

  void Start(TFoldPanel* Panel) {
    if (!Timer) {
      Timer = new QTimer();
      Timer->setInterval(300);
      QObject::connect(Timer, &QTimer::timeout, [this] { Tick(); });
    }
    // When another panel takes the watch, Tick runs once for the old owner. The cursor is then not
    // over the old owner, so it gets MouseLeftButton.
    if (Timer->isActive() && Owner && Owner != Panel) Tick();  // the other panel restores its glyph
    Owner = Panel;
    Timer->start();
  }

  void Forget(TFoldPanel* Panel) {
    if (Owner == Panel) {
      Owner = nullptr;
      if (Timer) Timer->stop();
    }
  }

  void Free() {
    delete Timer;
    Timer = nullptr;
  }
};

namespace {
// Shared by all fold panels; LivePanels decides when its timer is freed.
TFoldLeaveWatch GLeaveWatch;

// Each colour channel is ANDed bitwise and alpha is kept. With colour (0,128,255), white becomes
// (0,128,255) and the (64,64,64) outline becomes (0,0,64).
QImage AndWith(const QImage& Glyph, const QColor& Color) {
  QImage out = Glyph.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = line[x];
      line[x] = qRgba(qRed(p) & Color.red(), qGreen(p) & Color.green(), qBlue(p) & Color.blue(), qAlpha(p));
    }
  }
  return out;
}
}  // namespace

// ---- client panel ----

TFoldPanelClient::TFoldPanelClient(TFoldPanel* Owner) : TPaneles(Owner), FFoldPanel(Owner) {
  // The client carries no bevel of its own.
  SetBevelInner(bvNone);
  SetBevelOuter(bvNone);
}

// ---- fold panel ----

TFoldPanel::TFoldPanel(QWidget* Parent) : TVantorPanel(Parent), FClientWindow(new TFoldPanelClient(this)) {
  FCaptionFont = QFont(QStringLiteral("Small Fonts"));
  FCaptionFont.setPointSize(7);
  setMouseTracking(true);
  FLastDim = height();
  LoadBuiltInGlyphs();
  // The status is forced to collapsed so that SetFoldStatus(fsExpanded) does not return on an
  // equal value. It then runs the expand path, which sizes the panel from FLastDim and lays out
  // the client.
  ++GLeaveWatch.LivePanels;
  FFoldStatus = fsCollapsed;
  SetFoldStatus(fsExpanded);
  // The client's layout changes what the panel asks of the layout it sits in.
  FClientWindow->installEventFilter(this);
}

bool TFoldPanel::eventFilter(QObject* Watched, QEvent* Event) {
  // A layout request from the client makes the outer layout ask Hint again.
  if (Watched == FClientWindow && Event->type() == QEvent::LayoutRequest) updateGeometry();
  return TVantorPanel::eventFilter(Watched, Event);
}

int TFoldPanel::StripSize() const {
  if (!FFolding) return 0;
  const QImage& glyph = CurrentGlyph();
  // For example, expanded and horizontal: the 41x12 collapse glyph gives 12, both bevels of width
  // 1 add 2, and a separator adds 2, for 16.
  return (FOrientation == foHorizontal ? glyph.height() : glyph.width()) + BevelInset() + (FSeperated ? 2 : 0);
}

QSize TFoldPanel::Hint(bool Minimum) const {
  const QLayout* l = FClientWindow->layout();
  QSize hint = l ? (Minimum ? l->minimumSize() : l->sizeHint())
                 : (Minimum ? FClientWindow->minimumSizeHint() : FClientWindow->sizeHint());
  // Adds the frame (panel size minus inner size) to the client hint. Negative hint parts are
  // zeroed first.
  hint = hint.expandedTo(QSize(0, 0)) + (size() - InnerRect().size());
  if (FOrientation == foHorizontal) hint.rheight() += StripSize();
  else hint.rwidth() += StripSize();
  // While collapsed, the folding direction is fixed at BarSize.
  if (isCollapsed()) {
    if (FOrientation == foVertical) hint.setHeight(BarSize());
    else hint.setWidth(BarSize());
  }
  return hint;
}

TFoldPanel::~TFoldPanel() {
  GLeaveWatch.Forget(this);
  // The last panel to go frees the shared timer.
  if (--GLeaveWatch.LivePanels == 0) GLeaveWatch.Free();
}

const QImage& TFoldPanel::CurrentGlyph() const {
  // The hover copy is chosen while the cursor is over the button.
  if (FFoldStatus == fsExpanded) return FMouseInButton ? FActiveCollapsGlyph : FCollapsGlyph;
  return FMouseInButton ? FActiveExpandGlyph : FExpandGlyph;
}

int TFoldPanel::BevelInset() const {
  // For example, inner and outer bevels of width 2 give 4.
  return (BevelInner() != bvNone ? BevelWidth() : 0) + (BevelOuter() != bvNone ? BevelWidth() : 0);
}

int TFoldPanel::CollapsedHeight() const {
  return std::max(12, FOrientation == foVertical ? FExpandGlyph.height() : height());
}

int TFoldPanel::CollapsedWidth() const {
  return std::max(12, FOrientation == foHorizontal ? FExpandGlyph.width() : width());
}

int TFoldPanel::BarSize() const {
  // BarSize only reaches the glyph branch of each: vertical uses CollapsedHeight and horizontal
  // uses CollapsedWidth. A vertical built-in glyph of 12, a single border and an inset of 2 give
  // 12 + 2 + 4 = 18.
  const int folded = FOrientation == foVertical ? CollapsedHeight() : CollapsedWidth();
  return folded + (SingleBorder() ? 2 : 0) + 2 * BevelInset();
}

void TFoldPanel::LoadBuiltInGlyphs() {
  const bool h = FOrientation == foHorizontal;
  // User-set glyphs are kept; built-in ones are redrawn for the current orientation.
  if (!FStoreExpandGlyph) FExpandGlyph = FoldGlyph(h ? "EXPAND_H" : "EXPAND_V");
  if (!FStoreCollapsGlyph) FCollapsGlyph = FoldGlyph(h ? "COLLAPS_H" : "COLLAPS_V");
  MakeActiveGlyphs();
}

void TFoldPanel::MakeActiveGlyphs() {
  const QColor c = ToQColor(FFoldActiveColor);
  FActiveExpandGlyph = AndWith(FExpandGlyph, c);
  FActiveCollapsGlyph = AndWith(FCollapsGlyph, c);
}

void TFoldPanel::SetGlyph(QImage& Glyph, bool& UserSet, const QImage& Value) {
  // A null or empty image clears the user flag, and the built-in glyph comes back below.
  UserSet = !Value.isNull() && !Value.size().isEmpty();
  if (UserSet) Glyph = Value.convertToFormat(QImage::Format_ARGB32);
  LoadBuiltInGlyphs();
  LayoutClient();
  update();
}

void TFoldPanel::SetGlyphExpand(const QImage& Value) { SetGlyph(FExpandGlyph, FStoreExpandGlyph, Value); }
void TFoldPanel::SetGlyphCollaps(const QImage& Value) { SetGlyph(FCollapsGlyph, FStoreCollapsGlyph, Value); }

void TFoldPanel::SetFoldActiveColor(TColor Value) {
  FFoldActiveColor = Value;
  MakeActiveGlyphs();
  update();
}

void TFoldPanel::LockDim() {
  FDimLock = true;
  // Records which axis is pinned, so UnlockDim restores the right pair even after FOrientation has
  // changed.
  FLockedVertical = FOrientation == foVertical;
  if (FLockedVertical) {
    FSavedMin = minimumHeight();
    FSavedMax = maximumHeight();
    setFixedHeight(height());
  } else {
    FSavedMin = minimumWidth();
    FSavedMax = maximumWidth();
    setFixedWidth(width());
  }
}

void TFoldPanel::UnlockDim() {
  // Does nothing when no size is pinned.
  if (!FDimLock) return;
  FDimLock = false;
  if (FLockedVertical) {
    setMinimumHeight(FSavedMin);
    setMaximumHeight(FSavedMax);
  } else {
    setMinimumWidth(FSavedMin);
    setMaximumWidth(FSavedMax);
  }
}

// Sets the size in the folding direction, keeping the right or bottom edge for buttons there.
void TFoldPanel::ResizeFolded(int Size) {
  QRect g = geometry();
  if (FOrientation == foHorizontal) {
    // For example, x 100 and width 200 folded to 20: the left edge moves to 280 and the right edge
    // stays at 299.
    if (FFoldPosition == fpRightTop || FFoldPosition == fpRightBottom) g.setLeft(g.left() + g.width() - Size);
    g.setWidth(Size);
  } else {
    if (FFoldPosition == fpLeftBottom || FFoldPosition == fpRightBottom) g.setTop(g.top() + g.height() - Size);
    g.setHeight(Size);
  }
  setGeometry(g);
}

void TFoldPanel::SetFoldStatus(TFoldStatus Value) {
  // Collapsing is refused while folding is off, but expanding is always allowed.
  if (Value == fsCollapsed && !FFolding) return;
  if (Value == FFoldStatus) return;
  if (Value == fsExpanded) {
    if (BeforeExpand) BeforeExpand(this);
    FFoldStatus = fsExpanded;
    UnlockDim();
    // The pin is lifted before resizing, otherwise the fixed size would hold.
    ResizeFolded(FLastDim);
    LayoutClient();
    FClientWindow->show();
  } else {
    if (BeforeCollaps) BeforeCollaps(this);
    // The size it had while expanded, given back on expanding.
    FLastDim = FOrientation == foVertical ? height() : width();
    FFoldStatus = fsCollapsed;
    // The client is hidden before shrinking, and LockDim runs after it, so the bar size is the one
    // pinned.
    FClientWindow->hide();
    ResizeFolded(BarSize());
    LockDim();
  }
  // Only the size counts here; paintEvent moves the rectangle to its corner.
  FFoldRect = QRect(QPoint(0, 0), CurrentGlyph().size());
  updateGeometry();
  update();
  if (Value == fsExpanded) {
    if (AfterExpand) AfterExpand(this);
  } else if (AfterCollaps) {
    AfterCollaps(this);
  }
}

void TFoldPanel::SetFolding(bool Value) {
  if (Value == FFolding) return;
  if (!Value) {
    // A collapsed panel is reopened while folding is still on, so the client is not left hidden
    // once the button is gone.
    Expand();
    FFolding = false;
  } else {
    FFolding = true;
  }
  LayoutClient();
  update();
}

void TFoldPanel::SetCaption(const QString& Value) {
  FCaption = Value;
  update();
}

void TFoldPanel::SetCaptionFont(const QFont& Value) {
  FCaptionFont = Value;
  update();
}

void TFoldPanel::SetSeperated(bool Value) {
  FSeperated = Value;
  LayoutClient();
  if (FFolding) update();
}

void TFoldPanel::SetSeperatorLineStyle(TBevelCut Value) {
  FLineStyle = Value;
  if (FFolding) update();
}

void TFoldPanel::SetFoldPosition(TFoldPosition Value) {
  FFoldPosition = Value;
  if (FFolding) LayoutClient();
  update();
}

void TFoldPanel::SetOrientation(TFoldOrientation Value) {
  if (Value == FOrientation) return;
  // A collapsed panel is expanded, given the new glyphs and collapsed again along the new axis.
  // FLastDim is taken from the new axis, so expanding keeps that size.
  const bool wasCollapsed = isCollapsed();
  FOrientation = Value;
  FLastDim = Value == foVertical ? height() : width();
  if (wasCollapsed) Expand();
  LoadBuiltInGlyphs();
  if (wasCollapsed) Collaps();
  LayoutClient();
  update();
}

void TFoldPanel::FrameChanged() {
  LayoutClient();
  update();
}

void TFoldPanel::LayoutClient() {
  QRect r = InnerRect();
  FClientWindow->NoFolding = !FFolding;
  if (!FFolding) {
    FClientWindow->MyDiff = 0;
    FClientWindow->setGeometry(r);
    return;
  }
  const int diff = StripSize();
  FClientWindow->MyDiff = diff;
  const bool atRight = FFoldPosition == fpRightTop || FFoldPosition == fpRightBottom;
  const bool atBottom = FFoldPosition == fpLeftBottom || FFoldPosition == fpRightBottom;
  if (FOrientation == foHorizontal) {
    // For example, height 100, strip 16, button at the bottom: the client ends at row 83.
    if (atBottom) r.setBottom(height() - diff - 1);
    else r.setTop(diff);
  } else {
    if (atRight) r.setRight(width() - diff - 1);
    else r.setLeft(diff);
  }
  FClientWindow->setGeometry(r);
}

void TFoldPanel::resizeEvent(QResizeEvent* Event) {
  TVantorPanel::resizeEvent(Event);
  LayoutClient();
}

void TFoldPanel::paintEvent(QPaintEvent* Event) {
  TVantorPanel::paintEvent(Event);
  if (!FFolding) return;
  QPainter p(this);
  const QImage& glyph = CurrentGlyph();
  // A collapsed panel without bevels gets a 1-pixel raised bevel so the bar stays visible.
  if (isCollapsed() && BevelInner() == bvNone && BevelOuter() == bvNone) DrawBevel(p, rect(), bvRaised, 1);

  const int inset = BevelInset();
  const bool atRight = FFoldPosition == fpRightTop || FFoldPosition == fpRightBottom;
  const bool atBottom = FFoldPosition == fpLeftBottom || FFoldPosition == fpRightBottom;
  int x = atRight ? width() - glyph.width() - inset : inset;
  int y = atBottom ? height() - glyph.height() - inset : inset;
  // Set on each paint; mouse hit tests use it.
  FFoldRect = QRect(x, y, glyph.width(), glyph.height());
  p.drawImage(FFoldRect.topLeft(), glyph);
  if (FFoldBtnDown) {
    // The pressed look is a translucent dark fill with a lowered bevel.
    p.fillRect(FFoldRect.adjusted(1, 1, -1, -1), QColor(0, 0, 0, 60));
    DrawBevel(p, FFoldRect, bvLowered, 1);
  }

  if (FSeperated) {
    QColor dark = ToQColor(clBtnShadow), light = ToQColor(clBtnHighlight);
    // A raised line draws the light side first.
    if (FLineStyle == bvRaised) std::swap(dark, light);
    if (FOrientation == foVertical) {
      const int xd = atRight ? FFoldRect.left() - 2 : FFoldRect.right() + 1;
      p.fillRect(QRect(xd, inset, 1, height() - 2 * inset), dark);
      p.fillRect(QRect(xd + 1, inset, 1, height() - 2 * inset), light);
    } else {
      const int yl = atBottom ? FFoldRect.top() - 1 : FFoldRect.bottom() + 2;
      p.fillRect(QRect(inset, yl, width() - 2 * inset, 1), light);
      p.fillRect(QRect(inset, yl - 1, width() - 2 * inset, 1), dark);
    }
  }

  if (isCollapsed() && !FCaption.isEmpty()) {
    p.setFont(FCaptionFont);
    p.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics fm(FCaptionFont);
    const int tw = fm.horizontalAdvance(FCaption), th = fm.height();
    if (FOrientation == foVertical) {
      const int tx = atRight ? FFoldRect.left() - 10 - tw : FFoldRect.right() + 1 + 10;
      // Text taller than the button's bottom is aligned to the button's top; otherwise it is
      // centred on the button.
      const int ty = th > FFoldRect.bottom() ? FFoldRect.top() : FFoldRect.top() + (FFoldRect.height() - th) / 2;
      p.drawText(QRect(tx, ty, tw + 1, th), Qt::AlignLeft | Qt::AlignTop, FCaption);
    } else {
      const int cx = FFoldRect.left() + FFoldRect.width() / 2;
      p.save();
      if (atBottom) {
        // In a horizontal fold the caption is rotated and starts 10 px past the button.
        p.translate(cx - th / 2, FFoldRect.top() - 10);
        p.rotate(-90);  // reads upwards
      } else {
        p.translate(cx + th / 2, FFoldRect.bottom() + 1 + 10);
        p.rotate(90);  // reads downwards
      }
      p.drawText(QRect(0, 0, tw + 1, th), Qt::AlignLeft | Qt::AlignTop, FCaption);
      p.restore();
    }
  }
}

void TFoldPanel::mousePressEvent(QMouseEvent* Event) {
  // Other buttons are ignored so the parent receives them.
  if (Event->button() != Qt::LeftButton) {
    Event->ignore();
    return;
  }
  const QPoint pos = Event->position().toPoint();
  // FClickDown tracks any left press for OnClick; FMouseIsDown tracks only a press on the button.
  FClickDown = true;
  if (FFolding && FFoldRect.contains(pos)) {
    FFoldBtnDown = true;
    FMouseIsDown = true;
    FLastPoint = pos;
    update();
  }
  Event->accept();
}

void TFoldPanel::mouseMoveEvent(QMouseEvent* Event) {
  const bool inside = FFolding && FFoldRect.contains(Event->position().toPoint());
  if (inside != FMouseInButton) {
    FMouseInButton = inside;
    // Dragging off the button while it is held drops the pressed look, and coming back restores
    // it.
    FFoldBtnDown = inside && FMouseIsDown;
    update();
  }
  // Move events only come while the cursor is inside the panel, so the watch catches the leave.
  if (inside) GLeaveWatch.Start(this);
  Event->accept();
}

void TFoldPanel::MouseLeftButton() {
  FMouseInButton = false;
  update();
}

void TFoldPanel::mouseReleaseEvent(QMouseEvent* Event) {
  // A release without a press on this panel is ignored.
  if (Event->button() != Qt::LeftButton || !FClickDown) {
    Event->ignore();
    return;
  }
  FClickDown = false;
  const QPoint pos = Event->position().toPoint();
  const bool wasDown = FMouseIsDown;
  FMouseIsDown = false;
  FFoldBtnDown = false;
  // A fold click needs both the press and the release on the button.
  FIsFoldClick = FFolding && wasDown && FFoldRect.contains(FLastPoint) && FFoldRect.contains(pos);
  update();
  Event->accept();
  if (FIsFoldClick) {
    FoldClick();
    FIsFoldClick = false;
  } else if (rect().contains(pos) && OnClick) {
    OnClick(this);
  }
}

void TFoldPanel::FoldClick() {
  bool doFold = true;
  // The handler can clear doFold to keep the current status. OnFoldClicked gets the status after
  // the change.
  if (OnFoldClick) OnFoldClick(this, FFoldStatus, doFold);
  if (doFold) SetFoldStatus(isExpanded() ? fsCollapsed : fsExpanded);
  if (OnFoldClicked) OnFoldClicked(this, FFoldStatus, doFold);
}

}  // namespace vantor
