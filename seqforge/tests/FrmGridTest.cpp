// The contig window driven offscreen as a user drives it, on contigs assembled from real
// barcode reads: what the grid, the map and the viewers show, the commands, adding and removing
// samples, the saves and exports read back, and the question before unsaved edits are closed.
#include <gtest/gtest.h>

#include <QImage>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <latch>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "AtomicFile.h"
#include "ChromaSupport.h"
#include "ContigGridEdit.h"
#include "ContigSave.h"
#include "ContigMap.h"
#include "CaptionFit.h"
#include "CorvoAccess.h"
#include "GridFixture.h"
#include "ModalDeadline.h"
#include "TitleBar.h"
#include "MakerPages.h"
#include "ReadFastaM.h"
#include "FormUtil.h"
#include "FrmDereplicator.h"
#include "FrmManager.h"
#include "VantorIniBase.h"
#include "VantorRichLog.h"
#include "ViewerMode.h"

namespace fs = std::filesystem;
using gridfix::Read;

namespace {

const char* const kPair = "ACHLO006-09";

class ContigWindow : public ::testing::Test {
protected:
  gridfix::TScene S;
  QPointer<TFrmGrid> W;
  TAsmJob* Job = nullptr;
  std::string Why;

  bool Open(std::vector<std::string> Files, TAlignmentMode Mode = alAssembly) {
    auto job = S.Assemble(Files, Why, Mode);
    if (!job) return false;
    Job = job.get();
    W = S.Open(std::move(job));
    return true;
  }
  bool OpenPair(TAlignmentMode Mode = alAssembly) {
    return Open({Read(kPair, "_1_F"), Read(kPair, "_2_R")}, Mode);
  }
  bool OpenTriple() { return Open({Read(kPair, "_1_F"), Read(kPair, "_2_R"), Read("ACHLO007-09", "_1_F")}); }

  TContigGridEdit& G() { return *W->Grid; }
  void Go(int Col, int Row) {
    ASSERT_TRUE(G().SetRow(Row));
    G().SetCursorPos(Col);
    G().CenterGridOnCursor();
  }
  // A column inside both reads' good parts, away from the ends.
  int Middle() const {
    const int s = std::max(W->Grid->LineGoodQvStart(0), W->Grid->LineGoodQvStart(1));
    const int e = std::min(W->Grid->LineGoodQvEnd(0), W->Grid->LineGoodQvEnd(1));
    return (s + e) / 2;
  }
  TChromaDisplay* ViewerOf(int Line) const { return W->ChromaSuport->GetChroma(Job->getBrk(Line)); }
  void Click(QAbstractButton* B) { QTest::mouseClick(B, Qt::LeftButton); }
  bool Closed() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return W.isNull();
  }
};

#define OPEN_OR_SKIP(call) \
  if (!(call)) GTEST_SKIP() << Why

}  // namespace

