#include "ChromaViewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include <cstdlib>
#include <memory>

#include "ChromaReads.h"
#include "TestData.h"
#include "VantorAssert.h"

namespace {

// The program's part: the two shared bitmaps made at start-up and released once at exit,
// after the last viewer.
class SharedBitmaps : public ::testing::Environment {
public:
  void SetUp() override {
    TChromaDisplay::SetCursor(&FCursor);
    TChromaDisplay::SetQvBitmap(&FQv);
    TChromaDisplay::CreateCursorBitmap();
    TChromaDisplay::CreateQvBitmap();
  }
  void TearDown() override {
    EXPECT_EQ(TChromaDisplay::ViewerCount(), 0);
    TChromaDisplay::SetCursor(nullptr);
    TChromaDisplay::SetQvBitmap(nullptr);
  }

private:
  QImage FCursor, FQv;
};
const auto* const kShared = ::testing::AddGlobalTestEnvironment(new SharedBitmaps);

// Trace and letter colours as drawn ($00BBGGRR defaults).
const QColor kA(0x00, 0xC0, 0x00), kC(0x00, 0x00, 0xFF), kG(0x00, 0x00, 0x00), kT(0xFF, 0x00, 0x00);
const QColor kGray(0x80, 0x80, 0x80), kPurple(0xFF, 0x55, 0xF2), kNavy(0x00, 0x00, 0x7F);

bool Near(QColor a, QColor b, int tol = 40) {
  return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
         std::abs(a.blue() - b.blue()) <= tol;
}

int CountNear(const QImage& img, QRect area, QColor c, int tol = 40) {
  area = area.intersected(img.rect());
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Near(img.pixelColor(x, y), c, tol)) ++n;
  return n;
}

// Which of the four trace colours or the background a pixel is closest to ('-' background).
char Closest(QColor c) {
  const auto d = [&](QColor o) {
    const int r = c.red() - o.red(), g = c.green() - o.green(), b = c.blue() - o.blue();
    return r * r + g * g + b * b;
  };
  const std::pair<char, QColor> all[] = {{'A', kA}, {'C', kC}, {'G', kG}, {'T', kT}, {'-', QColor(0xF1, 0xF0, 0xF9)}};
  char best = '-';
  int bestD = 1 << 30;
  for (const auto& [k, o] : all)
    if (d(o) < bestD) {
      bestD = d(o);
      best = k;
    }
  return best;
}

int Height(const RSample& r, char base) {
  switch (base) {
    case 'A': return r.HeightA;
    case 'C': return r.HeightC;
    case 'G': return r.HeightG;
    default: return r.HeightT;
  }
}

void Click(QWidget* w, QPoint p) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "ACGT"[i % 4];
  return s;
}

struct Viewer {
  explicit Viewer(int w = 900, int h = 140) {
    v = std::make_unique<TChromaDisplay>();
    v->resize(w, h);
    v->show();
  }
  std::unique_ptr<TChromaDisplay> v;
};

