#pragma once
// What start-up and the main window need of the windows that are not built yet: each call is
// named after the member it stands for and does, until that member exists, what can be done
// without it (often nothing).
#include <QString>

namespace seqforge::glue {

// TFrmManager::OpenFileInViewerMode: the name in the status bar and a line in the Project
// Manager's log.
void OpenFileInViewerMode(const QString& FileName);
// TFrmGrid::AdjustFormWidth of every contig window.
void AdjustContigWindows();

}  // namespace seqforge::glue
