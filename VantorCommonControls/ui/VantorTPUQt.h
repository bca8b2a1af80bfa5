#pragma once
// The window side of the common routines: message boxes captioned with the executable's name,
// the notifier that lets core code show them, system colours from the palette, and sounds.
// Texts are UTF-8 and may hold the "CRLF" line-break placeholder; they are shown as plain text,
// never as markup, since they often carry file names.
#include <QRect>
#include <cstdint>
#include <string>

// Error and warning boxes of the application (icon, OK button), captioned AppExeName() +
// " - Error" / " - Warning". Nothing for an empty text.
void ShowError(const std::string& Text);
void ShowWarning(const std::string& Text);
// Information: a dialog captioned AppExeName() (or Caption when not empty) with Title as its
// main instruction and Text below it; without a title the text alone. Nothing for an empty text.
void ShowInfo(const std::string& Text);
void ShowInfo(const std::string& Text, const std::string& Title);
void ShowInfo(const std::string& Text, const std::string& Title, const std::string& Caption);
void ShowInfoDlg(const std::string& Text, const std::string& Title, const std::string& Caption = "");
// An error box without owner window, captioned "Error in " + Where, asking for a report.
void ShowBugReport(const std::string& Where, const std::string& Text);

// Lets core and engine code show these boxes (vantor::ShowUserMessage) and ask Yes/No questions
// (vantor::ConfirmUser). Reports from another thread are shown later by the window thread.
void InstallMessageBoxNotifier();

// "Top: t,  Left: l,  Bottom: b,  Right: r"; bottom and right lie just outside the rectangle,
// as window rectangles are counted in the suite's logs.
std::string RectToStr(const QRect& Rect);

// Resolves system colours ($FF000000 + index) through the application's palette.
void InstallSystemColorResolver();

// Sounds. Without an audio output they are silent and return at once.
// Plays a WAV file without waiting; nothing when the file does not exist.
void PlayWav(const std::string& FileName);
// A tone of Frequency hertz for Duration milliseconds; returns when it has been played.
void BeepTone(int Frequency, int Duration);
void Bip();
void BeepAlert();
void BeepFail();