// What the window shows of an assembled pair, and how grid, map and viewers follow each other.
TEST_F(ContigWindow, ShowsTheJobAndKeepsGridMapAndViewersTogether) {
  OPEN_OR_SKIP(OpenPair());
  EXPECT_EQ(W->windowTitle().toStdString(),
            "Assembly window  [Task: Sequence assembly]  Job.CorvoProj  [" + std::to_string(Job->TotalMismatches) +
                " mismatche(s)] ");
  ASSERT_EQ(G().RowCount(), 4);
  EXPECT_EQ(G().RulerLine(), 2);
  EXPECT_EQ(G().ContigLine(), 3);
  EXPECT_EQ(G().GetBrk(3), Job->Contig());
  ASSERT_EQ(W->ChromaSuport->NrOfDisplays(), 2);
  EXPECT_NE(ViewerOf(0), nullptr);
  EXPECT_NE(ViewerOf(1), nullptr);
  EXPECT_EQ(W->CtgMap->ArrowCount(), 3);
  EXPECT_TRUE(W->CtgMap->isVisible());
  EXPECT_FALSE(W->pnlMutations->isVisible());
  EXPECT_EQ(W->spnOffset->value(), 1);
  // The rows stack as designed: map, grid, tool strip, viewers.
  EXPECT_LT(W->CtgMap->y(), G().y());
  EXPECT_LT(G().y(), W->SmallPanel->y());
  EXPECT_LT(W->SmallPanel->y(), W->ChromaSuport->y());
  EXPECT_GT(W->ChromaSuport->height(), 0);

  // The window opens on the contig row: no sample command for it; a sample row has them.
  EXPECT_EQ(G().Row(), G().ContigLine());
  EXPECT_FALSE(W->actRemoveSample->isVisible());
  EXPECT_FALSE(W->actReverseSmpl->isVisible());
  const int col = Middle();
  Go(col, 1);
  EXPECT_TRUE(W->actRemoveSample->isVisible());
  EXPECT_EQ(W->ChromaSuport->ActiveChroma(), ViewerOf(1));
  EXPECT_TRUE(W->CtgMap->GetArrow(Job->getBrk(1))->IsActive());
  for (int l = 0; l < 2; ++l) {
    const TBrikObjEx& b = *Job->getBrk(l);
    EXPECT_EQ(ViewerOf(l)->CursPos(), TContigGridModel::ViewerCursorPos(col, G().LineStart(l), G().LineEnd(l), b.AsmOffset()));
  }

  // The map's rectangle follows the grid; hiding the map gives its room to the grid.
  G().SetLeftCol(150);
  QApplication::processEvents();
  EXPECT_NEAR(W->CtgMap->ViewRect()->x(), 150 * W->CtgMap->Scale(), 1.5);
  const int gridTop = G().y();
  W->btnShowMap->click();
  EXPECT_FALSE(W->CtgMap->isVisible());
  EXPECT_LT(G().y(), gridTop);
  W->btnShowMap->click();
  EXPECT_TRUE(W->CtgMap->isVisible());

  // A click on an arrow or on a viewer makes that sample the grid's current row.
  QTest::mouseClick(W->CtgMap->GetArrow(Job->getBrk(0)), Qt::LeftButton, Qt::NoModifier, QPoint(2, 3));
  EXPECT_EQ(G().Row(), 0);
  QTest::mouseClick(ViewerOf(1)->Display, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
  EXPECT_EQ(G().Row(), 1);

  // The mouse over a viewer: its position in the main window's first status panel.
  QWidget* display = ViewerOf(1)->Display;
  QMouseEvent hover(QEvent::MouseMove, QPointF(30, 10), display->mapToGlobal(QPointF(30, 10)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(display, &hover);
  EXPECT_EQ(FrmCorvo->stsPanel0->text(), QStringLiteral("X:30  Y:%1").arg(display->height() - 10));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(display, &leave);
  EXPECT_TRUE(FrmCorvo->stsPanel0->text().isEmpty());

  // A selection shows in the caption.
  G().Select(1, col, col + 4);
  W->GenerateWndCaption();
  EXPECT_TRUE(W->windowTitle().endsWith(QStringLiteral("    Selection: 5 bases")));
}

// The assembly reverses one read of a pair, so where the forward read shows its strong start
// the reversed one shows its faint end. Both are drawn at their height: the highest trace in
// view between a third of the pane and its top, once the window has its size and after resizes.
TEST_F(ContigWindow, BothReadsOfAPairAreDrawnAtTheirHeight) {
  const auto expectHeight = [this](const char* When) {
    for (int l = 0; l < 2; ++l) {
      SCOPED_TRACE(std::string(When) + ", line " + std::to_string(l));
      TChromaDisplay* v = ViewerOf(l);
      ASSERT_NE(v, nullptr);
      v->Bitmap();
      const TChromaGeometry& g = v->Geometry();
      const int reach = g.TraceHeight(g.HighestTraceInView(*v->Brk()));
      EXPECT_GE(reach, (v->height() + 2) / 3);
      EXPECT_LE(reach, g.Gnd);
    }
  };
  // Room for both viewers below the grid and the wrapped button row: a viewer out of view is not
  // drawn at all.
  FrmCorvo->resize(1100, 1000);
  for (const char* pair : {"ACHLO006-09", "ACHLO040-09", "RBNII396-13"}) {
    SCOPED_TRACE(pair);
    if (!Open({Read(pair, "_1_F"), Read(pair, "_2_R")})) {
      GTEST_SKIP() << Why;
    }
    ASSERT_TRUE(Job->getBrk(0)->Reversed() || Job->getBrk(1)->Reversed());
    QApplication::processEvents();
    expectHeight("opened");
    for (const int col : {G().LineGoodQvStart(0), Middle(), G().LineGoodQvEnd(1)}) {
      Go(col, 1);
      QApplication::processEvents();
      expectHeight(("column " + std::to_string(col)).c_str());
    }
    auto* frame = qobject_cast<QMdiSubWindow*>(W->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->resize(frame->width() - 200, frame->height() + 60);
    QApplication::processEvents();
    expectHeight("window resized");
    W->ChromaSuport->ResizeAllChromas(220);
    QApplication::processEvents();
    expectHeight("viewers resized");
    Go(Middle(), 0);
    QApplication::processEvents();
    expectHeight("moved after the resizes");
    S.Answer = caDiscard;
    frame->close();
    QApplication::processEvents();
  }
}

// Mismatch navigation, the markers of a column and "Next" at the end enabling "Finish".
// "Help" opens the manual's page on this window; without a browser the user gets its address.
TEST_F(ContigWindow, HelpWithoutABrowserGivesThePageAddress) {
  OPEN_OR_SKIP(OpenPair());
  sftest::TNoBrowser none;
  Click(W->btnHelp);
  EXPECT_EQ(S.Env.Messages, std::vector<std::string>{sftest::TNoBrowser::Told(seqforge::HelpPage("assembly-window"))});
}

TEST_F(ContigWindow, MismatchNavigationAndMarkers) {
  OPEN_OR_SKIP(OpenPair());
  const int contig = G().ContigLine();
  Go(Middle(), contig);
  const int col = G().Col();
  W->actMarkMismatch->trigger();
  EXPECT_EQ(G().CellMismatch(col, contig), msMisUnsolved);
  EXPECT_EQ(G().Col(), col + 1);
  Go(col, contig);
  W->actMarkSolved->trigger();
  EXPECT_EQ(G().CellMismatch(col, contig), msMisSolved);
  Go(col, contig);
  W->actClearMarker->trigger();
  EXPECT_EQ(G().CellMismatch(col, contig), msNormal);

  // "Next" walks the unsolved mismatches (marking each solved); at the end "Finish" comes on
  // and the done sound plays.
  Go(col, contig);
  W->actMarkMismatch->trigger();
  Go(1, contig);
  W->btnFinish->setEnabled(false);
  S.ClearSounds();
  for (int i = 0; i < 2000 && !W->btnFinish->isEnabled(); ++i) Click(W->btnNextError);
  EXPECT_TRUE(W->btnFinish->isEnabled());
  EXPECT_EQ(G().CellMismatch(col, contig), msMisSolved);
  const std::vector<std::string> played = S.Sounds();
  EXPECT_NE(std::find(played.begin(), played.end(), "Done.wav"), played.end());
  S.ClearSounds();
  Go(1, contig);
  Click(W->btnPrevError);
  EXPECT_EQ(S.Sounds(), std::vector<std::string>{"Done.wav"});
}

// Edits made as a user makes them, then closing: the window asks, cancel keeps it open, save
// writes the project, and the project reopened shows the edits.
TEST_F(ContigWindow, EditsAreKeptAcrossCloseAndReopen) {
  OPEN_OR_SKIP(OpenPair());
  EXPECT_FALSE(W->Modified());
  const int row = Job->getBrk(0)->AsmOffset() > Job->getBrk(1)->AsmOffset() ? 0 : 1;
  const int col = Middle();
  Go(col, row);
  const char old = G().Base(col, row);
  const char typed = old == 'T' ? 'G' : 'T';
  QTest::mouseDClick(G().viewport(), Qt::LeftButton, Qt::NoModifier, G().CellRect(col, row).center());
  ASSERT_TRUE(G().EditorOpen());
  QTest::keyClick(G().Editor(), typed == 'T' ? Qt::Key_T : Qt::Key_G);
  EXPECT_EQ(G().Base(col, row), typed);
  EXPECT_TRUE(W->Modified());

  // Insert base puts a gap before the cursor's base on a sample row.
  Go(col + 10, row);
  const char shifted = G().Base(col + 10, row);
  W->actInsertBase->trigger();
  EXPECT_EQ(G().Base(col + 10, row), '-');
  EXPECT_EQ(G().Base(col + 11, row), shifted);
  EXPECT_EQ(G().Col(), col + 11);
  // ... and Delete takes it out again.
  Go(col + 10, row);
  W->actDeleteBase->trigger();
  EXPECT_EQ(G().Base(col + 10, row), shifted);

  // Four good bases at the start of the good part marked untrusted: the trimmed end grows.
  const int goodStart = G().LineGoodQvStart(row);
  const int firstGood = Job->getBrk(row)->GoodQVStart();
  G().Select(row, goodStart, goodStart + 3);
  ASSERT_TRUE(W->actTrustOff->isEnabled());
  EXPECT_FALSE(W->actTrustOn->isEnabled());
  W->btnUntrust->click();
  EXPECT_EQ(S.Status(), QStringLiteral("Base(s) marked as not trusted"));
  EXPECT_GT(Job->getBrk(row)->GoodQVStart(), firstGood);

  // Cancel: the window stays, the edits too.
  S.Answer = caCancel;
  EXPECT_FALSE(W->CloseWindow());
  ASSERT_FALSE(Closed());
  ASSERT_EQ(S.Questions.size(), 1u);
  EXPECT_EQ(S.Questions[0], "The changes made in this window are not saved.\r\nSave the project to " + Job->ProjName +
                                " before closing?");
  EXPECT_EQ(G().Base(col, row), typed);
  // A project without a file name is asked about without one.
  const std::string named = Job->ProjName;
  Job->ProjName.clear();
  EXPECT_FALSE(W->CloseWindow());
  ASSERT_EQ(S.Questions.size(), 2u);
  EXPECT_EQ(S.Questions[1], "The changes made in this window are not saved.\r\nSave the project before closing?");
  Job->ProjName = named;

  // Save: the project is written and the window goes.
  const std::string project = Job->ProjName;
  fs::remove(project);
  S.Answer = caSave;
  EXPECT_TRUE(W->CloseWindow());
  EXPECT_TRUE(Closed());
  ASSERT_TRUE(fs::exists(project));

  ASSERT_TRUE(seqforge::LoadProject(project));
  W = seqforge::LastOpenedContigWindow();
  ASSERT_FALSE(W.isNull());
  Job = W->AsmJob();
  EXPECT_EQ(G().Base(col, row), typed);
  EXPECT_FALSE(W->Modified());
  EXPECT_EQ(W->ChromaSuport->NrOfDisplays(), 2);

  // Discard: closes without writing.
  Go(col + 20, row);
  W->actInsertBase->trigger();
  const auto stamp = fs::last_write_time(project);
  S.Answer = caDiscard;
  EXPECT_TRUE(W->CloseWindow());
  EXPECT_TRUE(Closed());
  EXPECT_EQ(fs::last_write_time(project), stamp);
  EXPECT_EQ(S.Questions.size(), 4u);
}

// The save at the end of the session, when nobody can answer a box: the project where it
// belongs when it can be written there; else a recovery file in the per-user data folder that
// the log names and that holds the edits, under the first name that is free and never over a
// file that is there; else the log says the edits are lost and nothing is written.
TEST_F(ContigWindow, SessionEndSaveFallsBackToARecoveryFile) {
  OPEN_OR_SKIP(OpenPair());
  const auto linesOf = [](TAsmJob& J) {
    std::vector<std::string> lines;
    for (int l = 0; l < J.InputLines(); ++l)
      lines.push_back(std::to_string(J.getBrk(l)->AsmOffset()) + ":" + J.getBrk(l)->Bases());
    return lines;
  };
  const auto savedLines = [&](const std::string& File) {
    TAsmJob saved;
    return saved.LoadFromFile(File) ? linesOf(saved) : std::vector<std::string>{};
  };
  // Paths under a regular file cannot be written, whoever the user is.
  testsupport::WriteAll(S.Out / "blocker", "");
  const std::string home = Job->ProjName;
  const std::string elsewhere = (S.Out / "blocker/Job.CorvoProj").string();
  const std::string recovered = S.Env.Box.Data() + "DNA Corvo/Recovered projects/";
  // "Job.CorvoProj" for 1, else "Job (n).CorvoProj".
  const auto numbered = [&](const std::string& Stem, int N) {
    return recovered + Stem + (N == 1 ? std::string() : " (" + std::to_string(N) + ")") + ".CorvoProj";
  };
  std::vector<int> every;
  for (int n = 1; n <= seqforge::kLastFreeNumber; ++n) every.push_back(n);
  struct RCase {
    const char* What;
    std::string Project;
    bool DataWritable;
    std::vector<int> Taken;  // recovery files there before, by number
    std::string Logged;      // "" : nothing
    std::string SavedTo;
    std::string Stem = "Job";  // of the project's name
  };
  // A name of 255 bytes in three-byte letters: " (2)" fits only when the stem gives up two.
  const std::string letter = "\xE3\x81\x82";
  std::string longStem = "aa", shorterStem = "aa";
  for (int i = 0; i < 81; ++i) longStem += letter;
  for (int i = 0; i < 79; ++i) shorterStem += letter;
  const std::string longElsewhere = (S.Out / "blocker").string() + "/" + longStem + ".CorvoProj";
  const RCase cases[] = {
      {"project folder writable", home, true, {}, "", home},
      {"project folder not writable, the name free", elsewhere, true, {},
       "Cannot save the project to " + elsewhere + ". Its edits were saved to " + numbered("Job", 1) + " instead.",
       numbered("Job", 1)},
      {"the name taken", elsewhere, true, {1},
       "Cannot save the project to " + elsewhere + ". Its edits were saved to " + numbered("Job", 2) + " instead.",
       numbered("Job", 2)},
      {"the name and (2) taken", elsewhere, true, {1, 2}, "Its edits were saved to " + numbered("Job", 3) + " instead.",
       numbered("Job", 3)},
      {"the first free number after a gap", elsewhere, true, {1, 3},
       "Its edits were saved to " + numbered("Job", 2) + " instead.", numbered("Job", 2)},
      {"every name taken", elsewhere, true, every,
       "Cannot save the project to " + elsewhere + ". Job.CorvoProj and every numbered name after it up to Job (" +
           std::to_string(seqforge::kLastFreeNumber) + ").CorvoProj are taken in " + recovered + ". Its edits are lost.",
       ""},
      {"a name of 255 bytes, taken", longElsewhere, true, {1},
       "Cannot save the project to " + longElsewhere + ". Its edits were saved to " + numbered(shorterStem, 2) +
           " instead.",
       numbered(shorterStem, 2), longStem},
      {"no file name", "", true, {},
       "Cannot save the project: it has no file name. Its edits were saved to " + numbered("Project", 1) + " instead.",
       numbered("Project", 1)},
      {"neither writable", elsewhere, false, {},
       "Cannot save the project to " + elsewhere + ", nor to " + (S.Out / "blocker/data").string() +
           "/DNA Corvo/Recovered projects/. Its edits are lost.",
       ""},
      {"no file name, the data folder not writable", "", false, {},
       "Cannot save the project: it has no file name, and nothing can be written to " +
           (S.Out / "blocker/data").string() + "/DNA Corvo/Recovered projects/. Its edits are lost.",
       ""},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(recovered);
    std::map<std::string, std::string> before;  // what is in the recovery folder, by name
    if (!c.Taken.empty()) fs::create_directories(recovered);
    for (int n : c.Taken) {
      const std::string file = numbered(c.Stem, n);
      before[file] = "another project " + std::to_string(n);
      testsupport::WriteAll(file, before[file]);
    }
    Go(Middle(), 0);
    W->actInsertBase->trigger();
    ASSERT_TRUE(W->Modified());
    const std::vector<std::string> edited = linesOf(*Job);
    Job->ProjName = c.Project;
    testsupport::ScopedEnv data;
    if (!c.DataWritable) data.Set("XDG_DATA_HOME", (S.Out / "blocker/data").string());
    FrmManager->Log->ClearLog();
    S.Env.Messages.clear();
    S.Boxes.clear();

    EXPECT_EQ(W->SaveAtSessionEnd(), !c.SavedTo.empty());
    const std::string log = FrmManager->Log->toPlainText().toStdString();
    if (c.Logged.empty()) EXPECT_EQ(log.find("Cannot save"), std::string::npos) << log;
    else EXPECT_NE(log.find(c.Logged), std::string::npos) << log;
    if (!c.SavedTo.empty()) EXPECT_EQ(savedLines(c.SavedTo), edited);
    // Nobody is there to answer a box.
    EXPECT_TRUE(S.Env.Messages.empty()) << S.Env.Messages.front();
    EXPECT_TRUE(S.Boxes.empty()) << S.Boxes.front().Text;
    EXPECT_EQ(W->Modified(), c.Project != home);

    // A file that was there is never replaced, and the recovery folder gains the one file
    // named (no temporary file is left behind).
    std::set<std::string> expected;
    for (const auto& [file, bytes] : before) {
      EXPECT_EQ(testsupport::ReadAll(file), bytes) << file;
      expected.insert(file);
    }
    if (c.SavedTo.rfind(recovered, 0) == 0) expected.insert(c.SavedTo);
    std::set<std::string> there;
    std::error_code ec;
    for (fs::directory_iterator it(recovered, ec), end; !ec && it != end; it.increment(ec))
      there.insert(it->path().string());
    EXPECT_TRUE(there == expected) << there.size() << " files in the recovery folder, " << expected.size() << " expected";
  }
  Job->ProjName = home;
}

// Two programs that end at once (a logout) with projects of one name: each project gets a
// recovery file of its own, whichever claims the name first.
TEST(RecoveryFile, TwoWritesUnderOneNameAtOnceKeepBoth) {
  testsupport::TempDir dir;
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string folder = dir.str() + std::to_string(round) + "/";
    fs::create_directories(folder);
    std::latch start(2);
    std::string written[2];
    seqforge::TFreeWrite result[2] = {};
    const auto save = [&](int k) {
      start.arrive_and_wait();
      result[k] = seqforge::WriteUnderFreeName(
          folder + "Job.CorvoProj",
          [k](const std::string& File) { return vantor::WriteFileAtomic(File, "project " + std::to_string(k), nullptr, false); },
          written[k]);
    };
    std::thread a(save, 0), b(save, 1);
    a.join();
    b.join();
    ASSERT_EQ(result[0], seqforge::TFreeWrite::fwWritten);
    ASSERT_EQ(result[1], seqforge::TFreeWrite::fwWritten);
    ASSERT_NE(written[0], written[1]);
    for (int k = 0; k < 2; ++k) EXPECT_EQ(testsupport::ReadAll(written[k]), "project " + std::to_string(k));
    std::set<std::string> there;
    for (const auto& e : fs::directory_iterator(folder)) there.insert(e.path().filename().string());
    ASSERT_EQ(there, (std::set<std::string>{"Job.CorvoProj", "Job (2).CorvoProj"}));
  }
}

// Projects with long names (up to the 255 bytes a file name may have, in a script of three-byte
// letters) get their recovery file too: the temporary name is short, and where " (2)" would not
// fit, the stem gives up whole letters (never the extension).
TEST(RecoveryFile, LongNamesAreWrittenAndNumberedWithinTheNameLimit) {
  const std::string letter = "\xE3\x81\x82";  // a three-byte letter
  const auto stem = [&](size_t Ascii, size_t Letters) {
    std::string s(Ascii, 'a');
    for (size_t i = 0; i < Letters; ++i) s += letter;
    return s;
  };
  struct Case {
    size_t bytes;  // of the whole name
    std::string stem;
    bool taken;
    std::string savedAs;
  };
  const std::string ext = ".CorvoProj";
  const Case cases[] = {
      {200, stem(1, 63), false, stem(1, 63) + ext},
      {200, stem(1, 63), true, stem(1, 63) + " (2)" + ext},
      {244, stem(0, 78), false, stem(0, 78) + ext},
      {244, stem(0, 78), true, stem(0, 78) + " (2)" + ext},
      {250, stem(0, 80), false, stem(0, 80) + ext},
      {250, stem(0, 80), true, stem(0, 80) + " (2)" + ext},  // 254 bytes: still fits
      {255, stem(2, 81), false, stem(2, 81) + ext},
      {255, stem(2, 81), true, stem(2, 79) + " (2)" + ext},  // 253 bytes: one more letter would not fit
  };
  for (const Case& c : cases) {
    const std::string name = c.stem + ext;
    SCOPED_TRACE(std::to_string(c.bytes) + (c.taken ? " bytes, taken" : " bytes, free"));
    ASSERT_EQ(name.size(), c.bytes);
    testsupport::TempDir dir;
    if (c.taken) testsupport::WriteAll(dir / name, "another project");
    std::string written;
    const auto result = seqforge::WriteUnderFreeName(
        dir.str() + name, [](const std::string& File) { return vantor::WriteFileAtomic(File, "edits", nullptr, false); },
        written);
    ASSERT_EQ(result, seqforge::TFreeWrite::fwWritten);
    EXPECT_EQ(written, dir.str() + c.savedAs);
    EXPECT_LE(c.savedAs.size(), 255u);
    EXPECT_EQ(testsupport::ReadAll(written), "edits");
    std::set<std::string> there;
    for (const auto& e : fs::directory_iterator(dir.path())) there.insert(e.path().filename().string());
    std::set<std::string> expected{c.savedAs};
    if (c.taken) {
      expected.insert(name);
      EXPECT_EQ(testsupport::ReadAll(dir / name), "another project");
    }
    EXPECT_EQ(there, expected);
  }
  // Deep in the numbers the stem gives way further.
  EXPECT_EQ(seqforge::NumberedName("/r/" + stem(2, 81) + ext, 9999), "/r/" + stem(2, 78) + " (9999)" + ext);
}

// Removing needs more than two samples; adding refuses files that are already there or cannot
// be read before anything is loaded, integrates a new read, and keeps the window and its edits
// when the integration fails.
TEST_F(ContigWindow, RemovingAndAddingSamples) {
  OPEN_OR_SKIP(OpenPair());
  Go(Middle(), 0);
  W->actRemoveSample->trigger();
  ASSERT_EQ(S.Boxes.size(), 1u);
  EXPECT_EQ(S.Boxes[0].Title, "Cannot remove sample");
  EXPECT_EQ(S.Boxes[0].Text, "You cannot remove anymore samples. DNA Corvo needs at least two samples to create a contig.");
  EXPECT_EQ(Job->InputLines(), 2);

  // Refusals before loading: nothing is written to the job's log.
  ASSERT_TRUE(Job->SaveContig(false));
  const int logged = Job->Log.Count();
  const std::string inJob = Job->getBrk(0)->FileNameParent();
  EXPECT_EQ(W->AddNewSample(inJob), -1);
  EXPECT_TRUE(S.HasBox(inJob + " is already assembled into the contig."));
  const std::string contigFile = Job->Contig()->FileNameParent();
  EXPECT_EQ(W->AddNewSample(contigFile), -1);
  EXPECT_TRUE(S.HasBox(contigFile + " represents the contig of this project. You can not assemble a conting to itself."));
  testsupport::WriteAll(S.Out / "notes.doc", "not a sample");
  EXPECT_EQ(W->AddNewSample((S.Out / "notes.doc").string()), -1);
  EXPECT_TRUE(S.HasBox("Unsupported file type"));
  EXPECT_EQ(W->AddNewSample(S.Out.str() + "missing.ab1"), -1);
  EXPECT_TRUE(S.HasNote("missing.ab1"));
  EXPECT_EQ(Job->Log.Count(), logged);

  // A third read through the dialog.
  const std::string third = S.Copy(Read("ACHLO007-09", "_1_F"));
  gridfix::TDialogSeen seen;
  auto answer = gridfix::AnswerDialog(seen, third);
  W->actAddSample->trigger();
  EXPECT_EQ(seen.Title, QStringLiteral("Add a sample to this project..."));
  ASSERT_EQ(seen.Filters.size(), 8);
  EXPECT_TRUE(seen.Filters[0].startsWith(seen.Filter));  // the first filter, patterns maybe hidden
  ASSERT_EQ(Job->InputLines(), 3);
  EXPECT_EQ(G().RowCount(), 5);
  EXPECT_EQ(W->ChromaSuport->NrOfDisplays(), 3);
  EXPECT_EQ(W->CtgMap->ArrowCount(), 4);
  EXPECT_EQ(S.Status(), QStringLiteral("New sample added."));
  EXPECT_TRUE(W->isEnabled());

  // A failed integration (the user holds Escape): the job comes back as it was, with the edit.
  const int row = 0, col = Middle();
  Go(col, row);
  const char typed = G().Base(col, row) == 'A' ? 'C' : 'A';
  G().ReplaceBase(col, row, typed);
  Job->Hooks.EscapeHeld = [] { return true; };
  S.Boxes.clear();
  EXPECT_EQ(W->AddNewSample(S.Copy(Read("ACHLO040-09", "_1_F"))), 1);
  Job->Hooks.EscapeHeld = nullptr;
  ASSERT_FALSE(Closed());
  ASSERT_EQ(S.Boxes.size(), 1u);
  EXPECT_EQ(S.Boxes[0].Text, "No contig was obtained using the current parameters.");
  EXPECT_EQ(S.Boxes[0].Title, "No contig");
  EXPECT_EQ(Job->InputLines(), 3);
  EXPECT_EQ(G().RowCount(), 5);
  EXPECT_EQ(W->ChromaSuport->NrOfDisplays(), 3);
  EXPECT_EQ(G().Base(col, row), typed);
  EXPECT_TRUE(W->isEnabled());

  // With three samples one can go. It is known by its file: the removed line is freed, and a
  // line made afterwards (the new contig) may take its address.
  const std::string leaving = Job->getBrk(1)->FileNameParent();
  ASSERT_FALSE(leaving.empty());
  Go(std::max(G().LineStart(1), 1), 1);
  W->actRemoveSample->trigger();
  EXPECT_EQ(Job->InputLines(), 2);
  for (int l = 0; l < Job->Count(); ++l) EXPECT_NE(Job->getBrk(l)->FileNameParent(), leaving) << "line " << l;
  EXPECT_EQ(G().RowCount(), 4);
  EXPECT_EQ(W->ChromaSuport->NrOfDisplays(), 2);
  EXPECT_EQ(W->CtgMap->ArrowCount(), 3);
  EXPECT_EQ(S.Status(), QStringLiteral("Sample removed"));
}

// The search panel: letters are upper-cased and searched on the current row, digits jump,
// anything else is refused; the ruler offset panel renumbers the ruler.
TEST_F(ContigWindow, SearchJumpAndRulerOffset) {
  OPEN_OR_SKIP(OpenPair());
  W->actSearch->trigger();
  EXPECT_TRUE(W->pnlSearch->isVisible());
  EXPECT_EQ(W->edtSearchBox->text(), QStringLiteral("Insert the sequence here"));
  W->actJumpTo->trigger();
  EXPECT_EQ(W->edtSearchBox->text(), QStringLiteral("Jump to base number..."));
  W->actSearch->trigger();
  EXPECT_EQ(W->edtSearchBox->text(), QStringLiteral("Insert the sequence here"));

  TBrikObjEx& b = *Job->getBrk(0);
  const std::string bases = b.Bases();
  const size_t at = bases.find("ACG", 20);
  ASSERT_NE(at, std::string::npos);
  Go(std::max(G().LineStart(0), 1), 0);
  S.ClearSounds();
  W->edtSearchBox->setText(QStringLiteral("acg"));
  Click(W->btnSearch);
  EXPECT_EQ(W->edtSearchBox->text(), QStringLiteral("ACG"));
  ASSERT_TRUE(G().ExistSelection());
  EXPECT_EQ(G().SelLine(), 0);
  EXPECT_EQ(G().SelectionLength(), 3);
  for (int c = G().SelStart(); c <= G().SelEnd(); ++c) EXPECT_EQ(G().Base(c, 0), "ACG"[c - G().SelStart()]);
  EXPECT_EQ(S.Sounds(), std::vector<std::string>{"Notify.wav"});

  W->edtSearchBox->setText(QString(40, QLatin1Char('T')));
  Click(W->btnSearch);
  EXPECT_EQ(W->lblSearchCaption->text(), QStringLiteral("SEARCH: [sequence not found]"));
  QTest::keyClick(W->edtSearchBox, Qt::Key_A);
  EXPECT_EQ(W->lblSearchCaption->text(), QStringLiteral("SEARCH"));

  W->edtSearchBox->setText(QStringLiteral("50"));
  QTest::keyClick(W->edtSearchBox, Qt::Key_Return);
  EXPECT_EQ(G().Col(), 50 + b.AsmOffset());

  for (const char* bad : {"12A", "#x"}) {
    S.Boxes.clear();
    W->edtSearchBox->setText(QString::fromLatin1(bad));
    Click(W->btnSearch);
    ASSERT_EQ(S.Boxes.size(), 1u) << bad;
    EXPECT_EQ(S.Boxes[0].Text, "Invalid search string! Please enter a valid sequence or base number.");
    EXPECT_EQ(S.Boxes[0].Title, "Invalid input");
  }
  S.ClearSounds();
  W->edtSearchBox->clear();
  Click(W->btnSearch);
  EXPECT_EQ(W->lblSearchCaption->text(), QStringLiteral("SEARCH: [invalid search]"));
  EXPECT_EQ(S.Sounds(), std::vector<std::string>{"NotFound.wav"});
  Click(W->btnSearchClose);
  EXPECT_FALSE(W->pnlSearch->isVisible());

  // Dragging the panel by its caption moves it by the mouse's travel.
  W->actSearch->trigger();
  const QPoint before = W->pnlSearch->pos();
  QTest::mousePress(W->lblSearchCaption, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), W->lblSearchCaption->mapToGlobal(QPointF(25, 15)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(W->lblSearchCaption, &move);
  QTest::mouseRelease(W->lblSearchCaption, Qt::LeftButton, Qt::NoModifier, QPoint(25, 15));
  EXPECT_EQ(W->pnlSearch->pos(), before + QPoint(20, 10));

  W->actRulerOffset->trigger();
  EXPECT_TRUE(W->pnlOffset->isVisible());
  W->spnOffset->setValue(100);
  Click(W->btnSet);
  EXPECT_EQ(Job->RulerOffset(), 99);
}

// Project, contig and sample saves through the dialogs, exports read back, the copies, the
// refusal to write over a sample's file, and "Finish".
TEST_F(ContigWindow, SavesExportsAndCopies) {
  OPEN_OR_SKIP(OpenPair());
  const std::string out = S.Out.str();
  fs::remove(Job->ProjName);
  Click(W->btnSaveProj);
  EXPECT_TRUE(fs::exists(Job->ProjName));
  EXPECT_TRUE(S.Status().startsWith(QStringLiteral("Project saved as: ")));

  gridfix::TDialogSeen seen;
  auto answer = gridfix::AnswerDialog(seen, out + "Copy.CorvoProj");
  W->actSavePrjAs->trigger();
  EXPECT_EQ(seen.Title, QStringLiteral("Save project as..."));
  EXPECT_EQ(seen.Filters, QStringList{QStringLiteral("DNA Corvo projects (*.CorvoProj)")});
  EXPECT_EQ(seen.Suffix, QStringLiteral("CorvoProj"));
  EXPECT_EQ(seen.Proposed, QStringLiteral("Job.CorvoProj"));
  {
    TAsmJob back;
    ASSERT_TRUE(back.LoadFromFile(out + "Copy.CorvoProj")) << back.Log.Text();
    EXPECT_EQ(back.InputLines(), 2);
  }

  // The exports are named after the Project Manager's project name.
  FrmManager->edtPrjName->setText(QStringLiteral("Job"));
  answer = gridfix::AnswerDialog(seen, out + "Aligned.TXT");
  W->actExpAlignment->trigger();
  EXPECT_EQ(seen.Title, QStringLiteral("Export alignment"));
  EXPECT_EQ(seen.Proposed, QStringLiteral("Alignment of Job"));
  EXPECT_EQ(seen.Suffix, QStringLiteral("TXT"));
  EXPECT_NE(testsupport::ReadAll(out + "Aligned.TXT").find("Project name: " + Job->ProjName), std::string::npos);

  answer = gridfix::AnswerDialog(seen, out + "All.fasta");
  W->actExpMultiFasta->trigger();
  EXPECT_EQ(seen.Title, QStringLiteral("Export all samples"));
  EXPECT_EQ(seen.Proposed, QStringLiteral("Samples of Job"));
  {
    TMultiFasta m;
    ASSERT_TRUE(m.LoadFromFile(out + "All.fasta", false));
    EXPECT_EQ(m.Count(), 3);
  }

  // To a folder: the samples land in its "Exported" subfolder, never in the folder itself.
  fs::create_directories(S.Out / "dest");
  answer = gridfix::WhenDialog([&](QFileDialog* dlg, bool) {
    seen.Title = dlg->windowTitle();
    dlg->setDirectory(QString::fromStdString(out + "dest"));
    static_cast<QDialog*>(dlg)->accept();
  });
  W->actExportBack->trigger();
  EXPECT_EQ(seen.Title, QStringLiteral("Export input samples to..."));
  int scf = 0, other = 0;
  for (const auto& e : fs::directory_iterator(S.Out / "dest" / "Exported")) (e.path().extension() == ".scf" ? scf : other)++;
  EXPECT_EQ(scf, 2);
  EXPECT_EQ(other, 0);
  for (const auto& e : fs::directory_iterator(S.Out / "dest")) EXPECT_TRUE(e.is_directory()) << e.path();

  // The contig: saved, saved under a new name, and viewed.
  const std::string contigFile = Job->Contig()->FileNameParent();
  fs::remove(contigFile);
  W->actViewContig->trigger();
  EXPECT_TRUE(S.HasNote(contigFile));
  ASSERT_FALSE(S.Boxes.empty());
  EXPECT_EQ(S.Boxes.back().Text, "Please make sure a contig was created and saved to disk.");
  W->actSaveContig->trigger();
  EXPECT_TRUE(fs::exists(contigFile));
  EXPECT_EQ(S.Status(), QStringLiteral("Contig saved"));
  answer = gridfix::AnswerDialog(seen, out + "Mine.fasta");
  W->actSaveContigAs->trigger();
  EXPECT_EQ(seen.Title, QStringLiteral("Save contig as..."));
  EXPECT_EQ(seen.Proposed, QString::fromStdString(Job->ContigName()));
  EXPECT_TRUE(fs::exists(out + "Mine.fasta"));

  // The current sample as SEQ, typed with a ".fasta" name.
  Go(Middle(), 0);
  answer = gridfix::AnswerDialog(seen, out + "one.fasta", 2);
  W->actSmplSaveAs->trigger();
  EXPECT_EQ(seen.Title, QStringLiteral("Save selected sample as..."));
  EXPECT_EQ(seen.Filters.size(), 3);
  EXPECT_EQ(seen.Proposed, QString::fromStdString(Job->getBrk(0)->ScreenName()));
  EXPECT_TRUE(fs::exists(out + "one.SEQ"));
  EXPECT_FALSE(fs::exists(out + "one.fasta"));

  // Nothing is written over the file a sample was read from.
  const std::string other1 = Job->getBrk(1)->FileNameParent();
  const std::string bytes = testsupport::ReadAll(other1);
  S.Boxes.clear();
  EXPECT_FALSE(W->ExportSelectedAs(other1));
  ASSERT_EQ(S.Boxes.size(), 1u);
  EXPECT_NE(S.Boxes[0].Text.find("is a sample of this project"), std::string::npos);
  EXPECT_EQ(testsupport::ReadAll(other1), bytes);

  // Copies: a sample row copies that sample, the contig row the contig.
  W->actCopySeq->trigger();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), Job->getBrk(0)->Bases());
  Go(Middle(), G().ContigLine());
  W->actCopySeq->trigger();
  const QString contigText = QApplication::clipboard()->text();
  EXPECT_FALSE(contigText.isEmpty());
  QApplication::clipboard()->clear();
  W->actCopyContig->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), contigText);

  // Finish saves contig and project and closes the window.
  fs::remove(Job->ProjName);
  const std::string project = Job->ProjName;
  Click(W->btnFinish);
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(fs::exists(project));
  EXPECT_EQ(S.Status(), QStringLiteral("Contig and project saved to disk."));
  EXPECT_TRUE(S.Questions.empty());
}

