// Traceview, the chromatogram browser.
#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "FormMain.h"
#include "VantorTPUQt.h"
#include "cIO.h"

namespace {

int GSignalPipe[2] = {-1, -1};

void OnTerminate(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(GSignalPipe[1], &c, 1);
}

// The end of the session (SIGTERM) and Ctrl+C close the window the normal way, so the exit
// work runs as it does for a close by the user. Signals that come before the window exists
// wait in the pipe.
void CatchTermination() {
  if (::pipe2(GSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = OnTerminate;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

void CloseOnTermination(QWidget* Window) {
  if (GSignalPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(GSignalPipe[0], QSocketNotifier::Read, Window);
  QObject::connect(notifier, &QSocketNotifier::activated, Window, [Window] {
    char buf[16];
    while (::read(GSignalPipe[0], buf, sizeof buf) > 0) {
    }
    Window->close();
  });
}

}  // namespace

int main(int argc, char** argv) {
  CatchTermination();
  QApplication app(argc, argv);
  AppName = traceview::kAppName;
  QApplication::setApplicationName(QString::fromLatin1(traceview::kAppName));
  QApplication::setApplicationDisplayName(QStringLiteral("DNA Traceview"));
  InstallMessageBoxNotifier();
  InstallSystemColorResolver();

  traceview::TMainForm form;
  CloseOnTermination(&form);
  const QStringList args = QApplication::arguments();
  form.LateInitialize(args.size() > 1 ? args[1] : QString());
  return QApplication::exec();
}
