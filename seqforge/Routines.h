#pragma once
// Seqforge's application unit: the state that start-up sets and every window reads, the four
// long-lived windows, and the small services every window uses (event sounds, status text,
// lines in the Project Manager's log, tutorial messages, two folder names).
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "cIO.h"

class QImage;

class TFrmCorvo;
class TFrmSettings;
class TFrmManager;
class TfrmTasks;

namespace seqforge {

inline constexpr const char* kAppName = kAssemblerAppName;

// True when the settings file did not exist when start-up began; never reset during the run.
extern bool FirstRun;
// " [Home mode] " on a developer copy, else empty; shown in the main window caption.
extern std::string HomeModeMarker;
// True from program load until the last step of start-up.
extern bool StartingUp;
// The abort flag of the running job or batch (Escape, the abort event, closing).
extern bool Aborted;
// The two pictures shared by every chromatogram viewer; owned here.
extern QImage* CursorBitmap;
extern QImage* QvBitmap;

}  // namespace seqforge

// The long-lived windows, created by the program body and alive for the whole run; null
// before they exist and in tests that build only some of them.
extern TFrmCorvo* FrmCorvo;
extern TFrmSettings* FrmSettings;
extern TFrmManager* FrmManager;
extern TfrmTasks* frmTasks;

namespace seqforge {

// Event sounds, by kind: 0 notify, 1 new message, 2 error, 3 done, 4 tones, 5 updating,
// 6 not found. Silent unless the settings window exists and its sounds box is checked.
void PlayEventSound(uint8_t Kind);
// Plays a sound file through the sound player, whatever the settings say.
void PlaySoundFile(const std::string& FileName);
// Panel 1 of the main window's status bar.
void SetStatusText(const QString& Text);
// A line in the Project Manager's log in a colour ($00BBGGRR), when the manager exists.
void LogToManager(const QString& Text, uint32_t Colour);
// Placeholder line breaks expanded; logged in black and shown in the status bar.
void LogAndStatus(const QString& Text);
// Queues a message on the main window's tutorial panel.
void AddTutorialMsg(const QString& Text);
// Drops every queued tutorial message, then queues Text.
void ShowTutorialMsg(const QString& Text);
// The system folder + "Cursors/".
std::string CursorsFolder();
// The user's documents folder + AppName + " demo samples/".
std::string DemoSamplesFolder();
// Frees the viewers' shared cursor and QV pictures; both become null.
void ReleaseSharedBitmaps();

// Adds a file or folder to the Project Manager's recent list (its `mruFolders`), when there is one.
void AddRecentItem(const QString& Path);
// Opens one file without assembling it (the Project Manager's viewer-mode opening); refused
// while a job runs.
void OpenInViewerMode(const QString& FileName);
// True while the Project Manager runs a job.
bool JobIsRunning();
// While a job runs: says so in the status bar with the error sound and returns True, so the
// caller leaves alone what the job works with (its log, the folder list, a new job).
bool RefusedWhileJobRuns();

// Seams to the outside world. Windows call these; tests replace them to see what would have
// been opened or shown without starting programs or blocking on a box.
// Viewer-mode opening of one file.
extern std::function<void(const QString& FileName)> ViewerModeOpener;
// Starts a program, or opens a document or folder with the shell.
extern std::function<bool(const std::string& Target)> ShellOpener;
// Opens a web page or mail link; when no browser (mail program) starts, a box gives the user
// the address, under Failure (a default when empty).
extern std::function<bool(const std::string& Url, const std::string& Failure)> WebPageOpener;
bool OpenWebPage(const std::string& Url, const std::string& Failure = {});
// An information box with a title above its text.
extern std::function<void(const std::string& Text, const std::string& Title)> TitledInfoBox;

// Where sounds go; tests replace it to hear what would play. Kind 4 plays tones, which are
// reported as the file name "tones".
using TSoundPlayer = void (*)(const std::string& FileName);
void SetSoundPlayer(TSoundPlayer Player);

}  // namespace seqforge
