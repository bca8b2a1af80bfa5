// The main window's sample commands, settings page, settings file, About box and sequence
// window, driven the way a user drives them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AboutBox.h"
#include "ChromaSupport.h"
#include "ChromaViewer.h"
#include "FormMain.h"
#include "FormSeqView.h"
#include "PlatformPaths.h"
#include "ReadFasta.h"
#include "ReadSCF.h"
#include "SettingsPage.h"
#include "SampleCommands.h"
#include "SmplBrkImport.h"
#include "TestData.h"
#include "TrayAndHints.h"
#include "VantorFileListBox.h"
#include "VantorWinUtils.h"
#include "cIO.h"

namespace fs = std::filesystem;
using traceview::TMainForm;

namespace {

// Paths inside the shared test data; TestDataFile turns each into a full path, or "" when the file
// is not there.
const char* const kAb1 = "abif/contigs/Achl_ACHLO006-09_1_F.ab1";
const char* const kAb1b = "abif/contigs/Achl_ACHLO006-09_2_R.ab1";
const char* const kScf = "scf/Achl_ACHLO006-09_1_F.scf";

// Runs the event loop in 20 ms slices until Done holds or Ms ms pass, then tests Done once more,
// so a condition met right at the deadline still counts.
bool WaitFor(const std::function<bool()>& Done, int Ms = 30000) {
  QElapsedTimer t;
  t.start();
  while (!Done() && t.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return Done();
}

std::string ScfBases(const std::string& File) {
  TScfObj scf;
  // A failed load gives a visible marker rather than an empty string, so a failed comparison shows
  // why.
  return scf.LoadFromFile(File) ? scf.Bases() : std::string("<unreadable>");
}

// Own HOME and XDG folders, an existing settings file (no first run), messages and questions
// recorded instead of shown.
class Browser : public ::testing::Test {
protected:
  // Stores each variable as unset or with its value, so TearDown can restore unset variables as
  // unset rather than empty.
  void SetUp() override {
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* v = std::getenv(var);
      FEnv[var] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    // HOME and both XDG folders point into the temporary folder, so the settings file and the
    // autostart entry land there.
    setenv("HOME", (home / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    fs::create_directories(home / "home");
    fs::create_directories(home / "data/Traceview");
    Ini("[User]\nLast Folder=\n");
    AppName = traceview::kAppName;
    // Messages go into shown; questions go into asked and get answer, which a test may change
    // between two commands.
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { shown.push_back(t); },
                             [this](const std::string& q) {
                               asked.push_back(q);
                               return answer;
                             }});
  }
  void TearDown() override {
    // The form goes first, while the test's notifier and folders are still in place for anything
    // it does while closing.
    form.reset();
    vantor::SetUserNotifier({});
    for (const auto& [var, value] : FEnv) {
      if (value) setenv(var.c_str(), value->c_str(), 1);
      else unsetenv(var.c_str());
    }
  }
  void Ini(const std::string& Text) { testsupport::WriteAll(home / "data/Traceview/Traceview.ini", Text); }
  std::string IniText() const { return testsupport::ReadAll(home / "data/Traceview/Traceview.ini"); }
  // A folder with the given shared files under new names; "" when a file is absent.
  std::string Folder(const std::string& Name, const std::vector<std::pair<const char*, std::string>>& Files) {
    const fs::path dir = home / Name;
    fs::create_directories(dir);
    for (const auto& [from, as] : Files) {
      const std::string src = testsupport::TestDataFile(from);
      if (src.empty()) return {};
      fs::copy_file(src, dir / as);
      // The copy may carry the data file's permissions; owner read and write keeps it usable by
      // the conversions.
      fs::permissions(dir / as, fs::perms::owner_read | fs::perms::owner_write);
    }
    // The trailing '/' lets tests build paths as dir + name.
    return dir.string() + "/";
  }
  TMainForm& Open(const std::string& Dir) {
    form = std::make_unique<TMainForm>();
    form->SetSamplesFolder(QString::fromStdString(home.str()));
    form->resize(1280, 860);
    form->LateInitialize(QString::fromStdString(Dir));
    // EXPECT rather than ASSERT, so the form is returned even when loading times out.
    EXPECT_TRUE(WaitFor([this] { return !form->Loading(); }));
    return *form;
  }
  TChromaDisplay* Viewer(int i) { return form->CromSuport->GetChroma(i); }
  // The viewer's sample as a TBrikImport; null if it is some other kind.
  TBrikImport* Sample(int i) { return dynamic_cast<TBrikImport*>(Viewer(i)->Brk()); }
  QString Status() const { return form->StatBar->currentMessage(); }

  testsupport::TempDir home;
  std::unique_ptr<TMainForm> form;
  std::vector<std::string> shown, asked;
  bool answer = false;

private:
  std::map<std::string, std::optional<std::string>> FEnv;
};

}  // namespace

// "Convert all" to SCF with trimming on, over a folder holding a read as .ab1 and as .scf: the
// original .scf stays as it was, the conversions take free names.
TEST_F(Browser, ConvertAllNeverTouchesTheOriginals) {
  // Holding the same read as x.ab1 and x.scf makes every SCF conversion collide with an existing
  // name.
  const std::string dir = Folder("reads", {{kAb1, "x.ab1"}, {kScf, "x.scf"}});
  if (dir.empty()) GTEST_SKIP() << "shared test data absent";
  const std::string originalScf = testsupport::ReadAll(dir + "x.scf");
  TMainForm& f = Open(dir);
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 2);
  ASSERT_EQ(Sample(0)->ShortName(), "x.ab1");

