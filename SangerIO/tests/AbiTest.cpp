/*
 * Checks the ABI chromatogram reader TAbiObj in three ways. The first is a tab-separated reference
 * table of real files. The second is a value-by-value comparison with Biopython's reader, run
 * through /usr/bin/python3. The third uses hand-built files from the fixtures that cover damaged
 * starts, peak repairs, tags cut by the file end, inline tag values and the text reports. Small
 * helpers parse the table and compare the reader's 1-based arrays, whose index 0 is unused, with
 * plain lists. Repaired adjusts expected peak lists for the repairs the reader makes; both the
 * table and the Biopython comparisons use it.
 */
#include "ReadABI.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

#include "ChromaFixtures.h"
#include "TestData.h"

namespace {

using fixtures::AbifTag;
using fixtures::SimpleAbif;

// Splits on sep and keeps empty fields. getline drops a trailing empty field, so the last step
// adds it back: "a,b," gives "a", "b", "". An empty string gives no fields.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  if (!s.empty() && s.back() == sep) out.emplace_back();
  return out;
}

// Empty fields are skipped, so "" and "1,,2" both parse; a non-numeric field makes std::stoi
// throw, which fails the test.
std::vector<int> Numbers(const std::string& csv) {
  std::vector<int> out;
  for (const std::string& v : Split(csv, ','))
    if (!v.empty()) out.push_back(std::stoi(v));
  return out;
}

// The reader's arrays start at index 1, so element 0 is skipped; n caps the count, and SIZE_MAX
// takes every element.
std::vector<int> Head(const std::vector<uint16_t>& oneBased, size_t n) {
  std::vector<int> out;
  for (size_t i = 1; i < oneBased.size() && out.size() < n; ++i) out.push_back(oneBased[i]);
  return out;
}

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Peaks the reader repairs in the real files: file, 1-based position, value in the file, value read.
struct Repair {
  const char* file;
  size_t position;
  int stored;
  int read;
};
// The one entry says the file stores 4 at peak 2 and the reader yields 5 there.
const Repair kRepairs[] = {
    {"abif/contigs/Achl_RBNII396-13_2_R.ab1", 2, 4, 5},  // two bases on sample 4
};

// A repair applies only when the expected list reaches the position and still holds the stored
// value there; shorter or already corrected lists pass unchanged.
std::vector<int> Repaired(const std::string& file, std::vector<int> peaks) {
  for (const Repair& r : kRepairs)
    if (file == r.file && r.position <= peaks.size() && peaks[r.position - 1] == r.stored)
      peaks[r.position - 1] = r.read;
  return peaks;
}

// One table row: the file path, the counts of bases, peak locations and trace points, the first
// peaks and quality values as comma lists, and an optional sequence.
struct ReferenceRow {
  std::string file, sequence;
  uint32_t bases, plocs, tracePoints;
  std::vector<int> plocHead, qvHead;
};

std::vector<ReferenceRow> ReadReference(const std::string& path) {
  std::vector<ReferenceRow> rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Skips blank lines, '#' comments and the header row that starts with "file" and a tab. Rows
    // with fewer than six fields are skipped as well, and a missing seventh field means an empty
    // sequence.
    if (line.empty() || line[0] == '#' || line.rfind("file\t", 0) == 0) continue;
    const auto f = Split(line, '\t');
    if (f.size() < 6) continue;
    ReferenceRow r;
    r.file = f[0];
    r.bases = static_cast<uint32_t>(std::stoul(f[1]));
    r.plocs = static_cast<uint32_t>(std::stoul(f[2]));
    r.tracePoints = static_cast<uint32_t>(std::stoul(f[3]));
    r.plocHead = Numbers(f[4]);
    r.qvHead = Numbers(f[5]);
    r.sequence = f.size() > 6 ? f[6] : "";
    rows.push_back(r);
  }
  return rows;
}

