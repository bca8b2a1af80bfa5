#pragma once
// The contig grid: one assembly job shown as an alignment, one base per cell. One row per job
// line with the sample's name and direction in the row header, the ruler row and the contig
// row; a cursor column running through every row; a hover label describing the cell under
// the mouse. Cursor moves keep the chromatogram viewers of the job's samples on the same base.
//
// Only the cells in view are painted, from small tiles kept per letter and colour, so a job of
// hundreds of rows and thousands of columns scrolls smoothly. Rows, the column mapping, the
// searches and the hover text live in TContigGridModel (no Qt).
//
// The grid owns its job once bound. Callers' bad rows, columns and positions are programming
// errors (assertions); nothing thrown leaves an event handler: it ends in the job's log.
#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "ContigGridModel.h"

class QLabel;
class QMenu;
class TAsmJob;
class TBrikObjEx;
class TChromaDisplay;
class TChromaSupport;
class TContigGrid;

// A scroll request of the user: the scroll bar's action (QAbstractSlider::SliderAction) and
// the position it leads to.
struct RScrollMsg {
  int Action = 0;
  int Pos = 0;
};

using TSizeChanged = std::function<void(int OldColCount, int OldRowCount)>;
using TMouseCellEvent = std::function<void(TContigGrid* Sender, int Col, int Row)>;
using TActLineChanged = std::function<void(TContigGrid* Sender, int CurRow, TBrikObjEx* Brk)>;
using TActChromaChanged = std::function<void(TContigGrid* Sender, int CurRow, TChromaDisplay* Chroma)>;
using TTrustChanged = std::function<void(TContigGrid* Sender, bool CanSetTrust, bool CanSetUntrust)>;
using TCursorEvent = std::function<void(TContigGrid* Sender, int OldPos, int CurrentPos)>;
using TCopyEvent = std::function<void(TContigGrid* Sender)>;
using TGridNotifyEvent = std::function<void(TContigGrid* Sender)>;
using TScrollNotific = std::function<void(const RScrollMsg& Msg)>;
using TSelectCellEvent = std::function<bool(TContigGrid* Sender, int Col, int Row)>;

class TContigGrid : public QAbstractScrollArea {
  Q_OBJECT
  // For the program driver of the checks on a real X server: where the cursor is.
  Q_PROPERTY(int CursorPos READ CursorPos)
  Q_PROPERTY(int FirstCellSize READ FirstCellSize)
  Q_PROPERTY(QRect CursorRect READ CursorRect)
public:
  static constexpr int DefaultColWidth = 12;
  static constexpr int DefaultRowHeight = 12;
  static constexpr int GridLineWidth = 1;

  explicit TContigGrid(QWidget* Parent = nullptr);
  ~TContigGrid() override;

  // ---- the job (owned from the moment it is bound)
  TAsmJob* AsmJob() const { return FAsmJob.get(); }
  void SetAsmJob(std::unique_ptr<TAsmJob> Job);
  bool IsSingleViewer() const { return FModel.IsSingleViewer; }
  void SetIsSingleViewer(bool Value) { FModel.IsSingleViewer = Value; }
  int ContigLine() const { return FModel.ContigLine; }
  int RulerLine() const { return FModel.RulerLine; }
  const TContigGridModel& Model() const { return FModel; }

  // ---- filling, in this order: ResetGrid, SetRowCount, AssignBrk per row, PutRulerLine,
  // SimulateClick, AdjustHeight
  void ResetGrid();
  int RowCount() const { return FModel.RowCount(); }
  void SetRowCount(int Value);
  int ColCount() const { return FModel.ColCount(); }
  void SetColCount(int Value);
  void AssignBrk(TBrikObjEx* Obj, int OnRow);
  void PutRulerLine();
  void AdjustHeight();
  // The height AdjustHeight gives: every row, and the horizontal scroll bar when it scrolls.
  int NeededHeight() const;
  // The first view of a job: the single viewer's cursor in the middle of the columns in view,
  // else the cursor on the contig's first mismatch with the grid centred on it. Placed again at
  // each new width until the user moves the cursor or scrolls.
  void SimulateClick();
  void SimulateClickMiddle();

  // ---- reloading after a sample changed (vectors and colours recomputed, row repainted)
  void ReLoadBrk(int Line);
  void ReLoadBrk(TBrikObjEx* Brk);
  void ReLoadBrks();
  void ReLoadContig();
  void ReloadReference();

