// The real program: started offscreen with a private HOME, closed the way the session closes it.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <string>

#include "MainWindowEnv.h"
#include "ProgramRun.h"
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
  QProcessEnvironment env = testsupport::SessionEnv(home.path(), home.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((home / "run").string()));
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {}, env, 3000));
  // Running and listening for a second start.
  EXPECT_TRUE(fs::exists(home / "run/Corvo_v4.SingleInstance"));

  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  const std::string ini = testsupport::ReadAll(home / "data/DNA Corvo/DNA Corvo.ini");
  EXPECT_NE(ini.find("[FrmCorvo]"), std::string::npos) << ini;
  EXPECT_NE(ini.find("UserEmail=lab@example.org"), std::string::npos) << ini;
  EXPECT_NE(ini.find("actToolbar=1"), std::string::npos) << ini;
  EXPECT_FALSE(fs::exists(home / "run/Corvo_v4.SingleInstance"));
}

TEST(SeqforgeProgram, AFirstStartInAFreshHomeFindsEverythingItLoads) {
  testsupport::TempDir home;
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  fs::create_directories(home / "config");
  testsupport::WriteAll(home / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  QProcess p;
  QProcessEnvironment env = testsupport::SessionEnv(home.path(), home.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString((home / "run").string()));
  // No settings file: the first start, which ends up waiting at the agreement.
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, SEQFORGE_EXE, {}, env, 3000));
  const fs::path demo = home / "Documents/DNA Corvo demo samples";
  EXPECT_TRUE(fs::exists(demo / "Sample1_F.scf"));
  EXPECT_TRUE(fs::exists(demo / "README.md"));
  // Nobody reads the agreement here: the program is stopped.
  p.kill();
  ASSERT_TRUE(p.waitForFinished(30000));
  const std::string err = p.readAllStandardError().toStdString();
  for (const char* missing : {"does not exist", "No such file", "not found", "Cannot open", "cannot"})
    EXPECT_EQ(err.find(missing), std::string::npos) << missing << "\n" << err;
}
