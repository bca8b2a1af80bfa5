/*
 * Gives each Project Manager test its own HOME, XDG_CONFIG_HOME and XDG_DATA_HOME under a
 * temporary folder, and opens a manager beside the main and settings windows. SetUp saves the real
 * environment and global hooks, then swaps in recorders. Message boxes and titled information
 * boxes go into shown, and questions go into asked and get the value of answer. Contig jobs are
 * held back instead of opening windows, and sounds go into Played(). TearDown deletes the windows
 * and puts the hooks and variables back. The remaining helpers search those recordings, the log
 * text and the tutorial, and feed files to the widgets.
 */
#pragma once
// The Project Manager under test: its own HOME and XDG folders, the main and settings windows
// beside it, a notifier that records every box and answers the questions, and recorded sounds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AsmJobEx.h"
#include "ChromaViewer.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "ManagerGlue.h"
#include "Routines.h"
#include "TestData.h"
#include "VantorListBox.h"
#include "VantorMsgDispatcher.h"
#include "VantorRichLog.h"
#include "cIO.h"

namespace managertest {

namespace fs = std::filesystem;

// The list is a function-local static, so every test shares it; SetUp clears it, so it holds only
// the current test's sounds.
inline std::vector<std::string>& Played() {
  static std::vector<std::string> played;
  return played;
}
// Given to SetSoundPlayer in SetUp, so a sound that would play is only recorded by its file name.
inline void RecordSound(const std::string& FileName) { Played().push_back(FileName); }

// Title stays empty for boxes that come through the user notifier.
struct RShown {
  vantor::TMsgKind Kind;
  std::string Text;
  std::string Title;  // the main instruction of a titled information box
};

// Real reads of abif/contigs: forward and reverse reads of three specimens.
inline const char* const kF006 = "Achl_ACHLO006-09_1_F.ab1";
inline const char* const kR006 = "Achl_ACHLO006-09_2_R.ab1";
inline const char* const kF007 = "Achl_ACHLO007-09_1_F.ab1";
inline const char* const kR007 = "Achl_ACHLO007-09_2_R.ab1";
inline const char* const kF040 = "Achl_ACHLO040-09_1_F.ab1";

// Trailing slashes are stripped first, so "x" and "x/" both give "x/abif/contigs/"; an empty data
// folder gives an empty string rather than "/abif/contigs/".
inline std::string ContigsFolder() {
  std::string dir = testsupport::TestDataDir();
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir.empty() ? std::string() : dir + "/abif/contigs/";
}

class ManagerTest : public ::testing::Test {
protected:
  // The real hooks are kept here so TearDown can put them back.
  std::function<void(std::unique_ptr<TAsmJob>)> RealContigWindowOpener;
  std::function<void(const std::string&, const std::string&)> RealTitledInfoBox;
  void SetUp() override {
    RealContigWindowOpener = seqforge::ContigWindowOpener;
    RealTitledInfoBox = seqforge::TitledInfoBox;
    // Titled boxes are recorded as mkInfo together with their title, which WasShownTitled matches.
    seqforge::TitledInfoBox = [this](const std::string& Text, const std::string& Title) {
      shown.push_back({vantor::TMsgKind::mkInfo, Text, Title});
    };
    // Jobs that would open a contig window are kept in JobsAwaitingContigWindow instead; TearDown
    // empties that list.
    seqforge::ContigWindowOpener = seqforge::KeepJobWithoutWindow;
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* v = std::getenv(var);
      // Unset variables are stored as nullopt, so TearDown unsets them instead of setting them to
      // an empty value.
      FSaved[var] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    setenv("HOME", (home.path() / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    // The three folders are created here because setenv only names them.
    for (const char* d : {"home", "config", "data"}) fs::create_directories(home.path() / d);
    FSavedApp = AppName;
    AppName = seqforge::kAppName;
    // The first callback records a message with an empty title; the second records the question
    // and returns answer, so a test sets answer before the action that asks.
    vantor::SetUserNotifier({[this](vantor::TMsgKind k, const std::string& t) { shown.push_back({k, t, {}}); },
                             [this](const std::string& q) {
                               asked.push_back(q);
                               return answer;
                             }});
    // These globals outlive a test, so they are reset here to keep one test's state from leaking
    // into the next.
    seqforge::StartingUp = false;
    seqforge::FirstRun = false;
    seqforge::Aborted = false;
    seqforge::PrjNameTyped = false;
    seqforge::PrjPathTyped = false;
    seqforge::SetSoundPlayer(RecordSound);
    Played().clear();
    // Both windows exist before Open(), so the manager is built and loads its settings with them
    // beside it.
    FrmCorvo = new TFrmCorvo;
    FrmCorvo->Tutorial->show();
    FrmSettings = new TFrmSettings;
    Open();
  }

  void TearDown() override {
    // The manager goes first, then the settings and main windows; the hooks and environment are
    // restored only after that.
    delete FrmManager;
    delete FrmSettings;
    delete FrmCorvo;
    seqforge::JobsAwaitingContigWindow().clear();
    seqforge::ContigWindowOpener = RealContigWindowOpener;
    seqforge::TitledInfoBox = RealTitledInfoBox;
    vantor::SetUserNotifier({});
    seqforge::SetSoundPlayer(nullptr);
    AppName = FSavedApp;
    // Each saved variable is either restored or removed again.
    for (const auto& [var, value] : FSaved) {
      if (value)
        setenv(var.c_str(), value->c_str(), 1);
      else
        unsetenv(var.c_str());
    }
  }

  // A new Project Manager that read the settings file, as start-up leaves it.
  TFrmManager& Open() {
    M = new TFrmManager;
    // M and the global FrmManager name the same window; Reopen deletes it through FrmManager.
    FrmManager = M;
    M->resize(1100, 760);
    M->show();
    M->LoadSettings();
    return *M;
  }
  // Deletes the manager and builds a new one, which reads the settings file again in Open().
  void Reopen() {
    delete FrmManager;
    Open();
  }

  // The path lies under the XDG_DATA_HOME that SetUp points into the test's home.
  std::string IniPath() const { return (home.path() / "data/DNA Corvo/DNA Corvo.ini").string(); }

  // A fresh folder under the test's home, ending with '/'.
  std::string Folder(const std::string& Name) const {
    // create_directories does nothing for an existing folder, so asking twice for one name gives
    // the same path.
    fs::create_directories(home.path() / "home" / Name);
    return (home.path() / "home" / Name).string() + "/";
  }
  // Copies the named real reads (file names of abif/contigs) into Folder.
  static void CopyReads(const std::string& To, std::initializer_list<const char*> Names) {
    // overwrite_existing lets a test copy the same read twice without an exception.
    for (const char* n : Names) fs::copy_file(ContigsFolder() + n, To + n, fs::copy_options::overwrite_existing);
  }

  // A check box of the settings window that the Project Manager reads by name.
  QCheckBox* SettingsBox(const char* Name, bool Checked) {
    // When no check box has that object name, one is created with FrmSettings as its parent, so
    // the settings window owns it and deletes it.
    auto* box = FrmSettings->findChild<QCheckBox*>(QString::fromLatin1(Name));
    if (!box) {
      box = new QCheckBox(FrmSettings);
      box->setObjectName(QString::fromLatin1(Name));
    }
    box->setChecked(Checked);
    return box;
  }

  bool WasShown(const std::string& Part) const {
    for (const RShown& s : shown)
      if (s.Text.find(Part) != std::string::npos) return true;
    return false;
  }
  // An information box with Title above a text that holds Part.
  bool WasShownTitled(const std::string& Title, const std::string& Part) const {
    for (const RShown& s : shown)
      if (s.Title == Title && s.Text.find(Part) != std::string::npos) return true;
    return false;
  }
  bool WasAsked(const std::string& Part) const {
    for (const std::string& q : asked)
      if (q.find(Part) != std::string::npos) return true;
    return false;
  }
  std::string LogText() const { return M->Log->toPlainText().toStdString(); }
  bool Logged(const std::string& Part) const { return LogText().find(Part) != std::string::npos; }
  int LogCount(const std::string& Part) const {
    const std::string text = LogText();
    int n = 0;
    // The search restarts one character after each hit, so overlapping hits count: "aa" in "aaa"
    // gives 2.
    for (size_t at = text.find(Part); at != std::string::npos; at = text.find(Part, at + 1)) ++n;
    return n;
  }
  bool TutorialHas(const QString& Text) const {
    // True when the text waits in the tutorial's messages or is the one shown now.
    return FrmCorvo->Tutorial->Messages().contains(Text) || FrmCorvo->Tutorial->ShownText() == Text;
  }
  QString Status() const { return FrmCorvo->stsPanel1->text(); }

  // Drops Paths on a widget as the desktop's file manager does.
  static void Drop(QWidget* Target, const QStringList& Paths) {
    // sendEvent delivers synchronously, so the mime data on the stack outlives both events.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : Paths) urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    const QPoint at(5, 5);
    // The drag-enter event goes before the drop, in the order a real drag delivers them.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Target, &drop);
  }

  testsupport::TempDir home;
  TFrmManager* M = nullptr;
  std::vector<RShown> shown;
  std::vector<std::string> asked;
  // Defaults to yes for every question until a test changes it.
  bool answer = true;

private:
  // Holds the HOME and XDG values as they were before SetUp.
  std::map<std::string, std::optional<std::string>> FSaved;
  std::string FSavedApp;
};

}  // namespace managertest
