/*
 * Tests TWinInetObj and the vantor download helpers against a MiniHttpServer on 127.0.0.1. The
 * tests cover URL checks in SetURL, fetching on a worker thread with custom headers and a
 * completion callback, status and body reporting, text decoding, which redirects are followed,
 * timeouts and cut bodies, the message pump used while waiting, and the TestInternet and
 * GetLocalIP checks. DownloadToBytes returns raw bytes and, optionally, the HTTP status;
 * DownloadToString returns text decoded to UTF-8.
 */
#include "cInetDwnld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "IOTestEnv.h"
#include "MiniHttpServer.h"
#include "cInternet.h"

using testsupport::MiniHttpServer;
using testsupport::RHttpAnswer;

namespace {

// A proxy set in the environment must not catch the local test server.
const bool kNoProxy = [] {
  // This runs during static initialisation, before any test. Overwrite 1 replaces any existing
  // value, and both spellings are set because clients read either.
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  return true;
}();

RHttpAnswer Answer(int status, std::string body) {
  RHttpAnswer a;
  a.Status = status;
  a.Body = std::move(body);
  return a;
}

// From these cases: a URL is accepted when it is longer than four characters and contains "http"
// in any letter case anywhere. A rejected URL throws EInvalidURL and leaves URL() empty.
TEST(WinInetObj, UrlSetterRule) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"ftp://ftp.example.org/file.txt", false},  // no "http" anywhere
      {"http", false},                           // 4 characters or fewer
      {"", false},
      {"HTTPS://Example.org/", true},
      {"www.example.org/http/news.txt", true},  // no scheme, letters only inside the path
      {"http:/", true},
  };
  for (const auto& c : cases) {
    TWinInetObj obj;
    if (c.ok) {
      EXPECT_NO_THROW(obj.SetURL(c.url)) << c.url;
      EXPECT_EQ(obj.URL(), c.url);
    } else {
      try {
        obj.SetURL(c.url);
        ADD_FAILURE() << "accepted " << c.url;
      } catch (const vantor::EInvalidURL& e) {
        EXPECT_STREQ(e.what(), "Invalid URL address. The URL does not start with 'http'.");
      }
      EXPECT_EQ(obj.URL(), "");
    }
  }
  std::string bytes = "untouched";
  // DownloadToBytes applies the same check and throws before touching the output string.
  EXPECT_THROW(vantor::DownloadToBytes("ftp://x.org/a", bytes, true), vantor::EInvalidURL);
  EXPECT_EQ(bytes, "untouched");
}

TEST(WinInetObj, FetchesBodyWithAgentHeadersAndWorkerEvent) {
  MiniHttpServer srv;
  // The body holds a NUL and its length of 18 is given explicitly, so the check proves the
  // download is binary-safe.
  srv.Set("/news.txt", Answer(200, std::string("7\r\n// c\r\nbody\0tail", 18)));
  TWinInetObj obj;
  obj.UserAgent = "TestAgent/1";
  // Two header lines are separated by CRLF with no trailing CRLF, and each must reach the request.
  obj.Header = "X-One: 1\r\nX-Two: 2";
  obj.SetURL(srv.Url("/news.txt"));
  std::thread::id eventThread;
  int events = 0;
  // The callback receives the object itself and must run exactly once, on a thread other than the
  // test's.
  obj.SetOnDownload([&](TWinInetObj* sender) {
    EXPECT_EQ(sender, &obj);
    eventThread = std::this_thread::get_id();
    ++events;
  });
  // Start runs the download on another thread; WaitFor blocks until it ends, so the flags and data
  // read below are final.
  obj.Start();
  obj.WaitFor();
  ASSERT_TRUE(obj.DownloadEnded);
  EXPECT_TRUE(obj.DownloadComplete);
  EXPECT_EQ(obj.HttpStatus, 200);
  EXPECT_EQ(obj.Data(), std::string("7\r\n// c\r\nbody\0tail", 18));
  EXPECT_EQ(events, 1);
  EXPECT_NE(eventThread, std::this_thread::get_id());
  const std::string req = srv.LastRequest();
  EXPECT_NE(req.find("User-Agent: TestAgent/1"), std::string::npos) << req;
  EXPECT_NE(req.find("X-One: 1\r\n"), std::string::npos) << req;
  EXPECT_NE(req.find("X-Two: 2"), std::string::npos) << req;
  // The object adds a no-cache request header that the test never asked for.
  EXPECT_NE(req.find("Cache-Control: no-cache"), std::string::npos) << req;
}

