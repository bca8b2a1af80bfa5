// The real program: started, then closed the way the session closes it.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <string>

#include "IniFile.h"
#include "ProgramRun.h"
#include "TestData.h"

namespace fs = std::filesystem;

TEST(CostwiseProgram, RunsAndKeepsItsSettingsWhenTheSessionEnds) {
  testsupport::TempDir home;
  fs::create_directories(home / "data/Costwise");
  // An existing settings file: no first-run questions waiting for a click.
  testsupport::WriteAll(home / "data/Costwise/Costwise.ini", "[UserType]\nradTypeBus=1\nradTypeAca=0\n");

  QProcess p;
  QProcessEnvironment env = testsupport::SessionEnv(home.path(), home.path());
  p.setWorkingDirectory(QString::fromStdString(home.path().string()));
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, COSTWISE_EXE, {}, env, 1500));

  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  TIniFile ini((home / "data/Costwise/Costwise.ini").string());
  EXPECT_TRUE(ini.ReadBool("UserType", "radTypeBus", false));
  EXPECT_TRUE(ini.ValueExists("Window", "ClientWidth"));
  EXPECT_EQ(ini.ReadInteger("Licenses", "spnNoOfLic", 0), 1);
}
