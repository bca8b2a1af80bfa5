/*
 * Adds base editing to the contig grid: a hidden line edit on the viewport is the in-place editor,
 * opened over a base cell by Enter or a left double click, and its key releases come back through
 * eventFilter, where a valid letter closes it and goes to ReplaceBase. Each edit either calls the
 * job directly or plans through the contigedit helpers on Model(). It then reloads the touched
 * rows, the reference and the contig row, and re-runs the consensus over the touched columns
 * unless this is the single viewer. The cell accessors turn a grid column into the row sample's
 * 1-based base position and assert its range. Exceptions raised inside event handlers are caught
 * and reported to the job log and a message box.
 */
#include "ContigGridEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

#include "AsmJobEx.h"
#include "SmplBrkEx.h"
#include "VantorAssert.h"
#include "VantorColors.h"
#include "VantorWinUtils.h"
#include "Win1252.h"
#include "cIO.h"

namespace {

// Background of the in-place editor, applied as its palette's Base colour.
constexpr uint32_t kEditorColor = 0xE6E3F0;

// The letter a released key stands for: letter keys as upper-case letters, either minus key as
// '-'; 0 for any other key.
char KeyLetter(const QKeyEvent& e) {
  const int k = e.key();
  // Qt's letter key codes are consecutive, so the offset from Key_A gives the letter (Key_C gives
  // 'C'); key() ignores Shift, so lower-case typing maps to upper case as well.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<char>('A' + (k - Qt::Key_A));
  if (k == Qt::Key_Minus) return '-';
  return 0;
}

}  // namespace

TContigGridEdit::TContigGridEdit(QWidget* Parent) : TContigGrid(Parent) {
  // A child of the viewport, so the coordinates from CellRect place it directly; it stays hidden
  // until DblClick.
  MyEditor = new QLineEdit(viewport());
  MyEditor->hide();
  MyEditor->setFrame(false);
  MyEditor->setAlignment(Qt::AlignCenter);
  MyEditor->setFont(font());
  QPalette pal = MyEditor->palette();
  pal.setColor(QPalette::Base, vantor::ToQColor(kEditorColor));
  MyEditor->setPalette(pal);
  // One cell plus a pixel of border on each side, matching the one-pixel up-left shift in
  // DblClick.
  MyEditor->resize(ColWidth() + 2, RowHeight() - 1);
  // Routes the editor's key events through eventFilter before the line edit itself sees them.
  MyEditor->installEventFilter(this);
}

// Qt deletes the editor as a child only after this destructor has run, so removing the filter here
// keeps its last events out of this object's filter during teardown.
TContigGridEdit::~TContigGridEdit() { MyEditor->removeEventFilter(this); }

void TContigGridEdit::Report(const char* Where, const std::exception& e) {
  // With Where "key" and what() "x" this gives "Contig grid (key): x"; it is logged only when a
  // job exists, but the box is always shown.
  const std::string text = std::string("Contig grid (") + Where + "): " + e.what();
  if (AsmJob()) AsmJob()->Log.AddError(text);
  vantor::ShowUserMessage(vantor::TMsgKind::mkError, text);
}

void TContigGridEdit::Refuse(vantor::TMsgKind Kind, const std::string& Text) { vantor::ShowUserMessage(Kind, Text); }

TBrikObjEx& TContigGridEdit::RowSample(int Row, const char* Where) const {
  // Where prefixes the row number in the assertion text; the ruler row never has a sample.
  VASSERT_MSG(Row >= 0 && Row < RowCount() && Row != RulerLine(), std::string(Where) + std::to_string(Row));
  TBrikObjEx* b = GetBrk(Row);
  VASSERT_MSG(b != nullptr, std::string(Where) + std::to_string(Row));
  return *b;
}

int TContigGridEdit::CheckedBasePos(int Col, int Row, const std::string& Message) const {
  const TBrikObjEx& b = RowSample(Row, "ContigGrid: no sample on row ");
  // Maps a grid column to the sample's 1-based position, e.g. AsmOffset 10 and Col 12 give
  // position 2; anything outside 1..NoOfBases fails the assertion with Message.
  const int pos = Col - b.AsmOffset();
  VASSERT_MSG(pos >= 1 && pos <= b.NoOfBases(), Message + std::to_string(pos));
  return pos;
}

