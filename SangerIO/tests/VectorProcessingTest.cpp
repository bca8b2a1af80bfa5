/*
 * Checks vector handling: expanding degenerate IUPAC entries into variants, the TVectorDetector
 * entry list and search list, detection on an even sample in both orientations, cutting vectors
 * out of bases, and the fixed-size record file. The helpers build repeatable background bases,
 * overwrite them at a 1-based position, load the sample vectors and build a file record by hand.
 * Each change to the entries is followed by RebuildSearchList before VectorSequences or detection
 * are used, because the search list is built only there.
 */
#include "VectorProcessing.h"

#include <gtest/gtest.h>

#include "SampleFixtures.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "VantorDNA.h"

namespace {

using Strings = std::vector<std::string>;

// Background bases that hold none of the sample vectors in either orientation.
std::string Background(size_t n) {
  std::string s;
  // The fixed seed makes every run produce the same bases; bits 16 and 17 of each step pick the
  // letter.
  uint32_t x = 12345;
  while (s.size() < n) {
    x = x * 1103515245u + 12345u;
    s += "ACGT"[(x >> 16) & 3];
  }
  return s;
}

std::string Place(std::string bases, int pos, const std::string& what) {
  // pos is 1-based and the replace overwrites in place, so the length is kept: Place("AAAA", 2,
  // "GG") gives "AGGA".
  bases.replace(static_cast<size_t>(pos) - 1, what.size(), what);
  return bases;
}

void AddSampleVectors(TVectorDetector& d) {
  for (const auto& v : SampleVectors) d.Add(v.Name, v.Value, v.Active);
  // The search list reflects the added entries only after this rebuild.
  d.RebuildSearchList();
}

std::string Record(bool active, const std::string& name1252, const std::string& value) {
  // Record layout: one active byte, then the name and the value, each as a length byte and 255
  // bytes zero-padded, so 1 + 256 + 256 = 513 bytes.
  std::string r(1, active ? '\1' : '\0');
  for (const std::string* s : {&name1252, &value}) {
    r += static_cast<char>(s->size());
    r += *s;
    r.append(255 - s->size(), '\0');
  }
  return r;
}

}  // namespace

TEST(ExpandDegenerate, VariantsInTheirOrder) {
  // Variants vary the last letter fastest, in the orders N: G,A,T,C; R: A,G; H: A,C,T; M: A,C; W:
  // A,T. U becomes T, lower-case ambiguity letters are not expanded, and plain entries stay ahead
  // of the variants, which are appended.
  struct Case { Strings in, out; } cases[] = {
      {{"TCAGAATTACW"}, {"TCAGAATTACA", "TCAGAATTACT"}},
      {{"NR"}, {"GA", "GG", "AA", "AG", "TA", "TG", "CA", "CG"}},
      {{"HM"}, {"AA", "AC", "CA", "CC", "TA", "TC"}},
      {{"acgun"}, {"acgtn"}},  // lower-case ambiguity letters stay
      {{"AUG"}, {"ATG"}},
      {{"AAA", "MC", "TTT"}, {"AAA", "TTT", "AC", "CC"}},
  };
  for (auto& c : cases) {
    Strings names;
    for (size_t i = 0; i < c.in.size(); ++i) names.push_back("v" + std::to_string(i));
    Strings seqs = c.in;
    // One flag is returned per output entry, true where the entry was kept whole; every one is
    // false here.
    const std::vector<bool> whole = ExpandDegenerate(seqs, names);
    EXPECT_EQ(seqs, c.out) << c.in[0];
    EXPECT_EQ(names.size(), seqs.size());
    EXPECT_EQ(whole, std::vector<bool>(seqs.size(), false));
  }
  Strings seqs = {"TCAGAATTACW"}, names = {"Degenerated recognition seq"};
  ExpandDegenerate(seqs, names);
  // Each variant carries the name of its source entry.
  EXPECT_EQ(names, Strings(2, "Degenerated recognition seq"));
}

