#pragma once
// Every file the suite writes over goes to a temporary name in the same folder first and is
// renamed into place, so a failed write never leaves the user's file half written.
#include <functional>
#include <string>
#include <sys/types.h>

struct stat;

namespace vantor {

// Writes Bytes to Path through a temporary file beside it (TempNameBeside, kind "tmp") + rename.
// False (and Error filled) on failure; the original file is untouched then. A symbolic link stays a link: its final target is written.
// Every link on the way, to a folder as well as to the file, is followed only where the kernel
// would: one in a sticky folder writable by all only when it belongs to this process's effective
// user or to the folder's owner; any other is refused. The temporary file is made and renamed in
// the very folder so checked.
// An existing file the process may not write, or without its owner's write bit (read-only, also
// for root), is refused; so is, in such a shared sticky folder, an entry that belongs neither to
// this process's user nor to the folder's owner (the kernel's rule for regular files there).
// The replaced file keeps its mode, and its owner and group where the process may set them, all
// read from the file the walk found; a name that was free then gives a new file of this process
// under the umask, whatever appears at the name meanwhile (the rename replaces that, never
// follows it). The temporary file never has more rights than the saved file will have, and no
// handle on the replaced file stays open through the rename (an NFS client would first hide that
// file under another name, and the name would be missing in between).
// Sync false skips the flush of the file and its folder to the storage device (for many small
// rewrites of one file; call SyncFile once afterwards).
bool WriteFileAtomic(const std::string& Path, const std::string& Bytes, std::string* Error = nullptr,
                     bool Sync = true);

// True for an existing regular file without its owner's write bit.
bool IsReadOnlyFile(const std::string& Path);

// Flushes a file and the folder entry naming it to the storage device. Only a regular file is
// opened (a FIFO at the name would block the caller for good), and it is opened as any open
// would, so a file under a lease is flushed once its holder lets go. False with errno on failure
// (EINVAL for an entry that is no regular file, EISDIR for a folder).
bool SyncFile(const std::string& Path);

// Opens Path (links followed) for reading when it is a regular file, whose kind is asked first
// without opening it; a FIFO or a device is never opened. The open waits as an ordinary one does:
// a file under a lease (F_SETLEASE, an NFSv4 delegation) is read once its holder lets go. St gets
// the file's status. The descriptor, or -1 with errno (EINVAL for another kind, EISDIR for a folder).
int OpenRegularFile(const std::string& Path, struct stat& St);

// A name for a temporary file beside Path, in Path's folder: "." + its name + "." + Kind + a
// random number, or ".~" + Kind + the number where that would pass the 255-byte limit of a name.
std::string TempNameBeside(const std::string& Path, const std::string& Kind);

// Creates a new file under a TempNameBeside name (exclusively, never through a link), relative to
// DirFd (AT_FDCWD for a path as it stands); a name someone else took already is given up for
// another one, a few times. The write-only descriptor, Tmp naming the file; -1 with errno on failure.
int CreateTempBeside(int DirFd, const std::string& Path, const std::string& Kind, mode_t Mode, std::string& Tmp);

// Run Hook in every save: once the path has been walked, before anything is written (tests put
// something else at the name there), and just before the rename. Empty: none.
void OverrideAfterWalkForTesting(std::function<void(const std::string& Path)> Hook);
void OverrideBeforeRenameForTesting(std::function<void(const std::string& Path)> Hook);
// The numbers of temporary names come from Numbers instead of chance (tests plant names). Empty: chance.
void OverrideTempNumbersForTesting(std::function<unsigned()> Numbers);

// Reads a whole file as bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& Path, std::string& Bytes, std::string* Error = nullptr);

}  // namespace vantor
