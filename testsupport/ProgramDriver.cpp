// Loaded into a real program by the program tests (LD_PRELOAD): reads one command a line on
// stdin and acts as the user would, answering each with a "drive: ok ..." or "drive: fail ..."
// line on stdout. Commands:
//   wait <name>     until a visible widget with that object or class name exists ("modal": any
//                   modal box or dialog; "title:<text>": a window whose caption holds the text);
//                   the answer names it
//   key <keys>      types a key sequence ("Ctrl+T", "Escape") into the focused window
//   click <name>    clicks the visible button with that object name or caption (without '&'),
//                   the active modal box or dialog first
//   trigger <name>  runs the action with that object name (a menu entry or tool button)
//   focus <name>    gives the keyboard focus to the visible widget with that object name (its
//                   window activated first), as a click into it would; keys typed next go there
//   windows         lists the visible top-level windows
//   menu            the entries of the open menu (separators left out), "; " between them, the
//                   highlighted one marked with a leading "*"; keys move the highlight as a user's do
//   hang <ms>       keeps the window thread busy for that long, as a stuck program's would be
//   mdi             the MDI area's viewport size, then its children from the bottom of the stack to
//                   the top: "<class> <title> x,y wxh <normal|maximized|minimized|hidden>
//                   [active]", position and size of the frame in the viewport
//   geom <name>     each visible widget with that object or class name: "x,y wxh seen wxh within
//                   wxh", its place in the nearest MDI viewport (else the window), how much of it
//                   shows (neither covered nor cut) and how much of it lies inside every widget
//                   around it (children and overlapping windows aside); a scroll area adds
//                   "vscroll <n>", its vertical scroll range (0: all its content in view)
//   prop <name> <p> each visible widget with that object or class name: "<name> <value>", the
//                   value of its property p (a rectangle as "x,y wxh")
//   closebox <name> the close button of the title bar of the MDI child whose form has that object
//                   or class name: "x,y wxh" in the MDI viewport
// Clicks and keys are answered before they run, since they may open a modal loop.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "TitleBar.h"

namespace {

std::string GInput;

void Answer(bool Ok, const QString& Text) {
  std::printf("drive: %s %s\n", Ok ? "ok" : "fail", Text.toLocal8Bit().constData());
  std::fflush(stdout);
}

QString Describe(const QWidget* W) {
  QString d = QString::fromLatin1(W->metaObject()->className()) + QLatin1Char(' ') + W->objectName() + QLatin1Char(' ') +
              W->windowTitle();
  // A box's text says why a program stopped where a test did not expect it.
  if (const auto* box = qobject_cast<const QMessageBox*>(W)) d += QStringLiteral(" [") + box->text().simplified() + QLatin1Char(']');
  return d;
}

QString Rect(const QPoint& P, const QSize& S) {
  return QStringLiteral("%1,%2 %3x%4").arg(P.x()).arg(P.y()).arg(S.width()).arg(S.height());
}

// Children are frames of the MDI area, no windows: only the program can tell where they lie.
QString DescribeMdi() {
  QStringList parts;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QMdiArea* area : top->findChildren<QMdiArea*>()) {
      const QSize vp = area->viewport()->size();
      parts << QStringLiteral("area %1x%2").arg(vp.width()).arg(vp.height());
      for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
        const QString state = !sub->isVisible()   ? QStringLiteral("hidden")
                              : sub->isMinimized() ? QStringLiteral("minimized")
                              : sub->isMaximized() ? QStringLiteral("maximized")
                                                   : QStringLiteral("normal");
        const QWidget* form = sub->widget();
        parts << QStringLiteral("%1 [%2] %3 %4%5")
                     .arg(QLatin1String(form ? form->metaObject()->className() : sub->metaObject()->className()),
                          sub->windowTitle(), Rect(sub->pos(), sub->size()), state,
                          area->activeSubWindow() == sub ? QStringLiteral(" active") : QString());
      }
    }
  }
  return parts.join(QStringLiteral("; "));
}