TEST(ExpandDegenerate, EntriesPastTheCapStayWholeAndAreLogged) {
  // "NNNNNN" gives 4^6 = 4096 variants, which is still expanded. Twelve Ns, or "NNNNNNM" with 8192
  // variants, are over the cap and stay whole.
  Strings seqs = {"ACGT", "NNNNNNNNNNNN", "W", "NNNNNN", "NNNNNNM"};
  Strings names = {"a", "many", "w", "cap", "past cap"};
  TRamLog log;
  const std::vector<bool> whole = ExpandDegenerate(seqs, names, &log);
  // Whole entries come first in input order (ACGT, many, past cap), then W's 2 variants, then
  // cap's 4096.
  ASSERT_EQ(seqs.size(), 3u + 2u + 4096u) << "4096 variants are still expanded";
  EXPECT_EQ(seqs[0], "ACGT");
  EXPECT_EQ(seqs[1], "NNNNNNNNNNNN");
  EXPECT_EQ(seqs[2], "NNNNNNM");
  EXPECT_EQ(whole[1], true);
  EXPECT_EQ(whole[2], true);
  EXPECT_EQ(whole[3], false);
  // Only entries over the cap are warned about, with their names in quotes.
  EXPECT_NE(log.GetWarnings().find("\"many\""), std::string::npos);
  EXPECT_NE(log.GetWarnings().find("\"past cap\""), std::string::npos);
  EXPECT_EQ(log.GetWarnings().find("\"cap\""), std::string::npos);
}

TEST(VectorDetector, SearchListHoldsActiveEntriesExpanded) {
  TVectorDetector d;
  // The defaults are Keep off and AutoExtrapolate on.
  EXPECT_FALSE(d.Keep);
  EXPECT_TRUE(d.AutoExtrapolate);
  AddSampleVectors(d);
  // Count includes the inactive entry 0, which the search list leaves out.
  EXPECT_EQ(d.Count(), 3);
  EXPECT_EQ(d.GetName(0), "Degenerated recognition seq");
  EXPECT_FALSE(d.ItemIsActive(0));
  EXPECT_EQ(d.VectorSequences(), (Strings{"AGACGAAGTAA", "CAGCGATGACGTGGGCAGAGA"}));

  d.Clear();
  d.Add("Degenerated recognition seq", "TCAGAATTACW", true);
  d.RebuildSearchList();
  EXPECT_EQ(d.VectorSequences(), (Strings{"TCAGAATTACA", "TCAGAATTACT"}));
  EXPECT_EQ(d.VectorNames(), Strings(2, "Degenerated recognition seq"));
  // With AutoExtrapolate off, a degenerate entry goes into the search list whole.
  d.AutoExtrapolate = false;
  d.RebuildSearchList();
  EXPECT_EQ(d.VectorSequences(), Strings{"TCAGAATTACW"});
  // Only index 0 exists after Clear and one Add, so index 1 fails the assertion.
  EXPECT_THROW(d.GetValue(1), vantor::EAssertionFailed);
}

