#pragma once
// Biopython's SeqIO as an independent reader of FASTA and GenBank files. Tests skip with the
// reason when it is missing.
#include <fstream>
#include <string>
#include <vector>

#include "TestData.h"

namespace peer {

struct RRecord {
  std::string Id;
  std::string Description;
  std::string Seq;  // upper-cased
  std::string Organism;  // GenBank: /organism of the first source feature
};

inline const char* kSeqIOScript = R"PY(
import sys
try:
    from Bio import SeqIO
except ImportError:
    sys.exit(3)
fmt, path, out = sys.argv[1:4]
with open(out, "w", encoding="utf-8") as o:
    for r in SeqIO.parse(path, fmt):
        org = ""
        for f in r.features:
            if f.type == "source":
                org = f.qualifiers.get("organism", [""])[0]
                break
        clean = lambda s: "".join(c for c in s if c >= " " and c != "\t")
        o.write("%s\t%s\t%s\t%s\n" % (clean(r.id), clean(r.description), str(r.seq).upper(), clean(org)))
)PY";

// The records Biopython reads from Path in Format ("fasta", "genbank"); Why says why not.
inline std::vector<RRecord> ReadWithBiopython(const std::string& Format, const std::string& Path, std::string& Why) {
  testsupport::TempDir dir;
  const std::string out = (dir / "records.tsv").string();
  const testsupport::TPeerRun run = testsupport::RunPythonPeer(kSeqIOScript, {Format, Path, out}, Why);
  if (run == testsupport::TPeerRun::rpMissing) return {};
  EXPECT_EQ(run, testsupport::TPeerRun::rpOk) << "Biopython could not read " << Path;
  Why.clear();
  std::vector<RRecord> recs;
  std::ifstream f(out);
  for (std::string line; std::getline(f, line);) {
    RRecord r;
    size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    r.Id = line.substr(0, a);
    r.Description = line.substr(a + 1, b - a - 1);
    r.Seq = line.substr(b + 1, c - b - 1);
    r.Organism = line.substr(c + 1);
    recs.push_back(r);
  }
  return recs;
}

}  // namespace peer

#define REQUIRE_PEER(var, format, path)                              \
  std::string var##_why;                                             \
  const auto var = ::peer::ReadWithBiopython(format, path, var##_why); \
  if (!var##_why.empty()) GTEST_SKIP() << var##_why
