// The downloader window driven as a user drives it, against a local FTP server.
#include "FormDownloader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BlastInstall.h"
#include "IniFile.h"
#include "SeqmirrorFixture.h"
#include "ScopedAppFolder.h"
#include "ScreenFit.h"
#include "SeqmirrorRoutines.h"
#include "TestData.h"
#include "VantorRegistry.h"
#include "VantorRichLog.h"
#include "cIO.h"
#include "cStrGrid.h"
#include "uBlastFiles.h"

namespace fs = std::filesystem;
using namespace seqmirror;

namespace {

// Turns the event loop in slices of at most 20 ms until Done holds or Ms milliseconds have passed.
// It then asks Done once more, so a condition met during the last slice still counts. The default
// limit is 60 s.
bool WaitUntil(const std::function<bool()>& Done, int Ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (!Done() && t.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return Done();
}

bool Has(const std::string& Text, const std::string& Sub) { return Text.find(Sub) != std::string::npos; }

// Reports the regions a widget paints.
class TPaintWatch : public QObject {
public:
  std::function<void(const QRegion&)> OnPaint;

protected:
  // Returning false lets the paint event go on to the widget, so watching it never keeps the
  // widget from drawing.
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint && OnPaint) OnPaint(static_cast<QPaintEvent*>(Event)->region());
    return false;
  }
};

// Text of the pseudo-random kind that gzip cannot shrink much.
std::string BigText(const std::string& Word) {
  std::string big;
  // Appends numbered lines until the text passes 300000 bytes. The number is i*7919 mod 100003, so
  // neighbouring lines carry unrelated numbers: i = 1 gives 7919, and i = 13 gives 102947 - 100003
  // = 2944.
  for (int i = 0; big.size() < 300000; ++i) big += Word + " " + std::to_string(i * 7919 % 100003) + "\n";
  return big;
}

// Returns the model index plus one, because grid row 0 is the header, and -1 when no item has that
// name. Some callers check the result with ASSERT_GT before they subtract one to index the model
// again.
int RowOf(TfrmDownloader& F, const std::string& Name) {
  for (int i = 0; i < F.BlastDownloader()->Count(); ++i)
    if (F.BlastDownloader()->Items(i)->Name == Name) return i + 1;
  return -1;
}

// Every test gets its own HOME, XDG and temp folders, a local NCBI server with a few volumes,
// and a notifier that records the messages and answers the questions.
class DownloaderWindow : public ::testing::Test {
protected:
  // The environment is redirected before anything reads it. The data/Seqmirror folder is made so
  // the ini and the resume file have a place to go.
  void SetUp() override {
    env.Set("HOME", (home.path() / "home").string());
    env.Set("XDG_CONFIG_HOME", (home.path() / "config").string());
    env.Set("XDG_DATA_HOME", (home.path() / "data").string());
    env.Set("TMPDIR", (home.path() / "tmp").string());
    for (const char* d : {"home", "config", "data/Seqmirror", "tmp"}) fs::create_directories(home.path() / d);
    // Set as main sets it, because the tests never run main.
    AppName = kAppName;
    // Messages go into shown. Questions go into asked and get whatever answer holds at the moment
    // they are asked, which is how a test refuses a prompt by setting answer to false beforehand.
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { shown.push_back(t); },
                             [this](const std::string& q) {
                               asked.push_back(q);
                               return answer;
                             }});
    // The server's root is two folders above the local database folder, so the database folder is
    // reached on the server through the two folder levels between them.
    server = std::make_unique<seqmirror::testing::TFtpTestServer>(ncbi.DbDir().parent_path().parent_path());
    // NcbiServer is global state that the form reads. TearDown resets it to a default RFtpServer,
    // so a later test does not inherit this port.
    NcbiServer().Host = "127.0.0.1";
    NcbiServer().Port = server->Port();
    // nt comes in two volumes and vector in one. Tests that need larger data add or replace
    // volumes before they open the form.
    ncbi.AddVolume("nt.00.tar.gz", {{"nt.00.nsq", "nt zero"}});
    ncbi.AddVolume("nt.01.tar.gz", {{"nt.01.nsq", "nt one"}});
    ncbi.AddVolume("vector.tar.gz", {{"vector.nsq", "vectors"}});
  }
  void TearDown() override {
    // The form goes first, while the server and the notifier it may still use exist. The global
    // overrides are reset after it.
    form.reset();
    vantor::blast::OverrideBlastSearchRootsForTesting(std::nullopt);
    server.reset();
    NcbiServer() = RFtpServer();
    vantor::SetUserNotifier({});
  }

  fs::path IniPath() const { return home.path() / "data/Seqmirror/Seqmirror.ini"; }
  fs::path ResumePath() const { return home.path() / "data/Seqmirror/ResumeData.bin"; }
  fs::path DbFolder() const { return home.path() / "blastdb"; }
  // The default temp folder is TMPDIR plus "Blast DB"; the first-start test expects the form to
  // create it.
  fs::path TempFolder() const { return home.path() / "tmp/Blast DB"; }
  // Settings that send the databases to our folder, with the first-use panel dismissed; Extra
  // adds lines to the form's section.
  void WriteIni(const std::string& Extra = "") {
    // The database folder gets a trailing slash like the other folder paths. Extra lands in
    // [SeqmirrorForm] because it follows that header.
    testsupport::WriteAll(IniPath(), "[Common]\nBlastDBFolder=" + DbFolder().string() +
                                         "/\n[SeqmirrorForm]\npnlInfo=0\n" + Extra);
  }
  TfrmDownloader& Open() {
    // Any earlier form is replaced. A form that never reports Initialized fails the test but is
    // still returned, so the checks that follow still run and report.
    form = std::make_unique<TfrmDownloader>();
    EXPECT_TRUE(WaitUntil([this] { return form->Initialized(); }));
    return *form;
  }
  void Close() {
    // close() runs before the form is destroyed; the ini and resume-file checks made after Close
    // depend on that order.
    form->close();
    form.reset();
  }
  bool NeedServer() {
    // Unlike REQUIRE_SERVER, this fails the test instead of skipping it, and it does not look for
    // 7za.
    if (server->Ok()) return true;
    ADD_FAILURE() << "local FTP server: " << server->Why();
    return false;
  }
  std::string LogText() { return form->RamLog().Text(); }

  // Members are destroyed in reverse order, so env puts the variables back before the home folder
  // is removed.
  testsupport::TempDir home;
  testsupport::ScopedEnv env;
  seqmirror::testing::TLocalNcbi ncbi;
  std::unique_ptr<seqmirror::testing::TFtpTestServer> server;
  std::unique_ptr<TfrmDownloader> form;
  std::vector<std::string> shown, asked;
  // This is the reply given to every question; a test can set it to false.
  bool answer = true;
};

