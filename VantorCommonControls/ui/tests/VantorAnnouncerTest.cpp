/*
 * Exercises TAnnouncer against a local HTTP server and a temporary data folder. Each test sets the
 * online answer and the local news file, then calls GetNews or LoadLocalNews. It then checks the
 * memo's lines, the file on disk, the raw copies and how often the download-done and news-found
 * signals fired. SetUp points the panel at the server path /news.txt and at data/News_v4b.TXT in
 * the temp dir, so Online and Local only change contents. ParseAnnouncement is checked on its own
 * from a table of texts, and a last test compares GetScreenInfo and SystemReport with Qt's primary
 * screen.
 */
#include "VantorAnnouncerV4.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <filesystem>

#include "MiniHttpServer.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "VantorMemo.h"
#include "VantorScreenInfo.h"
#include "cIO.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MiniHttpServer;
using testsupport::RHttpAnswer;

const bool kNoProxy = [] {
  setenv("no_proxy", "127.0.0.1,localhost", 1);
  setenv("NO_PROXY", "127.0.0.1,localhost", 1);
  return true;
}();

// Builds a QString from UTF-8 bytes, so expected text with non-ASCII bytes compares as decoded
// characters rather than as Latin-1.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

class Announcer : public ::testing::Test {
protected:
  void SetUp() override {
    // The local file need not exist yet: Local writes it later, and tests that never call Local
    // run with no local copy.
    panel.SetURL(QString::fromStdString(srv.Url("/news.txt")));
    panel.SetLocalFile(QString::fromStdString((dir / "data" / "News_v4b.TXT").string()));
    // The handler checks that the sender is the fixture's own panel. done counts finished
    // downloads, failed ones included, as FailuresLeaveTheLocalCopyAlone expects.
    QObject::connect(&panel, &TAnnouncer::OnDownloadDone, [this](TAnnouncer* s) {
      EXPECT_EQ(s, &panel);
      ++done;
    });
    QObject::connect(&panel, &TAnnouncer::OnNewsFound, [this](TAnnouncer*) { ++found; });
  }
  // Sets the answer served at /news.txt. The status defaults to 200, and the failure test calls
  // this again per case with another status.
  void Online(const std::string& body, int status = 200) {
    RHttpAnswer a;
    a.Status = status;
    a.Body = body;
    srv.Set("/news.txt", a);
  }
  void Local(const std::string& bytes) {
    // The folder is made first because the panel's path lies inside it.
    fs::create_directories(dir / "data");
    testsupport::WriteAll(LocalPath(), bytes);
  }
  fs::path LocalPath() const { return dir / "data" / "News_v4b.TXT"; }
  // QStringList::value returns an empty string for an index out of range, so a memo with no lines
  // compares as empty instead of indexing at -1.
  QString LastLine() const { return panel.mmoNews->Lines().value(panel.mmoNews->LineCount() - 1); }

  // Members are built in declaration order, so the server and temp dir exist before panel and
  // before SetUp reads them.
  MiniHttpServer srv;
  testsupport::TempDir dir;
  TAnnouncer panel;
  int done = 0, found = 0;
};

