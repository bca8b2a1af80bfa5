// The settings window: defaults of a fresh settings file, the file written at the end and read
// back, Apply reaching open contig grids, the viewers' colours, file associations in a sandbox.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QColorDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "ChromaViewer.h"
#include "ColorSwatch.h"
#include "ContigGrid.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "AsmJobEx.h"
#include "ManagerGlue.h"
#include "ScopedAppFolder.h"
#include "ScreenFit.h"
#include "SfWindowEnv.h"
#include "VantorAssoc.h"
#include "VantorColors.h"
#include "VantorDirectoryListBox.h"
#include "VantorRegistry.h"
#include "cINIFile.h"

namespace {

namespace fs = std::filesystem;
using sftest::TWindowEnv;

// Checks the settings window and the globals it shares with other windows, each test inside a
// TWindowEnv sandbox whose settings file (TVantorIniFile::IniFilePath) starts absent. IniText
// reads that file back as plain text so tests can look for exact key lines. Most tests build a
// TFrmSettings and call LoadINIFile before reading controls; the window's destructor is what
// writes the file, and a window never loaded writes nothing. Tests touching Apply, the settings
// command, transparency or job colours set the globals FrmCorvo, FrmSettings and FrmManager,
// through which those features reach the other windows, and delete them before the sandbox ends.
std::string IniText() { return testsupport::ReadAll(TVantorIniFile::IniFilePath()); }

TEST(FrmSettings, FreshSettingsFileGivesTheDefaults) {
  TWindowEnv env;
  TFrmSettings w;
  // With no settings file in the sandbox, LoadINIFile fills the controls from the window's
  // built-in defaults, which the rest of this test reads back.
  w.LoadINIFile();

  // GetScores reads the three score spin boxes; the defaults are the same triple that
  // btnDefaultScores restores in ScoreAndFontButtons.
  const REngScor s = w.GetScores();
  EXPECT_EQ(s.Match, 1);
  EXPECT_EQ(s.NonMatch, -1);
  EXPECT_EQ(s.GapOpen, -2);
  // Each pair names a control and its expected default; streaming the object name makes a failure
  // say which control was wrong.
  const std::pair<QSpinBox*, int> spins[] = {{w.spnCellSize, 13},       {w.spnFrstCellSize, 100},
                                             {w.spnDefChromaHeight, 140}, {w.spnDropLarge, 200}};
  for (const auto& [spin, value] : spins) EXPECT_EQ(spin->value(), value) << spin->objectName().toStdString();

  const std::pair<QCheckBox*, bool> boxes[] = {
      {w.chkSounds, true},        {w.chkTTipsPopup, true},   {w.chkTipsStsbar, false},   {w.chkAlpha, false},
      {w.chkAutoAlign, true},     {w.chkHideScrlBar, true},  {w.chkShowRAM, true},       {w.chkShowWrkFlw, false},
      {w.chkShowVLines, false},   {w.chkShowHLines, true},   {w.chkLastFolder, true},    {w.chkDiffrentType, true},
      {w.chkShowHidFolder, true}, {w.chkShowSysFolder, true}, {w.chkPrjMgrLogo, true},   {w.chkLinkGrid2Main, true}};
  for (const auto& [box, checked] : boxes) EXPECT_EQ(box->isChecked(), checked) << box->objectName().toStdString();

  // The colA to colN swatches and the clrA to clrN swatches start with the same five values.
  // Colours are packed with red in the low byte, as ASwatchClickOpensTheColourDialog shows.
  const std::pair<vantor::TColorSwatch*, uint32_t> colours[] = {
      {w.colA, 0x00C000},         {w.colC, 0xFF0000},        {w.colG, 0x000000},       {w.colT, 0x0000FF},
      {w.colN, 0x808080},         {w.colGap, 0x587694},      {w.clrErrorBkg, 0x9377FF}, {w.clrSolved, 0x56EBAC},
      {w.clrBkg, 0xEDEDE7},       {w.clrPrimerBkg, 0xFCFF88}, {w.clrBookText, 0xFFFFFF}, {w.clrBookBkg, 0x000000},
      {w.clrRainbText, 0x0085EC}, {w.clrSelectedBkg, 0x00FFFF}, {w.clrPasiveBkg, 0xF9F0F1},
      {w.clrActiveBkg, 0xEFFEEE}, {w.clrA, 0x00C000},        {w.clrC, 0xFF0000},       {w.clrG, 0x000000},
      {w.clrT, 0x0000FF},         {w.clrN, 0x808080}};
  for (const auto& [swatch, colour] : colours)
    EXPECT_EQ(swatch->Color(), colour) << swatch->objectName().toStdString();

  // "*.fa", "*.fas", "*.fsa", "*.fst" and "*.CorvoProj" start grey, the rest unchecked.
  for (int i = 0; i < TFrmSettings::kFileTypeCount; ++i)
    EXPECT_EQ(w.FileTypeState(i), (i >= 6 && i <= 10) ? Qt::PartiallyChecked : Qt::Unchecked)
        << TFrmSettings::kFileTypes[i];

  // A fresh window is placed at (400, 100) and starts minimised, so it stays off the screen until
  // the settings command shows it; the first tab is current.
  EXPECT_EQ(w.pos(), QPoint(400, 100));
  EXPECT_TRUE(w.isMinimized());
  EXPECT_EQ(w.Master->currentIndex(), 0);
  // CursorFile is a seqforge global, not a field of the window, yet loading sets it to the default
  // bitmap in the cursors folder.
  EXPECT_EQ(seqforge::CursorFile, seqforge::CursorsFolder() + "Grid cursor.bmp");
}

TEST(FrmSettings, EverySettingSurvivesTheProgramEnd) {
  TWindowEnv env;
  // A real 8x8 image is saved at this path so that, after the reload, the cursor preview has a
  // file it can load into a non-null pixmap.
  const std::string cursor = env.Box.Dir.str() + "my cursor.bmp";
  QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(cursor));
  {
    // The inner scope ends this window before the file is read; its destructor writes every
    // setting changed below.
    TFrmSettings w;
    w.LoadINIFile();
    // Top of -20 comes back as 1, both in the file ("Top=1") and in pos() after the reload, while
    // Left 30 is kept unchanged.
    w.move(30, -20);
    w.Master->setCurrentIndex(3);
    // Leaving the window in the normal state makes the file hold wsMinimized=0, which the reload
    // turns into a window that is not minimised.
    w.setWindowState(Qt::WindowNoState);
    w.chkShowWrkFlw->setChecked(true);
    // Each box is flipped from its default, so a value lost on the way to the file would reappear
    // as the default and fail below. chkLinkGrid2Main is left out of this list because it is not
    // stored.
    for (QCheckBox* c : {w.chkSounds, w.chkTTipsPopup, w.chkTipsStsbar, w.chkAlpha, w.chkAutoAlign, w.chkHideScrlBar,
                         w.chkShowRAM, w.chkShowVLines, w.chkShowHLines, w.chkLastFolder, w.chkDiffrentType,
                         w.chkShowHidFolder, w.chkShowSysFolder, w.chkPrjMgrLogo})
      c->setChecked(!c->isChecked());
    w.spnCellSize->setValue(20);
    w.spnFrstCellSize->setValue(222);
    w.spnDefChromaHeight->setValue(300);
    w.spnDropLarge->setValue(5000);
    w.spnMatch->setValue(3);
    w.spnNonMatch->setValue(-7);
    w.spnGapOp->setValue(-9);
    // Each swatch gets a different colour in findChildren order: 0x020304, then 0x030405, and so
    // on. The reload loop walks the children of a second window in the same order, so the two
    // sequences line up.
    uint32_t c = 0x010203;
    for (vantor::TColorSwatch* s : w.findChildren<vantor::TColorSwatch*>()) s->SetColor(c += 0x010101);
    // SetSpecialFont sets the FixedFont family in bold, which the file then holds as
    // GridFontName=FixedFont.
    w.SetSpecialFont();
    // Index 0 goes from unchecked to checked ("*.scf=1"), index 6 from grey to unchecked
    // ("*.fa_Gray=0"), and index 10 from grey to checked ("*.CorvoProj=1"). Index 7 stays
    // untouched to prove a grey state survives.
    w.SetFileTypeState(0, Qt::Checked);
    w.SetFileTypeState(6, Qt::Unchecked);
    w.SetFileTypeState(10, Qt::Checked);
    w.SetFileTypeState(12, Qt::PartiallyChecked);  // no grey key: comes back unchecked
    // Setting the global is enough: the window saves whatever CursorFile holds when it is
    // destroyed.
    seqforge::CursorFile = cursor;
    w.chkLinkGrid2Main->setChecked(false);  // never stored
  }
  // Read after the block, so this is the text the destructor wrote.
  const std::string ini = IniText();
  // Keys as other versions of the program read them.
  for (const char* line : {"All   cells size=20", "First cell size=222", "Top=1", "Left=30", "LastSetingsTab=3",
                           "wsMinimized=0", "*.scf=1", "*.fa_Gray=0", "*.Vexo_Gray=0", "*.CorvoProj=1",
                           "spnGapOp=-9", "GridFontName=FixedFont", "Show vert lines=1"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;

  // A second fresh window, loaded from the same file, must restore everything set above.
  TFrmSettings w;
  w.LoadINIFile();
  EXPECT_EQ(w.pos(), QPoint(30, 1));
  EXPECT_EQ(w.Master->currentIndex(), 3);
  EXPECT_FALSE(w.isMinimized());
  EXPECT_TRUE(w.chkShowWrkFlw->isChecked());
  const std::pair<QCheckBox*, bool> boxes[] = {
      {w.chkSounds, false},        {w.chkTTipsPopup, false},    {w.chkTipsStsbar, true},  {w.chkAlpha, true},
      {w.chkAutoAlign, false},     {w.chkHideScrlBar, false},   {w.chkShowRAM, false},    {w.chkShowVLines, true},
      {w.chkShowHLines, false},    {w.chkLastFolder, false},    {w.chkDiffrentType, false},
      {w.chkShowHidFolder, false}, {w.chkShowSysFolder, false}, {w.chkPrjMgrLogo, false}, {w.chkLinkGrid2Main, true}};
  // chkLinkGrid2Main loads as true although it was cleared before saving: it is not written, so it
  // takes its default.
  for (const auto& [box, checked] : boxes) EXPECT_EQ(box->isChecked(), checked) << box->objectName().toStdString();
  EXPECT_EQ(w.spnCellSize->value(), 20);
  EXPECT_EQ(w.spnFrstCellSize->value(), 222);
  EXPECT_EQ(w.spnDefChromaHeight->value(), 300);
  EXPECT_EQ(w.spnDropLarge->value(), 5000);
  EXPECT_EQ(w.GetScores().Match, 3);
  EXPECT_EQ(w.GetScores().NonMatch, -7);
  EXPECT_EQ(w.GetScores().GapOpen, -9);
  // Same start value and step as when saving, so each swatch must hold the colour it was given, in
  // the same child order.
  uint32_t c = 0x010203;
  for (vantor::TColorSwatch* s : w.findChildren<vantor::TColorSwatch*>())
    EXPECT_EQ(s->Color(), c += 0x010101) << s->objectName().toStdString();
  EXPECT_EQ(w.GridFont.Font.family(), QStringLiteral("FixedFont"));
  EXPECT_TRUE(w.GridFont.Font.bold());
  // The font colour was never changed, so it loads as the window-text colour.
  EXPECT_EQ(w.GridFont.Color, vantor::clWindowText);
  EXPECT_EQ(w.FileTypeState(0), Qt::Checked);
  EXPECT_EQ(w.FileTypeState(6), Qt::Unchecked);
  // Index 7 was left grey and keeps that state through save and load.
  EXPECT_EQ(w.FileTypeState(7), Qt::PartiallyChecked);
  EXPECT_EQ(w.FileTypeState(10), Qt::Checked);
  // Index 12 was set grey, but it has no *_Gray key, so the grey state is lost and it reads back
  // unchecked.
  EXPECT_EQ(w.FileTypeState(12), Qt::Unchecked);
  EXPECT_EQ(seqforge::CursorFile, cursor);
  // The saved cursor file exists, so the preview pixmap loads this time.
  EXPECT_FALSE(w.pntActualCursor->pixmap().isNull());
}

// "Left" and "Top" are the window's own corner: read at one start and written at its end they
// stay as they were, start after start, whether the user moved the window there or the defaults
// of a first start placed it. Shown by the settings command, the frame lies there.
TEST(FrmSettings, ItsBoundsSurviveEveryRestart) {
  // Stored is empty on a first start, when the sandbox has no SettingsForm keys. Frame is the
  // top-left expected both on screen and in the file after every start.
  struct RCase {
    const char* What;
    std::optional<QPoint> Stored;
    QPoint Frame;
  };
  const RCase cases[] = {{"first start", {}, {400, 100}}, {"moved by the user", QPoint(299, 180), {299, 180}}};
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.What);
    TWindowEnv env;
    // Keys written before the first start act as a position the user chose in an earlier session.
    if (c.Stored) {
      TVantorIniFile ini = TVantorIniFile::CreateW("SettingsForm");
      ini.WriteInteger("SettingsForm", "Left", c.Stored->x());
      ini.WriteInteger("SettingsForm", "Top", c.Stored->y());
    }
    // Three starts in a row: each start's destructor writes Left and Top, and the next start reads
    // them, so any shift between what is read and what is written would grow from start to start
    // and show by the third.
    for (int start = 1; start <= 3; ++start) {
      SCOPED_TRACE(start);
      FrmCorvo = new TFrmCorvo;
      FrmSettings = new TFrmSettings;
      FrmSettings->LoadINIFile();
      FrmCorvo->show();
      // SettleWindows lets pending window events run before geometry is read, here and after the
      // command below.
      testsupport::SettleWindows(200);
      // The settings command shows the window; its frame, title bar included, must land on the
      // stored corner, not just its client area.
      FrmCorvo->actSettings->trigger();
      testsupport::SettleWindows(300);
      ASSERT_TRUE(FrmSettings->isVisible());
      EXPECT_EQ(FrmSettings->frameGeometry().topLeft(), c.Frame)
          << testsupport::Describe(FrmSettings->frameGeometry());
      // Deleting the window writes the SettingsForm keys that the next pass reads.
      delete FrmSettings;
      delete FrmCorvo;
      TVantorIniFile ini = TVantorIniFile::CreateR("SettingsForm");
      // The -1 defaults make a missing key fail the comparison instead of passing by chance.
      EXPECT_EQ(QPoint(ini.ReadInteger("SettingsForm", "Left", -1), ini.ReadInteger("SettingsForm", "Top", -1)), c.Frame);
    }
  }
}