// Skips rather than fails when the local server could not start or 7za is missing. The last
// statement has no semicolon, so the one written after the macro's use ends it.
#define REQUIRE_SERVER()                                                           \
  if (!server->Ok()) GTEST_SKIP() << "local FTP server: " << server->Why();      \
  if (seqmirror::Find7za().empty()) GTEST_SKIP() << "7za (p7zip-full) is not installed"

}  // namespace

TEST_F(DownloaderWindow, FirstStartShowsAnEmptyGridAndWritesSettingsButNoResumeFile) {
  TfrmDownloader& f = Open();
  EXPECT_EQ(f.windowTitle(), "Seqmirror");
  EXPECT_EQ(f.lblVersion->text(), " v1.0.0");
  // A row count of 1 is the header alone: nothing has been listed and there is no resume file.
  EXPECT_EQ(f.Grid->RowCount(), 1);
  EXPECT_EQ(f.Grid->Cells(1, 0), "Database name");
  EXPECT_EQ(f.Grid->Cells(6, 0), "Total DB size");
  EXPECT_EQ(f.btnGetFiles->text(), "Show databases");
  // With an empty list the focus starts on the listing button; the restart test later expects it
  // on the download button once state has been saved.
  EXPECT_EQ(f.focusWidget(), f.btnGetFiles);
  EXPECT_FALSE(f.btnDownStart->isEnabled());
  EXPECT_FALSE(f.btnDownStop->isEnabled());
  EXPECT_FALSE(f.btnUpdates->isEnabled());
  EXPECT_FALSE(f.pnlDebug->isVisible());
  EXPECT_TRUE(f.pnlInfo->isVisible());
  // Defaults: the temp folder in the system's temp folder, made at start.
  EXPECT_EQ(f.edtTempPath->text().toStdString(), TempFolder().string() + "/");
  EXPECT_TRUE(fs::is_directory(TempFolder()));
  EXPECT_EQ(f.trkVerbosity->value(), 3);
  EXPECT_EQ(f.lblVerbosity->text(), "Log level of details: Info");
  // The label follows the slider at once: 3 reads Info and 4 reads Paths.
  f.trkVerbosity->setValue(4);
  EXPECT_EQ(f.lblVerbosity->text(), "Log level of details: Paths");

  QTest::mouseClick(f.btnInfoOk, Qt::LeftButton);
  EXPECT_FALSE(f.pnlInfo->isVisible());
  Close();
  const std::string ini = testsupport::ReadAll(IniPath());
  // Closing writes the dismissed panel, the changed slider, the unchecked auto-update box and the
  // default width of 930.
  for (const char* line : {"[SeqmirrorForm]", "pnlInfo=0", "trkVerbosity=4", "chkAutoUpdate=0", "Width=930"})
    EXPECT_TRUE(Has(ini, line)) << line << "\n" << ini;
  EXPECT_FALSE(Has(ini, "BlastDBFolder")) << "never written by this program";
  // No list was fetched, so no resume file is written.
  EXPECT_FALSE(fs::exists(ResumePath()));
}