TEST(ChromaViewer, RealReadShowsEachPeakInItsTraceColourAndNothingInTheMargin) {
  REQUIRE_TESTDATA(file, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  std::string why;
  auto read = chromareads::LoadAbif(file, &why);
  ASSERT_NE(read, nullptr) << why;
  Viewer w;
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  ASSERT_EQ(v.Brk(), read.get());
  v.SetShowQvBars(false);  // green bars would pass for the A trace
  v.SetCursPos(300);
  const QImage img = v.Bitmap();
  if (getenv("DBG")) img.save("/tmp/real.png");
  if (getenv("DBG")) img.copy(380, 0, 220, 140).scaled(880, 560).save("/tmp/real_zoom.png");
  ASSERT_EQ(img.size(), QSize(900 - 33, 140));
  const TChromaGeometry& g = v.Geometry();
  EXPECT_TRUE(g.CursorInsideSeq);

  int peaks = 0, found = 0;
  for (int b = 1; b <= read->NoOfBases(); ++b) {
    const char base = read->getBase(b);
    const int s = read->getPtr2Smpl(b);
    const int x = g.X(s);
    if (x < 2 || x > img.width() - 3 || std::string("ACGT").find(base) == std::string::npos) continue;
    ++peaks;
    const int y = g.TraceY(Height(read->getSample(s), base));
    if (y < 0 || y >= img.height()) continue;
    // The peak's top in its own colour, blended with the background where the line is slanted.
    for (int dy = -1; dy <= 1; ++dy)
      if (y + dy >= 0 && y + dy < img.height() && Closest(img.pixelColor(x, y + dy)) == base) {
        ++found;
        break;
      }
  }
  ASSERT_GT(peaks, 50);
  EXPECT_GE(found * 20, peaks * 19) << found << " of " << peaks;

  // The letters under the peaks: all four colours in the letter row.
  const QRect letterRow(0, g.Gnd + 1, img.width(), img.height() - g.Gnd - 1);
  for (QColor c : {kA, kC, kG, kT}) EXPECT_GT(CountNear(img, letterRow, c, 30), 20);

  // Before the first base: a margin with no trace in it.
  v.SetCursPos(0);
  const QImage start = v.Bitmap();
  const int margin = v.Geometry().SmplDeviation;
  ASSERT_GT(margin, 100);
  const QRect empty(0, 0, margin - 1, v.Geometry().Gnd);
  for (QColor c : {kA, kC, kG, kT}) EXPECT_EQ(CountNear(start, empty, c, 60), 0);
  EXPECT_FALSE(v.Geometry().CursorInsideSeq);
}

// The peaks of a real read fade along it; a reversed read shows its faint end where the
// forward one shows its strong start. Wherever the view is, the highest trace in it is drawn
// between a third of the pane and its top.
TEST(ChromaViewer, RealReadsAreDrawnAtTheirHeightAlongTheWholeRead) {
  REQUIRE_TESTDATA(forward, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  REQUIRE_TESTDATA(reverse, "abif/contigs/Achl_ACHLO006-09_2_R.ab1");
  for (const bool reversed : {false, true}) {
    std::string why;
    auto read = chromareads::LoadAbif(reversed ? reverse : forward, &why);
    ASSERT_NE(read, nullptr) << why;
    if (reversed) read->Reverse();
    Viewer w(1400, 140);
    TChromaDisplay& v = *w.v;
    v.BrikAssign(read.get(), false);
    v.SetShowQvBars(false);
    const int n = read->NoOfBases();
    for (const QSize size : {QSize(1400, 140), QSize(1000, 220)}) {
      v.resize(size);
      QApplication::processEvents();
      for (const int cursor : {1, 40, n / 4, n / 2, 3 * n / 4, n - 40, n}) {
        SCOPED_TRACE((reversed ? "reversed, " : "forward, ") + std::to_string(size.height()) + " high, cursor " +
                     std::to_string(cursor));
        v.SetCursPos(cursor);
        const QImage img = v.Bitmap();
        const TChromaGeometry& g = v.Geometry();
        const int highest = g.HighestTraceInView(*read);
        const int reach = g.TraceHeight(highest);
        EXPECT_GE(reach, (size.height() + 2) / 3);
        EXPECT_LE(reach, g.Gnd);
        // The highest peak's top is drawn where the scale puts it.
        for (int s = g.SampleStart; s <= g.SampleEnd; ++s) {
          if (read->HighestTrace(s) != highest || g.X(s) >= img.width()) continue;
          int traced = 0;
          for (int dy = -1; dy <= 1; ++dy) traced += Closest(img.pixelColor(g.X(s), g.Gnd - reach + dy)) != '-';
          EXPECT_GT(traced, 0) << "sample " << s;
          break;
        }
      }
    }
  }
}

// Traces and letters are kept between pictures and slid with the view, with only the new
// columns drawn: after every kind of move the picture is the one a full redraw makes, pixel for
// pixel, with the plain look and with links, base numbers, boxes and bars.
TEST(ChromaViewer, KeptLayersGiveTheSamePictureAsAFullRedraw) {
  REQUIRE_TESTDATA(file, "abif/contigs/Achl_ACHLO006-09_2_R.ab1");
  for (const bool busy : {false, true}) {
    SCOPED_TRACE(busy ? "links, numbers, boxes" : "plain");
    std::string why;
    auto read = chromareads::LoadAbif(file, &why);
    ASSERT_NE(read, nullptr) << why;
    for (int b = 20; b < read->NoOfBases(); b += 37) read->setBase(b, 'R');  // ambiguities get boxes
    Viewer w(1200, 150);
    TChromaDisplay& v = *w.v;
    v.BrikAssign(read.get(), false);
    if (busy) {
      v.SetShowLinks(true);
      v.SetInfoLineType(ltBasePos);
      v.SetHilightSNPs(true);
      v.SetInfoLinePos(45);
    }
    const int n = read->NoOfBases();
    int steps = 0;
    const auto same = [&](const std::string& What) {
      SCOPED_TRACE(What);
      ++steps;
      const QImage kept = v.Bitmap();
      QImage full(kept.size(), kept.format());
      v.DrawChroma(full);
      ASSERT_EQ(kept.size(), full.size());
      int differ = 0;
      for (int y = 0; y < kept.height(); ++y)
        for (int x = 0; x < kept.width(); ++x) differ += kept.pixel(x, y) != full.pixel(x, y);
      EXPECT_EQ(differ, 0);
    };
    v.SetCursPos(300);
    same("cursor on 300");
    for (int c = 301; c <= 306; ++c) {
      v.SetCursPos(c);
      same("step right to " + std::to_string(c));
    }
    for (const int c : {303, 290, 340, 200}) {
      v.SetCursPos(c);
      same("move to " + std::to_string(c));
    }
    for (const int start : {1500, 1507, 1490, 1800}) {
      v.SetSampleStart(start);
      same("view from sample " + std::to_string(start));
    }
    // The ends: the margin before the read, the hatch after it, and back.
    for (const int c : {2, 1, 0, -2, 1, 5, n - 3, n, n + 2, n + 30, n - 1, 400}) {
      v.SetCursPos(c);
      same("cursor to " + std::to_string(c));
    }
    // A base changed behind the viewer's back, then drawn again on request.
    read->setBase(401, 'N');
    v.DrawChroma();
    same("base changed");
    // Changed without a word, then the view slid (which keeps what it drew), then the host says
    // the sample changed: through a redraw on request or through the sample's change event.
    for (const bool byEvent : {false, true}) {
      v.SetCursPos(100);
      same("cursor on 100");
      for (int b = 95; b <= 105; ++b) read->setQV(b, read->getQV(b) > 30 ? 3 : 60);
      read->setBase(100, read->getBase(100) == 'N' ? 'A' : 'N');
      v.SetCursPos(102);
      v.Bitmap();  // painted on screen
      if (byEvent) read->OnChange(read.get());
      else v.DrawChroma();
      same(byEvent ? "quality values changed, a step, the change event" : "quality values changed, a step, a redraw");
    }
    v.SetCursPos(400);
    // What the traces look like changes: drawn anew.
    v.SetTraceColorA(0x7F007F);
    same("colour of A");
    v.SetCursPos(401);
    same("step after the colour");
    v.SetShowTraceC(false);
    v.SetCursPos(402);
    same("C hidden");
    v.SetShowAsDots(true);
    v.SetCursPos(404);
    same("dots");
    v.SetShowAsDots(false);
    v.SetHighlightBase(405);
    v.SetHighlightSmpl(read->getPtr2Smpl(406));
    v.SetCursPos(405);
    same("highlight and cross");
    v.resize(900, 120);
    QApplication::processEvents();
    v.SetCursPos(406);
    same("resized");
    for (int c = 407; c <= 420; c += 2) {
      v.SetCursPos(c);
      same("after the resize, step to " + std::to_string(c));
    }
    EXPECT_GT(steps, 40);
  }
}

// A cursor put where it already is, or a view start that is already the start, paints nothing.
TEST(ChromaViewer, AViewThatDidNotChangeIsNotPaintedAgain) {
  auto read = chromareads::MakeRead(Letters(200), 2500);
  Viewer w(600, 120);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  v.SetCursPos(100);
  QApplication::processEvents();
  struct TPaints : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      Count += e->type() == QEvent::Paint;
      return false;
    }
  } paints;
  v.Display->installEventFilter(&paints);
  v.SetCursPos(100);
  v.SetSampleStart(v.SampleStart());
  QApplication::processEvents();
  EXPECT_EQ(paints.Count, 0);
  v.SetCursPos(101);
  QApplication::processEvents();
  EXPECT_EQ(paints.Count, 1);
  v.Display->removeEventFilter(&paints);
}

