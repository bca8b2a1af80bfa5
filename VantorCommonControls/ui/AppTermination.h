#pragma once
// The end of the session (SIGTERM) and Ctrl+C close a program's main window the normal way, so
// its exit work (settings, files) runs as it does for a close by the user.
class QWidget;

namespace vantor {

// Call first in main(): signals that come before the window exists wait until it does.
void CatchTermination();
// Closes Window when such a signal comes.
void CloseOnTermination(QWidget* Window);

}  // namespace vantor
