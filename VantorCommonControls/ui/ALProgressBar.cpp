/*
 * Paints TALProgressBar into an off-screen image on every paint. The bar fill (a solid colour,
 * cached colour bands or a tiled picture) covers the whole area. The unfilled part is then painted
 * in the background colour, followed by the bevel border and the centred position text. The result
 * is copied to the screen. TiledBarBitmap is rebuilt only while RegenerateBitmap is set, by a
 * setter, a new picture or a resize; position changes reuse it.
 */
#include "ALProgressBar.h"

#include <QEvent>
#include <QPainter>

namespace vantor {

TALProgressBar::TALProgressBar(QWidget* Parent) : QWidget(Parent) {
  resize(200, 20);
  // paintEvent covers every pixel with MainBitmap, so Qt does not need to erase the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void TALProgressBar::SetBarBitmap(const QImage& Value) {
  fBarBitmap = Value;
  RegenerateBitmap = true;
  update();
}

void TALProgressBar::SetPosition(int Value) {
  if (Value == fPosition || Value < fMin || Value > fMax) return;
  fPosition = Value;
  update();  // the cached bar image stays
}

QString TALProgressBar::PosText() const {
  return QString::fromStdString(ProgressPosText(fPosition, fMax, fPercentage, fPosTextPrefix.toStdString(),
                                                fPosTextSuffix.toStdString()));
}

// A picture takes priority over the colour style. For cs1Color the cache is left null because
// RenderImage fills with BarColor1 directly. Otherwise each pixel along the bar gets a one-pixel
// line: a horizontal bar 200 wide gets 200 full-height columns coloured from BarLineColors.
void TALProgressBar::BuildBarCache() {
  const QSize size = MainBitmap.size();
  if (!fBarBitmap.isNull()) {
    TiledBarBitmap = QImage(size, QImage::Format_RGB32);
    QPainter p(&TiledBarBitmap);
    p.drawTiledPixmap(TiledBarBitmap.rect(), QPixmap::fromImage(fBarBitmap), QPoint(0, 0));
    return;
  }
  if (fBarColorStyle == cs1Color) {
    TiledBarBitmap = QImage();
    return;
  }
  const bool horizontal = fDirection == pdLeftToRight || fDirection == pdRightToLeft;
  const int length = horizontal ? size.width() : size.height();
  const std::vector<TColor> lines = BarLineColors(length, fBarColorStyle, fDirection, ResolveColor(fBarColor1),
                                                  ResolveColor(fBarColor2), ResolveColor(fBarColor3));
  TiledBarBitmap = QImage(size, QImage::Format_RGB32);
  QPainter p(&TiledBarBitmap);
  for (int k = 0; k < length; ++k) {
    const QColor c = ToQColor(lines[k]);
    if (horizontal) p.fillRect(k, 0, 1, size.height(), c);
    else p.fillRect(0, k, size.width(), 1, c);
  }
}

void TALProgressBar::RenderImage() {
  const QSize size = this->size();
  if (MainBitmap.size() != size) {
    MainBitmap = QImage(size, QImage::Format_RGB32);
    // RegenerateBitmap is set here, before the early return below, so an empty-sized control still
    // builds the cache once it gets a size.
    RegenerateBitmap = true;  // a cached bar of another size would be wrong
  }
  if (size.isEmpty()) return;
  QPainter p(&MainBitmap);

  // 1. The bar over the whole image.
  if (RegenerateBitmap) {
    BuildBarCache();
    RegenerateBitmap = false;
  }
  // This test mirrors the cs1Color and null-picture case in BuildBarCache and must stay in step
  // with it.
  if (fBarBitmap.isNull() && fBarColorStyle == cs1Color) p.fillRect(MainBitmap.rect(), ToQColor(fBarColor1));
  else p.drawImage(0, 0, TiledBarBitmap);

  // 2. The unfilled part.
  const bool horizontal = fDirection == pdLeftToRight || fDirection == pdRightToLeft;
  // The border takes one pixel on each side, so the filled length is measured on the inner
  // rectangle.
  const int inset = fShowBorder ? 1 : 0;
  const QRect inner = MainBitmap.rect().adjusted(inset, inset, -inset, -inset);
  const int L = horizontal ? inner.width() : inner.height();
  const int filled = ProgressFilledLength(fPosition, fMin, fMax, L);
  const int rest = L - filled;
  if (rest > 0) {
    QRect gap;
    // The gap is the part the bar has not reached. Example: if ProgressFilledLength returns 99 of
    // an inner width of 198, a left-to-right gap starts at x 100 and is 99 wide, while a
    // right-to-left gap starts at x 1.
    switch (fDirection) {
      case pdLeftToRight: gap = QRect(inner.left() + filled, inner.top(), rest, inner.height()); break;
      case pdRightToLeft: gap = QRect(inner.left(), inner.top(), rest, inner.height()); break;
      case pdBottomToTop: gap = QRect(inner.left(), inner.top(), inner.width(), rest); break;
      case pdTopToBottom: gap = QRect(inner.left(), inner.top() + filled, inner.width(), rest); break;
    }
    p.fillRect(gap, ToQColor(fBackgroundColor));
  }

  // 3. The border: dark top and left, light bottom and right.
  if (fShowBorder) {
    // r and b are the last pixel column and row; the guards skip the light lines when the control
    // is only one pixel wide or high.
    const int r = size.width() - 1, b = size.height() - 1;
    p.setPen(ToQColor(fBorderColor1));
    p.drawLine(r, 0, 0, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(ToQColor(fBorderColor2));
    if (r >= 1) p.drawLine(1, b, r, b);
    if (b >= 1) p.drawLine(r, b, r, 1);
  }

  // 4. The position text.
  if (fShowPosText) {
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QString text = PosText();
    const QFontMetrics fm(font());
    // The text box is centred on both axes and is one pixel wider than the text advance.
    const int x = size.width() / 2 - fm.horizontalAdvance(text) / 2;
    const int y = size.height() / 2 - fm.height() / 2;
    p.drawText(QRect(x, y, fm.horizontalAdvance(text) + 1, fm.height()), Qt::AlignLeft | Qt::AlignTop, text);
  }
}

void TALProgressBar::paintEvent(QPaintEvent*) {
  RenderImage();
  QPainter p(this);
  p.drawImage(0, 0, MainBitmap);
}

void TALProgressBar::changeEvent(QEvent* Event) {
  QWidget::changeEvent(Event);
  // A font change repaints, because the text is measured with font(); the bar cache is left as it
  // is.
  if (Event->type() == QEvent::FontChange) update();
}

}  // namespace vantor
