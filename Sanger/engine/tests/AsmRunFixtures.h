#pragma once
// Assembly runs for the driver and integration tests: reads written as FASTA files into a
// scratch folder and loaded as the job runner loads them, with the job's events and boxes
// captured.
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "AsmJobEx.h"
#include "TestData.h"
#include "cIO.h"

namespace asmfix {

// Len random letters; the same Seed gives the same text.
inline std::string RandomBases(unsigned Seed, size_t Len) {
  std::mt19937 rng(Seed);
  std::string s(Len, 'A');
  for (char& c : s) c = "ACGT"[rng() % 4];
  return s;
}

struct TJobRun {
  testsupport::TempDir Dir;
  TAsmJob Job;
  std::vector<std::string> Shown;  // boxes the job asked for
  int Done = -1, Aborts = 0, FailBeeps = 0;
  std::vector<std::string> Progress;

  TJobRun() {
    Job.ProjName = Dir.str() + "Run.CorvoProj";
    Job.ContigPrefix = "Contig_";
    Job.ContigExt = ".fasta";
    Job.InvalidFileOp = opNothing;
    Job.SetOnAsmblDone([this](TAsmJobAbst*, bool Success) { Done = Success; });
    Job.SetOnAbort([this](TAsmJobAbst*) { ++Aborts; });
    Job.Hooks.FailBeep = [this] { ++FailBeeps; };
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& Text) { Shown.push_back(Text); }, nullptr});
  }
  ~TJobRun() { vantor::SetUserNotifier({}); }
  TJobRun(const TJobRun&) = delete;
  TJobRun& operator=(const TJobRun&) = delete;

  std::string Write(const std::string& Name, const std::string& Bases) {
    const std::string file = Dir.str() + Name + ".fasta";
    testsupport::WriteAll(file, ">" + Name + "\n" + Bases + "\n");
    return file;
  }
  // Writes the reads and loads them.
  void Load(const std::vector<std::pair<std::string, std::string>>& Reads) {
    TTSL files;
    for (const auto& [name, bases] : Reads) files.Add(Write(name, bases));
    Job.LoadSamples(files);
  }
  bool LogHas(const std::string& Text) const {
    for (int i = 0; i < Job.Log.Count(); ++i)
      if (Job.Log.GetLineContent(i) == Text) return true;
    return false;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (int l = 0; l < Job.InputLines(); ++l) out.push_back(Job.getBrk(l)->ScreenName());
    return out;
  }
};

}  // namespace asmfix