  QTest::mouseClick(f.radSCF, Qt::LeftButton);
  // With trimming on, each converted file holds only the sample's good bases.
  f.chkTaieCapete->setChecked(true);
  QTest::mouseClick(f.btnConvertAll, Qt::LeftButton);
  EXPECT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(testsupport::ReadAll(dir + "x.scf"), originalScf);
  // x.scf is taken, so the two conversions become "x 1.scf" and "x 2.scf", in viewer order.
  EXPECT_EQ(ScfBases(dir + "x 1.scf"), Sample(0)->GoodBases());
  EXPECT_EQ(ScfBases(dir + "x 2.scf"), Sample(1)->GoodBases());
  // After a batch, the status names only the last file written.
  EXPECT_EQ(Status().toStdString(), "File converted to " + dir + "x 2.scf");
  // The lists were read again; the viewers stayed and the conversions got theirs below them.
  ASSERT_TRUE(WaitFor([&] { return !f.Loading(); }));
  // Two originals plus two conversions.
  EXPECT_EQ(f.FilesList->count(), 4);
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 4);
  EXPECT_EQ(Sample(2)->ShortName(), "x 1.scf");
  EXPECT_EQ(Sample(3)->ShortName(), "x 2.scf");

  // F2 on the active sample, to FASTA, whole read.
  f.ActivateChroma(Viewer(0));
  f.chkTaieCapete->setChecked(false);
  QTest::mouseClick(f.radFasta, Qt::LeftButton);
  f.actConvert->trigger();
  EXPECT_EQ(Status(), QStringLiteral("File converted to FASTA."));
  TFastaObj fasta;
  // The FASTA takes the sample's base name with a .FASTA extension, and holds all bases because
  // trimming is off.
  ASSERT_TRUE(fasta.LoadFromFile(dir + "x.FASTA"));
  EXPECT_EQ(fasta.Bases(), Sample(0)->Bases());

  // Without an active sample the command is disabled, and refuses when reached all the same.
  f.ActivateChroma(nullptr);
  EXPECT_FALSE(f.actConvert->isEnabled());
  // Called directly, past the disabled action, to check the command's own guard.
  f.SampleCommands->Convert();
  EXPECT_EQ(shown, std::vector<std::string>{"Please select a sample."});
}