TEST(FrmSettings, AWindowNeverLoadedLeavesTheFileAlone) {
  TWindowEnv env;
  // Built and destroyed without LoadINIFile: the destructor must not create the file, so a window
  // that was only constructed never replaces stored settings with defaults.
  delete new TFrmSettings;
  EXPECT_FALSE(std::filesystem::exists(TVantorIniFile::IniFilePath()));
}

TEST(FrmSettings, AMissingCursorFileIsNotShown) {
  TWindowEnv env;
  {
    // The cursor path points to a file that was never created.
    TVantorIniFile ini = TVantorIniFile::CreateW("Chroma");
    ini.WriteString("Chroma", "Cursor file", env.Box.Dir.str() + "gone.bmp");
  }
  TFrmSettings w;
  w.LoadINIFile();
  // Loading still succeeds; the preview just stays empty.
  EXPECT_TRUE(w.pntActualCursor->pixmap().isNull());
}

TEST(FrmSettings, ClosingOnlyMinimisesAndKeepsTheValues) {
  TWindowEnv env;
  // The global is used because OK and closing act on FrmSettings; the check below confirms OK did
  // not delete it.
  FrmSettings = new TFrmSettings;
  FrmSettings->LoadINIFile();
  FrmSettings->showNormal();
  FrmSettings->spnMatch->setValue(5);
  // OK minimises the window instead of destroying it, so the edited value stays in its spin box.
  QTest::mouseClick(FrmSettings->btnOk, Qt::LeftButton);
  ASSERT_NE(FrmSettings, nullptr);
  EXPECT_TRUE(FrmSettings->isMinimized());
  EXPECT_EQ(FrmSettings->GetScores().Match, 5);
  EXPECT_FALSE(std::filesystem::exists(TVantorIniFile::IniFilePath()));  // nothing saved on OK
  delete FrmSettings;
  // The destructor clears the global FrmSettings, and only then does the file hold spnMatch=5.
  EXPECT_EQ(FrmSettings, nullptr);
  EXPECT_NE(IniText().find("spnMatch=5"), std::string::npos);
}

