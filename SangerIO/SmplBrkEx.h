#pragma once
// The sample the assembler keeps in its jobs and windows: dates, a second comment, two user
// flags and a quality-profile picture, plus the suite's binary sample container that stores
// the whole sample (settings, every cell, every chromatogram sample). Version "4.00.01" is
// written; "4.00.00" and "3.00.21" are read and converted.
#include <cstdint>
#include <string>
#include <vector>

#include "SmplBrk.h"

class TVantorMemStream;

// A small picture in memory: Width x Height pixels, row by row from the top, $00BBGGRR.
class TPixelMap {
public:
  void SetSize(int aWidth, int aHeight);  // every pixel black
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  uint32_t Pixel(int X, int Y) const;
  void SetPixel(int X, int Y, uint32_t Color);  // outside the picture: nothing
  // Pixels X1 .. X2 - 1 and Y1 .. Y2 - 1, clipped.
  void FillRect(int X1, int Y1, int X2, int Y2, uint32_t Color);
  // A line from (X1, Y1) to (X2, Y2), the end pixel left out.
  void Line(int X1, int Y1, int X2, int Y2, uint32_t Color);
  const std::vector<uint32_t>& Pixels() const { return FPixels; }

private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<uint32_t> FPixels;
};

// Container layout sizes and results of ReadFromStream.
namespace brkex {
constexpr int HeaderSize = 1070;
constexpr int RecordSize = 978;  // RBrkDisk
constexpr int CellSize = 36;
constexpr int CellSizeV3 = 28;
constexpr int SampleSize = 12;
constexpr const char* Magic = "DNA Corvo BrkEx ";
constexpr const char* Version = "4.00.01";
constexpr const char* Version400 = "4.00.00";
constexpr const char* Version321 = "3.00.21";

enum TReadResult : int {
  rrOk = 0,
  rrTooShort = 1,
  rrBadMagic = 2,
  rrBadVersion = 3,
  rrDamaged = 4,  // sizes that do not fit the layout or the bytes left, texts running past the end
};
}  // namespace brkex

class TBrikObjEx : public TBrikObj {
public:
  TBrikObjEx();
  ~TBrikObjEx() override;

  void Clear() override;

  // Appends one container record at the stream's position.
  void WriteToStream(TVantorMemStream& aStream);
  // Reads one record from the start of the stream (brkex::TReadResult); the position ends after
  // the record. A damaged record leaves the sample cleared.
  int ReadFromStream(TVantorMemStream& aStream);

  // Writes the container; an existing file is replaced only when it is a container itself.
  bool SaveToFile(const std::string& FileName);
  bool Save() { return SaveToFile(FileNameParent()); }
  bool SaveToFolder(const std::string& DestFolder);
  // ReadFromStream's result, or -1 (logged) when the file cannot be read.
  int LoadFromFile(const std::string& sFileName);

  // Offset 0, neighbours cleared, contig class '?', not assembled, gaps removed.
  void ClearSampleForReasembly();
  // Draws the quality profile into QVGraph; needs a chromatogram.
  void BuildQVGraph(int ChromaWidth, int ChromaHeight);

  double DateAdd = 0;     // days since 1899-12-30, local time
  double DateModify = 0;
  std::string CommentEx;
  bool Disabled = false;
  bool Checked = false;
  TPixelMap QVGraph;

private:
  void ResetEx();
};

// The current local time as days since 1899-12-30.
double NowAsDays();
