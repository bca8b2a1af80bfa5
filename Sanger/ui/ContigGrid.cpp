/*
 * Draws an assembly as a scrollable grid of letter cells, with one row per sample, a ruler row and
 * a header column of sample names on the left, and keeps the chromatogram viewers' cursors in step
 * with the grid's cursor column. FModel holds the rows, columns, selection and searches. This
 * widget adds the current cell (FCurCol, FCurRow), the first visible column and row taken from the
 * scroll bars, partial repainting, and mouse and key handling. Cursor moves funnel through MoveTo,
 * which asks SelectCell, scrolls the cell into view and lets CellMoved reset the selection, report
 * a new row, repaint and sync the viewers. Column 0 is the header; base columns start at 1.
 */
#include "ContigGrid.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QtDebug>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "AsmJobEx.h"
#include "ChromaSupport.h"
#include "SmplBrkEx.h"
#include "VantorAssert.h"

namespace {

// Background of the hover hint label, in the same $00BBGGRR form that Rgb unpacks.
constexpr uint32_t kHintColor = 0xAFFFFF;
constexpr uint32_t kRulerMarkBack = 0xEEFFFF;
// When the tile cache reaches this many entries it is emptied as a whole rather than trimmed,
// which bounds its memory.
constexpr int kMaxTiles = 4096;

// $00BBGGRR as stored in the samples' cells.
QColor Rgb(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QFont MakeFont(const QString& Family, int PointSize, bool Bold) {
  QFont f;
  // DejaVu Sans stands in where the Windows faces are missing, so drawings match everywhere.
  f.setFamilies({Family, QStringLiteral("DejaVu Sans")});
  f.setPointSize(PointSize);
  f.setBold(Bold);
  return f;
}

}  // namespace

// Builds the grid with its fonts, frame, scroll bars and the hidden hint label; the model starts
// with 10 columns and one row, so the scroll bars have a range before any job is bound.
TContigGrid::TContigGrid(QWidget* Parent) : QAbstractScrollArea(Parent) {
  FGridFont = MakeFont(QStringLiteral("Tahoma"), 7, true);
  FRulerFont = MakeFont(QStringLiteral("Arial"), 6, false);
  setFont(FGridFont);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills its whole clip rectangle with the grid colour first, so Qt need not erase the
  // viewport beforehand.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Needed so mouseMoveEvent also runs with no button held, which drives the hover hints and the
  // enter/leave cell events.
  viewport()->setMouseTracking(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Scroll bar values count cells, not pixels (scrollContentsBy multiplies them by the pitch), so
  // one arrow click moves one column or row.
  horizontalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setSingleStep(1);
  // actionTriggered comes only from slider actions such as user clicks and drags, not from
  // setValue, so UserScrolled sees user scrolling apart from moves the code makes itself.
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int Action) { UserScrolled(Qt::Horizontal, Action); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int Action) { UserScrolled(Qt::Vertical, Action); });

  HNT = new QLabel(this);
  HNT->hide();
  HNT->setAutoFillBackground(true);
  HNT->setFont(MakeFont(QStringLiteral("Arial"), 8, false));
  QPalette pal = HNT->palette();
  pal.setColor(QPalette::Window, Rgb(kHintColor));
  pal.setColor(QPalette::WindowText, Qt::black);
  HNT->setPalette(pal);
  HNT->setGeometry(0, 30, 91, 16);
  HNT->setMinimumSize(22, 12);
  // The hint sits under the pointer; without this it would take the mouse moves and leave events
  // that belong to the viewport.
  HNT->setAttribute(Qt::WA_TransparentForMouseEvents);
  HNT->raise();

  FModel.SetColCount(10);
  FModel.SetRowCount(1);
  UpdateScrollBars();
}

TContigGrid::~TContigGrid() = default;

// The event handlers catch exceptions and pass them here instead of letting them reach Qt's event
// loop; the text goes to the job's log when a job is bound, and always to qWarning.
void TContigGrid::ReportFailure(const char* Where, const std::exception& e) {
  const std::string text = std::string("Contig grid (") + Where + "): " + e.what();
  if (FAsmJob) FAsmJob->Log.AddError(text);
  qWarning("%s", text.c_str());
}

// ---------------------------------------------------------------- binding and filling

void TContigGrid::SetAsmJob(std::unique_ptr<TAsmJob> Job) {
  // The grid owns the job; the model keeps only a raw pointer, which stays valid while FAsmJob
  // holds the job.
  FAsmJob = std::move(Job);
  FModel.Job = FAsmJob.get();
}

// Callers take the counts before a change and pass them in; when neither count moved this does
// nothing. The height is adjusted only when the row count changed.
void TContigGrid::SizeChanged(int OldColCount, int OldRowCount) {
  if (OldColCount == ColCount() && OldRowCount == RowCount()) return;
  UpdateScrollBars();
  if (OldRowCount != RowCount()) AdjustHeight();
  viewport()->update();
  if (OnSizeChanged) OnSizeChanged(OldColCount, OldRowCount);
}

// FFirstView is cleared first, so a later resize does not place the emptied grid again; the cursor
// returns to column 1, row 0.
void TContigGrid::ResetGrid() {
  const int oc = ColCount(), orr = RowCount();
  FFirstView = false;
  FModel.Reset();
  FCurCol = 1;
  FCurRow = 0;
  OldColumn = 1;
  OldRow = 0;
  SizeChanged(oc, orr);
  SetLeftCol(1);
}

void TContigGrid::SetRowCount(int Value) {
  const int oc = ColCount(), orr = RowCount();
  FModel.SetRowCount(Value);
  // Pulls the cursor back into range: with 5 rows cut to 3 and the cursor on row 4 it lands on row
  // 2, and zero rows give row 0.
  if (FCurRow >= Value) FCurRow = std::max(Value - 1, 0);
  SizeChanged(oc, orr);
}

void TContigGrid::SetColCount(int Value) {
  const int oc = ColCount(), orr = RowCount();
  FModel.SetColCount(Value);
  // Keeps the cursor off the header column: cutting to 8 columns with the cursor at column 9 puts
  // it on column 7.
  if (FCurCol >= Value) FCurCol = std::max(Value - 1, 1);
  SizeChanged(oc, orr);
}

// Binding a sample can widen or lengthen the grid, so the old counts are compared afterwards.
void TContigGrid::AssignBrk(TBrikObjEx* Obj, int OnRow) {
  const int oc = ColCount(), orr = RowCount();
  FModel.AssignBrk(Obj, OnRow);
  SizeChanged(oc, orr);
  InvalidateRow(OnRow);
}

void TContigGrid::PutRulerLine() {
  FModel.PutRulerLine();
  InvalidateRow(FModel.RulerLine);
}

// Rows times the row pitch plus 5 pixels; for example 4 rows at a pitch of 14 give 61. The
// horizontal bar's thickness is added only when it has a range to scroll, and 36 more in
// single-viewer mode.
int TContigGrid::NeededHeight() const {
  int h = PitchY() * RowCount() + 5;
  const QScrollBar* hb = horizontalScrollBar();
  if (hb->maximum() > hb->minimum()) h += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  if (IsSingleViewer()) h += 36;
  return h;
}

