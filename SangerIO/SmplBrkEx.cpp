/*
 * Stores a sample in a little-endian binary container and reads it back. A container is a fixed
 * header (magic, version tag, record length, byte sizes of the cells and samples parts), then a
 * fixed-offset record of counts, trimming, display and colour settings, then eight length-prefixed
 * texts, then every cell and every chromatogram sample. WriteToStream and ReadFromStream must keep
 * the same offsets and text order; the reader accepts three version tags, checks every size before
 * it parses, and clears the sample on any damage. TPixelMap is a clipped 32-bit pixel buffer that
 * BuildQVGraph draws the per-base quality curve into.
 */
#include "SmplBrkEx.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>

#include "VantorAssert.h"
#include "Win1252.h"
#include "cIO.h"
#include "cStreamMem.h"

using namespace brkex;

namespace {

// ---------------------------------------------------------------- little-endian fields

void Put8(char* p, uint8_t v) { p[0] = static_cast<char>(v); }
// Low byte first, whatever the host's byte order, so files match across machines.
void Put16(char* p, uint16_t v) {
  p[0] = static_cast<char>(v);
  p[1] = static_cast<char>(v >> 8);
}
void Put32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
}
void PutI32(char* p, int32_t v) { Put32(p, static_cast<uint32_t>(v)); }
void PutBool(char* p, bool v) { p[0] = v ? 1 : 0; }
void PutDouble(char* p, double v) {
  uint64_t u = 0;
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(u >> (8 * i));
}

uint8_t Get8(const char* p) { return static_cast<uint8_t>(p[0]); }
// Bytes are widened to unsigned before shifting, so a byte of 0x80 or more never sign-extends into
// the result.
uint16_t Get16(const char* p) { return static_cast<uint16_t>(Get8(p) | (Get8(p + 1) << 8)); }
uint32_t Get32(const char* p) {
  uint32_t v = 0;
  // Walks from the highest byte down, shifting each earlier byte up; bytes 01 02 03 04 give
  // 0x04030201.
  for (int i = 3; i >= 0; --i) v = (v << 8) | Get8(p + i);
  return v;
}
int32_t GetI32(const char* p) { return static_cast<int32_t>(Get32(p)); }
bool GetBool(const char* p) { return p[0] != 0; }
double GetDouble(const char* p) {
  uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | Get8(p + i);
  double v = 0;
  std::memcpy(&v, &u, 8);
  return v;
}

// ---------------------------------------------------------------- cells and samples

void PutCell(char* p, const RCell& c) {
  // Zeroing first makes the gap bytes (5..7, 14..15 and everything after 35) the same in every
  // file.
  std::memset(p, 0, CellSize);
  p[0] = c.Base;
  Put8(p + 1, c.QV);
  Put8(p + 2, c.MismStatus);
  PutBool(p + 3, c.Trimmed);
  p[4] = c.EdtOrig;
  PutI32(p + 8, c.EditPtr);
  PutBool(p + 12, c.Bookmark);
  PutBool(p + 13, c.Vector);
  Put32(p + 16, c.ColorB);
  Put32(p + 20, c.ColorT);
  PutI32(p + 24, c.Ptr2Smpl);
  p[28] = c.SnpOrig;
  Put8(p + 29, c.CtgMutation);
  Put8(p + 30, c.CellProb.A);
  Put8(p + 31, c.CellProb.C);
  Put8(p + 32, c.CellProb.G);
  Put8(p + 33, c.CellProb.T);
  Put8(p + 34, c.SnpAreaRatio);
  Put8(p + 35, c.SnpOverlap);
}

// Offsets 0 .. 27 are the same in every layout.
void GetCellCommon(const char* p, RCell& c) {
  // Resetting the cell leaves every field this layout does not hold at its default.
  c = RCell{};
  c.Base = p[0];
  c.QV = Get8(p + 1);
  c.MismStatus = static_cast<TMismStat>(Get8(p + 2));
  c.Trimmed = GetBool(p + 3);
  c.EdtOrig = p[4];
  c.EditPtr = GetI32(p + 8);
  c.Bookmark = GetBool(p + 12);
  c.Vector = GetBool(p + 13);
  c.ColorB = Get32(p + 16);
  c.ColorT = Get32(p + 20);
  c.Ptr2Smpl = GetI32(p + 24);
}

