#pragma once
// Small hand-made SCF and ABIF files for the cases real files do not show, and a runner for
// the peer programs used as independent oracles.
#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// An SCF 3.00 file with 2-byte samples. Stored* are the values exactly as they go to disk
// (already in second differences); the file is padded with zeros to MinSize bytes.
struct ScfSpec {
  std::string Magic = ".scf";
  std::string Version = "3.00";
  uint32_t SampleSize = 2;
  uint32_t Samples = 20;
  std::vector<int> StoredA;  // missing values are 0
  std::vector<uint32_t> Peaks;
  std::string Letters;
  std::vector<uint8_t> ProbA;
  std::string Comments = "NAME=test\n";
  size_t MinSize = 512;
};
std::string BuildScf(const ScfSpec& Spec);

// One ABIF directory entry; data of four bytes or fewer goes into the offset field.
struct AbifTag {
  std::string Name;
  int32_t Number = 1;
  int16_t ElemType = 2;
  int16_t ElemSize = 1;
  int32_t NrOfElems = 0;
  std::string Data;
  // When set, DataOffset is written as given instead of pointing at Data.
  bool ForceOffset = false;
  int32_t Offset = 0;
};
// The trace order: four letters held in the entry itself.
AbifTag OrderTag(const std::string& Letters);
AbifTag CharTag(const std::string& Name, int32_t Number, const std::string& Letters);
AbifTag ShortTag(const std::string& Name, int32_t Number, const std::vector<int>& Values);
std::string BuildAbif(const std::vector<AbifTag>& Tags, size_t MinSize = 512);

// A complete small read: trace order GATC, four traces of Samples points, both sides with the
// same letters, peaks and quality values (no PCON tags when Qvs is empty).
std::string SimpleAbif(const std::string& Letters, const std::vector<int>& Peaks, const std::vector<int>& Qvs,
                       int Samples = 200);

// Runs a program with an argument vector (no shell); stdout is captured, stdin read from
// StdinFile when given. Returns the exit code, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& Argv, std::string& Stdout, const std::string& StdinFile = {});
// Full path of a program on PATH, "" when absent.
std::string FindProgram(const std::string& Name);

}  // namespace fixtures
