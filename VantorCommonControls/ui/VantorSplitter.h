#pragma once
// The suite's splitter bar: a thin control on one side of the control it resizes. Dragging it
// resizes that neighbour only (no upper limit; a size at or below MinSize may snap to 0); Escape
// during a drag leaves the neighbour as it was.
//
// The bar does not lay out its parent: it finds its neighbour by position and changes that
// control's geometry; a parent that stacks its children re-flows them from OnMoved.
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };

class TVantorSplitter;
using TCanResizeEvent = std::function<void(TVantorSplitter* Sender, int& NewSize, bool& Accept)>;
using TSplitterEvent = std::function<void(TVantorSplitter* Sender)>;

class TVantorSplitter : public QWidget {
  Q_OBJECT
public:
  explicit TVantorSplitter(QWidget* Parent = nullptr);
  ~TVantorSplitter() override;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool Value) { FAutoSnap = Value; }
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool Value);
  // $00BBGGRR or a system colour; resolved when painting.
  uint32_t Color() const { return FColor; }
  void SetColor(uint32_t Value);
  int MinSize() const { return FMinSize; }
  void SetMinSize(int Value);  // 1 or more
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }

  // The painter of the bar while it paints (for OnPaint); nullptr otherwise.
  QPainter* Canvas() const { return FCanvas; }
  // The control being resized; nullptr when no drag is in progress.
  QWidget* ResizedControl() const { return FControl; }
  bool LineVisible() const { return FLineVisible; }

  TCanResizeEvent OnCanResize;
  TSplitterEvent OnMoved;
  TSplitterEvent OnPaint;

protected:
  virtual bool AskResize(int& NewSize);
  virtual bool CheckResize(int& NewSize);
  // Ends a drag (button released or Escape) and raises OnMoved.
  virtual void EndSizing();

  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* Watched, QEvent* e) override;

private:
  QWidget* FindControl() const;
  // Size and line offset for a pointer displacement along the bar's axis since the press.
  void CalcSplitSize(int Delta, int& NewSize, int& Split) const;
  void UpdateSize(const QPointF& GlobalPos);
  void UpdateControlSize();
  // Shows or hides the drag line at the current offset (drawing it twice erases it).
  void DrawLine();
  bool Vertical() const { return FAlign == alLeft || FAlign == alRight; }

  TAlign FAlign = alLeft;
  bool FAutoSnap = true;
  bool FBeveled = false;
  uint32_t FColor;
  QPointer<QWidget> FControl;
  QPoint FDownPos;  // global
  int FStartSize = 0;
  bool FLineVisible = false;
  QPointer<QWidget> FLine;  // the drag line, a child of the parent
  int FMinSize = 1;
  int FNewSize = 0;
  int FOldSize = -1;
  TResizeStyle FResizeStyle = rsUpdate;
  int FSplit = 0;
  QPainter* FCanvas = nullptr;
};
