/*
 * Shared helpers for import tests: a fixed list of real chromatogram files, a loader that reports
 * a failed import together with its log, a filler that builds a synthetic sample from a base
 * string, and comparisons by content. SameSample compares two samples cell by cell, then sample by
 * sample, then through one text line of their other fields. ContainerBytes returns the bytes that
 * WriteToStream produces.
 */
#include "ImportFixtures.h"

#include <cstring>
#include <sstream>

#include "TestData.h"
#include "cStreamMem.h"

namespace fixtures {

// Relative paths: sixteen contig reads, eight instrument files, one heterozygous ABIF file and six
// SCF files.
std::vector<std::string> ChromatogramFiles() {
  std::vector<std::string> files;
  for (const char* name :
       {"Achl_ACHLO006-09_1_F", "Achl_ACHLO006-09_2_R", "Achl_ACHLO007-09_1_F", "Achl_ACHLO007-09_2_R",
        "Achl_ACHLO040-09_1_F", "Achl_ACHLO040-09_2_R", "Achl_ACHLO041-09_1_F", "Achl_ACHLO041-09_2_R",
        "Achl_RBNII384-13_1_F", "Achl_RBNII384-13_2_R", "Achl_RBNII395-13_1_F", "Achl_RBNII395-13_2_R",
        "Achl_RBNII396-13_1_F", "Achl_RBNII396-13_2_R", "Achl_RBNII397-13_1_F", "Achl_RBNII397-13_2_R"})
    files.push_back(std::string("abif/contigs/") + name + ".ab1");
  for (const char* name : {"310.ab1", "3100.ab1", "3730.ab1", "A6_1-DB3.ab1", "nonascii_encoding.ab1",
                           "noprintabif.ab1", "no_smpl1.ab1", "abiview.abi"})
    files.push_back(std::string("abif/instruments/") + name);
  files.push_back("abif/heterozygous/heterozygous.ab1");
  for (const char* name : {"310.scf", "3730.scf", "heterozygous.scf", "homozygous.scf", "Achl_ACHLO006-09_1_F.scf",
                           "Achl_ACHLO006-09_2_R.scf"})
    files.push_back(std::string("scf/") + name);
  return files;
}

std::unique_ptr<TOpenBrk> ImportReal(const std::string& FullName) {
  auto s = std::make_unique<TOpenBrk>();
  // A failed import becomes a test failure that shows the log, and the caller gets null instead of
  // a half-filled object.
  const bool ok = s->ImportChromatogram(FullName);
  EXPECT_TRUE(ok) << FullName << ": " << s->Log.Text();
  if (!ok) return nullptr;
  return s;
}

void FillChroma(TBrikImport& s, const std::string& Bases, const std::vector<int>& QVs) {
  const int n = static_cast<int>(Bases.size());
  s.SetNoOfBases(n);
  s.SetBases(Bases);
  // Ten samples per base plus six: "ACG" gives 36 samples, with its bases at samples 6, 16 and 26.
  s.SetNoOfSamples(n * 10 + 6);
  // Samples and bases count from 1, and every sample starts at height 20 in all four traces, so
  // only the called base's peak stands out.
  for (int j = 1; j <= s.NoOfSamples(); ++j) s.setSample(j, RSample{20, 20, 20, 20, 0});
  for (int i = 1; i <= n; ++i) {
    const int p = 6 + (i - 1) * 10;
    RSample r = s.getSample(p);
    switch (Bases[static_cast<size_t>(i) - 1]) {
      case 'A': r.HeightA = 1000; break;
      case 'C': r.HeightC = 1000; break;
      case 'G': r.HeightG = 1000; break;
      case 'T': r.HeightT = 1000; break;
      // Letters other than A, C, G and T keep a flat peak but are still linked to their sample.
      default: break;
    }
    s.setSample(p, r);
    s.LinkBase2Sample(i, p);
    // Bases past the end of QVs get no quality, and QVExist is set only when at least one quality
    // was given.
    if (static_cast<size_t>(i) <= QVs.size()) s.setQV(i, QVs[static_cast<size_t>(i) - 1]);
  }
  s.SetQVExist(!QVs.empty());
}

namespace {

std::string CellText(const RCell& c) {
  std::ostringstream o;
  // Puts every listed field into one line, so cells compare equal exactly when all of those fields
  // match, and a failure can print both cells.
  o << "Base=" << int(c.Base) << " QV=" << int(c.QV) << " Mism=" << int(c.MismStatus) << " Trim=" << c.Trimmed
    << " Edt=" << int(c.EdtOrig) << " EditPtr=" << c.EditPtr << " Bm=" << c.Bookmark << " Vec=" << c.Vector
    << " ColB=" << c.ColorB << " ColT=" << c.ColorT << " Ptr=" << c.Ptr2Smpl << " Snp=" << int(c.SnpOrig)
    << " Mut=" << int(c.CtgMutation) << " Prob=" << int(c.CellProb.A) << "," << int(c.CellProb.C) << ","
    << int(c.CellProb.G) << "," << int(c.CellProb.T) << " Area=" << int(c.SnpAreaRatio)
    << " Ovl=" << int(c.SnpOverlap);
  return o.str();
}

}  // namespace

::testing::AssertionResult SameSample(const TOpenBrk& A, const TOpenBrk& B) {
  // The first differing count, cell or sample ends the check, so a report names a single
  // difference.
  if (A.CellsMX.size() != B.CellsMX.size())
    return ::testing::AssertionFailure() << "cells " << A.CellsMX.size() << " vs " << B.CellsMX.size();
  for (size_t i = 0; i < A.CellsMX.size(); ++i)
    if (CellText(A.CellsMX[i]) != CellText(B.CellsMX[i]))
      return ::testing::AssertionFailure() << "cell " << i << ":\n  " << CellText(A.CellsMX[i]) << "\n  "
                                           << CellText(B.CellsMX[i]);
  if (A.Chroma.size() != B.Chroma.size())
    return ::testing::AssertionFailure() << "samples " << A.Chroma.size() << " vs " << B.Chroma.size();
  for (size_t i = 0; i < A.Chroma.size(); ++i) {
    const RSample &a = A.Chroma[i], &b = B.Chroma[i];
    if (a.HeightA != b.HeightA || a.HeightC != b.HeightC || a.HeightG != b.HeightG || a.HeightT != b.HeightT ||
        a.Ptr2Base != b.Ptr2Base)
      return ::testing::AssertionFailure() << "sample " << i;
  }
  std::ostringstream da, db;
  // Writes both samples' remaining fields in the same order into one string each, so a single
  // string comparison covers them all.
  for (const TOpenBrk* s : {&A, &B}) {
    std::ostringstream& o = s == &A ? da : db;
    o << s->NoOfBases() << '|' << s->NoOfSamples() << '|' << s->FileNameParent() << '|' << s->Comment() << '|'
      << s->CommentEx << '|' << s->MetaData << '|' << s->Log.Data() << '|' << int(s->ParentObject()) << '|'
      << s->OrigLength << '|' << s->Reversed() << s->IsReference << s->IsPart << s->IsContig << s->QVExist()
      << s->Assembled << s->VeciniDepleated << s->Disabled << s->Checked << s->VectorShow << s->ShowLowQvBases
      << s->RainbowBkg() << s->ShowMismatches << '|' << s->ContigClass << '|' << s->AsmOffset() << '|'
      << s->EngTrim1.GoodBasesNr << ',' << s->EngTrim1.WindLength << ',' << s->EngTrim1.GoodQVTresh << '|'
      << s->EngTrim2.GoodBasesNr << ',' << s->EngTrim2.WindLength << ',' << s->EngTrim2.GoodQVTresh << '|';
    // Seventeen significant digits stop floating fields written after this point from rounding
    // into equality.
    o.precision(17);
    o << s->DateAdd << '|' << s->DateModify << '|' << s->VectorColor << ',' << s->RainbowTextClr() << ','
      << s->BaseColorC << ',' << s->BaseColorG << ',' << s->BaseColorA << ',' << s->BaseColorT << ','
      << s->BaseColorN << ',' << s->BaseColorGap << ',' << s->ColorEErrorB << ',' << s->ColorESolvedB << ','
      << s->ColorSelectedB << ',' << s->ColorBookmarkB << ',' << s->ColorBookmarkT() << ',' << s->ColorBkg << ','
      << s->FontColor;
  }
  if (da.str() != db.str()) return ::testing::AssertionFailure() << "fields:\n  " << da.str() << "\n  " << db.str();
  return ::testing::AssertionSuccess();
}

std::string ContainerBytes(TBrikObjEx& s) {
  TVantorMemStream m;
  // Serializes into memory so tests can compare the written container byte for byte.
  s.WriteToStream(m);
  return m.Memory();
}

}  // namespace fixtures
