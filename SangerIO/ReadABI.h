#pragma once
// ABIF chromatogram files written by capillary sequencers. Walks the file's directory, keeps
// the trace order, base calls, peak locations, quality values and the four raw traces, and
// repairs the peak locations many files carry in a damaged state. Read only.
#include <cstdint>
#include <string>
#include <vector>

#include "VantorLog.h"

// One directory entry (28 bytes on disk, big-endian).
struct REntry {
  std::string Name;  // the four tag characters
  int32_t Number = 0;
  int16_t ElemType = 0;
  int16_t ElemSize = 0;
  int32_t NrOfElems = 0;
  int32_t DataSize = 0;
  int32_t DataOffset = 0;  // the data itself when it fits in four bytes
  int32_t DataHandle = 0;
};

struct TAbiHeader {
  std::string MagicNumber;
  uint16_t Version = 0;
  uint32_t NrOfSamples = 0;
  int64_t PtrsMXOffset = 0;   // side 1 peak locations
  int64_t PtrsMXOffset2 = 0;  // side 2 peak locations
  REntry MainEntry;           // the entry that describes the directory
};

struct TAbiTrace {
  char Name = '\0';  // base letter from the trace order
  uint32_t NumberOf = 0;
  int64_t Offset = 0;
  std::vector<uint16_t> Points;  // index 0 .. NumberOf - 1
};

struct TQualityInfo {
  uint32_t NrOfQV = 0;
  int64_t Offset = 0;
  std::vector<uint16_t> QvMX;  // index 1 .. NrOfQV; element 0 unused
};

struct TSide {
  uint32_t NrOfBases = 0;
  uint32_t NrOfPtrs = 0;
  int64_t BaseArrayOfset = 0;
  std::vector<uint16_t> Ptr2Smpl;  // index 1 .. NrOfPtrs; element 0 unused
  std::string BaseArray;           // letters; letter i at BaseArray[i - 1]
  TQualityInfo QVData;
};

class TAbiObj {
public:
  TAbiObj();
  TAbiObj(const TAbiObj&) = delete;
  TAbiObj& operator=(const TAbiObj&) = delete;

  void Clear();
  // True when both sides hold more than two letters. WriteLog is accepted for callers that
  // pass it; it changes nothing.
  bool LoadFromFile(const std::string& FName, bool WriteLog = true);
  // The same parse on a file already in memory (used by LoadFromFile and the fuzz target).
  bool LoadFromBytes(std::string Data);

  // Text reports of the loaded file.
  std::string Properties() const;
  std::string ReturnAddresses() const;
  std::string PrivateData() const;

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }

  TAbiHeader H;
  std::vector<REntry> Entries;  // index 1 .. count; element 0 unused
  TAbiTrace Trace1, Trace2, Trace3, Trace4;
  TSide Side1, Side2;  // tag number 1 (edited calls) and the other
  TRamLog Log;

private:
  std::string FFileName;
};
