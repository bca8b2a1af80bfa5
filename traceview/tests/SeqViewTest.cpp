/*
 * Tests the sequence-view window and the text helpers it relies on. The fixture sends every user
 * message into a list, so error boxes can be checked without a screen. It also copies shared test
 * files into a scratch folder that the window may overwrite. Each window test loads a file and
 * drives the window with simulated keys and clicks. It then checks the memo text, the status bar,
 * the clipboard and the file on disk, rereading saved FASTA through TFastaObj to compare bases and
 * comment.
 */
#include "FormSeqView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <string>
#include <vector>

#include "ReadFasta.h"
#include "SequenceText.h"
#include "TestData.h"
#include "VantorWinUtils.h"
#include "cIO.h"

namespace fs = std::filesystem;
using traceview::TFrmSeqView;

namespace {

// Returns the memo's full text, line breaks included, so wrapping can be compared character for
// character.
std::string Text(const TFrmSeqView& w) { return w.mmoSeq->toPlainText().toStdString(); }

// Every error box goes to a list instead of the screen.
class SeqView : public ::testing::Test {
protected:
  void SetUp() override {
    // Only the message handler is set; the question handler is null, so these tests expect no
    // question to be asked.
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { shown.push_back(t); }, nullptr});
  }
  // The handler captures this fixture, so it is cleared before the fixture and its list are
  // destroyed.
  void TearDown() override { vantor::SetUserNotifier({}); }
  std::string Copy(const std::string& Relative, const std::string& As) {
    const std::string from = testsupport::TestDataFile(Relative);
    // An empty source path means the shared data is absent; the empty return lets the caller skip
    // the test.
    if (from.empty()) return {};
    fs::copy_file(from, dir / As);
    // copy_file keeps the source's permissions, so the copy is made owner-writable before Save has
    // to overwrite it.
    fs::permissions(dir / As, fs::perms::owner_read | fs::perms::owner_write);
    return (dir / As).string();
  }
  testsupport::TempDir dir;
  std::vector<std::string> shown;
};

}  // namespace

TEST(SequenceText, CleanWrapAndBases) {
  // Line breaks, including the trailing one, are dropped and the tab becomes one blank:
  // "AC\r\nGT\tNN\n" gives "ACGT NN".
  EXPECT_EQ(traceview::CleanSeqText("AC\r\nGT\tNN\n"), "ACGT NN");
  const std::string b140(140, 'A');
  // The default width is 70: 140 bases give two full lines, with no break after the last.
  EXPECT_EQ(traceview::WrapSeqText(b140), std::string(70, 'A') + "\n" + std::string(70, 'A'));
  // An existing break is removed before rewrapping, so "ACG\nT" at width 2 becomes "AC\nGT".
  EXPECT_EQ(traceview::WrapSeqText("ACG\nT", 2), "AC\nGT");
  EXPECT_EQ(traceview::WrapSeqText(""), "");
  // A break never lands inside a character of several bytes.
  EXPECT_EQ(traceview::WrapSeqText("A\xC3\xA9" "C", 2), "A\xC3\xA9\nC");
  // The count is in characters, not bytes: the four bytes of "A\xC3\xA9C" count as 3.
  EXPECT_EQ(traceview::SeqTextLength("A\xC3\xA9" "C"), 3);
  EXPECT_EQ(traceview::SeqTextBases(" AC GT\t\r\nN "), "ACGTN");
}

