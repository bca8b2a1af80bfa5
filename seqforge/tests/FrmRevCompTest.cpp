// The reverse-complement tool and the IUPAC window, driven as a user would.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "FrmCorvo.h"
#include "FrmIUPAC.h"
#include "FrmRevComp.h"
#include "FrmSettings.h"
#include "ReadFasta.h"
#include "SfWindowEnv.h"
#include "VantorDNA.h"
#include "cINIFile.h"

namespace {

using sftest::TWindowEnv;

// Fixture that opens the main MDI window and the settings form, then the reverse-complement tool
// inside it. Env is declared first, so it is built before the windows and destroyed only after the
// destructor body has deleted them.
struct TRcWindows {
  TWindowEnv Env;
  TFrmRC* Tool = nullptr;
  TRcWindows() {
    // FrmCorvo and FrmSettings are globals that the tool and the tests reach directly. They must
    // exist before ShowRCTool is called.
    FrmCorvo = new TFrmCorvo;
    FrmCorvo->resize(900, 700);
    FrmCorvo->show();
    FrmSettings = new TFrmSettings;  // sounds on
    Tool = seqforge::ShowRCTool();
  }
  ~TRcWindows() {
    delete FrmCorvo;
    delete FrmSettings;
  }
  // Counts MDI sub-windows whose widget inherits ClassName, using QObject::inherits. Each match
  // adds its bool as 0 or 1, so a test can check that a window opened once or closed.
  int Count(const char* ClassName) const {
    int n = 0;
    for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList()) n += s->widget()->inherits(ClassName);
    return n;
  }
};

// Sets the input memo, presses the reverse-complement button as a user would, and returns whatever
// the output memo then holds.
QString Convert(TFrmRC* Tool, const QString& Input) {
  Tool->mmoInput->setPlainText(Input);
  QTest::mouseClick(Tool->btnRC, Qt::LeftButton);
  return Tool->mmoOutput->toPlainText();
}