// Shown over a maximised main window, the window is that window's own (so the window manager
// keeps it in front), and Escape, wherever the focus is, does what closing does: the window
// leaves the screen, minimised and alive, and its owner stays; the settings command brings it back.
TEST(FrmSettings, OwnedByTheMainWindowAndEscapeMinimises) {
  TWindowEnv env;
  FrmCorvo = new TFrmCorvo;
  FrmSettings = new TFrmSettings;
  FrmSettings->LoadINIFile();
  FrmCorvo->showMaximized();
  // One focus target from each kind of control on the pages, plus the tab bar, so Escape is tried
  // wherever the focus can be.
  QWidget* focusAt[] = {FrmSettings->spnMatch, FrmSettings->FileTypes, FrmSettings->btnApply, FrmSettings->chkSounds,
                        FrmSettings->Master->tabBar()};
  for (QWidget* focus : focusAt) {
    SCOPED_TRACE(focus->metaObject()->className());
    // The settings command is triggered on each pass; it brings back the window that the previous
    // Escape minimised.
    FrmCorvo->actSettings->trigger();
    ASSERT_TRUE(FrmSettings->isVisible());
    EXPECT_FALSE(FrmSettings->isMinimized());
    ASSERT_NE(FrmSettings->windowHandle(), nullptr);
    EXPECT_EQ(FrmSettings->windowHandle()->transientParent(), FrmCorvo->windowHandle());
    EXPECT_EQ(FrmSettings->windowHandle()->type(), Qt::Dialog);  // X11 ignores the owner of other types
    // Switch to the tab that holds the focus target, because a widget on a hidden page cannot take
    // focus.
    for (int i = 0; i < FrmSettings->Master->count(); ++i)
      if (FrmSettings->Master->widget(i)->isAncestorOf(focus)) FrmSettings->Master->setCurrentIndex(i);
    FrmSettings->spnMatch->setValue(4);
    focus->setFocus();
    // The key is sent to the window handle, so it goes to whichever widget has focus, as a real
    // key press would.
    QTest::keyClick(FrmSettings->windowHandle(), Qt::Key_Escape);
    ASSERT_NE(FrmSettings, nullptr);
    EXPECT_TRUE(FrmSettings->isMinimized());
    EXPECT_FALSE(FrmSettings->isVisible());
    EXPECT_TRUE(FrmCorvo->isVisible());  // the owner stays
    EXPECT_FALSE(FrmCorvo->isMinimized());
    // The value set before Escape survives, as it does with OK.
    EXPECT_EQ(FrmSettings->GetScores().Match, 4);
  }
  delete FrmSettings;
  delete FrmCorvo;
}

