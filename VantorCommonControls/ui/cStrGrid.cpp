/*
 * Paints and handles mouse input for the enhanced string grid, on top of TBaseStrGrid's drawing
 * and TEnhGridModel's data. DrawCell picks one of four paths: base drawing while Creating, the
 * sort-marked header cell, left-aligned text (plain or highlighted), or centred text. CellMouseUp
 * turns header clicks inside the sort zone into OnSort and Alt-clicks into a header toggle. The
 * clipboard methods pass the model's text export and import through the vantor clipboard helpers.
 */
#include "cStrGrid.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "VantorWinUtils.h"

// The previous editor cell starts as the cursor cell, so it is valid before any edit has closed.
TEnhStrGrid::TEnhStrGrid(QWidget* Parent) : TBaseStrGrid(Parent) {
  EditorPrevRow = Row();
  EditorPrevCol = Col();
}

// CenterAllColumns overrides the per-column flags, which count only when there is exactly one flag
// for each column.
bool TEnhStrGrid::Centred(int ACol) const {
  if (CenterAllColumns()) return true;
  if (CenteredColumns.empty()) return false;
  if (CenteredColumns.size() != static_cast<size_t>(ColCount())) {
    // A programming error, but no exception may leave a paint event: drawn left-aligned.
    qWarning("CenteredColumns array <> ColCount");
    return false;
  }
  return CenteredColumns[static_cast<size_t>(ACol)];
}

void TEnhStrGrid::DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected) {
  if (Creating()) return TBaseStrGrid::DrawCell(Painter, ACol, ARow, Rect, Selected);
  // Only row 0 of a grid with a fixed row, in SortedCol, gets the mark, and OnDrawCell is not
  // raised for it. The text starts at 10 to clear the 8-pixel bar drawn at left + 1, and the five
  // points form an upward caret with its tip at (4, 5).
  if (ARow == 0 && ACol == SortedCol && FixedRows() > 0) {
    // Sort mark: a small bar with a caret beside the header text.
    FillBackground(Painter, ACol, ARow, Rect, false);
    Painter.setPen(Qt::black);
    Painter.drawText(Rect.adjusted(10, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(Cells(ACol, ARow)));
    Painter.fillRect(QRect(Rect.left() + 1, Rect.top() + 2, 8, DefaultRowHeight() - 4), QColor(0xF0, 0xA8, 0x80));
    Painter.setPen(QColor(0x00, 0x00, 0x80));
    for (const QPoint& d : {QPoint(2, 7), QPoint(3, 6), QPoint(4, 5), QPoint(5, 6), QPoint(6, 7)})
      Painter.drawPoint(Rect.topLeft() + d);
    return;
  }
  const std::string& text = Cells(ACol, ARow);
  // A cell is highlighted only when HighlightString is non-empty and equals the whole cell text.
  const bool highlight = !HighlightString().empty() && HighlightString() == text;
  const QColor black(Qt::black);
  // Owner drawing, empty text or a non-centred column take the left-aligned path; a highlighted
  // cell there gets a fill, text at 2, 2 only with DefaultDrawing, and then OnDrawCell.
  if (!DefaultDrawing || text.empty() || !Centred(ACol)) {
    if (!highlight) return DefaultDrawCell(Painter, ACol, ARow, Rect, Selected, &black);
    Painter.fillRect(Rect, QColor(0xA0, 0xA0, 0xC0));
    if (DefaultDrawing) {
      Painter.setPen(Qt::black);
      Painter.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       QString::fromStdString(text));
    }
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, Painter, Rect, Selected);
    return;
  }
  if (highlight)
    Painter.fillRect(Rect, QColor(0xA0, 0xA0, 0xC0));
  else
    FillBackground(Painter, ACol, ARow, Rect, Selected);
  const QString t = QString::fromStdString(text);
  // Half the spare width becomes the left offset: a 100-pixel cell with 40 pixels of text starts
  // the text at 30. Text wider than the cell gives a negative free width, clamped to 0, so the
  // text is left-aligned. This path does not raise OnDrawCell.
  const int free = Rect.width() - QFontMetrics(font()).horizontalAdvance(t);
  Painter.setPen(Qt::black);
  Painter.drawText(Rect.adjusted(std::max(0, free / 2), 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, t);
}

void TEnhStrGrid::CellMouseUp(QMouseEvent* Event, int ACol, int ARow) {
  const Qt::KeyboardModifiers mods = Event->modifiers();
  if (ARow == 0 && FixedRows() > 0 && OnSort) {
    // The x coordinate is made relative to the clicked column's left edge for InSortZone.
    const int x = Event->position().toPoint().x() - ColumnLeft(ACol);
    // msSortClick sorts on any click; msSortShiftClick sorts only while Shift is held.
    const bool wanted = MouseSort() == msSortClick || (MouseSort() == msSortShiftClick && (mods & Qt::ShiftModifier));
    if (wanted && InSortZone(ACol, x)) OnSort(this, ACol, 0);
  }
  // The Alt toggle is checked for a click in any cell, not only in the header.
  if (MouseEditHeader() && (mods & Qt::AltModifier)) ToggleHeader();
}

void TEnhStrGrid::EditorClosed(int ACol, int ARow) {
  EditorPrevCol = ACol;
  EditorPrevRow = ARow;
  EndEdit(ACol, ARow);
}

void TEnhStrGrid::SetBusyCursor(bool Busy) {
  if (Busy)
    vantor::CursorBusy();
  else
    vantor::CursorNotBusy();
}

// Reports the whole widget's width, not the viewport's.
int TEnhStrGrid::GridPixelWidth() const { return width(); }

void TEnhStrGrid::CopySel2Clipboard(const std::string& Delimiter) {
  vantor::ClipboardSetText(QString::fromStdString(GetSelectionContent(Delimiter)));
}

void TEnhStrGrid::CopyColumn() { vantor::ClipboardSetText(QString::fromStdString(ColumnContent())); }

void TEnhStrGrid::PasteFromClipboard() { PasteText(vantor::ClipboardGetText().toStdString()); }

void TEnhStrGrid::ImportColumnFromClpbrd() { ImportColumnText(vantor::ClipboardGetText().toStdString()); }