TEST_F(DownloaderWindow, TheWindowComesBackWithTheOuterSizeItWasClosedWith) {
  WriteIni();
  TfrmDownloader& f = Open();
  f.resize(700, 500);
  // frameGeometry includes the window frame, so the saved Width and Height are the outer size,
  // which is at least the 700x500 inner size.
  const QSize outer = f.frameGeometry().size();
  Close();
  TIniFile ini(IniPath().string());
  EXPECT_EQ(ini.ReadInteger("SeqmirrorForm", "Width", 0), outer.width());
  EXPECT_EQ(ini.ReadInteger("SeqmirrorForm", "Height", 0), outer.height());
  TfrmDownloader& again = Open();
  // Both checks together require the saved outer size to give back the original 700x500 inner size
  // when the window is restored.
  EXPECT_EQ(again.frameGeometry().size(), outer);
  EXPECT_EQ(again.size(), QSize(700, 500));
}

TEST_F(DownloaderWindow, WithAnNcbiKeyButNoInstallationTheDatabasesGoToTheUsersFolder) {
  REQUIRE_SERVER();
  // The key exists but names no installation, and no BLAST+ program can be found: only 7-Zip.
  const fs::path bin = home.path() / "bin", work = home.path() / "work";
  fs::create_directories(bin);
  fs::create_directories(work);
  // PATH holds only a link to 7za, so archives can be unpacked but no BLAST+ program can be found.
  fs::create_symlink(seqmirror::Find7za(), bin / "7za");
  env.Set("PATH", bin.string());
  // An empty list of search roots leaves no installation folder to find.
  vantor::blast::OverrideBlastSearchRootsForTesting(std::vector<std::string>{});
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\NCBI\\other", "", "/apps/other/"));
  // With no [Common] section, the database folder comes from the form's default.
  testsupport::WriteAll(IniPath(), "[SeqmirrorForm]\npnlInfo=0\n");
  const QString before = QDir::currentPath();
  // The working folder is moved to work, so a database folder resolved against it would appear
  // there.
  QDir::setCurrent(QString::fromStdString(work.string()));

  TfrmDownloader& f = Open();
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  // Marking the item through the model is enough; the download reads GetIt when it starts.
  f.BlastDownloader()->Items(RowOf(f, "vector") - 1)->GetIt = true;
  QTest::mouseClick(f.btnDownStart, Qt::LeftButton);
  // Waiting for Busy to clear makes sure the run has ended before the log is read.
  EXPECT_TRUE(WaitUntil([&] { return !f.Busy(); }));
  const std::string log = LogText();
  Close();
  // The working folder is restored before the checks, so a failed check cannot leave it changed
  // for later tests.
  QDir::setCurrent(before);
  EXPECT_EQ(testsupport::ReadAll(home.path() / "home/Blast/DB/vector.nsq"), "vectors") << log;
  EXPECT_FALSE(fs::exists(work / "DB")) << "nothing under the working folder";
}

TEST_F(DownloaderWindow, TheDefaultDatabaseFolderIsTheLaunchersOne) {
  // The database folder Toolhub would give the installation found: its DB/ in a folder of the
  // user's, the per-user one for a package-installed BLAST+ (a stand-in for /usr/).
  const fs::path usr = home.path() / "usr", opt = home.path() / "opt";
  // Two fake installations, each with a blastn script that prints a version line. The usr one is
  // reachable through PATH; the opt one only through a search root.
  for (const fs::path& bin : {usr / "bin", opt / "ncbi-blast-2.14.0+/bin"}) {
    fs::create_directories(bin);
    testsupport::WriteAll((bin / "blastn").string(), "#!/bin/sh\necho 'blastn: 2.12.0+'\n");
    // owner_all includes the execute bit, so the scripts can run.
    fs::permissions(bin / "blastn", fs::perms::owner_all);
  }
  env.Set("PATH", (usr / "bin").string());
  vantor::blast::OverrideBlastSearchRootsForTesting(std::vector<std::string>{});
  vantor::blast::OverrideSystemPrefixesForTesting(std::vector<std::string>{usr.string() + "/"});
  // The local struct's destructor resets the prefix override even if an assertion ends the test
  // early.
  struct RRestore {
    ~RRestore() { vantor::blast::OverrideSystemPrefixesForTesting(std::nullopt); }
  } restore;
  testsupport::WriteAll(IniPath(), "[SeqmirrorForm]\npnlInfo=0\n");
  // First case: only PATH finds blastn, under the usr prefix, and the databases go under HOME.
  EXPECT_EQ(Open().BlastDownloader()->BlastDBFolder(), (home.path() / "home/Blast/DB/").string());
  Close();
  EXPECT_EQ(vantor::blast::DefaultBlastFolder(), usr.string() + "/") << "the installation itself";

  // Second case: a search root under opt finds the versioned installation, and the database folder
  // becomes that installation's DB/. This form stays open and TearDown destroys it.
  vantor::blast::OverrideBlastSearchRootsForTesting(std::vector<std::string>{opt.string()});
  EXPECT_EQ(Open().BlastDownloader()->BlastDBFolder(), (opt / "ncbi-blast-2.14.0+/DB/").string());
}

