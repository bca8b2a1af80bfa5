#pragma once
// Every file the suite writes over goes to a temporary name in the same folder first and is
// renamed into place, so a failed write never leaves the user's file half written.
#include <functional>
#include <string>

namespace vantor {

// Writes Bytes to Path through "<Path>.tmp<random>" + rename. False (and Error filled) on failure;
// the original file is untouched then. A symbolic link stays a link: its final target is written.
// Every link on the way, to a folder as well as to the file, is followed only where the kernel
// would: one in a sticky folder writable by all only when it belongs to this process's effective
// user or to the folder's owner; any other is refused. The temporary file is made and renamed in
// the very folder so checked.
// An existing file the process may not write, or without its owner's write bit (read-only, also
// for root), is refused. The replaced file keeps its mode, and its owner and group where the
// process may set them, all read from the file the walk found; a name that was free then gives a
// new file of this process under the umask, whatever appears at the name meanwhile (the rename
// replaces that, never follows it). Sync false skips the flush of the file and its folder to the storage
// device (for many small rewrites of one file; call SyncFile once afterwards).
bool WriteFileAtomic(const std::string& Path, const std::string& Bytes, std::string* Error = nullptr,
                     bool Sync = true);

// True for an existing regular file without its owner's write bit.
bool IsReadOnlyFile(const std::string& Path);

// Flushes a file and the folder entry naming it to the storage device.
bool SyncFile(const std::string& Path);

// Runs Hook in every save once the path has been walked, before anything is written: tests put
// something else at the name there. Empty: none.
void OverrideAfterWalkForTesting(std::function<void(const std::string& Path)> Hook);

// Reads a whole file as bytes; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& Path, std::string& Bytes, std::string* Error = nullptr);

}  // namespace vantor
