/*
 * Compares the FASTA files of the input folder by the bases of each file's first sequence. It then
 * copies or moves the first file of each identical group into the output folder and leaves the
 * duplicates where they are. btnDereplicateClick calls Run, which checks the folders, fills an
 * n-by-n equality table, sorts the files and saves the report beside the inputs. FRunning, changed
 * only through SetBusy, stops a second run and turns Close and closing into Cancel while Run lets
 * events through. Cancel reaches the comparison loop through the shared Aborted flag.
 */
#include "FrmDereplicator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <exception>
#include <filesystem>
#include <vector>

#include "MakerPages.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "CorvoAccess.h"
#include "ToolWindows.h"
#include "VantorWinUtils.h"
#include "ReadFastaM.h"
#include "Routines.h"
#include "ToolsGlue.h"
#include "VantorRichLog.h"
#include "VantorTPU.h"
#include "cINIFile.h"
#include "cIO.h"
#include "cIOFolderDialog.h"

namespace {

namespace glue = seqforge::toolsglue;

// Used for both the window bounds and the option values, so both are stored in one section.
constexpr const char* kSection = "Dereplicator";
// Caption|masks pairs for the filter combo; FilterMask reads back the masks of the selected pair
// through currentData.
constexpr const char* kFilter =
    "FASTA files|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta|SEQ files|*.seq|TXT file|*.TXT";
constexpr const char* kReportName = "Sequence grouping.rtf";
// Appended to the input to suggest an output folder inside it. OutputHoldsInput allows this, since
// there the input does not start with the output.
constexpr const char* kUniqueFolder = "Unique files/";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Empty unless SetOutputAsker installs an answerer; while empty, AskOutputFolder shows the real
// question box.
TFrmDereplic::TOutputAsker GAsker;

TFrmDereplic::TOutputAnswer AskOutputFolder(const std::string& Question) {
  if (GAsker) return GAsker(Question);
  QMessageBox box(QMessageBox::Question, Q(AppExeName()), Q(Question),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort, QApplication::activeWindow());
  // Plain text, so a folder name is shown as written and never read as markup.
  box.setTextFormat(Qt::PlainText);
  switch (box.exec()) {
    case QMessageBox::Yes: return TFrmDereplic::oaYes;
    case QMessageBox::No: return TFrmDereplic::oaNo;
    // Any other result, closing the box included, ends the run as Abort does.
    default: return TFrmDereplic::oaAbort;
  }
}

void ErrorBox(const std::string& Text) { vantor::ShowUserMessage(vantor::TMsgKind::mkError, Text); }

// A folder that cannot be opened sets ec and leaves the iterator at its end, so it counts as
// empty. Run asks this only after the output folder exists.
bool FolderIsEmpty(const std::string& Folder) {
  std::error_code ec;
  return std::filesystem::directory_iterator(std::filesystem::path(Folder), ec) == std::filesystem::directory_iterator();
}

// True when Output is Input or holds it: emptying it, or sorting into it, would touch the inputs.
bool OutputHoldsInput(const std::string& Input, const std::string& Output) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // weakly_canonical resolves '..' for the parts that exist, so '/data/seq/../seq' and '/data/seq'
  // compare equal.
  const fs::path in = fs::weakly_canonical(fs::absolute(fs::path(Input), ec), ec);
  const fs::path out = fs::weakly_canonical(fs::absolute(fs::path(Output), ec), ec);
  // If a path cannot be resolved, the check answers false and Run goes on.
  if (ec) return false;
  // The trailing delimiter keeps a sibling prefix from matching. Output '/data/se/' is not a
  // prefix of input '/data/seq/', while '/data/' is.
  const std::string i = TrailDelimiter(in.string()), o = TrailDelimiter(out.string());
  // Only an input that starts with the output counts. An output inside the input, such as
  // '/data/seq/Unique files/', gives false.
  return i.compare(0, o.size(), o) == 0;
}

