// The sequence viewer: opening real files, editing with re-wrap and counting, saving through
// a temporary file, the raw-text view of multi-record files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "FrmCorvo.h"
#include "FrmSeqViewer.h"
#include "FrmSettings.h"
#include "FrmTasks.h"
#include "ImporterUnivRec.h"
#include "SfWindowEnv.h"
#include "VantorMemo.h"
#include "cINIFile.h"

namespace {

using sftest::TWindowEnv;
namespace fs = std::filesystem;

// Fixture with the main window, the settings form and one new sequence viewer. Env is declared
// first, so it outlives the windows that the destructor deletes.
struct TViewerWindows {
  TWindowEnv Env;
  TFrmSeqView* View = nullptr;
  TViewerWindows() {
    FrmCorvo = new TFrmCorvo;
    FrmCorvo->resize(1000, 700);
    FrmCorvo->show();
    FrmSettings = new TFrmSettings;
    View = seqforge::CreateSeqViewer();
  }
  ~TViewerWindows() {
    // frmTasks is a global that some tests create, so it is deleted here with the other windows.
    delete frmTasks;
    delete FrmCorvo;
    delete FrmSettings;
  }
  // A copy of a shared test file in the sandbox, so saves can never touch the original.
  std::string Copy(const std::string& File, const std::string& Name) {
    const std::string to = Env.Box.Dir.str() + Name;
    // copy_file with default options throws if the target already exists, so each Name must be
    // unique within a test. Owner write permission is added because the shared data may be
    // read-only and saves must be able to overwrite the copy.
    fs::copy_file(File, to);
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
    return to;
  }
  int Viewers() const {
    int n = 0;
    for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList()) n += s->widget()->inherits("TFrmSeqView");
    return n;
  }
};

