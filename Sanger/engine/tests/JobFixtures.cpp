/*
 * Builds hand-made sample lines for the job tests and reads a job's grid back as text. Line sets
 * the bases, parent name, assembly offset, one quality value for every cell and an optional good
 * region. RefLine and ContigLine build on Line with quality 0 and then mark the line as a
 * reference or a contig. MatrixText reads a job back as one text row per line.
 */
#include "JobFixtures.h"

namespace jobfix {

std::unique_ptr<TBrikObjEx> Line(const std::string& Bases, int Offset, const std::string& Name, int QV,
                                 int GoodStart, int GoodEnd) {
  auto s = std::make_unique<TBrikObjEx>();
  s->SetNoOfBases(static_cast<int>(Bases.size()));
  s->SetBases(Bases);
  s->SetFileNameParent(Name);
  s->SetAsmOffset(Offset);
  // Cells are 1-based, so i runs from 1 through NoOfBases.
  for (int i = 1; i <= s->NoOfBases(); ++i) s->setQV(i, QV);
  s->SetQVExist(QV > 0);
  if (GoodStart > 0) s->SetGoodRegion(GoodStart, GoodEnd);
  return s;
}

std::unique_ptr<TBrikObjEx> RefLine(const std::string& Bases, int Offset, const std::string& Name) {
  auto s = Line(Bases, Offset, Name, 0);
  s->IsReference = true;
  return s;
}

std::unique_ptr<TBrikObjEx> ContigLine(const std::string& Bases, const std::string& FileName) {
  // An empty FileName falls back to a fixed path, so a contig line always has a parent name.
  auto s = Line(Bases, 0, FileName.empty() ? "/nowhere/contig.fasta" : FileName, 0);
  s->IsContig = true;
  return s;
}

std::vector<std::string> MatrixText(const TOpenJob& Job) {
  std::vector<std::string> out;
  for (int l = 0; l < Job.Count(); ++l) {
    std::string row;
    for (int c = 0; c < Job.CellCount(); ++c) {
      const char b = Job.getBase(c, l);
      // A zero byte means the line has no cell in that column. It is shown as '~', so every row is
      // CellCount characters long.
      row += b ? b : '~';
    }
    out.push_back(row);
  }
  return out;
}

}  // namespace jobfix
