#pragma once
// The tool-window tests' sandbox (HOME and XDG folders, boxes and sounds recorded) with the
// long-lived windows the tools talk to: the main window, the settings window and the Project
// Manager as start-up leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "Routines.h"
#include "SfWindowEnv.h"
#include "TestData.h"
#include "VantorListBox.h"

namespace toolstest {

struct TToolsEnv : sftest::TWindowEnv {
  TToolsEnv() {
    seqforge::StartingUp = false;
    seqforge::Aborted = false;
    FrmCorvo = new TFrmCorvo;
    FrmSettings = new TFrmSettings;
    FrmManager = new TFrmManager;
    FrmManager->LoadSettings();
  }
  ~TToolsEnv() {
    delete FrmManager;
    delete FrmSettings;
    delete FrmCorvo;
    seqforge::Aborted = false;
  }
  static bool Played(const std::string& Ending) {
    const auto& played = sftest::PlayedSounds();
    return std::any_of(played.begin(), played.end(), [&](const std::string& f) { return f.ends_with(Ending); });
  }
  static void SetJobList(const std::vector<std::string>& Files) {
    QStringList items;
    for (const std::string& f : Files) items << QString::fromStdString(f);
    FrmManager->JobList->SetItems(items);
  }
};

// Writes a file, creating its folders.
inline void Put(const std::string& File, const std::string& Text) {
  std::filesystem::create_directories(std::filesystem::path(File).parent_path());
  testsupport::WriteAll(File, Text);
}

// Copies shared test files into a scratch folder (outputs are written beside their inputs,
// never into the shared folder). Empty when a file is absent.
inline std::vector<std::string> CopyTestFiles(const std::vector<std::string>& Relative, const std::string& Folder) {
  std::vector<std::string> out;
  std::filesystem::create_directories(Folder);
  for (const std::string& r : Relative) {
    const std::string src = testsupport::TestDataFile(r);
    if (src.empty()) return {};
    const std::string dst = Folder + std::filesystem::path(src).filename().string();
    std::filesystem::copy_file(src, dst, std::filesystem::copy_options::overwrite_existing);
    out.push_back(dst);
  }
  return out;
}

inline std::vector<std::string> FileNamesIn(const std::string& Folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace toolstest
