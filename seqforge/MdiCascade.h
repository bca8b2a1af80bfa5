#pragma once
// Where Window > Cascade puts the MDI children: overlapping from the area's top-left corner, each
// one step (a title bar) right of and below the one before, so every title bar above stays in
// view; each child wholly inside the area and never below its minimum size.
#include <QRect>
#include <QSize>

#include <vector>

class QMdiArea;

namespace seqforge {

// One step of a cascade: a title bar and the frame's edge. New children and Window > Cascade
// step alike.
int CascadeStep();

struct RCascadeChild {
  QSize Size;     // its size now (normal state)
  QSize Minimum;  // the least it can take
  bool Large = false;  // a work window (contig window): at least half the area each way
};

// The bounds of each child, in the order given (bottom of the stack first). Large children share
// one size: the area less the steps of the cascade, but at least half the area. Others keep their
// size where it fits from their place on, else shrink towards their minimum. A child that no
// longer fits below the one before starts a new run at the top, three steps further right than the
// run before (at the corner again where that leaves too little room); a new run may cover title
// bars of the runs before it, as a standard cascade does when the windows are too many.
std::vector<QRect> CascadeBounds(const QSize& Area, int Step, const std::vector<RCascadeChild>& Children);

// Window > Cascade on Area: its shown children, minimised ones aside, restored to normal when
// maximised and cascaded in their stacking order; the active child stays in front.
void CascadeChildren(QMdiArea* Area);

}  // namespace seqforge