void TContigGrid::AdjustHeight() { resize(width(), NeededHeight()); }

// Limits a column to the base columns 1 .. ColCount - 1; with 50 columns, 0 becomes 1 and 60
// becomes 49. With two columns or fewer the result is always 1.
int TContigGrid::ClampCol(int Col) const { return std::clamp(Col, 1, std::max(ColCount() - 1, 1)); }

// With several samples, goes to the contig row and its first mismatch searched from column 0.
// Without a contig line nothing happens; without a mismatch only the trust state is reported and
// the view is not placed.
void TContigGrid::SimulateClick() {
  FFirstView = false;
  if (IsSingleViewer()) {
    SetRow(0);
  } else {
    if (FModel.ContigLine < 0) return;
    SetRow(FModel.ContigLine);
    const int c = FModel.NextContigMismatch(0);
    if (c < 0) {
      UpdateTrustState(FCurRow);
      return;
    }
    SetCursorPos(c);
  }
  // The window that shows the grid gets its size on the screen only later (placed, cascaded,
  // maximised): until the user moves, each new width places the view again.
  FFirstView = true;
  FFirstViewWidth = viewport()->width();
  PlaceFirstView();
}

// FPlacingView is set for the duration, so the scrolls and cursor moves this causes do not clear
// FFirstView (CellMoved and scrollContentsBy test it); the rollback restores it even when an
// exception leaves.
void TContigGrid::PlaceFirstView() {
  const QScopedValueRollback placing(FPlacingView, true);
  if (IsSingleViewer()) SetCursorPos(ClampCol(VisibleColCount() / 2));
  else CenterGridOnCursor();
}

// Puts the cursor at half the visible column count, clamped: with 30 visible columns it goes to
// column 15, whatever the left column is.
void TContigGrid::SimulateClickMiddle() {
  SetCursorPos(ClampCol(VisibleColCount() / 2));
  UpdateTrustState(FCurRow);
}

// ---------------------------------------------------------------- reloading

void TContigGrid::ReLoadBrk(int Line) {
  VASSERT_MSG(Line >= 0, "Negative line: " + std::to_string(Line));
  VASSERT_MSG(Line < RowCount(), "Invalid line: " + std::to_string(Line));
  VASSERT_MSG(Line != FModel.RulerLine, "Cannot reload ruler: " + std::to_string(Line));
  TBrikObjEx* b = GetBrk(Line);
  if (!b) return;
  b->DetectVectors();
  b->ComputeColor();
  FModel.SampleChanged(Line);
  // The counts are taken just before AddExtraColumns, so SizeChanged sees what that call added.
  const int oc = ColCount(), orr = RowCount();
  FModel.AddExtraColumns();
  SizeChanged(oc, orr);
  InvalidateRow(Line);
  if (FChromaSupport)
    if (TChromaDisplay* v = FChromaSupport->GetChroma(b)) v->DrawChroma();
}

void TContigGrid::ReLoadBrk(TBrikObjEx* Brk) {
  const int row = FModel.RowOf(Brk);
  VASSERT_MSG(row >= 0, "Object not found in grid! " + (Brk ? Brk->ShortName() : std::string()));
  ReLoadBrk(row);
}

// Every row except the ruler; a row without a sample returns early inside ReLoadBrk.
void TContigGrid::ReLoadBrks() {
  for (int r = 0; r < RowCount(); ++r)
    if (r != FModel.RulerLine) ReLoadBrk(r);
}

// The ruler row is repainted too, because its cells take the error colour from the columns'
// unsolved mismatches.
void TContigGrid::ReLoadContig() {
  if (IsSingleViewer()) return;
  if (FModel.ContigLine >= 0) ReLoadBrk(FModel.ContigLine);
  InvalidateRow(FModel.RulerLine);
}

// Row 0 is reloaded only when it holds the reference sample.
void TContigGrid::ReloadReference() {
  if (IsSingleViewer()) return;
  const TBrikObjEx* b = GetBrk(0);
  if (b && b->IsReference) ReLoadBrk(0);
}

// ---------------------------------------------------------------- the current cell

bool TContigGrid::SelectCell(int aCol, int aRow) {
  if (aRow == FModel.RulerLine || !FModel.GetBrk(aRow) || aCol < 0 || aCol >= ColCount()) return false;
  return !OnSelectCell || OnSelectCell(this, aCol, aRow);
}

bool TContigGrid::MoveTo(int aCol, int aRow) {
  VASSERT_MSG(aCol >= 0 && aCol < ColCount() && aRow >= 0 && aRow < RowCount(),
              "TContigGrid.MoveTo: " + std::to_string(aCol) + "," + std::to_string(aRow));
  // Staying on the same cell is a success but fires no events and no repaint.
  if (aCol == FCurCol && aRow == FCurRow) return true;
  if (!SelectCell(aCol, aRow)) return false;
  // The old position is kept so CellMoved can repaint the column the cursor leaves and report it.
  const int oldCol = FCurCol, oldRow = FCurRow;
  FCurCol = aCol;
  FCurRow = aRow;
  ScrollInView(aCol, aRow);
  CellMoved(oldCol, oldRow);
  return true;
}

void TContigGrid::CellMoved(int OldCol, int OldRowNr) {
  // Any move not made while placing the first view means the user has taken over, so resizes stop
  // placing the view.
  if (!FPlacingView) FFirstView = false;
  const bool rowChanged = FCurRow != OldRowNr;
  // Moving inside the current selection on the same row keeps it; a new row or a cell outside it
  // starts a fresh selection at the cursor.
  if (rowChanged || !FModel.CellIsSelected(FCurCol, FCurRow)) ResetSelection(FCurCol, FCurRow);
  if (rowChanged) ActiveLineChanged(FCurRow);
  // Only what the move changed: the two cursor columns, and the header's yellow mark when the
  // row changed.
  InvalidateCells(OldCol, OldCol, -1);
  InvalidateCells(FCurCol, FCurCol, -1);
  if (rowChanged) InvalidateCol(0);
  // CanUpdateChroma is false only inside CursorPosNoUpdate, which moves the grid without touching
  // the viewers.
  if (CanUpdateChroma) SyncViewerCursors(FCurCol);
  if (OnCurPosChanged) OnCurPosChanged(this, OldCol, FCurCol);
  OldColumn = FCurCol;
  OldRow = FCurRow;
}

// Builds a sample-to-row map once, so each viewer is matched with one lookup instead of a scan
// over the rows. Viewers whose sample is on no input line keep their cursor. The viewer's position
// comes from ViewerCursorPos, using the column, the row's span and the sample's assembly offset.
void TContigGrid::SyncViewerCursors(int c) {
  if (!LinkScrolls || !FChromaSupport) return;
  std::unordered_map<const TBrikAbstractQV*, int> rows;
  rows.reserve(static_cast<size_t>(RowCount()));
  for (int r = 0; r < RowCount(); ++r)
    if (IsInputLine(r))
      if (const TBrikObjEx* b = GetBrk(r)) rows.emplace(b, r);
  for (int i = 0; i < FChromaSupport->NrOfDisplays(); ++i) {
    TChromaDisplay* v = FChromaSupport->GetChroma(i);
    const auto it = v->Brk() ? rows.find(v->Brk()) : rows.end();
    if (it == rows.end()) continue;
    const int r = it->second;
    v->SetCursPos(TContigGridModel::ViewerCursorPos(c, LineStart(r), LineEnd(r), GetBrk(r)->AsmOffset()));
  }
}

