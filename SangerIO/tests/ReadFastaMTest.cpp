/*
 * Tests TMultiFasta, which splits a FASTA file into TFastaObj records. Real files are compared
 * with a peer reader (Biopython), and small written files pin down header rules, name numbering,
 * cleaning, errors, text output, saving, splitting into one file per record, and line endings and
 * byte-order marks. LoadFromFile(path, clean) replaces whatever the object held before.
 */
#include "ReadFastaM.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SeqIOPeer.h"
#include "TestData.h"

namespace fs = std::filesystem;

namespace {

// Only ASCII letters are raised. The peer's sequences are compared in upper case, while the reader
// keeps the file's case.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// An empty Text is always found, so the cases that expect no log entry pass whatever the log
// holds.
bool LogHas(const TRamLog& Log, const std::string& Text) { return Log.Text().find(Text) != std::string::npos; }

std::string Records(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += ">r" + std::to_string(i) + "\nACGT\n";
  return s;
}

}  // namespace

TEST(MultiFasta, RealFilesReadLikeBiopython) {
  for (const char* rel : {"fasta/dups.fasta", "fasta/elderberry.fasta", "fasta/f002.fasta", "fasta/nucleotide_lib.fa"}) {
    SCOPED_TRACE(rel);
    REQUIRE_TESTDATA(path, rel);
    REQUIRE_PEER(recs, "fasta", path);
    TMultiFasta m;
    ASSERT_TRUE(m.LoadFromFile(path, true)) << m.Log.Text();
    ASSERT_EQ(m.Count(), static_cast<int>(recs.size()));
    for (int i = 0; i < m.Count(); ++i) {
      TFastaObj& f = *m.getFasta(i);
      EXPECT_EQ(f.Comment(), ">" + recs[static_cast<size_t>(i)].Description);
      EXPECT_EQ(Upper(f.Bases()), recs[static_cast<size_t>(i)].Seq);
      const std::string name = fs::path(path).filename().string();
      // Names get "[i] " only when the file holds more than one record, and IsPart is set in just
      // those cases.
      EXPECT_EQ(f.ShortName(), recs.size() > 1 ? "[" + std::to_string(i) + "] " + name : name);
      EXPECT_EQ(f.IsPart, recs.size() > 1);
    }
  }
}

TEST(MultiFasta, RecordsAreFoundAsThePeerWouldNameThem) {
  struct Case {
    std::string content;
    std::vector<std::string> comments;  // of the kept records
    std::vector<std::string> bases;
    bool numbered;
    const char* log;
  } cases[] = {
      // No '>' at all: one record of every line, not numbered.
      {"ACGT\nTTTT\n", {"> "}, {"ACGTTTTT"}, false, ""},
      // Text before the first '>' is ignored; a last '>' line starts nothing.
      {"junk\n\n>a\nACGT\n\n>b\nGGGG\n>c\n", {">a", ">b"}, {"ACGT", "GGGG"}, true, ""},
      // 3 bases are dropped, 4 kept.
      {">a\nACG\n>b\nACGT\n", {">b"}, {"ACGT"}, true, "One of the sub-samples of this MultiFasta file is empty."},
      // A '>' anywhere in a line makes it a header.
      {">a\nACGT\nACGT>x\nTTTT\n", {">a", "> ACGT>x"}, {"ACGT", "TTTT"}, true, ""},
      // A '>' inside a comment is still one record.
      {">seq>1 from a>b\nACGT\n", {">seq>1 from a>b"}, {"ACGT"}, false, ""},
  };
  testsupport::TempDir dir;
  const std::string path = (dir / "name.fasta").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    testsupport::WriteAll(path, c.content);
    TMultiFasta m;
    EXPECT_TRUE(m.LoadFromFile(path, true));
    ASSERT_EQ(m.Count(), static_cast<int>(c.comments.size()));
    for (int i = 0; i < m.Count(); ++i) {
      EXPECT_EQ(m.getFasta(i)->Comment(), c.comments[static_cast<size_t>(i)]);
      EXPECT_EQ(m.getFasta(i)->Bases(), c.bases[static_cast<size_t>(i)]);
      EXPECT_EQ(m.getFasta(i)->IsPart, c.numbered);
      EXPECT_EQ(m.getFasta(i)->ShortName(), c.numbered ? "[" + std::to_string(i) + "] name.fasta" : "name.fasta");
    }
    EXPECT_TRUE(LogHas(m.Log, c.log)) << m.Log.Text();
  }
}

TEST(MultiFasta, NumbersArePaddedToTheLastIndex) {
  testsupport::TempDir dir;
  const std::string path = (dir / "name.fasta").string();
  for (int n : {2, 10, 11, 12}) {
    testsupport::WriteAll(path, Records(n));
    TMultiFasta m;
    ASSERT_TRUE(m.LoadFromFile(path, true));
    ASSERT_EQ(m.Count(), n);
    // Numbers are padded to the width of the last index. With 11 or 12 records the last index is
    // two digits, so the first name is "[00]", while 10 records (last index 9) keep "[0]".
    const std::string first = n > 10 ? "[00] name.fasta" : "[0] name.fasta";
    EXPECT_EQ(m.getFasta(0)->ShortName(), first);
    EXPECT_EQ(m.getFasta(n - 1)->ShortName(), "[" + std::to_string(n - 1) + "] name.fasta");
  }
}

