#pragma once
// What start-up and the main window need of the windows other people are building: each call
// is named after the member it stands for and does, until that member exists, what can be done
// with the window as it is now (often nothing). Controls are reached by their object names, so
// those calls keep working once the windows have them.
#include <QString>

class QAction;
class QWidget;
class TVantorIniFile;

namespace seqforge::glue {

// --- the Project Manager (TFrmManager) ---
void ShowProjManager();                      // TFrmManager::ShowProjManager
void CheckJobList();                         // TFrmManager::CheckJobList
void SwitchToLog(bool Flag);                 // TFrmManager::SwitchToLog
void PageControlChange();                    // the page-change handler
void MRUListChanged();                       // TFrmManager::MRUListChanged
// Start-up: the [Msg] counters into Msg_CheckParameters, Msg_TasksShortcut, Msg_SeqViewerCount.
void ReadMessageCounters(TVantorIniFile& Ini);
// Start-up: every option of the Project Manager's settings table, in its order.
void ReadManagerOptions(TVantorIniFile& Ini);
void MiniChromaSeqMode();                    // TFrmManager::MiniChroma_SeqMode
void PreviewChromatogram();                  // TFrmManager::PreviewChromatogram(FileList)
void OpenFileInViewerMode(const QString& FileName);  // TFrmManager::OpenFileInViewerMode
// The Sample Explorer's filter box gets the filter list and its entry Index; the file list
// the selected entry's masks.
void SetSampleFilter(const QString& Filter, int Index);
// A control or action of the Project Manager by its object name; null when absent.
QWidget* ManagerControl(const char* Name);
QAction* ManagerAction(const char* Name);
// Makes the named page of the Project Manager's page control the active one.
void ManagerShowPage(const char* TabName);

// --- the settings window (TFrmSettings) ---
void LoadSettingsIni();                      // TFrmSettings::LoadINIFile
void ShowTopLogoHandler();                   // the "Show top logo in Project Manager" click
void ApplySettings();                        // the "Apply" handler
QString CursorFileName();                    // the cursor file the settings name
// The state of one entry ("*.scf", ...) of the settings window's file-type list.
void SetFileTypeChecked(const QString& Mask, bool Checked);
void AssociateCorvoWith();                   // TFrmSettings::AssociateCorvoWith
// A check box of the settings window by its object name; Default when absent.
bool SettingsChecked(const char* Name, bool Default);

// --- the tasks panel (TfrmTasks) ---
void ShowTasksWindow();                      // TfrmTasks::ShowTasksWindow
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
