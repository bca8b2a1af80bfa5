// fuzz_seeds <folder>: writes the seed corpus of every fuzz target into <folder>/<target>/
// (the target's name without "fuzz_").
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Seeds.h"

namespace seeds {

void Put(const std::string& Path, const std::string& Bytes) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Bytes;
  if (!out.flush()) {
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", Path.c_str());
    std::exit(1);
  }
}

}  // namespace seeds

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The importer's seeds are the other readers' files behind the byte that picks their extension
// (the order of fuzz_import's table).
void WriteImportSeeds(const fs::path& Root) {
  const struct {
    const char* from;
    char pick;
  } kinds[] = {{"fasta", 0}, {"multifasta", 0}, {"abif", 5}, {"scf", 4}, {"genbank", 7}};
  int n = 0;
  for (const auto& k : kinds)
    for (const auto& e : fs::directory_iterator(Root / k.from)) {
      // Records only; samples of chromatograms only, with sequences cleaned; samples of all,
      // with quality values recomputed.
      for (const int extra : {0x00, 0x90, 0x60})
        seeds::Put((Root / "import" / ("s" + std::to_string(n++))).string(),
                   std::string(1, static_cast<char>(k.pick + extra)) + Read(e.path()));
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  for (const char* t : {"abif", "scf", "brkex", "project", "fasta", "multifasta", "genbank", "ini", "csv", "grid",
                        "vectors", "resume", "ftplist", "md5", "import"})
    fs::create_directories(root / t);
  const std::string r = root.string() + "/";
  seeds::WriteChromaSeeds(r + "abif/", r + "scf/");
  seeds::WriteBrkExSeeds(r + "brkex/");
  if (!seeds::WriteProjectSeeds(r + "project/")) return 1;
  seeds::WriteTextSeeds(r);
  seeds::WriteBlastSeeds(r);
  WriteImportSeeds(root);
  return 0;
}
