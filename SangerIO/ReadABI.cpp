/*
 * Reads an ABIF chromatogram held in memory. LoadFromBytes checks the size and signature, walks
 * the 28-byte directory entries, and stores the counts and positions for the FWO_, PBAS, PLOC,
 * PCON and DATA 9-12 tags on Side1, Side2 and the four traces. It then reads the letters and peak
 * locations, repairs the peaks in a fixed sequence, and reads the quality values and trace points.
 * Every offset and count from the file passes NeedRegion, a truncating read or the range-checked
 * TPeaks before use, and an exception in any step ends the load.
 */
#include "ReadABI.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "ChromaReading.h"
#include "cStreamMem.h"

namespace {

// Anything smaller is refused before the signature is read.
constexpr int64_t MinFileSize = 512;
// An entry is a 4-byte name, a 4-byte number, 2-byte type and size, and four 4-byte fields, in the
// order ReadEntry reads them.
constexpr int64_t EntrySize = 28;
const char* const CorruptMsg =
    "This ABI file is corrupt! Please send it to us and we will try to recover the information.";

// Only '/' counts as a path separator.
std::string BaseName(const std::string& Path) {
  const size_t p = Path.find_last_of('/');
  return p == std::string::npos ? Path : Path.substr(p + 1);
}

REntry ReadEntry(TVantorMemStream& S) {
  REntry e;
  e.Name = S.ReadCharactersA(4);
  e.Number = S.RevReadLongInt();
  e.ElemType = static_cast<int16_t>(S.RevReadWord());
  e.ElemSize = static_cast<int16_t>(S.RevReadWord());
  e.NrOfElems = S.RevReadLongInt();
  e.DataSize = S.RevReadLongInt();
  e.DataOffset = S.RevReadLongInt();
  e.DataHandle = S.RevReadLongInt();
  return e;
}

// Peak locations of one side with the range checks of the repairs: an index outside
// 0 .. NrOfPtrs, or a value outside 0 .. 65535, ends the load as a damaged file.
class TPeaks {
public:
  explicit TPeaks(TSide& Side) : FSide(Side) {}
  uint32_t Count() const { return FSide.NrOfPtrs; }
  // Index 0 is allowed and reads the spare slot, which holds 0, so P[i - 1] at i = 1 gives 0.
  int64_t operator[](int64_t i) const { return FSide.Ptr2Smpl[Index(i)]; }
  void Set(int64_t i, int64_t Value) {
    if (Value < 0 || Value > 0xFFFF) throw std::range_error("Range check error");
    FSide.Ptr2Smpl[Index(i)] = static_cast<uint16_t>(Value);
  }
  // Letters count from 1, like the peaks.
  char Letter(int64_t i) const {
    if (i < 1 || i > static_cast<int64_t>(FSide.BaseArray.size())) throw std::range_error("Range check error");
    return FSide.BaseArray[static_cast<size_t>(i - 1)];
  }

private:
  size_t Index(int64_t i) const {
    if (i < 0 || i > static_cast<int64_t>(FSide.NrOfPtrs)) throw std::range_error("Range check error");
    return static_cast<size_t>(i);
  }
  TSide& FSide;
};

// Peaks beyond the trace end are pulled back to it.
void ClampPeaks(TPeaks& P, int64_t NrOfBases, int64_t NrOfSamples) {
  // The loop runs up to NrOfBases, so a side with fewer pointers than bases throws here and the
  // load fails.
  for (int64_t i = 1; i <= NrOfBases; ++i)
    if (P[i] > NrOfSamples) P.Set(i, NrOfSamples);
}

void FixOutOfRangeAndZero(TPeaks& P, int64_t NrOfSamples, const std::string& FileName, TRamLog& Log) {
  for (int64_t i = 1; i <= P.Count(); ++i) {
    const int64_t p = P[i];
    // After ClampPeaks this cannot happen for bases up to NrOfBases; it only reaches pointers past
    // the letters.
    if (p > NrOfSamples) {
      Log.AddInfo("The base " + std::to_string(i) + " points to sample " + std::to_string(p) +
                  " which is out of range. Current number of samples " + std::to_string(NrOfSamples));
      int64_t w = 12;
      // The peak moves halfway across the gap between its neighbours, so neighbours at 100 and 124
      // give 112. When i is 1 or above NrOfSamples - 1, w is 12, so peak 1 becomes 0 + 6 = 6.
      if (i >= 2 && i <= NrOfSamples - 1) w = P[i + 1] - P[i - 1];
      P.Set(i, P[i - 1] + w / 2);
    }
    if (P[i] == 0) {
      Log.AddInfo("Warning in " + BaseName(FileName) + " file! The base " + std::string(1, P.Letter(i)) +
                  " on position " + std::to_string(i) + " points to sample 0");
      P.Set(i, 1);
    }
  }
}

// One pass over bases 1 .. n: every non-zero peak that repeats the peak before it moves one
// sample on (to 0 past the trace end), so a run a, a, a becomes a, a+1, a+2. A run is carried
// along in one sweep instead of being rewritten for each of its members, so long runs in a
// damaged file cost linear time. True when anything changed.
bool SpreadEqualPeaks(TPeaks& P, int64_t n, int64_t NrOfSamples) {
  bool changed = false;
  int64_t i = 1;
  while (i <= n - 1) {
    const int64_t a = P[i];
    if (a == 0 || P[i + 1] != a) {
      ++i;
      continue;
    }
    int64_t r = i + 1;  // positions i+1 .. r hold the current run value
    while (r + 1 <= n && P[r + 1] == a) ++r;
    // For example, 10, 10, 10, 11 becomes 10, 11, 12, 13, because raising the run to 11 meets the
    // 11 after it. With NrOfSamples 11, the run 10, 10, 10 becomes 10, 11, 0.
    int64_t cur = a, left = i;
    changed = true;
    while (true) {
      const int64_t next = cur + 1 > NrOfSamples ? 0 : cur + 1;
      if (next == 0) {
        for (int64_t q = left + 1; q <= r; ++q) P.Set(q, 0);
        left = r;
        break;
      }
      P.Set(left + 1, next);
      ++left;
      cur = next;
      while (r + 1 <= n && P[r + 1] == cur) ++r;
      if (left + 1 > r) break;
    }
    // The scan restarts at the last written peak so that it is compared with the peak after the
    // run.
    i = left;
    if (P[i] == 0) ++i;
  }
  return changed;
}

void FixFirstPeak(TPeaks& P) {
  // For example, peaks 5 and 60 differ by 55, so peak 1 becomes 48. A gap from 0 to 36 is kept.
  const int64_t d = P[2] - P[1];
  if (d < 0 || d > 36) P.Set(1, P[2] - 12);
}

// A peak above the next one is put 12 samples after its predecessor; a peak below its
// predecessor (the anchor) and the ones after it are raised onto the straight line from the
// anchor to the first later peak that is not below the anchor.
void FixPeakOrder(TPeaks& P, int64_t n) {
  int64_t i = 2;
  while (i <= n - 1) {
    if (P[i] > P[i + 1]) {
      // For example, 200, 500, 220 becomes 200, 212, 220. The loop stops before n, so the last
      // peak is left to FixLastPeak.
      P.Set(i, P[i - 1] + 12);
      ++i;
    } else if (P[i] < P[i - 1]) {
      const int64_t k = i - 1, pk = P[k];
      // j stops at the first peak from i on that is not below the anchor, or at n.
      int64_t j = i;
      while (j < n && P[j] < pk) ++j;
      // The slope (P[j] - pk) / (j - k) kept as a fraction, so the line is exact.
      int64_t rise = 0, run = 1;
      // If no such peak comes before n, the rise stays 0 and the low peaks are lifted to the
      // anchor value itself.
      if (j < n) {
        rise = P[j] - pk;
        run = j - k;
      }
      int64_t m = 1;
      // The test is made in units scaled by run, so it needs no division; the stored value is
      // truncated. For example, anchor 100 followed by 90, 95, 130 gives rise 30 over run 3, which
      // lifts the peaks to 110 and 120 and stops at 130, already on the line.
      while (k + m < n && P[k + m] * run < pk * run + m * rise) {
        P.Set(k + m, (pk * run + m * rise) / run);
        ++m;
      }
      i = k + m;
    } else {
      ++i;
    }
  }
}

bool FixLastPeak(TPeaks& P, int64_t NrOfSamples) {
  const int64_t n = P.Count();
  // n is the pointer count, not the letter count. With the previous peak at 5000 and 5005 samples,
  // a last peak not above 5000 becomes 5005.
  if (P[n] > P[n - 1]) return false;
  P.Set(n, std::min(P[n - 1] + 12, NrOfSamples));
  return true;
}

void ReadLetters(TVantorMemStream& S, TSide& Side) {
  chroma::NeedRegion(Side.BaseArrayOfset, Side.NrOfBases, 1, S.Size());
  S.SetPosition(Side.BaseArrayOfset);
  Side.BaseArray = S.ReadCharactersA(Side.NrOfBases);
}

void ReadPeaks(TVantorMemStream& S, TSide& Side, int64_t Offset, const char* Warning, TRamLog& Log) {
  if (Offset < 0) throw vantor::EReadError();
  // A count that runs past the end is cut to what the file holds (in one step: a damaged count
  // may be in the billions).
  if (Offset + 2 * int64_t{Side.NrOfPtrs} > S.Size()) {
    // For example, a size of 1000, offset 900 and 100 pointers need 1100 bytes, so the count
    // becomes 50. An offset at or past the end leaves no pointers.
    Side.NrOfPtrs = Offset >= S.Size() ? 0 : static_cast<uint32_t>((S.Size() - Offset) / 2);
    Log.AddWarn(Warning);
  }
  Side.Ptr2Smpl.assign(static_cast<size_t>(Side.NrOfPtrs) + 1, 0);
  S.SetPosition(Offset);
  for (uint32_t i = 1; i <= Side.NrOfPtrs; ++i) Side.Ptr2Smpl[i] = S.RevReadWord();
}

void ReadQVs(TVantorMemStream& S, TSide& Side) {
  TQualityInfo& q = Side.QVData;
  // Without a PCON entry every base gets quality 0.
  if (q.NrOfQV == 0) {
    q.NrOfQV = Side.NrOfBases;
    q.QvMX.assign(static_cast<size_t>(q.NrOfQV) + 1, 0);
    return;
  }
  chroma::NeedRegion(q.Offset, q.NrOfQV, 1, S.Size());
  q.QvMX.assign(static_cast<size_t>(q.NrOfQV) + 1, 0);
  S.SetPosition(q.Offset);
  for (uint32_t i = 1; i <= q.NrOfQV; ++i) q.QvMX[i] = S.ReadByte();
}

// Trace values are signed 16-bit in the file; a negative reading carries no signal. The region
// is checked once and decoded straight from memory: this is most of the file.
void ReadTracePoints(TVantorMemStream& S, TAbiTrace& T) {
  chroma::NeedRegion(T.Offset, T.NumberOf, 2, S.Size());
  T.Points.assign(T.NumberOf, 0);
  const auto* p = reinterpret_cast<const unsigned char*>(S.Memory().data()) + T.Offset;
  for (uint32_t i = 0; i < T.NumberOf; ++i, p += 2) {
    // The two bytes are big-endian, so 0x01 0x02 gives 258. A value with the top bit set is
    // negative and is stored as 0.
    const auto v = static_cast<int16_t>((p[0] << 8) | p[1]);
    T.Points[i] = v < 0 ? 0 : static_cast<uint16_t>(v);
  }
}

}  // namespace

