#pragma once
// Runs one of the suite's programs the way a desktop session does: offscreen, with HOME and the
// XDG folders in a scratch folder, and ends it with the session's SIGTERM.
#include <gtest/gtest.h>

#include <QElapsedTimer>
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

// The environment plus the driver (testsupport/ProgramDriver.cpp) that lets Drive act in the
// program as its user would.
inline QProcessEnvironment DrivenEnv(QProcessEnvironment Env) {
  Env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SUITE_PROGRAM_DRIVER));
  // In the sanitizer build the preloaded driver comes before the sanitizer's runtime, which it
  // brings along itself; without this the runtime refuses to start.
  const QString asan = Env.value(QStringLiteral("ASAN_OPTIONS"));
  Env.insert(QStringLiteral("ASAN_OPTIONS"),
             (asan.isEmpty() ? QString() : asan + QLatin1Char(':')) + QStringLiteral("verify_asan_link_order=0"));
  return Env;
}

// Sends one command to the driver of a program started with DrivenEnv and returns its answer
// ("ok ..." or "fail ..."; "" when the program ended or did not answer within TimeoutMs).
inline std::string Drive(QProcess& P, const std::string& Command, int TimeoutMs = 40000) {
  P.write((Command + "\n").c_str());
  P.waitForBytesWritten(5000);
  const QByteArray prefix = "drive: ";
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < TimeoutMs) {
    while (P.canReadLine()) {
      const QByteArray line = P.readLine().trimmed();
      if (line.startsWith(prefix)) return line.mid(prefix.size()).toStdString();
    }
    if (P.state() != QProcess::Running) return {};
    P.waitForReadyRead(200);
  }
  return {};
}

// Drive that must succeed.
#define DRIVE(p, command)                                                       \
  do {                                                                          \
    const std::string answer_ = ::testsupport::Drive(p, command);               \
    ASSERT_EQ(answer_.rfind("ok", 0), 0u) << (command) << " -> " << answer_;    \
  } while (0)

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

// Waits until the program ended by itself and checks it ended cleanly; Err gets what it printed.
inline void WaitEnded(QProcess& P, std::string& Err) {
  ASSERT_TRUE(P.waitForFinished(30000)) << "still running";
  Err = P.readAllStandardError().toStdString();
  EXPECT_EQ(P.exitStatus(), QProcess::NormalExit) << Err;
  EXPECT_EQ(P.exitCode(), 0) << Err;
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
