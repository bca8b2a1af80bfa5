// The job runner driven from the Project Manager's start button: real single-contig assemblies
// and mutation detections, the checks that refuse a run, aborting, and the two batch kinds.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include <fstream>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "AsmJobEx.h"
#include "FrmGrid.h"
#include "ManagerFixture.h"
#include "ViewerMode.h"
#include "VantorFileListBox.h"
#include "cStrGrid.h"

using namespace managertest;

namespace {

// Counts the FASTA records in File by counting lines that begin with '>'; blank lines are skipped,
// and a file that cannot be opened yields 0, so a missing output file fails the count checks
// rather than throwing.
int Records(const std::string& File) {
  std::ifstream in(File);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) n += !line.empty() && line[0] == '>';
  return n;
}

std::string ReadText(const std::string& File) { return testsupport::ReadAll(File); }

}  // namespace

// Manager fixture plus helpers that start a run from the start button, set up a read folder in the
// Job List, and reach the job kept for a contig window.
class JobRunnerTest : public ManagerTest {
protected:
  // The action is assigned to the main button before the click, so the click runs that task. The
  // tests check results right after Start returns, so the whole run completes inside the click.
  void Start(QAction* Action) {
    M->AssignMainBtnAction(Action);
    QTest::mouseClick(M->btnTaskStart, Qt::LeftButton);
  }
  // A folder holding the given reads, shown in the Sample Explorer and all in the Job List.
  std::string Pair(const std::string& Name, std::initializer_list<const char*> Reads) {
    const std::string dir = Folder(Name);
    CopyReads(dir, Reads);
    M->SetCurrentFolder(QString::fromStdString(dir));
    // Pair returns the folder path with its trailing separator, so callers build output paths as
    // dir + name, e.g. dir + "pair.CorvoProj".
    M->actAddAll->trigger();
    return dir;
  }
  // The newest job kept for a contig window, or nullptr when none is kept. The pointer stays valid
  // only until JobsAwaitingContigWindow() is cleared.
  TAsmJob* LastJob() const {
    auto& jobs = seqforge::JobsAwaitingContigWindow();
    return jobs.empty() ? nullptr : jobs.back().get();
  }
};

TEST_F(JobRunnerTest, SingleContigAssembly) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string dir = Pair("pair", {kF006, kR006});
  ASSERT_EQ(M->JobList->count(), 2);
  // Needed for the "Log - pair.RTF" file checked further down.
  M->chkAutoSaveLog->setChecked(true);

  // While the job runs: the window says so, refuses to close and its start actions are off.
  bool running = false, startOff = false, closeRefused = false;
  // The window title change is where test code can run in the middle of the job, since Start does
  // not return until the run ends. The lambda records the window's state at that moment for the
  // checks after Start.
  QObject::connect(M, &QWidget::windowTitleChanged, M, [&](const QString& Title) {
    if (!Title.startsWith(QStringLiteral("Project Manager - Current task"))) return;
    running = M->JobRunning;
    startOff = !M->actStartContig->isEnabled() && !M->actBatchFolders->isEnabled() && !M->btnTaskStart->isEnabled();
    // close() must return false, and the window must not have been minimised instead, for the
    // close to count as refused.
    closeRefused = !M->close() && !M->isMinimized();
  });
  Start(M->actStartContig);

  EXPECT_TRUE(running);
  EXPECT_TRUE(startOff);
  EXPECT_TRUE(closeRefused);
  // After Start returns the run is over, so the flags set during the run must be back to their
  // idle values.
  EXPECT_FALSE(M->JobRunning);
  EXPECT_TRUE(M->actStartContig->isEnabled());
  EXPECT_EQ(Status(), QStringLiteral("Done."));
  ASSERT_EQ(seqforge::JobsAwaitingContigWindow().size(), 1u) << LogText();
  TAsmJob& job = *LastJob();
  EXPECT_TRUE(job.ContigExists());
  EXPECT_EQ(job.InputLines(), 2);
  EXPECT_EQ(job.AlignmentMode, alAssembly);
  EXPECT_EQ(job.ProjName, dir + "pair.CorvoProj");
  EXPECT_EQ(job.Log.RichLog, nullptr) << "a kept job no longer writes to the window";

  EXPECT_TRUE(fs::exists(dir + "pair.CorvoProj"));
  EXPECT_TRUE(fs::exists(dir + "Contig - pair.FASTA"));
  EXPECT_EQ(Records(dir + "Contig - pair.FASTA"), 1);
  // Only the RTF header is checked, not the log content.
  EXPECT_TRUE(ReadText(dir + "Log - pair.RTF").starts_with("{\\rtf"));
  EXPECT_TRUE(Logged(" All samples assembled."));
  EXPECT_TRUE(Logged("Contig saved as: " + dir + "Contig - pair.FASTA"));
  EXPECT_TRUE(Logged("Project saved as: " + dir + "pair.CorvoProj"));
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabLog);
  EXPECT_TRUE(TutorialHas(QStringLiteral("The details of this job are available in the Log tab.")));
  EXPECT_FALSE(WasShown("No contig can be made"));
  EXPECT_TRUE(M->FileList->findItems(QStringLiteral("pair.CorvoProj"), Qt::MatchExactly).size() == 1)
      << "the file list shows the new files";
}

