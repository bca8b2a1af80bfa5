// The GenBank converter driven as a user on copies of the real GenBank files: every record of
// the selected files written as FASTA and checked against what the GenBank reader gives, the
// name-field boxes, files that are not GenBank, no selection, and the settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <set>

#include "ALProgressBar.h"
#include "FrmGbk2Fasta.h"
#include "ReadFasta.h"
#include "ReadGBK.h"
#include "ToolsEnv.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorRichLog.h"
#include "cINIFile.h"
#include "cPlatforms.h"

namespace {

using toolstest::FileNamesIn;
using toolstest::TToolsEnv;

// Eleven files; the status text "Total: 11 files" and the progress maximum of 11 rely on this
// count.
const std::vector<std::string> kGenBank = {
    "genbank/cor6_6.gb",     "genbank/NC_005816.gb",         "genbank/NP_416719.gbwithparts", "genbank/arab1.gb",
    "genbank/blank_seq.gb",  "genbank/no_origin_no_end.gb",  "genbank/origin_line.gb",        "genbank/noref.gb",
    "genbank/pri1.gb",       "genbank/extra_keywords.gb",    "genbank/DS830848.gb"};

struct TGbkFixture : ::testing::Test {
  TToolsEnv Env;
  testsupport::TempDir Tmp;
  std::string Folder;
  // Paths of the copies, empty when the shared test data is absent, in which case each fixture
  // test skips.
  std::vector<std::string> Files;
  TfrmGbkConv* W = nullptr;

  void SetUp() override {
    Folder = Tmp.str() + "gbk/";
    Files = toolstest::CopyTestFiles(kGenBank, Folder);
    W = new TfrmGbkConv;
    W->show();
    W->SetFolder(QString::fromStdString(Folder));
  }
  void TearDown() override { delete W; }

  void SelectAllAndConvert() {
    QTest::mouseClick(W->btnSelectAll, Qt::LeftButton);
    QTest::mouseClick(W->btnConvert, Qt::LeftButton);
  }
  std::string LogText() const { return W->LogFile->toPlainText().toStdString(); }
  // Converted files go to the "Converted GBK/" subfolder of the listed folder.
  std::string Out() const { return Folder + "Converted GBK/"; }
};

// The comment line and the bases (line breaks dropped) of a written FASTA file.
void ReadFastaFile(const std::string& File, std::string& Comment, std::string& Bases) {
  const std::string text = testsupport::ReadAll(File);
  // Without any line break, eol is npos: the whole text becomes the comment and the loop below
  // does not run.
  const size_t eol = text.find_first_of("\r\n");
  Comment = text.substr(0, eol);
  Bases.clear();
  // Every character after the first line that is not CR or LF is a base, so line wrapping does not
  // matter.
  for (size_t i = eol; i < text.size(); ++i)
    if (text[i] != '\r' && text[i] != '\n') Bases += text[i];
}

TEST_F(TGbkFixture, EveryRecordOfTheRealFilesBecomesAFastaFileNamedFromItsFields) {
  if (Files.empty()) GTEST_SKIP() << "shared test data absent";
  EXPECT_EQ(W->edtPath->text().toStdString(), Folder);
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), QStringLiteral("Total: 11 files"));
  SelectAllAndConvert();

  // What the GenBank reader makes of the same files, with every name field ticked.
  std::map<std::string, std::string> expected;  // file name -> bases
  // overwritten counts record names already produced by an earlier record; each later record
  // replaces the earlier entry, as it replaces the file.
  int records = 0, overwritten = 0, unreadable = 0;
  for (const std::string& f : Files) {
    TMultiGbk gbk;
    if (!gbk.LoadFromFile(f)) {
      ++unreadable;
      continue;
    }
    // Each readable file is logged as its path, a newline, then " File contains N parts.".
    EXPECT_NE(LogText().find(f + "\n File contains " + std::to_string(gbk.Count()) + " parts."), std::string::npos) << f;
    for (int i = 0; i < gbk.Count(); ++i) {
      const std::string name = gbk.getBank(i)->GenerateNameFromField();
      ASSERT_FALSE(name.empty());
      TFastaObj asWritten;
      // The bases pass through a FASTA object, so the expected text is what such an object holds
      // for that ORIGIN.
      asWritten.SetBases(gbk.getBank(i)->Fields.ORIGIN);
      if (expected.count(name + ".FASTA")) ++overwritten;
      expected[name + ".FASTA"] = asWritten.Bases();
      ++records;
    }
  }
  ASSERT_GT(records, 10);
  EXPECT_GE(unreadable, 1) << "no_origin_no_end.gb has no end-of-record line";

  std::vector<std::string> names;
  for (const auto& [name, bases] : expected) {
    names.push_back(name);
    std::string comment, written;
    ReadFastaFile(Out() + name, comment, written);
    // Dropping the six characters of ".FASTA" gives the comment, e.g. "X.FASTA" is expected as ">
    // X ".
    EXPECT_EQ(comment, "> " + name.substr(0, name.size() - 6) + " ") << name;  // comment, blank, metadata
    EXPECT_EQ(written, bases) << name;
  }
  // The map's keys come out sorted, and that is the list expected in the output folder.
  EXPECT_EQ(FileNamesIn(Out()), names);

  const std::string log = LogText();
  EXPECT_NE(log.find("Processing file(s)..."), std::string::npos);
  EXPECT_NE(log.find("Total FASTA file created (including overwritten files): " + std::to_string(records)),
            std::string::npos);
  EXPECT_NE(log.find("Overwritten files: " + std::to_string(overwritten)), std::string::npos);
  EXPECT_NE(log.find("The output has been saved to " + Out()), std::string::npos);
  size_t cannot = 0;
  // The search restarts one character past each match, so every occurrence is counted once.
  for (size_t at = log.find(" Cannot load file."); at != std::string::npos; at = log.find(" Cannot load file.", at + 1))
    ++cannot;
  EXPECT_EQ(cannot, static_cast<size_t>(unreadable));
  EXPECT_EQ(W->FilesWritten(), records);
  // After the run the progress bar is back at 0, with one step per listed file.
  EXPECT_EQ(W->prgTotal->Position(), 0);
  EXPECT_EQ(W->prgTotal->Max(), 11);

  // Converting again overwrites every file, and says so when asked to.
  W->chkCheckDupe->setChecked(true);
  SelectAllAndConvert();
  EXPECT_EQ(W->FilesOverwritten(), records);
  EXPECT_NE(LogText().find(" File already exists! Overwritten - " + Out()), std::string::npos);
}

