// The real program: started offscreen with a private HOME, closed the way the session closes it.
#include <gtest/gtest.h>

#include <csignal>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

#include "MainWindowEnv.h"
#include "TestData.h"

namespace fs = std::filesystem;

TEST(SeqforgeProgram, StartsAndClosesCleanlyOnSessionEnd) {
  testsupport::TempDir home;
  fs::create_directories(home / "data/DNA Corvo");
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  // A settings file (no first run: no agreement waiting for a click) and today's news check done.
  testsupport::WriteAll(home / "data/DNA Corvo/DNA Corvo.ini",
                        "[MainWindow]\nUserEmail=lab@example.org\n[Updater]\nLastNewsCheck=" + sftest::TodayIso() +
                            "\n");

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "data").string()));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((home / "run").string()));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(SEQFORGE_EXE), {});
  ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
  // The session-end handler is in place before anything else happens in main().
  ASSERT_TRUE(testsupport::WaitUntilCatching(p.processId(), SIGTERM, 30000));
  EXPECT_FALSE(p.waitForFinished(3000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.state(), QProcess::Running);
  // Running and listening for a second start.
  EXPECT_TRUE(fs::exists(home / "run/Corvo_v4.SingleInstance"));

  p.terminate();
  ASSERT_TRUE(p.waitForFinished(30000));
  const std::string err = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(p.exitCode(), 0) << err;
  const std::string ini = testsupport::ReadAll(home / "data/DNA Corvo/DNA Corvo.ini");
  EXPECT_NE(ini.find("[FrmCorvo]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("UserEmail=lab@example.org"), std::string::npos) << ini;
  EXPECT_NE(ini.find("actToolbar=1"), std::string::npos) << ini;
  EXPECT_FALSE(fs::exists(home / "run/Corvo_v4.SingleInstance"));
}