// Files written while a folder is shown (conversions, another program) get their viewers when
// the lists are read again, the way opening the folder gives them; the viewers there stay as
// they were.
TEST_F(Browser, NewFilesGetViewersAfterAConversionAndARefresh) {
  const std::string dir = Folder("fresh", {{kAb1, "x.ab1"}, {kAb1b, "y.ab1"}});
  const std::string scf = testsupport::TestDataFile(kScf);
  if (dir.empty() || scf.empty()) GTEST_SKIP() << "shared test data absent";
  TMainForm& f = Open(dir);
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 2);
  // Guarded: a viewer freed and made anew could sit at the old one's address.
  const QPointer<TChromaDisplay> x = Viewer(0);
  const QPointer<TChromaDisplay> y = Viewer(1);
  f.ActivateChroma(y);
  const auto names = [&] {
    std::vector<std::string> n;
    for (int i = 0; i < f.CromSuport->NrOfDisplays(); ++i) n.push_back(Sample(i)->ShortName());
    return n;
  };
  // A click on a file shows its viewer, active, with the sample commands on.
  const auto clickFile = [&](const char* Name) {
    // False when the name is missing or appears more than once.
    const QList<QListWidgetItem*> items = f.FilesList->findItems(QString::fromLatin1(Name), Qt::MatchExactly);
    if (items.size() != 1) return false;
    f.FilesList->scrollToItem(items[0]);
    QTest::mouseClick(f.FilesList->viewport(), Qt::LeftButton, Qt::NoModifier,
                      f.FilesList->visualItemRect(items[0]).center());
    TChromaDisplay* active = f.CromSuport->ActiveChroma();
    // A click counts only if the clicked file becomes active, both the convert action and the save
    // group are enabled, and the title ends with the name.
    return active && active->Brk()->ShortName() == Name && f.actConvert->isEnabled() && f.grpSave->isEnabled() &&
           f.windowTitle().endsWith(QString::fromLatin1(Name));
  };

  struct RStep {
    const char* What;
    std::function<void()> Act;
    std::vector<std::string> Viewers;
    const char* Click;  // a new file, clicked afterwards
  } const steps[] = {
      {"Convert all to SCF",
       [&] {
         QTest::mouseClick(f.radSCF, Qt::LeftButton);
         QTest::mouseClick(f.btnConvertAll, Qt::LeftButton);
       },
       {"x.ab1", "y.ab1", "x.scf", "y.scf"}, "y.scf"},
      {"Convert to FASTA: no chromatogram, no viewer",
       [&] {
         QTest::mouseClick(f.radFasta, Qt::LeftButton);
         f.actConvert->trigger();
       },
       {"x.ab1", "y.ab1", "x.scf", "y.scf"}, nullptr},
      {"a file copied in from outside, then Refresh",
       [&] {
         fs::copy_file(scf, dir + "z.scf");
         QTest::mouseClick(f.btnRefresh, Qt::LeftButton);
       },
       {"x.ab1", "y.ab1", "x.scf", "y.scf", "z.scf"}, "z.scf"},
      {"F5 with nothing new adds nothing", [&] { f.actRefresh->trigger(); },
       {"x.ab1", "y.ab1", "x.scf", "y.scf", "z.scf"}, nullptr},
      {"Convert to SCF of the active sample",
       [&] {
         QTest::mouseClick(f.radSCF, Qt::LeftButton);
         f.actConvert->trigger();
       },
       {"x.ab1", "y.ab1", "x.scf", "y.scf", "z.scf", "z 1.scf"}, "z 1.scf"},
  };
  // Each step records the active viewer beforehand; the step must leave that viewer active and
  // keep the viewers for x and y in their first two places.
  for (const RStep& step : steps) {
    SCOPED_TRACE(step.What);
    const QPointer<TChromaDisplay> active = f.CromSuport->ActiveChroma();
    ASSERT_FALSE(active.isNull());
    step.Act();
    ASSERT_TRUE(WaitFor([&] { return !f.Loading(); }));
    // A QPointer turns null when its object is deleted, so this catches a viewer that was rebuilt
    // rather than kept.
    ASSERT_FALSE(active.isNull() || x.isNull() || y.isNull()) << "a viewer that was there is gone";
    EXPECT_EQ(f.CromSuport->ActiveChroma(), active.data());
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_EQ(names(), step.Viewers);
    EXPECT_EQ(Viewer(0), x.data());
    EXPECT_EQ(Viewer(1), y.data());
    if (step.Click) {
      EXPECT_TRUE(clickFile(step.Click)) << Status().toStdString();
      EXPECT_FALSE(Status().contains(QStringLiteral("no chromatogram"))) << Status().toStdString();
    }
  }
  // No busy cursor may be left once all the loads have finished.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The new viewers look like the others.
  for (int i = 2; i < f.CromSuport->NrOfDisplays(); ++i) {
    // Viewers added later must get the same height and info-line position as the first one.
    EXPECT_EQ(Viewer(i)->height(), x->height()) << i;
    EXPECT_EQ(Viewer(i)->InfoLinePos(), x->InfoLinePos()) << i;
  }
}

