/*
 * Tests TTSL, a list of text lines, through its public calls: finding and removing lines by
 * substring, removing top, empty and duplicate lines, sorting, shuffling, and converting to and
 * from text. Each test builds a list with Make or Add, changes it, and compares Lines() (through
 * V) with an expected vector. A broken precondition is expected as a thrown
 * vantor::EAssertionFailed that leaves the list unchanged.
 */
#include "VantorStringList.h"

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "TestData.h"
#include "VantorAssert.h"

namespace {

// Adds each given line in order, so a test can state its input inline.
TTSL Make(std::initializer_list<const char*> lines) {
  TTSL l;
  for (const char* s : lines) l.Add(s);
  return l;
}

std::vector<std::string> V(const TTSL& l) { return l.Lines(); }

// The match is a case-sensitive substring, and the first matching index wins: "beta" finds "gamma
// beta" at 2, not "Beta" at 1, and "a" finds "alpha" at 0; RemoveLine returns that same index.
TEST(TTSL, FindAndRemoveLinesByCaseSensitiveSubstring) {
  const TTSL base = Make({"alpha", "Beta", "gamma beta", "delta"});
  struct Case {
    const char* needle;
    int found;
  } cases[] = {{"beta", 2}, {"Beta", 1}, {"a", 0}, {"zeta", -1}, {"", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.needle);
    EXPECT_EQ(base.FindLine(c.needle), c.found);
    // A fresh copy per case, so each removal starts from all four lines.
    TTSL l = base;
    EXPECT_EQ(l.RemoveLine(c.needle), c.found);
    EXPECT_EQ(l.Count(), base.Count() - (c.found >= 0 ? 1 : 0));
  }
}

TEST(TTSL, RemoveNotFoundKeepsOrderAndCounts) {
  TTSL l = Make({"x1", "y", "x2", "z", "x3"});
  // The lines without "x" ("y" and "z") go, and the count of removed lines is returned.
  EXPECT_EQ(l.RemoveNotFound("x"), 2);
  EXPECT_EQ(V(l), (std::vector<std::string>{"x1", "x2", "x3"}));
  // An empty needle is found nowhere, so nothing is kept.
  EXPECT_EQ(l.RemoveNotFound(""), 3);
  EXPECT_EQ(l.Count(), 0);
}

TEST(TTSL, RemoveTopAndEmptyLines) {
  TTSL l = Make({"", "a", " ", "", "b"});
  // Zero lines is allowed and changes nothing.
  l.RemoveTopLines(0);
  EXPECT_EQ(l.Count(), 5);
  // Only truly empty lines go; the line holding a single space stays.
  l.RemoveEmptyLines();
  EXPECT_EQ(V(l), (std::vector<std::string>{"a", " ", "b"}));
  l.RemoveTopLines(2);
  EXPECT_EQ(V(l), (std::vector<std::string>{"b"}));
  // Two top lines asked of a one-line list.
  EXPECT_THROW(l.RemoveTopLines(2), vantor::EAssertionFailed);
  EXPECT_EQ(l.Count(), 1);
}

TEST(TTSL, RemoveDuplicateStringTakesOnlyTheLastMatch) {
  TTSL l = Make({"Seq", "other", "SEQ", "seq", "x"});
  // The match ignores case, but only the last of the three matching lines ("seq" at index 3) is
  // removed.
  l.RemoveDuplicateString("sEq");
  EXPECT_EQ(V(l), (std::vector<std::string>{"Seq", "other", "SEQ", "x"}));
  // Only ASCII letters fold: a different accented letter is another line.
  TTSL u = Make({"\xC3\xA9t\xC3\xA9"});
  u.RemoveDuplicateString("\xC3\x89T\xC3\x89");
  EXPECT_EQ(u.Count(), 1);
}

TEST(TTSL, RemoveDuplicateFileComparesCanonicalPathsExactly) {
  testsupport::TempDir dir;
  const std::string a = dir.str() + "a.ab1";
  testsupport::WriteAll(a, "x");
  TTSL l;
  l.Add(a);
  l.Add(dir.str() + "A.ab1");  // another file on Linux
  l.Add(dir.str() + "sub/../a.ab1");
  // Both a.ab1 and sub/../a.ab1 name the same file as ./a.ab1, and only the last of them is
  // removed.
  l.RemoveDuplicateFile(dir.str() + "./a.ab1");
  EXPECT_EQ(V(l), (std::vector<std::string>{a, dir.str() + "A.ab1"}));
}

TEST(TTSL, RemoveDuplicatesSortsAndKeepsFirstOfEachGroup) {
  TTSL l = Make({"b", "A", "a", "B"});
  // Groups {A, a} and {b, B} each keep the spelling that came first, then the survivors are sorted
  // ignoring case.
  l.RemoveDuplicates();
  EXPECT_EQ(V(l), (std::vector<std::string>{"A", "b"}));
}

TEST(TTSL, RemoveDuplicatesOnManyLinesMatchesASetIgnoringCase) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> pick(0, 20000);
  TTSL l;
  // emplace never replaces, so each key keeps the first spelling added, and the map's order is the
  // expected order of the list.
  std::map<std::string, std::string> firstByKey;  // lower-case key -> first spelling seen
  for (int i = 0; i < 100000; ++i) {
    std::string s = "Line" + std::to_string(pick(gen));
    // Every third line is upper-cased, so many values appear in both spellings.
    if (i % 3 == 0) std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    std::string key = s;
    std::transform(key.begin(), key.end(), key.begin(), ::tolower);
    firstByKey.emplace(key, s);
    l.Add(s);
  }
  l.RemoveDuplicates();
  ASSERT_EQ(static_cast<size_t>(l.Count()), firstByKey.size());
  size_t i = 0;
  for (const auto& [key, first] : firstByKey) EXPECT_EQ(l[static_cast<int>(i++)], first);
}

