#include "VantorWinUtils.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QThread>
#include <QVariant>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>

#include "VantorLog.h"

namespace vantor {

namespace {

std::function<bool(const QString&)>& AttemptSlot() {
  static std::function<bool(const QString&)> attempt;
  return attempt;
}

bool ClipboardAttempt(const QString& Text) {
  if (AttemptSlot()) return AttemptSlot()(Text);
  QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return false;
  cb->setText(Text);
  return cb->text() == Text;
}

QStyle* AppStyle() { return QApplication::style(); }

}  // namespace

void ShowAction(QAction* Action, bool Value) {
  if (!Action) return;
  Action->setEnabled(Value);
  Action->setVisible(Value);
}

void ShowMenuItem(QAction* Item, bool Enabled, bool Visible) {
  if (!Item) return;
  Item->setEnabled(Enabled);
  Item->setVisible(Visible);
}

void ShowMenuTree(QAction* Item, bool Enabled, bool Visible) {
  if (!Item) return;
  ShowMenuItem(Item, Enabled, Visible);
  if (QMenu* sub = Item->menu())
    for (QAction* a : sub->actions()) ShowMenuTree(a, Enabled, Visible);
}

void ShowMenu(QAction* Item, bool Value) { ShowMenuTree(Item, Value, Value); }

void EnableGroup(QWidget* Container, bool Enabled) {
  if (!Container) return;
  Container->setEnabled(Enabled);
  for (QWidget* w : Container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(Enabled);
}

void SetDoubleBuffered(QWidget*, bool) {}

void CursorBusy() {
  if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::WaitCursor);
  else QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CursorNotBusy() {
  // Back to the default, however many busy calls came before.
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

QRect GetWorkArea() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

int GetScreenDPI() {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? qRound(s->logicalDotsPerInch()) : 96;
}

QSize AverageCharWidth(const QFont& Font) {
  const QFontMetrics fm(Font);
  const int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return QSize(w / 52, fm.height());
}

int GetCaptionHeight() { return AppStyle()->pixelMetric(QStyle::PM_TitleBarHeight); }
int GetFrameHeight() { return AppStyle()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth); }

int GetMenuHeight() {
  QMenuBar bar;
  bar.addMenu(QStringLiteral("File"));
  return bar.sizeHint().height();
}

int GetScrollBarWidth() { return AppStyle()->pixelMetric(QStyle::PM_ScrollBarExtent); }

bool HasHorzScrollBar(const QAbstractScrollArea* Control) {
  return Control && Control->horizontalScrollBar()->isVisibleTo(Control);
}

bool HasVertScrollBar(const QAbstractScrollArea* Control) {
  return Control && Control->verticalScrollBar()->isVisibleTo(Control);
}

void CorrectFormPos(QWidget* Form, int Width, int Height) {
  if (!Form) return;
  // Size before position: placing a form wider than the area against the right edge first
  // would push its left edge out of the area.
  QSize size = Form->size();
  size.setHeight(qMin(size.height(), Height));
  size.setWidth(qMin(size.width(), Width));
  if (size != Form->size()) Form->resize(size);

  int top = Form->y(), left = Form->x();
  if (top < 0) top = 1;
  else if (top > Height) top = Height / 2;
  if (left < 0) left = 1;
  else if (left > Width - 5) left = Width - Form->width();
  if (top != Form->y() || left != Form->x()) Form->move(left, top);

  QMdiArea* mdi = Form->findChild<QMdiArea*>();
  if (!mdi) return;
  const QSize client = mdi->viewport()->size();
  const QList<QMdiSubWindow*> children = mdi->subWindowList(QMdiArea::CreationOrder);
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    QMdiSubWindow* c = *it;
    c->move(c->x() < 0 ? 1 : c->x(), c->y() < 0 ? 1 : c->y());
    c->resize(qMin(c->width(), client.width()), qMin(c->height(), client.height()));
  }
}

void CorrectFormPosToParent(QWidget* Form, const QWidget* Parent) {
  if (Parent) CorrectFormPos(Form, Parent->width(), Parent->height());
}

void CorrectFormPosToScreen(QWidget* Form) { FitToScreen(Form); }

QRect FitRect(const QRect& Bounds, const QRect& Area) {
  if (Area.isEmpty()) return Bounds;
  QRect r(Bounds.topLeft(), Bounds.size().boundedTo(Area.size()));
  if (r.right() > Area.right()) r.moveRight(Area.right());
  if (r.bottom() > Area.bottom()) r.moveBottom(Area.bottom());
  if (r.left() < Area.left()) r.moveLeft(Area.left());
  if (r.top() < Area.top()) r.moveTop(Area.top());
  return r;
}

QRect AvailableAreaFor(const QRect& Bounds) {
  const QScreen* best = nullptr;
  qint64 bestArea = 0;
  for (const QScreen* s : QGuiApplication::screens()) {
    const QRect common = s->geometry().intersected(Bounds);
    const qint64 a = qint64(common.width()) * common.height();
    if (a > bestArea) {
      bestArea = a;
      best = s;
    }
  }
  if (!best) best = QGuiApplication::primaryScreen();
  return best ? best->availableGeometry() : QRect();
}

namespace {

// The frame the window manager puts around a top-level window: known once the window is on
// the screen; before that, the frame of another visible window is the best guess.
QMargins FrameMargins(const QWidget* Window) {
  auto margins = [](const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
  };
  if (Window->isVisible()) return margins(Window);
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != Window && w->isVisible() && !w->isMinimized() && !(w->windowFlags() & Qt::FramelessWindowHint)) {
      const QMargins m = margins(w);
      if (!m.isNull()) return m;
    }
  return {};
}

// Window: the top-level window, MDI frame or child panel itself (FitToScreen finds it).
void FitNow(QWidget* Window) {
  if (!Window) return;
  if (Window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;

  QRect area;
  QMargins frame;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(Window)) {
    // A hidden MDI child is fitted when shown: until then its MDI area may not have its size.
    if (!sub->mdiArea() || !sub->isVisible()) return;
    area = QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
  } else if (!Window->isWindow()) {
    if (!Window->parentWidget()) return;
    area = Window->parentWidget()->rect();
  } else {
    frame = (Window->windowFlags() & Qt::FramelessWindowHint) ? QMargins() : FrameMargins(Window);
    // pos() of a window is its frame's corner, size() its client size.
    area = AvailableAreaFor(QRect(Window->pos(), Window->size().grownBy(frame)));
  }
  if (area.isEmpty()) return;

  const QSize room = area.size().shrunkBy(frame);
  const QSize min = Window->minimumSize();
  if (min.width() > room.width() || min.height() > room.height()) Window->setMinimumSize(min.boundedTo(room));
  if (auto* sub = qobject_cast<QMdiSubWindow*>(Window); sub && sub->widget()) {
    // The form inside the MDI frame holds the minimum the frame would otherwise keep.
    QWidget* form = sub->widget();
    QSize chrome = sub->size() - form->size();
    if (!sub->testAttribute(Qt::WA_Resized) || chrome.width() < 0 || chrome.height() < 0) {
      const int f = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
      chrome = QSize(2 * f, 2 * f + sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
    }
    const QSize inner = room - chrome;
    const QSize formMin = form->minimumSize();
    if (formMin.width() > inner.width() || formMin.height() > inner.height())
      form->setMinimumSize(formMin.boundedTo(inner.expandedTo(QSize(1, 1))));
  }

  const QRect outer(Window->pos(), Window->size().grownBy(frame));
  const QRect fitted = FitRect(outer, area);
  if (fitted == outer) return;
  const QSize client = fitted.size().shrunkBy(frame);
  if (client != Window->size()) Window->resize(client);
  if (fitted.topLeft() != Window->pos()) Window->move(fitted.topLeft());
}

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

// Fits its window again whenever it is shown or comes back from maximised or minimised, and
// again once the window manager has framed (or placed) it. For a top-level window it also notes
// whether the window has been on the screen in its normal state in this run, and the frame it
// had there: a maximised window's frame is not its normal one.
class TFitOnShow : public QObject {
public:
  explicit TFitOnShow(QWidget* Window) : QObject(Window) {
    setObjectName(QString::fromLatin1(kName));
    Window->installEventFilter(this);
  }

  static constexpr const char* kName = "vantorFitOnShow";

  bool SeenNormal = false;
  QMargins NormalFrame;

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* w = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
      case QEvent::Show:
        // An MDI child waits until its MDI area has taken the size of the shown main window.
        if (!qobject_cast<QMdiSubWindow*>(w)) FitNow(w);
        FitSoon(w);
        NoteNormal(w);
        break;
      case QEvent::WindowStateChange:
        if (w->isVisible() && !(w->windowState() & kNotNormal)) FitSoon(w);
        NoteNormal(w);
        break;
      case QEvent::Move:
      case QEvent::Resize:
        NoteNormal(w);
        break;
      default:
        break;
    }
    return false;
  }

private:
  void FitSoon(QWidget* Window) {
    QPointer<QWidget> w = Window;
    for (int ms : {0, 250})
      QTimer::singleShot(ms, this, [w] {
        if (w && w->isVisible()) FitNow(w);
      });
  }

