// The Project Manager window: its options in the settings file, the Sample Explorer, the Job
// List (actions, drops, cleaning), the project name and path, the preview and closing.
#include <QAction>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "FoldPanel.h"
#include "IniFile.h"
#include "MakerPages.h"
#include "ManagerFixture.h"
#include "Mru.h"
#include "SfWindowEnv.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"

using namespace managertest;

namespace {

// Collects the text of every row of a list widget, in row order, so a whole list can be compared
// with an expected QStringList in one assertion. An empty list gives an empty QStringList.
QStringList Items(const QListWidget* List) {
  QStringList out;
  for (int i = 0; i < List->count(); ++i) out << List->item(i)->text();
  return out;
}

// Creates or overwrites the file with one short FASTA record. Tests use it only to make a path
// exist, so the same content serves for .fasta, .doc or .CorvoProj names.
void Touch(const std::string& File) { testsupport::WriteAll(File, ">r\nACGT\n"); }

}  // namespace

// ---------------------------------------------------------------- options and settings file

TEST_F(ManagerTest, OptionsStartAtTheirDefaults) {
  // The defaults only show when no settings file exists yet, so the test stops here if one was
  // left behind.
  ASSERT_FALSE(fs::exists(IniPath()));
  // Each pair is a spin box and its expected default. The object name is streamed into the failure
  // message, so a mismatch names the widget.
  const std::pair<QSpinBox*, int> spins[] = {
      {M->spnMaxProjName, 30}, {M->spnSeqDir, 1},          {M->spnFixedLength, 7},    {M->spnAmbigQvTresh, 22},
      {M->spnWordSize, 20},    {M->spnMinOverlap, 25},     {M->spnIdentPerc, 75},     {M->spnGoodBasesNr, 60},
      {M->spnTrimmQvTreshold, 20}, {M->spnWindLength, 16}, {M->spnSnpRatio, 50},      {M->spnSnpDistance, 50},
      {M->spnMutantOverlap, 70},   {M->spnSplit, 80}};
  for (const auto& [spin, value] : spins) EXPECT_EQ(spin->value(), value) << spin->objectName().toStdString();
  // Check boxes and radio buttons both derive from QAbstractButton, so one table covers both
  // kinds.
  const std::pair<QAbstractButton*, bool> checks[] = {
      {M->chkAutoGenPath, true},  {M->chkAppendPrefix, true},  {M->chkSeqDir, false},     {M->radPatternFixed, true},
      {M->radFixedPart1, true},   {M->chkRefer, false},        {M->rdFas, true},          {M->chkAutoSavePrj, true},
      {M->chkAutoSaveCntg, true}, {M->radCopyFiles, true},     {M->chkHomopolFix, true},  {M->chkRecallNs, true},
      {M->chkAutoOpen, true},     {M->chkCloseLog, false},     {M->chkLogAutoSw, true},   {M->chkAutoSaveLog, false},
      {M->chkRecomputeQV, false}, {M->chkTrustFasta, false},   {M->chkAltBsCaller, false}, {M->radOrigName, true},
      {M->radIncrement, true},    {M->chkSubFolder, true},     {M->radMultiFasta, true},  {M->chkRemVectors, true},
      {M->chkTrimEnds, true},     {M->radOrigComment, true},   {M->chkExtraSepar, true},  {M->chkUseFileName, true},
      {M->radVectorKeep, true},   {M->chkShowVectors, true}};
  for (const auto& [box, on] : checks) EXPECT_EQ(box->isChecked(), on) << box->objectName().toStdString();
  EXPECT_EQ(M->edtTestBox1->text(), QStringLiteral("E10B082F.SCF"));
  EXPECT_EQ(M->edtTestBox2->text(), QStringLiteral("E10B082_F01.SCF"));
  EXPECT_EQ(M->edtSeparator->text(), QStringLiteral("_"));
  EXPECT_EQ(M->edtReference->text(), QStringLiteral("Drag your reference file here..."));
  EXPECT_EQ(M->edtUserName->text(), QStringLiteral("Sample_"));
  EXPECT_EQ(M->trkLogVerbosity->value(), 2);
  EXPECT_TRUE(M->pnlProjName->isExpanded());
  EXPECT_TRUE(M->pnlReference->isExpanded());
  EXPECT_TRUE(M->pnlPreview->isCollapsed());
  EXPECT_EQ(M->lblVectorsTitle->text(), QStringLiteral("Recognition sequence for vector cleaning"));
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabBuilder);
  // The missing demo folder is no start folder: the program folder is.
  EXPECT_EQ(M->CurrentFolder().toStdString() + "/", TrailDelimiter(AppFolder()));
  EXPECT_EQ(M->ContigExtension(), ".FASTA");
  EXPECT_EQ(M->ContigPrefix(), "Contig - ");
  // The assembly parameters must match the word-size, identity and minimum-overlap spin boxes in
  // the table above: 20, 75 and 25. The tuple comparison reports all three at once.
  const REngAsm a = M->GetAssemblyParam();
  EXPECT_EQ((std::tuple{a.WordSize, a.IdentProc, a.MinOverlap}), (std::tuple{20, 75, 25}));
}

