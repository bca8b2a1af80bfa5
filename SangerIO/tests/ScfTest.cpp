/*
 * Tests TScfObj, which reads and writes SCF chromatograms. Files on disk and byte strings in
 * memory are loaded, then their bases, peak indexes, per-base probabilities and four traces are
 * checked, and the reads are written back out. Real files are compared with io_lib's scf_dump,
 * whose text output PeerDump parses, and four of them with the ABIF reads they were converted
 * from. Synthetic files that BuildScf makes from an ScfSpec test the header checks, the peak
 * repair, the trace decoding and the letter cleaning. Written files are read back by this reader
 * and, when the io_lib tools are installed, by io_lib too; otherwise those comparisons are
 * skipped.
 */
#include "ReadSCF.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>

#include "ChromaFixtures.h"
#include "ReadABI.h"
#include "TestData.h"

namespace {

using fixtures::BuildScf;
using fixtures::ScfSpec;

// What io_lib's scf_dump prints for a file: the header, the bases and the decoded traces.
struct PeerScf {
  // Maps each header field name to its value, as scf_dump prints them.
  std::map<std::string, std::string> Header;
  std::string Letters;
  // One peak sample index per base, in file order.
  std::vector<uint32_t> Peaks;
  std::vector<std::array<int, 4>> Probs;
  // Trace points in A, C, G, T order, the same order as the section names in PeerDump.
  std::vector<uint16_t> Traces[4];
};

// Runs scf_dump on File and fills Out one section at a time. A line starting with '[' switches the
// section, and blank lines are skipped. It returns false when the tool is missing or exits with a
// non-zero code, so callers can skip instead of failing.
bool PeerDump(const std::string& File, PeerScf& Out) {
  const std::string tool = fixtures::FindProgram("scf_dump");
  if (tool.empty()) return false;
  std::string text;
  if (fixtures::RunProgram({tool, File}, text) != 0) return false;
  std::istringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      section = line;
      continue;
    }
    if (line.empty()) continue;
    std::istringstream ls(line);
    if (section == "[Header]") {
      std::string value, hash, name;
      // A header line reads as the value, a separator token and the field name, and the name
      // becomes the map key.
      ls >> value >> hash >> name;
      Out.Header[name] = value;
    } else if (section == "[Bases]") {
      std::string letter;
      uint32_t peak;
      std::array<int, 4> p{};
      // A base line holds the letter, its peak index and the four probabilities.
      ls >> letter >> peak >> p[0] >> p[1] >> p[2] >> p[3];
      Out.Letters += letter;
      Out.Peaks.push_back(peak);
      Out.Probs.push_back(p);
    } else {
      const char* names[] = {"[A_Trace]", "[C_Trace]", "[G_Trace]", "[T_Trace]"};
      for (int k = 0; k < 4; ++k) {
        if (section == names[k]) {
          long v;
          // Each value is read as a long, then narrowed to 16 bits.
          ls >> v;
          Out.Traces[k].push_back(static_cast<uint16_t>(v));
        }
      }
    }
  }
  return true;
}

// The SCF letters as this reader keeps them: anything outside the IUPAC set becomes N.
std::string AsRead(std::string s) {
  // Case is kept, and only chars outside both the upper- and lower-case IUPAC sets are replaced.
  for (char& c : s)
    if (std::string("ABCDGHKMNRSTVWYabcdghkmnrstvwy").find(c) == std::string::npos) c = 'N';
  return s;
}

std::vector<uint32_t> PeaksOf(const TScfObj& s) {
  std::vector<uint32_t> p;
  // BaseArray is indexed from 1, so element 0 of the vector is base 1.
  for (uint32_t i = 1; i <= s.NoOfBases(); ++i) p.push_back(s.BaseArray[i].Ptr2Smpl);
  return p;
}