// Equal counters (5 and 5) mean no news. The local body stays shown, followed by a blank line and
// the no-news text. The file is not rewritten, yet OnlineRaw still holds the downloaded text.
TEST_F(Announcer, SameCounterIsNoNews) {
  Local("5\r\nold\r\nOld news\r\n");
  Online("5\r\nnew\r\nSomething else\r\n");
  EXPECT_TRUE(panel.GetNews());
  EXPECT_EQ(panel.mmoNews->Lines(), QStringList({"Old news", "", "No news today."}));
  EXPECT_EQ(testsupport::ReadAll(LocalPath()), "5\r\nold\r\nOld news\r\n");
  EXPECT_EQ(found, 0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(panel.OnlineRaw, "5\r\nnew\r\nSomething else\r\n");
}

// Counter 6 beats the local 5, so the online body replaces the memo text with its breaks shown as
// CRLF, while the file and LocalRaw keep the received LF bytes unchanged.
TEST_F(Announcer, HigherCounterIsShownAndKeptAsReceived) {
  Local("5\r\nold\r\nOld news\r\n");
  // Non-ASCII text and markup: kept byte for byte on disk, shown as plain text.
  const std::string online = "6\nc\n<b>Gr\xC3\xB6\xC3\x9F" "ere</b> release\n\xE2\x82\xAC 10\n";
  Online(online);
  EXPECT_TRUE(panel.GetNews());
  // The markup appears as literal characters in the memo, not as formatting.
  EXPECT_EQ(panel.mmoNews->Text(), Q("<b>Gr\xC3\xB6\xC3\x9F" "ere</b> release\r\n\xE2\x82\xAC 10\r\n"));
  EXPECT_EQ(found, 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(testsupport::ReadAll(LocalPath()), online);
  EXPECT_EQ(panel.LocalRaw, online);
  EXPECT_EQ(panel.OnlineNews.Counter, 6);
  EXPECT_EQ(panel.OnlineNews.Comment, "c");
}

// A counter that is no number parses as 0, and a missing local copy also counts 0. Equal counters
// mean no news, so no file is written.
TEST_F(Announcer, NoLocalCopyAndAWordCounter) {
  Online("abc\r\ncomment\r\nbody\r\n");
  int none = 0;
  QObject::connect(&panel, &TAnnouncer::OnNoNewsFound, [&](TAnnouncer*) { ++none; });
  EXPECT_TRUE(panel.GetNews());
  EXPECT_EQ(none, 1);  // with a handler the panel's text is left to it
  // The status line written before the download stays last, since the no-news handler took over
  // the text.
  EXPECT_EQ(LastLine(), "   Checking for news...");
  EXPECT_EQ(panel.LocalNews.Counter, 0);
  EXPECT_FALSE(fs::exists(LocalPath()));
}

// "7" has no comment or body lines. Counter 7 beats the missing copy's 0, so found fires, the body
// is empty and the file is written with its folder.
TEST_F(Announcer, OneLineTextWithHigherCounterShowsAnEmptyBody) {
  Online("7");
  EXPECT_TRUE(panel.GetNews());
  EXPECT_EQ(panel.mmoNews->Text(), "");
  EXPECT_EQ(found, 1);
  EXPECT_EQ(testsupport::ReadAll(LocalPath()), "7");  // the data folder was made
}

// Every case makes GetNews return false. The error text ends the memo, the kept local body stays
// on the first line, done fires once and the file keeps its bytes.
TEST_F(Announcer, FailuresLeaveTheLocalCopyAlone) {
  Local("1\r\nc\r\nKept\r\n");
  struct Case {
    const char* name;
    std::string url;
    int status;
    QString last;
  } cases[] = {
      {"closed port", "http://127.0.0.1:" + std::to_string(MiniHttpServer::ClosedPort()) + "/n.txt", 200,
       "Cannot connect to Internet!"},
      {"error page", srv.Url("/news.txt"), 404, "Cannot connect to Internet!"},
      {"refused address", "ftp://127.0.0.1/news.txt", 200,
       "Cannot check for online news. Invalid URL address. The URL does not start with 'http'."},
  };
  // done is reset per case but found is not, so found must stay 0 across all three cases.
  for (const auto& c : cases) {
    Online("9\r\nc\r\nError page or not\r\n", c.status);
    panel.SetURL(QString::fromStdString(c.url));
    done = 0;
    EXPECT_FALSE(panel.GetNews()) << c.name;
    EXPECT_EQ(LastLine(), c.last) << c.name;
    EXPECT_EQ(panel.mmoNews->Lines().value(0), "Kept") << c.name;
    EXPECT_EQ(done, 1) << c.name;
    EXPECT_EQ(found, 0) << c.name;
    EXPECT_EQ(testsupport::ReadAll(LocalPath()), "1\r\nc\r\nKept\r\n") << c.name;
  }
}

// The on-disk byte that is not valid UTF-8 is still shown decoded. WelcomeText takes the place of
// the no-news text after the blank line.
TEST_F(Announcer, LocalNewsWithWelcomeTextAndEncodings) {
  Local("3\r\ncomment\r\ncaf\xE9 news\r\n");  // Windows-1252 on disk
  panel.WelcomeText = "Press the button";
  panel.LoadLocalNews();
  EXPECT_EQ(panel.mmoNews->Lines(), QStringList({Q("caf\xC3\xA9 news"), "", "Press the button"}));
  EXPECT_EQ(panel.LocalNews.Counter, 3);
  EXPECT_EQ(panel.LocalRaw, "3\r\ncomment\r\ncaf\xE9 news\r\n");

  // With the file gone, LoadLocalNews leaves the memo text as it was but resets Counter to 0 and
  // LocalRaw to empty.
  fs::remove(LocalPath());
  panel.mmoNews->SetText("untouched");
  panel.LoadLocalNews();
  EXPECT_EQ(panel.mmoNews->Text(), "untouched");
  EXPECT_EQ(panel.LocalNews.Counter, 0);
  EXPECT_EQ(panel.LocalRaw, "");

  // ClearNews empties both the memo and OnlineRaw.
  panel.OnlineRaw = "x";
  panel.ClearNews();
  EXPECT_EQ(panel.mmoNews->Text(), "");
  EXPECT_EQ(panel.OnlineRaw, "");

  // An empty local path breaks a precondition and throws EAssertionFailed.
  panel.SetLocalFile("");
  EXPECT_THROW(panel.LoadLocalNews(), vantor::EAssertionFailed);
}

// An empty text gives -1, and an unparsable or overflowing first line gives 0. Spaces around the
// number are allowed, and a leading three-byte prefix is skipped. News lines are rejoined with
// CRLF, each followed by one.
TEST(AnnouncementText, Parsing) {
  struct Case {
    std::string text;
    int32_t counter;
    std::string comment, news;
  } cases[] = {
      {"", -1, "", ""},
      {"abc", 0, "", ""},
      {" 12 \r\n", 12, "", ""},
      {"99999999999\nc", 0, "c", ""},
      {"-3\r\nc\r\n", -3, "c", ""},
      {"\xEF\xBB\xBF" "4\nx\ny\n\nz", 4, "x", "y\r\n\r\nz\r\n"},
  };
  for (const auto& c : cases) {
    const RAnnounement r = ParseAnnouncement(c.text);
    EXPECT_EQ(r.Counter, c.counter) << c.text;
    EXPECT_EQ(r.Comment, c.comment) << c.text;
    EXPECT_EQ(r.News, c.news) << c.text;
  }
  // Test() fills OnlineNews with a fixed sample whose counter, comment and body are checked below.
  TAnnouncer panel;
  panel.Test();
  EXPECT_EQ(panel.OnlineNews.Counter, 1);
  EXPECT_EQ(panel.OnlineNews.Comment, "// Test");
  EXPECT_EQ(panel.OnlineNews.News, "New version available!\r\n");
}

// XDG_DATA_HOME is pointed at a temp dir so the report's application folder is made there. It is
// restored afterwards, or unset if it was unset before.
TEST(ScreenReport, OffscreenScreenIsReported) {
  testsupport::TempDir home;
  const char* oldData = std::getenv("XDG_DATA_HOME");
  const std::string savedData = oldData ? oldData : "";
  setenv("XDG_DATA_HOME", home.str().c_str(), 1);
  const vantor::RScreenInfo info = vantor::GetScreenInfo();
  const QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_NE(primary, nullptr);
  // There is one monitor entry per Qt screen, the first marked main, with a bounds width equal to
  // the reported width.
  ASSERT_EQ(info.Monitors.size(), static_cast<size_t>(QGuiApplication::screens().size()));
  EXPECT_TRUE(info.Monitors[0].IsMain);
  EXPECT_EQ(info.Width, primary->size().width());
  EXPECT_GT(info.Width, 0);
  EXPECT_GT(info.Dpi, 0);
  EXPECT_EQ(info.Monitors[0].Bounds.Right - info.Monitors[0].Bounds.Left, info.Width);

  QWidget main;
  main.show();
  // AppName is swapped only for the report and put back at once. The final check shows the report
  // made a folder of that name under the data home.
  const std::string oldName = AppName;
  AppName = "Screen Test";
  const std::string report = vantor::SystemReport("", &main);
  AppName = oldName;
  if (oldData)
    setenv("XDG_DATA_HOME", savedData.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  const std::string res = std::to_string(info.Width) + "x" + std::to_string(info.Height);
  // rfind from position 0 tests that the report begins with the header.
  EXPECT_EQ(report.rfind("[ SYSTEM LOG ]\r\n", 0), 0u);
  EXPECT_NE(report.find("   Total monitors:\t" + std::to_string(info.Monitors.size()) + "\r\n"), std::string::npos);
  // The API resolution line is followed by two blank lines and then the paths section.
  EXPECT_NE(report.find("    Monitor resolution by API: " + res + "\r\n\r\n\r\n [PATHS]"), std::string::npos);
  EXPECT_NE(report.find(". Screen res: " + res + "\r\n"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(home / "Screen Test"));
}

}  // namespace