int TContigGrid::CursorPos() const {
  VASSERT_MSG(FCurCol >= 0, "TContigGrid.CursorPos: " + std::to_string(FCurCol));
  return FCurCol;
}

// Keeps the current row; the column must be a base column, 1 .. ColCount - 1.
void TContigGrid::SetCursorPos(int Value) {
  VASSERT_MSG(Value >= 1 && Value < ColCount(), "TContigGrid.setCurPosFocus:" + std::to_string(Value));
  MoveTo(Value, FCurRow);
}

// The flag is restored before the exception is rethrown, so a failed move does not leave the
// viewers cut off from later cursor moves.
void TContigGrid::CursorPosNoUpdate(int NewColumn) {
  CanUpdateChroma = false;
  try {
    SetCursorPos(NewColumn);
  } catch (...) {
    CanUpdateChroma = true;
    throw;
  }
  CanUpdateChroma = true;
}

bool TContigGrid::SetRow(int Value) {
  VASSERT_MSG(Value >= 0 && Value < RowCount(), "TContigGrid.Row: " + std::to_string(Value));
  return MoveTo(FCurCol, Value);
}

// The left column is worked out by contiggrid::CenteredLeftCol from the cursor, half the visible
// width, the header's width counted in cells and the column count.
void TContigGrid::CenterGridOnCursor() {
  SetLeftCol(contiggrid::CenteredLeftCol(CursorPos(), VisibleColsNoHrdHalf(), CellsInHeader(), ColCount(),
                                         VisibleColsNoHrd()));
}

// Brings a cursor that lies outside its sample's span back to the nearest end and reports that it
// moved. With LineStart 20 and the cursor at 5 it goes to 20, so the first arrow press only does
// that.
bool TContigGrid::FixCursor() {
  if (!GetBrk(FCurRow)) return false;
  const int c = std::clamp(FCurCol, LineStart(FCurRow), LineEnd(FCurRow));
  if (c == FCurCol) return false;
  SetCursorPos(c);
  return true;
}

bool TContigGrid::MoveCursorUp() {
  const int r = FCurRow - 1;
  // The cursor does not step over the ruler or onto a row with no base in this column; it just
  // stays put.
  if (r < 0 || r == FModel.RulerLine || !FModel.HasBaseAt(FCurCol, r)) return false;
  return MoveTo(FCurCol, r);
}

bool TContigGrid::MoveCursorDown() {
  const int r = FCurRow + 1;
  if (r >= RowCount() || r == FModel.RulerLine || !FModel.HasBaseAt(FCurCol, r)) return false;
  return MoveTo(FCurCol, r);
}

void TContigGrid::MoveCursorLeft() {
  VASSERT_MSG(FCurRow != FModel.RulerLine, "TContigGrid.MoveCursorLeft - on the ruler");
  if (FixCursor()) return;
  if (FCurCol > LineStart(FCurRow)) SetCursorPos(FCurCol - 1);
}

void TContigGrid::MoveCursorRight() {
  VASSERT_MSG(FCurRow != FModel.RulerLine, "TContigGrid.MoveCursorRight - on the ruler");
  if (FixCursor()) return;
  if (FCurCol < LineEnd(FCurRow)) SetCursorPos(FCurCol + 1);
}

bool TContigGrid::JumpTo(int BasePos, int Linia) {
  // JumpColumn gives a negative column when the position is not found, and then the cursor stays.
  const int c = FModel.JumpColumn(BasePos, Linia);
  if (c < 0) return false;
  SetCursorPos(c);
  CenterGridOnCursor();
  return true;
}

int TContigGrid::Search(const std::string& SearchStr, int SearchOnRow, int GridOffset) {
  VASSERT_MSG(SearchOnRow >= 0 && SearchOnRow < RowCount() && SearchOnRow != FModel.RulerLine,
              "TContigGrid.Search - Invalid line: " + std::to_string(SearchOnRow));
  TBrikObjEx* b = GetBrk(SearchOnRow);
  VASSERT_MSG(b != nullptr, "TContigGrid.Search - no sample on line " + std::to_string(SearchOnRow));
  // A search may start anywhere, also left of the read or past its end (a "find next" after
  // the last hit): the start is clamped, never asserted.
  const int from = std::max(FModel.GridCell2BasePosEx(GridOffset, SearchOnRow), 1);
  const int found = b->Search(SearchStr, from);
  if (found <= 0) return found;
  // Hits are base positions in the sample; adding the assembly offset makes them grid columns.
  // With a hit at 100, offset 20 and "ACG", h is 120, the cursor goes to 123 and 120 .. 122 is
  // selected.
  const int h = found + b->AsmOffset();
  const int len = static_cast<int>(SearchStr.size());
  int cursor = h + len;
  if (cursor >= ColCount()) cursor = ColCount() - 1;
  SetCursorPos(ClampCol(cursor));
  CenterGridOnCursor();
  Select(SearchOnRow, h, std::min(h + len - 1, ColCount() - 1));
  return h;
}

// ---------------------------------------------------------------- navigation

int TContigGrid::FindNextMut() { return GoToMutant(true); }
int TContigGrid::FindPrevMut() { return GoToMutant(false); }

int TContigGrid::GoToMutant(bool Forward) {
  VASSERT_MSG(FCurCol >= 1 && FCurCol < ColCount(), std::string(Forward ? "TContigGrid.FindNextMut" : "TContigGrid.FindPrevMut") +
                                                         ". CursorPos: " + std::to_string(FCurCol));
  int row = -1;
  // The model also returns the row holding the mutant, so the cursor changes row as well.
  const int c = Forward ? FModel.NextMutant(FCurCol, row) : FModel.PrevMutant(FCurCol, row);
  if (c < 0) return -1;
  MoveTo(c, row);
  CenterGridOnCursor();
  return c;
}

int TContigGrid::NextError(bool CorrectError) {
  VASSERT_MSG(FCurCol >= 1 && FCurCol < ColCount(), "TContigGrid.NextError. CursorPos: " + std::to_string(FCurCol));
  int c = -1;
  // A single sample has no contig, so errors there are bases with low quality values on row 0.
  if (IsSingleViewer()) {
    c = FModel.NextLowQV(FCurCol, 0);
    if (c < 0) return -1;
    MoveTo(c, 0);
  } else {
    // Before moving on, an unsolved mismatch under the cursor can be marked solved. The job's
    // mismatch index is the column minus one (column 1 is index 0), and the column is repainted to
    // drop its error colour.
    if (CorrectError && FAsmJob && FModel.ColumnHasUnsolved(FCurCol)) {
      FAsmJob->SetMismatch(FCurCol - 1, msMisSolved);
      InvalidateCol(FCurCol);
    }
    c = FModel.NextContigMismatch(FCurCol);
    if (c < 0) return -1;
    SetCursorPos(c);
  }
  CenterGridOnCursor();
  return c;
}