void ExpectSameRead(const TScfObj& a, const TScfObj& b) {
  EXPECT_EQ(a.Bases(), b.Bases());
  EXPECT_EQ(PeaksOf(a), PeaksOf(b));
  ASSERT_EQ(a.NoOfBases(), b.NoOfBases());
  for (uint32_t i = 1; i <= a.NoOfBases(); ++i) {
    const TBase_v30 &x = a.BaseArray[i], &y = b.BaseArray[i];
    // ASSERT stops at the first base whose probabilities differ instead of reporting every later
    // one.
    ASSERT_TRUE(x.prob_A == y.prob_A && x.prob_C == y.prob_C && x.prob_G == y.prob_G && x.prob_T == y.prob_T)
        << "base " << i;
  }
  EXPECT_EQ(a.TraceA, b.TraceA);
  EXPECT_EQ(a.TraceC, b.TraceC);
  EXPECT_EQ(a.TraceG, b.TraceG);
  EXPECT_EQ(a.TraceT, b.TraceT);
}

// The expected counts for each real file; invalidLetters selects which warning the load must log.
struct RealScf {
  const char* file;
  uint32_t bases;
  uint32_t samples;
  bool invalidLetters;  // io_lib writes '-' for N; this reader turns it back with a warning
};
const RealScf kRealScf[] = {
    {"scf/310.scf", 868, 9826, true},
    {"scf/3730.scf", 1165, 16302, false},
    {"scf/Achl_ACHLO006-09_1_F.scf", 703, 9713, true},
    {"scf/Achl_ACHLO006-09_2_R.scf", 705, 9381, true},
    {"scf/heterozygous.scf", 605, 16215, false},
    {"scf/homozygous.scf", 722, 16275, false},
};

TEST(TScfObj, RealFilesMatchAnIndependentReader) {
  for (const RealScf& c : kRealScf) {
    SCOPED_TRACE(c.file);
    REQUIRE_TESTDATA(file, c.file);
    TScfObj s;
    ASSERT_TRUE(s.LoadFromFile(file)) << s.Log.Text();
    EXPECT_EQ(s.FileName(), file);
    EXPECT_EQ(s.NoOfBases(), c.bases);
    EXPECT_EQ(s.NrOfSamples(), c.samples);
    // The version is four bytes without a terminator, so exactly four are taken.
    EXPECT_EQ(std::string(s.H.Version, 4), "3.00");
    EXPECT_EQ(s.Log.GetErrors(), "");
    EXPECT_EQ(s.Log.GetWarnings(), c.invalidLetters ? "Invalid bases detected and automatically fixed." : "");
    EXPECT_FALSE(s.Comments.empty());

    PeerScf peer;
    // When scf_dump is missing, a note is printed and the comparison is skipped for this file
    // instead of failing.
    if (!PeerDump(file, peer)) {
      std::cout << "[   NOTE   ] scf_dump (staden-io-lib-utils) absent: peer comparison skipped\n";
      continue;
    }
    EXPECT_EQ(s.Bases(), AsRead(peer.Letters));
    EXPECT_EQ(PeaksOf(s), peer.Peaks);
    // The loop is bounded by both sides, so a short peer dump is never read past its end.
    for (uint32_t i = 1; i <= s.NoOfBases() && i <= peer.Probs.size(); ++i) {
      const auto& p = peer.Probs[i - 1];
      const TBase_v30& b = s.BaseArray[i];
      ASSERT_EQ((std::array<int, 4>{b.prob_A, b.prob_C, b.prob_G, b.prob_T}), p) << "base " << i;
    }
    EXPECT_EQ(s.TraceA, peer.Traces[0]);
    EXPECT_EQ(s.TraceC, peer.Traces[1]);
    EXPECT_EQ(s.TraceG, peer.Traces[2]);
    EXPECT_EQ(s.TraceT, peer.Traces[3]);
  }
}

