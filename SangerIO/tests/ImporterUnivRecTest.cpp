/*
 * Tests TUniversalImporter, which reads one file either as plain records (build type btNone) or as
 * sample objects (btOnlyChroma builds them only for chromatograms, btAll for every file). Each
 * test sets the build type and other switches first, then calls ImportSamples or AppendSamples,
 * then checks Records/GetRecord or Briks/getBrk. A result of 1 means imported, 0 means dropped
 * with the log saying why, and -1 means unsupported or missing. Later tests cover the import
 * limit, comments, who owns the samples, multi-FASTA output, the properties text and vector
 * removal.
 */
#include "ImporterUnivRec.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ImportFixtures.h"
#include "QualityFixtures.h"
#include "ReadFastaM.h"
#include "ReadGBK.h"
#include "TestData.h"
#include "VectorProcessing.h"

namespace fs = std::filesystem;

namespace {

// Builds Count FASTA records named r0, r1, … with 10 bases each. ImportLimit uses 301 of them to
// pass the limit of 300 by one.
std::string ManyRecords(int Count) {
  std::string text;
  for (int i = 0; i < Count; ++i) text += ">r" + std::to_string(i) + "\nACGTACGTAC\n";
  return text;
}

}  // namespace

// Every file of the shared test data, under each build type: a result of 1, 0 or -1, records
// and samples only where the build type allows them, and nothing left half built.
TEST(UniversalImporter, EverySharedFileUnderEveryBuildType) {
  const std::string root = testsupport::TestDataDir();
  // TestDataDir gives an empty string when the shared data is not installed, so the whole walk is
  // skipped rather than failed.
  if (root.empty()) GTEST_SKIP() << "shared test data absent";
  int files = 0, imported = 0;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string file = e.path().string();
    // Each file is imported three times, each time by a fresh importer, so no state carries over
    // between build types.
    for (TBuildType bt : {btNone, btOnlyChroma, btAll}) {
      SCOPED_TRACE(file + " build type " + std::to_string(bt));
      TUniversalImporter imp;
      imp.BuildBriks = bt;
      const int r = imp.ImportSamples(file, true);
      ASSERT_TRUE(r == 1 || r == 0 || r == -1);
      // An unsupported file must give -1 and exactly one error line naming it, whatever the build
      // type.
      if (!IsSupportedFile(file)) {
        EXPECT_EQ(r, -1);
        EXPECT_EQ(imp.Log.GetErrors(), "    Unsupported file!  " + file);
        continue;
      }
      // A supported file that gives 0 or -1 must leave neither records nor samples behind, and
      // must explain itself in the log.
      if (r != 1) {
        EXPECT_EQ(imp.Count(), 0);
        EXPECT_FALSE(imp.Log.Text().empty());
        continue;
      }
      ++imported;
      const bool chroma = IsChromatogram(file);
      // Samples are expected under btAll for any file, and under btOnlyChroma only for
      // chromatograms. Every other case must give records.
      const bool samples = bt == btAll || (bt == btOnlyChroma && chroma);
      if (samples) {
        EXPECT_EQ(imp.Records(), 0);
        ASSERT_GE(imp.Briks(), 1);
        for (int i = 0; i < imp.Briks(); ++i) {
          TBrikObjEx* b = imp.getBrk(i);
          EXPECT_GE(b->NoOfBases(), 2);
          EXPECT_EQ(b->HasChroma(), chroma);
          // Right after import nothing has been trimmed yet, so the original length equals the
          // current base count.
          EXPECT_EQ(b->OrigLength, b->NoOfBases());
          // Quality values exist only for chromatograms of more than 10 bases. The post-import
          // quality step is skipped for reads of 10 bases or fewer.
          EXPECT_EQ(b->QVExist(), chroma && b->NoOfBases() > 10);
        }
      } else {
        EXPECT_EQ(imp.Briks(), 0);
        ASSERT_GE(imp.Records(), 1);
        for (int i = 0; i < imp.Records(); ++i) {
          EXPECT_FALSE(imp.GetRecord(i).Bases.empty());
          EXPECT_EQ(imp.GetRecord(i).ParentName, file);
          EXPECT_EQ(imp.GetRecord(i).Comment[0], '>');
        }
      }
    }
    ++files;
  }
  // Lower bounds on the counts make the test fail if the data folder is nearly empty, instead of
  // passing vacuously.
  EXPECT_GT(files, 40);
  EXPECT_GT(imported, 100);
}

