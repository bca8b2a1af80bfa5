#pragma once
// Samples for the import, assembly-line and container tests: real files read through the whole
// import, small hand-built chromatogram samples, and a field-by-field comparison of two samples.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SmplBrkEx.h"

namespace fixtures {

// Gives tests the whole cell and chromatogram arrays, index 0 included.
struct TOpenBrk : TBrikObjEx {
  using TBrikObjEx::CellsMX;
  using TBrikObjEx::Chroma;
};

// Relative names (under the shared test data) of every ABIF and SCF read that imports.
std::vector<std::string> ChromatogramFiles();

// Full import of a real file; null (test failure recorded) when it does not import.
std::unique_ptr<TOpenBrk> ImportReal(const std::string& FullName);

// Evenly spaced peaks (every 10 samples from sample 6), one per base, the peak 1000 high on its
// own letter over a floor of 20 on the others; cell i gets quality value QVs[i-1] (none: 0).
void FillChroma(TBrikImport& s, const std::string& Bases, const std::vector<int>& QVs = {});

// Every cell (index 0 included), every chromatogram sample and the fields the container keeps.
::testing::AssertionResult SameSample(const TOpenBrk& A, const TOpenBrk& B);

// Bytes of one container record of s.
std::string ContainerBytes(TBrikObjEx& s);

}  // namespace fixtures
