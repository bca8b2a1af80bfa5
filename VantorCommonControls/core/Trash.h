#pragma once
// Moving files and folders to the user's trash the freedesktop way, so the desktop's trash can
// shows them and can put them back: the item goes to <trash>/files/<name> and a
// <trash>/info/<name>.trashinfo records where it came from and when.
#include <string>

namespace vantor {

// The home trash: $XDG_DATA_HOME/Trash/.
std::string HomeTrashFolder();

// Moves Path (file, folder or link; links are not followed) into the trash of its file system:
// the home trash when Path is on the same device, else $topdir/.Trash/$uid or
// $topdir/.Trash-$uid. Never copies: when no trash on that device can be used the item stays
// where it is and the result is false, with the reason in *Error.
bool MoveToTrash(const std::string& Path, std::string* Error = nullptr);

// "Path=" value of a .trashinfo file: bytes other than unreserved ones and '/' as %XX.
std::string TrashPathEncode(const std::string& Path);

}  // namespace vantor