TEST_F(Browser, CopiesBasesAndPropertiesOfTheActiveSample) {
  const std::string dir = Folder("copy", {{kAb1, "a.ab1"}});
  if (dir.empty()) GTEST_SKIP() << "shared test data absent";
  TMainForm& f = Open(dir);
  ASSERT_EQ(f.CromSuport->ActiveChroma(), Viewer(0));
  const std::string all = Sample(0)->Bases(), good = Sample(0)->GoodBases();
  // Needed so the trimmed and whole copies can be told apart.
  ASSERT_LT(good.size(), all.size());

  f.actCopyBas->trigger();
  EXPECT_EQ(vantor::ClipboardGetText().toStdString(), all);
  EXPECT_EQ(Status(), QStringLiteral("Bases have been copied to clipboard."));
  f.chkTaieCapete->setChecked(true);
  f.actCopyBas->trigger();
  EXPECT_EQ(vantor::ClipboardGetText().toStdString(), good);
  f.actCopyProp->trigger();
  EXPECT_EQ(vantor::ClipboardGetText().toStdString(), Sample(0)->PropertiesWithName());
  EXPECT_EQ(Status(), QStringLiteral("Properties have been copied to clipboard."));
  f.actPropSample->trigger();
  // The properties come through the notifier, the same text as the clipboard copy.
  EXPECT_EQ(shown, std::vector<std::string>{Sample(0)->PropertiesWithName()});

  shown.clear();
  f.ActivateChroma(nullptr);
  // With nothing active, the clipboard must keep this text, and the three commands give just the
  // two messages listed, in that order.
  vantor::ClipboardSetText(QStringLiteral("untouched"));
  f.actCopyBas->trigger();
  EXPECT_EQ(vantor::ClipboardGetText(), QStringLiteral("untouched"));
  f.actCopyProp->trigger();
  f.actPropSample->trigger();
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "No chromatogram is active. Please select the chromatogram that has to be converted.",
                       "No chromatogram is active!"}));
}

TEST_F(Browser, PanelTrimsAndSetsUpTheViewers) {
  const std::string dir = Folder("panel", {{kAb1, "a.ab1"}, {kAb1b, "b.ab1"}});
  if (dir.empty()) GTEST_SKIP() << "shared test data absent";
  TMainForm& f = Open(dir);
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 2);
  // b has lost its quality values: the trimming leaves it alone.
  Sample(1)->SetQVExist(false);
  const int bStart = Sample(1)->GoodQVStart(), bEnd = Sample(1)->LastGoodBase();
  const int aStart = Sample(0)->GoodQVStart();

  f.snpGoodQVTresh->setValue(45);
  EXPECT_EQ(Sample(0)->EngTrim1.GoodQVTresh, 45);
  // A stricter threshold moves a's first good base later.
  EXPECT_GT(Sample(0)->GoodQVStart(), aStart);
  EXPECT_EQ(Sample(1)->EngTrim1.GoodQVTresh, 25);
  EXPECT_EQ(Sample(1)->GoodQVStart(), bStart);
  EXPECT_EQ(Sample(1)->LastGoodBase(), bEnd);

  // Only the active one, then the defaults for it.
  Sample(1)->SetQVExist(true);
  // With apply-to-all off, panel changes reach only the active sample.
  f.chkApplyToAll->setChecked(false);
  f.ActivateChroma(Viewer(1));
  f.spnWindLength->setValue(30);
  EXPECT_EQ(Sample(1)->EngTrim1.WindLength, 30);
  EXPECT_EQ(Sample(0)->EngTrim1.WindLength, 18);
  // The defaults, 18 and 25, go to the spin boxes and the active sample only; a keeps its 45.
  QTest::mouseClick(f.btnDefault, Qt::LeftButton);
  EXPECT_EQ(f.spnWindLength->value(), 18);
  EXPECT_EQ(f.snpGoodQVTresh->value(), 25);
  EXPECT_EQ(Sample(1)->EngTrim1.WindLength, 18);
  EXPECT_EQ(Sample(1)->EngTrim1.GoodQVTresh, 25);
  EXPECT_EQ(Sample(0)->EngTrim1.GoodQVTresh, 45);

  f.spnCromaHght->setValue(150);
  EXPECT_EQ(f.CromSuport->DefViewerHeight(), 150);
  EXPECT_EQ(Viewer(0)->height(), 150);
  EXPECT_EQ(Viewer(1)->height(), 150);
  f.trkBasesAt->setValue(55);
  EXPECT_EQ(Viewer(0)->InfoLinePos(), 55);
  EXPECT_EQ(Viewer(1)->InfoLinePos(), 55);
  EXPECT_EQ(Status(), QStringLiteral("Bases at 55 %"));
  ASSERT_TRUE(Viewer(0)->ShowToolBox());
  QTest::mouseClick(f.btnHideHTrkbar, Qt::LeftButton);
  EXPECT_FALSE(Viewer(0)->ShowToolBox());
  EXPECT_FALSE(Viewer(1)->ShowToolBox());
}