TEST_F(ManagerTest, OptionsGoToTheSettingsFileAndComeBack) {
  const std::string reads = Folder("reads");
  M->SetCurrentFolder(QString::fromStdString(reads));
  // Filter index 4 must come back as the mask "*.SCF" after reopening.
  M->FilterComboBox->setCurrentIndex(4);
  M->rdSEQ->setChecked(true);
  M->radMoveFiles->setChecked(true);
  M->radVectorCut->setChecked(true);
  M->radPatternSepar->setChecked(true);
  M->radFixedPart2->setChecked(true);
  M->spnWordSize->setValue(18);
  M->spnMinOverlap->setValue(30);
  // 99999 must be read back exactly, so the round trip must not clamp spnSplit.
  M->spnSplit->setValue(99999);
  M->chkRefer->setChecked(true);
  M->edtReference->setText(QStringLiteral("/tmp/ref.fasta"));
  M->pnlPreview->Expand();
  M->pnlProjName->Collaps();
  M->trkLogVerbosity->setValue(5);
  M->edtSeparator->setText(QStringLiteral("-"));
  // Msg_CheckParameters is a plain member, not a widget, so this checks that non-widget state is
  // written to the "Msg" section too.
  M->Msg_CheckParameters = 4;
  Reopen();  // the old window saved when it went

  // The raw file is checked before the new window's widgets. Each radio choice is stored as 0 or
  // 1: Save as Seq is 1 and Save as Fasta is 0. KeepVector 0 follows from choosing radVectorCut.
  // Length 7 is the untouched spnFixedLength default, which is written anyway.
  TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("Contig", "Save as Seq", ""), "1");
  EXPECT_EQ(ini.ReadString("Contig", "Save as Fasta", ""), "0");
  EXPECT_EQ(ini.ReadString("Vectors", "KeepVector", ""), "0");
  EXPECT_EQ(ini.ReadString("FileNameBatch", "Length", ""), "7");
  // Last Folder keeps the trailing slash that Folder returns.
  EXPECT_EQ(ini.ReadString("ProjManager", "Last Folder", ""), reads);
  EXPECT_EQ(ini.ReadString("ProjManager", "Usereference", ""), "1");
  EXPECT_EQ(ini.ReadString("Colapsed", "pnlPreview", ""), "1");
  EXPECT_EQ(ini.ReadString("Msg", "Msg_CheckParameters", ""), "4");

  EXPECT_EQ(M->FilterComboBox->currentIndex(), 4);
  EXPECT_EQ(M->FileList->Mask(), QStringLiteral("*.SCF"));
  EXPECT_TRUE(M->rdSEQ->isChecked());
  EXPECT_EQ(M->ContigExtension(), ".SEQ");
  EXPECT_TRUE(M->radMoveFiles->isChecked());
  EXPECT_TRUE(M->radVectorCut->isChecked());
  EXPECT_TRUE(M->radPatternSepar->isChecked());
  EXPECT_TRUE(M->radFixedPart2->isChecked());
  EXPECT_EQ(M->spnWordSize->value(), 18);
  EXPECT_EQ(M->spnMinOverlap->value(), 30);
  EXPECT_EQ(M->spnSplit->value(), 99999);
  EXPECT_TRUE(M->chkRefer->isChecked());
  EXPECT_EQ(M->edtReference->text(), QStringLiteral("/tmp/ref.fasta"));
  EXPECT_TRUE(M->pnlPreview->isExpanded());
  EXPECT_TRUE(M->pnlProjName->isCollapsed());
  EXPECT_EQ(M->trkLogVerbosity->value(), 5);
  // The restored slider value is also passed to the log, so the two verbosities agree.
  EXPECT_EQ(M->Log->Verbosity(), 5);
  EXPECT_EQ(M->edtSeparator->text(), QStringLiteral("-"));
  EXPECT_EQ(M->Msg_CheckParameters, 4);
  EXPECT_EQ(M->CurrentFolder().toStdString() + "/", reads);
  // The project path was never typed, so it is generated again from the restored start folder.
  EXPECT_EQ(M->edtProjPath->text().toStdString(), reads) << "the generated path follows the start folder";
}

