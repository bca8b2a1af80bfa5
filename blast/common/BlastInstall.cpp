/*
 * Collects the BLAST+ installations on this computer into one (key, folder) list and derives
 * folder defaults from it. BlastInstallations fills the list from three sources in a fixed order:
 * registry subkeys, unpacked archives under the search roots, then PATH folders holding blastn.
 * Add keeps only the first entry for each key, so an earlier source wins. Newest picks the
 * greatest "blast-" key, and the install, database and default-folder functions build on that. Two
 * process-wide optionals, set through the testing hooks, replace the search roots and the
 * package-managed prefixes until they are reset with nullopt.
 */
#include "BlastInstall.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "VantorRegistry.h"
#include "VantorSpawn.h"
#include "cIO.h"
#include "cPlatforms.h"

namespace fs = std::filesystem;

namespace vantor::blast {

namespace {

const char* const kNcbiKey = "Software\\NCBI";
const std::string kKeyPrefix = "blast-";
// Archive folders are matched by this prefix, and "ncbi-" is cut from the name to form the key, so
// "ncbi-blast-2.12.0+" gives "blast-2.12.0+".
const std::string kArchivePrefix = "ncbi-blast-";
// "blastn -version" answers at once; a program that hangs must not hold the window.
constexpr int kVersionTimeoutMs = 10000;

// Empty by default, meaning the standard lists are used; only the two testing hooks at the end set
// or clear them.
std::optional<std::vector<std::string>> GRootsOverride;
std::optional<std::vector<std::string>> GPrefixesOverride;

// Roots are returned in this order, which is also the order their archives are added, so for equal
// keys an archive in the home folder beats one in /opt.
std::vector<std::string> SearchRoots() {
  if (GRootsOverride) return *GRootsOverride;
  const std::string home = HomeFolder();
  return {home, home + "/.local", "/opt", "/usr/local"};
}

bool IsExecutable(const fs::path& File) {
  std::error_code ec;
  // The error_code keeps a missing or unreadable path from throwing; such a path gives false.
  return fs::is_regular_file(File, ec) && !FindProgram(File.string()).empty();
}

// A version as BLAST+ writes it ("2.12.0+"): nothing that could not be part of a folder name.
bool IsVersionText(const std::string& s) {
  // Empty text and anything over 64 characters are rejected before each character is checked.
  if (s.empty() || s.size() > 64) return false;
  // Only digits, ASCII letters and ". + - _" pass: "2.12.0+" is accepted, while "2.12 0" or "../x"
  // is rejected.
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '+' ||
           c == '-' || c == '_';
  });
}

// "blastn: 2.12.0+" on the first line of "blastn -version"; "" when it does not answer so.
std::string BlastnVersion(const std::string& Blastn) {
  std::string out;
  // A non-zero result from running the program counts as no answer, so the PATH entry is skipped.
  if (RunProgramOutput({Blastn, "-version"}, out, kVersionTimeoutMs, 4096) != 0) return {};
  // Only the first line counts; without a newline, find gives npos and the whole output is taken.
  const std::string line = out.substr(0, out.find('\n'));
  const size_t colon = line.find(':');
  // The text before the colon must be exactly "blastn", so "blastp: 2.12.0+" or a line with no
  // colon gives "".
  if (colon == std::string::npos || line.compare(0, colon, "blastn") != 0) return {};
  // Blanks and tabs are trimmed on both sides and a trailing '\r' as well, so "blastn:  2.12.0+\r"
  // gives "2.12.0+".
  size_t b = colon + 1, e = line.size();
  while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
  while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t' || line[e - 1] == '\r')) --e;
  const std::string v = line.substr(b, e - b);
  return IsVersionText(v) ? v : std::string();
}

std::vector<std::string> SystemPrefixes() {
  return GPrefixesOverride ? *GPrefixesOverride : std::vector<std::string>{"/", "/usr/", "/usr/local/"};
}

// The user can make "DB/" there: the folder, or the nearest folder above it that exists, is
// writable.
bool CanMakeFolderIn(const std::string& Folder) {
  // Normalizing first lets "." and ".." parts collapse before the walk upward.
  fs::path p = fs::path(Folder).lexically_normal();
  if (p.filename().empty() && p.has_relative_path()) p = p.parent_path();  // "/a/b/" -> "/a/b"
  std::error_code ec;
  while (!fs::exists(p, ec) && p.has_relative_path()) p = p.parent_path();
  return ::access(p.c_str(), W_OK) == 0;
}

// Keys are compared exactly; a later entry with a key already present is dropped, whatever its
// folder.
void Add(std::vector<RBlastInstall>& List, const std::string& Key, const std::string& Folder) {
  if (std::none_of(List.begin(), List.end(), [&](const RBlastInstall& i) { return i.Key == Key; }))
    List.push_back({Key, TrailDelimiter(Folder)});
}

void FromRegistry(std::vector<RBlastInstall>& List) {
  // Runs first, so a registry entry overrides an archive or PATH find with the same key; its
  // folder is added as read, even when empty or relative.
  for (const std::string& key : RegSubkeyNames(rkCurrentUser, kNcbiKey))
    Add(List, key, RegReadStringDef(rkCurrentUser, std::string(kNcbiKey) + "\\" + key, "", ""));
}

