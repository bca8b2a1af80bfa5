/*
 * Draws a string grid on a QAbstractScrollArea. Cell text comes from Cells, and the layout comes
 * from the column widths, one shared row height and the fixed rows and columns. Scrolling works
 * through TopRow and LeftCol rather than pixel offsets: the scroll bars count non-fixed rows and
 * columns, SyncScrollBars pushes TopRow and LeftCol into them, and scrollContentsBy reads their
 * values back, with FSyncing keeping the two from re-entering each other. The mouse sizes columns
 * in the header rows, moves rows by their fixed column, and moves or extends the selection from
 * the anchor kept by MoveTo. A single QLineEdit edits the focused cell in place and is closed
 * through eventFilter.
 */
#include "cStrGrdBase.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

#include "VantorTPUQt.h"
#include "VantorWinUtils.h"

namespace {
// One pixel of grid line follows every column and every row, and all positions below count it.
constexpr int kLine = 1;  // grid line width
constexpr TGridOptions kBaseOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine |
                                      goDrawFocusSelected | goColSizing | goRowMoving | goRowSelect |
                                      goThumbTracking;
}  // namespace

TBaseStrGrid::TBaseStrGrid(QWidget* Parent) : QAbstractScrollArea(Parent) {
  // The initial settings are made between SetCreating(true) and SetCreating(false), and the scroll
  // bars are synced only once all of them are in place.
  SetCreating(true);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  resize(380, 280);
  SetOptions(kBaseOptions);
  SetDefaultColWidth(80);
  SetDefaultRowHeight(15);
  SetCreating(false);
  SyncScrollBars();
}

TBaseStrGrid::~TBaseStrGrid() {
  if (FEditor) {
    // The filter is removed first, so events the editor sends while being deleted no longer reach
    // eventFilter.
    FEditor->removeEventFilter(this);
    delete FEditor;
    FEditor = nullptr;
  }
}

// ---------------------------------------------------------------- geometry

int TBaseStrGrid::FixedWidth() const {
  int w = 0;
  for (int c = 0; c < FixedCols(); ++c) w += ColWidths(c) + kLine;
  return w;
}

// Every fixed row is DefaultRowHeight plus the line pixel; for example, one fixed row of height 15
// gives 16.
int TBaseStrGrid::FixedHeight() const { return FixedRows() * (DefaultRowHeight() + kLine); }

int TBaseStrGrid::ColumnLeft(int ACol) const {
  if (ACol < FixedCols()) {
    int x = 0;
    for (int c = 0; c < ACol; ++c) x += ColWidths(c) + kLine;
    return x;
  }
  // A column scrolled out to the left of LeftCol has no position and returns -1, which CellRect
  // and MouseToCell treat as out of view.
  if (ACol < LeftCol()) return -1;
  int x = FixedWidth();
  for (int c = LeftCol(); c < ACol; ++c) x += ColWidths(c) + kLine;
  return x;
}

int TBaseStrGrid::RowTop(int ARow) const {
  if (ARow < FixedRows()) return ARow * (DefaultRowHeight() + kLine);
  if (ARow < TopRow()) return -1;
  // Scrolled rows start at TopRow. For example, with row height 15, one fixed row and TopRow 5,
  // row 7 starts at 16 + 2 × 16 = 48.
  return FixedHeight() + (ARow - TopRow()) * (DefaultRowHeight() + kLine);
}

QRect TBaseStrGrid::CellRect(int ACol, int ARow) const {
  // A cell that is out of range or scrolled out of view gives an empty rect, which callers take as
  // not visible.
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return {};
  const int x = ColumnLeft(ACol), y = RowTop(ARow);
  if (x < 0 || y < 0) return {};
  return QRect(x, y, ColWidths(ACol), DefaultRowHeight());
}

bool TBaseStrGrid::MouseToCell(const QPoint& Pos, int& ACol, int& ARow) const {
  ACol = ARow = -1;
  for (int c = 0; c < ColCount(); ++c) {
    const int x = ColumnLeft(c);
    // The hit area includes the column's line pixel, so a click on a line counts for the cell to
    // its left.
    if (x >= 0 && Pos.x() >= x && Pos.x() < x + ColWidths(c) + kLine) {
      ACol = c;
      break;
    }
  }
  for (int r = 0; r < RowCount(); ++r) {
    const int y = RowTop(r);
    if (y >= 0 && Pos.y() >= y && Pos.y() < y + DefaultRowHeight() + kLine) {
      ARow = r;
      break;
    }
    // Rows come in ascending y, so the scan stops once a row starts below the point.
    if (y > Pos.y()) break;
  }
  return ACol >= 0 && ARow >= 0;
}

