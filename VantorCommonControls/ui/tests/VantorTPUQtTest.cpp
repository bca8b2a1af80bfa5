#include "VantorTPUQt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMediaDevices>
#include <QMessageBox>
#include <QPalette>
#include <QSoundEffect>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ModalDeadline.h"
#include "TestData.h"
#include "cIO.h"
#include "VantorTPU.h"

namespace {

struct SeenBox {
  QString Caption, Text, Informative;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  bool Owned = false;
  bool Shown = false;
  Qt::TextFormat Format = Qt::AutoText;
};

// Runs Show, which opens a modal box, reads the box as the user sees it and presses Button.
SeenBox Observe(const std::function<void()>& Show, QMessageBox::StandardButton Button = QMessageBox::Ok) {
  SeenBox seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll.stop();
    seen = {box->windowTitle(), box->text(), box->informativeText(), box->icon(), box->parentWidget() != nullptr, true,
            box->textFormat()};
    box->button(Button)->click();
  });
  poll.start();
  // A box that never came, or came late and still waits, fails the test instead of hanging it.
  QTimer::singleShot(testsupport::kModalDeadlineMs, &poll, [&] {
    poll.stop();
    testsupport::GiveUpOnModal("Observe");
  });
  Show();
  return seen;
}

}  // namespace

TEST(MessageBoxes, CaptionsIconsAndLineBreaks) {
  const QString exe = QString::fromStdString(AppExeName());
  ASSERT_EQ(exe, "vantor_ui_tests");

  SeenBox b = Observe([] { ShowError("File is damaged.CRLFNothing was changed."); });
  ASSERT_TRUE(b.Shown);
  EXPECT_EQ(b.Caption, exe + " - Error");
  EXPECT_EQ(b.Text, "File is damaged.\nNothing was changed.");
  EXPECT_EQ(b.Icon, QMessageBox::Critical);

  b = Observe([] { ShowWarning("<b>not bold</b>"); });
  EXPECT_EQ(b.Caption, exe + " - Warning");
  EXPECT_EQ(b.Icon, QMessageBox::Warning);
  EXPECT_EQ(b.Text, "<b>not bold</b>");
  EXPECT_EQ(b.Format, Qt::PlainText);  // file names in messages are never taken as markup

  b = Observe([] { ShowInfo("Body.", "Heading"); });
  EXPECT_EQ(b.Caption, exe);
  EXPECT_EQ(b.Text, "Heading");
  EXPECT_EQ(b.Informative, "Body.");
  b = Observe([] { ShowInfo("Body only."); });
  EXPECT_EQ(b.Caption, exe);
  EXPECT_EQ(b.Text, "Body only.");
  b = Observe([] { ShowInfo("Body.", "", "Traceview"); });
  EXPECT_EQ(b.Caption, "Traceview");

  b = Observe([] { ShowBugReport("Contig grid", "Index 7 out of range."); });
  EXPECT_EQ(b.Caption, "Error in Contig grid");
  EXPECT_EQ(b.Icon, QMessageBox::Critical);
  EXPECT_FALSE(b.Owned);
  EXPECT_TRUE(b.Text.startsWith("Index 7 out of range.\n\nPlease report this error to us"));
  EXPECT_TRUE(b.Text.endsWith("Hint: press Control+C to copy this message to clipboard."));

  // Empty texts show nothing (the observer would have seen a box).
  EXPECT_FALSE(Observe([] { ShowError(""); }).Shown);
  EXPECT_FALSE(Observe([] { ShowWarning(""); }).Shown);
  EXPECT_FALSE(Observe([] { ShowInfo("", "Title"); }).Shown);
}