// Checks the base and peak counts exactly, plus the first ten peaks (after known repairs) and the
// first ten quality values; the quality count must equal the base count.
void ExpectSideMatches(const TSide& side, const ReferenceRow& r, bool ignoreCase) {
  EXPECT_EQ(side.NrOfBases, r.bases);
  EXPECT_EQ(side.NrOfPtrs, r.plocs);
  if (ignoreCase) {
    EXPECT_EQ(Upper(side.BaseArray), Upper(r.sequence));
  } else {
    EXPECT_EQ(side.BaseArray, r.sequence);
  }
  EXPECT_EQ(Head(side.Ptr2Smpl, 10), Repaired(r.file, r.plocHead));
  EXPECT_EQ(Head(side.QVData.QvMX, 10), r.qvHead);
  EXPECT_EQ(side.QVData.NrOfQV, r.bases);
}

TEST(TAbiObj, RealFilesMatchTheReferenceTable) {
  REQUIRE_TESTDATA(table, "abif/REFERENCE.tsv");
  const auto rows = ReadReference(table);
  // An unreadable table gives no rows and so fails here instead of passing with nothing checked.
  ASSERT_GE(rows.size(), 24u);
  for (const ReferenceRow& r : rows) {
    SCOPED_TRACE(r.file);
    TAbiObj a;
    const bool ok = a.LoadFromFile(testsupport::TestDataFile(r.file));
    // Rows with zero bases are files the reader must refuse with exactly this one error.
    if (r.bases == 0) {  // fragment analysis: no base calls, no sequencing traces
      EXPECT_FALSE(ok);
      EXPECT_EQ(a.Log.GetErrors(), "The number of samples is zero!");
      continue;
    }
    ASSERT_TRUE(ok) << a.Log.Text();
    EXPECT_EQ(a.Log.GetErrors(), "");
    EXPECT_EQ(a.Log.GetWarnings(), "");
    EXPECT_EQ(a.Trace1.NumberOf, r.tracePoints);
    EXPECT_EQ(a.H.NrOfSamples, r.tracePoints);
    ExpectSideMatches(a.Side2, r, false);
    // For this one file the second side must match the table exactly, while the first matches only
    // when case is ignored, and the two sides must still differ.
    const bool lowerCaseSide2 = r.file == "abif/instruments/no_smpl1.ab1";
    ExpectSideMatches(a.Side1, r, lowerCaseSide2);
    if (lowerCaseSide2) {
      EXPECT_NE(a.Side1.BaseArray, a.Side2.BaseArray) << "only the letter case differs";
    }
    // Trace names are joined in Trace1..Trace4 order, and every loadable table file must give G,
    // A, T, C.
    EXPECT_EQ(std::string() + a.Trace1.Name + a.Trace2.Name + a.Trace3.Name + a.Trace4.Name, "GATC");
  }
}

TEST(TAbiObj, FilesOutsideTheTable) {
  struct Case {
    const char* file;
    bool ok;
    uint32_t bases;
    const char* error;
  };
  // Each case checks the load result, the full error text and the base count of side 1, which
  // stays 0 for the refused file.
  const Case cases[] = {
      {"abif/instruments/fake.ab1", false, 0, "The size of this ABI file is invalid!"},
      {"abif/instruments/abiview.abi", true, 838, ""},
      {"abif/instruments/noprintabif.ab1", true, 692, ""},
      {"abif/heterozygous/heterozygous.ab1", true, 605, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    REQUIRE_TESTDATA(file, c.file);
    TAbiObj a;
    EXPECT_EQ(a.LoadFromFile(file), c.ok);
    EXPECT_EQ(a.Log.GetErrors(), c.error);
    EXPECT_EQ(a.Side1.NrOfBases, c.bases);
  }
  // The older layout has no quality values: every base gets 0.
  REQUIRE_TESTDATA(old, "abif/instruments/abiview.abi");
  TAbiObj a;
  ASSERT_TRUE(a.LoadFromFile(old));
  EXPECT_EQ(a.Side1.QVData.NrOfQV, 838u);
  // 839 zeros: the 838 bases plus the unused index 0.
  EXPECT_EQ(a.Side1.QVData.QvMX, std::vector<uint16_t>(839, 0));
}

// Every value of every file against Biopython's reader: letters, quality values, all peak
// locations and all four traces.
const char* const kBiopythonDump = R"PY(
import sys
from Bio import SeqIO
for path in sys.argv[1:]:
    print("FILE " + path)
    try:
        raw = SeqIO.read(path, "abi").annotations["abif_raw"]
    except Exception as e:
        print("ERROR")
        continue
    for key in ("DATA9", "DATA10", "DATA11", "DATA12", "PLOC1", "PLOC2", "PCON1", "PCON2"):
        v = raw.get(key, b"")
        v = list(v) if isinstance(v, (bytes, tuple, list)) else []
        print(key + " " + " ".join(str(x) for x in v))
    for key in ("PBAS1", "PBAS2"):
        print(key + " " + raw.get(key, b"").decode("latin-1"))
)PY";

