#pragma once
// The assembly job that windows create: it turns its loaded lines into a contig (the driver)
// and keeps the contig in step with the samples afterwards (re-consensus after edits, removal
// of a sample, integration of a new one).
//
// A run: neighbours by a shared word and an overlap alignment -> lines without neighbours and
// lines of a second group leave -> a pre-contig grown from the best-connected sample -> every
// line placed into it -> offsets from 0, lines sorted -> vectors, double peaks, default quality
// values, gaps moved to the ends of homopolymer runs -> the contig line, column by column.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AsmConsensor.h"
#include "AsmJobDisk.h"

class TPrecObj;
class TWordSet;

using TAsmAbort = std::function<void(TAsmJobAbst* Sender)>;

class TAsmJob : public TAsmJobPersist {
public:
  TAsmJob();
  ~TAsmJob() override;

  // ---- the driver
  // True when a contig line exists at the end. With ForcePrecontig and no reference, line 0 is
  // the seed. Escape held during the neighbour search or the placement aborts the run.
  bool StartAssembly(bool ForcePrecontig = false);
  // The word-seeded overlap test of two samples; on success they become mutual neighbours.
  bool CheckNeighbours(TBrikObj& A, TBrikObj& B, const REngAsm& AsmParams, const REngScor& Scores);
  // Marks the seed and everything reachable from it through the neighbour lists with class 'A'.
  void MarkContigClass(TBrikObj& Seed);
  void ReportUnassembled();
  void SetDefaultQVs();
  void FixHomopolymerGaps();
  void MoveGapsToRunEnd(int FirstCol, int LastCol);
  bool ColumnLoad(int Col);
  bool ColumnOneKind(int Col);
  void BuildContig();

  // ---- re-consensus after edits
  void ConsensColumn(int Col);
  void ConsensFrom(int FromCol, int ToCol);
  void ConsensFrom(int FromCol) { ConsensFrom(FromCol, CellCount() - 1); }
  void ConsensPostEdit(int Col);
  void DeleteBases(int Col1, int Col2, int Line, bool IsSingleViewer);
  void RemoveSample(TBrikObjEx* Sample);
  // Re-assembles after LoadSample added a sample to an assembled job. When that fails the job
  // is put back as it was before the sample came (lines, contig, offsets, gaps, edits) and the
  // new sample is dropped, so nothing the user did is lost.
  bool IntegrateNewSample();
  void RestoreEdits(int FromCol);
  void FlagReferenceMismatches(int FromCol, int ToCol);
  void FlagReferenceMismatch(int Col);
  bool TrimEmptyContigEnd();
  void NormalizeOffsets();

  const TAsmAbort& OnAbort() const { return FAbort; }
  void SetOnAbort(TAsmAbort Value) { FAbort = std::move(Value); }
  const TAfterAssemble& OnAfterConsens() const { return FAfterConsens; }
  void SetOnAfterConsens(TAfterAssemble Value) { FAfterConsens = std::move(Value); }

  std::unique_ptr<TConsensor> Consensor;

protected:
  // Depth first over the neighbour graph, consuming the links; needs a run's pre-contig.
  void GrowPrecontig(TBrikObj& Sample);

private:
  struct RLineRecord;
  bool RunAssembly(bool ForcePrecontig);
  bool UserAborted();
  // Moves what the consensus caller noted about doubtful columns into the job's log.
  void TakeConsensorNotes();
  // Takes a line out of the job; freed at once, or kept aside while an integration may still
  // have to put the job back.
  void DropLine(TBrikObjEx* Sample);
  void RestoreJob(std::vector<RLineRecord>& Records, std::vector<std::unique_ptr<TBrikObjEx>>& KeptAside);

  TAsmAbort FAbort;
  TAfterAssemble FAfterConsens;
  TPrecObj* FPrecontig = nullptr;  // the running assembly's, else none
  TBrikObj* FSeed = nullptr;
  std::unique_ptr<TWordSet> FPrecontigWords;  // the words of the pre-contig, rebuilt after a merge
  bool FPrecontigWordsStale = true;
  std::vector<std::unique_ptr<TBrikObjEx>>* FKeptAside = nullptr;
  // What ColumnLoad counted: the number of base kinds (A, C, G, T, other; gaps not counted) and
  // the last of them in that order, as the consensus caller's GlobalBase names it.
  int FLoadedKinds = 0;
  char FLoadedKind = '?';
};