// The bases of a file's first sequence as they stand in the file: the plain FASTA reader
// upper-cases them, but letter case is part of what makes two sequences identical here.
bool ReadBases(const std::string& File, std::string& Bases, std::string& Why) {
  TMultiFasta seq;
  if (!seq.LoadFromFile(File, true)) {
    // On failure, the loader's errors become the reason Run prints after the file name.
    Why = seq.Log.GetErrors();
    return false;
  }
  // Only the first sequence counts: two multi-sequence files that start with the same sequence
  // compare as identical.
  Bases = seq.getFasta(0)->Bases();
  return true;
}

using seqforge::Guarded;
using seqforge::WriteToolBounds;
namespace access = seqforge::access;

QPushButton* Button(const char* Name, const char* Caption, QWidget* Parent) {
  return glue::NewButton(Name, Caption, Parent);
}

}  // namespace

// One answerer serves every dereplicator window; an empty function brings the box back.
void TFrmDereplic::SetOutputAsker(TOutputAsker Asker) { GAsker = std::move(Asker); }

TFrmDereplic::TFrmDereplic(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FrmDereplic"));
  setWindowTitle(QStringLiteral("Sequence dereplicator"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(600, 350);
  seqforge::KeepToolBounds(this, {.Section = kSection, .Default = QRect(40, 40, 800, 650), .FitToMain = true});

  auto* lay = new QVBoxLayout(this);
  auto* paths = new QGridLayout;
  lay->addLayout(paths);
  // Builds one label, edit and Browse row and hands the created widgets back through the reference
  // arguments.
  const auto pathRow = [&](int Row, const char* Caption, const char* EditName, const char* ButtonName,
                           QLineEdit*& Edit, QPushButton*& Browse) {
    paths->addWidget(new QLabel(QString::fromLatin1(Caption), this), Row, 0);
    Edit = new QLineEdit(this);
    Edit->setObjectName(QString::fromLatin1(EditName));
    paths->addWidget(Edit, Row, 1);
    Browse = Button(ButtonName, "Browse", this);
    paths->addWidget(Browse, Row, 2);
  };
  pathRow(0, "Input folder:", "edtPathIpn", "btnBrowseIn", edtPathIpn, btnBrowseIn);
  pathRow(1, "Output folder:", "edtPathOut", "btnBrowseOut", edtPathOut, btnBrowseOut);

  auto* opts = new QHBoxLayout;
  lay->addLayout(opts);
  fltExtensions = new QComboBox(this);
  fltExtensions->setObjectName(QStringLiteral("fltExtensions"));
  fltExtensions->setToolTip(QStringLiteral("Process only files of this type"));
  glue::FillFilterCombo(fltExtensions, kFilter);
  opts->addWidget(fltExtensions);
  auto* grp = new QGroupBox(QStringLiteral("If duplicate files are found:"), this);
  grp->setObjectName(QStringLiteral("grpDuplicates"));
  auto* grpLay = new QVBoxLayout(grp);
  radCopy = new QRadioButton(QStringLiteral("Copy unique files"), grp);
  radCopy->setObjectName(QStringLiteral("radCopy"));
  radCopy->setChecked(true);
  radMove = new QRadioButton(QStringLiteral("Move unique files"), grp);
  radMove->setObjectName(QStringLiteral("radMove"));
  grpLay->addWidget(radCopy);
  grpLay->addWidget(radMove);
  opts->addWidget(grp, 1);

  pnlReport = new QWidget(this);
  pnlReport->setObjectName(QStringLiteral("pnlReport"));
  auto* repLay = new QVBoxLayout(pnlReport);
  repLay->setContentsMargins(0, 0, 0, 0);
  repLay->addWidget(new QLabel(QStringLiteral("Report:"), pnlReport));
  Report = new TRichLog(pnlReport);
  Report->setObjectName(QStringLiteral("Report"));
  repLay->addWidget(Report, 1);
  lay->addWidget(pnlReport, 1);

  lblInfo = new QLabel(
      QStringLiteral("This tool finds identical sequences (100% sequence identity) and sorts (move/copy) the unique "
                     "files to the output folder.\r\nThe dereplication works only with nucleic acid samples."),
      this);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  lblInfo->setWordWrap(true);
  // Lets a click on the info line hide it; see eventFilter.
  lblInfo->installEventFilter(this);
  lay->addWidget(lblInfo);

  auto* btns = new QHBoxLayout;
  lay->addLayout(btns);
  btnHelp = Button("btnHelp", "Help", this);
  btns->addWidget(btnHelp);
  btns->addStretch(1);
  btnDereplicate = Button("btnDereplicate", "Dereplicate", this);
  btnDereplicate->setDefault(true);
  btnCancel = Button("btnCancel", "Cancel", this);
  // SetBusy shows it only while a run lasts.
  btnCancel->hide();
  btnClose = Button("btnClose", "Close", this);
  btns->addWidget(btnDereplicate);
  btns->addWidget(btnCancel);
  btns->addWidget(btnClose);
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Escape works wherever focus is inside this window and acts as Close, which during a run means
  // Cancel.
  esc->setContext(Qt::WidgetWithChildrenShortcut);

  // Every change of the input path rewrites the output path, whether typed or set by code.
  connect(edtPathIpn, &QLineEdit::textChanged, this, [this] { InputChanged(); });
  connect(btnBrowseIn, &QPushButton::clicked, this, [this] { Guarded([this] { btnBrowseInClick(); }); });
  connect(btnBrowseOut, &QPushButton::clicked, this, [this] { Guarded([this] { btnBrowseOutClick(); }); });
  connect(btnDereplicate, &QPushButton::clicked, this, [this] { btnDereplicateClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  connect(esc, &QShortcut::activated, this, [this] { btnCloseClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [] { seqforge::OpenWebPage(seqforge::HelpPage("dereplicator")); });

  LoadSettings();
  // The Project Manager's folder is where the user works: it replaces the stored input, and so
  // the stored output folder too.
  const QString current = FrmManager ? FrmManager->CurrentFolder() : QString();
  // setText fires textChanged, so InputChanged replaces the stored output with the input plus
  // 'Unique files/'. Without a current folder, the stored output stays and the input starts empty.
  if (!current.isEmpty()) edtPathIpn->setText(Q(TrailDelimiter(S(current))));
}

TFrmDereplic::~TFrmDereplic() {
  // closeEvent saves and sets FSaved; this covers a window destroyed without a close event, so
  // settings are written once.
  if (!FSaved) SaveSettings();
}

QString TFrmDereplic::FilterMask() const { return fltExtensions->currentData().toString(); }

void TFrmDereplic::InputChanged() {
  const std::string in = S(edtPathIpn->text());
  // Input '/data/x' gives output '/data/x/Unique files/'; clearing the input clears the output.
  edtPathOut->setText(in.empty() ? QString() : Q(TrailDelimiter(in) + kUniqueFolder));
}

void TFrmDereplic::btnBrowseInClick() {
  QString folder = edtPathIpn->text();
  // The edit changes only when the dialog is confirmed, and that change then resets the output
  // path.
  if (SelectFolderDialog(QStringLiteral("The folder containing your FASTA files"), folder)) edtPathIpn->setText(folder);
}

void TFrmDereplic::btnBrowseOutClick() {
  QString folder = edtPathOut->text();
  if (SelectFolderDialog(QStringLiteral("Where the unique files will be stored"), folder)) edtPathOut->setText(folder);
}

void TFrmDereplic::btnCancelClick() {
  // Run reads this shared flag after each processEvents in the comparison loop; the sorting phase
  // does not check it.
  seqforge::Aborted = true;
  lblInfo->hide();
}

void TFrmDereplic::btnCloseClick() {
  // During a run Close only cancels, and a second Close after the run ends closes the window.
  if (FRunning) {
    btnCancelClick();
    return;
  }
  glue::ShowTasksPanel();
  access::FrameOf(this)->close();
}

void TFrmDereplic::btnDereplicateClick() {
  // A click that arrives through processEvents during a run is ignored.
  if (FRunning) return;
  try {
    Run();
  } catch (const std::exception& e) {
    // Brings back the cursor and buttons after an exception anywhere in Run.
    SetBusy(false);
    ErrorBox(e.what());
  }
}

void TFrmDereplic::SetBusy(bool Busy) {
  // Keeps override-cursor pushes and restores paired, because Qt stacks override cursors.
  if (Busy == FRunning) return;
  FRunning = Busy;
  btnCancel->setVisible(Busy);
  pnlReport->setEnabled(!Busy);
  btnDereplicate->setEnabled(!Busy);
  if (Busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void TFrmDereplic::Run() {
  lblInfo->hide();
  Report->ClearLog();
  // The trailing delimiter changes how the folder is written, not which folder it is: the
  // output folder the user chose stays.
  {
    // Blocking the signal keeps InputChanged from replacing the chosen output when only a
    // delimiter is added.
    const QSignalBlocker block(edtPathIpn);
    if (!edtPathIpn->text().isEmpty()) edtPathIpn->setText(Q(TrailDelimiter(S(edtPathIpn->text()))));
  }
  if (!edtPathOut->text().isEmpty()) edtPathOut->setText(Q(TrailDelimiter(S(edtPathOut->text()))));
  const std::string input = S(edtPathIpn->text());
  const std::string output = S(edtPathOut->text());

  // Every check below returns before SetBusy, so a refused run leaves nothing to undo.
  if (!FolderExistsMsg(input)) return;
  if (output.empty()) {
    ErrorBox("Please choose an output folder.");
    return;
  }
  if (OutputHoldsInput(input, output)) {
    ErrorBox("The output folder cannot be the input folder or a folder that holds it.\r\n" + output);
    return;
  }
  // A missing output folder is created through ForceFolderMsg; a false result ends the run.
  if (!FolderExists(output) && !ForceFolderMsg(output)) return;
  if (!FolderIsEmpty(output)) {
    switch (AskOutputFolder("Output folder is not empty!\r\nDelete all existing files in this folder?")) {
      // Yes deletes the existing contents; No keeps them beside the new files.
      case oaYes: EmptyFolder(output); break;
      case oaNo: break;
      case oaAbort: return;
    }
  }

  const TTSL found = ListFilesOf(input, S(FilterMask()), false);
  const std::vector<std::string> files(found.begin(), found.end());
  const int n = static_cast<int>(files.size());
  // At least two files are needed to form a pair.
  if (n < 2) {
    ErrorBox("The input folder contains less than two " + S(fltExtensions->currentText()) + "!");
    return;
  }

  // Read once, so changing the radio buttons during the run has no effect on it.
  const bool copy = radCopy->isChecked();
  SetBusy(true);
  // Cleared here so a Cancel from an earlier run does not stop this one.
  seqforge::Aborted = false;
  QElapsedTimer started;
  started.start();
  Report->AddEmptyRow();
  Report->AddBold("DEREPLICATION STARTED:");

  // Entry [i * n + j]: files i and j hold the same bases. Files are read again for every pair,
  // so no more than two sequences are in memory at once.
  std::vector<bool> same(static_cast<size_t>(n) * static_cast<size_t>(n), false);
  // Row-major index: with n = 3, at(2, 1) is 2 * 3 + 1 = 7.
  const auto at = [n](int i, int j) { return static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j); };
  // Each file p is compared only with earlier files, and both entries are set, so each unordered
  // pair is tested once. File i is read again for each later p.
  for (int p = 0; p < n; ++p) {
    std::string basesP, why;
    // A file that cannot be read is like no other: two unreadable files are not duplicates.
    const bool readP = ReadBases(files[static_cast<size_t>(p)], basesP, why);
    if (!readP) Report->AddError("Cannot read " + files[static_cast<size_t>(p)] + "  " + why);
    // Keeps the window responsive and lets Cancel and Close clicks be handled between files.
    QApplication::processEvents();
    // A break leaves later rows false. The sorting below still runs, so files not yet compared are
    // each placed as unique.
    if (seqforge::Aborted) break;
    // p counts finished files, so the first update reads '0 of n'.
    lblInfo->setText(QString::number(p) + QStringLiteral(" of ") + QString::number(n));
    if (!readP) continue;
    for (int i = 0; i < p; ++i) {
      std::string basesI;
      const bool equal = ReadBases(files[static_cast<size_t>(i)], basesI, why) && basesI == basesP;
      same[at(p, i)] = equal;
      same[at(i, p)] = equal;
    }
  }

  // Marks files already reported as a copy of an earlier file; they are neither copied nor moved.
  std::vector<bool> duplicate(static_cast<size_t>(n), false);
  for (int p = 0; p < n; ++p) {
    // Only the first file of each group is placed. Example: files A, B, C with A equal to C. p = 0
    // places A and marks C, p = 1 places B, and p = 2 is skipped.
    if (duplicate[static_cast<size_t>(p)]) continue;
    const std::string& file = files[static_cast<size_t>(p)];
    Report->AddEmptyRow();
    Report->AddWarn(file);
    lblInfo->setText((copy ? QStringLiteral("Copying file ") : QStringLiteral("Moving file ")) + QString::number(p + 1) +
                     QStringLiteral(" of ") + QString::number(n));
    const bool placed = copy ? CopyFileTo(file, output, true) : MoveFileTo(file, output, true);
    if (!placed) Report->AddError((copy ? "Cannot copy file to " : "Cannot move file to ") + output);
    // String equality is transitive, so marking every match of the group's first file covers the
    // whole group.
    for (int i = 0; i < n; ++i)
      if (i != p && same[at(p, i)] && !duplicate[static_cast<size_t>(i)]) {
        Report->AddMsg("  -> " + files[static_cast<size_t>(i)] + "\t" + "\t" + " <DUPLICATE>");
        duplicate[static_cast<size_t>(i)] = true;
      }
  }

  Report->AddMsg("\r\n___________________");
  Report->AddEmptyRow();
  // elapsed() is in milliseconds, so 2500 becomes 2.5 seconds.
  const std::string done = "Done in " + Real2Str(1, started.elapsed() / 1000.0) + " sec.";
  lblInfo->setText(Q(done));
  Report->AddMsg(done);

  // The input ends with a delimiter since the start of Run, so the name joins it directly.
  const std::string reportFile = input + kReportName;
  Report->AddPath("Report saved as: " + reportFile);
  Report->SaveAsRtf(reportFile);

  if (FrmManager) FrmManager->actRefresh->trigger();  // its folder list and file list
  seqforge::PlayEventSound(3);
  SetBusy(false);
}

bool TFrmDereplic::eventFilter(QObject* Watched, QEvent* Event) {
  // Any mouse release on the info label hides it; the event still goes on to the base filter.
  if (Watched == lblInfo && Event->type() == QEvent::MouseButtonRelease) lblInfo->hide();
  return QWidget::eventFilter(Watched, Event);
}

void TFrmDereplic::closeEvent(QCloseEvent* Event) {
  // The run reads this window's controls between events: it cannot go while the run lasts.
  if (FRunning) {
    btnCancelClick();
    Event->ignore();
    return;
  }
  SaveSettings();
  // Keeps the destructor from saving a second time.
  FSaved = true;
  Event->accept();
  if (glue::TasksAutoOpen()) glue::ShowTasksPanel();
}

void TFrmDereplic::LoadSettings() {
  try {
    TVantorIniFile ini = TVantorIniFile::CreateR(kSection);
    // Only the output path is stored; the input starts empty or comes from the Project Manager.
    edtPathOut->setText(Q(ini.ReadString("edtPathOut", "")));
    const bool copy = ini.ReadBool("radCopy", true);
    radCopy->setChecked(copy);
    radMove->setChecked(!copy);
    const int filter = ini.ReadInteger("fltExtensions", 0);
    // A stored index out of range, such as 5 with three entries, falls back to the first entry.
    fltExtensions->setCurrentIndex(filter >= 0 && filter < fltExtensions->count() ? filter : 0);
  } catch (const std::exception&) {
  }
}

void TFrmDereplic::SaveSettings() {
  WriteToolBounds(this, kSection);
  glue::WriteToolSettings(kSection, [this](TVantorIniFile& ini) {
    // These keys match the ones LoadSettings reads.
    ini.WriteString("edtPathOut", S(edtPathOut->text()));
    ini.WriteBool("radCopy", radCopy->isChecked());
    ini.WriteInteger("fltExtensions", fltExtensions->currentIndex());
  });
}

TFrmDereplic* seqforge::ShowDereplicator() {
  // WA_DeleteOnClose frees the window when it closes, so the returned pointer is only good until
  // then.
  auto* w = new TFrmDereplic;
  seqforge::access::ShowAsMdiChild(w);
  return w;
}
