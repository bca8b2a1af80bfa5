// The program body and the start-up procedure: first start against a later one.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <functional>

#include "FormUpdater.h"
#include "MainWindowEnv.h"
#include "ScopedAppFolder.h"
#include "ScreenFit.h"
#include "VantorAdmin.h"
#include "VantorMsgDispatcher.h"
#include "VantorRichLog.h"
#include "cINIFile.h"

using sftest::MainWindowEnv;
using sftest::TodayIso;
namespace fs = std::filesystem;

namespace {

QWidget* ManagerFrame() { return FrmManager ? FrmManager->parentWidget() : nullptr; }

// The Project Manager's place when shown: the stored one, moved only as far as its frame (no
// smaller than the form allows, no larger than the area) needs to lie whole inside the MDI area.
QPoint PlacedWhole(QPoint Stored) {
  const QSize area = FrmCorvo->MdiArea->viewport()->size();
  const QRect g = ManagerFrame()->geometry();
  EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
  return {std::min(Stored.x(), area.width() - g.width()), std::min(Stored.y(), area.height() - g.height())};
}

bool Contains(const std::string& Haystack, const std::string& Needle) {
  return Haystack.find(Needle) != std::string::npos;
}

struct AdminRights {
  explicit AdminRights(bool Value) { vantor::OverrideAdminRightsForTesting(Value); }
  ~AdminRights() { vantor::OverrideAdminRightsForTesting(std::nullopt); }
};

}  // namespace