void TContigGridEdit::UpdateTrust(int aRow) {
  const RTrustState st = Model().TrustState(aRow);
  // Lets the host enable or disable its trust and untrust commands for this row.
  if (OnTrustChanged) OnTrustChanged(this, st.CanSetTrust, st.CanSetUntrust);
}

void TContigGridEdit::Reconsens(int From, int To) {
  if (IsSingleViewer() || !AsmJob() || !AsmJob()->ContigExists()) return;
  const int last = AsmJob()->CellCount() - 1;
  // Grid columns are 1-based and job cells 0-based, so From 5 with 100 cells gives cells 4..99
  // when To is negative; max(last, 0) keeps the clamp bounds ordered for a job without cells.
  const int from = std::clamp(From - 1, 0, std::max(last, 0));
  const int to = To < 0 ? last : std::clamp(To - 1, from, last);
  if (last < 0) return;
  AsmJob()->ConsensFrom(from, to);
}

// ---------------------------------------------------------------- the in-place editor

bool TContigGridEdit::EditorOpen() const { return MyEditor->isVisible(); }

void TContigGridEdit::DblClick() {
  const int c = Col(), r = Row();
  // The ruler and empty cells get no editor.
  if (r == RulerLine() || !Model().HasBaseAt(c, r)) return;
  const QRect cell = CellRect(c, r);
  // One pixel up and left so the editor covers the cell's borders.
  MyEditor->move(cell.left() - 1, cell.top() - 1);
  MyEditor->setText(QString(QChar(Model().BaseAt(c, r))));
  MyEditor->show();
  MyEditor->raise();
  MyEditor->setFocus();
  // Selected text lets the typed letter replace the shown base.
  MyEditor->selectAll();
  // Remembered because the editor's key handler must know which cell to change once the editor has
  // closed.
  FEditorAtCol = c;
  FEditorAtRow = r;
}

void TContigGridEdit::CloseEditor() {
  // Focus goes back to the grid before hiding, so keyboard input returns to the grid rather than
  // to whatever widget Qt would pick.
  setFocus();
  MyEditor->clear();
  MyEditor->hide();
  FEditorAtCol = FEditorAtRow = -1;
}

void TContigGridEdit::EditorKeyUp(QKeyEvent* e) {
  // Runs on release, after the line edit has handled the press; Escape closes without changing
  // anything.
  if (e->key() == Qt::Key_Escape) {
    CloseEditor();
    return;
  }
  // An editor the user emptied changes nothing.
  if (MyEditor->text().isEmpty()) return;
  const char letter = KeyLetter(*e);
  // Keys other than letters and minus, and letters that are not bases, leave the editor open.
  if (letter == 0 || !contigedit::IsValidBase(letter)) return;
  // Copied first because CloseEditor resets both to -1.
  const int c = FEditorAtCol, r = FEditorAtRow;
  CloseEditor();
  ReplaceBase(c, r, letter);
}

bool TContigGridEdit::eventFilter(QObject* Watched, QEvent* e) {
  if (Watched == MyEditor) {
    if (e->type() == QEvent::KeyRelease) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Auto-repeat releases pass through, so holding a key does not replace the base again and
      // again.
      if (k->isAutoRepeat()) return false;
      try {
        EditorKeyUp(k);
      } catch (const std::exception& ex) {
        Report("editor", ex);
      }
      // Every other release is consumed, including keys that changed nothing.
      return true;
    }
    // Enter and Escape belong to the editor; they must not reach the grid behind it.
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      // Returning true drops these presses before the line edit or the grid sees them.
      if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) return true;
    }
  }
  return TContigGrid::eventFilter(Watched, e);
}

// ---------------------------------------------------------------- input