TEST_F(JobRunnerTest, AFinishedAssemblyOpensInAContigWindow) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  // With the real opener the finished job goes into a contig window, so the awaiting list is
  // expected to be empty. Other tests keep the job in that list instead.
  seqforge::ContigWindowOpener = RealContigWindowOpener;
  Pair("window", {kF006, kR006});
  Start(M->actStartContig);
  EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty());
  TFrmGrid* grid = nullptr;
  // The last TFrmGrid found among the subwindows is the one checked.
  for (QMdiSubWindow* sub : FrmCorvo->MdiArea->subWindowList())
    if (auto* g = qobject_cast<TFrmGrid*>(sub->widget())) grid = g;
  ASSERT_NE(grid, nullptr) << LogText();
  ASSERT_NE(grid->AsmJob(), nullptr);
  EXPECT_TRUE(grid->AsmJob()->ContigExists());
  EXPECT_EQ(grid->AsmJob()->InputLines(), 2);
}

TEST_F(JobRunnerTest, OnTheFirstRunAMaximisedContigWindowComesBackToNormal) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  seqforge::ContigWindowOpener = RealContigWindowOpener;
  // Both values of FirstRun are tried. The global flag is reset to false after the loop so later
  // tests do not start in first-run mode.
  for (const bool firstRun : {true, false}) {
    SCOPED_TRACE(firstRun);
    seqforge::FirstRun = firstRun;
    // A maximised window in the work area makes the next one open maximised.
    FrmCorvo->show();
    FrmCorvo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FrmCorvo));
    // A plain maximised subwindow, made active, is what would make the new contig window open
    // maximised; the test expects that only when FirstRun is false.
    auto* other = FrmCorvo->MdiArea->addSubWindow(new QWidget);
    other->showMaximized();
    FrmCorvo->MdiArea->setActiveSubWindow(other);
    Pair(firstRun ? "first" : "later", {kF006, kR006});
    Start(M->actStartContig);
    QMdiSubWindow* gridFrame = nullptr;
    for (QMdiSubWindow* sub : FrmCorvo->MdiArea->subWindowList())
      if (qobject_cast<TFrmGrid*>(sub->widget())) gridFrame = sub;
    ASSERT_NE(gridFrame, nullptr) << LogText();
    EXPECT_EQ(gridFrame->isMaximized(), !firstRun);
    // Both frames are deleted so the next pass finds only its own new contig window.
    delete gridFrame;
    delete other;
  }
  // Restores the global FirstRun flag set inside the loop.
  seqforge::FirstRun = false;
}

