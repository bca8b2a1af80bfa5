// The launcher window, driven as a user drives it.
#include "FormMain.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "IniFile.h"
#include "ScreenFit.h"
#include "ToolhubSandbox.h"
#include "VantorColors.h"
#include "VantorEnv.h"
#include "VantorRegistry.h"

namespace fs = std::filesystem;
using namespace toolhub;

namespace {

// Each test gets a sandbox, which supplies the home folder, the INI path and recorders for
// messages and questions, plus a suite/bin folder that serves as the launcher's program folder.
class FormMain : public ::testing::Test {
protected:
  void SetUp() override { fs::create_directories(suite / "bin"); }

  TfrmMain& Open() {
    // The starter records each argument vector and reports success, so no program runs and the
    // test can compare what would have started.
    form = std::make_unique<TfrmMain>(TToolLauncher(BinFolder(), [this](const std::vector<std::string>& Argv) {
      started.push_back(Argv);
      return true;
    }));
    // InitLauncher runs before show, the same order main uses.
    form->InitLauncher();
    form->show();
    return *form;
  }
  // The trailing '/' matches the form TToolLauncher keeps, so expected paths are built by plain
  // concatenation.
  std::string BinFolder() const { return (suite / "bin").string() + "/"; }
  static std::string Text(const QLineEdit* Edit) { return Edit->text().toStdString(); }
  // Reads the background back as a number in the same byte order as the kFolder constants.
  static uint32_t Shade(const QLineEdit* Edit) { return vantor::FromQColor(Edit->palette().color(QPalette::Base)); }

