#pragma once
// Opening a document, folder or web address for the in-house controls.
#include <QString>

namespace vantor::controls {

// Opens Target with the desktop's default program (xdg-open, started with an argument vector,
// never through a shell). True when the program could be started.
bool OpenWithDesktop(const QString& Target);

}  // namespace vantor::controls