TEST(ChromaViewer, HiddenTracesHideTheirLettersButNotNGapsOrAmbiguities) {
  auto read = chromareads::MakeRead("ACGTNRACGT-YACGTACGT", 300, 20, 14);
  Viewer w(400, 120);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  v.SetCursPos(10);
  v.SetShowLinks(true);
  const TChromaGeometry& g = v.Geometry();
  const QRect letterRow(0, g.Gnd + 1, 367, 120 - g.Gnd - 1);
  QImage img = v.Bitmap();
  for (QColor c : {kA, kC, kT}) EXPECT_GT(CountNear(img, letterRow, c, 30), 0);
  EXPECT_GT(CountNear(img, QRect(0, 0, 367, 120), QColor(0xC0, 0xC0, 0xC0), 10), 0);  // links

  // Every trace button up, as the user clicks them.
  v.SetShowCursor(false);
  for (QToolButton* b : {v.ShowA, v.ShowC, v.ShowG, v.ShowT}) b->click();
  EXPECT_FALSE(v.ShowTraceA() || v.ShowTraceC() || v.ShowTraceG() || v.ShowTraceT());
  img = v.Bitmap();
  for (QColor c : {kA, kC, kT}) EXPECT_EQ(CountNear(img, letterRow, c, 30), 0);
  // N in grey, the gap and the ambiguity codes in purple, with their links and bars.
  EXPECT_GT(CountNear(img, letterRow, kGray, 30), 0);
  EXPECT_GT(CountNear(img, letterRow, kPurple, 30), 0);
  for (int base = 1; base <= read->NoOfBases(); ++base) {
    const int x = g.X(read->getPtr2Smpl(base));
    if (x < 8 || x > 360) continue;
    const bool shown = std::string("NR-Y").find(read->getBase(base)) != std::string::npos;
    const QRect column(x - 3, 0, 9, g.Gnd);
    SCOPED_TRACE(base);
    EXPECT_EQ(CountNear(img, column, QColor(0xC0, 0xC0, 0xC0), 10) > 0, shown);  // link
    const bool bar = shown && read->getBase(base) != '-';  // a gap has no quality bar
    EXPECT_EQ(CountNear(img, column, QColor(0x00, 0xE0, 0x00), 40) > 0, bar);
  }
}

