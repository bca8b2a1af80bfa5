#pragma once
// Paths, folders, files and the per-user data folder, with the suite's conventions: folder
// paths end with '/', text is UTF-8, files are replaced through a temporary name. Messages
// meant for the user go through an injected notifier (the window layer shows them as boxes;
// without one they land in NotifyLog()).
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "VantorStringList.h"

class TRamLog;

// Program-wide application name; each program sets it before calling anything below. It names
// the per-user data folder, so it must be a bare name.
extern std::string AppName;
// The assembler's (Seqforge's) application name: its per-user data folder and settings, and the
// copy of the demo samples that every program of the suite opens.
inline constexpr const char* kAssemblerAppName = "DNA Corvo";

// Failures that these routines raise with a fixed text.
class EIOError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

namespace vantor {

enum class TMsgKind { mkInfo, mkWarning, mkError };

struct TUserNotifier {
  // Shows Text to the user (information, warning or error box).
  std::function<void(TMsgKind Kind, const std::string& Text)> Show;
  // Asks a Yes/No question; true means go on.
  std::function<bool(const std::string& Question)> Confirm;
};

// Installs the window layer's boxes; a member left empty falls back to the default (Show
// writes to NotifyLog(), Confirm answers yes because no window can ask).
void SetUserNotifier(TUserNotifier Notifier);
void ShowUserMessage(TMsgKind Kind, const std::string& Text);
bool ConfirmUser(const std::string& Question);
// Where messages go when no window layer is installed.
TRamLog& NotifyLog();

}  // namespace vantor

// --- application and data folders ---
// $XDG_DATA_HOME (default ~/.local/share) + "/" + AppName + "/".
std::string AppDataFolder();
std::string AppDataFolder(const std::string& aAppName);
// The same, created (with parents) when missing.
std::string AppDataFolderForce();
std::string AppDataFolderForce(const std::string& aAppName);
// Folder of the running executable.
std::string AppFolder();
// Lets a test give the code under test a program folder of its own (and so the system folder
// beside it) instead of the test program's, which other test runs share; nullopt restores it.
void OverrideAppFolderForTesting(std::optional<std::string> Folder);
// "system/" beside the executable, else "../share/<program>/system/" of an installed tree;
// when neither exists, the one beside the executable (callers test it).
std::string AppSysFolder();

// --- path texts ---
std::string TrailDelimiter(const std::string& Path);
// Folder part with trailing '/'; "" for a bare name; raises EIOError for an empty Path.
std::string ExtractFolder(const std::string& Path);
std::string ExtractNameNoExt(const std::string& Path);
std::string PrefixFileName(const std::string& Path, const std::string& Prefix);
std::string SuffixFileName(const std::string& Path, const std::string& Suffix);
// Cuts the name part (not folder, not extension) so the result has MaxLength characters.
std::string ShortenFileName(const std::string& Path, int MaxLength);
// "/a/b/file.txt" and "/a/b/" give "b"; "/a/b" gives "a".
std::string LastFolderName(const std::string& Path);
std::string CorrectFilename(const std::string& Text, char ReplaceWith);
std::string ForceDelimiters(const std::string& Text, char Delimiter, bool AtStart, bool AtEnd);
bool IsFolder(const std::string& Path);

// --- folders ---
// False when Path ends with a blank; follows links.
bool FolderExists(const std::string& Path);
bool FolderExistsMsg(const std::string& Path);
bool CreateFolder(const std::string& Path);
// 0 existed, 1 created, -1 failed.
int ForceFolder(const std::string& Path);
bool ForceFolderMsg(const std::string& Path);
// Leaves the folder (when it exists) in place but empty.
void EmptyFolder(const std::string& Path);

// --- files ---
// True for an existing entry that is not a folder (links followed).
bool FileExists(const std::string& FileName);
bool FileExistsMsg(const std::string& FileName);
// Last-write time in local time as days since 1899-12-30; -1 on failure.
double GetFileDate(const std::string& FileName);
// Raises EIOError "GetFileSize - File does not exist!" for a missing file.
int64_t GetFileSize(const std::string& FileName);
// GetFileSize as FormatBytes with 2 decimals ("1.5 KB"); the same exception for a missing file.
std::string GetFileSizeFormat(const std::string& FileName);
// Raises EIOError for a missing file. Linux has no share modes: the answer comes from probing
// the advisory locks (flock and POSIX record locks) that other programs may hold on the file.
bool FileIsInUse(const std::string& FileName);
bool CanWriteTo(const std::string& Path);
bool CanWriteToMsg(const std::string& Path);
std::string CannotWriteMessage(const std::string& Path);

