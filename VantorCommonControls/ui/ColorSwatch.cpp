/*
 * A fixed 40x18 boxed frame. Its palette's Window colour shows the stored colour, and Qt fills the
 * background with it. A left release inside the frame emits Clicked.
 */
#include "ColorSwatch.h"

#include <QMouseEvent>

#include "VantorColors.h"

namespace vantor {

TColorSwatch::TColorSwatch(uint32_t Color, QWidget* Parent) : QFrame(Parent), FColor(Color) {
  setFrameShape(QFrame::Box);
  setFixedSize(40, 18);
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  // Applies the palette; the initializer only stores the value.
  SetColor(Color);
}

void TColorSwatch::SetColor(uint32_t Value) {
  FColor = Value;
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ToQColor(Value));
  setPalette(pal);
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* Event) {
  QFrame::mouseReleaseEvent(Event);
  // A release after dragging off the swatch is not a click.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) emit Clicked();
}

}  // namespace vantor
