// The real program: started on a folder, closed the way the session closes it.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <string>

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

TEST(TraceviewProgram, WithoutAFolderItOpensTheDemoChromatogramsOfItsSystemFolder) {
  testsupport::TempDir home;
  fs::create_directories(home / "data/Traceview");
  testsupport::WriteAll(home / "data/Traceview/Traceview.ini", "[User]\nLast Folder=\n");
  const fs::path samples = fs::path(TRACEVIEW_EXE).parent_path() / "system/Samples";
  ASSERT_TRUE(fs::exists(samples / "Sample1_F.scf"));

  QProcess p;
  ASSERT_NO_FATAL_FAILURE(
      testsupport::StartProgram(p, TRACEVIEW_EXE, {}, testsupport::SessionEnv(home.path(), home.path())));
  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  const std::string ini = testsupport::ReadAll(home / "data/Traceview/Traceview.ini");
  EXPECT_NE(ini.find("Last Folder=" + samples.string() + "/"), std::string::npos) << ini;
}
