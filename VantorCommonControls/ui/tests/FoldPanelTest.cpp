/*
 * Offscreen tests of TBitmapHolder's change links and drawing, TPaneles' choice between its own
 * bitmap and a holder, and TFoldPanel's folding, clicks, hover glyph, glyphs and caption.
 * FoldFixture shows a 400 x 400 window holding a panel at 10, 10 of size 200 x 120, so the
 * geometry checks count from those numbers.
 */
#include <QPainter>
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

#include "BitmapHolder.h"
#include "FoldPanel.h"
#include "Paneles.h"

using namespace vantor;

namespace {

// A one-colour image, so each expected pixel colour is known exactly.
QImage Solid(int w, int h, QColor c) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(c);
  return img;
}

struct FoldFixture : ::testing::Test {
  QWidget window;
  TFoldPanel* panel = nullptr;
  void SetUp() override {
    window.resize(400, 400);
    panel = new TFoldPanel(&window);
    panel->setGeometry(10, 10, 200, 120);
    window.show();
    // The window must be exposed before mouse and grab checks; a failure here ends the test in
    // SetUp.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Repaints synchronously before FoldRect is read, so the centre is taken after the panel's
  // latest paint.
  QPoint ButtonCentre() {
    panel->repaint();
    return panel->FoldRect().center();
  }
};

}  // namespace

// Links hear changes in registration order, with the holder as sender. A destroyed link drops out
// of the count, and a destroyed holder clears the Sender of every link still registered.
TEST(TBitmapHolder, TellsLinksInOrderAndForgetsThemBothWays) {
  auto holder = std::make_unique<TBitmapHolder>();
  EXPECT_TRUE(holder->isEmpty());
  std::vector<int> order;
  TLinkChange a, b;
  TBitmapHolder* seen = nullptr;
  a.OnChange = [&](TBitmapHolder* s) {
    order.push_back(1);
    seen = s;
  };
  b.OnChange = [&](TBitmapHolder*) { order.push_back(2); };
  holder->RegisterChanges(&a);
  holder->RegisterChanges(&b);
  EXPECT_EQ(a.Sender(), holder.get());
  holder->SetBitmap(Solid(2, 2, Qt::red));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(seen, holder.get());
  {
    TLinkChange c;
    holder->RegisterChanges(&c);
    EXPECT_EQ(holder->LinkCount(), 3);
  }
  EXPECT_EQ(holder->LinkCount(), 2);  // a destroyed link leaves its holder
  holder->UnRegisterChanges(&a);
  EXPECT_EQ(a.Sender(), nullptr);
  holder.reset();
  EXPECT_EQ(b.Sender(), nullptr);  // the holder let go of every link first
}

// The 3 x 2 bitmap is blue with red at 0, 0. Tiling from 1, 1 puts tile corners at x 1, 4, 7 and y
// 1, 3, 5, hence the red pixels at (4, 3) and (7, 5). The 7 x 5 rectangle ends at x 7 and y 5, so
// the last tiles keep one column and one row.
TEST(TBitmapHolder, DrawTileAndStretch) {
  TBitmapHolder holder;
  QImage bmp = Solid(3, 2, Qt::blue);
  bmp.setPixelColor(0, 0, Qt::red);
  holder.SetBitmap(bmp);
  QImage canvas = Solid(10, 10, Qt::white);
  {
    QPainter p(&canvas);
    holder.TiledOn(QRect(1, 1, 7, 5), p);
  }
  EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(4, 3), QColor(Qt::red));  // the next tile, one row of tiles down
  EXPECT_EQ(canvas.pixelColor(7, 5), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(8, 5), QColor(Qt::white)) << "the last column of tiles is cut";
  EXPECT_EQ(canvas.pixelColor(7, 6), QColor(Qt::white)) << "the last row of tiles is cut";

  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    // The 1, 0 start skips the red pixel: the drawing's first pixel at 5, 5 is blue, and nothing
    // is drawn beyond the 2 x 2 rectangle.
    holder.DrawOn(QRect(5, 5, 2, 2), p, 1, 0);
  }
  EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::blue));
  EXPECT_EQ(canvas.pixelColor(7, 5), QColor(Qt::white));

  canvas.fill(Qt::white);
  {
    QPainter p(&canvas);
    // Red 0, 0 stretches over the left half and blue 1, 0 over the right half, so (1, 1) is red
    // and (6, 6) is blue.
    holder.StretchOn(QRect(0, 0, 8, 8), p);  // only the top-left 2 x 1 of the bitmap
  }
  EXPECT_EQ(canvas.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(canvas.pixelColor(6, 6), QColor(Qt::blue));
}