// The same sequence file gives the same bases as records and as samples.
TEST(UniversalImporter, RecordsAndSamplesAgree) {
  // Covers one file of each kind: FASTA, GenBank and ABIF.
  for (const char* rel : {"fasta/f002.fasta", "genbank/cor6_6.gb", "abif/contigs/Achl_ACHLO007-09_2_R.ab1"}) {
    SCOPED_TRACE(rel);
    REQUIRE_TESTDATA(file, rel);
    TUniversalImporter recs, smps;
    // Only recs is switched to records. smps keeps the default build type, which the next lines
    // expect to build one sample per record.
    recs.BuildBriks = btNone;
    ASSERT_EQ(recs.ImportSamples(file, true), 1);
    ASSERT_EQ(smps.ImportSamples(file, true), 1);
    ASSERT_EQ(recs.Records(), smps.Briks());
    for (int i = 0; i < recs.Records(); ++i) {
      EXPECT_EQ(recs.GetRecord(i).Bases, smps.getBrk(i)->Bases());
      EXPECT_EQ(recs.GetRecord(i).Comment, smps.getBrk(i)->Comment());
    }
    // For GenBank, record 1 is also compared with the ORIGIN field read by TMultiGbk, so the file
    // must hold at least two entries.
    if (IsGBK(file)) {
      TMultiGbk g;
      ASSERT_TRUE(g.LoadFromFile(file));
      EXPECT_EQ(recs.GetRecord(1).Bases, g.getBank(1)->Fields.ORIGIN);
    }
  }
}

TEST(UniversalImporter, ImportLimit) {
  testsupport::TempDir dir;
  const std::string big = (dir / "big.fasta").string();
  testsupport::WriteAll(big, ManyRecords(301));
  TUniversalImporter imp;
  // With 301 samples the default limit of 300 is passed, so the whole file is dropped (result 0)
  // and nothing is kept.
  EXPECT_EQ(imp.ImportSamples(big, true), 0);
  EXPECT_EQ(imp.Log.GetWarnings(),
            "    This file contains more than 300 samples. Dropped. Note: You can change this threshold in the "
            "Settings window");
  EXPECT_EQ(imp.Count(), 0);
  imp.BuildBriks = btNone;
  // The limit applies only to built samples: the same file imports all 301 records under btNone.
  EXPECT_EQ(imp.ImportSamples(big, true), 1);
  EXPECT_EQ(imp.Records(), 301);

  std::string gbk;
  // Four minimal GenBank entries, each with a LOCUS line, 16 bases under ORIGIN and a //
  // terminator.
  for (int i = 0; i < 4; ++i)
    gbk += "LOCUS       X" + std::to_string(i) + "\nORIGIN\n        1 acgtacgtac gtacgt\n//\n";
  const std::string g = (dir / "four.gb").string();
  testsupport::WriteAll(g, gbk);
  TUniversalImporter gi;
  gi.MaximImport = 3;
  // A limit of 3 drops four entries, while a limit of 4 keeps them. The file is refused only when
  // its count is greater than MaximImport.
  EXPECT_EQ(gi.ImportSamples(g, true), 0);
  gi.MaximImport = 4;
  EXPECT_EQ(gi.ImportSamples(g, true), 1);
  EXPECT_EQ(gi.Briks(), 4);
  EXPECT_TRUE(gi.getBrk(3)->IsPart);

  gi.MaximImport = 0;
  // A limit of 0 is refused through an assertion, which AssertionText turns into its message.
  EXPECT_NE(fixtures::AssertionText([&] { gi.ImportSamples(g, true); }).find("Invalid 'MaximImport' value."),
            std::string::npos);
}

