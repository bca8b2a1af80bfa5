/*
 * Checks the VantorDNA sequence helpers: IUPAC complements, cleaning and GC content, comment
 * lines, file kinds by extension, engine defaults and record counts. Each test stands alone. The
 * record counters are checked against small files written into a TempDir and against real GenBank
 * files from the test data.
 */
#include "VantorDNA.h"

#include <gtest/gtest.h>

#include "TestData.h"

TEST(VantorDNA, ComplementEveryIupacLetterBothCases) {
  // Each letter maps to its complement with its case kept. N, S, W, '-' and '1' map to themselves,
  // and U and u map to A and a.
  const std::string from = "ACGTBVDHKMRYUSWN-acgtbvdhkmryusw1";
  const std::string to   = "TGCAVBHDMKYRASWN-tgcavbhdmkyrasw1";
  for (size_t i = 0; i < from.size(); ++i) EXPECT_EQ(ComplementBase(from[i]), to[i]) << from[i];
  // Reversing gives "NTgcA" and complementing that gives "NAcgT".
  EXPECT_EQ(ReverseComplement("AcgTN"), "NAcgT");
  EXPECT_EQ(ReverseComplement(""), "");
}

TEST(VantorDNA, CleaningAndContent) {
  EXPECT_EQ(CleanSequence("A C\r\nG1T9"), "ACGT");
  // -1 means no base was counted, whether the input is empty or holds only whitespace and digits.
  EXPECT_DOUBLE_EQ(GCContent(""), -1);
  EXPECT_DOUBLE_EQ(GCContent(" 12\r\n"), -1);
  // Gaps and N count in the denominator: "GC--" gives 2 of 4, or 50, and "gcAT N" gives 2 of 5, or
  // 40, once the space is dropped.
  EXPECT_DOUBLE_EQ(GCContent("GC--"), 50);
  EXPECT_DOUBLE_EQ(GCContent("gcAT N"), 40);
  // The space is dropped, and U and X become N; with true, each invalid letter becomes '?'
  // instead.
  EXPECT_EQ(ReplaceInvalidBases("ACU X", false), "ACNN");
  EXPECT_EQ(ReplaceInvalidBases("ACB-", true), "AC??");
  EXPECT_EQ(TrimEndNs("NNACGNN"), "ACG");
  // A sequence of only Ns comes back unchanged, not trimmed to empty.
  EXPECT_EQ(TrimEndNs("nnnn"), "nnnn");
  EXPECT_EQ(TrimEndNs(""), "");
  EXPECT_EQ(RemoveGaps("A--C-"), "AC");
  char out = 0;
  // Returns the 1-based position 4 and reports the letter upper-cased; 0 means none was found and
  // leaves out untouched.
  EXPECT_EQ(FirstInvalidChar("acgxt", "ACGT", out), 4);
  EXPECT_EQ(out, 'X');
  out = 0;
  EXPECT_EQ(FirstInvalidChar("acgt", "ACGT", out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(SameBase('a', 'A'));
  EXPECT_FALSE(SameBase('a', 'T'));
  EXPECT_TRUE(IsUpCase('Q'));
  EXPECT_FALSE(IsUpCase('q'));
}

TEST(VantorDNA, CommonWords) {
  EXPECT_FALSE(HasCommonWord("XXACGT", "ACGT", 4));  // no start position tried
  EXPECT_TRUE(HasCommonWord("XXACGT", "ACGTA", 4));
  EXPECT_FALSE(HasCommonWord("acgta", "ACGTA", 4));  // case-sensitive
  // Unlike HasCommonWord, a lower-case first sequence still gives 1, meaning forward. -1 means the
  // reverse complement matched and 0 means no word was shared.
  EXPECT_EQ(CommonWordDirection("ttacgtaccg", "ACGTACC", 5), 1);
  EXPECT_EQ(CommonWordDirection("TTACGTACCG", ReverseComplement("ACGTACC"), 5), -1);
  EXPECT_EQ(CommonWordDirection("AAAAAAAA", "CCCCGGGG", 5), 0);
}

TEST(VantorDNA, Comments) {
  // Only whitespace and '>' make an empty comment; an empty string does not.
  EXPECT_TRUE(IsEmptyComment("  >\t "));
  EXPECT_FALSE(IsEmptyComment(""));
  EXPECT_FALSE(IsEmptyComment(">a"));
  EXPECT_EQ(MakeCommentLine(""), "> ");
  EXPECT_EQ(MakeCommentLine(">x"), ">x");
  EXPECT_EQ(MakeCommentLine("x"), "> x");
  // CR and LF each become a space, \x01 is dropped, the tab stays, outer spaces are trimmed and ">
  // " is put in front.
  EXPECT_EQ(NormalizeComment("  a\r\nb\x01\tc "), "> a  b\tc");
}

TEST(VantorDNA, FileKindsByExtension) {
  // Case is ignored. A dot inside a folder part gives no type, and a project file is no supported
  // sequence file.
  struct Case { const char* name; TBioFileType type; bool supported; } cases[] = {
      {"read.FASTA", bfFAS, true}, {"a.fa", bfFAS, true},   {"a.fts", bfFAS, true},
      {"a.seq", bfSEQ, true},      {"a.TXT", bfTXT, true},  {"a.scf", bfSCF, true},
      {"a.ab!", bfABI, true},      {"a.AB1", bfABI, true},  {"a.ab", bfABI, true},
      {"a.gbwithparts", bfGBK, true}, {"noext", bfNone, false}, {"dir.fa/file", bfNone, false},
      {"P.CORVOPROJ", bfNone, false}, {"a.fsa", bfFAS, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetBioFileType(c.name), c.type) << c.name;
    EXPECT_EQ(IsSupportedFile(c.name), c.supported) << c.name;
  }
  EXPECT_TRUE(IsProject("P.CORVOPROJ"));
  EXPECT_TRUE(IsChromatogram("x.scf"));
  EXPECT_TRUE(IsTextSequence("x.seq"));
  EXPECT_FALSE(IsTextSequence("x.gb"));
}

TEST(VantorDNA, DefaultsFillAllFields) {
  REngTrim t{}; InitEngTrim(t);
  REngScor s{}; InitEngScor(s);
  REngAsm a{}; InitEngAsm(a);
  REngSNP p{}; InitEngSNP(p);
  EXPECT_EQ(t.GoodBasesNr, 60); EXPECT_EQ(t.WindLength, 16); EXPECT_EQ(t.GoodQVTresh, 20);
  EXPECT_EQ(s.Match, 10); EXPECT_EQ(s.NonMatch, -9); EXPECT_EQ(s.GapOpen, -20);
  EXPECT_EQ(a.WordSize, 20); EXPECT_EQ(a.IdentProc, 75); EXPECT_EQ(a.MinOverlap, 25);
  EXPECT_EQ(p.ScanDistance, 50); EXPECT_EQ(p.AreaRatio, 50); EXPECT_EQ(p.OverlapArea, 70);
}

TEST(VantorDNA, RecordCountersAgreeWithReaders) {
  testsupport::TempDir dir;
  // ">a >b" is one header line, so records are counted by header lines, not by '>' characters.
  testsupport::WriteAll(dir / "m.fasta", ">a >b\nACGT\n>c\nGG\n");
  testsupport::WriteAll(dir / "one.fasta", ">a\nACGT\n");
  // The "//" inside the URL does not end a record; only the "//" lines do, which gives 2.
  testsupport::WriteAll(dir / "g.gb", "LOCUS x\n  /db_xref=\"http://x.org/a\"\n//\nLOCUS y\n//\n");
  EXPECT_EQ(CountFastaRecords((dir / "m.fasta").string()), 2);
  EXPECT_TRUE(IsMultiFasta((dir / "m.fasta").string()));
  EXPECT_FALSE(IsMultiFasta((dir / "one.fasta").string()));
  EXPECT_EQ(CountGbkRecords((dir / "g.gb").string()), 2);
  // -1 marks a file that cannot be opened.
  EXPECT_EQ(CountFastaRecords((dir / "missing.fasta").string()), -1);
  EXPECT_EQ(CountGbkRecords((dir / "missing.gb").string()), -1);
}

TEST(VantorDNA, RealGenBankFileCounts) {
  REQUIRE_TESTDATA(multi, "genbank/cor6_6.gb");
  EXPECT_EQ(CountGbkRecords(multi), 6);
  EXPECT_TRUE(IsMultiGbk(multi));
  REQUIRE_TESTDATA(plasmid, "genbank/NC_005816.gb");
  EXPECT_EQ(CountGbkRecords(plasmid), 1);
}
