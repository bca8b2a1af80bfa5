#pragma once
// The suite's general-purpose text grid on screen: a painted grid over TStrGridModel with a
// row cursor, keyboard and mouse handling, cell hints, column sizing, row moving and an
// in-place editor (with goEditing). Everything about cells, rows and finds is the model's.
#include <QAbstractScrollArea>
#include <functional>

#include "StrGridModel.h"

class QLineEdit;
class QPainter;

class TBaseStrGrid : public QAbstractScrollArea, public virtual TStrGridModel {
  Q_OBJECT
public:
  explicit TBaseStrGrid(QWidget* Parent = nullptr);
  ~TBaseStrGrid() override;

  // ---- view hooks of the model
  void InvalidateGrid() override;
  void InvalidateCell(int ACol, int ARow) override;
  void InvalidateRow(int ARow) override;
  void InvalidateCol(int ACol) override;
  int VisibleRowCount() const override;
  int VisibleColCount() const override;
  int TextWidth(const std::string& Text) const override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void Beep() override;

  // Rectangle of a cell in viewport pixels (empty when scrolled out of view).
  QRect CellRect(int ACol, int ARow) const;
  // The cell under a viewport point; False outside every cell.
  bool MouseToCell(const QPoint& Pos, int& ACol, int& ARow) const;
  // For owners' drawing handlers: the cell's rectangle widened 4 pixels to the left.
  void FillCell(QPainter& Painter, int ACol, int ARow, uint32_t Color);
  void UpdateRowHeight();
  void SetProportionalScroll();
  bool IsVerticalScrollVisible() const;
  bool IsHorizontalScrollVisible() const;

  bool MouseContentHints() const { return FContentHints; }
  void SetMouseContentHints(bool Value);

  // Ctrl+C and Ctrl+V on the current cell.
  void CopyCellToClipboard();
  void PasteCellFromClipboard();

  // The grid draws cell text itself; owners draw more in OnDrawCell, raised for every cell
  // that takes the grid's own drawing.
  bool DefaultDrawing = true;
  std::function<void(TBaseStrGrid* Sender, int ACol, int ARow, QPainter& Painter, const QRect& Rect, bool Selected)>
      OnDrawCell;

  bool EditorOpen() const { return FEditor != nullptr; }
  void OpenEditor(const QString& Initial = QString(), bool Replace = false);
  void CloseEditor(bool Commit);

  // $00BBGGRR colours (system colours from the palette) as Qt colours.
  QColor ToQColor(uint32_t Color) const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void scrollContentsBy(int Dx, int Dy) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  // One cell; the base fills the background and draws the text at 2, 2, then OnDrawCell.
  virtual void DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected);
  // TextColor: the text colour instead of the palette's (selected rows included).
  void DefaultDrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected,
                       const QColor* TextColor = nullptr);
  void FillBackground(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected);
  bool IsSelected(int ACol, int ARow) const;
  // A mouse button released over a cell, after the grid's own handling.
  virtual void CellMouseUp(QMouseEvent* Event, int ACol, int ARow) {}
  // The in-place editor was closed on the cell.
  virtual void EditorClosed(int ACol, int ARow) {}
  int ColumnLeft(int ACol) const;  // viewport x of a visible column (-1 when scrolled out)
  int RowTop(int ARow) const;

private:
  void SyncScrollBars();
  void MoveTo(int ACol, int ARow, bool Extend);
  int FixedWidth() const;
  int FixedHeight() const;
  int BorderAt(const QPoint& Pos) const;  // column whose right border is under Pos, or -1

  bool FContentHints = false;
  int FHintCol = -1, FHintRow = -1;
  bool FSyncing = false;
  int FSizingCol = -1;
  int FSizingStartX = 0, FSizingStartWidth = 0;
  int FMovingRow = -1;
  int FAnchorCol = 0, FAnchorRow = 0;
  QLineEdit* FEditor = nullptr;
  int FEditCol = 0, FEditRow = 0;
};
