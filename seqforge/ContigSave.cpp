// The contig window's saves, exports and copies, and the dialogs they use.
#include "ContigSave.h"

#include <QFileDialog>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "ChromaDebug.h"
#include "ChromaSupport.h"
#include "ContigGridEdit.h"
#include "FrmGrid.h"
#include "ContigLinks.h"
#include "CorvoAccess.h"
#include "ToolWindows.h"
#include "Routines.h"
#include "VantorWinUtils.h"
#include "ViewerMode.h"
#include "AtomicFile.h"
#include "cIO.h"
#include "cIOFolderDialog.h"

namespace seqforge {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The shared dialogs keep what the last command set: everything is set anew.
void SetUp(QFileDialog& Dlg, const RFileAsk& Ask) {
  Dlg.setWindowTitle(Q(Ask.Title));
  const QStringList filters = DialogFilters(Q(Ask.Filter));
  Dlg.setNameFilters(filters);
  // FilterIndex counts from 1, so with three filters an index of 2 selects filters[1]; 0 or a
  // value past the list leaves the dialog's own choice.
  if (Ask.FilterIndex >= 1 && Ask.FilterIndex <= filters.size()) Dlg.selectNameFilter(filters[Ask.FilterIndex - 1]);
  std::string ext = Ask.DefaultExt;
  // The dialog wants the suffix without its dot: '.CorvoProj' becomes 'CorvoProj', while 'FASTA'
  // stays as it is.
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  Dlg.setDefaultSuffix(Q(ext));
  std::string folder = Ask.Folder;
  // With no folder given, a proposed name that holds a path supplies its own folder; a folder that
  // does not exist is not set, and the dialog stays where it was.
  if (folder.empty() && Ask.FileName.find('/') != std::string::npos) folder = ExtractFolder(Ask.FileName);
  if (!folder.empty() && FolderExists(folder)) Dlg.setDirectory(Q(folder));
  const size_t p = Ask.FileName.find_last_of('/');
  // Only the last path part goes into the name box, so 'a/b/Run.txt' shows as 'Run.txt'.
  Dlg.selectFile(Q(p == std::string::npos ? Ask.FileName : Ask.FileName.substr(p + 1)));
}

bool Run(QFileDialog& Dlg, RFileAsk& Ask) {
  // A cancel, or an accept with no file, leaves Ask untouched and returns false.
  if (Dlg.exec() != QDialog::Accepted || Dlg.selectedFiles().isEmpty()) return false;
  Ask.FileName = Dlg.selectedFiles().first().toStdString();
  // A dialog that hides the filters' patterns names the chosen one without them.
  const QString chosen = Dlg.selectedNameFilter();
  const QStringList filters = Dlg.nameFilters();
  int i = filters.indexOf(chosen);
  // Runs only when the exact lookup failed, and takes the filter whose text starts with the chosen
  // label followed by ' ('.
  for (int k = 0; i < 0 && k < filters.size(); ++k)
    if (filters[k].startsWith(chosen + QStringLiteral(" ("))) i = k;
  // The index goes back counting from 1, and 1 is reported when no filter matches, so callers that
  // index a table with it stay inside it.
  Ask.FilterIndex = i < 0 ? 1 : i + 1;
  return true;
}

}  // namespace

// Uses the main window's shared save dialog, switched to save mode and to names that need not
// exist yet; Ask holds the chosen file and filter only when the call returns true.
bool AskSaveFile(RFileAsk& Ask) {
  QFileDialog& dlg = *access::MainSaveDialog();
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  SetUp(dlg, Ask);
  return Run(dlg, Ask);
}

// The open counterpart: the same shared-dialog steps, but only existing files are accepted.
bool AskOpenFile(RFileAsk& Ask) {
  QFileDialog& dlg = *access::MainOpenDialog();
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  SetUp(dlg, Ask);
  return Run(dlg, Ask);
}

