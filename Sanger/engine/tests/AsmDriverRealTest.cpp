// The driver on real reads (the shared COI barcode pairs) and on simulated reads of known truth.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "AsmJobEx.h"
#include "TestData.h"
#include "VantorSpawn.h"
#include "cIO.h"

namespace fs = std::filesystem;

namespace {

char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A job as the job runner sets one up: outputs into Folder, quiet file handling.
void SetUpJob(TAsmJob& Job, const std::string& Folder, TAlignmentMode Mode) {
  Job.ProjName = Folder + "Job.CorvoProj";
  Job.ContigPrefix = "Contig_";
  Job.ContigExt = ".fasta";
  Job.AlignmentMode = Mode;
  Job.InvalidFileOp = opNothing;
}

const char* const kSpecimens[] = {"ACHLO006-09", "ACHLO007-09", "ACHLO040-09", "ACHLO041-09",
                                  "RBNII384-13", "RBNII395-13", "RBNII396-13", "RBNII397-13"};

// Each real pair becomes one contig; wherever the two reads agree on a good base, the contig
// holds that base, and the agreeing stretch covers most of the forward read's good part.
TEST(AsmDriverReal, EveryBarcodePairMakesOneContig) {
  REQUIRE_TESTDATA(first, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  const std::string folder = fs::path(first).parent_path().string() + "/";
  for (const char* specimen : kSpecimens) {
    SCOPED_TRACE(specimen);
    testsupport::TempDir out;
    TAsmJob job;
    SetUpJob(job, out.str(), alAssembly);
    TTSL files;
    files.Add(folder + "Achl_" + specimen + "_1_F.ab1");
    files.Add(folder + "Achl_" + specimen + "_2_R.ab1");
    job.LoadSamples(files);
    ASSERT_EQ(job.InputLines(), 2);
    int done = -1;
    job.SetOnAsmblDone([&](TAsmJobAbst* Sender, bool Success) { done = Success; });
    ASSERT_TRUE(job.StartAssembly()) << job.Log.Text();
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(job.ContigExists());
    EXPECT_EQ(job.InputLines(), 2);
    EXPECT_EQ(job.Contig()->ContigCount(), 1);

    const TBrikObjEx* forward = nullptr;
    int fLine = -1, rLine = -1;
    for (int l = 0; l < 2; ++l) {
      const TBrikObjEx* s = job.getBrk(l);
      EXPECT_TRUE(s->Assembled);
      if (s->ScreenName().ends_with("_F")) {
        forward = s;
        fLine = l;
      } else {
        rLine = l;
      }
    }
    ASSERT_NE(forward, nullptr);
    const TBrikObjEx& f = *job.getBrk(fLine);
    const TBrikObjEx& r = *job.getBrk(rLine);
    const TBrikObjEx& contig = *job.Contig();
    int agree = 0, fGood = 0;
    for (int c = 0; c < job.CellCount(); ++c) {
      const int pf = c - f.AsmOffset() + 1, pr = c - r.AsmOffset() + 1;
      const bool inF = pf >= 1 && pf <= f.NoOfBases() && !f.getBaseGr(pf);
      const bool inR = pr >= 1 && pr <= r.NoOfBases() && !r.getBaseGr(pr);
      if (inF && f.getBase(pf) != '-') ++fGood;
      if (!inF || !inR || Up(f.getBase(pf)) != Up(r.getBase(pr))) continue;
      ++agree;
      EXPECT_EQ(Up(contig.getBase(c + 1)), Up(f.getBase(pf))) << "column " << c;
    }
    EXPECT_GT(agree, fGood * 7 / 10) << "the reads overlap over most of the forward read";
  }
}

// ---------------------------------------------------------------- simulated reads

struct RPlanted {
  std::string Kind;  // "snp" or "het"
  int RefPos = 0;    // 1-based in the reference
};

// Runs the simulator into Folder; Why says why not when it cannot.
bool Simulate(const std::vector<std::string>& Args, const std::string& Folder, std::string& Why) {
  const std::string tool = fs::absolute(testsupport::TestDataDir() + "/../tools/simsanger.py").lexically_normal();
  if (!fs::exists(tool)) {
    Why = "the simulator is absent: " + tool;
    return false;
  }
  if (!fs::exists("/usr/bin/python3")) {
    Why = "no /usr/bin/python3";
    return false;
  }
  std::vector<std::string> argv = {"/usr/bin/python3", tool, "--out", Folder};
  argv.insert(argv.end(), Args.begin(), Args.end());
  if (vantor::RunProgram(argv, 300000) != 0) {
    Why = "the simulator failed";
    return false;
  }
  return true;
}

std::map<std::string, std::vector<RPlanted>> ReadTruth(const std::string& File) {
  std::map<std::string, std::vector<RPlanted>> out;
  std::ifstream in(File);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string specimen, kind, pos;
    std::getline(row, specimen, '\t');
    std::getline(row, kind, '\t');
    std::getline(row, pos, '\t');
    out[specimen].push_back({kind, std::stoi(pos)});
  }
  return out;
}

// The matrix column of the reference's base RefPos (gaps placed in the reference skipped).
int ColumnOfRefPos(const TBrikObjEx& Ref, int RefPos) {
  int n = 0;
  for (int p = 1; p <= Ref.NoOfBases(); ++p)
    if (Ref.getBase(p) != '-' && ++n == RefPos) return Ref.AsmOffset() + p - 1;
  return -1;
}

// Some sample line has a good (not trimmed) cell in the column.
bool InsideGoodRegion(const TAsmJob& Job, int Col) {
  for (int l = Job.FirstSampleLine(); l < Job.InputLines(); ++l) {
    const TBrikObjEx& s = *Job.getBrk(l);
    const int p = Col - s.AsmOffset() + 1;
    if (p >= 1 && p <= s.NoOfBases() && !s.getBaseGr(p)) return true;
  }
  return false;
}

std::string Dump(const TAsmJob& Job, int Col) {
  std::ostringstream o;
  for (int l = 0; l < Job.Count(); ++l) {
    const TBrikObjEx& s = *Job.getBrk(l);
    o << "\n  " << s.ScreenName() << " off " << s.AsmOffset() << ": ";
    for (int c = Col - 3; c <= Col + 3; ++c) {
      const int p = c - s.AsmOffset() + 1;
      if (p < 1 || p > s.NoOfBases()) { o << " ~"; continue; }
      const RCell x = s.Cell(p);
      o << " " << x.Base << int(x.QV) << (x.Trimmed ? "g" : "") << (x.SnpOrig ? std::string("/") + x.SnpOrig : "")
        << (x.CtgMutation ? "*" : "") << (x.MismStatus == msMisUnsolved ? "!" : "");
    }
  }
  return o.str();
}

// Where each specimen's reads lie on the reference: 1-based first position and length.
std::map<std::string, std::pair<int, int>> ReadSpans(const std::string& File) {
  std::map<std::string, std::pair<int, int>> out;
  std::ifstream in(File);
  std::string line, name;
  while (std::getline(in, line)) {
    if (line.starts_with(">")) {
      const size_t at = line.find(" ref_start=");
      name = line.substr(1, at - 1);
      out[name] = {std::stoi(line.substr(at + 11)), 0};
    } else {
      out[name].second += static_cast<int>(line.size());
    }
  }
  return out;
}

// Diploid mutation detection against the reference: every planted substitution is flagged on
// the reference line, every planted heterozygous site is a double-peak row of the mutation
// table (a contig cell marked as a difference), and nothing else is flagged where both reads
// are clean. The simulator gives each read a noisy start (25 bases) and a noisy end (90 bases)
// with competing peaks; trimming keeps part of that noise, where second peaks are real double
// peaks of the trace, so the "nothing else" check covers the stretch both reads hold cleanly.
//
// Heterozygous sites are called as IUPAC codes in one run and as one of the two bases in the
// other. In the second the trace test must find them; it finds them in at least one read, but
// a noise dip that cuts the called peak's dome short can hide the second peak in the other
// read, and the consensus then has no agreeing double peak to report as a row.
struct RSimCase {
  const char* HetCalls;
  bool RecomputeQVs;
};

class AsmDriverSimulated : public ::testing::TestWithParam<RSimCase> {};

TEST_P(AsmDriverSimulated, PlantedSitesAndNothingElseAreFlagged) {
  const RSimCase& param = GetParam();
  testsupport::TempDir sim;
  std::string why;
  if (!Simulate({"--specimens", "6", "--seed", "3", "--het-calls", param.HetCalls}, sim.str(), why))
    GTEST_SKIP() << why;
  const bool iupacCalls = std::string(param.HetCalls) == "iupac";
  const auto truth = ReadTruth(sim.str() + "truth.tsv");
  const auto spans = ReadSpans(sim.str() + "genotypes.fasta");
  ASSERT_EQ(truth.size(), 6u);
  for (const auto& [specimen, planted] : truth) {
    SCOPED_TRACE(specimen);
    testsupport::TempDir out;
    TAsmJob job;
    SetUpJob(job, out.str(), alMutSame2);
    job.RecomputeQVs = param.RecomputeQVs;
    job.LoadReference(sim.str() + "reference.fasta");
    TTSL files;
    files.Add(sim.str() + specimen + "_F.scf");
    files.Add(sim.str() + specimen + "_R.scf");
    job.LoadSamples(files);
    ASSERT_EQ(job.InputLines(), 3);
    ASSERT_TRUE(job.StartAssembly()) << job.Log.Text();
    ASSERT_TRUE(job.RefExists());
    ASSERT_EQ(job.InputLinesNoRef(), 2);
    const TBrikObjEx& ref = *job.getBrk(0);
    const TBrikObjEx& contig = *job.Contig();

    std::map<int, std::string> sites;  // column -> kind
    for (const RPlanted& p : planted) {
      const int col = ColumnOfRefPos(ref, p.RefPos);
      ASSERT_GE(col, 0);
      sites[col] = p.Kind;
      if (!InsideGoodRegion(job, col)) continue;
      if (p.Kind == "snp") {
        EXPECT_EQ(ref.getMismatch(col - ref.AsmOffset() + 1), msMisUnsolved)
            << "substitution at " << p.RefPos << Dump(job, col);
      } else if (iupacCalls) {
        EXPECT_TRUE(contig.CellIsMutant(col + 1)) << "double peak at " << p.RefPos << Dump(job, col);
      } else {
        bool marked = false;
        for (int l = job.FirstSampleLine(); l < job.InputLines(); ++l) {
          const TBrikObjEx& s = *job.getBrk(l);
          const int pos = col - s.AsmOffset() + 1;
          marked = marked || (pos >= 1 && pos <= s.NoOfBases() && s.getSnpOrig(pos) != 0);
        }
        EXPECT_TRUE(marked) << "double peak at " << p.RefPos << Dump(job, col);
      }
    }
    const auto [first, length] = spans.at(specimen);
    const int cleanFrom = ColumnOfRefPos(ref, first + 90), cleanTo = ColumnOfRefPos(ref, first + length - 1 - 90);
    ASSERT_GT(cleanTo - cleanFrom, 400);
    for (int c = cleanFrom; c <= cleanTo; ++c) {
      const bool refFlag = ref.getMismatch(c - ref.AsmOffset() + 1) == msMisUnsolved;
      const bool row = contig.CellIsMutant(c + 1);
      if (refFlag || row)
        EXPECT_TRUE(sites.count(c)) << "unexpected flag at column " << c << (row ? " (row)" : "") << Dump(job, c);
    }
  }
}

// Overlapping reads of alternating direction over one region come back as that region: the
// seed's direction is read from the names, so the contig runs along the forward strand.
TEST(AsmDriverTiled, OverlappingReadsRebuildTheRegion) {
  testsupport::TempDir sim;
  std::string why;
  if (!Simulate({"--tiled", "12", "--ref-length", "2500", "--seed", "5"}, sim.str(), why)) GTEST_SKIP() << why;
  std::ifstream in(sim.str() + "genotypes.fasta");
  std::string header, genotype;
  std::getline(in, header);
  std::getline(in, genotype);
  ASSERT_EQ(genotype.size(), 2500u);

  testsupport::TempDir out;
  TAsmJob job;
  SetUpJob(job, out.str(), alAssembly);
  job.DirectionChrPos = 10;  // T001_001_F
  TTSL files;
  for (int k = 1; k <= 12; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "T001_%03d_%c.scf", k, k % 2 ? 'F' : 'R');
    files.Add(sim.str() + name);
  }
  job.LoadSamples(files);
  ASSERT_TRUE(job.StartAssembly()) << job.Log.Text();
  EXPECT_EQ(job.InputLines(), 12);
  EXPECT_TRUE(job.Log.Text().find(" All samples assembled.") != std::string::npos);
  TBrikObjEx& contig = *job.Contig();
  EXPECT_EQ(contig.ContigCount(), 1);

  // The contig without its gaps lies inside the region, letter for letter but for the
  // heterozygous sites and a few columns the reads leave in doubt.
  std::string text;
  for (char c : contig.ContigBases())
    if (c != '-') text += Up(c);
  ASSERT_GT(text.size(), 2200u);
  size_t best = 0, bestAt = 0;
  for (size_t at = 0; at + text.size() <= genotype.size() + 40; ++at) {
    size_t same = 0;
    for (size_t i = 0; i < text.size() && at + i < genotype.size(); ++i) same += text[i] == genotype[at + i];
    if (same > best) best = same, bestAt = at;
  }
  EXPECT_GT(best, text.size() - 10) << "at " << bestAt;
}

INSTANTIATE_TEST_SUITE_P(HetCallsAndQualities, AsmDriverSimulated,
                         ::testing::Values(RSimCase{"iupac", false}, RSimCase{"iupac", true}, RSimCase{"base", false},
                                           RSimCase{"base", true}));

}  // namespace