  // ---- the cursor (the current column) and the current row
  int Col() const { return FCurCol; }
  int Row() const { return FCurRow; }
  int CursorPos() const;
  void SetCursorPos(int Value);
  // Moves the cursor without driving the viewers.
  void CursorPosNoUpdate(int NewColumn);
  // The current row; refused (false) for the ruler and rows without sample.
  bool SetRow(int Value);
  void CenterGridOnCursor();
  bool FixCursor();
  bool MoveCursorUp();
  bool MoveCursorDown();
  void MoveCursorLeft();
  void MoveCursorRight();
  bool JumpTo(int BasePos, int Linia);
  int Search(const std::string& SearchStr, int SearchOnRow, int GridOffset);

  // ---- mutation and mismatch navigation: the column reached, or -1
  int FindNextMut();
  int FindPrevMut();
  int NextError(bool CorrectError);
  int PrevError();

  // ---- rows
  TBrikObjEx* ActiveBrk() const { return FModel.GetBrk(FCurRow); }
  void SetActiveBrk(TBrikObjEx* B);
  void ActiveLineChanged(int NewLine);
  bool IsInputLine(int Lin) const { return FModel.IsInputLine(Lin); }
  bool IsContig(int LineNr) const { return FModel.IsContig(LineNr); }
  TBrikObjEx* GetBrk(int aLine) const { return FModel.GetBrk(aLine); }
  int LineToAsmLine(int Line) const { return FModel.LineToAsmLine(Line); }
  int LineStart(int Line) const { return FModel.LineStart(Line); }
  int LineEnd(int Line) const { return FModel.LineEnd(Line); }
  int LineGoodQvStart(int Line) const { return FModel.LineGoodQvStart(Line); }
  int LineGoodQvEnd(int Line) const { return FModel.LineGoodQvEnd(Line); }
  bool CellHasBase() const { return FModel.CellHasBase(FCurCol, FCurRow); }
  bool CellHasBase(int Col, int Linia) const { return FModel.CellHasBase(Col, Linia); }

  // ---- selection (one row, a column range)
  int SelStart() const { return FModel.SelStart(); }
  int SelEnd() const { return FModel.SelEnd(); }
  int SelLine() const { return FModel.SelLine(); }
  bool CellIsSelected(int Col, int Row) const { return FModel.CellIsSelected(Col, Row); }
  bool ExistSelection() const { return FModel.ExistSelection(); }
  int SelectionLength() const { return FModel.SelectionLength(); }
  void Select(int Line, int iSelStart, int iSelEnd);
  void SelectTo(int CurrentCol);
  void ResetSelection(int aCol, int aRow);
  void UnifySelection();