TEST(UniversalImporter, AppendingRecordsAndComments) {
  testsupport::TempDir dir;
  const std::string a = (dir / "a.fasta").string(), b = (dir / "run7.fasta").string();
  testsupport::WriteAll(a, ">one\nACGTACGT\n>two\nGGGGCCCC\n");
  // The header "abc\x01\x02>x" counts as a header because it contains '>'. Its control bytes are
  // removed and "> " is put before it, since it does not start with '>'.
  testsupport::WriteAll(b, "abc\x01\x02>x\nTTTTAAAA\nactually\n>>y\nCCCCAAAA\n");
  TUniversalImporter imp;
  imp.BuildBriks = btNone;
  ASSERT_EQ(imp.AppendSamples(a, true), 1);
  ASSERT_EQ(imp.AppendSamples(b, true), 1);
  ASSERT_EQ(imp.Records(), 4);
  EXPECT_EQ(imp.GetRecord(0).Bases, "ACGTACGT");
  EXPECT_EQ(imp.GetRecord(1).Bases, "GGGGCCCC");
  EXPECT_EQ(imp.GetRecord(0).ParentName, a);
  EXPECT_EQ(imp.GetRecord(3).ParentName, b);
  EXPECT_EQ(imp.GetRecord(0).Comment, ">one");
  EXPECT_EQ(imp.GetRecord(2).Comment, "> abc>x") << "control characters removed, '> ' put before";
  EXPECT_EQ(imp.GetRecord(3).Comment, ">>y");
  // After two appends, FileName reports the last file read.
  EXPECT_EQ(imp.FileName(), b);

  // Removal swaps in the last record: from [one, two, x, y] the list becomes [y, two, x].
  imp.RemoveRecord(0);
  ASSERT_EQ(imp.Records(), 3);
  EXPECT_EQ(imp.GetRecord(0).Comment, ">>y") << "the last record takes the removed one's place";
  EXPECT_EQ(imp.GetRecord(1).Bases, "GGGGCCCC");

  TUniversalImporter named;
  named.BuildBriks = btNone;
  // With UseNameAsComment, every record of the file gets the file name without its extension as
  // its comment.
  named.UseNameAsComment = true;
  ASSERT_EQ(named.ImportSamples(b, true), 1);
  for (int i = 0; i < named.Records(); ++i) EXPECT_EQ(named.GetRecord(i).Comment, ">run7");

  TUniversalImporter missing;
  EXPECT_EQ(missing.ImportSamples((dir / "none.fasta").string(), true), -1);
  EXPECT_EQ(missing.Log.GetErrors(), "    File does not exist: " + (dir / "none.fasta").string());
}

TEST(UniversalImporter, ChromatogramAsRecordAndAsSample) {
  REQUIRE_TESTDATA(file, "abif/contigs/Achl_RBNII395-13_2_R.ab1");
  TUniversalImporter rec;
  rec.BuildBriks = btNone;
  ASSERT_EQ(rec.ImportSamples(file, true), 1);
  ASSERT_EQ(rec.Records(), 1);
  // A chromatogram read as a record gets a generated comment: "> " plus the file's base name, with
  // a space.
  EXPECT_EQ(rec.GetRecord(0).Comment, "> Achl_RBNII395-13_2_R");

  TUniversalImporter smp;
  smp.BuildBriks = btOnlyChroma;
  // As a sample with UseNameAsComment, the comment is ">" plus the name, with no space, unlike the
  // record above.
  smp.UseNameAsComment = true;
  // The third EngTrim value becomes the sample's GoodQVTresh, as checked below.
  smp.EngTrim = {80, 20, 30};
  // With RecomputeQVs off, the quality values stored in the file are kept instead of being
  // recalculated.
  smp.RecomputeQVs = false;
  ASSERT_EQ(smp.ImportSamples(file, true), 1);
  TBrikObjEx* b = smp.getBrk(0);
  EXPECT_EQ(b->Bases(), rec.GetRecord(0).Bases);
  EXPECT_EQ(b->Comment(), ">Achl_RBNII395-13_2_R");
  EXPECT_EQ(b->EngTrim1.GoodQVTresh, 30);
  EXPECT_FALSE(b->QvComputedInternally()) << "the file's own quality values kept";
  EXPECT_EQ(smp.Properties().substr(0, 13), "\r\nFile size: ");

  // GetRecordAsBrik builds a sample from a record. It carries the bases and the short parent name
  // but no chromatogram.
  auto rb = rec.GetRecordAsBrik(0);
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->Bases(), rec.GetRecord(0).Bases);
  EXPECT_EQ(rb->FileNameParent(), "Achl_RBNII395-13_2_R");
  EXPECT_FALSE(rb->HasChroma());
}

