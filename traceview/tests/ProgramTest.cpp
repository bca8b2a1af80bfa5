// The real program: started on a folder, closed the way the session closes it.
#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TestData.h"

namespace fs = std::filesystem;

TEST(TraceviewProgram, OpensTheFolderOfItsArgumentAndClosesCleanly) {
  REQUIRE_TESTDATA(read, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  testsupport::TempDir home;
  const fs::path folder = home / "reads";
  fs::create_directories(folder);
  fs::copy_file(read, folder / "one.ab1");
  fs::create_directories(home / "data/Traceview");
  // An existing settings file: no first-run welcome box waiting for a click.
  testsupport::WriteAll(home / "data/Traceview/Traceview.ini", "[User]\nLast Folder=\n");

  QProcess p;
  QProcessEnvironment env = testsupport::SessionEnv(home.path(), home.path());
  ASSERT_NO_FATAL_FAILURE(
      testsupport::StartProgram(p, TRACEVIEW_EXE, QStringList{QString::fromStdString(folder.string())}, env));

  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  const std::string ini = testsupport::ReadAll(home / "data/Traceview/Traceview.ini");
  EXPECT_NE(ini.find("Last Folder=" + folder.string() + "/"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[WindowState]"), std::string::npos) << ini;
}

// Without a folder to open, the program opens the user's copy of the demo chromatograms, made
// from those of its system folder, and so does a start whose stored folder is the shipped one:
// a conversion there would write into the program's own files.
TEST(TraceviewProgram, WithoutAFolderItOpensTheUsersCopyOfTheDemoChromatograms) {
  const fs::path shipped = fs::path(TRACEVIEW_EXE).parent_path() / "system/Samples";
  ASSERT_TRUE(fs::exists(shipped / "Sample1_F.scf"));
  const auto listing = [](const fs::path& Folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> shippedFiles = listing(shipped);
  for (const std::string& stored : {std::string(), shipped.string() + "/"}) {
    SCOPED_TRACE("stored folder: " + stored);
    testsupport::TempDir home;
    fs::create_directories(home / "data/Traceview");
    fs::create_directories(home / "config");
    testsupport::WriteAll(home / "data/Traceview/Traceview.ini", "[User]\nLast Folder=" + stored + "\n");
    testsupport::WriteAll(home / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");

    QProcess p;
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgram(p, TRACEVIEW_EXE, {}, testsupport::SessionEnv(home.path(), home.path())));
    std::string err;
    ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
    const fs::path copy = home / "Documents/DNA Corvo demo samples";
    const std::string ini = testsupport::ReadAll(home / "data/Traceview/Traceview.ini");
    EXPECT_NE(ini.find("Last Folder=" + copy.string() + "/"), std::string::npos) << ini;
    ASSERT_TRUE(fs::is_directory(copy));
    EXPECT_EQ(listing(copy), shippedFiles);
    EXPECT_EQ(listing(shipped), shippedFiles);
  }
}

// The session ends while a box or dialog is open or a folder is loading: the box is closed as its
// close would, the load stops, and the window closes the normal way, writing its settings.
TEST(TraceviewProgram, SessionEndClosesBoxesAndStopsAFolderLoad) {
  REQUIRE_TESTDATA(contigs, "abif/contigs");
  struct RCase {
    const char* What;
    bool FirstStart;
    int Copies;  // of every read of abif/contigs in the folder opened
    std::vector<std::string> Steps;
  };
  const RCase cases[] = {
      {"first-start box", true, 1, {"wait modal"}},
      {"About box", false, 1, {"wait MainForm", "key Ctrl+I", "wait modal"}},
      {"folder load", false, 30, {"wait title:Loading folder..."}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    testsupport::TempDir home;
    const fs::path folder = home / "reads";
    fs::create_directories(folder);
    for (int i = 0; i < c.Copies; ++i)
      for (const auto& e : fs::directory_iterator(contigs))
        fs::copy_file(e.path(), folder / (std::to_string(i) + "_" + e.path().filename().string()));
    fs::create_directories(home / "data/Traceview");
    if (!c.FirstStart) testsupport::WriteAll(home / "data/Traceview/Traceview.ini", "[User]\nLast Folder=\n");

    QProcess p;
    const QProcessEnvironment env = testsupport::DrivenEnv(testsupport::SessionEnv(home.path(), home.path()));
    ASSERT_NO_FATAL_FAILURE(
        testsupport::StartProgram(p, TRACEVIEW_EXE, QStringList{QString::fromStdString(folder.string())}, env, 300));
    for (const std::string& step : c.Steps) DRIVE(p, step);
    std::string err;
    ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
    const std::string ini = testsupport::ReadAll(home / "data/Traceview/Traceview.ini");
    EXPECT_NE(ini.find("Last Folder=" + folder.string() + "/"), std::string::npos) << ini;
    EXPECT_NE(ini.find("[WindowState]"), std::string::npos) << ini;
  }
}
