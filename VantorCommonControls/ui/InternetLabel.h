#pragma once
// A label that opens a web address or file when clicked and changes colour and underline
// while the mouse is over it.
#include <QLabel>
#include <functional>

#include "VantorColors.h"

namespace vantor {

class TInternetLabel;
using TOnLinkActivating = std::function<void(TInternetLabel* Sender, bool& CanActivate)>;
using TLabelNotify = std::function<void(TInternetLabel* Sender)>;

class TInternetLabel : public QLabel {
  Q_OBJECT
public:
  explicit TInternetLabel(QWidget* Parent = nullptr);

  bool About() const { return FAbout; }
  void SetAbout(bool Value);
  QString Link() const { return FLink; }
  void SetLink(const QString& Value);
  bool LinkHint() const { return FAutoHint; }
  void SetLinkHint(bool Value) { FAutoHint = Value; }
  bool Visited() const { return FVisited; }
  void SetVisited(bool Value);
  TColor VisitedColor() const { return FVisitedCl; }
  void SetVisitedColor(TColor Value);
  TColor NotVisitedColor() const { return FNVisitedCl; }
  void SetNotVisitedColor(TColor Value);
  TColor OverColor() const { return FOverCl; }
  void SetOverColor(TColor Value);
  bool MouseOver() const { return FMouseOver; }

  TLabelNotify OnMouseEnter;
  TLabelNotify OnMouseLeave;
  TLabelNotify OnClick;
  TOnLinkActivating OnLinkActivating;
  // Opens a link; true when the desktop accepted it. Defaults to OpenWebPage, which tells the
  // user the address when no browser starts.
  std::function<bool(const QString& Link)> OpenLink;

  // Opens the link when LinkMayOpen allows it; Visited tells whether the desktop accepted it.
  void Visit();

  // The colour the text is drawn in now.
  QColor TextColor() const;

protected:
  virtual bool LinkMayOpen();

  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void SetTextColor(TColor Color);
  void SetUnderline(bool Value);

  bool FAbout = false;
  bool FMouseOver = false;
  QString FLink;
  bool FAutoHint = false;
  bool FVisited = false;
  TColor FVisitedCl = clPurple;
  TColor FNVisitedCl = clBlue;
  TColor FOverCl = clRed;
  bool FPressed = false;
};

}  // namespace vantor