TEST_F(Browser, F9StartsTheAssemblerOnTheFolderOrAsks) {
  // Quotes, a semicolon and $(...) in the folder name check that it reaches the program as one
  // argument, unchanged.
  const fs::path dir = home / "odd \"name\"; $(x)";
  fs::create_directories(dir);
  const std::string out = (home / "args.txt").string();
  const std::string corvo = (home / "corvo").string();
  // The script writes the argument count and then the first argument, one per line.
  testsupport::WriteAll(corvo, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + "'\n");
  fs::permissions(corvo, fs::perms::owner_all);
  TMainForm& f = Open(dir.string());

  f.SettingsPage->edtCorvoPath->setText(QString::fromStdString(corvo));
  f.actStartCorvo->trigger();
  // Searching from index 2 skips the count line "1\n" and waits for the newline that ends the
  // path.
  ASSERT_TRUE(WaitFor([&] { return testsupport::ReadAll(out).find('\n', 2) != std::string::npos; }));
  EXPECT_EQ(testsupport::ReadAll(out), "1\n" + dir.string() + "\n");
  EXPECT_TRUE(asked.empty());

  // The rest assumes no such program sits beside the tests.
  if (FileExists(AppFolder() + "seqforge")) GTEST_SKIP() << "a seqforge beside the tests";
  f.SettingsPage->edtCorvoPath->setText(QString::fromStdString(home.str() + "gone.exe"));
  answer = false;
  f.actStartCorvo->trigger();
  EXPECT_EQ(asked, std::vector<std::string>{"Cannot find DNA Corvo. Do you want to locate it now?"});
  // Answering no leaves the main tab showing; yes switches to the settings tab.
  EXPECT_EQ(f.PageCtrl->currentWidget(), f.tabMain);
  answer = true;
  f.actStartCorvo->trigger();
  EXPECT_EQ(f.PageCtrl->currentWidget(), f.tabSettings);
}

