/*
 * Tests TChromaSupport, which stacks chromatogram viewers top to bottom with a 4 pixel splitter
 * below each one. The tests cover layout, lookup, removal and unhooking of sample events, a single
 * active viewer, drawing only while on screen, splitter resizing, shared options and freeing
 * samples. Stack builds the fixtures from made-up reads, and Mouse and ClickTraces deliver mouse
 * events synchronously. The last test loads real reads and saves a screenshot.
 */
#include "ChromaSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <filesystem>
#include <memory>
#include <vector>

#include "ChromaReads.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "VantorSplitter.h"

namespace {

std::string Letters(int n) {
  std::string s;
  // The letters cycle through ACGT, so Letters(6) is "ACGTAC".
  for (int i = 0; i < n; ++i) s += "ACGT"[i % 4];
  return s;
}

void Mouse(QWidget* w, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
  // sendEvent delivers the event at once, so its effects can be checked on the next line.
  QApplication::sendEvent(w, &e);
}

// A press inside the viewer's trace area, as the user clicks a chromatogram.
void ClickTraces(TChromaDisplay* v) {
  // The press lands mid-width, 10 pixels above Geometry().Gnd.
  const QPoint p(v->Display->width() / 2, v->Geometry().Gnd - 10);
  Mouse(v->Display, QEvent::MouseButtonPress, p, v->Display->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton);
  Mouse(v->Display, QEvent::MouseButtonRelease, p, v->Display->mapToGlobal(p), Qt::LeftButton, Qt::NoButton);
}

// A stack of N made-up reads named "/reads/read<i>.ab1".
struct Stack {
  explicit Stack(int n, int w = 500, int h = 330) {
    s = std::make_unique<TChromaSupport>();
    s->resize(w, h);
    s->show();
    // Read i gets 10 + i bases, so four reads have 10 to 13 bases.
    for (int i = 0; i < n; ++i) Add(10 + i);
  }
  TChromaDisplay* Add(int bases) {
    // The last peak falls at 10 + (bases - 1) x 12, which stays inside the 20 + bases x 12
    // samples.
    auto r = chromareads::MakeRead(Letters(bases), 20 + bases * 12);
    // reads.size() is taken before the push, so it is the new read's index.
    r->SetFileNameParent("/reads/read" + std::to_string(reads.size()) + ".ab1");
    reads.push_back(std::move(r));
    return s->CreateNewViewer(reads.back().get());
  }
  std::vector<std::unique_ptr<TBrikAbstractSnp>> reads;
  std::unique_ptr<TChromaSupport> s;  // before the reads go
};

TEST(ChromaSupport, ViewersAndSplittersStackFromTheTop) {
  Stack st(4);
  TChromaSupport& s = *st.s;
  ASSERT_EQ(s.NrOfDisplays(), 4);
  ASSERT_EQ(s.Controls().size(), 8u);
  int y = 0;
  // The controls alternate viewer and splitter, and each starts where the one above ends.
  for (size_t i = 0; i < 8; ++i) {
    QWidget* c = s.Controls()[i];
    EXPECT_EQ(c->y(), y);
    EXPECT_EQ(c->width(), s.viewport()->width());
    if (i % 2 == 0) {
      auto* v = qobject_cast<TChromaDisplay*>(c);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->height(), 100);
      EXPECT_EQ(v->Brk(), st.reads[i / 2].get());
      EXPECT_EQ(v->toolTip(), QString("Chromatogram viewer\nread%1.ab1").arg(i / 2));
    } else {
      auto* sp = qobject_cast<TVantorSplitter*>(c);
      ASSERT_NE(sp, nullptr);
      EXPECT_EQ(sp->height(), 4);
      EXPECT_EQ(sp->Align(), alTop);
      EXPECT_EQ(sp->Color(), 0x0078FFu);
      EXPECT_FALSE(sp->AutoSnap());
      EXPECT_EQ(sp->toolTip(), "Resize chromatogram");
    }
    y += c->height();
  }
  // Each viewer and its splitter take 100 + 4 = 104 pixels. The last viewer ends at 412, the last
  // splitter at 416, and the content is 1 pixel taller still.
  EXPECT_EQ(s.LastChromaBottom(), 3 * 104 + 100);
  EXPECT_EQ(s.LastSplitterBotom(), 4 * 104);
  EXPECT_EQ(s.ContentHeight(), 4 * 104 + 1);
  EXPECT_TRUE(s.isVisible());