TEST_F(JobRunnerTest, MutationDetectionAgainstAReference) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  // The reference: the contig of the same pair, assembled first.
  const std::string dir = Pair("mut", {kF006, kR006});
  // The first run makes the reference contig. It is copied out of the pair folder and the original
  // is deleted, so a contig found in that folder later can only come from the mutation run.
  Start(M->actStartContig);
  ASSERT_TRUE(fs::exists(dir + "Contig - mut.FASTA")) << LogText();
  const std::string ref = Folder("ref") + "reference.fasta";
  fs::copy_file(dir + "Contig - mut.FASTA", ref);
  fs::remove(dir + "Contig - mut.FASTA");
  M->chkRefer->setChecked(true);
  M->edtReference->setText(QString::fromStdString(ref));
  M->trkLogVerbosity->setValue(1);

  // One mutation-detection action, reached through a pointer to a TFrmManager member, with the
  // mode its job must have and whether it saves a contig file.
  struct RCase {
    QAction* TFrmManager::*Action;
    TAlignmentMode Mode;
    bool ContigSaved;
  };
  const RCase cases[] = {{&TFrmManager::actStartMutDetA2, alMutSame2, true},
                         {&TFrmManager::actStartMutDetB3, alMutHaplo3, false}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    // Each case starts with no kept job and no contig file, so LastJob() and the file-existence
    // check reflect this case alone.
    seqforge::JobsAwaitingContigWindow().clear();
    fs::remove(dir + "Contig - mut.FASTA");
    // M->*c.Action dereferences the pointer to member, giving this manager's action.
    Start(M->*c.Action);
    ASSERT_NE(LastJob(), nullptr) << LogText();
    TAsmJob& job = *LastJob();
    EXPECT_EQ(job.AlignmentMode, c.Mode);
    EXPECT_TRUE(job.RefExists());
    // The two reads, counted without the reference line.
    EXPECT_EQ(job.InputLinesNoRef(), 2);
    EXPECT_TRUE(job.ContigExists());
    EXPECT_TRUE(fs::exists(dir + "mut.CorvoProj"));
    EXPECT_EQ(fs::exists(dir + "Contig - mut.FASTA"), c.ContigSaved);
    // Only the mode that saves no contig logs this line; the mode that saves one must not.
    EXPECT_EQ(Logged("No contig is created in this mutation mode."), !c.ContigSaved);
    // At least one mutation row must be listed after each run.
    EXPECT_GE(M->LogMutations->RowCount(), 1);
    EXPECT_EQ(Status(), QStringLiteral("Done."));
  }
}

TEST_F(JobRunnerTest, ChecksThatRefuseARun) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  REQUIRE_TESTDATA(scf, "scf/Achl_ACHLO006-09_2_R.scf");
  const std::string dir = Folder("checks");
  CopyReads(dir, {kF006, kR006});
  testsupport::WriteAll(dir + "one.fasta", ">one\nACGTACGTACGTACGT\n");
  testsupport::WriteAll(dir + "notes.doc", "text");
  fs::copy_file(scf, dir + "Achl_ACHLO006-09_2_R.scf");
  M->SetCurrentFolder(QString::fromStdString(dir));
  // Each call clears the recorded boxes and questions, the kept jobs and the Job List, fills the
  // list with full paths in dir and starts a run. Whatever the outcome, no run may be left going
  // and the start action must be enabled again.
  auto run = [&](const QStringList& Files) {
    shown.clear();
    asked.clear();
    seqforge::JobsAwaitingContigWindow().clear();
    M->JobList->clear();
    for (const QString& f : Files) M->JobList->addItem(QString::fromStdString(dir) + f);
    Start(M->actStartContig);
    EXPECT_FALSE(M->JobRunning);
    EXPECT_TRUE(M->actStartContig->isEnabled());
  };

  // WasShown matches parts of a shown text, as with "different file types" below, so this prefix
  // is enough to recognise the box.
  const char* const notEnough = "NOT ENOUGH SAMPLES! CRLFCRLF You need at least two samples";
  run({});
  EXPECT_TRUE(WasShown(notEnough));
  EXPECT_TRUE(TutorialHas(QStringLiteral("Drag and drop AT LEAST two files into the Job List, then press the Start "
                                         "Assembly button again.")));
  // A single FASTA file is one sample, below the minimum of two.
  run({QStringLiteral("one.fasta")});
  EXPECT_TRUE(WasShown(notEnough));
  // The unsupported file is logged and dropped, leaving one read, so the count check refuses the
  // run and no job is kept.
  run({QStringLiteral("notes.doc"), QString::fromLatin1(kF006)});
  EXPECT_TRUE(Logged("Unsupported file type. Automatically removed from Job List - " + dir + "notes.doc"));
  EXPECT_TRUE(WasShown(notEnough));
  EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty());

  // Different file types, unless the settings allow them; two FASTA kinds always pass.
  SettingsBox("chkDiffrentType", false);
  run({QString::fromLatin1(kF006), QStringLiteral("Achl_ACHLO006-09_2_R.scf")});
  EXPECT_TRUE(WasShown("You are trying to assemble two different file types.CRLF.ab1 <> .scf"));
  EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty());
  // A ".fasta" and a ".fa" file are not treated as different types even with the setting off.
  testsupport::WriteAll(dir + "two.fa", ">two\nACGTACGTACGTACGT\n");
  run({QStringLiteral("one.fasta"), QStringLiteral("two.fa")});
  EXPECT_FALSE(WasShown("different file types"));
  SettingsBox("chkDiffrentType", true);
  // With the setting on, the mixed pair passes and assembles into one kept job.
  run({QString::fromLatin1(kF006), QStringLiteral("Achl_ACHLO006-09_2_R.scf")});
  EXPECT_FALSE(WasShown("different file types"));
  EXPECT_EQ(seqforge::JobsAwaitingContigWindow().size(), 1u) << "the ABIF and SCF reads of one pair assemble";

  // A missing reference.
  M->chkRefer->setChecked(true);
  M->edtReference->setText(QString::fromStdString(dir + "none.fasta"));
  // The reference path points to a file that does not exist, so the run stops with a box that ends
  // with that path.
  run({QString::fromLatin1(kF006), QString::fromLatin1(kR006)});
  EXPECT_TRUE(WasShown("Reference sequence cannot be found! \r\nPlease drag and drop a valid file in the 'Reference "
                       "file' box.\r\n\r\n" + dir + "none.fasta"));
  EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty());
  // With a reference one sample is enough to start.
  M->edtReference->setText(QString::fromStdString(dir + "one.fasta"));
  // A single read passes the count check once a reference exists; "Loading samples..." in the log
  // shows the run went past the checks.
  run({QString::fromLatin1(kF006)});
  EXPECT_FALSE(WasShown(notEnough));
  EXPECT_TRUE(Logged("Loading samples..."));
  // Reference mode is turned off so the contig-name checks below run without a reference.
  M->chkRefer->setChecked(false);

  // A Job List entry that is a contig: the user decides.
  fs::copy_file(dir + kF006, dir + "Contig - old.ab1");
  // With a "no" answer the entry stays and both files remain; with "yes" it is removed, one sample
  // is left and the count check refuses the run.
  answer = false;
  run({QStringLiteral("Contig - old.ab1"), QString::fromLatin1(kR006)});
  EXPECT_TRUE(WasAsked("The file 'Contig - old' represents a contig. Do you want to remove it from the 'Job List'?"));
  EXPECT_EQ(M->JobList->count(), 2);
  answer = true;
  run({QStringLiteral("Contig - old.ab1"), QString::fromLatin1(kR006)});
  EXPECT_EQ(M->JobList->count(), 1);
  EXPECT_TRUE(WasShown(notEnough));
}

