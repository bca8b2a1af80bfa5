/*
 * Returns fixed settings values and default engine scores, and sends two window requests through
 * replaceable callbacks: opening a sequence viewer and showing a reverse complement.
 */
#include "Pending_FrmSettings.h"

#include "Routines.h"

namespace seqforge {

std::function<void(const std::string& FileName)> SequenceViewerOpener;
std::function<void(const std::string& Bases)> ReverseComplementOpener;

int SettingsDefChromaHeight() { return 140; }
int SettingsFirstCellSize() { return 100; }
uint32_t SettingsErrorBkgColor() { return 0x9377FF; }
bool SettingsAutoAlign() { return true; }
bool SettingsLinkGridToMain() { return true; }
int SettingsDropLarge() { return 200; }

REngScor SettingsScores() {
  REngScor r;
  InitEngScor(r);
  return r;
}

void SettingsApplyOnGrid(TFrmGrid&) {}
void SettingsApplyOnChroma(TChromaDisplay&) {}

void ShowTasksPanelIfAutoOpen() {}

void OpenInSequenceViewer(const std::string& FileName) {
  if (SequenceViewerOpener) SequenceViewerOpener(FileName);
  else LogToManager(QString::fromStdString("Sequence viewer not available for " + FileName), 0x0000FF);
}

void ShowReverseComplementOf(const std::string& Bases) {
  if (ReverseComplementOpener) ReverseComplementOpener(Bases);
}

}  // namespace seqforge
