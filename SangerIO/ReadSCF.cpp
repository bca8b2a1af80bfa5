/*
 * Reads and writes SCF chromatogram files of version 3.00 or higher. LoadFromBytes parses the
 * 128-byte header and checks the signature, comments region and version. It then decodes the four
 * difference-encoded traces and the field-by-field base arrays into TraceA..TraceT and BaseArray;
 * LoadFromFile only reads the file and hands its bytes over. BaseArray is 1-based: slot 0 is an
 * unused entry, and Clear, SetNoOfBases and loading keep its size at NoOfBases + 1. SaveToFile
 * lays out header, traces, bases and comments back to back, recomputes every offset and writes the
 * result with WriteFileAtomic. Failures go to Log as messages and make the methods return false.
 */
#include "ReadSCF.h"

#include <cstring>
#include <exception>
#include <utility>

#include "AtomicFile.h"
#include "ChromaReading.h"
#include "Win1252.h"
#include "cStreamMem.h"

namespace {

// On save, the traces start right after the header.
constexpr uint32_t HeaderSize = 128;
// Files under 512 bytes are rejected before any field is read.
constexpr int64_t MinFileSize = 512;

bool IsIupacLetter(char c) {
  // Clearing bit 0x20 folds lower case onto upper case.
  switch (c & ~0x20) {  // either case
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'K': case 'M':
    case 'N': case 'R': case 'S': case 'T': case 'V': case 'W': case 'Y':
      return c != '\0';
    default:
      return false;
  }
}

// Second-order differences back to values. The sums wrap at the sample width, which is exactly
// how the format's encoder wraps, so every value comes back (0..65535 or 0..255). The caller has
// checked the region; it is decoded straight from memory.
void ReadTrace(TVantorMemStream& S, uint32_t Count, uint32_t SampleSize, TWordTrace& Trace) {
  // Decodes straight from the stream's buffer at its current position; 2-byte samples are read
  // high byte first. With 1-byte samples 5, 1, 0, s runs 5, 6, 6 and the values come out as 5, 11,
  // 17.
  Trace.resize(Count);
  const auto* p = reinterpret_cast<const unsigned char*>(S.Memory().data()) + S.Position();
  if (SampleSize == 2) {
    uint16_t s = 0, t = 0;
    for (uint32_t i = 0; i < Count; ++i, p += 2) {
      s = static_cast<uint16_t>(s + ((p[0] << 8) | p[1]));
      t = static_cast<uint16_t>(t + s);
      Trace[i] = t;
    }
  } else {
    uint8_t s = 0, t = 0;
    for (uint32_t i = 0; i < Count; ++i, ++p) {
      s = static_cast<uint8_t>(s + *p);
      t = static_cast<uint8_t>(t + s);
      Trace[i] = t;
    }
  }
  // Moves the stream past the samples read, so the next trace follows directly.
  S.SetPosition(S.Position() + int64_t{Count} * SampleSize);
}

// Most significant byte first, the order in which the header fields are read back on load.
void PutBig32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
  out.append(b, 4);
}

// Values to second-order differences, wrapping at 16 bits (lossless; see ReadTrace).
void PutTrace(std::string& out, const TWordTrace& Trace, uint32_t Count, uint32_t SampleSize) {
  // Samples past Trace.size() are written as 0. The values 5, 11, 17 give d1 = 5, 6, 6 and d2 = 5,
  // 1, 0, the input of the ReadTrace example. With 1-byte samples only the low byte of d2 is
  // written.
  uint16_t prev = 0, prevDiff = 0;
  for (uint32_t i = 0; i < Count; ++i) {
    const uint16_t v = i < Trace.size() ? Trace[i] : 0;
    const uint16_t d1 = static_cast<uint16_t>(v - prev);
    const uint16_t d2 = static_cast<uint16_t>(d1 - prevDiff);
    prev = v;
    prevDiff = d1;
    if (SampleSize == 2) out += static_cast<char>(d2 >> 8);
    out += static_cast<char>(d2 & 0xFF);
  }
}

}  // namespace

TScfObj::TScfObj() { Clear(); }

