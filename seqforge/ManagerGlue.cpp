/*
 * Connects the Project Manager to windows it does not own, reached through the global pointers
 * FrmSettings, FrmCorvo and frmTasks. Each function checks its pointer first and, when it is null,
 * returns a default or does nothing. Settings are read from controls looked up by object name, so
 * a renamed control silently yields the default. A finished job goes to the replaceable
 * ContigWindowOpener, or is detached from the Project Manager and parked in a static list.
 */
#include "ManagerGlue.h"

#include <QAction>
#include <QCheckBox>
#include <QSpinBox>

#include "AsmJobEx.h"
#include "BatchClean.h"
#include "ColorSwatch.h"
#include "ContigSave.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "FrmTasks.h"
#include "Routines.h"
#include "VantorListBox.h"
#include "ViewerMode.h"
#include "cIO.h"

namespace seqforge {

namespace {

// findChild searches all descendants for that type and object name, so a control of another type
// under the same name also gives null.
template <typename T>
T* SettingsControl(const char* Name) {
  return FrmSettings ? FrmSettings->findChild<T*>(QString::fromLatin1(Name)) : nullptr;
}

}  // namespace

// Default covers both a missing window and a missing or differently typed control.
bool SettingsChecked(const char* Name, bool Default) {
  const QCheckBox* box = SettingsControl<QCheckBox>(Name);
  return box ? box->isChecked() : Default;
}

int SettingsValue(const char* Name, int Default) {
  const QSpinBox* box = SettingsControl<QSpinBox>(Name);
  return box ? box->value() : Default;
}

// r{} value-initialises every other field; only these three scores come from the settings.
REngScor SettingsScores() {
  REngScor r{};
  r.Match = SettingsValue("spnMatch", 1);
  r.NonMatch = SettingsValue("spnNonMatch", -1);
  r.GapOpen = SettingsValue("spnGapOp", -2);
  return r;
}

void SettingsJobColours(TAsmJob& Job) {
  if (FrmSettings) {
    const TFrmSettings& st = *FrmSettings;
    Job.BaseColorA = st.colA->Color();
    Job.BaseColorC = st.colC->Color();
    Job.BaseColorG = st.colG->Color();
    Job.BaseColorT = st.colT->Color();
    Job.BaseColorN = st.colN->Color();
    Job.BaseColorGap = st.colGap->Color();
    Job.ColorVector = st.clrPrimerBkg->Color();
    Job.ColorBookmarkB = st.clrBookBkg->Color();
    Job.ColorBookmarkT = st.clrBookText->Color();
    Job.ColorEErrorB = st.clrErrorBkg->Color();
    Job.ColorESolvedB = st.clrSolved->Color();
    Job.ColorBkg = st.clrBkg->Color();
    Job.RainbowTextClr = st.clrRainbText->Color();
    Job.FontColor = st.GridFont.Color;
    return;
  }
  // No settings window (tests, a failed start): the settings file's own defaults.
  Job.BaseColorA = 0x00C000;
  Job.BaseColorC = 0xFF0000;
  Job.BaseColorG = 0x000000;
  Job.BaseColorT = 0x0000FF;
  Job.BaseColorN = 0x808080;
  Job.BaseColorGap = 0x587694;
  Job.ColorVector = 0xFCFF88;
  Job.ColorBookmarkB = 0x000000;
  Job.ColorBookmarkT = 0xFFFFFF;
  Job.ColorEErrorB = 0x9377FF;
  Job.ColorESolvedB = 0x56EBAC;
  Job.ColorBkg = 0xEDEDE7;
  Job.RainbowTextClr = 0x0085EC;
  Job.FontColor = 0x000000;
}

void MainSetCaption(const QString& Msg) {
  if (FrmCorvo) FrmCorvo->SetCaption(Msg);
}

void MainSetCaptionStandard() { MainSetCaption(QString()); }

QAction* MainAction(const char* Name) {
  return FrmCorvo ? FrmCorvo->findChild<QAction*>(QString::fromLatin1(Name)) : nullptr;
}

void MainEnableMenu(bool Enable) {
  if (FrmCorvo) FrmCorvo->EnableCommands(Enable);
}

// Only one filter entry is offered; a false result from AskOpenFile (cancel) gives an empty
// QString.
QString MainOpenFile(const QString& Title) {
  RFileAsk ask;
  ask.Title = Title.toStdString();
  ask.Filter = "All files|*";
  return AskOpenFile(ask) ? QString::fromStdString(ask.FileName) : QString();
}

// A function-local static is built on the first call and lives until exit; jobs stay here until a
// caller moves them out.
std::vector<std::unique_ptr<TAsmJob>>& JobsAwaitingContigWindow() {
  static std::vector<std::unique_ptr<TAsmJob>> jobs;
  return jobs;
}

// A null job is ignored; otherwise the vector takes ownership of it.
void KeepJobWithoutWindow(std::unique_ptr<TAsmJob> Job) {
  if (!Job) return;
  // Nothing of the Project Manager may stay reachable from a job that outlives this call.
  Job->Log.RichLog = nullptr;
  Job->LogMut = nullptr;
  Job->Hooks = TAsmHooks{};
  Job->SetOnAbort(nullptr);
  Job->SetOnAsmblDone(nullptr);
  JobsAwaitingContigWindow().push_back(std::move(Job));
}

// The default opener; it can be replaced, for example by KeepJobWithoutWindow, to open no window.
std::function<void(std::unique_ptr<TAsmJob>)> ContigWindowOpener = [](std::unique_ptr<TAsmJob> Job) {
  if (Job) ShowInContigWindow(std::move(Job), false);
};

// With an empty opener the job is destroyed when this call returns, because Job is owned by the
// parameter.
void OpenJobInContigWindow(std::unique_ptr<TAsmJob> Job) {
  if (ContigWindowOpener) ContigWindowOpener(std::move(Job));
}

// The box is cleared first so the list is replaced, not appended; an empty Files leaves it empty.
void TasksSetRecentFiles(const QStringList& Files) {
  if (!frmTasks) return;
  frmTasks->boxRecentFiles->clear();
  frmTasks->boxRecentFiles->addItems(Files);
}

void TasksSelectTask(int Id) {
  if (frmTasks) frmTasks->SelectTask(Id);
}

// raise() after show() brings an already visible panel to the front as well.
void ShowTasksPanel() {
  if (!frmTasks) return;
  frmTasks->show();
  frmTasks->raise();
}

void RunBatchSeqProcessing(bool) {
  // Cleaning and conversion share one run; the options on screen say which it is.
  RunBatchSeqProcessing();
}

}  // namespace seqforge