int TContigGrid::PrevError() {
  VASSERT_MSG(FCurCol >= 1 && FCurCol < ColCount(), "TContigGrid.PrevError. CursorPos: " + std::to_string(FCurCol));
  // The cursor goes to row 0 with a single sample and to the contig row otherwise, matching where
  // the error was looked for.
  const int row = IsSingleViewer() ? 0 : FModel.ContigLine;
  const int c = IsSingleViewer() ? FModel.PrevLowQV(FCurCol, 0) : FModel.PrevContigMismatch(FCurCol);
  if (c < 0) return -1;
  MoveTo(c, row);
  CenterGridOnCursor();
  return c;
}

// ---------------------------------------------------------------- rows

void TContigGrid::SetActiveBrk(TBrikObjEx* B) {
  VASSERT_MSG(B != nullptr, "TContigGrid.SetActiveBrk - Can not set a NIL object as active!");
  const int row = FModel.RowOf(B);
  if (row < 0) return;
  // The cursor keeps its column where the sample covers it; otherwise it goes to the nearest end
  // of the sample's span.
  const int col = std::clamp(FCurCol, LineStart(row), LineEnd(row));
  const bool sameRow = row == FCurRow;
  MoveTo(col, row);
  // MoveTo reports a row change only when the row differs, so on the same row the viewers and
  // handlers are told here.
  if (sameRow) ActiveLineChanged(row);
}

void TContigGrid::ActiveLineChanged(int NewLine) {
  VASSERT_MSG(NewLine >= 0 && NewLine < RowCount(), "TContigGrid.ActiveLineChanged-Invalid line: " + std::to_string(NewLine));
  VASSERT_MSG(NewLine != FModel.RulerLine, "TContigGrid.ActiveLineChanged-Invalid line (Ruler): " + std::to_string(NewLine));
  TBrikObjEx* b = GetBrk(NewLine);
  VASSERT_MSG(b != nullptr, "Invalid line in TContigGrid.ActiveLineChanged: " + std::to_string(NewLine));
  if (FChromaSupport) {
    // A sample without a chromatogram makes no viewer active (nullptr), and handlers are told the
    // same.
    TChromaDisplay* v = b->HasChroma() ? FChromaSupport->GetChroma(b) : nullptr;
    FChromaSupport->SetActiveChroma(v);
    if (OnActivCromChng) OnActivCromChng(this, NewLine, v);
  }
  if (OnActivLineChng) OnActivLineChng(this, NewLine, b);
}

void TContigGrid::UpdateTrustState(int aRow) {
  // The model decides whether the row's selection may be marked trusted or untrusted; this only
  // forwards both flags.
  const RTrustState st = FModel.TrustState(aRow);
  if (OnTrustChanged) OnTrustChanged(this, st.CanSetTrust, st.CanSetUntrust);
}

// ---------------------------------------------------------------- selection

void TContigGrid::Select(int Line, int iSelStart, int iSelEnd) {
  const int old = SelLine();
  FModel.Select(Line, iSelStart, iSelEnd);
  // The old selection row is repainted as well, so its highlight goes away when the selection
  // moves to another line.
  InvalidateRow(old);
  InvalidateRow(Line);
  UpdateTrustState(Line);
  if (OnSelChanged) OnSelChanged(this);
}

void TContigGrid::SelectTo(int CurrentCol) {
  // The model extends the selection from its anchor and returns where the cursor should go, or a
  // negative value to leave it.
  const int current = FModel.SelectTo(CurrentCol);
  InvalidateRow(SelLine());
  if (current >= 0) MoveTo(current, FCurRow);
  if (OnSelChanged) OnSelChanged(this);
}

void TContigGrid::ResetSelection(int aCol, int aRow) {
  const int oldLine = SelLine(), oldStart = SelStart(), oldEnd = SelEnd();
  FModel.ResetSelection(aCol, aRow);
  // Only the old range and the new single cell are repainted, not whole rows.
  InvalidateCells(oldStart, oldEnd, oldLine);
  InvalidateCells(aCol, aCol, aRow);
  if (OnSelChanged) OnSelChanged(this);
}

void TContigGrid::UnifySelection() {
  const int old = SelLine();
  FModel.UnifySelection(FCurCol, FCurRow);
  InvalidateRow(old);
  InvalidateRow(FCurRow);
  if (OnSelChanged) OnSelChanged(this);
}

// ---------------------------------------------------------------- view

int TContigGrid::ColX(int aCol) const {
  // Column 0 (header) sits at x 0. With a header of 80, a grid line of 1, a pitch of 12 and left
  // column 5, column 7 starts at 80 + 1 + 24 = 105; columns left of FLeftCol get x values left of
  // the header.
  if (aCol == 0) return 0;
  return FFirstCellSize + GridLineWidth + (aCol - FLeftCol) * PitchX();
}

QRect TContigGrid::CellRect(int aCol, int aRow) const {
  const int w = aCol == 0 ? FFirstCellSize : FColWidth;
  return QRect(ColX(aCol), RowY(aRow), w, FRowHeight);
}

// The inverse of ColX and RowY for viewport points: with the numbers above, x 105 gives 5 + (105 -
// 81) / 12 = 7. Points past the last column or row give false and -1, -1.
bool TContigGrid::MouseToCell(const QPoint& Pos, int& aCol, int& aRow) const {
  aCol = aRow = -1;
  if (Pos.x() < 0 || Pos.y() < 0) return false;
  const int body = FFirstCellSize + GridLineWidth;
  const int c = Pos.x() < body ? 0 : FLeftCol + (Pos.x() - body) / PitchX();
  const int r = FTopRow + Pos.y() / PitchY();
  if (c >= ColCount() || r >= RowCount()) return false;
  aCol = c;
  aRow = r;
  return true;
}

int TContigGrid::VisibleColCount() const {
  // Whole cells that fit after the header, at least 1, but no more than the columns left from
  // FLeftCol; it drops to 0 when FLeftCol is past the end.
  const int fit = std::max((viewport()->width() - FFirstCellSize - GridLineWidth) / PitchX(), 1);
  return std::max(std::min(fit, ColCount() - FLeftCol), 0);
}

int TContigGrid::VisibleRowCount() const {
  const int fit = std::max(viewport()->height() / PitchY(), 1);
  return std::max(std::min(fit, RowCount() - FTopRow), 0);
}

int TContigGrid::VisibleColsNoHrd() const {
  // Unlike VisibleColCount, the helper is given no column count, so it does not shrink at the end
  // of the grid.
  return contiggrid::VisibleColsNoHrd(viewport()->width(), FFirstCellSize, FColWidth);
}

int TContigGrid::VisibleColsNoHrdHalf() const { return contiggrid::VisibleColsNoHrdHalf(VisibleColsNoHrd()); }

