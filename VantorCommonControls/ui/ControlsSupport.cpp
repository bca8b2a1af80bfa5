#include "ControlsSupport.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMessageBox>
#include <QProcess>
#include <QSoundEffect>
#include <QStringDecoder>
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

QString DecodeText(const QByteArray& Bytes) {
  if (Bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(Bytes.mid(3));
  if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
    QStringDecoder utf16(Bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return utf16(Bytes.mid(2));
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  QString text = utf8(Bytes);
  if (!utf8.hasError()) return text;
  // Windows-1252: Latin-1 except 0x80..0x9F.
  static const char16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  text.clear();
  text.reserve(Bytes.size());
  for (char c : Bytes) {
    const auto b = static_cast<unsigned char>(c);
    text.append(b >= 0x80 && b <= 0x9F ? QChar(k80[b - 0x80]) : QChar(b));
  }
  return text;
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
