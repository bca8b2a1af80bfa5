#pragma once
// A sandbox for one window test: HOME and the XDG folders in a scratch folder, the program's
// name set, message boxes and questions recorded instead of shown, sounds recorded, no
// administrator rights. Everything is put back when it goes.
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../../platform/tests/XdgSandbox.h"
#include "ModalDeadline.h"
#include "Routines.h"
#include "TestData.h"
#include "VantorAdmin.h"
#include "VantorShell.h"
#include "cIO.h"

namespace sftest {

inline std::vector<std::string>& PlayedSounds() {
  static std::vector<std::string> played;
  return played;
}

struct TWindowEnv {
  XdgSandbox Box;
  std::vector<std::string> Messages;
  // Boxes with a title above their text, as (title, text); the text also goes to Messages.
  std::vector<std::pair<std::string, std::string>> Titled;
  bool Answer = true;  // what every question is answered
  decltype(seqforge::TitledInfoBox) FOldTitled = seqforge::TitledInfoBox;

  TWindowEnv() {
    AppName = seqforge::kAppName;
    vantor::OverrideAdminRightsForTesting(false);
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { Messages.push_back(t); },
                             [this](const std::string& q) {
                               Messages.push_back(q);
                               return Answer;
                             }});
    seqforge::TitledInfoBox = [this](const std::string& Text, const std::string& Title) {
      Titled.emplace_back(Title, Text);
      Messages.push_back(Text);
    };
    PlayedSounds().clear();
    seqforge::SetSoundPlayer([](const std::string& f) { PlayedSounds().push_back(f); });
  }
  ~TWindowEnv() {
    seqforge::TitledInfoBox = FOldTitled;
    vantor::SetUserNotifier({});
    seqforge::SetSoundPlayer(nullptr);
  }
  bool Said(const std::string& Part) const {
    for (const std::string& m : Messages)
      if (m.find(Part) != std::string::npos) return true;
    return false;
  }
};

// No web browser and no mail program on this machine: an xdg-open that fails at once is the
// only one on PATH, and web pages go the real way to it.
struct TNoBrowser {
  testsupport::TempDir Bin;
  testsupport::ScopedEnv Env;
  decltype(seqforge::WebPageOpener) FOld = seqforge::WebPageOpener;
  TNoBrowser() {
    testsupport::WriteAll(Bin / "xdg-open", "#!/bin/sh\nexit 3\n");
    std::filesystem::permissions(Bin / "xdg-open", std::filesystem::perms::owner_all);
    Env.Set("PATH", Bin.path().string());
    seqforge::WebPageOpener = [](const std::string& Url, const std::string& Failure) {
      return vantor::OpenWebPage(Url, Failure);
    };
  }
  ~TNoBrowser() { seqforge::WebPageOpener = FOld; }
  // What the user is told about a page that did not open.
  static std::string Told(const std::string& Url) {
    return "Cannot open the page in a web browser. Its address is:CRLF" + Url;
  }
};

// Runs Trigger, and answers the first modal window that opens with Answer (which accepts or
// rejects it). True when a modal window came up. A modal window still open at the deadline
// fails the test and is closed.
inline bool WithModal(const std::function<void()>& Trigger, const std::function<void(QWidget*)>& Answer) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  const QDeadlineTimer deadline = testsupport::ModalDeadline();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) return;
    if (!seen) {
      seen = true;
      Answer(w);
    } else if (deadline.hasExpired()) {
      // Answered, yet a modal window is still open.
      testsupport::GiveUpOnModal("WithModal");
    }
  });
  poll.start();
  Trigger();
  poll.stop();
  return seen;
}

}  // namespace sftest
