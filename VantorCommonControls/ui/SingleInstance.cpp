/*
 * Lets a new start of the program hand its first command-line argument to a running instance over
 * a per-user local socket. Each frame is a 16-byte little-endian head (message, wparam, data, byte
 * count) followed by the bytes. Each frame is answered by a little-endian int32.
 * CheckSingleInstance acts only when the OnlyOneInstance marker file exists. It then locates the
 * socket, sends the argument as zero-terminated UTF-16 and follows it with an activate message.
 * ReadMessage, WriteAnswer and CopyDataText read frames, answer them and check the text payload.
 */
#include "SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "cIO.h"
#include "VantorAssert.h"

namespace vantor::instance {

namespace {
constexpr int kConnectMs = 2000;
// The sender waits for each answer as for a synchronous window message, but not forever: a
// hung receiver leaves the new instance running.
constexpr int kAnswerMs = 15000;

// Loops because a socket may deliver a frame in pieces. It waits only when nothing is buffered,
// and fails on timeout or read error with buf partly filled.
bool ReadExactly(QLocalSocket& s, char* buf, qint64 n, int timeoutMs) {
  qint64 got = 0;
  while (got < n) {
    if (s.bytesAvailable() == 0 && !s.waitForReadyRead(timeoutMs)) return false;
    const qint64 r = s.read(buf + got, n - got);
    if (r < 0) return false;
    got += r;
  }
  return true;
}

// Sends one frame and waits for the answer; 0 when there is none.
int32_t Send(const QString& Wnd, uint32_t Msg, uint32_t WParam, const QByteArray& Bytes) {
  QLocalSocket s;
  s.connectToServer(Wnd);
  if (!s.waitForConnected(kConnectMs)) return 0;
  char head[16];
  // The data field is always sent as 0 from here. Little-endian order keeps both ends in agreement
  // whatever the host byte order.
  qToLittleEndian<uint32_t>(Msg, head);
  qToLittleEndian<uint32_t>(WParam, head + 4);
  qToLittleEndian<uint32_t>(0, head + 8);
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(Bytes.size()), head + 12);
  s.write(head, sizeof head);
  s.write(Bytes);
  // Everything is written before waiting for the answer. A timeout here returns 0, the same value
  // as a missing answer.
  while (s.bytesToWrite() > 0)
    if (!s.waitForBytesWritten(kAnswerMs)) return 0;
  char answer[4];
  if (!ReadExactly(s, answer, 4, kAnswerMs)) return 0;
  s.disconnectFromServer();
  // The receiver's int32 is returned unchanged; SendCopyData counts only a positive value as
  // accepted.
  return qFromLittleEndian<int32_t>(answer);
}
}  // namespace

// Slashes become underscores so the name stays a single path component. Example: class "a/b" with
// no XDG_RUNTIME_DIR and uid 1000 gives "<temp>/a_b-1000".
QString ServerName(const std::string& ClassName) {
  QString name = QString::fromStdString(ClassName);
  name.replace('/', '_');
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) return QDir(QString::fromLocal8Bit(runtime)).filePath(name);
  return QDir(QDir::tempPath()).filePath(name + "-" + QString::number(::getuid()));
}

