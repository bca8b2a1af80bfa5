/*
 * Edits of the contig grid, each split into a plan read from TContigGridModel and an apply that
 * changes the TBrikObjEx samples and asks TAsmJob to redo the consensus. A refused plan carries no
 * line changes, so applying it alters nothing. Grid columns start at 1, and base i of a line sits
 * in column AsmOffset + i, which is how every column here becomes a base index. The texts produce
 * the selection, the aligned grid and a multi-FASTA with CRLF line ends, and the export targets
 * give each input line a file name that collides with no loaded file and no other target.
 */
#include "ContigGridEditModel.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "AsmJobEx.h"
#include "SmplBrkEx.h"
#include "VantorAssert.h"
#include "VantorDNA.h"

namespace contigedit {

bool IsValidBase(char c) {
  // ASCII lower case is upper-cased first, so 'n' and 'N' are both accepted.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  switch (c) {
    case '-': case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'K':
    case 'M': case 'N': case 'R': case 'S': case 'T': case 'V': case 'W': case 'Y':
      return true;
    default:
      return false;
  }
}

namespace {

int GoodOutside(const TContigGridModel& M, int Row, int SelStart, int SelEnd) {
  // Counts good-quality columns left and right of the selection: good 10..200 with a selection of
  // 50..60 leaves 40 + 140 = 180.
  return std::max(SelStart - M.LineGoodQvStart(Row), 0) + std::max(M.LineGoodQvEnd(Row) - SelEnd, 0);
}

TBrikObjEx& Sample(const TContigGridModel& M, int Row) {
  TBrikObjEx* b = M.GetBrk(Row);
  VASSERT_MSG(b != nullptr, "ContigGridEdit: no sample on row " + std::to_string(Row));
  return *b;
}

// Rows of the job's input lines (the reference and the samples; not the contig).
template <typename F>
void ForEachInputRow(const TContigGridModel& M, F&& Do) {
  for (int r = 0; r < M.RowCount(); ++r)
    if (M.IsInputLine(r) && M.GetBrk(r)) Do(r);
}

}  // namespace

int RemainingBases(const TContigGridModel& M, int Row) { return GoodOutside(M, Row, M.SelStart(), M.SelEnd()); }

// ---------------------------------------------------------------- column deletion

RColumnCut PlanColumnCut(const TContigGridModel& M, int SelStart, int SelEnd) {
  VASSERT_MSG(SelStart >= 1 && SelStart <= SelEnd && SelEnd < M.ColCount(),
              "ContigGridEdit: columns " + std::to_string(SelStart) + ".." + std::to_string(SelEnd));
  RColumnCut plan;
  const int width = SelEnd - SelStart + 1;
  ForEachInputRow(M, [&](int r) {
    if (plan.Refused) return;
    const TBrikObjEx& b = Sample(M, r);
    // Each row is kept when it ends before the selection, moved left by the width when it starts
    // after it, and otherwise cut where the two overlap.
    const int s = M.LineStart(r), e = M.LineEnd(r);
    RLineCut cut;
    cut.Row = r;
    if (e < SelStart) {
      cut.Kind = lcKeep;
    } else if (s > SelEnd) {
      cut.Kind = lcShift;
      // Example: selection 10..14 has width 5, so a line at offset 19 moves to 14 and its first
      // base goes from column 20 to column 15.
      cut.NewOffset = b.AsmOffset() - width;
      cut.SetOffset = true;
    } else {
      cut.Kind = lcCut;
      cut.FromCol = std::max(s, SelStart);
      cut.ToCol = std::min(e, SelEnd);
      const int kept = b.NoOfBases() - (cut.ToCol - cut.FromCol + 1);
      // One line that would keep 6 good columns or fewer, or fewer than MinSampleBases bases,
      // refuses the whole cut.
      if (GoodOutside(M, r, SelStart, SelEnd) <= 6 || kept < MinSampleBases) {
        plan.Refused = true;
        plan.Refusal = NullLengthDelete;
        return;
      }
      // A line that started inside the selection: what is left of it starts at the first
      // selected column, where the columns after the selection move to.
      if (s > SelStart) {
        // Offset SelStart - 1 places base 1 in column SelStart.
        cut.NewOffset = SelStart - 1;
        cut.SetOffset = true;
      }
    }
    plan.Lines.push_back(cut);
  });
  if (plan.Refused) plan.Lines.clear();
  return plan;
}

