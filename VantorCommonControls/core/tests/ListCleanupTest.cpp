/*
 * Checks LaterDuplicatesNoCase, which returns the indexes of items that equal an earlier item when
 * ASCII case is ignored, so the first occurrence is kept. Fixed cases cover empty input, blanks
 * and non-ASCII letters; random lists are compared against the plain quadratic rule defined below.
 */
#include "ListCleanup.h"
#include "VantorStringList.h"

#include <random>

#include <gtest/gtest.h>

using namespace vantor;

namespace {
// The straightforward rule: drop every item that equals any earlier one.
std::vector<size_t> Quadratic(const std::vector<std::string>& items) {
  std::vector<size_t> later;
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (SameTextAscii(items[i], items[j])) {
        later.push_back(i);
        break;
      }
  return later;
}
}  // namespace

TEST(ListCleanup, KeepsFirstOccurrenceIgnoringAsciiCase) {
  EXPECT_EQ(LaterDuplicatesNoCase({"a", "B", "A", "b", "c"}), (std::vector<size_t>{2, 3}));
  EXPECT_TRUE(LaterDuplicatesNoCase({}).empty());
  // Only ASCII letters fold: "É" and "é" are different texts.
  EXPECT_TRUE(LaterDuplicatesNoCase({"\xC3\x89", "\xC3\xA9"}).empty());
  // Empty strings are duplicates of each other, while a trailing blank makes "x " differ from "x".
  EXPECT_EQ(LaterDuplicatesNoCase({"", " ", "", "x", "X", "x "}), (std::vector<size_t>{2, 4}));
  EXPECT_TRUE(SameTextAscii("Sample_01.AB1", "sample_01.ab1"));
  EXPECT_FALSE(SameTextAscii("a", "a "));
}

TEST(ListCleanup, AgreesWithTheItemByItemRuleOnRandomLists) {
  // A fixed seed makes the rounds repeatable; short strings from five letters, two of them case
  // pairs, produce many duplicates.
  std::mt19937 rng(17);
  const char letters[] = "aAbBc";
  for (int round = 0; round < 50; ++round) {
    std::vector<std::string> items(rng() % 60);
    for (auto& s : items) {
      const int len = rng() % 3;
      for (int i = 0; i < len; ++i) s += letters[rng() % 5];
    }
    ASSERT_EQ(LaterDuplicatesNoCase(items), Quadratic(items));
  }
}