TEST_F(DownloaderWindow, ShowDatabasesListsTheServerAndTheGridMarksByDoubleClick) {
  REQUIRE_SERVER();
  WriteIni();
  TfrmDownloader& f = Open();
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  // A first listing has no state to throw away, so no question is asked.
  EXPECT_TRUE(asked.empty()) << "nothing to reset yet";
  // The grid holds every known database plus the header, including names the server lacks.
  ASSERT_EQ(f.Grid->RowCount(), kKnownDatabases + 1) << LogText();
  // The listing disconnects once it is read.
  EXPECT_FALSE(f.FTP().Connected());
  EXPECT_TRUE(f.btnDownStart->isEnabled());
  EXPECT_TRUE(f.pnlCheck->isEnabled());
  EXPECT_TRUE(Has(LogText(), "Connected to 127.0.0.1/blast/db/")) << LogText();

  const int nt = RowOf(f, "nt");
  EXPECT_EQ(f.CellText(0, nt), "No");
  EXPECT_EQ(f.CellText(1, nt), "nt");
  EXPECT_EQ(f.CellText(2, nt), "Not downloaded");
  EXPECT_EQ(f.CellText(3, nt), QLocale::system().toString(QDate(2014, 2, 1), QLocale::ShortFormat).toStdString());
  EXPECT_EQ(f.CellText(4, nt), "Never");
  // Downloaded volumes over total volumes: nt has two volumes on this server.
  EXPECT_EQ(f.CellText(5, nt), "0/2");
  // The total size is the sum of the sizes of the two archives.
  EXPECT_EQ(f.CellText(6, nt),
            std::to_string(ncbi.SizeOf("nt.00.tar.gz") + ncbi.SizeOf("nt.01.tar.gz")) + " bytes");
  const int nr = RowOf(f, "nr");
  // nr has no volume on this server, so it shows as not found and has no size.
  EXPECT_EQ(f.CellText(3, nr), "Not found!");
  EXPECT_EQ(f.CellText(5, nr), "File not found on server!");
  EXPECT_EQ(f.CellText(6, nr), "");

  // A double-click marks the row only from the first column.
  f.Grid->SetTopRow(nt);
  // (A double-click is a click, then the second press that Qt reports as the double-click.)
  const QPoint inName = f.Grid->CellRect(1, nt).center();
  // The row is first scrolled to the top, so the cell rectangles map to visible points in the
  // viewport.
  QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, inName);
  QTest::mouseDClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, inName);
  // A double-click in the name column leaves the mark as it was.
  EXPECT_EQ(f.CellText(0, nt), "No");
  const QPoint inGetIt = f.Grid->CellRect(0, nt).center();
  QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, inGetIt);
  QTest::mouseDClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, inGetIt);
  // A double-click in column 0 flips the mark, and the model counts it as selected.
  EXPECT_EQ(f.CellText(0, nt), "Yes");
  EXPECT_EQ(f.BlastDownloader()->TotalSelected(), 1);

  QTest::mouseClick(f.btnCheckAll, Qt::LeftButton);
  EXPECT_EQ(f.BlastDownloader()->TotalSelected(), kKnownDatabases);
  QTest::mouseClick(f.btnCheckNone, Qt::LeftButton);
  EXPECT_EQ(f.BlastDownloader()->TotalSelected(), 0);

  // A second listing asks before it throws the state away.
  answer = false;
  f.BlastDownloader()->Items(0)->GetIt = true;
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Are you sure you want to reset download status information and start over?");
  EXPECT_TRUE(f.BlastDownloader()->Items(0)->GetIt);
}

TEST_F(DownloaderWindow, DownloadFillsTheDatabaseFolderAndTheStateSurvivesARestart) {
  REQUIRE_SERVER();
  WriteIni();
  TfrmDownloader& f = Open();
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  const int nt = RowOf(f, "nt");
  ASSERT_GT(nt, 0) << LogText();
  f.BlastDownloader()->Items(nt - 1)->GetIt = true;
  QTest::mouseClick(f.btnDownStart, Qt::LeftButton);

  // No waiting here: the test expects the click to return only after the run has ended.
  EXPECT_EQ(testsupport::ReadAll(DbFolder() / "nt.00.nsq"), "nt zero") << LogText();
  EXPECT_EQ(testsupport::ReadAll(DbFolder() / "nt.01.nsq"), "nt one");
  EXPECT_FALSE(fs::exists(DbFolder() / "vector.nsq"));
  EXPECT_EQ(f.CellText(2, nt), "Download complete");
  // The colour is compared as 0xRRGGBB; the pixel check below reads the same value back from the
  // painted cell.
  EXPECT_EQ(f.CellColor(2, nt), 0xAAFFAAu);
  EXPECT_EQ(f.CellText(5, nt), "2/2");
  // The last-download cell shows today's date in the system locale's short format.
  EXPECT_EQ(f.CellText(4, nt), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString());
  EXPECT_TRUE(Has(LogText(), "Database download complete - nt"));
  EXPECT_EQ(f.windowTitle(), "Seqmirror") << "back to the title after the disconnect";
  EXPECT_TRUE(f.btnDownStart->isEnabled());
  EXPECT_FALSE(f.btnDownStop->isEnabled());
  EXPECT_FALSE(f.ProgressBar->isVisible());
  EXPECT_FALSE(f.FTP().Connected());

  // The completed cell is painted in its colour (not on the selected row).
  f.Grid->SetRow(RowOf(f, "vector"));
  f.Grid->SetTopRow(nt);
  const QImage shot = f.Grid->viewport()->grab().toImage();
  const QPoint corner = f.Grid->CellRect(2, nt).topLeft() + QPoint(1, 1);  // above and left of the text
  EXPECT_EQ(shot.pixelColor(corner), QColor(0xAA, 0xFF, 0xAA));

  Close();
  // A close after a listing writes the resume file.
  ASSERT_TRUE(fs::exists(ResumePath()));
  TfrmDownloader& again = Open();
  // With saved state the listing button reads "Clear all" and the update button is enabled.
  EXPECT_EQ(again.btnGetFiles->text(), "Clear all");
  EXPECT_TRUE(again.btnUpdates->isEnabled());
  EXPECT_TRUE(again.btnDownStart->isEnabled());
  EXPECT_EQ(again.focusWidget(), again.btnDownStart);
  EXPECT_EQ(again.Grid->RowCount(), kKnownDatabases + 1);
  EXPECT_EQ(again.CellText(2, nt), "Download complete");
  EXPECT_EQ(again.CellText(0, nt), "Yes");
}

