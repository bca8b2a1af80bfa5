// The news window against a local web server: once a day, news found or not, no connection,
// the settings that change what an automatic check does.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "FormUpdater.h"
#include "MainWindowEnv.h"
#include "VantorAnnouncerV4.h"
#include "VantorMemo.h"
#include "VantorRichLog.h"

using sftest::MainWindowEnv;
using sftest::WaitUntil;
namespace fs = std::filesystem;

namespace {

// Each sound the program asks for is appended here by file name instead of being played; NewsEnv
// clears it, so each test counts only its own sounds.
std::vector<std::string> GSounds;
void RecordSound(const std::string& File) { GSounds.push_back(File); }

// The main window, a settings window with sounds on, the Project Manager's log, and the news
// served from a local server.
struct NewsEnv : MainWindowEnv {
  // The news folder points at the local server's /news/ path, so a news check downloads from
  // Server; settings and Project Manager windows exist for the check to read and log into.
  NewsEnv() {
    CreateMainWindowOnly();
    FrmSettings = new TFrmSettings;
    FrmManager = new TFrmManager;
    seqforge::MakerPages.NewsFolder = Server.Url("/news/");
    seqforge::SetSoundPlayer(RecordSound);
    GSounds.clear();
  }
  // Undoes the constructor's SetSoundPlayer, so RecordSound is set and cleared in pairs per
  // environment.
  ~NewsEnv() { seqforge::SetSoundPlayer(nullptr); }
  // Sets the answer for the one file the news check fetches under the folder set above; Status 200
  // by default, other codes stand for a failed download.
  void Serve(const std::string& Body, int Status = 200) {
    testsupport::RHttpAnswer a;
    a.Status = Status;
    a.Body = Body;
    Server.Set("/news/NewsCorvo4b.txt", a);
  }
  // Where a check keeps the downloaded news; the first test expects it byte for byte equal to the
  // served body.
  std::string LocalCopy() const { return (Dir / "data/DNA Corvo/News_v4b.TXT").string(); }
  // Null when no child window of that class is open, or when the found one is not a TFrmUpdater.
  TFrmUpdater* News() const {
    return qobject_cast<TFrmUpdater*>(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUpdater")));
  }
  testsupport::MiniHttpServer Server;
};

// An empty QString for a memo without lines, so the test compares and fails instead of calling
// last() on an empty list.
QString LastLine(TFrmUpdater* W) {
  const QStringList lines = W->Announcer->mmoNews->Lines();
  return lines.isEmpty() ? QString() : lines.last();
}

}  // namespace

TEST(News, NewsAreFetchedOnTheFirstStartOfTheDayOnly) {
  NewsEnv env;
  // The served text: a number, a line opening with "//", then the news; the "//" line must stay
  // out of the memo but in the local copy.
  env.Serve("7\r\n// for the web team\r\nVersion 4.1 is out!\r\n");
  seqforge::CheckNewsOncePerDay();
  TFrmUpdater* news = env.News();
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(env.Server.Requests(), 1);
  EXPECT_EQ(news->windowTitle(), QStringLiteral("We have news for you!"));
  EXPECT_FALSE(news->isMinimized());
  EXPECT_TRUE(news->isVisible());
  EXPECT_TRUE(news->Announcer->mmoNews->toPlainText().contains(QStringLiteral("Version 4.1 is out!")));
  EXPECT_FALSE(news->Announcer->mmoNews->toPlainText().contains(QStringLiteral("web team")));
  EXPECT_EQ(testsupport::ReadAll(env.LocalCopy()), "7\r\n// for the web team\r\nVersion 4.1 is out!\r\n");
  ASSERT_EQ(GSounds.size(), 1u);
  EXPECT_TRUE(GSounds[0].ends_with("Sounds/Updating.wav"));
  EXPECT_EQ(news->lblVersion->text(), QStringLiteral("Your DNA Corvo version is v4.0.0.0"));

  // Later the same day: only a line in the log and the status bar, no window, no download.
  QPointer<TFrmUpdater> gone(news);
  news->close();
  ASSERT_TRUE(WaitUntil([&] { return gone.isNull(); }));
  seqforge::CheckNewsOncePerDay();
  EXPECT_EQ(env.News(), nullptr);
  EXPECT_EQ(env.Server.Requests(), 1);
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), QStringLiteral("The program has already checked the web for news today."));
  EXPECT_TRUE(FrmManager->Log->toPlainText().contains(QStringLiteral("already checked the web for news today")));
  // The window's settings were kept when it closed.
  EXPECT_NE(env.Ini().find("chkKeepOpen=1"), std::string::npos) << env.Ini();
}

