#pragma once
// What start-up and the main window call in the contig windows and viewer-mode opening.
#include <QString>

namespace seqforge::glue {

// Opens a file handed to the program (command line, drop, second start) in viewer mode.
void OpenFileInViewerMode(const QString& FileName);
// TFrmGrid::AdjustFormWidth of every contig window.
void AdjustContigWindows();

}  // namespace seqforge::glue
