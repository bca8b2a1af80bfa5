/*
 * Owns the fixed table of databases and the server listing they are built from. ReadFtpListing
 * splits the server's entries into sorted volumes and a set of checksum names. BuildFiles
 * recreates the table and builds every database's volumes. CheckForUpdates refreshes an existing
 * or loaded table, rebuilding only databases that are outdated or empty. DownloadAllDataBases
 * refreshes first, then downloads the marked databases in table order. StateChanged is the shared
 * sink for every change: it notifies the window and, when AutoSaveFile is set, rewrites the resume
 * file.
 */
#include "uBlastFiles.h"

#include <algorithm>
#include <stdexcept>

#include "AtomicFile.h"
#include "SeqmirrorRoutines.h"
#include "StreamBuff.h"
#include "VantorAssert.h"
#include "VantorLog.h"
#include "cIO.h"
#include "cStreamMem.h"

namespace seqmirror {

namespace {

const char* const kFileMagic = "Tervandrel001";

const char* const kDatabaseTable[kKnownDatabases] = {
    "16SMicrobial", "Representative_Genomes", "cdd_delta", "env_nr",        "env_nt",         "est",
    "est_human",    "est_mouse",              "est_others", "gss",          "htgs",           "human_genomic",
    "nr",           "nt",                     "other_genomic", "pataa",     "patnt",          "pdbaa",
    "pdbnt",        "refseq_genomic",         "refseq_protein", "refseq_rna", "sts",          "swissprot",
    "taxdb",        "tsa_nt",                 "vector",     "wgs"};

// ASCII only, so the comparison does not depend on the locale.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(const std::string& Text, const std::string& Prefix) {
  if (Prefix.size() > Text.size()) return false;
  for (size_t i = 0; i < Prefix.size(); ++i)
    if (LowerAscii(Text[i]) != LowerAscii(Prefix[i])) return false;
  return true;
}

// Example: "nt.00.TAR.GZ" contains "tar.gz".
bool ContainsNoCase(const std::string& Text, const std::string& Sub) {
  if (Sub.size() > Text.size()) return false;
  for (size_t i = 0; i + Sub.size() <= Text.size(); ++i)
    if (StartsWithNoCase(Text.substr(i, Sub.size()), Sub)) return true;
  return false;
}

}  // namespace

std::string TBlastFiles::DatabaseName(int ID) {
  if (ID < 0 || ID >= kKnownDatabases) throw std::out_of_range("Invalid DB ID: " + std::to_string(ID));
  return kDatabaseTable[ID];
}

// Raw strings are kept here; each volume gets them with a trailing '/'. Volumes made later pick
// them up in NewPiece.
void TBlastFiles::SetFolders(const std::string& TempFolder, const std::string& BlastDBFolder) {
  FTempFolder = TempFolder;
  FBlastDBFolder = BlastDBFolder;
  for (const auto& db : FItems)
    for (int i = 0; i < db->Count(); ++i) {
      db->Pieces(i)->TempFolder = FolderPath(TempFolder);
      db->Pieces(i)->BlastDBFolder = FolderPath(BlastDBFolder);
    }
}

void TBlastFiles::Clear() {
  CurDBFile = nullptr;
  FItems.clear();
}

void TBlastFiles::CreateKnownDatabases() {
  Clear();
  for (int id = 0; id < kKnownDatabases; ++id) {
    auto db = std::make_unique<TBlastFile>(this);
    // The ID is the table index, and the table order is also the download order.
    db->ID = id;
    db->Name = DatabaseName(id);
    FItems.push_back(std::move(db));
  }
}

bool TBlastFiles::ListHasChecksum(const std::string& VolumeName) const {
  // Exact match on the full name, e.g. "nt.00.tar.gz" needs "nt.00.tar.gz.md5" in the listing.
  return FChecksums.count(VolumeName + ".md5") > 0;
}

int64_t TBlastFiles::ListedSize(const std::string& VolumeName) const {
  for (const RFtpEntry& e : FListing)
    if (e.Name == VolumeName) return std::max<int64_t>(e.Size, 0);
  return 0;
}

