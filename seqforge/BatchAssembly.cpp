// The two batch kinds of the job runner: one contig per subfolder of the project folder, or one
// per group of Job List files whose names share a fixed part. Each set is its own job, saved
// by the job itself; the consensus of every assembled set also goes into one multi-FASTA file.
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

#include "AsmJobEx.h"
#include "FrmManager.h"
#include "FrmManagerParts.h"
#include "ManagerGlue.h"
#include "ReadFastaM.h"
#include "Routines.h"
#include "VantorListBox.h"
#include "VantorRichLog.h"
#include "VectorProcessing.h"
#include "cIO.h"

using namespace seqforge;
using namespace seqforge::mgr;

// What one batch run counts and collects; lives for the run.
struct TFrmManager::RBatchRun {
  // Number of sets handed to ProcessSet; callers increment it before each call, so ProcessSet
  // reads it as the 1-based number of the current set.
  int Sets = 0;
  int Assembled = 0;
  // Sets that loaded at least two samples but gave no contig; a set that loaded fewer counts
  // neither here nor in Assembled.
  int Unassembled = 0;
  // Sum of the invalid samples reported by each set's job, abandoned sets included.
  int Invalid = 0;
  // Outcome of the most recent ProcessSet call, handed back to the caller by RunBatch.
  bool LastAssembled = false;
  std::string Word;  // "copied" or "moved"
  // Gap-free, vector-cleaned consensus of each assembled set, written as one file by
  // SaveBatchMultiFasta.
  TMultiFasta Contigs;
  TTSL Left;  // folders with fewer than two samples, or files without a partner
};

// Publishes the run through FBatch so ProcessSet can count into it. RRelease is declared after
// run, so it is destroyed first and clears FBatch on every exit, exceptions included, before run
// goes away. Returns true only when the batch reached its summary, the only case that also gets
// the end banner.
bool TFrmManager::RunBatch(TBatchType BatchType, const QElapsedTimer& Started, bool& LastAssembled) {
  RBatchRun run;
  run.Word = radCopyFiles->isChecked() ? "copied" : "moved";
  FBatch = &run;
  struct RRelease {
    RBatchRun*& Batch;
    ~RRelease() { Batch = nullptr; }
  } release{FBatch};
  // Only baBatchFold selects the folder batch; every other type runs the pattern batch.
  const bool summary = BatchType == baBatchFold ? RunBatchFolders(run) : RunBatchPattern(run);
  if (summary) BatchEndBanner(Started);
  LastAssembled = run.LastAssembled;
  return summary;
}

void TFrmManager::BatchStartBanner() {
  for (int i = 0; i < 3; ++i) Log->AddBold("");
  Log->AddBold(" =============================================================");
  Log->AddBold("            BATCH JOB STARTED");
  Log->AddBold(" =============================================================");
  Log->AddBold("");
  Log->AddVerb("File type filter: " + S(FilterMask()));
}

void TFrmManager::BatchEndBanner(const QElapsedTimer& Started) {
  Log->AddBold("");
  // An aborted run gets its own banner and no elapsed time.
  if (Aborted) {
    for (int i = 0; i < 3; ++i) Log->AddBold("");
    Log->AddBold(" =========================================================");
    Log->AddBold("         Batch job aborted by user!");
    Log->AddBold(" =========================================================");
    return;
  }
  const qint64 ms = Started.elapsed();
  Log->AddBold(" =========================================================");
  Log->AddBold("            Batch job done!");
  // Seconds and zero-padded milliseconds: 65042 ms gives 65.042, 5007 ms gives 5.007.
  Log->AddBold("              (" + S(QString::number(ms / 1000) + '.' + QStringLiteral("%1").arg(ms % 1000, 3, 10, QChar('0'))) +
               " sec.)");
  Log->AddBold(" =========================================================");
}

// The ruler comes from the caller because the two batch kinds draw rulers of different widths.
void TFrmManager::BatchSummaryHeader(const char* Ruler) {
  Log->AddBold(" ");
  Log->AddBold(" ");
  Log->AddBold(Ruler);
  Log->AddBold("          Batch job summary:        ");
  Log->AddBold(Ruler);
  Log->AddBold(" ");
}

