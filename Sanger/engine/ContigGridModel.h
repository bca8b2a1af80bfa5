#pragma once
// What the contig grid shows, apart from the drawing: the sample each row holds, how grid
// columns map onto the job's matrix (grid column c shows matrix column c - 1, column 0 is the
// row header), the one-row selection, the navigation searches, the hover text and the
// arithmetic of centring and scrolling. The window class paints and dispatches input from it.
//
// Rows: the job's input lines on rows 0 .. n-1 (row = matrix line), the ruler on row n and the
// contig on the last row; the single viewer has one sample row and the ruler.
#include <cstdint>
#include <string>
#include <vector>

class TAsmJobAbst;
class TBrikAbstract;
class TBrikObjEx;

enum TSelPlacement : uint8_t { slLeft = 0, slRight, slBoth, slNone };

// Non-gap bases of one sample counted once, so the hover text's base number is one lookup
// instead of a count over the whole read on every mouse move.
class TBaseCounter {
public:
  void Build(const TBrikAbstract& Brk);
  void Clear() { FSums.clear(); }
  // Built for a sample of this many bases.
  bool Fits(int NoOfBases) const { return FSums.size() == static_cast<size_t>(NoOfBases) + 1; }
  // Non-gap bases among bases 1 .. BasePos (clamped to the sample).
  int Count(int BasePos) const;

private:
  std::vector<int32_t> FSums;  // FSums[r]: non-gap bases among 1 .. r
};

struct RTrustState {
  bool CanSetTrust = false;
  bool CanSetUntrust = false;
};

class TContigGridModel {
public:
  // ---- rows and columns
  // No rows, 2 columns, no ruler and no contig row; the job stays bound.
  void Reset();
  int RowCount() const { return static_cast<int>(FRows.size()); }
  void SetRowCount(int Value);
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  // Puts Obj on a row (asserts "Invalid row." outside the grid); the contig becomes the
  // contig row. The columns widen to hold it.
  void AssignBrk(TBrikObjEx* Obj, int OnRow);
  // The ruler goes on the row after the job's input lines.
  void PutRulerLine();
  // At least max(offset + number of bases) + 1 columns over the rows.
  void AddExtraColumns();
  // The sample of a row; nullptr on the ruler and on a row without sample.
  TBrikObjEx* GetBrk(int Row) const;
  int RowOf(const TBrikObjEx* Brk) const;  // -1 when no row shows it
  const std::string& HeaderText(int Row) const;
  // A row's sample changed its bases: its base counts are rebuilt on next use.
  void SampleChanged(int Row);

  TAsmJobAbst* Job = nullptr;  // not owned here
  int RulerLine = -1;
  int ContigLine = -1;
  bool IsSingleViewer = false;

  // ---- lines (grid rows)
  bool IsInputLine(int Lin) const;
  bool IsContig(int LineNr) const { return LineNr >= 0 && LineNr == ContigLine; }
  int LineToAsmLine(int Line) const;
  // Grid columns of a row's first and last base and of its good (untrimmed) region. The row
  // must hold a sample.
  int LineStart(int Line) const;
  int LineEnd(int Line) const;
  int LineGoodQvStart(int Line) const;
  int LineGoodQvEnd(int Line) const;
  // Base index shown in a cell, not checked against the sample.
  int GridCell2BasePosEx(int Col, int Line) const;
  // The same, asserted to lie in 1 .. number of bases.
  int GridCell2BasePos(int Col, int Line) const;
  // The row's sample has a base in the column. Raises "Invalid line: " / "Invalid column: ".
  bool CellHasBase(int Col, int Line) const;
  // The same for any row and column; false outside the grid.
  bool HasBaseAt(int Col, int Line) const;
  // The letter of a cell; 0 where the row has no base there.
  char BaseAt(int Col, int Line) const;
  // The contig has a base with status msMisUnsolved in the column (the ruler's error colour).
  bool ColumnHasUnsolved(int Col) const;

  // ---- navigation; every search returns the column found or -1
  // First column right of FromCol where a non-ruler row has a mutant base; Row gets the
  // topmost such row.
  int NextMutant(int FromCol, int& Row) const;
  // The same leftwards, down to column 1.
  int PrevMutant(int FromCol, int& Row) const;
  // Contig bases whose mismatch status is not msNormal (unsolved or solved).
  int NextContigMismatch(int FromCol) const;
  int PrevContigMismatch(int FromCol) const;
  // Bases of a row with low quality inside the good region (the single viewer's errors).
  int NextLowQV(int FromCol, int Row) const;
  int PrevLowQV(int FromCol, int Row) const;
  // Grid column of base BasePos of a row (counted from the contig's first base on the contig
  // row); -1 when there is no sample or the base is outside it.
  int JumpColumn(int BasePos, int Line) const;

