#pragma once
// The plain panel the in-house panels build on: a colour, an outer and an inner bevel with a
// border between them, an optional single-line frame and a caption.
#include <QWidget>
#include <functional>

#include "VantorColors.h"

namespace vantor {

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TVantorPanel : public QWidget {
  Q_OBJECT
public:
  explicit TVantorPanel(QWidget* Parent = nullptr);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  virtual TBevelCut BevelInner() const { return FBevelInner; }
  virtual void SetBevelInner(TBevelCut Value);
  virtual TBevelCut BevelOuter() const { return FBevelOuter; }
  virtual void SetBevelOuter(TBevelCut Value);
  virtual int BevelWidth() const { return FBevelWidth; }
  virtual void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  // A one-pixel frame round everything (the single border style).
  bool SingleBorder() const { return FSingleBorder; }
  void SetSingleBorder(bool Value);
  QString PanelCaption() const { return FCaption; }
  void SetPanelCaption(const QString& Value);
  Qt::Alignment CaptionAlignment() const { return FAlignment; }
  void SetCaptionAlignment(Qt::Alignment Value);

  // Left-button click on the panel itself (not on a child that takes the mouse).
  std::function<void(QWidget* Sender)> OnClick;

  // The area inside the frame.
  QRect InnerRect() const;

protected:
  // Fills the background; the frame and caption are drawn over it.
  virtual void PaintBackground(class QPainter& Painter);
  virtual void FrameChanged() { update(); }

  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  TColor FColor = clBtnFace;
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  bool FSingleBorder = false;
  QString FCaption;
  Qt::Alignment FAlignment = Qt::AlignHCenter;
  bool FClickDown = false;
};

// Draws a bevel of Width pixels inside Rect and returns the rectangle inside it.
QRect DrawBevel(class QPainter& Painter, const QRect& Rect, TBevelCut Cut, int Width);

}  // namespace vantor