TEST_F(ManagerTest, SettingsFileDetails) {
  // A fresh settings file of an older version holds "UseReference"; keys ignore case.
  delete FrmManager;
  // "relative/folder/" is not absolute, so the start folder falls back to the program folder, as
  // the check below expects.
  testsupport::WriteAll(IniPath(), "[ProjManager]\nUseReference=1\nLast Folder=relative/folder/\n");
  Open();
  EXPECT_TRUE(M->chkRefer->isChecked());
  EXPECT_EQ(M->CurrentFolder().toStdString() + "/", TrailDelimiter(AppFolder()));

  // Without "Remember last used folder" the folder is written empty.
  SettingsBox("chkLastFolder", false);
  M->SetCurrentFolder(QString::fromStdString(Folder("somewhere")));
  Reopen();
  EXPECT_EQ(TIniFile(IniPath()).ReadString("ProjManager", "Last Folder", "?"), "");

  // A window whose options were never read does not write its defaults over the user's.
  delete FrmManager;
  testsupport::WriteAll(IniPath(), "[ASSEMBLER]\nspnWordSize=30\n");
  delete new TFrmManager;
  EXPECT_EQ(TIniFile(IniPath()).ReadString("ASSEMBLER", "spnWordSize", ""), "30");
  Open();
  // Opening afterwards loads the 30, which shows that the key survived the unread window.
  EXPECT_EQ(M->spnWordSize->value(), 30);

  // Clicking the "SAMPLE EXPLORER" title saves at once.
  M->spnWordSize->setValue(24);
  // The save happens inside the click handler. The file is read straight after the click, with no
  // wait for the event loop.
  QTest::mouseClick(M->lblSampleExplorer, Qt::LeftButton);
  EXPECT_EQ(TIniFile(IniPath()).ReadString("ASSEMBLER", "spnWordSize", ""), "24");
  EXPECT_EQ(Status(), QStringLiteral("Program settings saved to disk."));
  // This is asserted first because back() on an empty list is not allowed.
  ASSERT_FALSE(Played().empty());
  EXPECT_TRUE(Played().back().ends_with("Done.wav"));
}

// ---------------------------------------------------------------- Job List

