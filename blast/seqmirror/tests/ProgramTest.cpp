// The real program: started, then closed the way the session closes it.
#include <gtest/gtest.h>

#include <csignal>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

#include "TestData.h"

namespace fs = std::filesystem;

TEST(SeqmirrorProgram, StartsAndWritesItsSettingsWhenClosed) {
  testsupport::TempDir home;
  fs::create_directories(home / "data/Seqmirror");
  testsupport::WriteAll(home / "data/Seqmirror/Seqmirror.ini",
                        "[SeqmirrorForm]\nedtTempPath=" + home.str() + "tmp/\n");

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((home / "config").string()));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((home / "data").string()));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(SEQMIRROR_EXE), {});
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
  const std::string ini = testsupport::ReadAll(home / "data/Seqmirror/Seqmirror.ini");
  EXPECT_NE(ini.find("trkVerbosity=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("edtTempPath=" + home.str() + "tmp/"), std::string::npos) << ini;
  EXPECT_TRUE(fs::is_directory(home / "tmp")) << "the temp folder is made at start";
  EXPECT_FALSE(fs::exists(home / "data/Seqmirror/ResumeData.bin"));
}
