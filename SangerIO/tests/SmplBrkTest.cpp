/*
 * Tests TBrikObj as one line of an assembly view: direction read from the file name, background
 * and text colour per cell, the bounds and colour of a contig line, mismatch counts, the neighbour
 * list, the assembly offset, and what Clear resets. The Line helper fixes every letter colour and
 * sets every QV to 30, so each colour check depends only on the state a test sets on purpose.
 * Contract breaches are caught with AssertionText, which returns "(no assertion)" when nothing
 * fired.
 */
#include "SmplBrk.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ImportFixtures.h"
#include "QualityFixtures.h"
#include "VantorTPU.h"

using fixtures::AssertionText;

namespace {

// A line of plain bases with letter colours set, quality values 30 (low ones where asked).
void Line(TBrikObj& s, const std::string& Bases) {
  s.SetNoOfBases(static_cast<int>(Bases.size()));
  s.SetBases(Bases);
  // Every QV is 30 with QVExist on, so only cells lowered later count as low quality; distinct
  // letter colours let the text checks tell letters apart.
  for (int i = 1; i <= s.NoOfBases(); ++i) s.setQV(i, 30);
  s.SetQVExist(true);
  s.BaseColorA = 0x0000A0;
  s.BaseColorC = 0x00C000;
  s.BaseColorG = 0x303030;
  s.BaseColorT = 0xE00000;
  s.BaseColorN = 0x707070;
  s.BaseColorGap = 0x050505;
}

}  // namespace

TEST(AssemblyLine, DirectionFromTheName) {
  TBrikObj s;
  s.SetFileNameParent("/data/x_F.ab1");
  // The position counts from the start of the bare name "x_F": 3 is 'F', 1 is 'x' (not a
  // direction) and 9 lies past the end, while 0 throws.
  EXPECT_EQ(s.GetDirection(3), 'F');
  EXPECT_EQ(s.GetDirection(9), '?');
  EXPECT_EQ(s.GetDirection(1), '?');
  EXPECT_THROW(s.GetDirection(0), std::invalid_argument);
  s.SetFileNameParent("/data/x_r.ab1");
  EXPECT_EQ(s.GetDirection(3), 'R') << "upper-cased";
  // Checks the exact message carried by the exception.
  try {
    s.GetDirection(0);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Invalid orientation parameters!");
  }
}

// The background of a cell is the first state that applies, in a fixed order.
TEST(AssemblyLine, CellColoursByPriority) {
  TBrikObj s;
  // Fourteen cells with good region 3..12, so cells 1, 2, 13 and 14 are trimmed.
  Line(s, "ACGTNACGTAXC-G");
  s.SetGoodRegion(3, 12);
  s.setBookmark(1, true);           // trimmed and bookmarked: the bookmark wins
  s.setMismatch(2, msMisUnsolved);  // trimmed, unsettled mismatch
  s.setMismatch(13, msMisSolved);   // trimmed, settled mismatch
  s.setHasVect(14, true);           // trimmed vector
  s.setHasVect(4, true);
  s.setCellIsSNP(6, true);
  RCell c = s.Cell(7);
  c.CtgMutation = mtIndel;
  s.CellSet(7, c);
  c = s.Cell(8);
  c.CtgMutation = mtDifference;
  s.CellSet(8, c);
  s.setQV(9, 5);                    // low quality
  s.setMismatch(10, msMisSolved);
  s.ComputeColor();

  EXPECT_EQ(s.getColorB(1), s.ColorBookmarkB);
  EXPECT_EQ(s.getColorT(1), 0xFFFFFFu);
  EXPECT_EQ(s.getColorB(2), s.ColorEErrorB);
  // A trimmed settled mismatch is shown dimmed to 80, and a trimmed vector cell is VectorColor
  // blended with grey 0xC0C0C0 at 90.
  EXPECT_EQ(s.getColorB(13), ScaleColor(s.ColorESolvedB, 80));
  EXPECT_EQ(s.getColorB(10), s.ColorESolvedB);
  EXPECT_EQ(s.getColorB(14), BlendColors(s.VectorColor, 0xC0C0C0, 90));
  EXPECT_EQ(s.getColorB(4), s.VectorColor);
  EXPECT_EQ(s.getColorB(5), 0xC0D8E8u) << "an N is low quality";
  EXPECT_EQ(s.getColorB(6), 0xF255FFu);
  EXPECT_EQ(s.getColorB(7), 0xE265F0u);
  EXPECT_EQ(s.getColorB(8), 0xE960F6u);
  EXPECT_EQ(s.getColorB(9), 0xC0D8E8u);
  EXPECT_EQ(s.getColorB(3), s.ColorBkg);
  // Text: mutants black, else the letter colour; other letters grey.
  EXPECT_EQ(s.getColorT(8), 0u);
  EXPECT_EQ(s.getColorT(3), s.BaseColorG);
  EXPECT_EQ(s.getColorT(11), 0x808080u);
  EXPECT_EQ(s.getColorT(13), s.BaseColorGap);

  // With mutations, low-QV bases and vectors hidden, those cells fall back to the plain
  // background, and mutant text takes its letter colour again.
  s.ShowMutations = false;
  s.ShowLowQvBases = false;
  s.VectorShow = false;
  s.ComputeColor();
  EXPECT_EQ(s.getColorB(6), s.ColorBkg);
  EXPECT_EQ(s.getColorB(9), s.ColorBkg);
  EXPECT_EQ(s.getColorB(4), s.ColorBkg);
  EXPECT_EQ(s.getColorT(8), s.BaseColorG);

  // A reference line gets its own colours for errors, trimmed cells and the plain background.
  s.IsReference = true;
  s.ComputeColor();
  EXPECT_EQ(s.getColorB(2), 0xE970E9u);
  EXPECT_EQ(s.getColorB(14), 0xD6D0D6u);
  EXPECT_EQ(s.getColorB(3), 0xF9C0F9u);

  s.SetRainbowBkg(true);
  s.ComputeColor();
  EXPECT_EQ(s.getColorB(1), s.BaseColorA) << "rainbow mode outranks even the bookmark";
  EXPECT_EQ(s.getColorT(1), 0xFFFFFFu);
  EXPECT_EQ(s.getColorT(3), 0x0078FFu);
}

