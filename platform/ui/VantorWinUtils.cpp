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
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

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

xcb_atom_t InternAtom(xcb_connection_t* C, const char* Name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(C, 0, std::strlen(Name), Name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(C, cookie, nullptr),
                                                                       &std::free);
  return reply ? reply->atom : XCB_ATOM_NONE;
}

// The 32-bit values of a window's property; empty when it has none.
std::vector<uint32_t> Cardinals(xcb_connection_t* C, xcb_window_t Window, xcb_atom_t Property, xcb_atom_t Type) {
  const xcb_get_property_cookie_t cookie = xcb_get_property(C, 0, Window, Property, Type, 0, 4096);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(C, cookie, nullptr),
                                                                        &std::free);
  if (!reply || reply->format != 32) return {};
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<uint32_t>(v, v + xcb_get_property_value_length(reply.get()) / 4);
}

// The frame the window manager gives a normal top-level window, asked of it for a window of our
// own that is never shown (_NET_REQUEST_FRAME_EXTENTS under X11; elsewhere the frame the platform
// gives a window it has made), once a run. Before a window is on the screen nothing else tells its
// frame, and bounds fitted without it leave the title bar or the bottom edge off the screen once
// the window manager frames them. Null where the window manager cannot tell.
QMargins WindowManagerFrame() {
  static std::optional<QMargins> known;
  if (known) return *known;
  known = QMargins();
  if (!qGuiApp) return *known;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) {
    QWindow probe;
    probe.create();
    known = probe.frameMargins();
    return *known;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return *known;
  const xcb_atom_t supported = InternAtom(c, "_NET_SUPPORTED"), request = InternAtom(c, "_NET_REQUEST_FRAME_EXTENTS"),
                   extents = InternAtom(c, "_NET_FRAME_EXTENTS");
  const std::vector<uint32_t> atoms = Cardinals(c, screen->root, supported, XCB_ATOM_ATOM);
  if (request == XCB_ATOM_NONE || std::find(atoms.begin(), atoms.end(), request) == atoms.end()) return *known;

  const xcb_window_t probe = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 100, 100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  xcb_client_message_event_t ask{};
  ask.response_type = XCB_CLIENT_MESSAGE;
  ask.format = 32;
  ask.window = probe;
  ask.type = request;
  xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&ask));
  xcb_flush(c);
  // The answer is a property the window manager sets; read back until it is there. A window
  // manager that lists the request answers at once; a busy machine is given a moment.
  QElapsedTimer t;
  t.start();
  std::vector<uint32_t> v;
  while ((v = Cardinals(c, probe, extents, XCB_ATOM_CARDINAL)).size() != 4 && t.elapsed() < 1000) QThread::msleep(5);
  xcb_destroy_window(c, probe);
  xcb_flush(c);
  // _NET_FRAME_EXTENTS: left, right, top, bottom.
  if (v.size() == 4 && v[0] < 1000 && v[1] < 1000 && v[2] < 1000 && v[3] < 1000)
    known = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
  return *known;
}

// The frame Qt knows a window has: null until the window manager has framed it.
QMargins OwnFrame(const QWidget* Window) {
  const QRect f = Window->frameGeometry(), g = Window->geometry();
  return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// The frame the window manager puts around a top-level window: its own once it is framed;
// before that the frame the window manager gives a normal window, else that of another framed
// window of ours in its normal state.
QMargins FrameMargins(const QWidget* Window) {
  if (Window->isVisible()) {
    const QMargins own = OwnFrame(Window);
    if (!own.isNull()) return own;
  }
  if (const QMargins wm = WindowManagerFrame(); !wm.isNull()) return wm;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != Window && w->isVisible() && !w->isMinimized() && !w->isMaximized() &&
        !(w->windowFlags() & Qt::FramelessWindowHint)) {
      const QMargins m = OwnFrame(w);
      if (!m.isNull()) return m;
    }
  return {};
}