void TScfObj::Clear() {
  H = RHeaderSCF{};
  FFileName.clear();
  Comments.clear();
  PrivateData.clear();
  TraceA.clear();
  TraceC.clear();
  TraceG.clear();
  TraceT.clear();
  // One empty entry for the unused slot 0.
  BaseArray.assign(1, TBase_v30{});
  Log.Clear();
}

void TScfObj::SetNoOfBases(uint32_t Value) {
  // Does nothing when the count and the array size already agree; resizing keeps existing entries.
  if (Value == H.NoOfBases && BaseArray.size() == static_cast<size_t>(Value) + 1) return;
  H.NoOfBases = Value;
  BaseArray.resize(static_cast<size_t>(Value) + 1);
}

void TScfObj::SetNrOfSamples(uint32_t Value) {
  // The four traces are resized together; new samples are 0.
  H.NoOfSamples = Value;
  TraceA.resize(Value);
  TraceC.resize(Value);
  TraceG.resize(Value);
  TraceT.resize(Value);
}

std::string TScfObj::Bases() const {
  std::string s;
  s.reserve(H.NoOfBases);
  // Starts at slot 1 and is also bounded by the array size.
  for (size_t i = 1; i <= H.NoOfBases && i < BaseArray.size(); ++i) s += BaseArray[i].Base;
  return s;
}

bool TScfObj::LoadFromFile(const std::string& FullFileName) {
  Clear();
  std::string data;
  if (!chroma::ReadWholeFile(FullFileName, "File does not exist", Log, data)) return false;
  const bool ok = LoadFromBytes(std::move(data));
  // The name is set after LoadFromBytes, and also when the load fails.
  FFileName = FullFileName;
  return ok;
}