TEST(FrmSettings, ScoreAndFontButtons) {
  TWindowEnv env;
  TFrmSettings w;
  // No LoadINIFile here: both buttons also work on a window that was never loaded.
  w.spnMatch->setValue(9);
  w.spnNonMatch->setValue(4);
  w.spnGapOp->setValue(0);
  // Default scores replace the values set above with 1, -1 and -2.
  QTest::mouseClick(w.btnDefaultScores, Qt::LeftButton);
  EXPECT_EQ(w.GetScores().Match, 1);
  EXPECT_EQ(w.GetScores().NonMatch, -1);
  EXPECT_EQ(w.GetScores().GapOpen, -2);

  // The font button applies the same font as SetSpecialFont, at 11 pixels, and updates the sample
  // label too.
  QTest::mouseClick(w.btnSpecialFont, Qt::LeftButton);
  EXPECT_EQ(w.GridFont.Font.family(), QStringLiteral("FixedFont"));
  EXPECT_EQ(w.GridFont.Font.pixelSize(), 11);
  EXPECT_TRUE(w.GridFont.Font.bold());
  EXPECT_EQ(w.lblFontSample->font().family(), QStringLiteral("FixedFont"));
}

TEST(FrmSettings, NewJobsTakeTheSwatchColoursAndScores) {
  TWindowEnv env;
  // SettingsJobColours and SettingsScores read from the global window when it exists, so the
  // values set below are what a new job gets.
  FrmSettings = new TFrmSettings;
  FrmSettings->colA->SetColor(0x112233);
  FrmSettings->colGap->SetColor(0x445566);
  FrmSettings->clrPrimerBkg->SetColor(0x778899);
  FrmSettings->clrErrorBkg->SetColor(0x0000AA);
  // GridFont.Color is set directly; jobs take their font colour from it.
  FrmSettings->GridFont.Color = 0x00BB00;
  FrmSettings->spnGapOp->setValue(-5);
  TAsmJob job;
  seqforge::SettingsJobColours(job);
  EXPECT_EQ(job.BaseColorA, 0x112233u);
  EXPECT_EQ(job.BaseColorGap, 0x445566u);
  // The primer background swatch feeds the job's ColorVector field.
  EXPECT_EQ(job.ColorVector, 0x778899u);
  EXPECT_EQ(job.ColorEErrorB, 0x0000AAu);
  EXPECT_EQ(job.FontColor, 0x00BB00u);
  EXPECT_EQ(seqforge::SettingsScores().GapOpen, -5);
  delete FrmSettings;
  // Reset to null so the free functions see no window at all.
  FrmSettings = nullptr;
  // Without the window a job still gets the stored defaults.
  TAsmJob plain;
  seqforge::SettingsJobColours(plain);
  // 0xFCFF88 is the clrPrimerBkg default from the fresh-file test.
  EXPECT_EQ(plain.ColorVector, 0xFCFF88u);
}

