// Batch sequence cleaning and conversion on copies of real ABIF, SCF and FASTA files, driven
// through the Project Manager's options: what is written, what the log says, the files it
// refuses, aborting, and outputs that would replace an input.
#include <gtest/gtest.h>

#include <QLabel>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <fstream>
#include <iostream>
#include <sstream>

#include "BatchClean.h"
#include "ReadFastaM.h"
#include "ToolsEnv.h"
#include "VantorRichLog.h"

namespace {

using toolstest::FileNamesIn;
using toolstest::TToolsEnv;

// One written record: Comment is the whole '>' line as written, and Bases joins all of its base
// lines.
struct RFastaOut {
  std::string Comment, Bases;
};

// The records of a written multi-FASTA file (a record without comment line gets none).
std::vector<RFastaOut> ReadRecords(const std::string& File) {
  // A blank line closes the current record. A base line after a gap, or at the very start, opens a
  // record with no comment. For example, ">a\nAC\nGT\n\nTT" gives {">a", "ACGT"} and {"", "TT"}.
  std::vector<RFastaOut> out;
  std::istringstream in(testsupport::ReadAll(File));
  std::string line;
  bool open = false;
  while (std::getline(in, line)) {
    // Drops the carriage return so files with CRLF line ends parse like LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      open = false;
      continue;
    }
    if (line[0] == '>' || !open) out.push_back({});
    if (line[0] == '>') out.back().Comment = line;
    else out.back().Bases += line;
    open = true;
  }
  return out;
}

// The base calls the independent reader found in an ABIF file (REFERENCE.tsv).
std::string ReferenceBases(const std::string& Relative) {
  // Each line starts with the relative path and a tab, and its last tab-separated field holds the
  // bases. rfind(..., 0) == 0 is a prefix test. The function returns an empty string when no line
  // matches, and callers assert on that.
  std::ifstream tsv(testsupport::TestDataFile("abif/REFERENCE.tsv"));
  std::string line;
  while (std::getline(tsv, line))
    if (line.rfind(Relative + "\t", 0) == 0) return line.substr(line.find_last_of('\t') + 1);
  return {};
}

// Each test gets a fresh temporary folder: inputs go in In, and outputs land under Proj +
// "Output/".
struct TBatchFixture : ::testing::Test {
  TToolsEnv Env;
  testsupport::TempDir Tmp;
  std::string In, Proj;

  void SetUp() override {
    In = Tmp.str() + "in/";
    Proj = Tmp.str() + "proj/";
    std::filesystem::create_directories(In);
    FrmManager->SetCurrentFolder(QString::fromStdString(In));  // may put the project beside it
    // Set after SetCurrentFolder, so whatever that call put into the field is replaced by the
    // project folder.
    FrmManager->edtProjPath->setText(QString::fromStdString(Proj));
    FrmManager->Log->SetVerbosity(1);  // the verbose lines too
  }
  std::string LogText() const { return FrmManager->Log->toPlainText().toStdString(); }
  // The combined file that the default options write.
  std::string MultiOut() const { return Proj + "Output/Output (multiFASTA).FASTA"; }
};