// Error pages count as complete downloads; the status tells them apart.
TEST(WinInetObj, StatusBodiesAndEmptyBody) {
  MiniHttpServer srv;
  srv.Set("/gone", Answer(404, "<html>Not here</html>"));
  srv.Set("/empty", Answer(200, ""));
  srv.Set("/err", Answer(500, "oops"));
  struct Case {
    const char* path;
    long status;
    const char* body;
  } cases[] = {{"/gone", 404, "<html>Not here</html>"}, {"/empty", 200, ""}, {"/err", 500, "oops"}};
  for (const auto& c : cases) {
    // The "stale" and -1 start values prove that both outputs are overwritten, even by an empty
    // body.
    std::string bytes = "stale";
    long status = -1;
    EXPECT_TRUE(vantor::DownloadToBytes(srv.Url(c.path), bytes, true, &status)) << c.path;
    EXPECT_EQ(status, c.status) << c.path;
    EXPECT_EQ(bytes, c.body) << c.path;
  }
}

// DownloadToString keeps valid UTF-8 and decodes other bodies as Windows-1252. DownloadToBytes
// returns the same body unconverted.
TEST(WinInetObj, TextDecodingKeepsUtf8AndReadsWindows1252) {
  MiniHttpServer srv;
  srv.Set("/utf8", Answer(200, "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC"));
  srv.Set("/ansi", Answer(200, "caf\xE9 \x80 \x9F"));
  std::string text;
  ASSERT_TRUE(vantor::DownloadToString(srv.Url("/utf8"), text, true));
  EXPECT_EQ(text, "Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC");
  ASSERT_TRUE(vantor::DownloadToString(srv.Url("/ansi"), text, true));
  EXPECT_EQ(text, "caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8");
  std::string bytes;
  ASSERT_TRUE(vantor::DownloadToBytes(srv.Url("/ansi"), bytes, true));
  EXPECT_EQ(bytes, "caf\xE9 \x80 \x9F");
}

// A relative Location on the same server is followed and the final status is reported. Redirects
// to file: or ftp: make the download fail and empty the output.
TEST(WinInetObj, RedirectsStayOnTheWeb) {
  MiniHttpServer srv;
  srv.Set("/target", Answer(200, "arrived"));
  RHttpAnswer toHttp = Answer(302, "");
  toHttp.Headers = {{"Location", "/target"}};
  srv.Set("/moved", toHttp);
  RHttpAnswer toFile = Answer(302, "");
  toFile.Headers = {{"Location", "file:///etc/passwd"}};
  srv.Set("/tofile", toFile);
  RHttpAnswer toFtp = Answer(301, "");
  toFtp.Headers = {{"Location", "ftp://127.0.0.1:" + std::to_string(srv.Port()) + "/x"}};
  srv.Set("/toftp", toFtp);

  std::string bytes;
  long status = 0;
  EXPECT_TRUE(vantor::DownloadToBytes(srv.Url("/moved"), bytes, true, &status));
  EXPECT_EQ(bytes, "arrived");
  EXPECT_EQ(status, 200);
  for (const char* path : {"/tofile", "/toftp"}) {
    EXPECT_FALSE(vantor::DownloadToBytes(srv.Url(path), bytes, true)) << path;
    EXPECT_EQ(bytes, "") << path;
  }
}