void GetCell(const char* p, RCell& c) {
  GetCellCommon(p, c);
  c.SnpOrig = p[28];
  c.CtgMutation = static_cast<TCtgMutation>(Get8(p + 29));
  c.CellProb = {Get8(p + 30), Get8(p + 31), Get8(p + 32), Get8(p + 33)};
  c.SnpAreaRatio = Get8(p + 34);
  c.SnpOverlap = Get8(p + 35);
}

// "4.00.00" cells: no mutation byte, so the probabilities sit one byte earlier.
void GetCell4(const char* p, RCell& c) {
  GetCellCommon(p, c);
  c.SnpOrig = p[28];
  c.CellProb = {Get8(p + 29), Get8(p + 30), Get8(p + 31), Get8(p + 32)};
  c.SnpAreaRatio = Get8(p + 33);
  c.SnpOverlap = Get8(p + 34);
  // This layout has no mutation byte, so a cell with a stored SNP letter counts as a difference
  // and any other as none.
  c.CtgMutation = c.SnpOrig != 0 ? mtDifference : mtNone;
}

void PutSample(char* p, const RSample& s) {
  Put16(p, s.HeightA);
  Put16(p + 2, s.HeightC);
  Put16(p + 4, s.HeightG);
  Put16(p + 6, s.HeightT);
  PutI32(p + 8, s.Ptr2Base);
}

void GetSample(const char* p, RSample& s) {
  s.HeightA = Get16(p);
  s.HeightC = Get16(p + 2);
  s.HeightG = Get16(p + 4);
  s.HeightT = Get16(p + 6);
  s.Ptr2Base = GetI32(p + 8);
}

// ---------------------------------------------------------------- texts

// The container's texts are 8-bit (Windows-1252). Text with characters the code page lacks, or
// whose 8-bit form would read back as different UTF-8, is stored as UTF-8, which the reader
// recognises; so every text we write comes back as it was.
std::string ToStored(const std::string& Utf8) {
  // Example: "é" becomes the single byte 0xE9, which is not valid UTF-8, so the 8-bit form is
  // kept; a text whose converted bytes happen to form different valid UTF-8 is kept as UTF-8
  // instead.
  bool lossless = true;
  std::string a = vantor::Utf8ToWin1252(Utf8, &lossless);
  if (!lossless || (a != Utf8 && vantor::IsValidUtf8(a))) return Utf8;
  return a;
}

std::string FromStored(const std::string& s) { return vantor::AnyToUtf8(s); }

std::string ShortString16(const char* Text) {
  // A length byte of 16, then Text padded with spaces to 16 bytes; Text must have at most 16
  // characters.
  std::string s(17, ' ');
  s[0] = 16;
  std::memcpy(&s[1], Text, std::strlen(Text));
  return s;
}

bool IsContainerFile(const std::string& FileName) {
  std::ifstream f(FileName, std::ios::binary);
  char head[17] = {};
  // A file shorter than 17 bytes fails the read and counts as no container.
  return f.read(head, 17) && std::memcmp(head, ShortString16(Magic).data(), 17) == 0;
}

// Raised inside ReadFromStream for a record that does not fit its own layout.
struct EDamaged {
  std::string Why;
};

}  // namespace

double NowAsDays() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  // Adding tm_gmtoff turns the UTC seconds into local wall-clock seconds, so the result is local
  // time in days plus a fixed day count; at the Unix epoch with a zero offset it is exactly
  // 25569.0.
  const double secs = static_cast<double>(ts.tv_sec + local.tm_gmtoff) + ts.tv_nsec / 1e9;
  return 25569.0 + secs / 86400.0;
}

// ---------------------------------------------------------------- TPixelMap