TEST_F(JobRunnerTest, AssemblyFailureAndAbort) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  Pair("fail", {kF006, kR006});
  // Parameters no pair can meet.
  M->spnIdentPerc->setValue(100);
  M->spnWordSize->setValue(100);
  M->spnMinOverlap->setValue(1000);
  Start(M->actStartContig);
  EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty());
  EXPECT_TRUE(WasShown("No contig can be made with the current assembly parameters.\r\nYou may want to relax the "
                       "Assembler/Trimming settings and retry."));
  // After the failure the manager switches to the trimming page, which its tutorial text refers
  // to.
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabTrim);
  EXPECT_TRUE(TutorialHas(QStringLiteral("First thing to try is to relax the parameters. Press the 'Optimize for Low "
                                         "quality samples' button then try again.")));

  // Escape while the engine works: no contig and no failure box.
  M->btnOptimizeAvrg->click();
  shown.clear();
  // The Escape key is posted, not sent, so it is delivered when the running job next processes
  // events, which is while the engine works.
  QObject::connect(M, &QWidget::windowTitleChanged, M, [this](const QString& Title) {
    if (Title.startsWith(QStringLiteral("Project Manager - Current task")))
      QCoreApplication::postEvent(M->JobList, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  });
  Start(M->actStartContig);
  EXPECT_TRUE(seqforge::Aborted);
  EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty());
  EXPECT_TRUE(WasShown("Task aborted"));
  EXPECT_FALSE(WasShown("No contig can be made"));
  // The abort leaves its own window title in place of the task title.
  EXPECT_EQ(M->windowTitle(), QStringLiteral("Job aborted"));
  EXPECT_FALSE(M->JobRunning);
}

TEST_F(JobRunnerTest, UnwritableProjectFile) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string dir = Pair("locked", {kF006, kR006});
  // A project file that cannot be made, whoever runs the test: a link into nowhere.
  fs::create_symlink("/proc/no/such/place", dir + "locked.CorvoProj");
  Start(M->actStartContig);
  EXPECT_TRUE(WasShown("Cannot write to \"" + dir + "locked.CorvoProj\""));
  EXPECT_TRUE(Logged("Cannot write to \"" + dir + "locked.CorvoProj\""));
  // The project path field is tinted light red (0xFF, 0xD0, 0xD0) when the project file cannot be
  // written.
  EXPECT_EQ(M->edtProjPath->palette().color(QPalette::Base), QColor(0xFF, 0xD0, 0xD0));
  EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty());
  EXPECT_FALSE(M->JobRunning);
}

