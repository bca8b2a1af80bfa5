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
// Folders end with '/'. When two places give the same key, the first one wins. Every one found
// is an installation, also a package's in "/usr/"; only where its databases go depends on the
// folder (MayHoldDatabases).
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

// Whether BLAST+ is known on this computer at all (on Windows: the "Software\NCBI" key exists).
bool BlastKeyExists();
// The default of the BLAST main folder setting: GetBlastInstallPath when that is an absolute
// folder, else "Blast/" in the home folder (standing in for "c:\Blast\"), also when the key
// exists without a usable installation.
std::string DefaultBlastFolder();

// Whether "DB/" under the BLAST main folder Folder is a place for the user's databases: an
// absolute folder that is not a package-managed prefix ("/", "/usr/", "/usr/local/"), which the
// user can write (or make, when it does not exist yet). An administrator may write to /usr, but
// a database folder there is still no place for a user's downloads.
bool MayHoldDatabases(const std::string& Folder);
// The database folder that goes with the BLAST main folder MainFolder: MainFolder + "DB/" where
// that may hold databases, else the per-user "Blast/DB/" in the home folder (so BLASTDB and
// Seqmirror's downloads still work with a package-installed BLAST+).
std::string DatabaseFolderFor(const std::string& MainFolder);
// DatabaseFolderFor(DefaultBlastFolder()): the default of the database folder setting.
std::string DefaultBlastDBFolder();

// The folders searched for unpacked archives (step 2); nullopt restores the standard ones.
void OverrideBlastSearchRootsForTesting(std::optional<std::vector<std::string>> Roots);
// The package-managed prefixes (each ending with '/'); nullopt restores the standard ones.
void OverrideSystemPrefixesForTesting(std::optional<std::vector<std::string>> Prefixes);

}  // namespace vantor::blast