TEST(FrmSettings, ASwatchClickOpensTheColourDialog) {
  TWindowEnv env;
  TFrmSettings w;
  w.show();
  // The click lands on the swatch's centre.
  const QPoint mid = w.clrErrorBkg->rect().center();
  // The first callable clicks and so opens the modal dialog; the second acts on the dialog while
  // it is open.
  ASSERT_TRUE(sftest::WithModal([&] { QTest::mouseClick(w.clrErrorBkg, Qt::LeftButton, {}, mid); },
                                [](QWidget* m) {
                                  auto* d = qobject_cast<QColorDialog*>(m);
                                  ASSERT_NE(d, nullptr);
                                  // The dialog opens on the swatch's current colour, the
                                  // clrErrorBkg default.
                                  EXPECT_EQ(vantor::FromQColor(d->currentColor()), 0x9377FFu);
                                  d->setCurrentColor(QColor(0x11, 0x22, 0x33));
                                  d->accept();
                                }));
  // QColor(0x11, 0x22, 0x33) comes back as 0x332211: the swatch keeps red in the low byte and blue
  // in the high byte.
  EXPECT_EQ(w.clrErrorBkg->Color(), 0x332211u);

  // Cancel keeps the colour.
  sftest::WithModal([&] { QTest::mouseClick(w.clrErrorBkg, Qt::LeftButton, {}, mid); },
                    [](QWidget* m) {
                      static_cast<QDialog*>(m)->reject();
                    });
  // A rejected dialog leaves the colour accepted before.
  EXPECT_EQ(w.clrErrorBkg->Color(), 0x332211u);
}