TAbiObj::TAbiObj() { Clear(); }

void TAbiObj::Clear() {
  FFileName.clear();
  H = TAbiHeader{};
  // Slot 0 is kept so that the 1-based loops and P[0] stay valid even before a load.
  Entries.assign(1, REntry{});
  for (TAbiTrace* t : {&Trace1, &Trace2, &Trace3, &Trace4}) *t = TAbiTrace{};
  for (TSide* s : {&Side1, &Side2}) {
    *s = TSide{};
    s->Ptr2Smpl.assign(1, 0);
  }
  Log.Clear();
}

bool TAbiObj::LoadFromFile(const std::string& FName, bool WriteLog) {
  Clear();
  FFileName = FName;
  std::string data;
  if (!chroma::ReadWholeFile(FName, "File does not exist!", Log, data)) return false;
  return LoadFromBytes(std::move(data));
}

bool TAbiObj::LoadFromBytes(std::string Data) {
  // Clear wipes the name that LoadFromFile set before calling here, so the name is saved and
  // restored.
  const std::string keepName = FFileName;
  Clear();
  FFileName = keepName;
  TVantorMemStream S;
  S.PushData(std::move(Data));
  S.SetPosition(0);
  const int64_t size = S.Size();
  if (size < MinFileSize) {
    Log.AddError("The size of this ABI file is invalid!");
    return false;
  }

  try {
    H.MagicNumber = S.ReadCharactersA(4);
    if (chroma::LowerAscii(H.MagicNumber) != "abif") {
      // A ".scf" signature gets its own message. Any other signature is looked for again at byte
      // 128: found there, the file is reported as corrupt, otherwise as a Mac file.
      if (chroma::LowerAscii(H.MagicNumber) == ".scf") {
        Log.AddError("This is a SCF file with a wrong extension.\r\nPlease correct file's extension and try again.");
      } else {
        S.SetPosition(128);
        if (chroma::LowerAscii(S.ReadCharactersA(4)) == "abif")
          Log.AddError(CorruptMsg);
        else
          Log.AddError("This is a Mac file. This program does not support Mac files yet.");
      }
      return false;
    }

    H.Version = S.RevReadWord();
    H.MainEntry = ReadEntry(S);
    const int64_t dirOffset = H.MainEntry.DataOffset;
    if (dirOffset >= size) {
      Log.AddError(CorruptMsg);
      return false;
    }

    // The directory, checked against the file size before any entry is allocated.
    const int64_t count = H.MainEntry.NrOfElems;
    chroma::NeedRegion(dirOffset, count, EntrySize, size);
    Entries.assign(static_cast<size_t>(count) + 1, REntry{});
    for (int64_t i = 1; i <= count; ++i) {
      const int64_t entryPos = dirOffset + (i - 1) * EntrySize;
      S.SetPosition(entryPos);
      REntry& e = Entries[static_cast<size_t>(i)];
      e = ReadEntry(S);
      // Four bytes of data or fewer sit in the offset field itself.
      const int64_t dataPos = (e.DataSize >= 0 && e.DataSize <= 4) ? entryPos + 20 : e.DataOffset;
      const auto elems = static_cast<uint32_t>(e.NrOfElems);
      // Number 1 is Side1, and any other number goes to Side2.
      TSide& side = e.Number == 1 ? Side1 : Side2;
      if (e.Name == "FWO_") {
        const auto order = static_cast<uint32_t>(e.DataOffset);
        // The letter for Trace1 is the highest byte of the field and the letter for Trace4 the
        // lowest.
        Trace1.Name = static_cast<char>(order >> 24);
        Trace2.Name = static_cast<char>(order >> 16);
        Trace3.Name = static_cast<char>(order >> 8);
        Trace4.Name = static_cast<char>(order);
      } else if (e.Name == "PBAS") {
        side.NrOfBases = elems;
        side.BaseArrayOfset = dataPos;
      } else if (e.Name == "PLOC") {
        side.NrOfPtrs = elems;
        (e.Number == 1 ? H.PtrsMXOffset : H.PtrsMXOffset2) = dataPos;
      } else if (e.Name == "PCON") {
        side.QVData.NrOfQV = elems;
        side.QVData.Offset = dataPos;
      } else if (e.Name == "DATA" && e.Number >= 9 && e.Number <= 12) {
        TAbiTrace* traces[] = {&Trace1, &Trace2, &Trace3, &Trace4};
        // DATA 9 to 12 fill Trace1 to Trace4.
        TAbiTrace& t = *traces[e.Number - 9];
        t.NumberOf = elems;
        t.Offset = dataPos;
      }
    }

    H.NrOfSamples = Trace1.NumberOf;
    if (H.NrOfSamples == 0) {
      Log.AddError("The number of samples is zero!");
      return false;
    }
    // Only the first of Trace2, Trace3 and Trace4 that exceeds Trace1 is taken, so counts 100, 90,
    // 120, 130 give 120.
    if (Trace2.NumberOf > H.NrOfSamples)
      H.NrOfSamples = Trace2.NumberOf;
    else if (Trace3.NumberOf > H.NrOfSamples)
      H.NrOfSamples = Trace3.NumberOf;
    else if (Trace4.NumberOf > H.NrOfSamples)
      H.NrOfSamples = Trace4.NumberOf;
    const int64_t samples = H.NrOfSamples;

    // Letters are read before the repairs because the zero-peak message quotes them.
    ReadLetters(S, Side1);
    ReadLetters(S, Side2);

    if (Side1.NrOfPtrs == 0 || Side2.NrOfPtrs == 0) {
      Log.AddError("This ABI file contains errors! (Number of pointers= 0)");
      return false;
    }
    ReadPeaks(S, Side1, H.PtrsMXOffset,
              "This ABI file contains errors! Error: Read beyond end of file. The program will attempt to fix "
              "this problem.",
              Log);
    ReadPeaks(S, Side2, H.PtrsMXOffset2,
              "This ABI file contains errors! Error: Read beyond end of file. DNA Corvo will attempt to fix this "
              "problem.",
              Log);

    // Each side goes through the clamp, the out-of-range and zero fixes, the spreading, the
    // first-peak fix, the order fix and the last-peak fix, in this order. A range error in any of
    // them ends the load through the catch.
    TPeaks p1(Side1), p2(Side2);
    ClampPeaks(p1, Side1.NrOfBases, samples);
    ClampPeaks(p2, Side2.NrOfBases, samples);
    FixOutOfRangeAndZero(p1, samples, FFileName, Log);
    FixOutOfRangeAndZero(p2, samples, FFileName, Log);
    bool spread = false;
    while (SpreadEqualPeaks(p1, Side1.NrOfBases, samples)) spread = true;
    while (SpreadEqualPeaks(p2, Side2.NrOfBases, samples)) spread = true;
    if (spread) Log.AddVerb("Bases pointing to the same sample found. Fixed.");
    FixFirstPeak(p1);
    FixFirstPeak(p2);
    FixPeakOrder(p1, Side1.NrOfBases);
    FixPeakOrder(p2, Side2.NrOfBases);
    if (FixLastPeak(p1, samples)) Log.AddVerb("The sample assigned to the last base is wrong. Fixed.");
    if (FixLastPeak(p2, samples)) Log.AddVerb("The sample assigned to the last base is wrong. Fixed.");

    // Quality values and trace points do not use the peaks and are read last.
    ReadQVs(S, Side1);
    ReadQVs(S, Side2);
    for (TAbiTrace* t : {&Trace1, &Trace2, &Trace3, &Trace4}) ReadTracePoints(S, *t);

    // Either side having fewer than three letters fails the load.
    const bool ok = Side1.BaseArray.size() > 2 && Side2.BaseArray.size() > 2;
    if (!ok) Log.AddError("Sample file is empty!");
    // Any warning, such as a cut pointer count, adds this hint.
    if (!Log.GetWarnings().empty()) Log.AddHint("We strongly recommend you to use the SCF format instead of ABI!");
    return ok;
  } catch (const std::exception&) {
    // The load reaches this point through TPeaks range errors and any other std::exception that
    // the steps throw.
    Log.AddWarn("Invalid ABI file. Please send this file to us.");
    return false;
  }
}