void TContigGridEdit::keyPressEvent(QKeyEvent* e) {
  try {
    // Enter opens the editor, Space writes a gap and advances, Delete removes bases of the current
    // row and Shift+Delete the selected columns; a thrown error is reported and the key goes no
    // further.
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        DblClick();
        return;
      case Qt::Key_Space:
        if (Row() != RulerLine() && Model().HasBaseAt(Col(), Row())) {
          ReplaceBase(Col(), Row(), '-');
          MoveCursorRight();
        }
        return;
      case Qt::Key_Delete:
        if (Row() == RulerLine() || !GetBrk(Row())) return;
        if (e->modifiers() & Qt::ShiftModifier)
          DeleteCol(CursorPos());
        else
          DeleteBases(Row());
        return;
      default:
        break;
    }
  } catch (const std::exception& ex) {
    Report("key", ex);
    return;
  }
  // Only keys not handled above reach the base grid.
  TContigGrid::keyPressEvent(e);
}

void TContigGridEdit::mousePressEvent(QMouseEvent* e) {
  // A click anywhere discards the editor's text without applying it.
  if (EditorOpen()) CloseEditor();
  TContigGrid::mousePressEvent(e);
}

void TContigGridEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  // Double clicks with other buttons are swallowed and do not reach the base grid.
  if (e->button() != Qt::LeftButton) return;
  try {
    DblClick();
  } catch (const std::exception& ex) {
    Report("double click", ex);
  }
}

// ---------------------------------------------------------------- edits

void TContigGridEdit::ReplaceBase(int GridCol, int GridLine, char NewBase) {
  // A letter that is not a base is refused with an info box and nothing changes.
  if (!contigedit::IsValidBase(NewBase)) {
    Refuse(vantor::TMsgKind::mkInfo, std::string(1, NewBase) + contigedit::InvalidBaseSuffix);
    return;
  }
  VASSERT_MSG(GridCol >= 1, "ContigGrid.ReplaceBase - column " + std::to_string(GridCol));
  VASSERT_MSG(GridLine >= 0 && GridLine != RulerLine(), "ContigGrid.ReplaceBase - line " + std::to_string(GridLine));
  // Read before the edit so OnBaseEdited can report old and new.
  const char old = Base(GridCol, GridLine);
  TAsmJob& job = *AsmJob();
  // The contig row is edited as the consensus itself; a sample row is edited at its assembly line,
  // reloaded, and has its consensus column recomputed. Both calls take the 0-based job column.
  if (IsContig(GridLine)) {
    job.EditContigBase(GridCol - 1, NewBase, msMisSolved);
  } else {
    job.EditBase(GridCol - 1, LineToAsmLine(GridLine), NewBase, msMisSolved);
    ReLoadBrk(GridLine);
    if (!IsSingleViewer()) job.ConsensPostEdit(GridCol - 1);
  }
  // Both branches can change the reference and contig rows, so both are reloaded.
  ReloadReference();
  ReLoadContig();
  if (OnBaseEdited) OnBaseEdited(GridCol, GridLine, old, NewBase);
}

void TContigGridEdit::InsertColumn() {
  const int cursor = CursorPos();
  // At column 1 nothing is inserted; the cursor still moves right.
  if (cursor != 1) {
    if (IsSingleViewer()) {
      InsertGap(0);
    } else {
      // Each row the helper reports as changed is reloaded, then the consensus runs from the
      // cursor to the end, since every column after it shifted.
      for (int r : contigedit::InsertGapColumn(Model(), cursor)) ReLoadBrk(r);
      Reconsens(cursor);
      ReloadReference();
      ReLoadContig();
    }
  }
  MoveCursorRight();
}

void TContigGridEdit::InsertGap(int iLinia) {
  VASSERT_MSG(iLinia != RulerLine(), "ContigGrid.InsertGap - on the ruler");
  // A line without a sample, or a gap the helper declines, changes nothing.
  if (!GetBrk(iLinia) || !contigedit::InsertGapAt(Model(), iLinia, CursorPos())) return;
  Reconsens(CursorPos());
  ReloadReference();
  ReLoadBrk(iLinia);
  ReLoadContig();
}

