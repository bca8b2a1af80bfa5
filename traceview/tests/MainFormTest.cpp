/*
 * Drives the browser window TMainForm end to end through its widgets, actions and synthesized
 * mouse and key events. It checks the start folder, the file list and chromatogram stack staying
 * in step, scrolling, filters, file operations, saved settings and window placement. The MainForm
 * fixture points HOME and the XDG folders at a temporary tree and replaces the user notifier and
 * file-manager hook with recording lambdas. Open calls LateInitialize and then waits until
 * Loading() is false, since folders load in slices on the event loop. TearDown destroys the form
 * before it restores the notifier and environment.
 */
#include "FormMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChromaSupport.h"
#include "ChromaViewer.h"
#include "FileProperties.h"
#include "AboutBox.h"
#include "CaptionFit.h"
#include "FormSeqView.h"
#include "ScreenFit.h"
#include "SmplBrkAbstractQv.h"
#include "TestData.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorWinUtils.h"
#include "cINIFileEx.h"
#include "uGradient.h"
#include "cIO.h"

namespace fs = std::filesystem;
using traceview::TMainForm;

namespace {

const char* const kContigs = "abif/contigs";

// Sorted names of the shared .ab1 reads; empty when the data folder is missing. Tests that need
// the full set skip unless exactly 16 come back.
std::vector<std::string> ContigReads() {
  std::vector<std::string> names;
  const std::string dir = testsupport::TestDataDir();
  if (dir.empty() || !fs::is_directory(fs::path(dir) / kContigs)) return names;
  for (const auto& e : fs::directory_iterator(fs::path(dir) / kContigs))
    if (e.path().extension() == ".ab1") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Trailing slashes are stripped and one is added back, so the result matches CurrentFolder, which
// ends in '/'.
std::string ContigsFolder() {
  std::string dir = testsupport::TestDataDir();
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir + "/" + kContigs + "/";
}

void CopyRead(const std::string& Name, const fs::path& To) {
  fs::copy_file(ContigsFolder() + Name, To, fs::copy_options::overwrite_existing);
  // The copy is made owner read-write whatever the source's mode. The read-only filter and the
  // trash then treat it as an ordinary file.
  fs::permissions(To, fs::perms::owner_read | fs::perms::owner_write);
}

// Pumps events in 20 ms slices until Done holds or Ms passes, 60 s by default. Done is asked once
// more at the end, so a condition that becomes true at the deadline still counts.
bool WaitUntil(const std::function<bool()>& Done, int Ms = 60000) {
  QElapsedTimer t;
  t.start();
  while (!Done() && t.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return Done();
}

void Press(QWidget* w, QPoint p, QEvent::Type type = QEvent::MouseButtonPress) {
  // A release reports no buttons still held, as Qt expects. sendEvent delivers the event at once,
  // so the caller can check its effect on the next line.
  QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// A click inside a viewer's traces, as the user clicks a chromatogram.
void ClickViewer(TChromaDisplay* v) {
  // Horizontally centred and ten pixels above the geometry's Gnd row, so the click lands among the
  // traces rather than on the info line.
  const QPoint p(v->Display->width() / 2, v->Geometry().Gnd - 10);
  Press(v->Display, p);
  Press(v->Display, p, QEvent::MouseButtonRelease);
}

void ClickFile(vantor::TVantorFileList* list, int Row) {
  QListWidgetItem* it = list->item(Row);
  // Scrolling first keeps visualItemRect inside the viewport for rows far down the list.
  list->scrollToItem(it);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(it).center());
}

std::vector<std::string> ViewerNames(const TMainForm& f) {
  std::vector<std::string> names;
  for (int i = 0; i < f.CromSuport->NrOfDisplays(); ++i) {
    TChromaDisplay* v = f.CromSuport->GetChroma(i);
    // Viewers with no Brk show as "<empty>", so a stray blank viewer makes the name comparison
    // fail.
    names.push_back(v->Brk() ? v->Brk()->ShortName() : std::string("<empty>"));
  }
  return names;
}

// Every test gets its own HOME and XDG folders, a settings file (so no first run) unless it
// removes it, and a notifier that records the messages and answers the questions.
class MainForm : public ::testing::Test {
protected:
  void SetUp() override {
    // The old values, or their absence, are kept so TearDown can restore or unset each one.
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* v = std::getenv(var);
      FSaved[var] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    setenv("HOME", (home.path() / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    for (const char* d : {"home", "config", "data/Traceview"}) fs::create_directories(home.path() / d);
    // An empty Last Folder makes the form skip its first-run work without choosing a stored
    // folder.
    testsupport::WriteAll(IniPath(), "[User]\nLast Folder=\n");
    AppName = traceview::kAppName;
    // Messages go into shown; questions go into asked and get the current answer, so a test sets
    // answer before the action that asks.
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { shown.push_back(t); },
                             [this](const std::string& q) {
                               asked.push_back(q);
                               return answer;
                             }});
    // Records each path the form hands to the file manager; fileManagerTakes decides whether the
    // form's own dialog is still needed.
    traceview::FileManagerProperties = [this](const QString& p) {
      fileManagerAsked.push_back(p);
      return fileManagerTakes;
    };
  }
  void TearDown() override {
    // The form goes first, while the notifier lambdas, which capture this fixture, are still valid
    // for anything it reports during destruction.
    form.reset();
    vantor::SetUserNotifier({});
    for (const auto& [var, value] : FSaved) {
      if (value) setenv(var.c_str(), value->c_str(), 1);
      else unsetenv(var.c_str());
    }
  }
  fs::path IniPath() const { return home.path() / "data/Traceview/Traceview.ini"; }
  // The settings file's Last Folder.
  std::string StoredFolder() const {
    TVantorIniFile ini = CreateEx(traceview::kAppName, false);
    return ini.ReadString("User", "Last Folder", "<none>");
  }
  std::string Work(const std::string& name) {
    fs::create_directories(home.path() / name);
    // Idempotent; the trailing '/' matches how CurrentFolder reports folders.
    return (home.path() / name).string() + "/";
  }
  TMainForm& Open(const QString& Folder) {
    form = std::make_unique<TMainForm>();
    // A temporary Samples folder is set before LateInitialize, so the start-folder choice never
    // sees a real program folder.
    form->SetSamplesFolder(QString::fromStdString(Work("bin/Samples")));
    form->resize(1280, 860);
    form->LateInitialize(Folder);
    EXPECT_TRUE(WaitUntil([this] { return !form->Loading(); }));
    return *form;
  }

  testsupport::TempDir home;
  std::unique_ptr<TMainForm> form;
  std::vector<std::string> shown, asked;
  std::vector<QString> fileManagerAsked;
  bool answer = true;
  bool fileManagerTakes = false;

private:
  std::map<std::string, std::optional<std::string>> FSaved;
};

}  // namespace

TEST_F(MainForm, ContigsFolderGivesOneViewerPerReadInListOrder) {
  const std::vector<std::string> reads = ContigReads();
  // Exact count: every expectation below indexes the 16 reads.
  if (reads.size() != 16) GTEST_SKIP() << "shared test data absent: " << kContigs;
  TMainForm& f = Open(QString::fromStdString(ContigsFolder()));

  EXPECT_EQ(f.CurrentFolder().toStdString(), ContigsFolder());
  EXPECT_EQ(f.PathEdit->text().toStdString(), ContigsFolder());
  ASSERT_EQ(f.FilesList->count(), 16);
  EXPECT_EQ(ViewerNames(f), reads);
  // List rows and viewers both follow sorted file-name order.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(f.FilesList->item(i)->text().toStdString(), reads[static_cast<size_t>(i)]);
  // End state: first file active and selected, settings panel shown, plain caption.
  EXPECT_EQ(f.CromSuport->ActiveChroma(), f.CromSuport->GetChroma(0));
  EXPECT_EQ(f.FilesList->currentRow(), 0);
  EXPECT_TRUE(f.pnlSettings->isVisible());
  EXPECT_TRUE(f.grpTrimEng->isEnabled());
  EXPECT_TRUE(f.actConvert->isEnabled());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Traceview v1.0.0"));
  EXPECT_EQ(f.StatBar->currentMessage().toStdString(), reads[0]);
  // The bar reaches ten bases past the longest read.
  EXPECT_EQ(f.scrlBasPos->maximum(), f.CromSuport->LongestChromatogram() + 10);
  EXPECT_GT(f.CromSuport->LongestChromatogram(), 500);
  for (int i = 0; i < 16; ++i) {
    TChromaDisplay* v = f.CromSuport->GetChroma(i);
    EXPECT_TRUE(v->Brk()->QVExist());
    EXPECT_EQ(v->InfoLinePos(), 30);
    EXPECT_EQ(v->height(), 110);
    EXPECT_EQ(v->ColorActiveBkg(), 0xE4CBE3u);
    EXPECT_EQ(v->TraceColorA(), 0x00C000u);
  }
  // The trimming parameters of the panel reached the importer.
  TBrikAbstractQV* first = f.CromSuport->GetChroma(0)->Brk();
  EXPECT_EQ(first->EngTrim1.GoodBasesNr, 75);
  EXPECT_EQ(first->EngTrim1.WindLength, 18);
  EXPECT_EQ(first->EngTrim1.GoodQVTresh, 25);

  // Into a folder of the test's own: the working folder is the build folder, shared by every run.
  testsupport::TempDir shots;
  const QString png = QString::fromStdString((shots / "traceview_contigs.png").string());
  // grab renders the window into a pixmap; the saved file is then reloaded to show the PNG is
  // readable at the window's width.
  const QPixmap shot = f.grab();
  ASSERT_FALSE(shot.isNull());
  ASSERT_TRUE(shot.save(png, "PNG"));
  EXPECT_TRUE(QImage(png).width() == f.width());
}

TEST_F(MainForm, ListAndStackStayInStep) {
  if (ContigReads().size() != 16) GTEST_SKIP() << "shared test data absent: " << kContigs;
  TMainForm& f = Open(QString::fromStdString(ContigsFolder()));
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 16);

  // Rows are visited out of order, so activation is checked both forward and backward.
  for (int row : {5, 12, 0, 15}) {
    ClickFile(f.FilesList, row);
    EXPECT_EQ(f.CromSuport->ActiveChroma(), f.CromSuport->GetChroma(row)) << row;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Traceview v1.0.0 - ") + f.FilesList->item(row)->text());
  }

  // Before any click in a chromatogram the viewers still carry their hint.
  EXPECT_FALSE(f.CromSuport->GetChroma(9)->toolTip().isEmpty());
  for (int row : {9, 3, 14}) {
    TChromaDisplay* v = f.CromSuport->GetChroma(row);
    // Each viewer is brought into view before the click, as the user would see it.
    f.CromSuport->ScrollInView(v);
    ClickViewer(v);
    EXPECT_EQ(f.CromSuport->ActiveChroma(), v) << row;
    EXPECT_EQ(f.FilesList->currentRow(), row);
    EXPECT_EQ(f.FilesList->SelectedItem().toStdString(), v->Brk()->ShortName());
  }
  // A click in a chromatogram turns the viewers' and the stack's hints off.
  EXPECT_TRUE(f.CromSuport->GetChroma(9)->toolTip().isEmpty());
  EXPECT_TRUE(f.CromSuport->toolTip().isEmpty());
  // Selecting from the stack did not move the folder list.
  EXPECT_EQ(f.CurrentFolder().toStdString(), ContigsFolder());
}

TEST_F(MainForm, ScrollBarMovesAllViewersOrTheActiveOne) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.size() != 16) GTEST_SKIP() << "shared test data absent: " << kContigs;
  const std::string work = Work("three");
  for (int i = 0; i < 3; ++i) CopyRead(reads[static_cast<size_t>(i)], fs::path(work) / reads[static_cast<size_t>(i)]);
  TMainForm& f = Open(QString::fromStdString(work));
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 3);

  // "Scroll all" starts checked, so one value moves every viewer's cursor.
  f.scrlBasPos->setValue(200);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.CromSuport->GetChroma(i)->CursPos(), 200) << i;

  f.chkScrollAll->setChecked(false);
  ClickFile(f.FilesList, 1);
  TChromaDisplay* active = f.CromSuport->GetChroma(1);
  // With "scroll all" off, the bar's range follows the active viewer's read length plus ten, while
  // its value stays at 200.
  EXPECT_EQ(f.scrlBasPos->maximum(), active->Brk()->NoOfBases() + 10);
  EXPECT_EQ(f.scrlBasPos->value(), 200);
  f.scrlBasPos->setValue(321);
  EXPECT_EQ(active->CursPos(), 321);
  EXPECT_EQ(f.CromSuport->GetChroma(0)->CursPos(), 200);
  EXPECT_EQ(f.CromSuport->GetChroma(2)->CursPos(), 200);

  // With no active viewer the first one becomes active and follows.
  f.ActivateChroma(nullptr);
  f.scrlBasPos->setValue(150);
  EXPECT_EQ(f.CromSuport->ActiveChroma(), f.CromSuport->GetChroma(0));
  EXPECT_EQ(f.CromSuport->GetChroma(0)->CursPos(), 150);
  EXPECT_EQ(f.scrlBasPos->value(), 150);
  EXPECT_EQ(active->CursPos(), 321);
}