TEST(ChromaViewer, HighlightedMutationsGetABox) {
  auto read = chromareads::MakeRead("ACGTRACGTA", 150, 20, 12);
  Viewer w(300, 120);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  v.SetCursPos(5);
  const TChromaGeometry& g = v.Geometry();
  const RPixRect box = g.SnpBox(g.LetterX(read->getPtr2Smpl(5)));
  const QRect boxRect(box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top);
  EXPECT_EQ(CountNear(v.Bitmap(), boxRect, kPurple, 4) * 2 < boxRect.width() * boxRect.height(), true);
  v.btnHighlightSNP->click();
  EXPECT_TRUE(v.HilightSNPs());
  const QImage img = v.Bitmap();
  EXPECT_GT(CountNear(img, boxRect, kPurple, 4) * 2, boxRect.width() * boxRect.height());
  EXPECT_GT(CountNear(img, boxRect, Qt::black, 60), 0);  // the letter itself, black in its box
}

TEST(ChromaViewer, CrossDotsAndLettersBeforeDoublePeakDetection) {
  auto read = chromareads::MakeRead(Letters(20), 300, 20, 12);
  read->setBase(10, 'R');
  read->setSnpOrig(10, 'A');  // a double peak called over an A
  Viewer w(300, 120);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  v.SetShowCursor(false);
  v.SetCursPos(10);
  const TChromaGeometry& g = v.Geometry();
  const int u = g.LetterX(read->getPtr2Smpl(10));
  const QRect letter(u - 1, g.Gnd + 1, 12, 120 - g.Gnd - 1);
  EXPECT_GT(CountNear(v.Bitmap(), letter, kPurple, 30), 0);
  EXPECT_EQ(CountNear(v.Bitmap(), letter, kA, 30), 0);
  v.SetShowMutations(false);  // the letter as it was before
  EXPECT_EQ(CountNear(v.Bitmap(), letter, kPurple, 30), 0);
  EXPECT_GT(CountNear(v.Bitmap(), letter, kA, 30), 0);

  // A cross over a chosen sample, above its highest trace.
  const int m = read->getPtr2Smpl(12);
  v.SetHighlightSmpl(m);
  const QImage cross = v.Bitmap();
  const int x = g.X(m), y = g.TraceY(read->HighestTrace(m)) - 8;
  EXPECT_EQ(cross.pixelColor(x - 6, y), QColor(0x7F, 0x00, 0x7F));
  EXPECT_EQ(cross.pixelColor(x, y + 6), QColor(0x7F, 0x00, 0x7F));
  EXPECT_EQ(cross.pixelColor(x, y), QColor(0x00, 0x5F, 0x00));

  // Sample points alone: single pixels where the lines were.
  const QRect traces(0, 0, 267, g.Gnd - 1);
  const int lines = CountNear(v.Bitmap(), traces, kC, 60);
  v.btnShowSamples->click();
  EXPECT_TRUE(v.ShowAsDots());
  const int dots = CountNear(v.Bitmap(), traces, kC, 0);
  EXPECT_GT(dots, 20);
  EXPECT_LT(dots, lines);
}

TEST(ChromaViewer, HostScrollBarMovesTheView) {
  auto read = chromareads::MakeRead(Letters(100), 1300, 20, 12);
  QScrollBar bar(Qt::Horizontal);
  Viewer w(300, 100);
  TChromaDisplay& v = *w.v;
  v.SetScrollBar(&bar);
  v.BrikAssign(read.get(), false);
  EXPECT_EQ(bar.minimum(), 1);
  EXPECT_EQ(bar.maximum(), 1300);
  EXPECT_EQ(bar.singleStep(), 5);
  EXPECT_EQ(bar.pageStep(), 65);
  bar.setValue(700);
  EXPECT_EQ(v.SampleStart(), 700);
  EXPECT_EQ(v.Geometry().SampleEnd, 1000);
  // Detached from the viewer, the bar moves nothing.
  v.SetScrollBar(nullptr);
  bar.setValue(10);
  EXPECT_EQ(v.SampleStart(), 700);
}

TEST(ChromaViewer, InfoLineShowsQualityValuesLettersOrEvenBaseNumbers) {
  auto read = chromareads::MakeRead(Letters(12), 400, 20, 30);
  Viewer w(420, 120);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  v.SetShowQvBars(false);
  v.SetCursPos(6);
  const TChromaGeometry& g = v.Geometry();
  const auto inkAt = [&](int base) {
    const QImage img = v.Bitmap();
    const int u = g.LetterX(read->getPtr2Smpl(base));
    int ink = 0;
    for (int y = g.InfoLinePix; y < g.InfoLinePix + 10; ++y)
      for (int x = u; x < u + 14; ++x)
        if (!Near(img.pixelColor(x, y), QColor(0xF1, 0xF0, 0xF9), 30)) ++ink;
    return ink;
  };
  v.SetShowTraceA(false);  // keep the traces out of the info line
  v.SetShowTraceC(false);
  v.SetShowTraceG(false);
  v.SetShowTraceT(false);
  v.SetInfoLineType(ltBasePos);
  // With every trace hidden nothing of A, C, G, T shows; show them as letters of another kind.
  read->setBase(3, 'N');
  read->setBase(4, 'N');
  v.DrawChroma();
  EXPECT_EQ(inkAt(3), 0);  // odd
  EXPECT_GT(inkAt(4), 0);  // even
  v.SetInfoLineType(ltBase);
  EXPECT_GT(inkAt(3), 0);
  v.SetInfoLineType(ltQVs);
  EXPECT_GT(inkAt(3), 0);
  read->SetQVExist(false);
  v.DrawChroma();
  EXPECT_EQ(inkAt(3), 0);
}

