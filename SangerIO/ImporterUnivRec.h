#pragma once
// The one entry through which the suite reads any supported sample file: the reader is picked
// by extension and what it read becomes plain records and/or full samples, as BuildBriks says.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ReadBasicSample.h"
#include "SmplBrkEx.h"
#include "VantorLog.h"

class TMultiFasta;

struct TFastaRec {
  std::string Comment;
  std::string Bases;            // 8-bit
  std::string DetectedVectors;  // names of the vectors cut from the bases
  std::string ParentName;       // full name of the file the record came from
};

enum TBuildType : uint8_t {
  btNone,        // every file gives records
  btOnlyChroma,  // chromatograms give samples, sequence files give records
  btAll,         // every file gives samples
};

// Samples stay the importer's until a caller takes them with TakeBrk (or TakeAllBrks); getBrk
// only lends one. Whatever is not taken is freed with the importer or by Clear/FreeBrk.
class TUniversalImporter {
public:
  TUniversalImporter();
  ~TUniversalImporter();
  TUniversalImporter(const TUniversalImporter&) = delete;
  TUniversalImporter& operator=(const TUniversalImporter&) = delete;

  // Forgets the file name, clears the log, drops the records and frees the samples.
  void Clear();
  // Clear, then AppendSamples.
  int ImportSamples(const std::string& sFileName, bool CleanSeq);
  // 1 imported, 0 dropped (more records than MaximImport), -1 failed.
  int AppendSamples(const std::string& sFileName, bool CleanSeq);

  int Records() const { return static_cast<int>(FRecords.size()); }
  const TFastaRec& GetRecord(int Index) const;
  void RemoveRecord(int Index);

  int Briks() const { return static_cast<int>(FBriks.size()); }
  // Lent, still owned by the importer.
  TBrikObjEx* getBrk(int Index) const;
  // Moves the sample out of the list; the caller owns it and the list closes up.
  std::unique_ptr<TBrikObjEx> TakeBrk(int Index);
  std::vector<std::unique_ptr<TBrikObjEx>> TakeAllBrks();
  void FreeBrk(int Index);
  void FreeAllBrks();

  int Count() const { return Briks() + Records(); }
  bool IsMulti() const { return Count() > 1; }

  // A new sample built from a record; the caller owns it. Null (logged) for a record without bases.
  std::unique_ptr<TBrikObjEx> GetRecordAsBrik(int Index);
  std::string GetAsMultiFasta() const;
  std::unique_ptr<TMultiFasta> GetAsMultiFastaObj();
  void RemoveVectors();
  std::string Properties() const;

  const std::string& FileName() const { return FFileName; }
  bool AddComments() const { return FAddComments; }
  void SetAddComments(bool Value) { FAddComments = Value; }
  bool ExtraSeparator() const { return FExtraSep; }
  void SetExtraSeparator(bool Value) { FExtraSep = Value; }

  RVectorData Vectors;
  TRamLog Log;
  TBuildType BuildBriks = btAll;
  int32_t WrapAfter = 2147483647;
  bool UseNameAsComment = false;
  int32_t MaximImport = 300;
  bool RecomputeQVs = true;
  bool RecallNPeaks = true;
  REngTrim EngTrim{};

private:
  void AddRecord(const std::string& Bases, const std::string& Comment);
  void CheckRecordIndex(int Index) const;
  void CheckBrikIndex(int Index) const;
  int AppendSequenceFile(const std::string& sFileName, bool CleanSeq);
  int AppendChromatogram(const std::string& sFileName);
  int AppendGenBank(const std::string& sFileName);
  // The records of a loaded FASTA or GenBank file: samples with btAll, plain records otherwise.
  void AddLoaded(const std::vector<TBasicSample*>& Recs, bool GenBank);
  bool TooManyRecords(int Found);

  std::string FFileName;
  bool FAddComments = true;
  bool FExtraSep = true;
  std::vector<TFastaRec> FRecords;
  std::vector<std::unique_ptr<TBrikObjEx>> FBriks;
};
