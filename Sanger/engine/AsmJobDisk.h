#pragma once
// The project file (".CorvoProj"): a whole assembled job on disk: the settings, the manual
// edits of the contig, the lists of invalid and unassembled files, the contig naming, the
// reference name, the job's log, then every line (reference, samples, contig) as a sample
// container record. Version "4.00.01" is written; "4.00.01" and the older "3.00.21" are read.
//
// Reading checks every size, counter and enumeration byte against the fixed layouts before the
// job takes anything from it; a damaged file ends in the job's log and a false result.
#include <cstdint>
#include <string>

#include "AsmJobAbstract.h"

class TVantorMemStream;

namespace projfile {
constexpr const char* Magic = "CorvoProjectFile";
constexpr const char* Version = "4.00.01";
constexpr const char* Version321 = "3.00.21";
constexpr int HeaderSize = 2224;    // version 4: everything before the edit matrix
constexpr int HeaderSizeV3 = 2245;  // version 3: everything before the edit matrix
constexpr int SettingsV3 = 1066;    // offset of version 3's settings record
constexpr int MinLineRecord = 101;  // a line record is larger than 100 bytes
}  // namespace projfile

class TAsmJobPersist : public TAsmJobAbst {
public:
  TAsmJobPersist();

  // Also forgets how many samples were saved.
  void Reset() override;

  // Writes version 4.00.01 through a temporary file renamed into place. False (and the reason
  // in the log) when the target cannot be written, or when the reader would refuse what the
  // job holds (nothing is written then); an empty name is a programming error.
  bool SaveToFile(const std::string& FileName);
  bool Save() { return SaveToFile(ProjName); }

  // Resets the job and reads a project of either version; problems go to the log.
  bool LoadFromFile(const std::string& FileName);
  // The same for a file already in memory; FileName names it in messages and becomes ProjName.
  bool LoadFromBytes(std::string Bytes, const std::string& FileName);

  // Some line's sample is the file SampleName. File names on Linux differ by case, so the
  // canonical paths are compared exactly.
  bool CheckDuplicateSample(const std::string& SampleName) const;
  // The contig line (which must exist) is the file SampleName.
  bool CheckSampleIsContig(const std::string& SampleName) const;

  // Why the reader would refuse a project of this job ("" when it would read it).
  std::string Unreadable() const;

  bool AutoSaveProj = false;
  bool AutoSaveContig = false;

protected:
  int FSavedBrks = 0;

private:
  struct RProject;
  bool ReadVersion4(TVantorMemStream& S, const std::string& FileName);
  bool ReadVersion3(TVantorMemStream& S, const std::string& FileName);
  // Checks what both versions share and hands it to the job.
  void TakeProject(RProject& P);
  // Reads the line records that follow; every line is checked before it is appended.
  bool ReadLines(TVantorMemStream& S, int Lines, const std::string& FileName);
  void Corrupted(const std::string& FileName, const std::string& Why);
};
