#pragma once
// Where BLAST+ is installed, for Toolhub's folder defaults and its Auto detect button and for
// Seqmirror's default database folder.
//
// On Windows every BLAST+ installation records itself under the current user's registry key
// "Software\NCBI" as a subkey "blast-<version>" whose default value is its folder; the newest
// is the greatest subkey name. On Linux the same list of (key, folder) is gathered, in this
// order, from:
//  1. that key of the registry stand-in, for anyone who records installations there;
//  2. NCBI's own archives unpacked as "ncbi-blast-<version>" (holding bin/blastn) directly in
//     the home folder, ~/.local, /opt or /usr/local: key "blast-<version>";
//  3. every absolute PATH folder holding a blastn program (Debian's ncbi-blast+ puts it in
//     /usr/bin): key "blast-" + the version "blastn -version" reports; the folder is the PATH
//     folder's parent when that is named "bin" (so /usr/bin/blastn gives /usr/).
// Folders end with '/'. When two places give the same key, the first one wins. What steps 2
// and 3 find in a package-managed prefix ("/usr/", "/usr/local/") or in a folder the user
// cannot write is no installation of the user's (its "DB/" could not be made there): it is left
// out, so the folders fall back to the per-user ones while the package's programs stay usable
// through PATH and BLASTDB.
#include <optional>
#include <string>
#include <vector>

namespace vantor::blast {

struct RBlastInstall {
  std::string Key;     // "blast-2.12.0+"
  std::string Folder;  // "/usr/"
};

std::vector<RBlastInstall> BlastInstallations();

// The greatest string by ordinal, case-sensitive comparison; "" for an empty list.
std::string HighestString(const std::vector<std::string>& List);
// The greatest key beginning with "blast-" (case-sensitive), so 'blast-2.2.9+' beats
// 'blast-2.2.29+'; "" when there is none.
std::string NewestBlastKey();
// The folder of NewestBlastKey with a trailing '/', "" when there is none.
std::string GetBlastInstallPath();
// GetBlastInstallPath + "DB/".
std::string GetBlastDBFolder();

// Whether BLAST+ is known on this computer at all (on Windows: the "Software\NCBI" key exists).
bool BlastKeyExists();
// The default of the BLAST main folder setting: GetBlastInstallPath when that is an absolute
// folder, else "Blast/" in the home folder (standing in for "c:\Blast\"), also when the key
// exists without a usable installation.
std::string DefaultBlastFolder();

// The folders searched for unpacked archives (step 2); nullopt restores the standard ones.
void OverrideBlastSearchRootsForTesting(std::optional<std::vector<std::string>> Roots);
// The package-managed prefixes (each ending with '/'); nullopt restores the standard ones.
void OverrideSystemPrefixesForTesting(std::optional<std::vector<std::string>> Prefixes);

}  // namespace vantor::blast
