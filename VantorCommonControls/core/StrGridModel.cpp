/*
 * Implements the window-free string grid: each RRow holds one text and one object pointer per
 * column, while the column count, fixed rows and columns, current cell, selection and scroll
 * origin are kept in separate fields. Every change of shape ends in ClampCurrent, which pulls the
 * current cell, top row, left column and selection back inside the grid, and then in a view hook
 * such as InvalidateGrid that the window class overrides. The editing operations (insert, delete,
 * move, find) are built from the plain ones, so the rules for owned column-0 objects apply to all
 * of them.
 */
#include "StrGridModel.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "Utf8Text.h"
#include "VantorTPU.h"
#include "cIO.h"
#include "VantorAssert.h"
#include "VantorStringList.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Equal(const std::string& a, const std::string& b, bool CaseSens) {
  return CaseSens ? a == b : vantor::SameTextAscii(a, b);
}

bool Contains(const std::string& Text, const std::string& Sub, bool CaseSens) {
  return CaseSens ? Text.find(Sub) != std::string::npos : PosInsensitive(Sub, Text) > 0;
}

}  // namespace

// Five rows of five empty columns, each DefaultColWidth wide; with one fixed row and one fixed
// column, the current cell starts at 1,1.
TStrGridModel::TStrGridModel() {
  FRows.resize(5);
  for (RRow& r : FRows) {
    r.Text.resize(static_cast<size_t>(FColCount));
    r.Obj.resize(static_cast<size_t>(FColCount), nullptr);
  }
  FColWidths.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
}

TStrGridModel::~TStrGridModel() {
  // Only column 0 holds owned objects, so only that slot is freed in each row.
  if (FOwnObjects)
    for (RRow& r : FRows) {
      delete r.Obj[0];
      r.Obj[0] = nullptr;
    }
}

// ---------------------------------------------------------------- plain grid

void TStrGridModel::SetRowCount(int Value) {
  Value = std::max(1, Value);
  if (Value == RowCount()) return;
  // Rows about to be cut release their column-0 object first; new rows are blank and carry no
  // objects.
  for (int r = Value; r < RowCount(); ++r) ReleaseRowObject(r);
  RRow blank;
  blank.Text.resize(static_cast<size_t>(FColCount));
  blank.Obj.resize(static_cast<size_t>(FColCount), nullptr);
  FRows.resize(static_cast<size_t>(Value), blank);
  // Keeps at least one non-fixed row: 3 fixed rows with RowCount 2 leaves 1 fixed row.
  if (FFixedRows > Value - 1) FFixedRows = Value - 1;
  ClampCurrent();
  InvalidateGrid();
}

void TStrGridModel::SetColCount(int Value) {
  // Value is at least 1, so column 0 and its owned objects always survive; objects of dropped
  // columns are not freed.
  Value = std::max(1, Value);
  if (Value == FColCount) return;
  FColCount = Value;
  for (RRow& r : FRows) {
    r.Text.resize(static_cast<size_t>(Value));
    r.Obj.resize(static_cast<size_t>(Value), nullptr);
  }
  FColWidths.resize(static_cast<size_t>(Value), FDefaultColWidth);
  if (FFixedCols > Value - 1) FFixedCols = Value - 1;
  ClampCurrent();
  InvalidateGrid();
}

void TStrGridModel::SetFixedRows(int Value) {
  Value = std::clamp(Value, 0, RowCount() - 1);
  if (Value == FFixedRows) return;
  FFixedRows = Value;
  if (FRow < FFixedRows) FRow = FFixedRows;
  ClampCurrent();
  InvalidateGrid();
}

void TStrGridModel::SetFixedCols(int Value) {
  Value = std::clamp(Value, 0, FColCount - 1);
  if (Value == FFixedCols) return;
  FFixedCols = Value;
  if (FCol < FFixedCols) FCol = FFixedCols;
  ClampCurrent();
  InvalidateGrid();
}

const std::string& TStrGridModel::Cells(int ACol, int ARow) const {
  VASSERT(ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < RowCount());
  return FRows[static_cast<size_t>(ARow)].Text[static_cast<size_t>(ACol)];
}

void TStrGridModel::SetCells(int ACol, int ARow, const std::string& Value) {
  VASSERT(ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < RowCount());
  FRows[static_cast<size_t>(ARow)].Text[static_cast<size_t>(ACol)] = Value;
  InvalidateCell(ACol, ARow);
}

