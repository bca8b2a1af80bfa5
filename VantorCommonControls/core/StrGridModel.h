#pragma once
// The text grid behind the suite's string grids, without any window: cells and their objects,
// fixed (header) rows and columns, the current cell and selection, the row cursor, the header
// rule, row and column editing, find operations. The window class derives from it and
// overrides the view hooks (repaint, visible rows, text width, beep, information box).
//
// Objects: any cell may carry a TGridObject. With OwnObjects the grid owns the object of
// column 0 of each row and frees it exactly once: when its row is deleted or dropped (row
// count lowered, Clear), when another object replaces it, or when the grid is destroyed.
// Objects of other columns are never freed by the grid.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TGridObject {
public:
  virtual ~TGridObject() = default;
};

struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

struct TGridCoord {
  int X = -1, Y = -1;
  bool operator==(const TGridCoord&) const = default;
};

enum TGridOption : uint32_t {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goRowSizing = 1u << 6,
  goColSizing = 1u << 7,
  goRowMoving = 1u << 8,
  goColMoving = 1u << 9,
  goEditing = 1u << 10,
  goTabs = 1u << 11,
  goRowSelect = 1u << 12,
  goAlwaysShowEditor = 1u << 13,
  goThumbTracking = 1u << 14,
};
using TGridOptions = uint32_t;

class TStrGridModel {
public:
  using TNotifyEvent = std::function<void(TStrGridModel* Sender)>;

  TStrGridModel();
  virtual ~TStrGridModel();
  TStrGridModel(const TStrGridModel&) = delete;
  TStrGridModel& operator=(const TStrGridModel&) = delete;

  // ---- the plain text grid
  int RowCount() const { return static_cast<int>(FRows.size()); }
  void SetRowCount(int Value);  // at least 1; fixed rows stay below it
  int ColCount() const { return FColCount; }
  void SetColCount(int Value);
  int FixedRows() const { return FFixedRows; }
  void SetFixedRows(int Value);  // kept below RowCount
  int FixedCols() const { return FFixedCols; }
  void SetFixedCols(int Value);

  const std::string& Cells(int ACol, int ARow) const;
  void SetCells(int ACol, int ARow, const std::string& Value);
  TGridObject* Objects(int ACol, int ARow) const;
  void SetObjects(int ACol, int ARow, TGridObject* Value);