TEST_F(Browser, SettingsFileDrivesTheWindowAndIsWrittenBack) {
  const std::string dir = Folder("look", {{kAb1, "a.ab1"}});
  if (dir.empty()) GTEST_SKIP() << "shared test data absent";
  // The file sets conflicting dot keys, status-bar hints, a colour in $ form and a colour by name.
  Ini("[User]\nradFasta=0\n"
      "[Settings]\nchkScrollAll=0\nchkDots=1\nspnOpacity=128\nradHintsOff=0\nradHintsTooltips=0\nradHintsStatBar=1\n"
      "spnHideHint=5000\n"
      "[Croma]\nShowTraceAsDots=0\nClrBase_A=$000000FF\nClrActiveBkg=clYellow\nspnCromaHeight=90\nchkTaieCapete=1\n"
      "ShowQVs=0\n");
  TMainForm& f = Open(dir);
  traceview::TSettingsPage* p = f.SettingsPage;
  EXPECT_FALSE(f.chkScrollAll->isChecked());
  // radFasta=0 leaves the SCF button checked.
  EXPECT_TRUE(f.radSCF->isChecked());
  EXPECT_TRUE(f.chkTaieCapete->isChecked());
  // The [Croma] ShowTraceAsDots=0 wins over [Settings] chkDots=1.
  EXPECT_FALSE(p->chkShowAsDots->isChecked());
  EXPECT_TRUE(p->radHintsStatBar->isChecked());
  EXPECT_EQ(p->spnHideHint->value(), 5000);
  // 128 / 255 is about 0.502.
  EXPECT_NEAR(f.windowOpacity(), 128 / 255.0, 0.01);
  EXPECT_EQ(p->clrA->Color(), 0x0000FFu);
  EXPECT_EQ(p->clrPasiveBkg->Color(), 0xFEF8F3u);  // not in the file: the swatch's own
  EXPECT_FALSE(Viewer(0)->ShowAsDots());
  EXPECT_FALSE(Viewer(0)->ShowQvBars());
  EXPECT_EQ(Viewer(0)->TraceColorA(), 0x0000FFu);
  // In $00BBGGRR, clYellow becomes 0x00FFFF.
  EXPECT_EQ(Viewer(0)->ColorActiveBkg(), 0x00FFFFu);
  EXPECT_EQ(Viewer(0)->height(), 90);

  // A hint shows in the status bar as well.
  QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), f.scrlBasPos->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(f.scrlBasPos, &tip);
  // The status equals the whole tooltip, as LongHint returns for a tip with no '|'.
  EXPECT_EQ(Status(), f.scrlBasPos->toolTip());
  // Hints off: none shows.
  QToolTip::hideText();
  // Any tip already up is cleared first, so the visibility checked below comes only from the
  // second event.
  ASSERT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }, 5000));
  p->radHintsOff->setChecked(true);
  // Clears the status bar, so an empty status proves no hint reached it.
  f.Out2Status(QString());
  QHelpEvent again(QEvent::ToolTip, QPoint(5, 5), f.scrlBasPos->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(f.scrlBasPos, &again);
  EXPECT_FALSE(QToolTip::isVisible());
  EXPECT_TRUE(Status().isEmpty());

  // Closing writes the settings file; chkDots=0 shows the dot flag was written to both keys, and
  // ClrActiveBkg keeps its colour name.
  f.close();
  const std::string text = IniText();
  for (const char* needle : {"chkScrollAll=0", "ShowTraceAsDots=0", "chkDots=0", "radFasta=0", "spnOpacity=128",
                             "radHintsOff=1", "spnCromaHeight=90", "ClrActiveBkg=clYellow", "chkTaieCapete=1"})
    EXPECT_NE(text.find(needle), std::string::npos) << needle << "\n" << text;
}

TEST_F(Browser, ColourSwatchGoesToTheNextViewers) {
  const std::string dir = Folder("swatch", {{kAb1, "a.ab1"}});
  if (dir.empty()) GTEST_SKIP() << "shared test data absent";
  TMainForm& f = Open(dir);
  // The click blocks in the modal colour dialog, so a timer polls every 30 ms and accepts the
  // dialog once it appears.
  QTimer picker;
  QObject::connect(&picker, &QTimer::timeout, [&] {
    if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
      d->setCurrentColor(QColor(0x12, 0x34, 0x56));
      d->accept();
    }
  });
  picker.start(30);
  f.PageCtrl->setCurrentWidget(f.tabSettings);
  QTest::mouseClick(f.SettingsPage->clrG, Qt::LeftButton);
  picker.stop();
  // QColor(0x12, 0x34, 0x56) stored as $00BBGGRR gives 0x563412.
  EXPECT_EQ(f.SettingsPage->clrG->Color(), 0x563412u);
  EXPECT_EQ(f.Look.Traces.G, 0x563412u);
  // The viewers made before keep their colours until the next load.
  EXPECT_EQ(Viewer(0)->TraceColorG(), 0u);
  // Reloading the folder builds viewers that take the new colour.
  f.LoadAllFiles(QString::fromStdString(dir));
  ASSERT_TRUE(WaitFor([&] { return !f.Loading(); }));
  EXPECT_EQ(Viewer(0)->TraceColorG(), 0x563412u);
}

