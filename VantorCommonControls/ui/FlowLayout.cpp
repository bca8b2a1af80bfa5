#include "FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace vantor {

TFlowLayout::TFlowLayout(QWidget* Parent, int Spacing) : QLayout(Parent), FSpacing(Spacing) {}

TFlowLayout::~TFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void TFlowLayout::addItem(QLayoutItem* Item) { FItems.append(Item); }

QLayoutItem* TFlowLayout::takeAt(int Index) {
  return Index >= 0 && Index < FItems.size() ? FItems.takeAt(Index) : nullptr;
}

// The widest single control: a narrower row cannot hold it.
QSize TFlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : FItems)
    if (!item->isEmpty())
      size = size.expandedTo(item->hasHeightForWidth() ? item->minimumSize() : item->minimumSize().expandedTo(item->sizeHint()));
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Everything on one row.
QSize TFlowLayout::sizeHint() const {
  int w = 0, h = 0;
  for (const QLayoutItem* item : FItems) {
    if (item->isEmpty()) continue;
    const QSize s = item->sizeHint();
    w += (w ? FSpacing : 0) + s.width();
    h = std::max(h, s.height());
  }
  const QMargins m = contentsMargins();
  return {w + m.left() + m.right(), h + m.top() + m.bottom()};
}

void TFlowLayout::setGeometry(const QRect& Rect) {
  QLayout::setGeometry(Rect);
  Arrange(Rect, true);
}

// Lays the controls out in rows inside Rect (when Apply) and returns the height they take.
int TFlowLayout::Arrange(const QRect& Rect, bool Apply) const {
  const QRect r = Rect.marginsRemoved(contentsMargins());
  const QMargins m = contentsMargins();
  int x = r.x(), y = r.y(), rowHeight = 0;
  QList<QLayoutItem*> row;
  auto placeRow = [&] {
    // Controls of one row share its middle line.
    if (Apply)
      for (QLayoutItem* item : row) {
        const QRect g = item->geometry();
        item->setGeometry(QRect(QPoint(g.x(), y + (rowHeight - g.height()) / 2), g.size()));
      }
    row.clear();
  };
  for (QLayoutItem* item : FItems) {
    if (item->isEmpty()) continue;
    QSize s = item->sizeHint();
    // A group that is wider than a row wraps inside itself.
    if (s.width() > r.width() && item->hasHeightForWidth()) s = QSize(r.width(), item->heightForWidth(r.width()));
    if (x > r.x() && x + s.width() > r.right() + 1) {
      placeRow();
      x = r.x();
      y += rowHeight + FSpacing;
      rowHeight = 0;
    }
    if (Apply) {
      item->setGeometry(QRect(QPoint(x, y), s));
      row.append(item);
    }
    x += s.width() + FSpacing;
    rowHeight = std::max(rowHeight, s.height());
  }
  placeRow();
  return y + rowHeight - r.y() + m.top() + m.bottom();
}

}  // namespace vantor