QString FindInstance(const std::string& ClassName) {
  const QString path = ServerName(ClassName);
  struct stat st {};
  const QByteArray native = QFile::encodeName(path);
  // lstat does not follow symlinks, so the path itself must be a socket owned by this user before
  // any connection is tried.
  if (::lstat(native.constData(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) return {};
  QLocalSocket s;
  s.connectToServer(path);
  if (!s.waitForConnected(kConnectMs)) return {};
  // Only reachability is checked here; the probe connection is dropped and later sends reconnect
  // by path.
  s.abort();
  return path;
}

bool ReadMessage(QLocalSocket& Socket, RMessage& Message, int TimeoutMs) {
  char head[16];
  if (!ReadExactly(Socket, head, sizeof head, TimeoutMs)) return false;
  Message.Msg = qFromLittleEndian<uint32_t>(head);
  Message.WParam = qFromLittleEndian<uint32_t>(head + 4);
  Message.Data = qFromLittleEndian<uint32_t>(head + 8);
  const uint32_t n = qFromLittleEndian<uint32_t>(head + 12);
  // A count above MaxCopyDataBytes is refused before the buffer is resized.
  if (n > MaxCopyDataBytes) return false;
  Message.Bytes.resize(static_cast<qsizetype>(n));
  // An empty payload succeeds without any read or wait.
  return n == 0 || ReadExactly(Socket, Message.Bytes.data(), n, TimeoutMs);
}

bool WriteAnswer(QLocalSocket& Socket, int32_t Result) {
  char answer[4];
  qToLittleEndian<int32_t>(Result, answer);
  if (Socket.write(answer, 4) != 4) return false;
  // flush pushes the four bytes out now instead of leaving them buffered.
  Socket.flush();
  return true;
}

bool CopyDataText(const RMessage& Message, QString& Text) {
  const QByteArray& b = Message.Bytes;
  // The payload must be whole UTF-16 units ending in a zero unit. Example: 6 bytes give chars = 2,
  // and the third unit must be zero.
  if (Message.Msg != MsgCopyData || b.size() < 2 || b.size() % 2 != 0) return false;
  const qsizetype chars = b.size() / 2 - 1;
  std::u16string u(static_cast<size_t>(chars), u'\0');
  for (qsizetype i = 0; i < chars; ++i) {
    u[static_cast<size_t>(i)] = qFromLittleEndian<char16_t>(b.constData() + 2 * i);
    // A zero before the last unit fails, so the text must end exactly at the terminator.
    if (u[static_cast<size_t>(i)] == 0) return false;
  }
  if (qFromLittleEndian<char16_t>(b.constData() + 2 * chars) != 0) return false;
  Text = QString::fromStdU16String(u);
  return true;
}

}  // namespace vantor::instance

namespace {
std::string Trimmed(const std::string& s) {
  // Every byte at or below space, control bytes included, is trimmed from both ends. The
  // comparison is unsigned, so UTF-8 bytes of 0x80 and above stay.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}
}  // namespace

std::string FirstCmdLineParam() {
  if (QCoreApplication::instance()) {
    const QStringList args = QCoreApplication::arguments();
    // args[0] is the program, so index 1 is the first parameter.
    return args.size() > 1 ? Trimmed(args[1].toStdString()) : std::string();
  }
  // Without a QCoreApplication, the arguments come from /proc, separated by zero bytes. The text
  // between the first and second zero is the first parameter. If there is no second zero, find
  // gives npos and substr takes the rest.
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t first = all.find('\0');
  if (first == std::string::npos || first + 1 >= all.size()) return {};
  return Trimmed(all.substr(first + 1, all.find('\0', first + 1) - first - 1));
}

bool SendCopyData(const QString& Wnd, const std::string& Text) {
  if (Wnd.isEmpty()) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, "Instance NOT found!");
    return false;
  }
  const std::u16string u = QString::fromStdString(Text).toStdU16String();
  // One extra zero unit is allocated and left in place as the terminator that CopyDataText
  // requires.
  QByteArray bytes(static_cast<qsizetype>((u.size() + 1) * 2), '\0');
  for (size_t i = 0; i < u.size(); ++i) qToLittleEndian<char16_t>(u[i], bytes.data() + 2 * i);
  // The process id travels in WParam.
  return vantor::instance::Send(Wnd, vantor::instance::MsgCopyData, static_cast<uint32_t>(::getpid()), bytes) > 0;
}

bool SwitchToPrevInst(const QString& Wnd) {
  VASSERT_MSG(!Wnd.isEmpty(), "SwitchToPrevInst got an invalid window handle!");
  const std::string arg = FirstCmdLineParam();
  bool result = true;
  // With no argument, only the activate message is sent. If sending the argument fails, activation
  // is skipped and false is returned.
  if (!arg.empty()) result = SendCopyData(Wnd, arg);
  if (result) vantor::instance::Send(Wnd, vantor::instance::MsgActivate, 0, {});
  return result;
}

bool CheckSingleInstance(const std::string& ClassName) {
  // Without the marker file, any number of instances may run. True means this instance goes on;
  // false means the argument was handed over.
  if (!QFileInfo::exists(QString::fromStdString(AppSysFolder() + "OnlyOneInstance"))) return true;
  const QString wnd = vantor::instance::FindInstance(ClassName);
  if (wnd.isEmpty()) return true;
  return !SwitchToPrevInst(wnd);
}
