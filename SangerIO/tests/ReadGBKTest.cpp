/*
 * Tests the GenBank reader. TGbkObj parses one record's lines into Fields and cleaned bases,
 * builds names and comments from those fields and writes FASTA, while TMultiGbk splits a file into
 * records at their end lines and keeps only records with enough bases. Record builds the text of
 * one record, with the features, sequence, version and lineage lines open to change, and Parse
 * feeds that text to a record. The file tests write into a temporary folder and check counts,
 * short names, field values and log text. Messages go to the record's log unless a notifier is
 * set, and real files are compared with a peer reader's records.
 */
#include "ReadGBK.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "SeqIOPeer.h"
#include "SeqText.h"
#include "TestData.h"
#include "VantorAssert.h"

namespace fs = std::filesystem;

namespace {

bool LogHas(const TRamLog& Log, const std::string& Text) { return Log.Text().find(Text) != std::string::npos; }

// This is the column where the /organism and /strain lines of Record start.
const std::string Q(21, ' ');  // indent of a qualifier line

// One record; Features are extra qualifier lines, Seq the lines after ORIGIN.
std::string Record(const std::string& Features = "", const std::string& Seq = "        1 gatcctccat atacaacggt\n",
                   const std::string& Version = "VERSION     AB123456.1  GI:1234\n",
                   const std::string& Lineage = "Bacteria; Proteobacteria; Gammaproteobacteria.") {
  // The default ORIGIN line holds 20 bases, matching '20 bp' on the LOCUS line. An empty Version
  // leaves out the VERSION line altogether.
  return "LOCUS       AB123456    20 bp    DNA     linear   BCT 01-JAN-2000\n"
         "DEFINITION  Test sequence one.\n"
         "ACCESSION   AB123456\n" +
         Version +
         "SOURCE      Escherichia coli\n"
         "  ORGANISM  Escherichia coli\n"
         "            " + Lineage + "\n"
         "FEATURES             Location/Qualifiers\n"
         "     source          1..20\n" +
         Q + "/organism=\"E. coli\"\n" + Q + "/strain=\"K12\"\n" + Features + "ORIGIN      \n" + Seq + "//\n";
}

std::unique_ptr<TGbkObj> Parse(const std::string& Text, TGbkNotify Notifier = nullptr) {
  auto g = std::make_unique<TGbkObj>();
  // The notifier is set before AssignBody because parsing is where messages are raised. With a
  // null notifier they go to the record's log.
  g->Notifier = std::move(Notifier);
  std::vector<std::string> lines;
  for (std::string_view l : seqtext::SplitLines(Text, false)) lines.emplace_back(l);
  g->AssignBody(std::move(lines));
  return g;
}

}  // namespace

TEST(Gbk, RecordFieldsAndBases) {
  // A /product value split over two qualifier lines is joined with one blank into 'hypothetical
  // protein'.
  auto g = Parse(Record(Q + "/product=\"hypothetical\n" + Q + "protein\"\n"));
  EXPECT_EQ(g->Fields.DEFINITION, "Test sequence one.");
  EXPECT_EQ(g->Fields.VERSION, "AB123456.1");
  EXPECT_EQ(g->Fields.SOURCE.default_, "Escherichia coli");
  // The organism field holds the lineage line without its final period.
  EXPECT_EQ(g->Fields.SOURCE.organism, "Bacteria; Proteobacteria; Gammaproteobacteria");
  EXPECT_EQ(g->Fields.FEATURES.organism, "E. coli");
  EXPECT_EQ(g->Fields.FEATURES.strain, "K12");
  EXPECT_EQ(g->Fields.FEATURES.product, "hypothetical protein");
  EXPECT_EQ(g->Fields.ORIGIN, "GATCCTCCATATACAACGGT");
  EXPECT_EQ(g->Bases(), g->Fields.ORIGIN);
  EXPECT_EQ(g->NoOfBases(), 20);
  // The comment stays empty until GenerateComment is called.
  EXPECT_TRUE(g->Comment().empty());
  // A clean record logs nothing.
  EXPECT_EQ(g->Log.Count(), 0) << g->Log.Text();
}