// --- text files ---
// WriteOp 1 replaces the file with Text as UTF-8 without byte-order mark; any other value
// appends, keeping the file's encoding (see cIO.cpp). With aForceFolder the folder is made
// first and nothing is written when that fails. False when nothing was written.
bool StringToFile(const std::string& FileName, const std::string& Text, int WriteOp = 1, bool aForceFolder = false);
// The same for 8-bit data, written byte for byte when replacing; appending reads the data as
// Windows-1252 unless it is valid UTF-8.
bool StringToFileA(const std::string& FileName, const std::string& Data, int WriteOp = 1, bool aForceFolder = false);
// The whole text file as UTF-8: by its byte-order mark (UTF-8, UTF-16 LE/BE), else as UTF-8
// when valid, else as Windows-1252. "" (and *Ok false) when unreadable.
std::string StringFromFile(const std::string& FileName, bool* Ok = nullptr);
TTSL StringListFromFile(const std::string& FileName);
// The raw bytes; files of 2 GB and more are refused with a message.
std::string FileToString(const std::string& FileName);

// --- copy, move, delete ---
// Copies a regular file (links followed) through a temporary file beside Target. A FIFO or device
// is never opened (errno EINVAL); a leased file is copied once its holder lets go.
bool FileCopy(const std::string& Source, const std::string& Target, bool Overwrite);
bool CopyFileTo(const std::string& FileName, const std::string& Folder, bool Overwrite);
// Without Overwrite an existing Target (also one another program puts there meanwhile) wins.
// A move to another disk copies the file, flushes the copy and the target's folder to the disk,
// and only then removes the source; a failed flush keeps the source.
bool FileMove(const std::string& Source, const std::string& Target, bool Overwrite = true);
bool MoveFileTo(const std::string& FileName, const std::string& Folder, bool Overwrite);
namespace vantor {
// What a file system may refuse or answer: tests play the NFS client (every rename flag refused,
// replies lost so that a retried call answers for the one already done, a soft mount's EIO for a
// call the server carried out), one without hard links, and another disk, where no such file
// system is at hand.
struct RFsRefusals {
  bool RenameFlags = false;        // rename flags answered EINVAL
  bool HardLinks = false;          // link() answered EPERM
  bool LinkReplyLost = false;      // link() made the link, answered EEXIST
  bool UnlinkReplyLost = false;    // unlink() of the moved source removed it, answered ENOENT
  bool UnlinkRefused = false;      // unlink() of the moved source answered EACCES, removed nothing
  bool LinkAnsweredEIO = false;    // link() made the link, answered EIO
  bool UnlinkAnsweredEIO = false;  // unlink() of the moved source removed it, answered EIO
  bool OtherDisk = false;          // a move's rename of the source answered EXDEV
  bool FlushRefused = false;       // fsync() in a move to another disk answered EIO
};
void RefuseFsFeaturesForTesting(RFsRefusals Refusals);
// Hook runs just before each step of a move to another disk that decides what a power cut leaves:
// "flush copy" (Path: the temporary copy), "place" (Path: the target), "flush folder" (Path: the
// target's folder) and "remove source" (Path: the source). Empty: none.
void OverrideMoveStepsForTesting(std::function<void(const std::string& Step, const std::string& Path)> Hook);
// Another program at the target's name: Hook runs just before a no-replace move where rename flags
// are refused puts the entry there (before the hard link, or once the name has been claimed where
// there are none). Empty: none.
void OverrideNoReplaceMeanwhileForTesting(std::function<void(const std::string& Target)> Hook);
}  // namespace vantor
// -1 when Source cannot be listed or Target lies inside Source; else how many entries failed
// at any depth. Linked folders are copied as links.
int CopyFolder(const std::string& Source, const std::string& Target, bool Overwrite);
// AllowUndo moves Path to the freedesktop trash, else deletes it for good. Confirm asks first
// unless Silent; Silent also keeps failures quiet.
bool ShellDelete(const std::string& Path, bool AllowUndo, bool Confirm, bool Silent);

// --- listings and free space ---
// Full paths (ending with '/') of the subfolders, sorted; linked folders are listed, not entered.
TTSL ListSubFolders(const std::string& Folder, bool Recursive);
// Full paths of the files matching any ";"-separated mask (case ignored), folder by folder;
// empty for a missing folder.
TTSL ListFilesOf(const std::string& Folder, const std::string& Masks, bool Recursive);
// "*" and "?" wildcards, ASCII case ignored; "*.*" matches every name.
bool MatchesMask(const std::string& Name, const std::string& Mask);
int DriveLetterToNumber(char Letter);
// Linux has no drive letters: these take any path on the file system in question.
bool DriveIsReady(const std::string& Path);
bool DriveHasSize(const std::string& Path);
int64_t DriveFreeSpace(const std::string& Path);
// DriveFreeSpace as FormatBytes with 1 decimal.
std::string DriveFreeSpaceFormat(const std::string& Path);
