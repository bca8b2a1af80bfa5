#pragma once
// The end of the session (SIGTERM) and Ctrl+C (SIGINT) close a program's main window the normal
// way, so its exit work (settings, saved state) runs as it does for a close by the user.
class QWidget;

namespace vantor {

// Catches the two signals; call first in main, before the application object exists. Signals
// that come before the window is handed over wait.
void CatchTermination();
// The window that a caught signal closes.
void CloseOnTermination(QWidget* Window);

}  // namespace vantor
