#pragma once
// One test's world: HOME, XDG folders and PATH in a scratch folder, no BLAST+ archive roots
// outside it, the messages the user would see recorded and the questions answered.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BlastInstall.h"
#include "TestData.h"
#include "ToolhubRoutines.h"
#include "cIO.h"

class ToolhubSandbox {
public:
  ToolhubSandbox() {
    Set("HOME", Dir.str() + "home");
    Set("XDG_CONFIG_HOME", Dir.str() + "config");
    Set("XDG_DATA_HOME", Dir.str() + "data");
    Set("PATH", Dir.str() + "bin");
    Set("BLASTDB", "/before/");
    for (const char* d : {"home", "config", "data/Slydra Nuvora", "bin", "opt"}) std::filesystem::create_directories(Dir / d);
    vantor::blast::OverrideBlastSearchRootsForTesting(std::vector<std::string>{Dir.str() + "opt"});
    AppName = toolhub::kAppTitle;
    vantor::SetUserNotifier({[this](vantor::TMsgKind Kind, const std::string& Text) { Shown.push_back({Kind, Text}); },
                             [this](const std::string& Question) {
                               Asked.push_back(Question);
                               return Answer;
                             }});
  }
  ~ToolhubSandbox() {
    vantor::SetUserNotifier({});
    vantor::blast::OverrideBlastSearchRootsForTesting(std::nullopt);
    vantor::blast::OverrideSystemPrefixesForTesting(std::nullopt);
  }
  void Set(const std::string& Name, const std::string& Value) { FEnv.Set(Name, Value); }
  static void MakeExecutable(const std::string& File, const std::string& Text) {
    std::filesystem::create_directories(std::filesystem::path(File).parent_path());
    testsupport::WriteAll(File, Text);
    ::chmod(File.c_str(), 0755);
  }
  // An unpacked BLAST+ archive "ncbi-blast-<Version>" under the scratch /opt whose blastn
  // answers "-version"; its folder with '/'.
  std::string FakeBlast(const std::string& Version) {
    const std::string folder = Dir.str() + "opt/ncbi-blast-" + Version + "/";
    MakeExecutable(folder + "bin/blastn", "#!/bin/sh\necho 'blastn: " + Version + "'\n");
    return folder;
  }
  // Debian's ncbi-blast+ as its package lays it out: "usr/bin/blastn" under the scratch folder,
  // on PATH, with that "usr/" counted as a package-managed prefix; the prefix with '/'.
  std::string FakePackagedBlast() {
    const std::string usr = Dir.str() + "usr/";
    MakeExecutable(usr + "bin/blastn", "#!/bin/sh\necho 'blastn: 2.12.0+'\n");
    Set("PATH", usr + "bin");
    vantor::blast::OverrideSystemPrefixesForTesting(std::vector<std::string>{usr});
    return usr;
  }
  std::string IniPath() const { return Dir.str() + "data/Slydra Nuvora/Slydra Nuvora.ini"; }
  std::string Home() const { return Dir.str() + "home/"; }

  struct RShown {
    vantor::TMsgKind Kind;
    std::string Text;
  };
  testsupport::TempDir Dir;
  std::vector<RShown> Shown;
  std::vector<std::string> Asked;
  bool Answer = true;

private:
  testsupport::ScopedEnv FEnv;
};