TEST_F(TGbkFixture, TheNameFieldBoxesChooseTheNameAndEqualNamesOverwriteEachOther) {
  if (Files.empty()) GTEST_SKIP() << "shared test data absent";
  const std::string cor = Folder + "cor6_6.gb";
  TMultiGbk gbk;
  ASSERT_TRUE(gbk.LoadFromFile(cor));
  ASSERT_EQ(gbk.Count(), 6);

  // Every name field but the organism is cleared, so records of one organism get the same file
  // name.
  for (QCheckBox* b : {W->chkDefinit, W->chkVersion, W->chkGene, W->chkProduct, W->chkStrain, W->chkIsolate,
                       W->chkClone})
    b->setChecked(false);
  W->chkCheckDupe->setChecked(true);
  W->FileList->SelectItem(QStringLiteral("cor6_6.gb"));
  QTest::mouseClick(W->btnConvert, Qt::LeftButton);

  std::set<std::string> organisms;
  for (int i = 0; i < gbk.Count(); ++i) organisms.insert(gbk.getBank(i)->Fields.FEATURES.organism);
  // Fewer than six organisms means some records must overwrite others.
  ASSERT_LT(organisms.size(), 6u) << "some records share their organism";
  std::vector<std::string> names;
  for (const std::string& o : organisms) names.push_back(o + ".FASTA");
  EXPECT_EQ(FileNamesIn(Out()), names);
  EXPECT_EQ(W->FilesWritten(), 6);
  // All six records are written, and each beyond the first of its organism overwrites; e.g. three
  // organisms give three overwrites.
  EXPECT_EQ(W->FilesOverwritten(), 6 - static_cast<int>(organisms.size()));
  EXPECT_NE(LogText().find(" File already exists! Overwritten - " + Out() + "Arabidopsis thaliana.FASTA"),
            std::string::npos);

  // Nothing ticked: no name, no file.
  W->chkOrganism->setChecked(false);
  // The output is removed so an empty folder shows that this run wrote nothing.
  std::filesystem::remove_all(Out());
  QTest::mouseClick(W->btnConvert, Qt::LeftButton);
  EXPECT_TRUE(FileNamesIn(Out()).empty());
  EXPECT_NE(LogText().find(" Cannot generate FASTA name because the selected fields are empty.    Input file: cor6_6.gb"),
            std::string::npos);
  EXPECT_EQ(W->FilesWritten(), 0);
}