TEST(Gbk, FieldEdgeCases) {
  // 'u' and every other letter outside the IUPAC DNA set is dropped, like numbers and blanks.
  EXPECT_EQ(Parse(Record("", "        1 gaucc-xnry atgc\n       61 ttt\n"))->Fields.ORIGIN, "GACCNRYATGCTTT");
  // A record without GI number keeps its version.
  EXPECT_EQ(Parse(Record("", "        1 acgtacgt\n", "VERSION     NC_005816.1\n"))->Fields.VERSION, "NC_005816.1");
  // Only the kingdoms the reader knows give a source organism.
  EXPECT_EQ(Parse(Record("", "        1 acgtacgt\n", "", "Eukaryota; Metazoa."))->Fields.SOURCE.organism, "");
  // Bacteria, in the default lineage, and Archaea give an organism; Eukaryota does not.
  EXPECT_EQ(Parse(Record("", "        1 acgtacgt\n", "", "Archaea; Euryarchaeota."))->Fields.SOURCE.organism,
            "Archaea; Euryarchaeota");
  // A note on the ORIGIN line is no sequence.
  std::string withNote = Record("", "        1 acgtacgt\n");
  // The 12 characters are Record's 'ORIGIN' keyword and its padding, and the note is added after
  // them.
  withNote.replace(withNote.find("ORIGIN      "), 12, "ORIGIN      Chromosome 2 map 2q31.");
  EXPECT_EQ(Parse(withNote)->Fields.ORIGIN, "ACGTACGT");
  // The first occurrence of a qualifier wins.
  auto g = Parse(Record("     gene            1..20\n" + Q + "/gene=\"lacZ\"\n" + Q + "/gene=\"lacY\"\n"));
  // lacY on the second /gene line is ignored.
  EXPECT_EQ(g->Fields.FEATURES.gene, "lacZ");
}

TEST(Gbk, UnclosedQualifierGoesToTheNotifierNotABox) {
  // Unlike the two-line value in RecordFieldsAndBases, this three-line value is reported as
  // unclosed and left empty.
  const std::string threeLines = Q + "/product=\"a protein\n" + Q + " named over\n" + Q + " three lines\"\n";
  std::vector<std::string> told;
  // The notifier must get the error kind and exactly one message.
  auto g = Parse(Record(threeLines), [&](vantor::TMsgKind k, const std::string& t) {
    EXPECT_EQ(k, vantor::TMsgKind::mkError);
    told.push_back(t);
  });
  EXPECT_EQ(g->Fields.FEATURES.product, "");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "[ERROR in FEATURES_SubFields]  Can't find field delimiter for /product=");

  // A later qualifier of the same name is taken instead.
  g = Parse(Record(threeLines + "     CDS             1..20\n" + Q + "/product=\"second\"\n"));
  EXPECT_EQ(g->Fields.FEATURES.product, "second");
  EXPECT_TRUE(LogHas(g->Log, "Can't find field delimiter for /product="));  // the default: the log

  // Through the file reader: the record's message lands in the file's log.
  testsupport::TempDir dir;
  testsupport::WriteAll(dir / "x.gb", Record(threeLines));
  TMultiGbk m;
  ASSERT_TRUE(m.LoadFromFile((dir / "x.gb").string()));
  EXPECT_TRUE(LogHas(m.Log, "Can't find field delimiter for /product=")) << m.Log.Text();
  told.clear();
  // Once the file object has a notifier, the record's message goes there exactly once instead of
  // to the log.
  m.Notifier = [&](vantor::TMsgKind, const std::string& t) { told.push_back(t); };
  ASSERT_TRUE(m.LoadFromFile((dir / "x.gb").string()));
  EXPECT_EQ(told.size(), 1u);
}