// Where a widget lies in the MDI viewport it is shown in (else its window), the part of it not
// covered by its parents' edges, and its corner in its window's client.
QString DescribeGeometry(QWidget* W) {
  QWidget* base = W->window();
  for (QWidget* p = W->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QMdiArea*>(p)) {
      base = area->viewport();
      break;
    }
  const QPoint at = W->mapTo(base, QPoint(0, 0));
  // Cut by the widgets around it only: a scroll area's viewport, a frame, the MDI viewport.
  QRect within = W->rect();
  for (QWidget* p = W->parentWidget(); p && !within.isEmpty(); p = p->parentWidget()) {
    within &= QRect(W->mapFrom(p, QPoint(0, 0)), p->size());
    if (p == base) break;
  }
  const QRect seen = W->visibleRegion().boundingRect();
  QString text = W->objectName() + QLatin1Char(' ') + Rect(at, W->size()) + QStringLiteral(" seen %1x%2").arg(seen.width()).arg(seen.height()) +
                 QStringLiteral(" within %1x%2").arg(within.width()).arg(within.height());
  if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(W))
    text += QStringLiteral(" vscroll %1").arg(scroll->verticalScrollBar()->maximum() - scroll->verticalScrollBar()->minimum());
  // The same corner in its window's client, to set beside the window's own bars.
  const QPoint inWindow = W->mapTo(W->window(), QPoint(0, 0));
  text += QStringLiteral(" window %1,%2").arg(inWindow.x()).arg(inWindow.y());
  return text;
}

bool Named(const QObject* O, const QString& Name) {
  return O->objectName() == Name || QLatin1String(O->metaObject()->className()) == Name;
}

// Every visible widget with that object or class name, window by window, each window first.
QList<QWidget*> VisibleNamed(const QString& Name) {
  QList<QWidget*> found;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (Named(top, Name)) found << top;
    for (QWidget* w : top->findChildren<QWidget*>())
      if (w->isVisible() && Named(w, Name)) found << w;
  }
  return found;
}

QWidget* FindVisible(const QString& Name) {
  if (Name == QLatin1String("modal")) return QApplication::activeModalWidget();
  if (Name.startsWith(QLatin1String("title:"))) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle().contains(Name.mid(6))) return top;
    return nullptr;
  }
  const QList<QWidget*> found = VisibleNamed(Name);
  return found.isEmpty() ? nullptr : found.first();
}

QAbstractButton* FindButton(const QString& Name) {
  QList<QWidget*> tops = QApplication::topLevelWidgets();
  if (QWidget* modal = QApplication::activeModalWidget()) tops.prepend(modal);
  for (QWidget* top : tops) {
    if (!top->isVisible()) continue;
    for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && (b->objectName() == Name || b->text().remove(QLatin1Char('&')) == Name))
        return b;
  }
  return nullptr;
}

QAction* FindAction(const QString& Name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QAction* a : top->findChildren<QAction*>())
      if (a->objectName() == Name) return a;
  return nullptr;
}

void WaitFor(const QString& Name, int LeftMs) {
  if (QWidget* w = FindVisible(Name)) return Answer(true, Describe(w));
  if (LeftMs <= 0) return Answer(false, QStringLiteral("no visible ") + Name);
  QTimer::singleShot(50, qApp, [Name, LeftMs] { WaitFor(Name, LeftMs - 50); });
}