// Runs one job for one set and assembles only when at least two samples loaded. Counting and
// contig collection happen only while FBatch is set, so outside a batch run nothing is recorded.
void TFrmManager::ProcessSet(const TTSL& Files, const std::string& SetProjName, TBatchType BatchType) {
  auto job = std::make_unique<TAsmJob>();
  AsmJobSetup(*job, SetProjName, viContigAsm, BatchType, alAssembly);
  if (FBatch) job->CurrentSet = FBatch->Sets;
  job->Log.AddInfo(" ");
  job->Log.AddInfo(" ");
  job->ShowJobStartHeader();
  if (chkRefer->isChecked()) job->LoadReference(S(edtReference->text()));
  job->LoadSamples(Files);
  bool assembled = false;
  // With fewer than two samples StartAssembly is never called and the set is abandoned.
  if (job->Count() < 2) {
    job->Log.AddError("  Current task has been abandoned. Samples could not be imported.");
    job->Log.AddError(" ");
    job->Log.AddError("    ===============================");
    job->Log.AddError("              TASK ABORTED         ");
    job->Log.AddError("    ===============================");
  } else if (job->StartAssembly(false)) {
    assembled = true;
    const TBrikObjEx& contig = *job->Contig();
    std::string bases = contig.ContigBases();
    // Gap characters are stripped so the collected consensus holds bases only: AC-G.T becomes
    // ACGT.
    std::erase(bases, '-');
    std::erase(bases, '.');
    if (job->VectorDetector) bases = job->VectorDetector->CleanVectors(bases);
    if (FBatch) FBatch->Contigs.Add(contig.FileNameParent(), bases, contig.Comment());
  }
  if (FBatch) {
    FBatch->LastAssembled = assembled;
    // An abandoned set counts as neither assembled nor unassembled, but its invalid samples are
    // still added.
    if (assembled)
      ++FBatch->Assembled;
    else if (job->Count() >= 2)
      ++FBatch->Unassembled;
    FBatch->Invalid += job->InvalidSmples;
  }
}

void TFrmManager::SaveBatchMultiFasta(const std::string& FileName) {
  // Nothing is written when no batch is running or no set assembled; on failure the collector's
  // own log gives the reason.
  if (!FBatch || FBatch->Contigs.Count() == 0) return;
  if (FBatch->Contigs.SaveToFile(FileName))
    Log->AddPath("    MultiFasta file saved as: \r\n   '" + FileName + "'");
  else
    Log->AddError(FBatch->Contigs.Log.Text());
}

// Each subfolder holding at least two files that match the filter becomes one set, with its
// project saved inside that folder. Returns false only when there are no subfolders; an abort
// stops the loop but still reaches the summary, so the end banner reports it.
bool TFrmManager::RunBatchFolders(RBatchRun& Run) {
  BatchStartBanner();
  const std::string master = ProjectPath();
  const TTSL folders = ListSubFolders(master, false);
  if (folders.Empty()) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, "No subfolders found in " + master);
    return false;
  }
  Log->AddPath(" Master folder: " + master);
  Log->AddPath(" Subfolders to process:");
  for (const std::string& f : folders) Log->AddPath("   * " + f);

  const std::string mask = S(FilterMask());
  const int n = folders.Count();
  for (int i = 0; i < n; ++i) {
    const std::string folder = TrailDelimiter(folders[i]);
    const TTSL files = ListFilesOf(folder, mask, true);
    // A folder with fewer than two matching files is listed as left over and not counted in Sets.
    if (files.Count() < 2) {
      Run.Left.Add(folder);
      continue;
    }
    ++Run.Sets;
    // The caption counts skipped folders too, so it can jump from 1 of 5 to 3 of 5.
    MainSetCaption(QStringLiteral("Subfolder %1 of %2").arg(i + 1).arg(n));
    QCoreApplication::processEvents();
    ProcessSet(files, folder + LastFolderName(folder) + ".CorvoProj", baBatchFold);
    if (Aborted) break;
  }

  MainSetCaption(QStringLiteral("Batch assembly done."));
  // n counts every subfolder, skipped ones included.
  setWindowTitle(QStringLiteral("Project Manager - Batch assembly done. Asembled sets: %1 of %2").arg(Run.Assembled).arg(n));
  BatchSummaryHeader("   =====================================================");
  Log->AddInfo("  Total folders: " + std::to_string(n));
  Log->AddInfo("  Assembled contigs: " + std::to_string(Run.Assembled));
  if (Run.Assembled > 0) {
    Log->AddPath("    Individual contig files saved to the corresponding folder.");
    SaveBatchMultiFasta(master + S(edtPrjName->text()) + " - MultiFasta.fasta");
  }
  Log->AddInfo("  Unassembled folders: " + std::to_string(Run.Unassembled));
  if (Run.Invalid > 0) Log->AddInfo("  Invalid samples: " + std::to_string(Run.Invalid));
  if (!Run.Left.Empty()) {
    Log->AddWarn("  The following folders contain less than two samples: ");
    for (const std::string& f : Run.Left) Log->AddInfo("     * " + f);
  }
  if (Run.Unassembled > 0) QueueFailureHints();
  return true;
}

