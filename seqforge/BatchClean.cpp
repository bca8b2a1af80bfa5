/*
 * Turns every Job List file into cleaned FASTA sequences. ReadBatchSeqOptions copies the manager
 * and settings controls into RBatchSeqOptions, and RunBatchSeqProcessing uses those options to
 * configure one importer and one collector. ImportOne then reads each file, trims it, removes
 * vectors and gathers its sequences. At the end, WriteOutput writes either one multi-FASTA file or
 * one file per sequence, and it skips any output path that resolves to a Job List file. Progress
 * and totals go to the manager's log.
 */
#include "BatchClean.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>

#include "FrmManager.h"
#include "FrmSettings.h"
#include "VantorFileListBox.h"
#include "VantorVectorList.h"
#include "ImporterUnivRec.h"
#include "ReadFastaM.h"
#include "Routines.h"
#include "VantorRichLog.h"
#include "VectorProcessing.h"
#include "cIO.h"

namespace seqforge {

namespace {

namespace fs = std::filesystem;

// The path is made absolute, then weakly canonical, so links and dot segments resolve even for
// outputs not yet written. If the last step reports an error, the path comes back unchanged and is
// compared as written.
std::string CanonicalOf(const std::string& Path) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::absolute(fs::path(Path), ec), ec);
  return ec ? Path : p.string();
}

// The canonical paths of the Job List: no output may replace one of them.
std::set<std::string> InputSet(const RBatchSeqOptions& o) {
  std::set<std::string> s;
  for (const std::string& f : o.Files) s.insert(CanonicalOf(f));
  return s;
}

// One FASTA file a sequence. They are written into a scratch folder inside the output folder
// first, then moved next to it one by one, so that none replaces a file of the Job List.
// Returns the number of files placed; -1 when the sequences could not be written.
int SplitOutsideInputs(TMultiFasta& Collector, const RBatchSeqOptions& o, TRichLog& Log) {
  std::string scratch = o.OutputFolder + ".split-XXXXXX";
  // mkdtemp fills in the XXXXXX in the buffer itself and creates the folder; if it fails, nothing
  // is written and -1 is returned.
  if (!::mkdtemp(scratch.data())) return -1;
  scratch = TrailDelimiter(scratch);
  // The collector writes into scratch only for this call; its folder is restored at once.
  Collector.OutputFolder = scratch;
  const bool written = Collector.Split2Fasta();
  Collector.OutputFolder = o.OutputFolder;
  int placed = 0;
  const std::set<std::string> inputs = InputSet(o);
  std::error_code ec;
  std::vector<fs::path> made;
  // Listing stops at the first error; entries not listed are never moved and are removed with the
  // scratch folder.
  for (fs::directory_iterator it(fs::path(scratch), ec), end; !ec && it != end; it.increment(ec))
    made.push_back(it->path());
  // Directory order is unspecified; sorting makes the moves and messages follow file names.
  std::sort(made.begin(), made.end());
  for (const fs::path& f : made) {
    const std::string target = o.OutputFolder + f.filename().string();
    // A skipped file stays in scratch and is deleted with it below.
    if (inputs.count(CanonicalOf(target))) {
      Log.AddError("Not saved, it would replace an input file: " + target);
      continue;
    }
    if (FileMove(f.string(), target)) ++placed;
    else Log.AddError(CannotWriteMessage(target));
  }
  fs::remove_all(fs::path(scratch), ec);
  // A failed split reports -1 even if some files were already placed.
  return written ? placed : -1;
}

void WriteOutput(TMultiFasta& Collector, const RBatchSeqOptions& o, TRichLog& Log) {
  // Multi-FASTA mode writes one file, or nothing at all if its path resolves to a Job List file.
  if (o.MultiFasta) {
    const std::string file = o.OutputFolder + "Output (multiFASTA).FASTA";
    if (InputSet(o).count(CanonicalOf(file))) {
      Log.AddError("Not saved, it would replace an input file: " + file);
      return;
    }
    Collector.SetFileName(file);
    if (Collector.Save()) Log.AddVerb("MultiFASTA files saved to disk.");
    else Log.AddError(CannotWriteMessage(file));
    return;
  }
  const int placed = SplitOutsideInputs(Collector, o, Log);
  if (placed >= 0) Log.AddVerb(std::to_string(placed) + " files saved to disk.");
  else Log.AddError("Cannot save FASTA files to disk.");
}

std::string VectorLine(const std::string& Vectors) {
  return Vectors.empty() ? "    No vectors removed."
                         : "    Vector cleaned using the following recognition sequence: " + Vectors;
}

