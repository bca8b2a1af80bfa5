// Opening single files without assembling them, one file kind after another: chromatograms
// open alone in a contig window, projects in an assembly window, plain sequences in the
// sequence viewer; unsupported, missing and unreadable files open nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <filesystem>

#include "ChromaSupport.h"
#include "ContigGridEdit.h"
#include "ContigMap.h"
#include "GridFixture.h"
#include "FrmSeqViewer.h"
#include "Mru.h"
#include "VantorRichLog.h"
#include "ViewerMode.h"

namespace fs = std::filesystem;

namespace {

struct TViewerScene : gridfix::TScene {
  // The files shown in sequence viewers, oldest first.
  std::vector<std::string> SeqViewers() const {
    std::vector<std::string> out;
    for (QWidget* w : QApplication::allWidgets())
      if (auto* v = qobject_cast<TFrmSeqView*>(w)) out.push_back(v->FileName());
    std::sort(out.begin(), out.end());
    return out;
  }
  QStringList Recent() const { return FrmManager->mruFolders->FileList(); }

  // The file opened; the contig window it made (null when none).
  TFrmGrid* Open(const std::string& File) {
    seqforge::OpenFileInViewerMode(File);
    QApplication::processEvents();
    return seqforge::LastOpenedContigWindow();
  }
};

int OpenContigWindows() {
  int n = 0;
  for (QWidget* w : QApplication::allWidgets())
    if (qobject_cast<TFrmGrid*>(w)) ++n;
  return n;
}

}  // namespace

// ABIF and SCF reads open alone: one sample row and the ruler, its chromatogram, no map and no
// project or contig commands; the job is named after the file.
TEST(ViewerMode, ChromatogramsOpenInTheSingleViewer) {
  TViewerScene s;
  for (const char* rel : {"abif/contigs/Achl_ACHLO006-09_1_F.ab1", "scf/Achl_ACHLO006-09_1_F.scf"}) {
    SCOPED_TRACE(rel);
    const std::string shared = testsupport::TestDataFile(rel);
    if (shared.empty()) GTEST_SKIP() << "shared test data absent: " << rel;
    const std::string file = s.Copy(shared);
    QPointer<TFrmGrid> w = s.Open(file);
    ASSERT_FALSE(w.isNull()) << FrmManager->Log->toPlainText().toStdString();
    EXPECT_TRUE(s.Recent().contains(QString::fromStdString(file)));
    EXPECT_TRUE(w->IsSingleViewer());
    const std::string name = fs::path(file).filename().string();
    EXPECT_EQ(w->windowTitle().toStdString(), "Chromatogram editor - " + name);
    EXPECT_EQ(w->AsmJob()->ProjName, file + ".CorvoProj");
    EXPECT_EQ(w->AsmJob()->ViewerType, viSingleChroma);
    EXPECT_EQ(w->Grid->RowCount(), 2);
    EXPECT_EQ(w->Grid->RulerLine(), 1);
    EXPECT_EQ(w->ChromaSuport->NrOfDisplays(), 1);
    EXPECT_FALSE(w->CtgMap->isVisible());
    EXPECT_FALSE(w->mnuProject->menuAction()->isVisible());
    EXPECT_FALSE(w->pnlProject->isVisible());
    EXPECT_FALSE(w->pnlContig->isVisible());
    EXPECT_FALSE(w->mnuContig->menuAction()->isVisible());
    EXPECT_TRUE(w->actReverseSmpl->isVisible());
    EXPECT_FALSE(w->actRemoveSample->isVisible());
    EXPECT_EQ(w->actSmplSave->isVisible(), name.ends_with(".scf"));
    EXPECT_FALSE(w->Modified());

    // Reverse complement, then closing: the question, and "save" writes a project beside the
    // read, never over it.
    const std::string bytes = testsupport::ReadAll(file);
    TBrikObjEx& b = *w->AsmJob()->getBrk(0);
    const std::string before = b.Bases();
    w->actReverseSmpl->trigger();
    EXPECT_EQ(b.Bases(), ReverseComplement(before));
    EXPECT_TRUE(w->Modified());
    s.Answer = caSave;
    const size_t asked = s.Questions.size();
    EXPECT_TRUE(w->CloseWindow());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(s.Questions.size(), asked + 1);
    EXPECT_TRUE(fs::exists(file + ".CorvoProj"));
    EXPECT_EQ(testsupport::ReadAll(file), bytes);
  }
}

