#pragma once
// Root of every sample: a named sequence with its FASTA comment, bases, the vectors found at its
// ends, free-text metadata and its own log.
#include <cstdint>
#include <string>

#include "VantorDNA.h"
#include "VantorLog.h"

class TVectorDetector;

struct RDetectedVector {
  int32_t Starts = -1;  // first base covered (1-based); -1 when none was found
  int32_t Ends = -1;    // last base covered; -1 when none
  std::string Name;     // UTF-8
  std::string Value;    // the vector's sequence
};

struct RVectorData {
  TVectorDetector* Detector = nullptr;  // not owned; may be empty
  RDetectedVector Left;
  RDetectedVector Right;
};

class TBasicSample {
public:
  TBasicSample();
  virtual ~TBasicSample();
  TBasicSample(const TBasicSample&) = delete;
  TBasicSample& operator=(const TBasicSample&) = delete;

  // Virtual operations, in this order through the whole chain.
  virtual int GetNoOfBases() const;
  virtual void SetNoOfBases(int Value);
  virtual void GenerateComment();
  virtual void Clear();
  virtual void VectorsClearColor();
  virtual void DetectVectors();
  // 1-based position of SearchStr in the bases at or after Offset; 0 when absent. Exact.
  virtual int Search(const std::string& SearchStr, int Offset);

  int NoOfBases() const { return GetNoOfBases(); }

  // The bases; the chromatogram classes rebuild them from their cells first.
  virtual const std::string& Bases() { return FBases; }

  // Like Search, but an upper-case IUPAC ambiguity letter of Pattern stands for each base it
  // expands to. Used for degenerate vectors too large to expand into plain variants.
  int SearchIupac(const std::string& Pattern, int Offset);

  const std::string& Comment() const { return FComment; }
  void SetComment(const std::string& Value);  // stores NormalizeComment of the text
  TBioFileType ParentObject() const { return FParentObj; }
  void SetParentObject(TBioFileType Value) { FParentObj = Value; }
  const std::string& FileNameParent() const { return FFileName; }
  void SetFileNameParent(const std::string& Value);  // also sets ParentObject by extension

  std::string ScreenName() const;  // file name without folder and extension
  std::string ShortName() const;   // file name with extension, without folder
  bool CommentIsEmpty() const;
  std::string DetectedVectors() const;

  const std::string& ReservedText() const { return FReserved; }

  RVectorData Vectors;
  std::string MetaData;  // kept by Clear
  bool IsPart = false;   // one record of a multi-record file
  TRamLog Log;

protected:
  // The text Search and SearchIupac look in.
  virtual std::string SearchedText() { return Bases(); }

  TBioFileType FParentObj = bfNone;
  std::string FComment;
  std::string FFileName;
  std::string FBases;
  std::string FReserved;  // always empty; has a place in the sample container

private:
  void ResetBasic();
};

// 1-based position of Pattern in Text at or after Offset, 0 when absent or Pattern is empty.
// With Iupac, an upper-case ambiguity letter of Pattern (M R W S Y K V H D B N X) matches each
// upper-case base it expands to; with IgnoreCase, letters are compared after folding a..z.
int FindPattern(const std::string& Text, const std::string& Pattern, int Offset, bool Iupac,
                bool IgnoreCase);