TEST(Startup, FirstStartSetsTheProgramUp) {
  MainWindowEnv env;
  AdminRights user(false);
  ASSERT_FALSE(fs::exists(env.IniPath()));
  env.CreateWindows();
  // The program body leaves every window hidden; the Project Manager is a minimised MDI child.
  EXPECT_FALSE(FrmCorvo->isVisible());
  EXPECT_TRUE(ManagerFrame()->isMinimized());
  EXPECT_FALSE(ManagerFrame()->isVisible());
  ASSERT_TRUE(env.RunStartup());
  // The tasks panel is shown last, with the focus on its blinking "Tutorial" button; the news
  // window, created minimised just before, does not take it.
  ASSERT_NE(frmTasks, nullptr);
  EXPECT_TRUE(frmTasks->isVisible());
  EXPECT_TRUE(frmTasks->btnTutorial->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), frmTasks->btnTutorial);
  sftest::WaitUntil([] { return false; }, 300);
  EXPECT_EQ(QApplication::focusWidget(), frmTasks->btnTutorial);

  EXPECT_TRUE(seqforge::FirstRun);
  EXPECT_TRUE(FrmCorvo->isVisible());
  EXPECT_TRUE(FrmCorvo->isMaximized());
  EXPECT_TRUE(FrmCorvo->windowTitle().startsWith(QStringLiteral("DNA Corvo v4.0.0")));
  EXPECT_TRUE(FrmCorvo->barTop->isVisible());
  EXPECT_TRUE(FrmCorvo->Tutorial->isVisible());
  EXPECT_FALSE(FrmCorvo->pnlUserEmail->isVisible());

  // Project Manager: at the top left, at most 950 wide, still hidden and minimised.
  QWidget* pm = ManagerFrame();
  EXPECT_TRUE(pm->isMinimized());
  EXPECT_FALSE(pm->isVisible());
  FrmCorvo->actProjMan->trigger();
  EXPECT_TRUE(pm->isVisible());
  EXPECT_FALSE(pm->isMinimized());
  EXPECT_EQ(pm->geometry().topLeft(), QPoint(1, 1));
  EXPECT_LE(pm->width(), 950);

  // First-run actions: install records, desktop shortcut, the demo folder in the recent list;
  // no association questions without administrator rights.
  EXPECT_TRUE(fs::exists(env.Dir / "home/Desktop/DNA Corvo Assembler.desktop"));
  const std::string registry = testsupport::ReadAll(env.Dir / "config/VantorDesign/registry/HKEY_CURRENT_USER.reg");
  EXPECT_TRUE(Contains(registry, "App data path")) << registry;
  EXPECT_TRUE(Contains(registry, "Install path")) << registry;
  EXPECT_TRUE(env.Asked.empty());
  ASSERT_FALSE(env.Mru->FileList().isEmpty());
  EXPECT_EQ(env.Mru->FileList().first().toStdString(), seqforge::DemoSamplesFolder());

  // The default button, the picture-only buttons, the home-mode menu.
  EXPECT_TRUE(FrmCorvo->btnFirstContig->isDefault());
  EXPECT_TRUE(FrmCorvo->btnNewTask->text().isEmpty());
  EXPECT_TRUE(FrmCorvo->btnTraceview->text().isEmpty());
  EXPECT_TRUE(FrmCorvo->btnSettings->text().isEmpty());
  EXPECT_EQ(FrmCorvo->actOrderNow->text(), QStringLiteral("Instant purchase (price starts at $69)"));
  EXPECT_FALSE(FrmCorvo->mnaSpecial->menuAction()->isVisible());
  EXPECT_FALSE(FrmCorvo->actDebugLog->isVisible());

  EXPECT_TRUE(FrmManager->Log->toPlainText().contains(QStringLiteral("Tasks window created succesfuly")));
  // "Last Folder" defaults to the demo folder, which does not exist: the program's folder.
  EXPECT_EQ(env.Directory->DirectoryTrail().toStdString(), AppFolder());
  EXPECT_EQ(FrmCorvo->OpenDialog->directory().absolutePath().toStdString() + "/", AppFolder());
  // The filter box and the file list's masks.
  ASSERT_EQ(env.FilterComboBox->count(), 11);
  EXPECT_EQ(env.FilterComboBox->currentText(), QStringLiteral("All supported files"));
  EXPECT_TRUE(env.FileList->Mask().startsWith(QStringLiteral("*.SCF;*.ABI;")));

  // The viewers' shared pictures: the built-in quality picture.
  ASSERT_NE(seqforge::QvBitmap, nullptr);
  ASSERT_NE(seqforge::CursorBitmap, nullptr);
  EXPECT_FALSE(seqforge::QvBitmap->isNull());

  // The news were checked (today's first start) and the first tutorial messages queued.
  EXPECT_NE(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUpdater")), nullptr);
  EXPECT_TRUE(Contains(env.Ini(), "LastNewsCheck=" + TodayIso())) << env.Ini();
  QStringList tutorial = FrmCorvo->Tutorial->Messages();
  tutorial.prepend(FrmCorvo->Tutorial->ShownText());
  EXPECT_TRUE(tutorial.contains(QStringLiteral("HI! THIS IS THE TUTORIAL PANEL")));
  EXPECT_TRUE(tutorial.contains(QStringLiteral("The 'Contig Viewer' will open automatically.")));
}

TEST(Startup, FirstStartWithAdministratorRightsAsksAboutFileTypes) {
  // The settings window's file-type list, in its order: *.scf, *.seq, *.abi, *.ab, *.ab1,
  // *.fasta, *.fa, *.fas, *.fsa, *.fst, *.CorvoProj, then three entries the questions leave alone.
  for (bool yes : {true, false}) {
    MainWindowEnv env;
    AdminRights admin(true);
    env.Answer = yes;
    env.CreateWindows();
    ASSERT_TRUE(env.RunStartup());

    ASSERT_EQ(env.Asked.size(), yes ? 2u : 1u);
    EXPECT_TRUE(env.Asked[0].starts_with("Do you want to associate the sequence files (SEQ, FASTA, ABI)"));
    EXPECT_TRUE(env.Asked[0].ends_with("DNA Corvo will automatically load that sequence."));
    if (!yes) continue;
    EXPECT_TRUE(env.Asked[1].starts_with("Do you want to associate this program also with SCF"));
    std::string states;
    for (int i = 0; i < 11; ++i) states += FrmSettings->FileTypeState(i) == Qt::Checked ? '1' : '0';
    EXPECT_EQ(states, "11111101001");
    // The checked types were registered for all users (the registry stand-in's classes root).
    const std::string classes = testsupport::ReadAll(env.Dir / "config/VantorDesign/registry/HKEY_CLASSES_ROOT.reg");
    EXPECT_TRUE(Contains(classes, "ab1_file")) << classes;
  }
}