// A stand-in for a contig window: an MDI child holding a contig grid.
QWidget* OpenGridWindow(bool SingleViewer, TContigGrid** Grid, TChromaDisplay** Chroma) {
  // Grid and chromatogram are children of this window and go with it; the MDI area takes the
  // window itself.
  auto* win = new QWidget;
  *Grid = new TContigGrid(win);
  (*Grid)->SetIsSingleViewer(SingleViewer);
  (*Grid)->SetRowCount(3);
  (*Grid)->SetColCount(50);
  (*Grid)->resize(600, 80);
  *Chroma = new TChromaDisplay(win);
  // Adding the window to the main window's MDI area is what lets Apply find this grid.
  FrmCorvo->MdiArea->addSubWindow(win)->show();
  return win;
}

TEST(FrmSettings, ApplyReachesEveryOpenGridButNotItsChromatograms) {
  TWindowEnv env;
  FrmCorvo = new TFrmCorvo;
  FrmSettings = new TFrmSettings;
  // The Project Manager is created so that Apply also reaches its directory list box.
  FrmManager = new TFrmManager;
  vantor::TVantorDirListBox* dir = FrmManager->Directory;
  FrmSettings->LoadINIFile();
  TContigGrid *g1, *g2;
  TChromaDisplay *c1, *c2;
  // One grid in a normal contig window, one set up as a single viewer.
  OpenGridWindow(false, &g1, &c1);
  OpenGridWindow(true, &g2, &c2);
  // Recorded so the test can show that Apply leaves chromatograms in open windows as they were.
  const uint32_t chromaBefore = c1->TraceColorA();

  FrmSettings->spnCellSize->setValue(17);
  FrmSettings->spnFrstCellSize->setValue(150);
  FrmSettings->chkShowVLines->setChecked(true);
  FrmSettings->chkShowHLines->setChecked(false);
  FrmSettings->clrBkg->SetColor(0x123456);
  FrmSettings->clrSelectedBkg->SetColor(0x654321);
  FrmSettings->clrA->SetColor(0x0000AA);
  FrmSettings->chkShowHidFolder->setChecked(false);
  FrmSettings->SetSpecialFont();
  // One Apply pushes every change above into both grids.
  QTest::mouseClick(FrmSettings->btnApply, Qt::LeftButton);

  for (TContigGrid* g : {g1, g2}) {
    EXPECT_EQ(g->GridFont().family(), QStringLiteral("FixedFont"));
    EXPECT_EQ(g->GridColor(), 0x123456u);
    EXPECT_EQ(g->ColorSelectedB(), 0x654321u);
    EXPECT_EQ(g->FirstCellSize(), 150);
    EXPECT_TRUE(g->ShowVertLines());
    EXPECT_FALSE(g->ShowHorzLines());
    // Cells 16 wide with a vertical line between them, 17 high with no line below.
    const QRect a = g->CellRect(1, 0), b = g->CellRect(2, 1);
    EXPECT_EQ(a.width(), 16);
    EXPECT_EQ(a.height(), 17);
    EXPECT_EQ(b.left() - a.left(), 17);
    EXPECT_EQ(b.top() - a.top(), 17);
  }
  // The single viewer is one row taller than it needs, however often Apply runs.
  g2->AdjustHeight();
  const int natural = g2->height();
  QTest::mouseClick(FrmSettings->btnApply, Qt::LeftButton);
  QTest::mouseClick(FrmSettings->btnApply, Qt::LeftButton);
  // After two more Applies the height is still the natural height plus one row of 17.
  EXPECT_EQ(g2->height(), natural + 17);
  EXPECT_EQ(c1->TraceColorA(), chromaBefore);
  // Only hidden folders were turned off; system folders keep their default.
  EXPECT_FALSE(dir->ShowHidden());
  EXPECT_TRUE(dir->ShowSystem());

  // New viewers get the colours.
  TChromaDisplay fresh;
  // Chromatograms built later get their colours through ApplySettingsOnChroma; the passive and
  // active backgrounds still hold their defaults.
  FrmSettings->ApplySettingsOnChroma(&fresh);
  EXPECT_EQ(fresh.TraceColorA(), 0x0000AAu);
  EXPECT_EQ(fresh.SelectionColor(), 0x654321u);
  EXPECT_EQ(fresh.ColorPasiveBkg(), 0xF9F0F1u);
  EXPECT_EQ(fresh.ColorActiveBkg(), 0xEFFEEEu);

  // Deleted in the reverse order of creation.
  delete FrmManager;
  delete FrmSettings;
  delete FrmCorvo;
}

