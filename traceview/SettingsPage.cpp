/*
 * Builds the Settings tab (viewer colours and options, window opacity, autostart, tray, assembler
 * path and hint mode) and keeps the form's shared viewer look and hint filter in step with it.
 * Each control's signal calls the matching handler. UpdateLook copies swatches and check boxes
 * into FForm->Look, and UpdateHints pushes the hint mode and pause into the hint filter.
 * ApplySettings loads a settings record into the controls and then calls those handlers itself,
 * because a signal fires only on a change. CollectSettings reads the same fields back.
 */
#include "SettingsPage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include <algorithm>

#include "FormMain.h"
#include "PlatformPaths.h"
#include "TrayAndHints.h"
#include "VantorColors.h"
#include "VantorShell.h"
#include "cIO.h"

namespace traceview {

namespace {

const char* const kDownloadPage = "https://vantordesign.example/dnacorvo/download/";
// Tooltip for the groups whose values change only the look of viewers.
const char* const kRefreshHint = "Takes effect after you press the refresh button";

void Name(QObject* o, const char* n) { o->setObjectName(QString::fromLatin1(n)); }

}  // namespace

// ---------------------------------------------------------------- page

TSettingsPage::TSettingsPage(TMainForm* Form) : QWidget(Form->tabSettings), FForm(Form) {
  setObjectName(QStringLiteral("SettingsPage"));
  // The layout belongs to the tab itself. The stretch placed after this page keeps it at the top
  // of the tab.
  auto* pageLayout = new QVBoxLayout(Form->tabSettings);
  pageLayout->addWidget(this);
  pageLayout->addStretch(1);

  auto* outer = new QVBoxLayout(this);
  auto* grpSettings = new QGroupBox(QStringLiteral("Settings"), this);
  outer->addWidget(grpSettings);
  auto* grid = new QGridLayout(grpSettings);

  // Chroma
  auto* grpChroma = new QGroupBox(QStringLiteral("Chroma"), grpSettings);
  grpChroma->setToolTip(QString::fromLatin1(kRefreshHint));
  auto* chroma = new QVBoxLayout(grpChroma);
  chkShowAsDots = new QCheckBox(QStringLiteral("Show traces as dots"), grpChroma);
  chkShowQV = new QCheckBox(QStringLiteral("Show quality values"), grpChroma);
  chkShowQV->setChecked(true);
  Name(chkShowAsDots, "chkShowAsDots");
  Name(chkShowQV, "chkShowQV");
  chroma->addWidget(chkShowAsDots);
  chroma->addWidget(chkShowQV);
  grid->addWidget(grpChroma, 0, 0);

  // A label in column 0 and the swatch in column 1. The label shares the swatch's parent group.
  auto swatchRow = [](QGridLayout* g, int Row, const QString& Label, TColorSwatch* s) {
    g->addWidget(new QLabel(Label, s->parentWidget()), Row, 0);
    g->addWidget(s, Row, 1);
  };

  // Chroma - Other colors
  auto* grpOther = new QGroupBox(QStringLiteral("Chroma - Other colors"), grpSettings);
  grpOther->setToolTip(QString::fromLatin1(kRefreshHint));
  auto* other = new QGridLayout(grpOther);
  clrPasiveBkg = new TColorSwatch(0xFEF8F3, grpOther);
  clrActiveBkg = new TColorSwatch(0xE4CBE3, grpOther);
  clrBadEnds = new TColorSwatch(0x9D9D9D, grpOther);
  Name(clrPasiveBkg, "clrPasiveBkg");
  Name(clrActiveBkg, "clrActiveBkg");
  Name(clrBadEnds, "clrBadEnds");
  swatchRow(other, 0, QStringLiteral("Passive chroma bkg color"), clrPasiveBkg);
  swatchRow(other, 1, QStringLiteral("Active chroma bkg color"), clrActiveBkg);
  swatchRow(other, 2, QStringLiteral("'Trimmed ends' color"), clrBadEnds);
  grid->addWidget(grpOther, 0, 1);

  // Chroma - Base color
  auto* grpBase = new QGroupBox(QStringLiteral("Chroma - Base color"), grpSettings);
  grpBase->setToolTip(QString::fromLatin1(kRefreshHint));
  auto* base = new QGridLayout(grpBase);
  clrA = new TColorSwatch(0x00C000, grpBase);
  clrC = new TColorSwatch(0xFF0000, grpBase);
  clrG = new TColorSwatch(0x000000, grpBase);
  clrT = new TColorSwatch(0x0000FF, grpBase);
  clrN = new TColorSwatch(0x6C6C6C, grpBase);
  Name(clrA, "clrA");
  Name(clrC, "clrC");
  Name(clrG, "clrG");
  Name(clrT, "clrT");
  Name(clrN, "clrN");
  swatchRow(base, 0, QStringLiteral("Color for A"), clrA);
  swatchRow(base, 1, QStringLiteral("Color for C"), clrC);
  swatchRow(base, 2, QStringLiteral("Color for G"), clrG);
  swatchRow(base, 3, QStringLiteral("Color for T"), clrT);
  swatchRow(base, 4, QStringLiteral("Color for N "), clrN);
  grid->addWidget(grpBase, 0, 2);

  // System
  auto* grpSystem = new QGroupBox(QStringLiteral("System"), grpSettings);
  auto* sys = new QGridLayout(grpSystem);
  spnOpacity = new QSpinBox(grpSystem);
  // The lowest opacity is 30, so the window can never become invisible.
  spnOpacity->setRange(30, 255);
  spnOpacity->setValue(255);
  chkAutoStart = new QCheckBox(QStringLiteral("Start at Windows start up"), grpSystem);
  chkTrayIcon = new QCheckBox(QStringLiteral("Minimize to tray"), grpSystem);
  chkTrayIcon->setChecked(true);
  edtCorvoPath = new QLineEdit(grpSystem);
  btnDesktopShCut = new QPushButton(QStringLiteral("Desktop shortcut"), grpSystem);
  btnBrowse = new QPushButton(QStringLiteral("Browse"), grpSystem);
  btnDownload = new QPushButton(QStringLiteral("Download"), grpSystem);
  Name(spnOpacity, "spnOpacity");
  Name(chkAutoStart, "chkAutoStart");
  Name(chkTrayIcon, "chkTrayIcon");
  Name(edtCorvoPath, "edtCorvoPath");
  Name(btnDesktopShCut, "btnDesktopShCut");
  Name(btnBrowse, "btnBrowse");
  Name(btnDownload, "btnDownload");
  sys->addWidget(new QLabel(QStringLiteral("Window opacity:"), grpSystem), 0, 0);
  sys->addWidget(spnOpacity, 0, 1);
  sys->addWidget(chkAutoStart, 1, 0, 1, 2);
  sys->addWidget(chkTrayIcon, 2, 0, 1, 2);
  sys->addWidget(new QLabel(QStringLiteral("Path to DNA Corvo application:"), grpSystem), 3, 0, 1, 3);
  sys->addWidget(edtCorvoPath, 4, 0, 1, 2);
  sys->addWidget(btnBrowse, 4, 2);
  sys->addWidget(btnDownload, 5, 2);
  sys->addWidget(btnDesktopShCut, 5, 0);
  grid->addWidget(grpSystem, 1, 0, 1, 2);

  // Help
  auto* grpHelp = new QGroupBox(QStringLiteral("Help"), grpSettings);
  auto* help = new QGridLayout(grpHelp);
  spnHideHint = new QSpinBox(grpHelp);
  // The hint pause runs from 800 to 20000 ms.
  spnHideHint->setRange(800, 20000);
  spnHideHint->setValue(2800);
  spnHideHint->setSuffix(QStringLiteral(" ms"));
  radHintsOff = new QRadioButton(QStringLiteral("Turn off the embeded help system"), grpHelp);
  radHintsTooltips = new QRadioButton(QStringLiteral("Show help as tool-tips"), grpHelp);
  radHintsStatBar = new QRadioButton(QStringLiteral("Show help in status bar also"), grpHelp);
  radHintsTooltips->setChecked(true);
  Name(spnHideHint, "spnHideHint");
  Name(radHintsOff, "radHintsOff");
  Name(radHintsTooltips, "radHintsTooltips");
  Name(radHintsStatBar, "radHintsStatBar");
  help->addWidget(new QLabel(QStringLiteral("Hide hints after:"), grpHelp), 0, 0);
  help->addWidget(spnHideHint, 0, 1);
  help->addWidget(radHintsOff, 1, 0, 1, 2);
  help->addWidget(radHintsTooltips, 2, 0, 1, 2);
  help->addWidget(radHintsStatBar, 3, 0, 1, 2);
  grid->addWidget(grpHelp, 1, 2);

  // The hint filter and tray minimizer are built only after all controls exist, because their
  // first state is read from those controls.
  FHints = new THintFilter(Form->StatBar, this);
  // The tray minimizer is told whether a system tray exists, so it can act on that.
  FTray = new TTrayMinimizer(Form, QSystemTrayIcon::isSystemTrayAvailable());
  FTray->SetEnabled(chkTrayIcon->isChecked());
  // Seeds the hint filter and the form's look from the controls' initial values, since no signal
  // has fired yet.
  UpdateHints();
  UpdateLook();

  for (TColorSwatch* s : {clrPasiveBkg, clrActiveBkg, clrBadEnds, clrA, clrC, clrG, clrT, clrN})
    connect(s, &TColorSwatch::Clicked, this, [this, s] { PickColor(s); });
  for (QCheckBox* c : {chkShowAsDots, chkShowQV}) connect(c, &QCheckBox::toggled, this, [this] { UpdateLook(); });
  connect(spnOpacity, &QSpinBox::valueChanged, this, [this](int v) {
    // Fully opaque at 255; below it the value is the window's alpha.
    FForm->setWindowOpacity(v < 255 ? v / 255.0 : 1.0);
  });
  connect(spnHideHint, &QSpinBox::valueChanged, this, [this] { UpdateHints(); });
  for (QRadioButton* r : {radHintsOff, radHintsTooltips, radHintsStatBar})
    connect(r, &QRadioButton::toggled, this, [this] { UpdateHints(); });
  // Uses clicked rather than toggled, so only a user click changes autostart. A setChecked in
  // ApplySettings does not, which is why ApplySettings calls AutoStartClick itself.
  connect(chkAutoStart, &QCheckBox::clicked, this, [this] { AutoStartClick(); });
  connect(chkTrayIcon, &QCheckBox::toggled, this, [this](bool on) { FTray->SetEnabled(on); });
  connect(btnDesktopShCut, &QPushButton::clicked, this, [] { vantor::CreateAppShortcut(kAppName, true); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseCorvo(); });
  connect(btnDownload, &QPushButton::clicked, this, [] { vantor::OpenWebPage(kDownloadPage); });
}

TSettingsPage::~TSettingsPage() = default;

THintMode TSettingsPage::HintMode() const {
  // Off wins over status bar. When neither is checked, tooltips is the fallback.
  if (radHintsOff->isChecked()) return hmOff;
  if (radHintsStatBar->isChecked()) return hmStatBar;
  return hmTooltips;
}

void TSettingsPage::UpdateHints() {
  FHints->Mode = HintMode();
  FHints->HideHintPause = spnHideHint->value();
}

void TSettingsPage::UpdateLook() {
  // Writes into the form's shared look. Only viewers made afterwards pick it up.
  RViewerLook& l = FForm->Look;
  l.Traces.A = clrA->Color();
  l.Traces.C = clrC->Color();
  l.Traces.G = clrG->Color();
  l.Traces.T = clrT->Color();
  l.Traces.N = clrN->Color();
  l.PasiveBkg = clrPasiveBkg->Color();
  l.ActiveBkg = clrActiveBkg->Color();
  l.BadEnds = clrBadEnds->Color();
  l.ShowQvBars = chkShowQV->isChecked();
  l.ShowAsDots = chkShowAsDots->isChecked();
}

void TSettingsPage::PickColor(TColorSwatch* Swatch) {
  // The dialog opens on the swatch's current colour.
  const QColor c = QColorDialog::getColor(vantor::ToQColor(Swatch->Color()), this);
  // A cancelled dialog returns an invalid colour and leaves the swatch as it was.
  if (c.isValid()) {
    Swatch->SetColor(vantor::FromQColor(c));
    UpdateLook();
  }
  // Refreshes the form even after a cancel.
  FForm->RefreshAll();
}

void TSettingsPage::AutoStartClick() {
  // The autostart entry for this executable is written or removed to match the box.
  vantor::SetAutoRun(vantor::platform::ExecutablePath(), chkAutoStart->isChecked());
}

void TSettingsPage::BrowseCorvo() {
  // The assembler is the program "seqforge"; programs carry no extension here.
  const QString name = QFileDialog::getOpenFileName(
      this, QStringLiteral("DNA Corvo"), QString::fromStdString(AppFolder() + "seqforge"),
      QStringLiteral("DNA Corvo (seqforge* *.exe);;All files (*)"));
  if (!name.isEmpty()) edtCorvoPath->setText(name);
}

void TSettingsPage::ApplySettings(const RTraceviewSettings& S) {
  spnHideHint->setValue(S.spnHideHint);
  // A stored opacity outside 30 to 255 is clamped, so 10 becomes 30.
  spnOpacity->setValue(std::clamp(S.spnOpacity, 30, 255));
  // Set explicitly, because setValue emits no signal when the value already matches the spin.
  FForm->setWindowOpacity(spnOpacity->value() < 255 ? spnOpacity->value() / 255.0 : 1.0);
  chkTrayIcon->setChecked(S.chkTrayIcon);
  chkShowAsDots->setChecked(S.ShowTraceAsDots);
  switch (S.HintMode) {
    case hmOff: radHintsOff->setChecked(true); break;
    case hmStatBar: radHintsStatBar->setChecked(true); break;
    // Any stored mode other than off or status bar falls back to tooltips.
    default: radHintsTooltips->setChecked(true); break;
  }
  chkAutoStart->setChecked(S.chkAutoStart);
  // Brings the system's autostart entry in line with the loaded setting, since setChecked does not
  // emit clicked.
  AutoStartClick();
  edtCorvoPath->setText(QString::fromStdString(S.edtCorvoPath));
  clrPasiveBkg->SetColor(S.ClrPasiveBkg);
  clrActiveBkg->SetColor(S.ClrActiveBkg);
  clrN->SetColor(S.ClrBase_N);
  clrBadEnds->SetColor(S.clrBadEnds);
  clrA->SetColor(S.ClrBase_A);
  clrC->SetColor(S.ClrBase_C);
  clrG->SetColor(S.ClrBase_G);
  clrT->SetColor(S.ClrBase_T);
  chkShowQV->setChecked(S.ShowQVs);
  // These final calls make the filter and look match the loaded values even when no control
  // changed.
  UpdateHints();
  UpdateLook();
}

void TSettingsPage::CollectSettings(RTraceviewSettings& S) const {
  // The fields match ApplySettings, so a collect followed by an apply returns the same values.
  // Opacity is already within 30 to 255 here.
  S.spnHideHint = spnHideHint->value();
  S.spnOpacity = spnOpacity->value();
  S.chkTrayIcon = chkTrayIcon->isChecked();
  S.ShowTraceAsDots = chkShowAsDots->isChecked();
  S.HintMode = HintMode();
  S.chkAutoStart = chkAutoStart->isChecked();
  S.edtCorvoPath = edtCorvoPath->text().toStdString();
  S.ClrPasiveBkg = clrPasiveBkg->Color();
  S.ClrActiveBkg = clrActiveBkg->Color();
  S.ClrBase_N = clrN->Color();
  S.clrBadEnds = clrBadEnds->Color();
  S.ClrBase_A = clrA->Color();
  S.ClrBase_C = clrC->Color();
  S.ClrBase_G = clrG->Color();
  S.ClrBase_T = clrT->Color();
  S.ShowQVs = chkShowQV->isChecked();
}

}  // namespace traceview