TEST(MultiFasta, CleaningIsOptionalButBasesAreAlwaysIupac) {
  testsupport::TempDir dir;
  const std::string path = (dir / "c.fa").string();
  testsupport::WriteAll(path, ">a\nnnAC-gtXnn\n");
  TMultiFasta m;
  ASSERT_TRUE(m.LoadFromFile(path, true));
  // Cleaning trims the n's at both ends. Even without it, '-' is removed and X becomes N, and
  // lower case is kept either way.
  EXPECT_EQ(m.getFasta(0)->Bases(), "ACgtN");
  ASSERT_TRUE(m.LoadFromFile(path, false));
  EXPECT_EQ(m.getFasta(0)->Bases(), "nnACgtNnn");
}

TEST(MultiFasta, BadInputIsLoggedAndNothingIsKept) {
  testsupport::TempDir dir;
  testsupport::WriteAll(dir / "empty.fasta", "");
  testsupport::WriteAll(dir / "short.fasta", ">a\nAC\n");
  testsupport::WriteAll(dir / "read.gb", ">a\nACGT\n");
  struct Case { std::string file; const char* log; } cases[] = {
      {"missing.fasta", "The file does not exist"},
      {"read.gb", "Only the following Fasta formats are supported"},
      {"empty.fasta", "File is empty"},
      {"short.fasta", "One of the sub-samples of this MultiFasta file is empty."},
  };
  for (const Case& c : cases) {
    TMultiFasta m;
    // A record already held is removed by a failed load, so the count must be 0 afterwards.
    m.Add("/old.fasta", "ACGT", "old");  // a failed load leaves nothing of before
    EXPECT_FALSE(m.LoadFromFile((dir / c.file).string(), true)) << c.file;
    EXPECT_EQ(m.Count(), 0);
    EXPECT_TRUE(LogHas(m.Log, c.log)) << m.Log.Text();
  }
}

TEST(MultiFasta, WritesOneLineOfBasesARecord) {
  TMultiFasta m;
  m.Add("/a.fasta", "AAAA", "first");
  m.Add("/b.fasta", std::string(100, 'C'), ">second");
  m.Add("/c.fasta", "GGGG", "");
  // Bases are never wrapped (100 C's stay on one line), and comments lacking '>' get "> ".
  EXPECT_EQ(m.GetAllSequences(), "> first\r\nAAAA\r\n>second\r\n" + std::string(100, 'C') + "\r\n> \r\nGGGG\r\n");
  m.ExtraSeparator = true;
  EXPECT_EQ(m.GetAllSequences(),
            "> first\r\nAAAA\r\n\r\n>second\r\n" + std::string(100, 'C') + "\r\n\r\n> \r\nGGGG\r\n\r\n");
  m.ExtraSeparator = false;
  m.NoComments = true;
  EXPECT_EQ(m.GetAllSequences(), "AAAA\r\n" + std::string(100, 'C') + "\r\nGGGG\r\n");
}

TEST(MultiFasta, SavedFileLoadsBackTheSame) {
  REQUIRE_TESTDATA(path, "fasta/nucleotide_lib.fa");
  testsupport::TempDir dir;
  TMultiFasta m;
  ASSERT_TRUE(m.LoadFromFile(path, true));
  const std::string out = (dir / "new" / "copy.fasta").string();
  // The missing "new" folder is created on the way.
  ASSERT_TRUE(m.SaveToFile(out));
  TMultiFasta back;
  ASSERT_TRUE(back.LoadFromFile(out, true));
  ASSERT_EQ(back.Count(), m.Count());
  for (int i = 0; i < m.Count(); ++i) {
    EXPECT_EQ(back.getFasta(i)->Comment(), m.getFasta(i)->Comment());
    EXPECT_EQ(back.getFasta(i)->Bases(), m.getFasta(i)->Bases());
  }
  // A write that cannot happen is a failure.
  testsupport::WriteAll(dir / "plain", "x");
  // A path under a regular file cannot be written, so the save fails and logs it.
  EXPECT_FALSE(m.SaveToFile((dir / "plain" / "copy.fasta").string()));
  EXPECT_TRUE(LogHas(m.Log, "Cannot write file"));
}

