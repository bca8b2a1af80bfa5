#include "Alignments.h"

#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "TestData.h"
#include "VantorAssert.h"
#include "cIO.h"

namespace {

REngScor Scores(int Match, int NonMatch, int Gap) { return REngScor{Match, NonMatch, Gap}; }
REngScor DefaultScores() {
  REngScor s;
  InitEngScor(s);
  return s;
}

struct LocalResult {
  std::string A, B;
  int StartA, StartB, EndA, EndB;
  bool operator==(const LocalResult&) const = default;
};
std::ostream& operator<<(std::ostream& os, const LocalResult& r) {
  return os << "[" << r.A << "/" << r.B << " start " << r.StartA << "," << r.StartB << " end " << r.EndA << ","
            << r.EndB << "]";
}

LocalResult Local(std::string A, std::string B, const REngScor& s) {
  LocalResult r{};
  EXPECT_TRUE(LocalAlign(A, B, s, r.StartA, r.StartB, r.EndA, r.EndB));
  r.A = A;
  r.B = B;
  return r;
}

// Score of an aligned pair under linear gaps.
long PathScore(const std::string& A, const std::string& B, const REngScor& s) {
  long total = 0;
  for (size_t i = 0; i < A.size(); ++i)
    total += (A[i] == '-' || B[i] == '-') ? s.GapOpen : (A[i] == B[i] ? s.Match : s.NonMatch);
  return total;
}

// Collects what the aligners tell the user, instead of a window.
class NoticeCatcher {
public:
  NoticeCatcher() {
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& Text) { Texts.push_back(Text); }, nullptr});
  }
  ~NoticeCatcher() { vantor::SetUserNotifier({}); }
  std::vector<std::string> Texts;
};

class TracebackLimit {
public:
  explicit TracebackLimit(size_t Bytes) : FOld(alignments_detail::SetTracebackLimit(Bytes)) {}
  ~TracebackLimit() { alignments_detail::SetTracebackLimit(FOld); }

private:
  size_t FOld;
};

}  // namespace

