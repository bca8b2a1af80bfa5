#pragma once
// The enhanced string grid on screen: sorting by header click (the handler of OnSort calls
// SortColumn), the sort mark, centred and highlighted cells, Alt+click header toggle, the end
// of in-place editing, and the clipboard forms of the model's export and import.
#include "EnhGridModel.h"
#include "cStrGrdBase.h"

class TEnhStrGrid : public TBaseStrGrid, public TEnhGridModel {
  Q_OBJECT
public:
  explicit TEnhStrGrid(QWidget* Parent = nullptr);

  void CopySel2Clipboard(const std::string& Delimiter);
  void CopyColumn();
  void PasteFromClipboard();
  void ImportColumnFromClpbrd();

protected:
  void DrawCell(QPainter& Painter, int ACol, int ARow, const QRect& Rect, bool Selected) override;
  void CellMouseUp(QMouseEvent* Event, int ACol, int ARow) override;
  void EditorClosed(int ACol, int ARow) override;
  void SetBusyCursor(bool Busy) override;
  int GridPixelWidth() const override;

private:
  bool Centred(int ACol) const;
};