TEST(Startup, LaterStartRestoresWhatTheLastRunSaved) {
  MainWindowEnv env;
  const std::string last = env.Folder("reads");
  env.WriteIni("[FrmCorvo]\nWindowState=0\nTop=40\nLeft=30\nWidth=700\nHeight=500\n"
               "[MainWindow]\nactToolbar=0\nactTutorials=1\nMuteTutorial=1\nUserEmail=me@example.org\n"
               "[ProjManager]\nTop=5\nLeft=7\nWidth=400\nHeight=300\nFilterComboBox=4\nLast Folder=" +
               last + "\n[Log]\ntrkLogVerbosity=1\n[Updater]\nLastNewsCheck=" + TodayIso() + "\n");
  env.CreateWindows();
  ASSERT_TRUE(env.RunStartup());

  EXPECT_FALSE(seqforge::FirstRun);
  EXPECT_FALSE(FrmCorvo->isMaximized());
  EXPECT_EQ(FrmCorvo->size(), QSize(700, 500));
  EXPECT_FALSE(FrmCorvo->actToolbar->isChecked());
  EXPECT_FALSE(FrmCorvo->barTop->isVisible());
  EXPECT_FALSE(FrmCorvo->Tutorial->isVisible());
  EXPECT_TRUE(FrmCorvo->Tutorial->Mute());
  EXPECT_EQ(FrmCorvo->lblUserEmail->text(), QStringLiteral("me@example.org"));
  EXPECT_FALSE(FrmCorvo->btnFirstContig->isDefault());
  EXPECT_FALSE(fs::exists(env.Dir / "home/Desktop/DNA Corvo Assembler.desktop"));

  EXPECT_EQ(env.Directory->DirectoryTrail().toStdString(), last);
  EXPECT_EQ(env.FilterComboBox->currentText(), QStringLiteral("SCF chromatograms"));
  EXPECT_EQ(env.FileList->Mask(), QStringLiteral("*.SCF"));
  FrmCorvo->actProjMan->trigger();
  EXPECT_EQ(ManagerFrame()->geometry().topLeft(), PlacedWhole(QPoint(7, 5)));
  // No system folder beside the test program: portable mode, said in the log (verbose level).
  EXPECT_TRUE(FrmManager->Log->toPlainText().contains(QStringLiteral("DNA Corvo is running in \"portable\" mode.")))
      << FrmManager->Log->toPlainText().toStdString();

  // The news were checked earlier today: a line in the log and the status bar, no window.
  EXPECT_EQ(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUpdater")), nullptr);
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), QStringLiteral("The program has already checked the web for news today."));
  EXPECT_TRUE(FrmManager->Log->toPlainText().contains(QStringLiteral("already checked the web for news today")));
}

// The Sample Explorer and the main window's open dialog start in "Last Folder" when it names an
// existing folder by its full path, otherwise in the program's folder.
TEST(Startup, StartFolderIsTheLastFolderWhenItIsAFullPathThatExists) {
  struct RCase {
    const char* What;
    std::string Stored;  // relative to the test's world when it starts with '@'
    std::string Expected;
  };
  const std::string program = AppFolder();
  const RCase cases[] = {
      {"a folder", "@reads/", "@reads/"},
      {"without the trailing slash", "@reads", "@reads/"},
      {"blanks and brackets in the name", "@run 7 (plate B)/", "@run 7 (plate B)/"},
      {"a missing folder", "@gone/", program},
      {"a relative path", "reads/", program},
      {"a Windows drive path", "C:\\reads\\", program},
      {"a Windows network path", "\\\\server\\reads\\", program},
      {"written empty", "", program},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    MainWindowEnv env;
    env.Folder("reads");
    env.Folder("run 7 (plate B)");
    auto full = [&](const std::string& p) { return p.starts_with('@') ? env.Dir.str() + p.substr(1) : p; };
    env.WriteIni("[ProjManager]\nLast Folder=" + full(c.Stored) + "\n[Updater]\nLastNewsCheck=" + TodayIso() + "\n");
    env.CreateWindows();
    ASSERT_TRUE(env.RunStartup());
    EXPECT_EQ(env.Directory->DirectoryTrail().toStdString(), full(c.Expected));
    EXPECT_EQ(FrmCorvo->OpenDialog->directory().absolutePath().toStdString() + "/", full(c.Expected));
  }
}