TEST(TTSL, ShuffleIsAPermutationAndUnbiased) {
  std::mt19937 gen(12345);
  std::map<std::string, int> seen;
  const int rounds = 60000;
  for (int r = 0; r < rounds; ++r) {
    TTSL l = Make({"a", "b", "c"});
    l.Shuffle(gen);
    // Each line is one letter, so each of the six orders gives its own key.
    seen[l[0] + l[1] + l[2]]++;
  }
  ASSERT_EQ(seen.size(), 6u);  // every order appears, and only orders of the same three lines
  // Chi-square with 5 degrees of freedom; 20.5 is the 0.1% critical value.
  const double expected = rounds / 6.0;
  double chi = 0;
  // With 10000 expected per order, a deviation of about 180 in one order alone would reach the
  // limit.
  for (const auto& [perm, n] : seen) chi += (n - expected) * (n - expected) / expected;
  EXPECT_LT(chi, 20.5);

  TTSL big;
  for (int i = 0; i < 1000; ++i) big.Add(std::to_string(i));
  // The generator-free overload; a set of 1000 entries shows no line was lost or doubled.
  big.Shuffle();
  std::set<std::string> all(big.begin(), big.end());
  EXPECT_EQ(all.size(), 1000u);
}

TEST(TTSL, TextRoundTripAndSortKeepsEqualLinesInOrder) {
  TTSL l;
  // CRLF, lone LF and lone CR each end a line.
  l.SetText("c\r\nB\nb\ra\r\n");
  EXPECT_EQ(V(l), (std::vector<std::string>{"c", "B", "b", "a"}));
  l.Sort();
  // The sort ignores case and is stable: "B" stays before "b" as in the input.
  EXPECT_EQ(V(l), (std::vector<std::string>{"a", "B", "b", "c"}));
  // Text joins with CRLF and ends the last line with one too.
  EXPECT_EQ(l.Text(), "a\r\nB\r\nb\r\nc\r\n");
  EXPECT_EQ(l.IndexOf("C"), 3);
  l.SetCaseSensitive(true);
  // IndexOf ignores case by default and matches exactly once case sensitivity is on.
  EXPECT_EQ(l.IndexOf("C"), -1);
  EXPECT_THROW(l[4], vantor::EAssertionFailed);
}

}  // namespace