TEST(ChromaViewer, QualityBarsRiseOverTheInfoLine) {
  auto read = chromareads::MakeRead(Letters(10), 200, 20, 16);
  for (int b = 1; b <= 10; ++b) read->setQV(b, b == 4 ? 6 : 90);
  Viewer w(300, 120);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  v.SetCursPos(5);
  const TChromaGeometry& g = v.Geometry();
  ASSERT_LT(g.InfoLinePix, g.Gnd40);
  const QImage img = v.Bitmap();
  const auto barInk = [&](int base) {
    const RPixRect r = g.QvBar(g.LetterX(read->getPtr2Smpl(base)), 90);
    return CountNear(img, QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), QColor(0x00, 0xE0, 0x00), 40);
  };
  EXPECT_GT(barInk(5), 7 * 20);
  EXPECT_EQ(barInk(4), 0);  // a quality value of 6 has no bar
}

TEST(ChromaViewer, TooShortChromatogramsAreRefused) {
  struct Case {
    int samples;
    int bases;
  };
  for (Case c : {Case{49, 4}, Case{49, 10}, Case{200, 4}}) {
    auto read = chromareads::MakeRead(Letters(c.bases), c.samples, 3, 4);
    Viewer w(300, 100);
    w.v->BrikAssign(read.get(), false);
    EXPECT_EQ(w.v->Brk(), nullptr);
    const QImage img = w.v->Bitmap();
    EXPECT_GT(CountNear(img, QRect(50, 20, 200, 20), kNavy, 40), 20);
    EXPECT_EQ(img.pixelColor(5, 90), QColor(Qt::black));
  }
  auto ok = chromareads::MakeRead(Letters(5), 50, 3, 4);
  Viewer w(300, 100);
  w.v->BrikAssign(ok.get(), false);
  EXPECT_EQ(w.v->Brk(), ok.get());
  // No chromatogram at all: black, no message.
  auto plain = std::make_unique<TBrikAbstractSnp>();
  plain->SetNoOfBases(12);
  w.v->BrikAssign(plain.get(), false);
  EXPECT_EQ(w.v->Brk(), nullptr);
  EXPECT_EQ(CountNear(w.v->Bitmap(), QRect(0, 0, 267, 100), Qt::black, 0), 267 * 100);
}

TEST(ChromaViewer, CursorIsDrawnOnlyInsideTheSample) {
  auto read = chromareads::MakeRead(Letters(30), 400, 20, 12);
  read->SetGoodRegion(3, 27);
  Viewer w(300, 120);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  const auto cursorDiff = [&]() {
    v.SetShowCursor(false);
    const QImage off = v.Bitmap();
    v.SetShowCursor(true);
    const QImage on = v.Bitmap();
    QRect diff;
    for (int y = 0; y < on.height(); ++y)
      for (int x = 0; x < on.width(); ++x)
        if (on.pixel(x, y) != off.pixel(x, y)) diff |= QRect(x, y, 1, 1);
    return diff;
  };
  v.SetCursPos(15);
  const RPixRect c = v.Geometry().CursorRect();
  EXPECT_EQ(cursorDiff(), QRect(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top));

  // The column before the first base: the trace start shifted right behind a hatched margin.
  v.SetCursPos(0);
  EXPECT_TRUE(cursorDiff().isEmpty());
  const int margin = v.Geometry().SmplDeviation;
  EXPECT_EQ(margin, 150 - 20);
  EXPECT_GT(CountNear(v.Bitmap(), QRect(0, 0, margin - 1, 120), kGray, 10), 100);
  v.SetCursPos(-2);
  EXPECT_EQ(v.Geometry().SmplDeviation, 150 - 20 + 24);

  // Far past the last base: background and the end hatch only.
  v.SetCursPos(80);
  EXPECT_EQ(v.Geometry().SampleStart, -1);
  const QImage beyond = v.Bitmap();
  for (int y = 0; y < beyond.height(); ++y)
    for (int x = 0; x < beyond.width(); ++x) {
      const QColor p = beyond.pixelColor(x, y);
      ASSERT_TRUE(p == QColor(0xF1, 0xF0, 0xF9) || p == kGray) << x << "," << y;
    }
}

TEST(ChromaViewer, ResizingWhileTheViewStartsAtTheLastSample) {
  // The scroll bar can start the view on the last sample; a resize then keeps the view.
  auto read = chromareads::MakeRead(Letters(100), 1012, 10, 10);
  Viewer w(400, 100);
  w.v->BrikAssign(read.get(), false);
  w.v->SetSampleStart(1012);
  EXPECT_EQ(w.v->Geometry().SampleStart, 1012);
  w.v->resize(380, 110);
  QApplication::processEvents();
  EXPECT_EQ(w.v->Geometry().SampleStart, 1012);
  EXPECT_EQ(w.v->Geometry().Gnd, 110 - 14);
  EXPECT_EQ(w.v->Bitmap().size(), QSize(380 - 33, 110));
}