// Samples are the importer's until taken; taken ones outlive it and Clear.
TEST(UniversalImporter, OwnershipOfSamples) {
  testsupport::TempDir dir;
  const std::string f = (dir / "s.fasta").string();
  testsupport::WriteAll(f, ">a\nACGTACGTACGT\n>b\nCCCCGGGGAAAA\n>c\nTTTTTTTTAAAA\n");
  TUniversalImporter imp;
  ASSERT_EQ(imp.ImportSamples(f, true), 1);
  ASSERT_EQ(imp.Briks(), 3);
  // A sample from a multi-record file has a parent name made of the folder, its index in brackets,
  // and the file name.
  EXPECT_EQ(imp.getBrk(1)->FileNameParent(), dir.str() + "[1] s.fasta");
  // TakeBrk hands ownership to the caller and removes the sample from the importer. FreeBrk, by
  // contrast, deletes it.
  std::unique_ptr<TBrikObjEx> kept = imp.TakeBrk(1);
  ASSERT_EQ(imp.Briks(), 2);
  imp.FreeBrk(0);
  ASSERT_EQ(imp.Briks(), 1);
  EXPECT_EQ(imp.getBrk(0)->Comment(), ">c");
  // Clear empties the importer, but the sample taken earlier stays valid.
  imp.Clear();
  EXPECT_EQ(imp.Count(), 0);
  EXPECT_EQ(kept->Bases(), "CCCCGGGGAAAA");

  ASSERT_EQ(imp.ImportSamples(f, true), 1);
  auto all = imp.TakeAllBrks();
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(imp.Briks(), 0);
  // An index into an empty sample list must raise an assertion. The check only tests that the "(no
  // assertion)" text is absent.
  EXPECT_EQ(fixtures::AssertionText([&] { imp.getBrk(0); }).find("(no assertion)"), std::string::npos);
  imp.BuildBriks = btNone;
  // Asking for samples under btNone, or records under btAll, asserts with a message naming the
  // build type.
  EXPECT_NE(fixtures::AssertionText([&] { imp.getBrk(0); }).find("btNone"), std::string::npos);
  imp.BuildBriks = btAll;
  EXPECT_NE(fixtures::AssertionText([&] { imp.GetRecord(0); }).find("btAll"), std::string::npos);
}

TEST(UniversalImporter, MultiFastaTextAndObject) {
  testsupport::TempDir dir;
  const std::string f = (dir / "m.fasta").string();
  testsupport::WriteAll(f, ">a\nACGTACGTAC\n>b\nGGGGCCCC\n");
  TUniversalImporter imp;
  imp.BuildBriks = btNone;
  ASSERT_EQ(imp.ImportSamples(f, true), 1);
  imp.WrapAfter = 4;
  // With a wrap width of 4, "ACGTACGTAC" gives the lines ACGT, ACGT, AC. "GGGGCCCC" fills exactly
  // two lines, and the expected text still ends with three CRLFs.
  EXPECT_EQ(imp.GetAsMultiFasta(), ">a\r\nACGT\r\nACGT\r\nAC\r\n\r\n>b\r\nGGGG\r\nCCCC\r\n\r\n\r\n");
  imp.SetAddComments(false);
  imp.SetExtraSeparator(false);
  imp.WrapAfter = 100;
  EXPECT_EQ(imp.GetAsMultiFasta(), "ACGTACGTAC\r\nGGGGCCCC\r\n");

  // The object form keeps each record's comment even though comments were switched off for the
  // text form.
  auto m = imp.GetAsMultiFastaObj();
  ASSERT_EQ(m->Count(), 2);
  EXPECT_EQ(m->getFasta(1)->Bases(), "GGGGCCCC");
  EXPECT_EQ(m->getFasta(1)->Comment(), ">b");
}

