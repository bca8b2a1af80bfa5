// Every window of the assembler opens where the user can reach it: on the first start and with
// bounds saved on a 2560x1440 screen. ctest runs these again on 1366x768 and 1024x768 screens.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iostream>
#include <memory>

#include "AsmJobEx.h"
#include "CaptionFit.h"
#include "CorvoAccess.h"
#include "FormAgreement.h"
#include "FormUtil.h"
#include "FrmGbk2Fasta.h"
#include "FrmGrid.h"
#include "MainWindowEnv.h"
#include "ScreenFit.h"
#include "VantorRichLog.h"
#include "VantorStringList.h"
#include "ViewerMode.h"

using sftest::MainWindowEnv;
using sftest::WaitUntil;
namespace fs = std::filesystem;

namespace {

// The window as the user sees it: an MDI child's frame inside the MDI area and the screen, a
// top-level window's frame inside the screen.
::testing::AssertionResult Reachable(QWidget* Window) {
  if (!Window) return ::testing::AssertionFailure() << "no window";
  QWidget* frame = seqforge::access::FrameOf(Window);
  if (frame->isWindow()) return testsupport::WindowOnScreen(frame);
  return testsupport::ControlReachable(frame);
}

QWidget* ActiveChild() {
  QMdiSubWindow* sub = FrmCorvo->MdiArea->activeSubWindow();
  return sub ? sub->widget() : nullptr;
}

// A contig window of a real forward/reverse pair, as the job runner opens it.
TFrmGrid* OpenContig(MainWindowEnv& Env, std::string& Why) {
  TTSL files;
  for (const char* name : {"Achl_ACHLO006-09_1_F.ab1", "Achl_ACHLO006-09_2_R.ab1"}) {
    const std::string shared = testsupport::TestDataFile(std::string("abif/contigs/") + name);
    if (shared.empty()) {
      Why = "shared test data absent: abif/contigs";
      return nullptr;
    }
    const std::string copy = Env.Folder("reads") + fs::path(shared).filename().string();
    fs::copy_file(shared, copy, fs::copy_options::overwrite_existing);
    files.Add(copy);
  }
  auto job = std::make_unique<TAsmJob>();
  job->ProjName = Env.Folder("out") + "Job.CorvoProj";
  job->ContigPrefix = "Contig_";
  job->ContigExt = ".fasta";
  job->InvalidFileOp = opNothing;
  job->LoadSamples(files);
  if (!job->StartAssembly() || !job->ContigExists()) {
    Why = "assembly failed: " + job->Log.Text();
    return nullptr;
  }
  return seqforge::ShowInContigWindow(std::move(job), false);
}

}  // namespace