  ToolhubSandbox box;
  fs::path suite = box.Dir / "suite";
  std::unique_ptr<TfrmMain> form;
  std::vector<std::vector<std::string>> started;
};

TEST_F(FormMain, FirstStartWithoutBlastShowsTheFallbackFolders) {
  TfrmMain& f = Open();
  EXPECT_EQ(f.windowTitle().toStdString(), "Slydra Nuvora");
  EXPECT_EQ(f.lblTitle1->text().toStdString(), "Slydra Nuvora");
  EXPECT_EQ(f.lblTitle2->text().toStdString(), "Slydra Nuvora");
  // Expects the build to define TOOLHUB_VERSION as 1.0.0.
  EXPECT_EQ(f.lblVersion->text().toStdString(), " v1.0.0");
  // No BLAST+ in the sandbox and no saved folders, so both edits show the per-user defaults.
  EXPECT_EQ(Text(f.edtBlast), box.Home() + "Blast/");
  EXPECT_EQ(Text(f.edtBlastDB), box.Home() + "Blast/DB/");
  // Neither folder exists: both edits are light red; each turns light green as soon as its
  // text names a folder.
  EXPECT_EQ(Shade(f.edtBlast), TfrmMain::kFolderMissing);
  EXPECT_EQ(Shade(f.edtBlastDB), TfrmMain::kFolderMissing);
  fs::create_directories(box.Home() + "dbs");
  f.edtBlastDB->clear();
  // Only "dbs" exists: the typed "...db" stays kFolderMissing, and the final "s" turns it
  // kFolderFound.
  QTest::keyClicks(f.edtBlastDB, QString::fromStdString(box.Home() + "db"));
  EXPECT_EQ(Shade(f.edtBlastDB), TfrmMain::kFolderMissing);
  QTest::keyClick(f.edtBlastDB, Qt::Key_S);
  EXPECT_EQ(Shade(f.edtBlastDB), TfrmMain::kFolderFound);
  EXPECT_EQ(Shade(f.edtBlast), TfrmMain::kFolderMissing);
  // Start-up and typing showed no message.
  EXPECT_TRUE(box.Shown.empty());
}

TEST_F(FormMain, ToolButtonsStartTheirPrograms) {
  TfrmMain& f = Open();
  // Missing programs: one box each, nothing started.
  for (QPushButton* b : {f.btnInstallBlast, f.btnDownloadDB, f.btnCreateDB, f.btnDBMining, f.btnFastQ, f.btnDereplicator})
    QTest::mouseClick(b, Qt::LeftButton);
  // Six clicks give six messages, in button order.
  ASSERT_EQ(box.Shown.size(), 6u);
  // "Pyrenex.exe" is looked up as lower-case "pyrenex" in bin/, with no extension.
  EXPECT_EQ(box.Shown[0].Text, "File \"" + BinFolder() + "pyrenex\" does not exist");
  EXPECT_EQ(box.Shown[1].Text, "File \"" + BinFolder() + "seqmirror\" does not exist");
  EXPECT_EQ(box.Shown[2].Text, "File \"" + BinFolder() + "dovaline\" does not exist");
  EXPECT_EQ(box.Shown[3].Text, "File \"" + BinFolder() + "mendrake\" does not exist");
  // Sibling programs report an error with the bare name, because neither suite/ nor bin/ holds
  // them yet.
  EXPECT_EQ(box.Shown[4].Text, "Program not found: quillora");
  EXPECT_EQ(box.Shown[5].Text, "Program not found: oskalin");
  EXPECT_TRUE(started.empty());

  box.Shown.clear();
  for (const char* p : {"pyrenex", "seqmirror", "dovaline", "mendrake", "quillora", "oskalin"})
    ToolhubSandbox::MakeExecutable(BinFolder() + p, "#!/bin/sh\n");
  // quillora exists in both bin/ and its parent suite/. Because the parent is searched first,
  // suite/quillora starts, while oskalin exists only in bin/.
  ToolhubSandbox::MakeExecutable(suite.string() + "/quillora", "#!/bin/sh\n");
  for (QPushButton* b : {f.btnInstallBlast, f.btnDownloadDB, f.btnCreateDB, f.btnDBMining, f.btnFastQ, f.btnDereplicator})
    QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_TRUE(box.Shown.empty());
  const std::vector<std::vector<std::string>> expected = {
      {BinFolder() + "pyrenex"},  {BinFolder() + "seqmirror"},          {BinFolder() + "dovaline"},
      {BinFolder() + "mendrake"}, {suite.string() + "/quillora"}, {BinFolder() + "oskalin"}};
  EXPECT_EQ(started, expected);

  // The main folder's Apply changes nothing.
  QTest::mouseClick(f.btnApplyBlast, Qt::LeftButton);
  EXPECT_TRUE(box.Asked.empty());
  EXPECT_FALSE(fs::exists(vantor::NcbircFile()));
}

TEST_F(FormMain, ApplyAsksThenWritesBlastdbEverywhere) {
  TfrmMain& f = Open();
  // A folder with a blank in its name.
  const std::string dbs = box.Home() + "my dbs/";
  f.edtBlastDB->setText(QString::fromStdString(dbs));

  // Declining leaves BLASTDB at the sandbox's "/before/" and writes none of the places that Apply
  // writes.
  box.Answer = false;
  QTest::mouseClick(f.btnApplyBlastDB, Qt::LeftButton);
  EXPECT_EQ(box.Asked, std::vector<std::string>{"Are you sure you want to change the default DB path?"});
  EXPECT_STREQ(std::getenv("BLASTDB"), "/before/");
  EXPECT_FALSE(fs::exists(vantor::NcbircFile()));
  EXPECT_FALSE(fs::exists(vantor::EnvironmentDFile("BLASTDB")));
  EXPECT_FALSE(vantor::RegKeyExists(rkCurrentUser, "Environment"));

  box.Answer = true;
  // Once accepted, the same folder must appear in ~/.ncbirc under BLAST, in the session
  // environment file, under the registry Environment key and in the process's own environment.
  QTest::mouseClick(f.btnApplyBlastDB, Qt::LeftButton);
  EXPECT_TRUE(box.Shown.empty());
  EXPECT_EQ(TIniFile(vantor::NcbircFile()).ReadString("BLAST", "BLASTDB", "?"), dbs);
  EXPECT_NE(testsupport::ReadAll(vantor::EnvironmentDFile("BLASTDB")).find("BLASTDB=\"" + dbs + "\""), std::string::npos);
  EXPECT_EQ(vantor::RegReadStringDef(rkCurrentUser, "Environment", "BLASTDB", "?"), dbs);
  EXPECT_EQ(std::string(std::getenv("BLASTDB")), dbs);

  // A folder the session files cannot hold is refused with a message; nothing changes.
  f.edtBlastDB->setText(QStringLiteral("/data/$USER/dbs/"));
  QTest::mouseClick(f.btnApplyBlastDB, Qt::LeftButton);
  // The refusal arrives as exactly one error message starting with the prefix ApplyDBFolder adds.
  // The earlier ~/.ncbirc value remains.
  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_EQ(box.Shown[0].Kind, vantor::TMsgKind::mkError);
  EXPECT_EQ(box.Shown[0].Text.rfind("Cannot set BLASTDB.", 0), 0u) << box.Shown[0].Text;
  EXPECT_EQ(TIniFile(vantor::NcbircFile()).ReadString("BLAST", "BLASTDB", "?"), dbs);
}

TEST_F(FormMain, AutoDetectFillsBothFoldersFromTheNewestInstallation) {
  TfrmMain& f = Open();
  // Two fake installations are made. The folder returned for "2.2.9+" is the one Auto detect must
  // choose.
  box.FakeBlast("2.2.29+");
  const std::string newest = box.FakeBlast("2.2.9+");
  // Creating its DB folder lets both edits turn kFolderFound.
  fs::create_directories(newest + "DB");
  QTest::mouseClick(f.btnAutoDetect, Qt::LeftButton);
  EXPECT_EQ(Text(f.edtBlast), newest);
  EXPECT_EQ(Text(f.edtBlastDB), newest + "DB/");
  EXPECT_EQ(Shade(f.edtBlast), TfrmMain::kFolderFound);
  EXPECT_EQ(Shade(f.edtBlastDB), TfrmMain::kFolderFound);

  // Nothing installed any more, or only keys that name no usable folder: the per-user
  // default, never a relative "DB/" that Apply would hand to BLASTDB.
  fs::remove_all(box.Dir / "opt");
  // Entries accumulate across the cases: first none, then a key outside the blast naming, a blast
  // key with an empty folder, and one with a relative folder.
  const std::pair<const char*, const char*> keys[] = {
      {nullptr, nullptr}, {"Software\\NCBI\\other", "/apps/other/"}, {"Software\\NCBI\\blast-2.2.9+", ""},
      {"Software\\NCBI\\blast-2.3.0+", "relative/blast"}};
  for (const auto& [key, folder] : keys) {
    SCOPED_TRACE(key ? key : "no key");
    // The key's unnamed default value holds the folder.
    if (key) ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, key, "", folder));
    QTest::mouseClick(f.btnAutoDetect, Qt::LeftButton);
    EXPECT_EQ(Text(f.edtBlast), box.Home() + "Blast/");
    EXPECT_EQ(Text(f.edtBlastDB), box.Home() + "Blast/DB/");
  }
}