bool TScfObj::LoadFromBytes(std::string Data) {
  // Clear erases FFileName, so the name is saved across it.
  const std::string keepName = FFileName;
  Clear();
  FFileName = keepName;
  TVantorMemStream S;
  S.PushData(std::move(Data));
  S.SetPosition(0);
  if (S.Size() < MinFileSize) {
    Log.AddError("Invalid file! The file is too small.");
    return false;
  }

  try {
    // Header fields are read in the order SaveToFile writes them.
    const std::string magic = S.ReadCharactersA(4);
    std::memcpy(H.MagicNumber, magic.data(), 4);
    H.NoOfSamples = S.RevReadLongword();
    H.SamplesOffset = S.RevReadLongword();
    H.NoOfBases = S.RevReadLongword();
    H.ClipLeft = S.RevReadLongword();
    H.ClipRight = S.RevReadLongword();
    H.BasesOffset = S.RevReadLongword();
    H.CommentsSize = S.RevReadLongword();
    H.CommentsOffset = S.RevReadLongword();
    std::memcpy(H.Version, S.ReadCharactersA(4).data(), 4);
    H.SampleSize = S.RevReadLongword();
    H.Code_set = S.RevReadLongword();
    H.PrivateSize = S.RevReadLongword();
    H.PrivateOffset = S.RevReadLongword();
    for (uint32_t& w : H.Spare) w = S.RevReadLongword();
    // A sample size other than 1 or 2 is treated as 1.
    if (H.SampleSize == 0 || H.SampleSize > 2) H.SampleSize = 1;

    bool headerOk = chroma::LowerAscii(magic) == ".scf";
    if (headerOk) {
      // Offset plus size is summed in 64 bits so that it cannot wrap past the file size.
      if (uint64_t{H.CommentsOffset} + H.CommentsSize > static_cast<uint64_t>(S.Size())) {
        headerOk = false;
      } else {
        S.SetPosition(H.CommentsOffset);
        Comments = vantor::Win1252ToUtf8(S.ReadCharactersA(H.CommentsSize));
      }
    }
    if (!headerOk) {
      // An "abif" signature gets its own message.
      if (chroma::LowerAscii(magic) == "abif")
        Log.AddError("This is an ABI file with wrong extension.\r\nPlease correct your file name and try again.");
      else
        Log.AddError("This is not a valid SCF file! Signature doesn't match.");
      return false;
    }

    const std::string version(H.Version, 4);
    // Compares the four characters as a string: "3.10" passes and "2.90" fails.
    if (version < "3.00") {
      Log.AddError("SCF version below 3.00 detected! Only SCF v3.00 or higher is supported.");
      return false;
    }

    // Traces: A, C, G, T, each NoOfSamples values.
    if (H.NoOfSamples == 0) throw vantor::EReadError();
    chroma::NeedRegion(H.SamplesOffset, uint64_t{H.NoOfSamples} * 4, H.SampleSize, S.Size());
    S.SetPosition(H.SamplesOffset);
    // The four traces lie one after another, and each restarts its sums from zero.
    ReadTrace(S, H.NoOfSamples, H.SampleSize, TraceA);
    ReadTrace(S, H.NoOfSamples, H.SampleSize, TraceC);
    ReadTrace(S, H.NoOfSamples, H.SampleSize, TraceG);
    ReadTrace(S, H.NoOfSamples, H.SampleSize, TraceT);

    // Bases: every field as an array over all bases, 12 bytes per base in all.
    chroma::NeedRegion(H.BasesOffset, H.NoOfBases, 12, S.Size());
    // Slot 0 stays unused; bases fill 1..NoOfBases.
    BaseArray.assign(static_cast<size_t>(H.NoOfBases) + 1, TBase_v30{});
    S.SetPosition(H.BasesOffset);
    // Two bases on one peak would share a sample: push a peak that does not move past the
    // previous one to the next sample.
    uint32_t prev = 0;
    // Peaks 10, 10, 9 become 10, 11, 12. Once prev reaches NoOfSamples, later peaks are kept as
    // read.
    for (uint32_t i = 1; i <= H.NoOfBases; ++i) {
      uint32_t p = S.RevReadLongword();
      if (p <= prev && prev < H.NoOfSamples) p = prev + 1;
      BaseArray[i].Ptr2Smpl = p;
      prev = p;
    }
    // Each field is stored as its own array over all bases, in this order.
    for (uint32_t i = 1; i <= H.NoOfBases; ++i) BaseArray[i].prob_A = S.ReadByte();
    for (uint32_t i = 1; i <= H.NoOfBases; ++i) BaseArray[i].prob_C = S.ReadByte();
    for (uint32_t i = 1; i <= H.NoOfBases; ++i) BaseArray[i].prob_G = S.ReadByte();
    for (uint32_t i = 1; i <= H.NoOfBases; ++i) BaseArray[i].prob_T = S.ReadByte();
    for (uint32_t i = 1; i <= H.NoOfBases; ++i) BaseArray[i].Base = static_cast<char>(S.ReadByte());
    for (int k = 0; k < 3; ++k)
      for (uint32_t i = 1; i <= H.NoOfBases; ++i) BaseArray[i].Spare[k] = S.ReadByte();

    // Any base outside the IUPAC letters becomes 'N', and a single warning covers them all.
    bool fixed = false;
    for (uint32_t i = 1; i <= H.NoOfBases; ++i) {
      if (!IsIupacLetter(BaseArray[i].Base)) {
        BaseArray[i].Base = 'N';
        fixed = true;
      }
    }
    if (fixed) Log.AddWarn("Invalid bases detected and automatically fixed.");

    // Private data is read only when present; SaveToFile never writes it.
    if (H.PrivateSize > 0) {
      chroma::NeedRegion(H.PrivateOffset, H.PrivateSize, 1, S.Size());
      S.SetPosition(H.PrivateOffset);
      PrivateData = S.ReadCharactersA(H.PrivateSize);
    }

    Log.AddVerb("File version: " + version);
    // Checked last, so a file with fewer than 3 bases fails with its data still loaded.
    if (H.NoOfBases < 3) {
      Log.AddError("Sample file is empty!");
      return false;
    }
    return true;
  } catch (const std::exception&) {
    Log.AddError("Invalid SCF file. Please send the file to us and we will try to recover it.");
    return false;
  }
}

