/*
 * Tests the sample container that TBrikObjEx writes and reads. The layout is a fixed header (magic
 * word, version, record length, samples-part and cells-part sizes, reserved bytes), then a
 * 978-byte record, eight length-prefixed texts, 36-byte cells and 12-byte samples, all
 * little-endian. ContainerBytes writes a sample, and ReadBytes reads the bytes back through an
 * in-memory stream and returns the result code. The checks cover byte-exact round trips,
 * conversion of two older versions, codes for damaged input, text encoding, save guards, the reset
 * for reassembly and the QV graph.
 */
#include "SmplBrkEx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "ImportFixtures.h"
#include "QualityFixtures.h"
#include "TestData.h"
#include "cStreamMem.h"

using fixtures::ContainerBytes;
using fixtures::SameSample;
using fixtures::TOpenBrk;

namespace {

// Assembles four bytes at at as a little-endian value, starting from the most significant byte
// b[at+3].
uint32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// Writes v low byte first, the inverse of Le32, so damaged records can be patched in place.
void SetLe32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// The stream is rewound after PushData so the read starts at the header.
int ReadBytes(const std::string& Bytes, TOpenBrk& Into) {
  TVantorMemStream m;
  m.PushData(Bytes);
  m.SetPosition(0);
  return Into.ReadFromStream(m);
}

// Offset of the cells part: header, record, then the eight counted texts.
size_t CellsOffset(const std::string& b) {
  // Each text is a 4-byte length followed by that many bytes; skipping all eight lands on cell
  // slot 0.
  size_t at = brkex::HeaderSize + brkex::RecordSize;
  for (int k = 0; k < 8; ++k) at += 4 + Le32(b, at);
  return at;
}

// Every setting a user or the assembler can give a sample, different from the defaults.
void Decorate(TBrikObjEx& s) {
  // Reverse comes last so that the reversed flag and the reversed cells, with all the per-cell
  // marks above, are also stored.
  s.CommentEx = "> second comment";
  s.MetaData = "run=42; primer=M13";
  s.Disabled = true;
  s.Checked = true;
  s.IsReference = true;
  s.IsContig = true;
  s.Assembled = true;
  s.VeciniDepleated = true;
  s.ContigClass = 'B';
  s.SetAsmOffset(-17);
  s.DateAdd = 45000.123456789;
  s.DateModify = 45001.987654321;
  s.VectorShow = false;
  s.VectorColor = 0x123456;
  s.ShowLowQvBases = false;
  s.ShowMismatches = false;
  s.SetRainbowBkg(true);
  s.SetRainbowTextClr(0x010203);
  s.BaseColorA = 0x11;
  s.BaseColorC = 0x22;
  s.BaseColorG = 0x33;
  s.BaseColorT = 0x44;
  s.BaseColorN = 0x55;
  s.BaseColorGap = 0x66;
  s.ColorEErrorB = 0x77;
  s.ColorESolvedB = 0x88;
  s.ColorSelectedB = 0x99;
  s.ColorBookmarkB = 0xAA;
  s.SetColorBookmarkT(0xBB);
  s.ColorBkg = 0xCC;
  s.FontColor = 0xDD;
  s.EngTrim2 = {70, 20, 30};
  s.OrigLength = 999;
  s.Log.AddError("an error");
  s.Log.AddBold("bold line");
  s.setBookmark(5, true);
  s.setMismatch(6, msMisUnsolved);
  s.setMismatch(7, msMisSolved);
  s.setEditPoint(8, 12345);
  s.setEdtOrig(8, 'G');
  s.setHasVect(9, true);
  s.setColorB(10, 0xABCDEF);
  s.setCellIsSNP(11, true);
  s.Reverse();
}

}  // namespace

