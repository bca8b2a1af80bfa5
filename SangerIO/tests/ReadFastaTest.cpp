/*
 * Tests TFastaObj, which loads one FASTA, text or bare-base file into a header comment and cleaned
 * bases, and writes them back as wrapped FASTA, SEQ or text, choosing the writer from the
 * extension when asked. Each test writes files into a temporary folder, loads or saves them
 * through the object, and then checks the returned flag, the exact bytes and text in the object's
 * log. Messages meant for the user are caught by a notifier that is installed for the test's
 * duration. Real files are compared with the records of a peer FASTA reader.
 */
#include "ReadFasta.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SeqIOPeer.h"
#include "TestData.h"
#include "cIO.h"

namespace {

// Searches the whole log for a substring, so an empty Text matches any log, because find of an
// empty string returns 0.
bool LogHas(const TRamLog& Log, const std::string& Text) { return Log.Text().find(Text) != std::string::npos; }

// Collects what the shared user notifier would show, for the life of a test.
struct NotifierSpy {
  std::vector<std::string> Shown;
  NotifierSpy() {
    // The lambda keeps this pointer, so every message text is appended to this object's Shown in
    // the order it was sent.
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { Shown.push_back(t); }, nullptr});
  }
  // Resetting to an empty notifier stops later tests from calling into a spy that no longer
  // exists.
  ~NotifierSpy() { vantor::SetUserNotifier({}); }
};

}  // namespace

