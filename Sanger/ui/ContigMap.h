#pragma once
// An overview of a contig: one arrow per job line, all scaled by the same number of pixels per
// column so the widest extent fills the map, and a draggable rectangle marking the columns
// the contig grid has in view. The host keeps the rectangle in step with the grid (SetViewer)
// and moves the grid when the user drags it (OnUserDrag) or clicks an arrow (OnArrowClick).
//
// While Initializing (from creation until the host has added every arrow) the map neither
// scales nor moves the rectangle. The map owns its arrows.
#include <QScrollArea>

#include <functional>
#include <memory>
#include <vector>

#include "ContigMapArrow.h"

class TBrikObj;
class TContigMap;
class TViewRect;

using TOnUserDrag = std::function<void(TContigMap* Sender, int ColStart)>;
using TArrowClick = std::function<void(TContigMap* Sender, TBrikObj* Brk)>;

class TContigMap : public QScrollArea {
  Q_OBJECT
public:
  explicit TContigMap(QWidget* Parent = nullptr);
  ~TContigMap() override;

  // The arrow becomes the map's, below the ones before it; returns its index.
  int AddArrow(std::unique_ptr<TArrowShape> Arrow);
  // The same, then rescaled and the height adjusted.
  int AddArrowUpdate(std::unique_ptr<TArrowShape> Arrow);
  // Frees that sample's arrow; the others keep their places.
  void RemoveArrow(TBrikObj* Brk);
  void ClearArrows();
  TArrowShape* GetArrow(TBrikObj* Brk) const;
  TArrowShape* Arrow(int Index) const;
  int ArrowCount() const { return static_cast<int>(FArrows.size()); }
  void SetActive(TBrikObj* Brk);
  void ScrollTo(TBrikObj* Brk);

  // The rectangle over the columns StartBase .. StartBase + Length of the grid.
  void SetViewer(int StartBase, int Length);
  void RescaleArrows();
  void RegenerateArrows();
  void AdjustHeight();
  // The height AdjustHeight gives: every arrow, at most the map's largest client height.
  int NeededHeight() const;
  void RepaintAll();
  // Bottom of the last arrow in the map's content (0 without arrows).
  int LastArrowBottom() const;
  int Bottom() const { return y() + height(); }

  int GridCols() const { return FGridCols; }
  void SetGridCols(int Value);
  int ArrowsSpace() const { return FSpaceArrows; }
  void SetArrowsSpace(int Value);
  double Scale() const { return FactorScalare; }
  int ViewLengthBases() const { return FViewLengthBas; }
  // The view rectangle ("ViewRct"), in content coordinates.
  QWidget* ViewRect() const;
  int ClientWidth() const;
  int ClientHeight() const;

  TOnUserDrag OnUserDrag;
  TArrowClick OnArrowClick;

  bool Initializing = true;

protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* Watched, QEvent* e) override;

  int MouseSpotX = 0;
  bool DragingViewer = false;

private:
  void ArrowMouseDown(TArrowShape* Sender, Qt::MouseButton Button);
  void UpdateVisibility();
  void FitViewRect();
  void FitContent();
  void ViewerMouseDown(int X);
  void ViewerMouseMove(int X);

  QWidget* FBox = nullptr;  // the scrolled content
  QWidget* CurViewWnd = nullptr;
  std::vector<std::unique_ptr<TArrowShape>> FArrows;
  int FGridCols = 500;
  int FSpaceArrows = 10;
  int FViewLengthBas = 5;
  double FactorScalare = 1.0;
};
