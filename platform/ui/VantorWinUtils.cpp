#include "VantorWinUtils.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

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

void CorrectFormPosToScreen(QWidget* Form) {
  if (!Form) return;
  const QScreen* s = Form->screen() ? Form->screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  CorrectFormPos(Form, area.width(), area.height());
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
