/*
 * Keeps, for each grid row, a sample pointer it does not own, a header text and a lazily built
 * count of non-gap bases, and maps grid column c of a row onto that sample's base c - AsmOffset.
 * AssignBrk places samples and widens the columns, and PutRulerLine needs a bound Job and a row
 * count above the job's input lines. SampleChanged marks a row's counts stale so BaseNumber
 * rebuilds them for the hover text. The one-row selection grows from FAnchor through SelectTo, and
 * the navigation searches scan sample bases by column. The contiggrid functions hold the pixel
 * arithmetic of scrolling, the ruler and the hint label.
 */
#include "ContigGridModel.h"

#include <algorithm>
#include <cmath>

#include "AsmJobAbstract.h"
#include "SmplBrkEx.h"
#include "Utf8Text.h"
#include "VantorAssert.h"

// ---------------------------------------------------------------- base counts

void TBaseCounter::Build(const TBrikAbstract& Brk) {
  // FSums[i] is the number of non-gap bases among bases 1 .. i, with FSums[0] = 0; for "A-C" the
  // array is 0, 1, 1, 2.
  const int n = Brk.NoOfBases();
  FSums.assign(static_cast<size_t>(n) + 1, 0);
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    if (Brk.getBase(i) != '-') ++k;
    FSums[static_cast<size_t>(i)] = k;
  }
}

int TBaseCounter::Count(int BasePos) const {
  if (FSums.empty() || BasePos < 1) return 0;
  // Positions past the last base clamp to it: with 3 bases, Count(7) reads FSums[3]; an unbuilt
  // counter or BasePos < 1 gives 0.
  const size_t i = std::min(static_cast<size_t>(BasePos), FSums.size() - 1);
  return FSums[i];
}

// ---------------------------------------------------------------- rows and columns

void TContigGridModel::Reset() {
  // Job and IsSingleViewer are left as they are.
  FRows.clear();
  FHeader.clear();
  FCounts.clear();
  FCountsStale.clear();
  FColCount = 2;
  RulerLine = -1;
  ContigLine = -1;
  FSelLine = FSelStart = FSelEnd = FAnchor = 1;
}

void TContigGridModel::SetRowCount(int Value) {
  VASSERT_MSG(Value >= 0, "TContigGrid.RowCount: " + std::to_string(Value));
  const size_t n = static_cast<size_t>(Value);
  // New rows start with no sample and stale counts; shrinking forgets a ruler or contig index that
  // no longer exists.
  FRows.resize(n, nullptr);
  FHeader.resize(n);
  FCounts.resize(n);
  FCountsStale.resize(n, 1);
  if (RulerLine >= Value) RulerLine = -1;
  if (ContigLine >= Value) ContigLine = -1;
}

void TContigGridModel::SetColCount(int Value) {
  VASSERT_MSG(Value >= 1, "TContigGrid.ColCount: " + std::to_string(Value));
  FColCount = Value;
}

void TContigGridModel::CheckRow(int Row, const char* Where) const {
  VASSERT_MSG(Row >= 0 && Row < RowCount(), std::string(Where) + std::to_string(Row));
}

void TContigGridModel::AssignBrk(TBrikObjEx* Obj, int OnRow) {
  VASSERT_MSG(OnRow >= 0 && OnRow < RowCount(), "Invalid row.");
  VASSERT(Obj != nullptr);
  const size_t r = static_cast<size_t>(OnRow);
  // The header comes from the sample; the row's counts go stale because another sample may have
  // replaced the one cached.
  if (Obj->IsContig) {
    ContigLine = OnRow;
    FHeader[r] = contiggrid::ContigHeader;
  } else {
    FHeader[r] = Obj->ShortName();
  }
  FRows[r] = Obj;
  FCountsStale[r] = 1;
  AddExtraColumns();
}

void TContigGridModel::PutRulerLine() {
  // The ruler's row is Job->InputLines(), so the row count must already reach past the input
  // lines; any sample on that row is dropped.
  VASSERT_MSG(RulerLine < 0, "TContigGrid.PutRulerLine - the ruler exists already");
  VASSERT(Job != nullptr);
  const int line = Job->InputLines();
  CheckRow(line, "TContigGrid.PutRulerLine - Invalid line: ");
  RulerLine = line;
  const size_t r = static_cast<size_t>(line);
  FRows[r] = nullptr;
  FHeader[r] = contiggrid::RulerHeader;
}

