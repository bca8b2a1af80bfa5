/*
 * Holds frames at one fixed size, scaling others on Add, and emits Changed after each Add and
 * Clear so users can redraw.
 */
#include "VantorImageList.h"

#include <QPainter>

namespace vantor {

TImageList::TImageList(int Width, int Height, QObject* Parent) : QObject(Parent), FWidth(Width), FHeight(Height) {}

int TImageList::Add(const QImage& Image) {
  // The scaling ignores the aspect ratio: a 32x16 image is squeezed to 16x16.
  FImages.push_back(Image.size() == QSize(FWidth, FHeight) ? Image : Image.scaled(FWidth, FHeight));
  emit Changed();
  return Count() - 1;
}

void TImageList::Clear() {
  FImages.clear();
  emit Changed();
}

void TImageList::Draw(QPainter& Canvas, int X, int Y, int Index) const {
  // Out-of-range indexes draw nothing, while Image() goes through at().
  if (Index >= 0 && Index < Count()) Canvas.drawImage(X, Y, FImages[static_cast<size_t>(Index)]);
}

}  // namespace vantor