// Each read is drawn at its height wherever the view is: the highest trace in view between a
// third of the pane and its top, at the strong start as at the faint end, and after a resize.
TEST_F(MainForm, ReadsAreDrawnAtTheirHeightAlongTheWholeRead) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.size() != 16) GTEST_SKIP() << "shared test data absent: " << kContigs;
  const std::string work = Work("pair");
  for (const char* r : {"Achl_ACHLO006-09_1_F.ab1", "Achl_ACHLO006-09_2_R.ab1"}) CopyRead(r, fs::path(work) / r);
  TMainForm& f = Open(QString::fromStdString(work));
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 2);
  const auto expectHeight = [&f](const std::string& When) {
    for (int i = 0; i < 2; ++i) {
      SCOPED_TRACE(When + ", viewer " + std::to_string(i));
      TChromaDisplay* v = f.CromSuport->GetChroma(i);
      // Bitmap forces a render, so Geometry reflects the current view before it is measured.
      v->Bitmap();
      const TChromaGeometry& g = v->Geometry();
      const int reach = g.TraceHeight(g.HighestTraceInView(*v->Brk()));
      // (h + 2) / 3 is the ceiling of a third; a 110-pixel viewer needs a reach of at least 37.
      EXPECT_GE(reach, (v->height() + 2) / 3);
      EXPECT_LE(reach, g.Gnd);
    }
  };
  QApplication::processEvents();
  expectHeight("opened");
  // Bases 30, 350 and 650 cover the strong start, the middle and the faint end.
  for (const int base : {30, 350, 650}) {
    f.scrlBasPos->setValue(base);
    QApplication::processEvents();
    expectHeight("base " + std::to_string(base));
  }
  f.CromSuport->ResizeAllChromas(230);
  QApplication::processEvents();
  expectHeight("resized");
}

