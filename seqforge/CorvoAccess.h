#pragma once
// What the settings window, the tasks panel and the tools need of the main window, in one
// place. Each function works when the main window is absent (the globals may be null).
#include <QSize>
#include <QString>

class QFileDialog;
class QWidget;

namespace seqforge::access {

// Triggers the main window's action of that object name ("actRCtool", "actLoadProj", ...).
// False when there is no main window or no such action.
bool RunMainAction(const char* Name);
// The hint of the main window's action of that name ("" when absent).
QString MainActionHint(const char* Name);
// The main window's client size below its menu bar (empty without a main window), with the
// heights of its status bar and of its tool bar when the bar is shown.
QSize MainClientSize(int* StatusBarHeight = nullptr, int* ToolBarHeight = nullptr);
// The main window's open and save dialogs (object names "OpenDialog", "SaveDialog"); while it
// has none, one dialog of our own each, kept for the run. Callers set them up anew every time.
QFileDialog* MainOpenDialog();
QFileDialog* MainSaveDialog();
// The main window's workflow picture: loaded from File, or freed for the rest of the run when
// File is empty (the image named "imgWorkflow").
void SetMainWorkflowPicture(const QString& File);
// The tasks panel's "Open sample": the main window's open command for samples (the action
// "actOpenSample"). False when it is not there.
bool OpenSamplesFromTasks();
// Adds Window to the main window's MDI area and shows it with its tool bounds (PlaceTool), in
// front as ShowInFrontNormal shows it; a window of its own when there is no main window. The
// window is freed when it closes either way.
void ShowAsMdiChild(QWidget* Window);
// The MDI frame holding Window; Window itself when it is not in the MDI area.
QWidget* FrameOf(QWidget* Window);
// Window's frame in its normal state (also when it was minimised or maximised), whole inside the
// MDI area, in front and the active child. A maximised child stays maximised beneath it: the MDI
// area would otherwise maximise the child it activates in turn.
void ShowInFrontNormal(QWidget* Window);
// Window's frame minimised. The active child stays the active one; when that was Window, the
// child active before it (a maximised one stays so) is active again, not the minimised frame.
void MinimizeChild(QWidget* Window);

}  // namespace seqforge::access