double TContigGrid::CellsInHeader() const { return contiggrid::CellsInHeader(FFirstCellSize, FColWidth); }

int TContigGrid::MiddleColumn() const {
  return contiggrid::MiddleColumn(FLeftCol, VisibleColsNoHrdHalf(), CellsInHeader());
}

// The horizontal range starts at 1 because the header is always shown. Its top lets the last page
// end at the last column: 200 columns with 50 that fit give 1 .. 150 and a page step of 50. The
// vertical range starts at row 0.
void TContigGrid::UpdateScrollBars() {
  const int fitCols = std::max((viewport()->width() - FFirstCellSize - GridLineWidth) / PitchX(), 1);
  const int fitRows = std::max(viewport()->height() / PitchY(), 1);
  QScrollBar* h = horizontalScrollBar();
  h->setRange(1, std::max(1, ColCount() - fitCols));
  h->setPageStep(fitCols);
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, std::max(0, RowCount() - fitRows));
  v->setPageStep(fitRows);
}

void TContigGrid::SetProportionalScroll() { UpdateScrollBars(); }
void TContigGrid::SetProportionalScroll2() { UpdateScrollBars(); }

// Both setters go through the scroll bars, which clamp the value to their range; a changed value
// reaches scrollContentsBy, which updates FLeftCol and FTopRow.
void TContigGrid::SetLeftCol(int Value) { horizontalScrollBar()->setValue(Value); }
void TContigGrid::SetTopRow(int Value) { verticalScrollBar()->setValue(Value); }

void TContigGrid::ScrollInView(int aCol, int aRow) {
  // A header cell (column 0) never scrolls sideways.
  if (aCol >= 1) {
    const int fit = std::max((viewport()->width() - FFirstCellSize - GridLineWidth) / PitchX(), 1);
    // Scrolls just enough: with 50 fitting columns, left column 10 and target 70, the left column
    // becomes 21, so column 70 is the last one shown.
    if (aCol < FLeftCol) SetLeftCol(aCol);
    else if (aCol >= FLeftCol + fit) SetLeftCol(aCol - fit + 1);
  }
  const int fitRows = std::max(viewport()->height() / PitchY(), 1);
  if (aRow < FTopRow) SetTopRow(aRow);
  else if (aRow >= FTopRow + fitRows) SetTopRow(aRow - fitRows + 1);
}

// dx and dy are in cells, as the bars count cells. When the shift is smaller than the area the
// pixels are moved and only the uncovered strip is painted; otherwise everything is repainted.
void TContigGrid::scrollContentsBy(int dx, int dy) {
  if (dx != 0 && !FPlacingView) FFirstView = false;
  // The previous left column tells the drag selection below which way the view went.
  LeftColPrev = FLeftCol;
  FLeftCol = horizontalScrollBar()->value();
  FTopRow = verticalScrollBar()->value();
  const int w = viewport()->width(), h = viewport()->height();
  const int body = FFirstCellSize + GridLineWidth;
  // The header column stays; only the cells right of it move sideways.
  if (dx != 0) {
    if (std::abs(dx) * PitchX() < w - body)
      viewport()->scroll(dx * PitchX(), 0, QRect(body, 0, w - body, h));
    else
      viewport()->update();
  }
  if (dy != 0) {
    if (std::abs(dy) * PitchY() < h)
      viewport()->scroll(0, dy * PitchY());
    else
      viewport()->update();
  }
  // The cursor column's frame spans every row: redraw it where it moved to.
  if (dy != 0) InvalidateCells(FCurCol, FCurCol, -1);
  if (OnTopLeftChanged) {
    try {
      OnTopLeftChanged(this);
    } catch (const std::exception& e) {
      ReportFailure("scroll", e);
    }
  }
  // While a drag selection is running, scrolling sideways extends it to the edge it scrolled
  // towards: the last visible column when moving right, FLeftCol when moving left.
  if (dx != 0 && LMB) {
    try {
      SelectTo(ClampCol(FLeftCol > LeftColPrev ? FLeftCol + VisibleColCount() - 1 : FLeftCol));
    } catch (const std::exception& e) {
      ReportFailure("scroll", e);
    }
  }
}

void TContigGrid::UserScrolled(Qt::Orientation Orientation, int Action) {
  // When the signal arrives the slider position already reflects the action but the value does not
  // yet, so sliderPosition is the new position.
  if (Action == QAbstractSlider::SliderNoAction) return;
  FFirstView = false;
  try {
    if (Orientation == Qt::Vertical) {
      if (OnScrollV) OnScrollV({Action, verticalScrollBar()->sliderPosition()});
      return;
    }
    QScrollBar* h = horizontalScrollBar();
    if (OnScrollH) OnScrollH({Action, h->sliderPosition()});
    // The value is applied now, so FLeftCol is up to date before the middle column is read below.
    h->setValue(h->sliderPosition());
    if (ColCount() < 2) return;
    const int mid = ClampCol(MiddleColumn());
    // The cursor follows the middle of the view when FCenterCursor is set; otherwise only the
    // viewers follow it, unless they are cut off.
    if (FCenterCursor)
      SetCursorPos(mid);
    else if (CanUpdateChroma)
      SyncViewerCursors(mid);
  } catch (const std::exception& e) {
    ReportFailure("scroll", e);
  }
}

void TContigGrid::InvalidateCol(int aCol) {
  // Negative columns and a hidden grid are ignored; the header strip is always repainted at full
  // height, and a base column's cells at every row.
  if (aCol < 0 || !isVisible()) return;
  viewport()->update(QRect(0, 0, FFirstCellSize + GridLineWidth, viewport()->height()));
  if (aCol >= 1) InvalidateCells(aCol, aCol, -1);
}

void TContigGrid::InvalidateCells(int FromCol, int ToCol, int aRow) {
  if (!isVisible()) return;
  // The range is clipped to what is on screen: it starts at the left column (at least 1) and ends
  // at most one column past what fits. A negative aRow means every row.
  FromCol = std::max(FromCol, std::max(FLeftCol, 1));
  if (ToCol < FromCol) return;
  const int last = std::min(ToCol, FLeftCol + viewport()->width() / PitchX() + 1);
  if (last < FromCol) return;
  // One pixel left and up as well: an edit mark reaches into the grid lines there.
  const int x = ColX(FromCol) - 1, w = (last - FromCol + 1) * PitchX() + 1;
  if (aRow < 0)
    viewport()->update(QRect(x, 0, w, viewport()->height()));
  else
    viewport()->update(QRect(x, RowY(aRow) - 1, w, PitchY() + 1));
}

void TContigGrid::InvalidateRow(int aRow) {
  // Repaints the row across the whole width, header included, with one extra pixel above for edit
  // marks.
  if (aRow < 0 || !isVisible()) return;
  viewport()->update(QRect(0, RowY(aRow) - 1, viewport()->width(), PitchY() + 1));
}

void TContigGrid::RefreshGrid() { viewport()->update(); }