TEST(Startup, CommandLineOpensOnlyAnExistingFile) {
  MainWindowEnv env;
  env.CreateWindows();
  const std::string file = env.File("cmd/read one.ab1");
  seqforge::OpenCommandLineFile(env.Folder("cmd"));
  seqforge::OpenCommandLineFile(env.Dir.str() + "cmd/missing.ab1");
  seqforge::OpenCommandLineFile("");
  EXPECT_TRUE(env.Viewed.empty());
  seqforge::OpenCommandLineFile(file);
  EXPECT_EQ(env.Viewed, std::vector<std::string>{file});
  EXPECT_EQ(env.Directory->DirectoryTrail().toStdString(), env.Dir.str() + "cmd/");
}

TEST(Startup, StartsWithOnlyTheMainWindow) {
  // Tests and partial builds: the other long-lived windows may be absent.
  MainWindowEnv env;
  FrmCorvo = new TFrmCorvo;
  FrmCorvo->RunsStartup = true;
  ASSERT_TRUE(env.RunStartup());
  EXPECT_TRUE(FrmCorvo->isVisible());
  EXPECT_TRUE(seqforge::FirstRun);
}

TEST(Startup, ProjectManagerBoundsSurviveARestart) {
  MainWindowEnv env;
  env.WriteIni("[Updater]\nLastNewsCheck=" + TodayIso() + "\n");
  env.CreateWindows();
  ASSERT_TRUE(env.RunStartup());
  FrmCorvo->actProjMan->trigger();
  auto* frame = qobject_cast<QMdiSubWindow*>(ManagerFrame());
  ASSERT_NE(frame, nullptr);
  const QSize least = frame->minimumSizeHint();
  const QRect bounds(30, 20, least.width() + 20, least.height() + 10);
  frame->setGeometry(bounds);
  ASSERT_EQ(frame->geometry(), bounds);
  // Minimised, as the Project Manager usually is when the program ends.
  frame->showMinimized();
  ASSERT_TRUE(frame->isMinimized());

  // The program body's shutdown, then a new start.
  seqforge::DestroyLongLivedWindows();
  const std::string ini = env.Ini();
  for (const std::string& line : {std::string("Top=20"), std::string("Left=30"),
                                  "Width=" + std::to_string(bounds.width()), "Height=" + std::to_string(bounds.height())})
    EXPECT_TRUE(Contains(ini, "\n" + line + "\n")) << line << "\n" << ini;
  seqforge::StartingUp = true;
  env.CreateWindows();
  ASSERT_TRUE(env.RunStartup());
  FrmCorvo->actProjMan->trigger();
  EXPECT_FALSE(ManagerFrame()->isMinimized());
  // Where it was, as far as it stays whole inside the main window's area (here smaller than the
  // window).
  EXPECT_EQ(ManagerFrame()->geometry().topLeft(), PlacedWhole(bounds.topLeft()));
}

namespace {

// A system folder of the test's own, with pictures in its Graphics folder, beside the program
// folder the windows are given: never the one beside the test program, which other runs share
// (there it may be a link to the built system folder).
struct SystemGraphics {
  explicit SystemGraphics(std::initializer_list<std::pair<const char*, QSize>> Pictures) {
    fs::create_directories(Dir / "system" / "Graphics");
    for (const auto& [name, size] : Pictures) {
      QImage picture(size, QImage::Format_RGB32);
      picture.fill(Qt::red);
      const fs::path file = Dir / "system" / "Graphics" / name;
      if (!picture.save(QString::fromStdString(file.string()))) ADD_FAILURE() << "cannot write " << file;
    }
  }
  testsupport::TempDir Dir;
  testsupport::ScopedAppFolder Program{Dir.path()};
};

}  // namespace

