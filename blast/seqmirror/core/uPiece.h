#pragma once
// One volume of a BLAST database: a compressed archive on the server (a name ending in
// tar.gz), how far it was downloaded and unpacked, and the work of fetching and unpacking it.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

class TRamLog;
class TReadCachedStream;
class TVantorMemStream;

namespace seqmirror {

class TFtpClient;

// Damaged or foreign resume data ("Unsupported file!", "... - Invalid file header").
class EResumeDataError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr int64_t kLongDownloadSize = 52428800;  // 50 MiB: "This may take a while."
inline constexpr int64_t kLongUnpackSize = 31457280;    // 30 MiB
inline constexpr double kUnpackSpaceFactor = 2.7;       // free space needed per byte of volume
// Largest volume size the resume data may hold (1 PiB); anything outside 0..this is damage.
inline constexpr int64_t kMaxPieceSize = int64_t(1) << 50;

// A + B, held at the largest 64-bit value instead of overflowing.
inline int64_t AddSizes(int64_t A, int64_t B) {
  int64_t sum = 0;
  return __builtin_add_overflow(A, B, &sum) ? (B < 0 ? INT64_MIN : INT64_MAX) : sum;
}

class TPiece {
public:
  TPiece() { Clear(); }
  void Clear();

  std::string Name;
  int64_t Size = 0;          // 0 = unknown (the listing gave none, or the resume data was damaged)
  bool Complete = false;     // downloaded, checked and unpacked
  bool Unpacked = false;     // its '.tar' reached the database folder
  double DateOffline = 0;    // last successful download (local days); 0 = never
  std::string TempFolder;    // both with a trailing '/'
  std::string BlastDBFolder;
  // The server lists a checksum file (Name + ".md5") for it; set from each listing, not stored.
  bool HasChecksum = false;
  TRamLog* Log = nullptr;    // not owned
  TFtpClient* FTP = nullptr; // not owned
  // Called when what the resume-data file keeps of it changed (downloaded, then complete).
  std::function<void(TPiece* Sender)> OnStateChange;

  // Fetches the volume into the temp folder (continuing a partial file), checks size and
  // checksum, then unpacks it. True when it is complete. A Size of 0 is unknown: the file
  // takes the size it arrived with.
  bool DownloadPiece();
  // The two 7-Zip steps: the '.tar.gz' into the temp folder, then the '.tar' into the database
  // folder.
  bool Unpack();
  // The 7-Zip log file says "Everything is Ok".
  static bool UnpackLogOk(const std::string& LogFile);

  // Record layout of the resume-data file.
  void ReadFromStream(TReadCachedStream& DiskStream);
  void WriteToStream(TVantorMemStream& DiskStream) const;

private:
  bool VerifyChecksum(const std::string& LocalFile);
  bool RunStep(const std::string& Archive, const std::string& LogFile, const std::string& OutFolder,
               const std::string& StartError, bool& LogOk);
  void Pump() const;
  void StateChanged();
};

// Block helpers shared by the records: a 32-bit length and exactly that many bytes.
std::string ReadBlock(TReadCachedStream& DiskStream, int64_t MinExclusive, int64_t MaxInclusive);
void WriteBlock(TVantorMemStream& DiskStream, const std::string& Block);
// A 32-bit count; EResumeDataError at the end of the file.
uint32_t ReadCount(TReadCachedStream& DiskStream);
// Folder with a trailing '/', "" left empty.
std::string FolderPath(const std::string& Folder);

}  // namespace seqmirror