TEST_F(ManagerTest, AddAllAndRemoveFromTheJobList) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string reads = Folder("reads");
  // The three reads plus the touched project file give four entries, so the file list shows
  // .CorvoProj files as well as samples.
  CopyReads(reads, {kF006, kR006, kF007});
  Touch(reads + "old.CorvoProj");
  M->SetCurrentFolder(QString::fromStdString(reads));
  ASSERT_EQ(M->FileList->count(), 4);

  // Add All takes every listed file and then removes the project file again with a log line. That
  // leaves the three reads in the order expected below.
  M->actAddAll->trigger();
  EXPECT_EQ(Items(M->JobList), (QStringList{QString::fromStdString(reads + kF006), QString::fromStdString(reads + kR006),
                                            QString::fromStdString(reads + kF007)}));
  EXPECT_TRUE(Logged("\"" + reads + "old.CorvoProj\" is a project file. Automatically removed from Job List"));
  // Either tutorial hint is accepted.
  EXPECT_TRUE(TutorialHas(QStringLiteral("You can assemble these samples now.")) ||
              TutorialHas(QStringLiteral("You can assemble hundreds of samples at once by using the Batch Assembly "
                                         "function...")));
  // Adding from a folder puts that folder first in the recent-folders list.
  EXPECT_EQ(M->mruFolders->FileList().value(0).toStdString(), reads);

  // Remove the selected entry; the current position stays selected.
  M->JobList->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
  M->actDelSelected->trigger();
  EXPECT_EQ(M->JobList->count(), 2);
  // After the removal, row 1 holds the former row 2 and stays current.
  EXPECT_EQ(M->JobList->currentRow(), 1);
  // No selection: the first entry gets selected, nothing goes.
  M->JobList->clearSelection();
  // Played is emptied so that back() shows only the sound of the next action.
  Played().clear();
  M->actDelSelected->trigger();
  EXPECT_EQ(M->JobList->count(), 2);
  EXPECT_TRUE(M->JobList->item(0)->isSelected());
  EXPECT_TRUE(Played().back().ends_with("Notify.wav"));

  M->actDelAll->trigger();
  EXPECT_EQ(M->JobList->count(), 0);
  EXPECT_EQ(Status(), QStringLiteral("Job list cleared."));
  EXPECT_TRUE(TutorialHas(QStringLiteral("You need at least two samples to create a contig.")));
  Played().clear();
  // A second Delete All on the already empty list plays Notify.wav.
  M->actDelAll->trigger();
  EXPECT_TRUE(Played().back().ends_with("Notify.wav"));

  // An empty folder: nothing to add, the error sound.
  M->SetCurrentFolder(QString::fromStdString(Folder("empty")));
  Played().clear();
  M->actAddAll->trigger();
  EXPECT_EQ(M->JobList->count(), 0);
  EXPECT_TRUE(Played().back().ends_with("Error.wav"));
}

TEST_F(ManagerTest, AddSelectedFiles) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string reads = Folder("reads");
  CopyReads(reads, {kF006, kR006, kF007});
  M->SetCurrentFolder(QString::fromStdString(reads));
  // Nothing selected: the first file gets selected and nothing is added.
  M->FileList->clearSelection();
  M->actAddFiles->trigger();
  EXPECT_EQ(M->JobList->count(), 0);
  EXPECT_EQ(M->FileList->currentRow(), 0);

  // Insert adds the selection, then moves to the next file.
  QApplication::setActiveWindow(M);
  QTest::keyClick(M->JobList, Qt::Key_Insert);
  EXPECT_EQ(Items(M->JobList), QStringList{QString::fromStdString(reads + kF006)});
  EXPECT_EQ(M->FileList->currentRow(), 1);
  // With row 1 current, this adds the second file. Selecting row 0 then adds the first file again,
  // and the duplicate check drops it. So the count stays 2 and the duplicate line is logged once.
  M->actAddFiles->trigger();
  M->FileList->SelectItem(0);
  M->actAddFiles->trigger();  // the same file again
  EXPECT_EQ(M->JobList->count(), 2);
  EXPECT_EQ(LogCount("Duplicate file! Automatically removed from Job List - " + reads + kF006), 1);

  // An empty file list: error box.
  M->SetCurrentFolder(QString::fromStdString(Folder("empty")));
  M->actAddFiles->trigger();
  EXPECT_TRUE(WasShown("No files selected! CRLFYou must select one or more samples"));
}

TEST_F(ManagerTest, JobListCleaning) {
  const std::string dir = Folder("many");
  QStringList files;
  // The names s100 to s159 sort in the same order as their index, so files is already in ascending
  // order. The sorted case compares against it.
  for (int i = 0; i < 60; ++i) {
    const std::string f = dir + "s" + std::to_string(100 + i) + ".fasta";
    Touch(f);
    files << QString::fromStdString(f);
  }
  // Files that are gone or not samples leave with a line each.
  Touch(dir + "notes.doc");
  // gone.ab1 is never created, and notes.doc exists but has an unsupported extension. Only
  // files[0] survives.
  M->JobList->addItems({QString::fromStdString(dir + "gone.ab1"), QString::fromStdString(dir + "notes.doc"), files[0]});
  M->CheckJobList();
  EXPECT_EQ(Items(M->JobList), QStringList{files[0]});
  EXPECT_TRUE(Logged("File does not exist. Automatically removed from Job List - " + dir + "gone.ab1"));
  EXPECT_TRUE(Logged("Unsupported file type. Automatically removed from Job List - " + dir + "notes.doc"));

  // 99 entries keep their order and report each duplicate; 100 are sorted without a word.
  auto fill = [&](int Duplicates) {
    QStringList list;
    for (int i = 59; i >= 0; --i) list << files[i];
    for (int i = 0; i < Duplicates; ++i) list << files[i];
    M->JobList->clear();
    M->Log->ClearLog();
    M->JobList->addItems(list);
    M->CheckJobList();
  };
  // With 99 entries each duplicate is dropped with its own log line, and the survivors keep their
  // reversed order, so files[59] comes first.
  fill(39);
  ASSERT_EQ(M->JobList->count(), 60);
  EXPECT_EQ(M->JobList->item(0)->text(), files[59]);
  EXPECT_EQ(LogCount("Duplicate file!"), 39);
  // With 100 entries the list is sorted and duplicates are dropped silently. The result equals
  // files in ascending order, and no duplicate line is logged.
  fill(40);
  ASSERT_EQ(M->JobList->count(), 60);
  EXPECT_EQ(Items(M->JobList), files);
  EXPECT_EQ(LogCount("Duplicate file!"), 0);

  // Names that differ only in letter case are different files on Linux.
  Touch(dir + "S100.fasta");
  M->JobList->clear();
  M->JobList->addItems({files[0], QString::fromStdString(dir + "S100.fasta")});
  M->CheckJobList();
  EXPECT_EQ(M->JobList->count(), 2);
}