// Real reads, decorated with every stored setting, come back whole; the bytes a read-back sample
// writes are the bytes it was read from.
TEST(SampleContainer, RealSamplesRoundTripByteExact) {
  for (const char* name : {"abif/contigs/Achl_ACHLO006-09_1_F.ab1", "abif/instruments/3730.ab1", "scf/homozygous.scf",
                           "abif/instruments/no_smpl1.ab1"}) {
    SCOPED_TRACE(name);
    REQUIRE_TESTDATA(file, name);
    auto s = fixtures::ImportReal(file);
    ASSERT_TRUE(s);
    Decorate(*s);
    const std::string bytes = ContainerBytes(*s);

    TOpenBrk back;
    // rrOk is the success code; on failure the log text explains why.
    ASSERT_EQ(ReadBytes(bytes, back), brkex::rrOk) << back.Log.Text();
    EXPECT_TRUE(SameSample(*s, back));
    EXPECT_EQ(back.GoodQVStart(), s->GoodQVStart());
    EXPECT_EQ(back.LastGoodBase(), s->LastGoodBase());
    EXPECT_EQ(back.Bases(), s->Bases());
    EXPECT_EQ(back.ParentVersion(), "") << "the source file's version is not kept";
    // Writing the read-back sample must reproduce the input bytes one for one.
    EXPECT_EQ(ContainerBytes(back), bytes);
  }
}

TEST(SampleContainer, HeaderAndLayout) {
  TOpenBrk s;
  // Ten bases with QVs 30..39.
  fixtures::FillChroma(s, "ACGTACGTAC", {30, 31, 32, 33, 34, 35, 36, 37, 38, 39});
  const std::string b = ContainerBytes(s);
  // Magic and version are each a length byte followed by 16 characters.
  EXPECT_EQ(b.substr(0, 17), std::string("\x10" "DNA Corvo BrkEx ", 17));
  EXPECT_EQ(b.substr(17, 17), std::string("\x10" "4.00.01         ", 17));
  EXPECT_EQ(Le32(b, 34), 978u);
  // Both parts keep an unused slot 0: the samples part is (samples+1)·12 bytes and the cells part
  // 11·36 bytes for 10 bases.
  EXPECT_EQ(Le32(b, 38), static_cast<uint32_t>((s.NoOfSamples() + 1) * 12));
  EXPECT_EQ(Le32(b, 42), 11u * 36u);
  // 1024 reserved zero bytes follow, so the header ends at 46+1024 = 1070.
  EXPECT_EQ(b.substr(46, 1024), std::string(1024, '\0'));
  const size_t cells = CellsOffset(b);
  EXPECT_EQ(b.size(), cells + 11 * 36 + (s.NoOfSamples() + 1) * 12);
  // Record fields at their offsets: bases, samples, QV flag, a Boolean written as 1.
  const size_t r = brkex::HeaderSize;
  // Record offsets: 41 holds the base count, 69 the sample count, 73 a flag byte.
  EXPECT_EQ(Le32(b, r + 41), 10u);
  EXPECT_EQ(Le32(b, r + 69), static_cast<uint32_t>(s.NoOfSamples()));
  EXPECT_EQ(b[r + 73], 1);
  // Cell 3 ('G', QV 32) and its peak link.
  EXPECT_EQ(b[cells + 3 * 36], 'G');
  EXPECT_EQ(static_cast<uint8_t>(b[cells + 3 * 36 + 1]), 32);
  EXPECT_EQ(Le32(b, cells + 3 * 36 + 24), 26u);
}

TEST(SampleContainer, EmptyCommentsAndNoChromatogram) {
  TOpenBrk s;
  s.SetNoOfBases(12);
  s.SetBases("ACGTACGTACGT");
  const std::string b = ContainerBytes(s);
  size_t at = brkex::HeaderSize + brkex::RecordSize;
  // Both empty comments are stored as a one-character >.
  at += 4 + Le32(b, at);  // file name
  EXPECT_EQ(Le32(b, at), 1u);
  EXPECT_EQ(b[at + 4], '>');
  at += 5;
  EXPECT_EQ(Le32(b, at), 1u);
  EXPECT_EQ(b[at + 4], '>');
  // Without a chromatogram the samples part has size 0, and 12 bases give 13 cell slots.
  EXPECT_EQ(Le32(b, 38), 0u) << "no chromatogram, no samples part";
  EXPECT_EQ(b.size(), CellsOffset(b) + 13 * 36);

  TOpenBrk back;
  ASSERT_EQ(ReadBytes(b, back), 0);
  EXPECT_FALSE(back.HasChroma());
  EXPECT_EQ(back.Comment(), ">");
  EXPECT_EQ(back.CommentEx, ">");
  EXPECT_EQ(back.Bases(), "ACGTACGTACGT");
}

