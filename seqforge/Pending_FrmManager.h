#pragma once
// What the contig window and the viewer-mode opening need of the Project Manager and the main
// window until their members exist. Each function works when the window is absent (null).
#include <functional>
#include <string>

#include "AsmJobEx.h"

class TStrGridModel;
class TVectorDetector;

namespace seqforge {

// ---- Project Manager options
int ManagerAmbigQvTresh();          // spnAmbigQvTresh
REngAsm ManagerAssemblyParam();     // GetAssemblyParam
REngTrim ManagerTrimParam();        // GetTrimParam
bool ManagerAutoSaveProject();      // chkAutoSavePrj
bool ManagerAutoSaveContig();       // chkAutoSaveCntg
bool ManagerSingleViewerSnpMode();  // SingleViewerSnpMode
// ProjectOnlyName: the project name box; without the manager, the job's project file name
// without folder and extension.
std::string ManagerProjectOnlyName(const TAsmJob& Job);
TVectorDetector* ManagerVectorDetector();  // the vector list's processor
TStrGridModel* ManagerMutationGrid();      // the mutation-log grid

// ---- Project Manager commands
void ManagerAsmJobSetup(TAsmJob& Job, const std::string& ProjFileName, TViewerType ViewerType,
                        TBatchType BatchType, TAlignmentMode AlignmentMode);
// The events a job loaded from a project file gets (progress, done, on-screen log twin).
void ManagerHookLoadedJob(TAsmJob& Job);
void ManagerRefreshFileList();    // "Refresh the FILE LIST"
void ManagerShowMutationLog();    // page "Mutation log"
void ManagerShowProjectBuilder(); // page "Project builder"
void ManagerSwitchToLog(bool Flag);
void ManagerClearLogs();          // the log and the mutation-log grid
void ManagerAddRecentItem(const std::string& Path);
// Until the recent list lands, this lets the program (and tests) see its entries.
extern std::function<void(const std::string& Path)> RecentItemAdder;
// The folder list moves to Folder and the manager is shown.
void ManagerShowFolder(const std::string& Folder);

// ---- main window
void MainViewLog();  // View > Log

}  // namespace seqforge
