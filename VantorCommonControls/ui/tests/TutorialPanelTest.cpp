/*
 * Checks TAnimateImage frame playback and TMsgDispatcher, the tutorial panel. The panel queues
 * hint messages and shows each one for 320 ms per word plus 1500 ms, optionally with a sound and
 * an animation. Most panel tests advance the display clock by calling its OnTimer handler directly
 * through Tick, which makes the timing deterministic. Only the last test waits for the clock to
 * expire on its own.
 */
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "AniImg.h"
#include "ControlsTestUtil.h"
#include "TestData.h"
#include "VantorImageList.h"
#include "VantorMsgDispatcher.h"
#include "cSysSimpleTimer.h"

using namespace vantor;

namespace {

const char* kWelcome = "TUTORIAL PANEL - Hints and tutorial messages will be displayed here.";

// Each frame gets a different red level, so the frames can be told apart.
void FillList(TImageList& list, int frames) {
  for (int i = 0; i < frames; ++i) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(QColor(i * 40, 0, 0));
    list.Add(img);
  }
}

// Advances the display clock by one tick, as its expiry would.
void Tick(TMsgDispatcher& panel) {
  // Fails if the clock is disabled, since a disabled clock would never expire on its own.
  ASSERT_TRUE(panel.Clock()->Enabled());
  panel.Clock()->OnTimer()(panel.Clock());
}

// Builds a minimal PCM WAV in memory: 8-bit mono at 8000 Hz, holding 800 samples at the 0x80
// midpoint, which is 0.1 s of silence. The RIFF size is 36 plus the data length.
std::string WavBytes() {
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const std::string samples(800, '\x80');
  return "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(8000) +
         le16(1) + le16(8) + "data" + le32(samples.size()) + samples;
}

}  // namespace

TEST(TAnimateImage, OneLoopShowsEachFrameOnceAndStopsAtTheWrap) {
  TImageList list(8, 8);
  FillList(list, 4);
  TAnimateImage ani;
  ani.SetImages(&list);
  // The stop frame defaults to the last index, 3, for four images.
  EXPECT_EQ(ani.StopFrame(), 3);
  ani.SetNumLoops(1);
  ani.SetInterval(5);
  std::vector<int> shown;
  int wraps = 0;
  ani.OnFrame = [&](TAnimateImage* s) { shown.push_back(s->FrameIndex()); };
  ani.OnWrap = [&](TAnimateImage*) { ++wraps; };
  ani.SetActive(true);
  EXPECT_EQ(ani.FrameIndex(), 0);
  EXPECT_EQ(ani.LoopCount(), 0);
  for (int i = 0; i < 100 && ani.Running(); ++i) QTest::qWait(10);
  // Frame 0 is already showing when playback starts. Each tick shows the next frame, and reaching
  // the stop frame ends the single loop with one wrap and turns Active off.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(wraps, 1);
  EXPECT_FALSE(ani.Active());
  EXPECT_EQ(ani.FrameIndex(), 3);

  // Reverse play starts at the stop frame and walks down.
  shown.clear();
  ani.SetReverse(true);
  ani.SetActive(true);
  // Reverse play starts at stop frame 3 and then shows 2, 1, 0.
  EXPECT_EQ(ani.FrameIndex(), 3);
  for (int i = 0; i < 100 && ani.Running(); ++i) QTest::qWait(10);
  EXPECT_EQ(shown, (std::vector<int>{2, 1, 0}));
}