void TContigGridModel::AddExtraColumns() {
  // Starts from the current count, so columns only widen; a row at offset 3 with 10 bases ends at
  // column 13 and needs 14 columns.
  int need = FColCount;
  for (const TBrikObjEx* b : FRows)
    if (b) need = std::max(need, b->AsmOffset() + b->NoOfBases() + 1);
  FColCount = need;
}

TBrikObjEx* TContigGridModel::GetBrk(int Row) const {
  // The ruler row reads as empty even if a sample was assigned to its slot later.
  if (Row < 0 || Row >= RowCount() || Row == RulerLine) return nullptr;
  return FRows[static_cast<size_t>(Row)];
}

int TContigGridModel::RowOf(const TBrikObjEx* Brk) const {
  if (!Brk) return -1;
  for (int r = 0; r < RowCount(); ++r)
    if (r != RulerLine && FRows[static_cast<size_t>(r)] == Brk) return r;
  return -1;
}

const std::string& TContigGridModel::HeaderText(int Row) const {
  CheckRow(Row, "TContigGrid.HeaderText - Invalid line: ");
  return FHeader[static_cast<size_t>(Row)];
}

void TContigGridModel::SampleChanged(int Row) {
  CheckRow(Row, "TContigGrid.SampleChanged - Invalid line: ");
  FCountsStale[static_cast<size_t>(Row)] = 1;
}

// ---------------------------------------------------------------- lines

bool TContigGridModel::IsInputLine(int Lin) const {
  if (!Job || Lin < 0 || Lin >= RowCount()) return false;
  return Lin < Job->InputLines() && Lin != RulerLine && Lin != ContigLine;
}

int TContigGridModel::LineToAsmLine(int Line) const {
  // Outside the single viewer only the last row changes: with 5 rows, row 4 gives 3.
  if (IsSingleViewer) return Line;
  return Line == RowCount() - 1 ? RowCount() - 2 : Line;
}

const TBrikObjEx& TContigGridModel::SampleOf(int Line, const char* Where) const {
  CheckRow(Line, Where);
  const TBrikObjEx* b = GetBrk(Line);
  VASSERT_MSG(b != nullptr, std::string(Where) + std::to_string(Line));
  return *b;
}

int TContigGridModel::LineStart(int Line) const {
  // Offset 3 with 10 bases spans grid columns 4 .. 13.
  return SampleOf(Line, "TContigGrid.LineStart - no sample on line ").AsmOffset() + 1;
}

int TContigGridModel::LineEnd(int Line) const {
  const TBrikObjEx& b = SampleOf(Line, "TContigGrid.LineEnd - no sample on line ");
  return b.AsmOffset() + b.NoOfBases();
}

int TContigGridModel::LineGoodQvStart(int Line) const {
  const TBrikObjEx& b = SampleOf(Line, "TContigGrid.LineGoodQvStart - no sample on line ");
  return b.AsmOffset() + b.GoodQVStart();
}

int TContigGridModel::LineGoodQvEnd(int Line) const {
  const TBrikObjEx& b = SampleOf(Line, "TContigGrid.LineGoodQvEnd - no sample on line ");
  return b.AsmOffset() + b.LastGoodBase();
}

int TContigGridModel::GridCell2BasePosEx(int Col, int Line) const {
  VASSERT_MSG(Line != RulerLine, "TContigGrid.GridCell2BasePosEx - Ruler line cannot be accesed!");
  CheckRow(Line, "TContigGrid.GridCell2BasePosEx - Invalid line: ");
  const TBrikObjEx* b = GetBrk(Line);
  VASSERT_MSG(b != nullptr, "Error Message");
  // Not range-checked: columns left of the read give 0 or less, columns past it exceed NoOfBases.
  return Col - b->AsmOffset();
}

int TContigGridModel::GridCell2BasePos(int Col, int Line) const {
  const int r = GridCell2BasePosEx(Col, Line);
  VASSERT_MSG(r >= 1 && r <= GetBrk(Line)->NoOfBases(), "TContigGrid.GridCell2BasePos: " + std::to_string(r));
  return r;
}

