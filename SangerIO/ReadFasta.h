#pragma once
// One plain nucleotide sequence in a text file: FASTA (a comment line holding '>' and the bases)
// or SEQ and TXT (the bare bases), told apart by extension. Also the writer the multi-record
// classes and the tools use for single sequences.
#include <cstdint>
#include <string>

#include "ReadBasicSample.h"

class TFastaObj : public TBasicSample {
public:
  TFastaObj();

  void Clear() override;

  // Reads one record; the reason of a failure is in Log. In a file of several records only the
  // first is read (up to the next '>' line); TMultiFasta reads them all.
  bool LoadFromFile(const std::string& FullFileName);

  // Comment line (comment, one blank, MetaData), CR LF, then the bases wrapped at RowLength.
  // The object's file name becomes sFileName. False when the file was not written.
  bool SaveAsFasta(const std::string& sFileName);
  // The bare bases on one line, no line break.
  bool SaveAsSEQ(const std::string& sFileName);
  bool SaveAsTxt(const std::string& sFileName);
  // SaveAsFasta to the object's own file name.
  bool Save2();
  // Writes to the object's own file name in the kind its extension names.
  bool Save_AutoDetect();

  void RemoveAllGaps();
  // Everything outside the IUPAC DNA letters becomes 'N'; '-' are removed.
  void SetBases(const std::string& Value);

  // bfSEQ or bfTXT after writing bare bases; bfNone otherwise.
  TBioFileType FileFormat() const { return FFileFormat; }

  int32_t RowLength = 70;
  bool AllowProtein = false;  // used while a loaded file is cleaned

private:
  bool WriteBytes(const std::string& FileName, const std::string& Data);
  bool SaveBare(const std::string& sFileName, TBioFileType Kind);

  TBioFileType FFileFormat = bfNone;
};
