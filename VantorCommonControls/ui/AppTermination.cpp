#include "AppTermination.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vantor {

namespace {

int GSignalPipe[2] = {-1, -1};
bool GEnding = false;
bool GHadMain = false;
bool GClosing = false;
QPointer<QWidget> GMain;
QElapsedTimer GSince;

// Between two steps a closed box's loop returns and a refused close gets to work (a job stops).
constexpr int kStepMs = 100;
// A main window that still refuses after this long (a save that keeps failing) is left as it is.
constexpr qint64 kGiveUpMs = 15000;

void OnTerminate(int) {
  const int saved = errno;
  // The first signal is handled by the window thread, which may be stuck: the next one takes
  // the default action at once, so the program can always be stopped.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTERM, &dfl, nullptr);
  sigaction(SIGINT, &dfl, nullptr);
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(GSignalPipe[1], &c, 1);
  errno = saved;
}

// As its close (Escape) would, else as its Cancel; a window that refuses both is hidden, which
// ends its modal loop too.
void CloseModal(QWidget* W) {
  QPointer<QWidget> w(W);
  w->close();
  if (w && w->isVisible())
    if (auto* dlg = qobject_cast<QDialog*>(w.data())) dlg->reject();
  if (w && w->isVisible()) w->hide();
}

void Step();

void ScheduleStep() { QTimer::singleShot(kStepMs, qApp, Step); }

void Step() {
  // Scheduled first: a box that this step brings up (a close that asks) is closed by the next
  // step, from inside the box's own loop.
  ScheduleStep();
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    return;
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    CloseModal(modal);
    return;
  }
  if (GClosing) return;  // the close is still at work between two of its boxes
  const bool givenUp = GSince.elapsed() > kGiveUpMs;
  if (givenUp) std::fputs("Closing refused at the end of the session: ending anyway.\n", stderr);
  if (!GMain) {
    // Not there yet: start-up goes on and hands it over.
    if (GHadMain || givenUp) QCoreApplication::exit(0);
    return;
  }
  GClosing = true;
  const bool closed = GMain->close();
  GClosing = false;
  // Before the main loop runs this does nothing; a later step repeats it from that loop.
  if (closed || givenUp) QCoreApplication::exit(0);
}

void OnSignal() {
  char buf[16];
  while (::read(GSignalPipe[0], buf, sizeof buf) > 0) {
  }
  if (GEnding) return;
  GEnding = true;
  GSince.start();
  Step();
}

void Listen() {
  if (GSignalPipe[0] < 0 || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  auto* notifier = new QSocketNotifier(GSignalPipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, OnSignal);
}

}  // namespace

void CatchTermination() {
  if (GSignalPipe[0] >= 0 || ::pipe2(GSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = OnTerminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  // Runs when the application object is made (at once when it exists already).
  qAddPreRoutine(Listen);
}

void CloseOnTermination(QWidget* Window) {
  GMain = Window;
  GHadMain = GHadMain || Window;
}

bool SessionEnding() { return GEnding; }

}  // namespace vantor
