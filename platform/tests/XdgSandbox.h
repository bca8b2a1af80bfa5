#pragma once
// Points HOME and the XDG folders at a scratch folder for one test and restores them after.
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "TestData.h"
#include "VantorAdmin.h"

class XdgSandbox {
public:
  XdgSandbox() {
    Set("HOME", Dir.str() + "home");
    Set("XDG_CONFIG_HOME", Dir.str() + "config");
    Set("XDG_DATA_HOME", Dir.str() + "data");
    Set("XDG_DATA_DIRS", Dir.str() + "sysdata");
  }
  ~XdgSandbox() {
    for (const auto& [name, old] : FSaved) {
      if (old) setenv(name.c_str(), old->c_str(), 1);
      else unsetenv(name.c_str());
    }
    vantor::OverrideAdminRightsForTesting(std::nullopt);
  }
  void Set(const std::string& Name, const std::string& Value) {
    if (!FSaved.count(Name)) {
      const char* old = std::getenv(Name.c_str());
      FSaved[Name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setenv(Name.c_str(), Value.c_str(), 1);
  }
  std::string Home() const { return Dir.str() + "home/"; }
  std::string Config() const { return Dir.str() + "config/"; }
  std::string Data() const { return Dir.str() + "data/"; }
  std::string SysData() const { return Dir.str() + "sysdata/"; }

  testsupport::TempDir Dir;

private:
  std::map<std::string, std::optional<std::string>> FSaved;
};
