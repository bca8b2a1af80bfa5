#pragma once
// Projects of the demo reads shipped in the program's system folder: the specimen pair
// assembled alone, or against the shipped reference in one of the mutation-detection modes.
// Used by the window tests and by the small maker of project files the X server checks run.
#include <filesystem>
#include <memory>
#include <string>

#include "AsmJobEx.h"
#include "VantorStringList.h"

namespace demoproject {

// Folder name and caption of each mode, as the checks name them.
inline const char* ModeName(TAlignmentMode Mode) {
  switch (Mode) {
    case alAssembly: return "assembly";
    case alMutSame1: return "mutsame1";
    case alMutSame2: return "mutsame2";
    case alMutHaplo3: return "muthaplo3";
    case alMutDiff4: return "mutdiff4";
    case alMutDiff5: return "mutdiff5";
  }
  return "mode";
}

// The demo pair copied into OutDir (ends with '/') and assembled in Mode; a mutation mode takes
// the shipped reference as line 0. nullptr, with Why, when the reads are missing or no contig
// came out.
inline std::unique_ptr<TAsmJob> Assemble(const std::string& SamplesDir, const std::string& OutDir,
                                         TAlignmentMode Mode, std::string& Why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(OutDir, ec);
  const char* const names[] = {"Reference.fasta", "Sample1_F.scf", "Sample1_R.scf"};
  for (const char* n : names) {
    if (!fs::exists(SamplesDir + n)) {
      Why = "demo sample missing: " + SamplesDir + n;
      return nullptr;
    }
    fs::copy_file(SamplesDir + n, OutDir + n, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      Why = "cannot copy " + std::string(n) + ": " + ec.message();
      return nullptr;
    }
  }
  auto job = std::make_unique<TAsmJob>();
  job->ProjName = OutDir + ModeName(Mode) + ".CorvoProj";
  job->ContigPrefix = "Contig - ";
  job->ContigExt = ".fasta";
  job->InvalidFileOp = opNothing;
  job->AlignmentMode = Mode;
  if (Mode != alAssembly) job->LoadReference(OutDir + names[0]);
  TTSL reads;
  reads.Add(OutDir + names[1]);
  reads.Add(OutDir + names[2]);
  job->LoadSamples(reads);
  if (!job->StartAssembly() || !job->ContigExists()) {
    Why = "assembly failed: " + job->Log.Text();
    return nullptr;
  }
  return job;
}

}  // namespace demoproject