TEST(TAnimateImage, FrameRangeFollowsTheImageList) {
  TAnimateImage ani;
  TImageList one(8, 8);
  FillList(one, 1);
  ani.SetImages(&one);
  ani.SetActive(true);
  EXPECT_FALSE(ani.Running()) << "a single image never runs the clock";

  auto list = std::make_unique<TImageList>(8, 8);
  FillList(*list, 5);
  ani.SetImages(list.get());
  // Giving a five-image list to an active animation starts the clock.
  EXPECT_TRUE(ani.Running());
  ani.SetActive(false);
  ani.SetStopFrame(7);  // beyond the list: refused
  // A stop frame of 7 is beyond the last index, 4, so the value stays at 4.
  EXPECT_EQ(ani.StopFrame(), 4);
  ani.SetStopFrame(2);
  ani.SetStartFrame(3);  // above the stop frame: refused
  EXPECT_EQ(ani.StartFrame(), 0);
  ani.SetFrameIndex(4);  // outside the range: refused
  // Index 4 lies outside the 0 to 2 range and is refused. A negative value is stored as -1.
  EXPECT_LE(ani.FrameIndex(), 2);
  ani.SetFrameIndex(-7);
  EXPECT_EQ(ani.FrameIndex(), -1);
  list.reset();  // a destroyed list is let go
  // Destroying the image list clears Images, and grab() then paints the widget with no list.
  EXPECT_EQ(ani.Images(), nullptr);
  ani.grab();
}

TEST(TMsgDispatcher, NewPanelShowsItsTutorialLineForElevenWords) {
  TMsgDispatcher panel;
  EXPECT_EQ(panel.size(), QSize(544, 46));
  EXPECT_EQ(panel.ShownText(), kWelcome);
  EXPECT_TRUE(panel.Clock()->Enabled());
  // The welcome line has 11 space-separated words, so its interval is 11 x 320 + 1500 = 5020 ms.
  EXPECT_EQ(panel.Clock()->Interval(), 5020u);
  EXPECT_EQ(panel.MainText()->font().pointSize(), 11);
  EXPECT_EQ(panel.CloseButton()->toolTip(), "Close");
  EXPECT_EQ(panel.MuteButton()->toolTip(), "Mute\r\nToggle sound on/off");
}

TEST(TMsgDispatcher, QueuedMessagesWaitTheirTurn) {
  TMsgDispatcher panel;
  panel.show();
  panel.AddMessage("first message");
  panel.AddMessage("second");
  EXPECT_EQ(panel.ShownText(), kWelcome);
  Tick(panel);
  EXPECT_EQ(panel.ShownText(), "first message");
  // "first message" is 2 words, so 2 x 320 + 1500 = 2140 ms. Queued messages use a smaller font, 8
  // points instead of 11.
  EXPECT_EQ(panel.Clock()->Interval(), 2 * 320 + 1500u);
  EXPECT_EQ(panel.MainText()->font().pointSize(), 8);
  Tick(panel);
  EXPECT_EQ(panel.ShownText(), "second");
  Tick(panel);
  EXPECT_EQ(panel.ShownText(), "second") << "the last text stays";
  // A tick with an empty queue keeps the last text on screen and stops the clock.
  EXPECT_FALSE(panel.Clock()->Enabled());

  // On an idle panel, a new message is shown at once and the clock restarts.
  panel.AddMessage("now");  // idle panel: shown at once
  EXPECT_EQ(panel.ShownText(), "now");
  EXPECT_TRUE(panel.Clock()->Enabled());
}

TEST(TMsgDispatcher, BlankPausesOnlyOnAVisiblePanel) {
  TMsgDispatcher panel;
  // Clearing the queue stops the clock but leaves the current text.
  panel.ClearMessages();
  EXPECT_FALSE(panel.Clock()->Enabled());
  EXPECT_EQ(panel.ShownText(), kWelcome);
  // A pause is queued only while the panel is visible. A visible panel gets one entry that lasts
  // 3500 ms.
  panel.AddBlank();
  EXPECT_TRUE(panel.Messages().isEmpty());
  panel.show();
  panel.AddBlank();
  ASSERT_EQ(panel.Messages().size(), 1);
  EXPECT_EQ(panel.Clock()->Interval(), 3500u);
}