bool TContigGridModel::CellHasBase(int Col, int Line) const {
  VASSERT_MSG(Line >= 0 && Line < RowCount(), "Invalid line: " + std::to_string(Line));
  // Strict twin of HasBaseAt for callers that must not pass out-of-grid cells.
  VASSERT_MSG(Col >= 1 && Col < FColCount, "Invalid column: " + std::to_string(Col));
  return HasBaseAt(Col, Line);
}

bool TContigGridModel::HasBaseAt(int Col, int Line) const {
  const TBrikObjEx* b = GetBrk(Line);
  if (!b || Col < 1) return false;
  const int r = Col - b->AsmOffset();
  return r >= 1 && r <= b->NoOfBases();
}

char TContigGridModel::BaseAt(int Col, int Line) const {
  if (!HasBaseAt(Col, Line)) return 0;
  const TBrikObjEx* b = GetBrk(Line);
  return b->getBase(Col - b->AsmOffset());
}

bool TContigGridModel::ColumnHasUnsolved(int Col) const {
  // No contig base in the column, no contig row, or the single viewer all give false.
  if (IsSingleViewer || !HasBaseAt(Col, ContigLine)) return false;
  const TBrikObjEx* c = GetBrk(ContigLine);
  return c->getMismatch(Col - c->AsmOffset()) == msMisUnsolved;
}

// ---------------------------------------------------------------- navigation

int TContigGridModel::NextMutant(int FromCol, int& Row) const {
  // Row by row, each scan bounded by the best column so far: a later row can only win with a
  // column strictly left of it, so ties go to the topmost row.
  int best = -1;
  for (int r = 0; r < RowCount(); ++r) {
    const TBrikObjEx* b = GetBrk(r);
    if (!b) continue;
    const int o = b->AsmOffset();
    // Before any hit a row scans up to column FColCount - 1; after a hit at 20, later rows scan
    // only up to 19, and every row stops at its own last base.
    const int last = std::min(best < 0 ? FColCount - 1 : best - 1, o + b->NoOfBases());
    for (int c = std::max(FromCol + 1, o + 1); c <= last; ++c) {
      if (b->CellIsMutant(c - o)) {
        best = c;
        Row = r;
        break;
      }
    }
  }
  return best;
}

int TContigGridModel::PrevMutant(int FromCol, int& Row) const {
  int best = -1;
  for (int r = 0; r < RowCount(); ++r) {
    const TBrikObjEx* b = GetBrk(r);
    if (!b) continue;
    const int o = b->AsmOffset();
    // Mirror of NextMutant: once a column is found, a later row is scanned only from one column
    // right of it, so ties keep the topmost row.
    const int first = std::max({best < 0 ? 1 : best + 1, o + 1, 1});
    for (int c = std::min(FromCol - 1, o + b->NoOfBases()); c >= first; --c) {
      if (b->CellIsMutant(c - o)) {
        best = c;
        Row = r;
        break;
      }
    }
  }
  return best;
}

int TContigGridModel::NextContigMismatch(int FromCol) const {
  const TBrikObjEx* c = GetBrk(ContigLine);
  if (!c) return -1;
  const int o = c->AsmOffset();
  // Both unsolved and solved mismatches stop the search; without a contig row the result is -1.
  for (int col = std::max(FromCol + 1, o + 1); col <= o + c->NoOfBases() && col < FColCount; ++col)
    if (c->getMismatch(col - o) != msNormal) return col;
  return -1;
}

int TContigGridModel::PrevContigMismatch(int FromCol) const {
  const TBrikObjEx* c = GetBrk(ContigLine);
  if (!c) return -1;
  const int o = c->AsmOffset();
  for (int col = std::min(FromCol - 1, o + c->NoOfBases()); col >= std::max(1, o + 1); --col)
    if (c->getMismatch(col - o) != msNormal) return col;
  return -1;
}

int TContigGridModel::NextLowQV(int FromCol, int Row) const {
  const TBrikObjEx* b = GetBrk(Row);
  if (!b) return -1;
  const int o = b->AsmOffset();
  for (int col = std::max(FromCol + 1, o + 1); col <= o + b->NoOfBases() && col < FColCount; ++col)
    if (b->CellHasLowQV(col - o)) return col;
  return -1;
}

int TContigGridModel::PrevLowQV(int FromCol, int Row) const {
  const TBrikObjEx* b = GetBrk(Row);
  if (!b) return -1;
  const int o = b->AsmOffset();
  for (int col = std::min(FromCol - 1, o + b->NoOfBases()); col >= std::max(1, o + 1); --col)
    if (b->CellHasLowQV(col - o)) return col;
  return -1;
}