TGridObject* TStrGridModel::Objects(int ACol, int ARow) const {
  VASSERT(ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < RowCount());
  return FRows[static_cast<size_t>(ARow)].Obj[static_cast<size_t>(ACol)];
}

void TStrGridModel::SetObjects(int ACol, int ARow, TGridObject* Value) {
  VASSERT(ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < RowCount());
  TGridObject*& slot = FRows[static_cast<size_t>(ARow)].Obj[static_cast<size_t>(ACol)];
  // Only column 0 with OwnObjects frees the old object, and storing the same pointer again keeps
  // it alive.
  if (ACol == 0 && FOwnObjects && slot && slot != Value) delete slot;
  slot = Value;
}

void TStrGridModel::ClampCurrent() {
  FRow = std::clamp(FRow, 0, RowCount() - 1);
  FCol = std::clamp(FCol, 0, FColCount - 1);
  const int maxTop = std::max(FFixedRows, RowCount() - 1);
  FTopRow = std::clamp(FTopRow, FFixedRows, maxTop);
  FLeftCol = std::clamp(FLeftCol, FFixedCols, std::max(FFixedCols, FColCount - 1));
  // With goRowSelect the selection spans the current row from the first non-fixed column to the
  // last; otherwise it is the current cell alone.
  if (FOptions & goRowSelect)
    FSelection = {FFixedCols, FRow, FColCount - 1, FRow};
  else
    FSelection = {FCol, FRow, FCol, FRow};
}

void TStrGridModel::ScrollInView() {
  if (FRow >= FFixedRows) {
    // Scrolls only as far as needed: with 10 visible rows, TopRow 1 and current row 15, TopRow
    // becomes 6. Fixed rows and columns never scroll.
    const int visible = std::max(1, VisibleRowCount());
    if (FRow < FTopRow)
      FTopRow = FRow;
    else if (FRow >= FTopRow + visible)
      FTopRow = FRow - visible + 1;
  }
  if (FCol >= FFixedCols) {
    const int visible = std::max(1, VisibleColCount());
    if (FCol < FLeftCol)
      FLeftCol = FCol;
    else if (FCol >= FLeftCol + visible)
      FLeftCol = FCol - visible + 1;
  }
}

void TStrGridModel::FocusCell(int ACol, int ARow) {
  VASSERT_MSG(ACol >= 0 && ACol < FColCount && ARow >= 0 && ARow < RowCount(), "Grid index out of range");
  FRow = ARow;
  FCol = ACol;
  ClampCurrent();
  ScrollInView();
  InvalidateGrid();
}

void TStrGridModel::SetSelection(const TGridRect& Value) {
  TGridRect s = Value;
  s.Left = std::clamp(s.Left, 0, FColCount - 1);
  // Right and Bottom are clamped to at least Left and Top, so a reversed rectangle collapses: Left
  // 4, Right 2 gives 4..4.
  s.Right = std::clamp(s.Right, s.Left, FColCount - 1);
  s.Top = std::clamp(s.Top, 0, RowCount() - 1);
  s.Bottom = std::clamp(s.Bottom, s.Top, RowCount() - 1);
  FRow = s.Top;
  FCol = s.Left;
  FSelection = s;
  ScrollInView();
  InvalidateGrid();
}

void TStrGridModel::SetSelectionOnly(const TGridRect& Value) {
  // Unlike SetSelection, the corners are put in order first, so Left 4, Right 2 gives 2..4; the
  // current cell and scroll position stay as they are.
  FSelection.Left = std::clamp(std::min(Value.Left, Value.Right), 0, FColCount - 1);
  FSelection.Right = std::clamp(std::max(Value.Left, Value.Right), 0, FColCount - 1);
  FSelection.Top = std::clamp(std::min(Value.Top, Value.Bottom), 0, RowCount() - 1);
  FSelection.Bottom = std::clamp(std::max(Value.Top, Value.Bottom), 0, RowCount() - 1);
  InvalidateGrid();
}

void TStrGridModel::SetTopRow(int Value) {
  // The last page is kept full: 50 rows, 1 fixed and 20 visible allow a TopRow of 1..30.
  const int maxTop = std::max(FFixedRows, RowCount() - std::max(1, VisibleRowCount()));
  FTopRow = std::clamp(Value, FFixedRows, maxTop);
  InvalidateGrid();
}