// Lowers Window's minimum size (and that of the form in an MDI frame) where it exceeds Room, the
// client size the area leaves; such a window needs content that scrolls or shrinks.
void LowerMinimumTo(QWidget* Window, const QSize& Room) {
  const QSize min = Window->minimumSize();
  if (min.width() > Room.width() || min.height() > Room.height()) Window->setMinimumSize(min.boundedTo(Room));
  if (auto* sub = qobject_cast<QMdiSubWindow*>(Window); sub && sub->widget()) {
    // The form inside the MDI frame holds the minimum the frame would otherwise keep.
    QWidget* form = sub->widget();
    QSize chrome = sub->size() - form->size();
    if (!sub->testAttribute(Qt::WA_Resized) || chrome.width() < 0 || chrome.height() < 0) {
      const int f = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
      chrome = QSize(2 * f, 2 * f + sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub));
    }
    const QSize inner = Room - chrome;
    const QSize formMin = form->minimumSize();
    if (formMin.width() > inner.width() || formMin.height() > inner.height())
      form->setMinimumSize(formMin.boundedTo(inner.expandedTo(QSize(1, 1))));
  }
}

// Gives a top-level window the frame rectangle Outer, its frame being Frame.
void PlaceOuter(QWidget* Window, const QRect& Outer, const QMargins& Frame) {
  const QSize client = Outer.size().shrunkBy(Frame);
  if (client != Window->size()) Window->resize(client);
  if (Outer.topLeft() != Window->pos()) Window->move(Outer.topLeft());
}

// Window: the top-level window, MDI frame or child panel itself (FitToScreen finds it). Corner:
// how a top-level window not yet shown was placed, by its frame (move()) or its client
// (setGeometry()); Qt cannot tell the two apart until the window is framed.
void FitNow(QWidget* Window, TBoundsCorner Corner = bcFrame) {
  if (!Window) return;
  if (Window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;

  QRect area;
  QMargins frame;
  bool byClient = false;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(Window)) {
    // A hidden MDI child is fitted when shown: until then its MDI area may not have its size.
    if (!sub->mdiArea() || !sub->isVisible()) return;
    area = QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
  } else if (!Window->isWindow()) {
    if (!Window->parentWidget()) return;
    area = Window->parentWidget()->rect();
  } else {
    if (!(Window->windowFlags() & Qt::FramelessWindowHint)) {
      if (Window->isVisible()) {
        // Shown but not framed yet: its place is still the one it was given, in either corner,
        // and it was fitted before it was shown; a later fit takes it once it is framed.
        frame = OwnFrame(Window);
        if (frame.isNull()) return;
      } else {
        frame = FrameMargins(Window);
        byClient = Corner == bcClient;
      }
    }
  }
  // pos() of a window is its frame's corner (as placed, for one not yet shown), size() its client size.
  const QRect outer =
      byClient ? Window->geometry().marginsAdded(frame) : QRect(Window->pos(), Window->size().grownBy(frame));
  if (Window->isWindow()) area = AvailableAreaFor(outer);
  if (area.isEmpty()) return;
  LowerMinimumTo(Window, area.size().shrunkBy(frame));

  const QRect fitted = FitRect(outer, area);
  if (fitted == outer) return;
  if (byClient) Window->setGeometry(fitted.marginsRemoved(frame));
  else PlaceOuter(Window, fitted, frame);
}

constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

