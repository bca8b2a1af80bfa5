#include "ObjectPrecontig.h"

#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "SmplBrk.h"
#include "VantorAssert.h"

namespace {

// A random read of N letters; the same Seed gives the same read.
std::string RandomDna(size_t N, unsigned Seed) {
  std::mt19937 g(Seed);
  std::string s(N, 'A');
  for (char& c : s) c = "ACGT"[g() % 4];
  return s;
}

// A read named Name with quality 40 everywhere; TrimLeft / TrimRight cells at the ends are
// trimmed (low quality).
std::unique_ptr<TBrikObj> Read(const std::string& Bases, const std::string& Name = "Read1.ab1", int TrimLeft = 0,
                               int TrimRight = 0) {
  auto s = std::make_unique<TBrikObj>();
  s->SetFileNameParent("/data/" + Name);
  s->SetNoOfBases(static_cast<int>(Bases.size()));
  s->SetBases(Bases);
  for (int i = 1; i <= s->NoOfBases(); ++i) s->setQV(i, 40);
  s->SetGoodRegion(1 + TrimLeft, s->NoOfBases() - TrimRight);
  return s;
}

TPrecObj Builder(const std::string& SeedBases, TBrikObj* Seed = nullptr) {
  TPrecObj p;
  InitEngScor(p.Scores);
  InitEngAsm(p.AsmblParam);  // identity 75 %, overlap 25
  if (Seed) p.Define(*Seed);
  else p.Bases = SeedBases;
  return p;
}

TEST(PrecontigMerge, CodesOfTwoLetters) {
  struct Case {
    char P, S, Want;
  } cases[] = {
      {'A', 'a', 'A'}, {'a', 'A', 'a'}, {'A', 'C', '$'}, {'N', 'A', '$'}, {'$', 'A', '$'}, {'$', '$', '$'},
      {'A', '-', '_'}, {'-', 'A', '_'}, {'_', 'g', '_'}, {'-', '_', '_'}, {'-', '-', '-'}, {'$', '_', '_'},
      {'_', '$', '_'}, {'$', '-', 'N'}, {'-', '$', 'N'}, {'y', 'R', '$'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPrecObj::MergeBases(c.P, c.S), c.Want) << c.P << " + " << c.S;
  EXPECT_THROW(TPrecObj::MergeBases('A', 'X'), vantor::EAssertionFailed);
  EXPECT_THROW(TPrecObj::MergeBases('*', 'C'), vantor::EAssertionFailed);
}

TEST(PrecontigDefine, SeedGoodPartUpperCased) {
  auto seed = Read("ttacgtACGTACGTAAAC", "Seed_F.ab1", 2, 3);
  TPrecObj p = Builder("", seed.get());
  EXPECT_EQ(p.ParentName, "Seed_F");
  EXPECT_EQ(p.Bases, "ACGTACGTACGTA");
  EXPECT_EQ(p.PrecontigLength(), 13);
  EXPECT_TRUE(seed->Assembled);
}

TEST(PrecontigAdd, IdenticalReadLeavesPrecontigUnchanged) {
  const std::string g = RandomDna(80, 1);
  TPrecObj p = Builder(g);
  auto s = Read(g);
  ASSERT_TRUE(p.AddBrik(*s, false));
  EXPECT_EQ(p.Bases, g);
  EXPECT_TRUE(s->Assembled);
  EXPECT_FALSE(s->Reversed());
}

TEST(PrecontigAdd, LongerOverhangWinsOnEachSide) {
  const std::string g = RandomDna(200, 2);
  // The read extends the pre-contig by 30 letters to the right.
  {
    TPrecObj p = Builder(g.substr(0, 120));
    auto s = Read(g.substr(70, 80));
    ASSERT_TRUE(p.AddBrik(*s, false));
    EXPECT_EQ(p.Bases, g.substr(0, 150));
  }
  // The read ends first: the pre-contig keeps its own right end; its left overhang wins too.
  {
    TPrecObj p = Builder(g.substr(40, 120));
    auto s = Read(g.substr(10, 80));
    ASSERT_TRUE(p.AddBrik(*s, false));
    EXPECT_EQ(p.Bases, g.substr(10, 150));
  }
  // A read inside the pre-contig changes nothing.
  {
    TPrecObj p = Builder(g);
    auto s = Read(g.substr(50, 60));
    ASSERT_TRUE(p.AddBrik(*s, false));
    EXPECT_EQ(p.Bases, g);
  }
}

TEST(PrecontigAdd, DisagreementsBecomeMergeCodes) {
  const std::string g = RandomDna(120, 3);
  // One different letter, and the ends of both reads that the local alignment left out are
  // compared without gaps.
  std::string r = g.substr(20, 80);
  r[40] = r[40] == 'A' ? 'C' : 'A';
  TPrecObj p = Builder(g);
  auto s = Read(r);
  ASSERT_TRUE(p.AddBrik(*s, false));
  std::string want = g;
  want[60] = '$';
  EXPECT_EQ(p.Bases, want);

  // A letter the read lacks: the pre-contig letter becomes '_'.
  size_t at = 50;
  while (g[at - 1] == g[at] || g[at] == g[at + 1]) ++at;  // a letter the gap has one place for
  std::string del = g.substr(0, at) + g.substr(at + 1);
  TPrecObj q = Builder(g);
  auto d = Read(del);
  ASSERT_TRUE(q.AddBrik(*d, false));
  std::string want2 = g;
  want2[at] = '_';
  EXPECT_EQ(q.Bases, want2);
}

TEST(PrecontigAdd, RefusedMergesChangeNothing) {
  const std::string g = RandomDna(100, 4);
  // Identical but shorter than MinOverlap (25).
  {
    TPrecObj p = Builder(g);
    auto s = Read(g.substr(30, 24));
    EXPECT_FALSE(p.AddBrik(*s, false));
    EXPECT_EQ(p.Bases, g);
    EXPECT_FALSE(s->Assembled);
    auto s25 = Read(g.substr(30, 25));
    EXPECT_TRUE(p.AddBrik(*s25, false));
  }
  // Identity below IdentProc: every third letter differs.
  {
    TPrecObj p = Builder(g.substr(0, 60));
    std::string r = g.substr(0, 60);
    for (size_t i = 0; i < r.size(); i += 3) r[i] = r[i] == 'A' ? 'C' : 'A';
    auto s = Read(r);
    EXPECT_FALSE(p.AddBrik(*s, false));
    EXPECT_EQ(p.Bases, g.substr(0, 60));
  }
  // Unrelated reads.
  {
    TPrecObj p = Builder(std::string(60, 'A'));
    auto s = Read(std::string(60, 'C'));
    EXPECT_FALSE(p.AddBrik(*s, false));
    EXPECT_EQ(p.Bases, std::string(60, 'A'));
  }
}

TEST(PrecontigAdd, ReverseReadIsTurnedOnlyWhenMerged) {
  const std::string g = RandomDna(150, 5);
  TPrecObj p = Builder(g.substr(0, 100));
  auto s = Read(ReverseComplement(g.substr(60, 90)), "Read1_R.ab1");
  EXPECT_FALSE(p.AddBrik(*s, false));
  EXPECT_FALSE(s->Reversed());
  ASSERT_TRUE(p.AddBrik(*s, true));
  EXPECT_EQ(p.Bases, g);
  EXPECT_TRUE(s->Reversed());
  EXPECT_EQ(s->Bases(), g.substr(60, 90));
  EXPECT_TRUE(s->Assembled);
}

TEST(PrecontigAdd, TrimmedEndsTakeNoPart) {
  const std::string g = RandomDna(120, 6);
  TPrecObj p = Builder(g.substr(0, 80));
  // Poly-T junk at both ends, trimmed; the good part extends the pre-contig by 20.
  auto s = Read(std::string(15, 'T') + g.substr(40, 60) + std::string(15, 'T'), "Read2.ab1", 15, 15);
  ASSERT_TRUE(p.AddBrik(*s, false));
  EXPECT_EQ(p.Bases, g.substr(0, 100));
}

TEST(PrecontigPlace, OffsetsAndGapsInMatrixColumns) {
  const std::string g = RandomDna(200, 7);
  // The seed, whose good part starts the pre-contig: offset 1 - GoodQVStart.
  auto seed = Read("GGGGG" + g.substr(0, 120), "Seed.ab1", 5, 0);
  TPrecObj p = Builder("", seed.get());
  auto right = Read(g.substr(90, 110), "Right.ab1");
  ASSERT_TRUE(p.AddBrik(*right, false));
  ASSERT_EQ(p.Bases, g);

  ASSERT_TRUE(p.FindOffset(*seed));
  EXPECT_EQ(seed->AsmOffset(), 1 - 6);
  EXPECT_EQ(seed->NoOfBases(), 125);  // no gap needed
  ASSERT_TRUE(p.FindOffset(*right));
  EXPECT_EQ(right->AsmOffset(), 90);

  // A read lacking one letter of the pre-contig gets a gap cell there, and its trimmed left end
  // lies before its first good base's column.
  const std::string lacking = g.substr(100, 30) + g.substr(131, 40);
  auto mid = Read("CCC" + lacking, "Mid.ab1", 3, 0);
  ASSERT_TRUE(p.FindOffset(*mid));
  EXPECT_EQ(mid->AsmOffset(), 100 - 4 + 1);
  EXPECT_EQ(mid->Bases(), "CCC" + g.substr(100, 30) + "-" + g.substr(131, 40));
  EXPECT_EQ(mid->Cell(34).QV, 0);
  // Column 130 (pre-contig position 131) now holds the gap: base m - AsmOffset + 1.
  EXPECT_EQ(mid->getBase(130 - mid->AsmOffset() + 1), '-');
}

}  // namespace
