/*
 * Finds the BLAST+ installation folder in the current user's registry store. Among the subkeys of
 * the NCBI key that begin with "blast-", it takes the greatest by byte comparison and reads that
 * key's default value. The path gets a trailing '/', and the database folders are built from it,
 * with a folder under home as the fallback.
 */
#include "BlastLookup.h"

#include <algorithm>

#include "VantorRegistry.h"
#include "cPlatforms.h"

namespace seqmirror {

namespace {
const char* const kNcbiKey = "Software\\NCBI";
}

// The comparison is by bytes, not by version, so "blast-2.10" ranks below "blast-2.9".
std::string HighestString(const std::vector<std::string>& List) {
  std::string best;
  for (const std::string& s : List)
    if (s > best) best = s;
  return best;
}

std::string NewestBlastKey() {
  vantor::TRegistry reg(rkCurrentUser);
  if (!reg.OpenKeyReadOnly(kNcbiKey)) return {};
  std::vector<std::string> names = reg.GetKeyNames();
  names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("blast-", 0) != 0; }),
              names.end());
  return HighestString(names);
}

std::string GetBlastInstallPath() {
  const std::string key = NewestBlastKey();
  if (key.empty()) return {};
  vantor::TRegistry reg(rkCurrentUser);
  if (!reg.OpenKeyReadOnly(std::string(kNcbiKey) + "\\" + key)) return {};
  std::string path = reg.ReadString("").value_or("");
  // A recorded path without a trailing '/' gets one, so appending "DB/" yields a proper subfolder.
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

std::string GetBlastDBFolder() { return GetBlastInstallPath() + "DB/"; }

std::string DefaultBlastDBFolder() {
  const std::string install = GetBlastInstallPath();
  return install.empty() ? vantor::HomeFolder() + "/Blast/DB/" : install + "DB/";
}

}  // namespace seqmirror