void Run(const QString& Line) {
  const QString verb = Line.section(QLatin1Char(' '), 0, 0);
  const QString arg = Line.section(QLatin1Char(' '), 1);
  if (verb == QLatin1String("wait")) return WaitFor(arg, 30000);
  if (verb == QLatin1String("windows")) {
    QStringList shown;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible())
        shown << Describe(top) + (top->testAttribute(Qt::WA_QuitOnClose) ? QStringLiteral(" (quit on close)") : QString());
    return Answer(true, shown.join(QStringLiteral("; ")));
  }
  if (verb == QLatin1String("mdi")) return Answer(true, DescribeMdi());
  if (verb == QLatin1String("menu")) {
    const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    if (!menu) return Answer(false, QStringLiteral("no open menu"));
    QStringList entries;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator())
        entries << (a == menu->activeAction() ? QStringLiteral("*") : QString()) + a->text().remove(QLatin1Char('&'));
    return Answer(true, entries.join(QStringLiteral("; ")));
  }
  if (verb == QLatin1String("geom")) {
    QStringList found;
    for (QWidget* w : VisibleNamed(arg)) found << DescribeGeometry(w);
    if (found.isEmpty()) return Answer(false, QStringLiteral("no visible ") + arg);
    return Answer(true, found.join(QStringLiteral("; ")));
  }
  if (verb == QLatin1String("prop")) {
    const QString name = arg.section(QLatin1Char(' '), 0, 0), property = arg.section(QLatin1Char(' '), 1);
    QStringList found;
    for (QWidget* w : VisibleNamed(name)) {
      const QVariant v = w->property(property.toLatin1().constData());
      if (!v.isValid()) return Answer(false, QStringLiteral("no property ") + property + QStringLiteral(" of ") + name);
      const QRect r = v.toRect();
      found << w->objectName() + QLatin1Char(' ') +
                   (v.typeId() == QMetaType::QRect ? Rect(r.topLeft(), r.size()) : v.toString());
    }
    if (found.isEmpty()) return Answer(false, QStringLiteral("no visible ") + name);
    return Answer(true, found.join(QStringLiteral("; ")));
  }
  if (verb == QLatin1String("closebox")) {
    for (QWidget* w : VisibleNamed(arg))
      if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->widget() == w) {
        const QRect r = testsupport::TitleBarCloseButton(sub).translated(sub->pos());
        return Answer(true, Rect(r.topLeft(), r.size()));
      }
    return Answer(false, QStringLiteral("no MDI child ") + arg);
  }
  if (verb == QLatin1String("key")) {
    const QKeySequence seq(arg);
    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeModalWidget();
    if (!target) target = QApplication::activeWindow();
    if (seq.isEmpty() || !target) return Answer(false, QStringLiteral("no key or no window for ") + arg);
    Answer(true, Describe(target));
    const QKeyCombination k = seq[0];
    QPointer<QWidget> guard(target);
    QTimer::singleShot(0, qApp, [guard, k] {
      if (guard) QTest::keyClick(guard.data(), k.key(), k.keyboardModifiers());
    });
    return;
  }
  if (verb == QLatin1String("click")) {
    QAbstractButton* b = FindButton(arg);
    if (!b) return Answer(false, QStringLiteral("no button ") + arg);
    Answer(true, Describe(b));
    QPointer<QAbstractButton> guard(b);
    QTimer::singleShot(0, qApp, [guard] {
      if (guard) QTest::mouseClick(guard.data(), Qt::LeftButton);
    });
    return;
  }
  if (verb == QLatin1String("hang")) {
    bool ok = false;
    const int ms = arg.toInt(&ok);
    if (!ok || ms <= 0) return Answer(false, QStringLiteral("no time for hang: ") + arg);
    // Answered, then stuck at once: nothing else (a signal's handling) runs in between.
    Answer(true, arg);
    QElapsedTimer t;
    t.start();
    // A signal cuts a sleep short: sleep again until the time is up.
    while (t.elapsed() < ms) ::usleep(20000);
    return;
  }
  if (verb == QLatin1String("focus")) {
    QWidget* w = FindVisible(arg);
    if (!w || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return Answer(false, QStringLiteral("no focusable ") + arg);
    w->activateWindow();
    w->setFocus(Qt::MouseFocusReason);
    // The window's focus widget now: the keys that reach the window go to it once it is active
    // (the window manager activates it in its own time).
    if (w->window()->focusWidget() != w) return Answer(false, QStringLiteral("cannot focus ") + Describe(w));
    return Answer(true, Describe(w) + (w->isActiveWindow() ? QString() : QStringLiteral(" (window not active yet)")));
  }
  if (verb == QLatin1String("trigger")) {
    QAction* a = FindAction(arg);
    if (!a || !a->isEnabled()) return Answer(false, QStringLiteral("no enabled action ") + arg);
    Answer(true, arg);
    QPointer<QAction> guard(a);
    QTimer::singleShot(0, qApp, [guard] {
      if (guard) guard->trigger();
    });
    return;
  }
  Answer(false, QStringLiteral("unknown command ") + Line);
}

// False once stdin is closed.
bool ReadInput() {
  char buf[512];
  const ssize_t n = ::read(0, buf, sizeof buf);
  if (n == 0) return false;
  if (n < 0) return true;
  GInput.append(buf, static_cast<size_t>(n));
  for (size_t eol; (eol = GInput.find('\n')) != std::string::npos;) {
    const QString line = QString::fromLocal8Bit(GInput.substr(0, eol)).trimmed();
    GInput.erase(0, eol + 1);
    // Each command from a fresh event, so a modal loop that one opens never blocks the next.
    if (!line.isEmpty()) QTimer::singleShot(0, qApp, [line] { Run(line); });
  }
  return true;
}

void StartDriver() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  auto* notifier = new QSocketNotifier(0, QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
    if (!ReadInput()) notifier->setEnabled(false);
  });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
