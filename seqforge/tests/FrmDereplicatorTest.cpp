// The dereplicator driven as a user: a folder of real sequences holding duplicates sorted by
// copy and by move, the output-folder question, refusals, cancelling, and its settings.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include "FrmDereplicator.h"
#include "FrmTasks.h"
#include "ReadFasta.h"
#include "ReadFastaM.h"
#include "ToolsEnv.h"
#include "VantorRichLog.h"
#include "cINIFile.h"

namespace {

using toolstest::FileNamesIn;
using toolstest::TToolsEnv;

// The records of the real dups.fasta (alpha, beta, gamma, alpha again, delta) one file each,
// plus alpha in lower case and two files without any bases.
struct TInputFolder {
  // Input folder, Root plus "in/", so it ends with '/' and file names can be appended to it
  // directly.
  std::string Folder;
  // Every file name given to Add, in the order it was added; the first test expects nine: the five
  // records of dups.fasta plus the four files added after them.
  std::vector<std::string> Names;

  // When dups.fasta cannot be loaded this returns with the folder made and Names empty, and the
  // first test's size check then fails.
  explicit TInputFolder(const std::string& Root) : Folder(Root + "in/") {
    std::filesystem::create_directories(Folder);
    TMultiFasta multi;
    if (!multi.LoadFromFile(testsupport::TestDataFile("fasta/dups.fasta"), false)) return;
    for (int i = 0; i < multi.Count(); ++i) {
      // substr(1) drops the leading '>'; the label is the text before the first space, so the
      // record commented as alpha again becomes "alpha".
      const std::string comment = multi.getFasta(i)->Comment().substr(1);  // ">alpha (again ...)"
      const std::string label = comment.substr(0, comment.find(' '));
      // The name joins index, label and ".fasta", so record 3 gives "3alpha.fasta"; the body is
      // the comment line, then the bases, each ended by '\n'.
      Add(std::to_string(i) + label + ".fasta", multi.getFasta(i)->Comment() + "\n" + multi.getFasta(i)->Bases() + "\n");
    }
    // Same letters as alpha but in lower case, which the first test counts as unique.
    Add("5 alpha lower.fasta", ">alpha lower\nacgta\n");
    // Two files without bases; the run reports them as unreadable, yet both end up among the
    // unique files.
    Add("6 blank.fasta", "");
    Add("7 blank.fasta", "");
    // No FASTA extension, so the default filter does not list it.
    Add("notes.rtf", "not a sequence");
  }
  void Add(const std::string& Name, const std::string& Text) {
    toolstest::Put(Folder + Name, Text);
    Names.push_back(Name);
  }
};

struct TDerepFixture : ::testing::Test {
  // Environment of the tools under test; its recorded messages and sounds are read by Said and
  // Played.
  TToolsEnv Env;
  // Every question the window put through the output asker, in order.
  std::vector<std::string> Questions;
  // Answer returned to every question; a test changes it before Run.
  TFrmDereplic::TOutputAnswer Answer = TFrmDereplic::oaYes;
  TFrmDereplic* W = nullptr;

