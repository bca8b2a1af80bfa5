#pragma once
// Seqforge's program body and its start-up procedure. The body creates the four long-lived
// windows; everything that needs them to exist runs once from the message the main window posts
// to itself while it is being created, so it is the first message the loop processes.
#include <string>

namespace seqforge {

// AppName and the program version: the first thing the program body does.
void InitApplication();
// The main window, the settings window, the Project Manager (an MDI child, hidden and
// minimised) and the tasks panel, in that order, all hidden.
void CreateLongLivedWindows();
// Frees them (after the message loop), then the viewers' shared bitmaps.
void DestroyLongLivedWindows();
// The start-up procedure; run by the main window's start-up message.
void DeferredStartup();
// The file named on the command line: opened in viewer mode when it names an existing file
// (a folder does not count); the folder list moves to its folder first.
void OpenCommandLineFile(const std::string& Param);
// Hint pause 900 ms, short pause 350 ms (the hide pause of 5000 ms is the main window's).
void SetHintTimings();
}  // namespace seqforge
