#pragma once
// Opening one file without assembling it: a project goes into a contig window, a chromatogram
// is shown alone in a contig window (single-viewer mode), a plain sequence file opens in the
// sequence viewer. Every way of opening a single file (command line, hand-over of a second
// start, open dialogs, drops, double clicks, the recent list) ends here.
#include <memory>
#include <string>

class TAsmJob;
class TFrmGrid;

namespace seqforge {

void OpenFileInViewerMode(const std::string& FileName);
// True when the project was loaded and shown.
bool LoadProject(const std::string& FileName);

// A new contig window that owns Job, built and shown (the job runner's hand-over too).
TFrmGrid* ShowInContigWindow(std::unique_ptr<TAsmJob> Job, bool IsSingleViewer);

// The contig window the last successful opening created (null when it made none or it closed).
TFrmGrid* LastOpenedContigWindow();

}  // namespace seqforge