TEST(News, NothingNewClosesAnAutomaticCheckAndSaysSoOnAManualOne) {
  NewsEnv env;
  fs::create_directories(fs::path(env.LocalCopy()).parent_path());
  // The local copy equals what the server sends, so this download holds nothing new.
  testsupport::WriteAll(env.LocalCopy(), "7\r\n//\r\nOld news\r\n");
  env.Serve("7\r\n//\r\nOld news\r\n");
  seqforge::CheckNewsOncePerDay();
  EXPECT_EQ(env.Server.Requests(), 1);
  QPointer<TFrmUpdater> automatic(env.News());
  EXPECT_TRUE(WaitUntil([&] { return automatic.isNull(); }));

  // A new, minimised window that shows the local copy without fetching it again.
  TFrmUpdater* news = seqforge::FindOrCreateUpdater();
  EXPECT_TRUE(news->isMinimized());
  EXPECT_TRUE(news->Announcer->mmoNews->toPlainText().contains(QStringLiteral("Old news")));
  news->ShowUpdater();
  // The manual check downloads again (two requests) and, finding nothing new, stays open with the
  // button shown.
  QTest::mouseClick(news->btnCheckNow, Qt::LeftButton);
  EXPECT_EQ(env.Server.Requests(), 2);
  EXPECT_FALSE(news->AutocheckingNews());
  EXPECT_EQ(LastLine(news), QStringLiteral("No news today."));
  EXPECT_TRUE(news->btnCheckNow->isVisible());
  EXPECT_EQ(env.News(), news);
}

TEST(News, WithoutAConnectionTheWindowStaysOnlyWhenAskedTo) {
  // A fresh environment per pass, so the first pass's settings and window do not leak into the
  // second.
  for (bool keepOpen : {true, false}) {
    NewsEnv env;
    env.WriteIni(std::string("[Updater]\nchkKeepOpen=") + (keepOpen ? "1" : "0") + "\n");
    // An error page counts as no connection, so the outcome hangs only on chkKeepOpen.
    env.Serve("not here", 404);  // a server's error page is no news text
    seqforge::CheckNewsOncePerDay();
    EXPECT_EQ(env.Server.Requests(), 1);
    if (keepOpen) {
      TFrmUpdater* news = env.News();
      ASSERT_NE(news, nullptr);
      EXPECT_EQ(LastLine(news), QStringLiteral("Cannot connect to Internet!"));
      EXPECT_FALSE(news->btnCheckNow->isHidden());
    } else {
      QPointer<TFrmUpdater> news(env.News());
      EXPECT_TRUE(WaitUntil([&] { return news.isNull(); }));
    }
  }
}

TEST(News, WithTheDailyCheckOffStartUpOnlyOpensTheWindow) {
  NewsEnv env;
  // The daily check is off, and a position is stored, so start-up must neither download nor size
  // the window from it.
  env.WriteIni("[Updater]\nchkNewsOnce=0\nTop=40\nLeft=50\n");
  env.Serve("9\r\n//\r\nNews\r\n");
  seqforge::CheckNewsOncePerDay();
  TFrmUpdater* news = env.News();
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(env.Server.Requests(), 0);
  EXPECT_TRUE(news->isMinimized());
  EXPECT_TRUE(news->AutocheckingNews());
  EXPECT_EQ(news->Announcer->WelcomeText,
            QStringLiteral("Press the \"Check News\" button to check for news and updates..."));
  EXPECT_FALSE(news->chkNewsOnce->isChecked());
  // "Default" checks all three again; the bounds are written only for a window in normal state.
  QTest::mouseClick(news->btnDefault, Qt::LeftButton);
  EXPECT_TRUE(news->chkNewsOnce->isChecked());
  QPointer<TFrmUpdater> gone(news);
  news->close();
  ASSERT_TRUE(WaitUntil([&] { return gone.isNull(); }));
  const std::string ini = env.Ini();
  EXPECT_NE(ini.find("chkNewsOnce=1"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("Width="), std::string::npos) << ini;
}
