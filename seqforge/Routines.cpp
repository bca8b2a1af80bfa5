/*
 * Defines the long-lived window pointers and the start-up state, plus small services that reach
 * those windows through null checks, so each one does nothing while its window is absent. Outside
 * effects go through replaceable hooks: std::function seams for viewer-mode opening, the shell,
 * web pages and info boxes, and a sound-player pointer.
 */
#include "Routines.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QThread>

#include "ChromaViewer.h"
#include "DemoSamples.h"
#include "StartupGlue.h"
#include "VantorShell.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "VantorMsgDispatcher.h"
#include "VantorRichLog.h"
#include "VantorTPU.h"
#include "VantorTPUQt.h"
#include "cIO.h"
#include "cPlatforms.h"

TFrmCorvo* FrmCorvo = nullptr;
TFrmSettings* FrmSettings = nullptr;
TFrmManager* FrmManager = nullptr;
TfrmTasks* frmTasks = nullptr;

namespace seqforge {

bool FirstRun = false;
std::string HomeModeMarker;
bool StartingUp = true;
bool Aborted = false;
QImage* CursorBitmap = nullptr;
QImage* QvBitmap = nullptr;

namespace {

void DefaultPlayer(const std::string& FileName) {
  // "tones" is a reserved name played as a short beep sequence instead of a file; any other name
  // goes to PlayWav.
  if (FileName == "tones") {
    BeepTone(800, 40);
    QThread::msleep(5);  // a pause, not a tone: BeepTone plays nothing for 0 Hz
    BeepTone(800, 50);
    BeepTone(880, 90);
    BeepTone(600, 100);
    return;
  }
  PlayWav(FileName);
}

TSoundPlayer GPlayer = DefaultPlayer;

}  // namespace

std::function<void(const QString&)> ViewerModeOpener = [](const QString& FileName) {
  glue::OpenFileInViewerMode(FileName);
};
std::function<bool(const std::string&)> ShellOpener = [](const std::string& Target) {
  return vantor::ShellOpen(Target);
};
std::function<bool(const std::string&, const std::string&)> WebPageOpener = [](const std::string& Url,
                                                                              const std::string& Failure) {
  return vantor::OpenWebPage(Url, Failure);
};
bool OpenWebPage(const std::string& Url, const std::string& Failure) {
  // A cleared hook gives false without being called.
  return WebPageOpener && WebPageOpener(Url, Failure);
}
std::function<void(const std::string&, const std::string&)> TitledInfoBox = [](const std::string& Text,
                                                                               const std::string& Title) {
  ShowInfo(Text, Title);
};

void AddRecentItem(const QString& Path) {
  if (FrmManager) FrmManager->AddRecentItem(Path);
}

bool JobIsRunning() { return FrmManager && FrmManager->JobRunning; }

bool RefusedWhileJobRuns() {
  if (!JobIsRunning()) return false;
  SetStatusText(QStringLiteral("A job is running. Wait until it ends or press Escape to cancel it."));
  PlayEventSound(2);
  return true;
}

void OpenInViewerMode(const QString& FileName) {
  // The check comes before the hook, so a refused request never reaches the opener.
  if (RefusedWhileJobRuns()) return;
  if (ViewerModeOpener) ViewerModeOpener(FileName);
}

// A null player restores the default, so GPlayer is never null.
void SetSoundPlayer(TSoundPlayer Player) { GPlayer = Player ? Player : DefaultPlayer; }

void PlayEventSound(uint8_t Kind) {
  if (!FrmSettings || !FrmSettings->chkSounds || !FrmSettings->chkSounds->isChecked()) return;
  // Indexed by Kind: slot 4 is empty because kind 4 plays tones, and kinds from 7 up play nothing.
  // For example, Kind 2 plays Sounds/Error.wav under the system folder.
  static const char* const kFiles[] = {"Notify.wav", "NewMessage.wav", "Error.wav", "Done.wav",
                                       nullptr,      "Updating.wav",   "NotFound.wav"};
  if (Kind == 4) {
    GPlayer("tones");
    return;
  }
  if (Kind >= std::size(kFiles)) return;
  GPlayer(AppSysFolder() + "Sounds/" + kFiles[Kind]);
}

void PlaySoundFile(const std::string& FileName) { GPlayer(FileName); }

void SetStatusText(const QString& Text) {
  if (FrmCorvo && FrmCorvo->stsPanel1) FrmCorvo->stsPanel1->setText(Text);
}

void LogToManager(const QString& Text, uint32_t Colour) {
  if (FrmManager && FrmManager->Log) FrmManager->Log->AddColorMsg(Text.toStdString(), Colour);
}

void LogAndStatus(const QString& Text) {
  // Expanded once, so the log line and the status bar show the same text.
  const QString expanded = QString::fromStdString(ExpandCRLF(Text.toStdString()));
  LogToManager(expanded, 0);
  SetStatusText(expanded);
}

void AddTutorialMsg(const QString& Text) {
  if (FrmCorvo && FrmCorvo->Tutorial) FrmCorvo->Tutorial->AddMessage(Text);
}

void ShowTutorialMsg(const QString& Text) {
  if (!FrmCorvo || !FrmCorvo->Tutorial) return;
  FrmCorvo->Tutorial->ClearMessages();
  FrmCorvo->Tutorial->AddMessage(Text);
}

std::string CursorsFolder() { return AppSysFolder() + "Cursors/"; }

std::string DemoSamplesFolder() { return vantor::DemoSamplesFolder(AppName); }

void ReleaseSharedBitmaps() {
  // The viewers' shared pointers are cleared before the images are deleted, and nulling the
  // globals afterwards makes a second call delete nothing.
  TChromaDisplay::SetCursor(nullptr);
  TChromaDisplay::SetQvBitmap(nullptr);
  delete CursorBitmap;
  delete QvBitmap;
  CursorBitmap = nullptr;
  QvBitmap = nullptr;
}

}  // namespace seqforge