// Hands every .ab1, .abi and .fsa file under the test data to one Python run, parses its "KEY
// values" lines into a map per file, then compares the reader with it value by value.
TEST(TAbiObj, EveryValueMatchesBiopython) {
  const std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "";
  REQUIRE_TESTDATA(dir, "abif");
  if (python.empty()) GTEST_SKIP() << "/usr/bin/python3 absent";
  std::vector<std::string> argv = {python, "-c", kBiopythonDump};
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".ab1" || ext == ".abi" || ext == ".fsa") argv.push_back(e.path().string());
  }
  std::string out;
  ASSERT_EQ(fixtures::RunProgram(argv, out), 0);
  // Output without any "FILE " line means the script produced nothing usable, so the test is
  // skipped rather than failed.
  if (out.find("FILE ") == std::string::npos) GTEST_SKIP() << "Biopython absent";

  std::map<std::string, std::map<std::string, std::string>> peer;
  std::string current;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    const size_t sp = line.find(' ');
    // The key is the text before the first space. "ERROR" has no space and gets an empty value,
    // and a tag printed with nothing after its space also maps to "".
    const std::string key = line.substr(0, sp), value = sp == std::string::npos ? "" : line.substr(sp + 1);
    if (key == "FILE") current = value;
    else peer[current][key] = value;
  }
  int compared = 0;
  for (auto& [path, tags] : peer) {
    SCOPED_TRACE(path);
    if (tags.count("ERROR")) continue;  // files Biopython refuses are covered elsewhere
    TAbiObj a;
    // A refusal is accepted only when Biopython found no side-2 letters either.
    if (!a.LoadFromFile(path)) {
      EXPECT_TRUE(tags["PBAS2"].empty()) << a.Log.Text();
      continue;
    }
    ++compared;
    auto numbers = [](const std::string& s) {
      std::vector<int> v;
      std::istringstream ns(s);
      int x;
      while (ns >> x) v.push_back(x);
      return v;
    };
    const TAbiTrace* traces[] = {&a.Trace1, &a.Trace2, &a.Trace3, &a.Trace4};
    for (int k = 0; k < 4; ++k) {
      std::vector<int> expected = numbers(tags["DATA" + std::to_string(9 + k)]);
      // Negative trace values are clamped to 0, because the reader stores unsigned points and
      // reads negatives as 0, as the inline-value test below checks.
      for (int& v : expected) v = std::max(v, 0);
      EXPECT_EQ(std::vector<int>(traces[k]->Points.begin(), traces[k]->Points.end()), expected) << "DATA" << 9 + k;
    }
    // The path is cut to the part after the test data directory so that Repaired can match it
    // against kRepairs.
    const std::string rel = path.substr(testsupport::TestDataDir().size());
    const TSide* sides[] = {&a.Side1, &a.Side2};
    for (int s = 0; s < 2; ++s) {
      const std::string n = std::to_string(s + 1);
      EXPECT_EQ(sides[s]->BaseArray, tags["PBAS" + n]);
      EXPECT_EQ(Head(sides[s]->Ptr2Smpl, SIZE_MAX), Repaired(rel, numbers(tags["PLOC" + n]))) << "PLOC" << n;
      const std::vector<int> qv = numbers(tags["PCON" + n]);
      // Quality values are compared only where the file has a PCON tag.
      if (!qv.empty()) {
        EXPECT_EQ(Head(sides[s]->QVData.QvMX, SIZE_MAX), qv) << "PCON" << n;
      }
    }
  }
  // Guards against a run in which nearly every file was skipped or refused.
  EXPECT_GE(compared, 25);
}

