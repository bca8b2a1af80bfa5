#pragma once
// The downloader's model: the 28 BLAST databases of a fixed table with their volumes and
// download state, the server listing they are built from, the download run, and the
// resume-data file that carries the state from one start to the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FtpClient.h"
#include "uBlastFile.h"

namespace seqmirror {

inline constexpr int kKnownDatabases = 28;

class TBlastFiles {
public:
  TBlastFiles() = default;

  TFtpClient* FTP = nullptr;    // not owned
  TRamLog* Log = nullptr;       // not owned
  TBlastFile* CurDBFile = nullptr;  // database being downloaded; none when idle
  bool DownloadAborted = false;
  // Called after each database that was downloaded completely.
  std::function<void(TBlastFile* DB)> OnDBComplete;
  // The client's progress handler, put aside while listings are read.
  TFtpClient::TWorkEvent FSavedEvent;
  // Called when the work on a database begins and whenever its state changes; nullptr when
  // several databases may have changed.
  std::function<void(TBlastFile* DB)> OnDBChange;
  // When set, the state is also saved there at every change (marks, a volume downloaded,
  // unpacked or found outdated, the end of a run), so a crash loses at most the transfer in
  // flight. Failures go to the log.
  std::string AutoSaveFile;
  // A database's state changed (nullptr: several): OnDBChange, then the save to AutoSaveFile.
  void StateChanged(TBlastFile* DB);

  const std::string& TempFolder() const { return FTempFolder; }
  const std::string& BlastDBFolder() const { return FBlastDBFolder; }
  // Sets both folders, for the list and every volume it holds (each with a trailing '/').
  void SetFolders(const std::string& TempFolder, const std::string& BlastDBFolder);

  int Count() const { return static_cast<int>(FItems.size()); }
  TBlastFile* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)).get(); }
  void Clear();

  // Empties the list and creates the databases of the table, none marked, dates unknown.
  void CreateKnownDatabases();
  // Name of a table entry; throws std::out_of_range "Invalid DB ID: " + ID for any other.
  static std::string DatabaseName(int ID);

  // The volumes (names with "tar.gz", no "md5") of the last listing read.
  const std::vector<RFtpEntry>& Listing() const { return FListing; }
  bool ListHasChecksum(const std::string& VolumeName) const;
  // The size the listing gives the volume of that name; 0 when unknown (no entry, no size).
  int64_t ListedSize(const std::string& VolumeName) const;
  bool ReadFtpListing();
  bool BuildFiles();
  bool CheckForUpdates();
  bool DownloadAllDataBases();
  // Stop: the loops end at the next volume and the running transfer is aborted.
  void AbortDownload();

  int TotalSelected() const;
  int64_t TotalSize() const;
  int64_t CurrentPieceSize() const;

  // False when nothing was written (the file is locked, or the write failed; both told).
  bool SaveToFile(const std::string& FileName);
  // Throws EResumeDataError, vantor::EAssertionFailed or a stream error on damaged data; the
  // list is left empty then.
  void LoadFromFile(const std::string& FileName);

private:
  // Writes the whole file at once through a temporary one; false with the reason.
  bool WriteState(const std::string& FileName, std::string& Why) const;

  std::vector<std::unique_ptr<TBlastFile>> FItems;
  bool FAutoSaveFailed = false;
  std::vector<RFtpEntry> FListing;
  std::set<std::string> FChecksums;
  std::string FTempFolder;
  std::string FBlastDBFolder;
};

// "ResumeData.bin" in the program's per-user data folder (created when missing).
std::string ResumeDataFile();

}  // namespace seqmirror
