#pragma once
// The outer size of a top-level window (its frame included), which Seqmirror and Toolhub keep
// as "Width" and "Height" in their settings.
#include <QSize>

class QWidget;

QSize OuterSize(const QWidget* Window);
// Gives Window the outer size Outer: with the frame the platform reports now, and again at its
// first showing, since a window only gets its frame once it is on the screen.
void SetOuterSize(QWidget* Window, QSize Outer);