// The forward sample vector at 5 and the reverse one, reverse-complemented, at 300 of 400
// bases; then the read itself is reverse-complemented and both are found at the other ends.
TEST(VectorDetector, DetectsSampleVectorsInBothOrientations) {
  const std::string fwd = SampleVectors[1].Value;
  const std::string rev = SampleVectors[2].Value;
  std::string bases = Place(Background(400), 5, fwd);
  bases = Place(bases, 300, ReverseComplement(rev));
  for (const std::string& v : {fwd, rev}) {
    // Ensures each vector occurs only where it was placed: fwd only forward, rev only
    // reverse-complemented.
    ASSERT_EQ(bases.find(v, 0) == std::string::npos, v != fwd);
    ASSERT_EQ(bases.find(ReverseComplement(v)) == std::string::npos, v != rev);
  }
  TVectorDetector d;
  AddSampleVectors(d);
  auto s = fixtures::MakeEvenSample(bases);
  s->Vectors.Detector = &d;
  s->DetectVectors();

  // Starts and Ends are 1-based and inclusive: the 11 bases of fwd at 5 end at 15.
  EXPECT_EQ(s->Vectors.Left.Starts, 5);
  EXPECT_EQ(s->Vectors.Left.Ends, 15);
  EXPECT_EQ(s->Vectors.Left.Name, "Sample recognition seq");
  EXPECT_EQ(s->Vectors.Left.Value, fwd);
  EXPECT_EQ(s->Vectors.Right.Starts, 300);
  EXPECT_EQ(s->Vectors.Right.Ends, 320);
  EXPECT_EQ(s->Vectors.Right.Value, ReverseComplement(rev));
  // A hit found as a reverse complement is named with " (reverse)", and the names are joined by ",
  // ".
  EXPECT_EQ(s->DetectedVectors(), "Sample recognition seq, Sample recognition seq (reverse)");
  for (int i = 1; i <= 400; ++i)
    EXPECT_EQ(s->getHasVect(i), (i >= 5 && i <= 15) || (i >= 300 && i <= 320)) << i;

  s->Reverse();  // detects again
  // Position p maps to 401 - p on the reversed read, so 300..320 becomes 81..101 and 5..15 becomes
  // 386..396.
  EXPECT_EQ(s->Vectors.Left.Starts, 81);
  EXPECT_EQ(s->Vectors.Left.Name, "Sample recognition seq (reverse)");
  EXPECT_EQ(s->Vectors.Left.Value, rev);
  EXPECT_EQ(s->Vectors.Right.Starts, 386);
  EXPECT_EQ(s->Vectors.Right.Value, ReverseComplement(fwd));
  EXPECT_TRUE(s->getHasVect(81) && s->getHasVect(101) && !s->getHasVect(102));
  EXPECT_TRUE(s->getHasVect(396) && !s->getHasVect(15));

  // Lower-case calls are found too: the chromatogram sample searches its upper-cased bases.
  std::string lower = bases;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  // The lower-case bases hold the same positions, so the hits at 5 and 300 are expected again.
  s->SetBases(lower);
  s->DetectVectors();
  EXPECT_EQ(s->Vectors.Left.Starts, 5);
  EXPECT_EQ(s->Vectors.Right.Starts, 300);
}

TEST(VectorDetector, DetectionStopsAtTwoHitsAndLaterHitsReplaceEarlier) {
  TVectorDetector d;
  d.Add("first", "GATTACAGG", true);
  d.Add("second", "CCTTGGAAC", true);
  d.Add("third", "TTTCCCGGG", true);
  d.RebuildSearchList();
  // GATTACAGG is placed at 10 and again at 40, then the second and third entries further right.
  std::string bases = Place(Background(200), 10, "GATTACAGG");
  bases = Place(bases, 40, "GATTACAGG");
  bases = Place(bases, 150, "CCTTGGAAC");
  bases = Place(bases, 170, "TTTCCCGGG");
  auto s = fixtures::MakeEvenSample(bases);
  s->Vectors.Detector = &d;
  s->DetectVectors();
  EXPECT_EQ(s->Vectors.Left.Starts, 40) << "a later hit on the same side replaces an earlier one";
  EXPECT_EQ(s->Vectors.Right.Name, "second") << "two hits end the detection";
}

TEST(VectorDetector, DegenerateEntryPastTheCapIsMatchedByItsLetters) {
  TVectorDetector d;
  // Twelve Ns exceed the expansion cap, so the entry stays one degenerate search entry, and a
  // warning names it.
  d.Add("wide", "GATTACANNNNNNNNNNNNCCGG", true);
  d.RebuildSearchList();
  ASSERT_EQ(d.VectorSequences().size(), 1u);
  EXPECT_TRUE(d.SearchEntryIsDegenerate(0));
  EXPECT_NE(d.Log.GetWarnings().find("\"wide\""), std::string::npos);

  const std::string hit = "GATTACAACGTTGCATGCACCGG";
  // The hit is 23 bases, so it spans 30..52.
  auto s = fixtures::MakeEvenSample(Place(Background(300), 30, hit + "A"));
  s->Vectors.Detector = &d;
  s->DetectVectors();
  EXPECT_EQ(s->Vectors.Left.Starts, 30);
  EXPECT_EQ(s->Vectors.Left.Ends, 52);
  // A forward hit cuts everything up to its end, leaving the "AAA" after it.
  EXPECT_EQ(d.CleanVectors("TT" + hit + "AAA"), "AAA");
}

