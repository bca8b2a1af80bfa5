#pragma once
// The code under test sees Folder as its program folder (AppFolder(), and the system folder
// beside it) for as long as this lives. The test programs' own folder is shared by every run of
// every test program, so a test puts what the code looks for there into a folder of its own.
// For test programs that link the core (cIO.h).
#include <filesystem>
#include <optional>

#include "cIO.h"

namespace testsupport {

class ScopedAppFolder {
public:
  explicit ScopedAppFolder(const std::filesystem::path& Folder) { OverrideAppFolderForTesting(Folder.string()); }
  ~ScopedAppFolder() { OverrideAppFolderForTesting(std::nullopt); }
  ScopedAppFolder(const ScopedAppFolder&) = delete;
  ScopedAppFolder& operator=(const ScopedAppFolder&) = delete;
};

}  // namespace testsupport
