/*
 * Shows information and warning boxes captioned with the executable's base name, or hands them to
 * the installed hook instead. The hook lives in a function-local static, so it exists before any
 * caller first uses it.
 */
#include "StopgapBoxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace vantor::stopgap {

namespace {
TBoxHook& Hook() {
  static TBoxHook hook;
  return hook;
}

QString Caption() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }
}  // namespace

void SetBoxHook(TBoxHook H) { Hook() = std::move(H); }

void ShowInfoBox(const std::string& Text) {
  // With a hook installed, no box is shown at all.
  if (Hook()) return Hook()(bkInfo, Text);
  QMessageBox::information(QApplication::activeWindow(), Caption(), QString::fromStdString(Text));
}

void ShowWarningBox(const std::string& Text) {
  if (Hook()) return Hook()(bkWarning, Text);
  QMessageBox::warning(QApplication::activeWindow(), Caption() + " - Warning", QString::fromStdString(Text));
}

void Bip() { QApplication::beep(); }

}  // namespace vantor::stopgap
