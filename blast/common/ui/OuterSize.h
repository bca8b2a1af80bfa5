#pragma once
// The outer size of a top-level window (its frame included), which Seqmirror and Toolhub keep
// as "Width" and "Height" in their settings.
#include <QSize>

class QWidget;

QSize OuterSize(const QWidget* Window);
// Gives Window the outer size Outer: with the frame the platform reports now, again at its
// first showing, and once more when the window manager has put its frame around it (under X11
// only after the window is on the screen), unless its size was changed meanwhile.
void SetOuterSize(QWidget* Window, QSize Outer);
