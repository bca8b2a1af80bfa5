/*
 * Holds one database's volumes and their download state. BuildPieces turns the owner's listing
 * into volumes by name prefix, and DownloadPieces fetches them in order. Every volume made by
 * NewPiece shares this database's log and client and the owner's folders. Each volume reports its
 * changes through its OnStateChange callback, which forwards to the owner's StateChanged. The
 * resume record is written as a length-prefixed header block, then a volume count and one record
 * per volume, and ReadFromStream reads the same order back.
 */
#include "uBlastFile.h"

#include <cstdio>

#include "SeqmirrorRoutines.h"
#include "StreamBuff.h"
#include "VantorAssert.h"
#include "VantorLog.h"
#include "cStreamMem.h"
#include "uBlastFiles.h"

namespace seqmirror {

namespace {
const char* const kBlastFileMagic = "\r\nTBlastFile001";
}

// Without a parent the log and client stay null, and so do those of every volume made later.
TBlastFile::TBlastFile(TBlastFiles* aParent) : Parent(aParent) {
  if (Parent) {
    Log = Parent->Log;
    FTP = Parent->FTP;
  }
}

void TBlastFile::ClearPieces() {
  CurPiece = nullptr;
  FPieces.clear();
}

TPiece* TBlastFile::NewPiece() {
  auto piece = std::make_unique<TPiece>();
  piece->Log = Log;
  piece->FTP = FTP;
  // Captures this: safe only because the database owns its volumes and outlives them.
  piece->OnStateChange = [this](TPiece*) {
    if (Parent) Parent->StateChanged(this);
  };
  if (Parent) {
    piece->TempFolder = FolderPath(Parent->TempFolder());
    piece->BlastDBFolder = FolderPath(Parent->BlastDBFolder());
  }
  FPieces.push_back(std::move(piece));
  return FPieces.back().get();
}

// Volumes without a temp folder (made with no owner) are skipped.
void TBlastFile::DeletePartialFiles() const {
  for (const auto& p : FPieces)
    // Names may come from a resume-data file: only plain names inside the temp folder.
    if (!p->TempFolder.empty() && IsSafeRemoteName(p->Name)) std::remove((p->TempFolder + p->Name).c_str());
}

void TBlastFile::BuildPieces() {
  // Must run before ClearPieces: once the volumes are gone, their file names are lost.
  DeletePartialFiles();
  ClearPieces();
  VASSERT(Parent);
  const std::vector<RFtpEntry>& listing = Parent->Listing();
  VASSERT(!listing.empty());
  // An empty name would prefix-match every listed volume.
  if (Name.empty()) return;
  // A plain prefix test: "est" also takes the volumes of "est_human" and its kin.
  for (const RFtpEntry& e : listing) {
    // Case-sensitive, unlike the match in TBlastFiles::CheckForUpdates.
    if (e.Name.compare(0, Name.size(), Name) != 0) continue;
    TPiece* piece = NewPiece();
    piece->Name = e.Name;
    piece->Size = e.Size;
    piece->HasChecksum = Parent->ListHasChecksum(e.Name);
    // Ends as the date of the last matching entry in listing (name) order; it is unchanged when
    // nothing matches.
    DateOnline = e.ModifiedDate;
  }
}

bool TBlastFile::DownloadPieces() {
  VASSERT_MSG(GetIt, "Internal error. User tries to download a DB but the DB was not marked for download.");
  VASSERT(Parent && Log);
  for (size_t i = 0; i < FPieces.size(); ++i) {
    TPiece* piece = FPieces[i].get();
    // Set before the skip, so after a full run CurPiece is the last volume.
    CurPiece = piece;
    if (piece->Complete) continue;
    // Checked between volumes; AbortDownload also stops the transfer in progress.
    if (Parent->DownloadAborted) {
      Log->AddWarn("User abort on: " + piece->Name);
      return false;
    }
    if (!piece->DownloadPiece()) {
      Log->AddError("Failed to download volume: " + piece->Name);
      return false;
    }
    Log->AddVerb(piece->Name + " volume downloaded");
  }
  return true;
}

int TBlastFile::DownloadedPieces() const {
  int n = 0;
  for (const auto& p : FPieces) n += p->Complete ? 1 : 0;
  return n;
}

// A database with no volumes is never complete.
bool TBlastFile::Complete() const { return !FPieces.empty() && DownloadedPieces() == Count(); }

bool TBlastFile::Partial() const {
  const int n = DownloadedPieces();
  // Example: 2 of 5 volumes done is partial; 0 or 5 is not.
  return n > 0 && n < Count();
}

int64_t TBlastFile::TotalSize() const {
  int64_t total = 0;
  // Saturating sum: damaged sizes cannot wrap the total negative.
  for (const auto& p : FPieces) total = AddSizes(total, p->Size);
  return total;
}

bool TBlastFile::IsOld() const {
  for (const auto& p : FPieces)
    if (p->DateOffline > 0 && p->DateOffline < DateOnline) return true;
  return false;
}

std::string TBlastFile::DownloadStatus() const {
  const int n = DownloadedPieces();
  if (n == 0) return "Not downloaded";
  if (Complete()) return "Download complete";
  return "Partialy downloaded  (" + std::to_string(n) + " of " + std::to_string(Count()) + " pieces";
}

void TBlastFile::WriteToStream(TVantorMemStream& DiskStream) const {
  TVantorMemStream m;
  m.WriteStringA(kBlastFileMagic);
  m.WriteInteger(ID);
  m.WriteStringU(Name);
  m.WriteBoolean(GetIt);
  m.WriteDate(DateOnline);
  m.WriteInteger(0);   // reserved
  m.WriteStringU("");  // reserved
  // The header goes in its own length-prefixed block, which lets ReadFromStream skip whatever
  // reserved fields it does not read.
  WriteBlock(DiskStream, m.Memory());
  DiskStream.WriteCardinal(static_cast<uint32_t>(FPieces.size()));
  for (const auto& p : FPieces) p->WriteToStream(DiskStream);
}

void TBlastFile::ReadFromStream(TReadCachedStream& DiskStream) {
  TVantorMemStream m;
  // A header block must be 11 to 4999 bytes long; any other length fails the assertion in
  // ReadBlock.
  m.PushData(ReadBlock(DiskStream, 10, 4999));
  m.SetPosition(0);
  if (m.ReadStringA() != kBlastFileMagic) throw EResumeDataError("TBlastFile - Invalid file header");
  ID = m.ReadInteger();
  Name = m.ReadStringU();
  GetIt = m.ReadBoolean();
  DateOnline = m.ReadDate();
  // Reserved fields follow; a later version may add more.
  ClearPieces();
  const uint32_t count = ReadCount(DiskStream);
  // Each volume takes the owner's current folders; SetFolders rebinds them later.
  for (uint32_t i = 0; i < count; ++i) NewPiece()->ReadFromStream(DiskStream);
}

}  // namespace seqmirror
