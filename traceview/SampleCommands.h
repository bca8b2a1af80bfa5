#pragma once
// The browser's sample commands: the settings panel under the folder browser (re-trimming,
// viewer height, tool box, info line), converting the active or every sample to SCF or FASTA
// beside its source, copying bases or properties to the clipboard, the sample's properties and
// starting the assembler on the current folder. Attached to the main window's controls.
#include <QObject>
#include <QString>

#include <string>
#include <vector>

class TBrikImport;
class TChromaDisplay;

namespace traceview {

class TMainForm;
class TSettingsPage;

class TSampleCommands : public QObject {
  Q_OBJECT
public:
  // Settings holds the assembler path and the page F9 switches to when it is not found.
  TSampleCommands(TMainForm* Form, TSettingsPage* Settings);

  // The three trimming spins, applied to every viewer ("Apply to all") or the active one.
  void ApplyTrimming();
  // 75 %, 18 bases, QV 25; each applies at once.
  void SetTrimDefaults();

  void Convert();
  void ConvertAll();
  void CopyBases();
  void CopyProperties();
  void ShowSampleProperties();
  void StartCorvo();

private:
  void ApplyTrimEngine(TChromaDisplay* Viewer);
  // Converts one viewer's sample; false with the reason in Error when nothing was written.
  bool ConvertBrk(TChromaDisplay* Viewer, std::string& Error);
  // The active viewer's sample; nullptr when none is active.
  TBrikImport* ActiveSample() const;
  // Text to the clipboard, Status in the status bar, a short beep.
  void CopyText(const std::string& Text, const char* Status);
  // The files the loaded samples were read from: no conversion may write over them.
  std::vector<std::string> LoadedSources() const;

  TMainForm* FForm;
  TSettingsPage* FSettings;
};

}  // namespace traceview