// Six jobs go in: a trace, an SCF read, elderberry, a 7-record library above the limit of 3, a
// foreign .ab1 and a .doc. That leaves three records, in job order: trace, SCF read, elderberry.
TEST_F(TBatchFixture, ChromatogramsAreTrimmedSequencesKeptAndBadFilesRefused) {
  const std::vector<std::string> files = toolstest::CopyTestFiles(
      {"abif/contigs/Achl_ACHLO006-09_1_F.ab1", "scf/Achl_ACHLO006-09_2_R.scf", "fasta/elderberry.fasta",
       "fasta/nucleotide_lib.fa", "abif/instruments/fake.ab1"},
      In);
  // CopyTestFiles returns nothing when the shared test data is missing.
  if (files.empty()) GTEST_SKIP() << "shared test data absent";
  testsupport::WriteAll(In + "notes.doc", "minutes");
  std::vector<std::string> jobs = files;
  jobs.push_back(In + "notes.doc");
  TToolsEnv::SetJobList(jobs);
  FrmManager->chkRecallNs->setChecked(false);  // the base calls stay those of the file
  // nucleotide_lib.fa holds 7 records: above the import limit it is dropped.
  FrmSettings->spnDropLarge->setValue(3);
  FrmManager->chkAutoSaveLog->setChecked(true);
  FrmManager->edtPrjName->setText(QStringLiteral("Batch"));

  seqforge::RunBatchSeqProcessing();

  const std::vector<RFastaOut> out = ReadRecords(MultiOut());
  ASSERT_EQ(out.size(), 3u);
  const std::string calls = ReferenceBases("abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  ASSERT_FALSE(calls.empty());
  // Together these three checks show trimming only cut the ends. The result is shorter than the
  // file's calls, still over 400 bases, and appears inside the calls unchanged, with no recall
  // because chkRecallNs is off.
  EXPECT_LT(out[0].Bases.size(), calls.size()) << "low-quality ends trimmed";
  EXPECT_GT(out[0].Bases.size(), 400u);
  EXPECT_NE(calls.find(out[0].Bases), std::string::npos) << "the trimmed bases are the file's own calls";
  TMultiFasta elder;
  ASSERT_TRUE(elder.LoadFromFile(In + "elderberry.fasta", false));
  EXPECT_EQ(out[2].Bases, elder.getFasta(0)->Bases());
  EXPECT_EQ(out[2].Comment, elder.getFasta(0)->Comment());

  const std::string log = LogText();
  EXPECT_NE(log.find("BATCH SEQ PROCESSING STARTED"), std::string::npos);
  // In ends with '/', but the log prints the folder without it.
  EXPECT_NE(log.find("Input folder:  " + In.substr(0, In.size() - 1)), std::string::npos);
  EXPECT_NE(log.find("Output folder: " + Proj + "Output/"), std::string::npos);
  EXPECT_NE(log.find(" Sample 1: Achl_ACHLO006-09_1_F.ab1"), std::string::npos);
  EXPECT_NE(log.find("    Low quality regions trimmed."), std::string::npos);
  EXPECT_NE(log.find("    Bases left after cleaning: " + std::to_string(out[0].Bases.size())), std::string::npos);
  EXPECT_NE(log.find("    No vectors removed."), std::string::npos);
  EXPECT_NE(log.find("MultiFASTA files saved to disk."), std::string::npos);
  // The foreign file says why it was not read; the dropped one says nothing of its own.
  const size_t fake = log.find(" Sample 5: fake.ab1");
  ASSERT_NE(fake, std::string::npos);
  // At most one line, the reason, lies between the fake.ab1 sample line and the next sample.
  EXPECT_LT(log.find('\n', log.find('\n', fake) + 1), log.find(" Sample 6: notes.doc"));
  const size_t lib = log.find(" Sample 4: nucleotide_lib.fa\n");
  ASSERT_NE(lib, std::string::npos);
  // Only spaces and newlines follow the nucleotide_lib.fa line up to the next " Sample 5:" entry;
  // the +1 skips that entry's leading space.
  EXPECT_EQ(log.find_first_not_of(" \n", log.find('\n', lib)), log.find(" Sample 5:") + 1);
  const size_t invalid = log.find("Invalid files:");
  EXPECT_LT(invalid, log.find(In + "notes.doc   - NOT PROCESSED. File format not supported."));
  EXPECT_NE(log.find("Total input files: 6"), std::string::npos);
  EXPECT_NE(log.find("Total converted files: 3"), std::string::npos);
  EXPECT_NE(log.find("========== BATCH COVERSION DONE =========="), std::string::npos);
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), QStringLiteral("BATCH COVERSION DONE."));
  EXPECT_TRUE(Env.Played("Done.wav"));
  // The Project Manager keeps its log beside the project.
  EXPECT_NE(testsupport::ReadAll(Proj + "Log - Batch.RTF").find("BATCH COVERSION DONE"), std::string::npos);
  // The input file is left byte-for-byte as copied.
  EXPECT_EQ(testsupport::ReadAll(In + "elderberry.fasta"),
            testsupport::ReadAll(testsupport::TestDataFile("fasta/elderberry.fasta")));
}