bool AskFolder(QWidget* Parent, const std::string& Title, std::string& Folder) {
  QString folder = Q(Folder);
  // Folder changes only when the user confirms; on cancel it keeps what the caller passed.
  const bool ok = SelectAFolder(Q(Title), folder, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog, Parent);
  if (ok) Folder = folder.toStdString();
  return ok;
}

std::string ChangeFileExt(const std::string& Path, const std::string& Ext) {
  const size_t slash = Path.find_last_of('/');
  const size_t dot = Path.find_last_of('.');
  // A dot before the last slash belongs to a folder, so Ext is appended: 'a.b/c' with '.bmp' gives
  // 'a.b/c.bmp', while 'x/s.ab1' gives 'x/s.bmp'. Ext must carry its own dot.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Path + Ext;
  return Path.substr(0, dot) + Ext;
}

}  // namespace seqforge

using seqforge::ShowGridBox;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string NameOnly(const std::string& Path) {
  const size_t p = Path.find_last_of('/');
  return p == std::string::npos ? Path : Path.substr(p + 1);
}

// Empty names never match. Because equivalent needs both paths to exist, a path not yet on disk is
// compared by its resolved form instead.
bool SameFile(const std::string& A, const std::string& B) {
  if (A.empty() || B.empty()) return false;
  std::error_code ec;
  if (std::filesystem::equivalent(A, B, ec)) return true;
  return std::filesystem::weakly_canonical(A, ec) == std::filesystem::weakly_canonical(B, ec);
}

// The box after a failed project save: what the job holds that would not open again (the save
// refuses it), else the target's own trouble.
std::string ProjectNotSaved(const TAsmJob& Job, const std::string& Target) {
  // Unreadable names what in the job would fail to load; when it names nothing, the message is
  // about writing to Target instead.
  const std::string why = Job.Unreadable();
  return "Cannot save the project.\r\n" +
         (why.empty() ? CannotWriteMessage(Target) : "It would not open again: " + why + ".");
}

}  // namespace

// ---------------------------------------------------------------- guards and state

bool TFrmGrid::IsSampleFile(const std::string& FileName) const {
  const TAsmJob* job = AsmJob();
  if (!job) return false;
  // Each input line's source file is compared with SameFile, so a sample reached through another
  // spelling of its path is caught too.
  for (int l = 0; l < job->InputLines(); ++l)
    if (SameFile(FileName, job->getBrk(l)->FileNameParent())) return true;
  return false;
}

bool TFrmGrid::RefuseSampleFile(const std::string& FileName) const {
  if (!IsSampleFile(FileName)) return false;
  // The box is shown here, so a caller that gets true only has to return.
  ShowGridBox(1, "Not written: " + FileName + " is a sample of this project and would be replaced.");
  return true;
}

uint64_t TFrmGrid::Fingerprint() const {
  const TAsmJob* job = AsmJob();
  if (!job) return 0;
  // Each value goes in one byte at a time, lowest byte first, as an xor followed by a multiply; a
  // window with no job hashes to 0.
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (i * 8)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  mix(static_cast<uint64_t>(job->Count()));
  mix(static_cast<uint64_t>(job->RulerOffset()));
  mix(static_cast<uint64_t>(job->EditCounter()));
  // Each edit packs its edit base, original base and mismatch flag into separate byte positions of
  // one value.
  for (const REdit& e : job->EditMx) mix(static_cast<uint64_t>(e.EdtBase) << 16 | static_cast<uint8_t>(e.OrigBase) << 8 | e.Mismatch);
  for (int l = 0; l < job->Count(); ++l) {
    const TBrikObjEx& b = *job->getBrk(l);
    // The source file name goes in one character at a time, so renaming a sample's file changes
    // the print.
    for (char c : b.FileNameParent()) mix(static_cast<uint8_t>(c));
    mix(static_cast<uint64_t>(b.AsmOffset()));
    mix(static_cast<uint64_t>(b.NoOfBases()));
    mix(static_cast<uint64_t>(b.Reversed()));
    mix(static_cast<uint64_t>(b.GoodQVStart()) << 32 | static_cast<uint32_t>(b.LastGoodBase()));
    // Cells are read from 1 to NoOfBases; base, mismatch status, trimmed and bookmark flags and
    // the edit pointer share one value, so a change to any of them changes the hash.
    for (int i = 1; i <= b.NoOfBases(); ++i) {
      const RCell c = b.Cell(i);
      mix(static_cast<uint64_t>(static_cast<uint8_t>(c.Base)) | static_cast<uint64_t>(c.MismStatus) << 8 |
          static_cast<uint64_t>(c.Trimmed) << 16 | static_cast<uint64_t>(c.Bookmark) << 17 |
          static_cast<uint64_t>(static_cast<uint32_t>(c.EditPtr)) << 24);
    }
  }
  return h;
}

