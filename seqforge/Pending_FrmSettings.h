#pragma once
// What the contig window and the viewer-mode opening read from windows of the settings owner
// (settings window, tasks panel, sequence viewer, reverse-complement tool) until those members
// exist. Each function works without the window (the stored defaults).
#include <cstdint>
#include <functional>
#include <string>

#include "VantorDNA.h"

class TFrmGrid;
class TChromaDisplay;

namespace seqforge {

int SettingsDefChromaHeight();      // spnDefChromaHeight
int SettingsFirstCellSize();        // spnFrstCellSize
uint32_t SettingsErrorBkgColor();   // clrErrorBkg, $00BBGGRR
bool SettingsAutoAlign();           // chkAutoAlign
bool SettingsLinkGridToMain();      // chkLinkGrid2Main
int SettingsDropLarge();            // spnDropLarge
REngScor SettingsScores();          // GetScores
void SettingsApplyOnGrid(TFrmGrid& Frm);            // ApplySettingsOnGrid
void SettingsApplyOnChroma(TChromaDisplay& Chroma); // ApplySettingsOnChroma

// The tasks panel is shown again when its "Open Tasks panel upon task end" box is checked.
void ShowTasksPanelIfAutoOpen();

// A sequence viewer for a plain sequence file, brought to the front, with the file loaded.
void OpenInSequenceViewer(const std::string& FileName);
// A reverse-complement tool window holding Bases, its command run, brought to the front.
void ShowReverseComplementOf(const std::string& Bases);

// Until the owner's windows land, these let the program (and tests) see the requests.
extern std::function<void(const std::string& FileName)> SequenceViewerOpener;
extern std::function<void(const std::string& Bases)> ReverseComplementOpener;

}  // namespace seqforge