  void NoteNormal(QWidget* Window) {
    if (!Window->isWindow() || !Window->isVisible() || (Window->windowState() & kNotNormal)) return;
    SeenNormal = true;
    const QMargins m = FrameMargins(Window);
    if (!m.isNull()) NormalFrame = m;
  }
};

TFitOnShow* FitterOf(const QWidget* Window) {
  for (QObject* c : Window->children())
    if (c->objectName() == QLatin1String(TFitOnShow::kName))
      if (auto* f = dynamic_cast<TFitOnShow*>(c)) return f;
  return nullptr;
}

}  // namespace

QRect NormalBounds(const QWidget* Window, TBoundsCorner Corner) {
  if (!Window) return {};
  const bool frameCorner = Corner == bcFrame;
  if (!(Window->windowState() & kNotNormal)) return frameCorner ? QRect(Window->pos(), Window->size()) : Window->geometry();

  const TFitOnShow* fitter = FitterOf(Window);
  // Not noted (a window never fitted): taken as shown normal once it is on the screen.
  const bool seenNormal = fitter ? fitter->SeenNormal : Window->isVisible();
  QMargins frame = fitter && !fitter->NormalFrame.isNull() ? fitter->NormalFrame : FrameMargins(Window);
  if (Window->windowFlags() & Qt::FramelessWindowHint) frame = QMargins();

  // Qt keeps the normal client bounds of a window it saw in its normal state. One that never was
  // keeps the bounds it was placed at before it was shown, as its program placed them.
  QRect bounds = Window->normalGeometry();
  if (!bounds.isValid()) bounds = Window->geometry();
  if (seenNormal && frameCorner) bounds.translate(-frame.left(), -frame.top());

  // Kept on its screen as a normal start fits it, title bar included.
  const QRect outer = frameCorner ? QRect(bounds.topLeft(), bounds.size().grownBy(frame)) : bounds.marginsAdded(frame);
  const QRect fitted = FitRect(outer, AvailableAreaFor(outer));
  return frameCorner ? QRect(fitted.topLeft(), fitted.size().shrunkBy(frame)) : fitted.marginsRemoved(frame);
}

