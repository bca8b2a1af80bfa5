// Two real processes: this test program plays the running instance (a minimal receiver) and
// starts a copy of itself, placed beside a system folder, as the second instance.
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>

#include "../../core/tests/IOTestEnv.h"
#include "TestData.h"
#include "VantorAssert.h"

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

namespace fs = std::filesystem;

namespace {

// Both this process's server and CheckSingleInstance in the child derive their socket name from
// this class string, so the two ends meet.
const char* kClass = "Corvo_v4.SingleInstance";

// The second instance: runs the gate and writes its verdict.
TEST(SingleInstanceChild, DISABLED_Run) {
  // Runs only in the child process started by RunSecond. SI_CHILD_OUT names the file that receives
  // the verdict.
  const char* out = std::getenv("SI_CHILD_OUT");
  ASSERT_NE(out, nullptr);
  // Writes "go on" when CheckSingleInstance returns true, meaning this copy keeps running, and
  // "end" otherwise.
  WriteAll(out, CheckSingleInstance(kClass) ? "go on" : "end");
}

// One message as the server received it. Bytes is the length of the raw payload, before any
// decoding.
struct Received {
  uint32_t Msg;
  uint32_t Bytes;
  QString Text;
};

class SingleInstance : public ::testing::Test {
protected:
  void SetUp() override {
    // The copy of the executable goes into bin/, next to bin/system, which is where Marker()
    // writes the OnlyOneInstance file.
    fs::create_directories(dir / "bin" / "system");
    exe = dir / "bin" / "seqforge";
    fs::copy_file(QCoreApplication::applicationFilePath().toStdString(), exe);
  }
  void Marker() { WriteAll(dir / "bin" / "system" / "OnlyOneInstance", ""); }
  void Listen(int32_t answer) {
    server = std::make_unique<QLocalServer>();
    // Restricts the local socket to the current user.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(server->listen(vantor::instance::ServerName(kClass)));
    // For each pending connection, the handler reads one message, records it, and answers before
    // disconnecting. The answer is the given value only for a copy-data message whose text
    // decodes; every other message gets 0.
    QObject::connect(server.get(), &QLocalServer::newConnection, [this, answer] {
      while (QLocalSocket* s = server->nextPendingConnection()) {
        vantor::instance::RMessage m;
        if (vantor::instance::ReadMessage(*s, m, 5000)) {
          QString text;
          const bool ok = vantor::instance::CopyDataText(m, text);
          received.push_back({m.Msg, static_cast<uint32_t>(m.Bytes.size()), text});
          // With Listen(0), even a valid copy-data message is answered with 0, which the child
          // treats as a refused hand-over.
          vantor::instance::WriteAnswer(*s, m.Msg == vantor::instance::MsgCopyData ? (ok ? answer : 0) : 0);
          s->waitForBytesWritten(1000);
        }
        s->disconnectFromServer();
        // deleteLater is used because the socket is still being handled inside the server's
        // signal.
        s->deleteLater();
      }
    });
  }
  // Starts the second instance with the given arguments and waits for its verdict.
  std::string RunSecond(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The filter selects only the child test. The next variable is needed because that test is
    // disabled by name.
    env.insert("GTEST_FILTER", "SingleInstanceChild.DISABLED_Run");
    env.insert("GTEST_ALSO_RUN_DISABLED_TESTS", "1");
    env.insert("SI_CHILD_OUT", QString::fromStdString((dir / "verdict").string()));
    // The offscreen platform lets the child start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(exe.string()), args);
    QElapsedTimer t;
    t.start();
    // The loop keeps this process's event loop running because the server here must answer the
    // child while it waits. Without that, the hand-over would stall until the 60 s limit.
    while (p.state() != QProcess::NotRunning && t.elapsed() < 60000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      p.waitForFinished(10);
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    // The verdict file is written by the child, inside this test's temporary folder.
    return ReadAll(dir / "verdict");
  }
  TempDir dir;
  // The child's environment is copied from this process, so both ends see the same XDG_RUNTIME_DIR
  // inside the temporary folder.
  iotest::ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.str()};
  fs::path exe;
  std::unique_ptr<QLocalServer> server;
  std::vector<Received> received;
};

TEST_F(SingleInstance, WithoutTheMarkerInstancesRunSideBySide) {
  Listen(vantor::instance::AnswerAccepted);
  EXPECT_EQ(RunSecond({"file.ab1"}), "go on");
  // Without the marker, the child never contacts the server.
  EXPECT_TRUE(received.empty());
}

TEST_F(SingleInstance, WithTheMarkerAndNoRunningInstanceTheProgramStarts) {
  Marker();
  EXPECT_EQ(RunSecond({"file.ab1"}), "go on");
}

TEST_F(SingleInstance, ArgumentIsHandedOverTrimmedThenTheRunningOneComesToFront) {
  Marker();
  Listen(vantor::instance::AnswerAccepted);
  EXPECT_EQ(RunSecond({"  ab1 file  "}), "end");
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].Msg, vantor::instance::MsgCopyData);
  EXPECT_EQ(received[0].Text, "ab1 file");
  // "ab1 file" is 8 characters, which is 16 bytes as UTF-16, plus a 2-byte terminating NUL, making
  // 18.
  EXPECT_EQ(received[0].Bytes, 18u);
  EXPECT_EQ(received[1].Msg, vantor::instance::MsgActivate);
}

