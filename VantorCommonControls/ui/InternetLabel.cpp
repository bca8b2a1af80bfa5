/*
 * Turns a QLabel into a clickable link. Hovering switches the text to the over colour and
 * underlines it. Leaving restores the visited or not-visited colour. A left press followed by a
 * release inside the label fires OnClick and then Visit. Visit asks LinkMayOpen, calls OpenLink
 * and stores its result as the visited state. Every colour change rewrites the palette's
 * WindowText.
 */
#include "InternetLabel.h"

#include <QMouseEvent>

#include "VantorShell.h"
#include "VantorTPUQt.h"

namespace vantor {

// Bold, italic, underline and strikeout are stripped from the inherited font, so the underline
// only ever comes from hovering.
TInternetLabel::TInternetLabel(QWidget* Parent) : QLabel(Parent) {
  setCursor(Qt::PointingHandCursor);
  QFont f = font();
  f.setBold(false);
  f.setItalic(false);
  f.setUnderline(false);
  f.setStrikeOut(false);
  setFont(f);
  SetTextColor(FNVisitedCl);
  OpenLink = [](const QString& Link) { return OpenWebPage(Link.toStdString()); };
}

void TInternetLabel::SetAbout(bool Value) {
  if (Value) ShowInfo("Internet Label 2.0");
}

void TInternetLabel::SetLink(const QString& Value) {
  FLink = Value;
  if (FAutoHint) setToolTip(Value);
}

void TInternetLabel::SetVisited(bool Value) {
  FVisited = Value;
  SetTextColor(FVisited ? FVisitedCl : FNVisitedCl);
}

void TInternetLabel::SetVisitedColor(TColor Value) {
  FVisitedCl = Value;
  // Only the colour in use now is repainted; while hovering, the over colour stays until
  // leaveEvent.
  if (FVisited && !FMouseOver) SetTextColor(Value);
}

void TInternetLabel::SetNotVisitedColor(TColor Value) {
  FNVisitedCl = Value;
  if (!FVisited && !FMouseOver) SetTextColor(Value);
}

void TInternetLabel::SetOverColor(TColor Value) {
  FOverCl = Value;
  if (FMouseOver) SetTextColor(Value);
}

QColor TInternetLabel::TextColor() const { return palette().color(QPalette::WindowText); }

void TInternetLabel::SetTextColor(TColor Color) {
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, ToQColor(Color));
  setPalette(pal);
}

void TInternetLabel::SetUnderline(bool Value) {
  QFont f = font();
  f.setUnderline(Value);
  setFont(f);
}

bool TInternetLabel::LinkMayOpen() {
  // An empty link starts as refused, but OnLinkActivating gets the flag by reference and may turn
  // it either way.
  bool can = !FLink.isEmpty();
  if (OnLinkActivating) OnLinkActivating(this, can);
  return can;
}

void TInternetLabel::Visit() {
  if (!LinkMayOpen()) return;
  // SetVisited gets false when OpenLink is unset or fails, so a failed open also clears an earlier
  // visited state.
  SetVisited(OpenLink && OpenLink(FLink));
}

void TInternetLabel::enterEvent(QEnterEvent* Event) {
  QLabel::enterEvent(Event);
  FMouseOver = true;
  SetTextColor(FOverCl);
  SetUnderline(true);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TInternetLabel::leaveEvent(QEvent* Event) {
  QLabel::leaveEvent(Event);
  FMouseOver = false;
  SetUnderline(false);
  SetTextColor(FVisited ? FVisitedCl : FNVisitedCl);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TInternetLabel::mousePressEvent(QMouseEvent* Event) {
  FPressed = Event->button() == Qt::LeftButton;
  Event->accept();
}

void TInternetLabel::mouseReleaseEvent(QMouseEvent* Event) {
  // A click needs a left press and a left release inside the label. Pressing, dragging out and
  // releasing elsewhere opens nothing.
  const bool click = FPressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  FPressed = false;
  Event->accept();
  if (!click) return;
  if (OnClick) OnClick(this);
  Visit();
}

}  // namespace vantor