void TStrGridModel::SetLeftCol(int Value) {
  const int maxLeft = std::max(FFixedCols, FColCount - std::max(1, VisibleColCount()));
  FLeftCol = std::clamp(Value, FFixedCols, maxLeft);
  InvalidateGrid();
}

void TStrGridModel::SetOptions(TGridOptions Value) {
  FOptions = Value;
  ClampCurrent();
  InvalidateGrid();
}

int TStrGridModel::ColWidths(int ACol) const {
  VASSERT(ACol >= 0 && ACol < FColCount);
  return FColWidths[static_cast<size_t>(ACol)];
}

void TStrGridModel::SetColWidths(int ACol, int Value) {
  VASSERT(ACol >= 0 && ACol < FColCount);
  FColWidths[static_cast<size_t>(ACol)] = std::max(0, Value);
  InvalidateGrid();
}

void TStrGridModel::SetDefaultColWidth(int Value) {
  FDefaultColWidth = std::max(0, Value);
  FColWidths.assign(static_cast<size_t>(FColCount), FDefaultColWidth);
  InvalidateGrid();
}

void TStrGridModel::SetDefaultRowHeight(int Value) {
  FDefaultRowHeight = std::max(1, Value);
  InvalidateGrid();
}

void TStrGridModel::MoveRow(int FromIndex, int ToIndex) {
  VASSERT(FromIndex >= 0 && FromIndex < RowCount() && ToIndex >= 0 && ToIndex < RowCount());
  if (FromIndex == ToIndex) return;
  auto first = FRows.begin();
  // Example: From 2, To 5 rotates rows 2..5, so old row 2 lands at 5 and rows 3..5 move up one; a
  // current row of 4 becomes 3.
  if (FromIndex < ToIndex)
    std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
  else
    std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
  if (FRow == FromIndex)
    FRow = ToIndex;
  else if (FromIndex < FRow && FRow <= ToIndex)
    --FRow;
  else if (ToIndex <= FRow && FRow < FromIndex)
    ++FRow;
  ClampCurrent();
  InvalidateGrid();
}

void TStrGridModel::MoveColumn(int FromIndex, int ToIndex) {
  VASSERT(FromIndex >= 0 && FromIndex < FColCount && ToIndex >= 0 && ToIndex < FColCount);
  if (FromIndex == ToIndex) return;
  // Owned objects belong to column 0; moving it would hand them to another column.
  VASSERT_MSG(!FOwnObjects || (FromIndex != 0 && ToIndex != 0), "Column 0 holds owned objects");
  auto rot = [&](auto& v) {
    auto first = v.begin();
    if (FromIndex < ToIndex)
      std::rotate(first + FromIndex, first + FromIndex + 1, first + ToIndex + 1);
    else
      std::rotate(first + ToIndex, first + FromIndex, first + FromIndex + 1);
  };
  for (RRow& r : FRows) {
    rot(r.Text);
    rot(r.Obj);
  }
  rot(FColWidths);
  if (FCol == FromIndex)
    FCol = ToIndex;
  else if (FromIndex < FCol && FCol <= ToIndex)
    --FCol;
  else if (ToIndex <= FCol && FCol < FromIndex)
    ++FCol;
  ClampCurrent();
  InvalidateGrid();
}

void TStrGridModel::RemoveRow(int ARow) {
  VASSERT(ARow >= 0 && ARow < RowCount());
  // The last row is never removed. Object pointers of a removed row are dropped without being
  // freed, so callers release owned ones first, as DeleteRow does.
  if (RowCount() == 1) return;
  FRows.erase(FRows.begin() + ARow);
  if (FRow > ARow) --FRow;
  if (FFixedRows > RowCount() - 1) FFixedRows = RowCount() - 1;
  ClampCurrent();
  InvalidateGrid();
}

