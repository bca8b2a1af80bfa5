#include "CorvoAccess.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include "FrmCorvo.h"
#include "Routines.h"

namespace seqforge::access {

namespace {

QFileDialog* OwnDialog(QPointer<QFileDialog>& Slot, const char* Name) {
  if (FrmCorvo)
    if (auto* d = FrmCorvo->findChild<QFileDialog*>(QString::fromLatin1(Name))) return d;
  if (!Slot) {
    Slot = new QFileDialog(FrmCorvo);
    Slot->setObjectName(QString::fromLatin1(Name));
    // Qt's own dialog: the same everywhere, and tests can drive it.
    Slot->setOption(QFileDialog::DontUseNativeDialog, true);
  }
  return Slot;
}

}  // namespace

bool RunMainAction(const char* Name) {
  if (!FrmCorvo) return false;
  QAction* a = FrmCorvo->findChild<QAction*>(QString::fromLatin1(Name));
  if (!a) return false;
  // A command switched off for a running job says why nothing happens.
  if (!a->isEnabled() && RefusedWhileJobRuns()) return true;
  a->trigger();
  return true;
}

QString MainActionHint(const char* Name) {
  if (!FrmCorvo) return {};
  QAction* a = FrmCorvo->findChild<QAction*>(QString::fromLatin1(Name));
  return a ? a->toolTip() : QString();
}

QSize MainClientSize(int* StatusBarHeight, int* ToolBarHeight) {
  if (StatusBarHeight) *StatusBarHeight = 0;
  if (ToolBarHeight) *ToolBarHeight = 0;
  if (!FrmCorvo) return {};
  if (StatusBarHeight && FrmCorvo->stsBar && !FrmCorvo->stsBar->isHidden())
    *StatusBarHeight = FrmCorvo->stsBar->height();
  if (ToolBarHeight)
    if (auto* bar = FrmCorvo->findChild<QToolBar*>(); bar && !bar->isHidden()) *ToolBarHeight = bar->height();
  return FrmCorvo->size();
}

QFileDialog* MainOpenDialog() {
  static QPointer<QFileDialog> own;
  return OwnDialog(own, "OpenDialog");
}

QFileDialog* MainSaveDialog() {
  static QPointer<QFileDialog> own;
  return OwnDialog(own, "SaveDialog");
}

void SetMainWorkflowPicture(const QString& File) {
  if (!FrmCorvo || !FrmCorvo->imgWorkflow) return;
  QLabel* img = FrmCorvo->imgWorkflow;
  if (!File.isEmpty() && !img->isHidden()) {
    QPixmap pic;
    // A picture that cannot be read leaves the image as it is.
    if (!pic.load(File)) return;
    img->setPixmap(pic);
    img->resize(pic.size());
    FrmCorvo->PlaceLogo();
    return;
  }
  FrmCorvo->imgWorkflow = nullptr;
  img->deleteLater();
}

bool OpenSamplesFromTasks() { return RunMainAction("actOpenSample"); }

void ShowAsMdiChild(QWidget* Window) {
  Window->setAttribute(Qt::WA_DeleteOnClose);
  if (FrmCorvo && FrmCorvo->MdiArea) {
    QMdiSubWindow* sub = FrmCorvo->MdiArea->addSubWindow(Window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    Window->show();
    return;
  }
  Window->setWindowFlag(Qt::Window);
  Window->show();
}

QWidget* FrameOf(QWidget* Window) {
  for (QWidget* w = Window; w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
  return Window;
}

}  // namespace seqforge::access
