// The Project Manager's job runner: turns the Job List and the options into assembly jobs,
// runs them on the window thread and hands a successful single job to a contig window.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "AsmJobEx.h"
#include "FrmCorvo.h"
#include "FrmGrid.h"
#include "FrmManager.h"
#include "FrmManagerParts.h"
#include "ManagerGlue.h"
#include "Routines.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorHardID.h"
#include "VantorListBox.h"
#include "VantorMsgDispatcher.h"
#include "VantorRichLog.h"
#include "VantorTPU.h"
#include "VantorVectorList.h"
#include "ViewerMode.h"
#include "cIO.h"
#include "cStrGrid.h"

using namespace seqforge;
using namespace seqforge::mgr;

namespace {

// A contig window opens maximised when the window before it was; on the very first run the user
// should see the Project Manager beside it, so it comes back to its normal size.
void RestoreFirstContigWindow() {
  // Only on the first run, and only when the last opened contig window's MDI frame is maximised,
  // does that frame return to its normal size; otherwise nothing changes.
  TFrmGrid* grid = FirstRun ? LastOpenedContigWindow() : nullptr;
  auto* sub = grid ? qobject_cast<QMdiSubWindow*>(grid->parentWidget()) : nullptr;
  if (!sub || !sub->isMaximized()) return;
  // Pending events are handled before the frame is restored.
  QCoreApplication::processEvents();
  sub->showNormal();
}

// Works byte by byte and casts to unsigned char first, because std::tolower on a negative char is
// undefined. This lets CheckFileTypes treat an upper-case and a lower-case form of the same
// extension as equal.
std::string LowerExt(const std::string& File) {
  std::string e = FileExtension(File);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start actions
// ---------------------------------------------------------------------------------------------

void TFrmManager::StartSingle(TAlignmentMode Mode, const QString& Status) {
  // RunAssemblyJob's result is not checked, so "Done." also appears when the job was refused or
  // failed.
  Guarded("RunAssemblyJob", [&] {
    vantor::TrimWorkingSet();
    if (FrmCorvo && FrmCorvo->Tutorial) FrmCorvo->Tutorial->ClearMessages();
    SetStatusText(Status);
    RunAssemblyJob(baManual, Mode);
    SetStatusText(QStringLiteral("Done."));
  });
}

// The folder batch starts at once. The pattern batch first asks the user to confirm the file
// pattern, unless that question has already been asked five times.
void TFrmManager::StartBatch(TBatchType BatchType) {
  Guarded("RunAssemblyJob", [&] {
    if (BatchType == baBatchFold) {
      ShowTutorialMsg(QStringLiteral("For Batch Assembly By Folder, your samples need to be grouped in folders."));
      CheckAutoSave();
      RunAssemblyJob(baBatchFold, alAssembly);
      return;
    }
    ShowTutorialMsg(QStringLiteral("For Batch Assembly By File Name, your samples name need to follow a pattern. See "
                                   "'Project Options' tab for details."));
    CheckAutoSave();
    // Counting example: on the first call the counter becomes 1 and the text says "4 time(s)". On
    // the sixth call it is 6, so the test short-circuits and the batch starts without asking. When
    // the user answers no, no job runs and the pattern tab is revealed and selected.
    ++Msg_CheckParameters;
    if (Msg_CheckParameters > 5 ||
        vantor::ConfirmUser("Did you check the \"File pattern\" parameters in the \"Batch assembly parameters\" "
                            "tab?\r\n\r\nThis message will be shown again " +
                            std::to_string(5 - Msg_CheckParameters) + " time(s).")) {
      RunAssemblyJob(baBatchPtrn, alAssembly);
    } else {
      PageControl->setTabVisible(PageControl->indexOf(tabPaternBatch), true);
      PageControl->setCurrentWidget(tabPaternBatch);
    }
  });
}

void TFrmManager::StartBatchProcessing(bool Clean) {
  // Refused while any job runs. The REnd guard's destructor calls EndJob on every exit from the
  // lambda, including an exception leaving it, so controls and cursor always come back.
  if (JobRunning) return;
  Guarded(Clean ? "actBatchClean" : "actBatchConvert", [&] {
    BeginJob();
    struct REnd {
      TFrmManager* M;
      ~REnd() { M->EndJob(); }
    } end{this};
    ShowProjManager();
    RunBatchSeqProcessing(Clean);
    FileList->ReadFileNames();
  });
}

// ---------------------------------------------------------------------------------------------
// Start and end of a job
// ---------------------------------------------------------------------------------------------

void TFrmManager::EnableJobControls(bool Enable) {
  // The main menu and the ten start actions are switched together, so no second job can be started
  // from them while JobRunning is set.
  MainEnableMenu(Enable);
  for (QAction* a : {actStartContig, actStartMutDetA1, actStartMutDetA2, actStartMutDetB3, actStartMutDetB4,
                     actStartMutDetB5, actBatchFolders, actBatchPattern, actBatchClean, actBatchConvert})
    a->setEnabled(Enable);
}

// Must be paired with EndJob: override cursors stack, and each one needs one restore. Aborted is
// cleared here so that an abort from the previous job does not stop the new one.
void TFrmManager::BeginJob() {
  EnableJobControls(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  Aborted = false;
  JobRunning = true;
}

void TFrmManager::EndJob() {
  EnableJobControls(true);
  // Rebuilds the folder list so that files the job wrote become visible.
  Directory->BuildList();
  QApplication::restoreOverrideCursor();
  JobRunning = false;
}

void TFrmManager::AssemblyProgress(const std::string& Text) {
  setWindowTitle(QStringLiteral("Project Manager - ") + Q(Text));
  // The engine runs on this thread, so the event loop only runs when the engine calls
  // ProcessMessages. repaint paints the new title at once instead of waiting.
  repaint();
}

void TFrmManager::AssemblyDone(TAsmJobAbst*, bool) {}

void TFrmManager::AsmJobAbort(TAsmJobAbst*) {
  // EscapeHeld returns this flag to the engine. RunAssemblyJob also reads it to skip the "no
  // contig" message for an aborted job.
  Aborted = true;
  setWindowTitle(QStringLiteral("Job aborted"));
}

// Copies the current option controls into the job. The callbacks and hooks capture this, so the
// job must not run after the Project Manager is destroyed.
void TFrmManager::AsmJobSetup(TAsmJob& AsmJob, const std::string& ProjFileName, TViewerType ViewerType,
                              TBatchType BatchType, TAlignmentMode AlignmentMode) {
  AsmJob.UseAlternBsClr = chkAltBsCaller->isChecked();
  AsmJob.ProjName = ProjFileName;
  AsmJob.ContigPrefix = ContigPrefix();
  AsmJob.ContigExt = ContigExtension();
  // 0 when the direction box is unchecked; otherwise the spin box's position.
  AsmJob.DirectionChrPos = chkSeqDir->isChecked() ? spnSeqDir->value() : 0;
  AsmJob.AutoSaveContig = chkAutoSaveCntg->isChecked();
  AsmJob.AutoSaveProj = chkAutoSavePrj->isChecked();
  AsmJob.BatchType = BatchType;
  AsmJob.AlignmentMode = AlignmentMode;
  AsmJob.ViewerType = ViewerType;
  AsmJob.FixHomopolymers = chkHomopolFix->isChecked();
  // 200 unless the spnDropLarge setting holds another value.
  AsmJob.MaximImport = SettingsValue("spnDropLarge", 200);
  AsmJob.SetOnAbort([this](TAsmJobAbst* Sender) { AsmJobAbort(Sender); });
  // Don't move gives opNothing, Copy gives opCopy, and any other choice gives opMove.
  AsmJob.InvalidFileOp = radDontMove->isChecked() ? opNothing : radCopyFiles->isChecked() ? opCopy : opMove;
  AsmJob.EngScor = SettingsScores();
  AsmJob.SetQVTreshold(spnAmbigQvTresh->value());
  AsmJob.EngAsm = GetAssemblyParam();
  AsmJob.EngTrim = GetTrimParam();
  AsmJob.EngSNP = GetSnpParam();
  AsmJob.RecomputeQVs = chkRecomputeQV->isChecked();
  AsmJob.RecallNPeaks = chkRecallNs->isChecked();
  AsmJob.TrusFastaFiles = chkTrustFasta->isChecked();
  AsmJob.VectorDetector = &lstVectors->VectorProcessor();
  AsmJob.ShowVectors = chkShowVectors->isChecked();
  SettingsJobColours(AsmJob);
  VerbosityChanged();
  AsmJob.Log.SetVerbosity(trkLogVerbosity->value());
  AsmJob.Log.RichLog = Log;
  AsmJob.LogMut = LogMutations;
  AsmJob.SetOnAsmblProgress([this](const std::string& Text) { AssemblyProgress(Text); });
  AsmJob.SetOnAsmblDone([this](TAsmJobAbst* Sender, bool Success) { AssemblyDone(Sender, Success); });
  // The engine runs on this thread: it lets the window process its messages and reads the
  // abort flag, which Escape, the abort event and closing a window raise.
  AsmJob.Hooks.ProcessMessages = [] { QCoreApplication::processEvents(); };
  // Read each time the engine polls it, so an abort raised between polls takes effect at the next
  // poll.
  AsmJob.Hooks.EscapeHeld = [] { return Aborted; };
  AsmJob.Hooks.AlertBeep = [] { PlayEventSound(0); };
  AsmJob.Hooks.FailBeep = [] { PlayEventSound(2); };
}

// ---------------------------------------------------------------------------------------------
// Checks
// ---------------------------------------------------------------------------------------------

bool TFrmManager::CheckProjFileWriteAccess(bool BatchMode) {
  // When the project file is not writable, the path box is tinted pink and an error goes to the
  // log. The message box and sound are skipped in batch mode, so a batch is not held up by a
  // dialog. The tint is not reset here.
  const std::string file = ProjectFullName();
  if (CanWriteTo(file)) return true;
  QPalette p = edtProjPath->palette();
  p.setColor(QPalette::Base, QColor(0xFF, 0xD0, 0xD0));
  edtProjPath->setPalette(p);
  Log->AddError(ExpandCRLF(CannotWriteMessage(file)));
  if (!BatchMode) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, CannotWriteMessage(file));
    PlayEventSound(2);
  }
  return false;
}

bool TFrmManager::CheckEnoughSamples() {
  // Zero samples are never enough, and two or more always are. A single file is enough only if it
  // is multi-FASTA or multi-GenBank, or if a reference is in use.
  const int n = JobList->count();
  bool enough = n >= 2;
  if (n == 1) {
    const std::string f = S(JobList->item(0)->text());
    enough = IsMultiFasta(f) || IsMultiGbk(f) || chkRefer->isChecked();
  }
  if (enough) return true;
  PageControl->setCurrentWidget(tabBuilder);
  vantor::ShowUserMessage(vantor::TMsgKind::mkWarning,
                          "NOT ENOUGH SAMPLES! CRLFCRLF You need at least two samples to create a contig. Please drag "
                          "and drop the samples you want to assemble into the Job List!");
  ShowTutorialMsg(QStringLiteral("Drag and drop AT LEAST two files into the Job List, then press the Start Assembly "
                                 "button again."));
  return false;
}

bool TFrmManager::CheckFileTypes() {
  // Skipped entirely while the chkDiffrentType setting is true, which is also its default.
  if (SettingsChecked("chkDiffrentType", true)) return true;
  // Compares each neighbouring pair, walking from the end. A pair of FASTA files passes whatever
  // their extensions. The first pair whose lower-cased extensions differ stops the check with one
  // warning: an .ab1 next to an .scf warns, while .AB1 next to .ab1 passes.
  for (int i = JobList->count() - 1; i >= 1; --i) {
    const std::string a = S(JobList->item(i - 1)->text()), b = S(JobList->item(i)->text());
    if (IsFASTA(a) && IsFASTA(b)) continue;
    const std::string ea = LowerExt(a), eb = LowerExt(b);
    if (ea == eb) continue;
    vantor::ShowUserMessage(vantor::TMsgKind::mkWarning,
                            "You are trying to assemble two different file types.CRLF" + ea + " <> " + eb);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The runner
// ---------------------------------------------------------------------------------------------

void TFrmManager::QueueFailureHints() {
  AddTutorialMsg(QStringLiteral("For some reason your samples cannot be assembled. Don't be disappointed. Usually this "
                                "can be easily fixed."));
  AddTutorialMsg(QStringLiteral("First thing to try is to relax the parameters. Press the 'Optimize for Low quality "
                                "samples' button then try again."));
}

// Order matters. The JobRunning guard comes first, then BeginJob with its paired EndJob guard,
// then the cheap checks, then the removal of contig files, the type check and the reference check.
// Only then is the log shown and the job run. Returns true only for a successful single job, or
// whatever RunBatch left in result.
bool TFrmManager::RunAssemblyJob(TBatchType BatchType, TAlignmentMode AlignmentMode) {
  if (JobRunning) return false;
  BeginJob();
  struct REnd {
    TFrmManager* M;
    ~REnd() { M->EndJob(); }
  } end{this};
  const bool batch = BatchType != baManual;

  // bounded(20) yields 0 to 19, so the tip appears on one start in twenty, at most three times in
  // all.
  if (Msg_TasksShortcut < 3 && QRandomGenerator::global()->bounded(20) == 1) {
    ++Msg_TasksShortcut;
    InfoBox("You can also start a task by pressing the 'F9' key.", "Did you know?");
  }
  Log->ClearLog();
  LogMutations->Clear();
  AddTutorialMsg(QStringLiteral("Press Escape to cancel the assembly process."));
  CheckJobList();

  if (batch) {
    const QString mask = FilterMask();
    // CSV and project files cannot be assembled, so a batch with either mask is refused.
    if (mask.compare(QStringLiteral("*.csv"), Qt::CaseInsensitive) == 0 ||
        mask.compare(QStringLiteral("*.CorvoProj"), Qt::CaseInsensitive) == 0) {
      vantor::ShowUserMessage(vantor::TMsgKind::mkWarning,
                              "You need to select an appropriate file type. The program cannot assemble " + S(mask) +
                                  " files.");
      return false;
    }
    if (!rdFas->isChecked()) {
      InfoBox("In batch mode, the contigs MUST be saved as multi-FASTA!CRLFThe output will be forced to multi-FASTA now.",
              "Output type");
      rdFas->setChecked(true);
    }
  }

  if (!CheckProjNameLength()) return false;
  ForceProjectPath();
  if (!CheckProjFileWriteAccess(batch)) return false;

  // Walks backwards so that takeItem does not shift the items not yet visited. takeItem hands over
  // the item, so delete frees it.
  for (int i = JobList->count() - 1; i >= 0; --i) {
    const QString f = JobList->item(i)->text();
    if (!f.contains(QStringLiteral("Contig - "))) continue;
    if (vantor::ConfirmUser("The file '" + ExtractNameNoExt(S(f)) +
                            "' represents a contig. Do you want to remove it from the 'Job List'?"))
      delete JobList->takeItem(i);
  }

  // Runs after contig removal, so that a removed contig file cannot cause a type warning.
  if (!CheckFileTypes()) return false;

  if (chkRefer->isChecked() && !FileExists(S(edtReference->text()))) {
    ShowProjManager();
    PageControl->setCurrentWidget(tabBuilder);
    vantor::ShowUserMessage(vantor::TMsgKind::mkError,
                            "Reference sequence cannot be found! \r\nPlease drag and drop a valid file in the "
                            "'Reference file' box.\r\n\r\n" +
                                S(edtReference->text()));
    return false;
  }

  AutoSwitchToLog();
  // Lets the Log tab appear before the engine takes over the thread.
  QCoreApplication::processEvents();
  QElapsedTimer started;
  started.start();

  bool result = false;
  if (batch) {
    // When RunBatch returns false, the job ends here with its result. The log save and list
    // refresh below are skipped, but EndJob still runs.
    if (!RunBatch(BatchType, started, result)) return result;
  } else {
    // The sample count is checked only for single jobs.
    if (!CheckEnoughSamples()) return false;
    auto job = std::make_unique<TAsmJob>();
    AsmJobSetup(*job, ProjectFullName(), viContigAsm, baManual, AlignmentMode);
    job->ShowJobStartHeader();
    job->Log.AddInfo(" ");
    job->Log.AddInfo(" Loading samples...");
    if (chkRefer->isChecked()) job->LoadReference(S(edtReference->text()));
    TTSL files;
    for (const QString& f : JobFiles()) files.Add(S(f));
    job->LoadSamples(files);
    // When at most one sample could be imported, the job is abandoned and the log is shown.
    if (job->Count() <= 1) {
      job->Log.AddError("  Current job has been abandoned. The samples cannot be imported.");
      SwitchToLog(true);
    } else if (job->StartAssembly(false)) {
      result = true;
      // Ownership of the job moves to the contig window.
      OpenJobInContigWindow(std::move(job));
      RestoreFirstContigWindow();
      AddTutorialMsg(QStringLiteral("The samples have been assembled. The program AUTOMATICALLY removed the low quality "
                                    "ends and the primers/vectors."));
      AddTutorialMsg(QStringLiteral("It also AUTOMATICALLY corrected the ambiguities and saved the contig/project to disk."));
      AddTutorialMsg(QStringLiteral("The details of this job are available in the Log tab."));
    } else {
      job.reset();
      // An aborted job also ends in this branch, so the advice is given only when the user did not
      // abort.
      if (!Aborted) {
        InfoBox("No contig can be made with the current assembly parameters.\r\nYou may want to relax the "
                "Assembler/Trimming settings and retry.");
        QueueFailureHints();
        if (chkAutoOpen->isChecked()) PageControl->setCurrentWidget(tabTrim);
      }
    }
  }

  // Reached after each single job and after each batch that RunBatch let finish. The log is saved,
  // the caption reset and the lists refreshed so that new files show.
  LogAutoSaveAs(LogFullName());
  MainSetCaptionStandard();
  Directory->BuildList();
  FileList->ReadFileNames();
  return result;
}
