/*
 * Buffers file access through one byte cache per stream, addressed by 64-bit positions. The cache
 * covers the stream range [FCacheStart, FCacheEnd). The read stream fills it with pread at the
 * view offset, and reports end of file or a failed read in FLastError rather than throwing. The
 * write stream collects one contiguous run of new bytes there and pwrites it on Flush. For Read it
 * lazily makes a read stream on the same handle, flushing first and invalidating that stream's
 * cache after every flush. Failures to open, size or flush throw EStreamError with errno.
 */
#include "StreamBuff.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "VantorAssert.h"

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Only the first "%s" is replaced: "Cannot open %s." with "a.bin" gives "Cannot open a.bin.", and
// a format without "%s" comes back unchanged.
std::string FormatName(const std::string& Format, const std::string& Name) {
  std::string out = Format;
  const size_t p = out.find("%s");
  if (p != std::string::npos) out.replace(p, 2, Name);
  return out;
}

}  // namespace

EStreamError::EStreamError(const std::string& Msg, int SystemError)
    : std::runtime_error(Trim(Msg) + "  System error:" + std::to_string(SystemError)),
      FSystemError(SystemError) {}

// ---------------------------------------------------------------- base

TBaseCachedFileStream::TBaseCachedFileStream(const std::string& FileName, int32_t CacheSize, int Handle)
    : FHandle(Handle), FCacheSize(CacheSize > 0 ? CacheSize : DefaultCacheSize), FFileName(FileName) {
  // The size is fixed here: zero or a negative CacheSize falls back to 32768, and all later index
  // arithmetic assumes FCache holds exactly FCacheSize bytes.
  FCache.resize(static_cast<size_t>(FCacheSize));
}

// Kept out of the base constructor because OpenFileHandle is virtual, and a virtual call made
// there would not reach the derived override; a handle passed in is used but never owned or
// closed.
void TBaseCachedFileStream::Init() {
  if (FHandle < 0) {
    FHandle = OpenFileHandle();
    FOwnsHandle = true;
  }
}

TBaseCachedFileStream::~TBaseCachedFileStream() {
  if (FOwnsHandle && FHandle >= 0) ::close(FHandle);
}

void TBaseCachedFileStream::RaiseSystemError(const std::string& Format) const {
  // errno is read when the exception is built, so this must follow the failing call before
  // anything else can change errno.
  throw EStreamError(FormatName(Format, FFileName), errno);
}

int64_t TBaseCachedFileStream::Read(void*, int64_t) { VASSERT_MSG(false, "Failed"); }
int64_t TBaseCachedFileStream::Write(const void*, int64_t) { VASSERT_MSG(false, "Failed"); }

int64_t TBaseCachedFileStream::QueryFileSize() {
  // fstat reports the whole file, not a read stream's view.
  struct stat st {};
  if (::fstat(FHandle, &st) != 0) RaiseSystemError("GetFileSizeEx failed for %s.");
  return static_cast<int64_t>(st.st_size);
}

int64_t TBaseCachedFileStream::Size() { return QueryFileSize(); }

void TBaseCachedFileStream::SetSize(int64_t NewSize) {
  if (::ftruncate(FHandle, NewSize) != 0) RaiseSystemError("SetEndOfFile for %s.");
}

// No bounds are checked: a negative position or one past the end is kept, and the next Read
// reports end of file for it. soEnd uses the virtual Size, meaning the view length for a reader
// and FFileSize for a writer.
int64_t TBaseCachedFileStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = Size() + Offset; break;
    default: VASSERT_MSG(false, "Failed");
  }
  return FPosition;
}

void TBaseCachedFileStream::CheckError() {
  // Zero raises nothing, and FLastError is not cleared, so a second call raises the same error
  // again.
  if (FLastError != 0) {
    const int code = static_cast<int>(FLastError);
    throw EStreamError(FormatName(code == static_cast<int>(EndOfFileCode) ? "Reached the end of %s."
                                                                         : "Read or write failed for %s.",
                                  FFileName),
                       code);
  }
}