TEST_F(MainForm, ViewerClicksOnFilesGoneFromDisk) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.size() < 2) GTEST_SKIP() << "shared test data absent: " << kContigs;
  const std::string work = Work("gone");
  CopyRead(reads[0], fs::path(work) / "a.ab1");
  CopyRead(reads[1], fs::path(work) / "b.ab1");
  TMainForm& f = Open(QString::fromStdString(work));
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 2);

  // A double click on a chromatogram asks for the sample's properties.
  QSignalSpy props(f.actPropSample, &QAction::triggered);
  TChromaDisplay* a = f.CromSuport->GetChroma(0);
  // A double click at y = 20 in the first viewer must fire the sample-properties action once and
  // report a.ab1.
  Press(a->Display, QPoint(a->Display->width() / 2, 20), QEvent::MouseButtonDblClick);
  EXPECT_EQ(props.count(), 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("FILE: \r\n  a.ab1", 0), 0u) << shown[0];
  shown.clear();

  fs::remove(work + "b.ab1");
  // b.ab1 is gone, but clicking its viewer still activates it. The message names the file, and the
  // lists are read again in the same folder.
  ClickViewer(f.CromSuport->GetChroma(1));
  EXPECT_EQ(f.CromSuport->ActiveChroma(), f.CromSuport->GetChroma(1));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("b.ab1"), std::string::npos);
  EXPECT_EQ(f.FilesList->count(), 1);  // the lists were read again
  EXPECT_EQ(f.CurrentFolder().toStdString(), work);

  fs::remove(work + "a.ab1");
  ASSERT_EQ(f.FilesList->currentRow(), 0);
  // The remaining row names a file that is now gone too, so a second message appears and no viewer
  // stays active.
  f.FilesList->SimulateClickCurItem();
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(f.CromSuport->ActiveChroma(), nullptr);
}

TEST_F(MainForm, MissingFolderArgumentOpensTheSamplesFolder) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.empty()) GTEST_SKIP() << "shared test data absent: " << kContigs;
  const std::string samples = Work("bin/Samples");
  CopyRead(reads[0], fs::path(samples) / "demo.ab1");
  // A folder that does not exist falls back to the Samples folder that Open set.
  TMainForm& f = Open(QString::fromStdString(home.str() + "no such folder"));
  EXPECT_EQ(f.CurrentFolder().toStdString(), samples);
  EXPECT_EQ(ViewerNames(f), std::vector<std::string>{"demo.ab1"});
}