void FitToScreen(QWidget* Window) {
  if (!Window) return;
  QWidget* target = Window;
  for (QWidget* w = Window; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) {
      target = w;
      break;
    }
  if (!FitterOf(target)) new TFitOnShow(target);
  FitNow(target);
}

void RemoveBorderIcons(QWidget* Window) {
  if (!Window || !qGuiApp) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(Window->winId());
  static const char kName[] = "_MOTIF_WM_HINTS";
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::strlen(kName), kName);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                      &std::free);
  if (!atom) return;
  // flags (functions | decorations), functions (move), decorations (border | title), input
  // mode, status.
  const uint32_t hints[5] = {1u | 2u, 4u, 2u | 8u, 0u, 0u};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom->atom, atom->atom, 32, 5, hints);
  xcb_flush(c);
}

void KeepCaptionWhole(QWidget* Control, int MinWidth) {
  if (!Control) return;
  int need = Control->sizeHint().width();
  if (auto* combo = qobject_cast<QComboBox*>(Control)) {
    const QFontMetrics fm = combo->fontMetrics();
    int text = 0;
    for (int i = 0; i < combo->count(); ++i) text = std::max(text, fm.horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    need = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text, fm.height()), combo).width();
  }
  const int width = std::max(need, MinWidth);
  if (Control->minimumWidth() == Control->maximumWidth()) {
    if (Control->maximumWidth() < width) Control->setFixedWidth(width);
  } else if (Control->minimumWidth() < width) {
    Control->setMinimumWidth(width);
  }
}

QString ClipboardGetText() {
  const QClipboard* cb = QGuiApplication::clipboard();
  if (!cb) return {};
  const QMimeData* data = cb->mimeData();
  return data && data->hasText() ? data->text() : QString();
}

bool ClipboardSetText(const QString& Text, int Tries) {
  const int attempts = qMax(1, Tries);
  for (int i = 0; i < attempts; ++i) {
    if (i) QThread::msleep(30);
    if (ClipboardAttempt(Text)) return true;
  }
  return false;
}

void SetClipboardAttemptForTesting(std::function<bool(const QString&)> Attempt) {
  AttemptSlot() = std::move(Attempt);
}

void InstallCoreClipboardWriter() {
  SetClipboardWriter([](const std::string& Text) { return ClipboardSetText(QString::fromStdString(Text), 10); });
}

void Delay(int Milliseconds) {
  QElapsedTimer t;
  t.start();
  do {
    QThread::msleep(5);
    QCoreApplication::processEvents();
  } while (t.elapsed() < Milliseconds);
}

}  // namespace vantor

// The core's clipboard hook is set as soon as an application object exists.
static void InstallClipboardHookAtStart() { vantor::InstallCoreClipboardWriter(); }
Q_COREAPP_STARTUP_FUNCTION(InstallClipboardHookAtStart)