TEST_F(ManagerTest, DropsOnTheJobListReferenceAndFolders) {
  const std::string dir = Folder("drops");
  Touch(dir + "a.fasta");
  Touch(dir + "b.seq");
  Touch(dir + "p.CorvoProj");
  Touch(dir + "x.doc");
  fs::create_directories(dir + "sub");
  // One drop holds a folder, a sample, a project, an unsupported file and a second sample. Only
  // the two samples are added, in drop order. Each rejected kind shows its own message box.
  Drop(M->JobList->viewport(), {QString::fromStdString(dir + "sub"), QString::fromStdString(dir + "a.fasta"),
                                QString::fromStdString(dir + "p.CorvoProj"), QString::fromStdString(dir + "x.doc"),
                                QString::fromStdString(dir + "b.seq")});
  EXPECT_EQ(Items(M->JobList), (QStringList{QString::fromStdString(dir + "a.fasta"), QString::fromStdString(dir + "b.seq")}));
  EXPECT_TRUE(WasShown("You can only drop files here, not also folders."));
  EXPECT_TRUE(WasShown("This is a DNA Corvo project. Double click to open it."));
  EXPECT_TRUE(WasShown("Unsupported file type: \"x.doc\"."));
  // The dropped folder is also the first path, and the folder list moves to it.
  EXPECT_EQ(M->CurrentFolder().toStdString() + "/", dir + "sub/") << "the folder list moved to the first path";

  // Dropping an existing file on the reference box sets its text and turns chkRefer on. Dropping a
  // missing file turns it off.
  Drop(M->edtReference, {QString::fromStdString(dir + "a.fasta")});
  EXPECT_EQ(M->edtReference->text().toStdString(), dir + "a.fasta");
  EXPECT_TRUE(M->chkRefer->isChecked());
  Drop(M->edtReference, {QString::fromStdString(dir + "missing.fasta")});
  EXPECT_FALSE(M->chkRefer->isChecked());

  // Dropping a file on the folder tree opens the folder that contains the file.
  Drop(M->Directory->viewport(), {QString::fromStdString(dir + "b.seq")});
  EXPECT_EQ(M->CurrentFolder().toStdString() + "/", dir);
  EXPECT_EQ(M->mruFolders->FileList().value(0).toStdString(), dir + "b.seq/");
}

