#pragma once
// Reads with traces of known shape, real chromatograms filled into a sample the way the import
// will fill them, and simulated reads with planted heterozygous sites.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SmplBrkAbstractSNP.h"

namespace fixtures {

// The message of the assertion f fails with, "(no assertion)" when it passes.
std::string AssertionText(const std::function<void()>& f);

// One Gaussian peak in the trace of Letter.
struct RPeak {
  char Letter;
  double Center;
  double Height;
  double Sigma = 2.5;
};

// A read whose base i peaks at Peaks[i-1] on a trace of NoOfSamples samples drawn from Peaks
// (a peak of 0 leaves the base unlinked); Baseline is added to every sample of every trace.
std::unique_ptr<TBrikAbstractSnp> MakeTraceRead(const std::string& Bases, const std::vector<int>& PeakSamples,
                                                int NoOfSamples, const std::vector<RPeak>& Peaks, int Baseline = 0);

// Evenly spaced clean peaks of one height, one per base, first peak at First; Extra peaks are
// drawn too (second peaks, noise).
std::unique_ptr<TBrikAbstractSnp> MakeCleanRead(const std::string& Bases, const std::vector<RPeak>& Extra = {},
                                                int Spacing = 12, double Height = 1000, int First = 10);

// Fills Sample from an ABIF or SCF file as the import does (cells, links, traces, quality
// values). False with the reader's reason in Why.
bool LoadChromatogram(const std::string& FileName, TBrikAbstractSnp& Sample, std::string& Why);

// The steps the import runs after reading: flattened end samples, peak re-assignment, N
// re-calling, quality values, trimming (reads of more than 10 bases).
void RunPostImport(TBrikAbstractSnp& Sample);

// One planted heterozygous site of a simulated read: the 1-based base in the read and its code.
struct RHetSite {
  int Pos;
  char Code;
};
struct RSimRead {
  std::string File;
  std::vector<RHetSite> Hets;
};
// Runs the read simulator into Folder; empty with Why set when python3 or the tool is missing.
std::vector<RSimRead> SimulateReads(const std::string& Folder, int Specimens, int Seed, std::string& Why);

}  // namespace fixtures
