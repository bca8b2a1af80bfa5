// Small hand-made ABIF and SCF files: seeds for fuzz_abif and fuzz_scf.
#include "ChromaFixtures.h"
#include "Seeds.h"

using namespace fixtures;

namespace seeds {

// Writes four ABIF files into a and three SCF files into s.
void WriteChromaSeeds(const std::string& a, const std::string& s) {
  const auto W = Put;
  W(a + "/s1.ab1",
    SimpleAbif("ACGTACGTAC", {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}, {10, 20, 30, 40, 50, 60, 10, 20, 30, 40}, 100));
  // Gives an empty second list and a repeated peak position.
  W(a + "/s2.ab1", SimpleAbif("ACGT", {5, 5, 5, 9}, {}, 60));
  W(a + "/s3.ab1", SimpleAbif("ACGTA", {100, 90, 95, 120, 130}, {1, 2, 3, 4, 5}, 200));
  W(a + "/s4.ab1", SimpleAbif("TTGA", {1, 2, 3, 4}, {7, 7, 7, 7}, 8));
  ScfSpec sp;
  sp.Letters = "ACGTN";
  sp.Peaks = {1, 3, 5, 7, 9};
  sp.StoredA = {10, -3, 0, 5, 100};
  W(s + "/s1.scf", BuildScf(sp));
  // sp is reused, so each later SCF keeps the fields not set again. s2 has SampleSize 1 and three
  // stored values against five peaks. s3 has lower-case, gap and unknown letters and repeated
  // peaks.
  sp.SampleSize = 1;
  sp.StoredA = {200, 61, 241};
  W(s + "/s2.scf", BuildScf(sp));
  sp.SampleSize = 2;
  sp.Peaks = {0, 0, 5, 7, 7};
  sp.Letters = "Au-gX";
  W(s + "/s3.scf", BuildScf(sp));
}

}  // namespace seeds