TEST_F(ManagerTest, HelpButtonsOpenTheirManualPages) {
  // An xdg-open that records what it is asked to open.
  const std::string bin = Folder("bin"), opened = home.str() + "opened.txt";
  // The fake opener appends each argument on its own line to opened.txt, so every call leaves one
  // line.
  testsupport::WriteAll(bin + "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + opened + "'\n");
  // owner_all makes the script executable. Putting bin first in PATH lets it be found before any
  // other xdg-open.
  fs::permissions(bin + "xdg-open", fs::perms::owner_all);
  testsupport::ScopedEnv env;
  const char* path = std::getenv("PATH");
  // If PATH is unset, a default search path is used instead of the null from getenv.
  env.Set("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
  const std::pair<QPushButton*, std::string> buttons[] = {
      {M->btnHelpManager, "project-manager"},         {M->btnHelpMetadata, "metadata-integration"},
      {M->btnHelpPattern, "batch-by-name-pattern"},   {M->btnHelpVectors, "vector-removal"},
      {M->btnHelpConverter, "multifasta-converter"},  {M->btnHelpHomopolymer, "homopolymer-correction"},
  };
  std::string expected;
  for (const auto& [button, topic] : buttons) {
    ASSERT_NE(button, nullptr) << topic;
    QTest::mouseClick(button, Qt::LeftButton);
    // Each click should open the manual base plus the topic plus ".html". The expected text
    // mirrors the script's one line per call, in click order.
    expected += seqforge::MakerPages.Manual + topic + ".html\n";
  }
  EXPECT_EQ(testsupport::ReadAll(opened), expected);
  // When the opener works, no message box is shown.
  EXPECT_TRUE(shown.empty());

  // Without a browser each page's address is given in a box.
  sftest::TNoBrowser none;
  // While none is in scope, each click must show exactly one error box. Its text is what
  // TNoBrowser::Told gives for the topic's HelpPage.
  for (const auto& [button, topic] : buttons) {
    shown.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(shown.size(), 1u) << topic;
    EXPECT_EQ(shown[0].Kind, vantor::TMsgKind::mkError);
    EXPECT_EQ(shown[0].Text, sftest::TNoBrowser::Told(seqforge::HelpPage(topic)));
  }
}

TEST_F(ManagerTest, FilesDraggedOverATargetLightItUp) {
  const std::string dir = Folder("hover");
  Touch(dir + "a.fasta");
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir + "a.fasta"))});
  // This is the hover colour expected on all three drop targets.
  const QColor lightGreen(0x9D, 0xFF, 0x9D);
  for (QWidget* box : {static_cast<QWidget*>(M->JobList), static_cast<QWidget*>(M->edtReference),
                       static_cast<QWidget*>(M->Directory)}) {
    SCOPED_TRACE(box->objectName().toStdString());
    // Scroll areas receive drag events on their viewport, while the line edit receives them
    // itself. So the event goes to the viewport when there is one.
    auto* list = qobject_cast<QAbstractScrollArea*>(box);
    QWidget* surface = list ? list->viewport() : box;
    // The colour is taken before the drag, so the test can check that leaving restores it exactly.
    const QColor normal = box->palette().color(QPalette::Base);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    EXPECT_EQ(box->palette().color(QPalette::Base), lightGreen);
    QDragLeaveEvent leave;
    QApplication::sendEvent(surface, &leave);
    EXPECT_EQ(box->palette().color(QPalette::Base), normal);
  }
  // A drop ends the hover the same way.
  Drop(M->JobList->viewport(), {QString::fromStdString(dir + "a.fasta")});
  EXPECT_NE(M->JobList->palette().color(QPalette::Base), lightGreen);
}

// ---------------------------------------------------------------- project name and path

TEST_F(ManagerTest, ProjectNameAndPath) {
  // The folder name has 40 characters, and the generated project name is cut to 30, the
  // spnMaxProjName default.
  const std::string longName(40, 'n');
  const std::string dir = Folder(longName);
  M->SetCurrentFolder(QString::fromStdString(dir));
  EXPECT_EQ(M->edtProjPath->text().toStdString(), dir);
  EXPECT_EQ(M->edtPrjName->text().toStdString(), std::string(30, 'n'));
  // The project file is path plus name plus ".CorvoProj". The log file is path plus "Log - " plus
  // name plus ".RTF".
  EXPECT_EQ(M->ProjectFullName(), dir + std::string(30, 'n') + ".CorvoProj");
  EXPECT_EQ(M->LogFullName(), dir + "Log - " + std::string(30, 'n') + ".RTF");

  // Typed keys: the refused ones are dropped; a typed name is used whole.
  M->edtPrjName->clear();
  Played().clear();
  // ':' and '*' are refused keystrokes. Each refusal plays one sound, hence two sounds for
  // "my:pro*ject".
  QTest::keyClicks(M->edtPrjName, QStringLiteral("my:pro*ject"));
  EXPECT_EQ(M->edtPrjName->text(), QStringLiteral("myproject"));
  EXPECT_EQ(Played().size(), 2u);
  // Typing sets the global PrjNameTyped flag. After that the name is used whole, so all 45
  // characters are kept despite the 30 limit.
  EXPECT_TRUE(seqforge::PrjNameTyped);
  M->edtPrjName->setText(QString::fromStdString(std::string(45, 'x')));
  EXPECT_EQ(M->ProjectOnlyName(), std::string(45, 'x'));
  // Pasted text: invalid characters become "_".
  M->edtPrjName->setText(QStringLiteral("a:b?c"));
  EXPECT_EQ(M->edtPrjName->text(), QStringLiteral("a_b_c"));
  // Typing into the path keeps it from following the folder list.
  QTest::keyClicks(M->edtProjPath, QStringLiteral("x"));
  EXPECT_TRUE(seqforge::PrjPathTyped);
  M->SetCurrentFolder(QString::fromStdString(Folder("elsewhere")));
  // The path keeps the typed "x" and ignores the new folder.
  EXPECT_EQ(M->edtProjPath->text().toStdString(), dir + "x");
}

