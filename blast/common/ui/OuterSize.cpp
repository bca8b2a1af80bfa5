#include "OuterSize.h"

#include <QEvent>
#include <QWidget>

#include "VantorWinUtils.h"

namespace {

QSize FrameExtra(const QWidget* Window) { return Window->frameGeometry().size() - Window->size(); }

void Apply(QWidget* Window, QSize Outer) { Window->resize((Outer - FrameExtra(Window)).expandedTo(QSize(1, 1))); }

// Sizes the window again when it is first shown, and once more when the window manager has
// framed it: under X11 the frame comes after the window is mapped, so at the first showing it
// is still 0 and the outer size would become the client size (the window, and what is stored
// at exit, would grow by the frame at every start). Goes once the frame is known.
class TOuterSizeOnShow : public QObject {
public:
  TOuterSizeOnShow(QWidget* Window, QSize Outer) : QObject(Window), FOuter(Outer) { Window->installEventFilter(this); }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    auto* window = static_cast<QWidget*>(Watched);
    switch (Event->type()) {
      case QEvent::Show:
        if (!FShown) {
          FShown = true;
          Apply(window, FOuter);
          FClient = window->size();
          if (!FrameExtra(window).isNull()) Done(window);
        }
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
        if (FShown && !FrameExtra(window).isNull()) {
          // A size changed meanwhile (the user's, or a fit to the screen) is left alone.
          if (window->size() == FClient && !window->isMaximized() && !window->isFullScreen()) {
            Apply(window, FOuter);
            vantor::FitToScreen(window);
          }
          Done(window);
        }
        break;
      default:
        break;
    }
    return false;
  }

private:
  void Done(QWidget* Window) {
    Window->removeEventFilter(this);
    deleteLater();
  }

  QSize FOuter;
  QSize FClient;
  bool FShown = false;
};

}  // namespace

QSize OuterSize(const QWidget* Window) { return Window->frameGeometry().size(); }

void SetOuterSize(QWidget* Window, QSize Outer) {
  Apply(Window, Outer);
  if (!Window->isVisible()) new TOuterSizeOnShow(Window, Outer);
}