TEST(LocalAlign, HandMadePairs) {
  struct Case {
    const char* A;
    const char* B;
    REngScor S;
    LocalResult Want;
  } cases[] = {
      {"ACGT", "ACGT", DefaultScores(), {"ACGT", "ACGT", 1, 1, 4, 4}},
      // No letter in common: the last cell is the best one and the traceback stops at once.
      {"AAAA", "CCC", DefaultScores(), {"", "", 5, 4, 4, 3}},
      // Equal best cells: the one visited last wins: highest column within a row ...
      {"AA", "A", DefaultScores(), {"A", "A", 2, 1, 2, 1}},
      {"A", "AA", DefaultScores(), {"A", "A", 1, 2, 1, 2}},
      // ... and a higher row beats a higher column.
      {"AC", "CA", DefaultScores(), {"A", "A", 1, 2, 1, 2}},
      // Diagonal against a gap step of the same score: the diagonal.
      {"AAA", "ACA", Scores(2, -1, -1), {"AAA", "ACA", 1, 1, 3, 3}},
      // The two gap steps tie: a letter of B against a gap.
      {"ACAC", "CAAC", Scores(2, -1, -1), {"C-AC", "CAAC", 2, 1, 4, 4}},
      // Inner gap with the default scores.
      {"GATTACAGATTACA", "GATTACGATTACA", DefaultScores(), {"GATTACAGATTACA", "GATTAC-GATTACA", 1, 1, 14, 13}},
      // Local: the unrelated ends stay out.
      {"TTTTGATTACA", "GATTACACCCC", DefaultScores(), {"GATTACA", "GATTACA", 5, 1, 11, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(Local(c.A, c.B, c.S), c.Want) << c.A << " / " << c.B;
}

TEST(LocalAlign, ScoresPastSixteenBits) {
  // 4,000 equal letters score 40,000 with the default scores: more than a 16-bit cell holds.
  const std::string a(4000, 'A');
  const LocalResult r = Local(a, a, DefaultScores());
  EXPECT_EQ(r, (LocalResult{a, a, 1, 1, 4000, 4000}));
  EXPECT_EQ(PathScore(r.A, r.B, DefaultScores()), 40000);
}

TEST(LocalAlign, HugeGapPenaltyGivesTheBestUngappedStretch) {
  // A gap penalty this large takes the aligner off its running-maximum shortcut; no gap can
  // pay, so the optimum is the best stretch of one diagonal (Kadane's sum on every diagonal).
  const REngScor s = Scores(10, -9, -1000000);
  std::mt19937 rng(5);
  for (int round = 0; round < 4; ++round) {
    std::string a(600, 'A'), b(640, 'A');
    for (char& c : a) c = "ACGT"[rng() % 4];
    for (size_t i = 0; i < b.size(); ++i) b[i] = (i >= 20 && i < 620 && rng() % 6) ? a[i - 20] : "ACGT"[rng() % 4];
    long want = 0;
    for (long d = -static_cast<long>(b.size()); d <= static_cast<long>(a.size()); ++d) {
      long run = 0;
      for (long i = std::max(0L, -d); i < static_cast<long>(b.size()) && i + d < static_cast<long>(a.size()); ++i) {
        run = std::max(0L, run + (a[i + d] == b[i] ? s.Match : s.NonMatch));
        want = std::max(want, run);
      }
    }
    const LocalResult r = Local(a, b, s);
    EXPECT_EQ(r.A.find('-'), std::string::npos);
    EXPECT_EQ(PathScore(r.A, r.B, s), want);
  }
}

TEST(Alignments, OutOfMemoryIsAFailureResult) {
  NoticeCatcher notices;
  TracebackLimit limit(100);
  std::string a(20, 'A'), b(20, 'A');
  int sa = -1, sb = -1, ea = -1, eb = -1;
  EXPECT_FALSE(LocalAlign(a, b, DefaultScores(), sa, sb, ea, eb));
  EXPECT_EQ(a, std::string(20, 'A'));
  EXPECT_EQ(b, std::string(20, 'A'));
  EXPECT_EQ((std::vector<int>{sa, sb, ea, eb}), (std::vector<int>{0, 0, 0, 0}));

  REngAsm asmp;
  InitEngAsm(asmp);
  float identity = -1;
  EXPECT_FALSE(CheckOverlapIdent(std::string(40, 'A'), std::string(40, 'A'), DefaultScores(), identity, asmp));
  EXPECT_EQ(identity, 0);

  std::string read = "GTAC";
  EXPECT_EQ(SubStringAlign(std::string(40, 'A'), read), -1);
  EXPECT_EQ(read, "GTAC");

  ASSERT_EQ(notices.Texts.size(), 3u);
  EXPECT_EQ(notices.Texts[0].rfind("[1] There is not sufficient memory to complete this task. Memory required: ", 0), 0u);
  EXPECT_NE(notices.Texts[0].find(" KBytes"), std::string::npos);
  EXPECT_EQ(notices.Texts[2].rfind("[2] There is not sufficient memory", 0), 0u);
}

TEST(CheckOverlap, LengthAndIdentityLimits) {
  REngAsm asmp;
  InitEngAsm(asmp);  // 75 percent over at least 25 letters
  const REngScor s = DefaultScores();
  const std::string read = "ACGTTGCAAGGCTTACCGATAGCTAGGCT";
  float identity = 0;
  EXPECT_FALSE(CheckOverlapIdent(read.substr(0, 24), read.substr(0, 24), s, identity, asmp));
  EXPECT_FLOAT_EQ(identity, 100);
  EXPECT_TRUE(CheckOverlap(read.substr(0, 25), read.substr(0, 25), s, asmp));

  // A shared core of 30 letters (G and T only) between ends that disagree letter for letter
  // (A against C): the flanks join the comparison. 30 of 40 is exactly 75 percent.
  const std::string core = "GTTGGTGTTTGGGTGTGTTGGTTTGTGGTG";
  const std::string a = std::string(10, 'A') + core, b = std::string(10, 'C') + core;
  EXPECT_TRUE(CheckOverlapIdent(a, b, s, identity, asmp));
  EXPECT_FLOAT_EQ(identity, 75);
  asmp.IdentProc = 76;
  EXPECT_FALSE(CheckOverlap(a, b, s, asmp));
  // Flanks count only where both reads go on: a read that stops with the core is not judged
  // by the other read's ends.
  EXPECT_TRUE(CheckOverlapIdent(core, b + std::string(10, 'C'), s, identity, asmp));
  EXPECT_FLOAT_EQ(identity, 100);
  // Right flanks, case ignored.
  EXPECT_TRUE(CheckOverlapIdent(core + "acgt", core + "ACGA", s, identity, asmp));
  EXPECT_FLOAT_EQ(identity, 3300.0f / 34);

  EXPECT_THROW(CheckOverlap("", "ACGT", s, asmp), vantor::EAssertionFailed);
  EXPECT_THROW(CheckOverlap("ACGT", "", s, asmp), vantor::EAssertionFailed);
}

TEST(SubStringAlign, PlacesReadsInThePrecontig) {
  struct Case {
    const char* Precontig;
    const char* Read;
    int Want;
    const char* WantRead;
  } cases[] = {
      {"ACGTACGT", "GTAC", 2, "GTAC"},
      // The first of equal placements wins.
      {"ACGAC", "AC", 0, "AC"},
      // A pre-contig letter the read lacks becomes '^'.
      {"TTTTACGTACGTAAAA", "ACGACGT", 4, "ACG^ACGT"},
      // Blanks are dropped from both.
      {"AC GT ACGT", " G TAC", 2, "GTAC"},
  };
  for (const Case& c : cases) {
    std::string read = c.Read;
    EXPECT_EQ(SubStringAlign(c.Precontig, read), c.Want) << c.Precontig << " / " << c.Read;
    EXPECT_EQ(read, c.WantRead) << c.Precontig << " / " << c.Read;
  }
  std::string tooLong = "ACGTA", empty;
  EXPECT_THROW(SubStringAlign("ACGT", tooLong), vantor::EAssertionFailed);
  EXPECT_THROW(SubStringAlign("ACGT", empty), vantor::EAssertionFailed);
  EXPECT_THROW(SubStringAlign("", tooLong), vantor::EAssertionFailed);
}

// --- optimal scores against Biopython's PairwiseAligner ---

namespace {

const char* const kBioScores = R"PY(
import sys
try:
    from Bio.Align import PairwiseAligner
except ImportError:
    sys.exit(3)
mode, pairs, out = sys.argv[1], sys.argv[2], sys.argv[3]
a = PairwiseAligner()
if mode == "local":
    a.mode = "local"
    a.match_score, a.mismatch_score = 10, -9
    a.open_gap_score = a.extend_gap_score = -20
else:
    # Target = pre-contig, query = read: both ends of the pre-contig are free, and so are
    # read letters before the pre-contig starts.
    a.mode = "global"
    a.match_score, a.mismatch_score = 1, -1
    a.open_gap_score = a.extend_gap_score = -2
    a.query_left_open_gap_score = a.query_left_extend_gap_score = 0
    a.query_right_open_gap_score = a.query_right_extend_gap_score = 0
    a.target_left_open_gap_score = a.target_left_extend_gap_score = 0
with open(pairs) as f, open(out, "w") as o:
    for line in f:
        t, q = line.split()
        o.write("%d\n" % round(a.score(t, q)))
)PY";

// Biopython's scores for the pairs, or a reason to skip in Why.
std::vector<long> BiopythonScores(const std::string& Mode, const std::vector<std::pair<std::string, std::string>>& Pairs,
                                  std::string& Why) {
  testsupport::TempDir dir;
  const std::string in = (dir / "pairs.txt").string(), out = (dir / "scores.txt").string();
  std::ostringstream text;
  for (const auto& p : Pairs) text << p.first << ' ' << p.second << '\n';
  testsupport::WriteAll(in, text.str());

  const testsupport::TPeerRun run = testsupport::RunPythonPeer(kBioScores, {Mode, in, out}, Why);
  if (run == testsupport::TPeerRun::rpMissing) return {};
  EXPECT_EQ(run, testsupport::TPeerRun::rpOk) << "python failed";
  Why.clear();
  std::vector<long> scores;
  std::ifstream f(out);
  for (long v; f >> v;) scores.push_back(v);
  return scores;
}

// A random sequence, and a relative of it with substitutions, insertions and deletions, so that
// the pairs align in interesting ways.
std::string RandomDna(std::mt19937& rng, size_t n) {
  static const char kBases[] = "ACGT";
  std::string s(n, 'A');
  for (char& c : s) c = kBases[rng() % 4];
  return s;
}

std::string Mutated(std::mt19937& rng, const std::string& s, int PerHundred) {
  static const char kBases[] = "ACGT";
  std::string out;
  for (char c : s) {
    const int roll = static_cast<int>(rng() % 100);
    if (roll >= PerHundred) out += c;
    else if (roll % 3 == 0) out += kBases[rng() % 4];             // substitution
    else if (roll % 3 == 1) out += std::string{c, kBases[rng() % 4]};  // insertion
    // else deletion
  }
  return out.empty() ? std::string(1, s.empty() ? 'A' : s[0]) : out;
}

}  // namespace

TEST(Alignments, OptimalScoresAgreeWithBiopython) {
  std::mt19937 rng(20240611);
  const REngScor s = DefaultScores();

  std::vector<std::pair<std::string, std::string>> local;
  for (int i = 0; i < 300; ++i) {
    const std::string a = RandomDna(rng, 1 + rng() % 80);
    std::string b = (i % 3 == 0) ? RandomDna(rng, 1 + rng() % 80) : Mutated(rng, a.substr(rng() % a.size()), 15);
    if (i % 2) b = RandomDna(rng, rng() % 10) + b + RandomDna(rng, rng() % 10);
    local.emplace_back(a, b);
  }

  std::vector<std::pair<std::string, std::string>> sub;
  for (int i = 0; i < 300; ++i) {
    const std::string p = RandomDna(rng, 10 + rng() % 100);
    std::string r;
    if (i % 5 == 0) {
      r = RandomDna(rng, 1 + rng() % p.size());
    } else {
      const size_t from = rng() % p.size();
      r = Mutated(rng, p.substr(from, 1 + rng() % (p.size() - from)), 12);
      if (i % 4 == 0) r = RandomDna(rng, 1 + rng() % 5) + r;  // hangs over the start
    }
    if (r.size() > p.size()) r.resize(p.size());
    sub.emplace_back(p, r);
  }

  std::string why;
  const std::vector<long> bioLocal = BiopythonScores("local", local, why);
  if (!why.empty()) GTEST_SKIP() << "cross-check skipped: " << why;
  const std::vector<long> bioSub = BiopythonScores("sub", sub, why);
  ASSERT_EQ(bioLocal.size(), local.size());
  ASSERT_EQ(bioSub.size(), sub.size());

  for (size_t i = 0; i < local.size(); ++i) {
    std::string a = local[i].first, b = local[i].second;
    int sa, sb, ea, eb;
    ASSERT_TRUE(LocalAlign(a, b, s, sa, sb, ea, eb));
    EXPECT_EQ(PathScore(a, b, s), bioLocal[i]) << local[i].first << " / " << local[i].second;
    // The aligned strings are the inputs' letters between the reported positions.
    std::string ga = a, gb = b;
    std::erase(ga, '-');
    std::erase(gb, '-');
    EXPECT_EQ(ga, local[i].first.substr(sa - 1, ea - sa + 1));
    EXPECT_EQ(gb, local[i].second.substr(sb - 1, eb - sb + 1));
  }
  for (size_t i = 0; i < sub.size(); ++i) {
    std::string r = sub[i].second;
    int score = 0;
    const int pos = SubStringAlign(sub[i].first, r, &score);
    EXPECT_EQ(score, bioSub[i]) << sub[i].first << " / " << sub[i].second;
    EXPECT_GE(pos, 0);
    EXPECT_LE(pos, static_cast<int>(sub[i].first.size()));
    std::erase(r, '^');
    EXPECT_EQ(r, sub[i].second);
  }
}

// --- the aligners against a plain full-matrix form of the same rules ---

namespace {

// LocalAlign as first written: the whole score matrix, every cell max(0, diagonal, up, left),
// ties to the diagonal, then up; the best cell the last one visited among equals.
LocalResult PlainLocal(const std::string& A, const std::string& B, const REngScor& s) {
  const size_t na = A.size(), nb = B.size();
  std::vector<std::vector<long>> h(nb + 1, std::vector<long>(na + 1, 0));
  std::vector<std::vector<char>> step(nb + 1, std::vector<char>(na + 1, 'S'));
  long best = 0;
  size_t bestX = na, bestY = nb;
  for (size_t y = 1; y <= nb; ++y) {
    for (size_t x = 1; x <= na; ++x) {
      const long diag = h[y - 1][x - 1] + (A[x - 1] == B[y - 1] ? s.Match : s.NonMatch);
      const long up = h[y - 1][x] + s.GapOpen, left = h[y][x - 1] + s.GapOpen;
      h[y][x] = std::max({0L, diag, up, left});
      if (h[y][x] >= 1) step[y][x] = (diag >= up && diag >= left) ? 'D' : (up >= left ? 'U' : 'L');
    }
    for (size_t x = 1; x <= na; ++x)
      if (h[y][x] >= best) {
        best = h[y][x];
        bestX = x;
        bestY = y;
      }
  }
  LocalResult r{};
  size_t x = bestX, y = bestY;
  while (x >= 1 && y >= 1 && step[y][x] != 'S') {
    const char st = step[y][x];
    r.A.insert(r.A.begin(), st == 'U' ? '-' : A[x - 1]);
    r.B.insert(r.B.begin(), st == 'L' ? '-' : B[y - 1]);
    if (st != 'U') --x;
    if (st != 'L') --y;
  }
  r.StartA = static_cast<int>(x + 1);
  r.StartB = static_cast<int>(y + 1);
  r.EndA = static_cast<int>(bestX);
  r.EndB = static_cast<int>(bestY);
  return r;
}

struct PlaceResult {
  int Pos, Score;
  std::string Read;
  bool operator==(const PlaceResult&) const = default;
};
std::ostream& operator<<(std::ostream& os, const PlaceResult& r) {
  return os << "[" << r.Pos << " " << r.Score << " " << r.Read << "]";
}

// SubStringAlign as first written (no blanks in the inputs): row 0 and column 0 free, ties to
// the diagonal, then left; the first row of the best score in the last column.
PlaceResult PlainPlace(const std::string& P, const std::string& S) {
  const size_t np = P.size(), ns = S.size();
  std::vector<std::vector<long>> h(np + 1, std::vector<long>(ns + 1, 0));
  std::vector<std::vector<char>> step(np + 1, std::vector<char>(ns + 1, 'L'));
  for (size_t y = 1; y <= np; ++y)
    for (size_t x = 1; x <= ns; ++x) {
      const long diag = h[y - 1][x - 1] + (P[y - 1] == S[x - 1] ? 1 : -1);
      const long left = h[y][x - 1] - 2, up = h[y - 1][x] - 2;
      h[y][x] = std::max({diag, left, up});
      step[y][x] = (diag >= left && diag >= up) ? 'D' : (left >= up ? 'L' : 'U');
    }
  size_t y = 0;
  for (size_t r = 1; r <= np; ++r)
    if (h[r][ns] > h[y][ns]) y = r;
  PlaceResult out{0, static_cast<int>(h[y][ns]), ""};
  for (size_t x = ns; x >= 1;) {
    const char st = step[y][x];
    out.Read.insert(out.Read.begin(), st == 'U' ? '^' : S[x - 1]);
    if (st != 'U') --x;
    if (st != 'L') --y;
  }
  out.Pos = static_cast<int>(y);
  return out;
}

// The aligners' ways of working for one test: vector kernels or not, tracebacks whole or
// recomputed by blocks.
class AlignerWays {
public:
  AlignerWays(bool Vector, bool Blocks)
      : FVector(alignments_detail::UseVectorKernels(Vector)),
        FWhole(alignments_detail::SetWholeTracebackLimit(Blocks ? 0 : size_t{1} << 30)) {}
  ~AlignerWays() {
    alignments_detail::UseVectorKernels(FVector);
    alignments_detail::SetWholeTracebackLimit(FWhole);
  }

private:
  bool FVector;
  size_t FWhole;
};

// A relative of S over the same letters: substitutions, insertions and deletions.
std::string Relative(std::mt19937& rng, const std::string& S, const std::string& Letters, int PerHundred) {
  std::string out;
  for (char c : S) {
    const int roll = static_cast<int>(rng() % 100);
    if (roll >= PerHundred) out += c;
    else if (roll % 3 == 0) out += Letters[rng() % Letters.size()];
    else if (roll % 3 == 1) out += std::string{c, Letters[rng() % Letters.size()]};
  }
  return out;
}

}  // namespace

TEST(Alignments, SameResultsAsTheFullMatrixWithEveryKernel) {
  // Few letters and small scores make many equal cells, so the tie rules decide often; lengths
  // run across the eight-cell groups of the vector kernels, and a huge gap penalty takes the
  // other form of the left steps. A letter past 127 checks that no sign is lost. Tracebacks
  // worked out by blocks must give the same as whole ones; the longer pairs span several blocks.
  const REngScor scores[] = {DefaultScores(), Scores(1, -1, -1), Scores(2, -1, -1), Scores(1, 0, -1),
                             Scores(3, -2, -2), Scores(1, -1, 0), Scores(10, -9, -1000000)};
  const std::string alphabets[] = {"A", "AC", "ACGT", "ACGTN", std::string("AC\xC8", 3)};
  std::mt19937 rng(77);
  for (int way = 0; way < 4; ++way) {
    const bool vector = way % 2 == 0, blocks = way >= 2;
    const AlignerWays ways(vector, blocks);
    for (int i = 0; i < 1000; ++i) {
      const std::string& letters = alphabets[rng() % std::size(alphabets)];
      const auto randomText = [&](size_t n) {
        std::string t(n, 'A');
        for (char& c : t) c = letters[rng() % letters.size()];
        return t;
      };
      const REngScor& s = scores[rng() % std::size(scores)];
      const std::string a = randomText(1 + rng() % (i % 10 == 0 ? 400 : 90));
      std::string b = (i % 4 == 0) ? randomText(1 + rng() % 90)
                                   : Relative(rng, a.substr(rng() % a.size()), letters, static_cast<int>(rng() % 30));
      if (b.empty()) b = randomText(1);
      if (i % 3 == 0) b = randomText(rng() % 12) + b;
      EXPECT_EQ(Local(a, b, s), PlainLocal(a, b, s)) << a << " / " << b << " vector " << vector << " blocks " << blocks;

      std::string read = b.size() > a.size() ? b.substr(0, a.size()) : b;
      PlaceResult got{0, 0, read};
      got.Pos = SubStringAlign(a, got.Read, &got.Score);
      EXPECT_EQ(got, PlainPlace(a, read)) << a << " / " << read << " vector " << vector << " blocks " << blocks;
    }
  }
}