// Four records come out in order: the three from f002, then bare.fasta, whose comment line is a
// lone '>'.
TEST_F(TBatchFixture, CommentsFollowTheCommentOptions) {
  const std::vector<std::string> files = toolstest::CopyTestFiles({"fasta/f002.fasta"}, In);
  if (files.empty()) GTEST_SKIP() << "shared test data absent";
  testsupport::WriteAll(In + "bare.fasta", ">\nACGTACGTACGTAAAC\n");
  TToolsEnv::SetJobList({In + "f002.fasta", In + "bare.fasta"});
  // Trimming is off so output bases can be compared exactly with the inputs.
  FrmManager->chkTrimEnds->setChecked(false);
  TMultiFasta f002;
  ASSERT_TRUE(f002.LoadFromFile(In + "f002.fasta", false));
  ASSERT_EQ(f002.Count(), 3);

  struct RCase {
    const char* Source;  // radio button of the comment source
    bool UseFileName;
    std::vector<std::string> Comments;  // of the four records; "" when none is written
  };
  const std::string c0 = f002.getFasta(0)->Comment(), c1 = f002.getFasta(1)->Comment(),
                    c2 = f002.getFasta(2)->Comment();
  const RCase cases[] = {
      {"radNoComments", true, {"", "", "", ""}},
      {"radFNameComment", true, {"> f002", "> f002", "> f002", "> bare"}},
      {"radOrigComment", true, {c0, c1, c2, "> bare"}},
      {"radOrigComment", false, {c0, c1, c2, "> "}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(std::string(c.Source) + (c.UseFileName ? " +name" : ""));
    FrmManager->findChild<QRadioButton*>(QString::fromLatin1(c.Source))->setChecked(true);
    FrmManager->chkUseFileName->setChecked(c.UseFileName);
    seqforge::RunBatchSeqProcessing();
    const std::vector<RFastaOut> out = ReadRecords(MultiOut());
    ASSERT_EQ(out.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(out[i].Comment, c.Comments[i]) << i;
    // The comment options never change the bases.
    EXPECT_EQ(out[3].Bases, "ACGTACGTACGTAAAC");
    EXPECT_EQ(out[1].Bases, f002.getFasta(1)->Bases());
  }
}

// The cases show the rules in order. NoComments wins over everything. Without KeepOrigComments the
// file name is used. A kept comment that is blank after '>' falls back to the file name only with
// UseFileName. A lone '>' without it gives "". Otherwise the original comment stays.
TEST(BatchComment, RulesInOrder) {
  seqforge::RBatchSeqOptions o;
  // The expected "> sample 7" shows the folder and ".ab1" are dropped, while the space is kept.
  const std::string file = "/data/run/sample 7.ab1";
  struct RCase {
    bool NoComments, Keep, UseFileName;
    std::string Comment, Expected;
  };
  const RCase cases[] = {
      {true, true, true, ">x", ""},
      {false, false, false, ">x", "> sample 7"},
      {false, true, true, "  > ", "> sample 7"},
      {false, true, false, ">", ""},
      {false, true, false, ">x y", ">x y"},
  };
  for (const RCase& c : cases) {
    o.NoComments = c.NoComments;
    o.KeepOrigComments = c.Keep;
    o.UseFileName = c.UseFileName;
    EXPECT_EQ(seqforge::BuildFastaComment(o, c.Comment, file), c.Expected) << c.Comment;
  }
}

// Five one-record files are built from the library's first five records, so each output record can
// be matched to its source.
TEST_F(TBatchFixture, AbortAfterTheSecondFileWritesWhatWasCollected) {
  TMultiFasta lib;
  if (!lib.LoadFromFile(testsupport::TestDataFile("fasta/nucleotide_lib.fa"), false)) GTEST_SKIP() << "test data";
  std::vector<std::string> jobs;
  for (int i = 0; i < 5; ++i) {
    jobs.push_back(In + "s" + std::to_string(i) + ".fasta");
    testsupport::WriteAll(jobs.back(), lib.getFasta(i)->Comment() + "\n" + lib.getFasta(i)->Bases() + "\n");
  }
  TToolsEnv::SetJobList(jobs);
  FrmManager->chkTrimEnds->setChecked(false);
  // The user raises the abort flag (Escape, closing the main window) once the log shows the
  // second file, while the loop lets events through; it stops before the third.
  bool asked = false;
  // Runs on every log change. The first time " Sample 2: " appears it raises Aborted, and asked
  // keeps it from firing twice.
  const auto watch = QObject::connect(FrmManager->Log, &QTextEdit::textChanged, FrmManager, [&] {
    if (!asked && LogText().find(" Sample 2: ") != std::string::npos) {
      asked = true;
      seqforge::Aborted = true;
    }
  });
  seqforge::RunBatchSeqProcessing();
  // Disconnected so the lambda, which captures locals of this test, cannot run after the test has
  // ended.
  QObject::disconnect(watch);

  // Files processed before the abort are still written out.
  const std::vector<RFastaOut> out = ReadRecords(MultiOut());
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].Bases, lib.getFasta(0)->Bases());
  EXPECT_EQ(out[1].Bases, lib.getFasta(1)->Bases());
  const std::string log = LogText();
  EXPECT_NE(log.find("Job aborted by user."), std::string::npos);
  EXPECT_EQ(log.find(" Sample 3: "), std::string::npos);
  EXPECT_NE(log.find("Total converted files: 2"), std::string::npos);
  // The input total counts the whole job list, not just the files reached before the abort.
  EXPECT_NE(log.find("Total input files: 5"), std::string::npos);
}

