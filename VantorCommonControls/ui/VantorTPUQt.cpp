/*
 * Provides the Qt side of the shared user-facing routines: message boxes, the notifier through
 * which core code reaches them, a palette lookup for system colour codes, and sounds. Every box
 * goes through Box, which runs a modal QMessageBox in plain-text mode, so texts are never read as
 * markup; BoxText first prepares the line breaks. Core code can show boxes only after
 * InstallMessageBoxNotifier has run once, and system colours resolve only after
 * InstallSystemColorResolver has run. Tones are built as 16-bit mono samples and block the caller
 * until they have played, while WAV files play in the background and delete their own effect
 * object.
 */
#include "VantorTPUQt.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPalette>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "cIO.h"
#include "VantorTPU.h"

namespace {

QString BoxText(const std::string& Text) {
  // Whatever ExpandCRLF returns, each CR LF pair in it becomes a single '\n'.
  return QString::fromStdString(ExpandCRLF(Text)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void Box(QMessageBox::Icon Icon, const QString& Caption, const QString& Text, QWidget* Owner,
         const QString& Informative = QString()) {
  // The box is modal: exec returns only when the user closes it, so every Show routine blocks its
  // caller until then.
  QMessageBox box(Icon, Caption, Text, QMessageBox::Ok, Owner);
  box.setTextFormat(Qt::PlainText);
  if (!Informative.isEmpty()) {
    box.setInformativeText(Informative);
    // The informative label is found by the object name Qt gives it; when no such label is found,
    // the box is shown without being widened.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
      label->setTextFormat(Qt::PlainText);
      // Below a short title Qt wraps the text at the title's width, and the window manager
      // then cuts the caption: room for the caption and for lines of a readable length.
      const QFontMetrics fm(label->font());
      int widest = 0;
      for (const QString& line : Informative.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
      // The widest line is capped at 60 average characters, but the width is never narrower than
      // the caption plus eight line heights. For example, with an average character width of 7 px,
      // a 500 px line is capped at 420 px, unless the caption needs more.
      const int width = std::max(std::min(widest, 60 * fm.averageCharWidth()),
                                 fm.horizontalAdvance(Caption) + 8 * fm.height());
      // A zero-height spacer spanning every column of a new last row forces the dialog to at least
      // that width.
      if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
  }
  box.exec();
}

// True only when a QApplication exists and the caller runs on its thread.
bool OnWindowThread() { return qApp && QThread::currentThread() == qApp->thread(); }

}  // namespace

void ShowError(const std::string& Text) {
  if (Text.empty()) return;
  // The active window owns the box; when no window is active, the owner is null.
  Box(QMessageBox::Critical, QString::fromStdString(AppExeName() + " - Error"), BoxText(Text),
      QApplication::activeWindow());
}

void ShowWarning(const std::string& Text) {
  if (Text.empty()) return;
  Box(QMessageBox::Warning, QString::fromStdString(AppExeName() + " - Warning"), BoxText(Text),
      QApplication::activeWindow());
}

void ShowInfo(const std::string& Text) { ShowInfoDlg(Text, ""); }
void ShowInfo(const std::string& Text, const std::string& Title) { ShowInfoDlg(Text, Title); }
void ShowInfo(const std::string& Text, const std::string& Title, const std::string& Caption) {
  ShowInfoDlg(Text, Title, Caption);
}

void ShowInfoDlg(const std::string& Text, const std::string& Title, const std::string& Caption) {
  if (Text.empty()) return;
  // An empty Caption falls back to the executable's name.
  const QString caption = QString::fromStdString(Caption.empty() ? AppExeName() : Caption);
  // With a title, the title becomes the main text and Text moves to the informative line below it,
  // which Box widens.
  if (Title.empty())
    Box(QMessageBox::NoIcon, caption, BoxText(Text), QApplication::activeWindow());
  else
    Box(QMessageBox::NoIcon, caption, QString::fromStdString(Title), QApplication::activeWindow(), BoxText(Text));
}

void ShowBugReport(const std::string& Where, const std::string& Text) {
  // Unlike the other routines, this one shows a box even for an empty text, and it never has an
  // owner window.
  Box(QMessageBox::Critical, QString::fromStdString("Error in " + Where),
      BoxText(Text) +
          QStringLiteral("\n\nPlease report this error to us and the exact steps to reproduce it and we will fix it.\n"
                         "Hint: press Control+C to copy this message to clipboard."),
      nullptr);
}

void InstallMessageBoxNotifier() {
  vantor::TUserNotifier n;
  n.Show = [](vantor::TMsgKind Kind, const std::string& Text) {
    // Kind and Text are captured by value, so a queued copy still holds the text after the
    // caller's string is gone.
    auto show = [Kind, Text] {
      switch (Kind) {
        case vantor::TMsgKind::mkError: ShowError(Text); break;
        case vantor::TMsgKind::mkWarning: ShowWarning(Text); break;
        case vantor::TMsgKind::mkInfo: ShowInfo(Text); break;
      }
    };
    // Off the window thread, the lambda is queued to qApp and runs later on the window thread;
    // without a QApplication, the message is dropped.
    if (OnWindowThread())
      show();
    else if (qApp)
      QMetaObject::invokeMethod(qApp, show, Qt::QueuedConnection);
  };
  n.Confirm = [](const std::string& Question) {
    // No window can be asked from another thread: go on, as the default does.
    if (!OnWindowThread()) return true;
    QMessageBox box(QMessageBox::Question, QString::fromStdString(AppExeName()), BoxText(Question),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    // Any answer but Yes, including closing the box, returns false.
    return box.exec() == QMessageBox::Yes;
  };
  vantor::SetUserNotifier(std::move(n));
}

std::string RectToStr(const QRect& Rect) {
  // Bottom and Right are top + height and left + width, one pixel past QRect::bottom() and
  // right(). For example, QRect(10, 20, 100, 50) gives Top 20, Left 10, Bottom 70, Right 110.
  return "Top: " + std::to_string(Rect.top()) + ",  Left: " + std::to_string(Rect.left()) +
         ",  Bottom: " + std::to_string(Rect.top() + Rect.height()) +
         ",  Right: " + std::to_string(Rect.left() + Rect.width());
}

void InstallSystemColorResolver() {
  SetSystemColorResolver([](uint32_t Color) -> uint32_t {
    // The system colour indexes, in order, by the palette role that plays their part here.
    static const QPalette::ColorRole kRoles[] = {
        QPalette::Button,      QPalette::Dark,        QPalette::Highlight,   QPalette::Mid,
        QPalette::Window,      QPalette::Base,        QPalette::Shadow,      QPalette::WindowText,
        QPalette::Text,        QPalette::HighlightedText, QPalette::Window,   QPalette::Window,
        QPalette::Dark,        QPalette::Highlight,   QPalette::HighlightedText, QPalette::Button,
        QPalette::Dark,        QPalette::Text,        QPalette::ButtonText,  QPalette::WindowText,
        QPalette::Light,       QPalette::Shadow,      QPalette::Midlight,    QPalette::ToolTipText,
        QPalette::ToolTipBase, QPalette::Window,      QPalette::Link,        QPalette::Highlight,
        QPalette::Mid,         QPalette::Highlight,   QPalette::Window};
    // Only the low 24 bits index kRoles, so the high byte that marks a system colour is ignored.
    // An index past the table's 31 entries, or a missing QApplication, gives 0.
    const uint32_t index = Color & 0xFFFFFFu;
    if (!qApp || index >= std::size(kRoles)) return 0;
    const QPalette pal = QApplication::palette();
    // Grey text (index 17) is the disabled text colour.
    const QColor c = index == 17 ? pal.color(QPalette::Disabled, QPalette::Text) : pal.color(kRoles[index]);
    // The result is packed with red in the low byte and blue in bits 16 to 23; for example, pure
    // blue (0, 0, 255) gives 0xFF0000.
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
  });
}

void PlayWav(const std::string& FileName) {
  const QString file = QString::fromStdString(FileName);
  // Nothing plays without a QApplication, an existing file and at least one audio output.
  if (!qApp || !QFileInfo(file).isFile() || QMediaDevices::audioOutputs().isEmpty()) return;
  // The effect belongs to qApp and is not waited on. The two connections delete it once playing
  // stops or loading fails.
  auto* effect = new QSoundEffect(qApp);
  QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
    if (!effect->isPlaying()) effect->deleteLater();
  });
  QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
    if (effect->status() == QSoundEffect::Error) effect->deleteLater();
  });
  effect->setSource(QUrl::fromLocalFile(file));
  effect->play();
}

