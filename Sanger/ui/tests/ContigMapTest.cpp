#include "ContigMap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>
#include <memory>
#include <vector>

#include "ContigJobs.h"
#include "SmplBrk.h"
#include "VantorAssert.h"
#include "VantorColors.h"
#include "VantorTPU.h"

namespace {

QColor Clr(uint32_t c) { return vantor::ToQColor(c); }

void Mouse(QWidget* w, QEvent::Type Type, int X, Qt::MouseButton Button = Qt::LeftButton) {
  const QPointF local(X, 2);
  const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
  QMouseEvent e(Type, local, w->mapToGlobal(local), Type == QEvent::MouseMove ? Qt::NoButton : Button, held,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A map inside a shown host, filled as the contig window fills it: every arrow made, given its
// sample and generated while initializing, then scaled once.
struct TMapHost {
  QWidget Host;
  TContigMap* Map;
  explicit TMapHost(int Width = 600) {
    Host.resize(Width, 300);
    Map = new TContigMap(&Host);
    Map->resize(Width, 200);
    Host.show();
  }
  TArrowShape* Add(TBrikObj* Brk) {
    auto a = std::make_unique<TArrowShape>();
    a->Brk = Brk;
    a->Generate();
    TArrowShape* raw = a.get();
    Map->AddArrow(std::move(a));
    return raw;
  }
  void Finish(int GridCols) {
    Map->Initializing = false;
    Map->SetGridCols(GridCols);
    Map->RescaleArrows();
    Map->AdjustHeight();
    QApplication::processEvents();
  }
};

// A sample line of Bases at Offset, trimmed outside GoodStart .. GoodEnd.
std::unique_ptr<TBrikObj> Line(int Bases, int Offset, int GoodStart, int GoodEnd, bool Reverse) {
  auto s = std::make_unique<TBrikObj>();
  s->SetFileNameParent(std::string("/reads/") + (Reverse ? "R" : "F") + std::to_string(Offset) + ".ab1");
  s->SetNoOfBases(Bases);
  s->CellResetAll();
  for (int i = 1; i <= Bases; ++i) s->setBase(i, "ACGT"[i % 4]);
  if (Reverse) s->Reverse();
  s->SetGoodRegion(GoodStart, GoodEnd);
  s->SetAsmOffset(Offset);
  return s;
}

}  // namespace

// Arrows of a real assembled pair: each line's place, direction, trimmed ends, colours and hint
// come from its sample; the contig's from its first to its last cell that is not '.'.
TEST(ContigMap, ArrowsOfRealContig) {
  testsupport::TempDir out;
  std::string why;
  auto job = contigjobs::AssemblePair("ACHLO006-09", out.str(), why);
  if (!job) GTEST_SKIP() << why;
  TMapHost h;
  std::vector<TArrowShape*> arrows;
  for (int l = 0; l < job->InputLines(); ++l) arrows.push_back(h.Add(job->getBrk(l)));
  TArrowShape* contigArrow = h.Add(job->Contig());
  h.Finish(job->CellCount() + 1);

  for (TArrowShape* a : arrows) {
    const TBrikObj& s = *a->Brk;
    SCOPED_TRACE(s.ShortName());
    EXPECT_EQ(a->VarfX(), s.AsmOffset());
    EXPECT_EQ(a->LengthBases(), s.NoOfBases());
    EXPECT_EQ(a->GrayLeft(), s.GoodQVStart());
    EXPECT_EQ(a->GrayRight(), s.NoOfBases() - s.LastGoodBase());
    const bool reverse = s.ScreenName().ends_with("_R");
    EXPECT_EQ(s.Reversed(), reverse);
    EXPECT_EQ(a->Sense(), reverse ? asLeft : asRight);
    EXPECT_EQ(a->Pen().color(), Clr(reverse ? 0x0000E6 : 0x20CC09));
    EXPECT_EQ(a->Brush().color(), Clr(reverse ? 0x0078FF : 0x40EE30));
    EXPECT_EQ(a->toolTip().toStdString(),
              "Sample: " + s.ShortName() + "\n[" + (reverse ? "Reverse" : "Forward") + "]");
    // Pixels are the columns times the common scale, halves to even.
    EXPECT_EQ(a->x(), static_cast<int>(std::nearbyint(s.AsmOffset() * h.Map->Scale())));
    EXPECT_EQ(a->width(), static_cast<int>(std::nearbyint(s.NoOfBases() * h.Map->Scale())));
    EXPECT_EQ(a->height(), 9);
  }
  const TBrikObj& c = *job->Contig();
  EXPECT_EQ(contigArrow->VarfX(), c.ContigStarts());
  EXPECT_EQ(contigArrow->LengthBases(), c.ContigEnds() - c.ContigStarts());
  EXPECT_EQ(contigArrow->Pen().color(), Clr(0xCC2020));
  EXPECT_EQ(contigArrow->Brush().color(), Clr(0xFF6060));

  // The widest extent fills the client width; arrows stack below the top margin.
  int m = 1 << 30, M = 0;
  for (int i = 0; i < h.Map->ArrowCount(); ++i) {
    m = std::min(m, h.Map->Arrow(i)->VarfX());
    M = std::max(M, h.Map->Arrow(i)->VarfX() + h.Map->Arrow(i)->LengthBases());
    EXPECT_EQ(h.Map->Arrow(i)->y(), i * 9 + 10);
  }
  EXPECT_DOUBLE_EQ(h.Map->Scale(), static_cast<double>(h.Map->ClientWidth()) / (M - m));
  EXPECT_EQ(h.Map->ClientHeight(), h.Map->LastArrowBottom() + 2);

  // Selecting marks one arrow and regenerating puts it in the hint.
  h.Map->SetActive(arrows[0]->Brk);
  EXPECT_TRUE(arrows[0]->IsActive());
  EXPECT_FALSE(contigArrow->IsActive());
  h.Map->RegenerateArrows();
  EXPECT_TRUE(arrows[0]->toolTip().endsWith("\n[Selected]"));
}

// Gray strips lie on the shaft: a forward arrow's before its tail and around its head, a
// reverse arrow's mirrored; the body between them carries the arrow's fill.
TEST(ContigMap, TrimmedEndsPaintGray) {
  struct Case {
    bool Reverse;
    int LeftGrayTo;        // gray on the middle line from x 1 to here
    QPoint Head, Tail;     // inside the head; the same height at the other end
  };
  // 100 columns at scale 2 (200 px); 10 columns gray on the left (20 px), 20 on the right
  // (40 px). Strips are outlined with the arrow's pen: their first and last pixel are not gray.
  const Case cases[] = {{false, 18, {152, 2}, {30, 2}}, {true, 19, {29, 2}, {150, 2}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Reverse ? "reverse" : "forward");
    auto s = Line(100, 0, 10, 80, k.Reverse);
    TArrowShape a;
    a.Brk = s.get();
    a.Generate();
    a.SetScale(2.0);
    ASSERT_EQ(a.Sense(), k.Reverse ? asLeft : asRight);
    ASSERT_EQ(a.LengthScreen(), 200);
    ASSERT_EQ(a.GrayLeftScreen(), 20);
    ASSERT_EQ(a.GrayRightScreen(), 40);
    const QImage img = a.grab().toImage();
    const int mid = 4;
    const QColor gray(Qt::gray), fill = a.Brush().color(), pen = a.Pen().color();
    for (int x = 1; x <= k.LeftGrayTo; ++x) EXPECT_EQ(img.pixelColor(x, mid), gray) << "x " << x;
    for (int x = 161; x <= 198; ++x) EXPECT_EQ(img.pixelColor(x, mid), gray) << "x " << x;
    EXPECT_EQ(img.pixelColor(100, mid), fill);
    EXPECT_EQ(img.pixelColor(k.Head), fill) << "head";
    EXPECT_NE(img.pixelColor(k.Tail), fill) << "no head at the tail";
    EXPECT_NE(img.pixelColor(k.Tail), pen) << "no head at the tail";
  }
}

// The rectangle is dragged within the map; beyond the left edge it stays at x 1 and reports
// column 1; elsewhere it reports its left edge in columns.
TEST(ContigMap, DraggingTheViewRectangle) {
  auto a = Line(400, 0, 1, 400, false);
  auto b = Line(300, 100, 1, 300, true);
  TMapHost h(400);
  h.Add(a.get());
  h.Add(b.get());
  h.Finish(400);
  ASSERT_DOUBLE_EQ(h.Map->Scale(), 1.0);
  std::vector<int> reported;
  h.Map->OnUserDrag = [&](TContigMap*, int Col) { reported.push_back(Col); };
  h.Map->SetViewer(100, 50);
  QWidget* r = h.Map->ViewRect();
  EXPECT_EQ(r->x(), 100);
  EXPECT_EQ(r->width(), Round51(50.0 * h.Map->ClientWidth() / 400));
  EXPECT_EQ(r->height(), h.Map->ClientHeight() - 1);

  Mouse(r, QEvent::MouseButtonPress, 5);
  Mouse(r, QEvent::MouseMove, 45);  // 40 px right
  EXPECT_EQ(r->x(), 140);
  Mouse(r, QEvent::MouseMove, -500);
  EXPECT_EQ(r->x(), 1);
  Mouse(r, QEvent::MouseMove, 5000);
  EXPECT_EQ(r->x(), h.Map->ClientWidth() - r->width());
  Mouse(r, QEvent::MouseButtonRelease, 0);
  Mouse(r, QEvent::MouseMove, 10);  // no drag any more
  EXPECT_EQ(r->x(), h.Map->ClientWidth() - r->width());
  EXPECT_EQ(reported, (std::vector<int>{140, 1, Round51(h.Map->ClientWidth() - r->width())}));
}

// A left press on an arrow names its sample; other buttons do not.
TEST(ContigMap, ArrowClicksNameTheSample) {
  auto a = Line(200, 0, 1, 200, false);
  auto b = Line(200, 50, 1, 200, true);
  TMapHost h;
  TArrowShape* aa = h.Add(a.get());
  TArrowShape* ab = h.Add(b.get());
  h.Finish(250);
  std::vector<TBrikObj*> clicked;
  h.Map->OnArrowClick = [&](TContigMap*, TBrikObj* Brk) { clicked.push_back(Brk); };
  Mouse(ab, QEvent::MouseButtonPress, 20);
  Mouse(ab, QEvent::MouseButtonRelease, 20);
  Mouse(aa, QEvent::MouseButtonPress, 20, Qt::RightButton);
  Mouse(aa, QEvent::MouseButtonPress, 20);
  EXPECT_EQ(clicked, (std::vector<TBrikObj*>{b.get(), a.get()}));
  // A throwing handler ends in a message, not in the event loop.
  h.Map->OnArrowClick = [](TContigMap*, TBrikObj*) { throw std::runtime_error("host failed"); };
  EXPECT_NO_THROW(Mouse(aa, QEvent::MouseButtonPress, 20));
}

// The map's height follows its arrows up to 160 pixels; removing keeps the other arrows'
// places and an empty map hides.
TEST(ContigMap, HeightListAndAssertions) {
  std::vector<std::unique_ptr<TBrikObj>> lines;
  TMapHost h;
  EXPECT_THROW(h.Map->GetArrow(nullptr), vantor::EAssertionFailed);
  EXPECT_THROW(h.Map->SetActive(nullptr), vantor::EAssertionFailed);
  for (int i = 0; i < 20; ++i) {
    lines.push_back(Line(100, i * 10, 1, 100, i % 2 == 1));
    auto a = std::make_unique<TArrowShape>();
    a->Brk = lines.back().get();
    a->Generate();
    h.Map->AddArrow(std::move(a));
    if (i == 1) {
      h.Finish(500);
      EXPECT_EQ(h.Map->ClientHeight(), 2 * 9 + 10 + 2);
    }
  }
  h.Map->AdjustHeight();
  QApplication::processEvents();
  EXPECT_EQ(h.Map->ClientHeight(), 160);
  EXPECT_TRUE(h.Map->verticalScrollBar()->maximum() > 0) << "the arrows below scroll";

  const int topOf5 = h.Map->GetArrow(lines[5].get())->y();
  h.Map->RemoveArrow(lines[4].get());
  EXPECT_EQ(h.Map->ArrowCount(), 19);
  EXPECT_EQ(h.Map->GetArrow(lines[5].get())->y(), topOf5);
  EXPECT_THROW(h.Map->GetArrow(lines[4].get()), vantor::EAssertionFailed);
  EXPECT_THROW(h.Map->Arrow(19), vantor::EAssertionFailed);
  EXPECT_THROW(h.Map->SetViewer(501, 1), vantor::EAssertionFailed);
  EXPECT_THROW(h.Map->SetViewer(1, -1), vantor::EAssertionFailed);
  TArrowShape orphan;
  EXPECT_THROW(orphan.Generate(), vantor::EAssertionFailed);

  // The same GridCols changes nothing: the rectangle keeps a width set by hand.
  QWidget* r = h.Map->ViewRect();
  r->resize(33, r->height());
  h.Map->SetGridCols(500);
  EXPECT_EQ(r->width(), 33);
  h.Map->SetGridCols(250);
  EXPECT_EQ(r->width(), Round51(5.0 * h.Map->ClientWidth() / 250));

  h.Map->ClearArrows();
  EXPECT_EQ(h.Map->ArrowCount(), 0);
  EXPECT_TRUE(h.Map->isHidden());
}

// While initializing the map neither scales nor places the rectangle.
TEST(ContigMap, InitializingBlocksScaling) {
  auto a = Line(50, 0, 1, 50, false);
  TMapHost h;
  h.Add(a.get());
  h.Map->RescaleArrows();
  EXPECT_DOUBLE_EQ(h.Map->Scale(), 1.0);
  const QPoint before = h.Map->ViewRect()->pos();
  h.Map->SetViewer(10, 5);
  EXPECT_EQ(h.Map->ViewRect()->pos(), before);
  h.Finish(50);
  EXPECT_DOUBLE_EQ(h.Map->Scale(), h.Map->ClientWidth() / 50.0);
}