void ApplyColumnCut(const RColumnCut& Plan, const TContigGridModel& M, TAsmJob& Job) {
  if (Plan.Refused) return;
  int first = -1;
  for (const RLineCut& cut : Plan.Lines) {
    TBrikObjEx& b = Sample(M, cut.Row);
    if (cut.Kind == lcCut) {
      // The consensus runs once for all lines below, not once per line.
      Job.DeleteBases(cut.FromCol - 1, cut.ToCol - 1, M.LineToAsmLine(cut.Row), true);
      first = first < 0 ? cut.FromCol : std::min(first, cut.FromCol);
    }
    if (cut.SetOffset) b.SetAsmOffset(cut.NewOffset);
  }
  if (first < 0 || M.IsSingleViewer || !Job.ContigExists()) return;
  // The contig is now shorter by the cut, so the start of the re-consensus is clamped to its last
  // cell.
  const int from = std::min(first - 1, std::max(Job.CellCount() - 1, 0));
  Job.ConsensFrom(from);
}

// ---------------------------------------------------------------- columns

bool ColumnIsEmpty(const TContigGridModel& M, int Col) {
  for (int r = 0; r < M.RowCount(); ++r)
    if (r != M.RulerLine && M.HasBaseAt(Col, r)) return false;
  return true;
}

int LastNonEmptyColumn(const TContigGridModel& M) {
  // Column 0 is never data; 0 is returned when every column is empty.
  for (int c = M.ColCount() - 1; c >= 1; --c)
    if (!ColumnIsEmpty(M, c)) return c;
  return 0;
}

// ---------------------------------------------------------------- gaps

bool InsertGapAt(const TContigGridModel& M, int Row, int Col) {
  if (!M.HasBaseAt(Col, Row)) return false;
  TBrikObjEx& b = Sample(M, Row);
  // Example: offset 9 and column 15 put the gap at base index 6.
  b.InsertBase('-', InsertedGapQV, Col - b.AsmOffset());
  return true;
}

std::vector<int> InsertGapColumn(const TContigGridModel& M, int Col) {
  std::vector<int> changed;
  ForEachInputRow(M, [&](int r) {
    TBrikObjEx& b = Sample(M, r);
    if (InsertGapAt(M, r, Col)) {
      changed.push_back(r);
    } else if (M.LineStart(r) > Col) {
      b.SetAsmOffset(b.AsmOffset() + 1);
      changed.push_back(r);
    }
  });
  return changed;
}

// ---------------------------------------------------------------- trust

RTrustPlan PlanTrust(const TContigGridModel& M, TTrustType TrustType) {
  RTrustPlan plan;
  const int row = M.SelLine();
  if (!M.IsInputLine(row) || !M.GetBrk(row)) return plan;
  const TBrikObjEx& b = Sample(M, row);
  const int s1 = M.SelStart(), s2 = M.SelEnd();
  const bool untrust = TrustType == trUntrusted;
  plan.Placement = M.SelectionPlacement();
  if (plan.Placement == slNone || (plan.Placement == slBoth && untrust)) return plan;
  if (s1 == s2 && M.BaseAt(s1, row) == '-') return plan;

  const bool left = plan.Placement == slLeft;
  // Trusting moves the good edge out to the selection's outer end; untrusting moves it to just
  // past the selection's inner end, s2 + 1 at the start or s1 - 1 at the end.
  const int a = left ? (untrust ? s2 + 1 : s1) : (untrust ? s1 - 1 : s2);
  const int base = a - b.AsmOffset();
  if (base < 1 || base > b.NoOfBases()) return plan;
  const int edge = left ? M.LineGoodQvStart(row) : M.LineGoodQvEnd(row);
  // Fewer than 5 bases must not separate the new edge from the opposite edge: with LastGoodBase
  // 100, a new start at base 97 leaves 3 and is refused.
  if (left ? b.LastGoodBase() - base < 5 : base - b.GoodQVStart() < 5) {
    plan.Refused = true;
    return plan;
  }
  plan.Act = true;
  plan.SetStart = left;
  plan.Base = base;
  // The selection and every column whose trimmed state changes.
  plan.ConsensFrom = std::max(std::min({s1, a, edge}), M.LineStart(row));
  plan.ConsensTo = std::min(std::max({s2, a, edge}), M.LineEnd(row));
  return plan;
}