void BeepTone(int Frequency, int Duration) {
  if (!qApp || Frequency <= 0 || Duration <= 0) return;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return;
  QAudioFormat format;
  format.setSampleRate(44100);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  if (!device.isFormatSupported(format)) return;

  // Samples are taken at 44.1 kHz and use two bytes each; for example, Bip's 50 ms gives 2205
  // samples, or 4410 bytes.
  const int samples = 44100 * Duration / 1000;
  QByteArray pcm(samples * 2, Qt::Uninitialized);
  auto* out = reinterpret_cast<int16_t*>(pcm.data());
  for (int i = 0; i < samples; ++i)
    out[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * Frequency * i / 44100.0));
  QBuffer buffer(&pcm);
  buffer.open(QIODevice::ReadOnly);
  // The buffer and the sink live in this stack frame, so the function must not return before
  // playback ends; the local event loop lets the sink run in the meantime.
  QAudioSink sink(device, format);
  QEventLoop loop;
  // The loop ends when the sink runs out of data (idle state) or stops.
  QObject::connect(&sink, &QAudioSink::stateChanged, &loop, [&loop](QAudio::State s) {
    if (s == QAudio::IdleState || s == QAudio::StoppedState) loop.quit();
  });
  QTimer::singleShot(Duration + 500, &loop, &QEventLoop::quit);  // a stalled device never hangs us
  sink.start(&buffer);
  // Like a tone of the system speaker, the caller waits; user input waits too.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  sink.stop();
}

namespace {
void Pause(int Ms) {
  // The gaps between tones sleep only when an audio output exists, so without one the whole
  // sequence returns at once.
  if (!QMediaDevices::defaultAudioOutput().isNull()) QThread::msleep(static_cast<unsigned long>(Ms));
}
}  // namespace

void Bip() { BeepTone(800, 50); }

void BeepAlert() {
  // Plays 700 Hz for 50 ms, pauses 5 ms, then plays 400 Hz for 110 ms.
  BeepTone(700, 50);
  Pause(5);
  BeepTone(400, 110);
}

void BeepFail() {
  BeepTone(700, 70);
  Pause(50);
  BeepTone(300, 300);
}