TEST_F(DownloaderWindow, DownloadRefusesWithoutSelectionOrTempFolderAndConnectsToNothing) {
  REQUIRE_SERVER();
  WriteIni();
  TfrmDownloader& f = Open();
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  // The log is cleared, so a missing "Connecting to" refers to this click alone.
  f.RamLog().Clear();
  QTest::mouseClick(f.btnDownStart, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "There are no databases selected! CRLF Please select the database you want to download.");
  EXPECT_FALSE(Has(LogText(), "Connecting to")) << LogText();

  // A folder that does not exist gets the same message as an empty field.
  f.edtTempPath->setText(QString::fromStdString((home.path() / "not there").string()));
  f.BlastDownloader()->Items(0)->GetIt = true;
  QTest::mouseClick(f.btnDownStart, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], "\"Temp folder\" field is empty!");
  EXPECT_TRUE(server->CommandLog().empty());
}

TEST_F(DownloaderWindow, StopAsksFirstAndAbortsWithoutAskingInDebugMode) {
  REQUIRE_SERVER();
  std::string big(600000, 'q');
  // Every third byte is set from i*7 % 26 to break up the run of 'q's, as BigText does, so the
  // volume stays large once compressed.
  for (size_t i = 0; i < big.size(); i += 3) big[i] = static_cast<char>('a' + i * 7 % 26);
  ncbi.AddVolume("nr.00.tar.gz", {{"nr.00.psq", big}});
  WriteIni();
  TfrmDownloader& f = Open();
  // The user presses Stop while the volume is coming in, and then says No.
  bool clicked = false;
  std::string label, cell;
  int nr = -1;
  // The form's own handler is kept and called first, so the grid and the label have updated before
  // the test acts.
  auto onWork = f.FTP().OnWork;
  f.FTP().OnWork = [&](TFtpClient* c, int64_t n) {
    onWork(c, n);
    // Calls with n == 0 carry no bytes and are skipped; the Stop click happens once, on the first
    // call that carries data.
    if (clicked || n == 0) return;
    clicked = true;
    label = f.lblProgress->text().toStdString();
    cell = f.CellText(4, nr);
    // Saying No to the abort question lets the transfer run on to completion.
    answer = false;
    QTest::mouseClick(f.btnDownStop, Qt::LeftButton);
  };
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  nr = RowOf(f, "nr");
  f.BlastDownloader()->Items(nr - 1)->GetIt = true;
  QTest::mouseClick(f.btnDownStart, Qt::LeftButton);
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(Has(label, "Current volume progress: ")) << label;
  EXPECT_EQ(cell, "In progress");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Are you sure you want to abort?");
  EXPECT_EQ(f.CellText(2, nr), "Download complete") << LogText();

  // Debug mode: no question, the transfer stops and its partial file stays for the next run.
  // The marker goes into a program folder of the test's own: beside the test program every
  // other run of it would see it.
  fs::create_directories(home.path() / "program");
  // The test's own program folder receives the betatester marker, and the next form opened starts
  // in debug mode.
  testsupport::ScopedAppFolder program(home.path() / "program");
  const fs::path marker = home.path() / "program" / "betatester";
  testsupport::WriteAll(marker, "");
  Close();
  // The volume is added again with new contents and a date an hour ahead, which makes the saved
  // complete state outdated.
  ncbi.AddVolume("nr.00.tar.gz", {{"nr.00.psq", big + "v2"}}, true, std::time(nullptr) + 3600);
  TfrmDownloader& g = Open();
  // The marker is removed once this form has opened, so the next form to open would not find it.
  fs::remove(marker);
  EXPECT_TRUE(g.DebugMode());
  EXPECT_TRUE(g.pnlDebug->isVisible());
  clicked = false;
  asked.clear();
  auto onWork2 = g.FTP().OnWork;
  g.FTP().OnWork = [&](TFtpClient* c, int64_t n) {
    onWork2(c, n);
    if (clicked || n == 0) return;
    clicked = true;
    QTest::mouseClick(g.btnDownStop, Qt::LeftButton);
  };
  QTest::mouseClick(g.btnDownStart, Qt::LeftButton);
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(g.BlastDownloader()->DownloadAborted);
  EXPECT_EQ(g.CellText(2, nr), "Not downloaded") << "the update made it old";
  // The partial archive stays in the temp folder for a later run to resume.
  EXPECT_TRUE(fs::exists(TempFolder() / "nr.00.tar.gz"));
  EXPECT_TRUE(g.btnDownStart->isEnabled());
}