TEST(MultiFasta, SplitNamesFilesByTheSwitches) {
  testsupport::TempDir dir;
  TMultiFasta m;
  for (int i = 0; i < 12; ++i) m.Add("/data/run.fasta", "ACGTACGT", "read " + std::to_string(i));
  m.OutputFolder = (dir / "out").string() + "/";
  m.Name_UseIncrement = true;
  ASSERT_TRUE(m.Split2Fasta());
  for (int i = 1; i <= 12; ++i) {
    // For 12 records, the original name is followed by a space and a 1-based number padded to two
    // digits.
    const std::string name = std::string("run ") + (i < 10 ? "0" : "") + std::to_string(i) + ".Fasta";
    ASSERT_TRUE(fs::exists(dir / "out" / name)) << name;
  }
  // The third file holds record index 2. Its comment keeps a trailing space, and no newline
  // follows the bases.
  EXPECT_EQ(testsupport::ReadAll(dir / "out" / "run 03.Fasta"), "> read 2 \r\nACGTACGT");

  // Comments and a custom text in the name; characters a file name cannot hold become '_'.
  TMultiFasta c;
  c.Add("/data/x.fasta", "ACGT", "> a/b: c ");
  c.OutputFolder = (dir / "out2").string() + "/";
  c.Name_UseOrigName = false;
  c.Name_UseComments = true;
  c.Name_CustomName = "pre?";
  ASSERT_TRUE(c.Split2Fasta());
  // The '?', '/' and ':' in the custom text and comment become '_', and the custom text comes
  // first.
  EXPECT_TRUE(fs::exists(dir / "out2" / "pre_ a_b_ c.Fasta"));

  // A very long comment is cut so the name stays within one file name's limit.
  TMultiFasta l;
  l.Add("/data/x.fasta", "ACGT", std::string(400, 'w'));
  l.OutputFolder = (dir / "out3").string() + "/";
  l.Name_UseComments = true;
  ASSERT_TRUE(l.Split2Fasta());
  const std::string written = l.getFasta(0)->ShortName();
  // The result is 245 characters: "x " (2) plus 237 w's plus ".Fasta" (6).
  EXPECT_EQ(written.size(), 245u);
  EXPECT_EQ(written, "x " + std::string(237, 'w') + ".Fasta");
}

TEST(MultiFasta, SplitStopsAtTheFirstFailedWrite) {
  testsupport::TempDir dir;
  TMultiFasta empty;
  empty.OutputFolder = (dir / "none").string() + "/";
  EXPECT_FALSE(empty.Split2Fasta());
  // With nothing to split, the call fails and no file is written in the output folder.
  EXPECT_TRUE(fs::is_empty(dir / "none"));

  TMultiFasta m;
  for (const char* n : {"a", "b", "c"}) m.Add(std::string("/data/") + n + ".fasta", "ACGT", n);
  m.OutputFolder = (dir / "out").string() + "/";
  fs::create_directories(dir / "out" / "b.Fasta");  // a folder where the second file would go
  // The folder named b.Fasta stops the split at the second record, so a.Fasta exists and c.Fasta
  // is never tried.
  EXPECT_FALSE(m.Split2Fasta());
  EXPECT_TRUE(fs::exists(dir / "out" / "a.Fasta"));
  EXPECT_FALSE(fs::exists(dir / "out" / "c.Fasta"));
  EXPECT_TRUE(LogHas(m.Log, "Cannot write file"));

  testsupport::WriteAll(dir / "plain", "x");
  m.OutputFolder = (dir / "plain" / "sub").string() + "/";
  EXPECT_FALSE(m.Split2Fasta());
  EXPECT_TRUE(LogHas(m.Log, "Cannot create folder:"));
}

TEST(MultiFasta, NameAsComment) {
  TMultiFasta m;
  m.Add("/data/[1] read 5.ab1", "ACGT", "x");
  m.UseNameAsComment();
  // The comment is the name without its extension, with "> " before it. Brackets and spaces stay
  // as they are.
  EXPECT_EQ(m.getFasta(0)->Comment(), "> [1] read 5");
}

TEST(MultiFasta, LineEndsAndByteOrderMarks) {
  const std::string plain = ">a\nACGT\n>b\nGGGG\n";
  std::string utf16 = "\xFF\xFE";
  // UTF-16 little-endian text: the mark FF FE, then each character followed by a zero byte.
  for (char c : plain) utf16 += std::string{c, '\0'};
  struct Case { const char* what; std::string bytes; } cases[] = {
      {"CR only", ">a\rACGT\r>b\rGGGG\r"},
      {"CR LF", ">a\r\nAC\r\nGT\r\n>b\r\nGGGG"},
      {"UTF-8 mark", "\xEF\xBB\xBF" + plain},
      {"UTF-16 mark", utf16},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteAll(dir / "e.fasta", c.bytes);
    TMultiFasta m;
    ASSERT_TRUE(m.LoadFromFile((dir / "e.fasta").string(), true)) << m.Log.Text();
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.getFasta(0)->Comment(), ">a");
    EXPECT_EQ(m.getFasta(0)->Bases(), "ACGT");
    EXPECT_EQ(m.getFasta(1)->Bases(), "GGGG");
  }
}