void TContigGridEdit::DeleteBases(int iLinia) {
  TBrikObjEx& b = RowSample(iLinia, "ContigGrid.DeleteBases - no sample on line ");
  if (!Model().HasBaseAt(CursorPos(), iLinia)) {
    Refuse(vantor::TMsgKind::mkInfo, contigedit::NoBaseToDelete);
    return;
  }
  // The selection clipped to the line, e.g. selection 3..20 on a line spanning 5..15 gives 5..15.
  const int s1 = std::max(SelStart(), LineStart(iLinia));
  const int s2 = std::min(SelEnd(), LineEnd(iLinia));
  // The tutorial hint is sent once, when any selected base on the selection line is gray.
  if (ExistSelection()) {
    for (int c = SelStart(); c <= SelEnd(); ++c)
      if (Model().HasBaseAt(c, SelLine()) && GetBrk(SelLine())->getBaseGr(c - GetBrk(SelLine())->AsmOffset())) {
        if (OnTutorialMsg) OnTutorialMsg(this, contigedit::TrimTutorial);
        break;
      }
  }
  const bool contig = IsContig(iLinia);
  // The job keeps a sample at 9 bases or more and would stop short of the selection.
  const bool tooShort = !contig && b.NoOfBases() - (s2 - s1 + 1) < contigedit::MinSampleBases;
  // RemainingBases counts good-quality bases outside the selection; five or fewer left is refused.
  if (RemainingBases(iLinia) <= 5 || tooShort) {
    Refuse(vantor::TMsgKind::mkWarning, contigedit::NullLengthDelete);
    return;
  }
  // Taken before the delete changes the selection: after it on the contig row, at its start
  // otherwise.
  const int target = contig ? SelEnd() + 1 : SelStart();
  UnifySelection();
  // The job takes 0-based columns.
  AsmJob()->DeleteBases(s1 - 1, s2 - 1, LineToAsmLine(iLinia), IsSingleViewer());
  ReLoadBrk(iLinia);
  ReloadReference();
  ReLoadContig();
  // The target is kept within the shortened line and the grid's columns 1..ColCount-1.
  SetCursorPos(std::clamp(std::min(target, LineEnd(iLinia)), 1, ColCount() - 1));
  // The delete can leave empty columns at the right end.
  RemoveEmptyColumns();
}

void TContigGridEdit::DeleteCol(int) {
  // The argument is ignored; the selection gives the columns.
  const int s1 = SelStart();
  const contigedit::RColumnCut plan = contigedit::PlanColumnCut(Model(), s1, SelEnd());
  // A refused plan shows its own reason and changes nothing.
  if (plan.Refused) {
    Refuse(vantor::TMsgKind::mkWarning, plan.Refusal);
    return;
  }
  contigedit::ApplyColumnCut(plan, Model(), *AsmJob());
  // Every line may have changed, so all rows are reloaded and the ruler repainted.
  ReLoadBrks();
  InvalidateRow(RulerLine());
  SetCursorPos(std::clamp(s1, 1, ColCount() - 1));
  RemoveEmptyColumns();
  UnifySelection();
}

bool TContigGridEdit::ColumnIsEmpty(int aColumn) const { return contigedit::ColumnIsEmpty(Model(), aColumn); }

void TContigGridEdit::RemoveEmptyColumns() {
  const int last = contigedit::LastNonEmptyColumn(Model());
  // Only shrinks, and keeps at least two columns: last non-empty column 7 with 12 columns gives 8.
  if (last + 1 < ColCount()) SetColCount(std::max(last + 1, 2));
}

void TContigGridEdit::ClearAllErrorStatus() {
  for (int r = 0; r < RowCount(); ++r) {
    TBrikObjEx* b = GetBrk(r);
    if (!b) continue;
    // Every row with a sample is cleared, the contig row included.
    if (IsContig(r) && AsmJob()) {
      // Through the job, which keeps its count of mismatches.
      for (int i = 1; i <= b->NoOfBases(); ++i) AsmJob()->SetMismatch(b->AsmOffset() + i - 1, msNormal);
    } else {
      // Sample positions are 1-based; on the contig row the same base is job cell AsmOffset + i -
      // 1.
      for (int i = 1; i <= b->NoOfBases(); ++i) b->setMismatch(i, msNormal);
    }
  }
  ReLoadBrks();
}

// ---------------------------------------------------------------- trust

int TContigGridEdit::RemainingBases(int iLinia) const {
  RowSample(iLinia, "ContigGrid.RemainingBases - no sample on line ");
  // Good-quality bases left of and right of the selection: good range 10..50 and selection 20..30
  // give 10 + 20 = 30; a selection covering the range gives 0.
  return std::max(SelStart() - LineGoodQvStart(iLinia), 0) + std::max(LineGoodQvEnd(iLinia) - SelEnd(), 0);
}