TEST(ScreenFit, EveryAssemblerWindowOpensInsideTheScreen) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  struct RStart {
    const char* Name;
    std::string Ini;
  };
  const std::string news = "[Updater]\nLastNewsCheck=" + sftest::TodayIso() + "\n";
  const RStart starts[] = {
      {"first start", ""},
      {"bounds saved on a 2560x1440 screen",
       "[FrmCorvo]\nWindowState=0\nTop=500\nLeft=900\nWidth=1600\nHeight=900\n"
       "[MainWindow]\nactToolbar=1\nactTutorials=1\n"
       "[ProjManager]\nTop=600\nLeft=1300\nWidth=950\nHeight=700\n"
       "[frmTasks]\nTop=700\nLeft=600\nWidth=900\nHeight=560\n"
       "[SettingsForm]\nLeft=2000\nTop=1200\nwsMinimized=0\n" +
           news},
  };
  TFrmGrid::SetCloseAsker([](const std::string&) { return caDiscard; });
  TFrmGrid::SetBoxShower([](const RGridBox&) {});

  for (const RStart& start : starts) {
    SCOPED_TRACE(start.Name);
    MainWindowEnv env;
    if (!start.Ini.empty()) env.WriteIni(start.Ini);
    env.CreateWindows();
    ASSERT_TRUE(env.RunStartup());
    testsupport::SettleWindows();
    EXPECT_TRUE(Reachable(FrmCorvo));

    // The tasks panel: shown at start, its logo strip (drag, double click) and "Close" in view;
    // closing it is what the user does before working in the windows beneath.
    // It lies in the MDI area, clear of the menu, tool and status bars, at start and after the main
    // window is made smaller (still room for it) and the tool bar hidden and shown.
    ASSERT_TRUE(frmTasks && frmTasks->isVisible());
    QWidget* area = FrmCorvo->MdiArea->viewport();
    EXPECT_EQ(frmTasks->parentWidget(), area);
    const auto panelInArea = [&](const char* When) {
      EXPECT_TRUE(QRect(QPoint(0, 0), area->size()).contains(frmTasks->geometry()))
          << When << ": panel " << testsupport::Describe(frmTasks->geometry()) << " in an area of "
          << area->width() << "x" << area->height();
      EXPECT_TRUE(testsupport::ControlReachable(frmTasks->imgRedLogo)) << When;
      EXPECT_TRUE(testsupport::ControlReachable(frmTasks->btnClose)) << When;
    };
    panelInArea("at start");
    for (QCheckBox* c : {frmTasks->chkAutoOpen, frmTasks->chkProjClose, frmTasks->chkLastTask, frmTasks->chkShowTasks})
      EXPECT_TRUE(testsupport::ControlReachable(c)) << c->objectName().toStdString();
    const bool wasMaximized = FrmCorvo->isMaximized();
    const QRect wasNormal = FrmCorvo->normalGeometry();
    FrmCorvo->showNormal();
    // Narrower first: the tool bar's rows wrap, which takes height from the area.
    FrmCorvo->resize(frmTasks->width() + 60, FrmCorvo->height());
    testsupport::SettleWindows();
    FrmCorvo->resize(FrmCorvo->width(), FrmCorvo->height() - area->height() + frmTasks->height() + 30);
    testsupport::SettleWindows();
    panelInArea("after a resize");
    FrmCorvo->actToolbar->trigger();
    QCoreApplication::processEvents();
    panelInArea("tool bar hidden");
    FrmCorvo->actToolbar->trigger();
    QCoreApplication::processEvents();
    panelInArea("tool bar shown again");
    FrmCorvo->setGeometry(wasNormal);
    if (wasMaximized) FrmCorvo->showMaximized();
    testsupport::SettleWindows();
    panelInArea("the main window as it was");
    QTest::mouseClick(frmTasks->btnClose, Qt::LeftButton);
    EXPECT_FALSE(frmTasks->isVisible());

    // Each window as the menus open it, checked while it is the one in front.
    struct RWindow {
      const char* Name;
      std::function<QWidget*()> Open;
    };
    const RWindow windows[] = {
        {"Project Manager",
         [] {
           FrmCorvo->actProjMan->trigger();
           return FrmManager;
         }},
        {"settings",
         [] {
           FrmCorvo->actSettings->trigger();
           return FrmSettings;
         }},
        {"information", [] {
           FrmCorvo->actSysInfo->trigger();
           return ActiveChild();
         }},
        {"news", [] {
           FrmCorvo->actUpdater->trigger();
           return ActiveChild();
         }},
        {"reverse complement", [] {
           FrmCorvo->actRCtool->trigger();
           return ActiveChild();
         }},
        {"dereplicator", [] {
           FrmCorvo->actReplicator->trigger();
           return ActiveChild();
         }},
        {"GBK to FASTA", [] {
           FrmCorvo->actGbk2Fasta->trigger();
           return ActiveChild();
         }},
        {"IUPAC codes", [] {
           FrmCorvo->actShowIUPAC->trigger();
           return ActiveChild();
         }},
    };
    for (const RWindow& w : windows) {
      SCOPED_TRACE(w.Name);
      QWidget* window = w.Open();
      testsupport::SettleWindows(300);
      EXPECT_TRUE(Reachable(window));
    }

    // The Project Manager laid out for an assembly: its start button, and every control of
    // every page it shows, in view.
    frmTasks->StartTask(1);
    testsupport::SettleWindows(300);
    EXPECT_TRUE(Reachable(FrmManager));
    for (QWidget* c : std::initializer_list<QWidget*>{FrmManager->btnTaskStart, FrmManager->FileList,
                                                       FrmManager->JobList, FrmManager->Directory}) {
      testsupport::ScrollIntoView(c);
      EXPECT_TRUE(testsupport::ControlReachable(c)) << c->objectName().toStdString();
    }
    EXPECT_GE(FrmManager->JobList->height(), 3 * FrmManager->JobList->fontMetrics().height());
    QTabWidget* pages = FrmManager->PageControl;
    for (int i = 0; i < pages->count(); ++i) {
      if (!pages->isTabVisible(i)) continue;
      pages->setCurrentIndex(i);
      QCoreApplication::processEvents();
      for (QWidget* c : pages->widget(i)->findChildren<QWidget*>()) {
        if (!c->isVisible() || !(qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
                                 qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractSpinBox*>(c)))
          continue;
        testsupport::ScrollIntoView(c);
        EXPECT_TRUE(testsupport::ControlReachable(c))
            << pages->tabText(i).toStdString() << ": " << c->metaObject()->className() << " "
            << c->objectName().toStdString();
      }
    }

    std::string why;
    if (TFrmGrid* grid = OpenContig(env, why)) {
      SCOPED_TRACE("contig window");
      testsupport::SettleWindows();
      EXPECT_TRUE(Reachable(grid));
    } else if (why.starts_with("shared test data absent")) {
      std::cout << "[  SKIPPED ] the contig window: " << why << "\n";  // the other windows are still checked
    } else {
      ADD_FAILURE() << why;
    }

    // The agreement, modal over the main window.
    const std::string license = env.File("system/license.txt", std::string(4000, 'x') + "\nTerms\n");
    bool checked = false;
    QTimer::singleShot(50, [&] {
      QTimer::singleShot(300, [&] {
        if (auto* dlg = qobject_cast<TfrmAgreement*>(QApplication::activeModalWidget())) {
          SCOPED_TRACE("agreement");
          EXPECT_TRUE(Reachable(dlg));
          EXPECT_TRUE(testsupport::ControlReachable(dlg->btnAgree));
          checked = true;
          QTest::mouseClick(dlg->btnAgree, Qt::LeftButton);
        }
      });
    });
    seqforge::ShowAgreementFile(license);
    EXPECT_TRUE(checked);
  }
  TFrmGrid::SetCloseAsker(nullptr);
  TFrmGrid::SetBoxShower(nullptr);
}

