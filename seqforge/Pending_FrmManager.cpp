/*
 * Supplies the Project Manager's option values and commands as free functions: options return
 * fixed values or engine defaults from InitEngAsm and InitEngTrim, and ManagerAsmJobSetup gathers
 * them into a job. Calls that touch the log check the global FrmManager first, and recent items go
 * through the replaceable RecentItemAdder.
 */
#include "Pending_FrmManager.h"

#include "FrmManager.h"
#include "Routines.h"
#include "VantorRichLog.h"
#include "cIO.h"

namespace seqforge {

int ManagerAmbigQvTresh() { return 22; }

REngAsm ManagerAssemblyParam() {
  REngAsm r;
  InitEngAsm(r);
  return r;
}

REngTrim ManagerTrimParam() {
  REngTrim r;
  InitEngTrim(r);
  return r;
}

bool ManagerAutoSaveProject() { return true; }
bool ManagerAutoSaveContig() { return true; }
bool ManagerSingleViewerSnpMode() { return false; }

std::string ManagerProjectOnlyName(const TAsmJob& Job) {
  // An empty ProjName gives an empty string without calling ExtractNameNoExt.
  return Job.ProjName.empty() ? std::string() : ExtractNameNoExt(Job.ProjName);
}

TVectorDetector* ManagerVectorDetector() { return nullptr; }
TStrGridModel* ManagerMutationGrid() { return nullptr; }

// Each job field comes from the option functions above, so changing one of those values reaches
// every new job.
void ManagerAsmJobSetup(TAsmJob& Job, const std::string& ProjFileName, TViewerType ViewerType, TBatchType BatchType,
                        TAlignmentMode AlignmentMode) {
  Job.ProjName = ProjFileName;
  Job.ContigPrefix = "Contig - ";
  Job.ContigExt = ".FASTA";
  Job.AutoSaveContig = ManagerAutoSaveContig();
  Job.AutoSaveProj = ManagerAutoSaveProject();
  Job.BatchType = BatchType;
  Job.AlignmentMode = AlignmentMode;
  Job.ViewerType = ViewerType;
  Job.InvalidFileOp = opCopy;
  Job.SetQVTreshold(ManagerAmbigQvTresh());
  Job.EngAsm = ManagerAssemblyParam();
  Job.EngTrim = ManagerTrimParam();
  Job.RecomputeQVs = false;
  Job.VectorDetector = ManagerVectorDetector();
  Job.LogMut = ManagerMutationGrid();
  // The rich log is linked only when the manager window exists; otherwise the job keeps the
  // RichLog it had.
  if (FrmManager) Job.Log.RichLog = FrmManager->Log;
}

// Only the vector detector and the log link are refreshed on a loaded job; its other settings stay
// as they were read.
void ManagerHookLoadedJob(TAsmJob& Job) {
  Job.VectorDetector = ManagerVectorDetector();
  if (FrmManager) Job.Log.RichLog = FrmManager->Log;
}

void ManagerRefreshFileList() {}
void ManagerShowMutationLog() {}
void ManagerShowProjectBuilder() {}
void ManagerSwitchToLog(bool) {}

void ManagerClearLogs() {
  if (FrmManager && FrmManager->Log) FrmManager->Log->ClearLog();
}

// Empty by default, so ManagerAddRecentItem does nothing until the program or a test assigns it.
std::function<void(const std::string& Path)> RecentItemAdder;

void ManagerAddRecentItem(const std::string& Path) {
  if (RecentItemAdder) RecentItemAdder(Path);
}
void ManagerShowFolder(const std::string&) {}

void MainViewLog() { ManagerSwitchToLog(true); }

}  // namespace seqforge