void TContigGridEdit::ChangeTrust(TTrustType TrustType) {
  const contigedit::RTrustPlan plan = contigedit::PlanTrust(Model(), TrustType);
  // A refused plan shows an info box; a plan that does not act returns silently.
  if (plan.Refused) {
    Refuse(vantor::TMsgKind::mkInfo, contigedit::NullLengthTrust);
    return;
  }
  if (!plan.Act) return;
  const int row = SelLine();
  contigedit::ApplyTrust(plan, Model());
  Reconsens(plan.ConsensFrom, plan.ConsensTo);
  ReloadReference();
  ReLoadBrk(row);
  ReLoadContig();
  const bool trusting = TrustType == trTrusted;
  // Trusting a selection that is not at the right end, or untrusting one that is, puts the cursor
  // left of it; the other two cases put it right of it.
  if ((plan.Placement == slRight && !trusting) || (plan.Placement != slRight && trusting))
    MoveCursorLeftOfSelection();
  else
    MoveCursorRightOfSelection();
  UpdateTrust(Row());
}

// ---------------------------------------------------------------- bookmarks

void TContigGridEdit::BookmarkSet() {
  // The cursor moves past the selection before the row is reloaded with the new marks.
  contigedit::SetBookmarks(Model(), Row(), true);
  MoveCursorRightOfSelection();
  ReLoadBrk(Row());
}

void TContigGridEdit::BookmarkClear() {
  contigedit::SetBookmarks(Model(), Row(), false);
  MoveCursorRightOfSelection();
  ReLoadBrk(Row());
}

// ---------------------------------------------------------------- selection helpers

void TContigGridEdit::SelectToRight() { Select(Row(), CursorPos(), LineEnd(SelLine())); }
void TContigGridEdit::SelectToLeft() { Select(Row(), LineStart(SelLine()), CursorPos()); }

void TContigGridEdit::MoveCursorLeftOfSelection() {
  // At column 1 the cursor stays on the selection's start.
  SetCursorPos(SelStart() >= 2 ? SelStart() - 1 : SelStart());
  UnifySelection();
}

void TContigGridEdit::MoveCursorRightOfSelection() {
  // Never past the last column ColCount-1.
  SetCursorPos(SelEnd() + 1 < ColCount() ? SelEnd() + 1 : SelEnd());
  UnifySelection();
}

// ---------------------------------------------------------------- cells

char TContigGridEdit::Base(int Col, int Row) const {
  // Ruler rows and rows without a sample read as 0 instead of asserting.
  if (Row == RulerLine() || !GetBrk(Row)) return 0;
  return GetBrk(Row)->getBase(CheckedBasePos(Col, Row, "TContigGrid.getBase: " + std::to_string(Col) + " pos "));
}

void TContigGridEdit::SetBase(int Col, int Row, char Value) {
  CheckedBasePos(Col, Row, "TContigGrid.setBase: ");
  AsmJob()->EditBase(Col - 1, LineToAsmLine(Row), Value, msMisSolved);
}

int TContigGridEdit::CellQV(int Col, int Row) const {
  // A row without a sample gives 0; RowSample has an empty prefix because the row was just
  // checked.
  return GetBrk(Row) ? RowSample(Row, "").getQV(CheckedBasePos(Col, Row, "Invalid getQV pos! ")) : 0;
}

void TContigGridEdit::SetCellQV(int Col, int Row, int Value) {
  // Clamped before storing: 130 is stored as 100 and -5 as 0.
  RowSample(Row, "Invalid setQV pos! ").setQV(CheckedBasePos(Col, Row, "Invalid setQV pos! "), std::clamp(Value, 0, 100));
}

char TContigGridEdit::CellSnpOrig(int Col, int Row) const {
  if (Row == RulerLine() || !GetBrk(Row)) return 0;
  // Like Base, only the row check returns 0; a column outside the sample still asserts.
  return GetBrk(Row)->getSnpOrig(CheckedBasePos(Col, Row, "TContigGrid.getCellSnpOrig: "));
}

bool TContigGridEdit::CellIsMutant(int Col, int Row) const {
  return RowSample(Row, "TContigGrid.CellIsMutant: ").CellIsMutant(CheckedBasePos(Col, Row, "TContigGrid.CellIsMutant: "));
}