TEST(FrmSettings, TransparencyFollowsTheBoxAndTheFile) {
  TWindowEnv env;
  FrmCorvo = new TFrmCorvo;
  {
    TVantorIniFile ini = TVantorIniFile::CreateW("General");
    // Transparency stored as on, so loading the window makes the main window translucent.
    ini.WriteBool("General", "Transparency", true);
  }
  TFrmSettings w;
  w.LoadINIFile();
  EXPECT_LT(FrmCorvo->windowOpacity(), 1.0);
  // Unchecking the box makes the main window opaque at once, without Apply.
  w.chkAlpha->click();
  EXPECT_EQ(FrmCorvo->windowOpacity(), 1.0);
  delete FrmCorvo;
  w.chkAlpha->click();  // no main window: nothing to do
}

// ---------------------------------------------------------------- associations

bool UserClassExists(const std::string& Key) {
  // Association checks look only under the current user's classes key.
  return vantor::RegKeyExists(rkCurrentUser, "Software\\Classes\\" + Key);
}

TEST(FrmSettings, AssociateNowRegistersCheckedRemovesUncheckedAndSkipsGrey) {
  TWindowEnv env;
  FrmSettings = new TFrmSettings;  // the done sound asks it
  // unique_ptr owns the window, so it is deleted even when an ASSERT returns from the test early.
  std::unique_ptr<TFrmSettings> owner(FrmSettings);
  TFrmSettings& w = *FrmSettings;
  w.LoadINIFile();
  // Registered earlier: ".seq" is now unchecked (goes), ".fa" is grey (stays).
  ASSERT_TRUE(vantor::AssociateWith(".seq", "old", false, false, false));
  ASSERT_TRUE(vantor::AssociateWith(".fa", "old", false, false, false));
  // Indices into kFileTypes, the window's fixed list of file types.
  const int ab1 = 4, fasta = 5, project = 10, gen = 11, gbwp = 13;
  for (int i : {ab1, fasta, project, gen, gbwp}) w.SetFileTypeState(i, Qt::Checked);
  w.show();
  QTest::mouseClick(w.btnAssociateNow, Qt::LeftButton);

  EXPECT_TRUE(UserClassExists(".ab1"));
  EXPECT_TRUE(UserClassExists(".fasta"));
  EXPECT_TRUE(UserClassExists(".CorvoProj"));
  EXPECT_TRUE(UserClassExists(".gbwithparts"));
  EXPECT_FALSE(UserClassExists(".gen"));  // no file kind of ours
  EXPECT_FALSE(UserClassExists(".seq"));
  EXPECT_TRUE(UserClassExists(".fa"));
  vantor::TRegistry reg(rkCurrentUser);
  // Each class key holds the readable type name as its default value.
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Classes\\ab1_file"));
  EXPECT_EQ(reg.ReadString("").value_or(""), "ABI chromatogram-DNA Corvo");
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Classes\\CorvoProj_file"));
  EXPECT_EQ(reg.ReadString("").value_or(""), "DNA Corvo project");
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Classes\\gbwithparts_file"));
  EXPECT_EQ(reg.ReadString("").value_or(""), "GenBank file-DNA Corvo");

  // The Linux side: a MIME package per type and the program's desktop entry claiming them,
  // all in the sandbox's data folder.
  EXPECT_TRUE(std::filesystem::exists(env.Box.Data() + "mime/packages/vantor-ab1.xml"));
  EXPECT_FALSE(std::filesystem::exists(env.Box.Data() + "mime/packages/vantor-seq.xml"));
  const std::string entry = testsupport::ReadAll(env.Box.Data() + "applications/" + vantor::AssocDesktopFileName());
  EXPECT_NE(entry.find(vantor::AssocMimeType(".CorvoProj")), std::string::npos);
  EXPECT_NE(entry.find(vantor::AssocMimeType(".fa")), std::string::npos);
  // Registration ends with the done sound and no message box.
  ASSERT_FALSE(sftest::PlayedSounds().empty());
  EXPECT_TRUE(sftest::PlayedSounds().back().ends_with("Done.wav"));
  EXPECT_TRUE(env.Messages.empty());

  // "Check all" checks the grey ones too: the next run registers every kind we know.
  QTest::mouseClick(w.btnCheckAll, Qt::LeftButton);
  for (int i = 0; i < TFrmSettings::kFileTypeCount; ++i) EXPECT_EQ(w.FileTypeState(i), Qt::Checked);
  // "Check all" moves focus to the associate button for the next step.
  EXPECT_EQ(w.focusWidget(), w.btnAssociateNow);
  QTest::mouseClick(w.btnAssociateNow, Qt::LeftButton);
  // Types that were grey or unchecked before are now registered too.
  for (const char* ext : {".scf", ".seq", ".abi", ".ab", ".fa", ".fas", ".fsa", ".fst", ".gb"})
    EXPECT_TRUE(UserClassExists(ext)) << ext;
}