TEST(UniversalImporter, PropertiesOfOneRecord) {
  testsupport::TempDir dir;
  const std::string f = (dir / "ten.fasta").string();
  testsupport::WriteAll(f, ">ten\nACGTACGTAA\n");
  TUniversalImporter imp;
  imp.BuildBriks = btOnlyChroma;
  ASSERT_EQ(imp.ImportSamples(f, true), 1);
  // The size is 16 bytes: 5 for ">ten\n", 10 bases and one newline. GC is 4 of 10 bases, giving
  // 40%.
  EXPECT_EQ(imp.Properties(),
            "\r\nFile size: 16 bytes\r\nNumber of bases: 10\r\nGC: 40%.    AT: 60%\r\n\r\n>ten\r\nACGTACGTAA");
  testsupport::WriteAll(f, ">t\nACGTACGTAAC\n");  // GC 5/11: 45.45..., AT 54.54...
  ASSERT_EQ(imp.ImportSamples(f, true), 1);
  // GC is 5 of 11 bases, or 45.45…%. The expected text shows GC cut to one decimal and AT to two.
  EXPECT_NE(imp.Properties().find("GC: 45.4%.    AT: 54.54%"), std::string::npos) << "cut, not rounded";
  testsupport::WriteAll(f, ">a\nACGTACGTAA\n>b\nACGTACGTAA\n");
  ASSERT_EQ(imp.ImportSamples(f, true), 1);
  // For more than one record, only the sample count and the file size are reported: 2 × 14 bytes =
  // 28.
  EXPECT_EQ(imp.Properties(), "File contains 2 samples\r\nFile size: 28 bytes\r\n");
}

TEST(UniversalImporter, VectorRemoval) {
  testsupport::TempDir dir;
  const std::string f = (dir / "v.fasta").string();
  testsupport::WriteAll(f, ">a\nGGGGGAAGCTTCCCCCCCCCCCCCCCCCCTTTTTTTTT\n");
  TUniversalImporter imp;
  imp.BuildBriks = btNone;
  ASSERT_EQ(imp.ImportSamples(f, true), 1);
  // With no detector attached, RemoveVectors leaves the bases as they are.
  imp.RemoveVectors();  // no detector: reported, nothing changes
  EXPECT_EQ(imp.GetRecord(0).Bases, "GGGGGAAGCTTCCCCCCCCCCCCCCCCCCTTTTTTTTT");

  TVectorDetector det;
  det.Add("HindIII", "AAGCTT", true);
  det.RebuildSearchList();
  imp.Vectors.Detector = &det;
  imp.RemoveVectors();
  EXPECT_EQ(imp.GetRecord(0).DetectedVectors.empty(), false);
  // Once the detector knows the AAGCTT site, removal records a found vector and takes the site out
  // of the bases.
  EXPECT_EQ(imp.GetRecord(0).Bases.find("AAGCTT"), std::string::npos);

  TUniversalImporter smp;
  ASSERT_EQ(smp.ImportSamples(f, true), 1);
  smp.Vectors.Detector = &det;
  smp.RemoveVectors();
  // For samples, the importer's detector is handed on to each sample. The site near the start is
  // found as a left vector.
  EXPECT_EQ(smp.getBrk(0)->Vectors.Detector, &det);
  EXPECT_TRUE(smp.getBrk(0)->LeftVectorExists());
}