  // ---- view
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int Value);
  int TopRow() const { return FTopRow; }
  void SetTopRow(int Value);
  // Columns / rows wholly in view right of the header.
  int VisibleColCount() const;
  int VisibleRowCount() const;
  int VisibleColsNoHrd() const;
  int VisibleColsNoHrdHalf() const;
  double CellsInHeader() const;
  int MiddleColumn() const;
  // The scroll box is kept proportional to the columns in view; both recompute it.
  void SetProportionalScroll();
  void SetProportionalScroll2();
  void InvalidateCol(int aCol);
  void InvalidateRow(int aRow);
  void RefreshGrid();
  void SetRulerOffset(int iOffset);
  // Cell rectangle in viewport pixels (it may lie outside the view).
  QRect CellRect(int aCol, int aRow) const;
  QRect CursorRect() const { return CellRect(FCurCol, FCurRow); }
  // The cell at a viewport point; false (and -1, -1) outside the cells.
  bool MouseToCell(const QPoint& Pos, int& aCol, int& aRow) const;
  int Bottom() const { return y() + height(); }

  // ---- display flags and look
  bool ShowLowQvBases() const { return FShowLowQvBases; }
  void SetShowLowQvBases(bool Value);
  bool ShowMismatches() const { return FShowMismatches; }
  void SetShowMismatches(bool Value);
  bool ShowRainbow() const { return FShowRainbow; }
  void SetShowRainbow(bool Value);
  bool CenterCursor() const { return FCenterCursor; }
  void SetCenterCursor(bool Value) { FCenterCursor = Value; }
  uint32_t ColorSelectedB() const { return FSelColorB; }
  void SetColorSelectedB(uint32_t Value);
  int FirstCellSize() const { return FFirstCellSize; }
  void SetFirstCellSize(int Value);
  // The settings window's look: font of the bases and headers, the colour between the cells
  // (the grid lines), which lines show, and the size of a base cell.
  const QFont& GridFont() const { return FGridFont; }
  void SetGridFont(const QFont& Value);
  uint32_t GridColor() const { return FGridColor; }
  void SetGridColor(uint32_t Value);
  bool ShowVertLines() const { return FVertLines; }
  void SetShowVertLines(bool Value);
  bool ShowHorzLines() const { return FHorzLines; }
  void SetShowHorzLines(bool Value);
  int ColWidth() const { return FColWidth; }
  int RowHeight() const { return FRowHeight; }
  void SetCellSize(int ColWidth, int RowHeight);
  const std::string& Resource3DPath() const { return F3DPath; }
  // Loads "CircleReverse.bmp" and "CircleNormal.bmp" from the folder when they exist.
  void SetResource3DPath(const std::string& Value);
  TChromaSupport* ChromaSupport() const { return FChromaSupport; }
  void SetChromaSupport(TChromaSupport* Value) { FChromaSupport = Value; }

  // ---- events
  TCursorEvent OnCurPosChanged;
  TActChromaChanged OnActivCromChng;
  TActLineChanged OnActivLineChng;
  TTrustChanged OnTrustChanged;
  TMouseCellEvent OnMouseEnterCell;
  TMouseCellEvent OnMouseLeaveCell;
  TMouseCellEvent OnMouseEnter;
  TMouseCellEvent OnMouseLeave;
  TSizeChanged OnSizeChanged;
  TCopyEvent OnCopyEvent;
  TScrollNotific OnScrollV;
  TScrollNotific OnScrollH;
  TGridNotifyEvent OnSelChanged;
  // The plain grid's own events: a move of the current cell may be refused (false); the left
  // column or top row changed.
  TSelectCellEvent OnSelectCell;
  TGridNotifyEvent OnTopLeftChanged;

  // ---- public state
  uint32_t ColorErrorB = 0xAAAAF2;  // ruler cells over an unsolved contig mismatch
  bool LinkScrolls = true;          // cursor moves drive the viewers
  QLabel* HNT = nullptr;            // the hover label
  QMenu* PopupMenuBody = nullptr;   // not owned
  QMenu* PopupMenuHeader = nullptr; // not owned

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  // The grid's move of the current cell: refused for the ruler and rows without sample; the
  // moved-to cell is scrolled into view, then the selection, viewers and events follow.
  bool MoveTo(int aCol, int aRow);
  bool SelectCell(int aCol, int aRow);
  void CellMoved(int OldCol, int OldRow);
  void SyncViewerCursors(int c);
  void PlaceFirstView();
  int GoToMutant(bool Forward);
  void ScrollInView(int aCol, int aRow);
  // Repaints columns FromCol .. ToCol in view, on one row or (aRow -1) through every row.
  void InvalidateCells(int FromCol, int ToCol, int aRow);
  void UpdateScrollBars();
  void SizeChanged(int OldColCount, int OldRowCount);
  void UpdateTrustState(int aRow);
  void UserScrolled(Qt::Orientation Orientation, int Action);
  int ClampCol(int Col) const;
  void HideHint();
  void ShowHint(const QPoint& Pos);
  void ReportFailure(const char* Where, const std::exception& e);

  // Painting
  void PaintHeader(QPainter& p, int aRow, const QRect& r);
  void PaintRulerCell(QPainter& p, int aCol, const QRect& r);
  void PaintBaseCell(QPainter& p, int aCol, int aRow, const TBrikObjEx* Brk, const QRect& r);
  const QImage& Tile(char Letter, uint32_t Back, uint32_t Text, bool Bold, bool Selected);
  int ColX(int aCol) const;
  int PitchX() const { return FColWidth + (FVertLines ? GridLineWidth : 0); }
  int PitchY() const { return FRowHeight + (FHorzLines ? GridLineWidth : 0); }
  int RowY(int aRow) const { return (aRow - FTopRow) * PitchY(); }

  std::unique_ptr<TAsmJob> FAsmJob;
  TContigGridModel FModel;
  int FCurCol = 1, FCurRow = 0;
  int FLeftCol = 1, FTopRow = 0;
  int LeftColPrev = -1;
  bool LMB = false;
  int OldColumn = 1, OldRow = 0;
  bool CanUpdateChroma = true;
  bool FShowMismatches = true;
  bool FShowRainbow = false;
  bool FShowLowQvBases = true;
  TChromaSupport* FChromaSupport = nullptr;
  QImage bmpCircleRev, bmpCircleNor;
  uint32_t FSelColorB = 0x008000;
  int FCol = -1, FRow = -1;  // the cell under the mouse
  int FFirstCellSize = 70;
  bool FCenterCursor = true;
  std::string F3DPath;
  bool FInScrollAction = false;
  bool FFirstView = false;    // the view SimulateClick placed, not yet moved by the user
  int FFirstViewWidth = -1;   // the viewport width it was placed for
  bool FPlacingView = false;  // moves of the grid's own, not the user's

  QFont FGridFont, FRulerFont;
  uint32_t FGridColor = 0xE3E3E3;
  bool FVertLines = true, FHorzLines = true;
  int FColWidth = DefaultColWidth, FRowHeight = DefaultRowHeight;
  QHash<quint64, QImage> FTiles;
  qreal FTileDpr = 1.0;
};