void TStrGridModel::RemoveColumn(int ACol) {
  VASSERT(ACol >= 0 && ACol < FColCount);
  if (FColCount == 1) return;
  // With owned objects, column 0 may go only when cells 0 and 1 of every row are empty; otherwise
  // column 1's objects would become owned.
  if (FOwnObjects && ACol == 0)
    for (const RRow& r : FRows)
      VASSERT_MSG(!r.Obj[0] && !r.Obj[1], "Column 0 holds owned objects");
  for (RRow& r : FRows) {
    r.Text.erase(r.Text.begin() + ACol);
    r.Obj.erase(r.Obj.begin() + ACol);
  }
  FColWidths.erase(FColWidths.begin() + ACol);
  --FColCount;
  if (FCol > ACol) --FCol;
  if (FFixedCols > FColCount - 1) FFixedCols = FColCount - 1;
  ClampCurrent();
  InvalidateGrid();
}

// ---------------------------------------------------------------- string grid base

void TStrGridModel::ReleaseRowObject(int ARow) {
  TGridObject*& o = FRows[static_cast<size_t>(ARow)].Obj[0];
  if (FOwnObjects) delete o;
  o = nullptr;
}

void TStrGridModel::SetColor(uint32_t& Field, uint32_t Value) {
  if (Field == Value) return;
  Field = Value;
  InvalidateGrid();
}

void TStrGridModel::Clear() {
  FFileName.clear();
  SetRowCount(1);
}

void TStrGridModel::ClearAll() {
  SetColCount(1);
  SetRowCount(1);
  ClearRow(0);
}

bool TStrGridModel::IsEmpty() const {
  // Empty means that only fixed rows remain, or that there is a single row and no fixed rows.
  return FFixedRows >= RowCount() || (FFixedRows == 0 && RowCount() == 1);
}

void TStrGridModel::ClearRow(int aRow) {
  VASSERT(aRow >= 0 && aRow < RowCount());
  for (std::string& s : FRows[static_cast<size_t>(aRow)].Text) s.clear();
  InvalidateRow(aRow);
}

void TStrGridModel::ClearObjAssignment() {
  for (RRow& r : FRows) std::fill(r.Obj.begin(), r.Obj.end(), nullptr);
}

void TStrGridModel::FreeObject(int Line) {
  VASSERT(Line >= 0 && Line < RowCount());
  TGridObject*& o = FRows[static_cast<size_t>(Line)].Obj[0];
  // Frees the object even when OwnObjects is off.
  delete o;
  o = nullptr;  // a later row deletion must not free it again
}

TGridObject* TStrGridModel::GetItem(int Index) const {
  // Index counts from 1, since row 0 is the header.
  VASSERT_MSG(Index >= 1 && Index < RowCount(), std::to_string(Index));
  return FRows[static_cast<size_t>(Index)].Obj[0];
}

void TStrGridModel::InsertRow(int BelowRow) {
  VASSERT(BelowRow + 1 >= FFixedRows && BelowRow + 1 <= RowCount());
  // A blank row is appended and rotated into place, so the rows below BelowRow shift down one:
  // BelowRow 3 puts the new row at 4.
  SetRowCount(RowCount() + 1);
  MoveRow(RowCount() - 1, BelowRow + 1);
  FocusCell(FCol, BelowRow + 1);
}

void TStrGridModel::InsertColumn(int AfterColumn) {
  VASSERT(AfterColumn + 1 >= FFixedCols && AfterColumn + 1 <= FColCount);
  SetColCount(FColCount + 1);
  MoveColumn(FColCount - 1, AfterColumn + 1);
  FocusCell(AfterColumn + 1, FRow);
}

void TStrGridModel::AddRowAndFocus() {
  SetRowCount(RowCount() + 1);
  FocusCell(FCol, RowCount() - 1);
  ClearRow(RowCount() - 1);
}

void TStrGridModel::DeleteRow(int ARow) {
  VASSERT(ARow >= 0 && ARow < RowCount());
  // The object is released and the row blanked before removal, so a single remaining row, which
  // RemoveRow keeps, ends up cleared.
  ReleaseRowObject(ARow);
  const int remembered = FRow;
  RRow& r = FRows[static_cast<size_t>(ARow)];
  for (std::string& s : r.Text) s.clear();
  std::fill(r.Obj.begin(), r.Obj.end(), nullptr);
  if (FFixedRows < RowCount()) RemoveRow(ARow);
  // The cursor goes back to its old row number if that row still exists and is not row 0; the
  // header rule runs afterwards.
  if (remembered < RowCount() && remembered > 0) FocusCell(FCol, remembered);
  FixFixedRow();
}

