// The real program: started, then closed the way the session closes it.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <string>
#include <vector>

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

// The session ends while the first-start question or the save dialog is open: it is closed as its
// Cancel would, then the window closes the normal way and writes its settings.
TEST(CostwiseProgram, SessionEndClosesTheOpenBoxOrDialogFirst) {
  struct RCase {
    const char* What;
    bool FirstStart;
    std::vector<std::string> Steps;
  };
  const RCase cases[] = {
      {"first-start question", true, {}},
      {"save dialog", false, {"wait MainForm", "click btnGetQuote"}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    testsupport::TempDir home;
    fs::create_directories(home / "data/Costwise");
    if (!c.FirstStart)
      testsupport::WriteAll(home / "data/Costwise/Costwise.ini", "[UserType]\nradTypeBus=1\nradTypeAca=0\n");
    QProcess p;
    const QProcessEnvironment env = testsupport::DrivenEnv(testsupport::SessionEnv(home.path(), home.path()));
    p.setWorkingDirectory(QString::fromStdString(home.path().string()));
    ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, COSTWISE_EXE, {}, env, 300));
    for (const std::string& step : c.Steps) DRIVE(p, step);
    DRIVE(p, "wait modal");
    std::string err;
    ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
    TIniFile ini((home / "data/Costwise/Costwise.ini").string());
    EXPECT_TRUE(ini.ValueExists("Window", "ClientWidth"));
    EXPECT_EQ(ini.ReadInteger("Licenses", "spnNoOfLic", 0), 1);
  }
}