TEST(TPaneles, OwnBitmapWinsAndHolderIsFollowedOnlyWithoutIt) {
  TBitmapHolder holder;
  holder.SetBitmap(Solid(4, 4, Qt::green));
  TPaneles panel;
  panel.resize(40, 30);
  panel.SetBevelOuter(bvNone);
  // Without a bevel the centre pixel shows the button face colour while there is no bitmap.
  EXPECT_EQ(panel.grab().toImage().pixelColor(20, 15), ToQColor(clBtnFace));

  panel.SetBitmapHolder(&holder);
  EXPECT_EQ(panel.ImageChangeLink().Sender(), &holder);
  EXPECT_EQ(panel.grab().toImage().pixelColor(20, 15), QColor(Qt::green));

  // An own bitmap unlinks the holder; an empty one links it again and shows its bitmap.
  panel.SetBitmap(Solid(4, 4, Qt::red));
  EXPECT_EQ(panel.ImageChangeLink().Sender(), nullptr) << "holder changes are ignored now";
  EXPECT_EQ(panel.grab().toImage().pixelColor(20, 15), QColor(Qt::red));

  panel.SetBitmap(QImage());
  EXPECT_EQ(panel.ImageChangeLink().Sender(), &holder);
  EXPECT_EQ(panel.grab().toImage().pixelColor(20, 15), QColor(Qt::green));
}

TEST(TPaneles, HolderDestroyedFirstIsForgotten) {
  TPaneles panel;
  panel.resize(20, 20);
  {
    TBitmapHolder holder;
    holder.SetBitmap(Solid(2, 2, Qt::green));
    panel.SetBitmapHolder(&holder);
  }
  // The holder's destruction clears the panel's pointer to it.
  EXPECT_EQ(panel.BitmapHolder(), nullptr);
  panel.grab();  // paints without touching the gone holder
}

TEST_F(FoldFixture, CollapsesToTheGlyphBarAndExpandsBack) {
  EXPECT_TRUE(panel->isExpanded());
  // Client left = 12 + 1 + 2 = 15.
  EXPECT_EQ(panel->GetClientWindow()->geometry().left(), 12 + 1 + 2) << "glyph, outer bevel, groove";
  panel->Collaps();
  EXPECT_TRUE(panel->isCollapsed());
  EXPECT_EQ(panel->height(), 14) << "12-pixel glyph plus the raised outer bevel of width 1";
  EXPECT_FALSE(panel->GetClientWindow()->isVisible());

  // While collapsed, a resize keeps the 14-pixel height but takes the new width.
  panel->resize(250, 300);  // as an alignment would
  EXPECT_EQ(panel->height(), 14);
  EXPECT_EQ(panel->width(), 250);
  panel->Expand();
  EXPECT_EQ(panel->height(), 120);
  EXPECT_TRUE(panel->GetClientWindow()->isVisible());
  // The expanded height is taken at collapse time, so 90 and not 120 comes back.
  panel->resize(250, 90);
  panel->Collaps();
  panel->Expand();
  EXPECT_EQ(panel->height(), 90);
}

TEST_F(FoldFixture, BottomButtonKeepsTheBottomEdgeAndHorizontalFoldsTheWidth) {
  panel->SetFoldPosition(fpLeftBottom);
  panel->Collaps();
  // A bottom button keeps the bottom edge: top = 10 + 120 - 14 = 116.
  EXPECT_EQ(panel->geometry(), QRect(10, 10 + 120 - 14, 200, 14));
  panel->Expand();
  EXPECT_EQ(panel->geometry(), QRect(10, 10, 200, 120));

  panel->SetFoldPosition(fpRightTop);
  panel->SetOrientation(foHorizontal);
  panel->Collaps();
  // Left = 10 + 200 - 14 = 196; CollapsedWidth gives the 12-pixel glyph alone, without the bevel.
  EXPECT_EQ(panel->geometry(), QRect(10 + 200 - 14, 10, 14, 120));
  EXPECT_EQ(panel->CollapsedWidth(), 12);
}

TEST_F(FoldFixture, FoldingOffRefusesToCollapse) {
  panel->SetFolding(false);
  panel->Collaps();
  EXPECT_TRUE(panel->isExpanded());
  EXPECT_EQ(panel->GetClientWindow()->geometry(), panel->InnerRect());

  panel->SetFolding(true);
  panel->Collaps();
  panel->SetFolding(false);  // expands a collapsed panel
  EXPECT_TRUE(panel->isExpanded());
  EXPECT_EQ(panel->height(), 120);
}