// A job that holds what the project reader refuses is not saved: the box says why, and the
// project on disk stays as it was.
TEST_F(ContigWindow, AProjectThatWouldNotOpenAgainIsNotSaved) {
  OPEN_OR_SKIP(OpenPair());
  const std::string project = Job->ProjName;
  Click(W->btnSaveProj);
  const std::string saved = testsupport::ReadAll(project);
  ASSERT_FALSE(saved.empty());
  TBrikObjEx& line = *Job->getBrk(1);
  const int offset = line.AsmOffset();
  line.SetAsmOffset(1000000);
  S.Boxes.clear();
  seqforge::SetStatusText(QStringLiteral("before"));
  Click(W->btnSaveProj);
  ASSERT_EQ(S.Boxes.size(), 1u);
  EXPECT_EQ(S.Boxes[0].Text.rfind("Cannot save the project.\r\nIt would not open again: line 1 lies outside the matrix", 0), 0u)
      << S.Boxes[0].Text;
  EXPECT_EQ(S.Status(), QStringLiteral("before"));
  EXPECT_EQ(testsupport::ReadAll(project), saved);
  line.SetAsmOffset(offset);
  Click(W->btnSaveProj);
  EXPECT_TRUE(S.Status().startsWith(QStringLiteral("Project saved as: ")));
}

