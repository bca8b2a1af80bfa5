#pragma once
// What start-up and the main window need of the windows that are not built yet: each call is
// named after the member it stands for and does, until that member exists, what can be done
// with the window as it is now (often nothing). Controls are reached by their object names, so
// those calls keep working once the windows have them.
#include <QString>

class QWidget;

namespace seqforge::glue {

// --- viewer-mode opening (TFrmManager::OpenFileInViewerMode, not built yet): the name in the
// status bar and a line in the Project Manager's log.
void OpenFileInViewerMode(const QString& FileName);

// --- the settings window (TFrmSettings) ---
void LoadSettingsIni();                      // TFrmSettings::LoadINIFile
void ShowTopLogoHandler();                   // the "Show top logo in Project Manager" click
void ApplySettings();                        // the "Apply" handler
QString CursorFileName();                    // the cursor file the settings name
// The state of one entry ("*.scf", ...) of the settings window's file-type list.
void SetFileTypeChecked(const QString& Mask, bool Checked);
void AssociateCorvoWith();                   // TFrmSettings::AssociateCorvoWith

// --- the tasks panel (TfrmTasks) ---
void ShowInfoCenter(bool Visible);           // the panel with its info column shown or hidden
void StartTask(int Id);                      // the panel's task link of that id
void TasksAlwaysCenter();                    // TfrmTasks::AlwaysCenter
void TasksCenter();                          // TfrmTasks::Center
void TasksLoadIniFile();                     // TfrmTasks::LoadIniFile
void Switch2VideoTutorial();                 // TfrmTasks::Switch2VideoTutorial

// --- contig windows and tools ---
void AdjustContigWindows();                  // TFrmGrid::AdjustFormWidth of every contig window
// New tool windows as MDI children of the main window; null while the tool is not built.
QWidget* NewSequenceViewer(const QString& Comment, const QString& FirstLine);  // TFrmSeqView
QWidget* NewReverseComplement();             // TFrmRC
QWidget* NewIupacTable();                    // TFrmIUPAC
QWidget* NewDereplicator();                  // TFrmDereplic
QWidget* NewGbkConverter();                  // TfrmGbkConv

}  // namespace seqforge::glue
