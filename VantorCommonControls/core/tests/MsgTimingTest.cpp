#include "MsgTiming.h"

#include <gtest/gtest.h>

using vantor::MsgDisplayTime;

TEST(MsgDisplayTime, WordsTimesRatePlusFixedPause) {
  // 11 words: the dash counts as one.
  EXPECT_EQ(MsgDisplayTime("TUTORIAL PANEL - Hints and tutorial messages will be displayed here.", 320), 5020u);
  EXPECT_EQ(MsgDisplayTime(" ", 320), 3500u);
  EXPECT_EQ(MsgDisplayTime("", 320), 1500u);
  EXPECT_EQ(MsgDisplayTime("  two\t\twords\r\n", 100), 1700u);
  EXPECT_EQ(MsgDisplayTime("a\nb\rc", 10), 1530u);
  EXPECT_EQ(MsgDisplayTime("  ", 320), 1500u);  // two blanks are no pause message
  EXPECT_EQ(MsgDisplayTime(std::string(100000, 'x') + " y", 2000000000), uint32_t(INT32_MAX));
}