// ---------------------------------------------------------------- read stream

TReadCachedStream::TReadCachedStream(const std::string& FileName, int32_t CacheSize, int Handle)
    : TBaseCachedFileStream(FileName, CacheSize, Handle) {
  Init();
  FViewStart = 0;
  // The view is measured once, so bytes appended to the file later stay invisible until
  // SetViewWindow widens it.
  FViewLength = QueryFileSize();
}

int TReadCachedStream::OpenFileHandle() {
  const int fd = ::open(FFileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseSystemError("Cannot open %s.");
  return fd;
}

void TReadCachedStream::SetViewWindow(int64_t ViewStart, int64_t ViewLength) {
  VASSERT_MSG(ViewStart >= 0 && ViewLength >= 0 && ViewStart + ViewLength <= QueryFileSize(), "Failed");
  FViewStart = ViewStart;
  FViewLength = ViewLength;
  // Positions and cache bounds are relative to the view, so both restart at 0 and the old cache
  // contents no longer apply.
  FPosition = FCacheStart = FCacheEnd = 0;
}

void TReadCachedStream::EnableReadCache() {
  // Disabling is counted: two DisableReadCache calls need two EnableReadCache calls before the
  // cache is used again.
  VASSERT(FDisableStreamReadCacheRefCount > 0);
  --FDisableStreamReadCacheRefCount;
}

int64_t TReadCachedStream::Write(const void* Buffer, int64_t Count) {
  return TBaseCachedFileStream::Write(Buffer, Count);
}

int64_t TReadCachedStream::Read(void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  auto* out = static_cast<uint8_t*>(Buffer);
  // Never read past the view: a window inside a bigger file must not show the bytes after it.
  const auto clampToView = [this](int64_t want) {
    return std::max<int64_t>(0, std::min<int64_t>(want, FViewLength - FPosition));
  };
  // With the cache disabled, each call makes one pread clamped to the view, and a zero-byte
  // answer, including a request wholly past the view, records the end-of-file code.
  if (FDisableStreamReadCacheRefCount > 0) {
    const int64_t want = clampToView(Count);
    ssize_t n = want > 0 ? ::pread(FHandle, out, static_cast<size_t>(want), FViewStart + FPosition) : 0;
    ++FSystemReads;
    if (n < 0) {
      FLastError = static_cast<uint32_t>(errno);
      n = 0;
    } else {
      FLastError = n == 0 ? EndOfFileCode : 0;
    }
    FPosition += n;
    return n;
  }
  int64_t copied = 0;
  while (copied < Count) {
    // A refill happens only when the position lies outside the cached range; otherwise the bytes
    // come straight from FCache.
    if (FPosition < FCacheStart || FPosition >= FCacheEnd) {
      if (FPosition < 0 || FPosition >= FViewLength) {
        FLastError = EndOfFileCode;
        break;
      }
      int64_t start = FPosition;
      // Aligned mode rounds down to a cache-size boundary: with 32768 bytes, position 70000 loads
      // from 65536, so the cache covers [65536, 98304), clipped to the view.
      if (FUseAlignedCache) start -= start % FCacheSize;
      if (start >= FViewLength) {
        FLastError = EndOfFileCode;
        break;
      }
      const int64_t want = std::min<int64_t>(FCacheSize, FViewLength - start);
      const ssize_t n = ::pread(FHandle, FCache.data(), static_cast<size_t>(want), FViewStart + start);
      ++FSystemReads;
      if (n < 0) {
        FLastError = static_cast<uint32_t>(errno);
        break;
      }
      // The bounds are set before the n == 0 check, so an empty read leaves an empty range and the
      // next call reads again.
      FCacheStart = start;
      FCacheEnd = start + n;
      if (n == 0) {
        FLastError = EndOfFileCode;
        break;
      }
      FLastError = 0;
    }
    const int64_t take = std::min<int64_t>(FCacheEnd - FPosition, Count - copied);
    std::memcpy(out + copied, FCache.data() + (FPosition - FCacheStart), static_cast<size_t>(take));
    FPosition += take;
    copied += take;
  }
  // A short count means FLastError holds the end-of-file code or errno; callers check LastError or
  // call CheckError.
  return copied;
}

uint32_t TReadCachedStream::ReadCardinal() {
  // The zero start means a short read leaves the missing high bytes 0; little-endian, so bytes 01
  // 02 00 00 give 513.
  uint8_t b[4] = {0, 0, 0, 0};
  Read(b, 4);
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

uint8_t TReadCachedStream::ReadByte() {
  uint8_t b = 0;
  // At the end this returns 0, which only LastError tells apart from a real zero byte.
  Read(&b, 1);
  return b;
}

bool TReadCachedStream::ReadChars(std::string& s, int64_t Count) {
  s.clear();
  if (Count <= 0) return true;
  // Sizing to what the view still holds keeps a huge Count from allocating: Count 1000 with 10
  // bytes left gives 10 characters and false.
  s.resize(static_cast<size_t>(std::min<int64_t>(Count, std::max<int64_t>(0, FViewLength - FPosition))));
  const int64_t n = Read(s.data(), static_cast<int64_t>(s.size()));
  s.resize(static_cast<size_t>(n));
  if (n < Count && FLastError == 0) FLastError = EndOfFileCode;  // the view ended first
  return n == Count;
}

std::string TReadCachedStream::ReadStringA(int64_t Lungime) {
  std::string s;
  if (Lungime <= 0) return s;
  ReadChars(s, Lungime);
  return s;
}

std::string TReadCachedStream::ReadStringA() {
  // Reads the 4-byte length that WriteStringA puts before the characters.
  const uint32_t count = ReadCardinal();
  VASSERT(static_cast<int64_t>(count) <= Size());
  return ReadStringA(count);
}

// ---------------------------------------------------------------- write stream

TWriteCachedStream::TWriteCachedStream(const std::string& FileName, int32_t CacheSize,
                                       int32_t ReadStreamCacheSize, bool ReadStreamUseAlignedCache)
    : TBaseCachedFileStream(FileName, CacheSize, -1),
      FReadStreamCacheSize(ReadStreamCacheSize),
      FReadStreamUseAlignedCache(ReadStreamUseAlignedCache) {
  // The file is opened with O_TRUNC, so earlier contents are dropped and FFileSize starting at 0
  // matches it.
  Init();
}

TWriteCachedStream::~TWriteCachedStream() {
  try {
    Flush();
  } catch (...) {
    // A destructor must not throw; the failure stays in FLastError for nobody to read,
    // so callers that care call Flush() themselves before destruction.
  }
  // The read stream shares FHandle without owning it, and it goes before the base destructor
  // closes that handle.
  FReadStream.reset();
}

int TWriteCachedStream::OpenFileHandle() {
  const int fd = ::open(FFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) RaiseSystemError("Cannot create %s.");
  return fd;
}

void TWriteCachedStream::Flush() {
  // Only the range [FCacheStart, FCacheEnd) is written, at its own file offset; partial writes
  // continue from where they stopped, and EINTR is retried.
  if (FCacheEnd > FCacheStart) {
    const size_t len = static_cast<size_t>(FCacheEnd - FCacheStart);
    size_t done = 0;
    while (done < len) {
      const ssize_t n = ::pwrite(FHandle, FCache.data() + done, len - done, FCacheStart + static_cast<int64_t>(done));
      ++FSystemWrites;
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        FLastError = static_cast<uint32_t>(errno);
        RaiseSystemError("FileWrite failed for %s.");
      }
      done += static_cast<size_t>(n);
    }
    // The reader may hold old bytes of the range just written, so its cache is dropped.
    if (FReadStream) FReadStream->InvalidateCache();
  }
  // After this the write cache is empty and starts at the current position, which Write relies on.
  FCacheStart = FCacheEnd = FPosition;
}

int64_t TWriteCachedStream::Write(const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  const auto* in = static_cast<const uint8_t*>(Buffer);
  int64_t left = Count;
  while (left > 0) {
    // A flush happens when a Seek moved outside the run, skipped past its end, or filled the
    // cache: with 32768 bytes and 4-byte writes, the 8193rd call flushes. Writing at FCacheEnd
    // appends without a flush.
    if (FPosition < FCacheStart || FPosition > FCacheEnd || FPosition - FCacheStart == FCacheSize) {
      Flush();
      VASSERT(FCacheStart == FPosition);
    }
    const int64_t take = std::min<int64_t>(FCacheSize - (FPosition - FCacheStart), left);
    std::memcpy(FCache.data() + (FPosition - FCacheStart), in, static_cast<size_t>(take));
    in += take;
    left -= take;
    FPosition += take;
    FCacheEnd = std::max(FCacheEnd, FPosition);
  }
  // FFileSize includes unflushed bytes, so Size and Read see everything written so far.
  FFileSize = std::max(FFileSize, FPosition);
  // Always the full Count: write failures surface only as exceptions from Flush.
  return Count;
}

TReadCachedStream& TWriteCachedStream::ReadStream() {
  if (!FReadStream) {
    // Made on first use and sharing this stream's handle, so it reads the same file without
    // opening it again.
    FReadStream = std::make_unique<TReadCachedStream>(FFileName, FReadStreamCacheSize, FHandle);
    FReadStream->SetUseAlignedCache(FReadStreamUseAlignedCache);
  }
  return *FReadStream;
}

int64_t TWriteCachedStream::Read(void* Buffer, int64_t Count) {
  // Flushing first lets the reader's pread see this stream's own pending bytes.
  Flush();
  TReadCachedStream& r = ReadStream();
  VASSERT(r.ViewStart() == 0);
  if (r.ViewLength() != FFileSize) r.SetViewWindow(0, FFileSize);
  r.SetPosition(FPosition);
  const int64_t n = r.Read(Buffer, Count);
  FLastError = r.LastError();
  FPosition += n;
  // Moves the empty write cache to the new position so the next Write starts a fresh run there.
  FCacheStart = FCacheEnd = FPosition;
  return n;
}

void TWriteCachedStream::SetSize(int64_t NewSize) {
  // Flushing first keeps a pending run from being written after the cut and extending the file
  // again.
  Flush();
  TBaseCachedFileStream::SetSize(NewSize);
  FFileSize = NewSize;
}

void TWriteCachedStream::WriteCardinal(uint32_t V) {
  // Little-endian, the byte order ReadCardinal expects.
  const uint8_t b[4] = {static_cast<uint8_t>(V), static_cast<uint8_t>(V >> 8), static_cast<uint8_t>(V >> 16),
                        static_cast<uint8_t>(V >> 24)};
  Write(b, 4);
}

void TWriteCachedStream::WriteBye(uint8_t V) { Write(&V, 1); }

void TWriteCachedStream::WriteStringA(const std::string& s) {
  WriteCardinal(static_cast<uint32_t>(s.size()));
  // The 4-byte length comes first, so ReadStringA() can read the string back.
  if (!s.empty()) Write(s.data(), static_cast<int64_t>(s.size()));
}

bool TWriteCachedStream::WriteChars(const std::string& s) {
  if (s.empty()) return true;
  // Write always returns the full count, so this gives true unless Flush throws.
  return Write(s.data(), static_cast<int64_t>(s.size())) == static_cast<int64_t>(s.size());
}

// Creates the read stream if needed; EnableReadCache asserts one exists, so it belongs only after
// a DisableReadCache.
void TWriteCachedStream::DisableReadCache() { ReadStream().DisableReadCache(); }

void TWriteCachedStream::EnableReadCache() {
  VASSERT(FReadStream != nullptr);
  FReadStream->EnableReadCache();
}
