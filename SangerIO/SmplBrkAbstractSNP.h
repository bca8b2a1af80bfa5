#pragma once
// Heterozygous positions of a chromatogram: places in the good region where a second trace
// forms a peak of its own under the called peak, large and overlapping enough to count as a
// second base. Such a base becomes the two-base IUPAC code; its former letter is kept.
#include <cstdint>
#include <string>

#include "SmplBrkAbstractQv.h"

class TBrikAbstractSnp : public TBrikAbstractQV {
public:
  TBrikAbstractSnp();
  ~TBrikAbstractSnp() override;

  void Clear() override;

  // Undoes the previous marks and marks the double peaks of the good region anew; throws
  // std::runtime_error "Sample has no chromatogram: <file>" without a chromatogram.
  void DetectDoublePeaks();
  // "<second peak height>:<first peak height>" of a cell holding an ambiguity code.
  std::string GetPeakHeightRatio(int BasePos);

  REngSNP EngSNP{};
  int32_t TotalMutations = 0;

private:
  // The second letter of base i when its peak hides one, else 0. SmallDome: SmallDomeArea.
  char DoublePeakTest(int i, char Letter, double SmallDome);
};
