#pragma once
// A text file of one or more sequence records, each a comment line holding '>' followed by lines
// of bases (SEQ and TXT files give one record). Reads, writes, and splits into one FASTA file a
// record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ReadFasta.h"
#include "VantorLog.h"

class TMultiFasta {
public:
  TMultiFasta();
  ~TMultiFasta();
  TMultiFasta(const TMultiFasta&) = delete;
  TMultiFasta& operator=(const TMultiFasta&) = delete;

  // Forgets the file name, frees every record, clears the log.
  void Clear();
  void FreeAllObjects();
  void SetCapacity(int Total);

  void Add(std::unique_ptr<TFastaObj> Fasta);
  TFastaObj* Add(const std::string& FullFileName, const std::string& Bases, const std::string& Comments);

  // True when at least one record was kept. Records of a file with several '>' lines are named
  // "[i] name" (i 0-based, zero-padded) and marked IsPart.
  bool LoadFromFile(const std::string& FullFileName, bool CleanSeq);
  bool SaveToFile(const std::string& FullFileName);
  // Writes GetAllSequences to FileName; false when the file was not written.
  bool Save();
  std::string GetAllSequences() const;
  // One FASTA file a record in OutputFolder, named by the Name_ switches; stops at the first
  // record that cannot be written.
  bool Split2Fasta();
  void UseNameAsComment();

  int Count() const { return static_cast<int>(List.size()); }
  TFastaObj* getFasta(int Index) const;

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }

  std::vector<std::unique_ptr<TFastaObj>> List;
  TRamLog Log;
  int32_t RowLength = 70;
  std::string CleanedVectors;
  std::string Name_CustomName;
  bool Name_UseIncrement = false;
  bool Name_UseOrigName = true;
  bool Name_UseComments = false;
  std::string OutputFolder;  // ends with '/'
  bool AllowProtein = false;
  bool ExtraSeparator = false;
  bool NoComments = false;

private:
  std::string FFileName;
};