void TContigGrid::SetRulerOffset(int iOffset) {
  VASSERT_MSG(FAsmJob != nullptr, "TContigGrid.SetRulerOffset - no job");
  // Changes the ruler's numbering in the job; only the ruler row needs repainting.
  FAsmJob->SetRulerOffset(iOffset);
  InvalidateRow(FModel.RulerLine);
}

void TContigGrid::resizeEvent(QResizeEvent* e) {
  // A scroll range that the new width cuts short moves the view; the user did not.
  {
    // The base class and the new scroll ranges may clamp the bars and scroll, which must not count
    // as the user leaving the first view; the flag is back to its old value before PlaceFirstView
    // sets it again itself.
    const QScopedValueRollback placing(FPlacingView, true);
    QAbstractScrollArea::resizeEvent(e);
    UpdateScrollBars();
  }
  // The view is placed again only while the first view lasts and only for a width that differs
  // from the last placed one.
  if (!FFirstView || viewport()->width() == FFirstViewWidth) return;
  FFirstViewWidth = viewport()->width();
  try {
    PlaceFirstView();
  } catch (const std::exception& ex) {
    ReportFailure("resize", ex);
  }
}

// ---------------------------------------------------------------- display flags and look

void TContigGrid::SetShowLowQvBases(bool Value) {
  // The flag is stored even without a job; only a real change on a bound job updates the input
  // lines' samples and reloads them.
  const bool changed = Value != FShowLowQvBases;
  FShowLowQvBases = Value;
  if (!FAsmJob || !changed) return;
  for (int r = 0; r < RowCount(); ++r)
    if (IsInputLine(r))
      if (TBrikObjEx* b = GetBrk(r)) b->ShowLowQvBases = Value;
  ReLoadBrks();
}

void TContigGrid::SetShowMismatches(bool Value) {
  const bool changed = Value != FShowMismatches;
  FShowMismatches = Value;
  if (!FAsmJob || !changed) return;
  // Every row except the ruler must hold a sample here.
  for (int r = 0; r < RowCount(); ++r) {
    if (r == FModel.RulerLine) continue;
    TBrikObjEx* b = GetBrk(r);
    VASSERT_MSG(b != nullptr, "No sequence on row " + std::to_string(r));
    b->ShowMismatches = Value;
  }
  ReLoadBrks();
}

void TContigGrid::SetShowRainbow(bool Value) {
  // Applied to every sample even when the value did not change, and the samples are reloaded
  // whenever a job is bound.
  FShowRainbow = Value;
  for (int r = 0; r < RowCount(); ++r)
    if (TBrikObjEx* b = GetBrk(r)) b->SetRainbowBkg(Value);
  // The colours follow from the flag only once the samples recompute them.
  if (FAsmJob) ReLoadBrks();
}

void TContigGrid::SetColorSelectedB(uint32_t Value) {
  FSelColorB = Value;
  // Selected tiles have a gradient from this colour baked in, so the tile cache is dropped.
  FTiles.clear();
  viewport()->update();
}

void TContigGrid::SetFirstCellSize(int Value) {
  FFirstCellSize = std::max(Value, 0);
  UpdateScrollBars();
  viewport()->update();
}

void TContigGrid::SetGridFont(const QFont& Value) {
  FGridFont = Value;
  setFont(FGridFont);
  // Tiles have the font baked in, so they are drawn again.
  FTiles.clear();
  viewport()->update();
}

void TContigGrid::SetGridColor(uint32_t Value) {
  FGridColor = Value;
  viewport()->update();
}

void TContigGrid::SetShowVertLines(bool Value) {
  FVertLines = Value;
  UpdateScrollBars();
  viewport()->update();
}

void TContigGrid::SetShowHorzLines(bool Value) {
  FHorzLines = Value;
  UpdateScrollBars();
  viewport()->update();
}

void TContigGrid::SetCellSize(int ColWidth, int RowHeight) {
  // Sizes are kept at 1 pixel or more; cached tiles are dropped since they were drawn at the old
  // size.
  FColWidth = std::max(ColWidth, 1);
  FRowHeight = std::max(RowHeight, 1);
  FTiles.clear();
  UpdateScrollBars();
  viewport()->update();
}

void TContigGrid::SetResource3DPath(const std::string& Value) {
  F3DPath = Value;
  // A slash is added so the file names below join the folder. An image whose file is missing is
  // not loaded, so the previous one stays.
  if (!F3DPath.empty() && F3DPath.back() != '/') F3DPath += '/';
  const QString dir = QString::fromStdString(F3DPath);
  if (QFileInfo::exists(dir + "CircleReverse.bmp")) bmpCircleRev.load(dir + "CircleReverse.bmp");
  if (QFileInfo::exists(dir + "CircleNormal.bmp")) bmpCircleNor.load(dir + "CircleNormal.bmp");
  viewport()->update();
}

// ---------------------------------------------------------------- painting

const QImage& TContigGrid::Tile(char Letter, uint32_t Back, uint32_t Text, bool Bold, bool Selected) {
  // Tiles are rendered in device pixels, so a new device pixel ratio empties the cache.
  const qreal dpr = viewport()->devicePixelRatioF();
  if (dpr != FTileDpr) {
    FTiles.clear();
    FTileDpr = dpr;
  }
  // A selected tile paints a gradient instead of its background, so the background is zeroed and
  // all selected tiles of one letter, weight and text colour share one entry.
  if (Selected) Back = 0;
  // Bits 0-7 hold the letter, bit 8 bold, bit 9 selected, bits 10-33 the background and 34-57 the
  // text colour.
  const quint64 key = quint64(static_cast<uint8_t>(Letter)) | (quint64(Bold) << 8) | (quint64(Selected) << 9) |
                      (quint64(Back & 0xFFFFFF) << 10) | (quint64(Text & 0xFFFFFF) << 34);
  const auto it = FTiles.constFind(key);
  if (it != FTiles.constEnd()) return *it;
  if (FTiles.size() >= kMaxTiles) FTiles.clear();
  QImage img(qRound(FColWidth * dpr), qRound(FRowHeight * dpr), QImage::Format_RGB32);
  img.setDevicePixelRatio(dpr);
  QPainter p(&img);
  const QRectF all(0, 0, FColWidth, FRowHeight);
  if (Selected) {
    QLinearGradient g(0, 0, 0, FRowHeight);
    g.setColorAt(0, Rgb(FSelColorB));
    g.setColorAt(1, Qt::white);
    p.fillRect(all, g);
  } else {
    p.fillRect(all, Rgb(Back));
  }
  QFont f = FGridFont;
  f.setBold(Bold);
  p.setFont(f);
  p.setPen(Rgb(Text));
  p.drawText(QRect(2, 1, FColWidth - 2, FRowHeight - 1), Qt::AlignLeft | Qt::AlignTop,
             QString(QLatin1Char(Letter)));
  p.end();
  return *FTiles.insert(key, img);
}