TEST(Startup, PageIconsComeFromTheGraphicsFolder) {
  SystemGraphics graphics({{"tabBuilder.png", QSize(40, 30)}, {"tabLog.png", QSize(20, 10)}});
  MainWindowEnv env;
  env.WriteIni("[Updater]\nLastNewsCheck=" + TodayIso() + "\n");
  env.CreateWindows();
  ASSERT_TRUE(env.RunStartup());
  // Loaded at start-up, while the Project Manager is still hidden.
  EXPECT_EQ(FrmManager->imgTabSyncIcon->pixmap().size(), QSize(40, 30));
  FrmCorvo->actViewLog->trigger();
  EXPECT_EQ(FrmManager->imgTabSyncIcon->pixmap().size(), QSize(20, 10));
}

TEST(Startup, TheWorkflowPictureShowsOnlyWhenAsked) {
  SystemGraphics graphics({{"WorkFlow.png", QSize(60, 20)}});
  for (const bool show : {true, false}) {
    SCOPED_TRACE(show);
    MainWindowEnv env;
    env.WriteIni("[Updater]\nLastNewsCheck=" + TodayIso() + "\n[SettingsForm]\nShowWrkFlw=" + (show ? "1" : "0") + "\n");
    env.CreateWindows();
    ASSERT_TRUE(env.RunStartup());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FrmSettings->chkShowWrkFlw->isHidden());
    if (show) {
      ASSERT_NE(FrmCorvo->imgWorkflow, nullptr);
      EXPECT_EQ(FrmCorvo->imgWorkflow->pixmap().size(), QSize(60, 20));
    } else {
      EXPECT_EQ(FrmCorvo->imgWorkflow, nullptr);
      EXPECT_EQ(FrmCorvo->findChild<QLabel*>(QStringLiteral("imgWorkflow")), nullptr);
    }
  }
}

namespace {

// The main window's stored bounds: Left, Top (frame corner), Width, Height (client).
QRect StoredMainBounds(const MainWindowEnv& Env) {
  TVantorIniFile ini(Env.IniPath().string(), "FrmCorvo");
  return {ini.ReadInteger("FrmCorvo", "Left", -9999), ini.ReadInteger("FrmCorvo", "Top", -9999),
          ini.ReadInteger("FrmCorvo", "Width", -1), ini.ReadInteger("FrmCorvo", "Height", -1)};
}

}  // namespace