void TPixelMap::SetSize(int aWidth, int aHeight) {
  // Negative sizes become 0, and every pixel is reset to 0.
  FWidth = std::max(aWidth, 0);
  FHeight = std::max(aHeight, 0);
  FPixels.assign(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight), 0);
}

uint32_t TPixelMap::Pixel(int X, int Y) const {
  // Reading outside the map is a precondition failure, while SetPixel below silently ignores
  // out-of-range writes.
  VASSERT(X >= 0 && X < FWidth && Y >= 0 && Y < FHeight);
  return FPixels[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)];
}

void TPixelMap::SetPixel(int X, int Y, uint32_t Color) {
  if (X < 0 || X >= FWidth || Y < 0 || Y >= FHeight) return;
  FPixels[static_cast<size_t>(Y) * static_cast<size_t>(FWidth) + static_cast<size_t>(X)] = Color;
}

// The rectangle is half-open, X1..X2-1 by Y1..Y2-1, clipped to the map; an inverted or empty
// rectangle fills nothing.
void TPixelMap::FillRect(int X1, int Y1, int X2, int Y2, uint32_t Color) {
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  X2 = std::min(X2, FWidth);
  Y2 = std::min(Y2, FHeight);
  for (int y = Y1; y < Y2; ++y)
    std::fill_n(FPixels.begin() + static_cast<std::ptrdiff_t>(y) * FWidth + X1, std::max(X2 - X1, 0), Color);
}

// Integer line walk that steps x, y or both by comparing twice the running error with dx and dy;
// the loop stops on reaching the end point, so the end pixel itself is not drawn and a zero-length
// line draws nothing.
void TPixelMap::Line(int X1, int Y1, int X2, int Y2, uint32_t Color) {
  const int dx = std::abs(X2 - X1), sx = X1 < X2 ? 1 : -1;
  const int dy = -std::abs(Y2 - Y1), sy = Y1 < Y2 ? 1 : -1;
  int err = dx + dy;
  while (X1 != X2 || Y1 != Y2) {
    SetPixel(X1, Y1, Color);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      X1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      Y1 += sy;
    }
  }
}

// ---------------------------------------------------------------- TBrikObjEx

TBrikObjEx::TBrikObjEx() { ResetEx(); }

TBrikObjEx::~TBrikObjEx() = default;

void TBrikObjEx::ResetEx() {
  CommentEx.clear();
  Checked = false;
  Disabled = false;
  // Both stamps start at the same moment.
  DateAdd = NowAsDays();
  DateModify = DateAdd;
  QVGraph.SetSize(1, 1);
}

void TBrikObjEx::Clear() {
  TBrikObj::Clear();
  ResetEx();
}

void TBrikObjEx::ClearSampleForReasembly() {
  SetAsmOffset(0);
  VeciniDepleated = false;
  ClearVecini();
  ContigClass = '?';
  Assembled = false;
  // Gap removal only runs when the sample has bases.
  if (NoOfBases() > 0) RemoveAllGaps();
}