void TContigGrid::PaintHeader(QPainter& p, int aRow, const QRect& r) {
  // The current row's header is yellow; CellMoved repaints column 0 when the row changes so the
  // mark follows.
  p.fillRect(r, aRow == FCurRow ? QColor(Qt::yellow) : palette().color(QPalette::Button));
  p.setPen(Qt::black);
  p.setFont(FGridFont);
  if (aRow == FModel.RulerLine) {
    p.drawText(QRect(r.left() + 4, r.top(), r.width() - 4, r.height()), Qt::AlignLeft | Qt::AlignTop,
               QString::fromLatin1(contiggrid::RulerHeader));
  } else if (const TBrikObjEx* b = GetBrk(aRow)) {
    const QImage& icon = b->Reversed() ? bmpCircleRev : bmpCircleNor;
    const int left = r.left() + icon.width();
    p.save();
    // The name is clipped to the right of the icon's width; the icon is drawn after the restore so
    // the clip does not hide it.
    p.setClipRect(QRect(left, r.top(), r.right() - left, r.height()));
    p.drawText(QRect(left + 3, r.top(), r.right() - left - 3, r.height()), Qt::AlignLeft | Qt::AlignTop,
               QString::fromStdString(b->ShortName()));
    p.restore();
    if (!icon.isNull()) p.drawImage(r.left() + 1, r.top() + 1, icon);
  }
  // A bevel: light lines at the top and just inside the left edge, dark ones at the bottom and
  // just inside the right edge.
  const int x1 = r.left(), x2 = r.left() + r.width() - 1;
  const int y1 = r.top(), y2 = r.top() + r.height() - 1;
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(x1, y1, x2, y1);
  p.drawLine(x1 + 1, y1, x1 + 1, y2);
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(x1, y2, x2, y2);
  p.drawLine(x2 - 1, y1, x2 - 1, y2);
}