TEST_F(JobRunnerTest, BatchByFolders) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string master = Folder("batch");
  // Folders a and b each hold a pair; c holds a single read, so it is reported as having fewer
  // than two samples and is not counted as unassembled.
  for (const auto& [sub, reads] : std::initializer_list<std::pair<const char*, std::vector<const char*>>>{
           {"a", {kF006, kR006}}, {"b", {kF007, kR007}}, {"c", {kF040}}}) {
    fs::create_directories(master + sub);
    for (const char* r : reads) fs::copy_file(ContigsFolder() + r, master + sub + "/" + r);
  }
  M->SetCurrentFolder(QString::fromStdString(master));
  // SEQ output is chosen on purpose: batch mode must refuse it with a box and switch to
  // multi-FASTA.
  M->rdSEQ->setChecked(true);
  M->actBatchFolders->trigger();

  EXPECT_TRUE(WasShownTitled("Output type", "In batch mode, the contigs MUST be saved as multi-FASTA!"));
  EXPECT_TRUE(M->rdFas->isChecked());
  EXPECT_TRUE(Logged("BATCH JOB STARTED"));
  EXPECT_TRUE(Logged(" Master folder: " + master));
  EXPECT_TRUE(Logged("  Total folders: 3"));
  EXPECT_TRUE(Logged("  Assembled contigs: 2"));
  EXPECT_TRUE(Logged("  Unassembled folders: 0"));
  EXPECT_TRUE(Logged("The following folders contain less than two samples: "));
  EXPECT_TRUE(Logged("     * " + master + "c/"));
  EXPECT_TRUE(Logged("Batch job done!"));
  EXPECT_TRUE(fs::exists(master + "a/a.CorvoProj"));
  EXPECT_TRUE(fs::exists(master + "b/Contig - b.FASTA"));
  EXPECT_FALSE(fs::exists(master + "c/c.CorvoProj"));
  // The multi-FASTA in the master folder is named after that folder and holds one record per
  // assembled folder.
  EXPECT_EQ(Records(master + "batch - MultiFasta.fasta"), 2);
  EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty()) << "batch sets open no window";
  // The expected title is compared exactly as the manager writes it.
  EXPECT_EQ(M->windowTitle(), QStringLiteral("Project Manager - Batch assembly done. Asembled sets: 2 of 3"));

  // A master folder without subfolders; nothing saved automatically is worth a reminder.
  M->SetCurrentFolder(QString::fromStdString(Folder("flat")));
  M->chkAutoSavePrj->setChecked(false);
  M->chkAutoSaveCntg->setChecked(false);
  M->actBatchFolders->trigger();
  EXPECT_TRUE(WasShownTitled("Did you forgot?", "In Batch Assembly mode you probably want to save"));
  EXPECT_TRUE(WasShown("No subfolders found in " + Folder("flat")));
}

TEST_F(JobRunnerTest, BatchByNamePattern) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  // Three reads: the 006 pair plus a lone 007 forward read, which ends up unpaired.
  const std::string dir = Pair("pattern", {kF006, kR006, kF007});
  M->radPatternFixed->setChecked(true);
  M->btnImportTestName->click();  // the test name sets how long the fixed part may be
  M->spnFixedLength->setValue(16);  // "Achl_ACHLO006-09"
  ASSERT_EQ(M->spnFixedLength->value(), 16);

  // The reminder comes the first five times; "No" leads to the pattern page.
  answer = false;
  M->actBatchPattern->trigger();
  EXPECT_TRUE(WasAsked("This message will be shown again 4 time(s)."));
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabPaternBatch);
  EXPECT_FALSE(Logged("BATCH JOB STARTED"));

  // Setting the counter to 5 uses up the reminders, so this run asks nothing and goes straight to
  // the batch.
  M->Msg_CheckParameters = 5;
  asked.clear();
  M->actBatchPattern->trigger();
  EXPECT_TRUE(asked.empty());
  const std::string out = dir + "Output/";
  EXPECT_TRUE(Logged("  Total samples: 3")) << LogText();
  EXPECT_TRUE(Logged("  Total sample sets: 1"));
  EXPECT_TRUE(Logged("  Assembled contigs: 1"));
  // The unpaired read is copied into Unpaired/ and is also still in its original place, as checked
  // below.
  EXPECT_TRUE(Logged("  Unpaired samples: 1"));
  EXPECT_TRUE(fs::exists(out + "Achl_ACHLO006-09.CorvoProj"));
  EXPECT_EQ(Records(out + "pattern - MultiFasta.fasta"), 1);
  EXPECT_TRUE(fs::exists(dir + "Unpaired/" + kF007));
  EXPECT_TRUE(fs::exists(dir + kF007)) << "copied, not moved";
  EXPECT_EQ(M->windowTitle(),
            QStringLiteral("Project Manager - Batch assembly done.  Total sample sets: 1.  Total contigs: 1"));

  // Output already there: the user may stop.
  answer = false;
  M->actBatchPattern->trigger();
  EXPECT_TRUE(WasAsked("The 'OUTPUT' folder already exists and it is not empty."));
  EXPECT_TRUE(WasShown("Batch job aborted by user."));
  EXPECT_TRUE(seqforge::Aborted);
  EXPECT_EQ(M->windowTitle(), QStringLiteral("Job aborted"));
}

