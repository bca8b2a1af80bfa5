/*
 * Checks that SequenceDetectMID returns the length of the first active entry found at the clip
 * point. Inactive entries are skipped, while lower case and one mismatch are accepted. The result
 * is 0 when nothing matches, when the read ends before the clip, or when the detector is empty.
 */
#include "VectorMID.h"

#include <gtest/gtest.h>

TEST(VectorMID, FirstActiveEntryAcceptedAtTheClipPoint) {
  TVectorDetector d;
  d.Add("off", "GTGTGTGTGTGTGTGT", false);
  d.Add("tag A", "ACACACACACAC", true);
  d.Add("tag B", "GTGTGTGTGTGTGTGT", true);
  struct Case { const char* read; int clip, length; } cases[] = {
      {"NNNNNacacacacacacGATTACA", 6, 12},
      {"NNNNNGTGTGTGTGTGTGTGTNNNN", 6, 16},  // shares no letter with tag A
      {"NNNNNGTGTGTCTGTGTGTGTNNNN", 6, 16},  // one mismatch
      {"NNNNNNNNNNNNNNNNNNNNNNNNN", 6, 0},
      {"NNNNNacacacacacac", 500, 0},         // nothing left at the clip point
  };
  for (const auto& c : cases) EXPECT_EQ(SequenceDetectMID(d, c.read, c.clip), c.length) << c.read;
  TVectorDetector none;
  EXPECT_EQ(SequenceDetectMID(none, "ACACACACACAC", 1), 0);
}