TEST(TMsgDispatcher, ClicksOnTheTextAdvanceAndDoNothingWhenIdle) {
  TMsgDispatcher panel;
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  panel.AddMessage("next one");
  // A click on the text advances like a tick. A click with nothing queued changes neither the text
  // nor the clock.
  QTest::mouseClick(panel.MainText(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(panel.ShownText(), "next one");
  EXPECT_TRUE(panel.Clock()->Enabled());
  QTest::mouseClick(panel.MainText(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(panel.ShownText(), "next one");
  EXPECT_FALSE(panel.Clock()->Enabled());
  QTest::mouseClick(panel.MainText(), Qt::LeftButton, {}, QPoint(5, 5));  // empty queue
  EXPECT_EQ(panel.ShownText(), "next one");
  EXPECT_FALSE(panel.Clock()->Enabled());
}

TEST(TMsgDispatcher, SoundAnimationMuteAndClose) {
  testsupport::TempDir dir;
  testsupport::WriteAll(dir / "hint.wav", WavBytes());
  TMsgDispatcher panel;
  TImageList frames(16, 16);
  FillList(frames, 3);
  panel.SetImageList(&frames);
  EXPECT_EQ(panel.Animation()->width(), 16);
  QStringList played;
  // PlaySound is replaced so that the played file names are recorded instead of played.
  panel.PlaySound = [&](const QString& f) { played << f; };
  panel.SetdSoundFile(QString::fromStdString((dir / "hint.wav").string()));
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  panel.ClearMessages();

  panel.AddMessage("with sound");
  // A message plays the sound file once and starts the animation.
  EXPECT_EQ(played.size(), 1);
  EXPECT_TRUE(panel.Animation()->Running());
  panel.ClearMessages();
  panel.AddBlank();  // a pause plays nothing
  EXPECT_EQ(played.size(), 1);

  panel.ClearMessages();
  // The mute button toggles Mute, and a muted panel plays nothing.
  QTest::mouseClick(panel.MuteButton(), Qt::LeftButton);
  EXPECT_TRUE(panel.Mute());
  panel.AddMessage("muted");
  EXPECT_EQ(played.size(), 1);
  // A sound file that does not exist is not played, even when the panel is unmuted.
  panel.SetdSoundFile(QString::fromStdString((dir / "missing.wav").string()));
  panel.SetMute(false);
  panel.ClearMessages();
  panel.AddMessage("no file");
  EXPECT_EQ(played.size(), 1);

  int closed = 0;
  panel.OnClose = [&](TMsgDispatcher* s) {
    // OnClose runs after the panel has been hidden.
    EXPECT_FALSE(s->isVisible());
    ++closed;
  };
  QTest::mouseClick(panel.CloseButton(), Qt::LeftButton);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel.isVisible());
}

TEST(TMsgDispatcher, TooSmallRateWarnsButIsKept) {
  TMsgDispatcher panel;
  controls_test::BoxAnswer box;
  const auto answering = controls_test::AnswerNextBox(&box);
  // A rate of 3 ms per word shows the warning box but is still stored.
  panel.SetdTimePerWord(3);
  EXPECT_TRUE(box.Seen);
  EXPECT_EQ(box.Text, "Interval is too small.");
  EXPECT_TRUE(box.Caption.endsWith(" - Warning"));
  EXPECT_EQ(panel.dTimePerWord(), 3);
}

TEST(TMsgDispatcher, RealClockMovesToTheNextMessage) {
  TMsgDispatcher panel;
  panel.SetdTimePerWord(10);
  panel.ClearMessages();
  // With 10 ms per word, "short" gets 1 x 10 + 1500 = 1510 ms. It is still shown after 1000 ms,
  // and the next message is then polled for up to 5 s.
  panel.AddMessage("short");  // 1 word x 10 ms + 1500 ms
  panel.AddMessage("then this");
  EXPECT_EQ(panel.Clock()->Interval(), 1510u);
  QTest::qWait(1000);
  EXPECT_EQ(panel.ShownText(), "short");
  for (int i = 0; i < 100 && panel.ShownText() != "then this"; ++i) QTest::qWait(50);
  EXPECT_EQ(panel.ShownText(), "then this");
}