// A contig that cannot be written: the job's own box, no success in the status line, and
// "Finish" keeps the window (and its edits) until both contig and project are on disk.
TEST_F(ContigWindow, AFailedContigSaveIsNoSuccess) {
  OPEN_OR_SKIP(OpenPair());
  const std::string contigFile = Job->Contig()->FileNameParent();
  const std::string project = Job->ProjName;
  fs::remove(contigFile);
  fs::remove(project);
  fs::create_directory(contigFile);  // a folder in the contig's place: the write fails
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(W->btnSaveContig), static_cast<QAbstractButton*>(W->btnFinish)}) {
    SCOPED_TRACE(b->objectName().toStdString());
    S.Env.Messages.clear();
    seqforge::SetStatusText(QStringLiteral("before"));
    Click(b);
    EXPECT_TRUE(S.HasNote("Cannot save the contig: ")) << testing::PrintToString(S.Env.Messages);
    EXPECT_EQ(S.Status(), QStringLiteral("Contig NOT saved"));
    ASSERT_FALSE(Closed());
  }
  // The project was written all the same; once the contig can be written "Finish" closes.
  EXPECT_TRUE(fs::exists(project));
  fs::remove(contigFile);
  Click(W->btnFinish);
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(fs::is_regular_file(contigFile));
  EXPECT_EQ(S.Status(), QStringLiteral("Contig and project saved to disk."));
}