void ApplyTrust(const RTrustPlan& Plan, const TContigGridModel& M) {
  if (!Plan.Act) return;
  TBrikObjEx& b = Sample(M, M.SelLine());
  if (Plan.SetStart)
    b.SetGoodQVStart(Plan.Base);
  else
    b.SetLastGoodBase(Plan.Base);
}

// ---------------------------------------------------------------- bookmarks

int SetBookmarks(const TContigGridModel& M, int Row, bool Value) {
  if (!M.GetBrk(Row)) return 0;
  TBrikObjEx& b = Sample(M, Row);
  int n = 0;
  for (int c = M.SelStart(); c <= M.SelEnd(); ++c)
    if (M.HasBaseAt(c, Row)) {
      // Only columns holding a base of the row count; the index is the base number within the
      // sample.
      b.setBookmark(c - b.AsmOffset(), Value);
      ++n;
    }
  return n;
}

// ---------------------------------------------------------------- texts

std::string SelectedText(const TContigGridModel& M, bool IgnoreGaps) {
  std::string out;
  for (int c = M.SelStart(); c <= M.SelEnd(); ++c) {
    const char ch = M.BaseAt(c, M.SelLine());
    // 0 marks a column with no cell on the selected line.
    if (ch == 0 || (IgnoreGaps && ch == '-')) continue;
    out += ch;
  }
  return out;
}

std::string AlignmentText(const TContigGridModel& M, const std::string& ProjName) {
  std::string out = "Project name: " + ProjName + "\r\n" + AlignmentFontNote + "\r\n" + "\r\n\r\n";
  // Column 0 carries no base, so row text starts at column 1 and is padded with spaces where '.'
  // or nothing stands.
  const int width = std::max(M.ColCount() - 1, 0);
  for (int r = 0; r < M.RowCount(); ++r) {
    if (!M.GetBrk(r)) continue;
    std::string line(static_cast<size_t>(width), ' ');
    for (int c = 1; c <= width; ++c) {
      const char ch = M.BaseAt(c, r);
      if (ch != 0 && ch != '.') line[static_cast<size_t>(c) - 1] = ch;
    }
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string MultiFastaText(const TAsmJobAbst& Job) {
  std::string out;
  for (int l = 0; l < Job.InputLines(); ++l) {
    TBrikObjEx& b = *Job.getBrk(l);
    out += MakeCommentLine(b.Comment()) + "\r\n" + b.Bases() + "\r\n";
  }
  if (Job.ContigExists()) {
    TBrikObjEx& c = *Job.Contig();
    std::string bases = c.Bases();
    // '.' cells of the contig are left out of its sequence.
    std::erase(bases, '.');
    out += MakeCommentLine(c.Comment()) + "\r\n" + bases + "\r\n";
  }
  return out;
}

// ---------------------------------------------------------------- export of every sample

namespace {

std::string Identity(const std::string& Path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::weakly_canonical(Path, ec);
  // When canonicalising fails the raw path is the key, so only paths that resolve alike count as
  // the same file.
  return ec ? Path : p.string();
}

}  // namespace

std::vector<RExportTarget> ExportAllTargets(const TAsmJobAbst& Job, const std::string& Folder) {
  std::string folder = Folder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::set<std::string> taken;
  for (int l = 0; l < Job.Count(); ++l)
    if (!Job.getBrk(l)->FileNameParent().empty()) taken.insert(Identity(Job.getBrk(l)->FileNameParent()));
  std::vector<RExportTarget> out;
  for (int l = 0; l < Job.InputLines(); ++l) {
    const TBrikObjEx& b = *Job.getBrk(l);
    RExportTarget t;
    t.Line = l;
    t.AsScf = b.HasChroma();
    const std::string ext = t.AsScf ? ".scf" : ".fasta";
    const std::string stem = folder + b.ScreenName();
    std::string name = stem + ext;
    // Clashing names gain a counter from 2: two samples shown as X give X.scf and X (2).scf, and
    // each chosen name is reserved in turn.
    for (int i = 2; taken.count(Identity(name)) != 0; ++i) name = stem + " (" + std::to_string(i) + ")" + ext;
    taken.insert(Identity(name));
    t.FileName = name;
    out.push_back(t);
  }
  return out;
}

}  // namespace contigedit