TEST_F(SeqView, ShowsEditsAndSavesASingleRecord) {
  const std::string file = Copy("fasta/elderberry.fasta", "elderberry.fasta");
  if (file.empty()) GTEST_SKIP() << "shared test data absent: fasta/elderberry.fasta";
  TFastaObj original;
  ASSERT_TRUE(original.LoadFromFile(file));

  // Escape closes the window and deletes it later, so a QPointer is used; it turns null once the
  // object is gone.
  QPointer<TFrmSeqView> w = new TFrmSeqView;
  ASSERT_TRUE(w->LoadFile(QString::fromStdString(file)));
  w->show();
  EXPECT_EQ(w->windowTitle().toStdString(), file);
  EXPECT_EQ(w->mmoComments->text().toStdString(), original.Comment());
  EXPECT_EQ(traceview::CleanSeqText(Text(*w)), original.Bases());
  const QStringList lines = w->mmoSeq->toPlainText().split('\n');
  ASSERT_GT(lines.size(), 2);
  // Every line except the last must hold exactly 70 characters.
  for (int i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 70) << i;
  EXPECT_EQ(w->StatusBar->currentMessage().toStdString(), std::to_string(original.Bases().size()) + " bases");

  // The user puts bases with blanks in front and saves.
  w->mmoSeq->moveCursor(QTextCursor::Start);
  // The typed bases are lowercase, with a blank and a tab; the saved record holds "GGCC" in
  // uppercase, without the whitespace.
  QTest::keyClicks(w->mmoSeq, "gg cc\t");
  w->mmoComments->setText(QStringLiteral("edited record"));
  QTest::mouseClick(w->btnSave, Qt::LeftButton);
  EXPECT_TRUE(shown.empty()) << shown.front();

  TFastaObj saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  EXPECT_EQ(saved.Bases(), "GGCC" + original.Bases());
  EXPECT_NE(saved.Comment().find("edited record"), std::string::npos);

  // The window must be active before Escape can reach the memo.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QTest::keyClick(w->mmoSeq, Qt::Key_Escape);
  QApplication::processEvents();
  // processEvents alone does not run deferred deletions; this call does, so the QPointer can
  // become null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
}

TEST_F(SeqView, TypingRewrapsAfterAPause) {
  const std::string file = (dir / "typed.seq").string();
  testsupport::WriteAll(file, "A");
  TFrmSeqView w;
  ASSERT_TRUE(w.LoadFile(QString::fromStdString(file)));
  w.show();
  w.mmoSeq->clear();
  QTest::keyClicks(w.mmoSeq, QString(140, QLatin1Char('T')));
  // Not yet: the re-wrap waits for 900 ms without typing.
  EXPECT_EQ(Text(w), std::string(140, 'T'));
  EXPECT_TRUE(w.Timer->isActive());
  EXPECT_EQ(w.Timer->interval(), 900);
  QElapsedTimer t;
  t.start();
  while (w.Timer->isActive() && t.elapsed() < 5000) QTest::qWait(50);
  EXPECT_EQ(Text(w), std::string(70, 'T') + "\n" + std::string(70, 'T'));
  EXPECT_EQ(w.StatusBar->currentMessage(), QStringLiteral("140 bases"));
  // The window's own re-wrap starts no new round.
  EXPECT_FALSE(w.Timer->isActive());

  // Wrap up: one line; count off: no status.
  QTest::mouseClick(w.btnWrap, Qt::LeftButton);
  // A second click on Wrap turns wrapping off and shows the bases on one line.
  EXPECT_EQ(Text(w), std::string(140, 'T'));
  w.chkCount->setChecked(false);
  EXPECT_TRUE(w.StatusBar->currentMessage().isEmpty());

  // Copy takes the text as shown.
  QTest::mouseClick(w.btnWrap, Qt::LeftButton);
  QTest::mouseClick(w.btnCopy, Qt::LeftButton);
  EXPECT_EQ(vantor::ClipboardGetText(), QString::fromStdString(Text(w)));

  // A plain-sequence file is written back bare, in its own format.
  QTest::mouseClick(w.btnSave, Qt::LeftButton);
  // No header line is added: the file holds only the bases, exactly as typed.
  EXPECT_EQ(testsupport::ReadAll(file), std::string(140, 'T'));
}

TEST_F(SeqView, RefusesToSaveAFileOfSeveralRecords) {
  const std::string file = Copy("fasta/f002.fasta", "f002.fasta");
  if (file.empty()) GTEST_SKIP() << "shared test data absent: fasta/f002.fasta";
  const std::string before = testsupport::ReadAll(file);
  TFrmSeqView w;
  ASSERT_TRUE(w.LoadFile(QString::fromStdString(file)));
  QTest::keyClicks(w.mmoSeq, "ACGT");
  // The refusal writes nothing: exactly one message is shown and the file's bytes are unchanged.
  EXPECT_FALSE(w.Save());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("more than one sequence"), std::string::npos);
  EXPECT_EQ(testsupport::ReadAll(file), before);
}

TEST_F(SeqView, AnUnreadableFileIsReported) {
  TFrmSeqView w;
  // Loading a missing file fails, reports the problem in a message, and leaves a note in the
  // status bar.
  EXPECT_FALSE(w.LoadFile(QString::fromStdString((dir / "missing.fasta").string())));
  EXPECT_FALSE(shown.empty());
  EXPECT_FALSE(w.StatusBar->currentMessage().isEmpty());
}