// Removes LF and CR so that wrapped memo text can be compared with bare bases. For example,
// "ACG\nT\r\n" becomes "ACGT".
QString Flat(const QString& Text) { return QString(Text).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')); }

TEST(FrmSeqView, OpensOneRecordForEditingWrappedAndCounted) {
  REQUIRE_TESTDATA(file, "fasta/elderberry.fasta");
  TViewerWindows w;
  EXPECT_EQ(w.View->windowTitle(), QStringLiteral("Sequence viewer  -  [No file loaded]"));
  // LoadFile returns 1 for a single record shown for editing; the other tests expect -1 when the
  // file cannot be shown, is refused, or is shown only as raw text.
  ASSERT_EQ(w.View->LoadFile(QString::fromStdString(file)), 1);
  EXPECT_EQ(w.View->windowTitle(), QString::fromStdString(file));
  EXPECT_TRUE(w.View->SingleSampleInterface());
  EXPECT_TRUE(w.View->pnlComments->isVisible());
  EXPECT_FALSE(w.View->lblMultiFasta->isVisible());
  EXPECT_FALSE(w.View->btnFullGbk->isVisible());

  // An independent importer with brick building off supplies the expected bases, so the viewer is
  // checked against a second reader of the same file.
  TUniversalImporter peer;
  peer.BuildBriks = btNone;
  ASSERT_EQ(peer.ImportSamples(file, false), 1);
  const QString bases = QString::fromStdString(peer.GetRecord(0).Bases);
  EXPECT_EQ(Flat(w.View->mmoSeq->toPlainText()), bases);
  // No line may exceed 70 characters and the first must have exactly 70, so the sequence is
  // wrapped at 70. The status bar counts every base, as in "N bases".
  for (const QString& line : w.View->mmoSeq->Lines()) EXPECT_LE(line.size(), 70);
  EXPECT_EQ(w.View->mmoSeq->Lines().first().size(), 70);
  EXPECT_TRUE(w.View->mmoComments->text().contains(QStringLiteral("Sambucus nigra")));
  EXPECT_EQ(w.View->StatusBar->currentMessage(), QString::number(bases.size()) + QStringLiteral(" bases"));
}

TEST(FrmSeqView, MultiRecordFilesShowTheirRawText) {
  REQUIRE_TESTDATA(fasta, "fasta/f002.fasta");
  REQUIRE_TESTDATA(gbk, "genbank/cor6_6.gb");
  TViewerWindows w;
  for (const std::string& file : {fasta, gbk}) {
    SCOPED_TRACE(file);
    // Multi-record FASTA and GenBank files give -1 and show the file's text unchanged except for
    // CRLF turned into LF. Editing aids such as wrap and counting are disabled, and counting is
    // unchecked.
    EXPECT_EQ(w.View->LoadFile(QString::fromStdString(file)), -1);
    EXPECT_FALSE(w.View->SingleSampleInterface());
    EXPECT_FALSE(w.View->pnlComments->isVisible());
    EXPECT_TRUE(w.View->lblMultiFasta->isVisible());
    EXPECT_FALSE(w.View->btnWrap->isEnabled());
    EXPECT_FALSE(w.View->chkCount->isEnabled());
    EXPECT_FALSE(w.View->chkCount->isChecked());
    EXPECT_EQ(w.View->mmoSeq->toPlainText(),
              QString::fromStdString(testsupport::ReadAll(file)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  }

  // The note points to the conversion tool in the tasks panel.
  frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
  // Clicking the note shows one titled message and makes the tasks panel visible. Env.Titled holds
  // each title and text pair.
  QTest::mouseClick(w.View->lblMultiFasta, Qt::LeftButton);
  ASSERT_EQ(w.Env.Titled.size(), 1u);
  EXPECT_EQ(w.Env.Titled[0].first, "File conversion");
  EXPECT_EQ(w.Env.Titled[0].second,
            "You can easily convert between multiFASTA and FASTA format using the 'Conversion' tool in 'Tasks'.");
  EXPECT_TRUE(frmTasks->isVisible());

  // Raw text is never saved as one sequence over the file.
  const std::string copy = w.Copy(fasta, "three.fasta");
  w.View->LoadFile(QString::fromStdString(copy));
  // Save on a raw view must leave the file byte for byte as it was and explain why.
  QTest::mouseClick(w.View->btnSave, Qt::LeftButton);
  EXPECT_EQ(testsupport::ReadAll(copy), testsupport::ReadAll(fasta));
  EXPECT_TRUE(w.Env.Said("cannot be saved as one sequence"));
}

TEST(FrmSeqView, AGenBankRecordHasAFullView) {
  REQUIRE_TESTDATA(file, "genbank/NC_005816.gb");
  TViewerWindows w;
  ASSERT_EQ(w.View->LoadFile(QString::fromStdString(file)), 1);
  EXPECT_TRUE(w.View->btnFullGbk->isVisible());
  EXPECT_EQ(Flat(w.View->mmoSeq->toPlainText()).size(), 9609);
  // Pressing the full-view button swaps the sequence for the whole GenBank text, starting at its
  // LOCUS line, and leaves the single-sample interface.
  QTest::mouseClick(w.View->btnFullGbk, Qt::LeftButton);
  EXPECT_FALSE(w.View->SingleSampleInterface());
  EXPECT_TRUE(w.View->mmoSeq->toPlainText().startsWith(QStringLiteral("LOCUS")));
}

TEST(FrmSeqView, FilesItCannotShow) {
  TViewerWindows w;
  const std::string missing = w.Env.Box.Dir.str() + "gone.fasta";
  // A missing file gives -1 and exactly one message. A ".doc" file is refused by its extension
  // even though its content is plain bases.
  EXPECT_EQ(w.View->LoadFile(QString::fromStdString(missing)), -1);
  EXPECT_EQ(w.Env.Messages.size(), 1u);
  const std::string odd = w.Env.Box.Dir.str() + "notes.doc";
  testsupport::WriteAll(odd, "ACGT");
  EXPECT_EQ(w.View->LoadFile(QString::fromStdString(odd)), -1);
  EXPECT_TRUE(w.Env.Said("Unsupported file type!\r\n" + odd));
}

TEST(FrmSeqView, AVeryLargeFileIsLoadedOnlyWhenTheUserAgrees) {
  TViewerWindows w;
  const std::string big = w.Env.Box.Dir.str() + "big.fasta";
  testsupport::WriteAll(big, ">a\nACGT\n>b\nACGT\n");
  // Extending the file to exactly kLargeFile shows the size check already triggers at that size.
  // Answering No refuses the load and closes the viewer once pending events are processed.
  fs::resize_file(big, TFrmSeqView::kLargeFile);  // sparse: no disk used
  w.Env.Answer = false;
  EXPECT_EQ(w.View->LoadFile(QString::fromStdString(big)), -1);
  EXPECT_TRUE(w.Env.Said("You are trying to load a large file."));
  QApplication::processEvents();
  EXPECT_EQ(w.Viewers(), 0);  // "No" closes the window
}

TEST(FrmSeqView, TypingRewrapsAfterAPauseAndCountsEveryCharacter) {
  TViewerWindows w;
  w.View->mmoSeq->setFocus();
  const QString line(69, QLatin1Char('A'));
  w.View->mmoSeq->SetText(line);
  QTest::qWait(1000);
  w.View->mmoSeq->moveCursor(QTextCursor::End);
  // After 69 A's, typing "CG T" makes 73 characters, and the count includes the space. The rewrap
  // comes only after a pause. It then puts 69 A's plus C on line one (70 characters) and "G T" on
  // line two.
  QTest::keyClicks(w.View->mmoSeq, QStringLiteral("CG T"));
  EXPECT_EQ(w.View->StatusBar->currentMessage(), QStringLiteral("73 bases"));
  EXPECT_EQ(w.View->mmoSeq->LineCount(), 1);  // not yet
  QTRY_COMPARE_WITH_TIMEOUT(w.View->mmoSeq->LineCount(), 2, 3000);
  EXPECT_EQ(w.View->mmoSeq->Lines().at(1), QStringLiteral("G T"));
  // The caret stays behind the last typed letter.
  QTest::keyClicks(w.View->mmoSeq, QStringLiteral("x"));
  EXPECT_TRUE(w.View->mmoSeq->toPlainText().endsWith(QStringLiteral("G Tx")));

  // Unchecking counting clears the status bar, and checking it again recounts to 74 at once.
  w.View->chkCount->click();
  EXPECT_TRUE(w.View->StatusBar->currentMessage().isEmpty());
  w.View->chkCount->click();
  EXPECT_EQ(w.View->StatusBar->currentMessage(), QStringLiteral("74 bases"));

  // Wrap up: one long line that scrolls sideways.
  QTest::mouseClick(w.View->btnWrap, Qt::LeftButton);
  EXPECT_EQ(w.View->mmoSeq->LineCount(), 1);
  EXPECT_EQ(w.View->mmoSeq->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(FrmSeqView, ClipboardCommands) {
  TViewerWindows w;
  w.View->mmoSeq->SetText(QStringLiteral("ACGT"));
  // With nothing selected, Copy takes the whole text. Paste then inserts at the caret, which was
  // moved to the start, so NN goes before ACGT.
  QTest::mouseClick(w.View->btnCopy, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ACGT"));
  QGuiApplication::clipboard()->setText(QStringLiteral("NN"));
  w.View->mmoSeq->moveCursor(QTextCursor::Start);
  QTest::mouseClick(w.View->btnPaste, Qt::LeftButton);
  EXPECT_EQ(w.View->mmoSeq->toPlainText(), QStringLiteral("NNACGT"));
  QTest::mouseClick(w.View->btnSelectAll, Qt::LeftButton);
  EXPECT_EQ(w.View->mmoSeq->SelLength(), 6);
}

// Same dialog answer as the QString version, taking a std::string path.
std::function<void(QWidget*)> Choose(const std::string& File) {
  return [File](QWidget* m) {
    auto* d = qobject_cast<QFileDialog*>(m);
    ASSERT_NE(d, nullptr);
    // As the user does: the name typed into the dialog's name box.
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QString::fromStdString(File));
    static_cast<QDialog*>(d)->accept();
  };
}

TEST(FrmSeqView, SaveOverwritesTheShownFileAsFasta) {
  TViewerWindows w;
  const std::string seq = w.Env.Box.Dir.str() + "read.seq";
  // The sandbox holds only this file, so after the save a second regular file would show that the
  // temporary file was left behind.
  testsupport::WriteAll(seq, "ACGTACGTTT\r\n");
  ASSERT_EQ(w.View->LoadFile(QString::fromStdString(seq)), 1);
  w.View->mmoSeq->moveCursor(QTextCursor::End);
  QTest::keyClicks(w.View->mmoSeq, QStringLiteral("GG"));
  QTest::mouseClick(w.View->btnSave, Qt::LeftButton);
  const std::string text = testsupport::ReadAll(seq);
  // The saved text must now start with a ">" header line. The original bases with the typed GG
  // follow a CRLF.
  EXPECT_EQ(text.rfind('>', 0), 0u) << text;
  EXPECT_NE(text.find("\r\nACGTACGTTTGG"), std::string::npos) << text;
  EXPECT_EQ(w.View->StatusBar->currentMessage(), QStringLiteral("File saved as ") + QString::fromStdString(seq));
  ASSERT_FALSE(sftest::PlayedSounds().empty());
  EXPECT_TRUE(sftest::PlayedSounds().back().ends_with("Notify.wav"));
  // Written through a temporary name: no leftovers beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(w.Env.Box.Dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// "Save" on a record read from GenBank asks for a FASTA name instead of writing bare FASTA
// over the annotated file; cancelling writes nothing.
TEST(FrmSeqView, SaveNeverWritesOverAGenBankFile) {
  REQUIRE_TESTDATA(file, "genbank/NC_005816.gb");
  TViewerWindows w;
  const std::string gbk = w.Copy(file, "record.gb");
  ASSERT_EQ(w.View->LoadFile(QString::fromStdString(gbk)), 1);
  const QString bases = Flat(w.View->mmoSeq->toPlainText());
  QString title;
  // Save on a GenBank record opens a Save-as dialog. Cancelling it leaves the file and the
  // viewer's file name unchanged.
  ASSERT_TRUE(sftest::WithModal([&] { QTest::mouseClick(w.View->btnSave, Qt::LeftButton); },
                                [&](QWidget* m) {
                                  title = m->windowTitle();
                                  static_cast<QDialog*>(m)->reject();
                                }));
  EXPECT_EQ(title, QStringLiteral("Save sample as..."));
  EXPECT_EQ(testsupport::ReadAll(gbk), testsupport::ReadAll(file));
  EXPECT_EQ(w.View->FileName(), gbk);

  const std::string target = w.Env.Box.Dir.str() + "record";
  // The chosen name has no extension, so ".FASTA" is appended. The viewer then points at the new
  // FASTA file, and the GenBank copy stays intact.
  ASSERT_TRUE(sftest::WithModal([&] { QTest::mouseClick(w.View->btnSave, Qt::LeftButton); }, Choose(target)));
  EXPECT_EQ(testsupport::ReadAll(gbk), testsupport::ReadAll(file));
  EXPECT_EQ(w.View->FileName(), target + ".FASTA");
  TUniversalImporter back;
  back.BuildBriks = btNone;
  ASSERT_EQ(back.ImportSamples(target + ".FASTA", false), 1);
  EXPECT_EQ(QString::fromStdString(back.GetRecord(0).Bases), bases);
}

TEST(FrmSeqView, SaveAsLeavesTheSourceAndKeepsTheUsersComment) {
  REQUIRE_TESTDATA(file, "fasta/elderberry.fasta");
  TViewerWindows w;
  const std::string source = w.Copy(file, "source.fasta");
  ASSERT_EQ(w.View->LoadFile(QString::fromStdString(source)), 1);
  // A comment typed by the user must become the first line of the saved file, and the source copy
  // must stay untouched.
  w.View->mmoComments->setText(QStringLiteral("> my own comment"));
  const std::string target = w.Env.Box.Dir.str() + "copy";
  QString title;
  ASSERT_TRUE(sftest::WithModal([&] { QTest::mouseClick(w.View->btnSaveAs, Qt::LeftButton); },
                                [&](QWidget* m) {
                                  title = m->windowTitle();
                                  Choose(target)(m);
                                }));
  EXPECT_EQ(title, QStringLiteral("Save sample as..."));
  EXPECT_EQ(testsupport::ReadAll(source), testsupport::ReadAll(file));
  EXPECT_EQ(w.View->FileName(), target + ".FASTA");
  const std::string saved = testsupport::ReadAll(target + ".FASTA");
  EXPECT_EQ(saved.rfind("> my own comment", 0), 0u) << saved.substr(0, 80);

  // What was saved reads back as the same sequence.
  TUniversalImporter a, b;
  a.BuildBriks = b.BuildBriks = btNone;
  ASSERT_EQ(a.ImportSamples(file, false), 1);
  ASSERT_EQ(b.ImportSamples(target + ".FASTA", false), 1);
  EXPECT_EQ(a.GetRecord(0).Bases, b.GetRecord(0).Bases);
}

TEST(FrmSeqView, ANewSequenceSavedWithoutACommentOfItsOwn) {
  TViewerWindows w;
  // A new viewer shows the placeholder "Comments:", which must not be written to the file. The
  // header is instead built from the chosen name: "typed.txt" is saved as "typed.FASTA" with
  // header "> typed", and the ".txt" path itself is never created.
  EXPECT_EQ(w.View->mmoComments->text(), QStringLiteral("Comments:"));
  w.View->mmoSeq->setFocus();
  QTest::keyClicks(w.View->mmoSeq, QStringLiteral("acgt-n"));
  const std::string chosen = w.Env.Box.Dir.str() + "typed.txt";
  ASSERT_TRUE(sftest::WithModal([&] { QTest::mouseClick(w.View->btnSave, Qt::LeftButton); }, Choose(chosen)));
  const std::string saved = w.Env.Box.Dir.str() + "typed.FASTA";
  EXPECT_EQ(w.View->FileName(), saved);
  const std::string text = testsupport::ReadAll(saved);
  EXPECT_EQ(text.find("Comments:"), std::string::npos) << text;
  EXPECT_EQ(text.rfind("> typed", 0), 0u) << text;
  EXPECT_FALSE(fs::exists(chosen));
}

TEST(FrmSeqView, ClosingKeepsTheBoundsAndBringsTheTasksPanelBack) {
  TViewerWindows w;
  frmTasks = new TfrmTasks(FrmCorvo->MdiArea->viewport());
  frmTasks->chkAutoOpen->setChecked(true);
  QWidget* frame = w.View->parentWidget();
  // With no stored bounds, the viewer opens at this default rectangle. Closing it stores Left and
  // Height under "FrmSeqView", and a new viewer reopens at the stored rectangle. With auto-open
  // checked, closing also shows the tasks panel again.
  EXPECT_EQ(frame->geometry(), QRect(50, 100, 730, 280));
  frame->setGeometry(5, 6, 600, 300);
  frame->close();
  QApplication::processEvents();
  EXPECT_EQ(w.Viewers(), 0);
  EXPECT_TRUE(frmTasks->isVisible());
  TVantorIniFile ini = TVantorIniFile::CreateR("FrmSeqView");
  EXPECT_EQ(ini.ReadInteger("FrmSeqView", "Left", 0), 5);
  EXPECT_EQ(ini.ReadInteger("FrmSeqView", "Height", 0), 300);
  TFrmSeqView* again = seqforge::CreateSeqViewer();
  EXPECT_EQ(again->parentWidget()->geometry(), QRect(5, 6, 600, 300));
}

}  // namespace