TEST_F(JobRunnerTest, EscapeInAnyWindowAbortsTheRun) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  Pair("escape", {kF006, kR006});
  FrmCorvo->show();
  FrmSettings->show();
  for (QWidget* target : {static_cast<QWidget*>(FrmCorvo), static_cast<QWidget*>(FrmSettings)}) {
    SCOPED_TRACE(target->objectName().toStdString());
    shown.clear();
    seqforge::JobsAwaitingContigWindow().clear();
    bool pressed = false;
    // The connection is kept so it can be removed after each run. The lambda holds references to
    // the loop-local pressed and target, which the next pass must not reach.
    const auto c = QObject::connect(M, &QWidget::windowTitleChanged, M, [&](const QString& Title) {
      // pressed limits each run to one Escape, even if the title changes again during the run.
      if (pressed || !Title.startsWith(QStringLiteral("Project Manager - Current task"))) return;
      pressed = true;
      QTest::keyClick(target, Qt::Key_Escape);
    });
    Start(M->actStartContig);
    QObject::disconnect(c);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(seqforge::Aborted);
    EXPECT_TRUE(seqforge::JobsAwaitingContigWindow().empty());
    EXPECT_TRUE(WasShown("Task aborted"));
    EXPECT_FALSE(M->JobRunning);
  }
  // Outside a run Escape in another window is no abort; the next run assembles.
  seqforge::Aborted = false;
  QTest::keyClick(FrmCorvo, Qt::Key_Escape);
  EXPECT_FALSE(seqforge::Aborted);
  Start(M->actStartContig);
  EXPECT_FALSE(seqforge::Aborted);
  // One kept job shows that this run assembled normally after the earlier aborts.
  EXPECT_EQ(seqforge::JobsAwaitingContigWindow().size(), 1u);
}

TEST_F(JobRunnerTest, OpeningAFileWaitsForTheRunningJob) {
  REQUIRE_TESTDATA(f, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string dir = Pair("busy", {kF006, kR006});
  // The main window takes file drops, as start-up sets it up.
  FrmCorvo->RegisterDropTargets();
  FrmCorvo->show();
  const QString read = QString::fromStdString(dir + kF006);
  QString status;
  bool tried = false;
  // The drop happens during the run, the first time the title shows the current task.
  QObject::connect(M, &QWidget::windowTitleChanged, M, [&](const QString& Title) {
    if (tried || !Title.startsWith(QStringLiteral("Project Manager - Current task"))) return;
    tried = true;
    // A read dropped on the main window while the engine works.
    Drop(FrmCorvo, {read});
    status = Status();
  });
  Start(M->actStartContig);
  ASSERT_TRUE(tried);
  // The drop is turned away with this status text instead of opening the file.
  EXPECT_EQ(status, QStringLiteral("A job is running. Wait until it ends or press Escape to cancel it."));
  // The job's log was not cleared under it and no viewer window came up.
  EXPECT_TRUE(Logged("Loading samples..."));
  // No viewer window was opened for the dropped read, and the run's own job still finished and was
  // kept.
  EXPECT_EQ(seqforge::LastOpenedContigWindow(), nullptr);
  EXPECT_EQ(seqforge::JobsAwaitingContigWindow().size(), 1u);
}
