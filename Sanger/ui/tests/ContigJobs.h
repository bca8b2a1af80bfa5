#pragma once
// Real contigs for the grid and map tests: one specimen's forward and reverse COI reads from
// the shared test data, assembled as the job runner does it, with outputs in a scratch folder.
#include <memory>
#include <string>

#include <QApplication>

#include "AsmJobEx.h"
#include "ChromaSupport.h"
#include "ContigGrid.h"
#include "TestData.h"
#include "cIO.h"

namespace contigjobs {

inline std::string ReadFile(const std::string& Specimen, const char* Side) {
  return testsupport::TestDataFile("abif/contigs/Achl_" + Specimen + Side + ".ab1");
}

// The pair assembled into a job; nullptr (reason in Why) when it could not be. Outputs would go
// to OutFolder.
inline std::unique_ptr<TAsmJob> AssemblePair(const std::string& Specimen, const std::string& OutFolder,
                                             std::string& Why) {
  const std::string f = ReadFile(Specimen, "_1_F"), r = ReadFile(Specimen, "_2_R");
  if (f.empty() || r.empty()) {
    Why = "shared test data absent: abif/contigs/Achl_" + Specimen;
    return nullptr;
  }
  auto job = std::make_unique<TAsmJob>();
  job->ProjName = OutFolder + "Job.CorvoProj";
  job->ContigPrefix = "Contig_";
  job->ContigExt = ".fasta";
  job->InvalidFileOp = opNothing;
  TTSL files;
  files.Add(f);
  files.Add(r);
  job->LoadSamples(files);
  if (!job->StartAssembly() || !job->ContigExists()) {
    Why = "assembly failed: " + job->Log.Text();
    return nullptr;
  }
  return job;
}


// Binds a job to a grid the way the contig window does: rows filled, ruler placed, the first
// click simulated; with a stack, a viewer per input line linked to the grid.
inline TAsmJob* BindToGrid(TContigGrid& Grid, TChromaSupport* Stack, std::unique_ptr<TAsmJob> AsmJob) {
  TAsmJob* job = AsmJob.get();
  Grid.SetAsmJob(std::move(AsmJob));
  if (Stack) {
    for (int l = 0; l < job->InputLines(); ++l) Stack->CreateNewViewer(job->getBrk(l));
    Stack->show();
    Grid.SetChromaSupport(Stack);
  }
  Grid.ResetGrid();
  Grid.SetRowCount(job->InputLines() + 2);
  for (int l = 0; l < job->InputLines(); ++l) Grid.AssignBrk(job->getBrk(l), l);
  Grid.AssignBrk(job->Contig(), Grid.RowCount() - 1);
  Grid.PutRulerLine();
  Grid.SimulateClick();
  Grid.AdjustHeight();
  return job;
}

}  // namespace contigjobs
