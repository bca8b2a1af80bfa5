#pragma once
// Turns any loaded sequence object (SCF, ABIF, FASTA/SEQ/TXT, GenBank) into a chromatogram
// sample, runs the same clean-up on every result (flattened end samples, peaks re-assigned, N
// re-called, quality values, trimmed ends), and writes a sample out as SCF or plain sequence.
#include <cstdint>
#include <memory>
#include <string>

#include "SmplBrkAbstractSNP.h"

class TScfObj;
class TAbiObj;
class TFastaObj;
class TGbkObj;
class TChromaDisplay;

class TBrikImport : public TBrikAbstractSnp {
public:
  TBrikImport();
  ~TBrikImport() override;

  void Clear() override;

  // --- import ---
  // Reads an SCF or ABIF file into this sample.
  bool ImportChromatogram(const std::string& FileName);
  bool AssignScf(const TScfObj& SCF);
  // EditedField picks the edited calls (tag number 1); the import always passes true.
  bool AssignAbi(const TAbiObj& ABI, bool EditedField);
  bool AssignSecv(TFastaObj& SECV);
  bool AssignGBK(TGbkObj& Gbk);
  // Fills an empty sample from a text of bases; false (logged) when there are none.
  bool BuildFromScratch(const std::string& sBases, const std::string& sFullName, const std::string& sComments,
                        const std::string& sMetaData);

  // A copy of the clean part (no low-quality ends, no vectors) for export, trimmed anew. Needs
  // quality values. Null, with the reason in the log, when nothing is left to copy.
  std::unique_ptr<TBrikImport> CloneAndTrim();

  // --- export ---
  // Every export except ExportBack refuses to write onto the file the sample was read from;
  // ExportBack exists to do exactly that (through a temporary file and a rename).
  bool ExportBack(bool Clean, int& BasesLeft);
  // SCF or FASTA/SEQ/TXT by the name's extension; false for any other extension.
  bool ExportAs(const std::string& FileName, bool Clean, int& BasesLeft);
  // Beside the source, with the extension ".FASTA".
  bool ExportAsFASTA(bool Clean, int& BasesLeft);
  bool ExportAsSecv(const std::string& NewName, bool Clean, int& BasesLeft);
  bool ExportToSCF(const std::string& FileName, bool Clean);
  // Beside the source, with the extension ".scf"; the name written, "" when nothing was.
  std::string ExportToSCF(bool Clean);
  std::string ExportToSCF(const char*) = delete;  // a bare name must not pick the overload above
  // Plain-sequence copy of the bases (cleaned or all), gaps removed.
  std::unique_ptr<TFastaObj> MakeSecv(const std::string& FileName, bool Clean);
  std::unique_ptr<TFastaObj> MakeSecv(bool Clean);

  // --- reports ---
  std::string Properties();
  std::string PropertiesWithName();
  std::string ShowEstimatedQuality() const;
  std::string ShowBases() const;
  std::string ShowGoodBases() const;
  std::string ShowBasesAfterTrim() const;
  std::string ShowQVExist() const;
  // Sample-by-sample dump of the links between chromatogram and cells, as 8-bit text.
  bool DebugToTxt(const std::string& Path);

  const std::string& ParentVersion() const { return FParentVer; }
  bool RecomputeQVs() const { return FUseIntQvAlgo; }
  void SetRecomputeQVs(bool Value) { FUseIntQvAlgo = Value; }
  bool RecallNPeaks() const { return FRecallNPeaks; }
  void SetRecallNPeaks(bool Value) { FRecallNPeaks = Value; }

  int32_t OrigLength = 0;                   // bases right after the import
  TChromaDisplay* ChromaDisplay = nullptr;  // the viewer showing this sample; not owned

protected:
  // Run at the end of every assign and of BuildFromScratch.
  void PostImport();
  // True (and the reason logged) when Target is the file this sample was read from.
  bool RefuseSourceOverwrite(const std::string& Target);

private:
  void ResetImport();
  // A FASTA/SEQ/TXT or GenBank record: bases only, no chromatogram.
  bool AssignPlain(TBasicSample& Source, const char* Failure);
  bool WriteScf(const std::string& FileName, bool Clean);
  bool WriteSecv(const std::string& NewName, bool Clean, int& BasesLeft);
  // The source's name with extension Ext; the source itself when only the letter case differs.
  std::string SiblingName(const std::string& Ext) const;

  std::string FParentVer;
  bool FUseIntQvAlgo = true;
  bool FRecallNPeaks = true;
};

// Grade text of an average quality value (" (poor)", ...).
std::string QualityGrade(int AverageQV);