TEST(Gbk, NamesFromFields) {
  struct Case {
    std::string features;
    std::function<void(TGbkObj&)> set;
    // With the default flags, product stands in for a missing gene but is left out when a gene is
    // present. Clearing IgnoreProduct shows both. Definition and version appear unless their flags
    // are cleared, parts are joined by two blanks, and '/' and ':' inside values become blanks, so
    // 'c/7' gives 'c 7'.
    const char* name;
  } cases[] = {
      {Q + "/product=\"lacZ\"\n", [](TGbkObj& g) { g.NameUse_Definit = g.NameUse_Version = false; },
       "E. coli  strain K12  lacZ"},
      {Q + "/gene=\"lacZ\"\n" + Q + "/product=\"beta-galactosidase\"\n",
       [](TGbkObj& g) { g.NameUse_Definit = g.NameUse_Version = false; }, "E. coli  strain K12  lacZ"},
      {Q + "/gene=\"lacZ\"\n" + Q + "/product=\"beta-galactosidase\"\n",
       [](TGbkObj& g) { g.IgnoreProduct = false; },
       "E. coli  Test sequence one.  strain K12  lacZ  beta-galactosidase  AB123456.1"},
      {Q + "/clone=\"c/7\"\n" + Q + "/isolate=\"i:2\"\n", [](TGbkObj& g) { g.NameUse_Organism = false; },
       "Test sequence one.  strain K12  clone c 7  isolate i 2  AB123456.1"},
  };
  for (const Case& c : cases) {
    auto g = Parse(Record(c.features));
    c.set(*g);
    EXPECT_EQ(g->GenerateNameFromField(), c.name);
  }
  auto g = Parse(Record(Q + "/clone=\"c1\"\n"));
  // A name built from a file path joins its parts with single blanks, and the exact output is
  // pinned for a path whose name contains a blank.
  EXPECT_EQ(g->GenerateNameFromFile("/data/my reads.gb"), "E. coli strain K12 clone c1 [] myAB123456.1");
  g->GenerateComment();
  // GenerateComment puts '> ' before the field-based name.
  EXPECT_EQ(g->Comment(), "> E. coli  Test sequence one.  strain K12  clone c1  AB123456.1");
  g->Clear();
  // Clear restores the flag defaults as well as emptying the bases and the body.
  EXPECT_TRUE(g->NameUse_Definit && g->IgnoreProduct);
  EXPECT_EQ(g->NoOfBases(), 0);
  EXPECT_TRUE(g->Body().empty());
}

TEST(Gbk, FileSplitsIntoRecordsAtTheEndLines) {
  testsupport::TempDir dir;
  const std::string three = (dir / "x.gbk").string();
  // Text after the last '//' does not make a record.
  testsupport::WriteAll(three, Record() + Record() + Record() + "trailing text\n");
  TMultiGbk m;
  ASSERT_TRUE(m.LoadFromFile(three));
  ASSERT_EQ(m.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    // When the file holds more than one record, each short name carries the record's number,
    // counted from 0.
    EXPECT_EQ(m.getBank(i)->ShortName(), "[" + std::to_string(i) + "] x.gbk");
    EXPECT_TRUE(m.getBank(i)->IsPart);
    EXPECT_EQ(m.getBank(i)->ParentObject(), bfGBK);
  }
  EXPECT_EQ(m.FileName(), three);

  // CR LF line ends read the same.
  const std::string one = (dir / "one.gb").string();
  std::string crlf;
  // Every LF becomes CR LF.
  for (char c : Record()) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  testsupport::WriteAll(one, crlf);
  ASSERT_TRUE(m.LoadFromFile(one));
  ASSERT_EQ(m.Count(), 1);
  EXPECT_EQ(m.getBank(0)->FileNameParent(), one);
  // A lone record is not a part, and its short name is the bare file name.
  EXPECT_FALSE(m.getBank(0)->IsPart);
  EXPECT_EQ(m.getBank(0)->Fields.ORIGIN, "GATCCTCCATATACAACGGT");
  EXPECT_EQ(m.getBank(0)->Fields.FEATURES.strain, "K12");
  // getBank checks its index, and one past the last record throws.
  EXPECT_THROW(m.getBank(1), vantor::EAssertionFailed);

  // 4 bases are too few for a record, 5 are enough.
  testsupport::WriteAll(one, Record("", "        1 acgt\n") + Record("", "        1 acgta\n"));
  ASSERT_TRUE(m.LoadFromFile(one));
  ASSERT_EQ(m.Count(), 1);
  EXPECT_EQ(m.getBank(0)->Bases(), "ACGTA");
  // The 4-base record is dropped with this log line, and the numbering counts only the records
  // that are kept.
  EXPECT_TRUE(LogHas(m.Log, "Part contains no bases!"));
  EXPECT_EQ(m.getBank(0)->ShortName(), "one.gb");  // one record kept: not numbered
}

