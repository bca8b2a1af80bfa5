// The real program: started, then closed the way the session closes it.
#include <gtest/gtest.h>

#include <csignal>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

#include "IniFile.h"
#include "TestData.h"

namespace fs = std::filesystem;

TEST(CostwiseProgram, RunsAndKeepsItsSettingsWhenTheSessionEnds) {
  testsupport::TempDir home;
  fs::create_directories(home / "data/Costwise");
  // An existing settings file: no first-run questions waiting for a click.
  testsupport::WriteAll(home / "data/Costwise/Costwise.ini", "[UserType]\nradTypeBus=1\nradTypeAca=0\n");

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "data").string()));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(home.path().string()));
  p.start(QStringLiteral(COSTWISE_EXE), {});
  ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
  // The session-end handler is in place before anything else happens in main().
  ASSERT_TRUE(testsupport::WaitUntilCatching(p.processId(), SIGTERM, 30000));
  EXPECT_FALSE(p.waitForFinished(1500)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.state(), QProcess::Running);

  p.terminate();
  ASSERT_TRUE(p.waitForFinished(30000));
  const std::string err = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(p.exitCode(), 0) << err;
  TIniFile ini((home / "data/Costwise/Costwise.ini").string());
  EXPECT_TRUE(ini.ReadBool("UserType", "radTypeBus", false));
  EXPECT_TRUE(ini.ValueExists("Window", "ClientWidth"));
  EXPECT_EQ(ini.ReadInteger("Licenses", "spnNoOfLic", 0), 1);
}
