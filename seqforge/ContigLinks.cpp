/*
 * Gives the contig code one call for each value or action it needs from the settings window, the
 * Project Manager, the main window and the tools. Each reader checks the global window pointer,
 * and the widget when one is read, and returns a fixed default when either is null, so callers
 * never test for the windows themselves. Without their window the actions do nothing, except the
 * job setup, which fills the job itself, and the tools, which make their own windows. Nothing is
 * kept between calls.
 */
#include "ContigLinks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "ColorSwatch.h"
#include "FrmGrid.h"
#include "FrmManager.h"
#include "FrmRevComp.h"
#include "FrmSeqViewer.h"
#include "FrmSettings.h"
#include "CorvoAccess.h"
#include "Routines.h"
#include "VantorRichLog.h"
#include "VantorVectorList.h"
#include "cIO.h"
#include "cStrGrid.h"
#include "Mru.h"

namespace seqforge {

namespace {

// Box is a pointer to a widget member of the settings window, so one helper serves every spin box;
// Default comes back when the window or that member is null.
int Spin(QSpinBox* TFrmSettings::*Box, int Default) {
  return FrmSettings && FrmSettings->*Box ? (FrmSettings->*Box)->value() : Default;
}

// The check-box twin of Spin, with the same rule for a null window or widget.
bool Check(QCheckBox* TFrmSettings::*Box, bool Default) {
  return FrmSettings && FrmSettings->*Box ? (FrmSettings->*Box)->isChecked() : Default;
}

}  // namespace

// ---------------------------------------------------------------- the settings window

int SettingsDefChromaHeight() { return Spin(&TFrmSettings::spnDefChromaHeight, 140); }
int SettingsFirstCellSize() { return Spin(&TFrmSettings::spnFrstCellSize, 100); }
bool SettingsAutoAlign() { return Check(&TFrmSettings::chkAutoAlign, true); }
bool SettingsLinkGridToMain() { return Check(&TFrmSettings::chkLinkGrid2Main, true); }

// The colour picker is read the same way, and the constant is what comes back without it.
uint32_t SettingsErrorBkgColor() {
  return FrmSettings && FrmSettings->clrErrorBkg ? FrmSettings->clrErrorBkg->Color() : 0x9377FF;
}

void SettingsApplyOnGrid(TFrmGrid& Frm) {
  if (FrmSettings) FrmSettings->ApplySettingsOnGrid(&Frm);
}

void SettingsApplyOnChroma(TChromaDisplay& Chroma) {
  if (FrmSettings) FrmSettings->ApplySettingsOnChroma(&Chroma);
}

// ---------------------------------------------------------------- the Project Manager

int ManagerAmbigQvTresh() { return FrmManager ? FrmManager->spnAmbigQvTresh->value() : 22; }

// Without the manager the parameters are a fresh record filled by InitEngAsm, as the trim
// parameters below are filled by InitEngTrim.
REngAsm ManagerAssemblyParam() {
  if (FrmManager) return FrmManager->GetAssemblyParam();
  REngAsm r;
  InitEngAsm(r);
  return r;
}

REngTrim ManagerTrimParam() {
  if (FrmManager) return FrmManager->GetTrimParam();
  REngTrim r;
  InitEngTrim(r);
  return r;
}

bool ManagerAutoSaveProject() { return FrmManager ? FrmManager->chkAutoSavePrj->isChecked() : true; }
bool ManagerAutoSaveContig() { return FrmManager ? FrmManager->chkAutoSaveCntg->isChecked() : true; }
bool ManagerSingleViewerSnpMode() { return FrmManager && FrmManager->SingleViewerSnpMode; }

std::string ManagerProjectOnlyName(const TAsmJob& Job) {
  if (FrmManager) return FrmManager->ProjectOnlyName();
  return Job.ProjName.empty() ? std::string() : ExtractNameNoExt(Job.ProjName);
}

// The fallback sets only these four fields; every other setting the manager would apply stays as
// the job already had it.
void ManagerAsmJobSetup(TAsmJob& Job, const std::string& ProjFileName, TViewerType ViewerType, TBatchType BatchType,
                        TAlignmentMode AlignmentMode) {
  if (FrmManager) {
    FrmManager->AsmJobSetup(Job, ProjFileName, ViewerType, BatchType, AlignmentMode);
    return;
  }
  Job.ProjName = ProjFileName;
  Job.ViewerType = ViewerType;
  Job.BatchType = BatchType;
  Job.AlignmentMode = AlignmentMode;
}

// The callbacks capture the manager pointer as it is now, so progress and completion go to that
// window; without a manager nothing is assigned and the job keeps its own handlers and detector.
void ManagerHookLoadedJob(TAsmJob& Job) {
  if (!FrmManager) return;
  TFrmManager* m = FrmManager;
  Job.SetOnAsmblProgress([m](const std::string& Text) { m->AssemblyProgress(Text); });
  Job.SetOnAsmblDone([m](TAsmJobAbst* Sender, bool Success) { m->AssemblyDone(Sender, Success); });
  Job.VectorDetector = &FrmManager->lstVectors->VectorProcessor();
  Job.Log.RichLog = FrmManager->Log;
}

void ManagerUseMutationGrid(TAsmJob& Job) { Job.LogMut = FrmManager ? FrmManager->LogMutations : nullptr; }

void ManagerRefreshFileList() {
  if (FrmManager) FrmManager->actRefresh->trigger();
}

void ManagerShowMutationLog() {
  if (FrmManager) FrmManager->PageControl->setCurrentWidget(FrmManager->tabLogMut);
}

void ManagerShowProjectBuilder() {
  if (FrmManager) FrmManager->PageControl->setCurrentWidget(FrmManager->tabBuilder);
}

void ManagerSwitchToLog(bool Flag) {
  if (FrmManager) FrmManager->SwitchToLog(Flag);
}

void ManagerClearLogs() {
  if (!FrmManager) return;
  FrmManager->Log->ClearLog();
  FrmManager->LogMutations->Clear();
}

void ManagerAddRecentItem(const std::string& Path) {
  if (FrmManager) FrmManager->AddRecentItem(QString::fromStdString(Path));
}

// The main window's action is tried first; the manager switches to its log page and shows itself
// only when that call returns false.
void MainViewLog() {
  if (access::RunMainAction("actViewLog") || !FrmManager) return;
  FrmManager->SwitchToLog(true);
  FrmManager->ShowProjManager();
}

// ---------------------------------------------------------------- the tools

void OpenInSequenceViewer(const std::string& FileName) {
  // The viewer is placed as a child window and raised before LoadFile runs.
  auto* viewer = new TFrmSeqView;
  access::ShowAsMdiChild(viewer);
  access::FrameOf(viewer)->raise();
  viewer->LoadFile(QString::fromStdString(FileName));
}

// The input text must be in place before btnRCClick, which works on what the input box holds; the
// window is raised once the result is there.
void ShowReverseComplementOf(const std::string& Bases) {
  auto* tool = new TFrmRC;
  access::ShowAsMdiChild(tool);
  tool->mmoInput->setPlainText(QString::fromStdString(Bases));
  tool->btnRCClick();
  access::FrameOf(tool)->raise();
}

}  // namespace seqforge