  // ---- the one-row selection
  int SelLine() const { return FSelLine; }
  int SelStart() const { return FSelStart; }
  int SelEnd() const { return FSelEnd; }
  int Anchor() const { return FAnchor; }
  void SetAnchor(int Col) { FAnchor = Col; }
  bool CellIsSelected(int Col, int Row) const { return Row == FSelLine && FSelStart <= Col && Col <= FSelEnd; }
  bool ExistSelection() const { return FSelEnd != FSelStart; }
  int SelectionLength() const { return (FSelEnd > FSelStart ? FSelEnd - FSelStart : FSelStart - FSelEnd) + 1; }
  void ResetSelection(int aCol, int aRow);
  void Select(int Line, int iSelStart, int iSelEnd);
  // Anchor and selection become the one cell.
  void UnifySelection(int aCol, int aRow);
  // Extends the selection from the anchor to Col on the selection row, stopping at the
  // nearest column towards the anchor that has a base. Returns the column that becomes the
  // grid's current one, or -1 when the current column stays.
  int SelectTo(int Col);
  TSelPlacement SelectionPlacement() const;
  TSelPlacement SelectionGridPlacement() const;
  // What the trust commands may do with the selection on Row.
  RTrustState TrustState(int Row) const;

  // ---- hover text: items on lines of their own, each after one blank, plus a trailing blank
  std::string HoverText(int Col, int Row);
  // The non-gap bases among bases 1 .. BasePos of a row's sample (built once per change).
  int BaseNumber(int Row, int BasePos);

  // Where a linked viewer puts its cursor for grid column Col, for a line whose first and last
  // bases are at grid columns Start and End and whose assembly offset is Offset: a negative
  // position (a margin) left of the read, past the last base right of it.
  static int ViewerCursorPos(int Col, int Start, int End, int Offset);

private:
  void CheckRow(int Row, const char* Where) const;
  const TBrikObjEx& SampleOf(int Line, const char* Where) const;
  int FirstSampleRowWithMutant(int Col, int& Row) const;

  std::vector<TBrikObjEx*> FRows;  // not owned
  std::vector<std::string> FHeader;
  std::vector<TBaseCounter> FCounts;
  std::vector<uint8_t> FCountsStale;
  int FColCount = 2;
  int FSelLine = 1, FSelStart = 1, FSelEnd = 1, FAnchor = 1;
};

// View arithmetic of the grid: columns of DefColWidth pixels plus a one-pixel grid line, after
// a fixed header column. Halves round to even, as the grid always has.
namespace contiggrid {

constexpr const char* ContigHeader = "CONTIG";
constexpr const char* RulerHeader = "Ruler (x10)";
constexpr int CommentHintChars = 55;

int RoundHalfEven(double X);
// Base columns that fit right of the header; a negative count gives 1.
int VisibleColsNoHrd(int ClientWidth, int HeaderWidth, int DefColWidth);
int VisibleColsNoHrdHalf(int VisibleCols);
double CellsInHeader(int HeaderWidth, int Col1Width);
int MiddleColumn(int LeftCol, int Half, double CellsInHeader);
// Left column that puts Cursor in the middle, kept in 1 .. ColCount - VisibleCols.
int CenteredLeftCol(int Cursor, int Half, double CellsInHeader, int ColCount, int VisibleCols);

// The ruler's number over a column: every 10th position (column + offset), written as the
// position div 10 and moved right by X pixels; Show false elsewhere.
struct RRulerMark {
  bool Show = false;
  std::string Text;
  int X = 0;
};
RRulerMark RulerMark(int Col, int RulerOffset);

// Top-left corner of the hover label for the mouse at (X, Y): right of the mouse unless it
// would leave the grid, below it (under the first row in the single viewer), kept above the
// bottom.
struct RHintPlace {
  int Left = 0;
  int Top = 0;
};
RHintPlace HintPlace(int X, int Y, int LabelWidth, int LabelHeight, int GridWidth, int ClientHeight,
                     int DefRowHeight, bool SingleViewer);

// The first Chars code points of UTF-8 text.
std::string FirstChars(const std::string& Text, size_t Chars);

}  // namespace contiggrid
