#include "OuterSize.h"

#include <QEvent>
#include <QWidget>

namespace {

QSize FrameExtra(const QWidget* Window) { return Window->frameGeometry().size() - Window->size(); }

void Apply(QWidget* Window, QSize Outer) { Window->resize((Outer - FrameExtra(Window)).expandedTo(QSize(1, 1))); }

// Sizes the window once more when it is first shown, then goes.
class TOuterSizeOnShow : public QObject {
public:
  TOuterSizeOnShow(QWidget* Window, QSize Outer) : QObject(Window), FOuter(Outer) { Window->installEventFilter(this); }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Show) {
      auto* window = static_cast<QWidget*>(Watched);
      window->removeEventFilter(this);
      Apply(window, FOuter);
      deleteLater();
    }
    return false;
  }

private:
  QSize FOuter;
};

}  // namespace

QSize OuterSize(const QWidget* Window) { return Window->frameGeometry().size(); }

void SetOuterSize(QWidget* Window, QSize Outer) {
  Apply(Window, Outer);
  if (!Window->isVisible()) new TOuterSizeOnShow(Window, Outer);
}