TEST(AssemblyLine, ContigLine) {
  TBrikObj c;
  // Dots lie outside the contig. ContigCount works on any line, but ContigStarts asserts unless
  // IsContig is set.
  Line(c, "..ACG..TT.");
  c.ColorBkg = 0x0A2030;  // red 0x30, green 0x20, blue 0x0A
  EXPECT_EQ(c.ContigCount(), 2);
  EXPECT_NE(AssertionText([&] { c.ContigStarts(); }), "(no assertion)") << "only the contig line";
  c.IsContig = true;
  // The contig runs from 3 to 9; its base count of 5 leaves out the inner dots.
  EXPECT_EQ(c.ContigStarts(), 3);
  EXPECT_EQ(c.ContigEnds(), 9);
  EXPECT_EQ(c.ContigBases(), "ACG..TT");
  EXPECT_EQ(c.ContigNrOfBases(), 5);
  c.ComputeColor();
  // AutoContigColor is derived from ColorBkg; for 0xF00508 each channel is clamped into 0..255.
  EXPECT_EQ(c.AutoContigColor(), 0x1C1424u);
  EXPECT_EQ(c.getColorB(4), 0x1C1424u);
  c.ColorBkg = 0xF00508;
  c.ComputeColor();
  EXPECT_EQ(c.AutoContigColor(), 0xFF0000u) << "channels stop at 0 and 255";

  TBrikObj dots;
  Line(dots, "....");
  dots.IsContig = true;
  // A line made only of dots has no contig bounds, so both calls assert.
  EXPECT_NE(AssertionText([&] { dots.ContigStarts(); }), "(no assertion)");
  EXPECT_NE(AssertionText([&] { dots.ContigEnds(); }), "(no assertion)");
}

TEST(AssemblyLine, Mismatches) {
  TBrikObj s;
  // Unsolved mismatches sit at 2, 5 and 10, with solved 3 left out of the total. Mismatches skips
  // the last cell and cell 5 (marked with setBaseGr), leaving 1, which is 10% of 10 bases.
  Line(s, "ACGTACGTAC");
  s.setMismatch(10, msMisUnsolved);
  EXPECT_EQ(s.Mismatches(), 0) << "the last cell is not counted";
  EXPECT_EQ(s.MismatchesTotal(), 1);
  s.setMismatch(2, msMisUnsolved);
  s.setMismatch(3, msMisSolved);
  s.setMismatch(5, msMisUnsolved);
  s.setBaseGr(5, true);
  EXPECT_EQ(s.Mismatches(), 1);
  EXPECT_EQ(s.MismatchesTotal(), 3);
  EXPECT_DOUBLE_EQ(s.MismatchesPercent(), 10.0);
}

TEST(AssemblyLine, NeighboursOffsetAndClear) {
  TBrikObj s, a, b;
  a.SetFileNameParent("/d/alpha.ab1");
  b.SetFileNameParent("/d/beta.scf");
  Line(s, "ACGTACGT");
  EXPECT_EQ(s.vGetAllNeighbors(), "");
  // Neighbours are indexed from 0, are listed by short name joined with ", ", and shift down after
  // a delete; an index past the end asserts.
  s.vAddVecin(&a);
  s.vAddVecin(&b);
  EXPECT_EQ(s.vGetAllNeighbors(), "alpha, beta");
  EXPECT_EQ(s.vGetShortNameOf(1), "beta");
  EXPECT_EQ(s.vGetPtr2Vecin(0), &a);
  s.vDeleteVecin(0);
  EXPECT_EQ(s.vGetAllNeighbors(), "beta");
  EXPECT_NE(AssertionText([&] { s.vGetPtr2Vecin(1); }), "(no assertion)");

  s.SetAsmOffset(40);
  // AsmEnd = offset + length - 1 = 40 + 8 - 1 = 47.
  EXPECT_EQ(s.AsmEnd(), 47);
  s.IsReference = s.IsContig = s.Assembled = s.VeciniDepleated = true;
  s.ContigClass = 'A';
  s.ShowMismatches = false;
  s.SetRainbowBkg(true);
  s.ColorBkg = 0x123456;
  // Clear resets flags, offset, neighbours, ContigClass and the show switches, but leaves the
  // colours and the neighbour objects themselves untouched.
  s.Clear();
  EXPECT_EQ(s.AsmOffset(), 0);
  EXPECT_EQ(s.VeciniCount(), 0);
  EXPECT_FALSE(s.IsReference || s.IsContig || s.Assembled || s.VeciniDepleated || s.RainbowBkg());
  EXPECT_EQ(s.ContigClass, '?');
  EXPECT_TRUE(s.ShowMismatches && s.ShowMutations && s.ShowLowQvBases);
  EXPECT_EQ(s.ColorBkg, 0x123456u) << "colours are the owner's settings";
  EXPECT_EQ(a.ScreenName(), "alpha") << "neighbours are not freed";
}
