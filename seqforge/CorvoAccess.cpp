#include "CorvoAccess.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>

#include "FrmCorvo.h"
#include "ManagerGlue.h"
#include "Routines.h"
#include "ToolWindows.h"
#include "VantorWinUtils.h"

namespace seqforge::access {

namespace {

// The main window's shared dialog; while there is no main window, one of our own for the run.
QFileDialog* SharedDialog(QFileDialog* Main, QPointer<QFileDialog>& Own, const char* Name) {
  if (Main) return Main;
  if (!Own) {
    Own = new QFileDialog;
    Own->setObjectName(QString::fromLatin1(Name));
    // Qt's own dialog: the same everywhere, and tests can drive it.
    Own->setOption(QFileDialog::DontUseNativeDialog, true);
  }
  return Own;
}

}  // namespace

bool RunMainAction(const char* Name) {
  QAction* a = MainAction(Name);
  if (!a) return false;
  // A command switched off for a running job says why nothing happens.
  if (!a->isEnabled() && RefusedWhileJobRuns()) return true;
  a->trigger();
  return true;
}

QString MainActionHint(const char* Name) {
  QAction* a = MainAction(Name);
  return a ? a->toolTip() : QString();
}

QSize MainClientSize(int* StatusBarHeight, int* ToolBarHeight) {
  if (StatusBarHeight) *StatusBarHeight = 0;
  if (ToolBarHeight) *ToolBarHeight = 0;
  if (!FrmCorvo) return {};
  if (StatusBarHeight && FrmCorvo->stsBar && !FrmCorvo->stsBar->isHidden())
    *StatusBarHeight = FrmCorvo->stsBar->height();
  if (ToolBarHeight)
    if (FrmCorvo->barTop && !FrmCorvo->barTop->isHidden()) *ToolBarHeight = FrmCorvo->barTop->height();
  // Below the menu bar, as the MDI area is: the bar is no part of the window's client.
  QSize client = FrmCorvo->size();
  if (const QMenuBar* bar = FrmCorvo->menuBar(); bar && !bar->isHidden()) client.rheight() -= bar->height();
  return client;
}

QFileDialog* MainOpenDialog() {
  static QPointer<QFileDialog> own;
  return SharedDialog(FrmCorvo ? FrmCorvo->OpenDialog : nullptr, own, "OpenDialog");
}

QFileDialog* MainSaveDialog() {
  static QPointer<QFileDialog> own;
  return SharedDialog(FrmCorvo ? FrmCorvo->SaveDialog : nullptr, own, "SaveDialog");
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
    // The frame is no window, so its layout never hands a form's set minimum on to it: sized
    // from stored or default bounds it would cut the form. Fitting lowers it on a small screen.
    if (!Window->minimumSize().isNull()) sub->setMinimumSize(sub->minimumSizeHint());
    PlaceTool(Window);
    vantor::FitToScreen(sub);
    // Beside a maximised child too, the tool opens in its own frame with its title bar and
    // bounds, and the maximised window stays so beneath it, to be found as it was when the tool
    // closes.
    ShowInFrontNormal(Window);
    return;
  }
  Window->setWindowFlag(Qt::Window);
  vantor::FitToScreen(Window);
  Window->show();
}

QWidget* FrameOf(QWidget* Window) {
  for (QWidget* w = Window; w; w = w->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) return sub;
  return Window;
}

void ShowInFrontNormal(QWidget* Window) {
  if (!Window) return;
  QWidget* frame = FrameOf(Window);
  auto* sub = qobject_cast<QMdiSubWindow*>(frame);
  QMdiArea* mdi = sub ? sub->mdiArea() : nullptr;
  const bool keep = mdi && mdi->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  if (mdi) mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  if (frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) frame->showNormal();
  frame->show();
  Window->show();
  frame->raise();
  if (mdi) {
    mdi->setActiveSubWindow(sub);
    mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
  }
  vantor::FitToScreen(frame);
}

void MinimizeChild(QWidget* Window) {
  if (!Window) return;
  auto* sub = qobject_cast<QMdiSubWindow*>(FrameOf(Window));
  QMdiArea* mdi = sub ? sub->mdiArea() : nullptr;
  if (!mdi) {
    Window->showMinimized();
    return;
  }
  if (sub->isMinimized()) return;
  // Minimising makes a child the active one: the one the user works in is made active again.
  QMdiSubWindow* back = mdi->activeSubWindow();
  if (back == sub || !back) {
    back = nullptr;
    const QList<QMdiSubWindow*> history = mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.crbegin(); it != history.crend() && !back; ++it)
      if (*it != sub && (*it)->isVisible() && !(*it)->isMinimized()) back = *it;
  }
  sub->showMinimized();
  if (back) mdi->setActiveSubWindow(back);
}

}  // namespace seqforge::access