bool TScfObj::SaveToFile(const std::string& FullFileName) {
  // The header is normalised in place before writing.
  if (H.SampleSize != 1 && H.SampleSize != 2) H.SampleSize = 1;
  std::memcpy(H.MagicNumber, ".scf", 4);
  FFileName = FullFileName;
  // Each call appends one blank to Comments.
  Comments += ' ';

  if (H.NoOfSamples == 0) {
    Log.AddError("Cannot save an SCF file without trace data: " + FullFileName);
    return false;
  }
  const std::string comments = vantor::Utf8ToWin1252(Comments);
  const uint64_t samplesOffset = HeaderSize;
  // With 1000 two-byte samples and 500 bases: samples at 128, bases at 128 + 8000 = 8128, comments
  // at 8128 + 6000 = 14128.
  const uint64_t basesOffset = samplesOffset + uint64_t{H.NoOfSamples} * H.SampleSize * 4;
  const uint64_t commentsOffset = basesOffset + uint64_t{12} * H.NoOfBases;
  const uint64_t privateOffset = commentsOffset + comments.size();
  // Header offsets are 32-bit, so a larger layout is refused before anything is written.
  if (privateOffset > 0xFFFFFFFFull) {
    Log.AddError("The sample is too large for an SCF file: " + FullFileName);
    return false;
  }
  H.SamplesOffset = static_cast<uint32_t>(samplesOffset);
  H.BasesOffset = static_cast<uint32_t>(basesOffset);
  H.CommentsOffset = static_cast<uint32_t>(commentsOffset);
  H.CommentsSize = static_cast<uint32_t>(comments.size());
  // PrivateOffset points at the end of the file, with size 0.
  H.PrivateSize = 0;
  H.PrivateOffset = static_cast<uint32_t>(privateOffset);

  std::string out;
  // privateOffset equals the final length, so the buffer is reserved exactly once.
  out.reserve(static_cast<size_t>(privateOffset));
  out.append(H.MagicNumber, 4);
  for (uint32_t v : {H.NoOfSamples, H.SamplesOffset, H.NoOfBases, H.ClipLeft, H.ClipRight, H.BasesOffset,
                     H.CommentsSize, H.CommentsOffset})
    PutBig32(out, v);
  out.append(H.Version, 4);
  for (uint32_t v : {H.SampleSize, H.Code_set, H.PrivateSize, H.PrivateOffset}) PutBig32(out, v);
  for (uint32_t v : H.Spare) PutBig32(out, v);

  PutTrace(out, TraceA, H.NoOfSamples, H.SampleSize);
  PutTrace(out, TraceC, H.NoOfSamples, H.SampleSize);
  PutTrace(out, TraceG, H.NoOfSamples, H.SampleSize);
  PutTrace(out, TraceT, H.NoOfSamples, H.SampleSize);

  // A base array shorter than the count (fields set by hand) writes empty bases.
  auto base = [this](uint32_t i) -> const TBase_v30& {
    // Shared empty base, returned for indexes past the array.
    static const TBase_v30 none{};
    return i < BaseArray.size() ? BaseArray[i] : none;
  };
  const uint32_t n = H.NoOfBases;
  for (uint32_t i = 1; i <= n; ++i) PutBig32(out, base(i).Ptr2Smpl);
  for (uint32_t i = 1; i <= n; ++i) out += static_cast<char>(base(i).prob_A);
  for (uint32_t i = 1; i <= n; ++i) out += static_cast<char>(base(i).prob_C);
  for (uint32_t i = 1; i <= n; ++i) out += static_cast<char>(base(i).prob_G);
  for (uint32_t i = 1; i <= n; ++i) out += static_cast<char>(base(i).prob_T);
  for (uint32_t i = 1; i <= n; ++i) out += base(i).Base;
  for (int k = 0; k < 3; ++k)
    for (uint32_t i = 1; i <= n; ++i) out += static_cast<char>(base(i).Spare[k]);
  out += comments;

  std::string err;
  // On failure the writer's error text goes to Log.
  if (!vantor::WriteFileAtomic(FullFileName, out, &err)) {
    Log.AddError(err);
    return false;
  }
  return true;
}