void TBrikObjEx::WriteToStream(TVantorMemStream& S) {
  // Empty comments are replaced on the object itself, not only in the file.
  if (FComment.empty()) SetComment(">");
  if (CommentEx.empty()) CommentEx = ">";

  const int64_t samplesBytes = static_cast<int64_t>(Chroma.size()) * SampleSize;
  const int64_t cellsBytes = static_cast<int64_t>(CellsMX.size()) * CellSize;
  // The two part sizes go into 32-bit header fields, so each must fit there.
  VASSERT_MSG(samplesBytes <= INT32_MAX && cellsBytes <= INT32_MAX, "TBrikObjEx.WriteToStream - sample too large");

  // Zero-filled, so every record byte not written below is 0 in the file.
  std::string head(HeaderSize + RecordSize, '\0');
  char* h = head.data();
  std::memcpy(h, ShortString16(Magic).data(), 17);
  std::memcpy(h + 17, ShortString16(Version).data(), 17);
  PutI32(h + 34, RecordSize);
  PutI32(h + 38, static_cast<int32_t>(samplesBytes));
  PutI32(h + 42, static_cast<int32_t>(cellsBytes));

  // The trimming bounds as the properties give them, without their checks: any sample can be
  // stored, also one whose good region is not a proper one.
  int goodStart = 0, goodEnd = -1;
  for (int i = 1; i <= NoOfBases() && goodStart == 0; ++i)
    if (!CellsMX[static_cast<size_t>(i)].Trimmed) goodStart = i;
  // With every cell trimmed the start falls back to half the base count while the end stays -1;
  // for 10 bases that stores 5 and -1, which ReadFromStream rejects as a region and so keeps the
  // stored flags.
  if (goodStart == 0) goodStart = NoOfBases() / 2;
  for (int i = NoOfBases(); i >= 1 && goodEnd == -1; --i)
    if (!CellsMX[static_cast<size_t>(i)].Trimmed) goodEnd = i;

  char* r = h + HeaderSize;
  Put8(r + 0, ParentObject());
  PutI32(r + 34, OrigLength);
  PutBool(r + 38, Reversed());
  PutBool(r + 39, IsReference);
  PutBool(r + 40, IsPart);
  Put32(r + 41, static_cast<uint32_t>(NoOfBases()));
  // The two trimming settings sit 12 bytes apart, three 32-bit fields each.
  for (int k = 0; k < 2; ++k) {
    const REngTrim& e = k == 0 ? EngTrim1 : EngTrim2;
    PutI32(r + 45 + 12 * k, e.GoodBasesNr);
    PutI32(r + 49 + 12 * k, e.WindLength);
    PutI32(r + 53 + 12 * k, e.GoodQVTresh);
  }
  Put32(r + 69, static_cast<uint32_t>(NoOfSamples()));
  PutBool(r + 73, FQVExist);
  PutI32(r + 74, goodStart);
  PutI32(r + 78, goodEnd);
  r[82] = ContigClass;
  PutBool(r + 83, Assembled);
  PutBool(r + 84, VeciniDepleated);
  PutI32(r + 85, AsmOffset());
  PutBool(r + 89, IsContig);
  PutDouble(r + 90, DateAdd);
  PutDouble(r + 98, DateModify);
  PutBool(r + 107, Disabled);
  PutBool(r + 109, Checked);
  PutBool(r + 114, VectorShow);
  Put32(r + 115, VectorColor);
  PutBool(r + 120, ShowLowQvBases);
  PutBool(r + 121, RainbowBkg());
  PutBool(r + 122, ShowMismatches);
  Put32(r + 123, RainbowTextClr());
  // This C, G, A, T, N, gap order must match the reader's.
  const uint32_t letters[6] = {BaseColorC, BaseColorG, BaseColorA, BaseColorT, BaseColorN, BaseColorGap};
  for (int k = 0; k < 6; ++k) Put32(r + 127 + 4 * k, letters[k]);
  Put32(r + 151, ColorEErrorB);
  Put32(r + 155, ColorESolvedB);
  Put32(r + 159, ColorSelectedB);
  Put32(r + 163, ColorBookmarkB);
  Put32(r + 167, ColorBookmarkT());
  Put32(r + 171, ColorBkg);
  Put32(r + 175, FontColor);
  S.WriteBuffer(head.data(), static_cast<int64_t>(head.size()));

  S.WriteStringA(ToStored(FileNameParent()));
  S.WriteStringA(ToStored(Comment()));
  S.WriteStringA(ToStored(CommentEx));
  // The fourth text and the two "Tag" texts are placeholders that ReadFromStream reads and
  // discards.
  S.WriteStringA(ToStored(ReservedText()));
  S.WriteStringA(ToStored(MetaData));
  S.WriteStringA(ToStored(Log.Data()));
  S.WriteStringA("Tag");
  S.WriteStringA("Tag");

  std::string body(static_cast<size_t>(cellsBytes + samplesBytes), '\0');
  char* p = body.data();
  // Cell 0 and sample 0 are written too; the reader expects count + 1 records in each part.
  for (const RCell& c : CellsMX) {
    PutCell(p, c);
    p += CellSize;
  }
  for (const RSample& s : Chroma) {
    PutSample(p, s);
    p += SampleSize;
  }
  S.WriteBuffer(body.data(), static_cast<int64_t>(body.size()));
}

