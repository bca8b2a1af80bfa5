/*
 * Tests that Traceview settings go to and from an INI file through LoadTraceviewSettings and
 * SaveTraceviewSettings. The fixture keeps the file in its own dir and wraps loading and saving,
 * so each test only sets fields or writes raw text and then checks the loaded struct, the file
 * text, or both. Several tests check key and section names in the text as well as values.
 */
#include "TraceviewSettings.h"

#include <QRect>

#include <gtest/gtest.h>

#include <string>

#include "TestData.h"
#include "VantorIniBase.h"
#include "cINIFile.h"

using namespace traceview;

namespace {

class Settings : public ::testing::Test {
protected:
  std::string File() const { return (dir / "Traceview.ini").string(); }
  // Each call opens a new TVantorIniFile on the same path, so it sees whatever the last Save or
  // WriteAll left there. The 1600 is the fallback for a missing Width, as the defaults test shows.
  RTraceviewSettings Load() {
    TVantorIniFile ini(File(), "");
    RTraceviewSettings s;
    LoadTraceviewSettings(ini, s, 1600);
    return s;
  }
  void Save(const RTraceviewSettings& s) {
    TVantorIniFile ini(File(), "");
    // A fixed date makes the written date key predictable, so the round-trip test can match it as
    // text.
    SaveTraceviewSettings(ini, s, vantor::EncodeDate(2024, 5, 17));
  }
  std::string Text() const { return testsupport::ReadAll(dir / "Traceview.ini"); }
  testsupport::TempDir dir;
};

}  // namespace

// With no file, every field takes its default. Width is 1600 because Load passes 1600, not because
// of a stored constant.
TEST_F(Settings, MissingFileGivesTheDefaults) {
  const RTraceviewSettings s = Load();
  EXPECT_FALSE(s.Maximized);
  EXPECT_EQ(s.Left, 1);
  EXPECT_EQ(s.Top, 50);
  EXPECT_EQ(s.Width, 1600);
  EXPECT_EQ(s.Height, 700);
  EXPECT_EQ(s.pnlLeft, 200);
  EXPECT_EQ(s.ExplorerSupport, 508);
  EXPECT_TRUE(s.radFasta);
  EXPECT_EQ(s.spnHideHint, 2800);
  EXPECT_EQ(s.spnOpacity, 255);
  EXPECT_EQ(s.HintMode, hmTooltips);
  EXPECT_EQ(s.edtCorvoPath, "Seqforge v2.exe");
  EXPECT_EQ(s.spnGoodBasesNr, 75);
  EXPECT_EQ(s.spnWindLength, 18);
  EXPECT_EQ(s.snpGoodQVTresh, 25);
  EXPECT_EQ(s.spnCromaHeight, 110);
  EXPECT_EQ(s.ClrBase_A, 0x00C000u);
  EXPECT_EQ(s.ClrBase_C, 0xFF0000u);
  EXPECT_EQ(s.ClrBase_G, 0u);
  EXPECT_EQ(s.ClrBase_T, 0x0000FFu);
  EXPECT_EQ(s.ClrActiveBkg, 0xE4CBE3u);
  EXPECT_TRUE(s.chkScrollAll && s.chkTrayIcon && s.ShowQVs && s.Recl && s.mnuViewSettings);
  EXPECT_FALSE(s.ShowTraceAsDots || s.chkAutoStart || s.chkTaieCapete);
}

