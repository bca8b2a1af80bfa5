/*
 * Starts xdg-open as a detached process; an empty target is refused.
 */
#include "ControlsSupport.h"

#include <QProcess>

namespace vantor::controls {

bool OpenWithDesktop(const QString& Target) {
  if (Target.isEmpty()) return false;
  return QProcess::startDetached(QStringLiteral("xdg-open"), {Target});
}

}  // namespace vantor::controls