// The single viewer is no project: its row-header menu offers no "Add new sample" and nothing
// is added to it; the assembly window keeps the command in the same menu.
TEST_F(ContigWindow, ItsMenusJoinTheMainMenuBarWhileItIsActive) {
  OPEN_OR_SKIP(OpenPair());
  QMenuBar* bar = FrmCorvo->menuBar();
  const auto titles = [bar] {
    QStringList t;
    for (QAction* a : bar->actions())
      if (a->isVisible()) t << a->text();
    return t;
  };
  QMdiSubWindow* frame = nullptr;
  for (QMdiSubWindow* sub : FrmCorvo->MdiArea->subWindowList())
    if (sub->widget() == W) frame = sub;
  ASSERT_NE(frame, nullptr);
  FrmCorvo->MdiArea->setActiveSubWindow(frame);
  EXPECT_TRUE(titles().contains(QStringLiteral("&Edit")));
  EXPECT_TRUE(titles().contains(QStringLiteral("Conti&g")));
  EXPECT_LT(titles().indexOf(QStringLiteral("Conti&g")), titles().indexOf(QStringLiteral("&Window")));
  EXPECT_TRUE(W->MainMenu->isHidden());
  // The merged entries are the window's own: they open its menus.
  for (QAction* a : bar->actions())
    if (a->text() == QStringLiteral("&Edit")) EXPECT_EQ(a->menu(), W->mnuEdit);

  // Another window takes them away again; the contig window shows no bar of its own either.
  auto* other = FrmCorvo->MdiArea->addSubWindow(new QWidget);
  other->show();
  FrmCorvo->MdiArea->setActiveSubWindow(other);
  const QStringList ownTitles = titles();
  EXPECT_FALSE(ownTitles.contains(QStringLiteral("&Edit")));
  EXPECT_TRUE(W->MainMenu->isHidden());
  FrmCorvo->MdiArea->setActiveSubWindow(frame);
  EXPECT_TRUE(titles().contains(QStringLiteral("&Edit")));

  // Closing the window leaves the main window's own menus.
  S.Answer = caDiscard;
  ASSERT_TRUE(W->CloseWindow());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete other;
  EXPECT_EQ(titles(), ownTitles);
}

