#pragma once
// A sandbox for the tool-window tests: HOME and the XDG folders in a scratch folder, the
// program's name set, boxes recorded instead of shown, sounds recorded, and the long-lived
// windows the tools talk to. The Project Manager and the settings window get the controls the
// tools read (by object name) when they do not have them yet, so the tests drive those
// controls as the user would, with today's windows or the finished ones.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../platform/tests/XdgSandbox.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "Routines.h"
#include "TestData.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorListBox.h"
#include "VantorRichLog.h"
#include "VantorVectorList.h"
#include "cIO.h"

namespace toolstest {

inline std::vector<std::string>& PlayedSounds() {
  static std::vector<std::string> played;
  return played;
}

struct TToolsEnv {
  XdgSandbox Box;
  std::vector<std::string> Messages;

  explicit TToolsEnv(bool WithWindows = true) {
    AppName = seqforge::kAppName;
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { Messages.push_back(t); },
                             [this](const std::string& q) {
                               Messages.push_back(q);
                               return true;
                             }});
    PlayedSounds().clear();
    seqforge::SetSoundPlayer([](const std::string& f) { PlayedSounds().push_back(f); });
    seqforge::Aborted = false;
    if (!WithWindows) return;
    FrmCorvo = new TFrmCorvo;
    FrmSettings = new TFrmSettings;
    FrmManager = new TFrmManager;
    AddManagerControls();
  }
  ~TToolsEnv() {
    delete FrmManager;
    delete FrmSettings;
    delete FrmCorvo;
    FrmManager = nullptr;
    FrmSettings = nullptr;
    FrmCorvo = nullptr;
    vantor::SetUserNotifier({});
    seqforge::SetSoundPlayer(nullptr);
    seqforge::Aborted = false;
  }

  bool Said(const std::string& Part) const {
    for (const std::string& m : Messages)
      if (m.find(Part) != std::string::npos) return true;
    return false;
  }
  bool Played(const std::string& Ending) const {
    for (const std::string& f : PlayedSounds())
      if (f.ends_with(Ending)) return true;
    return false;
  }

  // A control of a window by object name; created (as T, in Parent) when the window lacks it.
  template <typename T>
  static T* Control(QWidget* Window, const char* Name, QWidget* Parent = nullptr) {
    if (T* c = Window->findChild<T*>(QString::fromLatin1(Name))) return c;
    auto* c = new T(Parent ? Parent : Window);
    c->setObjectName(QString::fromLatin1(Name));
    return c;
  }
  template <typename T>
  static T* Mgr(const char* Name) {
    return FrmManager->findChild<T*>(QString::fromLatin1(Name));
  }
  static void Check(const char* Name, bool On) {
    auto* b = Mgr<QAbstractButton>(Name);
    ASSERT_NE(b, nullptr) << Name;
    b->setChecked(On);
  }
  static void SetJobList(const std::vector<std::string>& Files) {
    QStringList items;
    for (const std::string& f : Files) items << QString::fromStdString(f);
    Mgr<vantor::TVantorListBox>("JobList")->SetItems(items);
  }

private:
  void AddManagerControls() {
    QWidget* m = FrmManager;
    Control<vantor::TVantorListBox>(m, "JobList");
    Control<vantor::TVantorDirListBox>(m, "Directory");
    Control<vantor::TVantorFileList>(m, "FileList");
    Control<TVantorVectorList>(m, "lstVectors");
    Control<QLineEdit>(m, "edtProjPath");
    Control<QLineEdit>(m, "edtPrjName")->setText(QStringLiteral("Batch"));
    Control<QLineEdit>(m, "edtUserName")->setText(QStringLiteral("Sample_"));
    // The option defaults of the Project Manager's settings table.
    for (auto [name, on] : {std::pair{"chkSubFolder", true}, {"chkTrimEnds", true}, {"chkRemVectors", true},
                            {"chkRecomputeQV", false}, {"chkRecallNs", true}, {"chkExtraSepar", true},
                            {"chkUseFileName", true}, {"chkLogAutoSw", true}, {"chkAutoSaveLog", false}})
      if (!m->findChild<QCheckBox*>(QString::fromLatin1(name))) Control<QCheckBox>(m, name)->setChecked(on);
    // Each radio group in a box of its own, so that checking one unchecks its neighbours.
    const std::vector<std::vector<std::pair<const char*, bool>>> groups = {
        {{"radNothing1", false}, {"radOrigName", true}, {"radUserDefined", false}},
        {{"radNothing2", false}, {"radComment", false}, {"radIncrement", true}},
        {{"radSnglFasta", false}, {"radMultiFasta", true}},
        {{"radOrigComment", true}, {"radFNameComment", false}, {"radNoComments", false}}};
    for (const auto& group : groups) {
      if (m->findChild<QRadioButton*>(QString::fromLatin1(group.front().first))) continue;
      auto* box = new QGroupBox(m);
      for (const auto& [name, on] : group) Control<QRadioButton>(m, name, box)->setChecked(on);
    }
    for (auto [name, value] : {std::pair{"spnSplit", 80}, {"spnGoodBasesNr", 60}, {"spnTrimmQvTreshold", 20},
                               {"spnWindLength", 16}})
      if (!m->findChild<QSpinBox*>(QString::fromLatin1(name))) {
        auto* s = Control<QSpinBox>(m, name);
        s->setRange(0, 99999999);
        s->setValue(value);
      }
    if (!FrmSettings->findChild<QSpinBox*>(QStringLiteral("spnDropLarge"))) {
      auto* s = Control<QSpinBox>(FrmSettings, "spnDropLarge");
      s->setRange(0, 80000);
      s->setValue(200);
    }
  }
};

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

// Writes a file, creating its folders.
inline void Put(const std::string& File, const std::string& Text) {
  std::filesystem::create_directories(std::filesystem::path(File).parent_path());
  testsupport::WriteAll(File, Text);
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