TEST_F(ManagerTest, ProjectNameChecks) {
  const std::string dir = Folder("proj");
  // Marking the name as typed keeps long names from being cut to 30.
  seqforge::PrjNameTyped = true;
  M->edtProjPath->setText(QString::fromStdString(dir + "new/deeper"));
  // The name fits while the longest file made from it (the contig) fits in 255 bytes.
  M->edtPrjName->setText(QString::fromStdString(std::string(240, 'a')));
  EXPECT_TRUE(M->CheckProjNameLength());
  // A passing check creates the project folder, including the missing parent "new".
  EXPECT_TRUE(fs::is_directory(dir + "new/deeper")) << "the folder is made";
  M->edtPrjName->setText(QString::fromStdString(std::string(241, 'a')));
  EXPECT_FALSE(M->CheckProjNameLength());
  EXPECT_TRUE(WasShown("The name (or path) of your project is too long."));

  // Each case pairs an invalid path or name with its expected message. A null Path uses the valid
  // dir, so only the name is at fault.
  struct RCase {
    const char* Path;
    const char* Name;
    const char* Message;
  };
  const RCase cases[] = {{"relative/path", "p", "The 'Project Path' is invalid."},
                         {"", "p", "The 'Project Path' is invalid."},
                         {"/proc/no/such/folder", "p", "The folder you entered in 'Project Path' could not be created."},
                         {nullptr, "..", "The 'Project Name' field is invalid. Please enter a valid name."},
                         {nullptr, "   ", "The 'Project Name' field is invalid."}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Message);
    shown.clear();
    M->edtProjPath->setText(c.Path ? QString::fromLatin1(c.Path) : QString::fromStdString(dir));
    M->edtPrjName->setText(QString::fromLatin1(c.Name));
    EXPECT_FALSE(M->CheckProjNameLength());
    EXPECT_TRUE(WasShown(c.Message));
    // Every failure leaves the Builder tab current.
    EXPECT_EQ(M->PageControl->currentWidget(), M->tabBuilder);
  }
}

TEST_F(ManagerTest, ReferenceBoxColours) {
  const std::string dir = Folder("ref");
  Touch(dir + "ref.fasta");
  // Reads the current background colour of the reference box.
  auto base = [this] { return M->edtReference->palette().color(QPalette::Base); };
  M->chkRefer->setChecked(true);
  M->edtReference->setText(QString::fromStdString(dir + "ref.fasta"));
  // An existing reference file gets one colour and a missing file another. With the reference
  // option off, the box is white whatever its text.
  EXPECT_EQ(base(), QColor(0x91, 0xFF, 0x79));
  M->edtReference->setText(QString::fromStdString(dir + "none.fasta"));
  EXPECT_EQ(base(), QColor(0xFF, 0xD0, 0xD0));
  M->chkRefer->setChecked(false);
  EXPECT_EQ(base(), QColor(Qt::white));
}

// ---------------------------------------------------------------- explorer and preview