// ---- Hand-made files for what the real ones do not show ----

std::string Errors(const TAbiObj& a) { return a.Log.GetErrors(); }

// Each hand-made byte string must be refused by LoadFromBytes with exactly the listed error.
TEST(TAbiObj, ForeignAndDamagedStarts) {
  std::string scf = ".scf" + std::string(600, '\0');
  // 128 stray bytes in front move the ABIF signature away from the start of the data.
  std::string prefixed = std::string(128, 'x') + SimpleAbif("ACGT", {10, 20, 30, 40}, {});
  std::string mac = "MacHeader" + std::string(600, '\0');
  std::string dirPastEnd = SimpleAbif("ACGT", {10, 20, 30, 40}, {});
  // Byte 26 is the high byte of the big-endian offset field in the header's directory entry.
  dirPastEnd[26] = 0x7F;  // directory offset far past the end
  std::string small = SimpleAbif("ACGT", {10, 20, 30, 40}, {});
  small.resize(511);
  // A trace and letters are present but there are no PLOC tags, so the reader finds zero pointers.
  std::string noPeaks = fixtures::BuildAbif({fixtures::ShortTag("DATA", 9, std::vector<int>(50, 1)),
                                             fixtures::CharTag("PBAS", 1, "ACGT"),
                                             fixtures::CharTag("PBAS", 2, "ACGT")});
  const std::pair<std::string, const char*> cases[] = {
      {scf, "This is a SCF file with a wrong extension.  Please correct file's extension and try again."},
      {prefixed, "This ABI file is corrupt! Please send it to us and we will try to recover the information."},
      {mac, "This is a Mac file. This program does not support Mac files yet."},
      {dirPastEnd, "This ABI file is corrupt! Please send it to us and we will try to recover the information."},
      {small, "The size of this ABI file is invalid!"},
      {noPeaks, "This ABI file contains errors! (Number of pointers= 0)"},
      {SimpleAbif("AC", {10, 20}, {}), "Sample file is empty!"},
  };
  for (const auto& [data, message] : cases) {
    SCOPED_TRACE(message);
    TAbiObj a;
    EXPECT_FALSE(a.LoadFromBytes(data));
    EXPECT_EQ(Errors(a), message);
  }
  testsupport::TempDir dir;
  TAbiObj a;
  // The temporary directory is empty, so the path does not exist and gives the file error.
  EXPECT_FALSE(a.LoadFromFile((dir / "none.ab1").string()));
  EXPECT_EQ(Errors(a), "File does not exist!");
}