int TBaseStrGrid::BorderAt(const QPoint& Pos) const {
  // Only the header rows allow sizing, within 3 px of a column's right edge; when several columns
  // qualify, the first one wins.
  if (Pos.y() >= FixedHeight()) return -1;
  for (int c = 0; c < ColCount(); ++c) {
    const int x = ColumnLeft(c);
    if (x < 0) continue;
    const int right = x + ColWidths(c);
    if (std::abs(Pos.x() - right) <= 3) return c;
  }
  return -1;
}

int TBaseStrGrid::VisibleRowCount() const {
  // Only whole rows count. For example, a 200 px viewport with one fixed row of 16 holds (200 -
  // 16) / 16 = 11 rows.
  return std::max(0, (viewport()->height() - FixedHeight()) / (DefaultRowHeight() + kLine));
}

int TBaseStrGrid::VisibleColCount() const {
  int x = FixedWidth(), n = 0;
  for (int c = LeftCol(); c < ColCount(); ++c) {
    x += ColWidths(c) + kLine;
    // A column counts only if it fits whole, including its line pixel.
    if (x > viewport()->width()) break;
    ++n;
  }
  return n;
}

int TBaseStrGrid::TextWidth(const std::string& Text) const {
  return QFontMetrics(font()).horizontalAdvance(QString::fromStdString(Text));
}

// ---------------------------------------------------------------- view hooks

void TBaseStrGrid::SyncScrollBars() {
  if (FSyncing) return;
  FSyncing = true;
  // This is at least 1, so even a tiny viewport keeps a page step of 1.
  const int visRows = std::max(1, VisibleRowCount());
  QScrollBar* v = verticalScrollBar();
  // A bar value is TopRow minus FixedRows; for example, 100 rows with one fixed and 11 visible
  // give a range of 0 to 88.
  v->setRange(0, std::max(0, RowCount() - FixedRows() - visRows));
  v->setPageStep(visRows);
  v->setValue(TopRow() - FixedRows());
  const int visCols = std::max(1, VisibleColCount());
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, ColCount() - FixedCols() - visCols));
  h->setPageStep(visCols);
  h->setValue(LeftCol() - FixedCols());
  FSyncing = false;
}

void TBaseStrGrid::InvalidateGrid() {
  SyncScrollBars();
  viewport()->update();
}

void TBaseStrGrid::InvalidateCell(int ACol, int ARow) {
  const QRect r = CellRect(ACol, ARow);
  // The area is widened 4 px to the left, as far as FillCell and the paint clip reach, and by the
  // line pixel to the right and below.
  if (!r.isEmpty()) viewport()->update(r.adjusted(-4, 0, kLine, kLine));
}

void TBaseStrGrid::InvalidateRow(int ARow) {
  if (ARow < 0 || ARow >= RowCount()) return;
  const int y = RowTop(ARow);
  if (y >= 0) viewport()->update(QRect(0, y, viewport()->width(), DefaultRowHeight() + kLine));
}

void TBaseStrGrid::InvalidateCol(int ACol) {
  if (ACol < 0 || ACol >= ColCount()) return;
  const int x = ColumnLeft(ACol);
  if (x >= 0) viewport()->update(QRect(x - 4, 0, ColWidths(ACol) + 4 + kLine, viewport()->height()));
}

// BeginUpdate and EndUpdate work as a pair: painting is suspended between them, and EndUpdate
// resyncs the bars and repaints everything.
void TBaseStrGrid::BeginUpdate() { viewport()->setUpdatesEnabled(false); }

void TBaseStrGrid::EndUpdate() {
  viewport()->setUpdatesEnabled(true);
  InvalidateGrid();
}

void TBaseStrGrid::Beep() { ::Bip(); }

void TBaseStrGrid::UpdateRowHeight() {
  viewport()->update();
  // The row height follows the font: its line height plus 3 px.
  SetDefaultRowHeight(QFontMetrics(font()).height() + 3);
}

