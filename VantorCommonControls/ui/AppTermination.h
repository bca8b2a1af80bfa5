#pragma once
// The end of the session (SIGTERM) and Ctrl+C (SIGINT) end a program the way a session end does
// on the desktop: whatever box or dialog is open is closed as its Cancel or close would, then the
// main window is closed the normal way, so its close work (settings, resume data) runs, and the
// program ends with 0. A main window that refuses (a job still stopping) is asked again. A
// second SIGTERM or SIGINT while the first is handled ends the program at once (their default
// action), so a program whose window thread is stuck can still be stopped.
class QWidget;

namespace vantor {

// Call first in main(): a signal that comes before the application or the main window exists
// is acted on as soon as they do.
void CatchTermination();
// The window whose close ends the program.
void CloseOnTermination(QWidget* Window);
// True once such a signal came: a close that would ask the user something answers for the user.
bool SessionEnding();

}  // namespace vantor
