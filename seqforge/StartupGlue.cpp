#include "StartupGlue.h"

#include "Routines.h"

namespace seqforge::glue {

void OpenFileInViewerMode(const QString& FileName) {
  SetStatusText(FileName);
  LogToManager(QStringLiteral("Viewer mode not available: ") + FileName, 0x808080);
}

void AdjustContigWindows() {}

}  // namespace seqforge::glue