// A new width centres the cursor again, as placing it at that width does: the margin and the
// view's start of the old width would push the trace out of view or leave the cursor at an edge.
TEST(ChromaViewer, ANewWidthCentresTheCursorAgain) {
  auto read = chromareads::MakeRead(Letters(120), 1500, 10, 12);
  struct Case {
    const char* What;
    int Base;
  } const cases[] = {
      {"near the start, behind a margin", 5},
      {"in the middle", 60},
      {"near the end", 118},
      {"before the first base", -3},
      {"after the last base", 125},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Viewer w(1300, 120);
    TChromaDisplay& v = *w.v;
    v.BrikAssign(read.get(), false);
    v.SetCursPos(c.Base);
    for (int width : {700, 1300, 450}) {
      SCOPED_TRACE(width);
      v.resize(width, 120);
      QApplication::processEvents();
      Viewer fresh(width, 120);
      fresh.v->BrikAssign(read.get(), false);
      fresh.v->SetCursPos(c.Base);
      const TChromaGeometry &g = v.Geometry(), &f = fresh.v->Geometry();
      EXPECT_EQ(g.SampleStart, f.SampleStart);
      EXPECT_EQ(g.SmplDeviation, f.SmplDeviation);
      EXPECT_EQ(g.ChromaShift, f.ChromaShift);
      EXPECT_EQ(g.CursPos, f.CursPos);
      if (c.Base >= 1 && c.Base <= 120) {
        EXPECT_TRUE(g.CursorInsideSeq);
        const RPixRect r = g.CursorRect();
        ASSERT_FALSE(r.IsEmpty());
        if (c.Base == 60) EXPECT_EQ((r.Left + r.Right) / 2, width / 2);
        // The trace is in view: not only hatching.
        EXPECT_GT(CountNear(v.Bitmap(), QRect(0, 0, width - 33, 100), kA, 10) +
                      CountNear(v.Bitmap(), QRect(0, 0, width - 33, 100), kC, 10),
                  50);
      }
      EXPECT_EQ(v.Bitmap(), fresh.v->Bitmap());
    }
  }
}

// A viewer placed while hidden and not yet laid out (the stack's viewers, before the window is
// shown) centres its cursor for the width it has, not the width it was made with.
TEST(ChromaViewer, ACursorPlacedBeforeTheViewerIsShownIsCentredForItsWidth) {
  auto read = chromareads::MakeRead(Letters(120), 1500, 10, 12);
  TChromaDisplay v;
  v.BrikAssign(read.get(), false);
  v.resize(1000, 120);
  v.SetCursPos(60);
  EXPECT_EQ(v.Geometry().CursAtSmpl + v.Geometry().ChromaShift, 500);
  v.show();
  QApplication::processEvents();
  const RPixRect r = v.Geometry().CursorRect();
  EXPECT_EQ((r.Left + r.Right) / 2, 500);
}

// A view scrolled by hand is kept across a resize; the next cursor move centres again.
TEST(ChromaViewer, AViewScrolledByHandIsKeptAcrossAResize) {
  auto read = chromareads::MakeRead(Letters(120), 1500, 10, 12);
  Viewer w(800, 120);
  w.v->BrikAssign(read.get(), false);
  w.v->SetCursPos(60);
  w.v->SetSampleStart(300);
  w.v->resize(600, 120);
  QApplication::processEvents();
  EXPECT_EQ(w.v->Geometry().SampleStart, 300);
  w.v->SetCursPos(70);
  EXPECT_EQ(w.v->Geometry().CursAtSmpl + w.v->Geometry().ChromaShift, 300);
}

TEST(ChromaViewer, ClicksMoveTheCursorToTheBaseOrClearTheHighlight) {
  auto read = chromareads::MakeRead(Letters(40), 600, 20, 14);
  Viewer w(400, 120);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  v.SetCursPos(20);
  int selected = 0, downs = 0;
  v.OnSelectBase = [&](TChromaDisplay* s, int& b) {
    EXPECT_EQ(s, &v);
    selected = b;
  };
  v.OnChromaMseDwn = [&](TChromaDisplay*) { ++downs; };
  const TChromaGeometry& g = v.Geometry();
  const int start = g.SampleStart;
  // Each letter under its peak, and a little beside it.
  for (int b : {14, 20, 25, 31}) {
    SCOPED_TRACE(b);
    const int x = g.X(read->getPtr2Smpl(b));
    Click(v.Display, QPoint(x + (b % 2 ? 3 : -3), g.Gnd + 5));
    EXPECT_EQ(selected, b);
    EXPECT_EQ(v.CursPos(), b);
    EXPECT_EQ(g.SampleStart, start);  // no scrolling
  }
  EXPECT_EQ(downs, 4);
  // The cell's description is written over the picture.
  EXPECT_GT(CountNear(v.Bitmap(), QRect(20, 1, 200, 14), kNavy, 40), 10);

  // A peak highlighted, then a click on the info line clears it.
  v.SetHighlightBase(22);
  const int hx = g.X(read->getPtr2Smpl(22));
  EXPECT_EQ(v.Bitmap().pixelColor(hx, g.Gnd - 2), QColor(0xFF, 0xFF, 0x00));
  Click(v.Display, QPoint(hx, g.InfoLinePix - 5));
  EXPECT_EQ(v.HighlightBase(), -1);
  EXPECT_NE(v.Bitmap().pixelColor(hx, g.Gnd - 2), QColor(0xFF, 0xFF, 0x00));

  // Selection switched off: the letter row does nothing.
  selected = 0;
  v.SetAllowSelBase(false);
  Click(v.Display, QPoint(g.X(read->getPtr2Smpl(18)), g.Gnd + 5));
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(v.CursPos(), 31);
}