TEST(FrmRC, ReverseComplementKeepsCaseAndIupacLetters) {
  TRcWindows w;
  // Each output is the input reversed, then complemented letter by letter, with case kept. For
  // example, "aRy" reversed is "yRa", and complementing y→r, R→Y, a→t gives "rYt". "AC-GT"
  // reversed and complemented comes back unchanged, with the dash kept in place.
  const std::pair<const char*, const char*> cases[] = {
      {"ACGTN", "NACGT"},
      {"aRy", "rYt"},
      {"ACGTUBVDHKMRYSWN", "NWSRYKMDHBVAACGT"},
      {"acgtubvdhkmryswn", "nwsrykmdhbvaacgt"},
      {"AC-GT", "AC-GT"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Convert(w.Tool, QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
  EXPECT_FALSE(w.Tool->lblAmbiguity->isVisible());

  // Lines typed or pasted are joined first, in the input too.
  EXPECT_EQ(Convert(w.Tool, QStringLiteral("AAC\r\nGGT\nT")), QStringLiteral("AACCGTT"));
  // Line breaks are stripped before converting: "AACGGTT" reversed is "TTGGCAA", complemented
  // "AACCGTT".
  EXPECT_EQ(w.Tool->mmoInput->toPlainText(), QStringLiteral("AACGGTT"));
}

TEST(FrmRC, ClipboardPasteOverAndCopy) {
  TRcWindows w;
  // Paste must replace the existing "old text", not insert into it. Copy then puts the result on
  // the clipboard: GATTACA reversed is ACATTAG, complemented TGTAATC.
  QGuiApplication::clipboard()->setText(QStringLiteral("GATTACA"));
  w.Tool->mmoInput->setPlainText(QStringLiteral("old text"));
  QTest::mouseClick(w.Tool->btnPaste, Qt::LeftButton);
  EXPECT_EQ(w.Tool->mmoInput->toPlainText(), QStringLiteral("GATTACA"));
  QTest::mouseClick(w.Tool->btnRC, Qt::LeftButton);
  QTest::mouseClick(w.Tool->btnCopy, Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("TGTAATC"));
}

// Answers the main window's open or save dialog with File.
std::function<void(QWidget*)> Choose(const QString& File) {
  // Fails the test through ASSERT if the modal is not a QFileDialog, or if it has no child line
  // edit with that object name.
  return [File](QWidget* m) {
    auto* d = qobject_cast<QFileDialog*>(m);
    ASSERT_NE(d, nullptr);
    // As the user does: the name typed into the dialog's name box.
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(File);
    static_cast<QDialog*>(d)->accept();
  };
}

TEST(FrmRC, LoadFromARealFastaFile) {
  REQUIRE_TESTDATA(file, "fasta/elderberry.fasta");
  TRcWindows w;
  QString title;
  // The handler records the dialog's title before answering it, so the title can be checked once
  // the modal is gone.
  ASSERT_TRUE(sftest::WithModal([&] { QTest::mouseClick(w.Tool->btnLoad, Qt::LeftButton); },
                                [&](QWidget* m) {
                                  title = m->windowTitle();
                                  Choose(QString::fromStdString(file))(m);
                                }));
  EXPECT_EQ(title, QStringLiteral("Open sequence for reverse complement..."));
  TFastaObj expected;
  ASSERT_TRUE(expected.LoadFromFile(file));
  EXPECT_EQ(w.Tool->mmoInput->toPlainText().toStdString(), expected.Bases());
  ASSERT_FALSE(sftest::PlayedSounds().empty());
  EXPECT_TRUE(sftest::PlayedSounds().back().ends_with("Done.wav"));

  QTest::mouseClick(w.Tool->btnRC, Qt::LeftButton);
  const std::string rc = w.Tool->mmoOutput->toPlainText().toStdString();
  // Applying the library's ReverseComplement to the tool's output must give back the loaded bases.
  // Together with the equal lengths, this checks the tool against the library without relying on a
  // fixed expected string.
  EXPECT_EQ(rc.size(), expected.Bases().size());
  EXPECT_EQ(ReverseComplement(rc), expected.Bases());

  // Biopython's reverse complement of the same record, when it is installed.
  std::string why;
  // The script exits with code 3 when Biopython cannot be imported. Otherwise it writes the
  // reverse complement of the file's first record to the second argument.
  const std::string script = "import sys\ntry:\n from Bio import SeqIO\nexcept ImportError:\n sys.exit(3)\n"
                             "r = next(SeqIO.parse(sys.argv[1], 'fasta'))\n"
                             "open(sys.argv[2], 'w').write(str(r.seq.reverse_complement()))\n";
  const std::string out = w.Env.Box.Dir.str() + "peer.txt";
  const testsupport::TPeerRun run = testsupport::RunPythonPeer(script, {file, out}, why);
  // The skip comes after the earlier checks have already run, so their failures still count.
  if (run == testsupport::TPeerRun::rpMissing) GTEST_SKIP() << why;
  ASSERT_EQ(run, testsupport::TPeerRun::rpOk) << why;
  EXPECT_EQ(rc, testsupport::ReadAll(out));
}

TEST(FrmRC, AFileThatCannotBeReadIsReported) {
  TRcWindows w;
  // An empty file stands in for one that cannot be read. The earlier input "KEEP" must survive the
  // failed load, and exactly one message must be shown.
  const std::string bad = w.Env.Box.Dir.str() + "empty.fasta";
  testsupport::WriteAll(bad, "");
  w.Tool->mmoInput->setPlainText(QStringLiteral("KEEP"));
  sftest::WithModal([&] { QTest::mouseClick(w.Tool->btnLoad, Qt::LeftButton); }, Choose(QString::fromStdString(bad)));
  EXPECT_EQ(w.Tool->mmoInput->toPlainText(), QStringLiteral("KEEP"));
  EXPECT_EQ(w.Env.Messages.size(), 1u);
  ASSERT_FALSE(sftest::PlayedSounds().empty());

  // Cancelled: nothing changes, the sound still plays.
  sftest::PlayedSounds().clear();
  sftest::WithModal([&] { QTest::mouseClick(w.Tool->btnLoad, Qt::LeftButton); },
                    [](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
  EXPECT_EQ(sftest::PlayedSounds().size(), 1u);
}

TEST(FrmRC, SaveWritesTheBareReverseComplement) {
  TRcWindows w;
  // With nothing converted yet, Save reports an empty output instead of opening a dialog.
  QTest::mouseClick(w.Tool->btnSave, Qt::LeftButton);
  EXPECT_TRUE(w.Env.Said("Output is empty"));

  // AACCGGTTAA reversed is AATTGGCCAA, complemented TTAACCGGTT.
  Convert(w.Tool, QStringLiteral("AACCGGTTAA"));
  const std::string target = w.Env.Box.Dir.str() + "new folder/RC out";
  QString title;
  ASSERT_TRUE(sftest::WithModal([&] { QTest::mouseClick(w.Tool->btnSave, Qt::LeftButton); },
                                [&](QWidget* m) {
                                  title = m->windowTitle();
                                  // The folder is created while the dialog is already open, so the
                                  // save has to land in a directory that did not exist when Save
                                  // was pressed.
                                  std::filesystem::create_directories(w.Env.Box.Dir.path() / "new folder");
                                  Choose(QString::fromStdString(target))(m);
                                }));
  EXPECT_EQ(title, QStringLiteral("Save sample as..."));
  // The chosen name has no extension, so ".SEQ" is appended. The path also contains spaces.
  EXPECT_EQ(testsupport::ReadAll(target + ".SEQ"), "TTAACCGGTT");  // no ">" line, no line break
}

TEST(FrmRC, WrapAppliesToBothMemos) {
  TRcWindows w;
  // Wrapping starts on. Toggling it switches both memos together between width wrapping without a
  // horizontal bar and no wrapping with an always-on bar.
  EXPECT_TRUE(w.Tool->btnWrap->isChecked());
  for (QPlainTextEdit* m : {w.Tool->mmoInput, w.Tool->mmoOutput}) {
    EXPECT_EQ(m->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }
  QTest::mouseClick(w.Tool->btnWrap, Qt::LeftButton);
  for (QPlainTextEdit* m : {w.Tool->mmoInput, w.Tool->mmoOutput}) {
    EXPECT_EQ(m->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  }
}

TEST(FrmRC, BoundsAreKeptBetweenRuns) {
  TRcWindows w;
  QWidget* frame = w.Tool->parentWidget();
  const QSize own = frame->size();
  // The tool's first frame must fit inside the MDI area's width and not start left of it.
  EXPECT_LE(frame->width(), FrmCorvo->MdiArea->width());
  EXPECT_GE(frame->x(), 0);
  // After closing, the frame's position and size must be found under the "RCWindow" section, and a
  // new tool must reopen at exactly that rectangle.
  frame->setGeometry(20, 30, 500, 400);
  frame->close();
  QApplication::processEvents();
  EXPECT_EQ(w.Count("TFrmRC"), 0);
  TVantorIniFile ini = TVantorIniFile::CreateR("RCWindow");
  EXPECT_EQ(ini.ReadInteger("RCWindow", "Top", 0), 30);
  EXPECT_EQ(ini.ReadInteger("RCWindow", "Width", 0), 500);

  TFrmRC* again = seqforge::ShowRCTool();
  EXPECT_EQ(again->parentWidget()->geometry(), QRect(20, 30, 500, 400));
  EXPECT_NE(own, QSize(1023, 758));
}

TEST(FrmIUPAC, TheNoteOpensOneTableWhoseComplementsMatchTheHelpers) {
  TRcWindows w;
  w.Tool->show();
  // Clicking the ambiguity note opens the IUPAC table. Opening it again, here through
  // ShowIUPACWindow, must bring back the same window instead of adding a second one.
  QTest::mouseClick(w.Tool->lblAmbiguity, Qt::LeftButton);
  ASSERT_EQ(w.Count("TFrmIUPAC"), 1);
  seqforge::ShowIUPACWindow();
  EXPECT_EQ(w.Count("TFrmIUPAC"), 1);  // brought back, not a second one

  TFrmIUPAC* table = nullptr;
  for (QMdiSubWindow* s : FrmCorvo->MdiArea->subWindowList())
    if (auto* t = qobject_cast<TFrmIUPAC*>(s->widget())) table = t;
  ASSERT_NE(table, nullptr);
  QString codes;
  // Column 3 must equal ComplementBase of the code in column 0. For rows whose column 1 holds a
  // single base other than U, complementing that base must give the same letter.
  for (int r = 0; r < table->imgIUPAC->rowCount(); ++r) {
    const QString code = table->imgIUPAC->item(r, 0)->text();
    codes += code;
    const QString comp = table->imgIUPAC->item(r, 3)->text();
    EXPECT_EQ(comp.toLatin1().at(0), ComplementBase(code.toLatin1().at(0))) << code.toStdString();
    // Complementing the letters a code stands for gives the letters its complement stands for.
    QString bases = table->imgIUPAC->item(r, 1)->text();
    if (bases.size() > 1 || bases == QStringLiteral("U")) continue;
    EXPECT_EQ(QString(QLatin1Char(ComplementBase(bases.toLatin1().at(0)))), comp);
  }
  EXPECT_EQ(codes, QStringLiteral("ACGTURYSWKMBDHVN-"));
  // Row 5 in the order checked above is R, whose complement is Y.
  EXPECT_EQ(table->imgIUPAC->item(5, 3)->text(), QStringLiteral("Y"));

  table->parentWidget()->show();
  // Escape closes the table. processEvents lets the close be handled before the sub-windows are
  // counted.
  QTest::keyClick(table, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(w.Count("TFrmIUPAC"), 0);
}

}  // namespace