// Each stored peak list is written to both sides of a generated file with the given trace length,
// and both sides must read back the same repaired list. Verbosity 1 is set so that the repair
// notes can be checked through GetVerbose.
TEST(TAbiObj, PeakRepairs) {
  struct Case {
    const char* name;
    std::string letters;
    std::vector<int> stored;
    int samples;
    std::vector<int> read;
    std::string verbose;
  };
  // The two "last base" cases differ only in trace length: base 4 goes to 44 with 200 samples but
  // stops at 40 when the trace has 40 samples.
  const std::vector<Case> cases = {
      {"same sample", "ACGT", {5, 5, 5, 9}, 200, {5, 6, 7, 9}, "Bases pointing to the same sample found. Fixed."},
      {"same sample, run meets a later equal peak", "ACGTA", {5, 5, 5, 6, 20}, 200, {5, 6, 7, 8, 20},
       "Bases pointing to the same sample found. Fixed."},
      // The run 199, 199, 199 ends on the last sample: 199, 200, then 0 (past the end). The
      // order rule moves 200 to 199 + 12, and the last-base rule takes base 5 to the trace end.
      {"same sample at the trace end", "ACGTA", {180, 197, 199, 199, 199}, 200, {180, 197, 199, 211, 200},
       "Bases pointing to the same sample found. Fixed.\r\nThe sample assigned to the last base is wrong. Fixed."},
      // The first-base rule runs before the order rule: 90 - 100 is negative, so base 1 moves
      // to 90 - 12 and bases 2..5 are then in order.
      {"first base far from the second", "ACGTA", {100, 90, 95, 120, 130}, 200, {78, 90, 95, 120, 130}, ""},
      {"first base close", "ACGT", {60, 96, 100, 110}, 200, {60, 96, 100, 110}, ""},
      // Base 2 sits above base 3 and moves to 40 + 12; bases 3 and 4 are below that anchor and
      // are raised onto the line from 52 to the next peak not below it (60 at base 5).
      {"order", "ACGTAC", {40, 50, 45, 47, 60, 70}, 200, {40, 52, 54, 57, 60, 70}, ""},
      {"order without a later anchor", "ACGTAC", {40, 50, 45, 47, 49, 70}, 200, {40, 52, 52, 52, 52, 70}, ""},
      {"last base behind", "ACGT", {10, 20, 30, 25}, 200, {10, 20, 32, 44},
       "The sample assigned to the last base is wrong. Fixed."},
      {"last base capped at the trace end", "ACGT", {10, 20, 30, 25}, 40, {10, 20, 32, 40},
       "The sample assigned to the last base is wrong. Fixed."},
      {"peak beyond the trace", "ACGT", {10, 20, 500, 40}, 200, {10, 20, 32, 40}, ""},
      {"increasing peaks untouched", "ACGTACGT", {3, 15, 28, 40, 52, 66, 79, 90}, 200,
       {3, 15, 28, 40, 52, 66, 79, 90}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TAbiObj a;
    a.Log.SetVerbosity(1);
    ASSERT_TRUE(a.LoadFromBytes(SimpleAbif(c.letters, c.stored, {}, c.samples))) << a.Log.Text();
    EXPECT_EQ(Head(a.Side1.Ptr2Smpl, SIZE_MAX), c.read);
    EXPECT_EQ(Head(a.Side2.Ptr2Smpl, SIZE_MAX), c.read);
    // Each message once per side that needed it (the same-sample note once for both).
    std::string expected;
    // Lines are joined with CR LF, the separator the log uses between messages.
    for (const std::string& line : vantor::SplitLines(c.verbose)) {
      const bool perSide = line.rfind("The sample assigned", 0) == 0;
      for (int k = 0; k < (perSide ? 2 : 1); ++k) expected += (expected.empty() ? "" : "\r\n") + line;
    }
    EXPECT_EQ(a.Log.GetVerbose(), expected);
    EXPECT_EQ(a.Log.GetWarnings(), "");
  }
}

// Six peaks for four letters, so the extra peaks are repaired too; both the zero peak and the
// out-of-range peak must be reported in the info log.
TEST(TAbiObj, ZeroAndOutOfRangePeaksAreLogged) {
  TAbiObj a;
  // Only the name part of the path appears in the messages, as "sample.ab1".
  a.SetFileName("/data/run/sample.ab1");
  // Peaks beyond the letters are repaired too: peak 5 (past the trace end) moves halfway
  // between its neighbours, 30 + (60 - 30) / 2.
  ASSERT_TRUE(a.LoadFromBytes(SimpleAbif("GATC", {0, 10, 20, 30, 500, 60}, {}, 200))) << a.Log.Text();
  // The zero peak at base 1 reads as 1.
  EXPECT_EQ(Head(a.Side1.Ptr2Smpl, SIZE_MAX), (std::vector<int>{1, 10, 20, 30, 45, 60}));
  const std::string info = a.Log.GetInfo();
  EXPECT_NE(info.find("Warning in sample.ab1 file! The base G on position 1 points to sample 0"), std::string::npos);
  EXPECT_NE(info.find("The base 5 points to sample 500 which is out of range. Current number of samples 200"),
            std::string::npos);
}

TEST(TAbiObj, LongRunsOfOneSampleAreSpreadInOnePass) {
  const int n = 30000;
  // 30000 equal peaks after a 6 must be spread into 7, 8, 9 and so on, so base i lands on 5 + i
  // and the last on 30005, inside the 65000-sample trace.
  std::vector<int> peaks(n, 7);
  peaks[0] = 6;
  TAbiObj a;
  ASSERT_TRUE(a.LoadFromBytes(SimpleAbif(std::string(n, 'A'), peaks, {}, 65000))) << a.Log.Text();
  for (int i = 1; i <= n; ++i) ASSERT_EQ(a.Side2.Ptr2Smpl[i], 5 + i) << i;
}

TEST(TAbiObj, RepairsPushedOutOfRangeFailTheLoad) {
  // The first-base rule would move base 1 to 5 - 12.
  TAbiObj a;
  // 5 - 12 is -7, below the start of the trace.
  EXPECT_FALSE(a.LoadFromBytes(SimpleAbif("ACGT", {50, 5, 60, 70}, {})));
  EXPECT_EQ(a.Log.GetWarnings(), "Invalid ABI file. Please send this file to us.");
  // Fewer peaks than letters.
  EXPECT_FALSE(a.LoadFromBytes(SimpleAbif("ACGTA", {10, 20, 30, 40}, {})));
  // Four peaks for five letters must also fail; the same object is reused for the second load.
  EXPECT_EQ(a.Log.GetWarnings(), "Invalid ABI file. Please send this file to us.");
}

TEST(TAbiObj, PeaksRunningPastTheEndAreCut) {
  // Both peak tags claim 1000 values; the file holds four of them, at its very end.
  auto build = [](int32_t offset) {
    std::vector<AbifTag> tags;
    tags.push_back(fixtures::ShortTag("DATA", 9, std::vector<int>(100, 3)));
    for (int side : {1, 2}) {
      tags.push_back(fixtures::CharTag("PBAS", side, "ACGT"));
      AbifTag p = fixtures::ShortTag("PLOC", side, {0, 0, 0});
      p.NrOfElems = 1000;
      p.ForceOffset = true;
      p.Offset = offset;
      tags.push_back(p);
    }
    return fixtures::BuildAbif(tags);
  };
  // The file is built twice. The first pass only measures its size, which the offset value does
  // not change, so the second pass points both peak tags at the very end. Four 16-bit values are
  // then appended there.
  std::string file = build(0);
  file = build(static_cast<int32_t>(file.size()));
  // Each value is written as a zero high byte followed by the value, i.e. big-endian.
  for (int v : {10, 20, 30, 40}) {
    file += static_cast<char>(0);
    file += static_cast<char>(v);
  }
  TAbiObj a;
  // The load still succeeds: each side's peak list is cut to the four values present, and one
  // warning is logged per side, worded differently for the two sides, plus a hint.
  ASSERT_TRUE(a.LoadFromBytes(file)) << a.Log.Text();
  EXPECT_EQ(a.Side1.NrOfPtrs, 4u);
  EXPECT_EQ(Head(a.Side2.Ptr2Smpl, SIZE_MAX), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(a.Log.GetWarnings(),
            "This ABI file contains errors! Error: Read beyond end of file. The program will attempt to fix this "
            "problem.\r\nThis ABI file contains errors! Error: Read beyond end of file. DNA Corvo will attempt to "
            "fix this problem.");
  EXPECT_EQ(a.Log.GetHints(), "We strongly recommend you to use the SCF format instead of ABI!");
}

// Data of four bytes or less sits in the directory entry's offset field instead of elsewhere in
// the file; DATA10 (two shorts) and each PBAS (four letters) use that path, while DATA9 checks how
// signed 16-bit trace values are read.
TEST(TAbiObj, ValuesInTheOffsetFieldAndSignedTraces) {
  std::vector<AbifTag> tags = {fixtures::OrderTag("ACGT")};
  tags.push_back(fixtures::ShortTag("DATA", 9, {5, -1, -32768, 32767, 7}));
  tags.push_back(fixtures::ShortTag("DATA", 10, {1, 2}));  // four bytes: inside the entry
  tags.push_back(fixtures::ShortTag("DATA", 12, std::vector<int>(9, 1)));
  for (int side : {1, 2}) {
    tags.push_back(fixtures::CharTag("PBAS", side, "TTGA"));  // four letters: inside the entry
    tags.push_back(fixtures::ShortTag("PLOC", side, {1, 2, 3, 4}));
    tags.push_back(fixtures::CharTag("PCON", side, std::string("\x0A\x14\x1E\x28", 4)));
  }
  TAbiObj a;
  ASSERT_TRUE(a.LoadFromBytes(fixtures::BuildAbif(tags))) << a.Log.Text();
  EXPECT_EQ(a.Side1.BaseArray, "TTGA");
  EXPECT_EQ(Head(a.Side2.QVData.QvMX, 10), (std::vector<int>{10, 20, 30, 40}));
  // -1 and -32768 read as 0, while 32767 stays as it is.
  EXPECT_EQ(a.Trace1.Points, (std::vector<uint16_t>{5, 0, 0, 32767, 7}));
  EXPECT_EQ(a.Trace2.Points, (std::vector<uint16_t>{1, 2}));
  EXPECT_EQ(std::string() + a.Trace1.Name + a.Trace2.Name + a.Trace3.Name + a.Trace4.Name, "ACGT");
  // The sample count follows the first of traces 2, 3, 4 that is longer than trace 1.
  EXPECT_EQ(a.H.NrOfSamples, 9u);
}

// Checks three report texts for a SimpleAbif file with a 60-sample trace: Properties,
// ReturnAddresses with its computed offsets, and the tag listing of PrivateData.
TEST(TAbiObj, TextReports) {
  TAbiObj a;
  const std::string file = SimpleAbif("ACGTA", {10, 20, 30, 40, 50}, {}, 60);
  ASSERT_TRUE(a.LoadFromBytes(file));
  EXPECT_EQ(a.Properties(),
            "  Version:          101\r\n"
            "  No of bases1:     5\r\n"
            "  No of bases2:     5\r\n"
            "  No of QVs 1:      5\r\n"
            "  No of QVs 2:      5\r\n"
            "  No of pointers1:  5\r\n"
            "  No of pointers2:  5");
  // Layout of SimpleAbif: FWO_ inline, four traces of 120 bytes, then letters and peaks of
  // each side, the directory of 9 entries last.
  const int dir = 128 + 4 * 120 + 5 + 10 + 5 + 10;
  // The offsets follow the layout described above: the traces end at 128 + 480 = 608, side 1's
  // five letters put its peaks at 613, and side 2 follows at 623 and 628, so the directory starts
  // at 638.
  EXPECT_EQ(a.ReturnAddresses(),
            "Header size: 28 Bytes x 9 = 252. Header count: 9 records\r\n"
            ". Header address: " + std::to_string(dir) + "\r\n"
            "Bases array ofset1: 608\r\n"
            "Bases array ofset2: 623\r\n"
            "Ptrs array offset1: 613\r\n"
            "Ptrs array offset2: 628\r\n"
            "Trace order: G A T C\r\n\r\n"
            "Trace G = 60samples. Address: 128\r\n"
            "Trace A = 60samples. Address: 248\r\n"
            "Trace T = 60samples. Address: 368\r\n"
            "Trace C = 60samples. Address: 488\r\n");
  const std::string tags = a.PrivateData();
  // Each tag line shows type, element size, element count, byte size and offset, e.g. DATA has 60
  // elements of 2 bytes, 120 bytes in all, at offset 128.
  EXPECT_EQ(tags.rfind("Tags: \r\nFWO_:  2  1  4  4  1195463747\r\nDATA:  4  2  60  120  128\r\n", 0), 0u) << tags;
  EXPECT_NE(tags.find("PLOC:  4  2  5  10  613\r\n"), std::string::npos);

  // NUL characters of tag names are shown as '?'.
  std::vector<AbifTag> odd = {fixtures::CharTag(std::string("A\0B\0", 4), 1, "xyz")};
  TAbiObj b;
  // The load result is not checked; PrivateData must list the single tag either way.
  b.LoadFromBytes(fixtures::BuildAbif(odd));
  EXPECT_EQ(b.PrivateData(), "Tags: \r\nA?B?:  2  1  3  3  2021227008\r\n");  // "xyz" in the offset
}

}  // namespace