TEST(Gbk, BadFilesAreRefusedWithTheirReason) {
  testsupport::TempDir dir;
  // GenBank text under a .fasta name is refused, though its content is a valid record.
  testsupport::WriteAll(dir / "r.fasta", Record());
  // It has ORIGIN and bases but no '//' line, so no record ever ends.
  testsupport::WriteAll(dir / "noend.gb", "LOCUS       X\nORIGIN\n        1 acgtacgt\n");
  testsupport::WriteAll(dir / "empty.gb", "");
  struct Case { std::string file; const char* log; } cases[] = {
      {"missing.gb", "File does not exist!"},
      {"r.fasta", "Invalid file type."},
      {"noend.gb", "Cannot find end of the file."},
      {"empty.gb", "Cannot find end of the file."},
  };
  for (const Case& c : cases) {
    TMultiGbk m;
    EXPECT_FALSE(m.LoadFromFile((dir / c.file).string())) << c.file;
    // A failed load leaves no records.
    EXPECT_EQ(m.Count(), 0);
    EXPECT_TRUE(LogHas(m.Log, c.log)) << m.Log.Text();
  }
}

TEST(Gbk, WritesRecordsAsFasta) {
  testsupport::TempDir dir;
  auto g = Parse(Record("", "        1 " + std::string(75, 'a') + "\n"));
  const std::string out = (dir / "one.fasta").string();
  ASSERT_TRUE(g->SaveAsFasta(out));
  // 75 bases wrap into 70 and 5, the header comes from the stem 'one', and the last line has no
  // line end.
  EXPECT_EQ(testsupport::ReadAll(out), "> one \r\n" + std::string(70, 'A') + "\r\nAAAAA");

  g->NameUse_Definit = false;
  // The file name is GenerateNameFromField's result with NameUse_Definit off, plus '.FASTA',
  // inside the 'auto' folder, which is created.
  ASSERT_TRUE(g->SaveAsFasta_AutoName((dir / "auto").string()));
  const std::string named = (dir / "auto" / "E. coli  strain K12  AB123456.1.FASTA").string();
  // The written path becomes the record's file name.
  EXPECT_EQ(g->FileNameParent(), named);
  EXPECT_EQ(testsupport::ReadAll(named), "> E. coli  strain K12  AB123456.1 \r\n" + std::string(70, 'A') + "\r\nAAAAA");

  // A name no file system can hold is refused, not cut.
  auto longName = Parse(Record(Q + "/product=\"" + std::string(300, 'p') + "\"\n"));
  // 300 p's in /product make the generated name too long, so nothing is written.
  EXPECT_FALSE(longName->SaveAsFasta_AutoName(dir.str()));
  EXPECT_TRUE(LogHas(longName->Log, "File name is too long: "));

  testsupport::WriteAll(dir / "plain", "x");
  EXPECT_FALSE(g->SaveAsFasta((dir / "plain" / "x.fasta").string()));
  // A file stands where the folder should be, so the save fails and says so in the log.
  EXPECT_TRUE(LogHas(g->Log, "Cannot write file"));
}

TEST(Gbk, SingleRecordLoadWarnsAndReads) {
  testsupport::TempDir dir;
  testsupport::WriteAll(dir / "one.gb", Record());
  std::vector<std::string> told;
  TGbkObj g;
  g.Notifier = [&](vantor::TMsgKind, const std::string& t) { told.push_back(t); };
  // Loading a single record reports itself as unimplemented through the notifier, yet it still
  // returns true and parses the record.
  EXPECT_TRUE(g.LoadFromFile((dir / "one.gb").string()));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "TGbkObj.LoadFromFile \r\nNot implemented yet! \r\nPlease use the TMultiGbk object to load "
                     "files from disk.");
  EXPECT_EQ(g.Fields.ORIGIN, "GATCCTCCATATACAACGGT");
}

