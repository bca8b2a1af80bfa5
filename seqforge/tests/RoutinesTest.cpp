// The shared services every Seqforge window uses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include "FrmCorvo.h"
#include "MainWindowEnv.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "Routines.h"
#include "VantorMsgDispatcher.h"
#include "VantorRichLog.h"

namespace {

// Every file name handed to the sound player, in call order; each Windows fixture clears it.
std::vector<std::string> GPlayed;
void Record(const std::string& FileName) { GPlayed.push_back(FileName); }

// Builds the main window plus the settings and manager windows and routes sounds into GPlayed; the
// destructor unhooks the player so later tests record nothing.
struct Windows : sftest::MainWindowEnv {
  Windows() {
    CreateMainWindowOnly();
    FrmSettings = new TFrmSettings;
    FrmManager = new TFrmManager;
    seqforge::SetSoundPlayer(Record);
    GPlayed.clear();
  }
  ~Windows() { seqforge::SetSoundPlayer(nullptr); }
};

TEST(Routines, SoundsFollowTheSettingsBox) {
  Windows w;
  FrmSettings->chkSounds->setChecked(false);
  for (uint8_t k = 0; k < 8; ++k) seqforge::PlayEventSound(k);
  EXPECT_TRUE(GPlayed.empty());

  FrmSettings->chkSounds->setChecked(true);
  // With the box checked, kinds 0 to 7 play once each; since only kind 7 is silent, GPlayed[k]
  // holds the sound of kind k.
  for (uint8_t k = 0; k < 8; ++k) seqforge::PlayEventSound(k);
  ASSERT_EQ(GPlayed.size(), 7u);  // kind 7 plays nothing
  EXPECT_TRUE(GPlayed[2].ends_with("Sounds/Error.wav"));
  EXPECT_EQ(GPlayed[4], "tones");
  EXPECT_TRUE(GPlayed[6].ends_with("Sounds/NotFound.wav"));

  delete FrmSettings;  // no settings window: silent
  GPlayed.clear();
  seqforge::PlayEventSound(3);
  EXPECT_TRUE(GPlayed.empty());
}

TEST(Routines, LogAndStatusExpandLineBreaks) {
  Windows w;
  // The CRLF marker becomes a real line break in the status panel, and the same text reaches the
  // manager's log.
  seqforge::LogAndStatus(QStringLiteral("firstCRLFsecond"));
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), QStringLiteral("first\r\nsecond"));
  EXPECT_TRUE(FrmManager->Log->toPlainText().contains(QStringLiteral("second")));
}

TEST(Routines, ShowTutorialMsgDropsTheQueue) {
  Windows w;
  FrmCorvo->Tutorial->show();
  // These are queued while the tutorial panel is shown; ShowTutorialMsg must discard them, so the
  // later entries are gone.
  for (const char* m : {"one", "two", "three"}) seqforge::AddTutorialMsg(QString::fromLatin1(m));
  seqforge::ShowTutorialMsg(QStringLiteral("only"));
  EXPECT_FALSE(FrmCorvo->Tutorial->Messages().contains(QStringLiteral("two")));
  EXPECT_FALSE(FrmCorvo->Tutorial->Messages().contains(QStringLiteral("three")));
}

}  // namespace
