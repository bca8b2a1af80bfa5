#pragma once
// Where an MDI frame draws the close button of its title bar, in the frame's own coordinates: the
// tests and the program driver click it where a user would.
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace testsupport {

inline QRect TitleBarCloseButton(const QMdiSubWindow* Frame) {
  QStyleOptionTitleBar opt;
  opt.initFrom(Frame);
  opt.subControls = QStyle::SC_All;
  opt.titleBarFlags = Frame->windowFlags();
  opt.titleBarState = Frame->windowState();
  opt.text = Frame->windowTitle();
  QStyle* style = Frame->style();
  // The frame paints its title bar inside its border, as tall as the style's title bar.
  const int border = style->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, Frame) ? 0 : 4;
  opt.rect = QRect(border, border, Frame->width() - 2 * border, style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, Frame));
  return style->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, Frame);
}

}  // namespace testsupport