TEST(VectorDetector, CleanVectorsCutsAtTheFirstOccurrence) {
  TVectorDetector d;
  d.Add("A4", "AAAA", true);
  d.Add("off", "GGGG", false);
  d.RebuildSearchList();
  // A forward hit drops the bases up to the vector's end, or up to its start with keep. A
  // reverse-complement hit (TTTT) drops the bases from its start on, or from its end with keep.
  struct Case { const char* bases; bool keep; const char* out; const char* names; } cases[] = {
      {"GGGAAAACCC", false, "CCC", "A4"},
      {"GGGAAAACCC", true, "AAAACCC", "A4"},
      {"GGTTTTCC", false, "GG", "A4"},
      {"GGTTTTCC", true, "GGTTTT", "A4"},
      {"aaaaGGAAAACC", false, "GGAAAACC", "A4"},  // found as written, cut in either case
      {"aaaaGG", false, "aaaaGG", ""},
      {"GGGGCCCC", false, "GGGGCCCC", ""},
  };
  for (const auto& c : cases) {
    // names starts as "x" to show that it is overwritten, with "" when nothing is found.
    std::string names = "x";
    EXPECT_EQ(d.CleanVectors(c.bases, c.keep, names), c.out) << c.bases << (c.keep ? " keep" : "");
    EXPECT_EQ(names, c.names);
  }
  d.Add("G3", "GGG", true);  // found as its reverse complement CCC
  d.RebuildSearchList();
  std::string names;
  // AAAA at 3..6 cuts the left part and CCC at 9..11 cuts the right part, leaving "TT"; names
  // follow that order.
  EXPECT_EQ(d.CleanVectors("GGAAAATTCCCGG", names), "TT");
  EXPECT_EQ(names, "A4, G3");
  d.Keep = true;
  EXPECT_EQ(d.CleanVectors("GGAAAATTCCCGG"), "AAAATTCCC");

  TVectorDetector empty;
  // A detector without entries returns the bases unchanged.
  EXPECT_EQ(empty.CleanVectors("ACGT"), "ACGT");
}

TEST(VectorFile, RoundTripKeepsNonAsciiNamesInWindows1252) {
  testsupport::TempDir dir;
  const std::string file = (dir / VectorFileName).string();
  TVectorDetector d;
  d.Add("Vektor Größe", "ACGTN", true);
  d.Add("€uro café", "TCAGAATTACW", false);
  d.Add("plain", "AGACGAAGTAA", true);
  ASSERT_TRUE(d.SaveToFile(file));
  EXPECT_EQ(d.Log.GetWarnings(), "");

  const std::string bytes = testsupport::ReadAll(file);
  ASSERT_EQ(bytes.size(), 3u * VectorRecordSize);
  // In Windows-1252, ö is F6, ß is DF, € is 80 and é is E9.
  EXPECT_EQ(bytes.substr(0, VectorRecordSize), Record(true, "Vektor Gr\xF6\xDF" "e", "ACGTN"));
  EXPECT_EQ(bytes.substr(VectorRecordSize, VectorRecordSize), Record(false, "\x80uro caf\xE9", "TCAGAATTACW"));

  TVectorDetector back;
  ASSERT_TRUE(back.LoadFromFile(file));
  ASSERT_EQ(back.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back.GetName(i), d.GetName(i));
    EXPECT_EQ(back.GetValue(i), d.GetValue(i));
    EXPECT_EQ(back.ItemIsActive(i), d.ItemIsActive(i));
  }
  // The load rebuilds the search list: active entries, N expanded in its order.
  EXPECT_EQ(back.VectorSequences(), (Strings{"AGACGAAGTAA", "ACGTG", "ACGTA", "ACGTT", "ACGTC"}));

  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.Count(), 6) << "records are appended";
}

