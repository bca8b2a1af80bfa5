#pragma once
// The browser's second page, "Settings": how new viewers look (dots, quality bars, colours),
// window opacity, start with login, minimizing to the tray, the assembler's path and the help
// hints. Colours reach the viewers made afterwards (the next folder load).
#include <QWidget>

#include <cstdint>

#include "ColorSwatch.h"
#include "TraceviewSettings.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;

namespace traceview {

class TMainForm;
class THintFilter;
class TTrayMinimizer;

using vantor::TColorSwatch;

class TSettingsPage : public QWidget {
  Q_OBJECT
public:
  // Builds itself into Form's "Settings" page.
  explicit TSettingsPage(TMainForm* Form);
  ~TSettingsPage() override;

  // The page's part of the settings file. Applying runs the controls' handlers: opacity, hint
  // mode and pause, the start-up entry (written or removed to match), the viewers' look.
  void ApplySettings(const RTraceviewSettings& S);
  void CollectSettings(RTraceviewSettings& S) const;

  THintMode HintMode() const;
  TTrayMinimizer* Tray() const { return FTray; }

  QCheckBox* chkShowAsDots = nullptr;
  QCheckBox* chkShowQV = nullptr;
  TColorSwatch* clrPasiveBkg = nullptr;
  TColorSwatch* clrActiveBkg = nullptr;
  TColorSwatch* clrBadEnds = nullptr;
  TColorSwatch* clrA = nullptr;
  TColorSwatch* clrC = nullptr;
  TColorSwatch* clrG = nullptr;
  TColorSwatch* clrT = nullptr;
  TColorSwatch* clrN = nullptr;
  QSpinBox* spnOpacity = nullptr;
  QCheckBox* chkAutoStart = nullptr;
  QCheckBox* chkTrayIcon = nullptr;
  QLineEdit* edtCorvoPath = nullptr;
  QPushButton* btnDesktopShCut = nullptr;
  QPushButton* btnBrowse = nullptr;
  QPushButton* btnDownload = nullptr;
  QSpinBox* spnHideHint = nullptr;
  QRadioButton* radHintsOff = nullptr;
  QRadioButton* radHintsTooltips = nullptr;
  QRadioButton* radHintsStatBar = nullptr;

private:
  // The swatches and boxes into the look of the viewers made from now on.
  void UpdateLook();
  void PickColor(TColorSwatch* Swatch);
  void AutoStartClick();
  void BrowseCorvo();
  void UpdateHints();

  TMainForm* FForm;
  THintFilter* FHints = nullptr;
  TTrayMinimizer* FTray = nullptr;
};

}  // namespace traceview
