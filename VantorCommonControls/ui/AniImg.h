/*
 * Declares the animation widget. Its simple properties are inline reads and writes. The setters
 * that change timing, range or painting are defined out of line and go through the clock logic
 * there.
 */
#pragma once
// A graphic control that plays the frames of an image list.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "VantorColors.h"
#include "VantorImageList.h"

// Forward declaration only; the timer is held by pointer.
class QTimer;

namespace vantor {

class TAnimateImage;
using TAnimateNotify = std::function<void(TAnimateImage* Sender)>;

class TAnimateImage : public QWidget {
  Q_OBJECT
public:
  explicit TAnimateImage(QWidget* Parent = nullptr);

  bool Active() const { return FActive; }
  void SetActive(bool Value);
  bool Center() const { return FCenter; }
  void SetCenter(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  int FrameIndex() const { return FFrameIndex; }
  // -1 clears the frame. Other values are only taken inside StartFrame..StopFrame.
  void SetFrameIndex(int Value);
  int StartFrame() const { return FStartFrame; }
  void SetStartFrame(int Value);
  int StopFrame() const { return FStopFrame; }
  void SetStopFrame(int Value);
  bool Reverse() const { return FReverse; }
  // Read by Step on each tick and by UpdateRunning when the clock starts. A start in reverse
  // begins at StopFrame.
  void SetReverse(bool Value) { FReverse = Value; }
  int NumLoops() const { return FNumLoops; }
  // 0 plays without end. Otherwise the widget switches off once LoopCount reaches this value.
  void SetNumLoops(int Value) { FNumLoops = Value; }
  int LoopCount() const { return FLoopCount; }
  bool DoubleBuffered() const { return FDoubleBuffered; }  // Qt always paints off-screen
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  int Interval() const;
  void SetInterval(int Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);

  // The frame clock runs.
  bool Running() const;

  // Raised after each advance to a new frame. OnWrap is raised on each wrap, before the loop limit
  // is checked.
  TAnimateNotify OnFrame;
  TAnimateNotify OnWrap;
  TAnimateNotify OnMouseEnter;
  TAnimateNotify OnMouseLeave;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;

private:
  void UpdateRunning();
  void ImageListChange();
  void Step();

  bool FActive = false;
  bool FCenter = true;
  bool FTransparent = true;
  // -1 while no frame is shown.
  int FFrameIndex = 0;
  int FStartFrame = 0;
  int FStopFrame = 0;
  bool FReverse = false;
  int FNumLoops = 0;
  int FLoopCount = 1;
  bool FDoubleBuffered = false;
  bool FAutoSize = false;
  TColor FColor = clBtnFace;
  // Held in a QPointer, so it reads as null once the list is destroyed.
  QPointer<TImageList> FImages;
  // The connection to the current list's Changed signal, kept so it can be cut when the list is
  // replaced.
  QMetaObject::Connection FImageChangeLink;
  QTimer* FTimer;
};

}  // namespace vantor
