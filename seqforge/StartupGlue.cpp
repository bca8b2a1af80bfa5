/*
 * Bridges start-up code to viewer-mode opening, passing the QString path on as a std::string, and
 * to the contig windows.
 */
#include "StartupGlue.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "FrmCorvo.h"
#include "FrmGrid.h"
#include "Routines.h"
#include "ViewerMode.h"

namespace seqforge::glue {

void OpenFileInViewerMode(const QString& FileName) { seqforge::OpenFileInViewerMode(FileName.toStdString()); }

void AdjustContigWindows() {
  // With no main window or MDI area there is nothing to adjust. Sub-windows whose widget is not a
  // TFrmGrid are skipped.
  if (!FrmCorvo || !FrmCorvo->MdiArea) return;
  for (QMdiSubWindow* sub : FrmCorvo->MdiArea->subWindowList())
    if (auto* grid = qobject_cast<TFrmGrid*>(sub->widget())) grid->AdjustFormWidth();
}

}  // namespace seqforge::glue