  EXPECT_EQ(s.GetChroma(2), s.Controls()[4]);
  EXPECT_EQ(s.GetChroma(st.reads[3].get()), s.Controls()[6]);
  EXPECT_EQ(s.GetChroma(-1), nullptr);
  EXPECT_THROW(s.GetChroma(4), vantor::EAssertionFailed);
  // 13 is the base count of the longest read.
  EXPECT_EQ(s.LongestChromatogram(), 13);

  // A viewer made first and bound later.
  TChromaDisplay* late = s.CreateNewViewer();
  EXPECT_EQ(late->Brk(), nullptr);
  auto extra = chromareads::MakeRead(Letters(30), 400);
  s.ViewerAssingBrik(late, extra.get());
  EXPECT_EQ(late->Brk(), extra.get());
  // The late viewer counts in the content height once it is bound.
  EXPECT_EQ(s.ContentHeight(), 5 * 104 + 1);
  EXPECT_EQ(s.LongestChromatogram(), 30);
  // late is removed while extra still exists, because extra is destroyed before st.
  s.Remove(late);
}

TEST(ChromaSupport, RemovingViewersUnhooksThemAndRestacks) {
  Stack st(3);
  TChromaSupport& s = *st.s;
  TBrikAbstractSnp* middle = st.reads[1].get();
  ASSERT_TRUE(static_cast<bool>(middle->OnChange));
  s.Remove(s.GetChroma(1));
  EXPECT_EQ(s.NrOfDisplays(), 2);
  // No event of the removed viewer's sample reaches anything.
  EXPECT_FALSE(static_cast<bool>(middle->OnChange));
  // Editing the removed viewer's sample must reach nothing.
  middle->RemoveBase(3);
  middle->Bases();
  EXPECT_EQ(s.GetChroma(1)->Brk(), st.reads[2].get());
  // The last viewer moves up into the removed viewer's place.
  EXPECT_EQ(s.GetChroma(1)->y(), 104);
  EXPECT_EQ(s.ContentHeight(), 2 * 104 + 1);

  // Removing a sample that no viewer shows changes nothing.
  s.Remove(middle);  // no viewer shows it: nothing
  EXPECT_EQ(s.NrOfDisplays(), 2);
  // A null viewer and a viewer from outside the stack both fail the assertion.
  EXPECT_THROW(s.Remove(static_cast<TChromaDisplay*>(nullptr)), vantor::EAssertionFailed);
  TChromaDisplay stranger;
  EXPECT_THROW(s.Remove(&stranger), vantor::EAssertionFailed);

  s.Remove(st.reads[0].get());
  s.Remove(s.GetChroma(0));
  EXPECT_EQ(s.NrOfDisplays(), 0);
  // Once the last viewer is gone, the content height drops to 0 and the stack hides.
  EXPECT_EQ(s.ContentHeight(), 0);
  EXPECT_FALSE(s.isVisible());
  for (auto& r : st.reads) EXPECT_FALSE(static_cast<bool>(r->OnChange));
}

TEST(ChromaSupport, OneActiveViewerAndTheClickEvent) {
  Stack st(3);
  TChromaSupport& s = *st.s;
  int changes = 0, activations = 0;
  // changes counts the stack's event, and activations counts each viewer's own event.
  s.OnActChromChng = [&](TChromaSupport* sender) {
    EXPECT_EQ(sender, &s);
    ++changes;
  };
  for (int i = 0; i < 3; ++i) s.GetChroma(i)->OnActivate = [&](TChromaDisplay*) { ++activations; };
  EXPECT_EQ(s.ActiveChroma(), nullptr);

  ClickTraces(s.GetChroma(1));
  EXPECT_EQ(s.ActiveChroma(), s.GetChroma(1));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(activations, 1);
  // The active viewer names its sample in its top left corner.
  int navy = 0;
  const QImage shown = s.GetChroma(1)->Bitmap();
  for (int y = 1; y < 14; ++y)
    for (int x = 20; x < 150; ++x) navy += shown.pixelColor(x, y) == QColor(0x00, 0x00, 0x7F);
  EXPECT_GT(navy, 10);
  // Clicking the active viewer again fires neither event.
  ClickTraces(s.GetChroma(1));  // already active
  EXPECT_EQ(changes, 1);
  s.SetActiveChroma(s.GetChroma(1));
  EXPECT_EQ(activations, 1);

  ClickTraces(s.GetChroma(2));
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(s.GetChroma(1)->IsActive());
  EXPECT_TRUE(s.GetChroma(2)->IsActive());

  // By name: case ignored, the first match wins.
  st.reads[2]->SetFileNameParent("/reads/READ0.AB1");
  s.DeactivateAll();
  EXPECT_EQ(s.ActiveChroma(), nullptr);
  EXPECT_TRUE(s.SetActiveChromaByName("/Reads/read0.ab1"));
  EXPECT_EQ(s.ActiveChroma(), s.GetChroma(0));
  EXPECT_FALSE(s.GetChroma(2)->IsActive());
  EXPECT_FALSE(s.SetActiveChromaByName("/reads/none.ab1"));

  // By number: no stack event.
  s.SetActiveChromaByNo(1);
  EXPECT_EQ(s.ActiveChroma(), s.GetChroma(1));
  EXPECT_EQ(changes, 2);
}