TEST_F(DownloaderWindow, ASavedListWithAutomaticDownloadStartsByItself) {
  REQUIRE_SERVER();
  WriteIni();
  {
    TBlastFiles saved;
    saved.CreateKnownDatabases();
    // Index 26 is shown in grid row 27, below, because of the header row.
    saved.Items(26)->GetIt = true;  // "vector"
    ASSERT_TRUE(saved.SaveToFile(ResumePath().string()));
  }
  // The ini is rewritten with automatic download on; with a saved list at opening, the form starts
  // the run without a click.
  WriteIni("chkAutoUpdate=1\n");
  Open();
  EXPECT_TRUE(WaitUntil([this] { return fs::exists(DbFolder() / "vector.nsq") && !form->Busy(); }))
      << LogText();
  EXPECT_EQ(form->CellText(2, 27), "Download complete");
}

TEST_F(DownloaderWindow, ClosingDuringADownloadStopsItFirstAndSavesTheState) {
  REQUIRE_SERVER();
  std::string big(500000, 'z');
  for (size_t i = 0; i < big.size(); i += 5) big[i] = static_cast<char>('a' + i * 11 % 26);
  ncbi.AddVolume("htgs.00.tar.gz", {{"htgs.00.nsq", big}});
  WriteIni();
  TfrmDownloader& f = Open();
  bool closed = false;
  auto onWork = f.FTP().OnWork;
  f.FTP().OnWork = [&](TFtpClient* c, int64_t n) {
    onWork(c, n);
    if (closed || n == 0) return;
    closed = true;
    // The close comes from inside the transfer callback, so the form has to end the run before it
    // shuts down.
    f.close();
  };
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  f.BlastDownloader()->Items(RowOf(f, "htgs") - 1)->GetIt = true;
  QTest::mouseClick(f.btnDownStart, Qt::LeftButton);
  ASSERT_TRUE(closed);
  EXPECT_TRUE(WaitUntil([&] { return !f.isVisible(); }));
  // BlastDownloader returns null once the form has shut the downloader down.
  EXPECT_EQ(f.BlastDownloader(), nullptr) << "shut down once the run ended";
  TBlastFiles back;
  back.LoadFromFile(ResumePath().string());
  // The saved state keeps the mark and the incomplete status, so a later run goes on from there.
  EXPECT_TRUE(back.Items(10)->GetIt);
  EXPECT_FALSE(back.Items(10)->Complete());
}

TEST_F(DownloaderWindow, ClearDownloadInfoRebuildsTheRowsVolumes) {
  REQUIRE_SERVER();
  WriteIni();
  TfrmDownloader& f = Open();
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  const int nt = RowOf(f, "nt");
  TBlastFile* db = f.BlastDownloader()->Items(nt - 1);
  db->Pieces(0)->Complete = true;
  // Completing the first volume by hand gives 1/2 without any download.
  db->Pieces(0)->DateOffline = 41000;
  EXPECT_EQ(f.CellText(5, nt), "1/2");
  f.Grid->SetTopRow(1);
  // A right-click on the row brings the pop-up, where the user picks "Clear download info".
  emit f.Grid->customContextMenuRequested(f.Grid->viewport()->mapTo(f.Grid, f.Grid->CellRect(1, nt).center()));
  EXPECT_EQ(f.Grid->Row(), nt);
  // A partial download of the old volume must not begin the rebuilt one.
  testsupport::WriteAll(TempFolder() / "nt.01.tar.gz", "old bytes");
  f.actClearInfo->trigger();
  EXPECT_EQ(f.BlastDownloader()->Items(nt - 1)->DownloadedPieces(), 0);
  EXPECT_EQ(f.CellText(5, nt), "0/2");
  EXPECT_EQ(f.CellText(4, nt), "Never");
  EXPECT_FALSE(fs::exists(TempFolder() / "nt.01.tar.gz"));
}

