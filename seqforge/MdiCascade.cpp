#include "MdiCascade.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

#include "VantorWinUtils.h"

namespace seqforge {

int CascadeStep() { return std::max(vantor::GetCaptionHeight() + vantor::GetFrameHeight() - 1, 1); }

std::vector<QRect> CascadeBounds(const QSize& Area, int Step, const std::vector<RCascadeChild>& Children) {
  std::vector<QRect> out;
  if (Children.empty() || Area.isEmpty()) return out;
  Step = std::max(Step, 1);
  const int steps = static_cast<int>(Children.size()) - 1;
  const QSize half((Area.width() + 1) / 2, (Area.height() + 1) / 2);
  const QSize large(std::max(Area.width() - steps * Step, half.width()),
                    std::max(Area.height() - steps * Step, half.height()));
  int left = 0, k = 0, run = 0;
  for (const RCascadeChild& c : Children) {
    // A minimum larger than the area cannot be kept inside it: the minimum wins.
    const QSize lower = c.Minimum.expandedTo(c.Large ? half : QSize(1, 1));
    const QSize wanted = (c.Large ? large : c.Size).expandedTo(lower).boundedTo(Area.expandedTo(lower));
    for (;;) {
      const QPoint at(left + k * Step, k * Step);
      const QSize room(Area.width() - at.x(), Area.height() - at.y());
      if ((lower.width() <= room.width() && lower.height() <= room.height()) || (k == 0 && left == 0)) {
        out.emplace_back(at, wanted.boundedTo(room).expandedTo(lower));
        ++k;
        break;
      }
      if (k == 0) {
        // Even the start of a run further right leaves too little room: start at the corner.
        left = 0;
        continue;
      }
      k = 0;
      left = ++run * 3 * Step;
    }
  }
  return out;
}

void CascadeChildren(QMdiArea* Area) {
  if (!Area) return;
  QMdiSubWindow* active = Area->activeSubWindow();
  QList<QMdiSubWindow*> shown;
  for (QMdiSubWindow* s : Area->subWindowList(QMdiArea::StackingOrder))
    if (s->isVisible() && !s->isMinimized() && s != active) shown.append(s);
  // The active child goes last, so it ends in front, as it was.
  if (active && active->isVisible() && !active->isMinimized()) shown.append(active);
  if (shown.isEmpty()) return;
  for (QMdiSubWindow* s : shown)
    if (s->isMaximized()) s->showNormal();

  const QSize area = Area->viewport()->size();
  std::vector<RCascadeChild> children;
  for (QMdiSubWindow* s : shown) {
    RCascadeChild c;
    c.Size = s->size();
    // Qt keeps a frame only at its set minimum; what its form needs counts too, as far as the area allows.
    c.Minimum = s->minimumSize().expandedTo(s->minimumSizeHint().boundedTo(area));
    c.Large = s->widget() && s->widget()->inherits("TFrmGrid");
    children.push_back(c);
  }
  const std::vector<QRect> bounds = CascadeBounds(area, CascadeStep(), children);
  for (qsizetype i = 0; i < shown.size(); ++i) {
    shown[i]->setGeometry(bounds[static_cast<size_t>(i)]);
    shown[i]->raise();
  }
  if (active && shown.contains(active)) Area->setActiveSubWindow(active);
}

}  // namespace seqforge