// Plain sequence files go to the sequence viewer; projects to an assembly window; the rest is
// refused, and only what was opened as a file enters the recent list.
TEST(ViewerMode, EachFileKindGoesWhereItBelongs) {
  TViewerScene s;
  REQUIRE_TESTDATA(fasta, "fasta/f002.fasta");
  REQUIRE_TESTDATA(gbk, "genbank/NC_005816.gb");
  const int before = OpenContigWindows();
  EXPECT_EQ(s.Open(fasta), nullptr);
  EXPECT_EQ(s.Open(gbk), nullptr);
  std::vector<std::string> shown{fasta, gbk};
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(s.SeqViewers(), shown);
  EXPECT_TRUE(s.Recent().contains(QString::fromStdString(fasta)));
  EXPECT_TRUE(s.Recent().contains(QString::fromStdString(gbk)));
  EXPECT_EQ(OpenContigWindows(), before);

  testsupport::WriteAll(s.Out / "notes.doc", "not a sample");
  const std::string doc = (s.Out / "notes.doc").string();
  EXPECT_EQ(s.Open(doc), nullptr);
  ASSERT_EQ(s.Boxes.size(), 1u);
  EXPECT_EQ(s.Boxes[0].Text, "Unsupported file type: " + doc);
  EXPECT_EQ(s.Boxes[0].Title, "");

  // A missing file: only the missing-file box.
  s.Boxes.clear();
  s.Env.Messages.clear();
  const std::string missing = s.Out.str() + "gone.ab1";
  EXPECT_EQ(s.Open(missing), nullptr);
  EXPECT_TRUE(s.HasNote("gone.ab1"));
  EXPECT_TRUE(s.Boxes.empty());
  EXPECT_EQ(s.Status(), QString::fromStdString(missing));

  // A chromatogram that cannot be read: no window, the reason in the log.
  REQUIRE_TESTDATA(fake, "abif/instruments/fake.ab1");
  EXPECT_EQ(s.Open(s.Copy(fake)), nullptr);
  EXPECT_EQ(OpenContigWindows(), before);
  EXPECT_TRUE(FrmManager->Log->toPlainText().contains(QStringLiteral("fake.ab1")));
  EXPECT_TRUE(FrmManager->Log->toPlainText().contains(QStringLiteral("Sample cannot be loaded")));

  // A damaged project: the error box and no window.
  testsupport::WriteAll(s.Out / "broken.CorvoProj", "CorvoProjectFile but nothing else");
  s.Boxes.clear();
  EXPECT_FALSE(seqforge::LoadProject((s.Out / "broken.CorvoProj").string()));
  ASSERT_EQ(s.Boxes.size(), 1u);
  EXPECT_EQ(s.Boxes[0].Text, "Cannot load project. Please see log for details.");
  EXPECT_EQ(OpenContigWindows(), before);

  // A project file opens in assembly mode with the display flags it was saved with.
  std::string why;
  auto job = s.Assemble({gridfix::Read("ACHLO006-09", "_1_F"), gridfix::Read("ACHLO006-09", "_2_R")}, why);
  if (!job) GTEST_SKIP() << why;
  for (int l = 0; l < job->Count(); ++l) job->getBrk(l)->ShowLowQvBases = false;
  ASSERT_TRUE(job->SaveToFile(job->ProjName));
  QPointer<TFrmGrid> w = s.Open(job->ProjName);
  ASSERT_FALSE(w.isNull());
  EXPECT_FALSE(s.Recent().contains(QString::fromStdString(job->ProjName)));
  EXPECT_FALSE(w->IsSingleViewer());
  EXPECT_EQ(w->Grid->RowCount(), 4);
  EXPECT_EQ(w->ChromaSuport->NrOfDisplays(), 2);
  EXPECT_EQ(w->CtgMap->ArrowCount(), 3);
  EXPECT_FALSE(w->actShowLowQv->isChecked());
  EXPECT_FALSE(w->Grid->ShowLowQvBases());
  EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Job.CorvoProj")));

  // "View sample alone" from there opens the sample's file alone.
  ASSERT_TRUE(w->Grid->SetRow(0));
  w->actViewAlone->trigger();
  TFrmGrid* alone = seqforge::LastOpenedContigWindow();
  ASSERT_NE(alone, nullptr);
  EXPECT_TRUE(alone->IsSingleViewer());
  EXPECT_EQ(alone->AsmJob()->getBrk(0)->FileNameParent(), w->AsmJob()->getBrk(0)->FileNameParent());
  // ... unless it is one record of a multi-record file.
  w->AsmJob()->getBrk(0)->IsPart = true;
  s.Boxes.clear();
  w->actViewAlone->trigger();
  ASSERT_EQ(s.Boxes.size(), 1u);
  EXPECT_EQ(s.Boxes[0].Title, "Multi sequence file");

  // Opening the same project twice makes two windows.
  const int now = OpenContigWindows();
  EXPECT_NE(s.Open(job->ProjName), nullptr);
  EXPECT_EQ(OpenContigWindows(), now + 1);
}