// Older records, hand-built from a new one: "4.00.00" cells have no mutation byte (probabilities
// one byte earlier), "3.00.21" cells stop after the peak link.
TEST(SampleContainer, OlderVersionsAreConverted) {
  TOpenBrk s;
  // Cells get distinct probabilities, cell 4 a SNP, and cell 9 an indel with area and overlap, so
  // any byte shifted by conversion shows up.
  fixtures::FillChroma(s, "ACGTACGTACGTACGT", std::vector<int>(16, 40));
  for (int i = 1; i <= 16; ++i) s.SetProbility(i, i, 2 * i, 3 * i, 4 * i);
  s.setCellIsSNP(4, true);
  RCell c = s.Cell(9);
  c.CtgMutation = mtIndel;
  c.SnpAreaRatio = 45;
  c.SnpOverlap = 77;
  s.CellSet(9, c);
  const std::string now = ContainerBytes(s);
  const size_t cells = CellsOffset(now);
  // Sixteen bases plus slot 0.
  const size_t n = 17;

  std::string v4 = now;
  v4.replace(18, 7, "4.00.00");
  for (size_t i = 0; i < n; ++i) {
    const size_t at = cells + i * 36;
    // 30..35 (probabilities, area, overlap) move to 29..34; 35 is reserved.
    v4.replace(at + 29, 6, now.substr(at + 30, 6));
    v4[at + 35] = 0;
  }
  TOpenBrk b4;
  ASSERT_EQ(ReadBytes(v4, b4), 0) << b4.Log.Text();
  for (int i = 1; i <= 16; ++i) {
    const RCell want = s.Cell(i), got = b4.Cell(i);
    EXPECT_EQ(got.Base, want.Base);
    EXPECT_EQ(got.Ptr2Smpl, want.Ptr2Smpl);
    EXPECT_EQ(got.SnpOrig, want.SnpOrig);
    EXPECT_EQ(got.CellProb.T, want.CellProb.T);
    EXPECT_EQ(got.SnpOverlap, want.SnpOverlap);
    // The v4 reader derives the mutation class from SnpOrig. Cell 4 becomes mtDifference, and cell
    // 9's indel class is not kept.
    EXPECT_EQ(got.CtgMutation, want.SnpOrig != 0 ? mtDifference : mtNone) << "cell " << i;
  }

  // The 3.00.21 form keeps everything before the cells, cuts each cell to 28 bytes, patches the
  // cells size to 17·28, and appends the samples unchanged.
  std::string v3 = now.substr(0, cells);
  v3.replace(18, 7, "3.00.21");
  SetLe32(v3, 42, static_cast<uint32_t>(n * 28));
  for (size_t i = 0; i < n; ++i) v3 += now.substr(cells + i * 36, 28);
  v3 += now.substr(cells + n * 36);
  TOpenBrk b3;
  ASSERT_EQ(ReadBytes(v3, b3), 0) << b3.Log.Text();
  EXPECT_EQ(b3.Bases(), s.Bases());
  for (int i = 1; i <= 16; ++i) {
    const RCell got = b3.Cell(i);
    // Base, QV and peak link survive; everything stored after the link reads as zero.
    EXPECT_EQ(got.QV, 40);
    EXPECT_EQ(got.Ptr2Smpl, s.Cell(i).Ptr2Smpl);
    EXPECT_EQ(got.SnpOrig, 0);
    EXPECT_EQ(got.CtgMutation, mtNone);
    EXPECT_EQ(got.CellProb.A + got.CellProb.C + got.CellProb.G + got.CellProb.T, 0);
    EXPECT_EQ(got.SnpAreaRatio + got.SnpOverlap, 0);
  }
  EXPECT_EQ(b3.NoOfSamples(), s.NoOfSamples());
  // Converted samples are written back as the current version.
  EXPECT_EQ(ContainerBytes(b3).substr(18, 7), "4.00.01");
}