TEST(VectorFile, WhatTheRecordCannotHoldIsCutAndReported) {
  testsupport::TempDir dir;
  const std::string file = (dir / "v.pDB").string();
  TVectorDetector d;
  // Cyrillic has no Windows-1252 bytes: each of its 6 letters is saved as '?' and a warning names
  // the entry.
  d.Add("Вектор", "ACGT", true);
  // Names and values longer than 255 bytes are cut to 255 and reported.
  d.Add(std::string(300, 'n'), std::string(300, 'A'), true);
  ASSERT_TRUE(d.SaveToFile(file));
  EXPECT_NE(d.Log.GetWarnings().find("Вектор"), std::string::npos);
  EXPECT_NE(d.Log.GetWarnings().find("cut to 255"), std::string::npos);
  TVectorDetector back;
  ASSERT_TRUE(back.LoadFromFile(file));
  EXPECT_EQ(back.GetName(0), "??????");
  EXPECT_EQ(back.GetName(1), std::string(255, 'n'));
  EXPECT_EQ(back.GetValue(1), std::string(255, 'A'));
}

TEST(VectorFile, RecordCountComesFromTheFileSize) {
  testsupport::TempDir dir;
  const auto file = dir / "two.pDB";
  testsupport::WriteAll(file, Record(true, "one", "ACGT") + Record(false, "two", "GGCC"));
  // Two records of 513 bytes each.
  ASSERT_EQ(testsupport::ReadAll(file).size(), 1026u);
  TVectorDetector d;
  ASSERT_TRUE(d.LoadFromFile(file.string()));
  EXPECT_EQ(d.Count(), 2);
  EXPECT_EQ(d.GetName(1), "two");
  // The inactive "two" is loaded but kept out of the search list.
  EXPECT_EQ(d.VectorSequences(), Strings{"ACGT"});

  // The 100 bytes after the first record are too few for a second record; they are skipped with a
  // warning.
  testsupport::WriteAll(file, Record(true, "one", "ACGT") + std::string(100, 'x'));
  TVectorDetector partial;
  ASSERT_TRUE(partial.LoadFromFile(file.string()));
  EXPECT_EQ(partial.Count(), 1);
  EXPECT_NE(partial.Log.GetWarnings().find("partial record"), std::string::npos);
}

TEST(VectorFile, MissingFileIsARecoverableError) {
  testsupport::TempDir dir;
  TVectorDetector d;
  d.Add("kept", "ACGT", true);
  // The failed load leaves the existing entry in place and logs the file name as an error.
  EXPECT_FALSE(d.LoadFromFile((dir / "none.pDB").string()));
  EXPECT_NE(d.Log.GetErrors().find("none.pDB"), std::string::npos);
  EXPECT_EQ(d.Count(), 1);
  EXPECT_FALSE(d.SaveToFile((dir / "no folder" / "v.pDB").string()));
  EXPECT_NE(d.Log.GetErrors().find("Cannot save"), std::string::npos);
}

TEST(VectorFile, BackupReplacesTheOlderCopy) {
  testsupport::TempDir dir;
  const std::string file = (dir / VectorFileName).string();
  TVectorDetector d;
  // With no file yet, the backup succeeds and writes nothing.
  EXPECT_TRUE(d.BackupFile(file)) << "nothing to back up yet";
  EXPECT_FALSE(std::filesystem::exists(file + ".backup"));
  d.Add("one", "ACGT", true);
  ASSERT_TRUE(d.SaveToFile(file));
  ASSERT_TRUE(d.BackupFile(file));
  d.Add("two", "GGCC", true);
  ASSERT_TRUE(d.SaveToFile(file));
  // The backup taken before the second save holds one 513-byte record; the next backup replaces it
  // with the current file.
  EXPECT_EQ(testsupport::ReadAll(file + ".backup").size(), 513u);
  ASSERT_TRUE(d.BackupFile(file));
  EXPECT_EQ(testsupport::ReadAll(file + ".backup"), testsupport::ReadAll(file));
}