// Without a folder of its own to open, the browser opens the program's "Samples" folder, else the
// user's copy of the demo samples shipped in the system folder (made when missing), else the home
// folder; never the shipped folder, whose files are the program's.
TEST_F(MainForm, StartsOutsideTheProgramsOwnFiles) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.empty()) GTEST_SKIP() << "shared test data absent: " << kContigs;
  struct RCase {
    const char* What;
    bool ProgramSamples;  // a "Samples" folder beside the program
    bool Shipped;         // demo samples in the system folder
    bool CopyMade;        // the user's copy exists, holding a file of the user's
    const char* Stored;   // Last Folder: "", "shipped", "inside" (below the system folder), "other", "gone"
    const char* Arg;      // command line: "" or "shipped"
    const char* Opened;   // "samples", "copy", "home", "shipped", "other"
  } const cases[] = {
      {"the program's Samples folder comes first", true, true, false, "", "", "samples"},
      {"else the user's copy, made from the shipped samples", false, true, false, "", "", "copy"},
      {"a copy made before is opened as the user left it", false, true, true, "", "", "copy"},
      {"nothing shipped, no copy: the home folder", false, false, false, "", "", "home"},
      {"a stored shipped folder gives way to the copy", false, true, false, "shipped", "", "copy"},
      {"so does a stored folder below the system folder", false, true, false, "inside", "", "copy"},
      {"a stored folder that is gone", false, true, false, "gone", "", "copy"},
      {"a stored folder elsewhere is opened", false, true, false, "other", "", "other"},
      {"the command line is taken as given", false, true, false, "other", "shipped", "shipped"},
  };
  // Counts cases so each gets its own root folder.
  int n = 0;
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    // A home of its own for each case: the copy lives there.
    const std::string root = Work("case" + std::to_string(n++));
    setenv("HOME", (root + "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "config").c_str(), 1);
    fs::create_directories(root + "home");
    fs::create_directories(root + "config");
    // Tells the form that the user's Documents folder lies under this case's HOME; the demo copy
    // is made inside it.
    testsupport::WriteAll(root + "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    const std::string copy = root + "home/Documents/DNA Corvo demo samples/";
    const std::string system = root + "bin/system/", shipped = system + "Samples/";
    const std::string samples = root + "bin/Samples/", other = root + "other/";
    fs::create_directories(system + "Graphics");
    fs::create_directories(other);
    if (c.Shipped) {
      fs::create_directories(shipped);
      CopyRead(reads[0], fs::path(shipped) / "demo.ab1");
    }
    if (c.ProgramSamples) {
      fs::create_directories(samples);
      CopyRead(reads[0], fs::path(samples) / "beside.ab1");
    }
    if (c.CopyMade) {
      fs::create_directories(copy);
      CopyRead(reads[0], fs::path(copy) / "mine.ab1");
    }
    // Maps each case's keyword to a path; "" maps to "", which means no stored folder or no
    // argument.
    const std::map<std::string, std::string> folders = {
        {"", ""},           {"shipped", shipped}, {"inside", system + "Graphics/"}, {"other", other},
        {"gone", root + "gone/"}, {"samples", samples}, {"copy", copy}, {"home", root + "home/"}};
    // XDG_DATA_HOME stays the fixture's, so every case rewrites the same settings file.
    testsupport::WriteAll(IniPath(), "[User]\nLast Folder=" + folders.at(c.Stored) + "\n");

    form = std::make_unique<TMainForm>();
    form->SetSamplesFolder(QString::fromStdString(samples));
    form->SetSystemFolder(QString::fromStdString(system));
    form->LateInitialize(QString::fromStdString(folders.at(c.Arg)));
    ASSERT_TRUE(WaitUntil([this] { return !form->Loading(); }));
    const std::string opened = folders.at(c.Opened);
    EXPECT_EQ(form->CurrentFolder().toStdString(), opened);
    EXPECT_EQ(form->Directory->DirectoryTrail().toStdString(), opened);
    if (opened == copy)
      EXPECT_EQ(ViewerNames(*form), std::vector<std::string>{c.CopyMade ? "mine.ab1" : "demo.ab1"});
    // The shipped folder holds what it held.
    if (c.Shipped) EXPECT_EQ(testsupport::ReadAll(shipped + "demo.ab1"), testsupport::ReadAll(ContigsFolder() + reads[0]));
    EXPECT_EQ(fs::exists(shipped), c.Shipped);
    // The next start opens the same folder: it is the stored one now.
    form->close();
    EXPECT_EQ(StoredFolder(), opened);
    form.reset();
  }
}

TEST_F(MainForm, ArgumentIsTrimmedAndWinsOverTheLastFolder) {
  const std::string last = Work("last");
  const std::string given = Work("given");
  testsupport::WriteAll(IniPath(), "[User]\nLast Folder=" + last + "\n");
  {
    // An empty argument falls back to the stored Last Folder. The block limits f, because
    // form.reset destroys that window.
    TMainForm& f = Open(QString());
    EXPECT_EQ(f.CurrentFolder().toStdString(), last);
  }
  form.reset();
  // Blanks around the argument are trimmed, and the argument beats the stored folder.
  TMainForm& f = Open(QString::fromStdString("  " + given + " "));
  EXPECT_EQ(f.CurrentFolder().toStdString(), given);
  EXPECT_EQ(f.Directory->DirectoryTrail().toStdString(), given);
}

TEST_F(MainForm, FolderWithoutChromatogramsHidesTheSettingsPanel) {
  const std::string work = Work("plain");
  testsupport::WriteAll(work + "a.fasta", ">a\nACGT\n");
  // Listed because of its extension, but it fails to import, so it gets no viewer.
  testsupport::WriteAll(work + "fake.ab1", "not a chromatogram at all");
  TMainForm& f = Open(QString::fromStdString(work));
  EXPECT_EQ(f.FilesList->count(), 1);  // the default filter lists chromatograms only
  EXPECT_EQ(f.CromSuport->NrOfDisplays(), 0);
  EXPECT_FALSE(f.pnlSettings->isVisible());
  EXPECT_FALSE(f.CromSuport->isVisible());
  EXPECT_FALSE(f.Loading());
  EXPECT_TRUE(shown.empty());  // a file that does not import is skipped without a message
}

TEST_F(MainForm, PlainSequenceFileDeactivatesTheViewers) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.empty()) GTEST_SKIP() << "shared test data absent: " << kContigs;
  const std::string work = Work("mixed");
  CopyRead(reads[0], fs::path(work) / "b.ab1");
  testsupport::WriteAll(work + "a.fasta", ">a\nACGT\n");
  testsupport::WriteAll(work + "c.seq", "ACGT\n");
  TMainForm& f = Open(QString::fromStdString(work));
  // Changing the filter reloads the folder; the wait covers the reload.
  f.cmbFileType->setCurrentIndex(f.cmbFileType->findText(QStringLiteral("All supported files")));
  ASSERT_TRUE(WaitUntil([&] { return !f.Loading(); }));
  ASSERT_EQ(f.FilesList->count(), 3);
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 1);

  // The reload made the first entry current: a FASTA file, so no viewer is active.
  EXPECT_EQ(f.FilesList->currentRow(), 0);
  EXPECT_EQ(f.CromSuport->ActiveChroma(), nullptr);
  ClickFile(f.FilesList, 1);
  ASSERT_EQ(f.CromSuport->ActiveChroma(), f.CromSuport->GetChroma(0));
  EXPECT_TRUE(f.actConvert->isEnabled());

  ClickFile(f.FilesList, 0);
  EXPECT_EQ(f.CromSuport->ActiveChroma(), nullptr);
  EXPECT_EQ(f.StatBar->currentMessage(),
            QStringLiteral("This sample has no chromatogram associated or is corrupt. Double click it to open it in "
                           "your default viewer."));
  EXPECT_FALSE(f.actConvert->isEnabled());
  EXPECT_FALSE(f.actConvertAll->isEnabled());
  EXPECT_FALSE(f.grpTrimEng->isEnabled());
  EXPECT_FALSE(f.grpSave->isEnabled());
  EXPECT_TRUE(f.btnHideHTrkbar->isHidden());

  // Double-clicking a plain sequence file emits SequenceFileOpened with its full path.
  QSignalSpy opened(&f, &TMainForm::SequenceFileOpened);
  const QRect r = f.FilesList->visualItemRect(f.FilesList->item(0));
  QTest::mouseDClick(f.FilesList->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened[0][0].toString().toStdString(), work + "a.fasta");
  // A chromatogram is no plain sequence file.
  QTest::mouseDClick(f.FilesList->viewport(), Qt::LeftButton, Qt::NoModifier,
                     f.FilesList->visualItemRect(f.FilesList->item(1)).center());
  EXPECT_EQ(opened.count(), 1);
}

