// The real program: started on a folder, closed the way the session closes it.
#include <gtest/gtest.h>

#include <csignal>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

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
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "data").string()));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(TRACEVIEW_EXE), {QString::fromStdString(folder.string())});
  ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
  // The session-end handler is in place before anything else happens in main().
  ASSERT_TRUE(testsupport::WaitUntilCatching(p.processId(), SIGTERM, 30000));
  // Running: still there after a while.
  EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
  ASSERT_EQ(p.state(), QProcess::Running);

  p.terminate();
  ASSERT_TRUE(p.waitForFinished(30000));
  const std::string err = p.readAllStandardError().toStdString();
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(p.exitCode(), 0) << err;
  const std::string ini = testsupport::ReadAll(home / "data/Traceview/Traceview.ini");
  EXPECT_NE(ini.find("Last Folder=" + folder.string() + "/"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[WindowState]"), std::string::npos) << ini;
}