// Modified compares against the print taken here, so this must follow every successful save, or
// the window keeps reporting edits.
void TFrmGrid::MarkSaved() { FSavedPrint = Fingerprint(); }

// Recomputes the whole hash on every call, so its cost grows with the number of cells.
bool TFrmGrid::Modified() const { return AsmJob() && Fingerprint() != FSavedPrint; }

bool TFrmGrid::SaveProject() {
  TAsmJob* job = AsmJob();
  if (!job) return false;
  // A project file that is also one of its own samples is refused before Save runs.
  if (RefuseSampleFile(job->ProjName)) return false;
  // After a failure the old print stays, and the window still counts as modified.
  if (!job->Save()) {
    ShowGridBox(2, ProjectNotSaved(*job, job->ProjName));
    return false;
  }
  MarkSaved();
  return true;
}

namespace seqforge {

// Builds the Nth candidate: N of 1 is the name itself, and N of 3 puts ' (3)' between stem and
// extension, as in 'Run (3).CorvoProj'.
std::string NumberedName(const std::string& Path, int N) {
  constexpr size_t kNameMax = 255;  // bytes of one file name
  const std::string folder = ExtractFolder(Path), name = NameOnly(Path);
  std::string stem = ExtractNameNoExt(name);
  const std::string ext = name.substr(stem.size()), suffix = N == 1 ? std::string() : " (" + std::to_string(N) + ")";
  // The stem is cut only when the whole name passes the limit and suffix plus extension leave
  // room; keep then starts at 255 minus their length, so in this branch suffix and extension
  // always survive.
  if (stem.size() + suffix.size() + ext.size() > kNameMax && suffix.size() + ext.size() < kNameMax) {
    // Whole letters go: a cut inside a UTF-8 sequence would leave a name no one can read.
    size_t keep = kNameMax - suffix.size() - ext.size();
    while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) --keep;
    // keep has stepped back over continuation bytes (10xxxxxx), so the cut falls just before the
    // first byte of a character.
    stem.resize(keep);
  }
  return folder + stem + suffix + ext;
}

