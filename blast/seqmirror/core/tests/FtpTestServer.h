#pragma once
// A real FTP server (python3-pyftpdlib) on 127.0.0.1 for the downloader's tests, serving a
// folder anonymously. It can drop the connection in the middle of a download (the next RETR of
// a named file sends only the first bytes, then hangs up without a reply) and logs every RETR
// with its restart offset. It can also play a server without REST (no "REST STREAM" in FEAT,
// REST refused) for the connections made after RefuseRest, or one that announces REST but
// refuses it (BreakRest), or one that tells no sizes (OmitSizes: MLSD without "size=", SIZE
// refused). Started with an argument vector; stopped on destruction.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TestData.h"

extern char** environ;

namespace seqmirror::testing {

inline const char* kFtpServerScript = R"PY(
import os, sys
try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, DTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError:
    sys.exit(3)
import logging
logging.basicConfig(level=logging.WARNING)

root, portfile, cutfile, cmdlog, scratch, norest, badrest, nosize = sys.argv[1:9]

def take_cut(name):
    if not os.path.exists(cutfile):
        return None
    lines = open(cutfile).read().split("\n")
    keep, found = [], None
    for line in lines:
        parts = line.rsplit(" ", 1)
        if len(parts) == 2 and parts[0] == name and found is None:
            found = int(parts[1])
        elif line:
            keep.append(line)
    open(cutfile, "w").write("\n".join(keep) + ("\n" if keep else ""))
    return found

class CutDTP(DTPHandler):
    def handle_close(self):
        ch = self.cmd_channel
        if getattr(ch, "drop_after_data", False):
            ch.drop_after_data = False
            self.close()
            ch.close()
            return
        DTPHandler.handle_close(self)

class Handler(FTPHandler):
    dtp_handler = CutDTP
    drop_after_data = False
    def on_connect(self):
        if os.path.exists(norest):
            self.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "REST"}
        if os.path.exists(nosize):
            self._current_facts = [f for f in self._current_facts if f != "size"]
    def ftp_SIZE(self, path):
        if os.path.exists(nosize):
            self.respond("502 SIZE not implemented.")
            return
        return FTPHandler.ftp_SIZE(self, path)
    def ftp_REST(self, line):
        if os.path.exists(badrest):
            self.respond("504 Restarting is not possible now.")
            return
        return FTPHandler.ftp_REST(self, line)
    def ftp_RETR(self, file):
        name = os.path.basename(file)
        with open(cmdlog, "a") as f:
            f.write("RETR %s %d\n" % (name, self._restart_position))
        cut = take_cut(name)
        if cut is not None:
            data = open(file, "rb").read()
            part = os.path.join(scratch, name)
            with open(part, "wb") as f:
                f.write(data[:cut])
            self.drop_after_data = True
            file = part
        return FTPHandler.ftp_RETR(self, file)

auth = DummyAuthorizer()
auth.add_anonymous(root)
Handler.authorizer = auth
Handler.passive_ports = None
server = FTPServer(("127.0.0.1", 0), Handler)
port = server.socket.getsockname()[1]
with open(portfile + ".tmp", "w") as f:
    f.write(str(port))
os.rename(portfile + ".tmp", portfile)
server.serve_forever()
)PY";

class TFtpTestServer {
public:
  // Serves Root ("/" of the server). Ok() tells whether it runs; Why() says why not.
  explicit TFtpTestServer(const std::filesystem::path& Root) {
    const std::filesystem::path script = FWork / "server.py";
    testsupport::WriteAll(script, kFtpServerScript);
    std::filesystem::create_directories(FWork / "scratch");
    const char* python = "/usr/bin/python3";
    if (::access(python, X_OK) != 0) {
      FWhy = "no /usr/bin/python3";
      return;
    }
    std::vector<std::string> args = {python,
                                      script.string(),
                                      Root.string(),
                                      (FWork / "port").string(),
                                      (FWork / "cut.txt").string(),
                                      (FWork / "commands.log").string(),
                                      (FWork / "scratch").string(),
                                      (FWork / "norest").string(),
                                      (FWork / "badrest").string(),
                                      (FWork / "nosize").string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = (FWork / "server.out").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    const int rc = posix_spawn(&FPid, python, &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) {
      FPid = -1;
      FWhy = "python could not be started";
      return;
    }
    for (int i = 0; i < 1000; ++i) {
      const std::string port = testsupport::ReadAll(FWork / "port");
      if (!port.empty()) {
        FPort = std::atoi(port.c_str());
        return;
      }
      int status = 0;
      if (::waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        FWhy = WIFEXITED(status) && WEXITSTATUS(status) == 3
                   ? "python3-pyftpdlib is not installed"
                   : "the FTP server did not start: " + testsupport::ReadAll(FWork / "server.out");
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FWhy = "the FTP server did not report its port";
  }
  ~TFtpTestServer() { Stop(); }
  TFtpTestServer(const TFtpTestServer&) = delete;
  TFtpTestServer& operator=(const TFtpTestServer&) = delete;

  bool Ok() const { return FPort > 0; }
  const std::string& Why() const { return FWhy; }
  int Port() const { return FPort; }

  // The next RETR of Name sends only its first Bytes, then the server hangs up.
  void CutNextRetr(const std::string& Name, int64_t Bytes) {
    std::ofstream(FWork / "cut.txt", std::ios::app) << Name << " " << Bytes << "\n";
  }
  // Connections made from now on are served without REST.
  void RefuseRest() { std::ofstream(FWork / "norest") << "1\n"; }
  // From now on REST stays announced but every REST is answered 504.
  void BreakRest() { std::ofstream(FWork / "badrest") << "1\n"; }
  // From now on SIZE is refused, and connections made from now on get listings without sizes.
  void OmitSizes() { std::ofstream(FWork / "nosize") << "1\n"; }
  // "RETR <name> <restart offset>" lines, one per download asked for.
  std::string CommandLog() const { return testsupport::ReadAll(FWork / "commands.log"); }

  void Stop() {
    if (FPid > 0) {
      ::kill(FPid, SIGTERM);
      int status = 0;
      ::waitpid(FPid, &status, 0);
      FPid = -1;
    }
  }

private:
  testsupport::TempDir FWork;
  pid_t FPid = -1;
  int FPort = 0;
  std::string FWhy;
};

}  // namespace seqmirror::testing

// Skips the test when the local FTP server cannot run here.
#define REQUIRE_FTP_SERVER(server)                                       \
  if (!(server).Ok()) GTEST_SKIP() << "local FTP server: " << (server).Why()
