#pragma once
// Where BLAST+ is installed, as the launcher records it in the registry store: the newest
// "blast-*" key under the current user's "Software\NCBI" names the installation folder.
#include <string>
#include <vector>

namespace seqmirror {

// The greatest string by plain byte comparison; "" for an empty list.
std::string HighestString(const std::vector<std::string>& List);
// The greatest subkey name of "Software\NCBI" that begins with "blast-"; "" when none.
std::string NewestBlastKey();
// That installation's folder with a trailing '/'; "" when none is recorded.
std::string GetBlastInstallPath();
// GetBlastInstallPath() + "DB/".
std::string GetBlastDBFolder();
// The downloader's default database folder: GetBlastDBFolder(), or ~/Blast/DB/ when no
// installation is recorded (a bare "DB/" would land wherever the program was started).
std::string DefaultBlastDBFolder();

}  // namespace seqmirror
