// Seqforge, the assembler.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "FrmTasks.h"
#include "Routines.h"
#include "VantorTPUQt.h"
#include "cIO.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  AppName = seqforge::kAppName;
  QApplication::setApplicationName(QString::fromLatin1(seqforge::kAppName));
  InstallMessageBoxNotifier();
  InstallSystemColorResolver();

  FrmCorvo = new TFrmCorvo;
  FrmSettings = new TFrmSettings;
  FrmSettings->hide();
  FrmManager = new TFrmManager;
  QMdiSubWindow* sub = FrmCorvo->MdiArea->addSubWindow(FrmManager);
  sub->showMinimized();
  sub->hide();
  frmTasks = new TfrmTasks(FrmCorvo);
  frmTasks->hide();
  FrmCorvo->show();

  const int rc = QApplication::exec();
  delete frmTasks;
  delete FrmCorvo;  // owns the Project Manager through its MDI area
  delete FrmSettings;
  seqforge::ReleaseSharedBitmaps();
  return rc;
}