TEST_F(SingleInstance, RefusedHandOverLeavesTheNewInstanceRunning) {
  Marker();
  Listen(0);
  EXPECT_EQ(RunSecond({"x.scf"}), "go on");
  // A refused hand-over is not followed by a bring-to-front request, and the child keeps running.
  ASSERT_EQ(received.size(), 1u);  // no bring-to-front request
  EXPECT_EQ(received[0].Msg, vantor::instance::MsgCopyData);
}

TEST_F(SingleInstance, WithoutArgumentOnlyTheBringToFrontRequest) {
  Marker();
  Listen(vantor::instance::AnswerAccepted);
  EXPECT_EQ(RunSecond({}), "end");
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Msg, vantor::instance::MsgActivate);
}

TEST(SingleInstanceSender, ProtocolChecksAndMissingWindow) {
  {
    iotest::MessageCatcher boxes;
    // An empty window or class name shows the warning "Instance NOT found!" and returns false.
    EXPECT_FALSE(SendCopyData(QString(), "x"));
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].first, vantor::TMsgKind::mkWarning);
    EXPECT_EQ(boxes.Last(), "Instance NOT found!");
  }
  // SwitchToPrevInst treats an empty name as a broken precondition and throws.
  EXPECT_THROW(SwitchToPrevInst(QString()), vantor::EAssertionFailed);

  vantor::instance::RMessage m;
  m.Msg = vantor::instance::MsgCopyData;
  QString text;
  // The payload is UTF-16 little-endian: a, b, then a 2-byte NUL terminator, which decodes to
  // "ab".
  m.Bytes = QByteArray("a\0b\0\0\0", 6);
  EXPECT_TRUE(vantor::instance::CopyDataText(m, text));
  EXPECT_EQ(text, "ab");
  m.Bytes = QByteArray("a\0b\0", 4);  // no terminating NUL
  EXPECT_FALSE(vantor::instance::CopyDataText(m, text));
  // Decodes as a, NUL, b, NUL, so a NUL appears before the final one and the payload is rejected.
  m.Bytes = QByteArray("a\0\0\0b\0\0\0", 8);  // a NUL inside
  EXPECT_FALSE(vantor::instance::CopyDataText(m, text));
  // Three bytes cannot be a whole number of UTF-16 units.
  m.Bytes = QByteArray("a\0\0", 3);  // odd length
  EXPECT_FALSE(vantor::instance::CopyDataText(m, text));
}

}  // namespace
