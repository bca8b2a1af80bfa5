#pragma once
// What the dereplicator, the GenBank converter and batch sequence processing need of windows
// they do not own (Project Manager, settings window, tasks panel, main window). Each call is
// named after the member it stands for and reaches that window only through what it shows to
// the outside (its controls and actions by object name), so it works with the window as it is
// today, keeps working once the member exists, and does nothing (or gives the default) while
// the window is absent.
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <string>

#include "VantorDNA.h"

class QComboBox;
class QPushButton;
class QWidget;
class TVantorIniFile;
class TVectorDetector;

namespace seqforge::toolsglue {

// ---- the Project Manager
// TFrmManager::CurrentFolder: the Sample Explorer's folder ("" without a manager).
QString ManagerCurrentFolder();
// TFrmManager::RefreshExplorer: the folder list and the file list read again.
void ManagerRefreshExplorer();
// The manager's FileList->ReadFileNames().
void ManagerRefreshFileList();
// TFrmManager::JobFiles: the Job List's entries in order.
QStringList ManagerJobFiles();
// TFrmManager::ProjectPath: the project folder box with a trailing '/'.
std::string ManagerProjectPath();
// TFrmManager::LogFullName: ProjectPath + "Log - " + the project name box + ".RTF".
std::string ManagerLogFullName();
// TFrmManager::GetTrimParam: the end-trimming boxes (the engine defaults without a manager).
REngTrim ManagerTrimParam();
// The vector processor of the manager's vector list; null without one.
TVectorDetector* ManagerVectorDetector();
// TFrmManager::AutoSwitchToLog: the log page comes to the front when chkLogAutoSw is checked.
void ManagerAutoSwitchToLog();
// TFrmManager::LogAutoSaveAs: the log saved as RTF when chkAutoSaveLog is checked.
void ManagerLogAutoSaveAs(const std::string& FullPath);
// A check box / radio button, spin box or line edit of the manager by object name; Default
// while it is absent.
bool ManagerChecked(const char* Name, bool Default);
int ManagerValue(const char* Name, int Default);
QString ManagerText(const char* Name, const QString& Default);

// ---- the settings window
// A spin box of the settings window by object name (spnDropLarge, ...); Default while absent.
int SettingsValue(const char* Name, int Default);

// ---- the tasks panel and the main window
// The main window's show-tasks command (its action actShowTasks), else the panel shown directly.
void ShowTasksPanel();
// The tasks panel's "Open Tasks panel upon task end" box (False without a panel).
bool TasksAutoOpen();

// ---- tool windows inside the main window's MDI area
// The MDI frame holding Window; Window itself when it has none.
QWidget* FrameOf(QWidget* Window);
// The frame kept inside the main window's client area (nothing without a main window).
void FitIntoMainWindow(QWidget* Window);
// Closes the tool through its frame, so the frame goes with it.
void CloseTool(QWidget* Window);
// Adds the tool to the main window's MDI area (a window of its own without one) and shows it.
void ShowAsMdiChild(QWidget* Window);

// ---- small pieces the tools share
// A filter ("Description|mask;mask|Description|mask") as combo entries: the description shown,
// the masks as the entry's data.
void FillFilterCombo(QComboBox* Combo, const char* Filter);
QPushButton* NewButton(const char* ObjectName, const char* Caption, QWidget* Parent);
// Runs Write on the settings file opened at Section; a file that cannot be written is only
// reported to the debug output, as every window of the program does.
void WriteToolSettings(const char* Section, const std::function<void(TVantorIniFile& Ini)>& Write);
// Runs a command handler so that nothing it throws leaves the event handler: the user is told.
void ReportFailure(const std::exception& Error);
template <typename F>
void Guarded(F&& Handler) {
  try {
    Handler();
  } catch (const std::exception& e) {
    ReportFailure(e);
  }
}

}  // namespace seqforge::toolsglue