TEST_F(ContigWindow, DebugDumpsGoBesideTheRead) {
  const std::string read = Read(kPair, "_1_F");
  if (read.empty()) GTEST_SKIP() << "shared test data absent: abif/contigs";
  const std::string copy = S.Copy(read);
  const std::string before = testsupport::ReadAll(copy);
  seqforge::OpenFileInViewerMode(copy);
  QApplication::processEvents();
  W = seqforge::LastOpenedContigWindow();
  ASSERT_FALSE(W.isNull());
  W->actDebugToBMP->trigger();
  const std::string stem = copy.substr(0, copy.rfind('.'));
  const QImage picture(QString::fromStdString(stem + ".bmp"));
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.height(), 300);
  EXPECT_TRUE(fs::exists(stem + ".Debug.TXT"));
  EXPECT_EQ(S.Status().toStdString(), "Chromatogram debugged as: " + stem + ".bmp");
  EXPECT_EQ(testsupport::ReadAll(copy), before);
  S.Answer = caDiscard;
  ASSERT_TRUE(W->CloseWindow());
}

TEST_F(ContigWindow, TheSingleViewerTakesNoNewSample) {
  const std::string shared = Read(kPair, "_1_F");
  const std::string second = Read(kPair, "_2_R");
  if (shared.empty() || second.empty()) GTEST_SKIP() << "shared test data absent: abif/contigs";
  const auto headerMenu = [](TFrmGrid* w) {
    QTest::mouseClick(w->Grid->viewport(), Qt::RightButton, Qt::NoModifier, w->Grid->CellRect(0, 0).center());
    EXPECT_TRUE(w->PopupMenuHeader->isVisible());
    QStringList shown;
    for (QAction* a : w->PopupMenuHeader->actions())
      if (a->isVisible() && a->isEnabled() && !a->isSeparator()) shown << a->text();
    w->PopupMenuHeader->hide();
    return shown;
  };
  seqforge::OpenFileInViewerMode(S.Copy(shared));
  QApplication::processEvents();
  W = seqforge::LastOpenedContigWindow();
  ASSERT_FALSE(W.isNull());
  ASSERT_TRUE(W->IsSingleViewer());
  EXPECT_FALSE(headerMenu(W).contains(W->actAddSample->text()));
  EXPECT_FALSE(W->actAddSample->isEnabled());
  EXPECT_EQ(W->AddNewSample(S.Copy(second)), -1);
  EXPECT_EQ(W->AsmJob()->InputLines(), 1);
  EXPECT_EQ(W->Grid->RowCount(), 2);
  EXPECT_EQ(W->AsmJob()->Log.Text().find("ADDING NEW SAMPLE"), std::string::npos);
  S.Answer = caDiscard;
  ASSERT_TRUE(W->CloseWindow());
  ASSERT_TRUE(Closed());

  OPEN_OR_SKIP(OpenPair());
  EXPECT_TRUE(headerMenu(W).contains(W->actAddSample->text()));
}

// The grid starts with its vertical scroll bar, and the menu item says so; unchecking it takes
// the bar away.
TEST_F(ContigWindow, UndoWorksOnTheFocusedTextBox) {
  OPEN_OR_SKIP(OpenPair());
  W->actSearch->trigger();
  W->window()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(W->window()));
  W->edtSearchBox->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), W->edtSearchBox);
  W->edtSearchBox->selectAll();
  QTest::keyClicks(W->edtSearchBox, QStringLiteral("gattaca"));
  ASSERT_EQ(W->edtSearchBox->text(), QStringLiteral("gattaca"));
  emit W->mnuEdit->aboutToShow();
  EXPECT_TRUE(W->actUndo->isEnabled());
  W->actUndo->trigger();
  EXPECT_EQ(W->edtSearchBox->text(), QStringLiteral("Insert the sequence here"));

  // With the grid focused there is nothing to undo and the contig stays as it is.
  const std::string contig = Job->Contig()->Bases();
  G().setFocus();
  emit W->mnuEdit->aboutToShow();
  EXPECT_FALSE(W->actUndo->isEnabled());
  W->actUndo->setEnabled(true);  // Ctrl+Z reaches it whatever the menu showed
  W->actUndo->trigger();
  EXPECT_EQ(Job->Contig()->Bases(), contig);
}