int TContigGridModel::JumpColumn(int BasePos, int Line) const {
  CheckRow(Line, "TContigGrid.JumpTo - Invalid line: ");
  const TBrikObjEx* b = GetBrk(Line);
  if (!b || BasePos < 1 || BasePos > b->NoOfBases()) return -1;
  // Contig positions count from ContigStarts: with ContigStarts 5, base 1 lands on column 5, while
  // other rows use BasePos + offset.
  const int col = IsContig(Line) ? BasePos + b->ContigStarts() - 1 : BasePos + b->AsmOffset();
  VASSERT_MSG(col >= LineStart(Line) && col <= LineEnd(Line), "Invalid jump pos: " + std::to_string(col));
  return col;
}

// ---------------------------------------------------------------- selection

void TContigGridModel::ResetSelection(int aCol, int aRow) {
  // The anchor is kept, unlike UnifySelection.
  FSelLine = aRow;
  FSelStart = FSelEnd = aCol;
}

void TContigGridModel::Select(int Line, int iSelStart, int iSelEnd) {
  VASSERT_MSG(iSelStart > 0 && iSelEnd < FColCount && Line >= 0,
              "Invalid selection:" + std::to_string(iSelStart) + ".." + std::to_string(iSelEnd));
  FSelLine = Line;
  FSelStart = iSelStart;
  FSelEnd = iSelEnd;
}

void TContigGridModel::UnifySelection(int aCol, int aRow) {
  FAnchor = aCol;
  ResetSelection(aCol, aRow);
}

int TContigGridModel::SelectTo(int Col) {
  int current = -1;
  const int a = FAnchor;
  if (Col > a) {
    int c = Col;
    while (c > a && !HasBaseAt(c, FSelLine)) --c;
    if (c != Col) current = c;
    FSelStart = a;
    FSelEnd = c;
  } else if (Col < a) {
    int c = Col;
    while (c < a && !HasBaseAt(c, FSelLine)) ++c;
    if (c != Col) current = c;
    FSelStart = c;
    FSelEnd = a;
  } else {
    FSelStart = FSelEnd = a;
  }
  VASSERT_MSG(FSelStart > 0, "Invalid selection:" + std::to_string(FSelStart));
  VASSERT_MSG(FSelEnd < FColCount, "Invalid selection:" + std::to_string(FSelEnd));
  VASSERT_MSG(FSelLine >= 0, "Invalid selection:" + std::to_string(FSelLine));
  return current;
}

TSelPlacement TContigGridModel::SelectionPlacement() const {
  const int g1 = LineGoodQvStart(FSelLine);
  const int g2 = LineGoodQvEnd(FSelLine);
  // Good region 5 .. 20: selection 8 .. 12 gives slNone, 15 .. 20 gives slRight, 5 .. 9 gives
  // slLeft and 5 .. 20 gives slBoth.
  if (g1 < FSelStart && FSelEnd < g2) return slNone;
  if (g1 < FSelStart) return slRight;
  if (FSelEnd < g2) return slLeft;
  return slBoth;
}

TSelPlacement TContigGridModel::SelectionGridPlacement() const {
  // Picks the nearer end, ties going to slLeft: a line on columns 1 .. 100 with selection 80 .. 90
  // gives 10 < 79, so slRight.
  return LineEnd(FSelLine) - FSelEnd < FSelStart - LineStart(FSelLine) ? slRight : slLeft;
}

RTrustState TContigGridModel::TrustState(int Row) const {
  RTrustState st;
  if (!IsInputLine(Row)) return st;
  const TBrikObjEx* b = GetBrk(Row);
  if (!b) return st;
  const int o = b->AsmOffset();
  // Column 0 is the header, so a left neighbour needs FSelStart of at least 2.
  const bool goodLeft = FSelStart >= 2 && HasBaseAt(FSelStart - 1, Row) && !b->getBaseGr(FSelStart - 1 - o);
  const bool goodRight = FSelEnd < FColCount - 1 && HasBaseAt(FSelEnd + 1, Row) && !b->getBaseGr(FSelEnd + 1 - o);
  // Only a selection with a getBaseGr-false neighbour on exactly one side qualifies; both sides or
  // neither gives the empty state.
  if (goodLeft == goodRight) return st;
  bool trimmed = false, untrimmed = false;
  for (int c = FSelStart; c <= FSelEnd; ++c) {
    // A selected column without a base cancels both commands; otherwise bases with getBaseGr set
    // allow trust and the others allow untrust.
    if (!HasBaseAt(c, Row)) return {};
    (b->getBaseGr(c - o) ? trimmed : untrimmed) = true;
  }
  st.CanSetTrust = trimmed;
  st.CanSetUntrust = untrimmed;
  return st;
}