TEST(ChromaSupport, OnlyViewersOnScreenDraw) {
  // 330 pixels hold about 3.2 viewer-and-splitter pairs, so viewers 0 to 3 are at least partly on
  // screen.
  Stack st(8, 500, 330);  // three viewers and a bit on screen
  TChromaSupport& s = *st.s;
  // The events are processed first so that the visibility flags settle.
  QApplication::processEvents();
  std::vector<bool> on;
  for (int i = 0; i < 8; ++i) on.push_back(s.GetChroma(i)->ScrnVisible());
  EXPECT_EQ(on, (std::vector<bool>{true, true, true, true, false, false, false, false}));

  // A change made while a viewer is off screen is drawn when it comes back.
  TChromaDisplay* far = s.GetChroma(6);
  const QRgb before = far->Bitmap().pixel(2, 2);
  // The viewer is off screen, so its bitmap keeps the old colour until it is scrolled in.
  far->SetColorPasiveBkg(0x0000FF);
  EXPECT_EQ(far->Bitmap().pixel(2, 2), before);
  s.verticalScrollBar()->setValue(s.verticalScrollBar()->maximum());
  EXPECT_TRUE(far->ScrnVisible());
  EXPECT_FALSE(s.GetChroma(0)->ScrnVisible());
  EXPECT_EQ(far->Bitmap().pixelColor(2, 2), QColor(0xFF, 0x00, 0x00));
  s.verticalScrollBar()->setValue(0);
  EXPECT_TRUE(s.GetChroma(0)->ScrnVisible());
  EXPECT_FALSE(far->ScrnVisible());

  // Activating a viewer out of sight scrolls it in.
  s.SetActiveChroma(s.GetChroma(7));
  EXPECT_TRUE(s.GetChroma(7)->ScrnVisible());
  EXPECT_GT(s.verticalScrollBar()->value(), 0);
}

TEST(ChromaSupport, SplitterDragResizesOnlyItsViewer) {
  Stack st(3);
  TChromaSupport& s = *st.s;
  // Controls alternate viewer and splitter, so index 3 is the splitter below viewer 1.
  auto* sp = static_cast<TVantorSplitter*>(s.Controls()[3]);  // below viewer 1
  const QPoint press(10, 2);
  const QPoint g0 = sp->mapToGlobal(press);
  Mouse(sp, QEvent::MouseButtonPress, press, g0, Qt::LeftButton, Qt::LeftButton);
  // The drag goes 30 pixels down in three moves while the left button is held.
  for (int dy : {10, 20, 30}) {
    const QPoint g = g0 + QPoint(0, dy);
    Mouse(sp, QEvent::MouseMove, sp->mapFromGlobal(g), g, Qt::NoButton, Qt::LeftButton);
  }
  Mouse(sp, QEvent::MouseButtonRelease, sp->mapFromGlobal(g0 + QPoint(0, 30)), g0 + QPoint(0, 30), Qt::LeftButton,
        Qt::NoButton);
  EXPECT_EQ(s.GetChroma(0)->height(), 100);
  EXPECT_EQ(s.GetChroma(1)->height(), 130);
  EXPECT_EQ(s.GetChroma(2)->height(), 100);
  // The splitter follows viewer 1's new bottom at 104 + 130, and viewer 2 sits 4 pixels below it.
  EXPECT_EQ(sp->y(), 104 + 130);
  EXPECT_EQ(s.GetChroma(2)->y(), 104 + 134);
  EXPECT_EQ(s.ContentHeight(), 3 * 104 + 30 + 1);
  // The viewer drew itself anew at its new height.
  EXPECT_EQ(s.GetChroma(1)->Geometry().Gnd, 130 - 14);

  // A height of 0 leaves every viewer as it was.
  s.ResizeAllChromas(0);
  EXPECT_EQ(s.GetChroma(1)->height(), 130);
  s.ResizeAllChromas(80);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.GetChroma(i)->height(), 80);
  // Three pairs of 80 + 4 pixels, plus 1, give 253.
  EXPECT_EQ(s.ContentHeight(), 3 * 84 + 1);
}