  int Row() const { return FRow; }
  int Col() const { return FCol; }
  void SetRow(int Value) { FocusCell(FCol, Value); }
  void SetCol(int Value) { FocusCell(Value, FRow); }
  // Makes a cell current (inside the grid, fixed cells included) and scrolls it into view.
  void FocusCell(int ACol, int ARow);
  TGridRect Selection() const { return FSelection; }
  void SetSelection(const TGridRect& Value);  // the current cell goes to its top-left corner
  int TopRow() const { return FTopRow; }
  void SetTopRow(int Value);
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int Value);

  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);
  int ColWidths(int ACol) const;
  void SetColWidths(int ACol, int Value);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int Value);  // every column takes it
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int Value);

  // The platform moves: the row (texts and objects) at From goes to To, the rows between
  // shift; the current row follows the row it was on.
  void MoveRow(int FromIndex, int ToIndex);
  void MoveColumn(int FromIndex, int ToIndex);
  void RemoveRow(int ARow);     // the row goes, rows below move up (no object freed)
  void RemoveColumn(int ACol);

  // ---- the suite's string grid base
  virtual void Clear();  // FileName emptied, one row left (column count and row 0 stay)
  void ClearAll();       // one cell, emptied
  bool IsEmpty() const;
  void ClearRow(int aRow);
  void ClearObjAssignment();  // every object reference dropped, nothing freed
  void FreeObject(int Line);  // frees the object of column 0 of the row and clears the entry
  virtual TGridObject* GetItem(int Index) const;
  void InsertRow(int BelowRow);
  void InsertColumn(int AfterColumn);
  void AddRowAndFocus();
  virtual void DeleteRow(int ARow);
  virtual void DeleteCurrentRow();
  void DeleteSelectedRows();
  virtual void DeleteCol(int ACol);
  void FixFixedRow();  // header rule
  void HeaderCell(int ACol, const std::string& Value, bool AutoSize);
  void BottomRow(int aRow);
  bool RowIsVisible(int aRow) const;

  int CursorPosition();
  void SetCursorPosition(int Value);
  void MoveCursorDown();
  void MoveCursorUp();
  bool MoveSelectedUp();
  bool MoveSelectedDown();
  void SelectAll();
  int SelCount() const;

  bool FindNext(const std::string& Text, bool CaseSens);
  TGridCoord FindText(TGridCoord StartPoint, const std::string& Text, bool CaseSens) const;
  int FindOnRow(int ARow, const std::string& Text, bool CaseSens) const;
  int FindOnCol(int ACol, const std::string& Text, bool CaseSens) const;
  int FindUniqueEntries(int ByColumn) const;

  void ResizeColText(int ACol);
  void ResizeColHeader(int ACol);
  void InvalidateCurRow() { InvalidateRow(FRow); }

  // The Delete key: rows or the current cell, as DelKeyDeleteRows says.
  void DeleteKeyPressed();

  int RowCountEx() const { return RowCount() - FFixedRows; }
  int HeaderSpacing() const { return FHeaderCellSp; }
  void SetHeaderSpacing(int Value) { FHeaderCellSp = Value; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  bool DelKeyDeleteRows() const { return FDelKeyDeleteRows; }
  void SetDelKeyDeleteRows(bool Value) { FDelKeyDeleteRows = Value; }
  bool OwnObjects() const { return FOwnObjects; }
  void SetOwnObjects(bool Value) { FOwnObjects = Value; }
  bool MouseDuplicateLine() const { return FMouseInsert; }
  void SetMouseDuplicateLine(bool Value) { FMouseInsert = Value; }
  // Colours for owners' drawing code ($00BBGGRR); the grid's own painting does not use them.
  uint32_t ColorCursor() const { return FColorCursor; }
  void SetColorCursor(uint32_t Value) { SetColor(FColorCursor, Value); }
  uint32_t CursorTextColor() const { return FColorCursorText; }
  void SetCursorTextColor(uint32_t Value) { SetColor(FColorCursorText, Value); }
  uint32_t ColorTextDisabled() const { return FColorTextDis; }
  void SetColorTextDisabled(uint32_t Value) { SetColor(FColorTextDis, Value); }
  uint32_t ColorTextEnabled() const { return FColorEnabled; }
  void SetColorTextEnabled(uint32_t Value) { SetColor(FColorEnabled, Value); }

  TNotifyEvent OnCurPosChanged;
  TNotifyEvent OnBeforeDelete;
  TNotifyEvent OnAfterDelete;

  // ---- view hooks (the window class overrides them)
  virtual void InvalidateGrid() {}
  virtual void InvalidateCell(int ACol, int ARow) { InvalidateGrid(); }
  virtual void InvalidateRow(int ARow) { InvalidateGrid(); }
  virtual void InvalidateCol(int ACol) { InvalidateGrid(); }
  virtual int VisibleRowCount() const { return RowCount() - FFixedRows; }
  virtual int VisibleColCount() const { return FColCount - FFixedCols; }
  virtual int TextWidth(const std::string& Text) const;  // in pixels, with the grid's font
  virtual bool CanSelectCell(int ACol, int ARow) const { return true; }
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  virtual void Beep() {}
  // Information for the user, through the shared notifier (a box in a window program).
  virtual void ShowInfo(const std::string& Text);
  // True while the window is being built: cursor setters and the header rule wait.
  bool Creating() const { return FCreating; }

protected:
  void SetCreating(bool Value) { FCreating = Value; }
  // A range selection that keeps the current cell where it is (mouse and Shift+arrows).
  void SetSelectionOnly(const TGridRect& Value);
  // Drops (and with OwnObjects frees) what column 0 of a row owns.
  void ReleaseRowObject(int ARow);

  struct RRow {
    std::vector<std::string> Text;
    std::vector<TGridObject*> Obj;
  };
  std::vector<RRow> FRows;

private:
  void SetColor(uint32_t& Field, uint32_t Value);
  void ClampCurrent();
  void ScrollInView();

  int FColCount = 5;
  int FFixedRows = 1;
  int FFixedCols = 1;
  int FRow = 1;
  int FCol = 1;
  TGridRect FSelection{1, 1, 1, 1};
  int FTopRow = 1;
  int FLeftCol = 1;
  TGridOptions FOptions = 0;
  std::vector<int> FColWidths;
  int FDefaultColWidth = 80;
  int FDefaultRowHeight = 15;
  bool FCreating = false;

  int FHeaderCellSp = 7;
  std::string FFileName;
  bool FDelKeyDeleteRows = false;
  uint32_t FColorCursor = 0x800000;
  uint32_t FColorCursorText = 0x00FFFF;
  uint32_t FColorTextDis = 0xFF000011;  // the system gray-text colour
  uint32_t FColorEnabled = 0;
  bool FMouseInsert = false;
  bool FOwnObjects = false;
};