// Damaged records give a result code, never a read outside the data, and leave no half sample.
TEST(SampleContainer, DamagedRecordsTable) {
  TOpenBrk s;
  fixtures::FillChroma(s, "ACGTACGTACGTACGTACGT", std::vector<int>(20, 35));
  s.MetaData = "meta";
  const std::string good = ContainerBytes(s);
  const size_t cells = CellsOffset(good);
  const size_t textStart = brkex::HeaderSize + brkex::RecordSize;

  struct Case {
    const char* What;
    std::function<void(std::string&)> Damage;
    int Want;
  };
  // The codes used: 1 for fewer than the 1070 header bytes, 2 for a bad magic, 3 for an unknown
  // version, 4 for a damaged body.
  const std::vector<Case> cases = {
      {"1069 bytes", [](std::string& b) { b.resize(1069); }, 1},
      {"header only", [](std::string& b) { b.resize(1070); }, 4},
      {"record cut", [](std::string& b) { b.resize(1070 + 500); }, 4},
      {"other magic word", [](std::string& b) { b[14] = 'X'; }, 2},
      {"magic length byte", [](std::string& b) { b[0] = 15; }, 2},
      {"version 4.00.02", [](std::string& b) { b[24] = '2'; }, 3},
      {"version length byte", [](std::string& b) { b[17] = 7; }, 3},
      {"record length 977", [](std::string& b) { SetLe32(b, 34, 977); }, 4},
      {"record length 979", [](std::string& b) { SetLe32(b, 34, 979); }, 4},
      {"cells size one short", [](std::string& b) { SetLe32(b, 42, Le32(b, 42) - 1); }, 4},
      {"cells size negative", [](std::string& b) { SetLe32(b, 42, 0xFFFFFFDC); }, 4},
      {"samples size off", [](std::string& b) { SetLe32(b, 38, Le32(b, 38) + 12); }, 4},
      {"samples size negative", [](std::string& b) { SetLe32(b, 38, 0x80000000); }, 4},
      {"samples counted, none stored", [](std::string& b) { SetLe32(b, 38, 0); }, 4},
      {"bases count huge", [](std::string& b) { SetLe32(b, 1070 + 41, 0x7FFFFFFF); }, 4},
      {"bases count and cells size agree but the bytes are missing",
       [](std::string& b) {
         // The count and the size agree with each other, but the bytes are absent, so only the
         // stream length can reveal the damage.
         SetLe32(b, 1070 + 41, 1000000);
         SetLe32(b, 42, 1000001 * 36);
       },
       4},
      {"samples count huge", [](std::string& b) { SetLe32(b, 1070 + 69, 0xFFFFFFFF); }, 4},
      {"text count past the end", [textStart](std::string& b) { SetLe32(b, textStart, 0x7FFFFFF0); }, 4},
      {"text count negative", [textStart](std::string& b) { SetLe32(b, textStart, 0xFFFFFFFF); }, 4},
      {"cut in the texts", [textStart](std::string& b) { b.resize(textStart + 10); }, 4},
      {"cut in the cells", [cells](std::string& b) { b.resize(cells + 100); }, 4},
      {"cut before the last byte", [](std::string& b) { b.pop_back(); }, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::string b = good;
    c.Damage(b);
    TOpenBrk back;
    // Three prefilled bases show whether a failed read touched the sample.
    back.SetNoOfBases(3);
    back.SetBases("AAA");
    const int got = ReadBytes(b, back);
    EXPECT_EQ(got, c.Want);
    if (got == brkex::rrDamaged) {
      EXPECT_EQ(back.NoOfBases(), 0) << "a damaged record leaves the sample cleared";
      EXPECT_FALSE(back.Log.GetErrors().empty());
    } else {
      EXPECT_EQ(back.NoOfBases(), 3) << "a record refused by its header leaves the sample alone";
    }
  }
  // Every cut of the record reads or fails cleanly.
  for (size_t len = 0; len < good.size(); len += 37) {
    TOpenBrk back;
    const int got = ReadBytes(good.substr(0, len), back);
    EXPECT_EQ(got, len < 1070 ? 1 : 4) << "length " << len;
  }
}

TEST(SampleContainer, LinksOutsideTheModelAreCleared) {
  TOpenBrk s;
  fixtures::FillChroma(s, "ACGTACGTACGT", std::vector<int>(12, 35));
  std::string b = ContainerBytes(s);
  const size_t cells = CellsOffset(b);
  // A sample's back link is at offset 8, and the samples part starts after 13 cell slots.
  SetLe32(b, cells + 2 * 36 + 24, 100000);  // cell 2 points past the chromatogram
  SetLe32(b, cells + 13 * 36 + 5 * 12 + 8, 0xFFFFFFF0);  // sample 5 points to cell -16
  TOpenBrk back;
  // Out-of-range links do not fail the read: they are zeroed and a warning is logged.
  ASSERT_EQ(ReadBytes(b, back), 0);
  EXPECT_EQ(back.Cell(2).Ptr2Smpl, 0);
  EXPECT_EQ(back.getSample(5).Ptr2Base, 0);
  EXPECT_NE(back.Log.GetWarnings().find("out of range"), std::string::npos);
}

// Texts are 8-bit: Windows-1252 where they fit, so older programs read them; anything else as
// UTF-8, which reads back unchanged.
TEST(SampleContainer, TextsKeepEveryCharacter) {
  TOpenBrk s;
  s.SetNoOfBases(12);
  s.SetBases("ACGTACGTACGT");
  s.SetFileNameParent("/data/Probe \xE6\x97\xA5\xE6\x9C\xAC/caf\xC3\xA9.fasta");  // Japanese folder name
  s.SetComment("> caf\xC3\xA9 \xE2\x82\xAC");  // café €: both in Windows-1252
  s.CommentEx = "> \xC3\x83\xC2\xA9";          // "Ã©": its 8-bit form would read as UTF-8 "é"
  s.MetaData = "\xCE\xA9mega";                 // Ω: not in Windows-1252
  const std::string b = ContainerBytes(s);
  // The comment's characters fit Windows-1252, so they are stored as single bytes.
  EXPECT_NE(b.find("> caf\xE9 \x80"), std::string::npos) << "fits the code page: stored as Windows-1252";
  TOpenBrk back;
  ASSERT_EQ(ReadBytes(b, back), 0);
  EXPECT_EQ(back.FileNameParent(), s.FileNameParent());
  EXPECT_EQ(back.Comment(), s.Comment());
  EXPECT_EQ(back.CommentEx, s.CommentEx);
  EXPECT_EQ(back.MetaData, s.MetaData);
  // A second write of the read-back sample must give the same bytes.
  EXPECT_EQ(ContainerBytes(back), b);
}

TEST(SampleContainer, FilesAndTheirGuards) {
  REQUIRE_TESTDATA(abi, "abif/contigs/Achl_ACHLO007-09_1_F.ab1");
  testsupport::TempDir dir;
  const std::string copy = (dir / "read.ab1").string();
  // Working on a copy keeps the shared test file unchanged whatever Save does.
  testsupport::WriteAll(copy, testsupport::ReadAll(abi));
  TOpenBrk s;
  ASSERT_TRUE(s.ImportChromatogram(copy));

  // Save goes to the sample's own name, which is the chromatogram: refused, file intact.
  EXPECT_FALSE(s.Save());
  EXPECT_EQ(testsupport::ReadAll(copy), testsupport::ReadAll(abi));
  EXPECT_NE(s.Log.GetErrors().find("not a sample container"), std::string::npos);

  const std::string box = (dir / "sample.brk").string();
  ASSERT_TRUE(s.SaveToFile(box));
  // A second save over an existing container must succeed.
  ASSERT_TRUE(s.SaveToFile(box)) << "an older container is replaced";
  TOpenBrk back;
  ASSERT_EQ(back.LoadFromFile(box), 0);
  EXPECT_TRUE(SameSample(s, back));
  EXPECT_EQ(back.FileNameParent(), copy) << "the stored name, not the container's";

  std::filesystem::create_directory(dir / "sub");
  ASSERT_TRUE(s.SaveToFolder(dir.str() + "sub"));
  // The folder save uses the chromatogram's file name. substr(1, 16) skips the magic's length
  // byte.
  EXPECT_EQ(testsupport::ReadAll(dir / "sub/read.ab1").substr(1, 16), "DNA Corvo BrkEx ");

  TOpenBrk other;
  // A chromatogram loaded as a container is rejected at the magic word.
  EXPECT_EQ(other.LoadFromFile(copy), brkex::rrBadMagic);
}

TEST(SampleContainer, ReadyForReassembly) {
  TBrikObjEx s, n1;
  fixtures::FillChroma(s, "AC-GT-ACGTAC");
  s.SetAsmOffset(12);
  s.vAddVecin(&n1);
  s.ContigClass = 'A';
  s.Assembled = true;
  s.VeciniDepleated = true;
  // Resetting for reassembly clears the offset, the neighbours, the class (back to ?) and both
  // flags, and removes every gap.
  s.ClearSampleForReasembly();
  EXPECT_EQ(s.AsmOffset(), 0);
  EXPECT_EQ(s.VeciniCount(), 0);
  EXPECT_EQ(s.ContigClass, '?');
  EXPECT_FALSE(s.Assembled);
  EXPECT_FALSE(s.VeciniDepleated);
  EXPECT_EQ(s.Bases(), "ACGTACGTAC");
}

TEST(SampleContainer, QualityGraph) {
  TBrikObjEx s;
  // Forty bases: the first eight have QV 5 and the rest QV 80.
  std::vector<int> qv(40, 80);
  for (int i = 0; i < 8; ++i) qv[static_cast<size_t>(i)] = 5;
  fixtures::FillChroma(s, std::string(40, 'A'), qv);
  s.SetGoodRegion(9, 36);
  // A width of 20 gives two bases per pixel column.
  s.BuildQVGraph(20, 50);
  ASSERT_EQ(s.QVGraph.Width(), 20);
  ASSERT_EQ(s.QVGraph.Height(), 50);
  // Two bases a pixel: bases 1..8 are trimmed, so pixels 0..3 are silver, as are 18.. (base 36 on).
  EXPECT_EQ(s.QVGraph.Pixel(1, 0), 0xC0C0C0u);
  EXPECT_EQ(s.QVGraph.Pixel(19, 0), 0xC0C0C0u);
  // Column 10 lies in the good region and shows the background colour.
  EXPECT_EQ(s.QVGraph.Pixel(10, 0), 0xD0FFD0u);
  // The profile runs at 80 % of the height over the good bases: y = 50 - 40 = 10.
  EXPECT_EQ(s.QVGraph.Pixel(10, 10), 0x800000u);
  EXPECT_EQ(s.QVGraph.Pixel(10, 30), 0xD0FFD0u);

  TBrikObjEx plain;
  plain.SetNoOfBases(4);
  plain.SetBases("ACGT");
  // Without a chromatogram the graph build asserts.
  EXPECT_NE(fixtures::AssertionText([&] { plain.BuildQVGraph(10, 10); }).find("Object has no chroma"),
            std::string::npos);
  plain.Clear();
  // After Clear the graph is one pixel wide.
  EXPECT_EQ(plain.QVGraph.Width(), 1);
}
