/*
 * Converts GenBank files picked in a built-in file browser into FASTA files, one per record. Each
 * file is named from the record fields ticked on the right and written to the 'Converted GBK/'
 * subfolder of the browsed folder. The drive box, path edit and Desktop/My Docs buttons all move
 * the directory list, whose change callback DirectoryChange brings the file list, path edit and
 * drive box into line. CONVERT or a double click runs Convert, which fixes the output folder,
 * collects the selected files and hands each to ProcessFile. Both share the counters FWritten and
 * FOverwritten and the folder FRunOutput. FRunning turns away a second run, Close and closing
 * while the loop lets events through.
 */
#include "FrmGbk2Fasta.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include <exception>

#include "ALProgressBar.h"
#include "FrmCorvo.h"
#include "CorvoAccess.h"
#include "ToolWindows.h"
#include "ReadGBK.h"
#include "Routines.h"
#include "SeqText.h"
#include "ToolsGlue.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorRichLog.h"
#include "cINIFile.h"
#include "cIO.h"
#include "cPlatforms.h"

namespace {

namespace glue = seqforge::toolsglue;

// Caption|masks pairs. The first entry is applied at start, and each later change goes through
// FilterChange.
constexpr const char* kFilter = "GenBank files|*.gb;*.gen;*.GbWithParts|All files|*.*";
// Created under the folder shown in the browser, so each run writes beside its input files.
constexpr const char* kOutputFolder = "Converted GBK/";
// Window bounds and option values live in separate sections, and SaveSettings writes one to each.
constexpr const char* kBoundsSection = "frmGTE";
constexpr const char* kSection = "GTE";
// Longest path the converter writes, as the GenBank writer counts it.
constexpr size_t kMaxPathBytes = 4095;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

QCheckBox* Check(const char* Name, const char* Caption, QWidget* Parent) {
  auto* c = new QCheckBox(QString::fromUtf8(Caption), Parent);
  c->setObjectName(QString::fromLatin1(Name));
  return c;
}

QPushButton* Button(const char* Name, const char* Caption, QWidget* Parent) {
  return glue::NewButton(Name, Caption, Parent);
}

// Splits at the last '/', so '/data/a.gb' gives 'a.gb' and a bare name comes back unchanged. Used
// to shorten input names in error messages.
std::string NameOnly(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

using seqforge::Guarded;
using seqforge::WriteToolBounds;
namespace access = seqforge::access;

}  // namespace

TfrmGbkConv::TfrmGbkConv(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("frmGbkConv"));
  setWindowTitle(QStringLiteral("GenBank 2 FASTA converter"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumSize(900, 373);
  // The stored bounds only when there are some; else the window's own size.
  seqforge::KeepToolBounds(
      this, {.Section = kBoundsSection, .Default = QRect(0, 0, 750, 550), .StoredKey = "left", .SizeWhenNotStored = true});

  auto* lay = new QHBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  lay->addWidget(split);

  // Left: the file browser.
  auto* left = new QWidget(split);
  auto* leftLay = new QVBoxLayout(left);
  DriveComboBox = new QComboBox(left);
  DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
  DriveComboBox->setToolTip(QStringLiteral("Change drive"));
  leftLay->addWidget(DriveComboBox);
  Directory = new vantor::TVantorDirListBox(left);
  Directory->setObjectName(QStringLiteral("Directory"));
  leftLay->addWidget(Directory, 1);
  FileList = new vantor::TVantorFileList(left);
  FileList->setObjectName(QStringLiteral("FileList"));
  FileList->SetMultiSelect(true);
  FileList->SetFileType(vantor::ftReadOnly | vantor::ftHidden | vantor::ftSystem);
  leftLay->addWidget(FileList, 2);
  filter = new QComboBox(left);
  filter->setObjectName(QStringLiteral("filter"));
  glue::FillFilterCombo(filter, kFilter);
  leftLay->addWidget(filter);
  auto* browse = new QHBoxLayout;
  btnDesktop = Button("btnDesktop", "Desktop", left);
  btnMyDocs = Button("btnMyDocs", "My Docs", left);
  btnRefresh = Button("btnRefresh", "Refresh", left);
  btnSelectAll = Button("btnSelectAll", "Select all", left);
  for (QPushButton* b : {btnDesktop, btnMyDocs, btnRefresh, btnSelectAll}) browse->addWidget(b);
  leftLay->addLayout(browse);
  edtPath = new QLineEdit(left);
  edtPath->setObjectName(QStringLiteral("edtPath"));
  edtPath->setToolTip(QStringLiteral("Current folder"));
  leftLay->addWidget(edtPath);

  // Right: the name fields, the log, the commands.
  auto* right = new QWidget(split);
  auto* rightLay = new QVBoxLayout(right);
  auto* fields = new QGroupBox(QStringLiteral("Fields to include in the name/comment of the output FASTA file:"), right);
  fields->setObjectName(QStringLiteral("grpFields"));
  auto* fieldsLay = new QGridLayout(fields);
  chkDefinit = Check("chkDefinit", "Definition", fields);
  chkVersion = Check("chkVersion", "Version", fields);
  chkGene = Check("chkGene", "Gene", fields);
  chkProduct = Check("chkProduct", "Product", fields);
  chkOrganism = Check("chkOrganism", "Organism", fields);
  chkStrain = Check("chkStrain", "Strain", fields);
  chkIsolate = Check("chkIsolate", "Isolate", fields);
  chkClone = Check("chkClone", "Clone", fields);
  chkIgnore = Check("chkIgnore", "Ignore 'Product' if 'Gene' present", fields);
  // Four boxes to a row: i / 4 gives the row and i % 4 the column. Example: i = 5 is row 1, column
  // 1, and chkIgnore, i = 8, sits alone at row 2, column 0.
  const QCheckBox* order[] = {chkDefinit, chkVersion, chkGene,  chkProduct, chkOrganism,
                              chkStrain,  chkIsolate, chkClone, chkIgnore};
  // The array holds pointers to const, so the cast gives addWidget the mutable widget it takes.
  for (int i = 0; i < 9; ++i) fieldsLay->addWidget(const_cast<QCheckBox*>(order[i]), i / 4, i % 4);
  rightLay->addWidget(fields);
  LogFile = new TRichLog(right);
  LogFile->setObjectName(QStringLiteral("LogFile"));
  rightLay->addWidget(LogFile, 1);
  // Help text shown until the first Convert clears the log.
  for (const char* line :
       {"", "Help:", "   To start, select the files you want to convert then press the CONVERT button.",
        "   The output FASTA files will be saved in a new folder called \"Converted GBK files\". This folder will be "
        "automatically created in the same folder as the input file.",
        "", "", "Feedback:", "   If you have any suggestions for this tool please contact us."})
    LogFile->AddMsg(line);
  auto* bottom = new QGridLayout;
  btnConvert = Button("btnConvert", "CONVERT", right);
  btnConvert->setDefault(true);
  chkCheckDupe = Check("chkCheckDupe", "Show duplicate files", right);
  btnClose = Button("btnClose", "Close", right);
  prgLocal = new vantor::TALProgressBar(right);
  prgLocal->setObjectName(QStringLiteral("prgLocal"));
  prgTotal = new vantor::TALProgressBar(right);
  prgTotal->setObjectName(QStringLiteral("prgTotal"));
  for (vantor::TALProgressBar* bar : {prgLocal, prgTotal}) bar->setFixedHeight(16);
  bottom->addWidget(prgLocal, 0, 0, 1, 3);
  bottom->addWidget(prgTotal, 1, 0, 1, 3);
  bottom->addWidget(btnConvert, 2, 0);
  bottom->addWidget(chkCheckDupe, 2, 1);
  bottom->addWidget(btnClose, 2, 2);
  rightLay->addLayout(bottom);
  // Only the right pane grows when the window widens.
  split->setStretchFactor(1, 1);

  DriveComboBox->addItems(glue::DriveRoots());
  filter->setCurrentIndex(0);
  // Applies the first filter before the first folder is listed.
  FileList->SetMask(filter->currentData().toString());

  // The directory list reports changes through OnChange callbacks, not Qt signals; every folder
  // move ends in DirectoryChange.
  Directory->OnChange = [this](vantor::TVantorDirListBox*) { Guarded([this] { DirectoryChange(); }); };
  FileList->OnChange = [this](vantor::TVantorFileList*) { ShowFileCount(); };
  FileList->OnClick = [this](vantor::TVantorFileList*) { ShowFileCount(); };
  connect(FileList, &QListWidget::itemDoubleClicked, this, [this] { btnConvertClick(); });
  connect(DriveComboBox, &QComboBox::activated, this, [this] { Guarded([this] { DriveChange(); }); });
  connect(filter, &QComboBox::currentIndexChanged, this, [this] { FilterChange(); });
  // textEdited fires only on user edits, so the setText in DirectoryChange does not loop back
  // here.
  connect(edtPath, &QLineEdit::textEdited, this, [this] { Guarded([this] { PathEdited(); }); });
  connect(btnDesktop, &QPushButton::clicked, this, [this] { SetFolder(Q(GetDesktopFolder())); });
  connect(btnMyDocs, &QPushButton::clicked, this, [this] { SetFolder(Q(GetMyDocuments())); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
  connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(); });
  connect(btnConvert, &QPushButton::clicked, this, [this] { btnConvertClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });

  LoadSettings();
  // Lists the starting folder and fills the path, drive box and count once, without waiting for a
  // change event.
  DirectoryChange();
}

TfrmGbkConv::~TfrmGbkConv() {
  if (!FSaved) SaveSettings();
}

// Example: folder '/home/u/gb' gives '/home/u/gb/Converted GBK/'.
std::string TfrmGbkConv::OutputFolder() const { return TrailDelimiter(S(Directory->Directory())) + kOutputFolder; }

// ---- the file browser

void TfrmGbkConv::DriveChange() {
  const QString root = DriveComboBox->currentText();
  // An unreadable drive puts the box back on the last good entry, with its signals blocked, and
  // keeps the current folder.
  if (!FolderExists(S(root))) {
    seqforge::PlayEventSound(2);
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Error: Could not access drive.");
    const QSignalBlocker block(DriveComboBox);
    DriveComboBox->setCurrentIndex(FDriveIndex);
    return;
  }
  SetFolder(root);
}

void TfrmGbkConv::SetFolder(const QString& Folder) {
  QString f = Folder;
  while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
  // For the folder already shown, DirectoryChange runs directly so the lists are still refreshed.
  if (f == Directory->Directory()) DirectoryChange();
  else Directory->SetDirectory(f);  // its change event does the rest
}

void TfrmGbkConv::DirectoryChange() {
  const QString dir = Directory->Directory();
  FileList->SetDirectory(dir);
  // While PathEdited drives the change, the edit keeps the user's text instead of the reformatted
  // path.
  if (!FTyping) edtPath->setText(Q(TrailDelimiter(S(dir))));
  const QSignalBlocker block(DriveComboBox);
  // FDriveIndex is also the entry DriveChange returns to when a drive cannot be read.
  FDriveIndex = glue::DriveIndexOf(DriveComboBox, dir);
  DriveComboBox->setCurrentIndex(FDriveIndex);
  ShowFileCount();
}

void TfrmGbkConv::FilterChange() {
  FileList->SetMask(filter->currentData().toString());
  ShowFileCount();
}

void TfrmGbkConv::PathEdited() {
  const QString typed = edtPath->text();
  // Partial or unknown paths are ignored while typing; the browser moves only once the text names
  // an existing folder.
  if (typed.isEmpty() || !FolderExists(S(typed))) return;
  QString f = typed;
  while (f.size() > 1 && f.endsWith(QLatin1Char('/'))) f.chop(1);
  // No move when the text names the folder already shown. Example: '/home/u/./' becomes
  // '/home/u/.', which cleans to '/home/u'.
  if (QDir::cleanPath(QDir(f).absolutePath()) == Directory->Directory()) return;
  FTyping = true;  // the user is typing: the box keeps what they wrote
  Directory->SetDirectory(f);
  FTyping = false;
}

void TfrmGbkConv::ShowFileCount() {
  // Counts every listed file, not only the selected ones.
  seqforge::SetStatusText(QStringLiteral("Total: ") + QString::number(FileList->count()) + QStringLiteral(" files"));
}

void TfrmGbkConv::btnRefreshClick() {
  // Rebuilds both lists from disk, picking up folders and files created since, such as a run's
  // output folder.
  Directory->BuildList();
  FileList->ReadFileNames();
  ShowFileCount();
}

void TfrmGbkConv::btnSelectAllClick() { FileList->selectAll(); }

void TfrmGbkConv::btnCloseClick() {
  // Does nothing during a run, since a conversion has no cancel.
  if (FRunning) return;
  access::FrameOf(this)->close();
}

// ---- conversion

void TfrmGbkConv::btnConvertClick() {
  if (FRunning) return;
  try {
    Convert();
  } catch (const std::exception& e) {
    // Clears the run state Convert set, so later clicks and the cursor work again.
    FRunning = false;
    QApplication::restoreOverrideCursor();
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, e.what());
  }
}

void TfrmGbkConv::Convert() {
  LogFile->ClearLog();
  // The counters start at zero for each run and are reported only at its end.
  FWritten = 0;
  FOverwritten = 0;
  prgTotal->SetPosition(0);
  prgTotal->SetMax(FileList->count());

  // Taken once: the folder list may move while the run lets events through.
  FRunOutput = OutputFolder();
  const std::string& output = FRunOutput;
  // The output folder is created, or the run stops, before the selection is checked.
  if (!ForceFolderMsg(output)) return;

  std::vector<std::string> selected;
  const std::string folder = S(FileList->Directory());
  for (int i = 0; i < FileList->count(); ++i)
    if (FileList->item(i)->isSelected()) selected.push_back(folder + S(FileList->item(i)->text()));
  if (selected.empty()) {
    LogFile->AddMsg("\r\nNo files selected.");
    return;
  }

  FRunning = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LogFile->AddMsg("Processing file(s)...\r\n");
  // Files go in list order. A file that fails is logged inside ProcessFile, and the loop goes on.
  for (const std::string& file : selected) {
    ProcessFile(file);
    prgTotal->SetPosition(prgTotal->Position() + 1);
    // Lets the bars, log and clicks update between files. btnConvertClick, btnCloseClick and
    // closeEvent turn those clicks away while FRunning is set.
    QApplication::processEvents();
  }
  LogFile->AddMsg("\r\n__________________________");
  LogFile->AddMsg("Done\r\n");
  LogFile->AddMsg("Total FASTA file created (including overwritten files): " + std::to_string(FWritten));
  LogFile->AddMsg("Overwritten files: " + std::to_string(FOverwritten));
  LogFile->AddPath("The output has been saved to " + output);

  prgLocal->SetPosition(0);
  prgTotal->SetPosition(0);
  QApplication::restoreOverrideCursor();
  FRunning = false;
  // Lists the folder again after the run.
  FileList->ReadFileNames();
}

void TfrmGbkConv::ProcessFile(const std::string& FileName) {
  LogFile->AddPath("\r\n" + FileName);
  TMultiGbk gbk;
  const bool loaded = gbk.LoadFromFile(FileName);
  // Loader warnings and errors are shown even when loading then fails.
  if (const std::string w = gbk.Log.GetWarnings(); !w.empty()) LogFile->AddWarn(w);
  if (const std::string e = gbk.Log.GetErrors(); !e.empty()) LogFile->AddError(e);
  if (!loaded) {
    LogFile->AddError(" Cannot load file.");
    return;
  }
  LogFile->AddMsg(" File contains " + std::to_string(gbk.Count()) + " parts.");
  prgLocal->SetPosition(0);
  prgLocal->SetMax(gbk.Count());

  // Within a run, the folder taken at its start is used; a call outside a run computes it from the
  // current folder.
  const std::string output = FRunning ? FRunOutput : OutputFolder();
  for (int i = 0; i < gbk.Count(); ++i) {
    // The tick boxes are read again for each record, so each record uses the choices current at
    // that moment.
    TGbkObj& rec = *gbk.getBank(i);
    rec.NameUse_Strain = chkStrain->isChecked();
    rec.NameUse_Definit = chkDefinit->isChecked();
    rec.NameUse_Clone = chkClone->isChecked();
    rec.NameUse_Isolate = chkIsolate->isChecked();
    rec.NameUse_Gene = chkGene->isChecked();
    rec.NameUse_Product = chkProduct->isChecked();
    rec.NameUse_Organism = chkOrganism->isChecked();
    rec.NameUse_Version = chkVersion->isChecked();
    rec.IgnoreProduct = chkIgnore->isChecked();

    const std::string name = rec.GenerateNameFromField();
    const std::string target = output + name + ".FASTA";
    // Counted before the name and save checks, so a file that then fails to save still counts as
    // overwritten.
    if (FileExists(target)) {
      ++FOverwritten;
      if (chkCheckDupe->isChecked()) LogFile->AddWarn(" File already exists! Overwritten - " + target);
    }
    // Each record gets exactly one outcome: no name, too long, written, or a save error.
    if (name.empty()) {
      LogFile->AddError(" Cannot generate FASTA name because the selected fields are empty.    Input file: " +
                        NameOnly(FileName));
    } else if (name.size() + 6 > seqtext::MaxNameBytes || target.size() > kMaxPathBytes) {
      // The limits of a Linux file name and path, with room for the writer's temporary name.
      LogFile->AddWarn(" File name is too long: " + target);
    } else if (rec.SaveAsFasta(target)) {
      // Only successful saves add to the total written.
      ++FWritten;
    } else {
      LogFile->AddError(" Cannot save FASTA file: " + target);
    }
    prgLocal->SetPosition(prgLocal->Position() + 1);
  }
  prgLocal->SetPosition(prgLocal->Max());
}

// ---- window

void TfrmGbkConv::closeEvent(QCloseEvent* Event) {
  // The run reads the file list and the boxes between events: the window stays until it ends.
  if (FRunning) {
    // With no cancel, a close during a run is simply refused.
    Event->ignore();
    return;
  }
  glue::ShowTasksPanel();
  SaveSettings();
  FSaved = true;
  Event->accept();
  if (glue::TasksAutoOpen()) glue::ShowTasksPanel();
}

// Key and box pairs shared by LoadSettings and SaveSettings, so the two always use the same keys;
// each key equals the box's object name.
std::array<std::pair<const char*, QCheckBox*>, 9> TfrmGbkConv::FieldBoxes() const {
  return {{{"chkStrain", chkStrain},
           {"chkDefinit", chkDefinit},
           {"chkClone", chkClone},
           {"chkIsolate", chkIsolate},
           {"chkGene", chkGene},
           {"chkProduct", chkProduct},
           {"chkVersion", chkVersion},
           {"chkOrganism", chkOrganism},
           {"chkIgnore", chkIgnore}}};
}

void TfrmGbkConv::LoadSettings() {
  try {
    TVantorIniFile ini = TVantorIniFile::CreateR(kSection);
    chkCheckDupe->setChecked(ini.ReadBool("chkCheckDupe", false));
    // When nothing is stored, the field boxes default to ticked and the duplicate warning to off.
    for (const auto& [key, box] : FieldBoxes()) box->setChecked(ini.ReadBool(key, true));
  } catch (const std::exception&) {
  }
}

void TfrmGbkConv::SaveSettings() {
  // Bounds go to the 'frmGTE' section, options to 'GTE'.
  WriteToolBounds(this, kBoundsSection);
  glue::WriteToolSettings(kSection, [this](TVantorIniFile& ini) {
    ini.WriteBool("chkCheckDupe", chkCheckDupe->isChecked());
    for (const auto& [key, box] : FieldBoxes()) ini.WriteBool(key, box->isChecked());
  });
}

TfrmGbkConv* seqforge::ShowGbkConverter() {
  // WA_DeleteOnClose frees the window when it closes, so the returned pointer is only good until
  // then.
  auto* w = new TfrmGbkConv;
  seqforge::access::ShowAsMdiChild(w);
  return w;
}