void TBaseStrGrid::SetProportionalScroll() {
  QScrollBar* v = verticalScrollBar();
  // The page step is RowCount's share of the bar range times five; for example, a range of 88 over
  // 100 rows gives 4. Both divisors are held at least 1.
  v->setPageStep(std::max(1, (v->maximum() - v->minimum()) * 5 / std::max(1, RowCount())));
}

bool TBaseStrGrid::IsVerticalScrollVisible() const { return vantor::HasVertScrollBar(this); }

bool TBaseStrGrid::IsHorizontalScrollVisible() const { return vantor::HasHorzScrollBar(this); }

void TBaseStrGrid::SetMouseContentHints(bool Value) {
  FContentHints = Value;
  // Turning hints off clears the current tooltip, and resetting the hint cell makes the next mouse
  // move set a fresh one.
  if (!Value) viewport()->setToolTip(QString());
  FHintCol = FHintRow = -1;
}

QColor TBaseStrGrid::ToQColor(uint32_t Color) const {
  // A high byte of 0xFF marks a system colour, whose low byte picks a palette role; unlisted
  // indexes fall back to WindowText.
  if ((Color & 0xFF000000u) == 0xFF000000u) {
    const QPalette& p = palette();
    switch (Color & 0xFF) {
      case 5: return p.color(QPalette::Base);
      case 8: return p.color(QPalette::Text);
      case 13: return p.color(QPalette::Highlight);
      case 14: return p.color(QPalette::HighlightedText);
      case 15: return p.color(QPalette::Button);
      case 17: return p.color(QPalette::Disabled, QPalette::Text);
      case 18: return p.color(QPalette::ButtonText);
      default: return p.color(QPalette::WindowText);
    }
  }
  // Otherwise, red is the low byte and blue is bits 16 to 23.
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

void TBaseStrGrid::FillCell(QPainter& Painter, int ACol, int ARow, uint32_t Color) {
  const QRect r = CellRect(ACol, ARow);
  if (!r.isEmpty()) Painter.fillRect(r.adjusted(-4, 0, 0, 0), ToQColor(Color));
}

// ---------------------------------------------------------------- painting

bool TBaseStrGrid::IsSelected(int ACol, int ARow) const {
  // Fixed cells are never drawn as selected.
  if (ARow < FixedRows() || ACol < FixedCols()) return false;
  const TGridRect s = Selection();
  return ACol >= s.Left && ACol <= s.Right && ARow >= s.Top && ARow <= s.Bottom;
}

void TBaseStrGrid::FillBackground(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected) {
  const bool fixed = ARow < FixedRows() || ACol < FixedCols();
  const QPalette& p = palette();
  Painter.fillRect(Rect, fixed ? p.color(QPalette::Button) : Selected ? p.color(QPalette::Highlight) : p.color(QPalette::Base));
}

void TBaseStrGrid::DefaultDrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected,
                                   const QColor* TextColor) {
  FillBackground(Painter, ACol, ARow, Rect, Selected);
  // With DefaultDrawing off, only the background is filled, and any text is left to OnDrawCell.
  if (DefaultDrawing) {
    Painter.setPen(TextColor ? *TextColor
                   : Selected ? palette().color(QPalette::HighlightedText)
                              : palette().color(QPalette::Text));
    // The text starts 2 px in from the top left, on a single line, clipped to the cell by
    // paintEvent.
    Painter.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(Cells(ACol, ARow)));
  }
  // OnDrawCell runs after the default drawing, so it paints on top of it.
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, Painter, Rect, Selected);
}

void TBaseStrGrid::DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected) {
  DefaultDrawCell(Painter, ACol, ARow, Rect, Selected);
}

void TBaseStrGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  // Any area outside the cells shows the window colour.
  p.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  const int h = viewport()->height(), w = viewport()->width();
  std::vector<int> rows, cols;
  for (int r = 0; r < FixedRows(); ++r) rows.push_back(r);
  // Fixed rows come first, then rows from TopRow until one would start below the viewport; columns
  // are collected the same way.
  for (int r = TopRow(); r < RowCount() && RowTop(r) < h; ++r) rows.push_back(r);
  for (int c = 0; c < FixedCols(); ++c) cols.push_back(c);
  for (int c = LeftCol(); c < ColCount() && ColumnLeft(c) < w; ++c) cols.push_back(c);
  const QColor line = palette().color(QPalette::Mid);
  for (int r : rows)
    for (int c : cols) {
      const QRect rect = CellRect(c, r);
      if (rect.isEmpty()) continue;
      p.save();
      // Each cell draws inside its own clip, widened 4 px to the left, with the painter state
      // saved, so one cell's clip or pen does not carry over to the next.
      p.setClipRect(rect.adjusted(-4, 0, 0, 0));
      // A cell that throws is logged and skipped, and the rest of the grid still paints.
      try {
        DrawCell(p, c, r, rect, IsSelected(c, r));
      } catch (const std::exception& e) {
        qWarning("Grid cell %d,%d not drawn: %s", c, r, e.what());
      }
      p.restore();
      const bool fixed = r < FixedRows() || c < FixedCols();
      p.setPen(line);
      // Lines are drawn after restore, outside the clip, on the line pixel to the right and below
      // each cell; fixed and scrolled cells each use their own option bit.
      if (Options() & (fixed ? goFixedVertLine : goVertLine)) p.drawLine(rect.right() + 1, rect.top(), rect.right() + 1, rect.bottom() + 1);
      if (Options() & (fixed ? goFixedHorzLine : goHorzLine)) p.drawLine(rect.left(), rect.bottom() + 1, rect.right() + 1, rect.bottom() + 1);
    }
}

void TBaseStrGrid::resizeEvent(QResizeEvent* Event) {
  QAbstractScrollArea::resizeEvent(Event);
  // The viewport size has changed the visible row and column counts, so TopRow is set again and
  // the bars take the new page sizes.
  SetTopRow(TopRow());
  SyncScrollBars();
}

// The pixel deltas are ignored: the bar values are row and column counts, which are mapped back to
// TopRow and LeftCol.
void TBaseStrGrid::scrollContentsBy(int, int) {
  if (FSyncing) return;
  // While FSyncing is set, SyncScrollBars returns at once, so the bars are not rewritten from a
  // half-updated TopRow and LeftCol.
  FSyncing = true;
  SetTopRow(FixedRows() + verticalScrollBar()->value());
  SetLeftCol(FixedCols() + horizontalScrollBar()->value());
  FSyncing = false;
  viewport()->update();
}

void TBaseStrGrid::changeEvent(QEvent* Event) {
  QAbstractScrollArea::changeEvent(Event);
  if (Event->type() == QEvent::FontChange) UpdateRowHeight();
}

// ---------------------------------------------------------------- keyboard and mouse

void TBaseStrGrid::MoveTo(int ACol, int ARow, bool Extend) {
  // There is nothing to move to when no rows lie below the fixed ones.
  if (RowCount() <= FixedRows()) return;
  // The target is clamped to the scrollable cells, so, for example, Up on the first data row stays
  // there.
  ACol = std::clamp(ACol, FixedCols(), ColCount() - 1);
  ARow = std::clamp(ARow, FixedRows(), RowCount() - 1);
  FocusCell(ACol, ARow);
  // Extending needs goRangeSelect. With row select, the range spans every scrollable column from
  // the anchor row to ARow; otherwise it is the rectangle from the anchor cell.
  if (Extend && (Options() & goRangeSelect)) {
    if (Options() & goRowSelect)
      SetSelectionOnly({FixedCols(), FAnchorRow, ColCount() - 1, ARow});
    else
      SetSelectionOnly({FAnchorCol, FAnchorRow, ACol, ARow});
  } else {
    // A plain move, or an extend without goRangeSelect, makes the new cell the anchor for the next
    // extend.
    FAnchorCol = ACol;
    FAnchorRow = ARow;
  }
}

void TBaseStrGrid::CopyCellToClipboard() {
  vantor::ClipboardSetText(QString::fromStdString(Cells(Col(), Row())), 10);
}

void TBaseStrGrid::PasteCellFromClipboard() {
  SetCells(Col(), Row(), vantor::ClipboardGetText().toStdString());
}