int TBrikObjEx::ReadFromStream(TVantorMemStream& S) {
  // These three early returns leave the sample untouched; every later failure clears it.
  if (S.Size() < HeaderSize) return rrTooShort;
  const std::string& mem = S.Memory();
  const char* h = mem.data();
  if (std::memcmp(h, ShortString16(Magic).data(), 17) != 0) return rrBadMagic;
  std::string version;
  // Each known tag is compared in turn; the matched tag picks the cell layout below.
  for (const char* v : {Version, Version400, Version321})
    if (std::memcmp(h + 17, ShortString16(v).data(), 17) == 0) version = v;
  if (version.empty()) return rrBadVersion;

  try {
    const int32_t recordLen = GetI32(h + 34);
    const int32_t samplesBytes = GetI32(h + 38);
    const int32_t cellsBytes = GetI32(h + 42);
    // Size checks all run before any field is parsed, so damaged counts never drive an allocation
    // or a read past the buffer.
    if (recordLen != RecordSize) throw EDamaged{"record length " + std::to_string(recordLen)};
    if (samplesBytes < 0 || cellsBytes < 0) throw EDamaged{"negative part size"};
    if (S.Size() < int64_t{HeaderSize} + RecordSize) throw EDamaged{"the record is cut short"};

    Clear();
    const char* r = h + HeaderSize;
    const uint32_t basesNr = Get32(r + 41);
    const uint32_t samplesNr = Get32(r + 69);
    const int cellLen = version == Version321 ? CellSizeV3 : CellSize;
    // Computed in 64 bits so a huge base count cannot overflow; 100 bases need 101 cells of
    // cellLen bytes.
    const int64_t cellsWanted = (int64_t{basesNr} + 1) * cellLen;
    // A sample with no bases may store no cells at all.
    if (cellsBytes != cellsWanted && !(basesNr == 0 && cellsBytes == 0))
      throw EDamaged{"cells part of " + std::to_string(cellsBytes) + " bytes for " + std::to_string(basesNr) + " bases"};
    // Samples are either absent (0 bytes, and then the count must be 0) or exactly count + 1
    // records.
    if (samplesBytes != 0 && samplesBytes != (int64_t{samplesNr} + 1) * SampleSize)
      throw EDamaged{"samples part of " + std::to_string(samplesBytes) + " bytes for " + std::to_string(samplesNr) +
                     " samples"};
    if (samplesBytes == 0 && samplesNr != 0) throw EDamaged{"samples counted but not stored"};
    if (basesNr > static_cast<uint32_t>(INT32_MAX) || samplesNr > static_cast<uint32_t>(MaxSamples))
      throw EDamaged{"counts out of range"};

    // The texts are read in the order WriteToStream wrote them.
    S.SetPosition(HeaderSize + RecordSize);
    SetFileNameParent(FromStored(S.ReadStringA()));
    SetComment(FromStored(S.ReadStringA()));
    CommentEx = FromStored(S.ReadStringA());
    S.ReadStringA();
    MetaData = FromStored(S.ReadStringA());
    Log.SetData(FromStored(S.ReadStringA()));
    S.ReadStringA();
    S.ReadStringA();

    const int64_t pos = S.Position();
    if (S.Size() - pos < int64_t{cellsBytes} + samplesBytes)
      throw EDamaged{"cells and samples run past the end"};

    // Cells
    const char* c = mem.data() + pos;
    if (basesNr > 0) SetNoOfBases(static_cast<int>(basesNr));
    // The cell count follows the stored bytes, so an empty cells part gives an empty array.
    CellsMX.resize(static_cast<size_t>(cellsBytes / cellLen));
    // Only the current layout restores cell 0; the older ones start at 1 and leave cell 0 at its
    // default.
    if (version == Version) {
      for (size_t i = 0; i < CellsMX.size(); ++i) GetCell(c + i * CellSize, CellsMX[i]);
    } else {
      const bool v4 = version == Version400;
      for (size_t i = 1; i < CellsMX.size(); ++i) {
        // Version "4.00.00" cells have the current stride, while the oldest layout uses the
        // shorter one and keeps only the common fields.
        if (v4) GetCell4(c + i * CellSize, CellsMX[i]);
        else GetCellCommon(c + i * CellSizeV3, CellsMX[i]);
      }
    }

    // Samples
    if (samplesBytes != 0) {
      const char* s = c + cellsBytes;
      SetNoOfSamples(static_cast<int>(samplesNr));
      Chroma.resize(static_cast<size_t>(samplesNr) + 1);
      for (size_t i = 0; i < Chroma.size(); ++i) GetSample(s + i * SampleSize, Chroma[i]);
    }
    // Leaves the stream positioned just after this sample's data.
    S.SetPosition(pos + cellsBytes + samplesBytes);

    // Links that point outside the model would send later work out of bounds: they become "no
    // link", which is what a damaged link can safely mean.
    int repaired = 0;
    const int nb = NoOfBases(), ns = NoOfSamples();
    // Index 0 is skipped in both loops, and 0 is the value a cleared link gets.
    for (size_t i = 1; i < CellsMX.size(); ++i) {
      int32_t& p = CellsMX[i].Ptr2Smpl;
      if (p < 0 || p > ns) {
        p = 0;
        ++repaired;
      }
    }
    for (size_t i = 1; i < Chroma.size(); ++i) {
      int32_t& b = Chroma[i].Ptr2Base;
      if (b < 0 || b > nb) {
        b = 0;
        ++repaired;
      }
    }
    if (repaired > 0) Log.AddWarn("  " + std::to_string(repaired) + " links between cells and chromatogram were out of range and have been cleared.");

    OrigLength = GetI32(r + 34);
    // A type byte above bfNone is clamped to bfNone.
    SetParentObject(static_cast<TBioFileType>(std::min<uint8_t>(Get8(r), bfNone)));
    SetReversedFlag(GetBool(r + 38));
    IsReference = GetBool(r + 39);
    IsPart = GetBool(r + 40);
    VectorShow = GetBool(r + 114);
    VectorColor = Get32(r + 115);
    Vectors.Detector = nullptr;
    for (int k = 0; k < 2; ++k) {
      REngTrim& e = k == 0 ? EngTrim1 : EngTrim2;
      e.GoodBasesNr = GetI32(r + 45 + 12 * k);
      e.WindLength = GetI32(r + 49 + 12 * k);
      e.GoodQVTresh = GetI32(r + 53 + 12 * k);
    }
    FQVExist = GetBool(r + 73);
    const int32_t goodStart = GetI32(r + 74);
    const int32_t goodEnd = GetI32(r + 78);
    // A proper region sets every cell's flag; otherwise the flags stay as stored.
    if (goodStart >= 1 && goodStart <= goodEnd && goodEnd <= nb) SetGoodRegion(goodStart, goodEnd);
    // The derived base data is marked dirty only after the good region is set, then Bases() is
    // called when there are bases.
    DirtyBases = true;
    DirtyGoodBases = true;
    if (nb > 0) Bases();
    Checked = GetBool(r + 109);
    Disabled = GetBool(r + 107);
    ContigClass = r[82];
    Assembled = GetBool(r + 83);
    SetAsmOffset(GetI32(r + 85));
    IsContig = GetBool(r + 89);
    VeciniDepleated = GetBool(r + 84);
    DateAdd = GetDouble(r + 90);
    DateModify = GetDouble(r + 98);
    ShowLowQvBases = GetBool(r + 120);
    SetRainbowBkg(GetBool(r + 121));
    ShowMismatches = GetBool(r + 122);
    SetRainbowTextClr(Get32(r + 123));
    uint32_t* letters[6] = {&BaseColorC, &BaseColorG, &BaseColorA, &BaseColorT, &BaseColorN, &BaseColorGap};
    for (int k = 0; k < 6; ++k) *letters[k] = Get32(r + 127 + 4 * k);
    ColorEErrorB = Get32(r + 151);
    ColorESolvedB = Get32(r + 155);
    ColorSelectedB = Get32(r + 159);
    ColorBookmarkB = Get32(r + 163);
    SetColorBookmarkT(Get32(r + 167));
    ColorBkg = Get32(r + 171);
    FontColor = Get32(r + 175);
    return rrOk;
  } catch (const EDamaged& e) {
    // Clearing drops whatever was read before the failure, so no half-loaded sample remains; the
    // caller gets rrDamaged.
    Clear();
    Log.AddError("Damaged sample record (" + e.Why + ").");
  } catch (const std::exception& e) {
    Clear();
    Log.AddError(std::string("Damaged sample record (") + e.what() + ").");
  }
  return rrDamaged;
}