// One Job List file read, cleaned and collected; the number of sequences collected.
int ImportOne(TUniversalImporter& importer, TMultiFasta& collector, const RBatchSeqOptions& o, const std::string& file,
              TRichLog& log) {
  const int result = importer.ImportSamples(file, false);
  // A file that could not be read says why; one dropped for its size says nothing more.
  if (result == -1) log.Append(importer.Log);
  if (result != 1) return 0;
  log.Append(importer.Log);
  // Vectors are removed before the loop, so GoodBases below already lacks them.
  if (o.RemoveVectors) importer.RemoveVectors();
  int converted = 0;
  // Briks give their good bases after trimming and vector removal, while the records below give
  // their bases as read. Each sequence counts once, so one file can add more than one to the
  // total.
  for (int b = 0; b < importer.Briks(); ++b) {
    TBrikObjEx& brk = *importer.getBrk(b);
    const std::string bases = brk.GoodBases();
    collector.Add(brk.FileNameParent(), bases, BuildFastaComment(o, brk.Comment(), brk.FileNameParent()));
    log.AddInfo("    Total: " + std::to_string(brk.NoOfBases()) + " bases.");
    if (brk.QVExist()) log.AddInfo("    Low quality regions trimmed.");
    log.AddInfo(VectorLine(brk.DetectedVectors()));
    if (brk.NoOfGoodBases() != brk.NoOfBases())
      log.AddInfo("    Bases left after cleaning: " + std::to_string(brk.NoOfGoodBases()));
    ++converted;
  }
  for (int r = 0; r < importer.Records(); ++r) {
    const TFastaRec& rec = importer.GetRecord(r);
    collector.Add(rec.ParentName, rec.Bases, BuildFastaComment(o, rec.Comment, rec.ParentName));
    log.AddInfo("    Total: " + std::to_string(rec.Bases.size()) + " bases.");
    log.AddInfo(VectorLine(rec.DetectedVectors));
    ++converted;
  }
  return converted;
}

}  // namespace

// Without a manager, the options keep an empty file list, which the caller treats as nothing to
// do. MaximImport keeps its default unless the settings window and its spin box exist.
RBatchSeqOptions ReadBatchSeqOptions() {
  RBatchSeqOptions o;
  if (FrmSettings && FrmSettings->spnDropLarge) o.MaximImport = FrmSettings->spnDropLarge->value();
  TFrmManager* m = FrmManager;
  if (!m) return o;  // no Job List: nothing to do
  for (const QString& f : m->JobFiles()) o.Files.push_back(f.toStdString());
  o.InputFolder = m->CurrentFolder().toStdString();
  // An empty project folder box gives no output folder: writing would land wherever the program
  // was started from.
  const std::string project = m->ProjectPath();
  // With the subfolder box ticked, project /p/ writes to /p/Output/; otherwise it writes straight
  // into /p/.
  if (!project.empty()) o.OutputFolder = m->chkSubFolder->isChecked() ? project + "Output/" : project;
  o.WrapAfter = m->spnSplit->value();
  o.UseNameAsComment = m->radFNameComment->isChecked();
  o.Detector = &m->lstVectors->VectorProcessor();
  o.RecomputeQVs = m->chkRecomputeQV->isChecked();
  o.RecallNPeaks = m->chkRecallNs->isChecked();
  o.TrimEnds = m->chkTrimEnds->isChecked();
  o.Trim = m->GetTrimParam();
  o.RemoveVectors = m->chkRemVectors->isChecked();
  o.NameIncrement = m->radIncrement->isChecked();
  o.NameOrigName = m->radOrigName->isChecked();
  o.NameComments = m->radComment->isChecked();
  // CustomName stays empty unless the user-defined option is checked, and the collector then keeps
  // its own name.
  if (m->radUserDefined->isChecked()) o.CustomName = m->edtUserName->text().toStdString();
  o.ExtraSeparator = m->chkExtraSepar->isChecked();
  o.NoComments = m->radNoComments->isChecked();
  o.KeepOrigComments = m->radOrigComment->isChecked();
  o.UseFileName = m->chkUseFileName->isChecked();
  o.MultiFasta = m->radMultiFasta->isChecked();
  return o;
}

// Returns no comment when comments are off. When original comments are not kept, it returns the
// file name without extension, so /d/s1.ab1 gives "> s1". An empty original comment falls back to
// that name only with UseFileName; otherwise the original comment is kept as it is.
std::string BuildFastaComment(const RBatchSeqOptions& Options, const std::string& Comment,
                              const std::string& FileName) {
  if (Options.NoComments) return {};
  if (!Options.KeepOrigComments) return "> " + ExtractNameNoExt(FileName);
  if (IsEmptyComment(Comment)) return Options.UseFileName ? "> " + ExtractNameNoExt(FileName) : std::string();
  return Comment;
}