bool TBlastFiles::ReadFtpListing() {
  VASSERT(FTP && Log);
  Log->AddVerb("Retrieving FTP file list...");
  // The handler is saved only when set, so a null OnWork keeps the previously saved one;
  // DownloadAllDataBases puts it back.
  if (FTP->OnWork) {
    FSavedEvent = FTP->OnWork;
    FTP->OnWork = nullptr;
  }
  // A listing that cannot be read leaves none: an older one must not pass for the server's.
  FListing.clear();
  FChecksums.clear();
  std::vector<RFtpEntry> all;
  if (!FTP->List(all)) {
    Log->AddError("Cannot read the file list of the server: " + FTP->LastError());
    return false;
  }
  for (RFtpEntry& e : all) {
    // Checksum files also contain "tar.gz", so they pass this filter and are split off below.
    if (e.IsFolder || !ContainsNoCase(e.Name, "tar.gz")) continue;
    // Names from the server become file names here: nothing that could leave our folders.
    if (!IsSafeRemoteName(e.Name)) {
      Log->AddWarn("Skipped a file with an unusable name: " + PrintableName(e.Name));
      continue;
    }
    // Example: "nt.00.tar.gz.md5" goes to the checksum set, while "nt.00.tar.gz" goes to the
    // listing.
    if (ContainsNoCase(e.Name, "md5")) FChecksums.insert(e.Name);
    else FListing.push_back(std::move(e));
  }
  // Volumes in name order, whatever order the server lists them in.
  std::stable_sort(FListing.begin(), FListing.end(),
                   [](const RFtpEntry& A, const RFtpEntry& B) { return A.Name < B.Name; });
  // Also fails when every entry was filtered out.
  if (FListing.empty()) {
    Log->AddError("The server lists no database volumes.");
    return false;
  }
  return true;
}

bool TBlastFiles::BuildFiles() {
  CreateKnownDatabases();
  // On failure the databases exist but hold no volumes.
  if (!ReadFtpListing()) return false;
  for (const auto& db : FItems) db->BuildPieces();
  return true;
}

bool TBlastFiles::CheckForUpdates() {
  VASSERT(Log);
  Log->AddVerb("Retrieving updates...");
  if (!ReadFtpListing()) return false;
  for (const auto& db : FItems) {
    // Takes the first volume in name order whose name starts with the database name, ignoring
    // case.
    for (const RFtpEntry& e : FListing)
      if (StartsWithNoCase(e.Name, db->Name)) {
        db->DateOnline = e.ModifiedDate;
        break;
      }
    // Only dates rebuild a database: a rebuild fetches its complete volumes again.
    if (db->IsOld() || db->Count() == 0) {
      db->BuildPieces();
    } else {
      for (int i = 0; i < db->Count(); ++i) {
        TPiece* piece = db->Pieces(i);
        // HasChecksum is not stored in the resume data, so every listing sets it again.
        piece->HasChecksum = ListHasChecksum(piece->Name);
        // A size lost on loading (or never listed) is healed on its volume alone.
        if (piece->Size == 0 && !piece->Complete) piece->Size = ListedSize(piece->Name);
      }
    }
  }
  // nullptr: any database may have changed; this also saves the state.
  StateChanged(nullptr);
  return true;
}

bool TBlastFiles::DownloadAllDataBases() {
  if (!CheckForUpdates()) return false;
  // Reset after the refresh, so a flag left from an earlier run does not stop this one.
  DownloadAborted = false;
  bool ok = true;
  for (size_t i = 0; i < FItems.size(); ++i) {
    TBlastFile* db = FItems[i].get();
    if (DownloadAborted) {
      ok = false;
      break;
    }
    // Set even for skipped databases, so CurrentPieceSize follows the loop.
    CurDBFile = db;
    if (!db->GetIt || db->Complete()) continue;
    if (OnDBChange) OnDBChange(db);  // its row shows the work begun
    // Needs a progress handler saved by ReadFtpListing; it is restored so volume transfers report
    // their progress.
    VASSERT(FSavedEvent);
    FTP->OnWork = FSavedEvent;
    // The first failing database ends the run; later ones are not tried.
    if (!db->DownloadPieces()) {
      ok = false;
      break;
    }
    if (OnDBComplete) OnDBComplete(db);
  }
  CurDBFile = nullptr;
  StateChanged(nullptr);
  return ok;
}