TEST(WinInetObj, NoServerTimeOutAndCutBodyFail) {
  std::string bytes;
  long status = -1;
  const std::string closed = "http://127.0.0.1:" + std::to_string(MiniHttpServer::ClosedPort()) + "/";
  // A refused connection returns false and sets the status to 0.
  EXPECT_FALSE(vantor::DownloadToBytes(closed, bytes, true, &status));
  EXPECT_EQ(status, 0);

  MiniHttpServer srv;
  RHttpAnswer slow = Answer(200, "late");
  slow.DelayMs = 3000;
  srv.Set("/slow", slow);
  RHttpAnswer cut = Answer(200, "first part only");
  cut.CutBody = true;
  srv.Set("/cut", cut);

  TWinInetObj obj;
  // A 300 ms transfer timeout against a 3000 ms server delay ends the download without completing
  // it.
  obj.TransferTimeoutMs = 300;
  obj.SetURL(srv.Url("/slow"));
  obj.Start();
  obj.WaitFor();
  EXPECT_TRUE(obj.DownloadEnded);
  EXPECT_FALSE(obj.DownloadComplete);

  // A body cut short by the server counts as a failure, and the output is emptied.
  EXPECT_FALSE(vantor::DownloadToBytes(srv.Url("/cut"), bytes, true));
  EXPECT_EQ(bytes, "");
}

TEST(WinInetObj, WaitingWithMessagesRunsThePump) {
  MiniHttpServer srv;
  RHttpAnswer slow = Answer(200, "done");
  slow.DelayMs = 400;
  srv.Set("/slow", slow);
  int pumped = 0;
  // The pump lambda captures the local counter by reference, so it must be cleared at 360 before
  // this test returns.
  vantor::SetInetMessagePump([&] { ++pumped; });
  std::string bytes;
  // Passing false as the third argument runs the pump while waiting; true only sleeps, as the
  // checks at 363 and 364 show.
  const bool ok = vantor::DownloadToBytes(srv.Url("/slow"), bytes, false);
  // The first count is saved and reset so that the second call is measured on its own.
  const int pumpedWithMessages = pumped;
  pumped = 0;
  EXPECT_TRUE(vantor::DownloadToBytes(srv.Url("/slow"), bytes, true));
  vantor::SetInetMessagePump({});
  EXPECT_TRUE(ok);
  EXPECT_EQ(bytes, "done");
  EXPECT_GE(pumpedWithMessages, 2);  // several 5 ms steps of each 100 ms wait
  EXPECT_EQ(pumped, 0);              // the no-messages mode only sleeps
}

// TestInternet shows one error box. Its wording depends on InternetConnected: a connected computer
// blames the program, otherwise the connection.
TEST(Internet, TestInternetReportsTheFailingStep) {
  iotest::MessageCatcher boxes;
  const std::string closed = "http://127.0.0.1:" + std::to_string(MiniHttpServer::ClosedPort()) + "/";
  EXPECT_FALSE(vantor::TestInternet(closed));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].first, vantor::TMsgKind::mkError);
  if (vantor::InternetConnected())
    EXPECT_EQ(boxes.Last(), "The program cannot access the Internet. Please check your antivirus/firewall.");
  else
    EXPECT_EQ(boxes.Last(), "The computer cannot access the Internet. Please check your Internet connection.");

  MiniHttpServer srv;
  srv.Set("/", Answer(200, "ok"));
  boxes.Shown.clear();
  // Even with a working server, TestInternet succeeds only when InternetConnected is true, and it
  // shows a box exactly when it fails.
  EXPECT_EQ(vantor::TestInternet(srv.Url("/")), vantor::InternetConnected());
  EXPECT_EQ(boxes.Shown.empty(), vantor::InternetConnected());
}

TEST(Internet, LocalIpIsNotLoopback) {
  const std::string ip = vantor::GetLocalIP();
  // GetLocalIP returns this text when there is no usable IPv4 address; otherwise the result must
  // parse as IPv4 and must not be a 127.x address.
  if (ip == "No IP Address") GTEST_SKIP() << "no IPv4 interface besides the loopback one";
  in_addr a{};
  ASSERT_EQ(inet_pton(AF_INET, ip.c_str(), &a), 1) << ip;
  EXPECT_NE(ip.rfind("127.", 0), 0u) << ip;
}

}  // namespace
