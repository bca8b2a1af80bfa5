/*
 * Checks TMySimpleTimer against real ticks delivered through the event loop with QTest::qWait. The
 * cases covered are: a one-shot timer that disables itself and can re-arm from its own handler, a
 * zero interval or a missing handler that pauses the system timer while Enabled stays set,
 * OnChanged firing only on real changes, reference counting of the shared TSimpleTimerHandler, no
 * tick reaching a destroyed timer, and ResetTimer postponing the next tick.
 */
#include <QTest>
#include <memory>

#include <gtest/gtest.h>

#include "cSysSimpleTimer.h"

using namespace vantor;

TEST(TMySimpleTimer, OneShotFiresOnceDisabledAndCanRearmItself) {
  TMySimpleTimer t(10, nullptr);
  t.SetAutoDisable(true);
  int ticks = 0;
  bool enabledInside = true;
  // With auto-disable, Enabled is already false inside the handler. Re-arming on the first tick
  // gives exactly one more tick, and 250 ms leaves plenty of room for both 10 ms ticks.
  t.SetOnTimer([&](TMySimpleTimer* Sender) {
    EXPECT_EQ(Sender, &t);
    enabledInside = Sender->Enabled();
    if (++ticks == 1) Sender->SetEnabled(true);  // re-arm once
  });
  t.SetEnabled(true);
  ASSERT_TRUE(t.Enabled());
  QTest::qWait(250);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(enabledInside);
  EXPECT_FALSE(t.Enabled());
}

TEST(TMySimpleTimer, ZeroIntervalNeverStartsAndPausesARunningTimer) {
  TMySimpleTimer t;
  // A timer created without arguments has an interval of 1000 ms.
  EXPECT_EQ(t.Interval(), 1000u);
  int ticks = 0;
  t.SetOnTimer([&](TMySimpleTimer*) { ++ticks; });
  t.SetInterval(0);
  t.SetEnabled(true);
  EXPECT_FALSE(t.Enabled());

  t.SetInterval(5);
  t.SetEnabled(true);
  ASSERT_TRUE(t.Enabled());
  t.SetInterval(0);
  EXPECT_TRUE(t.Enabled());
  // An Id of 0 means that no system timer is held while the interval is 0, even though Enabled is
  // true.
  EXPECT_EQ(t.Id(), 0);
  QTest::qWait(60);
  EXPECT_EQ(ticks, 0);
  t.SetInterval(5);
  QTest::qWait(100);
  EXPECT_GT(ticks, 0);

  t.SetOnTimer(nullptr);  // no handler: the system timer stops, Enabled stays
  EXPECT_TRUE(t.Enabled());
  EXPECT_EQ(t.Id(), 0);
}

TEST(TMySimpleTimer, ChangedFiresOnStartStopAndRealIntervalChanges) {
  TMySimpleTimer t;
  std::vector<std::string> events;
  t.SetOnChanged([&](TMySimpleTimer* s) { events.push_back(s->Enabled() ? "on" : "off"); });
  t.SetInterval(1000);
  // Setting the interval to its current value of 1000 fires nothing. The later change to 500 fires
  // while the timer is still stopped, hence the first "off".
  EXPECT_TRUE(events.empty());
  t.SetInterval(500);
  t.SetEnabled(true);
  t.SetEnabled(false);
  EXPECT_EQ(events, (std::vector<std::string>{"off", "on", "off"}));
}

TEST(TMySimpleTimer, SharedHandlerLivesWhileTimersExist) {
  ASSERT_EQ(TSimpleTimerHandler::Current(), nullptr) << "a timer of another test is still alive";
  auto a = std::make_unique<TMySimpleTimer>();
  TSimpleTimerHandler* first = TSimpleTimerHandler::Current();
  ASSERT_NE(first, nullptr);
  auto b = std::make_unique<TMySimpleTimer>(20, [](TMySimpleTimer*) {});
  b->SetEnabled(true);
  // RefCount counts live timers and ActiveCount counts enabled ones: a is disabled and b is
  // enabled, giving 2 and 1.
  EXPECT_EQ(first->RefCount, 2u);
  EXPECT_EQ(first->ActiveCount, 1u);
  a.reset();
  EXPECT_EQ(TSimpleTimerHandler::Current(), first);
  b.reset();
  // Destroying the last timer also destroys the shared handler. The next timer creates a fresh one
  // with a count of 1.
  EXPECT_EQ(TSimpleTimerHandler::Current(), nullptr);
  TMySimpleTimer c;
  EXPECT_NE(TSimpleTimerHandler::Current(), nullptr);
  EXPECT_EQ(TSimpleTimerHandler::Current()->RefCount, 1u);
}

TEST(TMySimpleTimer, NoTickReachesADestroyedTimer) {
  int ticks = 0;
  auto keep = std::make_unique<TMySimpleTimer>();  // keeps the shared handler alive
  // A 1 ms interval, so that several ticks may be queued by the time the timer is destroyed.
  auto t = std::make_unique<TMySimpleTimer>(1, [&](TMySimpleTimer*) { ++ticks; });
  t->SetEnabled(true);
  QTest::qWait(30);  // ticks queue up meanwhile
  const int before = ticks;
  t.reset();
  QTest::qWait(50);
  EXPECT_EQ(ticks, before);

  // A timer that destroys itself (and with it the last reference to the handler) in its tick.
  keep.reset();
  TMySimpleTimer* self = new TMySimpleTimer(1, nullptr);
  int selfTicks = 0;
  self->SetOnTimer([&](TMySimpleTimer* s) {
    ++selfTicks;
    // Deleting itself inside its tick also drops the last reference to the handler. The test
    // expects exactly one tick and no handler left afterwards.
    delete s;
  });
  self->SetEnabled(true);
  QTest::qWait(50);
  EXPECT_EQ(selfTicks, 1);
  EXPECT_EQ(TSimpleTimerHandler::Current(), nullptr);
}

TEST(TMySimpleTimer, ResetPostponesTheNextTick) {
  int ticks = 0;
  TMySimpleTimer t(150, [&](TMySimpleTimer*) { ++ticks; });
  t.SetEnabled(true);
  // Five resets 40 ms apart take 200 ms, longer than the 150 ms interval, but there are never 150
  // ms between two resets, so no tick fires.
  for (int i = 0; i < 5; ++i) {
    QTest::qWait(40);
    t.ResetTimer();
  }
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(t.Enabled());
}
