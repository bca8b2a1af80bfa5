#pragma once
// Draws the pictures and writes the sounds of the programs' system folder.
#include <QByteArray>
#include <QString>

namespace systemfiles {

// Writes Bytes to File through a temporary name; false (and a line on stderr) on failure.
bool WriteFile(const QString& File, const QByteArray& Bytes);
// Every picture, into Graphics/ and Cursors/ of SystemFolder (which ends with '/').
bool MakePictures(const QString& SystemFolder);
// The seven event sounds, into Folder (which ends with '/').
bool MakeSounds(const QString& Folder);

}  // namespace systemfiles