void TContigGrid::PaintRulerCell(QPainter& p, int aCol, const QRect& r) {
  // Columns with an unsolved mismatch take the error colour across the ruler.
  p.fillRect(r, FModel.ColumnHasUnsolved(aCol) ? Rgb(ColorErrorB) : QColor(Qt::white));
  // RulerMark decides whether this column carries a number, its text and its x offset; the offset
  // is 0 without a job.
  const contiggrid::RRulerMark m = contiggrid::RulerMark(aCol, FAsmJob ? FAsmJob->RulerOffset() : 0);
  if (!m.Show) return;
  p.setFont(FRulerFont);
  const QString text = QString::fromStdString(m.Text);
  const QFontMetrics fm(FRulerFont);
  const QRect box(r.left() + m.X, r.top() + 1, fm.horizontalAdvance(text), fm.height());
  p.fillRect(box, Rgb(kRulerMarkBack));
  p.setPen(Qt::black);
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

void TContigGrid::PaintBaseCell(QPainter& p, int aCol, int aRow, const TBrikObjEx* Brk, const QRect& r) {
  // The column becomes a 1-based base index in the sample: column 25 with offset 20 is base 5.
  // Columns outside 1 .. NoOfBases are plain white.
  const int b = Brk ? aCol - Brk->AsmOffset() : 0;
  if (!Brk || b < 1 || b > Brk->NoOfBases()) {
    p.fillRect(r, Qt::white);
    return;
  }
  const RCell cell = Brk->Cell(b);
  if (cell.Base == '.') {
    p.fillRect(r, Qt::white);
    return;
  }
  // Letters in the cursor column are bold, as are all letters when the grid font is bold.
  const bool bold = aCol == FCurCol || FGridFont.bold();
  p.drawImage(r.topLeft(), Tile(cell.Base, cell.ColorB, cell.ColorT, bold, FModel.CellIsSelected(aCol, aRow)));
  // Struck bases are drawn through only on the contig row or with a single sample.
  if ((aRow == FModel.ContigLine || IsSingleViewer()) && Brk->BaseIsStriked(b)) {
    const int y = r.top() + 1 + r.height() / 2;
    p.setPen(Rgb(0x808080));
    p.drawLine(r.left(), y, r.left() + r.width() - 1, y);
  }
  // Edited cells get a small square that reaches one pixel into the grid lines left and above,
  // which is why InvalidateCells widens its rectangle by one pixel.
  if (cell.EdtOrig != 0) {
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(r.left() - 1, r.top() - 1, 5, 5);
    p.setBrush(Qt::NoBrush);
  }
}

void TContigGrid::paintEvent(QPaintEvent* e) {
  QPainter p(viewport());
  const QRect clip = e->rect();
  p.fillRect(clip, Rgb(FGridColor));
  try {
    const int body = FFirstCellSize + GridLineWidth;
    // Only the rows and columns the dirty rectangle touches are painted.
    const int r0 = FTopRow + std::max(clip.top(), 0) / PitchY();
    const int r1 = std::min(RowCount() - 1, FTopRow + clip.bottom() / PitchY());
    // When the clip lies wholly inside the header, c0 stays above c1 and no base cells are
    // painted.
    int c0 = 1, c1 = 0;
    if (clip.right() >= body) {
      c0 = FLeftCol + std::max(clip.left() - body, 0) / PitchX();
      c1 = std::min(ColCount() - 1, FLeftCol + (clip.right() - body) / PitchX());
    }
    const bool header = clip.left() < body;
    for (int row = r0; row <= r1; ++row) {
      const int y = RowY(row);
      if (header) PaintHeader(p, row, QRect(0, y, FFirstCellSize, FRowHeight));
      if (row == FModel.RulerLine) {
        for (int c = c0; c <= c1; ++c) PaintRulerCell(p, c, QRect(ColX(c), y, FColWidth, FRowHeight));
        continue;
      }
      const TBrikObjEx* b = GetBrk(row);
      for (int c = c0; c <= c1; ++c) PaintBaseCell(p, c, row, b, QRect(ColX(c), y, FColWidth, FRowHeight));
    }
    // The cursor column's frame runs through every row.
    if (RowCount() > 0 && FCurCol >= FLeftCol && FCurCol >= 1 && FCurCol < ColCount()) {
      const int x1 = ColX(FCurCol), x2 = x1 + FColWidth - 1;
      // The frame runs from the top to the bottom of the last row.
      const int y2 = PitchY() * RowCount() - 1;
      p.setPen(Rgb(0x909090));
      p.drawLine(x1, 0, x2, 0);
      p.drawLine(x1, 0, x1, y2);
      p.setPen(Rgb(0x808080));
      p.drawLine(x1, y2, x2, y2);
      p.drawLine(x2, 0, x2, y2);
    }
  } catch (const std::exception& ex) {
    // A failure stops the painting for this event but is only logged; the background was already
    // filled.
    ReportFailure("paint", ex);
  }
}

// ---------------------------------------------------------------- keyboard

void TContigGrid::keyPressEvent(QKeyEvent* e) {
  try {
    const bool onSample = GetBrk(FCurRow) != nullptr;
    switch (e->key()) {
      case Qt::Key_End:
        if (onSample) {
          SetCursorPos(LineEnd(FCurRow));
          CenterGridOnCursor();
        }
        return;
      case Qt::Key_Home:
        if (onSample) {
          SetCursorPos(LineStart(FCurRow));
          CenterGridOnCursor();
        }
        return;
      // Left and Right centre the view even when the cursor is already at the grid's edge and does
      // not move.
      case Qt::Key_Left:
        if (!onSample) return;
        if (FCurCol > 1) SetCursorPos(FCurCol - 1);
        CenterGridOnCursor();
        return;
      case Qt::Key_Right:
        if (!onSample) return;
        if (FCurCol < ColCount() - 1) SetCursorPos(FCurCol + 1);
        CenterGridOnCursor();
        return;
      case Qt::Key_Up:
        // Up and Down only check the bounds; MoveTo, through SelectCell, refuses the ruler and
        // rows with no sample.
        if (FCurRow > 0) MoveTo(FCurCol, FCurRow - 1);
        return;
      case Qt::Key_Down:
        if (FCurRow < RowCount() - 1) MoveTo(FCurCol, FCurRow + 1);
        return;
      case Qt::Key_C:
        if (e->modifiers() & Qt::ControlModifier) {
          if (OnCopyEvent) OnCopyEvent(this);
          return;
        }
        break;
      default:
        break;
    }
  } catch (const std::exception& ex) {
    // A failed key is logged and swallowed rather than handed to the base class.
    ReportFailure("key", ex);
    return;
  }
  // Keys handled above return early; the rest, Ctrl+C without a copy handler included, go to the
  // scroll area.
  QAbstractScrollArea::keyPressEvent(e);
}

// ---------------------------------------------------------------- mouse

void TContigGrid::HideHint() { HNT->hide(); }

void TContigGrid::ShowHint(const QPoint& Pos) {
  // The place is computed in viewport coordinates; the label is a child of the grid, not of the
  // viewport, so it is mapped across.
  const contiggrid::RHintPlace at =
      contiggrid::HintPlace(Pos.x(), Pos.y(), HNT->width(), HNT->height(), viewport()->width(),
                            viewport()->height(), FRowHeight, IsSingleViewer());
  HNT->move(viewport()->mapTo(this, QPoint(at.Left, at.Top)));
  HNT->show();
  HNT->raise();
}

void TContigGrid::mousePressEvent(QMouseEvent* e) {
  HideHint();
  try {
    int c, r;
    if (!MouseToCell(e->position().toPoint(), c, r) || r == FModel.RulerLine) return;
    if (c == 0) {
      if (e->button() != Qt::LeftButton || !GetBrk(r)) return;
      // A left click on a header jumps to the start of that row's sample and centres it.
      MoveTo(LineStart(r), r);
      CenterGridOnCursor();
      return;
    }
    if (!FModel.HasBaseAt(c, r)) return;
    if (e->button() == Qt::RightButton) {
      // A right click inside the selection keeps both selection and cursor, so a later menu acts
      // on that selection.
      if (!CellIsSelected(c, r)) MoveTo(c, r);
      return;
    }
    if (e->button() != Qt::LeftButton) return;
    // A left click inside an existing selection leaves everything as it is.
    if (!CellIsSelected(c, r) || !ExistSelection()) {
      // Shift+click on the selection's row extends it; any other click sets the anchor and starts
      // a drag that mouse moves extend.
      if ((e->modifiers() & Qt::ShiftModifier) && r == SelLine()) {
        SelectTo(c);
      } else {
        FModel.SetAnchor(c);
        LMB = true;
      }
      MoveTo(c, r);
    }
  } catch (const std::exception& ex) {
    ReportFailure("mouse down", ex);
  }
}

void TContigGrid::mouseMoveEvent(QMouseEvent* e) {
  try {
    const QPoint pos = e->position().toPoint();
    int c, r;
    if (!MouseToCell(pos, c, r)) {
      HideHint();
      return;
    }
    // While dragging, the selection follows the pointer over cells that hold a base, and the
    // cursor follows it when the cell ends up selected.
    if (LMB && (e->buttons() & Qt::LeftButton) && c >= 1 && FModel.HasBaseAt(c, r)) {
      SelectTo(c);
      if (CellIsSelected(c, SelLine())) MoveTo(c, SelLine());
    }
    // The same cell again only moves a visible hint along with the pointer.
    if (c == FCol && r == FRow) {
      if (HNT->isVisible()) ShowHint(pos);
      return;
    }
    // FCol and FRow are -1 right after the pointer entered, so the first cell reached reports an
    // entry rather than leaving a cell.
    if (FCol == -1 && FRow == -1) {
      if (OnMouseEnter) OnMouseEnter(this, -1, -1);
    } else if (OnMouseLeaveCell) {
      OnMouseLeaveCell(this, FCol, FRow);
    }
    FCol = c;
    FRow = r;
    if (OnMouseEnterCell) OnMouseEnterCell(this, c, r);
    // An empty hover text hides the hint.
    const std::string text = FModel.HoverText(c, r);
    if (text.empty()) {
      HideHint();
      return;
    }
    HNT->setText(QString::fromStdString(text));
    HNT->adjustSize();
    ShowHint(pos);
  } catch (const std::exception& ex) {
    ReportFailure("mouse move", ex);
  }
}

void TContigGrid::mouseReleaseEvent(QMouseEvent* e) {
  try {
    const QPoint pos = e->position().toPoint();
    int c, r;
    const bool onCell = MouseToCell(pos, c, r);
    // The row is worked out even for points outside the cells, for example past the last column,
    // so the trust state still follows the row under the pointer.
    const int row = FTopRow + pos.y() / PitchY();
    if (!onCell) {
      if (e->button() == Qt::LeftButton) LMB = false;
      if (pos.y() >= 0 && row < RowCount()) UpdateTrustState(row);
      return;
    }
    if (e->button() != Qt::LeftButton) {
      // No menu opens during a drag or on the ruler; the header menu first moves the cursor to
      // that row.
      if (e->button() == Qt::RightButton && !LMB && r != FModel.RulerLine) {
        if (c == 0 && PopupMenuHeader) {
          MoveTo(FCurCol, r);
          PopupMenuHeader->popup(e->globalPosition().toPoint());
        } else if (c >= 1 && PopupMenuBody) {
          UpdateTrustState(r);
          PopupMenuBody->popup(e->globalPosition().toPoint());
        }
      }
      // Repaints the header column after any button other than the left one.
      InvalidateCol(0);
      return;
    }
    // Ends any drag, then reports the trust state of the row released on.
    LMB = false;
    UpdateTrustState(r);
  } catch (const std::exception& ex) {
    ReportFailure("mouse up", ex);
  }
}

bool TContigGrid::viewportEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::Enter:
      // Entering resets the hovered cell, so the next move counts as a fresh entry.
      FCol = FRow = -1;
      break;
    case QEvent::Leave:
      try {
        // Leave events are reported only if a cell was hovered since the pointer entered.
        if (FCol != -1 || FRow != -1) {
          if (OnMouseLeaveCell) OnMouseLeaveCell(this, FCol, FRow);
          if (OnMouseLeave) OnMouseLeave(this, FCol, FRow);
        }
      } catch (const std::exception& ex) {
        ReportFailure("mouse leave", ex);
      }
      HideHint();
      break;
    default:
      break;
  }
  return QAbstractScrollArea::viewportEvent(e);
}