TFreeWrite WriteUnderFreeName(const std::string& Path, const std::function<bool(const std::string&)>& Write,
                              std::string& Written) {
  Written.clear();
  // The whole file is written to a temporary name of its own first, so a name claimed below
  // never shows a half-written file.
  std::string tmp;
  // The temporary file is made beside Path, so the later move stays within one folder; only its
  // name is needed, and the descriptor is closed before Write opens the file by name.
  const int fd = vantor::CreateTempBeside(AT_FDCWD, Path, "part", 0666, tmp);
  if (fd < 0) return TFreeWrite::fwFailed;
  ::close(fd);
  // A failed write removes the temporary file and touches no candidate name.
  if (!Write(tmp)) {
    ::unlink(tmp.c_str());
    return TFreeWrite::fwFailed;
  }
  // Each name is claimed by a move that never replaces, however the name got taken: another
  // program ending at the same moment may be saving a project of the same name.
  for (int n = 1; n <= kLastFreeNumber; ++n) {
    const std::string candidate = NumberedName(Path, n);
    if (FileMove(tmp, candidate, false)) {
      Written = candidate;
      return TFreeWrite::fwWritten;
    }
    // When the move fails, lstat says why: if the candidate exists the next number is tried; if it
    // does not, the move failed for another reason that more numbers would not cure, so the run
    // stops.
    struct stat st {};
    if (::lstat(candidate.c_str(), &st) != 0) {
      ::unlink(tmp.c_str());
      return TFreeWrite::fwFailed;
    }
  }
  ::unlink(tmp.c_str());
  // Every name from 1 to kLastFreeNumber is taken; the temporary file is removed and nothing is
  // written.
  return TFreeWrite::fwNoFreeName;
}

}  // namespace seqforge