TEST_F(TGbkFixture, NoSelectionAndFilesThatAreNotGenBank) {
  if (Files.empty()) GTEST_SKIP() << "shared test data absent";
  W->FileList->clearSelection();
  QTest::mouseClick(W->btnConvert, Qt::LeftButton);
  EXPECT_NE(LogText().find("No files selected."), std::string::npos);
  EXPECT_EQ(LogText().find("Processing"), std::string::npos);
  EXPECT_TRUE(FileNamesIn(Out()).empty());

  // "All files" lists a FASTA file too: it cannot be loaded and the run goes on.
  testsupport::WriteAll(Folder + "a.fasta", ">a\nACGTACGT\n");
  // Filter index 1 lists every file, so the FASTA file is offered too.
  W->filter->setCurrentIndex(1);
  W->FileList->clearSelection();
  W->FileList->SelectItem(QStringLiteral("a.fasta"));
  W->FileList->item(W->FileList->count() - 1)->setSelected(true);  // and the last GenBank file
  QTest::mouseClick(W->btnConvert, Qt::LeftButton);
  const std::string log = LogText();
  const size_t fasta = log.find(Folder + "a.fasta");
  ASSERT_NE(fasta, std::string::npos);
  // The failure is logged after the FASTA file's path, and the run goes on to the GenBank file.
  EXPECT_NE(log.find(" Cannot load file.", fasta), std::string::npos);
  EXPECT_NE(log.find("Total FASTA file created (including overwritten files): 1"), std::string::npos);
}

// The stored bounds are read when the section holds "left" (in any case), and only then.
TEST(GbkConverter, ReadsItsBoundsWhenLeftIsStored) {
  TToolsEnv env;
  {
    TVantorIniFile ini = TVantorIniFile::CreateW("frmGTE");
    // Keys in mixed case; the window reads them whatever their case.
    ini.WriteInteger("frmGTE", "LEFT", 30);
    ini.WriteInteger("frmGTE", "width", 1000);
    ini.WriteInteger("frmGTE", "height", 420);
  }
  auto* w = new TfrmGbkConv;
  w->show();
  EXPECT_EQ(w->size(), QSize(1000, 420));
  EXPECT_EQ(w->x(), 30);
  delete w;
  {
    TVantorIniFile ini = TVantorIniFile::CreateW("frmGTE");
    // The section is cleared and written without a left value, so every stored bound is ignored.
    ini.EraseSection("frmGTE");
    ini.WriteInteger("frmGTE", "Top", 5);
    ini.WriteInteger("frmGTE", "Width", 1000);
    ini.WriteInteger("frmGTE", "Height", 420);
  }
  w = new TfrmGbkConv;
  w->show();
  EXPECT_NE(w->width(), 1000);  // its own size, no wider than its minimum
  // With no stored bounds the window takes its own height of 550.
  EXPECT_EQ(w->height(), 550);
  delete w;
}

TEST(GbkConverter, BrowsesByTypedPathAndKeepsItsBoxes) {
  TToolsEnv env;
  testsupport::TempDir tmp;
  toolstest::Put(tmp.str() + "sub/x.gb", "");
  auto* w = new TfrmGbkConv;
  w->show();
  w->edtPath->clear();
  QTest::keyClicks(w->edtPath, QString::fromStdString(tmp.str() + "sub"));
  // Directory() has no trailing separator, so one is added before comparing.
  EXPECT_EQ(w->Directory->Directory().toStdString() + "/", tmp.str() + "sub/");
  EXPECT_EQ(w->FileList->count(), 1);
  EXPECT_EQ(FrmCorvo->stsPanel1->text(), QStringLiteral("Total: 1 files"));
  QTest::mouseClick(w->btnDesktop, Qt::LeftButton);
  // The Desktop button sets the path to the desktop folder with a trailing delimiter.
  EXPECT_EQ(w->edtPath->text().toStdString(), TrailDelimiter(GetDesktopFolder()));

  w->chkGene->setChecked(false);
  w->chkCheckDupe->setChecked(true);
  QTest::mouseClick(w->btnClose, Qt::LeftButton);
  QApplication::processEvents();

  // The boxes are stored in the "GTE" section; the window bounds sit in the "frmGTE" section of
  // the same file.
  TVantorIniFile ini = TVantorIniFile::CreateR("GTE");
  EXPECT_FALSE(ini.ReadBool("chkGene", true));
  EXPECT_TRUE(ini.ReadBool("chkCheckDupe", false));
  EXPECT_TRUE(ini.ValueExists("frmGTE", "width"));
  auto* again = new TfrmGbkConv;
  EXPECT_FALSE(again->chkGene->isChecked());
  // chkProduct was never cleared, so it keeps its default ticked state.
  EXPECT_TRUE(again->chkProduct->isChecked());
  EXPECT_TRUE(again->chkCheckDupe->isChecked());
  delete again;
}

}  // namespace
