/*
 * Tests TBasicSample through a subclass that can set its bases directly. The tests cover how a
 * file name gives the kind and display names, how comments are normalised and judged empty, how
 * found vectors are named, what Clear keeps, the exact and IUPAC searches, and the free function
 * FindPattern.
 */
#include "ReadBasicSample.h"

#include <gtest/gtest.h>

#include "VantorAssert.h"
#include "cIO.h"
#include "VectorProcessing.h"

namespace {

// A plain sample whose bases a test can set, as the text readers do.
class TPlainSample : public TBasicSample {
public:
  // Writes the protected bases field directly, skipping any cleaning.
  void SetText(const std::string& s) { FBases = s; }
};

}  // namespace

TEST(BasicSample, FileNameGivesKindAndNames) {
  TPlainSample s;
  s.SetFileNameParent("/data/run.1/b.AB1");
  // The extension is matched regardless of case (".AB1" gives bfABI), and dots in folder names do
  // not count. ScreenName drops the extension, while ShortName keeps it.
  EXPECT_EQ(s.ParentObject(), bfABI);
  EXPECT_EQ(s.ScreenName(), "b");
  EXPECT_EQ(s.ShortName(), "b.AB1");
  s.SetFileNameParent("/data/run.1/noext");
  EXPECT_EQ(s.ParentObject(), bfNone);
  EXPECT_EQ(s.ScreenName(), "noext");
  s.GenerateComment();
  EXPECT_EQ(s.Comment(), "> noext");
}

TEST(BasicSample, CommentIsNormalisedAndEmptinessIgnoresMarksAndBlanks) {
  TPlainSample s;
  s.SetComment("first line\r\nsecond");
  // A CRLF becomes two spaces, and "> " is put before a comment that lacks '>'.
  EXPECT_EQ(s.Comment(), "> first line  second");

  struct Case { const char* comment; bool empty; } cases[] = {
      {">", true}, {"> > >", true}, {"", true}, {"  >  ", true}, {">x", false}, {">\t>", false},
  };
  for (const auto& c : cases) {
    s.SetComment(c.comment);
    EXPECT_EQ(s.CommentIsEmpty(), c.empty) << '"' << c.comment << '"';
  }
}

TEST(BasicSample, DetectedVectorsNamesOnlyWhatWasFound) {
  TPlainSample s;
  s.Vectors.Right = {300, 310, "Rvec", "ACGT"};
  // Without a detector no vector is named, even when positions are set. With one, names are listed
  // left first and joined by ", ".
  EXPECT_EQ(s.DetectedVectors(), "") << "no detector attached";

  TVectorDetector d;
  s.Vectors.Detector = &d;
  EXPECT_EQ(s.DetectedVectors(), "Rvec");
  s.Vectors.Left = {5, 15, "Lvec", "ACGT"};
  EXPECT_EQ(s.DetectedVectors(), "Lvec, Rvec");

  s.SetText("ACGTACGTAC");
  s.DetectVectors();  // the empty detector finds nothing and forgets the old vectors
  EXPECT_EQ(s.DetectedVectors(), "");
  // Detection resets the positions to -1 as well as the names.
  EXPECT_EQ(s.Vectors.Left.Starts, -1);
  EXPECT_EQ(s.Vectors.Right.Ends, -1);
}

TEST(BasicSample, NoOfBasesCannotBeSetOnTheBaseClass) {
  TPlainSample s;
  s.SetText("ACGT");
  EXPECT_EQ(s.NoOfBases(), 4);
  try {
    s.SetNoOfBases(10);
    FAIL() << "no exception";
  } catch (const vantor::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("setNoBases not implemented!"), std::string::npos);
  }
  // Besides the assertion, the base class also writes an error to the shared notify log.
  EXPECT_NE(vantor::NotifyLog().GetErrors().find("Placeholder!"), std::string::npos);
}

TEST(BasicSample, ClearKeepsMetaDataOnly) {
  TPlainSample s;
  s.SetText("ACGT");
  s.SetFileNameParent("x.fasta");
  s.SetComment("c");
  s.MetaData = "kept";
  s.IsPart = true;
  s.Vectors.Left = {1, 2, "v", "AC"};
  s.Log.AddInfo("line");
  // Clear resets bases, comment, parent name and kind, IsPart, log and vectors, but leaves
  // MetaData as it was.
  s.Clear();
  EXPECT_EQ(s.NoOfBases(), 0);
  EXPECT_EQ(s.Comment(), "");
  EXPECT_EQ(s.FileNameParent(), "");
  EXPECT_EQ(s.ParentObject(), bfNone);
  EXPECT_FALSE(s.IsPart);
  EXPECT_EQ(s.Log.Count(), 0);
  EXPECT_EQ(s.Vectors.Left.Starts, -1);
  EXPECT_EQ(s.Vectors.Left.Name, "");
  EXPECT_EQ(s.MetaData, "kept");
}

TEST(BasicSample, SearchIsExactFromTheOffset) {
  TPlainSample s;
  s.SetText("acGTacGT");
  struct Case { const char* what; int offset; int pos; } cases[] = {
      {"GT", 1, 3}, {"GT", 4, 7}, {"GT", 8, 0}, {"gt", 1, 0}, {"", 1, 0}, {"ac", 0, 0}, {"GT", 9, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(s.Search(c.what, c.offset), c.pos) << c.what << " @" << c.offset;
  // Only upper-case IUPAC codes in the pattern are wildcards. For "RT" from 4, R (A or G) matches
  // the G at 7, followed by T.
  EXPECT_EQ(s.SearchIupac("NT", 1), 3);
  EXPECT_EQ(s.SearchIupac("RT", 4), 7);
  EXPECT_EQ(s.SearchIupac("nT", 1), 0) << "lower-case letters are no wildcards";
}

TEST(BasicSample, FindPatternWildcardsAndCase) {
  struct Case { const char* text; const char* pat; bool iupac, icase; int pos; } cases[] = {
      {"TTACGT", "ACG", false, false, 3}, {"TTacgt", "ACG", false, true, 3},
      {"TTACGT", "MCK", true, false, 3},  {"TTacgt", "MCK", true, false, 0},
      {"TTacgt", "MCK", true, true, 3},   {"TTACGT", "NNNN", true, false, 1},
      {"TTNCGT", "ACG", true, false, 0},  {"AC", "ACG", true, false, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindPattern(c.text, c.pat, 1, c.iupac, c.icase), c.pos) << c.text << " / " << c.pat;
}