// ---------------------------------------------------------------- hover text

int TContigGridModel::BaseNumber(int Row, int BasePos) {
  const TBrikObjEx* b = GetBrk(Row);
  if (!b) return 0;
  const size_t r = static_cast<size_t>(Row);
  // A sample whose length no longer matches the cache is rebuilt even when SampleChanged was not
  // called.
  if (FCountsStale[r] || !FCounts[r].Fits(b->NoOfBases())) {
    FCounts[r].Build(*b);
    FCountsStale[r] = 0;
  }
  return FCounts[r].Count(BasePos);
}

namespace {

std::string JoinHint(const std::vector<std::string>& Items) {
  // {"A", "B"} becomes " A\n B ", and an empty list becomes " ".
  std::string text;
  for (size_t i = 0; i < Items.size(); ++i) {
    if (i) text += '\n';
    text += ' ';
    text += Items[i];
  }
  return text + ' ';
}

}  // namespace

std::string TContigGridModel::HoverText(int Col, int Row) {
  if (!Job || Row < 0 || Row >= RowCount() || Col < 0 || Col >= FColCount) return {};
  std::vector<std::string> items;
  if (Row == RulerLine) {
    // The ruler shows the column plus Job->RulerOffset, column 0 its name.
    items.push_back(Col == 0 ? "Ruler" : std::to_string(Col + Job->RulerOffset()));
    return JoinHint(items);
  }
  const TBrikObjEx* b = GetBrk(Row);
  if (!b) return {};
  const bool contig = IsContig(Row);
  if (Col == 0) {
    if (contig) {
      items = {"[Contig]", b->FileNameParent()};
    } else {
      items.push_back("File: " + b->ShortName());
      if (!b->CommentIsEmpty()) items.push_back(contiggrid::FirstChars(b->Comment(), contiggrid::CommentHintChars));
      items.push_back(b->Reversed() ? "[Reverse]" : "[Forward]");
      if (b->IsReference) items.push_back("[Reference]");
    }
    return JoinHint(items);
  }
  const int r = Col - b->AsmOffset();
  // A cell of a sample row outside its read shows only the file name.
  if (r < 1 || r > b->NoOfBases()) return JoinHint({"File: " + b->ShortName()});
  const RCell cell = b->Cell(r);
  // Gaps and '.' cells return at once with a single item.
  if (cell.Base == '-') return JoinHint({"     GAP     "});
  if (cell.Base == '.') return JoinHint({"No consensus"});

  if (contig) items.push_back("Contig");
  std::string letter(1, cell.Base);
  // An unsolved mismatch wins over the SNP label, and the SNP label needs ShowMutations and a
  // non-zero SnpOrig.
  if (cell.MismStatus == msMisUnsolved)
    letter += contig ? " (Mismatch)" : " (Ambiguous base)";
  else if (b->ShowMutations && cell.SnpOrig != 0)
    letter += contig ? std::string(" (SNP)") : std::string(" (SNP / Orig base: ") + cell.SnpOrig + ")";
  items.push_back(letter);

  // On the contig a struck base reports trimmed recognition sequence; elsewhere a vector cell
  // reports the sequence.
  if (contig && b->BaseIsStriked(r)) {
    const std::string v = b->VectorAtBase(r);
    items.push_back(v.empty() ? "Trimmed recognition sequence." : "Trimmed recognition sequence: " + v);
  } else if (cell.Vector) {
    items.push_back("Recognition sequence: " + b->VectorAtBase(r));
  }
  if (b->QVExist()) {
    // A QV below EngTrim1.GoodQVTresh is called low; a trimmed cell adds "(untrusted)".
    std::string q = cell.QV < b->EngTrim1.GoodQVTresh ? "Quality: low (" + std::to_string(cell.QV) + ")"
                                                      : "Quality: " + std::to_string(cell.QV);
    if (cell.Trimmed) q += " (untrusted)";
    items.push_back(q);
  }
  if (contig) {
    items.push_back("Base position: " + std::to_string(r - b->ContigStarts() + 1));
  } else {
    const int k = BaseNumber(Row, r);
    // Gaps make the two numbers differ: base 12 after 2 gaps reads "Base pos: 10(12)".
    items.push_back("Base pos: " + std::to_string(k) + (k != r ? "(" + std::to_string(r) + ")" : ""));
    if (b->IsReference) items.push_back("[Reference]");
  }
  if (cell.EdtOrig != 0) items.push_back(std::string("Base was edited.  Original base: ") + cell.EdtOrig);
  return JoinHint(items);
}