// Runs when the session ends and nobody can answer a box: the project's own file is tried first,
// then a numbered copy in the application's recovery folder, and the outcome goes to stderr and
// the manager's log.
bool TFrmGrid::SaveAtSessionEnd() {
  TAsmJob* job = AsmJob();
  if (!job) return false;
  const std::string target = job->ProjName;
  // Checked first: the save's own check would put up a box that nobody answers.
  if (!target.empty() && !IsSampleFile(target) && CanWriteTo(target) && job->Save()) {
    MarkSaved();
    return true;
  }
  const std::string folder = AppDataFolder() + "Recovered projects/";
  std::error_code ec;
  // Errors from create_directories land in ec and are not checked; only the write below reports
  // trouble.
  std::filesystem::create_directories(folder, ec);
  // A project without a file name is recovered as Project.CorvoProj.
  const std::string name = NameOnly(target).empty() ? std::string("Project.CorvoProj") : NameOnly(target);
  std::string recovery;
  const seqforge::TFreeWrite result = seqforge::WriteUnderFreeName(
      folder + name, [job](const std::string& File) { return CanWriteTo(File) && job->SaveToFile(File); }, recovery);
  const std::string head =
      target.empty() ? "Cannot save the project: it has no file name" : "Cannot save the project to " + target;
  std::string text;
  switch (result) {
    case seqforge::TFreeWrite::fwWritten:
      text = head + ". Its edits were saved to " + recovery + " instead.";
      break;
    case seqforge::TFreeWrite::fwNoFreeName:
      // The message names the last candidate by building it with NumberedName, so its number
      // always matches the limit the loop used.
      text = head + ". " + name + " and every numbered name after it up to " +
             NameOnly(seqforge::NumberedName(name, seqforge::kLastFreeNumber)) + " are taken in " +
             folder + ". Its edits are lost.";
      break;
    case seqforge::TFreeWrite::fwFailed:
      text = head + (target.empty() ? ", and nothing can be written to " : ", nor to ") + folder + ". Its edits are lost.";
      break;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  seqforge::LogToManager(Q(text), 0x0000FF);
  // True means the edits are on disk, though possibly under the recovery folder rather than
  // ProjName.
  return result == seqforge::TFreeWrite::fwWritten;
}

// ---------------------------------------------------------------- contig

std::string TFrmGrid::AskJobTarget(const char* Title, const char* Filter, const char* DefaultExt,
                                   const std::string& Proposed) {
  seqforge::RFileAsk ask;
  ask.Title = Title;
  ask.Filter = Filter;
  ask.DefaultExt = DefaultExt;
  ask.FileName = Proposed;
  // The dialog opens in the job's output folder; a chosen name that is one of the samples counts
  // as a cancel, and its box has already been shown.
  ask.Folder = AsmJob()->OutputFolder();
  if (!seqforge::AskSaveFile(ask) || RefuseSampleFile(ask.FileName)) return {};
  return ask.FileName;
}

// Returns false with no box when there is no contig; the box and the mutation log page appear only
// when the job's mode forbids saving a contig.
bool TFrmGrid::ContigAllowed() {
  TAsmJob* job = AsmJob();
  if (!job || !job->ContigExists()) return false;
  if (job->AllowSaveContig()) return true;
  ShowGridBox(1, "No contig is created in this mutation mode.");
  seqforge::ManagerShowMutationLog();
  return false;
}

void TFrmGrid::SaveContigCmd() {
  if (!ContigAllowed()) return;
  // The job has already said why (its box and log); the status must not say otherwise.
  if (!AsmJob()->SaveContig(false)) {
    seqforge::SetStatusText(QStringLiteral("Contig NOT saved"));
    return;
  }
  seqforge::SetStatusText(QStringLiteral("Contig saved"));
  seqforge::AddTutorialMsg(
      QStringLiteral("You don't have to manually save the contig. The program will automatically do it for you."));
  seqforge::ManagerRefreshFileList();
}

bool TFrmGrid::SaveContigDialog() {
  TAsmJob* job = AsmJob();
  if (!job || !job->ContigExists()) return false;
  const std::string name = AskJobTarget("Save contig as...", seqforge::kFilterFasta, "FASTA", job->ContigName());
  // Both a cancelled dialog and a failed save return false.
  return !name.empty() && job->SaveContigAs(name);
}

void TFrmGrid::SaveContigAsCmd() {
  if (!ContigAllowed()) return;
  SaveContigDialog();
  // The caption and the file list are refreshed even after a cancel.
  GenerateWndCaption();
  seqforge::ManagerRefreshFileList();
}

void TFrmGrid::SaveContigRCCmd() {
  if (ContigAllowed()) AsmJob()->SaveContig(true);
}

void TFrmGrid::ViewContigCmd() {
  if (!ContigAllowed()) return;
  const std::string file = AsmJob()->Contig()->FileNameParent();
  if (FileExistsMsg(file))
    seqforge::OpenFileInViewerMode(file);
  else
    ShowGridBox(0, "Please make sure a contig was created and saved to disk.", "Caanot locate file");
  // These tutorial messages are added whether or not the contig file was found.
  seqforge::AddTutorialMsg(QStringLiteral("The contig was already saved to disk."));
  seqforge::AddTutorialMsg(QStringLiteral("Detected vectors/primers were automatically removed from contig."));
  seqforge::AddTutorialMsg(QStringLiteral("To add your own vectors check the 'View -> Vector cleaning setup' menu."));
}

void TFrmGrid::ViewContigRCCmd() {
  TAsmJob* job = AsmJob();
  if (!job || !job->ContigExists()) return;
  // The contig goes to the clipboard as well as to the reverse-complement tool.
  Grid->CopyContigToClipboard();
  seqforge::ShowReverseComplementOf(job->Contig()->ContigBases());
}

void TFrmGrid::FinishCmd() {
  TAsmJob* job = AsmJob();
  if (!job) return;
  // In the mutation modes that make no contig the write is tried and finds nothing to write.
  const bool contigSaved = !job->ContigExists() || job->SaveContig(false) || !job->AllowSaveContig();
  // The window closes only when contig and project are on disk: closing must not lose the edits.
  // The project is still written after a failed contig, so the edits are kept either way.
  const bool projectSaved = SaveProject();
  // contigSaved holds when there is no contig, when SaveContig succeeds, or when the mode allows
  // no contig, and SaveContig runs only if a contig exists. When both saves fail, the status names
  // the contig.
  if (!contigSaved || !projectSaved) {
    seqforge::SetStatusText(contigSaved ? QStringLiteral("Project NOT saved") : QStringLiteral("Contig NOT saved"));
    return;
  }
  seqforge::ManagerShowProjectBuilder();
  seqforge::AddTutorialMsg(
      QStringLiteral("You just saved the contig and closed the current window. Now you can start another contig."));
  seqforge::SetStatusText(QStringLiteral("Contig and project saved to disk."));
  CloseWindow();
}

// ---------------------------------------------------------------- project

void TFrmGrid::SaveProjectCmd() {
  TAsmJob* job = AsmJob();
  if (!job) return;
  // The status changes only on success; SaveProject has already shown any failure box, while the
  // tutorial messages are added either way.
  if (SaveProject())
    seqforge::SetStatusText(Q("Project saved as: " + ShortenFileName(job->ProjName, 109)));
  for (const char* line :
       {"When the assembly is done, the program automatically saves the contig and project.",
        "You need to manually save it only if you edit it.",
        "All samples (including the reference) are stored inside the project. Next time you open the project, all "
        "files will be there...",
        "...The project also contains custom settings, user edits, the contig, etc."})
    seqforge::AddTutorialMsg(QString::fromLatin1(line));
  seqforge::ManagerRefreshFileList();
}

void TFrmGrid::SaveProjectAsCmd() {
  TAsmJob* job = AsmJob();
  if (!job) return;
  // Only the current file name is proposed, so the dialog opens in the output folder that
  // AskJobTarget sets.
  const std::string name = AskJobTarget("Save project as...", seqforge::kFilterProject, ".CorvoProj", NameOnly(job->ProjName));
  if (!name.empty()) {
    if (job->SaveToFile(name))
      MarkSaved();
    else
      ShowGridBox(2, ProjectNotSaved(*job, name));
  }
  seqforge::ManagerRefreshFileList();
}

// ---------------------------------------------------------------- exports of the whole job

void TFrmGrid::ExportAlignmentCmd() {
  TAsmJob* job = AsmJob();
  if (!job) return;
  const std::string name = AskJobTarget("Export alignment", seqforge::kFilterText, "TXT",
                                        "Alignment of " + seqforge::ManagerProjectOnlyName(*job));
  if (!name.empty()) Grid->ExportAlignment(name);
  seqforge::ManagerRefreshFileList();
}

void TFrmGrid::ExportMultiFastaCmd() {
  TAsmJob* job = AsmJob();
  if (!job) return;
  const std::string name = AskJobTarget("Export all samples", seqforge::kFilterFasta, "FASTA",
                                        "Samples of " + seqforge::ManagerProjectOnlyName(*job));
  if (!name.empty()) Grid->ExportAllAsMultiFasta(name);
  seqforge::ManagerRefreshFileList();
}

void TFrmGrid::ExportBackCmd() {
  TAsmJob* job = AsmJob();
  if (!job) return;
  std::string folder = job->OutputFolder();
  if (seqforge::AskFolder(this, "Export input samples to...", folder)) {
    // Samples go into an 'Exported' subfolder of the chosen folder; nothing is exported when
    // ForceFolderMsg reports that it cannot make it.
    const std::string target = TrailDelimiter(folder) + "Exported";
    if (ForceFolderMsg(target)) Grid->ExportAll(target);
  }
  seqforge::ManagerRefreshFileList();
}

// ---------------------------------------------------------------- the active sample

void TFrmGrid::SampleSaveCmd() {
  TBrikObjEx* b = ActiveSample("SampleSave");
  if (b->IsContig) {
    SaveContigCmd();
    return;
  }
  // A sample is written back over its own source only when that file's folder still exists; with
  // no source, or a missing folder, the Save As dialog takes over.
  const std::string folder = b->FileNameParent().empty() ? std::string() : ExtractFolder(b->FileNameParent());
  if (!folder.empty() && FolderExists(folder)) {
    int left = 0;
    b->ExportBack(true, left);
  } else {
    SampleSaveAsCmd();
  }
  // This status is set on both paths, including a cancelled Save As.
  seqforge::SetStatusText(QStringLiteral("Sample saved"));
}

void TFrmGrid::SampleSaveAsCmd() {
  TBrikObjEx* b = ActiveSample("SampleSaveAs");
  seqforge::RFileAsk ask;
  ask.Title = "Save selected sample as...";
  // Samples with a chromatogram are offered the filter list that includes SCF; the chosen filter,
  // not the typed extension, decides the format.
  ask.Filter = b->HasChroma() ? seqforge::kFilterSampleChroma : seqforge::kFilterSamplePlain;
  ask.DefaultExt = "FASTA";
  ask.FileName = b->ScreenName();
  if (!b->FileNameParent().empty()) ask.Folder = ExtractFolder(b->FileNameParent());
  if (seqforge::AskSaveFile(ask)) {
    static const char* const kExt[] = {".FASTA", ".SEQ", ".SCF"};
    // FilterIndex is clamped to 1..3 before it indexes kExt, so an out-of-range index takes the
    // nearest entry; filter 2 turns 'x.txt' into 'x.SEQ'.
    const int i = std::clamp(ask.FilterIndex, 1, 3) - 1;
    ExportSelectedAs(seqforge::ChangeFileExt(ask.FileName, kExt[i]));
  }
  seqforge::ManagerRefreshFileList();
}

bool TFrmGrid::ExportSelectedAs(const std::string& FileName) {
  TBrikObjEx* b = Grid->ActiveBrk();
  // With no active sample the exception goes to the caller and nothing is written.
  if (!b) throw std::runtime_error("Please select a sample first!");
  if (RefuseSampleFile(FileName)) return false;
  int left = 0;
  // Text sequence formats go through ExportAsSecv; of the other names only SCF reaches ExportAs,
  // and every other name is refused.
  if (IsTextSequence(FileName)) {
    if (!b->ExportAsSecv(FileName, true, left)) {
      ShowGridBox(1, "Cannot save the file.");
      return false;
    }
    seqforge::SetStatusText(Q("Sample saved as " + FileName));
    seqforge::PlayEventSound(3);
    return true;
  }
  if (!IsSCF(FileName)) {
    ShowGridBox(1, "Unsupported format!");
    return false;
  }
  if (!b->ExportAs(FileName, true, left)) {
    ShowGridBox(1, "Cannot save the file.");
    return false;
  }
  seqforge::SetStatusText(Q("Sample '" + b->ShortName() + "' was saved as " + FileName));
  seqforge::PlayEventSound(3);
  return true;
}

void TFrmGrid::CopySequenceCmd() {
  TBrikObjEx* b = ActiveSample("CopySequence");
  if (b->IsContig)
    Grid->CopyContigToClipboard();
  else
    vantor::ClipboardSetText(Q(b->Bases()), 10);
}

void TFrmGrid::CopyChromaAllCmd() {
  if (TChromaDisplay* v = ActiveViewer()) v->CopyAllToClipBoard();
}

void TFrmGrid::DebugToBmpCmd() {
  TChromaDisplay* v = ActiveViewer();
  // Only a sample imported from a file, with a source name, can be debugged; anything else returns
  // without a message.
  auto* b = v ? dynamic_cast<TBrikImport*>(v->Brk()) : nullptr;
  if (!b || b->FileNameParent().empty()) return;
  const std::string bmp = seqforge::ChangeFileExt(b->FileNameParent(), ".bmp");
  const std::string txt = seqforge::ChangeFileExt(b->FileNameParent(), ".Debug.TXT");
  // The text file is written even when the picture fails; the status names the picture if it was
  // written, otherwise the text file.
  const bool picture = SaveChromaDebugPicture(*b, bmp, true, 4, 5);
  const bool text = b->DebugToTxt(txt);
  if (picture) seqforge::SetStatusText(Q("Chromatogram debugged as: " + bmp));
  else if (text) seqforge::SetStatusText(Q("Chromatogram debugged as: " + txt));
  else seqforge::SetStatusText(QStringLiteral("The debug files cannot be written next to the sample."));
}
