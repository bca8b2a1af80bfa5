#pragma once
// The settings window: the user's preferences for the whole assembler. Its controls are the
// only store of the preferences while the program runs; the other windows read them directly
// (colours, sizes, sounds, hints, the import limit) and take the scores through GetScores.
// It lives for the whole run: closing only minimises it, and it writes its settings once, when
// it is destroyed.
#include <QFont>
#include <QWidget>

#include <cstdint>
#include <string>

#include "VantorDNA.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TChromaDisplay;
class TContigGrid;

namespace vantor {
class TColorSwatch;
class TInternetLabel;
}  // namespace vantor

namespace seqforge {
// The picture every chromatogram viewer uses as its cursor; start-up loads the shared cursor
// bitmap from it.
extern std::string CursorFile;
}  // namespace seqforge

// The grid font as the font dialog keeps it: a QFont carries no colour, so it sits beside it.
struct RGridFont {
  QFont Font;
  uint32_t Color = 0;  // $00BBGGRR or a system colour
};

class TFrmSettings : public QWidget {
  Q_OBJECT
public:
  // The file types of "Associate CORVO with", in list order.
  static constexpr int kFileTypeCount = 14;
  static const char* const kFileTypes[kFileTypeCount];

  explicit TFrmSettings(QWidget* Parent = nullptr);
  // Writes the settings (SaveINIFile) when they were loaded.
  ~TFrmSettings() override;

  void LoadINIFile();
  void SaveINIFile();
  // The alignment scores every assembly uses.
  REngScor GetScores() const;
  // Font, colours, lines and sizes onto a contig window's grid. The window is any widget that
  // holds a contig grid (the contig window); nothing happens for one without a grid.
  void ApplySettingsOnGrid(QWidget* TF);
  void ApplySettingsOnGrid(TContigGrid* Grid);
  void ApplySettingsOnChroma(TChromaDisplay* Chroma);
  // Registers the checked file types, unregisters the unchecked, leaves the grey ones.
  void AssociateCorvoWith();

  // Command handlers, public so start-up and the first-run questions can run them.
  void btnApplyClick();
  void btnOkClick();
  void chkPrjMgrLogoClick();
  void chkAlphaClick();
  void SetSpecialFont();
  void DefaultScores();
  void CheckAll();
  void ChangeCursor();
  void ChooseFont();

  // File-type list helpers: the state of entry Index as Qt::CheckState (PartiallyChecked is grey).
  Qt::CheckState FileTypeState(int Index) const;
  void SetFileTypeState(int Index, Qt::CheckState State);

  QTabWidget* Master = nullptr;

  // "General"
  QCheckBox* chkTTipsPopup = nullptr;
  QCheckBox* chkSounds = nullptr;
  QCheckBox* chkTipsStsbar = nullptr;
  QCheckBox* chkShowWrkFlw = nullptr;
  QCheckBox* chkShowRAM = nullptr;
  QPushButton* btnDesktopShrct = nullptr;
  QPushButton* btnStartmenuShrct = nullptr;
  QCheckBox* chkAlpha = nullptr;
  QCheckBox* chkAutoAlign = nullptr;
  QCheckBox* chkHideScrlBar = nullptr;
  QListWidget* FileTypes = nullptr;
  QPushButton* btnCheckAll = nullptr;
  QPushButton* btnAssociateNow = nullptr;
  QLabel* lblNonAdmin = nullptr;
  vantor::TInternetLabel* lblElevated = nullptr;
  QGroupBox* grpScf = nullptr;
  QPushButton* btnDeskpeek = nullptr;
  QPushButton* btnRestoreSCF = nullptr;
  vantor::TInternetLabel* lblScfDetails = nullptr;

  // "Project Manager"
  QCheckBox* chkShowHidFolder = nullptr;
  QCheckBox* chkShowSysFolder = nullptr;
  QCheckBox* chkLastFolder = nullptr;
  QCheckBox* chkDiffrentType = nullptr;
  QCheckBox* chkPrjMgrLogo = nullptr;

  // "Assembly window"
  QSpinBox* spnCellSize = nullptr;
  QSpinBox* spnFrstCellSize = nullptr;
  QCheckBox* chkShowVLines = nullptr;
  QCheckBox* chkShowHLines = nullptr;
  RGridFont GridFont;
  QLabel* lblFontSample = nullptr;
  QPushButton* btnChooseFont = nullptr;
  QPushButton* btnSpecialFont = nullptr;
  vantor::TColorSwatch* clrBkg = nullptr;
  vantor::TColorSwatch* clrErrorBkg = nullptr;
  vantor::TColorSwatch* clrSolved = nullptr;
  vantor::TColorSwatch* clrPrimerBkg = nullptr;
  vantor::TColorSwatch* clrBookText = nullptr;
  vantor::TColorSwatch* clrBookBkg = nullptr;
  vantor::TColorSwatch* clrRainbText = nullptr;
  vantor::TColorSwatch* clrSelectedBkg = nullptr;
  vantor::TColorSwatch* colA = nullptr;
  vantor::TColorSwatch* colC = nullptr;
  vantor::TColorSwatch* colG = nullptr;
  vantor::TColorSwatch* colT = nullptr;
  vantor::TColorSwatch* colN = nullptr;
  vantor::TColorSwatch* colGap = nullptr;
  QCheckBox* chkLinkGrid2Main = nullptr;

  // "Assembly settings"
  QSpinBox* spnDropLarge = nullptr;
  QSpinBox* spnMatch = nullptr;
  QSpinBox* spnNonMatch = nullptr;
  QSpinBox* spnGapOp = nullptr;
  QPushButton* btnDefaultScores = nullptr;

  // "Chroma viewer"
  vantor::TColorSwatch* clrA = nullptr;
  vantor::TColorSwatch* clrC = nullptr;
  vantor::TColorSwatch* clrG = nullptr;
  vantor::TColorSwatch* clrT = nullptr;
  vantor::TColorSwatch* clrN = nullptr;
  vantor::TColorSwatch* clrPasiveBkg = nullptr;
  vantor::TColorSwatch* clrActiveBkg = nullptr;
  QSpinBox* spnDefChromaHeight = nullptr;
  QLabel* pntActualCursor = nullptr;
  QPushButton* btnChangeCursor = nullptr;

  QPushButton* btnApply = nullptr;
  QPushButton* btnOk = nullptr;

protected:
  // Closing only minimises the window; it lives until the program ends.
  void closeEvent(QCloseEvent* Event) override;
  // Owned by the main window, so the window manager keeps it above that window.
  void showEvent(QShowEvent* Event) override;
  // Escape does what closing does.
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void BuildGeneralPage();
  void BuildManagerPage();
  void BuildGridPage();
  void BuildAssemblyPage();
  void BuildChromaPage();
  vantor::TColorSwatch* Swatch(const char* Name, QWidget* Parent);
  void PickColor(vantor::TColorSwatch* Swatch);
  void ShowGridFont();
  void ShowCursorPreview();
  void LoadWorkflowPicture();
  void FileTypesClick();
  void RestoreScfClick();
  void DeskpeekClick();
  void CreateShortcutClick(bool OnDesktop);

  bool FLoaded = false;
};