void TBlastFiles::AbortDownload() {
  DownloadAborted = true;
  if (FTP) FTP->Abort();
}

int TBlastFiles::TotalSelected() const {
  int n = 0;
  for (const auto& db : FItems) n += db->GetIt ? 1 : 0;
  return n;
}

int64_t TBlastFiles::TotalSize() const {
  int64_t total = 0;
  for (const auto& db : FItems)
    if (db->GetIt) total = AddSizes(total, db->TotalSize());
  return total;
}

int64_t TBlastFiles::CurrentPieceSize() const {
  // 0 when idle or between volumes.
  return CurDBFile && CurDBFile->CurPiece ? CurDBFile->CurPiece->Size : 0;
}

void TBlastFiles::StateChanged(TBlastFile* DB) {
  if (OnDBChange) OnDBChange(DB);
  // An empty list (a resume file that could not be read) never replaces the file.
  if (AutoSaveFile.empty() || FItems.empty()) return;
  std::string why;
  // Each change rewrites the whole file.
  if (WriteState(AutoSaveFile, why)) {
    FAutoSaveFailed = false;
  } else if (!FAutoSaveFailed) {
    // Once until a save works again: the run goes on, the log must not fill up.
    FAutoSaveFailed = true;
    if (Log) Log->AddError(why);
  }
}

bool TBlastFiles::SaveToFile(const std::string& FileName) {
  std::string why;
  if (WriteState(FileName, why)) return true;
  // Unlike the autosave, an explicit save tells the user directly.
  vantor::ShowUserMessage(vantor::TMsgKind::mkError, why);
  return false;
}

bool TBlastFiles::WriteState(const std::string& FileName, std::string& Why) const {
  if (IsFileLockedRW(FileName)) {
    Why = "File is locked! " + FileName;
    return false;
  }
  // Built whole in memory, then handed to the one atomic writer, which keeps a linked file a
  // link and the file's mode.
  TVantorMemStream s;
  s.WriteStringA(kFileMagic);
  // Layout: magic, database count, then one record per database.
  s.WriteCardinal(static_cast<uint32_t>(FItems.size()));
  for (const auto& db : FItems) db->WriteToStream(s);
  std::string error;
  if (!vantor::WriteFileAtomic(FileName, s.Memory(), &error)) {
    Why = "Cannot save the download state to " + FileName + ": " + error;
    return false;
  }
  return true;
}

void TBlastFiles::LoadFromFile(const std::string& FileName) {
  Clear();
  try {
    TReadCachedStream s(FileName);
    // The magic is compared as raw bytes: a foreign file's first count means nothing.
    const std::string expected = std::string("\x0d\0\0\0", 4) + kFileMagic;
    std::string head(expected.size(), '\0');
    if (s.Read(head.data(), static_cast<int64_t>(head.size())) != static_cast<int64_t>(head.size()) ||
        head != expected)
      throw EResumeDataError("Unsupported file!");
    // ReadCount throws at end of file, so a truncated count is rejected.
    const uint32_t count = ReadCount(s);
    for (uint32_t i = 0; i < count; ++i) {
      auto db = std::make_unique<TBlastFile>(this);
      db->ReadFromStream(s);
      FItems.push_back(std::move(db));
    }
  } catch (...) {
    // Any failure leaves the list empty, and the exception is rethrown to the caller.
    Clear();
    throw;
  }
}

// The folder is created when missing.
std::string ResumeDataFile() { return AppDataFolderForce("Seqmirror") + "ResumeData.bin"; }

}  // namespace seqmirror