TEST(ChromaSupport, SharedOptionsReachEveryViewer) {
  Stack st(2);
  TChromaSupport& s = *st.s;
  s.SetInfoLineType(ltBase);
  s.SetInfoLinePos(40);
  s.SetShowToolBox(false);
  s.HighlightMutationsAll(true);
  TChromaDisplay* added = st.Add(20);
  // The viewer added after the options were set also gets them, but HighlightMutationsAll is only
  // checked on viewers that existed when it was called.
  for (int i = 0; i < 3; ++i) {
    TChromaDisplay* v = s.GetChroma(i);
    EXPECT_EQ(v->InfoLineType(), ltBase);
    EXPECT_EQ(v->InfoLinePos(), 40);
    EXPECT_FALSE(v->ShowToolBox());
    if (v != added) {
      EXPECT_TRUE(v->HilightSNPs());
    }
  }
  int selected = 0;
  s.OnSelectBase = [&](TChromaDisplay*, int& b) { selected = b; };
  TChromaDisplay* v = st.Add(20);
  // The press lands at the x of the sample linked to base 7, 5 pixels below Gnd.
  const int x = v->Geometry().X(st.reads.back()->getPtr2Smpl(7));
  const QPoint p(x, v->Geometry().Gnd + 5);
  Mouse(v->Display, QEvent::MouseButtonPress, p, v->Display->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(selected, 7);
  s.DisableAllHints();
  // Splitters lose their hints as well as viewers.
  for (QWidget* c : s.Controls()) EXPECT_TRUE(c->toolTip().isEmpty());
}

// A read that tells when it is freed.
struct CountedRead : TBrikAbstractSnp {
  explicit CountedRead(int* Freed) : freed(Freed) {}
  // The destructor counts every deletion of the sample.
  ~CountedRead() override { ++*freed; }
  int* freed;
};

TEST(ChromaSupport, FreeAllViewersFreesTheSamplesOnlyWhenAsked) {
  int freed = 0;
  const auto make = [&](int samples) {
    auto* r = new CountedRead(&freed);
    r->SetNoOfSamples(samples);
    r->SetNoOfBases(10);
    r->CellResetAll();
    for (int i = 1; i <= 10; ++i) {
      r->setBase(i, 'A');
      // The ten bases link to samples 3, 6, and so on up to 30.
      r->LinkBase2Sample(i, i * 3);
    }
    return r;
  };
  std::vector<std::unique_ptr<CountedRead>> kept;
  TChromaSupport s;
  s.resize(400, 300);
  for (int i = 0; i < 3; ++i) {
    kept.emplace_back(make(100));
    s.CreateNewViewer(kept.back().get());
  }
  // With false the viewers go but the samples stay, and their OnChange hooks are cleared.
  s.FreeAllViewers(false);
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(s.NrOfDisplays(), 0);
  EXPECT_FALSE(s.isVisible());
  for (auto& r : kept) EXPECT_FALSE(static_cast<bool>(r->OnChange));

  // Samples that belong to nobody else, one of them too short to be shown.
  s.CreateNewViewer(make(100));
  s.CreateNewViewer(make(40));
  s.FreeAllViewers(true);
  EXPECT_EQ(freed, 2);
}

TEST(ChromaSupport, ScreenshotOfTheSixteenContigReads) {
  const std::string dir = testsupport::TestDataFile("abif/contigs");
  if (dir.empty()) GTEST_SKIP() << "shared test data absent: abif/contigs";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".ab1") files.push_back(e.path());
  // Sorting gives the viewers a fixed order from run to run.
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 16u);

  std::vector<std::unique_ptr<TBrikAbstractSnp>> reads;
  TChromaSupport s;
  // The height fits 16 pairs of 104 pixels plus 1, so every viewer is on screen.
  s.resize(1400, 16 * 104 + 1);
  s.show();
  for (const auto& f : files) {
    std::string why;
    reads.push_back(chromareads::LoadAbif(f.string(), &why));
    ASSERT_NE(reads.back(), nullptr) << why;
    TChromaDisplay* v = s.CreateNewViewer(reads.back().get());
    v->SetCursPos(120);
  }
  s.SetActiveChromaByNo(0);
  QApplication::processEvents();
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(s.GetChroma(i)->ScrnVisible()) << i;
  const QImage shot = s.grab().toImage();
  // Into a folder of the test's own: the build folder is shared by every run.
  testsupport::TempDir shots;
  const QString file = QString::fromStdString((shots / "chroma_stack.png").string());
  ASSERT_TRUE(shot.save(file)) << file.toStdString();
  // The viewers let go of the reads without freeing them, while the reads vector still owns the
  // samples.
  s.FreeAllViewers(false);
}

}  // namespace