TEST_F(ManagerTest, PreviewShowsTheClickedFile) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string dir = Folder("preview");
  CopyReads(dir, {kF006});
  testsupport::WriteAll(dir + "bad.ab1", "not a chromatogram at all");
  testsupport::WriteAll(dir + "seq.fasta", ">one\nACGTACGTAC\n");
  Touch(dir + "p.CorvoProj");
  M->MiniPreviewExpand();  // as unfolding the panel does, it also checks the main window's preview command
  M->SetCurrentFolder(QString::fromStdString(dir));
  // Selects a file by name, simulates a click on it and returns the file-info text.
  auto click = [this](const char* Name) {
    M->FileList->SelectItem(QString::fromLatin1(Name));
    M->FileList->SimulateClickCurItem();
    return M->mmoFileInfo->toPlainText().toStdString();
  };
  const std::string info = click(kF006);
  EXPECT_TRUE(M->Chroma->isVisibleTo(M));
  EXPECT_NE(M->Chroma->Brk(), nullptr);
  EXPECT_FALSE(M->imgMiniChroma->pixmap().isNull());
  // The base count is read from the chromatogram of the test read.
  EXPECT_NE(info.find("Number of bases: 703"), std::string::npos) << info;
  EXPECT_EQ(Status(), QString::fromLatin1("Current file: ") + QString::fromLatin1(kF006));

  // A corrupt chromatogram hides the chart and clears its data, so Brk becomes null.
  EXPECT_NE(click("bad.ab1").find("The file is corrupted."), std::string::npos);
  EXPECT_FALSE(M->Chroma->isVisibleTo(M));
  EXPECT_EQ(M->Chroma->Brk(), nullptr);
  EXPECT_NE(click("p.CorvoProj").find("This is a DNA Corvo project file."), std::string::npos);
  // A FASTA file gives some info text; its exact content is not checked.
  EXPECT_FALSE(click("seq.fasta").empty());

  // A collapsed preview shows nothing new.
  M->pnlPreview->Collaps();
  // The memo is cleared first, so any text after the click would have to come from a collapsed
  // preview.
  M->mmoFileInfo->clear();
  click(kF006);
  EXPECT_TRUE(M->mmoFileInfo->toPlainText().isEmpty());
}

TEST_F(ManagerTest, ClosingOnlyMinimises) {
  // The window is placed in an MDI area, so closing goes through the subwindow.
  auto* area = new QMdiArea;
  area->resize(1200, 800);
  area->show();
  M->setParent(nullptr);
  QMdiSubWindow* sub = area->addSubWindow(M);
  sub->show();
  // close() returns false: the close is refused and the window is minimised instead. The global
  // FrmManager still points to the same window.
  EXPECT_FALSE(sub->close());
  EXPECT_TRUE(sub->isMinimized());
  EXPECT_EQ(FrmManager, M);
  M->ShowProjManager();
  EXPECT_FALSE(sub->isMinimized());
  // While a job runs, the close is refused without minimising.
  M->JobRunning = true;
  EXPECT_FALSE(sub->close());
  EXPECT_FALSE(sub->isMinimized()) << "a running job keeps the window as it is";
  M->JobRunning = false;
  // M is detached before the area is deleted, so deleting the subwindow does not destroy the
  // fixture's window.
  M->setParent(nullptr);
  delete area;
}

TEST_F(ManagerTest, EscapeRaisesTheAbortFlag) {
  // The global flag is reset before each key press, so each check sees only that press.
  seqforge::Aborted = false;
  QTest::keyClick(M->JobList, Qt::Key_Escape);
  EXPECT_TRUE(seqforge::Aborted);
  seqforge::Aborted = false;
  QTest::keyClick(FrmCorvo, Qt::Key_Escape);
  EXPECT_FALSE(seqforge::Aborted) << "Escape elsewhere is not the Project Manager's";
}

TEST_F(ManagerTest, StartButtonRunsTheChosenAction) {
  // Assigning an action shows the start button with that action and moves F9 onto it. The
  // previously assigned action loses the F9 shortcut.
  M->AssignMainBtnAction(M->actBatchPattern);
  EXPECT_TRUE(M->btnTaskStart->isVisibleTo(M));
  EXPECT_EQ(M->btnTaskStart->defaultAction(), M->actBatchPattern);
  EXPECT_EQ(M->actBatchPattern->shortcut(), QKeySequence(Qt::Key_F9));
  M->AssignMainBtnAction(M->actStartContig);
  EXPECT_TRUE(M->actBatchPattern->shortcut().isEmpty());
  EXPECT_EQ(M->actStartContig->shortcut(), QKeySequence(Qt::Key_F9));
}
