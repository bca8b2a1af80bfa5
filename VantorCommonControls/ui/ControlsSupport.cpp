#include "ControlsSupport.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMessageBox>
#include <QProcess>
#include <QSoundEffect>
#include <QUrl>

namespace vantor::controls {

bool OpenWithDesktop(const QString& Target) {
  if (Target.isEmpty()) return false;
  return QProcess::startDetached(QStringLiteral("xdg-open"), {Target});
}

bool MoveToTrash(const QString& Path, QString* Error) {
  QFile file(Path);
  if (file.moveToTrash()) return true;
  if (Error) *Error = file.errorString();
  return false;
}

void PlayWav(const QString& FileName) {
  if (FileName.isEmpty() || !QFileInfo(FileName).isFile()) return;
  // Machines without sound (servers, CI) play nothing and say nothing.
  if (QMediaDevices::audioOutputs().isEmpty()) return;
  auto* effect = new QSoundEffect(qApp);
  QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
    if (!effect->isPlaying()) effect->deleteLater();
  });
  QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
    if (effect->status() == QSoundEffect::Error) effect->deleteLater();
  });
  effect->setSource(QUrl::fromLocalFile(QFileInfo(FileName).absoluteFilePath()));
  effect->play();
}

void BeepAlert() { QApplication::beep(); }

QString ExeName() {
  const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  return exe.isEmpty() ? QCoreApplication::applicationName() : exe;
}

void ShowInfoBox(QWidget* Parent, const QString& Text, const QString& Caption) {
  QMessageBox::information(Parent, Caption, Text);
}

void ShowWarningBox(QWidget* Parent, const QString& Text) {
  QMessageBox::warning(Parent, ExeName() + QStringLiteral(" - Warning"), Text);
}

bool AskYesNo(QWidget* Parent, const QString& Text) {
  return QMessageBox::question(Parent, ExeName(), Text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace vantor::controls