TEST_F(FoldFixture, ClickingTheButtonFoldsUnlessTheHandlerSaysNo) {
  std::vector<std::string> log;
  panel->OnClick = [&](QWidget*) { log.push_back("click"); };
  panel->OnFoldClick = [&](TFoldPanel*, TFoldStatus s, bool& doFold) {
    log.push_back(s == fsExpanded ? "ask:expanded" : "ask:collapsed");
    // First click: log size 1, so the fold is refused but OnFoldClicked still reports the
    // unchanged status. Second click: size 3, so it folds. OnClick is not raised for button
    // clicks.
    doFold = log.size() > 2;  // refuses the first fold
  };
  panel->OnFoldClicked = [&](TFoldPanel*, TFoldStatus s, bool&) {
    log.push_back(s == fsExpanded ? "done:expanded" : "done:collapsed");
  };
  QTest::mouseClick(panel, Qt::LeftButton, {}, ButtonCentre());
  EXPECT_TRUE(panel->isExpanded());
  QTest::mouseClick(panel, Qt::LeftButton, {}, ButtonCentre());
  EXPECT_TRUE(panel->isCollapsed());
  EXPECT_EQ(log, (std::vector<std::string>{"ask:expanded", "done:expanded", "ask:expanded", "done:collapsed"}));

  // Pressed on the button, released elsewhere on the panel: an ordinary click.
  log.clear();
  const QPoint c = ButtonCentre();
  QTest::mousePress(panel, Qt::LeftButton, {}, c);
  EXPECT_TRUE(panel->FoldButtonDown());
  // A release away from the button cancels the fold and counts as an ordinary click.
  QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(150, c.y()));
  EXPECT_EQ(log, (std::vector<std::string>{"click"}));
  EXPECT_TRUE(panel->isCollapsed());
}

TEST_F(FoldFixture, ClicksOnTheClientAreTheFoldPanelsClicks) {
  int clicks = 0;
  panel->OnClick = [&](QWidget* Sender) {
    EXPECT_EQ(Sender, panel);
    ++clicks;
  };
  QTest::mouseClick(panel->GetClientWindow(), Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FoldFixture, HoverShowsTheTintedGlyphUntilTheMouseLeaves) {
  const QPoint c = ButtonCentre();
  QCursor::setPos(panel->mapToGlobal(c));
  QTest::mouseMove(panel, c);
  EXPECT_TRUE(panel->ShowingActiveGlyph());
  QTest::mouseMove(panel, QPoint(5, 100));  // on the fold strip, below the button
  EXPECT_FALSE(panel->ShowingActiveGlyph());
  QTest::mouseMove(panel, c);
  EXPECT_TRUE(panel->ShowingActiveGlyph());
  // The mouse goes onto the client panel, so the fold panel sees no move: the leave watch notices.
  QCursor::setPos(panel->GetClientWindow()->mapToGlobal(QPoint(50, 50)));
  // The wait gives the leave watch time to run, since no move event reaches the fold panel.
  QTest::qWait(700);
  EXPECT_FALSE(panel->ShowingActiveGlyph());
}

TEST_F(FoldFixture, GlyphsActiveTintAndBuiltInFallback) {
  EXPECT_FALSE(panel->StoreExpandGlyph());
  // The built-in glyphs are 41 x 12 and 12 x 41; horizontal orientation swaps them.
  EXPECT_EQ(panel->GlyphExpand().size(), QSize(41, 12));
  EXPECT_EQ(panel->GlyphCollaps().size(), QSize(12, 41));
  QImage mine(20, 16, QImage::Format_ARGB32);
  mine.fill(Qt::white);
  mine.setPixelColor(0, 0, QColor(10, 20, 30));
  panel->SetGlyphExpand(mine);
  EXPECT_TRUE(panel->StoreExpandGlyph());
  // A glyph of its own sets the collapsed height to that glyph's height.
  EXPECT_EQ(panel->CollapsedHeight(), 16);
  // White takes the active colour (aqua), dark stays dark.
  EXPECT_EQ(panel->ActiveExpandGlyph().pixelColor(5, 5), QColor(0, 255, 255));
  EXPECT_EQ(panel->ActiveExpandGlyph().pixelColor(0, 0), QColor(0, 20, 30));
  panel->SetFoldActiveColor(clRed);
  EXPECT_EQ(panel->ActiveExpandGlyph().pixelColor(5, 5), QColor(255, 0, 0));

  panel->SetGlyphExpand(QImage());
  EXPECT_FALSE(panel->StoreExpandGlyph());
  EXPECT_EQ(panel->GlyphExpand().size(), QSize(41, 12));

  panel->SetOrientation(foHorizontal);
  EXPECT_EQ(panel->GlyphExpand().size(), QSize(12, 41));
  EXPECT_EQ(panel->GlyphCollaps().size(), QSize(41, 12));
}

TEST_F(FoldFixture, CollapsedBarShowsItsCaption) {
  panel->Collaps();
  const QImage plain = panel->grab().toImage();
  panel->SetCaption("Reference");
  const QImage captioned = panel->grab().toImage();
  int changed = 0;
  for (int x = 0; x < plain.width(); ++x)
    for (int y = 0; y < plain.height(); ++y) changed += plain.pixel(x, y) != captioned.pixel(x, y);
  // More than 10 changed pixels counts as the caption being drawn.
  EXPECT_GT(changed, 10);
  panel->Expand();
  const QImage expanded = panel->grab().toImage();
  panel->SetCaption("");
  EXPECT_EQ(expanded, panel->grab().toImage()) << "the caption shows only on the collapsed bar";
}