// Four of the SCF files were converted by another program from the ABIF files of the same name.
TEST(TScfObj, ConvertedFilesHoldTheAbifRead) {
  for (const char* name : {"instruments/310", "instruments/3730", "contigs/Achl_ACHLO006-09_1_F",
                           "contigs/Achl_ACHLO006-09_2_R"}) {
    SCOPED_TRACE(name);
    // Strips the folder, so 'instruments/310' gives '310': the SCF file is 'scf/310.scf' while the
    // ABIF path keeps its folder.
    const std::string base = std::string(name).substr(std::string(name).find('/') + 1);
    REQUIRE_TESTDATA(scfFile, "scf/" + base + ".scf");
    REQUIRE_TESTDATA(abiFile, std::string("abif/") + name + ".ab1");
    TScfObj s;
    TAbiObj a;
    ASSERT_TRUE(s.LoadFromFile(scfFile));
    ASSERT_TRUE(a.LoadFromFile(abiFile));
    EXPECT_EQ(s.Bases(), a.Side1.BaseArray);
    // The ABIF peak array has an unused slot 0. Dropping it lines the array up with PeaksOf, which
    // starts at base 1.
    std::vector<uint32_t> abiPeaks(a.Side1.Ptr2Smpl.begin() + 1, a.Side1.Ptr2Smpl.end());
    EXPECT_EQ(PeaksOf(s), abiPeaks);
    for (const TAbiTrace* t : {&a.Trace1, &a.Trace2, &a.Trace3, &a.Trace4}) {
      // The SCF trace is picked by the ABIF trace's letter, so Trace1 to Trace4 may come in any
      // order.
      const TWordTrace* scfTrace = t->Name == 'A' ? &s.TraceA : t->Name == 'C' ? &s.TraceC
                                 : t->Name == 'G' ? &s.TraceG : &s.TraceT;
      EXPECT_EQ(*scfTrace, t->Points) << "trace " << t->Name;
    }
  }
}