TEST_F(Browser, StartAtLoginFollowsTheBox) {
  TMainForm& f = Open(home.str());
  // Under XDG_CONFIG_HOME, which SetUp points into the temporary folder.
  const fs::path entry = home / "config/autostart" /
                         (ExtractNameNoExt(vantor::platform::ExecutablePath()) + ".desktop");
  EXPECT_FALSE(fs::exists(entry));
  f.PageCtrl->setCurrentWidget(f.tabSettings);
  QCoreApplication::processEvents();
  // On the box itself: the row is wider than the box and its text.
  QCheckBox* box = f.SettingsPage->chkAutoStart;
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
  EXPECT_TRUE(fs::exists(entry));
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
  EXPECT_FALSE(fs::exists(entry));
}

TEST(TrayMinimizer, MinimizingHidesIntoTheTrayAndAClickBringsItBack) {
  QWidget w;
  // Tray availability is passed in as true, so the test does not depend on the desktop having a
  // tray.
  traceview::TTrayMinimizer tray(&w, true);
  tray.SetEnabled(true);
  w.show();
  w.showMinimized();
  // ToTray runs from a zero-time timer, so the test waits for it instead of checking at once.
  ASSERT_TRUE(WaitFor([&] { return tray.InTray(); }, 3000));
  EXPECT_FALSE(w.isVisible());
  tray.Restore();
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.isMinimized());
  EXPECT_FALSE(tray.InTray());

  // Off, or without a tray: minimizing is only minimizing.
  tray.SetEnabled(false);
  w.showMinimized();
  // Gives a deferred ToTray time to run, if one had been scheduled.
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(tray.InTray());
  // Minimized but not hidden.
  EXPECT_TRUE(w.isVisible());
}

TEST_F(Browser, AboutBoxShowsTheVersionAndClosesOnAClick) {
  TMainForm& f = Open(home.str());
  QString caption, version, name;
  bool wasAbout = false;
  QTimer clicker;
  // The about box is modal, so a timer polls for it, reads its labels and closes it with a click
  // on the version label.
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<traceview::TAboutBox*>(QApplication::activeModalWidget())) {
      wasAbout = true;
      caption = box->windowTitle();
      version = box->lblVersion->text();
      name = box->lblAppName->text();
      EXPECT_EQ(box->size(), QSize(466, 320));
      QTest::mouseClick(box->lblVersion, Qt::LeftButton);
    }
  });
  clicker.start(30);
  f.actAbout->trigger();
  clicker.stop();
  EXPECT_TRUE(wasAbout);
  EXPECT_EQ(caption, QStringLiteral("About - Traceview"));
  EXPECT_EQ(name, QStringLiteral("Traceview"));
  EXPECT_EQ(version, QStringLiteral("Version 1.0.0"));
}

TEST_F(Browser, DoubleClickOnAFastaFileOpensTheSequenceWindow) {
  const std::string dir = Folder("plain", {{"fasta/elderberry.fasta", "berry.fasta"}});
  if (dir.empty()) GTEST_SKIP() << "shared test data absent";
  TMainForm& f = Open(dir);
  // The FASTA file is listed only under this filter.
  f.cmbFileType->setCurrentIndex(f.cmbFileType->findText(QStringLiteral("All supported files")));
  ASSERT_TRUE(WaitFor([&] { return !f.Loading(); }));
  ASSERT_EQ(f.FilesList->count(), 1);
  // A click, then a double click, as a user's double click arrives.
  QTest::mouseClick(f.FilesList->viewport(), Qt::LeftButton, Qt::NoModifier,
                    f.FilesList->visualItemRect(f.FilesList->item(0)).center());
  QTest::mouseDClick(f.FilesList->viewport(), Qt::LeftButton, Qt::NoModifier,
                     f.FilesList->visualItemRect(f.FilesList->item(0)).center());
  auto* w = f.findChild<traceview::TFrmSeqView*>();
  ASSERT_NE(w, nullptr) << (shown.empty() ? std::string("no message") : shown.front());
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle().toStdString(), dir + "berry.fasta");
  w->close();
  // close schedules the window's deletion; running the deferred deletions removes it, so findChild
  // finds nothing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(f.findChild<traceview::TFrmSeqView*>(), nullptr);
}
