#pragma once
// The browser's shell routines on Linux: free names for new folders, the names the shell must
// never touch, file operations (move, copy, trash, rename) and the mounted volumes that stand
// in for drives. No Qt here.
#include <string>
#include <vector>

namespace traceview {

// Folder (with a trailing '/') + Name; while an entry of that name exists, Name + " 1",
// Name + " 2", ... is tried.
std::string NextFreeName(const std::string& Folder, const std::string& Name);

// False for an empty name, for the shell's own "Control Panel" and "Recycle Bin" and for
// anything under "nethood".
bool IsShellOperable(const std::string& Name);

enum TShellOpKind : int { skMove = 1, skCopy = 2, skDelete = 3, skRename = 4 };
enum TShellOpFlag : int { sfSilent = 0x04, sfNoConfirmation = 0x10, sfAllowUndo = 0x40 };

// Runs one operation on From. Move and copy put From into To when To is a folder, else at To;
// an existing target is never replaced. Delete sends From to the trash with sfAllowUndo (else
// removes it for good), asking first unless sfNoConfirmation. True when it worked; nothing is
// done for a name IsShellOperable refuses.
bool ShellFileOperation(const std::string& From, const std::string& To, int Kind, int Flags);

// The mount points of real file systems in a mount table (the text of /proc/self/mounts),
// each ending with '/', "/" first, the rest sorted.
std::vector<std::string> MountPoints(const std::string& MountTable);
// The same for the running system.
std::vector<std::string> SystemMountPoints();
// The mount point (of Mounts) that holds Path: the longest one that is a prefix of it.
std::string MountPointOf(const std::string& Path, const std::vector<std::string>& Mounts);

}  // namespace traceview