// Groups the Job List files by the fixed part of their names, and each group of two or more
// becomes a set saved in Output. Returns false, without the end banner, when samples are too few,
// when Output cannot be made, or when the user declines a non-empty Output; a decline also sets
// Aborted.
bool TFrmManager::RunBatchPattern(RBatchRun& Run) {
  if (!CheckEnoughSamples()) return false;
  const std::string out = ProjectPath() + "Output/";
  const std::string unpaired = ProjectPath() + "Unpaired/";
  if (!ForceFolderMsg(out)) return false;
  if (!ListFilesOf(out, "*", false).Empty() || !ListSubFolders(out, false).Empty()) {
    const std::string question =
        "The 'OUTPUT' folder already exists and it is not empty.\r\nExisting files may be overwritten. Do you want to "
        "continue?";
    if (!vantor::ConfirmUser(question)) {
      InfoBox("Batch job aborted by user.", "Aborted");
      Log->AddError(question);
      setWindowTitle(QStringLiteral("Job aborted"));
      Aborted = true;
      return false;
    }
  }
  BatchStartBanner();

  QStringList work = JobFiles();
  const int total = static_cast<int>(work.size());
  // Each pass takes the first remaining file and pulls every later file with the same fixed part
  // out of work, so each file lands in exactly one set or in Left. With fixed parts A, B, A, the
  // first pass makes one set of the two A files, and the B file is left alone.
  while (!work.isEmpty()) {
    const QString first = work.takeFirst();
    const std::string fixed = PatternGetFixedPart(S(QFileInfo(first).fileName()));
    TTSL set;
    // i advances only past non-matching files, because takeAt(i) shifts the next file into slot i,
    // which must still be checked.
    for (int i = 0; i < work.size();) {
      if (PatternGetFixedPart(S(QFileInfo(work[i]).fileName())) != fixed) {
        ++i;
        continue;
      }
      // The first file joins only when a partner turns up, and the set is counted then, so the
      // caption shows sets as they are found.
      if (set.Empty()) {
        ++Run.Sets;
        set.Add(S(first));
        MainSetCaption(QStringLiteral("Batch assembly - Discovered sets: %1").arg(Run.Sets));
        QCoreApplication::processEvents();
      }
      set.Add(S(work.takeAt(i)));
    }
    if (set.Empty()) {
      Run.Left.Add(S(first));
      continue;
    }
    // The project name is the fixed part cut to the length set in spnMaxProjName.
    ProcessSet(set, out + S(Q(fixed).left(spnMaxProjName->value())) + ".CorvoProj", baBatchPtrn);
    if (Aborted) break;
  }

  MainSetCaption(QStringLiteral("Batch assembly done."));
  setWindowTitle(QStringLiteral("Project Manager - Batch assembly done.  Total sample sets: %1.  Total contigs: %2")
                     .arg(Run.Sets)
                     .arg(Run.Assembled));
  BatchSummaryHeader(" =========================================================");
  Log->AddInfo("  Total samples: " + std::to_string(total));
  Log->AddInfo("  Total sample sets: " + std::to_string(Run.Sets));
  Log->AddInfo("  Assembled contigs: " + std::to_string(Run.Assembled));
  if (Run.Unassembled > 0) {
    Log->AddInfo("  Unassembled sets: " + std::to_string(Run.Unassembled));
    Log->AddInfo("    Pairs were detected but no contig could be obtained with the current assembly parameters.");
    Log->AddInfo("    The unassembled samples were " + Run.Word + " to 'UnAssembled' folder:");
    Log->AddHint("    You may want to relax the Assembler/Trimming settings and retry.");
  }
  if (Run.Invalid > 0) Log->AddInfo("  Invalid samples: " + std::to_string(Run.Invalid));
  if (!Run.Left.Empty()) {
    Log->AddInfo("  Unpaired samples: " + std::to_string(Run.Left.Count()));
    Log->AddPath("  Unpaired files were " + Run.Word + " to 'UnPaired' folder.");
    Log->AddVerb(" ");
    Log->AddVerb("  No pair was found for the following samples:");
    // Unpaired files are placed only when the user did not choose to leave them and the Unpaired
    // folder exists or could be made; otherwise they are only listed.
    const bool folder = !radDontMove->isChecked() && ForceFolder(unpaired) >= 0;
    for (const std::string& f : Run.Left) {
      Log->AddVerb("     * " + f);
      if (!folder) continue;
      // A failed placement is warned about, and the remaining files are still tried.
      const bool done = radMoveFiles->isChecked() ? MoveFileTo(f, unpaired, true) : CopyFileTo(f, unpaired, true);
      if (!done) Log->AddWarn("  Cannot place " + f + " in " + unpaired);
    }
  }
  if (Run.Assembled > 0) {
    Log->AddPath("    Individual contig files saved to: \r\n   '" + out + "'");
    SaveBatchMultiFasta(out + S(edtPrjName->text()) + " - MultiFasta.fasta");
    if (Run.Unassembled > 0) QueueFailureHints();
  } else {
    vantor::ShowUserMessage(vantor::TMsgKind::mkWarning,
                            "No contigs were made! Make sure you set the 'File pattern' parameters properly.");
    // The pattern tab may be hidden, so it is made visible before it is selected.
    PageControl->setTabVisible(PageControl->indexOf(tabPaternBatch), true);
    PageControl->setCurrentWidget(tabPaternBatch);
  }
  return true;
}