TEST(Gbk, RealFilesReadLikeBiopython) {
  for (const char* rel : {"genbank/cor6_6.gb", "genbank/NC_005816.gb", "genbank/arab1.gb", "genbank/extra_keywords.gb",
                          "genbank/noref.gb", "genbank/origin_line.gb", "genbank/pri1.gb"}) {
    SCOPED_TRACE(rel);
    REQUIRE_TESTDATA(path, rel);
    REQUIRE_PEER(recs, "genbank", path);
    TMultiGbk m;
    ASSERT_TRUE(m.LoadFromFile(path)) << m.Log.Text();
    // The file must split into as many records as the peer found.
    ASSERT_EQ(m.Count(), static_cast<int>(recs.size()));
    for (int i = 0; i < m.Count(); ++i) {
      TGbkObj& g = *m.getBank(i);
      const peer::RRecord& r = recs[static_cast<size_t>(i)];
      EXPECT_EQ(g.Fields.ORIGIN, r.Seq) << r.Id;
      // VERSION must equal the peer's record id.
      EXPECT_EQ(g.Fields.VERSION, r.Id);
      EXPECT_EQ(g.Fields.FEATURES.organism, r.Organism);
      const std::string name = fs::path(path).filename().string();
      // The numbered short name is used only when the file holds several records.
      EXPECT_EQ(g.ShortName(), m.Count() > 1 ? "[" + std::to_string(i) + "] " + name : name);
    }
  }
}

TEST(Gbk, RealEdgeFiles) {
  // Protein records: only the letters a DNA sequence can hold are kept.
  for (const char* rel : {"genbank/blank_seq.gb", "genbank/NP_416719.gbwithparts"}) {
    SCOPED_TRACE(rel);
    REQUIRE_TESTDATA(path, rel);
    REQUIRE_PEER(recs, "genbank", path);
    ASSERT_EQ(recs.size(), 1u);
    std::string dnaLetters;
    for (char c : recs[0].Seq)
      if (std::string("ABCDGHKMNRSTVWY").find(c) != std::string::npos) dnaLetters += c;
    TMultiGbk m;
    ASSERT_TRUE(m.LoadFromFile(path)) << m.Log.Text();
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(m.getBank(0)->Fields.ORIGIN, dnaLetters);
    // Dropping the non-DNA letters makes the read shorter than the peer's sequence.
    EXPECT_LT(m.getBank(0)->NoOfBases(), static_cast<int>(recs[0].Seq.size()));
  }
  REQUIRE_TESTDATA(blank, "genbank/blank_seq.gb");
  TMultiGbk m;
  ASSERT_TRUE(m.LoadFromFile(blank));
  // This pins the name built from the fields of a real record.
  EXPECT_EQ(m.getBank(0)->GenerateNameFromField(),
            "Homo sapiens  cannabinoid receptor 2 (macrophage) [Homo sapiens].  CNR2  NP_001832.1");

  // A contig record without ORIGIN has no bases: nothing is kept.
  REQUIRE_TESTDATA(contig, "genbank/DS830848.gb");
  // Its only record is dropped, so the file load fails and logs both messages.
  EXPECT_FALSE(m.LoadFromFile(contig));
  EXPECT_TRUE(LogHas(m.Log, "Part contains no bases!"));
  EXPECT_TRUE(LogHas(m.Log, "File is invalid or empty."));

  REQUIRE_TESTDATA(noEnd, "genbank/no_origin_no_end.gb");
  EXPECT_FALSE(m.LoadFromFile(noEnd));
  EXPECT_TRUE(LogHas(m.Log, "Cannot find end of the file."));
  // The failed load leaves no records, although the same object held a record from its earlier
  // load.
  EXPECT_EQ(m.Count(), 0);
}
