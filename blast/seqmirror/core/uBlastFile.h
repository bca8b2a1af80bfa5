#pragma once
// One BLAST database of the table: its volumes on the server in listing order and the
// values the window shows about them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "uPiece.h"

namespace seqmirror {

class TBlastFiles;

class TBlastFile {
public:
  explicit TBlastFile(TBlastFiles* aParent);

  int32_t ID = -1;
  std::string Name;
  bool GetIt = false;          // marked for download
  double DateOnline = 0;       // modification date of its files on the server; 0 = unknown
  TPiece* CurPiece = nullptr;  // volume being downloaded
  TBlastFiles* Parent;         // owner: abort flag, folders, listing
  TRamLog* Log = nullptr;
  TFtpClient* FTP = nullptr;

  int Count() const { return static_cast<int>(FPieces.size()); }
  TPiece* Pieces(int Index) const { return FPieces.at(static_cast<size_t>(Index)).get(); }

  void ClearPieces();
  // A new volume bound to this database's log and client and to the owner's folders.
  TPiece* NewPiece();
  // Replaces the volumes by the entries of the owner's listing whose name begins with Name.
  // The partial downloads of the old volumes go: a new volume must not resume onto them.
  void BuildPieces();
  // Deletes what the volumes left in the temp folder (unfinished downloads).
  void DeletePartialFiles() const;
  // Downloads the volumes not yet complete, in order; false at the first failure or abort.
  bool DownloadPieces();

  int DownloadedPieces() const;
  bool Complete() const;
  bool Partial() const;
  int64_t TotalSize() const;
  bool IsOld() const;
  std::string DownloadStatus() const;

  void ReadFromStream(TReadCachedStream& DiskStream);
  void WriteToStream(TVantorMemStream& DiskStream) const;

private:
  std::vector<std::unique_ptr<TPiece>> FPieces;
};

}  // namespace seqmirror