int TContigGridModel::ViewerCursorPos(int Col, int Start, int End, int Offset) {
  // Start 5, End 20, Offset 4: column 3 gives -2, column 7 gives 3, column 25 gives 21.
  if (Col < Start) return Col - Start;
  if (Col > End) return Col - Offset;
  return Col - Start + 1;
}

// ---------------------------------------------------------------- view arithmetic

namespace contiggrid {

// Under the default round-to-nearest mode, 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double X) { return static_cast<int>(std::nearbyint(X)); }

int VisibleColsNoHrd(int ClientWidth, int HeaderWidth, int DefColWidth) {
  // Each column is DefColWidth pixels plus a one-pixel line: (500 - 100) / 11 = 36.4 gives 36; a
  // negative result gives 1 but 0 stays 0.
  const int v = RoundHalfEven(static_cast<double>(ClientWidth - HeaderWidth) / (DefColWidth + 1));
  return v < 0 ? 1 : v;
}

// Truncates: 37 gives 18.
int VisibleColsNoHrdHalf(int VisibleCols) { return VisibleCols < 0 ? 1 : VisibleCols / 2; }

double CellsInHeader(int HeaderWidth, int Col1Width) {
  // A zero or negative column width gives 0 cells.
  return Col1Width > 0 ? static_cast<double>(HeaderWidth) / Col1Width : 0.0;
}

int MiddleColumn(int LeftCol, int Half, double CellsInHeader) {
  // LeftCol 10, Half 18 and 5.0 header cells: 2.5 rounds to 2, giving column 26.
  return LeftCol + Half - RoundHalfEven(CellsInHeader / 2);
}

int CenteredLeftCol(int Cursor, int Half, double CellsInHeader, int ColCount, int VisibleCols) {
  int left = Cursor - Half + RoundHalfEven(CellsInHeader / 2);
  // The right bound is applied first, so a grid narrower than the view still yields column 1.
  left = std::min(left, ColCount - VisibleCols);
  return std::max(left, 1);
}

RRulerMark RulerMark(int Col, int RulerOffset) {
  RRulerMark m;
  const int p = Col + RulerOffset;
  // Column 37 with offset 3 is position 40: text "4" moved 4 pixels; position 120 gives "12" moved
  // 1 pixel; three characters get no shift.
  if (p % 10 != 0) return m;
  m.Show = true;
  m.Text = std::to_string(p / 10);
  m.X = m.Text.size() == 1 ? 4 : m.Text.size() == 2 ? 1 : 0;
  return m;
}

RHintPlace HintPlace(int X, int Y, int LabelWidth, int LabelHeight, int GridWidth, int ClientHeight,
                     int DefRowHeight, bool SingleViewer) {
  RHintPlace p;
  // X 700, label width 120, grid width 800: 734 would pass 680, so the label goes to 546, left of
  // the mouse.
  p.Left = X + 34 > GridWidth - LabelWidth ? X - LabelWidth - 34 : X + 34;
  p.Top = SingleViewer ? DefRowHeight + 2 : Y + 17;
  if (p.Top + LabelHeight > ClientHeight - 1) p.Top = ClientHeight - LabelHeight - 1;
  return p;
}

std::string FirstChars(const std::string& Text, size_t Chars) {
  size_t pos = 0;
  // Steps with vantor::utf8::Next and cuts at the byte position reached, so a multi-byte character
  // is not split; Chars 0 gives an empty text.
  for (size_t n = 0; n < Chars && pos < Text.size(); ++n) vantor::utf8::Next(Text, pos);
  return Text.substr(0, pos);
}

}  // namespace contiggrid