TEST_F(Settings, EveryKeyGoesBackWhereItCameFrom) {
  RTraceviewSettings s;
  s.Left = 33;
  s.Top = 44;
  s.Width = 900;
  s.Height = 640;
  s.pnlLeft = 150;
  s.ExplorerSupport = 420;
  s.LastFolder = "/data/reads/run 7/";
  s.radFasta = false;
  s.spnHideHint = 5000;
  s.spnOpacity = 200;
  s.trkBasesAt = 60;
  s.chkTrayIcon = false;
  s.chkScrollAll = false;
  s.HintMode = hmStatBar;
  s.mnuShowHidden = false;
  s.chkAutoStart = true;
  s.mnuViewSettings = false;
  s.edtCorvoPath = "/opt/seqforge/seqforge";
  s.spnGoodBasesNr = 60;
  s.spnWindLength = 30;
  s.snpGoodQVTresh = 20;
  s.Recl = false;
  s.ClrPasiveBkg = 0x112233;
  s.ClrBase_A = 0x0000FF;
  s.ClrBase_N = 0x808080;
  s.spnCromaHeight = 150;
  s.ShowQVs = false;
  s.ShowTraceAsDots = true;
  s.chkTaieCapete = true;
  Save(s);

  const RTraceviewSettings r = Load();
  EXPECT_EQ(r.Left, 33);
  EXPECT_EQ(r.Width, 900);
  EXPECT_EQ(r.ExplorerSupport, 420);
  EXPECT_EQ(r.LastFolder, s.LastFolder);
  EXPECT_FALSE(r.radFasta);
  EXPECT_EQ(r.spnHideHint, 5000);
  EXPECT_EQ(r.spnOpacity, 200);
  EXPECT_EQ(r.trkBasesAt, 60);
  EXPECT_FALSE(r.chkTrayIcon);
  EXPECT_FALSE(r.chkScrollAll);
  EXPECT_EQ(r.HintMode, hmStatBar);
  EXPECT_FALSE(r.mnuShowHidden);
  // mnuShowSystem is never set above, so true here shows that an untouched default survives a save
  // and load.
  EXPECT_TRUE(r.mnuShowSystem);
  EXPECT_TRUE(r.chkAutoStart);
  EXPECT_FALSE(r.mnuViewSettings);
  EXPECT_EQ(r.edtCorvoPath, s.edtCorvoPath);
  EXPECT_EQ(r.spnGoodBasesNr, 60);
  EXPECT_EQ(r.spnWindLength, 30);
  EXPECT_EQ(r.snpGoodQVTresh, 20);
  EXPECT_FALSE(r.Recl);
  EXPECT_EQ(r.ClrPasiveBkg, 0x112233u);
  EXPECT_EQ(r.ClrBase_A, 0x0000FFu);
  EXPECT_EQ(r.ClrBase_N, 0x808080u);
  EXPECT_EQ(r.spnCromaHeight, 150);
  EXPECT_FALSE(r.ShowQVs);
  EXPECT_TRUE(r.ShowTraceAsDots);
  EXPECT_TRUE(r.chkTaieCapete);

  // The names in the file are the program's own.
  const std::string text = Text();
  // HintMode is stored as separate radio-button keys (hmStatBar gives radHintsStatBar=1 and
  // radHintsOff=0). The dots flag appears as both chkDots and ShowTraceAsDots. LastFolder is
  // written under a key containing a space, with the spaces in its value left unquoted.
  for (const char* needle :
       {"[WindowState]", "[User]", "[Settings]", "[QVs]", "[Croma]", "Last Folder=/data/reads/run 7/", "radHintsStatBar=1",
        "radHintsOff=0", "chkDots=1", "ShowTraceAsDots=1", "spnCromaHeight=150", "ultima zi=2024-05-17",
        "edtCorvoPath=/opt/seqforge/seqforge", "snpGoodQVTresh=20", "ExplorerSupport=420"})
    EXPECT_NE(text.find(needle), std::string::npos) << needle;
}

// A file holding only chkScrollAll=0 switches that one option off, while the others, such as
// chkTrayIcon, keep their defaults. The off value must also survive another save and reload.
TEST_F(Settings, OnlyScrollAllOffStaysOffAndIsWrittenBack) {
  testsupport::WriteAll(dir / "Traceview.ini", "[Settings]\nchkScrollAll=0\n");
  RTraceviewSettings s = Load();
  EXPECT_FALSE(s.chkScrollAll);
  EXPECT_TRUE(s.chkTrayIcon);
  Save(s);
  EXPECT_NE(Text().find("chkScrollAll=0"), std::string::npos);
  EXPECT_FALSE(Load().chkScrollAll);
}