TEST(FrmSettings, AClickInTheTypeListWarnsWithoutAdministratorRights) {
  TWindowEnv env;
  TFrmSettings w;
  w.show();
  // The warning stays hidden until the user touches the list.
  EXPECT_FALSE(w.lblNonAdmin->isVisible());
  QListWidgetItem* item = w.FileTypes->item(2);
  // The click goes to item 2's centre in the viewport, which is where the list takes mouse input.
  QTest::mouseClick(w.FileTypes->viewport(), Qt::LeftButton, {}, w.FileTypes->visualItemRect(item).center());
  EXPECT_TRUE(w.lblNonAdmin->isVisible());
}

// "Move 'Show Desktop' icon" (its group is live only on old systems) starts the sibling program
// "deskpeek" it tested for, never a "Deskpeek.exe" in the current folder.
TEST(FrmSettings, DeskpeekStartsTheSiblingItTestedFor) {
  TWindowEnv env;
  // ScopedEnv puts PATH back when the test ends.
  testsupport::ScopedEnv vars;
  const std::string scratch = env.Box.Dir.str();
  // An xdg-open that records what it is asked to open; a document "Deskpeek.exe" in the current folder.
  fs::create_directories(scratch + "bin");
  fs::create_directories(scratch + "cwd");
  // The fake xdg-open appends its arguments to opened.txt, so any attempt to open the document
  // would leave a trace.
  testsupport::WriteAll(scratch + "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + scratch + "opened.txt'\n");
  fs::permissions(scratch + "bin/xdg-open", fs::perms::owner_all);
  const char* path = std::getenv("PATH");
  // Placed first on PATH so it shadows the system xdg-open; standard folders are used if PATH is
  // unset.
  vars.Set("PATH", scratch + "bin:" + (path ? path : "/usr/bin:/bin"));
  testsupport::WriteAll(scratch + "cwd/Deskpeek.exe", "a document");
  // A program folder of the test's own: the test programs' folder is shared by other runs.
  fs::create_directories(scratch + "program");
  // Points AppFolder at the scratch program folder for the rest of the test.
  testsupport::ScopedAppFolder program(scratch + "program");
  const std::string sibling = AppFolder() + "deskpeek";
  ASSERT_EQ(sibling, scratch + "program/deskpeek");
  const fs::path oldCwd = fs::current_path();
  // The current folder holds a file named Deskpeek.exe, which the button must not open.
  fs::current_path(scratch + "cwd");

  TFrmSettings w;
  w.show();
  // Enabled by hand, since the group is live only on old systems.
  w.grpScf->setEnabled(true);
  QTest::mouseClick(w.btnDeskpeek, Qt::LeftButton);
  // With no sibling yet, the click only shows a message naming the missing path.
  EXPECT_EQ(env.Messages, std::vector<std::string>{"File \"" + sibling + "\" does not exist"});

  // The sibling is there: it runs, and nothing else is opened.
  testsupport::WriteAll(sibling, "#!/bin/sh\necho started > '" + scratch + "started.txt'\n");
  fs::permissions(sibling, fs::perms::owner_all);
  QTest::mouseClick(w.btnDeskpeek, Qt::LeftButton);
  QElapsedTimer t;
  t.start();
  while (!fs::exists(scratch + "started.txt") && t.elapsed() < 10000) QTest::qWait(20);
  fs::remove(sibling);
  // The old folder is restored before the checks, so a failed check does not leave the process in
  // the scratch folder.
  fs::current_path(oldCwd);
  EXPECT_TRUE(fs::exists(scratch + "started.txt"));
  EXPECT_FALSE(fs::exists(scratch + "opened.txt"));
  // Still only the message from the first click.
  EXPECT_EQ(env.Messages.size(), 1u);
}

}  // namespace
