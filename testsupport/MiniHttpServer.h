#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for download tests: fixed answers per path, an optional
// delay before the answer, an optional cut body. One connection at a time, closed after each
// answer. Stops (and joins its thread) on destruction.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct RHttpAnswer {
  int Status = 200;
  std::string Body;
  std::vector<std::pair<std::string, std::string>> Headers;
  int DelayMs = 0;           // wait before answering
  bool CutBody = false;      // announce more bytes than are sent, then close
};

class MiniHttpServer {
public:
  MiniHttpServer() {
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (FListen < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FListen, 16) != 0)
      throw std::runtime_error("bind/listen");
    socklen_t len = sizeof a;
    ::getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len);
    FPort = ntohs(a.sin_port);
    FThread = std::thread([this] { Loop(); });
  }
  ~MiniHttpServer() {
    FStop = true;
    FThread.join();
    ::close(FListen);
  }
  MiniHttpServer(const MiniHttpServer&) = delete;
  MiniHttpServer& operator=(const MiniHttpServer&) = delete;

  int Port() const { return FPort; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(FPort) + path;
  }
  void Set(const std::string& path, RHttpAnswer answer) {
    std::lock_guard<std::mutex> lock(FMutex);
    FAnswers[path] = std::move(answer);
  }
  // The raw request head (request line and headers) of the last request.
  std::string LastRequest() const {
    std::lock_guard<std::mutex> lock(FMutex);
    return FLastRequest;
  }
  int Requests() const { return FRequests; }

  // A port on 127.0.0.1 that nothing listens on (bound, then released).
  static int ClosedPort() {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
  }

private:
  void Loop() {
    while (!FStop) {
      pollfd p{FListen, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int c = ::accept(FListen, nullptr, nullptr);
      if (c < 0) continue;
      Serve(c);
      ::close(c);
    }
  }

  void Serve(int c) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      head.append(buf, static_cast<size_t>(n));
    }
    ++FRequests;
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    const std::string path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    RHttpAnswer ans;
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FLastRequest = head.substr(0, head.find("\r\n\r\n"));
      auto it = FAnswers.find(path);
      if (it != FAnswers.end()) {
        ans = it->second;
      } else {
        ans.Status = 404;
        ans.Body = "<html><body>404 Not Found</body></html>";
      }
    }
    // Wait, but give up as soon as the client hangs up (a client that timed out).
    for (int waited = 0; waited < ans.DelayMs && !FStop; waited += 10) {
      pollfd p{c, POLLRDHUP, 0};
      if (::poll(&p, 1, 10) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return;
    }
    std::string out = "HTTP/1.1 " + std::to_string(ans.Status) + " X\r\n";
    for (const auto& [k, v] : ans.Headers) out += k + ": " + v + "\r\n";
    const size_t announced = ans.CutBody ? ans.Body.size() + 1000 : ans.Body.size();
    out += "Content-Length: " + std::to_string(announced) + "\r\nConnection: close\r\n\r\n" + ans.Body;
    size_t sent = 0;
    while (sent < out.size()) {
      ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<size_t>(n);
    }
  }

  int FListen = -1;
  int FPort = 0;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<int> FRequests{0};
  mutable std::mutex FMutex;
  std::map<std::string, RHttpAnswer> FAnswers;
  std::string FLastRequest;
};

}  // namespace testsupport