bool TBrikObjEx::SaveToFile(const std::string& FileName) {
  // Never replace a chromatogram or sequence file with a container: only an older container.
  if (FileExists(FileName) && !IsContainerFile(FileName)) {
    Log.AddError("Not written: " + FileName + " exists and is not a sample container.");
    return false;
  }
  // The whole container is built in memory before the file is touched.
  TVantorMemStream S;
  WriteToStream(S);
  std::string why;
  if (S.SaveToFile(FileName, &why)) return true;
  Log.AddError("Cannot write " + FileName + ": " + why);
  return false;
}

bool TBrikObjEx::SaveToFolder(const std::string& DestFolder) {
  return SaveToFile(TrailDelimiter(DestFolder) + ShortName());
}

int TBrikObjEx::LoadFromFile(const std::string& sFileName) {
  VASSERT_MSG(FileExists(sFileName), "TBrikObjEx.LoadFromFile - file not found: " + sFileName);
  // The path is set before reading, but a readable container replaces it with the name stored in
  // the file.
  SetFileNameParent(sFileName);
  TVantorMemStream S;
  std::string why;
  if (!S.LoadFromFile(sFileName, &why)) {
    Log.AddError("Invalid file. Please send the file to us and we will try to recover the information in it.");
    // A file that cannot be loaded yields -1; otherwise the result is ReadFromStream's code.
    return -1;
  }
  S.SetPosition(0);
  return ReadFromStream(S);
}