TEST_F(MainForm, FileTypeFilterIgnoresCaseAndReloads) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.size() < 3) GTEST_SKIP() << "shared test data absent: " << kContigs;
  std::string scfFile;
  if (fs::is_directory(testsupport::TestDataDir() + "/scf"))
    for (const auto& e : fs::directory_iterator(testsupport::TestDataDir() + "/scf"))
      if (e.path().extension() == ".scf" && (scfFile.empty() || e.path().string() < scfFile)) scfFile = e.path().string();
  if (scfFile.empty()) GTEST_SKIP() << "shared test data absent: scf";
  const std::string work = Work("cases");
  CopyRead(reads[0], fs::path(work) / "upper.AB1");
  CopyRead(reads[1], fs::path(work) / "lower.ab1");
  CopyRead(reads[2], fs::path(work) / "mixed.Abi");
  testsupport::WriteAll(work + "notes.txt", "x");
  fs::copy_file(scfFile, fs::path(work) / "trace.SCF");
  TMainForm& f = Open(QString::fromStdString(work));
  // Extensions match whatever their case, notes.txt is left out, and viewers follow sorted names.
  EXPECT_EQ(ViewerNames(f), (std::vector<std::string>{"lower.ab1", "mixed.Abi", "trace.SCF", "upper.AB1"}));

  f.cmbFileType->setCurrentIndex(f.cmbFileType->findText(QStringLiteral("SCF chromatograms")));
  ASSERT_TRUE(WaitUntil([&] { return !f.Loading(); }));
  EXPECT_EQ(ViewerNames(f), std::vector<std::string>{"trace.SCF"});
  f.cmbFileType->setCurrentIndex(f.cmbFileType->findText(QStringLiteral("All files")));
  ASSERT_TRUE(WaitUntil([&] { return !f.Loading(); }));
  // All five files are listed, but only the four chromatograms get viewers.
  EXPECT_EQ(f.FilesList->count(), 5);
  EXPECT_EQ(f.CromSuport->NrOfDisplays(), 4);
}

TEST_F(MainForm, ShownFileTypesFollowTheViewMenu) {
  const std::string work = Work("kinds");
  testsupport::WriteAll(work + ".hidden.ab1", "x");
  testsupport::WriteAll(work + "locked.ab1", "x");
  testsupport::WriteAll(work + "open.ab1", "x");
  fs::permissions(work + "locked.ab1", fs::perms::owner_read);
  TMainForm& f = Open(QString::fromStdString(work));
  auto names = [&] {
    std::vector<std::string> n;
    for (int i = 0; i < f.FilesList->count(); ++i) n.push_back(f.FilesList->item(i)->text().toStdString());
    return n;
  };
  // Hidden files are shown at first; each menu trigger toggles one kind off or on.
  EXPECT_EQ(names(), (std::vector<std::string>{".hidden.ab1", "locked.ab1", "open.ab1"}));
  f.mnuShowHidden->trigger();
  EXPECT_EQ(names(), (std::vector<std::string>{"locked.ab1", "open.ab1"}));
  f.mnuShowReadonly->trigger();
  // The root user can write to a file without owner write rights, so the read-only check is made
  // only for other users.
  if (::geteuid() != 0) {
    EXPECT_EQ(names(), std::vector<std::string>{"open.ab1"});
  }
  f.mnuShowSystem->trigger();  // nothing on Linux carries a system mark
  f.mnuShowHidden->trigger();
  f.mnuShowReadonly->trigger();
  // Each kind was toggled back, so all three files are listed again.
  EXPECT_EQ(names().size(), 3u);
  // The choice is kept at exit.
  f.close();
  TVantorIniFile ini = CreateEx(traceview::kAppName, false);
  // The defaults are the opposite of the expected values, so a missing key fails.
  EXPECT_FALSE(ini.ReadBool("Settings", "mnuShowSystem", true));
  EXPECT_TRUE(ini.ReadBool("Settings", "mnuShowHidden", false));
}

TEST_F(MainForm, LoadingAnotherFolderOrClosingCancelsTheLoad) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.size() != 16) GTEST_SKIP() << "shared test data absent: " << kContigs;
  const std::string big = Work("big");
  const std::string small = Work("small");
  for (int i = 0; i < 160; ++i) {
    char name[32];
    // Names run r000.ab1 to r159.ab1, and the 16 reads are reused in turn.
    std::snprintf(name, sizeof name, "r%03d.ab1", i);
    CopyRead(reads[static_cast<size_t>(i) % 16], fs::path(big) / name);
  }
  CopyRead(reads[3], fs::path(small) / "only.ab1");
  TMainForm& f = Open(QString::fromStdString(small));
  ASSERT_EQ(f.CromSuport->NrOfDisplays(), 1);

  ASSERT_TRUE(f.NavigateTo(QString::fromStdString(big)));
  // NavigateTo returns while slices are still loading, so only part of the folder has viewers.
  ASSERT_TRUE(f.Loading()) << "160 reads load in more than one slice";
  const int early = f.CromSuport->NrOfDisplays();
  EXPECT_GE(early, 1);
  EXPECT_LT(early, 160);
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Traceview v1.0.0 - Loading folder..."));
  // The window answers meanwhile: a click on a loaded file activates its viewer.
  QCoreApplication::processEvents();
  ClickFile(f.FilesList, 0);
  EXPECT_EQ(f.CromSuport->ActiveChroma(), f.CromSuport->GetChroma(0));

  // Moving to another folder cancels the rest of the big load.
  ASSERT_TRUE(f.NavigateTo(QString::fromStdString(small)));
  ASSERT_TRUE(WaitUntil([&] { return !f.Loading(); }));
  // Extra event passes give any stale slice from the cancelled load a chance to arrive; none may
  // add a viewer.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ViewerNames(f), std::vector<std::string>{"only.ab1"});
  EXPECT_EQ(f.CromSuport->ActiveChroma(), f.CromSuport->GetChroma(0));
  // No override cursor remains, so the busy cursor set for the load was removed.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  ASSERT_TRUE(f.NavigateTo(QString::fromStdString(big)));
  ASSERT_TRUE(f.Loading());
  // Closing in mid-load stops the load and still runs the exit saving.
  EXPECT_TRUE(f.close());
  EXPECT_FALSE(f.Loading());
  EXPECT_TRUE(f.Saved());
  const int kept = f.CromSuport->NrOfDisplays();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(f.CromSuport->NrOfDisplays(), kept);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  form.reset();
  // With the last viewer gone, the class-wide viewer count and shared cursor bitmap are released.
  EXPECT_EQ(TChromaDisplay::ViewerCount(), 0);
  EXPECT_EQ(TChromaDisplay::CursorBitmap(), nullptr);
}

