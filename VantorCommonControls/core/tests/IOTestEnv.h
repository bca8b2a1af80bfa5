#pragma once
// Test helpers for the file routines: a private HOME/XDG tree and a catcher for the messages
// the routines would show as boxes.
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TestData.h"
#include "cIO.h"

namespace iotest {

class ScopedEnv {
public:
  ScopedEnv(const char* Name, const std::string& Value) : FName(Name) {
    if (const char* old = std::getenv(Name)) FOld = old;
    ::setenv(Name, Value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (FOld) ::setenv(FName, FOld->c_str(), 1);
    else ::unsetenv(FName);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  const char* FName;
  std::optional<std::string> FOld;
};

// HOME, XDG_CONFIG_HOME and XDG_DATA_HOME inside a temporary folder.
struct XdgSandbox {
  testsupport::TempDir Dir;
  ScopedEnv Home{"HOME", Dir.str() + "home"};
  ScopedEnv Config{"XDG_CONFIG_HOME", Dir.str() + "config"};
  ScopedEnv Data{"XDG_DATA_HOME", Dir.str() + "data"};
  std::string HomeDir() const { return Dir.str() + "home"; }
};

// Records what would have been shown to the user; answers confirmations with Answer.
struct MessageCatcher {
  std::vector<std::pair<vantor::TMsgKind, std::string>> Shown;
  std::vector<std::string> Asked;
  bool Answer = true;
  MessageCatcher() {
    vantor::SetUserNotifier({[this](vantor::TMsgKind k, const std::string& t) { Shown.emplace_back(k, t); },
                             [this](const std::string& q) {
                               Asked.push_back(q);
                               return Answer;
                             }});
  }
  ~MessageCatcher() { vantor::SetUserNotifier({}); }
  std::string Last() const { return Shown.empty() ? std::string() : Shown.back().second; }
};

}  // namespace iotest