TEST(ChromaViewer, PeakHeightButtonsNeverMakeTheScaleNegative) {
  auto read = chromareads::MakeRead(Letters(20), 300);
  Viewer w(300, 100);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  const float start = v.PeakScaleFactor();
  EXPECT_FLOAT_EQ(start, 100.0f / (5 * 1000));
  auto* up = v.UpDown->findChild<QToolButton*>("UpDownUp");
  auto* down = v.UpDown->findChild<QToolButton*>("UpDownDown");
  ASSERT_TRUE(up && down);
  EXPECT_FALSE(v.UpDown->toolTip().isEmpty());
  up->click();
  EXPECT_FLOAT_EQ(v.PeakScaleFactor(), start * 9 / 8);
  EXPECT_TRUE(v.UpDown->toolTip().isEmpty());  // the hint goes after the first use
  for (int i = 0; i < 12; ++i) down->click();
  EXPECT_FLOAT_EQ(v.PeakScaleFactor(), 0.0f);
  EXPECT_GT(CountNear(v.Bitmap(), QRect(20, 8, 100, 12), kNavy, 40), 5);  // "Scale 0.000x"
  // A resize gives the computed scale back, fitted again to the peaks in view once drawn.
  v.resize(320, 100);
  QApplication::processEvents();
  EXPECT_FALSE(v.Geometry().ManualScale);
  v.Bitmap();
  EXPECT_GE(v.Geometry().TraceHeight(1000), 34);  // even peaks reach a third of the height
  EXPECT_LE(v.Geometry().TraceHeight(1000), v.Geometry().Gnd);
}

TEST(ChromaViewer, ActivationColoursAndItsEvent) {
  auto read = chromareads::MakeRead(Letters(20), 300);
  Viewer w(300, 100);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  int activated = 0;
  v.OnActivate = [&](TChromaDisplay* s) {
    EXPECT_EQ(s, &v);
    ++activated;
  };
  EXPECT_EQ(v.Bitmap().pixelColor(2, 2), QColor(0xF1, 0xF0, 0xF9));
  v.SetIsActive(true);
  v.SetIsActive(true);
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(v.Bitmap().pixelColor(2, 2), QColor(0xEE, 0xFE, 0xEF));
  EXPECT_EQ(v.RightPnl->palette().color(QPalette::Window), QColor(0xBE, 0xCB, 0xBF));  // 80 % of $EFFEEE
  v.SetIsActive(false);
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(v.RightPnl->palette().color(QPalette::Window), QColor(0xF1, 0xF0, 0xF9));

  // The whole picture on screen: the drawing and the tool box beside it.
  const QImage shot = v.grab().toImage();
  EXPECT_EQ(shot.pixelColor(2, 2), QColor(0xF1, 0xF0, 0xF9));
  EXPECT_EQ(shot.pixelColor(300 - 2, 99), QColor(0xF1, 0xF0, 0xF9));
  // Double-clicking the tool box hides it; the drawing takes the whole width.
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(30, 120 - 30), QPointF(30, 90), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(v.RightPnl, &dbl);
  EXPECT_FALSE(v.ShowToolBox());
  EXPECT_EQ(v.Display->width(), 300);
  EXPECT_EQ(v.Bitmap().width(), 300);
}

TEST(ChromaViewer, OffScreenViewersDoNotDrawUntilTheyComeBack) {
  auto read = chromareads::MakeRead(Letters(20), 300);
  Viewer w(300, 100);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  const QImage before = v.Bitmap();
  v.SetScrnVisible(false);
  v.SetColorPasiveBkg(0x0000FF);
  EXPECT_EQ(v.Bitmap().pixelColor(2, 2), before.pixelColor(2, 2));
  v.SetScrnVisible(true);
  EXPECT_EQ(v.Bitmap().pixelColor(2, 2), QColor(0xFF, 0x00, 0x00));
}

// A sample that tells when it is freed.
struct CountedRead : TBrikAbstractSnp {
  explicit CountedRead(int* Freed) : freed(Freed) {}
  ~CountedRead() override { ++*freed; }
  int* freed;
};

