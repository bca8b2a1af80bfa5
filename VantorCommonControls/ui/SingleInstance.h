#pragma once
// Single-instance gate, sender side. A program that wants to run once calls
// CheckSingleInstance from its main block before it creates any window; when the marker file
// "OnlyOneInstance" is in its system folder and another instance listens under the same class
// name, the new process hands its first argument over and is told to end.
//
// The running instance listens on a per-user local socket named after the class name in
// $XDG_RUNTIME_DIR (owner-only). Each message is one frame, all numbers 32-bit little-endian:
//   request: Msg, WParam, Data, ByteCount, then ByteCount bytes
//   answer:  the receiver's result (signed)
// Hand-over: Msg = MsgCopyData, WParam = sender's process id, Data = 0, the argument as UTF-16
// with one terminating NUL (ByteCount = (characters + 1) x 2); the receiver answers 2006 when
// it took the argument. Then Msg = MsgActivate with no bytes: come to the front.
#include <QString>
#include <cstdint>
#include <string>

class QLocalSocket;

namespace vantor::instance {

constexpr uint32_t MsgCopyData = 0x004A;
constexpr uint32_t MsgActivate = 0x0400 + 65;
constexpr int32_t AnswerAccepted = 2006;
constexpr uint32_t MaxCopyDataBytes = 2 * (4096 + 1);  // a path of Linux's longest, plus the NUL

// Where the instance of ClassName listens.
QString ServerName(const std::string& ClassName);
// The running instance's channel, or empty when none answers (a socket of another user
// counts as none).
QString FindInstance(const std::string& ClassName);

struct RMessage {
  uint32_t Msg = 0;
  uint32_t WParam = 0;
  uint32_t Data = 0;
  QByteArray Bytes;
};
// Receiver side: one request frame (False on a cut or oversized frame), and the answer.
bool ReadMessage(QLocalSocket& Socket, RMessage& Message, int TimeoutMs);
bool WriteAnswer(QLocalSocket& Socket, int32_t Result);
// The handed-over text: even byte count, at least the NUL, ending with it and holding no other.
bool CopyDataText(const RMessage& Message, QString& Text);

}  // namespace vantor::instance

// True when this process should go on starting, False when it should end at once.
bool CheckSingleInstance(const std::string& ClassName);
// Hands over to the running instance Wnd; True when it took over (argument accepted, or no
// argument) and the bring-to-front request was sent. An empty Wnd is a programming error.
bool SwitchToPrevInst(const QString& Wnd);
// The first command-line argument without leading and trailing blanks; empty when none.
std::string FirstCmdLineParam();
// True when the receiver answered above 0; an empty Wnd shows "Instance NOT found!".
bool SendCopyData(const QString& Wnd, const std::string& Text);
