#pragma once
// Small desktop services the in-house controls need: opening a document or web address,
// moving a file to the trash, sounds and the plain message boxes. Each control also lets its
// owner replace the call (tests do), so none of them is bound to the desktop.
#include <QByteArray>
#include <QString>

class QWidget;

namespace vantor::controls {

// Opens a document, folder or web address with the desktop's default program (xdg-open,
// started with an argument vector). True when the program could be started.
bool OpenWithDesktop(const QString& Target);

// Moves a file or folder to the user's freedesktop trash. False with Error filled on failure.
bool MoveToTrash(const QString& Path, QString* Error = nullptr);

// Plays a WAV file without waiting; nothing when the file is missing or no audio output exists.
void PlayWav(const QString& FileName);

// The short alert sound of lists that cannot do what a key asked.
void BeepAlert();

// Text of a file: by its byte-order mark (UTF-8, UTF-16), else UTF-8 when valid, else
// Windows-1252.
QString DecodeText(const QByteArray& Bytes);

// Name of the running executable without folder (the caption of the message boxes).
QString ExeName();

void ShowInfoBox(QWidget* Parent, const QString& Text, const QString& Caption = QString());
void ShowWarningBox(QWidget* Parent, const QString& Text);
// Yes/No question; true for Yes.
bool AskYesNo(QWidget* Parent, const QString& Text);

}  // namespace vantor::controls