TEST_F(TBatchFixture, OneFileEachNeverReplacesAnInput) {
  // The project folder is the input folder and the files are named after their sources, so
  // "x.Fasta" would be written over the input of that name.
  FrmManager->edtProjPath->setText(QString::fromStdString(In));
  FrmManager->chkSubFolder->setChecked(false);
  FrmManager->radSnglFasta->setChecked(true);
  FrmManager->radNothing2->setChecked(true);
  FrmManager->chkTrimEnds->setChecked(false);
  // Bases are wrapped at 10 per line, so z's 22 bases are written as 10, 10 and 2.
  FrmManager->spnSplit->setValue(10);
  const std::string x = ">x\nACGTACGTACGTACGTACGTACGT\n";
  testsupport::WriteAll(In + "x.Fasta", x);
  testsupport::WriteAll(In + "z.fasta", ">z\nTTTTGGGGCCCCAAAATTTTGG\n");
  TToolsEnv::SetJobList({In + "x.Fasta", In + "z.fasta"});

  seqforge::RunBatchSeqProcessing();
  EXPECT_EQ(testsupport::ReadAll(In + "x.Fasta"), x);
  // z.Fasta is written beside z.fasta because the two names differ in case. x.Fasta would match
  // its input name exactly and is skipped.
  EXPECT_EQ(FileNamesIn(In), (std::vector<std::string>{"x.Fasta", "z.Fasta", "z.fasta"}));
  EXPECT_EQ(testsupport::ReadAll(In + "z.Fasta"), ">z \r\nTTTTGGGGCC\r\nCCAAAATTTT\r\nGG");
  const std::string log = LogText();
  EXPECT_NE(log.find("Not saved, it would replace an input file: " + In + "x.Fasta"), std::string::npos);
  EXPECT_NE(log.find("1 files saved to disk."), std::string::npos);
  // Both files count as converted even though only one was saved.
  EXPECT_NE(log.find("Total converted files: 2"), std::string::npos);
  // With chkSubFolder off, no folder is created in the input folder.
  for (const auto& e : std::filesystem::directory_iterator(In)) EXPECT_FALSE(e.is_directory()) << e.path();
}

// An empty job list stops both starts before any log header is written. The action reports through
// a titled message, recorded in Env.Titled; the direct call reports through Env.Said.
TEST_F(TBatchFixture, NothingToDoOrNowhereToWrite) {
  FrmManager->Log->AddMsg("earlier work");
  // Started as the user starts it, from the Project Manager's task; the title names the cause.
  FrmManager->actBatchClean->trigger();
  ASSERT_EQ(Env.Titled.size(), 1u);
  EXPECT_EQ(Env.Titled[0].first, "Job List is empty");
  EXPECT_EQ(Env.Titled[0].second, "No samples to process. Please add your samples in Job List.");
  seqforge::RunBatchSeqProcessing();
  EXPECT_TRUE(Env.Said("No samples to process. Please add your samples in Job List."));
  EXPECT_EQ(LogText(), "earlier work");

  testsupport::WriteAll(In + "a.fasta", ">a\nACGTACGT\n");
  // "plain" is a file, so the output folder "plain/proj/Output/" cannot be created and processing
  // never begins.
  testsupport::WriteAll(Tmp.str() + "plain", "a file, not a folder");
  TToolsEnv::SetJobList({In + "a.fasta"});
  FrmManager->edtProjPath->setText(QString::fromStdString(Tmp.str() + "plain/proj"));
  seqforge::RunBatchSeqProcessing();
  EXPECT_NE(LogText().find("Cannot create output folder: " + Tmp.str() + "plain/proj/Output/"), std::string::npos);
  EXPECT_EQ(LogText().find("PROCESSING..."), std::string::npos);
}

}  // namespace
