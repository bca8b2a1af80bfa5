/*
 * Opens files in viewer mode. A project is loaded into a new contig window, a chromatogram becomes
 * a single-sample job shown in one, and any other supported file goes to the sequence viewer.
 * ShowInContigWindow hands over the job and remembers the window, so LastOpenedContigWindow
 * returns the window made by the latest open, or null if that open made none.
 */
#include "ViewerMode.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>

#include "AsmJobEx.h"
#include "ContigSave.h"
#include "FrmGrid.h"
#include "ContigLinks.h"
#include "Routines.h"
#include "VantorTPUQt.h"
#include "cIO.h"

namespace seqforge {

namespace {

// A guarded pointer, which reads null once that window is destroyed.
QPointer<TFrmGrid> GLastWindow;

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string NameOnly(const std::string& Path) {
  const size_t p = Path.find_last_of('/');
  return p == std::string::npos ? Path : Path.substr(p + 1);
}

}  // namespace

TFrmGrid* LastOpenedContigWindow() { return GLastWindow.data(); }

TFrmGrid* ShowInContigWindow(std::unique_ptr<TAsmJob> Job, bool IsSingleViewer) {
  TFrmGrid* frm = TFrmGrid::Create();
  // The grid may sit inside an MDI sub-window. That frame is what gets shown, and on failure it is
  // deleted together with its child grid.
  QWidget* host = frm->parentWidget() && frm->parentWidget()->inherits("QMdiSubWindow") ? frm->parentWidget() : frm;
  try {
    // Ownership passes to the window before it is shown. If assigning throws, the window is
    // deleted and the exception is rethrown.
    frm->AssignAsmJob(std::move(Job), IsSingleViewer);
  } catch (...) {
    delete host;
    throw;
  }
  host->show();
  frm->show();
  GLastWindow = frm;
  return frm;
}


void OpenFileInViewerMode(const std::string& FileName) {
  // Cleared first, so a refused or failed open reports no window.
  GLastWindow = nullptr;
  // Opening clears the log and the mutation grid the running job writes into.
  if (RefusedWhileJobRuns()) return;
  try {
    SetStatusText(Q(FileName));
    ManagerClearLogs();
    if (!FileExistsMsg(FileName)) return;
    if (IsProject(FileName)) {
      LoadProject(FileName);
      return;
    }
    if (!IsSupportedFile(FileName)) {
      ShowGridBox(0, "Unsupported file type: " + FileName);
      return;
    }
    LogToManager(QStringLiteral("\r\n\r\n"), 0);
    if (IsChromatogram(FileName)) {
      QElapsedTimer ticks;
      ticks.start();
      auto job = std::make_unique<TAsmJob>();
      ManagerAsmJobSetup(*job, FileName + ".CorvoProj", viSingleChroma, baManual,
                         ManagerSingleViewerSnpMode() ? alMutSame1 : alAssembly);
      job->Log.AddInfo("Viewing sample: ");
      // Any result other than 1 counts as failure: the job is dropped and the manager switches to
      // its log.
      if (job->LoadSample(FileName, false) == 1) {
        // The raw pointer is taken before the move, so the job can still be reached after the
        // window owns it.
        TAsmJob* raw = job.get();
        ShowInContigWindow(std::move(job), true);
        raw->Log.AddVerb("     Sample opened in " + std::to_string(ticks.elapsed()) + " ms");
        raw->ShowMutations2Log();
      } else {
        job.reset();
        ManagerSwitchToLog(true);
      }
    } else {
      OpenInSequenceViewer(FileName);
    }
    // Reached on every open that throws nothing, including a chromatogram whose sample failed to
    // load.
    ManagerAddRecentItem(FileName);
  } catch (const std::exception& e) {
    ShowGridBox(2, "Cannot open " + FileName + "\r\n" + e.what());
  }
}

bool LoadProject(const std::string& FileName) {
  if (!FileExistsMsg(FileName)) return false;
  auto job = std::make_unique<TAsmJob>();
  ManagerHookLoadedJob(*job);
  if (!job->LoadFromFile(FileName)) {
    job.reset();
    ShowGridBox(2, "Cannot load project. Please see log for details.");
    return false;
  }
  TAsmJob* raw = job.get();
  // The flags of the first line are the ones the project was saved with.
  const bool mismatches = raw->Count() > 0 ? raw->getBrk(0)->ShowMismatches : true;
  const bool lowQv = raw->Count() > 0 ? raw->getBrk(0)->ShowLowQvBases : true;
  const bool rainbow = raw->Count() > 0 ? raw->getBrk(0)->RainbowBkg() : false;
  TFrmGrid* frm = ShowInContigWindow(std::move(job), false);
  ShowTutorialMsg(Q("You have loaded a project from disk - " + NameOnly(FileName)));
  AddTutorialMsg(Q("The file extension for " + AppName + " projects is .CorvoProj"));
  // The window's menu checks are set from the flags read above.
  frm->actHilightErr->setChecked(mismatches);
  frm->actShowLowQv->setChecked(lowQv);
  frm->actShowRainbow->setChecked(rainbow);
  ManagerUseMutationGrid(*raw);
  raw->ShowMutations2Log();
  return true;
}

}  // namespace seqforge