TEST(FastaObj, LoadsOneRecordAndCleansItsBases) {
  struct Case {
    // The name sets the extension and the header: an .ab1 name is refused whatever the file holds,
    // and a file with no header line gets '> ' plus the name's stem, as in '> plain'.
    const char* name;
    std::string content;
    // A header with no bases and a blank file fail. Junk before the first '>' still loads, and
    // only the first of two records is kept.
    bool ok;
    // A first line that holds '>' somewhere other than its start still becomes the header, with '>
    // ' put before it.
    const char* comment;
    // Blanks, digits, '-' and line ends are dropped and letters are upper-cased. 'NNNNACGTNN'
    // loads as 'ACGT', but a read made only of N is kept whole.
    const char* bases;
    const char* log;  // expected in the log ("" for nothing in particular)
  } cases[] = {
      {"plain.fasta", "ACGT\nacgt\n", true, "> plain", "ACGTACGT", ""},
      {"c.fasta", "seq>1\r\nACGT\r\n", true, "> seq>1", "ACGT", ""},
      {"c.fasta", ">x\nac gt1-2u\r\n\r\nxN", true, ">x", "ACGTNN", ""},
      {"n.fasta", ">x\nNNNNACGTNN\n", true, ">x", "ACGT", ""},
      {"n.fasta", ">x\nNNNN\n", true, ">x", "NNNN", ""},
      {"cr.txt", "acgt\rtttt\r", true, "> cr", "ACGTTTTT", ""},
      {"bare.seq", "  acgt gggg  ", true, "> bare", "ACGTGGGG", ""},
      {"head.fasta", ">only a comment\n", false, ">only a comment", "", "The file contains no bases! "},
      {"blank.fasta", "", false, "", "", "This FASTA file is blank"},
      {"two.fasta", "junk\n>a\nAC\nGT\n>b\nTTTT\n", true, ">a", "ACGT", "This FASTA file has no comments"},
      {"read.ab1", ">a\nACGT\n", false, "", "", "Unsupported file type!"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    // Several cases share a file name, so the content is what identifies a failing case in the
    // output.
    SCOPED_TRACE(c.content);
    const std::string path = (dir / c.name).string();
    testsupport::WriteAll(path, c.content);
    // Each case gets a fresh object, so no comment, bases or log carries over from the case
    // before.
    TFastaObj f;
    EXPECT_EQ(f.LoadFromFile(path), c.ok);
    EXPECT_EQ(f.Comment(), c.comment);
    EXPECT_EQ(f.Bases(), c.bases);
    EXPECT_TRUE(LogHas(f.Log, c.log)) << f.Log.Text();
    // FileNameParent is only checked after a load that succeeded.
    if (c.ok) {
      EXPECT_EQ(f.FileNameParent(), path);
    }
  }
  TFastaObj f;
  EXPECT_FALSE(f.LoadFromFile((dir / "missing.fasta").string()));
  EXPECT_TRUE(LogHas(f.Log, "The file does not exist or it is not valid!"));
}

TEST(FastaObj, CommentTextKeepsItsAccents) {
  testsupport::TempDir dir;
  // Windows-1252 and UTF-8 files give the same UTF-8 comment; the bases stay one byte a base.
  for (const std::string& text : {std::string(">S\xE9quence \xB5\nAC\xE9GT\n"),
                                  std::string(">S\xC3\xA9quence \xC2\xB5\nAC\xC3\xA9GT\n")}) {
    // Both inputs use the same path, so the second file overwrites the first.
    const std::string path = (dir / "accent.fasta").string();
    testsupport::WriteAll(path, text);
    TFastaObj f;
    ASSERT_TRUE(f.LoadFromFile(path));
    EXPECT_EQ(f.Comment(), ">S\xC3\xA9quence \xC2\xB5");
    // In both encodings the non-ASCII character among the bases becomes a single N.
    EXPECT_EQ(f.Bases(), "ACNGT");
    const std::string out = (dir / "out.fasta").string();
    ASSERT_TRUE(f.SaveAsFasta(out));
    // The header is the comment, a blank for the empty MetaData, then CR LF. A last line that
    // stops short of 70 bases gets no line end.
    EXPECT_EQ(testsupport::ReadAll(out), ">S\xC3\xA9quence \xC2\xB5 \r\nACNGT");
  }
}

TEST(FastaObj, WritesWrappedFastaAndBareBases) {
  testsupport::TempDir dir;
  const std::string a70(70, 'A');
  TFastaObj f;
  f.SetComment("sample 1");
  f.SetBases(a70 + a70);
  const std::string out = (dir / "sub" / "w.fasta").string();  // the folder is made
  ASSERT_TRUE(f.SaveAsFasta(out));
  // 140 bases fill exactly two 70-base lines, and each of them ends in CR LF.
  EXPECT_EQ(testsupport::ReadAll(out), "> sample 1 \r\n" + a70 + "\r\n" + a70 + "\r\n");
  // Saving makes the target the object's file name, which Save2 later reuses.
  EXPECT_EQ(f.FileNameParent(), out);

  f.SetBases(a70 + a70 + "C");
  f.MetaData = "meta";
  // Save2 rewrites the last saved path. MetaData follows the comment's blank, and the 141st base
  // sits alone on a third line with no line end.
  ASSERT_TRUE(f.Save2());
  EXPECT_EQ(testsupport::ReadAll(out), "> sample 1 meta\r\n" + a70 + "\r\n" + a70 + "\r\nC");

  // An empty comment is made from the target's name.
  TFastaObj g;
  g.SetBases("acg-tx");
  // SetBases keeps the case, drops '-' and turns the unknown 'x' into N.
  EXPECT_EQ(g.Bases(), "acgtN");
  ASSERT_TRUE(g.SaveAsFasta((dir / "named.fa").string()));
  // With no comment set, the header is built from the stem 'named' of 'named.fa'.
  EXPECT_EQ(testsupport::ReadAll(dir / "named.fa"), "> named \r\nacgtN");

  const std::string b1000(1000, 'G');
  g.SetBases(b1000);
  ASSERT_TRUE(g.SaveAsSEQ((dir / "b.seq").string()));
  // SEQ output is the bases alone, with no header and no wrapping.
  EXPECT_EQ(testsupport::ReadAll(dir / "b.seq"), b1000);
  EXPECT_EQ(g.FileFormat(), bfSEQ);
  ASSERT_TRUE(g.SaveAsTxt((dir / "b.txt").string()));
  EXPECT_EQ(g.FileFormat(), bfTXT);
  g.Clear();
  // Clear resets the format that the last save recorded.
  EXPECT_EQ(g.FileFormat(), bfNone);
}

TEST(FastaObj, RoundTripKeepsCommentAndBases) {
  testsupport::TempDir dir;
  TFastaObj f;
  f.SetComment(">read 7 | forward");
  // 333 + 11 + 70 = 414 bases give five full lines and one line of 64, and the IUPAC ambiguity
  // codes must survive the round trip.
  f.SetBases(std::string(333, 'C') + "RYKMSWBDHVN" + std::string(70, 'T'));
  ASSERT_TRUE(f.SaveAsFasta((dir / "r.fasta").string()));
  TFastaObj g;
  ASSERT_TRUE(g.LoadFromFile((dir / "r.fasta").string()));
  EXPECT_EQ(g.Comment(), f.Comment());
  EXPECT_EQ(g.Bases(), f.Bases());
}

TEST(FastaObj, SaveAutoDetectWritesTheKindOfItsExtensionAndReportsFailures) {
  testsupport::TempDir dir;
  NotifierSpy spy;
  TFastaObj f;
  f.SetBases("ACGTACGT");
  f.SetFileNameParent((dir / "x.seq").string());
  // The writer follows the extension: .seq writes bare bases, and the upper-case .FAS still writes
  // FASTA with the stem 'x' as its header.
  ASSERT_TRUE(f.Save_AutoDetect());
  EXPECT_EQ(testsupport::ReadAll(dir / "x.seq"), "ACGTACGT");
  f.SetFileNameParent((dir / "x.FAS").string());
  ASSERT_TRUE(f.Save_AutoDetect());
  EXPECT_EQ(testsupport::ReadAll(dir / "x.FAS"), "> x \r\nACGTACGT");

  f.SetFileNameParent((dir / "x.scf").string());
  // An .scf target is refused through the user notifier, and no file is created.
  EXPECT_FALSE(f.Save_AutoDetect());
  EXPECT_FALSE(std::filesystem::exists(dir / "x.scf"));
  ASSERT_FALSE(spy.Shown.empty());
  EXPECT_NE(spy.Shown.back().find("File type not supported."), std::string::npos);

  // A file in the way of the folder: nothing written, and the result says so.
  testsupport::WriteAll(dir / "plain", "x");
  const std::string blocked = (dir / "plain" / "y.fasta").string();
  // The file 'plain' stands where a folder is needed, so the folder can't be made.
  EXPECT_FALSE(f.SaveAsFasta(blocked));
  EXPECT_TRUE(LogHas(f.Log, "Cannot write file: " + blocked));
  f.SetFileNameParent(blocked);
  // Save_AutoDetect returns the FASTA writer's failure.
  EXPECT_FALSE(f.Save_AutoDetect());
}

TEST(FastaObj, RealFilesReadLikeBiopython) {
  REQUIRE_TESTDATA(single, "fasta/elderberry.fasta");  // CR LF line ends
  REQUIRE_TESTDATA(multi, "fasta/f002.fasta");
  for (const std::string& path : {single, multi}) {
    SCOPED_TRACE(path);
    REQUIRE_PEER(recs, "fasta", path);
    ASSERT_FALSE(recs.empty());
    TFastaObj f;
    ASSERT_TRUE(f.LoadFromFile(path)) << f.Log.Text();
    // Several records: the first one is read, with the warning.
    EXPECT_EQ(recs.size() > 1, LogHas(f.Log, "This FASTA file has no comments"));
    // The peer's description lacks the '>' that this object keeps at the front of its comment.
    EXPECT_EQ(f.Comment(), ">" + recs[0].Description);
    EXPECT_EQ(f.Bases(), recs[0].Seq);
  }
}

TEST(FastaObj, SetBasesKeepsOnlyIupacLettersForEveryByte) {
  std::string all;
  // All 256 byte values, taken twice, so that every char the cleaner could see is covered.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  TFastaObj f;
  f.SetBases(all + all);
  // The expected result is invalid-letter replacement followed by gap removal over the same input.
  EXPECT_EQ(f.Bases(), RemoveGaps(ReplaceInvalidBases(all + all, false)));
  f.SetBases("a-C-g t\r\n1");
  EXPECT_EQ(f.Bases(), "aCgt");
  // No gaps are left after SetBases, so RemoveAllGaps changes nothing.
  f.RemoveAllGaps();
  EXPECT_EQ(f.Bases(), "aCgt");
}
