#pragma once
// Runs one of the suite's programs the way a desktop session does: offscreen, with HOME and the
// XDG folders in a scratch folder, and ends it with the session's SIGTERM.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>
#include <filesystem>
#include <string>

#include "TestData.h"

namespace testsupport {

// The environment of a session whose HOME is Home and whose XDG config and data folders are
// Root/config and Root/data.
inline QProcessEnvironment SessionEnv(const std::filesystem::path& Home, const std::filesystem::path& Root) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), QString::fromStdString(Home.string()));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString((Root / "config").string()));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString((Root / "data").string()));
  return env;
}

// Starts Exe and checks that it is still running RunMs after its session-end handler is in
// place (so the signal sent later never races the program's start). Use with
// ASSERT_NO_FATAL_FAILURE.
inline void StartProgram(QProcess& P, const char* Exe, const QStringList& Args, const QProcessEnvironment& Env,
                         int RunMs = 2000) {
  P.setProcessEnvironment(Env);
  P.start(QString::fromLocal8Bit(Exe), Args);
  ASSERT_TRUE(P.waitForStarted(10000)) << P.errorString().toStdString();
  ASSERT_TRUE(WaitUntilCatching(P.processId(), SIGTERM, 30000));
  EXPECT_FALSE(P.waitForFinished(RunMs)) << P.readAllStandardError().toStdString();
  ASSERT_EQ(P.state(), QProcess::Running);
}

// Ends the session and checks the program closed cleanly; Err gets what it printed.
inline void EndSession(QProcess& P, std::string& Err) {
  P.terminate();
  ASSERT_TRUE(P.waitForFinished(30000));
  Err = P.readAllStandardError().toStdString();
  EXPECT_EQ(P.exitStatus(), QProcess::NormalExit) << Err;
  EXPECT_EQ(P.exitCode(), 0) << Err;
}

}  // namespace testsupport