void TBaseStrGrid::keyPressEvent(QKeyEvent* Event) {
  try {
    const Qt::KeyboardModifiers mods = Event->modifiers() & ~Qt::KeypadModifier;
    // Any Ctrl key combination is consumed, though only C and V act.
    if (mods == Qt::ControlModifier) {
      if (Event->key() == Qt::Key_C) CopyCellToClipboard();
      if (Event->key() == Qt::Key_V) PasteCellFromClipboard();
      Event->accept();
      return;
    }
    const bool shift = mods & Qt::ShiftModifier;
    // Page Up and Page Down move by the number of whole rows in view.
    const int page = std::max(1, VisibleRowCount());
    const bool rowSelect = Options() & goRowSelect;
    switch (Event->key()) {
      case Qt::Key_Delete: DeleteKeyPressed(); return;
      case Qt::Key_Up: MoveTo(Col(), Row() - 1, shift); return;
      case Qt::Key_Down: MoveTo(Col(), Row() + 1, shift); return;
      case Qt::Key_PageUp: MoveTo(Col(), Row() - page, shift); return;
      case Qt::Key_PageDown: MoveTo(Col(), Row() + page, shift); return;
      case Qt::Key_Left: MoveTo(Col() - 1, Row(), shift); return;
      case Qt::Key_Right: MoveTo(Col() + 1, Row(), shift); return;
      // In row-select mode, Home and End jump to the first and last data row; otherwise, they jump
      // to the first and last column.
      case Qt::Key_Home: rowSelect ? MoveTo(Col(), FixedRows(), shift) : MoveTo(FixedCols(), Row(), shift); return;
      case Qt::Key_End: rowSelect ? MoveTo(Col(), RowCount() - 1, shift) : MoveTo(ColCount() - 1, Row(), shift); return;
      case Qt::Key_F2:
      case Qt::Key_Return:
      case Qt::Key_Enter: OpenEditor(); return;
      default: break;
    }
    // With editing on, a printable key opens the editor, and that text replaces the cell's.
    if ((Options() & goEditing) && !Event->text().isEmpty() && Event->text()[0].isPrint()) {
      OpenEditor(Event->text(), true);
      return;
    }
  } catch (const std::exception& e) {
    qWarning("Grid key not handled: %s", e.what());
    return;
  }
  QAbstractScrollArea::keyPressEvent(Event);
}

void TBaseStrGrid::mousePressEvent(QMouseEvent* Event) {
  // Any button takes focus, but only the left button selects, sizes or moves.
  setFocus(Qt::MouseFocusReason);
  if (Event->button() != Qt::LeftButton) return;
  const QPoint pos = Event->position().toPoint();
  const int border = BorderAt(pos);
  // A press near a header border starts sizing that column and does nothing else.
  if ((Options() & goColSizing) && border >= 0) {
    FSizingCol = border;
    FSizingStartX = pos.x();
    FSizingStartWidth = ColWidths(border);
    return;
  }
  int c, r;
  if (!MouseToCell(pos, c, r)) return;
  // When goRowMoving is set, a press on a data row's fixed column starts a row move, which
  // completes on release.
  if (c < FixedCols() && r >= FixedRows() && (Options() & goRowMoving)) {
    FMovingRow = r;
    return;
  }
  // Presses in the header rows select nothing. A press in a fixed column lands on the first
  // scrollable column, and Shift extends the selection.
  if (r >= FixedRows()) MoveTo(std::max(c, FixedCols()), r, Event->modifiers() & Qt::ShiftModifier);
}

void TBaseStrGrid::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  if (FSizingCol >= 0) {
    // The width follows the drag from where it started. For example, 80 px started at x 200 and
    // dragged to 230 gives 110; the width never goes below 0.
    SetColWidths(FSizingCol, std::max(0, FSizingStartWidth + pos.x() - FSizingStartX));
    return;
  }
  viewport()->setCursor(((Options() & goColSizing) && BorderAt(pos) >= 0) ? Qt::SplitHCursor : Qt::ArrowCursor);
  // Dragging with the left button extends the selection, unless a row is being moved.
  if ((Event->buttons() & Qt::LeftButton) && FMovingRow < 0 && (Options() & goRangeSelect)) {
    int c, r;
    if (MouseToCell(pos, c, r) && r >= FixedRows()) MoveTo(std::max(c, FixedCols()), r, true);
  }
  if (FContentHints) {
    int c, r;
    if (!MouseToCell(pos, c, r)) return;
    // The tooltip text changes only when the mouse enters another cell, and hiding the current
    // tooltip keeps the old cell's text from staying up.
    if (c != FHintCol || r != FHintRow) {
      viewport()->setToolTip(QString::fromStdString(Cells(c, r)));
      QToolTip::hideText();
      FHintCol = c;
      FHintRow = r;
    }
  }
}

