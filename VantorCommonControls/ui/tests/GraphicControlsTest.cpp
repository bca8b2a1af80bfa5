/*
 * Tests three drawing controls (TGradient, TALProgressBar and TInternetLabel) through their
 * setters and the images they produce. The gradient tests read Pattern() right after each setter
 * to show that the cached pattern is rebuilt at once unless an update bracket is open, and they
 * grab a parent widget to check shape clipping. The progress bar tests call RenderImage and sample
 * Image() for fill extent, colour bands, border colours and a tiled bitmap. The label tests
 * replace OpenLink so no desktop is used, except the last one, which puts a fake xdg-open script
 * first on PATH.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "ALProgressBar.h"
#include "ControlsTestUtil.h"
#include "InternetLabel.h"
#include "TestData.h"
#include "uGradient.h"

using namespace vantor;
using controls_test::ScopedEnv;

namespace {
// Samples one pixel; used both on grabbed widget shots and on the bar's own rendered image.
QColor Px(const QImage& img, int x, int y) { return img.pixelColor(x, y); }
}  // namespace

// A new gradient is 100x100, radial and already has a pattern. Each setter rebuilds it
// immediately, so the horizontal 256x1 ramp can be read right after SetStyle. On a black-to-white
// ramp, column 128 is grey 128.
TEST(TGradient, StartsReadyAndRebuildsOnProperties) {
  TGradient g;
  EXPECT_EQ(g.size(), QSize(100, 100));
  EXPECT_EQ(g.Style(), gsRadialC);
  ASSERT_TRUE(g.PatternReady());
  EXPECT_EQ(g.Pattern().size(), QSize(362, 362));
  EXPECT_EQ(g.Colors(), BuildGradientColors(clWhite, ResolveColor(clBtnFace), 0, 0));

  g.SetColorBegin(0x000000);
  g.SetColorEnd(0xFFFFFF);
  g.SetStyle(gsLinearH);
  EXPECT_EQ(g.Pattern().size(), QSize(256, 1));
  EXPECT_EQ(g.Pattern().pixelColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(g.Pattern().pixelColor(128, 0), QColor(128, 128, 128));
  g.SetReverse(true);
  EXPECT_EQ(g.Pattern().pixelColor(0, 0), QColor(255, 255, 255));
  g.SetRotation(500);  // clamped
  EXPECT_EQ(g.Rotation(), 100);
  // Rotation is capped at 100 and Shift floored at -100, so both stay within -100..100.
  g.SetShift(-300);
  EXPECT_EQ(g.Shift(), -100);
}

// BeginUpdate calls nest. A property change inside the bracket drops the pattern, and it is
// rebuilt only when the last EndUpdate closes the bracket. CopyPatternTo returns false while there
// is no pattern, and also for a null target.
TEST(TGradient, UpdateBracketDefersTheRebuild) {
  TGradient g;
  g.SetStyle(gsLinearV);
  g.BeginUpdate();
  g.BeginUpdate();
  g.SetStyle(gsDiamond);
  QImage copy;
  EXPECT_FALSE(g.PatternReady());
  EXPECT_FALSE(g.CopyPatternTo(&copy));
  g.EndUpdate();
  EXPECT_FALSE(g.PatternReady());  // still one update open
  g.EndUpdate();
  ASSERT_TRUE(g.PatternReady());
  ASSERT_TRUE(g.CopyPatternTo(&copy));
  // A diamond pattern is built as 256x256.
  EXPECT_EQ(copy.size(), QSize(256, 256));
  EXPECT_FALSE(g.CopyPatternTo(nullptr));
}

// Without an OnCustom handler, gsCustom yields a 2x2 checker of the begin and end colours. Once a
// handler is set, InvalidatePattern calls it exactly once and the image it assigns becomes the
// pattern.
TEST(TGradient, CustomStyleUsesHandlerOrChecker) {
  TGradient g;
  g.SetColorBegin(clRed);
  g.SetColorEnd(clBlue);
  g.SetStyle(gsCustom);
  ASSERT_EQ(g.Pattern().size(), QSize(2, 2));
  EXPECT_EQ(g.Pattern().pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(g.Pattern().pixelColor(1, 0), QColor(Qt::blue));

  int calls = 0;
  g.OnCustom = [&](TGradient* Sender, const TGradientColors& Colors, QImage& Pattern) {
    ++calls;
    EXPECT_EQ(Sender, &g);
    // Colors holds pixel values, so the begin colour is compared after ColorToPixel.
    EXPECT_EQ(Colors[0], ColorToPixel(clRed));
    Pattern = QImage(3, 1, QImage::Format_RGB32);
    Pattern.fill(Qt::green);
  };
  g.InvalidatePattern();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(g.Pattern().size(), QSize(3, 1));
}

// System colours swap in the caption colour pair and resolve them into Colors. Setting the end
// colour by hand turns the flag off again.
TEST(TGradient, SystemColoursFollowUntilAColourIsSet) {
  TGradient g;
  g.SetUseSysColors(true);
  EXPECT_TRUE(g.UseSysColors());
  EXPECT_EQ(g.ColorBegin(), clActiveCaption);
  EXPECT_EQ(g.ColorEnd(), clGradientActiveCaption);
  EXPECT_EQ(g.Colors()[0], ColorToPixel(ResolveColor(clActiveCaption)));
  g.SetColorEnd(clBlack);
  EXPECT_FALSE(g.UseSysColors());
}

// The red parent background shows any pixel the gradient leaves uncovered. A rectangle fills all
// of 10..109. A circle leaves the corner at (11,11) red and draws its 4 pixel border on the circle
// edge, where clGreen resolves to (0,128,0).
TEST(TGradient, PaintsPatternAndClipsShapes) {
  QWidget parent;
  parent.resize(120, 120);
  parent.setAutoFillBackground(true);
  QPalette pal = parent.palette();
  pal.setColor(QPalette::Window, Qt::red);
  parent.setPalette(pal);
  TGradient g(&parent);
  g.setGeometry(10, 10, 100, 100);
  g.SetColorBegin(clBlue);
  g.SetColorEnd(clBlue);
  g.SetStyle(gsLinearH);

  QImage shot = parent.grab().toImage();
  EXPECT_EQ(Px(shot, 10, 10), QColor(Qt::blue));
  EXPECT_EQ(Px(shot, 109, 109), QColor(Qt::blue));

  g.SetShape(stCircle);
  g.SetBorderWidth(4);
  g.SetBorderColor(clGreen);
  shot = parent.grab().toImage();
  EXPECT_EQ(Px(shot, 11, 11), QColor(Qt::red)) << "outside the circle the parent shows";
  EXPECT_EQ(Px(shot, 60, 60), QColor(Qt::blue));
  EXPECT_EQ(Px(shot, 60, 11), QColor(0, 128, 0)) << "the border at the top of the circle";
}

// A position outside 0..100 is ignored rather than clamped, so 50 stays. The single colour fill is
// clGreen and starts at x=1, just inside the 1 pixel border.
TEST(TALProgressBar, FillsFromTheOriginAndIgnoresPositionsOutsideTheRange) {
  TALProgressBar bar;
  EXPECT_EQ(bar.size(), QSize(200, 20));
  bar.SetBarColorStyle(cs1Color);
  bar.SetBackgroundColor(clWhite);
  bar.SetBorderColor1(clBlack);
  bar.SetBorderColor2(clRed);
  bar.SetShowPosText(false);
  bar.SetPosition(50);
  bar.SetPosition(101);
  EXPECT_EQ(bar.Position(), 50);
  bar.SetPosition(-1);
  EXPECT_EQ(bar.Position(), 50);

  bar.RenderImage();
  const QImage& img = bar.Image();
  EXPECT_EQ(Px(img, 1, 10), QColor(0, 128, 0));
  EXPECT_EQ(Px(img, 99, 10), QColor(0, 128, 0));  // L = 198, 99 pixels filled
  EXPECT_EQ(Px(img, 100, 10), QColor(Qt::white));
  EXPECT_EQ(Px(img, 198, 10), QColor(Qt::white));
  // The top row and the left column take BorderColor1, including the top-right and bottom-left
  // corners. The rest of the bottom row and right column take BorderColor2.
  EXPECT_EQ(Px(img, 0, 0), QColor(Qt::black));
  EXPECT_EQ(Px(img, 199, 0), QColor(Qt::black));
  EXPECT_EQ(Px(img, 0, 19), QColor(Qt::black));
  EXPECT_EQ(Px(img, 199, 19), QColor(Qt::red));
  EXPECT_EQ(Px(img, 1, 19), QColor(Qt::red));

  bar.SetDirection(pdBottomToTop);
  bar.SetShowBorder(false);
  bar.resize(20, 100);
  // Bottom to top with no border, 25 of 100 rows fill: rows 75 to 99, measured up from the bottom
  // edge.
  bar.SetPosition(25);
  bar.RenderImage();
  EXPECT_EQ(Px(bar.Image(), 10, 99), QColor(0, 128, 0));
  EXPECT_EQ(Px(bar.Image(), 10, 75), QColor(0, 128, 0));
  EXPECT_EQ(Px(bar.Image(), 10, 74), QColor(Qt::white));
}

// At full position the default multi-colour fill runs green, yellow, red along the fill direction.
// Right to left mirrors the bands.
TEST(TALProgressBar, ColourBandsFollowTheDirectionAndTheSize) {
  TALProgressBar bar;
  bar.SetShowBorder(false);
  bar.SetShowPosText(false);
  bar.SetPosition(100);
  bar.RenderImage();
  EXPECT_EQ(Px(bar.Image(), 0, 5), QColor(0, 128, 0));
  EXPECT_EQ(Px(bar.Image(), 99, 5), QColor(255, 255, 0));
  EXPECT_EQ(Px(bar.Image(), 199, 5), QColor(255, 0, 0));

  bar.SetDirection(pdRightToLeft);
  bar.RenderImage();
  EXPECT_EQ(Px(bar.Image(), 199, 5), QColor(0, 128, 0));
  EXPECT_EQ(Px(bar.Image(), 0, 5), QColor(255, 0, 0));

  // A new size rebuilds the cached bar instead of stretching the old one.
  bar.resize(50, 10);
  // After resizing to 50 pixels, the bands span the new width, with green at x=49 and red at x=0.
  bar.RenderImage();
  EXPECT_EQ(Px(bar.Image(), 49, 5), QColor(0, 128, 0));
  EXPECT_EQ(Px(bar.Image(), 0, 5), QColor(255, 0, 0));

  // A bar of one pixel takes its first colour.
  bar.SetBarColorStyle(cs2Colors);
  bar.SetDirection(pdLeftToRight);
  bar.resize(1, 10);
  bar.RenderImage();
  EXPECT_EQ(Px(bar.Image(), 0, 5), QColor(0, 128, 0));
}

// The bitmap is tiled from the bar's origin. With a 2x2 tile, (10,10) hits tile pixel (0,0) and
// (11,11) hits the cyan (1,1).
TEST(TALProgressBar, TiledPictureAndPositionText) {
  TALProgressBar bar;
  QImage tile(2, 2, QImage::Format_RGB32);
  tile.fill(Qt::blue);
  tile.setPixelColor(1, 1, Qt::cyan);
  bar.SetBarBitmap(tile);
  bar.SetShowBorder(false);
  bar.SetShowPosText(false);
  bar.SetPosition(100);
  bar.RenderImage();
  EXPECT_EQ(Px(bar.Image(), 10, 10), QColor(Qt::blue));
  EXPECT_EQ(Px(bar.Image(), 11, 11), QColor(Qt::cyan));

  bar.SetPosTextPrefix("Read ");
  bar.SetPosTextSuffix(" files");
  bar.SetPosition(3);
  EXPECT_EQ(bar.PosText(), "Read 3 files");
  // In percentage mode, 3 of Max 8 is 37.5 percent, shown as 38, so the value is rounded rather
  // than truncated.
  bar.SetMax(8);
  bar.SetPercentage(true);
  bar.SetPosTextSuffix("%");
  EXPECT_EQ(bar.PosText(), "Read 38%");
}

// With no link, a click never reaches OpenLink and the text keeps the unvisited blue.
TEST(TInternetLabel, ClickWithoutLinkNeverCallsTheDesktop) {
  TInternetLabel label;
  label.setText("link");
  label.resize(60, 20);
  int opens = 0;
  label.OpenLink = [&](const QString&) { return ++opens, true; };
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(opens, 0);
  EXPECT_FALSE(label.Visited());
  EXPECT_EQ(label.TextColor(), QColor(0, 0, 255));
}

// A click runs OnClick, then OnLinkActivating with can already true, then OpenLink. Visited is set
// only when OpenLink returns true.
TEST(TInternetLabel, ClickRaisesClickThenOpensAndMarksVisited) {
  TInternetLabel label;
  label.resize(60, 20);
  label.SetLinkHint(true);
  label.SetLink("https://example.org/a b");
  // With the link hint on, the link text becomes the tooltip.
  EXPECT_EQ(label.toolTip(), "https://example.org/a b");
  std::vector<std::string> order;
  label.OnClick = [&](TInternetLabel*) { order.push_back("click"); };
  label.OnLinkActivating = [&](TInternetLabel*, bool& can) {
    order.push_back(can ? "ask:yes" : "ask:no");
  };
  label.OpenLink = [&](const QString& link) {
    order.push_back("open:" + link.toStdString());
    return false;  // the desktop refused
  };
  QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(order, (std::vector<std::string>{"click", "ask:yes", "open:https://example.org/a b"}));
  EXPECT_FALSE(label.Visited());

  label.OpenLink = [](const QString&) { return true; };
  label.Visit();
  EXPECT_TRUE(label.Visited());
  // Visited links are drawn in (128,0,128).
  EXPECT_EQ(label.TextColor(), QColor(0x80, 0, 0x80));

  // A handler that sets can to false stops Visit before the link is opened, so Visited stays
  // false.
  label.OnLinkActivating = [](TInternetLabel*, bool& can) { can = false; };
  label.SetVisited(false);
  label.Visit();
  EXPECT_FALSE(label.Visited());
}

// Entering underlines the font before OnMouseEnter runs and switches to the over colour, red by
// default. A new over colour applies at once, while the visited colour is not used during hover.
// Leaving restores plain blue text.
TEST(TInternetLabel, HoverColourAndUnderline) {
  TInternetLabel label;
  int enters = 0, leaves = 0;
  label.OnMouseEnter = [&](TInternetLabel*) {
    ++enters;
    EXPECT_TRUE(label.font().underline());
  };
  label.OnMouseLeave = [&](TInternetLabel*) { ++leaves; };
  controls_test::SendEnter(&label);
  EXPECT_EQ(label.TextColor(), QColor(255, 0, 0));
  label.SetVisitedColor(clGreen);  // not in use while hovering
  EXPECT_EQ(label.TextColor(), QColor(255, 0, 0));
  label.SetOverColor(clBlack);
  EXPECT_EQ(label.TextColor(), QColor(0, 0, 0));
  controls_test::SendLeave(&label);
  EXPECT_FALSE(label.font().underline());
  EXPECT_EQ(label.TextColor(), QColor(0, 0, 255));
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
}

// The fake xdg-open writes its argument count and first argument to a file. Expecting "1" proves
// that a link with spaces and a semicolon arrives as a single, unsplit argument.
TEST(TInternetLabel, DefaultOpenerPassesTheLinkAsOneArgument) {
  testsupport::TempDir dir;
  const auto script = dir / "xdg-open";
  const auto out = dir / "args.txt";
  testsupport::WriteAll(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + "'\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");

  TInternetLabel label;
  label.SetLink("https://example.org/?q=a b;touch x");
  label.Visit();
  EXPECT_TRUE(label.Visited());
  // The opener runs asynchronously, so the test polls up to about 2 seconds for the file. It then
  // waits briefly more so the script can finish writing.
  for (int i = 0; i < 100 && !std::filesystem::exists(out); ++i) QTest::qWait(20);
  QTest::qWait(50);
  EXPECT_EQ(testsupport::ReadAll(out), "1\nhttps://example.org/?q=a b;touch x\n");
}
