/*
 * Finds the demo samples shipped with a program and the user's copy under the documents folder,
 * copies the first into the second, and tests whether a path lies in a folder.
 */
#include "DemoSamples.h"

#include <filesystem>
#include <system_error>

#include "cIO.h"
#include "cPlatforms.h"

namespace fs = std::filesystem;

namespace vantor {

std::string ShippedSamplesFolder() { return AppSysFolder() + "Samples/"; }

std::string DemoSamplesFolder(const std::string& Owner) { return GetMyDocuments() + Owner + " demo samples/"; }

bool CopyDemoSamples(const std::string& Owner, bool Overwrite, const std::string& Shipped) {
  if (Shipped.empty() || !FolderExists(Shipped)) return false;
  return CopyFolder(TrailDelimiter(Shipped), DemoSamplesFolder(Owner), Overwrite) == 0;
}

bool IsInsideFolder(const std::string& Path, const std::string& Folder) {
  if (Path.empty() || Folder.empty()) return false;
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(fs::absolute(fs::path(Path), ec), ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(fs::absolute(fs::path(Folder), ec), ec);
  if (ec) return false;
  // Both paths are made absolute, resolved as far as they exist, and given a trailing delimiter
  // before the prefix test. So "/data/ab" is not inside "/data/a", while the folder itself is.
  const std::string inner = TrailDelimiter(p.string()), outer = TrailDelimiter(f.string());
  return inner.compare(0, outer.size(), outer) == 0;
}

}  // namespace vantor