TEST_F(MainForm, ExitWorkRunsOnceAndKeepsTheFolder) {
  const std::string work = Work("kept");
  TMainForm& f = Open(QString::fromStdString(work));
  f.trkBasesAt->setValue(44);
  EXPECT_FALSE(f.Saved());
  f.close();
  EXPECT_TRUE(f.Saved());
  const std::string written = testsupport::ReadAll(IniPath());
  EXPECT_NE(written.find("Last Folder=" + work), std::string::npos);
  EXPECT_NE(written.find("trkBasesAt=44"), std::string::npos);
  // The file is overwritten after the first save. The repeated SaveBeforeExit and the destruction
  // must leave it untouched, showing that exit work runs once.
  testsupport::WriteAll(IniPath(), "[User]\nLast Folder=elsewhere\n");
  f.SaveBeforeExit();
  form.reset();
  EXPECT_EQ(testsupport::ReadAll(IniPath()), "[User]\nLast Folder=elsewhere\n");
}

TEST_F(MainForm, FirstRunMakesTheShortcutAndIntroduces) {
  fs::remove(IniPath());
  form = std::make_unique<TMainForm>();
  EXPECT_TRUE(form->FirstRun());
  QString boxText;
  QTimer closer;
  // LateInitialize blocks in a modal box on a first run; this timer records the box's label and
  // closes it every 50 ms.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      boxText = w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) ? w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text() : QStringLiteral("?");
      w->close();
    }
  });
  closer.start(50);
  form->LateInitialize(QString::fromStdString(Work("first")));
  closer.stop();
  EXPECT_FALSE(boxText.isEmpty());
  EXPECT_TRUE(fs::exists(home.path() / "home/Desktop/Traceview.desktop"));
  // With no settings, the assembler path defaults to a file under AppFolder().
  EXPECT_EQ(form->CorvoPath().toStdString(), AppFolder() + "Seqforge.exe");
  form.reset();
  ASSERT_TRUE(fs::exists(IniPath()));
  // Destroying the first form wrote the settings file, so a new form sees no first run.
  TMainForm again;
  EXPECT_FALSE(again.FirstRun());
}

TEST_F(MainForm, CreateFolderTakesTheNextFreeName) {
  const std::string work = Work("made");
  fs::create_directory(work + "New Folder");
  fs::create_directory(work + "New Folder 1");
  TMainForm& f = Open(QString::fromStdString(work));
  // "New Folder" and "New Folder 1" exist, so the next free name, "New Folder 2", is made and
  // listed without leaving the current folder.
  f.btnCreateFolder->click();
  EXPECT_TRUE(fs::is_directory(work + "New Folder 2"));
  bool listed = false;
  for (int i = 0; i < f.Directory->count(); ++i) listed |= f.Directory->item(i)->text() == QStringLiteral("New Folder 2");
  EXPECT_TRUE(listed);
  EXPECT_EQ(f.CurrentFolder().toStdString(), work);
}

TEST_F(MainForm, DeleteTakesTheFocusedListsTarget) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.empty()) GTEST_SKIP() << "shared test data absent: " << kContigs;
  const std::string parent = Work("parent");
  const std::string child = Work("parent/child");
  CopyRead(reads[0], fs::path(child) / "x.ab1");
  CopyRead(reads[1], fs::path(parent) / "y.ab1");
  TMainForm& f = Open(QString::fromStdString(child));
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

  // Neither list focused: nothing goes.
  f.PathEdit->setFocus();
  f.btnDelete->click();
  EXPECT_EQ(f.StatBar->currentMessage(), QStringLiteral("Please select the file or folder you want to delete."));
  EXPECT_TRUE(fs::exists(child));

  // The folder list: the view moves to the parent first, then the folder goes to the trash.
  f.Directory->setFocus();
  ASSERT_TRUE(f.Directory->hasFocus());
  // Declines the trash question, so the folder survives even though the view has already moved to
  // its parent.
  answer = false;
  f.btnDelete->click();
  EXPECT_EQ(f.CurrentFolder().toStdString(), parent);
  EXPECT_TRUE(fs::exists(child));  // the question was answered no
  ASSERT_TRUE(WaitUntil([&] { return !f.Loading(); }));

  ASSERT_TRUE(f.NavigateTo(QString::fromStdString(child)));
  ASSERT_TRUE(WaitUntil([&] { return !f.Loading(); }));
  f.Directory->setFocus();
  answer = true;
  f.btnDelete->click();
  EXPECT_EQ(f.CurrentFolder().toStdString(), parent);
  EXPECT_FALSE(fs::exists(child));
  // Trashed files go under XDG_DATA_HOME's Trash/files, which here is the fixture's data folder.
  EXPECT_TRUE(fs::exists(home.path() / "data/Trash/files/child/x.ab1"));
  ASSERT_TRUE(WaitUntil([&] { return !f.Loading(); }));
  for (int i = 0; i < f.Directory->count(); ++i) EXPECT_NE(f.Directory->item(i)->text(), QStringLiteral("child"));

  // The file list: its selected file.
  ASSERT_EQ(f.FilesList->count(), 1);
  ClickFile(f.FilesList, 0);
  f.FilesList->setFocus();
  f.btnDelete->click();
  EXPECT_FALSE(fs::exists(parent + "y.ab1"));
  EXPECT_TRUE(fs::exists(home.path() / "data/Trash/files/y.ab1"));
  EXPECT_EQ(f.FilesList->count(), 0);
}

TEST_F(MainForm, PropertiesOfTheFocusedFolderOrTheSelectedFile) {
  const std::vector<std::string> reads = ContigReads();
  if (reads.empty()) GTEST_SKIP() << "shared test data absent: " << kContigs;
  const std::string work = Work("props");
  CopyRead(reads[0], fs::path(work) / "x.ab1");
  TMainForm& f = Open(QString::fromStdString(work));
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));

  f.FilesList->setFocus();
  f.actPropFile->trigger();
  auto dialogs = f.findChildren<traceview::TFilePropertiesDlg*>();
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_EQ(dialogs[0]->Value(QStringLiteral("Name:")), QStringLiteral("x.ab1"));
  EXPECT_EQ(dialogs[0]->Value(QStringLiteral("Type:")), QStringLiteral("File"));
  // The size may be written as plain digits or in the locale's grouped form; either passes.
  EXPECT_TRUE(dialogs[0]->Value(QStringLiteral("Size:")).contains(QString::number(fs::file_size(work + "x.ab1"))) ||
              dialogs[0]->Value(QStringLiteral("Size:")).contains(QLocale().toString(static_cast<qint64>(fs::file_size(work + "x.ab1")))));
  dialogs[0]->close();
  // Flushes deferred deletions so the next findChildren sees only the new dialog.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  f.Directory->setFocus();
  f.btnProperties->click();
  dialogs = f.findChildren<traceview::TFilePropertiesDlg*>();
  ASSERT_EQ(dialogs.size(), 1);
  EXPECT_EQ(dialogs[0]->Value(QStringLiteral("Type:")), QStringLiteral("Folder"));
  EXPECT_EQ(dialogs[0]->Value(QStringLiteral("Contains:")), QStringLiteral("1 item"));
  dialogs[0]->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The file manager's own dialog when it offers one.
  fileManagerTakes = true;
  f.actPropFile->trigger();
  EXPECT_TRUE(f.findChildren<traceview::TFilePropertiesDlg*>().isEmpty());
  ASSERT_FALSE(fileManagerAsked.empty());
  EXPECT_EQ(fileManagerAsked.back().toStdString(), work.substr(0, work.size() - 1));
}