// A window maximised at quit keeps its normal bounds: those it had last when the user had it
// normal in the run, else those it started with, fitted to the screen so that its title bar can
// be reached once it is restored. Restoring it after the next (maximised) start brings them back.
TEST(Startup, AMaximisedQuitKeepsNormalBoundsOnTheScreen) {
  const std::string news = "[Updater]\nLastNewsCheck=" + TodayIso() + "\n";
  struct RCase {
    const char* What;
    std::string Ini;
    std::function<void()> InTheRun;  // what the user does before maximising and quitting
    QRect Expected;                  // empty: the first start's bounds, whatever they are
  };
  const RCase cases[] = {
      {"first start (opens maximised)", "", {}, {}},
      {"bounds written above the screen by an older version",
       "[FrmCorvo]\nWindowState=2\nTop=-19\nLeft=0\nWidth=1041\nHeight=650\n" + news, {}, {0, 0, 1041, 650}},
      {"started maximised, never restored", "[FrmCorvo]\nWindowState=2\nTop=80\nLeft=100\nWidth=900\nHeight=600\n" + news,
       {}, {100, 80, 900, 600}},
      {"moved and sized by the user, then maximised",
       "[FrmCorvo]\nWindowState=0\nTop=80\nLeft=100\nWidth=900\nHeight=600\n" + news,
       [] {
         FrmCorvo->move(150, 120);
         FrmCorvo->resize(800, 500);
         FrmCorvo->showMaximized();
       },
       {150, 120, 800, 500}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    MainWindowEnv env;
    if (!c.Ini.empty()) env.WriteIni(c.Ini);
    env.CreateWindows();
    ASSERT_TRUE(env.RunStartup());
    if (c.InTheRun) c.InTheRun();
    testsupport::SettleWindows();
    ASSERT_TRUE(FrmCorvo->isMaximized());
    const QRect maximised = FrmCorvo->geometry();
    FrmCorvo->close();

    const QRect stored = StoredMainBounds(env);
    EXPECT_NE(stored, maximised);
    EXPECT_TRUE(testsupport::AvailableArea().contains(stored)) << testsupport::Describe(stored);
    if (!c.Expected.isEmpty()) EXPECT_EQ(stored, c.Expected) << testsupport::Describe(stored);
    EXPECT_TRUE(Contains(env.Ini(), "WindowState=2")) << env.Ini();

    // The next start opens maximised; restored, the window lies where it was stored.
    seqforge::DestroyLongLivedWindows();
    seqforge::StartingUp = true;
    env.CreateWindows();
    ASSERT_TRUE(env.RunStartup());
    testsupport::SettleWindows();
    EXPECT_TRUE(FrmCorvo->isMaximized());
    FrmCorvo->showNormal();
    testsupport::SettleWindows();
    EXPECT_EQ(QRect(FrmCorvo->pos(), FrmCorvo->size()), stored) << testsupport::Describe(FrmCorvo->frameGeometry());
  }
}

// Tools left open when the program ends keep the bounds of their MDI frames, as closing them
// does: the program's end destroys each tool while its frame is already going. A tool the user
// maximised keeps the bounds stored before.
TEST(Startup, ToolsOpenAtTheEndKeepTheBoundsOfTheirFrames) {
  struct RTool {
    const char* Name;
    QAction* TFrmCorvo::*Action;
    const char* Class;
    const char* Section;
  };
  const RTool tools[] = {
      {"reverse complement", &TFrmCorvo::actRCtool, "TFrmRC", "RCWindow"},
      {"dereplicator", &TFrmCorvo::actReplicator, "TFrmDereplic", "Dereplicator"},
      {"GenBank converter", &TFrmCorvo::actGbk2Fasta, "TfrmGbkConv", "frmGTE"},
      {"sequence viewer", &TFrmCorvo::actMakeFasta, "TFrmSeqView", "FrmSeqView"},
  };
  const auto stored = [](const char* Section) {
    TVantorIniFile ini = TVantorIniFile::CreateR(Section);
    return QRect(ini.ReadInteger(Section, "Left", -1), ini.ReadInteger(Section, "Top", -1),
                 ini.ReadInteger(Section, "Width", -1), ini.ReadInteger(Section, "Height", -1));
  };
  for (const RTool& t : tools) {
    for (bool maximise : {false, true}) {
      SCOPED_TRACE(std::string(t.Name) + (maximise ? ", maximised" : ", moved and sized"));
      MainWindowEnv env;
      env.WriteIni("[FrmCorvo]\nWindowState=0\nTop=20\nLeft=20\nWidth=1300\nHeight=740\n[Updater]\nLastNewsCheck=" +
                   TodayIso() + "\n");
      env.CreateWindows();
      ASSERT_TRUE(env.RunStartup());
      if (frmTasks) frmTasks->hide();
      (FrmCorvo->*t.Action)->trigger();
      testsupport::SettleWindows(300);
      QWidget* tool = FrmCorvo->FindChildWindowByClass(QString::fromLatin1(t.Class));
      ASSERT_NE(tool, nullptr);
      auto* frame = qobject_cast<QMdiSubWindow*>(tool->parentWidget());
      ASSERT_NE(frame, nullptr);
      const QRect before = stored(t.Section);
      // Somewhere the user could leave it, inside the area, at the least size it allows.
      const QSize size = frame->minimumSizeHint().expandedTo(frame->minimumSize()) + QSize(10, 10);
      const QRect moved(QPoint(30, 12), size);
      frame->setGeometry(moved);
      if (maximise) frame->showMaximized();
      testsupport::SettleWindows(300);
      ASSERT_EQ(frame->geometry(), maximise ? frame->geometry() : moved);
      seqforge::DestroyLongLivedWindows();
      EXPECT_EQ(stored(t.Section), maximise ? before : moved) << testsupport::Describe(stored(t.Section));
    }
  }
}