TEST_F(DownloaderWindow, ClearDownloadInfoKeepsTheProgressWhenTheUpdateCheckFails) {
  REQUIRE_SERVER();
  WriteIni();
  TfrmDownloader& f = Open();
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  // Even with a listing already in memory, clearing needs the server: once the server is stopped,
  // the row keeps 1/2 and an error is logged.
  ASSERT_FALSE(f.BlastDownloader()->Listing().empty());
  const int nt = RowOf(f, "nt");
  TBlastFile* db = f.BlastDownloader()->Items(nt - 1);
  db->Pieces(0)->Complete = true;
  db->Pieces(0)->DateOffline = 41000;
  // The server is gone by the time the user clears the row: the listing read earlier is old.
  server->Stop();
  f.Grid->SetTopRow(1);
  emit f.Grid->customContextMenuRequested(f.Grid->viewport()->mapTo(f.Grid, f.Grid->CellRect(1, nt).center()));
  f.actClearInfo->trigger();
  EXPECT_EQ(f.BlastDownloader()->Items(nt - 1)->DownloadedPieces(), 1);
  EXPECT_EQ(f.CellText(5, nt), "1/2");
  EXPECT_TRUE(Has(f.RamLog().GetErrors(),
                  "The download information was not cleared: the file list of the server could not be read."))
      << LogText();
}

TEST_F(DownloaderWindow, ADamagedResumeFileIsReportedAndKept) {
  WriteIni();
  // Content that is not a resume file: the form logs it as unsupported, shows an empty grid, and
  // closing leaves the file as it was.
  testsupport::WriteAll(ResumePath(), "not a resume file");
  TfrmDownloader& f = Open();
  EXPECT_TRUE(Has(f.RamLog().GetErrors(), "Unsupported file!")) << LogText();
  EXPECT_EQ(f.Grid->RowCount(), 1);
  Close();
  EXPECT_EQ(testsupport::ReadAll(ResumePath()), "not a resume file");
}

TEST_F(DownloaderWindow, StartWithLoginFollowsTheCheckBox) {
  WriteIni();
  TfrmDownloader& f = Open();
  const std::string name = fs::path(QCoreApplication::applicationFilePath().toStdString()).stem().string();
  // The autostart entry is named after the running program's file without its extension, in the
  // autostart folder under XDG_CONFIG_HOME.
  const fs::path entry = home.path() / "config/autostart" / (name + ".desktop");
  EXPECT_FALSE(fs::exists(entry));
  QTest::mouseClick(f.chkAutoRun, Qt::LeftButton);
  EXPECT_TRUE(fs::exists(entry));
  // A second click clears the check box and removes the entry again.
  QTest::mouseClick(f.chkAutoRun, Qt::LeftButton);
  EXPECT_FALSE(fs::exists(entry));
}

TEST_F(DownloaderWindow, MarksAndFinishedVolumesReachTheResumeFileAtOnceSoAKilledRunGoesOn) {
  REQUIRE_SERVER();
  // A large nt.01 replaces the small one, so its transfer spans several OnWork calls.
  const std::string big = BigText("nt");
  ncbi.AddVolume("nt.01.tar.gz", {{"nt.01.nsq", big}});
  WriteIni();
  TfrmDownloader& f = Open();
  // What the file holds while the second volume comes in is what a kill would leave.
  const fs::path atKill = home.path() / "at the kill.bin";
  auto onWork = f.FTP().OnWork;
  f.FTP().OnWork = [&](TFtpClient* c, int64_t n) {
    onWork(c, n);
    const TBlastFile* db = f.BlastDownloader()->CurDBFile;
    // The copy is taken once, at the first bytes of nt.01. By then nt.00 is finished, so the file
    // at that moment is what a killed process would leave.
    if (n > 0 && db && db->CurPiece && db->CurPiece->Name == "nt.01.tar.gz" && !fs::exists(atKill))
      fs::copy_file(ResumePath(), atKill);
  };
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  const int nt = RowOf(f, "nt");
  ASSERT_GT(nt, 0) << LogText();
  f.Grid->SetTopRow(nt);
  const QPoint inGetIt = f.Grid->CellRect(0, nt).center();
  QTest::mouseClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, inGetIt);
  QTest::mouseDClick(f.Grid->viewport(), Qt::LeftButton, Qt::NoModifier, inGetIt);
  {
    TBlastFiles disk;
    // The double-click alone writes the resume file, before any download starts.
    ASSERT_TRUE(fs::exists(ResumePath())) << "the mark is saved at once";
    disk.LoadFromFile(ResumePath().string());
    EXPECT_TRUE(disk.Items(nt - 1)->GetIt);
  }

  // The server cuts the next transfer of nt.01 after 10000 bytes, so the first run leaves a
  // partial archive of that length.
  server->CutNextRetr("nt.01.tar.gz", 10000);
  QTest::mouseClick(f.btnDownStart, Qt::LeftButton);
  ASSERT_TRUE(fs::exists(atKill)) << LogText();
  Close();
  // The snapshot is copied over the resume file written at close, as if the process had died
  // during the transfer.
  fs::copy_file(atKill, ResumePath(), fs::copy_options::overwrite_existing);

  TfrmDownloader& g = Open();
  EXPECT_EQ(g.CellText(0, nt), "Yes");
  EXPECT_EQ(g.CellText(5, nt), "1/2");
  // Only commands sent from here on are checked.
  const size_t before = server->CommandLog().size();
  QTest::mouseClick(g.btnDownStart, Qt::LeftButton);
  const std::string retrs = server->CommandLog().substr(before);
  EXPECT_FALSE(Has(retrs, "RETR nt.00.tar.gz ")) << "the finished volume is not fetched again: " << retrs;
  // The log line carries the offset 10000, the bytes received before the cut, so the transfer goes
  // on from there.
  EXPECT_TRUE(Has(retrs, "RETR nt.01.tar.gz 10000\n")) << "the partial one goes on: " << retrs;
  EXPECT_EQ(g.CellText(2, nt), "Download complete") << LogText();
  EXPECT_EQ(testsupport::ReadAll(DbFolder() / "nt.01.nsq"), big);
}