// A titled box is wide enough for its caption, and its text below a short title does not wrap
// at the title's width; the text is never taken as markup.
TEST(MessageBoxes, ATitledBoxShowsItsCaptionAndReadableLines) {
  const std::string text = "It is much easier to open a file by double clicking it in 'Project Manager'.";
  for (const std::string& body : {text, "<b>" + text + "</b>"}) {
    SCOPED_TRACE(body);
    int boxWidth = 0, captionWidth = 0, lines = 0;
    Qt::TextFormat format = Qt::AutoText;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      poll.stop();
      auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
      ASSERT_NE(label, nullptr);
      const QFontMetrics fm(label->font());
      boxWidth = box->width();
      captionWidth = fm.horizontalAdvance(box->windowTitle());
      lines = label->height() / fm.lineSpacing();
      format = label->textFormat();
      box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    ShowInfo(body, "Hint:");
    EXPECT_GT(boxWidth, 2 * captionWidth);
    // Qt keeps a box within part of the (here 800 pixels wide) screen: three lines, not six.
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 3);
    EXPECT_EQ(format, Qt::PlainText);
  }
}

TEST(MessageBoxes, CoreReportsReachTheWindow) {
  InstallMessageBoxNotifier();
  const SeenBox b = Observe([] { vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, "Low memory.CRLFSkipped."); });
  EXPECT_EQ(b.Caption, QString::fromStdString(AppExeName()) + " - Warning");
  EXPECT_EQ(b.Text, "Low memory.\nSkipped.");

  // A question answered No.
  bool answer = true;
  const SeenBox q = Observe([&] { answer = vantor::ConfirmUser("Go on?"); }, QMessageBox::No);
  vantor::SetUserNotifier({});
  EXPECT_EQ(q.Text, "Go on?");
  EXPECT_FALSE(answer);
}

TEST(VantorTPUQt, RectTextAndSystemColours) {
  EXPECT_EQ(RectToStr(QRect(10, 20, 300, 200)), "Top: 20,  Left: 10,  Bottom: 220,  Right: 310");

  InstallSystemColorResolver();
  QPalette pal = QApplication::palette();
  const QColor face = pal.color(QPalette::Button);
  const uint32_t want = static_cast<uint32_t>(face.red()) | face.green() << 8 | face.blue() << 16;
  EXPECT_EQ(ColorToRGB(0xFF00000F), want);  // button face
  EXPECT_EQ(ColorToRGB(0xFF0000FF), 0u);    // no such index
  SetSystemColorResolver(nullptr);
}

// A short mono 16-bit WAV file of silence.
std::string TinyWav() {
  const auto le = [](uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
  };
  const uint32_t data = 8000 * 2 / 10;  // 100 ms at 8 kHz
  return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) +
         le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

// Sounds are never an error the user hears of: a missing or broken file plays nothing, says
// nothing and leaves no player behind; a file that plays frees its player when done.
TEST(VantorTPUQt, SoundsSayNothingAndLeaveNothingBehind) {
  std::vector<std::string> said;
  vantor::SetUserNotifier({[&](vantor::TMsgKind, const std::string& t) { said.push_back(t); },
                           [&](const std::string& q) {
                             said.push_back(q);
                             return false;
                           }});
  const auto players = [] { return qApp->findChildren<QSoundEffect*>().size(); };
  const bool audio = !QMediaDevices::audioOutputs().isEmpty();
  testsupport::TempDir dir;

  PlayWav("/nonexistent/sound.wav");
  PlayWav(dir.str());  // a folder
  EXPECT_EQ(players(), 0);

  testsupport::WriteAll(dir / "broken.wav", "not a wave file");
  testsupport::WriteAll(dir / "tiny.wav", TinyWav());
  for (const char* name : {"broken.wav", "tiny.wav"}) {
    PlayWav((dir / name).string());
    // Without an audio output nothing is made; with one the player goes once it is done.
    EXPECT_EQ(players(), audio ? 1 : 0) << name;
    QElapsedTimer t;
    t.start();
    while (players() > 0 && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(players(), 0) << name;
  }

  // Tones: no tone for a zero frequency or length; the rest play, or return at once without audio.
  BeepTone(0, 50);
  BeepTone(800, 0);
  Bip();
  BeepAlert();
  BeepFail();
  EXPECT_TRUE(said.empty());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  vantor::SetUserNotifier({});
}
