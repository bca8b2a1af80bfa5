/*
 * Shows one frame of an image list at a time and moves to the next frame on each tick of a QTimer.
 * The setters for the active flag and the frame range all go through UpdateRunning. It starts the
 * timer only when the widget is active and the range spans at least two frames. On such a fresh
 * start it clears the loop count and jumps to the first frame for the current direction. Each tick
 * runs Step, which wraps at the range ends, counts loops and can switch the widget off after
 * NumLoops wraps. Any change to the image list resets the range to cover all of its frames.
 */
#include "AniImg.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace vantor {

// The widget starts at 100x100 and the clock at 150 ms. The timer is a child of the widget, and
// its ticks only reach Step.
TAnimateImage::TAnimateImage(QWidget* Parent) : QWidget(Parent), FTimer(new QTimer(this)) {
  resize(100, 100);
  FTimer->setInterval(150);
  connect(FTimer, &QTimer::timeout, this, [this] { Step(); });
}

bool TAnimateImage::Running() const { return FTimer->isActive(); }
int TAnimateImage::Interval() const { return FTimer->interval(); }
// A negative interval is stored as 0.
void TAnimateImage::SetInterval(int Value) { FTimer->setInterval(std::max(0, Value)); }

void TAnimateImage::SetActive(bool Value) {
  FActive = Value;
  UpdateRunning();
}

void TAnimateImage::SetCenter(bool Value) {
  FCenter = Value;
  update();
}

void TAnimateImage::SetTransparent(bool Value) {
  FTransparent = Value;
  update();
}

void TAnimateImage::SetColor(TColor Value) {
  FColor = Value;
  update();
}

void TAnimateImage::SetAutoSize(bool Value) {
  FAutoSize = Value;
  if (FAutoSize && FImages) resize(FImages->Width(), FImages->Height());
}

void TAnimateImage::UpdateRunning() {
  // The range must span two or more frames. Start 0 and Stop 0 give a difference of 0, so a
  // one-frame list never ticks.
  const bool run = FActive && FStopFrame - FStartFrame > 0;
  if (run && !FTimer->isActive()) {
    FTimer->start();
    // Only a timer that was stopped gets here. A clock that is already running keeps its loop
    // count and frame.
    FLoopCount = 0;
    SetFrameIndex(FReverse ? FStopFrame : FStartFrame);
  } else if (!run && FTimer->isActive()) {
    FTimer->stop();
  }
}

void TAnimateImage::SetFrameIndex(int Value) {
  // Anything below -1 becomes -1, which means no frame. An index outside Start..Stop is dropped,
  // but a repaint is still requested.
  Value = std::max(-1, Value);
  if (Value < 0 || (Value >= FStartFrame && Value <= FStopFrame)) FFrameIndex = Value;
  update();
}

void TAnimateImage::SetStartFrame(int Value) {
  Value = std::max(0, Value);
  // Start may not pass Stop. An unchanged value returns before any repaint.
  if (Value == FStartFrame || Value > FStopFrame) return;
  FStartFrame = Value;
  // Pulls the current frame into the new range. A frame index of -1 is left as it is.
  if (FFrameIndex >= 0 && FFrameIndex < FStartFrame) SetFrameIndex(FStartFrame);
  UpdateRunning();
}

void TAnimateImage::SetStopFrame(int Value) {
  Value = std::max(0, Value);
  // Stop must lie inside the list's frame count and not below Start. Without an image list it
  // cannot be set at all.
  if (Value == FStopFrame || Value < FStartFrame || !FImages || FImages->Count() <= Value) return;
  FStopFrame = Value;
  if (FFrameIndex > FStopFrame) SetFrameIndex(FStopFrame);
  UpdateRunning();
}

void TAnimateImage::SetImages(TImageList* Value) {
  if (FImages == Value) return;
  // The link to the previous list is cut first, so its Changed signal no longer reaches this
  // widget.
  disconnect(FImageChangeLink);
  FImages = Value;
  if (Value) FImageChangeLink = connect(Value, &TImageList::Changed, this, [this] { ImageListChange(); });
  ImageListChange();
}

void TAnimateImage::ImageListChange() {
  const int count = FImages ? FImages->Count() : 0;
  FStartFrame = 0;
  // With fewer than two images the range becomes 0..0, which UpdateRunning treats as nothing to
  // play. With 5 images it becomes 0..4.
  FStopFrame = count < 2 ? 0 : count - 1;
  // Pulls the index into the range: -1 becomes 0, and 7 with 5 images becomes 4.
  FFrameIndex = std::clamp(FFrameIndex, FStartFrame, FStopFrame);
  if (FAutoSize && FImages) resize(FImages->Width(), FImages->Height());
  update();
  UpdateRunning();
}

void TAnimateImage::Step() {
  int next;
  bool wrapped = false;
  if (!FReverse) {
    next = FFrameIndex + 1;
    // For example, with Start 1 and Stop 3, going forward from 3 gives 1 and counts one loop.
    if (next > FStopFrame) {
      next = FStartFrame;
      wrapped = true;
    }
  } else {
    next = FFrameIndex - 1;
    if (next < FStartFrame) {
      next = FStopFrame;
      wrapped = true;
    }
  }
  if (wrapped) {
    ++FLoopCount;
    if (OnWrap) OnWrap(this);
    // NumLoops 0 means no limit. SetActive(false) clears FActive, so the frame after the last wrap
    // is not shown and OnFrame is not raised. An OnWrap handler that deactivates the widget has
    // the same effect.
    if (FNumLoops != 0 && FLoopCount >= FNumLoops) SetActive(false);
  }
  if (FActive) {
    SetFrameIndex(next);
    if (OnFrame) OnFrame(this);
  }
}

void TAnimateImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Transparent: Qt has already drawn the parent and the siblings below into this area.
  if (!FTransparent) p.fillRect(rect(), ToQColor(FColor));
  // With no list, or an index outside it, only the background is drawn.
  if (!FImages || FFrameIndex < 0 || FFrameIndex >= FImages->Count()) return;
  int x = 0, y = 0;
  if (FCenter) {
    // For example, a 100 px wide widget with a 40 px image gives x = 30. An image larger than the
    // widget gets a negative offset and is cut on both sides.
    x = (width() - FImages->Width()) / 2;
    y = (height() - FImages->Height()) / 2;
  }
  FImages->Draw(p, x, y, FFrameIndex);
}

void TAnimateImage::enterEvent(QEnterEvent* Event) {
  // The base handler runs before the notify.
  QWidget::enterEvent(Event);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TAnimateImage::leaveEvent(QEvent* Event) {
  QWidget::leaveEvent(Event);
  if (OnMouseLeave) OnMouseLeave(this);
}

}  // namespace vantor