std::string TAbiObj::Properties() const {
  // Each label and its value form one line; lines are joined by CRLF, with none after the last.
  const std::pair<const char*, uint64_t> lines[] = {
      {"  Version:          ", H.Version},          {"  No of bases1:     ", Side1.NrOfBases},
      {"  No of bases2:     ", Side2.NrOfBases},    {"  No of QVs 1:      ", Side1.QVData.NrOfQV},
      {"  No of QVs 2:      ", Side2.QVData.NrOfQV}, {"  No of pointers1:  ", Side1.NrOfPtrs},
      {"  No of pointers2:  ", Side2.NrOfPtrs},
  };
  std::string out;
  for (const auto& [label, value] : lines) {
    if (!out.empty()) out += "\r\n";
    out += label + std::to_string(value);
  }
  return out;
}

std::string TAbiObj::ReturnAddresses() const {
  const int64_t count = H.MainEntry.NrOfElems;
  // The directory size is 28 bytes per entry times the entry count stored in the main entry.
  std::string out = "Header size: 28 Bytes x " + std::to_string(count) + " = " + std::to_string(count * 28) +
                    ". Header count: " + std::to_string(count) + " records\r\n" +
                    ". Header address: " + std::to_string(H.MainEntry.DataOffset) + "\r\n" +
                    "Bases array ofset1: " + std::to_string(Side1.BaseArrayOfset) + "\r\n" +
                    "Bases array ofset2: " + std::to_string(Side2.BaseArrayOfset) + "\r\n" +
                    "Ptrs array offset1: " + std::to_string(H.PtrsMXOffset) + "\r\n" +
                    "Ptrs array offset2: " + std::to_string(H.PtrsMXOffset2) + "\r\n";
  out += "Trace order: ";
  out += Trace1.Name;
  out += ' ';
  out += Trace2.Name;
  out += ' ';
  out += Trace3.Name;
  out += ' ';
  out += Trace4.Name;
  out += "\r\n\r\n";
  for (const TAbiTrace* t : {&Trace1, &Trace2, &Trace3, &Trace4}) {
    out += "Trace ";
    out += t->Name;
    out += " = " + std::to_string(t->NumberOf) + "samples. Address: " + std::to_string(t->Offset) + "\r\n";
  }
  return out;
}

std::string TAbiObj::PrivateData() const {
  std::string out = "Tags: \r\n";
  // The list covers every directory entry from slot 1. NUL bytes anywhere in the text, for example
  // in a tag name, become '?'.
  for (size_t i = 1; i < Entries.size(); ++i) {
    const REntry& e = Entries[i];
    out += e.Name + ":  " + std::to_string(e.ElemType) + "  " + std::to_string(e.ElemSize) + "  " +
           std::to_string(e.NrOfElems) + "  " + std::to_string(e.DataSize) + "  " + std::to_string(e.DataOffset) +
           "\r\n";
  }
  for (char& c : out)
    if (c == '\0') c = '?';
  return out;
}
