#include "uPiece.h"

#include <cstdio>

#include "FtpClient.h"
#include "Md5.h"
#include "SeqmirrorRoutines.h"
#include "StreamBuff.h"
#include "VantorAssert.h"
#include "VantorLog.h"
#include "VantorTPU.h"
#include "cIO.h"
#include "cStreamMem.h"

namespace seqmirror {

namespace {

const char* const kPieceMagic = "\r\nTPiece001";
const char* const kEverythingOk = "Everything is Ok";

void DeleteQuietly(const std::string& FileName) { std::remove(FileName.c_str()); }

std::vector<std::string> LogLines(const std::string& FileName) { return vantor::SplitLines(StringFromFile(FileName)); }

}  // namespace

uint32_t ReadCount(TReadCachedStream& DiskStream) {
  uint8_t b[4] = {0, 0, 0, 0};
  if (DiskStream.Read(b, 4) != 4) throw EResumeDataError("Unexpected end of the resume data file.");
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

std::string FolderPath(const std::string& Folder) { return Folder.empty() ? Folder : TrailDelimiter(Folder); }

std::string ReadBlock(TReadCachedStream& DiskStream, int64_t MinExclusive, int64_t MaxInclusive) {
  const uint32_t len = ReadCount(DiskStream);
  VASSERT_MSG(len > MinExclusive && len <= MaxInclusive, "Invalid block length: " + std::to_string(len));
  std::string block(len, '\0');
  if (DiskStream.Read(block.data(), len) != static_cast<int64_t>(len))
    throw EResumeDataError("Unexpected end of the resume data file.");
  return block;
}

void WriteBlock(TVantorMemStream& DiskStream, const std::string& Block) {
  DiskStream.WriteCardinal(static_cast<uint32_t>(Block.size()));
  DiskStream.WriteBuffer(Block.data(), static_cast<int64_t>(Block.size()));
}

void TPiece::Clear() {
  Name.clear();
  Size = 0;
  DateOffline = 0;
  Complete = false;
  Unpacked = false;
}

void TPiece::Pump() const {
  if (FTP && FTP->ProcessMessages) FTP->ProcessMessages();
}

void TPiece::StateChanged() {
  if (OnStateChange) OnStateChange(this);
}

bool TPiece::DownloadPiece() {
  VASSERT(!BlastDBFolder.empty());
  VASSERT(Log && FTP);
  // The name came from the server (or a resume file): it must stay a plain file name.
  if (!IsSafeRemoteName(Name)) {
    Log->AddError("Unusable volume name: " + PrintableName(Name));
    return false;
  }
  Log->AddInfo("Downloading " + Name + (Size > kLongDownloadSize ? ". This may take a while." : ""));
  if (PathFreeSpace(TempFolder) < Size) {
    Log->AddError("Not enough free space to download " + Name + " - " + std::to_string(Size) + " required.");
    return false;
  }
  const std::string local = TempFolder + Name;
  // Size 0: the server gave none, so only the end of the transfer tells where the volume ends.
  const bool sizeKnown = Size > 0;
  // A leftover longer than the volume cannot be its beginning.
  if (sizeKnown && FileExists(local) && GetFileSize(local) > Size) {
    Log->AddHint("The partial file of " + Name + " is larger than the volume; it is downloaded anew.");
    DeleteQuietly(local);
  }
  if (!FTP->CanResume() && FileExists(local) && GetFileSize(local) > 0)
    Log->AddHint("The server cannot resume downloads; " + Name + " is downloaded from the start.");
  bool got = FTP->Get(Name, local, true);
  if (!got && FTP->LastWasRestRefused()) {
    // It announced resuming but refuses it: asking again would block this volume at every run.
    Log->AddWarn("The server refused to resume " + Name + "; it is downloaded from the start.");
    DeleteQuietly(local);
    got = FTP->Get(Name, local, false);
  }
  if (!got) {
    if (FTP->LastWasAborted()) Log->AddWarn("Transfer of " + Name + " stopped.");
    else Log->AddError(FTP->LastError());
    return false;
  }
  if (!FileExists(local)) return false;
  const int64_t have = GetFileSize(local);
  if (sizeKnown && have != Size) return false;  // stays for the next resume
  if (!VerifyChecksum(local)) return false;
  if (!sizeKnown) {
    // Kept only once the file passed: a damaged length must not become the volume's size.
    Log->AddWarn("The server gives no size for " + Name + "; the end of its transfer is taken as its end.");
    Size = have;
  }
  DateOffline = NowAsDays();
  StateChanged();
  const bool ok = Unpack();
  if (ok) {
    Complete = true;
    StateChanged();
  }
  return ok;
}

bool TPiece::VerifyChecksum(const std::string& LocalFile) {
  if (!HasChecksum) {
    Log->AddWarn("The server lists no checksum file for " + Name + "; only its size was checked.");
    return true;
  }
  std::string text;
  if (!FTP->GetText(Name + ".md5", text, 4096)) {
    Log->AddError("Cannot read the checksum of " + Name + ": " + FTP->LastError());
    return false;
  }
  const std::string want = Md5FromChecksumText(text);
  if (want.empty()) {
    Log->AddError("The checksum file of " + Name + " holds no MD5 checksum.");
    return false;
  }
  std::string have;
  if (!Md5OfFile(LocalFile, have, [this] { Pump(); })) {
    Log->AddError("Cannot read " + LocalFile);
    return false;
  }
  if (have != want) {
    // Resuming would only extend a damaged file: it goes, and the next run fetches it whole.
    DeleteQuietly(LocalFile);
    Log->AddError("Checksum mismatch for " + Name + ": the download was damaged and has been deleted. It will be downloaded again.");
    return false;
  }
  Log->AddVerb("Checksum of " + Name + " is correct");
  return true;
}

bool TPiece::UnpackLogOk(const std::string& LogFile) {
  return StringFromFile(LogFile).find(kEverythingOk) != std::string::npos;
}

bool TPiece::RunStep(const std::string& Archive, const std::string& LogFile, const std::string& OutFolder,
                     const std::string& StartError, bool& LogOk) {
  LogOk = false;
  const std::string exe = Find7za();
  std::string why = "7za was not found.";
  // Switches first, then "--": no name can pass for a switch.
  if (exe.empty() ||
      !ExecuteAndWait({exe, "e", "-y", "-o" + OutFolder, "--", Archive}, LogFile, [this] { Pump(); }, &why)) {
    Log->AddError(StartError);
    Log->AddError(why);
    return false;
  }
  LogOk = UnpackLogOk(LogFile);
  return true;
}

bool TPiece::Unpack() {
  VASSERT(Log);
  Log->AddInfo(Size > kLongUnpackSize ? "Unpacking database. This may take a while..." : "Unpacking database...");
  if (static_cast<double>(PathFreeSpace(BlastDBFolder)) < kUnpackSpaceFactor * static_cast<double>(Size)) {
    Log->AddWarn("Not enough free space to unpack " + Name + ". You need to free AT LEAST " + FormatBytes(1, Size));
    return false;
  }
  if (!IsSafeRemoteName(Name)) {
    Log->AddError("Unusable volume name: " + PrintableName(Name));
    return false;
  }

  // Step 1: the '.tar.gz' into the temp folder.
  const std::string archive = TempFolder + Name;
  const std::string gzLog = TempFolder + "GZ.log";
  if (!FileExists(archive)) {
    Log->AddError("Volume file does not exist: " + archive);
    return false;
  }
  bool logOk = false;
  if (!RunStep(archive, gzLog, TempFolder, "Cannot execute unpack command.", logOk)) return false;
  if (!logOk) {
    Log->AddError("Cannot unpack file: " + archive);
    Log->AddWarn("Error details:");
    for (const std::string& line : LogLines(gzLog)) Log->AddError(line);
    return false;
  }
  for (const std::string& line : LogLines(gzLog)) Log->AddVerb(line);
  DeleteQuietly(archive);
  DeleteQuietly(gzLog);

  // Step 2: the '.tar' into the database folder.
  const std::string tar = TempFolder + FileNameNoExt(Name);
  const std::string tarLog = TempFolder + "TAR.log";
  if (!FileExists(tar)) {
    Log->AddError("Volume file does not exist: " + tar);
    return false;
  }
  if (!RunStep(tar, tarLog, BlastDBFolder, "Cannot extract file.", logOk)) return false;
  if (logOk) {
    DeleteQuietly(tar);
    Unpacked = true;
  } else {
    Log->AddWarn("Cannot unpack file: " + tar);
  }
  for (const std::string& line : LogLines(tarLog)) Log->AddVerb(line);
  DeleteQuietly(tarLog);
  return logOk;
}

void TPiece::WriteToStream(TVantorMemStream& DiskStream) const {
  TVantorMemStream m;
  m.WriteStringA(kPieceMagic);
  m.WriteStringU(Name);
  m.WriteInt64(Size);
  m.WriteBoolean(Complete);
  m.WriteBoolean(Unpacked);
  m.WriteDate(DateOffline);
  m.WriteBoolean(false);  // reserved
  m.WriteBoolean(false);
  m.WritePadding(60);
  WriteBlock(DiskStream, m.Memory());
}

void TPiece::ReadFromStream(TReadCachedStream& DiskStream) {
  TVantorMemStream m;
  m.PushData(ReadBlock(DiskStream, 20, 999));
  m.SetPosition(0);
  if (m.ReadStringA() != kPieceMagic) throw EResumeDataError("TPiece - Invalid file header");
  Name = m.ReadStringU();
  Size = m.ReadInt64();
  Complete = m.ReadBoolean();
  Unpacked = m.ReadBoolean();
  DateOffline = m.ReadDate();
  // Two reserved Booleans and 60 reserved bytes follow; a later version may add more.
  if (Size < 0 || Size > kMaxPieceSize) {
    // A damaged size would make every sum and free-space test over it wrong: the volume starts
    // again as new, and the next listing gives its real size.
    if (Log) Log->AddWarn("Resume data: volume " + Name + " has an impossible size (" + std::to_string(Size) +
                          "); it will be downloaded again.");
    Size = 0;
    Complete = false;
    Unpacked = false;
    DateOffline = 0;
  }
}

}  // namespace seqmirror
