#pragma once
// Points HOME and the XDG folders at a scratch folder for one test and restores them after.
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
  ~XdgSandbox() { vantor::OverrideAdminRightsForTesting(std::nullopt); }
  void Set(const std::string& Name, const std::string& Value) { FEnv.Set(Name, Value); }
  std::string Home() const { return Dir.str() + "home/"; }
  std::string Config() const { return Dir.str() + "config/"; }
  std::string Data() const { return Dir.str() + "data/"; }
  std::string SysData() const { return Dir.str() + "sysdata/"; }

  testsupport::TempDir Dir;

private:
  testsupport::ScopedEnv FEnv;
};
