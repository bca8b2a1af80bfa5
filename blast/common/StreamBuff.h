#pragma once
// File streams that go through one memory cache instead of a system call per small read or
// write: the resume-data file is thousands of 1- and 4-byte fields. Positions are 64-bit.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A system failure of a stream: the formatted message, two blanks, "System error:" and errno.
class EStreamError : public std::runtime_error {
public:
  EStreamError(const std::string& Msg, int SystemError);
  int SystemError() const { return FSystemError; }

private:
  int FSystemError;
};

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TBaseCachedFileStream {
public:
  static constexpr int32_t DefaultCacheSize = 32768;
  static constexpr uint32_t EndOfFileCode = 38;  // the suite's own end-of-file code

  virtual ~TBaseCachedFileStream();
  TBaseCachedFileStream(const TBaseCachedFileStream&) = delete;
  TBaseCachedFileStream& operator=(const TBaseCachedFileStream&) = delete;

  virtual int64_t Read(void* Buffer, int64_t Count);
  virtual int64_t Write(const void* Buffer, int64_t Count);
  int64_t Seek(int64_t Offset, TSeekOrigin Origin);
  int64_t Position() const { return FPosition; }
  void SetPosition(int64_t P) { FPosition = P; }
  virtual int64_t Size();
  // Cuts or extends the file ("SetEndOfFile for %s." on failure).
  virtual void SetSize(int64_t NewSize);

  uint32_t LastError() const { return FLastError; }
  // Raises the stream error for a recorded failure of a direct read or write.
  void CheckError();
  const std::string& FileName() const { return FFileName; }
  // System reads/writes made so far (the cache's whole point is to keep these few).
  int64_t SystemReads() const { return FSystemReads; }
  int64_t SystemWrites() const { return FSystemWrites; }

protected:
  TBaseCachedFileStream(const std::string& FileName, int32_t CacheSize, int Handle);
  virtual int OpenFileHandle() = 0;
  int64_t QueryFileSize();
  [[noreturn]] void RaiseSystemError(const std::string& Format) const;
  void Init();  // opens the handle when none was given; called by the derived constructors

  int FHandle = -1;
  bool FOwnsHandle = false;
  std::vector<uint8_t> FCache;
  int32_t FCacheSize = DefaultCacheSize;
  int64_t FPosition = 0;
  int64_t FCacheStart = 0;
  int64_t FCacheEnd = 0;
  std::string FFileName;
  uint32_t FLastError = 0;
  int64_t FSystemReads = 0;
  int64_t FSystemWrites = 0;
};

class TReadCachedStream : public TBaseCachedFileStream {
public:
  explicit TReadCachedStream(const std::string& FileName, int32_t CacheSize = 0, int Handle = -1);

  void SetViewWindow(int64_t ViewStart, int64_t ViewLength);
  int64_t ViewStart() const { return FViewStart; }
  int64_t ViewLength() const { return FViewLength; }
  bool UseAlignedCache() const { return FUseAlignedCache; }
  void SetUseAlignedCache(bool V) { FUseAlignedCache = V; }

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Size() override { return FViewLength; }

  uint32_t ReadCardinal();
  uint8_t ReadByte();
  bool ReadChars(std::string& s, int64_t Count);
  std::string ReadStringA(int64_t Lungime);
  std::string ReadStringA();

  void DisableReadCache() { ++FDisableStreamReadCacheRefCount; }
  void EnableReadCache();
  // Forgets what the cache holds (the file changed under it).
  void InvalidateCache() { FCacheStart = FCacheEnd = 0; }

protected:
  int OpenFileHandle() override;

private:
  bool FUseAlignedCache = false;
  int64_t FViewStart = 0;
  int64_t FViewLength = 0;
  int32_t FDisableStreamReadCacheRefCount = 0;
};

class TWriteCachedStream : public TBaseCachedFileStream {
public:
  explicit TWriteCachedStream(const std::string& FileName, int32_t CacheSize = 0,
                              int32_t ReadStreamCacheSize = 0, bool ReadStreamUseAlignedCache = false);
  ~TWriteCachedStream() override;

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Size() override { return FFileSize; }
  void SetSize(int64_t NewSize) override;
  void Flush();

  void WriteCardinal(uint32_t V);
  void WriteBye(uint8_t V);
  void WriteStringA(const std::string& s);
  bool WriteChars(const std::string& s);

  void DisableReadCache();
  void EnableReadCache();

protected:
  int OpenFileHandle() override;

private:
  TReadCachedStream& ReadStream();

  int64_t FFileSize = 0;
  std::unique_ptr<TReadCachedStream> FReadStream;
  int32_t FReadStreamCacheSize = 0;
  bool FReadStreamUseAlignedCache = false;
};