void TBaseStrGrid::mouseReleaseEvent(QMouseEvent* Event) {
  const QPoint pos = Event->position().toPoint();
  if (FSizingCol >= 0) {
    // When a column size ends, that is all the release does.
    FSizingCol = -1;
    return;
  }
  int c, r;
  const bool onCell = MouseToCell(pos, c, r);
  if (FMovingRow >= 0) {
    // The row moves only when the mouse is released over a different data row, but any release
    // ends the move.
    if (onCell && r >= FixedRows() && r != FMovingRow) MoveRow(FMovingRow, r);
    FMovingRow = -1;
  }
  // CellMouseUp is called only when the release is over a cell.
  if (!onCell) return;
  try {
    CellMouseUp(Event, c, r);
  } catch (const std::exception& e) {
    qWarning("Grid click not handled: %s", e.what());
  }
}

void TBaseStrGrid::mouseDoubleClickEvent(QMouseEvent* Event) {
  int c, r;
  // Only data cells open the editor, which edits the focused cell; the press of this double click
  // has already moved focus there.
  if (MouseToCell(Event->position().toPoint(), c, r) && r >= FixedRows() && c >= FixedCols()) OpenEditor();
}

// ---------------------------------------------------------------- in-place editor

void TBaseStrGrid::OpenEditor(const QString& Initial, bool Replace) {
  // Only one editor exists at a time, and only with goEditing set, on a data cell in view.
  if (!(Options() & goEditing) || FEditor || Row() < FixedRows() || Col() < FixedCols()) return;
  const QRect rect = CellRect(Col(), Row());
  if (rect.isEmpty()) return;
  FEditCol = Col();
  FEditRow = Row();
  FEditor = new QLineEdit(viewport());
  FEditor->setFrame(false);
  FEditor->setGeometry(rect);
  // With Replace, the editor starts from Initial, such as a typed key; otherwise it starts from
  // the cell's text.
  FEditor->setText(Replace ? Initial : QString::fromStdString(Cells(FEditCol, FEditRow)));
  // The grid's eventFilter receives the editor's keys and its focus loss.
  FEditor->installEventFilter(this);
  FEditor->show();
  FEditor->setFocus();
}

void TBaseStrGrid::CloseEditor(bool Commit) {
  if (!FEditor) return;
  // FEditor is cleared and the filter removed before the editor is hidden or loses focus, so the
  // FocusOut these cause cannot call CloseEditor a second time.
  QLineEdit* e = FEditor;
  FEditor = nullptr;
  e->removeEventFilter(this);
  // The text is stored only when committing and when the cell still exists, since the row or
  // column count may have dropped during the edit.
  if (Commit && FEditRow < RowCount() && FEditCol < ColCount()) SetCells(FEditCol, FEditRow, e->text().toStdString());
  e->hide();
  // deleteLater is used because this can run from inside the editor's own event.
  e->deleteLater();
  setFocus();
  try {
    // EditorClosed is called after both a commit and a cancel, and any exception from it is
    // logged.
    EditorClosed(FEditCol, FEditRow);
  } catch (const std::exception& ex) {
    qWarning("Grid edit not handled: %s", ex.what());
  }
}

bool TBaseStrGrid::eventFilter(QObject* Watched, QEvent* Event) {
  if (FEditor && Watched == FEditor) {
    if (Event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(Event)->key();
      // Escape drops the edit and Return or Enter keeps it; the event filter stops both keys here.
      if (key == Qt::Key_Escape) {
        CloseEditor(false);
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CloseEditor(true);
        return true;
      }
    } else if (Event->type() == QEvent::FocusOut) {
      // Losing focus keeps the edit, and the event still goes on to the editor.
      CloseEditor(true);
      return false;
    }
  }
  return QAbstractScrollArea::eventFilter(Watched, Event);
}
