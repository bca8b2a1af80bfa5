#pragma once
// How the Project Manager reaches the windows it does not own: the settings window, the main
// window, the contig window, viewer-mode opening, the tasks panel and batch sequence
// processing. Each function works when that window is absent (tests, a failed start).
#include <functional>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "VantorDNA.h"

class QAction;
class TAsmJob;

namespace seqforge {

// ---- the settings window: its controls, found by object name; the settings' own defaults
// while the window (or the control) is absent.
bool SettingsChecked(const char* Name, bool Default);
int SettingsValue(const char* Name, int Default);
// Match, NonMatch, GapOpen from spnMatch, spnNonMatch, spnGapOp (1, -1, -2 by default).
REngScor SettingsScores();
// The grid colours, vector and bookmark colours and the grid font colour of a new job, from
// the settings window's swatches (their stored defaults without the window).
void SettingsJobColours(TAsmJob& Job);

// ---- the main window
// TFrmCorvo::SetCaption when the main window exists.
void MainSetCaption(const QString& Msg);
void MainSetCaptionStandard();
// One of the main window's actions by object name; null when absent.
QAction* MainAction(const char* Name);
// Every top-level entry of the main menu and the main window's commands (TFrmCorvo::EnableCommands).
void MainEnableMenu(bool Enable);
// A file chosen in an open dialog titled Title (single selection); empty when cancelled.
QString MainOpenFile(const QString& Title);

// ---- the contig window
// Hands a successful job to ContigWindowOpener: a new contig window by default.
void OpenJobInContigWindow(std::unique_ptr<TAsmJob> Job);
extern std::function<void(std::unique_ptr<TAsmJob>)> ContigWindowOpener;
// Keeps a job, unhooked from the Project Manager, in JobsAwaitingContigWindow() (tests
// open no window).
void KeepJobWithoutWindow(std::unique_ptr<TAsmJob> Job);
std::vector<std::unique_ptr<TAsmJob>>& JobsAwaitingContigWindow();

// ---- viewer-mode opening: OpenInViewerMode of Routines.h.

// ---- the tasks panel
// boxRecentFiles gets a copy of the recent folders.
void TasksSetRecentFiles(const QStringList& Files);
// TfrmTasks::SelectTask(Id) when the tasks panel exists.
void TasksSelectTask(int Id);
void ShowTasksPanel();

// ---- batch sequence cleaning (Clean) or conversion: one run, the options on screen say which.
void RunBatchSeqProcessing(bool Clean);

}  // namespace seqforge