void FromArchives(std::vector<RBlastInstall>& List) {
  for (const std::string& root : SearchRoots()) {
    std::error_code ec;
    std::vector<std::string> names;
    // Passing the error_code makes a missing or unreadable root end its loop quietly instead of
    // throwing.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.compare(0, kArchivePrefix.size(), kArchivePrefix) == 0 && IsExecutable(it->path() / "bin" / "blastn"))
        names.push_back(name);
    }
    // Sorting makes the key order, and so which duplicate wins, independent of the file system.
    std::sort(names.begin(), names.end());  // the listing's order is the file system's
    for (const std::string& name : names)
      Add(List, name.substr(std::string("ncbi-").size()), TrailDelimiter(root) + name);
  }
}

void FromPath(std::vector<RBlastInstall>& List) {
  const char* path = std::getenv("PATH");
  const std::string all = path ? path : "";
  std::vector<std::string> seen;
  size_t start = 0;
  // Using "<=" also visits the piece after the last colon; empty pieces, such as from "a::b:" or
  // an unset PATH, are skipped below.
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string dir = all.substr(start, end - start);
    start = end + 1;
    // Relative entries would make the answer depend on the working folder.
    if (dir.empty() || dir[0] != '/' || std::find(seen.begin(), seen.end(), dir) != seen.end()) continue;
    seen.push_back(dir);
    const fs::path blastn = fs::path(dir) / "blastn";
    if (!IsExecutable(blastn)) continue;
    // "/usr/bin/" normalizes to "/usr/bin/", loses its empty file name to give "/usr/bin", then
    // drops "bin" to give "/usr".
    fs::path folder = fs::path(dir).lexically_normal();
    if (folder.filename().empty()) folder = folder.parent_path();
    if (folder.filename() == "bin" && folder.has_parent_path()) folder = folder.parent_path();
    const std::string version = BlastnVersion(blastn.string());
    // A blastn that gives no usable version is skipped entirely, since there is no key to file it
    // under.
    if (version.empty()) continue;
    Add(List, kKeyPrefix + version, folder.string());
  }
}

}  // namespace

// Each call scans everything again, including running "blastn -version" for every PATH find; the
// functions below each call it anew.
std::vector<RBlastInstall> BlastInstallations() {
  std::vector<RBlastInstall> list;
  FromRegistry(list);
  FromArchives(list);
  FromPath(list);
  return list;
}

// Starts from "", so an empty list gives "" and so does a list of only empty strings.
std::string HighestString(const std::vector<std::string>& List) {
  std::string best;
  for (const std::string& s : List)
    if (s > best) best = s;
  return best;
}

namespace {

// The newest installation among List (by key), or nullptr.
const RBlastInstall* Newest(const std::vector<RBlastInstall>& List) {
  // Registry subkeys not beginning with "blast-" are ignored here, though they stay in the list.
  std::vector<std::string> keys;
  for (const RBlastInstall& i : List)
    if (i.Key.compare(0, kKeyPrefix.size(), kKeyPrefix) == 0) keys.push_back(i.Key);
  const std::string key = HighestString(keys);
  // Add keeps keys unique, so at most one entry matches; an empty key means no "blast-" key was
  // found.
  for (const RBlastInstall& i : List)
    if (!key.empty() && i.Key == key) return &i;
  return nullptr;
}

std::string InstallPathOf(const std::vector<RBlastInstall>& List) {
  const RBlastInstall* n = Newest(List);
  return n ? n->Folder : std::string();
}

}  // namespace

std::string NewestBlastKey() {
  const std::vector<RBlastInstall> list = BlastInstallations();
  const RBlastInstall* n = Newest(list);
  return n ? n->Key : std::string();
}

std::string GetBlastInstallPath() { return InstallPathOf(BlastInstallations()); }

// The registry check runs first, so when the key exists the full scan is skipped; the key counts
// even with no subkeys.
bool BlastKeyExists() { return RegKeyExists(rkCurrentUser, kNcbiKey) || !BlastInstallations().empty(); }

std::string DefaultBlastFolder() {
  // Only an absolute folder is used, so "" or a relative registry value falls back to the home
  // folder.
  const std::string path = InstallPathOf(BlastInstallations());
  // A key without a folder (or with a relative one) would make "DB/" under the working folder.
  if (!path.empty() && path.front() == '/') return path;
  return HomeFolder() + "/Blast/";
}

bool MayHoldDatabases(const std::string& Folder) {
  // Relative or empty folders never qualify, so DatabaseFolderFor sends them to the home folder.
  if (Folder.empty() || Folder.front() != '/') return false;
  const std::vector<std::string> system = SystemPrefixes();
  // Normalizing plus a trailing delimiter makes "/usr", "/usr/./" and "/usr/bin/.." all compare
  // equal to "/usr/".
  const std::string folder = TrailDelimiter(fs::path(Folder).lexically_normal().string());
  if (std::find(system.begin(), system.end(), folder) != system.end()) return false;
  return CanMakeFolderIn(folder);
}

std::string DatabaseFolderFor(const std::string& MainFolder) {
  // The unnormalized MainFolder is used here: "/opt/ncbi-blast-2.12.0+" gives
  // "/opt/ncbi-blast-2.12.0+/DB/", while "/usr/" gives the home folder's "Blast/DB/".
  if (MayHoldDatabases(MainFolder)) return TrailDelimiter(MainFolder) + "DB/";
  return HomeFolder() + "/Blast/DB/";
}

std::string DefaultBlastDBFolder() { return DatabaseFolderFor(DefaultBlastFolder()); }

// The override persists for the rest of the process until nullopt is passed.
void OverrideBlastSearchRootsForTesting(std::optional<std::vector<std::string>> Roots) {
  GRootsOverride = std::move(Roots);
}

void OverrideSystemPrefixesForTesting(std::optional<std::vector<std::string>> Prefixes) {
  GPrefixesOverride = std::move(Prefixes);
}

}  // namespace vantor::blast
