#pragma once
// A private world for tests of the main window and start-up: HOME, the XDG folders and the
// runtime folder (where the single-instance socket lives) in a temporary folder; the message
// boxes, shell starts and viewer-mode openings recorded instead of shown or run; the news
// pointed at a closed local port unless a test serves it.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "FrmTasks.h"
#include "MakerPages.h"
#include "MiniHttpServer.h"
#include "Mru.h"
#include "Routines.h"
#include "Startup.h"
#include "TestData.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorListBox.h"
#include "cIO.h"

namespace sftest {

namespace fs = std::filesystem;

inline bool WaitUntil(const std::function<bool()>& Done, int Ms = 20000) {
  QElapsedTimer t;
  t.start();
  while (!Done() && t.elapsed() < Ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Outside a running loop windows closed with delete-on-close go only when asked to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return Done();
}

inline std::string TodayIso() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

struct RBox {
  std::string Kind;  // "info", "warning", "error", or the title of a titled box
  std::string Text;
};

class MainWindowEnv {
public:
  MainWindowEnv() {
    for (const char* d : {"home", "config", "data", "run", "system-data"}) fs::create_directories(Dir / d);
    ::chmod((Dir / "run").c_str(), 0700);
    FEnv.Set("HOME", (Dir / "home").string());
    FEnv.Set("XDG_CONFIG_HOME", (Dir / "config").string());
    FEnv.Set("XDG_DATA_HOME", (Dir / "data").string());
    FEnv.Set("XDG_RUNTIME_DIR", (Dir / "run").string());
    // All-users file associations (administrator rights) go here, not into the system's folders.
    FEnv.Set("XDG_DATA_DIRS", (Dir / "system-data").string());
    QApplication::setQuitOnLastWindowClosed(false);
    seqforge::InitApplication();
    seqforge::FirstRun = false;
    seqforge::StartingUp = true;
    seqforge::Aborted = false;
    seqforge::HomeModeMarker.clear();
    seqforge::MakerPages = seqforge::kDefaultMakerPages;
    seqforge::MakerPages.NewsFolder =
        "http://127.0.0.1:" + std::to_string(testsupport::MiniHttpServer::ClosedPort()) + "/news/";
    vantor::SetUserNotifier({[this](vantor::TMsgKind k, const std::string& t) {
                               Boxes.push_back({k == vantor::TMsgKind::mkInfo      ? "info"
                                                : k == vantor::TMsgKind::mkWarning ? "warning"
                                                                                   : "error",
                                                t});
                             },
                             [this](const std::string& q) {
                               Asked.push_back(q);
                               return Answer;
                             }});
    seqforge::TitledInfoBox = [this](const std::string& Text, const std::string& Title) {
      Boxes.push_back({Title, Text});
    };
    seqforge::ShellOpener = [this](const std::string& Target) {
      Opened.push_back(Target);
      return true;
    };
    seqforge::WebPageOpener = [this](const std::string& Url, const std::string&) {
      Opened.push_back(Url);
      return true;
    };
    seqforge::ViewerModeOpener = [this](const QString& File) { Viewed.push_back(File.toStdString()); };
  }

  ~MainWindowEnv() {
    seqforge::DestroyLongLivedWindows();
    vantor::SetUserNotifier({});
    seqforge::WebPageOpener = FOldWebPageOpener;
    seqforge::MakerPages = seqforge::kDefaultMakerPages;
    seqforge::StartingUp = true;
    seqforge::FirstRun = false;
  }

  MainWindowEnv(const MainWindowEnv&) = delete;
  MainWindowEnv& operator=(const MainWindowEnv&) = delete;

  fs::path IniPath() const { return Dir / "data" / "DNA Corvo" / "DNA Corvo.ini"; }
  void WriteIni(const std::string& Text) const {
    fs::create_directories(IniPath().parent_path());
    testsupport::WriteAll(IniPath(), Text);
  }
  std::string Ini() const { return testsupport::ReadAll(IniPath()); }
  // A folder inside the private world, made when missing; ends with '/'.
  std::string Folder(const std::string& Name) const {
    fs::create_directories(Dir / Name);
    return (Dir / Name).string() + "/";
  }
  std::string File(const std::string& Name, const std::string& Bytes = "x") const {
    fs::create_directories((Dir / Name).parent_path());
    testsupport::WriteAll(Dir / Name, Bytes);
    return (Dir / Name).string();
  }

  // The program body's windows.
  void CreateWindows() {
    seqforge::CreateLongLivedWindows();
    JobList = FrmManager->JobList;
    Directory = FrmManager->Directory;
    FileList = FrmManager->FileList;
    edtReference = FrmManager->edtReference;
    chkRefer = FrmManager->chkRefer;
    FilterComboBox = FrmManager->FilterComboBox;
    Mru = FrmManager->mruFolders;
  }
  // The main window alone, without its start-up (tests that drive one part of it).
  void CreateMainWindowOnly() {
    FrmCorvo = new TFrmCorvo;
    FrmCorvo->show();
  }
  // Runs the start-up the main window posted, to its end.
  bool RunStartup() {
    return WaitUntil([] { return !seqforge::StartingUp; });
  }

  bool Shown(const std::string& Kind, const std::string& Text) const {
    for (const RBox& b : Boxes)
      if (b.Kind == Kind && b.Text == Text) return true;
    return false;
  }

  testsupport::TempDir Dir;
  std::vector<RBox> Boxes;
  std::vector<std::string> Asked;
  std::vector<std::string> Opened;
  std::vector<std::string> Viewed;
  bool Answer = false;

  vantor::TVantorListBox* JobList = nullptr;
  vantor::TVantorDirListBox* Directory = nullptr;
  vantor::TVantorFileList* FileList = nullptr;
  QLineEdit* edtReference = nullptr;
  QCheckBox* chkRefer = nullptr;
  QComboBox* FilterComboBox = nullptr;
  vantor::TMostRecentFiles* Mru = nullptr;

private:
  testsupport::ScopedEnv FEnv;
  decltype(seqforge::WebPageOpener) FOldWebPageOpener = seqforge::WebPageOpener;
};

}  // namespace sftest
