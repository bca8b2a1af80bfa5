// The real program: started, closed the way the session closes it, settings kept.
#include <gtest/gtest.h>

#include <csignal>

#include <QProcess>
#include <QProcessEnvironment>

#include "IniFile.h"
#include "TestData.h"
#include "cIO.h"

namespace fs = std::filesystem;

TEST(ToolhubProgram, StartsAndWritesItsSettingsWhenTheSessionEnds) {
  testsupport::TempDir home;
  fs::create_directories(home / "home");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), QString::fromStdString((home / "home").string()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "data").string()));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(TOOLHUB_EXE), {});
  ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
  // The session-end handler is in place before anything else happens in main().
  ASSERT_TRUE(testsupport::WaitUntilCatching(p.processId(), SIGTERM, 30000));
  EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.state(), QProcess::Running);

  p.terminate();
  ASSERT_TRUE(p.waitForFinished(30000));
  const std::string err = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(p.exitCode(), 0) << err;
  const std::string iniPath = (home / "data/Slydra Nuvora/Slydra Nuvora.ini").string();
  ASSERT_TRUE(fs::exists(iniPath)) << err;
  TIniFile ini(iniPath);
  EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 800);
  EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 0), 480);
  // Whatever BLAST+ this computer has, the database folder follows the main folder.
  const std::string main = ini.ReadString("Common", "BlastFolder", "?");
  EXPECT_NE(main, "?");
  EXPECT_EQ(ini.ReadString("Common", "BlastDBFolder", "?"), TrailDelimiter(main) + "DB/");
}