TEST_F(ContigWindow, VerticalScrollBarsMenuMatchesTheGrid) {
  OPEN_OR_SKIP(OpenPair());
  EXPECT_TRUE(W->actShowVertScroll->isChecked());
  EXPECT_EQ(G().verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  W->actShowVertScroll->trigger();
  EXPECT_FALSE(W->actShowVertScroll->isChecked());
  EXPECT_EQ(G().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(G().horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  W->actShowVertScroll->trigger();
  EXPECT_EQ(G().verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// The mutation modes: no contig commands where no contig is made, and in mode A1 the contig
// commands hidden while the rest of the assembly commands stay.
TEST_F(ContigWindow, MutationModesLimitTheContigCommands) {
  OPEN_OR_SKIP(OpenPair(alMutDiff4));
  EXPECT_TRUE(W->pnlMutations->isVisible());
  const std::string contigFile = Job->ContigFullName();
  fs::remove(contigFile);
  for (QAction* a : {W->actSaveContig, W->actSaveContigRC, W->actViewContig}) {
    S.Boxes.clear();
    a->trigger();
    ASSERT_EQ(S.Boxes.size(), 1u) << a->objectName().toStdString();
    EXPECT_EQ(S.Boxes[0].Text, "No contig is created in this mutation mode.");
  }
  S.Boxes.clear();
  W->actSaveContigAs->trigger();  // refused before any dialog
  EXPECT_EQ(S.Boxes.size(), 1u);
  EXPECT_FALSE(fs::exists(contigFile));
  // "Finish" still saves the project.
  fs::remove(Job->ProjName);
  const std::string project = Job->ProjName;
  Click(W->btnFinish);
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(fs::exists(project));

  OPEN_OR_SKIP(OpenPair(alMutSame1));
  Go(Middle(), 0);
  EXPECT_FALSE(W->pnlContig->isVisible());
  for (QAction* a : {W->actSaveContig, W->actSaveContigAs, W->actCopyContig, W->actViewContig, W->actViewContigRC})
    EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
  for (QAction* a : {W->actRemoveSample, W->actExpAlignment, W->actInsertColumn, W->actMarkSolved})
    EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
  EXPECT_TRUE(W->pnlProject->isVisible());
}

// The window's own settings are written when it goes and read by the next one.
TEST_F(ContigWindow, DisplaySettingsCarryToTheNextWindow) {
  OPEN_OR_SKIP(OpenPair());
  W->trkInfoLine->setValue(60);
  EXPECT_EQ(S.Status(), QStringLiteral("Info line position: 60%"));
  EXPECT_EQ(W->ChromaSuport->InfoLinePos(), 60);
  W->cmbInfoLine->setCurrentIndex(2);
  EXPECT_EQ(W->ChromaSuport->InfoLineType(), ltBasePos);
  W->chkShowRainbow->click();
  EXPECT_TRUE(G().ShowRainbow());
  EXPECT_FALSE(W->actShowLowQv->isEnabled());
  W->chkCenterCursor->click();
  EXPECT_FALSE(G().CenterCursor());
  S.Answer = caDiscard;
  ASSERT_TRUE(W->CloseWindow());
  ASSERT_TRUE(Closed());
  const std::string ini = TVantorIniBase::IniFilePath();
  const std::string text = testsupport::ReadAll(ini);
  EXPECT_NE(text.find("[Assembly]"), std::string::npos) << ini;

  OPEN_OR_SKIP(OpenPair());
  EXPECT_EQ(W->trkInfoLine->value(), 60);
  EXPECT_EQ(W->cmbInfoLine->currentIndex(), 2);
  EXPECT_TRUE(W->actShowRainbow->isChecked());
  EXPECT_TRUE(G().ShowRainbow());
  EXPECT_FALSE(W->actCenterCursor->isChecked());
  EXPECT_FALSE(W->actShowLowQv->isEnabled());
}

// Closing is refused while the Project Manager runs a job, and it raises the abort flag.
TEST_F(ContigWindow, RefusesToCloseWhileAJobRuns) {
  OPEN_OR_SKIP(OpenPair());
  FrmManager->JobRunning = true;
  EXPECT_FALSE(W->CloseWindow());
  EXPECT_TRUE(seqforge::Aborted);
  EXPECT_FALSE(Closed());
  FrmManager->JobRunning = false;
  EXPECT_TRUE(W->CloseWindow());
  EXPECT_TRUE(Closed());
}

// Presses Escape on each close question that comes up while the returned watch is held, as the
// real box is answered; Asked counts them.
[[nodiscard]] testsupport::ModalWatch EscapeEachBox(int& Asked) {
  testsupport::ModalWatch watch = testsupport::NewModalWatch();
  auto* timer = new QTimer(watch.get());
  timer->setInterval(10);
  const QDeadlineTimer deadline = testsupport::ModalDeadline();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, &Asked, deadline] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      if (deadline.hasExpired()) timer->stop();
      return;
    }
    if (!box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    ++Asked;
    QTest::keyClick(box, Qt::Key_Escape);
  });
  timer->start();
  return watch;
}

// The title bar's close button of an edited window, clicked as a user does: the real question
// comes up; Escape keeps the window. A click on the button again, the pointer not moved since,
// asks again, every time.
TEST_F(ContigWindow, TheTitleBarCloseButtonAsksAgainAfterEscape) {
  OPEN_OR_SKIP(OpenPair());
  QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(seqforge::access::FrameOf(W.data()));
  ASSERT_NE(frame, nullptr);
  frame->showNormal();
  FrmCorvo->MdiArea->setActiveSubWindow(frame);
  Go(Middle(), 0);
  W->actInsertBase->trigger();
  ASSERT_TRUE(W->Modified());
  QApplication::processEvents();

  TFrmGrid::SetCloseAsker(nullptr);
  int asked = 0;
  {
    testsupport::ModalWatch watch = EscapeEachBox(asked);
    const QPoint button = testsupport::TitleBarCloseButton(frame).center();
    QTest::mouseMove(frame, button);
    for (int click = 1; click <= 3; ++click) {
      SCOPED_TRACE("click " + std::to_string(click));
      QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, button);
      QApplication::processEvents();
      EXPECT_EQ(asked, click);
      EXPECT_FALSE(Closed());
      EXPECT_TRUE(W->Modified());
    }
  }
  TFrmGrid::SetCloseAsker([this](const std::string& q) {
    S.Questions.push_back(q);
    return S.Answer;
  });
}

// Closing the program with an unedited and an edited contig window: the edited one asks while
// both are still open, before anything closes. Cancel, with the button or Escape on the real box,
// keeps both windows, the edit and the program; Save writes the project and closes everything;
// Discard closes everything and writes nothing.
TEST(ContigWindowsAtProgramClose, EveryEditedWindowAsksBeforeAnyCloses) {
  struct RCase {
    const char* Name;
    std::optional<TCloseAnswer> Answer;  // none: Escape on the real box
    bool Closes, Writes;
  };
  const RCase cases[] = {{"Cancel", caCancel, false, false},
                         {"Escape on the box", std::nullopt, false, false},
                         {"Save", caSave, true, true},
                         {"Discard", caDiscard, true, false}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    gridfix::TScene s;
    std::string why;
    auto plain = s.Assemble({Read(kPair, "_1_F"), Read(kPair, "_2_R")}, why);
    if (!plain) GTEST_SKIP() << why;
    auto edited = s.Assemble({Read(kPair, "_1_F"), Read(kPair, "_2_R")}, why);
    ASSERT_TRUE(edited) << why;
    edited->ProjName = s.Out.str() + "Edited.CorvoProj";
    const std::string project = edited->ProjName;
    QPointer<TFrmGrid> first = s.Open(std::move(plain));
    QPointer<TFrmGrid> second = s.Open(std::move(edited));
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(second->Grid->SetRow(0));
    second->Grid->SetCursorPos(second->Grid->LineGoodQvStart(0) + 5);
    second->actInsertBase->trigger();
    ASSERT_TRUE(second->Modified());
    ASSERT_FALSE(first->Modified());

    const auto openWindows = [] {
      int n = 0;
      for (QMdiSubWindow* sub : FrmCorvo->MdiArea->subWindowList())
        if (qobject_cast<TFrmGrid*>(sub->widget()) && sub->isVisible()) ++n;
      return n;
    };
    std::vector<int> openWhenAsked;
    int escaped = 0;
    testsupport::ModalWatch watch;
    if (c.Answer) {
      TFrmGrid::SetCloseAsker([&](const std::string&) {
        openWhenAsked.push_back(openWindows());
        return *c.Answer;
      });
    } else {
      TFrmGrid::SetCloseAsker(nullptr);
      watch = EscapeEachBox(escaped);
    }
    EXPECT_EQ(FrmCorvo->close(), c.Closes);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    watch.reset();
    TFrmGrid::SetCloseAsker([](const std::string&) { return caDiscard; });

    if (c.Answer) EXPECT_EQ(openWhenAsked, std::vector<int>{2});
    else EXPECT_EQ(escaped, 1);
    EXPECT_EQ(fs::exists(project), c.Writes);
    if (c.Closes) {
      EXPECT_TRUE(first.isNull());
      EXPECT_TRUE(second.isNull());
      EXPECT_FALSE(FrmCorvo->isVisible());
      continue;
    }
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(openWindows(), 2);
    EXPECT_TRUE(second->Modified());
    EXPECT_TRUE(FrmCorvo->isVisible());
    // Asked again at the next close: the answer of the cancelled close is not kept.
    int again = 0;
    TFrmGrid::SetCloseAsker([&](const std::string&) {
      ++again;
      return caCancel;
    });
    EXPECT_FALSE(second->CloseWindow());
    EXPECT_EQ(again, 1);
    TFrmGrid::SetCloseAsker([](const std::string&) { return caDiscard; });
  }
}

// No main window, Project Manager or settings window: the window is a top-level window and
// every path still works.
TEST(ContigWindowAlone, WorksWithoutTheOtherWindows) {
  gridfix::TScene s(false);
  std::string why;
  auto job = s.Assemble({Read(kPair, "_1_F"), Read(kPair, "_2_R")}, why);
  if (!job) GTEST_SKIP() << why;
  TAsmJob* raw = job.get();
  QPointer<TFrmGrid> w = s.Open(std::move(job));
  ASSERT_FALSE(w.isNull());
  EXPECT_EQ(w->parentWidget(), nullptr);
  EXPECT_EQ(w->ChromaSuport->NrOfDisplays(), 2);
  w->Grid->SetRow(0);
  w->Grid->SetCursorPos(w->Grid->LineStart(0) + 40);
  w->actInsertBase->trigger();
  w->actMarkMismatch->trigger();
  w->btnViewLog->click();
  w->actSaveContig->trigger();
  EXPECT_TRUE(fs::exists(raw->Contig()->FileNameParent()));
  EXPECT_TRUE(w->Modified());
  s.Answer = caSave;
  EXPECT_TRUE(w->CloseWindow());
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(s.Questions.size(), 1u);
}

// The window's captions are shown whole however narrow the window: the button row goes on to a
// second row instead of cutting "Highlight low quality" or "Keep cursor on center".
TEST_F(ContigWindow, CaptionsAreShownWhole) {
  OPEN_OR_SKIP(OpenPair());
  QWidget* host = seqforge::access::FrameOf(W.data());
  for (int width : {0, 1000, 640}) {
    SCOPED_TRACE(width);
    if (width) host->resize(width, host->height());
    QApplication::processEvents();
    const std::vector<QWidget*> controls = testsupport::CaptionedControls(W);
    ASSERT_FALSE(controls.empty());
    for (QWidget* c : controls) {
      EXPECT_TRUE(testsupport::CaptionFits(c));
    }
    // The button row lies wholly inside the window.
    for (QWidget* c : testsupport::CaptionedControls(W->SmallPanel)) {
      const QRect inWindow(c->mapTo(W.data(), QPoint(0, 0)), c->size());
      EXPECT_TRUE(W->rect().contains(inWindow)) << c->objectName().toStdString() << " outside the window";
    }
    for (QWidget* c : std::initializer_list<QWidget*>{W->chkShowLowQv, W->chkCenterCursor, W->btnOutput})
      EXPECT_TRUE(c->isVisible()) << c->objectName().toStdString();
  }
}

namespace {

// Where a viewer's cursor is drawn against the middle of the viewer: the view is centred on it.
void ExpectCursorsCentred(TFrmGrid& W) {
  int inside = 0;
  for (int i = 0; i < W.ChromaSuport->NrOfDisplays(); ++i) {
    const TChromaGeometry& g = W.ChromaSuport->GetChroma(i)->Geometry();
    SCOPED_TRACE("viewer " + std::to_string(i) + " of width " + std::to_string(g.Width()));
    EXPECT_EQ(g.Width(), W.ChromaSuport->GetChroma(i)->width());
    if (!g.CursorInsideSeq) continue;
    ++inside;
    EXPECT_NEAR(g.X(g.CursAtSmpl), g.Width() / 2, 1);
    EXPECT_FALSE(g.CursorRect().IsEmpty());
  }
  EXPECT_GT(inside, 0);
}

}  // namespace

// The first layout gives the button row the rows it wraps to at the window's width, so both
// viewers of the pair are shown whole; the viewers centre their cursor at their real width,
// also after the window is narrowed and widened again.
TEST_F(ContigWindow, FirstLayoutCountsTheWrappedButtonRowsAndCentresTheViewers) {
  for (QSize main : {QSize(1920, 1050), QSize(1366, 740), QSize(1000, 1000)}) {
    SCOPED_TRACE(std::to_string(main.width()) + "x" + std::to_string(main.height()));
    FrmCorvo->resize(main);
    QApplication::processEvents();
    OPEN_OR_SKIP(OpenPair());
    QWidget* host = seqforge::access::FrameOf(W.data());
    const QSize area = FrmCorvo->MdiArea->viewport()->size();
    EXPECT_EQ(host->width(), area.width());
    QWidget* strip = W->SmallPanel;
    EXPECT_EQ(strip->height(), strip->heightForWidth(strip->width()));
    if (main.width() == 1000) EXPECT_GT(strip->height(), strip->sizeHint().height()) << "the row wraps here";
    // The viewers take the rest of the window; with room enough, all they need.
    EXPECT_EQ(W->ChromaSuport->y() + W->ChromaSuport->height(), W->height());
    EXPECT_LE(host->y() + host->height(), area.height());
    if (host->y() + host->height() < area.height())
      EXPECT_GE(W->ChromaSuport->height(), W->ChromaSuport->LastSplitterBotom() + 4);
    else
      EXPECT_NE(main.width(), 1920) << "a full HD main window holds the pair whole";
    ExpectCursorsCentred(*W);

    for (int width : {700, area.width()}) {
      SCOPED_TRACE(width);
      host->resize(width, host->height());
      QApplication::processEvents();
      ExpectCursorsCentred(*W);
    }
    S.Answer = caDiscard;
    ASSERT_TRUE(W->CloseWindow());
    ASSERT_TRUE(Closed());
  }
}

// A tool opened while a contig window is maximised is shown whole in its own frame with its title
// bar, and once it closes the contig window's menus are in the main window's menu bar again, not
// in a bar of its own.
TEST_F(ContigWindow, AToolBesideAMaximisedWindowIsWholeAndTheMenusMergeAgainAfterIt) {
  QMdiArea* mdi = FrmCorvo->MdiArea;
  // The Project Manager is the older child; the tools' commands minimise it.
  QMdiSubWindow* manager = FrmCorvo->AddChildWindow(FrmManager);
  ASSERT_NE(manager, nullptr);
  manager->show();
  OPEN_OR_SKIP(OpenPair());
  QMdiSubWindow* frame = qobject_cast<QMdiSubWindow*>(seqforge::access::FrameOf(W.data()));
  ASSERT_NE(frame, nullptr);
  const auto merged = [this] {
    bool edit = false;
    for (QAction* a : FrmCorvo->menuBar()->actions())
      if (a->isVisible() && a->menu() == W->mnuEdit) edit = true;
    return edit && W->MainMenu->isHidden();
  };
  struct Tool {
    const char* Name;
    std::function<QWidget*()> Open;  // the tool's window; its lowest button
    std::function<QWidget*(QWidget*)> Button;
  } const tools[] = {
      {"dereplicator",
       [] {
         FrmCorvo->actReplicator->trigger();
         return FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmDereplic"));
       },
       [](QWidget* w) -> QWidget* { return static_cast<TFrmDereplic*>(w)->btnClose; }},
      {"information",
       [] {
         FrmCorvo->actAbout->trigger();
         return FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUtil"));
       },
       [](QWidget* w) -> QWidget* { return static_cast<TFrmUtil*>(w)->widget(); }},
  };
  for (bool maximised : {true, false}) {
    for (const Tool& t : tools) {
      SCOPED_TRACE(std::string(t.Name) + (maximised ? ", maximised" : ", normal"));
      if (maximised) frame->showMaximized();
      else frame->showNormal();
      mdi->setActiveSubWindow(frame);
      QApplication::processEvents();
      ASSERT_TRUE(merged());

      QPointer<QWidget> tool = t.Open();
      QApplication::processEvents();
      ASSERT_FALSE(tool.isNull());
      QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(seqforge::access::FrameOf(tool.data()));
      ASSERT_NE(sub, nullptr);
      const QRect areaRect(QPoint(0, 0), mdi->viewport()->size());
      EXPECT_TRUE(areaRect.contains(sub->geometry()))
          << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
      // Beside a maximised window too a tool opens in its own frame with its title bar, in front,
      // and the window beneath stays maximised.
      EXPECT_FALSE(sub->isMaximized());
      EXPECT_GT(sub->widget()->y(), 10) << "a title bar over the window";
      EXPECT_EQ(mdi->activeSubWindow(), sub);
      EXPECT_EQ(frame->isMaximized(), maximised);
      QWidget* lowest = t.Button(tool.data());
      const QRect inArea(lowest->mapTo(mdi->viewport(), QPoint(0, 0)), lowest->size());
      EXPECT_TRUE(areaRect.contains(inArea)) << inArea.bottom() << " below " << areaRect.bottom();

      // The dereplicator's Close button, the information window's frame.
      if (auto* close = qobject_cast<QPushButton*>(lowest)) close->click();
      else sub->close();
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
      EXPECT_TRUE(tool.isNull());
      EXPECT_EQ(mdi->activeSubWindow(), frame);
      EXPECT_TRUE(merged());
      EXPECT_EQ(frame->isMaximized(), maximised);
    }
  }
}