TEST_F(DownloaderWindow, TheGridShowsTheDatabaseAtWorkWithoutWaitingForTheEnd) {
  REQUIRE_SERVER();
  WriteIni();
  TfrmDownloader& f = Open();
  auto onWork = f.FTP().OnWork;
  QTest::mouseClick(f.btnGetFiles, Qt::LeftButton);
  const int nt = RowOf(f, "nt");
  ASSERT_GT(nt, 0) << LogText();
  f.BlastDownloader()->Items(nt - 1)->GetIt = true;
  f.Grid->SetTopRow(nt);
  // The progress bar's first showing resizes the grid, which repaints it all: done beforehand.
  f.ProgressBar->show();
  f.lblProgress->show();
  QTest::qWait(50);

  // The "Last download" cell of nt, painted while nt is the database at work.
  bool paintedAtWork = false, sawProgress = false;
  std::string shownThen;
  TPaintWatch watch;
  // A paint counts only if it touches nt's last-download cell while nt is the database at work.
  watch.OnPaint = [&](const QRegion& Region) {
    if (f.BlastDownloader()->CurDBFile == f.BlastDownloader()->Items(nt - 1) &&
        Region.intersects(f.Grid->CellRect(4, nt)))
      paintedAtWork = true;
  };
  f.Grid->viewport()->installEventFilter(&watch);
  f.FTP().OnWork = [&](TFtpClient* c, int64_t n) {
    onWork(c, n);
    if (sawProgress || n == 0) return;
    // The first bytes of the first volume: the row must already show the work.
    sawProgress = true;
    // Pending paints are delivered here, so a repaint queued when nt started has reached the
    // filter before the check.
    QCoreApplication::processEvents();
    shownThen = f.CellText(4, nt);
    EXPECT_TRUE(paintedAtWork) << "the row still shows what it showed before the run";
  };
  QTest::mouseClick(f.btnDownStart, Qt::LeftButton);
  f.Grid->viewport()->removeEventFilter(&watch);
  ASSERT_TRUE(sawProgress) << LogText();
  EXPECT_EQ(shownThen, "In progress");
  EXPECT_EQ(f.CellText(2, nt), "Download complete");
}

TEST_F(DownloaderWindow, CheckForUpdatesWithoutABrowserGivesTheAddress) {
  const fs::path bin = home.path() / "bin";
  fs::create_directories(bin);
  // An xdg-open that exits with 3 makes opening the browser fail.
  testsupport::WriteAll(bin / "xdg-open", "#!/bin/sh\nexit 3\n");
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  env.Set("PATH", bin.string());
  WriteIni();
  TfrmDownloader& f = Open();
  f.PageCtrl->setCurrentWidget(f.tabAbout);
  QTest::mouseClick(f.btnCheckWebUpdates, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], std::string("Cannot start a web browser. You can download the newest version at this address:CRLF") +
                          kDownloadPage);
}

// The downloader on a small screen: at its default place, with bounds saved on a 2560x1440
// screen and with a size larger than the screen it opens inside the screen, its log and the
// welcome panel's OK in view (so a failed "Show databases" can be read).
TEST_F(DownloaderWindow, ScreenFitWindowLogAndWelcomePanelStayOnScreen) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct Case {
    const char* Name;
    const char* Bounds;
  };
  const Case cases[] = {
      {"defaults", ""},
      {"saved on a 2560x1440 screen", "Left=1900\nTop=1000\nWidth=930\nHeight=660\n"},
      {"larger than the screen", "Left=0\nTop=0\nWidth=2400\nHeight=1400\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case writes its bounds, none for the defaults, after the form header. pnlInfo is not
    // written, so the welcome panel shows.
    testsupport::WriteAll(IniPath(), "[Common]\nBlastDBFolder=" + DbFolder().string() + "/\n[SeqmirrorForm]\n" + c.Bounds);
    TfrmDownloader& f = Open();
    // The window is shown and settled, so the placement actually on screen is what gets checked.
    f.show();
    testsupport::SettleWindows();
    EXPECT_TRUE(testsupport::WindowOnScreen(&f));
    for (QWidget* w : std::initializer_list<QWidget*>{f.Log, f.btnInfoOk, f.btnGetFiles, f.btnDownStart, f.btnDownStop}) {
      // Each control is scrolled into view first, so reachable means it can be brought into view
      // inside the screen.
      testsupport::ScrollIntoView(w);
      EXPECT_TRUE(testsupport::ControlReachable(w)) << w->objectName().toStdString();
    }
    Close();
  }
}
