#pragma once
// How the contig window and the viewer-mode opening reach the windows around them: the
// settings window, the Project Manager, the tasks panel and the tools. Each call works when
// that window is absent (null in tests and partial builds) and then uses the stored defaults.
#include <string>

#include "AsmJobEx.h"

class TChromaDisplay;
class TFrmGrid;

namespace seqforge {

// ---- the settings window
int SettingsDefChromaHeight();     // spnDefChromaHeight
int SettingsFirstCellSize();       // spnFrstCellSize
uint32_t SettingsErrorBkgColor();  // clrErrorBkg, $00BBGGRR
bool SettingsAutoAlign();          // chkAutoAlign
bool SettingsLinkGridToMain();     // chkLinkGrid2Main
void SettingsApplyOnGrid(TFrmGrid& Frm);
void SettingsApplyOnChroma(TChromaDisplay& Chroma);

// ---- the Project Manager
int ManagerAmbigQvTresh();       // spnAmbigQvTresh
REngAsm ManagerAssemblyParam();  // GetAssemblyParam
REngTrim ManagerTrimParam();     // GetTrimParam
bool ManagerAutoSaveProject();   // chkAutoSavePrj
bool ManagerAutoSaveContig();    // chkAutoSaveCntg
bool ManagerSingleViewerSnpMode();
// ProjectOnlyName; without the manager the job's project file name without folder and extension.
std::string ManagerProjectOnlyName(const TAsmJob& Job);
// AsmJobSetup; without the manager the job keeps its own settings and gets ProjFileName and
// the kinds.
void ManagerAsmJobSetup(TAsmJob& Job, const std::string& ProjFileName, TViewerType ViewerType,
                        TBatchType BatchType, TAlignmentMode AlignmentMode);
// What a job read from a project file gets: progress and done events, the vector list's
// processor, the manager's log as its on-screen twin.
void ManagerHookLoadedJob(TAsmJob& Job);
void ManagerUseMutationGrid(TAsmJob& Job);  // LogMut := the mutation-log grid
void ManagerRefreshFileList();
void ManagerShowMutationLog();     // page "Mutation log"
void ManagerShowProjectBuilder();  // page "Project builder"
void ManagerSwitchToLog(bool Flag);
void ManagerClearLogs();  // the log and the mutation-log grid
void ManagerAddRecentItem(const std::string& Path);
// View > Log of the main window: the log page, then the manager shown.
void MainViewLog();

// ---- the tools
// A sequence viewer for a plain sequence file, brought to the front, with the file loaded.
void OpenInSequenceViewer(const std::string& FileName);
// A reverse-complement tool holding Bases, its command run, brought to the front.
void ShowReverseComplementOf(const std::string& Bases);

}  // namespace seqforge