void TStrGridModel::DeleteCurrentRow() {
  // With fewer than three rows, or with the cursor on a fixed row, the current row is only
  // cleared.
  if (FRow >= FFixedRows && RowCount() >= 3)
    DeleteRow(FRow);
  else
    ClearRow(FRow);
}

void TStrGridModel::DeleteSelectedRows() {
  if (IsEmpty()) return;
  const TGridRect sel = FSelection;
  BeginUpdate();
  // Works from bottom to top, so each deletion leaves the indices of the rows still to be deleted
  // unchanged.
  for (int r = sel.Bottom; r >= sel.Top; --r)
    if (r < RowCount()) DeleteRow(r);
  EndUpdate();
  InvalidateGrid();
}

void TStrGridModel::DeleteCol(int ACol) {
  VASSERT(ACol >= 0 && ACol < FColCount);
  // Also refused when the current row's cell in this column carries an object, whatever OwnObjects
  // says.
  bool refuse = Objects(ACol, FRow) != nullptr;
  // With owned objects column 0 cannot go while a row's cell 0 or 1 carries one: its objects
  // would be lost, and those of the next column would become owned.
  if (FOwnObjects && ACol == 0)
    for (const RRow& r : FRows)
      if (r.Obj[0] || (FColCount > 1 && r.Obj[1])) refuse = true;
  if (refuse) {
    ShowInfo("Cannot delete this column.");
    return;
  }
  const int remembered = FCol;
  for (RRow& r : FRows) r.Text[static_cast<size_t>(ACol)].clear();
  RemoveColumn(ACol);
  if (remembered < FColCount) FocusCell(remembered, FRow);
}

void TStrGridModel::FixFixedRow() {
  if (FCreating) return;
  // The header rule: a grid of two or more rows gets one fixed row, a one-row grid gets none, and
  // extra fixed rows stay as they are.
  if (FFixedRows == 0 && RowCount() > 1)
    SetFixedRows(1);
  else if (FFixedRows > 0 && RowCount() < 2)
    SetFixedRows(0);
}

void TStrGridModel::HeaderCell(int ACol, const std::string& Value, bool AutoSize) {
  VASSERT_MSG(ACol < FColCount, "Invalid number of columns!");
  SetCells(ACol, 0, Value);
  if (AutoSize) ResizeColHeader(ACol);
}

void TStrGridModel::BottomRow(int aRow) {
  // Makes aRow the last visible row: with 10 visible rows, aRow 25 gives TopRow 16, which
  // SetTopRow then clamps.
  const int t = aRow - VisibleRowCount() + 1;
  if (t < 0)
    SetTopRow(FFixedRows + 1);
  else if (t < RowCount())
    SetTopRow(t);
}

bool TStrGridModel::RowIsVisible(int aRow) const {
  return FTopRow <= aRow && aRow <= FTopRow + VisibleRowCount();
}

int TStrGridModel::CursorPosition() {
  if (IsEmpty()) return 0;
  // As a side effect, a cursor on row 0 is moved to row 1 first, except while the window is being
  // built.
  if (FRow == 0 && !FCreating) FocusCell(FCol, 1);
  return FRow;
}

void TStrGridModel::SetCursorPosition(int Value) {
  // Row 0, out-of-range rows, the current row and a one-row grid are ignored; OnCurPosChanged
  // fires only after a real move.
  if (FCreating || Value <= 0 || RowCount() == 1 || Value == FRow || Value >= RowCount()) return;
  FocusCell(FCol, Value);
  if (OnCurPosChanged) OnCurPosChanged(this);
}

void TStrGridModel::MoveCursorDown() {
  if (FRow < RowCount() - 1) FocusCell(FCol, FRow + 1);
}

void TStrGridModel::MoveCursorUp() {
  if (FRow > 0 && FRow >= FFixedRows) FocusCell(FCol, FRow - 1);
}

bool TStrGridModel::MoveSelectedUp() {
  const int p = CursorPosition();
  // Only data rows below the first one can move up; a refused move beeps and returns false.
  if (p > FFixedRows) {
    MoveRow(p, p - 1);
    return true;
  }
  Beep();
  return false;
}

bool TStrGridModel::MoveSelectedDown() {
  const int p = CursorPosition();
  if (p >= FFixedRows && p < RowCount() - 1) {
    MoveRow(p, p + 1);
    return true;
  }
  Beep();
  return false;
}