// When both keys are present and disagree, ShowTraceAsDots in [Croma] wins over chkDots in
// [Settings], in both directions.
TEST_F(Settings, TheChromaSectionDecidesDots) {
  testsupport::WriteAll(dir / "Traceview.ini", "[Settings]\nchkDots=1\n[Croma]\nShowTraceAsDots=0\n");
  EXPECT_FALSE(Load().ShowTraceAsDots);
  testsupport::WriteAll(dir / "Traceview.ini", "[Settings]\nchkDots=0\n[Croma]\nShowTraceAsDots=1\n");
  EXPECT_TRUE(Load().ShowTraceAsDots);
}

// The second save, made while maximized, must not overwrite the bounds: the text keeps Width=1000
// from the first save and never contains Width=1920.
TEST_F(Settings, MaximizedKeepsTheEarlierBounds) {
  RTraceviewSettings s;
  s.Left = 70;
  s.Top = 80;
  s.Width = 1000;
  s.Height = 650;
  Save(s);
  s.Maximized = true;
  s.Left = s.Top = 0;
  s.Width = 1920;
  s.Height = 1080;
  Save(s);
  const std::string text = Text();
  EXPECT_NE(text.find("Maximized=1"), std::string::npos);
  EXPECT_NE(text.find("Width=1000"), std::string::npos);
  EXPECT_EQ(text.find("Width=1920"), std::string::npos);

  const RTraceviewSettings r = Load();
  EXPECT_TRUE(r.Maximized);
  // Read all the same: they are what the maximized window is restored to.
  EXPECT_EQ(QRect(r.Left, r.Top, r.Width, r.Height), QRect(70, 80, 1000, 650));
}

// A colour absent from the file leaves the field as it was before loading (0xABCDEF) rather than
// resetting it. "$00102030" is read as hex 0x102030. "clRed" leaves ClrBase_T at its default
// 0x0000FF.
TEST_F(Settings, ColoursMissingFromTheFileKeepTheSwatches) {
  testsupport::WriteAll(dir / "Traceview.ini", "[Croma]\nClrActiveBkg=$00102030\nClrBase_T=clRed\n");
  TVantorIniFile ini(File(), "");
  RTraceviewSettings s;
  s.ClrPasiveBkg = 0xABCDEF;  // what the swatch shows now
  LoadTraceviewSettings(ini, s, 1600);
  EXPECT_EQ(s.ClrPasiveBkg, 0xABCDEFu);
  EXPECT_EQ(s.ClrActiveBkg, 0x102030u);
  EXPECT_EQ(s.ClrBase_T, 0x0000FFu);
  EXPECT_EQ(s.ClrBase_A, 0x00C000u);
}

// All three keys at 0 gives hmTooltips. The last case has Off and Tooltips both set and no StatBar
// key, and it gives hmTooltips, so Tooltips outranks Off.
TEST_F(Settings, HintModeFromThreeButtons) {
  struct {
    const char* Keys;
    THintMode Mode;
  } cases[] = {
      {"radHintsOff=1\nradHintsTooltips=0\nradHintsStatBar=0\n", hmOff},
      {"radHintsOff=0\nradHintsTooltips=0\nradHintsStatBar=1\n", hmStatBar},
      {"radHintsOff=0\nradHintsTooltips=0\nradHintsStatBar=0\n", hmTooltips},
      {"radHintsOff=1\nradHintsTooltips=1\n", hmTooltips},
  };
  for (const auto& c : cases) {
    // Each case rewrites the whole file, so keys from the previous case cannot carry over.
    testsupport::WriteAll(dir / "Traceview.ini", std::string("[Settings]\n") + c.Keys);
    EXPECT_EQ(Load().HintMode, c.Mode) << c.Keys;
  }
}