TEST_F(FormMain, APackageInstalledBlastIsShownAndKeptByAutoDetect) {
  // Debian's ncbi-blast+: /usr/bin/blastn, so the main folder is /usr/ (here a stand-in prefix
  // counted as package-managed); the databases go to the per-user folder.
  const std::string usr = box.FakePackagedBlast();
  TfrmMain& f = Open();
  // Read at first start with no INI value yet, so this is the detection default.
  EXPECT_EQ(Text(f.edtBlast), usr);
  EXPECT_EQ(Shade(f.edtBlast), TfrmMain::kFolderFound);
  EXPECT_EQ(Text(f.edtBlastDB), box.Home() + "Blast/DB/");

  // The user's own choices are replaced by what was found, the correct /usr/ kept.
  for (QLineEdit* e : {f.edtBlast, f.edtBlastDB}) {
    e->clear();
    QTest::keyClicks(e, QString::fromStdString(box.Home() + "elsewhere/"));
  }
  QTest::mouseClick(f.btnAutoDetect, Qt::LeftButton);
  EXPECT_EQ(Text(f.edtBlast), usr);
  EXPECT_EQ(Text(f.edtBlastDB), box.Home() + "Blast/DB/");
  EXPECT_TRUE(box.Shown.empty());
}

TEST_F(FormMain, BrowseButtonsOpenAtTheEditsFolderAndTakeTheChoice) {
  TfrmMain& f = Open();
  const std::string start = box.Home() + "start/";
  const std::string chosen = box.Home() + "start/chosen";
  fs::create_directories(chosen);
  f.edtBlastDB->setText(QString::fromStdString(start));

  QString title, openedAt;
  bool accept = false;
  QTimer driver;
  // Every 20 ms the timer looks for the modal folder dialog, which blocks inside mouseClick. It
  // records the title and start folder, then accepts or cancels.
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    title = d->windowTitle();
    openedAt = d->directory().absolutePath();
    if (accept) {
      // Typed as a user types it: the dialog's folder listing loads in the background.
      d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(chosen));
      QMetaObject::invokeMethod(d, "accept");
    } else {
      d->reject();
    }
  });
  driver.start(20);
  QTest::mouseClick(f.btnBrowseBlastDB, Qt::LeftButton);
  EXPECT_EQ(title.toStdString(), "Locate Blast DB folder");
  // The dialog reports its folder without the trailing '/' that the edit holds.
  EXPECT_EQ(openedAt.toStdString() + "/", start);
  EXPECT_EQ(Text(f.edtBlastDB), start);  // cancelled: unchanged

  accept = true;
  QTest::mouseClick(f.btnBrowseBlastDB, Qt::LeftButton);
  // The accepted folder comes back with a trailing '/'.
  EXPECT_EQ(Text(f.edtBlastDB), chosen + "/");
  EXPECT_EQ(Shade(f.edtBlastDB), TfrmMain::kFolderFound);

  title.clear();
  f.edtBlast->setText(QString::fromStdString(start));
  // The timer still accepts, so the main folder's Browse takes the same choice.
  QTest::mouseClick(f.btnBrowseBlast, Qt::LeftButton);
  driver.stop();
  EXPECT_EQ(title.toStdString(), "Locate Blast folder");
  EXPECT_EQ(Text(f.edtBlast), chosen + "/");
}

