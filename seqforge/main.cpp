// Seqforge, the assembler.
#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "FrmCorvo.h"
#include "Routines.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "VantorTPUQt.h"

namespace {

int GSignalPipe[2] = {-1, -1};

void OnTerminate(int) {
  const char c = 1;
  [[maybe_unused]] const ssize_t n = ::write(GSignalPipe[1], &c, 1);
}

// The end of the session (SIGTERM) and Ctrl+C close the main window the normal way, so its
// settings are written as for a close by the user. Signals that come before the window exists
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
  seqforge::InitApplication();
  // A running instance took the command line over: nothing to show.
  if (!CheckSingleInstance(seqforge::kInstanceClass)) return 0;
  InstallMessageBoxNotifier();
  InstallSystemColorResolver();

  seqforge::CreateLongLivedWindows();
  CloseOnTermination(FrmCorvo);
  QApplication::exec();
  seqforge::DestroyLongLivedWindows();
  return 0;
}
