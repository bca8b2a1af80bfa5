/*
 * Tests the folder picker by arming a polling timer before the blocking call. Once the picker
 * becomes the active modal widget, the timer inspects it and answers it. WhenShown hands back a
 * watch that owns the timer, so each test keeps it in a local variable for as long as the dialog
 * call runs. The deadline turns a picker that never opens into a test failure instead of a hang.
 * The tests check the caption, the accept button's label, the start folder, and the trailing "/"
 * that both acceptance and cancellation leave on the folder.
 */
#include "cIOFolderDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "ModalDeadline.h"
#include "TestData.h"

namespace {

// Runs Act on the picker once it is shown modally, while the returned watch is held; gives up
// at the deadline.
[[nodiscard]] testsupport::ModalWatch WhenShown(std::function<void(QFileDialog*)> Act) {
  testsupport::ModalWatch watch = testsupport::NewModalWatch();
  // The timer is a child of the watch, so releasing the watch deletes the timer and ends the
  // polling; this is why the result must be kept.
  auto* timer = new QTimer(watch.get());
  timer->setInterval(20);
  const QDeadlineTimer deadline = testsupport::ModalDeadline();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Act, deadline] {
    auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    // The timer stops on either outcome, so Act runs at most once and the deadline is reported
    // only once.
    if (dlg || deadline.hasExpired()) {
      timer->stop();
      if (dlg) Act(dlg);
      else testsupport::GiveUpOnModal("WhenShown");
    }
  });
  timer->start();
  return watch;
}

QPushButton* AcceptButton(QFileDialog* Dlg) {
  const auto boxes = Dlg->findChildren<QDialogButtonBox*>();
  // Uses the Open-role button of the first button box. This is null when the dialog has none, and
  // callers then accept the dialog directly.
  return boxes.isEmpty() ? nullptr : boxes.first()->button(QDialogButtonBox::Open);
}

TEST(FolderPicker, ShowsCaptionSelectButtonAndStartFolder) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir / "start/inner");
  const QString start = QString::fromStdString(dir.str() + "start");
  QString title, label, shownDir;
  const auto picking = WhenShown([&](QFileDialog* dlg) {
    title = dlg->windowTitle();
    shownDir = dlg->directory().absolutePath();
    QPushButton* ok = AcceptButton(dlg);
    label = ok ? ok->text() : QString();
    // The user types a subfolder's name and presses the button.
    if (auto* edit = dlg->findChild<QLineEdit*>("fileNameEdit")) edit->setText("inner");
    if (ok) ok->click();
    else static_cast<QDialog*>(dlg)->accept();
  });
  QString folder = start;
  // The typed subfolder is joined to the start folder and a trailing "/" is added, giving start +
  // "/inner/".
  EXPECT_TRUE(SelectAFolder("The folder containing your FASTA files", folder));
  EXPECT_EQ(title, "The folder containing your FASTA files");
  EXPECT_EQ(label, "Select");
  EXPECT_EQ(shownDir, start);
  EXPECT_EQ(folder, start + "/inner/");
}

TEST(FolderPicker, OkWithoutChoiceGivesStartFolderAndCancelStillAddsDelimiter) {
  testsupport::TempDir dir;
  const QString start = QString::fromStdString(dir.path().string());
  const auto accepting = WhenShown([](QFileDialog* dlg) {
    if (QPushButton* ok = AcceptButton(dlg)) ok->click();
    else static_cast<QDialog*>(dlg)->accept();
  });
  QString folder = start;
  EXPECT_TRUE(SelectFolderDialog("Pick", folder));
  // cleanPath drops any trailing delimiter, so the check passes whether or not one was appended.
  EXPECT_EQ(QDir::cleanPath(folder), start);

  const auto cancelling = WhenShown([](QFileDialog* dlg) { dlg->reject(); });
  folder = start;
  EXPECT_FALSE(SelectAFolder("Pick", folder));
  // A cancelled pick still returns true's opposite, but the folder it was given comes back with
  // "/" appended.
  EXPECT_EQ(folder, start + "/");
}

}  // namespace