TEST(TScfObj, HeaderAndSizeChecks) {
  struct Case {
    const char* name;
    std::string data;
    bool ok;
    const char* error;
  };
  // Each spec differs from good in one field, so each case tests a single check.
  ScfSpec twoBases;
  twoBases.Letters = "AC";
  twoBases.Peaks = {3, 9};
  ScfSpec good;
  good.Letters = "ACGT";
  good.Peaks = {3, 6, 9, 12};
  ScfSpec upper = good;
  upper.Magic = ".SCF";
  ScfSpec old = good;
  old.Version = "2.90";
  ScfSpec newer = good;
  newer.Version = "3.10";
  ScfSpec abif = good;
  abif.Magic = "ABIF";
  ScfSpec other = good;
  other.Magic = "RIFF";
  ScfSpec noSamples = good;
  noSamples.Samples = 0;
  std::string longComments = BuildScf(good);
  longComments[28] = 0x7F;  // comments size far past the end

  std::string tooSmall = BuildScf(good);
  // 511 bytes is refused as too small, while the 512-byte case gets past that check.
  tooSmall.resize(511);
  // Each expected text is compared with all of the logged errors, so an empty one means no error
  // at all.
  const std::vector<Case> cases = {
      {"511 bytes", tooSmall, false, "Invalid file! The file is too small."},
      {"512 bytes, two bases", BuildScf(twoBases), false, "Sample file is empty!"},
      {"four bases", BuildScf(good), true, ""},
      {"upper-case magic", BuildScf(upper), true, ""},
      {"version 2.90", BuildScf(old), false,
       "SCF version below 3.00 detected! Only SCF v3.00 or higher is supported."},
      {"version 3.10", BuildScf(newer), true, ""},
      {"ABIF content", BuildScf(abif), false,
       "This is an ABI file with wrong extension.\r\nPlease correct your file name and try again."},
      {"foreign content", BuildScf(other), false, "This is not a valid SCF file! Signature doesn't match."},
      {"comments past the end", longComments, false, "This is not a valid SCF file! Signature doesn't match."},
      {"no samples", BuildScf(noSamples), false,
       "Invalid SCF file. Please send the file to us and we will try to recover it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Guards the fixtures: no case is shorter than the 511 bytes the first one uses.
    EXPECT_EQ(c.data.size() >= 511, true);
    TScfObj s;
    EXPECT_EQ(s.LoadFromBytes(c.data), c.ok);
    // The log keeps line breaks as blanks.
    std::string expected = c.error;
    for (char& ch : expected)
      if (ch == '\r' || ch == '\n') ch = ' ';
    EXPECT_EQ(s.Log.GetErrors(), expected);
  }
}

TEST(TScfObj, PeaksSharingASampleMoveOn) {
  struct Case {
    std::vector<uint32_t> stored, read;
  };
  // Peaks are read so that each comes after the one before, and a peak that doesn't gets one past
  // the previous one: {0, 0, 5} becomes {1, 2, 5}. The last case shows that 20 is the last sample
  // of the default spec, so its repeated 20 stays.
  const std::vector<Case> cases = {
      {{0, 0, 5}, {1, 2, 5}},
      {{7, 7, 7}, {7, 8, 9}},
      {{3, 9, 15, 40}, {3, 9, 15, 40}},  // increasing peaks come back as they are
      {{18, 19, 19}, {18, 19, 20}},
      {{19, 20, 20}, {19, 20, 20}},      // no sample after the last one to move to
  };
  for (const Case& c : cases) {
    ScfSpec spec;
    // One A for each stored peak, so that only the peaks vary.
    spec.Letters = std::string(c.stored.size(), 'A');
    spec.Peaks = c.stored;
    TScfObj s;
    ASSERT_TRUE(s.LoadFromBytes(BuildScf(spec)));
    EXPECT_EQ(PeaksOf(s), c.read);
  }
}

TEST(TScfObj, TracesDecodeFromSecondDifferences) {
  ScfSpec spec;
  spec.Letters = "ACG";
  spec.Peaks = {1, 2, 3};
  spec.Samples = 3;
  // The stored A values are second differences. The first differences 10, 7, 7 make 10, -3, 0
  // decode to 10, 17, 24.
  spec.StoredA = {10, -3, 0};
  TScfObj s;
  ASSERT_TRUE(s.LoadFromBytes(BuildScf(spec)));
  EXPECT_EQ(s.TraceA, (TWordTrace{10, 17, 24}));
  // C was given no stored values and reads as zeros.
  EXPECT_EQ(s.TraceC, (TWordTrace{0, 0, 0}));

  // One-byte samples wrap at 8 bits, as their encoder does: 200, 205, 195 is stored as
  // 200, 5 - 200, -10 - 5, each taken modulo 256.
  spec.SampleSize = 1;
  // 61 and 241 are -195 and -15 taken modulo 256.
  spec.StoredA = {200, 61, 241};
  ASSERT_TRUE(s.LoadFromBytes(BuildScf(spec))) << s.Log.Text();
  EXPECT_EQ(s.TraceA, (TWordTrace{200, 205, 195}));
}

TEST(TScfObj, LettersOutsideIupacBecomeN) {
  ScfSpec spec;
  spec.Letters = "AuC-gX";
  // Each letter gets its own peak, so that only the letters vary.
  spec.Peaks = {1, 2, 3, 4, 5, 6};
  TScfObj s;
  ASSERT_TRUE(s.LoadFromBytes(BuildScf(spec)));
  // Case is kept, so 'g' stays lower case, while 'u', '-' and 'X' become N.
  EXPECT_EQ(s.Bases(), "ANCNgN");
  EXPECT_EQ(s.Log.GetWarnings(), "Invalid bases detected and automatically fixed.");
}

TEST(TScfObj, MissingFile) {
  testsupport::TempDir dir;
  TScfObj s;
  EXPECT_FALSE(s.LoadFromFile((dir / "none.scf").string()));
  EXPECT_EQ(s.Log.GetErrors(), "File does not exist");
}

// Our own output, read back by us: the same read, one more blank in the comments.
TEST(TScfObj, WrittenFilesReadBackUnchanged) {
  testsupport::TempDir dir;
  int byteCompared = 0;
  for (const RealScf& c : kRealScf) {
    SCOPED_TRACE(c.file);
    REQUIRE_TESTDATA(file, c.file);
    TScfObj src;
    ASSERT_TRUE(src.LoadFromFile(file));
    const std::string comments = src.Comments;
    // A copy of the header from before saving, used by the byte-layout check below.
    const RHeaderSCF before = src.H;
    const std::string out = (dir / "out.scf").string();
    ASSERT_TRUE(src.SaveToFile(out)) << src.Log.Text();
    // Saving appends one blank to Comments in the object itself, not only in the file.
    EXPECT_EQ(src.Comments, comments + " ");
    TScfObj back;
    ASSERT_TRUE(back.LoadFromFile(out)) << back.Log.Text();
    ExpectSameRead(src, back);
    EXPECT_EQ(back.Comments, comments + " ");
    EXPECT_EQ(std::string(back.H.Version, 4), "3.00");
    // The writer uses two-byte samples for these files.
    EXPECT_EQ(back.H.SampleSize, 2u);
    EXPECT_EQ(back.H.ClipLeft, src.H.ClipLeft);
    EXPECT_EQ(back.H.ClipRight, src.H.ClipRight);

    // A file already laid out the standard way comes back byte for byte, apart from the blank.
    const std::string original = testsupport::ReadAll(file);
    const std::string written = testsupport::ReadAll(out);
    // Only files with no fixed letters are compared byte for byte, and only when their comments
    // end the file and their BasesOffset is 128 plus 8 bytes per sample.
    if (!c.invalidLetters && before.CommentsOffset + before.CommentsSize == original.size() &&
        before.BasesOffset == 128 + 8 * before.NoOfSamples) {
      std::string expected = original + " ";
      // The comments grow by the one blank, and the end value becomes the new file length.
      const uint32_t size = before.CommentsSize + 1, end = static_cast<uint32_t>(expected.size());
      for (int k = 0; k < 4; ++k) {
        // Each 32-bit value is written high byte first: the shift is 24 for k = 0, down to 0 for k
        // = 3.
        expected[28 + k] = static_cast<char>(size >> (24 - 8 * k));
        expected[52 + k] = static_cast<char>(end >> (24 - 8 * k));
      }
      expected.replace(48, 4, std::string(4, '\0'));  // no private data is written
      // The comparison is made on a flag, so a mismatch doesn't print both files.
      EXPECT_EQ(written == expected, true) << "written bytes differ from the original";
      ++byteCompared;
    }
  }
  EXPECT_GE(byteCompared, 3) << "3730, heterozygous and homozygous are laid out the standard way";
}

TEST(TScfObj, TraceValuesRoundTripOverTheWholeWordRange) {
  testsupport::TempDir dir;
  TScfObj s;
  s.SetNrOfSamples(64);  // files under 512 bytes are refused as too small
  s.SetNoOfBases(3);
  // Extremes and midpoints of the 16-bit range, placed at the start of A.
  const TWordTrace head = {0, 65535, 1, 40000, 32768, 32767, 0, 65535};
  std::copy(head.begin(), head.end(), s.TraceA.begin());
  const TWordTrace g = {65535, 0, 65535, 0, 1, 2, 3, 4};
  // These fill G's last eight samples, 56 to 63.
  std::copy(g.begin(), g.end(), s.TraceG.begin() + 56);
  // C rises by 1000 each sample, up to 63000, which still fits in 16 bits.
  for (int i = 0; i < 64; ++i) s.TraceC[i] = static_cast<uint16_t>(1000 * i);
  const char letters[] = "ACG";
  for (uint32_t i = 1; i <= 3; ++i) {
    s.BaseArray[i].Base = letters[i - 1];
    // The peaks are at samples 2, 4 and 6.
    s.BaseArray[i].Ptr2Smpl = 2 * i;
    s.BaseArray[i].prob_C = static_cast<uint8_t>(10 * i);
  }
  std::memcpy(s.H.Version, "3.00", 4);
  s.H.SampleSize = 2;
  s.Comments = "caf\xC3\xA9";  // 5 bytes as UTF-8, 4 in the file
  // A spare header byte must come back unchanged after saving and loading.
  s.H.Spare[3] = 77;
  const std::string out = (dir / "words.scf").string();
  ASSERT_TRUE(s.SaveToFile(out));
  EXPECT_EQ(s.H.CommentsSize, 5u) << "bytes in the file: four letters and the blank";

  TScfObj back;
  ASSERT_TRUE(back.LoadFromFile(out));
  ExpectSameRead(s, back);
  EXPECT_EQ(back.Comments, "caf\xC3\xA9 ");
  EXPECT_EQ(back.H.Spare[3], 77u);

  // One-byte samples keep the low byte of each value.
  s.H.SampleSize = 1;
  const TWordTrace bytes = {0, 255, 1, 200, 128, 127, 0, 255};
  std::copy(bytes.begin(), bytes.end(), s.TraceA.begin());
  s.SetNrOfSamples(200);
  ASSERT_TRUE(s.SaveToFile(out));
  ASSERT_TRUE(back.LoadFromFile(out)) << back.Log.Text();
  EXPECT_EQ(back.H.SampleSize, 1u);
  EXPECT_EQ(back.TraceA, s.TraceA);
  // TraceG[56] was 65535, whose low byte is 255.
  EXPECT_EQ(back.TraceG[56], 255);
  // TraceC[1] was 1000, which is written as 1000 % 256 = 232.
  EXPECT_EQ(back.TraceC[1], 1000 % 256) << "the low byte";
}

TEST(TScfObj, FailedWritesLeaveTheOldFile) {
  testsupport::TempDir dir;
  const std::string out = (dir / "keep.scf").string();
  testsupport::WriteAll(out, "old contents");
  // An object with no samples is refused, and the existing file keeps its contents.
  TScfObj empty;
  EXPECT_FALSE(empty.SaveToFile(out));
  EXPECT_NE(empty.Log.GetErrors().find("without trace data"), std::string::npos);
  EXPECT_EQ(testsupport::ReadAll(out), "old contents");

  TScfObj s;
  s.SetNrOfSamples(4);
  s.SetNoOfBases(3);
  // A missing folder makes the save fail with an error in the log.
  EXPECT_FALSE(s.SaveToFile((dir / "no-such-folder" / "x.scf").string()));
  EXPECT_FALSE(s.Log.GetErrors().empty());
}

// io_lib reads what we write: its dump of our file and its own re-encoding of it give the same
// read as ours.
TEST(TScfObj, PeerReadsOurOutput) {
  const std::string convert = fixtures::FindProgram("convert_trace");
  // Both tools are needed; if either is missing, the whole test is skipped.
  if (convert.empty() || fixtures::FindProgram("scf_dump").empty())
    GTEST_SKIP() << "convert_trace/scf_dump (staden-io-lib-utils) absent";
  testsupport::TempDir dir;
  for (const char* name : {"scf/3730.scf", "scf/homozygous.scf", "scf/Achl_ACHLO006-09_2_R.scf"}) {
    SCOPED_TRACE(name);
    REQUIRE_TESTDATA(file, name);
    TScfObj ours;
    ASSERT_TRUE(ours.LoadFromFile(file));
    const std::string out = (dir / "ours.scf").string();
    ASSERT_TRUE(ours.SaveToFile(out));

    PeerScf peer, original;
    ASSERT_TRUE(PeerDump(out, peer));
    ASSERT_TRUE(PeerDump(file, original));
    // The peaks in our file match those of the source file as io_lib reads them.
    EXPECT_EQ(peer.Peaks, original.Peaks) << "a file read and written gives back its own peak indexes";
    EXPECT_EQ(peer.Header["samples"], std::to_string(ours.NrOfSamples()));
    // The comment size in the header counts the appended blank.
    EXPECT_EQ(peer.Header["comments_size"], std::to_string(ours.H.CommentsSize));
    EXPECT_EQ(AsRead(peer.Letters), ours.Bases());
    EXPECT_EQ(peer.Peaks, PeaksOf(ours));
    EXPECT_EQ(peer.Traces[0], ours.TraceA);
    EXPECT_EQ(peer.Traces[3], ours.TraceT);

    const std::string theirs = (dir / "theirs.scf").string();
    std::string bytes;
    // convert_trace re-encodes our file as SCF, and its output bytes are saved as theirs.scf for
    // this reader to load.
    ASSERT_EQ(fixtures::RunProgram({convert, "-in_format", "scf", "-out_format", "scf"}, bytes, out), 0);
    testsupport::WriteAll(theirs, bytes);
    TScfObj back;
    ASSERT_TRUE(back.LoadFromFile(theirs)) << back.Log.Text();
    ExpectSameRead(ours, back);
  }
}

}  // namespace