TEST_F(MainForm, FolderPanelButtonsMoveTheView) {
  const std::string work = Work("nav/inner");
  TMainForm& f = Open(QString::fromStdString(work));
  f.btnUpOneFolder->click();
  EXPECT_EQ(f.CurrentFolder().toStdString(), home.str() + "nav/");
  f.PathEdit->setText(QString::fromStdString(home.str() + "nav/inner"));
  f.btnGo->click();
  EXPECT_EQ(f.CurrentFolder().toStdString(), work);
  f.PathEdit->setText(QString::fromStdString(home.str() + "nav/none"));
  f.btnGo->click();
  // A folder that does not exist leaves the view where it was.
  EXPECT_EQ(f.CurrentFolder().toStdString(), work);
  fs::create_directories(home.path() / "home/Documents");
  // Written after the form opened, so the Documents folder is looked up when the button is
  // clicked.
  testsupport::WriteAll(home.path() / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  f.btnMyDocs->click();
  EXPECT_EQ(f.CurrentFolder().toStdString(), home.str() + "home/Documents/");
  EXPECT_FALSE(f.NavigateTo(QString::fromStdString(home.str() + "nowhere")));
  EXPECT_EQ(f.CurrentFolder().toStdString(), home.str() + "home/Documents/");
  // The volume list names the mount point that holds the folder.
  EXPECT_TRUE(f.CurrentFolder().startsWith(f.cmbDrive->currentText()));
}

// Enter in the address box goes where "Go" goes: an existing folder, typed with or without its
// trailing '/' and blanks around it; anything else leaves the view where it is.
TEST_F(MainForm, EnterInThePathBoxGoesLikeGo) {
  const std::string start = Work("typed/start"), there = Work("typed/there");
  const std::string blank = Work("typed/with blank");
  TMainForm& f = Open(QString::fromStdString(start));
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  struct RCase {
    std::string Typed;
    Qt::Key Key;
    std::string Opened;
    bool Moves;
  } const cases[] = {
      {there, Qt::Key_Return, there, true},
      {start.substr(0, start.size() - 1), Qt::Key_Return, start, true},
      {"  " + there + " ", Qt::Key_Return, there, true},
      {blank, Qt::Key_Enter, blank, true},  // the keypad's Enter too
      {home.str() + "typed/none", Qt::Key_Return, blank, false},
      {"", Qt::Key_Return, blank, false},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    f.PathEdit->setFocus();
    f.PathEdit->selectAll();
    // selectAll then Backspace empties the box; otherwise typing replaces the selected text.
    if (c.Typed.empty()) QTest::keyClick(f.PathEdit, Qt::Key_Backspace);
    else QTest::keyClicks(f.PathEdit, QString::fromStdString(c.Typed));
    QTest::keyClick(f.PathEdit, c.Key);
    ASSERT_TRUE(WaitUntil([&] { return !f.Loading(); }));
    // Failing entries expect blank because the case before them opened that folder.
    EXPECT_EQ(f.CurrentFolder().toStdString(), c.Opened);
    EXPECT_EQ(f.Directory->DirectoryTrail().toStdString(), c.Opened);
    // A folder that opens is shown in the box as the folder list has it.
    if (c.Moves) EXPECT_EQ(f.PathEdit->text().toStdString(), c.Opened);
  }
}

// Both maker's pages of the Help menu open in the browser; without one, a box gives the address.
TEST_F(MainForm, HelpPagesOpenInTheBrowserOrGiveTheAddress) {
  TMainForm& f = Open(QString::fromStdString(Work("help")));
  const std::string bin = Work("bin"), opened = home.str() + "opened.txt";
  testsupport::ScopedEnv env;
  const char* path = std::getenv("PATH");
  // The fake xdg-open comes first on PATH; a fixed search path stands in when PATH is unset.
  env.Set("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
  const std::pair<QAction*, const char*> pages[] = {{f.actHomePage, traceview::kHomePage},
                                                    {f.actSupport, traceview::kSupportPage}};
  for (const auto& [action, page] : pages) {
    SCOPED_TRACE(page);
    // An xdg-open that records the page.
    testsupport::WriteAll(bin + "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + opened + "'\n");
    fs::permissions(bin + "xdg-open", fs::perms::owner_all);
    shown.clear();
    action->trigger();
    EXPECT_EQ(testsupport::ReadAll(opened), std::string(page) + "\n");
    EXPECT_TRUE(shown.empty());
    // One that finds no browser.
    testsupport::WriteAll(bin + "xdg-open", "#!/bin/sh\nexit 3\n");
    action->trigger();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(page), std::string::npos) << shown[0];
  }
}

TEST_F(MainForm, ViewMenuShowsAndHidesThePanels) {
  TMainForm& f = Open(QString::fromStdString(Work("v")));
  f.actViewExplorer->trigger();
  EXPECT_FALSE(f.pnlExplorer->isVisible());
  f.actViewExplorer->trigger();
  EXPECT_TRUE(f.pnlExplorer->isVisible());
  f.actViewSettings->trigger();
  EXPECT_FALSE(f.actViewSettings->isChecked());
  EXPECT_FALSE(f.pnlSettings->isVisible());
  EXPECT_TRUE(f.StatBar->isVisible());
  f.btnX->click();
  EXPECT_FALSE(f.Ads->isVisible());
}

// The browser on the screen it opens on: the first-start bounds (left 1, top 50, the screen's
// width, 700 high) and bounds saved on a 2560x1440 screen are fitted inside the screen, a
// position that fits is kept; the About box and the sequence text window open inside it too.
TEST_F(MainForm, ScreenFitWindowAndItsDialogsStayOnScreen) {
  // Runs only where the helper macro accepts the screen size.
  SKIP_UNLESS_LAPTOP_SCREEN();
  const QRect area = testsupport::AvailableArea();
  struct Case {
    const char* Name;
    const char* Window;  // the [WindowState] lines, none on a first start
  };
  const Case cases[] = {
      {"first start", ""},
      {"saved on a 2560x1440 screen", "Left=1300\nTop=900\nWidth=1200\nHeight=800\n"},
      {"fits the screen", "Left=20\nTop=10\nWidth=900\nHeight=600\n"},
  };
  const std::string fasta = Work("seqs") + "one.fasta";
  testsupport::WriteAll(fasta, ">one\n" + std::string(3000, 'A') + "\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testsupport::WriteAll(IniPath(), std::string("[User]\nLast Folder=\n[WindowState]\nMaximized=0\n") + c.Window);
    form = std::make_unique<TMainForm>();
    form->SetSamplesFolder(QString::fromStdString(Work("bin/Samples")));
    form->LateInitialize(QString());
    ASSERT_TRUE(WaitUntil([this] { return !form->Loading(); }));
    testsupport::SettleWindows();
    EXPECT_TRUE(testsupport::WindowOnScreen(form.get()));
    const QRect frame = form->frameGeometry();
    if (std::string(c.Name) == "first start") {
      // The screen's whole width; 700 high, and at top 50 where the screen has that room.
      EXPECT_EQ(frame.width(), area.width());
      // The height and top are checked only when the screen fits top 50, a 700-pixel client and
      // the frame's decoration height.
      if (area.height() >= 50 + 700 + (frame.height() - form->height())) {
        EXPECT_EQ(form->height(), 700);
        EXPECT_EQ(frame.top(), 50);
      }
    } else if (std::string(c.Name) == "fits the screen") {
      EXPECT_EQ(QRect(form->pos(), form->size()), QRect(20, 10, 900, 600));
    }

    bool aboutSeen = false;
    // The About box runs modally inside trigger; this shot checks and closes it from within that
    // loop.
    QTimer::singleShot(300, [&] {
      if (auto* box = qobject_cast<traceview::TAboutBox*>(QApplication::activeModalWidget())) {
        aboutSeen = true;
        EXPECT_TRUE(testsupport::WindowOnScreen(box));
        box->close();
      }
    });
    form->actAbout->trigger();
    EXPECT_TRUE(aboutSeen);

    // Emitted directly, as a double click on a sequence file would, to open the text window on a
    // 3000-base sequence.
    emit form->SequenceFileOpened(QString::fromStdString(fasta));
    testsupport::SettleWindows(300);
    auto* text = form->findChild<traceview::TFrmSeqView*>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(testsupport::WindowOnScreen(text));
    text->close();
    form.reset();
  }
}

// Every caption of the browser's window is shown whole at the size it opens with and with the
// folder panel dragged to its narrowest, the file-type filter's "Chromatograms (ABI, SCF)" too.
TEST_F(MainForm, CaptionsAreShownWhole) {
  TMainForm& f = Open(QString::fromStdString(Work("empty")));
  f.show();
  testsupport::SettleWindows(200);
  for (const bool narrowest : {false, true}) {
    SCOPED_TRACE(narrowest ? "folder panel at its narrowest" : "as opened");
    if (narrowest) {
      // Sizes of 1 and the full width push the folder panel to its minimum.
      f.splitExplorer->setSizes({1, f.splitExplorer->width()});
      QApplication::processEvents();
    }
    const std::vector<QWidget*> controls = testsupport::CaptionedControls(&f);
    ASSERT_FALSE(controls.empty());
    for (QWidget* c : controls)
      if (c != f.cmbDrive) EXPECT_TRUE(testsupport::CaptionFits(c));  // mount points are the user's, not captions
    EXPECT_TRUE(testsupport::CaptionFits(f.cmbFileType));
  }
}

// A window that opens maximized comes back, when the user restores it, to the bounds stored
// before (or the first start's defaults: left 1, top 50, the screen's width, 700 high), fitted
// inside the screen as a normal start fits them; a maximized quit then writes only Maximized=1
// and keeps those bounds in the file.
TEST_F(MainForm, AMaximizedStartRestoresToTheStoredBounds) {
  const QRect area = testsupport::AvailableArea();
  struct Case {
    const char* Name;
    std::string Window;  // the [WindowState] bounds
    QRect Stored;        // the outer position and the client size they give
  };
  const Case cases[] = {
      {"stored bounds", "Left=120\nTop=90\nWidth=900\nHeight=600\n", {120, 90, 900, 600}},
      {"no bounds stored", "", {1, 50, area.width(), 700}},
      {"stored below the screen", "Left=100\nTop=" + std::to_string(area.height()) + "\nWidth=900\nHeight=600\n",
       {100, area.height(), 900, 600}},
  };
  const auto storedBounds = [this] {
    TVantorIniFile ini(IniPath().string(), "");
    std::string text;
    // Each missing key reads as "none", so losing a bound shows up in the text.
    for (const char* key : {"Left", "Top", "Width", "Height"}) text += ini.ReadString("WindowState", key, "none") + ";";
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    testsupport::WriteAll(IniPath(), "[User]\nLast Folder=\n[WindowState]\nMaximized=1\n" + c.Window);
    form = std::make_unique<TMainForm>();
    form->SetSamplesFolder(QString::fromStdString(Work("bin/Samples")));
    form->LateInitialize(QString());
    ASSERT_TRUE(WaitUntil([this] { return !form->Loading(); }));
    testsupport::SettleWindows();
    ASSERT_TRUE(form->isMaximized());
    form->showNormal();
    testsupport::SettleWindows();
    EXPECT_TRUE(testsupport::WindowOnScreen(form.get()));
    const QMargins frame = testsupport::FrameMargins(form.get());
    // Stored holds the outer position and client size. It is grown by the frame margins into an
    // outer rectangle, fitted into the screen, and shrunk back to the client size the window
    // should report.
    const QRect fitted = vantor::FitRect(QRect(c.Stored.topLeft(), c.Stored.size().grownBy(frame)), area);
    EXPECT_EQ(QRect(form->pos(), form->size()), QRect(fitted.topLeft(), fitted.size().shrunkBy(frame)))
        << testsupport::Describe(QRect(form->pos(), form->size()));

    // Maximized again and closed: the earlier bounds stay in the file as they were.
    form->showMaximized();
    testsupport::SettleWindows();
    // Read after maximizing again, so the quit below must leave the bounds in the file exactly as
    // they were.
    const std::string before = storedBounds();
    form.reset();
    EXPECT_TRUE(TVantorIniFile(IniPath().string(), "").ReadBool("WindowState", "Maximized", false));
    EXPECT_EQ(storedBounds(), before);
  }
}