void TStrGridModel::SelectAll() {
  if (!(FOptions & goRangeSelect)) return;
  // Only rows change, from row 1 (row 0 in a one-row grid) to the last; the columns stay as they
  // were.
  FSelection.Top = std::min(1, RowCount() - 1);
  FSelection.Bottom = RowCount() - 1;
  InvalidateGrid();
}

int TStrGridModel::SelCount() const { return std::abs(FSelection.Bottom - FSelection.Top); }

bool TStrGridModel::FindNext(const std::string& Text, bool CaseSens) {
  // Searching starts at the cell right after the current one and runs row by row to the end;
  // without a hit the cursor stays put.
  int r = FRow, c = FCol + 1;
  if (FRow == RowCount() - 1 && FCol == FColCount - 1) {
    // Wrap to the first data row, which is searched too.
    r = FFixedRows;
    c = 0;
  } else if (FCol == FColCount - 1) {
    ++r;
    c = 0;
  }
  for (; r < RowCount(); ++r, c = 0)
    for (; c < FColCount; ++c)
      if (Contains(Cells(c, r), Text, CaseSens) && CanSelectCell(c, r)) {
        FocusCell(c, r);
        return true;
      }
  return false;
}

TGridCoord TStrGridModel::FindText(TGridCoord, const std::string&, bool) const { return {}; }

int TStrGridModel::FindOnRow(int ARow, const std::string& Text, bool CaseSens) const {
  // Whole-cell match, first hit from the left; -1 when there is none.
  for (int c = 0; c < FColCount; ++c)
    if (Equal(Cells(c, ARow), Text, CaseSens)) return c;
  return -1;
}

int TStrGridModel::FindOnCol(int ACol, const std::string& Text, bool CaseSens) const {
  for (int r = 0; r < RowCount(); ++r)
    if (Equal(Cells(ACol, r), Text, CaseSens)) return r;
  return -1;
}

int TStrGridModel::FindUniqueEntries(int ByColumn) const {
  if (RowCount() < 2) return 0;
  std::unordered_set<std::string> later;
  int count = 0;
  // Walking up from the bottom, a row above the last counts when no row below it has the same
  // ASCII-lowercased text. Example, rows a, B, b, c: c goes in uncounted, b counts, B repeats b, a
  // counts, result 2.
  for (int r = RowCount() - 1; r >= 0; --r) {
    std::string key = Cells(ByColumn, r);
    std::transform(key.begin(), key.end(), key.begin(), LowerAscii);
    if (r <= RowCount() - 2 && !later.count(key)) ++count;
    later.insert(std::move(key));
  }
  return count;
}

void TStrGridModel::ShowInfo(const std::string& Text) { vantor::ShowUserMessage(vantor::TMsgKind::mkInfo, Text); }

int TStrGridModel::TextWidth(const std::string& Text) const {
  // An estimate of 7 pixels per character as utf8::Length counts them.
  return 7 * static_cast<int>(vantor::utf8::Length(Text));
}

void TStrGridModel::ResizeColText(int ACol) {
  int widest = 20;
  // Row 0 is skipped. A longest text of 10 characters measures 70 and gives width 90; an empty
  // column gets 40.
  for (int r = 1; r < RowCount(); ++r) widest = std::max(widest, TextWidth(Cells(ACol, r)));
  SetColWidths(ACol, 20 + widest);
}

void TStrGridModel::ResizeColHeader(int ACol) {
  // The header text plus HeaderSpacing on both sides, at least 20: "Name" gives 28 + 14 = 42.
  SetColWidths(ACol, std::max(20, TextWidth(Cells(ACol, 0)) + 2 * FHeaderCellSp));
}

void TStrGridModel::DeleteKeyPressed() {
  if (FDelKeyDeleteRows) {
    DeleteSelectedRows();
    return;
  }
  if (FRow < FFixedRows || FCol < FFixedCols) return;
  if (OnBeforeDelete) OnBeforeDelete(this);
  SetCells(FCol, FRow, "");
  if (OnAfterDelete) OnAfterDelete(this);
  // After clearing, the cursor steps down, so repeated presses clear a run of cells down the
  // column.
  MoveCursorDown();
}