  void SetUp() override {
    // The asker is static, so it is set before the window exists and cleared only after the window
    // is deleted in TearDown.
    TFrmDereplic::SetOutputAsker([this](const std::string& q) {
      Questions.push_back(q);
      return Answer;
    });
    W = new TFrmDereplic;
    W->show();
  }
  void TearDown() override {
    delete W;
    TFrmDereplic::SetOutputAsker(nullptr);
  }
  void Run(const std::string& In, const std::string& Out) {
    W->edtPathIpn->setText(QString::fromStdString(In));
    // An empty Out leaves the window's own output path in place.
    if (!Out.empty()) W->edtPathOut->setText(QString::fromStdString(Out));
    QTest::mouseClick(W->btnDereplicate, Qt::LeftButton);
  }
  std::string ReportText() const { return W->Report->toPlainText().toStdString(); }
};

TEST_F(TDerepFixture, UniqueFilesReachTheOutputAndDuplicatesStayListedUnderTheirFirst) {
  if (testsupport::TestDataFile("fasta/dups.fasta").empty()) GTEST_SKIP() << "shared test data absent";
  // Each mode gets its own temporary folder, so the second pass starts from fresh inputs.
  for (const bool copy : {true, false}) {
    SCOPED_TRACE(copy ? "copy" : "move");
    testsupport::TempDir tmp;
    const TInputFolder in(tmp.str());
    ASSERT_EQ(in.Names.size(), 9u);
    (copy ? W->radCopy : W->radMove)->setChecked(true);
    const std::string out = tmp.str() + "unique/";
    Run(in.Folder, out);

    // alpha (0) and "alpha again" (3) hold the same bases; the lower-case alpha does not; the
    // two files without bases are not duplicates of each other.
    const std::vector<std::string> unique = {"0alpha.fasta", "1beta.fasta", "2gamma.fasta", "4delta.fasta",
                                             "5 alpha lower.fasta", "6 blank.fasta", "7 blank.fasta"};
    // Only the second plain alpha is held back; the lower-case copy and the two empty files stay
    // distinct.
    EXPECT_EQ(FileNamesIn(out), unique);
    const std::vector<std::string> left = FileNamesIn(in.Folder);
    EXPECT_NE(std::find(left.begin(), left.end(), "3alpha.fasta"), left.end()) << "the duplicate stays";
    // In copy mode every unique file is still in the input folder; in move mode none is.
    for (const std::string& u : unique)
      EXPECT_EQ(std::find(left.begin(), left.end(), u) != left.end(), copy) << u;

    const std::string report = ReportText();
    const size_t first = report.find(in.Folder + "0alpha.fasta");
    // A duplicate is listed indented with "  -> " and a tab-separated marker right after the first
    // file with its bases, before the next unique file.
    const size_t dup = report.find("  -> " + in.Folder + "3alpha.fasta\t\t <DUPLICATE>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(dup, std::string::npos);
    EXPECT_LT(first, dup);
    EXPECT_LT(dup, report.find(in.Folder + "1beta.fasta"));
    // The search for a second marker starts one character past the first, so npos means the report
    // holds exactly one.
    EXPECT_EQ(report.find("<DUPLICATE>", report.find("<DUPLICATE>") + 1), std::string::npos) << "one duplicate only";
    EXPECT_NE(report.find("DEREPLICATION STARTED:"), std::string::npos);
    EXPECT_NE(report.find("Cannot read " + in.Folder + "6 blank.fasta"), std::string::npos);
    EXPECT_TRUE(W->lblInfo->text().startsWith(QStringLiteral("Done in ")));
    EXPECT_NE(report.find(W->lblInfo->text().toStdString()), std::string::npos);
    // The report goes to the input folder as "Sequence grouping.rtf", never to the output folder.
    EXPECT_NE(report.find("Report saved as: " + in.Folder + "Sequence grouping.rtf"), std::string::npos);
    const std::string rtf = testsupport::ReadAll(in.Folder + "Sequence grouping.rtf");
    EXPECT_TRUE(rtf.starts_with("{\\rtf"));
    EXPECT_NE(rtf.find("DUPLICATE"), std::string::npos);
    EXPECT_FALSE(FileExists(out + "Sequence grouping.rtf"));
    EXPECT_TRUE(Env.Played("Done.wav"));
    EXPECT_FALSE(W->Running());
    EXPECT_TRUE(W->btnDereplicate->isEnabled());
    // The output folder did not exist before the run, so nothing was asked.
    EXPECT_TRUE(Questions.empty());
  }
}

TEST_F(TDerepFixture, OutputFolderWithFilesIsEmptiedKeptOrLeftAsTheUserAnswers) {
  struct RCase {
    TFrmDereplic::TOutputAnswer Answer;
    bool OldKept, Ran;
  };
  // oaYes empties the folder and runs, oaNo keeps its files and runs, oaAbort keeps them and does
  // not run.
  for (const RCase c : {RCase{TFrmDereplic::oaYes, false, true}, RCase{TFrmDereplic::oaNo, true, true},
                        RCase{TFrmDereplic::oaAbort, true, false}}) {
    SCOPED_TRACE(static_cast<int>(c.Answer));
    testsupport::TempDir tmp;
    const std::string in = tmp.str() + "in/", out = tmp.str() + "out/";
    toolstest::Put(in + "a.fasta", ">a\nACGTACGT\n");
    toolstest::Put(in + "b.fasta", ">b\nTTTTGGGG\n");
    toolstest::Put(out + "old.fasta", ">old\nAAAA\n");
    // A stale file with the same name as an input, so the output folder is not empty and a run
    // must replace it.
    toolstest::Put(out + "a.fasta", ">stale\nCCCC\n");
    Questions.clear();
    Answer = c.Answer;
    Run(in, out);
    // Each run asks exactly once, whatever the answer.
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0], "Output folder is not empty!\r\nDelete all existing files in this folder?");
    EXPECT_EQ(FileExists(out + "old.fasta"), c.OldKept);
    // b.fasta exists only in the output of a run that happened.
    EXPECT_EQ(FileExists(out + "b.fasta"), c.Ran);
    // A unique file of the same name replaces the old one.
    EXPECT_EQ(testsupport::ReadAll(out + "a.fasta"), c.Ran ? ">a\nACGTACGT\n" : ">stale\nCCCC\n");
    EXPECT_EQ(FileExists(in + "Sequence grouping.rtf"), c.Ran);
  }
}