std::unique_ptr<CountedRead> Counted(int* freed, int samples = 300) {
  auto src = chromareads::MakeRead(Letters(20), samples, 5, samples >= 300 ? 12 : 1);
  auto r = std::make_unique<CountedRead>(freed);
  r->SetNoOfSamples(src->NoOfSamples());
  r->SetNoOfBases(src->NoOfBases());
  r->CellResetAll();
  for (int i = 1; i <= src->NoOfBases(); ++i) r->CellSet(i, src->Cell(i));
  for (int j = 1; j <= src->NoOfSamples(); ++j) r->setSample(j, src->getSample(j));
  return r;
}

TEST(ChromaViewer, ChangeEventIsUnhookedWhenTheViewerLetsGo) {
  int freed = 0;
  auto read = Counted(&freed);
  {
    Viewer w(300, 100);
    w.v->BrikAssign(read.get(), false);
    ASSERT_TRUE(static_cast<bool>(read->OnChange));
    // A change of the sample reaches the viewer: the cursor follows a base that went away.
    w.v->SetCursPos(20);
    read->RemoveBase(20);
    read->Bases();
    EXPECT_EQ(w.v->CursPos(), 19);
    // Rebinding lets go of the first sample.
    auto other = Counted(&freed);
    w.v->BrikAssign(other.get(), false);
    EXPECT_FALSE(static_cast<bool>(read->OnChange));
    EXPECT_TRUE(static_cast<bool>(other->OnChange));
    w.v->Clear();
    EXPECT_FALSE(static_cast<bool>(other->OnChange));
    w.v->BrikAssign(read.get(), false);
  }
  // Destroyed: the sample no longer calls it.
  EXPECT_FALSE(static_cast<bool>(read->OnChange));
  read->RemoveBase(5);
  read->Bases();
  EXPECT_EQ(freed, 1);  // only the temporary other read

  // A hook someone else set later is left alone: it is still there and still called.
  int mine = 0;
  {
    Viewer w(300, 100);
    w.v->BrikAssign(read.get(), false);
    read->OnChange = [&mine](TBrikAbstract*) { ++mine; };
  }
  ASSERT_TRUE(static_cast<bool>(read->OnChange));
  read->RemoveBase(5);
  read->Bases();
  EXPECT_GT(mine, 0);
  read->OnChange = nullptr;
}

TEST(ChromaViewer, AnOwningViewerFreesItsSampleEvenATooShortOne) {
  int freed = 0;
  {
    Viewer w(300, 100);
    w.v->BrikAssign(Counted(&freed).release(), true);
    Viewer w2(300, 100);
    w2.v->BrikAssign(Counted(&freed, 40).release(), true);
    EXPECT_EQ(w2.v->Brk(), nullptr);
  }
  EXPECT_EQ(freed, 2);
  Viewer w(300, 100);
  w.v->BrikAssign(Counted(&freed).release(), false);
  w.v->BrikRelease();
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(w.v->Brk(), nullptr);
}

TEST(ChromaViewer, SharedBitmapsAndCopies) {
  QImage* cursor = TChromaDisplay::CursorBitmap();
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(cursor->size(), QSize(1, 5));
  EXPECT_EQ(cursor->pixelColor(0, 0), QColor(0xFF, 0, 0));
  EXPECT_EQ(cursor->pixelColor(0, 4), QColor(0xC0, 0, 0));
  QImage* qv = TChromaDisplay::QvBitmap();
  ASSERT_EQ(qv->size(), QSize(1, 8));
  EXPECT_EQ(qv->pixelColor(0, 7), QColor(0, 0xC0, 0));

  // Without a cursor bitmap the viewer draws no cursor.
  auto read = chromareads::MakeRead(Letters(20), 300);
  Viewer w(300, 100);
  TChromaDisplay& v = *w.v;
  v.BrikAssign(read.get(), false);
  EXPECT_TRUE(v.ShowCursor());
  TChromaDisplay::SetCursor(nullptr);
  EXPECT_FALSE(v.ShowCursor());
  TChromaDisplay::CreateCursorBitmap();  // nothing stored: nothing happens
  TChromaDisplay::SetCursor(cursor);

  QImage filled;
  TChromaDisplay::SetQvBitmap(&filled);
  TChromaDisplay::CreateQvBitmapFilled();
  EXPECT_EQ(filled.size(), QSize(7, 5));
  EXPECT_EQ(filled.pixelColor(6, 4), QColor(0, 0xC0, 0));
  TChromaDisplay::SetQvBitmap(qv);

  v.CopyAllToClipBoard();
  const QImage all = QApplication::clipboard()->image();
  EXPECT_EQ(all.size(), QSize(300, 100));
  v.CopyVisibleToClpbrd();
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(267, 100));

  testsupport::TempDir dir;
  const std::string file = (dir / "view.bmp").string();
  ASSERT_TRUE(v.SaveBitmap(file));
  QImage back(QString::fromStdString(file));
  EXPECT_EQ(back.size(), QSize(267, 100));
  EXPECT_EQ(v.getBrkFullName(), "/reads/Made up read.ab1");
  v.Clear();
  EXPECT_THROW(v.getBrkFullName(), vantor::EAssertionFailed);
}

}  // namespace
