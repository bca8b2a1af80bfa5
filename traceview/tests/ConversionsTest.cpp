/*
 * Exercises chromatogram conversion. A shared ABIF read is copied into a temporary folder and
 * imported as a TBrikObjEx. ConvertBrk then writes it to SCF or FASTA, and each output is read
 * back with this code's own readers and, when convert_trace is installed, with io_lib's reader.
 * The file also checks how ConversionTarget names outputs, how ApplyTrimEngine refuses to retrim
 * without quality values, and how AssemblerProgram and AssemblerArgv find and call the external
 * assembler.
 */
#include "Conversions.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <filesystem>
#include <memory>
#include <string>

#include "ReadFasta.h"
#include "ReadSCF.h"
#include "SmplBrkEx.h"
#include "TestData.h"

namespace fs = std::filesystem;
using namespace traceview;

namespace {

// Relative to the shared test-data folder; the fixture skips when testsupport::TestDataFile finds
// nothing for it.
const char* const kRead = "abif/contigs/Achl_ACHLO006-09_1_F.ab1";

// Returns nullptr instead of a half-filled object when ImportChromatogram fails, so callers can
// check the pointer with ASSERT_TRUE.
std::unique_ptr<TBrikObjEx> Import(const std::string& File) {
  auto b = std::make_unique<TBrikObjEx>();
  if (!b->ImportChromatogram(File)) return nullptr;
  return b;
}

std::string ReadBasesOf(const std::string& File) {
  // Only a lower-case ".scf" suffix picks the SCF reader; any other name, such as "read
  // one.FASTA", goes to the FASTA reader. A failed load gives "<unreadable>", which never equals a
  // read's bases, so the comparison fails instead of passing on empty text.
  if (File.size() > 4 && File.substr(File.size() - 4) == ".scf") {
    TScfObj scf;
    return scf.LoadFromFile(File) ? scf.Bases() : std::string("<unreadable>");
  }
  TFastaObj f;
  return f.LoadFromFile(File) ? f.Bases() : std::string("<unreadable>");
}

// io_lib's reading of an SCF file, as plain bases ('-' is its N); "" when it is not installed.
std::string PeerBases(const std::string& ScfFile) {
  const QString exe = QStandardPaths::findExecutable(QStringLiteral("convert_trace"));
  // An empty result means the tool is absent and callers skip. A failed run returns a non-empty
  // marker instead, so it fails the comparison rather than skipping.
  if (exe.isEmpty()) return {};
  QProcess p;
  p.setStandardInputFile(QString::fromStdString(ScfFile));
  p.start(exe, {QStringLiteral("-in_format"), QStringLiteral("scf"), QStringLiteral("-out_format"), QStringLiteral("pln")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<convert_trace failed>";
  std::string out;
  // Line breaks are dropped and '-' becomes 'N', so "AC-\nGT" compares as "ACNGT".
  for (char c : p.readAllStandardOutput().toStdString())
    if (c != '\n' && c != '\r') out += c == '-' ? 'N' : c;
  return out;
}

class Conversion : public ::testing::Test {
protected:
  // The read is copied to "read one.ab1" in the fixture's own folder, so outputs land beside the
  // copy and every conversion handles a name with a blank.
  void SetUp() override {
    source = testsupport::TestDataFile(kRead);
    if (source.empty()) GTEST_SKIP() << "shared test data absent: " << kRead;
    copy = (dir / "read one.ab1").string();
    fs::copy_file(source, copy);
    brk = Import(copy);
    ASSERT_TRUE(brk);
    // Trimmed conversions and retrimming need quality values, so a read without them fails here
    // rather than later.
    ASSERT_TRUE(brk->QVExist());
  }
  testsupport::TempDir dir;
  std::string source, copy;
  std::unique_ptr<TBrikObjEx> brk;
};

}  // namespace

TEST_F(Conversion, WritesScfAndFastaBesideTheSourceWithTheSameBases) {
  // Snapshot of the source bytes, compared after both conversions to show that they only add new
  // files.
  const std::string original = testsupport::ReadAll(copy);
  const RConversion scf = ConvertBrk(*brk, cfSCF, false, {});
  ASSERT_TRUE(scf.Ok) << scf.Error;
  EXPECT_EQ(scf.FileName, (dir / "read one.scf").string());
  EXPECT_EQ(scf.Status, "File converted to " + scf.FileName);
  EXPECT_EQ(ReadBasesOf(scf.FileName), brk->Bases());

  const RConversion fasta = ConvertBrk(*brk, cfFASTA, false, {});
  ASSERT_TRUE(fasta.Ok) << fasta.Error;
  EXPECT_EQ(fasta.FileName, (dir / "read one.FASTA").string());
  EXPECT_EQ(fasta.Status, "File converted to FASTA.");
  EXPECT_EQ(ReadBasesOf(fasta.FileName), brk->Bases());
  EXPECT_EQ(testsupport::ReadAll(copy), original);

  // Kept last, so the skip taken when convert_trace is absent comes after every other expectation
  // has run.
  const std::string peer = PeerBases(scf.FileName);
  if (peer.empty()) GTEST_SKIP() << "convert_trace (staden-io-lib-utils) absent";
  EXPECT_EQ(peer, brk->Bases());
}

TEST_F(Conversion, TrimmedConversionsHoldTheGoodBasesOnly) {
  const std::string good = brk->GoodBases();
  // Guards against a vacuous pass: with no low-quality ends, trimmed and untrimmed outputs would
  // be equal.
  ASSERT_LT(good.size(), brk->Bases().size()) << "the read has low-quality ends";
  const RConversion scf = ConvertBrk(*brk, cfSCF, true, {});
  ASSERT_TRUE(scf.Ok) << scf.Error;
  EXPECT_EQ(ReadBasesOf(scf.FileName), good);
  const RConversion fasta = ConvertBrk(*brk, cfFASTA, true, {});
  ASSERT_TRUE(fasta.Ok) << fasta.Error;
  EXPECT_EQ(ReadBasesOf(fasta.FileName), good);
  const std::string peer = PeerBases(scf.FileName);
  if (peer.empty()) GTEST_SKIP() << "convert_trace (staden-io-lib-utils) absent";
  EXPECT_EQ(peer, good);
}

// A trimmed "Convert all" to SCF over a folder of SCF files must leave every original as it was.
TEST_F(Conversion, NeverWritesOverAReadChromatogram) {
  ASSERT_TRUE(ConvertBrk(*brk, cfSCF, false, {}).Ok);
  const std::string scfSource = (dir / "read one.scf").string();
  const std::string original = testsupport::ReadAll(scfSource);
  auto fromScf = Import(scfSource);
  ASSERT_TRUE(fromScf);

  const RConversion again = ConvertBrk(*fromScf, cfSCF, true, {});
  ASSERT_TRUE(again.Ok) << again.Error;
  // The plain target would be the loaded source itself, so the next free name "read one 1.scf" is
  // taken.
  EXPECT_EQ(again.FileName, (dir / "read one 1.scf").string());
  EXPECT_EQ(testsupport::ReadAll(scfSource), original);
  EXPECT_EQ(ReadBasesOf(again.FileName), fromScf->GoodBases());

  // The .ab1 beside a loaded .scf of the same name: that .scf is another sample's source.
  const RConversion ab1 = ConvertBrk(*brk, cfSCF, true, {copy, scfSource});
  ASSERT_TRUE(ab1.Ok) << ab1.Error;
  EXPECT_EQ(ab1.FileName, (dir / "read one 2.scf").string());
  EXPECT_EQ(testsupport::ReadAll(scfSource), original);
}

TEST(ConversionTarget, NamesBesideTheSource) {
  testsupport::TempDir dir;
  const std::string a = (dir / "x.ab1").string();
  const std::string upper = (dir / "y.SCF").string();
  testsupport::WriteAll(a, "a");
  testsupport::WriteAll(upper, "s");
  EXPECT_EQ(ConversionTarget(a, cfSCF, {}), (dir / "x.scf").string());
  EXPECT_EQ(ConversionTarget(a, cfFASTA, {}), (dir / "x.FASTA").string());
  // Another file on this system: the upper-case original is not the target.
  EXPECT_EQ(ConversionTarget(upper, cfSCF, {}), (dir / "y.scf").string());
  EXPECT_EQ(ConversionTarget((dir / "noext").string(), cfFASTA, {}), (dir / "noext.FASTA").string());
}

TEST_F(Conversion, RetrimmingNeedsQualityValues) {
  // Bounds before retrimming, to show that accepted parameters move at least one end.
  const int start = brk->GoodQVStart(), end = brk->LastGoodBase();
  EXPECT_FALSE(ApplyTrimEngine(*brk, REngTrim{0, 18, 25}));
  EXPECT_TRUE(ApplyTrimEngine(*brk, REngTrim{90, 40, 50}));
  // The third REngTrim field ends up as EngTrim1.GoodQVTresh.
  EXPECT_EQ(brk->EngTrim1.GoodQVTresh, 50);
  EXPECT_TRUE(brk->GoodQVStart() > start || brk->LastGoodBase() < end);
  EXPECT_EQ(BasesToCopy(*brk, true), brk->GoodBases());
  EXPECT_EQ(BasesToCopy(*brk, false), brk->Bases());

  // Without quality values any retrim is refused; the earlier threshold of 50 and both bounds stay
  // as they were.
  brk->SetQVExist(false);
  const int s2 = brk->GoodQVStart(), e2 = brk->LastGoodBase();
  EXPECT_FALSE(ApplyTrimEngine(*brk, REngTrim{75, 18, 25}));
  EXPECT_EQ(brk->EngTrim1.GoodQVTresh, 50);
  EXPECT_EQ(brk->GoodQVStart(), s2);
  EXPECT_EQ(brk->LastGoodBase(), e2);
}

// Lookup order: the stored path if it names an existing file, else the fixed sibling name in the
// given bin folder, else "".
TEST(Assembler, StoredPathThenSiblingThenNothing) {
  testsupport::TempDir dir;
  const std::string bin = dir.str() + "bin/";
  fs::create_directories(bin);
  const std::string stored = dir.str() + "my assembler";
  testsupport::WriteAll(stored, "#!/bin/sh\n");
  EXPECT_EQ(AssemblerProgram(stored, bin), stored);
  // A stored path that is gone, and no sibling: nothing.
  EXPECT_EQ(AssemblerProgram(dir.str() + "gone", bin), "");
  testsupport::WriteAll(bin + "seqforge", "#!/bin/sh\n");
  EXPECT_EQ(AssemblerProgram(dir.str() + "gone", bin), bin + "seqforge");
  EXPECT_EQ(AssemblerProgram("", bin), bin + "seqforge");
  // "X.exe" stands for the sibling program "x".
  testsupport::WriteAll(dir.str() + "corvo", "#!/bin/sh\n");
  EXPECT_EQ(AssemblerProgram(dir.str() + "Corvo.exe", bin), dir.str() + "corvo");
  // A folder is no program.
  EXPECT_EQ(AssemblerProgram(dir.str(), dir.str() + "nowhere/"), "");
}

TEST(Assembler, TheFolderIsOneArgumentAsItIs) {
  // The folder holds blanks, quotes and shell separators. It must come back as one argument,
  // unchanged except for the dropped trailing '/'.
  const std::vector<std::string> argv = AssemblerArgv("/opt/seqforge", "/data/my \"reads\"; rm -rf ~/");
  ASSERT_EQ(argv.size(), 2u);
  EXPECT_EQ(argv[0], "/opt/seqforge");
  EXPECT_EQ(argv[1], "/data/my \"reads\"; rm -rf ~");
  // The root folder keeps its only '/'.
  EXPECT_EQ(AssemblerArgv("p", "/")[1], "/");
}