// The GenBank converter's frame holds its whole form, opened with its default bounds or with
// stored ones smaller than the form: every caption whole, the commands in view.
TEST(ScreenFit, GbkConverterFrameHoldsItsWholeForm) {
  SKIP_UNLESS_LAPTOP_SCREEN();
  const std::string news = "[Updater]\nLastNewsCheck=" + sftest::TodayIso() + "\n";
  const std::pair<const char*, std::string> starts[] = {
      {"default bounds", "[MainWindow]\nactToolbar=1\n" + news},
      {"stored bounds below the minimum", "[MainWindow]\nactToolbar=1\n[frmGTE]\nleft=20\ntop=10\nwidth=600\nHeight=300\n" + news},
  };
  for (const auto& [name, ini] : starts) {
    SCOPED_TRACE(name);
    MainWindowEnv env;
    env.WriteIni(ini);
    env.CreateWindows();
    ASSERT_TRUE(env.RunStartup());
    testsupport::SettleWindows();
    if (frmTasks) frmTasks->hide();
    FrmCorvo->actGbk2Fasta->trigger();
    testsupport::SettleWindows(300);
    auto* form = qobject_cast<TfrmGbkConv*>(ActiveChild());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(Reachable(form));
    // The minimum as the screen allows it (fitting lowers it only on a screen too small for it).
    EXPECT_GE(form->width(), form->minimumWidth());
    EXPECT_GE(form->height(), form->minimumHeight());
    const QSize room = FrmCorvo->MdiArea->viewport()->size();
    if (room.width() > 1000) EXPECT_GE(form->width(), 900);
    for (QWidget* c : testsupport::CaptionedControls(form)) {
      EXPECT_TRUE(testsupport::CaptionFits(c));
      EXPECT_TRUE(testsupport::ControlReachable(c)) << c->objectName().toStdString();
    }
    auto* fields = form->findChild<QGroupBox*>(QStringLiteral("grpFields"));
    ASSERT_NE(fields, nullptr);
    EXPECT_GE(fields->width(), fields->fontMetrics().horizontalAdvance(fields->title()));
    for (QWidget* c : std::initializer_list<QWidget*>{form->btnConvert, form->btnClose, form->chkCheckDupe, form->LogFile})
      EXPECT_TRUE(testsupport::ControlReachable(c)) << c->objectName().toStdString();
    seqforge::access::FrameOf(form)->close();
  }
}