// Fits its window again whenever it is shown or comes back from minimised, and again once the
// window manager has framed (or placed) it. For a top-level window it also notes whether the
// window has been on the screen in its normal state in this run, and the frame it had there: a
// maximised window's frame is not its normal one.
//
// A top-level window that comes back from maximised is not fitted by its geometry: the window
// manager reports the normal state before it restores the bounds, and on a busy machine the
// window still has the maximised geometry for a while, in one or several steps. Fitted then, it
// would ask for a normal window as large as the screen, and that request would come after the
// restore. What it comes back to is known instead: the normal bounds it had when it was
// maximised. Only where those do not fit the screen (a screen that changed meanwhile) does the
// window ask for them fitted, which the window manager then applies after its own restore.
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
        NoteNormal(w, true);
        break;
      case QEvent::WindowStateChange: {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(Event)->oldState();
        const Qt::WindowStates now = w->windowState();
        if (w->isWindow() && (now & kLarge) && !(old & kLarge)) {
          // Qt has just kept the normal bounds; a window never seen normal has only those it was
          // placed at, in its program's corner, and was fitted there before it was shown.
          FRestoreTo = SeenNormal ? w->normalGeometry() : QRect();
          FMaximised = w->geometry();
        }
        if (w->isVisible() && !(now & kNotNormal)) {
          if (w->isWindow() && (old & kLarge)) FitRestored(w);
          else FitSoon(w);
        }
        // The frame is not noted here: the window manager changes it after the state.
        NoteNormal(w, false);
        break;
      }
      case QEvent::Move:
      case QEvent::Resize:
        if (w->isWindow() && (w->windowState() & kLarge)) FMaximised = w->geometry();
        NoteNormal(w, true);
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

  void FitRestored(QWidget* Window) {
    const QRect normal = FRestoreTo;
    FRestoreTo = QRect();
    // Nothing known, or only the maximised bounds (a window manager that resized the window before
    // it told the state): the window manager's restore stands.
    if (!normal.isValid() || normal == FMaximised || (Window->windowFlags() & Qt::FramelessWindowHint)) return;
    const QMargins frame = NormalFrame.isNull() ? FrameMargins(Window) : NormalFrame;
    const QRect outer = normal.marginsAdded(frame);
    const QRect area = AvailableAreaFor(outer);
    const QRect fitted = FitRect(outer, area);
    if (fitted == outer) return;
    LowerMinimumTo(Window, area.size().shrunkBy(frame));
    PlaceOuter(Window, fitted, frame);
  }

  void NoteNormal(QWidget* Window, bool Frame) {
    if (!Window->isWindow() || !Window->isVisible() || (Window->windowState() & kNotNormal)) return;
    SeenNormal = true;
    // Still the maximised size: the window manager has not restored the window yet.
    if (!Frame || (FMaximised.isValid() && Window->size() == FMaximised.size())) return;
    const QMargins m = FrameMargins(Window);
    if (!m.isNull()) NormalFrame = m;
  }

  QRect FRestoreTo;  // the client bounds a maximised window comes back to
  QRect FMaximised;  // its client bounds while maximised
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

void MoveFrameTo(QWidget* Window, const QPoint& Corner) {
  if (!Window) return;
  // Qt gives a window that was never resized its size as it shows it, and from then on places its
  // client, not its frame, at the corner it was moved to.
  if (Window->isWindow() && !Window->testAttribute(Qt::WA_WState_Created) && !Window->testAttribute(Qt::WA_Resized))
    Window->adjustSize();
  Window->move(Corner);
}

void FitToScreen(QWidget* Window, TBoundsCorner Corner) {
  if (!Window) return;
  QWidget* target = Window;
  for (QWidget* w = Window; w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) {
      target = w;
      break;
    }
  if (!FitterOf(target)) new TFitOnShow(target);
  FitNow(target, Corner);
}

void RemoveBorderIcons(QWidget* Window) {
  if (!Window || !qGuiApp) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(Window->winId());
  const xcb_atom_t atom = InternAtom(c, "_MOTIF_WM_HINTS");
  if (atom == XCB_ATOM_NONE) return;
  // flags (functions | decorations), functions (move), decorations (border | title), input
  // mode, status.
  const uint32_t hints[5] = {1u | 2u, 4u, 2u | 8u, 0u, 0u};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, 5, hints);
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
