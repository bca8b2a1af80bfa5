// Sequence text files: a 200,000-record multi-FASTA file and a 5 MB GenBank file, loaded and
// saved. Throughput is input (or output) bytes per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "ReadFastaM.h"
#include "ReadGBK.h"
#include "TestData.h"

namespace {

// gen() % 4 picks one of four letters, and Lower shifts the index by 4 into the lowercase half of
// the table.
std::string RandomDna(std::mt19937& gen, size_t n, bool Lower) {
  static const char kBases[] = "ACGTacgt";
  std::string s(n, 'A');
  for (char& c : s) c = kBases[gen() % 4 + (Lower ? 4 : 0)];
  return s;
}

// Records of 250 to 450 bases in lines of 70.
std::string MultiFastaFile(const testsupport::TempDir& Dir, int Records) {
  // The file is named by record count and reused if it already exists, so each count is generated
  // once per scratch folder.
  const std::string path = (Dir / ("reads" + std::to_string(Records) + ".fasta")).string();
  if (std::filesystem::exists(path)) return path;
  // A fixed seed gives the same records on every run.
  std::mt19937 gen(7);
  std::string text;
  for (int r = 0; r < Records; ++r) {
    text += ">read_" + std::to_string(r) + " sample " + std::to_string(r % 96) + "\n";
    // Lengths run from 250 to 449; a 300-base record is written as four lines of 70 and one of 20.
    const std::string seq = RandomDna(gen, 250 + gen() % 200, false);
    for (size_t i = 0; i < seq.size(); i += 70) text += seq.substr(i, 70) + "\n";
  }
  testsupport::WriteAll(path, text);
  return path;
}

std::string GbkRecord(std::mt19937& gen, int Index, size_t Bases) {
  // Qualifier indent of 21 spaces, matching the column where feature locations start.
  const std::string q(21, ' ');
  std::string r = "LOCUS       SYN" + std::to_string(Index) + "  " + std::to_string(Bases) +
                  " bp    DNA     linear   BCT 01-JAN-2000\n"
                  "DEFINITION  Synthetic record " + std::to_string(Index) + ", complete sequence.\n"
                  "ACCESSION   SYN" + std::to_string(Index) + "\nVERSION     SYN" + std::to_string(Index) +
                  ".1  GI:" + std::to_string(1000 + Index) + "\n"
                  "SOURCE      Escherichia coli\n  ORGANISM  Escherichia coli\n"
                  "            Bacteria; Proteobacteria; Gammaproteobacteria; Enterobacterales;\n"
                  "            Enterobacteriaceae; Escherichia.\n"
                  "FEATURES             Location/Qualifiers\n     source          1.." + std::to_string(Bases) + "\n" +
                  q + "/organism=\"Escherichia coli\"\n" + q + "/strain=\"K-12\"\n";
  // Forty CDS features at 1..90, 101..190 and so on up to 3901..3990, each with a product
  // qualifier split over two lines.
  for (int g = 0; g < 40; ++g)
    r += "     CDS             " + std::to_string(g * 100 + 1) + ".." + std::to_string(g * 100 + 90) + "\n" + q +
         "/gene=\"gen" + std::to_string(g) + "\"\n" + q + "/product=\"hypothetical\n" + q + "protein\"\n";
  r += "ORIGIN      \n";
  const std::string seq = RandomDna(gen, Bases, true);
  for (size_t i = 0; i < seq.size(); i += 60) {
    std::string line = std::to_string(i + 1);
    // Right-aligns the position in nine columns, then appends up to six groups of ten bases; the
    // line for i = 60 starts with seven spaces and 61.
    line = std::string(9 - line.size(), ' ') + line;
    for (size_t k = i; k < std::min(seq.size(), i + 60); k += 10) line += " " + seq.substr(k, 10);
    r += line + "\n";
  }
  return r + "//\n";
}

// About 5 MB: 50 records of 80,000 bases.
const std::string& GbkFile(const testsupport::TempDir& Dir) {
  // Cached across calls: once set, the same path is returned whatever Dir is passed.
  static std::string path;
  if (!path.empty()) return path;
  std::mt19937 gen(11);
  std::string text;
  // 50 records × 80,000 bases is 4,000,000 bases. At 60 bases per line of 76 characters, that is
  // about 5 MB.
  for (int i = 0; i < 50; ++i) text += GbkRecord(gen, i, 80000);
  path = (Dir / "synthetic.gb").string();
  testsupport::WriteAll(path, text);
  return path;
}

testsupport::TempDir& Scratch() {
  // One temporary folder shared by every benchmark in the file for the program's run.
  static testsupport::TempDir dir;
  return dir;
}

// Reads the whole file to measure it; it is used only outside the timed loops.
int64_t FileBytes(const std::string& Path) { return static_cast<int64_t>(testsupport::ReadAll(Path).size()); }

// 200,000 records (about 75 MB); also 20,000, where the allocator can reuse the memory of the
// previous round, so fresh-page costs of the machine weigh less.
void BM_MultiFastaLoad(benchmark::State& state) {
  // range(0) is the record count, 200,000 or 20,000.
  const std::string path = MultiFastaFile(Scratch(), static_cast<int>(state.range(0)));
  for (auto _ : state) {
    TMultiFasta m;
    if (!m.LoadFromFile(path, true)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(m.Count());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}
BENCHMARK(BM_MultiFastaLoad)->Arg(200000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_MultiFastaSave(benchmark::State& state) {
  TMultiFasta m;
  // Loaded once before timing; each round writes the same output file.
  m.LoadFromFile(MultiFastaFile(Scratch(), 200000), true);
  const std::string out = (Scratch() / "saved.fasta").string();
  for (auto _ : state)
    if (!m.SaveToFile(out)) state.SkipWithError("save failed");
  // The byte count comes from the file written by the last round.
  state.SetBytesProcessed(state.iterations() * FileBytes(out));
}
BENCHMARK(BM_MultiFastaSave)->Unit(benchmark::kMillisecond);

void BM_GbkLoad(benchmark::State& state) {
  const std::string& path = GbkFile(Scratch());
  for (auto _ : state) {
    TMultiGbk m;
    if (!m.LoadFromFile(path)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(m.Count());
  }
  state.SetBytesProcessed(state.iterations() * FileBytes(path));
}
BENCHMARK(BM_GbkLoad)->Unit(benchmark::kMillisecond);

// Every record written as its own FASTA file.
void BM_GbkSaveAsFasta(benchmark::State& state) {
  TMultiGbk m;
  m.LoadFromFile(GbkFile(Scratch()));
  const std::string folder = Scratch().str() + "gbk_out/";
  int64_t bytes = 0;
  for (auto _ : state) {
    // Reset each round so that bytes holds one round's total. It counts the records' bases, not
    // the bytes of the FASTA files.
    bytes = 0;
    for (int i = 0; i < m.Count(); ++i) {
      const std::string out = folder + std::to_string(i) + ".fasta";
      // Each record goes to a file named by its index, overwritten every round.
      if (!m.getBank(i)->SaveAsFasta(out)) state.SkipWithError("save failed");
      bytes += m.getBank(i)->NoOfBases();
    }
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_GbkSaveAsFasta)->Unit(benchmark::kMillisecond);

}  // namespace