TEST_F(TDerepFixture, RefusesTooFewFilesAndAnOutputFolderThatHoldsTheInput) {
  testsupport::TempDir tmp;
  const std::string in = tmp.str() + "in/";
  // Only a.fasta matches the default FASTA filter, so the first run is refused for having fewer
  // than two files.
  toolstest::Put(in + "a.fasta", ">a\nACGTACGT\n");
  toolstest::Put(in + "b.seq", "ACGTACGT\n");
  toolstest::Put(in + "c.seq", "ACGTACGT\n");

  Run(in, tmp.str() + "out/");
  EXPECT_TRUE(Env.Said("The input folder contains less than two FASTA files!"));
  EXPECT_FALSE(FileExists(in + "Sequence grouping.rtf"));

  // The SEQ entry finds two files, which hold the same bases.
  W->fltExtensions->setCurrentIndex(1);
  // Filter index 1 lists the two .seq files; they hold the same bases, so only b.seq reaches the
  // output.
  Run(in, tmp.str() + "out/");
  EXPECT_EQ(FileNamesIn(tmp.str() + "out/"), std::vector<std::string>{"b.seq"});

  // Emptying the input folder (or a folder above it) would destroy the inputs.
  Env.Messages.clear();
  // The input folder itself, then the folder above it; the answer would allow emptying, so only
  // the refusal keeps the inputs.
  for (const std::string& out : {in, tmp.str()}) {
    Answer = TFrmDereplic::oaYes;
    Run(in, out);
    EXPECT_TRUE(Env.Said("The output folder cannot be the input folder")) << out;
    EXPECT_TRUE(FileExists(in + "a.fasta") && FileExists(in + "b.seq") && FileExists(in + "c.seq"));
  }

  // A missing input folder is reported by a message naming it.
  Run(tmp.str() + "missing/", tmp.str() + "out/");
  EXPECT_TRUE(Env.Said("missing"));
}

TEST_F(TDerepFixture, CancelStopsTheComparisonAndEveryFileNotComparedCountsAsUnique) {
  testsupport::TempDir tmp;
  const std::string in = tmp.str() + "in/", out = tmp.str() + "out/";
  // Three files with the same bases; a full run would keep only one.
  for (const char* name : {"a.fasta", "b.fasta", "c.fasta"}) toolstest::Put(in + name, ">x\nACGTACGTAA\n");
  // Starts true so the check below fails if the timer never fired.
  bool closed = true;
  // The user presses Cancel, then tries to close the window, while the first file is read.
  QTimer::singleShot(0, W, [this, &closed] {
    QTest::mouseClick(W->btnCancel, Qt::LeftButton);
    closed = W->close();
  });
  Run(in, out);
  EXPECT_FALSE(closed) << "the window stays while its run lasts";
  EXPECT_TRUE(W->isVisible());
  // The comparison stopped before any file was matched, so all three count as unique.
  EXPECT_EQ(FileNamesIn(out), (std::vector<std::string>{"a.fasta", "b.fasta", "c.fasta"}));
  EXPECT_EQ(ReportText().find("<DUPLICATE>"), std::string::npos);
  EXPECT_TRUE(FileExists(in + "Sequence grouping.rtf"));
  EXPECT_FALSE(W->btnCancel->isVisible());
}

TEST(Dereplicator, StartsAtTheProjectManagersFolderAndKeepsItsSettings) {
  TToolsEnv env;
  testsupport::TempDir tmp;
  // The Project Manager's folder is the starting input folder; the output folder defaults to its
  // "Unique files/" subfolder.
  FrmManager->SetCurrentFolder(QString::fromStdString(tmp.str()));
  auto* w = new TFrmDereplic;
  EXPECT_EQ(w->edtPathIpn->text().toStdString(), tmp.str());
  EXPECT_EQ(w->edtPathOut->text().toStdString(), tmp.str() + "Unique files/");
  EXPECT_TRUE(w->radCopy->isChecked());
  EXPECT_EQ(w->fltExtensions->currentText(), QStringLiteral("FASTA files"));
  EXPECT_EQ(w->FilterMask(), QStringLiteral("*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta"));
  // Typing another input folder moves the output folder along.
  w->edtPathIpn->clear();
  // Typing into the input box recomputes the output path from the new text.
  QTest::keyClicks(w->edtPathIpn, QStringLiteral("/data/run7"));
  EXPECT_EQ(w->edtPathOut->text(), QStringLiteral("/data/run7/Unique files/"));

  w->radMove->setChecked(true);
  w->fltExtensions->setCurrentIndex(2);
  w->show();
  // The tasks panel exists before Close, so closing the window can show it again.
  frmTasks = new TfrmTasks;
  QPointer<TFrmDereplic> alive(w);
  QTest::mouseClick(w->btnClose, Qt::LeftButton);  // closing frees the window
  QApplication::processEvents();
  // The guarded pointer is null, so closing deleted the window once events had been processed.
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(frmTasks->isVisible()) << "the tasks panel comes back";
  delete frmTasks;

  // The settings are read back from the "Dereplicator" section that closing wrote.
  TVantorIniFile ini = TVantorIniFile::CreateR("Dereplicator");
  EXPECT_FALSE(ini.ReadBool("radCopy", true));
  EXPECT_EQ(ini.ReadInteger("fltExtensions", 0), 2);
  EXPECT_EQ(ini.ReadString("edtPathOut", ""), "/data/run7/Unique files/");
  EXPECT_TRUE(ini.ValueExists("Width"));

  // The stored output folder gives way to the Project Manager's folder at the next start.
  auto* again = new TFrmDereplic;
  EXPECT_TRUE(again->radMove->isChecked());
  EXPECT_EQ(again->fltExtensions->currentIndex(), 2);
  EXPECT_EQ(again->edtPathOut->text().toStdString(), tmp.str() + "Unique files/");
  delete again;
}

}  // namespace