bool TContigGridEdit::CellBookmark(int Col, int Row) const {
  return RowSample(Row, "TContigGrid.getBookmark: ").getBookmark(CheckedBasePos(Col, Row, "TContigGrid.getBookmark: "));
}

void TContigGridEdit::SetCellBookmark(int Col, int Row, bool Value) {
  RowSample(Row, "TContigGrid.setBookmark: ").setBookmark(CheckedBasePos(Col, Row, "TContigGrid.setBookmark: "), Value);
}

TMismStat TContigGridEdit::CellMismatch(int Col, int Row) const {
  return RowSample(Row, "TContigGrid.getMismatch: ").getMismatch(CheckedBasePos(Col, Row, "TContigGrid.getMismatch: "));
}

void TContigGridEdit::SetCellMismatch(int Col, int Row, TMismStat Value) {
  RowSample(Row, "TContigGrid.setMismatch. BasePos: ")
      .setMismatch(CheckedBasePos(Col, Row, "TContigGrid.setMismatch. BasePos: "), Value);
}

bool TContigGridEdit::CellGray(int Col, int Row) const {
  const char* msg = "TContigGrid.getBaseGr  -  (BasePos<0) OR (BasePos> cb.NrOfBases)   BasePos:";
  return RowSample(Row, msg).getBaseGr(CheckedBasePos(Col, Row, msg));
}

char TContigGridEdit::CellOrigBase(int Col, int Row) const {
  const char* msg = "TContigGrid.getOrigCell  -  (BasePos<0) OR (BasePos> cb.NrOfBases)   BasePos:";
  return RowSample(Row, msg).getEdtOrig(CheckedBasePos(Col, Row, msg));
}

// ---------------------------------------------------------------- output

void TContigGridEdit::CopyContigToClipboard() {
  const TBrikObjEx* c = AsmJob() && AsmJob()->ContigExists() ? AsmJob()->Contig() : nullptr;
  // No job, no contig, or an empty contig leaves the clipboard untouched.
  if (!c || c->ContigNrOfBases() == 0) return;
  vantor::ClipboardSetText(QString::fromStdString(c->ContigBases()), 10);
}

void TContigGridEdit::CopySelectedToClipboard(bool IgnoreGaps) {
  vantor::ClipboardSetText(QString::fromStdString(contigedit::SelectedText(Model(), IgnoreGaps)), 10);
}

bool TContigGridEdit::ExportAlignment(const std::string& FileName) {
  const std::string text = contigedit::AlignmentText(Model(), AsmJob() ? AsmJob()->ProjName : std::string());
  // The alignment text is converted from UTF-8 to Windows-1252 before it is written; on failure an
  // error box names the file.
  if (StringToFileA(FileName, vantor::Utf8ToWin1252(text), 1, false)) return true;
  Refuse(vantor::TMsgKind::mkError, CannotWriteMessage(FileName));
  return false;
}

bool TContigGridEdit::ExportAllAsMultiFasta(const std::string& FileName) {
  // Written as built, without the conversion used for the alignment.
  if (StringToFileA(FileName, contigedit::MultiFastaText(*AsmJob()), 1, true)) return true;
  Refuse(vantor::TMsgKind::mkError, CannotWriteMessage(FileName));
  return false;
}

int TContigGridEdit::ExportAll(const std::string& Folder) {
  int written = 0;
  std::string failed;
  // Each target names a job line and its format; a failure does not stop the loop.
  for (const contigedit::RExportTarget& t : contigedit::ExportAllTargets(*AsmJob(), Folder)) {
    TBrikObjEx& b = *AsmJob()->getBrk(t.Line);
    // Filled by ExportAsSecv and not read afterwards.
    int left = 0;
    const bool ok = t.AsScf ? b.ExportToSCF(t.FileName, false) : b.ExportAsSecv(t.FileName, false, left);
    if (ok)
      ++written;
    else
      failed += "\r\n" + t.FileName;
  }
  // One box lists every file that failed, one per line; the return counts only the files written.
  if (!failed.empty()) Refuse(vantor::TMsgKind::mkError, "Cannot write file:" + failed);
  return written;
}