// Reads the options from the controls again on every call.
std::string BuildFastaComment(const std::string& Comment, const std::string& FileName) {
  return BuildFastaComment(ReadBatchSeqOptions(), Comment, FileName);
}

// Returns early with a message when there is nothing to process, and after logging an error when
// the output folder is empty or cannot be created.
void RunBatchSeqProcessing() {
  const RBatchSeqOptions o = ReadBatchSeqOptions();
  if (o.Files.empty() || !FrmManager || !FrmManager->Log) {
    TitledInfoBox("No samples to process. Please add your samples in Job List.", "Job List is empty");
    return;
  }
  TRichLog& log = *FrmManager->Log;
  // The log is cleared, so it holds only this run.
  log.ClearLog();
  log.AddEmptyRow();
  log.AddMsg("     ======================================");
  log.AddMsg("            BATCH SEQ PROCESSING STARTED   ");
  log.AddMsg(std::string(15, ' ') +
             QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString());
  log.AddMsg("     ======================================");
  log.AddEmptyRow();
  log.AddPath("Input folder:  " + o.InputFolder);
  log.AddPath("Output folder: " + o.OutputFolder);

  // Without a project folder the output would land wherever the program was started from.
  if (o.OutputFolder.empty() || !ForceFolderMsg(o.OutputFolder)) {
    log.AddError("Cannot create output folder: " + o.OutputFolder);
    return;
  }
  log.AddInfo("\r\n\r\n");
  log.AddInfo("PROCESSING...");
  FrmManager->AutoSwitchToLog();

  TMultiFasta collector;
  collector.OutputFolder = o.OutputFolder;
  collector.RowLength = o.WrapAfter;  // the line length the user chose, for the FASTA files too
  collector.Name_UseIncrement = o.NameIncrement;
  collector.Name_UseOrigName = o.NameOrigName;
  collector.Name_UseComments = o.NameComments;
  if (!o.CustomName.empty()) collector.Name_CustomName = o.CustomName;
  collector.ExtraSeparator = o.ExtraSeparator;
  collector.NoComments = o.NoComments;

  // Without a vector list nothing is known to cut.
  TVectorDetector noVectors;
  TUniversalImporter importer;
  importer.WrapAfter = o.WrapAfter;
  importer.UseNameAsComment = o.UseNameAsComment;
  // noVectors lives until this function returns, so it outlasts every use of the importer.
  importer.Vectors.Detector = o.Detector ? o.Detector : &noVectors;
  importer.RecomputeQVs = o.RecomputeQVs;
  importer.RecallNPeaks = o.RecallNPeaks;
  importer.BuildBriks = o.TrimEnds ? btOnlyChroma : btNone;
  importer.EngTrim = o.Trim;
  // The settings window allows 0, which the importer cannot take: at least one sample a file.
  importer.MaximImport = std::max(1, o.MaximImport);

  std::string invalid;
  int converted = 0;
  for (size_t j = 0; j < o.Files.size(); ++j) {
    // Events are processed before each file so an abort request can take effect; abort stops
    // between files, and what was collected is still written.
    QApplication::processEvents();
    if (Aborted) {
      log.AddWarn("\r\n\r\nJob aborted by user.");
      break;
    }
    const std::string& file = o.Files[j];
    log.AddEmptyRow();
    log.AddInfo(" Sample " + std::to_string(j + 1) + ": " + fs::path(file).filename().string());
    // Unsupported files are listed at the end and are not imported.
    if (!IsSupportedFile(file)) {
      invalid += file + "   - NOT PROCESSED. File format not supported." + "\r\n";
      continue;
    }
    try {
      converted += ImportOne(importer, collector, o, file, log);
    } catch (const std::exception& e) {
      // A file the readers could not cope with costs only itself; what was collected stays.
      log.AddError("    " + file + "\r\n    " + e.what());
    }
    // Clear sits outside the try, so it runs after every file, even one that threw.
    importer.Clear();
  }

  // Runs even after an abort, with whatever was collected.
  WriteOutput(collector, o, log);

  log.AddMsg(" ");
  if (!invalid.empty()) log.AddError("\r\nInvalid files: \r\n" + invalid + "\r\n\r\n");
  log.AddInfo(" ");
  log.AddInfo("Total input files: " + std::to_string(o.Files.size()));
  log.AddInfo("Total converted files: " + std::to_string(converted));
  log.AddMsg(" ");
  log.AddMsg(" ");
  log.AddMsg("   ========== BATCH COVERSION DONE ==========\r\n");

  SetStatusText(QStringLiteral("BATCH COVERSION DONE."));
  FrmManager->FileList->ReadFileNames();
  PlayEventSound(3);
  // The log is saved last, so it includes the whole summary.
  FrmManager->LogAutoSaveAs(FrmManager->LogFullName());
}

}  // namespace seqforge