void TBrikObjEx::BuildQVGraph(int ChromaWidth, int ChromaHeight) {
  VASSERT_MSG(HasChroma(), "TBrikObjEx.BuildQVGraph - Object has no chroma");
  VASSERT_MSG(ChromaWidth >= 1 && ChromaHeight >= 1, "TBrikObjEx.BuildQVGraph - empty picture");
  const int w = ChromaWidth, h = ChromaHeight, n = NoOfBases();
  QVGraph.SetSize(w, h);
  QVGraph.FillRect(0, 0, w, h, 0xD0FFD0);
  if (n < 1) return;
  // s is bases per pixel column; with 1000 bases on 500 columns s is 2 and column x shows base
  // trunc(1 + 2x).
  const double s = static_cast<double>(n) / w;
  // Columns before the good region's start and from its last base on are painted grey over the
  // light green background.
  QVGraph.FillRect(0, 0, static_cast<int>(std::trunc(GoodQVStart() / s)), h, 0xC0C0C0);
  QVGraph.FillRect(static_cast<int>(std::trunc(LastGoodBase() / s)), 0, w, h, 0xC0C0C0);
  int px = 0, py = h;
  // The loop stops once 1 + x * s reaches the base count, so the last base is never plotted.
  for (int x = 0; 1 + x * s < n; ++x) {
    const int b = static_cast<int>(std::trunc(1 + x * s));
    // QV 100 maps to the top row and QV 0 to row h, just outside the map, where SetPixel clips it;
    // with h = 200, QV 40 gives y = 120.
    const int y = h - CellsMX[static_cast<size_t>(b)].QV * h / 100;
    // Each segment runs from the previous column's point, starting at the bottom-left corner (0,
    // h).
    QVGraph.Line(px, py, x, y, 0x800000);
    px = x;
    py = y;
  }
}
