#pragma once
// Checks that a control shows its whole caption: its width holds the text as the font measures
// it, with what the style adds around the text (indicator, frame, arrow).
#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

inline ::testing::AssertionResult CaptionFits(const QWidget* Control) {
  if (!Control) return ::testing::AssertionFailure() << "no control";
  const std::string name = Control->objectName().toStdString() + " (" + Control->metaObject()->className() + ")";
  const QFontMetrics fm = Control->fontMetrics();
  if (auto* combo = qobject_cast<const QComboBox*>(Control)) {
    int text = 0;
    for (int i = 0; i < combo->count(); ++i) text = std::max(text, fm.horizontalAdvance(combo->itemText(i)));
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    const int need = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(text, fm.height()), combo).width();
    if (combo->width() < need)
      return ::testing::AssertionFailure() << name << " is " << combo->width() << " wide, its items need " << need;
    return ::testing::AssertionSuccess();
  }
  if (auto* bar = qobject_cast<const QTabBar*>(Control)) {
    for (int i = 0; i < bar->count(); ++i)
      if (bar->isTabVisible(i) && bar->tabRect(i).width() < fm.horizontalAdvance(bar->tabText(i)))
        return ::testing::AssertionFailure() << name << ": tab \"" << bar->tabText(i).toStdString() << "\" cut";
    return ::testing::AssertionSuccess();
  }
  if (auto* label = qobject_cast<const QLabel*>(Control); label && label->wordWrap())
    return ::testing::AssertionSuccess();
  // Check boxes and labels measure their caption with the font in their size hint; a push or
  // tool button needs its longest line and a little room.
  QSize need = Control->sizeHint();
  if (auto* b = qobject_cast<const QAbstractButton*>(Control); b && !qobject_cast<const QCheckBox*>(b) &&
                                                               !qobject_cast<const QRadioButton*>(b)) {
    int text = 0;
    for (const QString& line : QString(b->text()).remove(QLatin1Char('&')).split(QLatin1Char('\n')))
      text = std::max(text, fm.horizontalAdvance(line));
    need.setWidth(text + 4);
  }
  if (Control->width() < need.width())
    return ::testing::AssertionFailure() << name << " is " << Control->width() << " wide, its caption needs "
                                         << need.width();
  return ::testing::AssertionSuccess();
}

// Every shown captioned control inside Parent.
inline std::vector<QWidget*> CaptionedControls(QWidget* Parent) {
  std::vector<QWidget*> out;
  for (QWidget* w : Parent->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) out.push_back(w);
    else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->hasScaledContents()) out.push_back(w);
    else if (qobject_cast<QComboBox*>(w) || qobject_cast<QTabBar*>(w)) out.push_back(w);
  }
  return out;
}

}  // namespace testsupport