TEST_F(FormMain, ClosingKeepsBoundsAndFoldersForTheNextStart) {
  QSize outer;
  {
    TfrmMain& f = Open();
    f.move(120, 90);
    // Sets a client size of 640x400; the saved size also counts the frame.
    f.resize(640, 400);
    // The settings keep the outer size, frame included.
    outer = f.frameGeometry().size();
    f.edtBlast->setText(QStringLiteral("/srv/blast/"));
    f.edtBlastDB->setText(QStringLiteral("/srv/blast dbs/"));
    // Destroying the form runs SaveSettings.
    form.reset();
  }
  TIniFile ini(box.IniPath());
  EXPECT_EQ(ini.ReadString("Common", "BlastFolder", "?"), "/srv/blast/");
  EXPECT_EQ(ini.ReadString("Common", "BlastDBFolder", "?"), "/srv/blast dbs/");
  EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), outer.width());
  EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 0), outer.height());

  TfrmMain& again = Open();
  EXPECT_EQ(Text(again.edtBlast), "/srv/blast/");
  EXPECT_EQ(Text(again.edtBlastDB), "/srv/blast dbs/");
  EXPECT_EQ(again.frameGeometry().size(), outer);
  // The saved outer size reopens as the same client size.
  EXPECT_EQ(again.size(), QSize(640, 400));
  EXPECT_EQ(again.x(), ini.ReadInteger("MainForm", "Left", -1));
  EXPECT_EQ(again.y(), ini.ReadInteger("MainForm", "Top", -1));

  // A window that never read its settings leaves them alone.
  form.reset();
  const std::string before = testsupport::ReadAll(box.IniPath());
  { TfrmMain unread{TToolLauncher(BinFolder())}; }
  EXPECT_EQ(testsupport::ReadAll(box.IniPath()), before);
}

}  // namespace

// The launcher on a small screen: at its default place, with bounds saved on a 2560x1440
// screen and larger than the screen, it opens inside the screen with every button in view.
TEST_F(FormMain, ScreenFitWindowAndItsButtonsStayOnScreen) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct Case {
    const char* Name;
    const char* Ini;
  };
  // The cases are an empty INI, bounds past the right and bottom edges of a smaller screen, and a
  // window larger than the screen that starts left of it.
  const Case cases[] = {
      {"defaults", ""},
      {"saved on a 2560x1440 screen", "[MainForm]\nLeft=2000\nTop=1100\nWidth=600\nHeight=420\n"},
      {"larger than the screen", "[MainForm]\nLeft=-40\nTop=0\nWidth=2400\nHeight=1400\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Overwritten before each Open, because the previous form's reset has just saved its own
    // bounds.
    testsupport::WriteAll(box.IniPath(), c.Ini);
    TfrmMain& f = Open();
    testsupport::SettleWindows();
    EXPECT_TRUE(testsupport::WindowOnScreen(&f));
    for (QWidget* w : std::initializer_list<QWidget*>{f.btnInstallBlast, f.btnDownloadDB, f.btnCreateDB, f.btnDBMining,
                                                      f.btnFastQ, f.btnDereplicator, f.btnApplyBlast, f.btnApplyBlastDB,
                                                      f.btnAutoDetect}) {
      // Each button is scrolled into view before the check, so each must be reachable by the user.
      testsupport::ScrollIntoView(w);
      EXPECT_TRUE(testsupport::ControlReachable(w)) << w->objectName().toStdString();
    }
    form.reset();
  }
}
