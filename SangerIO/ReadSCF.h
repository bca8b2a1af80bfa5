#pragma once
// SCF chromatogram files, version 3.00 and later: a 128-byte big-endian header, four traces
// stored as second-order differences, the per-base records and a free comments text.
// A plain reader/writer object; the sample import copies a loaded object into a sample.
#include <cstdint>
#include <string>
#include <vector>

#include "VantorLog.h"

// The file header; all numbers are unsigned 32-bit big-endian on disk.
struct RHeaderSCF {
  char MagicNumber[4];
  uint32_t NoOfSamples;
  uint32_t SamplesOffset;
  uint32_t NoOfBases;
  uint32_t ClipLeft;   // kept, not used
  uint32_t ClipRight;  // kept, not used
  uint32_t BasesOffset;
  uint32_t CommentsSize;  // bytes
  uint32_t CommentsOffset;
  char Version[4];  // e.g. "3.00"
  uint32_t SampleSize;  // bytes per trace value, 1 or 2
  uint32_t Code_set;
  uint32_t PrivateSize;
  uint32_t PrivateOffset;
  uint32_t Spare[18];
};
static_assert(sizeof(RHeaderSCF) == 128, "SCF header is 128 bytes on disk");

// One base: its peak index into the traces, the four probabilities and the letter.
struct TBase_v30 {
  uint32_t Ptr2Smpl;
  uint8_t prob_A;
  uint8_t prob_C;
  uint8_t prob_G;
  uint8_t prob_T;
  char Base;
  uint8_t Spare[3];
};
static_assert(sizeof(TBase_v30) == 12, "an SCF base takes 12 bytes on disk");

using TWordTrace = std::vector<uint16_t>;  // index 0 .. NoOfSamples - 1
using TBaseArray = std::vector<TBase_v30>;  // index 1 .. NoOfBases; element 0 unused

class TScfObj {
public:
  TScfObj();
  TScfObj(const TScfObj&) = delete;
  TScfObj& operator=(const TScfObj&) = delete;

  // Header all zero; file name, comments, private data and log emptied.
  void Clear();
  // True when the file was read and holds more than two bases; reasons go to Log.
  bool LoadFromFile(const std::string& FullFileName);
  // The same parse on a file already in memory (used by LoadFromFile and the fuzz target).
  bool LoadFromBytes(std::string Data);
  // Offsets are recomputed; version, clips, code set and spares are written as held. Appends one
  // blank to Comments first. The file goes to a temporary name and is renamed, so a failed write
  // leaves any old file intact. False (reason in Log) when nothing was written.
  bool SaveToFile(const std::string& FullFileName);

  // Letters of bases 1 .. NoOfBases.
  std::string Bases() const;

  uint32_t NoOfBases() const { return H.NoOfBases; }
  void SetNoOfBases(uint32_t Value);
  uint32_t NrOfSamples() const { return H.NoOfSamples; }
  void SetNrOfSamples(uint32_t Value);
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }

  RHeaderSCF H{};
  TWordTrace TraceA, TraceC, TraceG, TraceT;
  TBaseArray BaseArray;
  std::string Comments;     // UTF-8 here, Windows-1252 in the file
  std::string PrivateData;  // bytes as in the file
  TRamLog Log;

private:
  std::string FFileName;
};
