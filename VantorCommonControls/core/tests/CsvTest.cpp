/*
 * Tests TCSVFile as a cursor over parsed records. First, Next, Previous and Last move the cursor,
 * Fields and Cell read from it, and Cell(col, row) with a row moves it first. Parsing, navigation
 * errors, searches, separator detection, in-place edits and saving are checked against literal
 * texts. Two round trips run /usr/bin/python3 as a child process, so Python's csv module must read
 * what TCSVFile writes, and TCSVFile must read what Python writes.
 */
#include "CSV_Parser.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "TestData.h"
#include "VantorAssert.h"

extern char** environ;

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;
using Rec = std::vector<std::string>;

namespace {

// Collects every record from the first one on. Fields are read before Eof is tested, so the last
// record is included. Eof is already true on that record, so calling Next there would throw "end
// of file reached".
std::vector<Rec> AllRecords(TCSVFile& csv) {
  std::vector<Rec> out;
  csv.First();
  for (;;) {
    out.push_back(csv.Fields());
    if (csv.Eof()) return out;
    csv.Next();
  }
}

TEST(TCSVFile, QuotedFieldsSeparatorsQuotesAndLineBreaks) {
  // The doubled quote in "d""e" yields one quote character, and the quoted CRLF stays inside field
  // "x\r\ny". The trailing CRLF adds no empty third record.
  auto csv = TCSVFile::CSVFromString("a,\"b,c\",\"d\"\"e\"\r\n\"x\r\ny\",z\r\n", ',');
  EXPECT_EQ(AllRecords(*csv), (std::vector<Rec>{{"a", "b,c", "d\"e"}, {"x\r\ny", "z"}}));
  // The cursor ends on the two-field record, yet FieldCount still reports 3, so it does not follow
  // the current record.
  EXPECT_EQ(csv->FieldCount(), 3);
}

// Consecutive blank lines between records are skipped, a bare LF breaks records like CRLF, and a
// semicolon is plain text when the separator is a comma.
TEST(TCSVFile, RecordsAndTheirCount) {
  const struct {
    const char* text;
    std::vector<Rec> records;
  } cases[] = {
      {"x,y\r\n\r\n\r\nz", {{"x", "y"}, {"z"}}},
      {"\r\nx", {{""}, {"x"}}},  // a leading break is a record of one empty field
      {"a\n,b\n,c\n", {{"a"}, {"", "b"}, {"", "c"}}},  // empty first fields count too
      {"a;b", {{"a;b"}}},
      {"\"\"", {{""}}},
      {"\"\"\"\"", {{"\""}}},
  };
  for (const auto& c : cases) {
    auto csv = TCSVFile::CSVFromString(c.text, ',');
    EXPECT_EQ(AllRecords(*csv), c.records) << c.text;
    EXPECT_EQ(csv->RowCount(), static_cast<int>(c.records.size())) << c.text;
    EXPECT_TRUE(csv->Eof());
  }
}

TEST(TCSVFile, NavigationAndFieldErrors) {
  auto csv = TCSVFile::CSVFromString("h1,h2,h3\r\n1,2,3\r\n4,5,6", ',');
  // The cursor starts on the first record, so there is nothing before it.
  EXPECT_THROW(csv->Previous(), ECSVFileError);
  csv->Last();
  // Row is zero-based and counts the header line, so the third line is row 2.
  EXPECT_EQ(csv->Row, 2);
  EXPECT_EQ(csv->Cell(0), "4");
  csv->Previous();
  EXPECT_EQ(csv->Cell(1), "2");
  csv->Next();
  try {
    csv->Next();
    FAIL();
  } catch (const ECSVFileError& e) {
    EXPECT_STREQ(e.what(), "end of file reached");
  }
  try {
    csv->GetField(5);
    FAIL();
  } catch (const ECSVFileError& e) {
    EXPECT_STREQ(e.what(), "Field index too high\n\rField Queried = 5\r\nFields in row = 3");
  }
  // Each way out of range raises a different type: negative GetField raises the file error, Cell
  // past the field count fails an assertion, an unknown column name raises runtime_error, and a
  // row past the end raises the file error.
  EXPECT_THROW(csv->GetField(-1), ECSVFileError);
  EXPECT_THROW(csv->Cell(3), vantor::EAssertionFailed);
  EXPECT_THROW(csv->Cell("nope"), std::runtime_error);
  EXPECT_THROW(csv->Cell(0, 3), ECSVFileError);
  // Empty text is refused outright rather than giving one empty record.
  EXPECT_THROW(TCSVFile::CSVFromString("", ','), vantor::EAssertionFailed);
}

TEST(TCSVFile, FindAndColumns) {
  auto csv = TCSVFile::CSVFromString("Name,Size\r\nalpha,1\r\nbeta\r\ngamma,3\r\n", ',');
  // Column names are matched without regard to case against the first record.
  EXPECT_EQ(csv->FindColumn("SIZE"), 1);
  EXPECT_EQ(csv->FindText("size", "3"), 3);      // the last record is examined too
  EXPECT_EQ(csv->FindText(1, ""), 2);             // a short record holds empty fields
  EXPECT_EQ(csv->FindText(0, "delta"), -1);
  EXPECT_EQ(csv->Cell("Name", 2), "beta");
  EXPECT_THROW(csv->Cell(1, 0), ECSVFileError);  // row 0 is where the cursor is: the short record
  int r, c;
  // FindFirst searches every cell without regard to case and reports both row and column. It
  // reports -1 for both when nothing matches.
  csv->FindFirst("GAMMA", r, c);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(c, 0);
  csv->FindFirst("zeta", r, c);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(c, -1);
  // Short records are padded with empty strings, so every column has one entry per record.
  EXPECT_EQ(csv->GetColumn(0), (Rec{"Name", "alpha", "beta", "gamma"}));
  EXPECT_EQ(csv->GetColumn(1), (Rec{"Size", "1", "", "3"}));
}

TEST(TCSVFile, AutodetectSeparatorTakesTheCharacterAfterTheWord) {
  TCSVFile csv(std::string("SEP=;\r\na;b"), ',');
  // The word is matched without regard to case at the start of the text, and the character right
  // after it becomes the separator. A word that is absent leaves the separator unchanged.
  csv.AutodetectSeparator("sep=");
  EXPECT_EQ(csv.Separator(), ';');
  csv.AutodetectSeparator("absent");
  EXPECT_EQ(csv.Separator(), ';');
  // FirstDataLine skips the separator line, so the first data record splits on the detected ';'.
  csv.FirstDataLine();
  EXPECT_EQ(csv.Fields(), (Rec{"a", "b"}));
}

TEST(TCSVFile, InPlaceEdits) {
  TCSVFile csv(std::string("a\r\nb\r\nc"), ',');
  // Trailing empty fields are dropped before writing, and the cursor moves onto the appended
  // record.
  csv.Append({"d", "e", "", ""});
  EXPECT_EQ(csv.AsText(), "a\r\nb\r\nc\r\nd,e");
  EXPECT_EQ(csv.Fields(), (Rec{"d", "e"}));
  csv.Cell(0, 1);  // on b
  // Inserting before the cursor quotes a field that contains the separator and puts the cursor on
  // the new record, so Row becomes 1.
  csv.Insert({"x,y"}, true);
  EXPECT_EQ(csv.AsText(), "a\r\n\"x,y\"\r\nb\r\nc\r\nd,e");
  EXPECT_EQ(csv.Row, 1);
  EXPECT_EQ(csv.Cell(0), "x,y");
  csv.Insert({"after"}, false);
  EXPECT_EQ(csv.AsText(), "a\r\n\"x,y\"\r\nafter\r\nb\r\nc\r\nd,e");
  EXPECT_EQ(csv.Cell(0), "after");
  csv.Replace({"new", "rec"});
  EXPECT_EQ(csv.AsText(), "a\r\n\"x,y\"\r\nnew,rec\r\nb\r\nc\r\nd,e");
  EXPECT_EQ(csv.Fields(), (Rec{"new", "rec"}));
  // After a delete the cursor lands on the record that followed the deleted one.
  csv.Delete();
  EXPECT_EQ(csv.AsText(), "a\r\n\"x,y\"\r\nb\r\nc\r\nd,e");
  EXPECT_EQ(csv.Cell(0), "b");
  csv.Last();
  csv.Delete();  // the last record: the cursor goes to the new last one
  EXPECT_EQ(csv.AsText(), "a\r\n\"x,y\"\r\nb\r\nc\r\n");
  EXPECT_EQ(csv.Cell(0), "c");
  csv.Insert({"tail"}, false);
  EXPECT_EQ(csv.AsText(), "a\r\n\"x,y\"\r\nb\r\nc\r\ntail\r\n");
  csv.Append({"", ""});  // kept as a record, not an empty line
  // Six records: a, x,y, b, c, tail and the one holding a single empty field.
  EXPECT_EQ(csv.RowCount(), 6);
  EXPECT_EQ(csv.Fields(), Rec{""});
  // Random access after edits sees the edited text.
  EXPECT_EQ(csv.Cell(0, 4), "tail");
  EXPECT_EQ(csv.Cell(0, 1), "x,y");
}

TEST(TCSVFile, FilesReadOnlyOrSavedExplicitly) {
  TempDir dir;
  const auto path = dir / "t.csv";
  // In read mode a missing file is an error, unlike in write mode.
  EXPECT_THROW(TCSVFile(path.string(), ',', omRead), ECSVFileError);
  {
    TCSVFile w(path.string(), ',', omWrite);  // missing: starts empty, nothing on disk yet
    w.Append({"h1", "h2"});
    w.Append({"1", "2"});
    EXPECT_FALSE(std::filesystem::exists(path));
    std::string err;
    // Save reports failure by its result and fills the optional error string.
    ASSERT_TRUE(w.Save(&err)) << err;
  }
  // Records are joined by CRLF, with no break after the last one.
  EXPECT_EQ(ReadAll(path), "h1,h2\r\n1,2");
  TCSVFile r(path.string(), ',', omRead);
  EXPECT_EQ(r.FieldCount(), 2);
  // A read-only file refuses edits with an exception, but Save only returns false.
  EXPECT_THROW(r.Append({"x"}), ECSVFileError);
  EXPECT_FALSE(r.Save());
  EXPECT_EQ(r.Cell("h2", 1), "2");
}

// ---- round trips against Python's csv module

std::string RunPython(const std::string& script, const std::vector<std::string>& args) {
  // Runs python3 -c with the script and arguments, sends its stdout to a file in a temporary
  // folder and returns that file's text. The marker strings signal a spawn failure or a non-zero
  // exit, so a test comparing output fails visibly.
  TempDir dir;
  const std::string out = (dir / "out.txt").string();
  std::vector<std::string> argv{"/usr/bin/python3", "-c", script};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  // cargv points into the strings of argv, so argv must stay alive until posix_spawn returns.
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // File descriptor 1 of the child is opened on the output file with truncation, so only this
  // run's output is read back.
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  const int rc = posix_spawn(&pid, argv[0].c_str(), &fa, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return "<spawn failed>";
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<python failed>";
  return ReadAll(out);
}

// Records written one per line as fields joined by \x1f, bytes escaped by Python's repr-free form.
const char* kPyDump =
    "import csv,sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "  for r in csv.reader(f, delimiter=sys.argv[2]):\n"
    "    sys.stdout.write('\\x1f'.join(r) + '\\x1e')\n";

// Reads records in the same \x1f/\x1e form from argv[2], skips empty pieces and writes them with
// csv.writer to argv[1] using delimiter argv[3].
const char* kPyWrite =
    "import csv,sys\n"
    "recs = [r.split('\\x1f') for r in open(sys.argv[2], encoding='utf-8', newline='').read().split('\\x1e') if r != '']\n"
    "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
    "  csv.writer(f, delimiter=sys.argv[3]).writerows(recs)\n";

// The fields cover the separator, quotes, CRLF and a lone LF inside fields, empty fields at the
// start and in the middle, non-ASCII text, a tab, padding spaces and a semicolon, which matters
// when ';' is the separator.
const std::vector<Rec> kTricky = {
    {"plain", "with,comma", "with \"quotes\"", "line\r\nbreak"},
    {"", "empty first", "ünïcødé"},
    {"lf\nonly", "\"", "\"\"", "tab\there"},
    {"a", "", "c"},
    {"  spaced  ", "semi;colon"},
};

// Produces the same form that kPyDump prints: fields joined by \x1f and each record ended by \x1e,
// so the two strings can be compared directly.
std::string Joined(const std::vector<Rec>& recs) {
  std::string s;
  for (const Rec& r : recs) {
    for (size_t i = 0; i < r.size(); ++i) s += (i ? "\x1f" : "") + r[i];
    s += "\x1e";
  }
  return s;
}

TEST(TCSVFile, WrittenRecordsReadBackByPython) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 absent";
  // Both separators are written, so a field holding ',' or ';' must be quoted only when it matches
  // the active one.
  for (char sep : {',', ';'}) {
    TempDir dir;
    const auto path = dir / "ours.csv";
    {
      TCSVFile w(path.string(), sep, omWrite);
      for (const Rec& r : kTricky) w.Append(r);
      ASSERT_TRUE(w.Save());
    }
    EXPECT_EQ(RunPython(kPyDump, {path.string(), std::string(1, sep)}), Joined(kTricky)) << sep;
  }
}

TEST(TCSVFile, PythonWrittenRecordsReadBackByUs) {
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 absent";
  TempDir dir;
  const auto in = dir / "records.txt";
  const auto path = dir / "theirs.csv";
  WriteAll(in, Joined(kTricky));
  // The script prints nothing on success, so any marker string or stray output fails here.
  ASSERT_EQ(RunPython(kPyWrite, {path.string(), in.string(), ","}), "");
  TCSVFile r(path.string(), ',', omRead);
  EXPECT_EQ(AllRecords(r), kTricky);
  // csv.writer ends every row with CRLF, and that final break must not add an extra record.
  EXPECT_EQ(r.RowCount(), static_cast<int>(kTricky.size()));
}

}  // namespace
