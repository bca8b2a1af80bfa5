/*
 * Holds every user setting in a five-tab settings window, stores it in the settings file, and
 * passes grid, chromatogram and score values to other windows. The constructor builds the pages
 * first, then gives every colour swatch its default from kColorKeys, the one table that
 * construction, LoadINIFile and SaveINIFile all walk. LoadINIFile must run before the values mean
 * anything; it sets FLoaded, and only then does the destructor write the file back. Apply pushes
 * grid settings into each open MDI child that holds a contig grid. Closing normally only hides and
 * minimises the window, so its controls keep their values for the next show.
 */
#include "FrmSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>
#include <QtDebug>

#include <exception>

#include "MakerPages.h"
#include "ChromaViewer.h"
#include "ColorSwatch.h"
#include "ContigGrid.h"
#include "FrmCorvo.h"
#include "InternetLabel.h"
#include "CorvoAccess.h"
#include "ManagerAccess.h"
#include "Routines.h"
#include "ToolWindows.h"
#include "VantorAdmin.h"
#include "VantorAssoc.h"
#include "VantorColors.h"
#include "VantorShell.h"
#include "cINIFile.h"
#include "cIO.h"
#include "cPlatforms.h"
#include "VantorWinUtils.h"

namespace seqforge {
// Path of the cursor bitmap, shared across the program. LoadINIFile and ChangeCursor set it,
// SaveINIFile stores it and ShowCursorPreview draws it.
std::string CursorFile;
}  // namespace seqforge

// Rows of the association list, in list order; kTypeKeys and kGrayKeys are read by the same index.
// Index 0 must stay "*.scf", because RestoreScfClick unchecks row 0. AssociateCorvoWith drops the
// leading '*', so "*.fasta" becomes ".fasta".
const char* const TFrmSettings::kFileTypes[kFileTypeCount] = {
    "*.scf", "*.seq", "*.abi", "*.ab", "*.ab1", "*.fasta", "*.fa",
    "*.fas", "*.fsa", "*.fst", "*.CorvoProj", "*.gen", "*.gb", "*.gbwithparts"};

namespace {

using seqforge::Guarded;
using seqforge::Name;

// Keys of the file-type list: the checked state of every entry, the grey state of the first
// eleven. The key of entry 10's grey state keeps its historical name.
const char* const kTypeKeys[TFrmSettings::kFileTypeCount] = {
    "*.scf", "*.seq", "*.abi", "*.ab", "*.ab1", "*.fasta", "*.fa",
    "*.fas", "*.fsa", "*.fst", "*.CorvoProj", "*.gen", "*.gb", "*.GbWithParts"};
// Only the first eleven rows have a grey key, so both load and save guard with i < 11. For rows 11
// to 13 ("*.gen", "*.gb", "*.GbWithParts"), a partial state is saved only as a false checked key
// and so loads back as unchecked.
const char* const kGrayKeys[11] = {"*.scf_Gray", "*.seq_Gray", "*.abi_Gray", "*.ab_Gray",
                                   "*.ab1_Gray", "*.fasta_Gray", "*.fa_Gray", "*.fas_Gray",
                                   "*.fsa_Gray", "*.fst_Gray",  "*.Vexo_Gray"};

// The colour keys of [SettingsForm], each with its swatch and default.
struct RColorKey {
  // Pointer to the swatch member, so one table can reach a swatch of any instance through this->*.
  vantor::TColorSwatch* TFrmSettings::*Swatch;
  const char* Key;
  // Colour given to SetColor and used as the ReadColor fallback, unchanged.
  uint32_t Default;
};
// Lists each of the 21 swatches that the Grid and Chroma pages create, once each. Every entry must
// name a swatch that a Build*Page call assigns, or the constructor loop would dereference a null
// member.
const RColorKey kColorKeys[] = {
    {&TFrmSettings::colA, "Grid_color_A", 0x00C000},
    {&TFrmSettings::colC, "Grid_color_C", 0xFF0000},
    {&TFrmSettings::colG, "Grid_color_G", 0x000000},
    {&TFrmSettings::colT, "Grid_color_T", 0x0000FF},
    {&TFrmSettings::colN, "Grid_color_N", 0x808080},
    {&TFrmSettings::colGap, "Grid_color_Gap", 0x587694},
    {&TFrmSettings::clrErrorBkg, "Grid_color_ErrorBkg", 0x9377FF},
    {&TFrmSettings::clrSolved, "Grid_color_Solved", 0x56EBAC},
    {&TFrmSettings::clrBkg, "Grid_color_Bkg", 0xEDEDE7},
    {&TFrmSettings::clrPrimerBkg, "Grid_color_PrimerBkg", 0xFCFF88},
    {&TFrmSettings::clrBookText, "Grid_color_BookText", 0xFFFFFF},
    {&TFrmSettings::clrBookBkg, "Grid_color_BookBkg", 0x000000},
    {&TFrmSettings::clrRainbText, "Grid_color_RainbText", 0x0085EC},
    {&TFrmSettings::clrSelectedBkg, "Grid_color_SelectedBkg", 0x00FFFF},
    {&TFrmSettings::clrPasiveBkg, "Chroma_PasiveBkg", 0xF9F0F1},
    {&TFrmSettings::clrActiveBkg, "Chroma_ActiveBkg", 0xEFFEEE},
    {&TFrmSettings::clrA, "Chroma_Base_A", 0x00C000},
    {&TFrmSettings::clrC, "Chroma_Base_C", 0xFF0000},
    {&TFrmSettings::clrG, "Chroma_Base_G", 0x000000},
    {&TFrmSettings::clrT, "Chroma_Base_T", 0x0000FF},
    {&TFrmSettings::clrN, "Chroma_Base_N", 0x808080},
};

// Name given to the desktop and Start-menu shortcut, also used in its failure message.
const char* const kShortcutName = "DNA Corvo Assembler";
// Main-window opacity while alpha transparency is on: 230/255 ≈ 0.902.
constexpr double kAlphaOpacity = 230.0 / 255.0;


// Creates a named check box with an explicit parent and appends it to Lay. Parent and layout are
// separate arguments because the layout may not be installed on a widget yet.
QCheckBox* Check(const char* ObjName, const char* Caption, QWidget* Parent, QLayout* Lay) {
  auto* c = new QCheckBox(QString::fromUtf8(Caption), Parent);
  Name(c, ObjName);
  Lay->addWidget(c);
  return c;
}

// The range is set before the value because QSpinBox clamps to its current range, 0 to 99 by
// default. Setting 200 first would leave 99.
QSpinBox* Spin(const char* ObjName, int Min, int Max, int Value, QWidget* Parent) {
  auto* s = new QSpinBox(Parent);
  Name(s, ObjName);
  s->setRange(Min, Max);
  s->setValue(Value);
  return s;
}

// Grid font used until the settings file supplies one: the first installed family of the list, at
// 8 points.
QFont DefaultGridFont() {
  QFont f;
  f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  f.setPointSize(8);
  return f;
}

// Appends Relative to AppSysFolder() exactly as given, with no separator added.
QString SysFile(const char* Relative) { return QString::fromStdString(AppSysFolder() + Relative); }

// Cursor used when the stored path no longer exists.
std::string DefaultCursorFile() { return seqforge::CursorsFolder() + "Grid cursor.bmp"; }

}  // namespace

// The pages must be built before the colour loop and ShowGridFont run, since both use widgets that
// the pages create.
TFrmSettings::TFrmSettings(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FrmSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  // A dialog-type window: X11 honours an owner (transient parent) only for those. No minimise
  // button: window managers minimise an owned window together with its owner.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Default grid font and colour, shown by ShowGridFont at the end of the constructor and replaced
  // by LoadINIFile when the file holds a font.
  GridFont.Font = DefaultGridFont();
  GridFont.Color = vantor::clWindowText;

  auto* lay = new QVBoxLayout(this);
  Master = new QTabWidget(this);
  Name(Master, "Master");
  lay->addWidget(Master);
  BuildGeneralPage();
  BuildManagerPage();
  BuildGridPage();
  BuildAssemblyPage();
  BuildChromaPage();
  // Swatches start at colour 0. This gives them the table defaults, so a window that is never
  // loaded still shows sensible colours.
  for (const RColorKey& c : kColorKeys) (this->*c.Swatch)->SetColor(c.Default);

  auto* bottom = new QHBoxLayout;
  auto* note = new QLabel(QStringLiteral("Note: Some settings will not be applied to already open projects/samples."), this);
  bottom->addWidget(note, 1);
  btnApply = new QPushButton(QStringLiteral("Apply"), this);
  Name(btnApply, "btnApply");
  btnOk = new QPushButton(QStringLiteral("OK"), this);
  Name(btnOk, "btnOk");
  bottom->addWidget(btnApply);
  bottom->addWidget(btnOk);
  lay->addLayout(bottom);
  connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  // lblFontSample exists only after BuildGridPage, so this call comes last.
  ShowGridFont();
}

// Saves only after LoadINIFile has run; otherwise the constructor defaults would overwrite the
// user's file. It also clears the global FrmSettings pointer when that pointer refers to this
// window.
TFrmSettings::~TFrmSettings() {
  if (FLoaded) SaveINIFile();
  if (FrmSettings == this) FrmSettings = nullptr;
}

// ---------------------------------------------------------------- pages

vantor::TColorSwatch* TFrmSettings::Swatch(const char* ObjName, QWidget* Parent) {
  // Each swatch starts at colour 0. The lambda captures s, so a click opens the colour dialog for
  // that swatch alone.
  auto* s = new vantor::TColorSwatch(0, Parent);
  Name(s, ObjName);
  connect(s, &vantor::TColorSwatch::Clicked, this, [this, s] { PickColor(s); });
  return s;
}

// Builds the General tab: behaviour check boxes and shortcut buttons, the file-association list
// with its buttons and notes, and the SCF conflict group.
void TFrmSettings::BuildGeneralPage() {
  auto* page = new QWidget(Master);
  Name(page, "tabGeneral");
  Master->addTab(page, QStringLiteral("General"));
  auto* cols = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  cols->addLayout(left);
  chkTTipsPopup = Check("chkTTipsPopup", "Show hints as tooltips", page, left);
  chkSounds = Check("chkSounds", "Use sounds", page, left);
  chkTipsStsbar = Check("chkTipsStsbar", "Show hints in status bar", page, left);
  chkShowWrkFlw = Check("chkShowWrkFlw", "Show workflow", page, left);
  chkShowRAM = Check("chkShowRAM", "Show memory usage", page, left);
  btnDesktopShrct = new QPushButton(QStringLiteral("Create Desktop shortcut"), page);
  Name(btnDesktopShrct, "btnDesktopShrct");
  btnStartmenuShrct = new QPushButton(QStringLiteral("Create Start menu shortcut"), page);
  Name(btnStartmenuShrct, "btnStartmenuShrct");
  left->addWidget(btnDesktopShrct);
  left->addWidget(btnStartmenuShrct);
  chkAlpha = Check("chkAlpha", "Use alpha transparency", page, left);
  chkAutoAlign = Check("chkAutoAlign", "Auto-align windows", page, left);
  // Kept for its settings key but never editable; its value only travels between file and control.
  chkHideScrlBar = Check("chkHideScrlBar", "[disabled] Hide scrollbars", page, left);
  chkHideScrlBar->setEnabled(false);
  left->addStretch(1);
  // Defaults of a fresh settings file, so a window that was never loaded agrees with them.
  chkSounds->setChecked(true);
  chkTTipsPopup->setChecked(true);
  chkShowRAM->setChecked(true);
  chkAutoAlign->setChecked(true);
  chkHideScrlBar->setChecked(true);
  // Stays hidden until LoadWorkflowPicture finds the picture file.
  chkShowWrkFlw->setVisible(false);

  auto* grpAssoc = new QGroupBox(QStringLiteral("Associate CORVO with"), page);
  Name(grpAssoc, "grpAssociate");
  auto* assoc = new QVBoxLayout(grpAssoc);
  FileTypes = new QListWidget(grpAssoc);
  Name(FileTypes, "FileTypes");
  for (const char* t : kFileTypes) {
    auto* item = new QListWidgetItem(QString::fromLatin1(t), FileTypes);
    // Tristate lets the user cycle a row to the partial state, which AssociateCorvoWith skips:
    // such a type is neither associated nor unassociated.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate);
    item->setCheckState(Qt::Unchecked);
  }
  assoc->addWidget(FileTypes);
  btnCheckAll = new QPushButton(QStringLiteral("Check all"), grpAssoc);
  Name(btnCheckAll, "btnCheckAll");
  btnAssociateNow = new QPushButton(QStringLiteral("Associate now"), grpAssoc);
  Name(btnAssociateNow, "btnAssociateNow");
  auto* assocBtns = new QHBoxLayout;
  assocBtns->addWidget(btnCheckAll);
  assocBtns->addWidget(btnAssociateNow);
  assoc->addLayout(assocBtns);
  // Hidden until the list is clicked. FileTypesClick then shows it only when the process lacks
  // administrator rights.
  lblNonAdmin = new QLabel(
      QStringLiteral("Note: Changing file type association may require administrator privileges."), grpAssoc);
  Name(lblNonAdmin, "lblNonAdmin");
  lblNonAdmin->setWordWrap(true);
  lblNonAdmin->setVisible(false);
  assoc->addWidget(lblNonAdmin);
  lblElevated = new vantor::TInternetLabel(grpAssoc);
  Name(lblElevated, "lblElevated");
  lblElevated->setText(QStringLiteral("How to run with elevated rights?"));
  lblElevated->SetLink(QString::fromStdString(seqforge::HelpPage("elevated-rights")));
  // The label opens its link through the program's web-page helper and returns that helper's
  // result.
  lblElevated->OpenLink = [](const QString& Page) { return seqforge::OpenWebPage(Page.toStdString()); };
  assoc->addWidget(lblElevated);
  cols->addWidget(grpAssoc);

  grpScf = new QGroupBox(QStringLiteral("Solve SCF name conflict"), page);
  Name(grpScf, "grpScf");
  auto* scf = new QVBoxLayout(grpScf);
  btnDeskpeek = new QPushButton(QStringLiteral("Move 'Show Desktop' icon"), grpScf);
  Name(btnDeskpeek, "btnDeskpeek");
  btnRestoreSCF = new QPushButton(QStringLiteral("Restore SCF association"), grpScf);
  Name(btnRestoreSCF, "btnRestoreSCF");
  lblScfDetails = new vantor::TInternetLabel(grpScf);
  Name(lblScfDetails, "lblScfDetails");
  lblScfDetails->setText(QStringLiteral("Details"));
  lblScfDetails->SetLink(QString::fromStdString(seqforge::HelpPage("scf-name-conflict")));
  lblScfDetails->OpenLink = [](const QString& Page) { return seqforge::OpenWebPage(Page.toStdString()); };
  scf->addWidget(btnDeskpeek);
  scf->addWidget(btnRestoreSCF);
  scf->addWidget(lblScfDetails);
  // The SCF group is usable only when IsVistaOrLater() returns false.
  grpScf->setEnabled(!IsVistaOrLater());
  cols->addWidget(grpScf);

  connect(btnDesktopShrct, &QPushButton::clicked, this, [this] { CreateShortcutClick(true); });
  connect(btnStartmenuShrct, &QPushButton::clicked, this, [this] { CreateShortcutClick(false); });
  // toggled also fires for programmatic setChecked, so LoadINIFile's setChecked applies the
  // opacity at once.
  connect(chkAlpha, &QCheckBox::toggled, this, [this] { chkAlphaClick(); });
  // itemClicked fires for any click in the list, not only on a check box.
  connect(FileTypes, &QListWidget::itemClicked, this, [this] { FileTypesClick(); });
  connect(btnCheckAll, &QPushButton::clicked, this, [this] { CheckAll(); });
  connect(btnAssociateNow, &QPushButton::clicked, this, [this] { AssociateCorvoWith(); });
  connect(btnRestoreSCF, &QPushButton::clicked, this, [this] { RestoreScfClick(); });
  connect(btnDeskpeek, &QPushButton::clicked, this, [this] { DeskpeekClick(); });
}

void TFrmSettings::BuildManagerPage() {
  auto* page = new QWidget(Master);
  Name(page, "tabProjManager");
  Master->addTab(page, QStringLiteral("Project Manager"));
  auto* lay = new QVBoxLayout(page);
  chkShowHidFolder = Check("chkShowHidFolder", "Show \"hidden\" folders", page, lay);
  chkShowSysFolder = Check("chkShowSysFolder", "Show \"system\" folders", page, lay);
  chkLastFolder = Check("chkLastFolder", "Remember last used folder", page, lay);
  chkDiffrentType = Check("chkDiffrentType", "Allow assembly of different file types", page, lay);
  chkPrjMgrLogo = Check("chkPrjMgrLogo", "Show top logo in Project Manager", page, lay);
  lay->addStretch(1);
  // Defaults matching the LoadINIFile fallbacks, for a window that is never loaded. The logo box
  // is left unchecked here, although its load default is true.
  for (QCheckBox* c : {chkShowHidFolder, chkShowSysFolder, chkLastFolder, chkDiffrentType}) c->setChecked(true);
  connect(chkPrjMgrLogo, &QCheckBox::toggled, this, [this] { chkPrjMgrLogoClick(); });
}

void TFrmSettings::BuildGridPage() {
  auto* page = new QWidget(Master);
  Name(page, "tabAsmWindow");
  Master->addTab(page, QStringLiteral("Assembly window"));
  auto* cols = new QHBoxLayout(page);

  auto* grpSizes = new QGroupBox(QStringLiteral("Grid"), page);
  auto* sizes = new QGridLayout(grpSizes);
  // Cell size 3 to 25, default 13; header length 1 to 400, default 100. The defaults equal the
  // fallbacks in LoadINIFile.
  spnCellSize = Spin("spnCellSize", 3, 25, 13, grpSizes);
  spnFrstCellSize = Spin("spnFrstCellSize", 1, 400, 100, grpSizes);
  sizes->addWidget(new QLabel(QStringLiteral("Cell size"), grpSizes), 0, 0);
  sizes->addWidget(spnCellSize, 0, 1);
  sizes->addWidget(new QLabel(QStringLiteral("Header length"), grpSizes), 1, 0);
  sizes->addWidget(spnFrstCellSize, 1, 1);
  auto* lines = new QVBoxLayout;
  chkShowVLines = Check("chkShowVLines", "Show vertical grid lines", grpSizes, lines);
  chkShowHLines = Check("chkShowHLines", "Show horizontal grid lines", grpSizes, lines);
  chkShowHLines->setChecked(true);
  sizes->addLayout(lines, 2, 0, 1, 2);
  lblFontSample = new QLabel(QStringLiteral("ACGT"), grpSizes);
  Name(lblFontSample, "lblFontSample");
  btnChooseFont = new QPushButton(QStringLiteral("Choose font"), grpSizes);
  Name(btnChooseFont, "btnChooseFont");
  btnSpecialFont = new QPushButton(QStringLiteral("Set special font"), grpSizes);
  Name(btnSpecialFont, "btnSpecialFont");
  sizes->addWidget(lblFontSample, 3, 0, 1, 2);
  sizes->addWidget(btnChooseFont, 4, 0);
  sizes->addWidget(btnSpecialFont, 4, 1);
  chkLinkGrid2Main = new QCheckBox(QStringLiteral("'Glue' the Assembly window to main window edges"), grpSizes);
  Name(chkLinkGrid2Main, "chkLinkGrid2Main");
  chkLinkGrid2Main->setChecked(true);
  sizes->addWidget(chkLinkGrid2Main, 5, 0, 1, 2);
  sizes->setRowStretch(6, 1);
  cols->addWidget(grpSizes);

  auto* grpColors = new QGroupBox(QStringLiteral("Colors"), page);
  auto* colors = new QGridLayout(grpColors);
  // Field holds the address of one of this object's swatch members, so the loop can assign the new
  // swatch to it.
  struct RRow {
    vantor::TColorSwatch** Field;
    const char* Name;
    const char* Caption;
  };
  const RRow rows[] = {
      {&clrBkg, "clrBkg", "Grid background"},
      {&clrErrorBkg, "clrErrorBkg", "Mismatch"},
      {&clrSolved, "clrSolved", "Solved mismatch"},
      {&clrPrimerBkg, "clrPrimerBkg", "Primer background"},
      {&clrBookText, "clrBookText", "Bookmark text"},
      {&clrBookBkg, "clrBookBkg", "Bookmark background"},
      {&clrRainbText, "clrRainbText", "Text color in 'rainbow' mode"},
      {&clrSelectedBkg, "clrSelectedBkg", "Selection background"},
  };
  int r = 0;
  for (const RRow& row : rows) {
    *row.Field = Swatch(row.Name, grpColors);
    colors->addWidget(*row.Field, r, 0);
    colors->addWidget(new QLabel(QString::fromLatin1(row.Caption), grpColors), r, 1);
    ++r;
  }
  const RRow bases[] = {
      {&colA, "colA", "A"}, {&colC, "colC", "C"}, {&colG, "colG", "G"},
      {&colT, "colT", "T"}, {&colN, "colN", "N"}, {&colGap, "colGap", "Gap"},
  };
  // Restarting at row 0 puts the base colours in columns 2 and 3, beside the first eight colours.
  r = 0;
  for (const RRow& row : bases) {
    *row.Field = Swatch(row.Name, grpColors);
    colors->addWidget(*row.Field, r, 2);
    colors->addWidget(new QLabel(QString::fromLatin1(row.Caption), grpColors), r, 3);
    ++r;
  }
  cols->addWidget(grpColors);

  connect(btnChooseFont, &QPushButton::clicked, this, [this] { ChooseFont(); });
  connect(btnSpecialFont, &QPushButton::clicked, this, [this] { SetSpecialFont(); });
}

void TFrmSettings::BuildAssemblyPage() {
  auto* page = new QWidget(Master);
  Name(page, "tabAsmSettings");
  Master->addTab(page, QStringLiteral("Assembly settings"));
  auto* lay = new QVBoxLayout(page);
  auto* drop = new QHBoxLayout;
  // A multi-record file holding more samples than this (0 to 80000, default 200) is ignored.
  spnDropLarge = Spin("spnDropLarge", 0, 80000, 200, page);
  drop->addWidget(new QLabel(QStringLiteral("Ignore multiFasta/multiGbk files that contain more than"), page));
  drop->addWidget(spnDropLarge);
  drop->addWidget(new QLabel(QStringLiteral("samples"), page));
  drop->addStretch(1);
  lay->addLayout(drop);

  auto* grpScores = new QGroupBox(QStringLiteral("Alignment scores"), page);
  auto* scores = new QGridLayout(grpScores);
  // Score ranges: match 0 to 10, mismatch −20 to 20, gap opening −10 to 10. The defaults 1, −1 and
  // −2 are the same as in DefaultScores and LoadINIFile.
  spnMatch = Spin("spnMatch", 0, 10, 1, grpScores);
  spnNonMatch = Spin("spnNonMatch", -20, 20, -1, grpScores);
  spnGapOp = Spin("spnGapOp", -10, 10, -2, grpScores);
  scores->addWidget(new QLabel(QStringLiteral("Match"), grpScores), 0, 0);
  scores->addWidget(spnMatch, 0, 1);
  scores->addWidget(new QLabel(QStringLiteral("Non match"), grpScores), 1, 0);
  scores->addWidget(spnNonMatch, 1, 1);
  scores->addWidget(new QLabel(QStringLiteral("Gap opening"), grpScores), 2, 0);
  scores->addWidget(spnGapOp, 2, 1);
  btnDefaultScores = new QPushButton(QStringLiteral("Default"), grpScores);
  Name(btnDefaultScores, "btnDefaultScores");
  scores->addWidget(btnDefaultScores, 3, 1);
  lay->addWidget(grpScores);
  lay->addStretch(1);
  connect(btnDefaultScores, &QPushButton::clicked, this, [this] { DefaultScores(); });
}

void TFrmSettings::BuildChromaPage() {
  auto* page = new QWidget(Master);
  Name(page, "tabChroma");
  Master->addTab(page, QStringLiteral("Chroma viewer"));
  auto* lay = new QGridLayout(page);
  struct RRow {
    vantor::TColorSwatch** Field;
    const char* Name;
    const char* Caption;
  };
  const RRow rows[] = {
      {&clrA, "clrA", "A"},
      {&clrC, "clrC", "C"},
      {&clrG, "clrG", "G"},
      {&clrT, "clrT", "T"},
      {&clrN, "clrN", "N"},
      {&clrPasiveBkg, "clrPasiveBkg", "Passive chroma"},
      {&clrActiveBkg, "clrActiveBkg", "Active chroma"},
  };
  int r = 0;
  // Seven swatches in rows 0 to 6; r then continues below them for the height spin box and the
  // cursor row.
  for (const RRow& row : rows) {
    *row.Field = Swatch(row.Name, page);
    lay->addWidget(*row.Field, r, 0);
    lay->addWidget(new QLabel(QString::fromLatin1(row.Caption), page), r, 1);
    ++r;
  }
  spnDefChromaHeight = Spin("spnDefChromaHeight", 40, 350, 140, page);
  lay->addWidget(new QLabel(QStringLiteral("Default size for chromatograms"), page), r, 0);
  // r++ moves the cursor preview to the next row after the height row.
  lay->addWidget(spnDefChromaHeight, r++, 1);
  pntActualCursor = new QLabel(page);
  Name(pntActualCursor, "pntActualCursor");
  pntActualCursor->setMinimumSize(32, 32);
  btnChangeCursor = new QPushButton(QStringLiteral("Change cursor"), page);
  Name(btnChangeCursor, "btnChangeCursor");
  lay->addWidget(pntActualCursor, r, 0);
  lay->addWidget(btnChangeCursor, r++, 1);
  // A stretch under the last row keeps the controls packed at the top.
  lay->setRowStretch(r, 1);
  connect(btnChangeCursor, &QPushButton::clicked, this, [this] { ChangeCursor(); });
}

// ---------------------------------------------------------------- settings file

void TFrmSettings::LoadINIFile() {
  // Opens the settings file for reading. Every Read* call supplies the fallback used when a key is
  // missing.
  TVantorIniFile ini = TVantorIniFile::CreateR("SettingsForm");
  const std::string S = "SettingsForm";
  // The stored position may lie off the current screens, so FitToScreen pulls the window back onto
  // one.
  vantor::MoveFrameTo(this, QPoint(ini.ReadInteger(S, "Left", 400), ini.ReadInteger(S, "Top", 100)));
  vantor::FitToScreen(this);
  const int tab = ini.ReadInteger(S, "LastSetingsTab", 0);
  // A tab index outside 0 to count−1 (for example, from an edited file) is ignored, and the
  // current tab stays.
  if (tab >= 0 && tab < Master->count()) Master->setCurrentIndex(tab);
  // A missing key counts as minimised, so a fresh window opens minimised.
  if (ini.ReadBool(S, "wsMinimized", true)) setWindowState(windowState() | Qt::WindowMinimized);
  // Must be set before LoadWorkflowPicture at the end, which reads this box.
  chkShowWrkFlw->setChecked(ini.ReadBool(S, "ShowWrkFlw", false));

  QFont font = GridFont.Font;
  uint32_t fontColor = GridFont.Color;
  // The font and colour are taken together, only when ReadFont succeeds; otherwise the
  // constructor's defaults stay.
  if (ini.ReadFont("GridFont", font, &fontColor)) {
    GridFont.Font = font;
    GridFont.Color = fontColor;
  }
  ShowGridFont();

  for (const RColorKey& c : kColorKeys) (this->*c.Swatch)->SetColor(ini.ReadColor(c.Key, c.Default));

  chkShowVLines->setChecked(ini.ReadBool("Grid", "Show vert lines", false));
  chkShowHLines->setChecked(ini.ReadBool("Grid", "Show hrznt lines", true));
  // The key text, with its three spaces, must match SaveINIFile exactly, or the value falls back
  // to 13.
  spnCellSize->setValue(ini.ReadInteger("Grid", "All   cells size", 13));
  spnFrstCellSize->setValue(ini.ReadInteger("Grid", "First cell size", 100));

  spnDefChromaHeight->setValue(ini.ReadInteger("Chroma", "spnDefChromaHeight", 140));
  // Picks the stored path if that file exists, else the default cursor if that exists, else keeps
  // the stored path anyway. In that last case ShowCursorPreview draws nothing.
  const std::string stored = ini.ReadString("Chroma", "Cursor file", DefaultCursorFile());
  if (FileExists(stored)) seqforge::CursorFile = stored;
  else if (FileExists(DefaultCursorFile())) seqforge::CursorFile = DefaultCursorFile();
  else seqforge::CursorFile = stored;
  ShowCursorPreview();

  spnMatch->setValue(ini.ReadInteger("AsmScores", "spnMatch", 1));
  spnNonMatch->setValue(ini.ReadInteger("AsmScores", "spnNonMatch", -1));
  spnGapOp->setValue(ini.ReadInteger("AsmScores", "spnGapOp", -2));

  chkSounds->setChecked(ini.ReadBool("General", "Sounds", true));
  chkTTipsPopup->setChecked(ini.ReadBool("General", "ToolTips", true));
  chkTipsStsbar->setChecked(ini.ReadBool("General", "TipsInStsBar", false));
  // Checking runs the click handler, so the main window's transparency follows the file.
  chkAlpha->setChecked(ini.ReadBool("General", "Transparency", false));
  chkAutoAlign->setChecked(ini.ReadBool("General", "AutoAlignWnds", true));
  chkHideScrlBar->setChecked(ini.ReadBool("General", "HideScrolBars", true));
  chkShowRAM->setChecked(ini.ReadBool("General", "chkShowRAM", true));
  spnDropLarge->setValue(ini.ReadInteger("General", "spnDropLarge", 200));

  // A grey key wins over the checked key. With no grey keys stored, rows 6 to 10 ("*.fa" through
  // "*.CorvoProj") start partial; rows 0 to 5 and 11 to 13 follow their checked key.
  for (int i = 0; i < kFileTypeCount; ++i) {
    Qt::CheckState st = ini.ReadBool("FileAsoc", kTypeKeys[i], false) ? Qt::Checked : Qt::Unchecked;
    if (i < 11 && ini.ReadBool("FileAsoc", kGrayKeys[i], i >= 6)) st = Qt::PartiallyChecked;
    SetFileTypeState(i, st);
  }

  chkLastFolder->setChecked(ini.ReadBool("ProjManager", "chkLastFolder", true));
  chkDiffrentType->setChecked(ini.ReadBool("ProjManager", "chkDiffrentType", true));
  chkShowHidFolder->setChecked(ini.ReadBool("ProjManager", "chkShowHidFolder", true));
  chkShowSysFolder->setChecked(ini.ReadBool("ProjManager", "chkShowSysFolder", true));
  chkPrjMgrLogo->setChecked(ini.ReadBool("ProjManager", "chkPrjMgrLogo", true));

  // Runs after chkShowWrkFlw is set, because it decides both the box's visibility and the picture
  // shown.
  LoadWorkflowPicture();
  // From here on, the destructor saves the controls back.
  FLoaded = true;
}

void TFrmSettings::SaveINIFile() {
  try {
    TVantorIniFile ini = TVantorIniFile::CreateW("SettingsForm");
    const std::string S = "SettingsForm";
    // The stored top is at least 1; for example, y() = −5 is written as 1.
    ini.WriteInteger(S, "Top", std::max(y(), 1));
    ini.WriteInteger(S, "Left", x());
    ini.WriteInteger(S, "LastSetingsTab", Master->currentIndex());
    // closeEvent minimises the window as it hides it, so after a close this usually stores true.
    ini.WriteBool(S, "wsMinimized", isMinimized());
    ini.WriteBool(S, "ShowWrkFlw", chkShowWrkFlw->isChecked());
    ini.WriteFont("GridFont", GridFont.Font, GridFont.Color);
    for (const RColorKey& c : kColorKeys) ini.WriteColor(c.Key, (this->*c.Swatch)->Color());

    ini.WriteBool("Grid", "Show vert lines", chkShowVLines->isChecked());
    ini.WriteBool("Grid", "Show hrznt lines", chkShowHLines->isChecked());
    ini.WriteInteger("Grid", "All   cells size", spnCellSize->value());
    ini.WriteInteger("Grid", "First cell size", spnFrstCellSize->value());
    ini.WriteInteger("Chroma", "spnDefChromaHeight", spnDefChromaHeight->value());
    ini.WriteString("Chroma", "Cursor file", seqforge::CursorFile);
    ini.WriteInteger("AsmScores", "spnMatch", spnMatch->value());
    ini.WriteInteger("AsmScores", "spnNonMatch", spnNonMatch->value());
    ini.WriteInteger("AsmScores", "spnGapOp", spnGapOp->value());

    ini.WriteBool("General", "Sounds", chkSounds->isChecked());
    ini.WriteBool("General", "ToolTips", chkTTipsPopup->isChecked());
    ini.WriteBool("General", "TipsInStsBar", chkTipsStsbar->isChecked());
    ini.WriteBool("General", "Transparency", chkAlpha->isChecked());
    ini.WriteBool("General", "AutoAlignWnds", chkAutoAlign->isChecked());
    ini.WriteBool("General", "HideScrolBars", chkHideScrlBar->isChecked());
    ini.WriteBool("General", "chkShowRAM", chkShowRAM->isChecked());
    ini.WriteInteger("General", "spnDropLarge", spnDropLarge->value());

    for (int i = 0; i < kFileTypeCount; ++i) {
      ini.WriteBool("FileAsoc", kTypeKeys[i], FileTypeState(i) == Qt::Checked);
      if (i < 11) ini.WriteBool("FileAsoc", kGrayKeys[i], FileTypeState(i) == Qt::PartiallyChecked);
    }

    ini.WriteBool("ProjManager", "chkLastFolder", chkLastFolder->isChecked());
    ini.WriteBool("ProjManager", "chkDiffrentType", chkDiffrentType->isChecked());
    ini.WriteBool("ProjManager", "chkShowHidFolder", chkShowHidFolder->isChecked());
    ini.WriteBool("ProjManager", "chkShowSysFolder", chkShowSysFolder->isChecked());
    ini.WriteBool("ProjManager", "chkPrjMgrLogo", chkPrjMgrLogo->isChecked());
    // Write errors are collected by the file object and turned into an exception here, so the
    // catch below handles them with any thrown earlier.
    if (ini.WriteFailed()) throw std::runtime_error(ini.LastError());
  } catch (const std::exception&) {
    // The user is not told; the debugger output is.
    qDebug().noquote() << QString::fromStdString("Cannot save INI file to disk. File name: " + AppName);
  }
}

// ---------------------------------------------------------------- values for other windows

REngScor TFrmSettings::GetScores() const {
  // Reads the three spin boxes at call time; the values need not have been applied first.
  REngScor s;
  s.Match = spnMatch->value();
  s.NonMatch = spnNonMatch->value();
  s.GapOpen = spnGapOp->value();
  return s;
}

// Accepts any window: the widget itself if it is a grid, otherwise the first grid found among its
// descendants. Windows without a grid are left alone.
void TFrmSettings::ApplySettingsOnGrid(QWidget* TF) {
  if (!TF) return;
  if (auto* grid = qobject_cast<TContigGrid*>(TF)) return ApplySettingsOnGrid(grid);
  if (auto* grid = TF->findChild<TContigGrid*>()) ApplySettingsOnGrid(grid);
}

void TFrmSettings::ApplySettingsOnGrid(TContigGrid* Grid) {
  if (!Grid) return;
  Grid->SetGridFont(GridFont.Font);
  Grid->SetGridColor(clrBkg->Color());
  Grid->SetColorSelectedB(clrSelectedBkg->Color());
  Grid->SetShowVertLines(chkShowVLines->isChecked());
  Grid->SetShowHorzLines(chkShowHLines->isChecked());
  // Both arguments come from the one spin box, the first one less: 13 gives (12, 13).
  Grid->SetCellSize(spnCellSize->value() - 1, spnCellSize->value());
  Grid->SetFirstCellSize(spnFrstCellSize->value());
  if (Grid->IsSingleViewer()) {
    // One row taller than its rows need, measured from scratch so a second Apply adds nothing.
    Grid->AdjustHeight();
    Grid->resize(Grid->width(), Grid->height() + Grid->RowHeight());
  }
  Grid->RefreshGrid();
}

// Copies the five base trace colours, the shared selection colour and both background colours.
// Nothing is redrawn here.
void TFrmSettings::ApplySettingsOnChroma(TChromaDisplay* Chroma) {
  if (!Chroma) return;
  Chroma->SetTraceColorA(clrA->Color());
  Chroma->SetTraceColorC(clrC->Color());
  Chroma->SetTraceColorG(clrG->Color());
  Chroma->SetTraceColorT(clrT->Color());
  Chroma->SetTraceColorN(clrN->Color());
  Chroma->SetSelectionColor(clrSelectedBkg->Color());
  Chroma->SetColorPasiveBkg(clrPasiveBkg->Color());
  Chroma->SetColorActiveBkg(clrActiveBkg->Color());
}

// ---------------------------------------------------------------- file associations

Qt::CheckState TFrmSettings::FileTypeState(int Index) const { return FileTypes->item(Index)->checkState(); }

// Index must be a row of FileTypes, 0 to kFileTypeCount−1.
void TFrmSettings::SetFileTypeState(int Index, Qt::CheckState State) { FileTypes->item(Index)->setCheckState(State); }

void TFrmSettings::AssociateCorvoWith() {
  // Rights are checked once and passed to every association call.
  const bool admin = vantor::AppHasAdminRights();
  for (int i = 0; i < FileTypes->count(); ++i) {
    const Qt::CheckState st = FileTypeState(i);
    // Partial rows are left exactly as the system has them.
    if (st == Qt::PartiallyChecked) continue;
    const std::string ext = FileTypes->item(i)->text().mid(1).toStdString();
    try {
      // An unchecked type is unassociated, not just skipped.
      if (st == Qt::Unchecked) {
        vantor::UnassociateWith(ext, admin);
        continue;
      }
      std::string description;
      bool notify = false;
      // The description is chosen by extension. SCF alone gets no application suffix; a project
      // extension also asks for a shell notification.
      if (IsABI(ext)) description = "ABI chromatogram-" + AppName;
      else if (IsSCF(ext)) description = "SCF chromatogram";
      else if (IsFASTA(ext)) description = "FASTA sequence-" + AppName;
      else if (IsGBK(ext)) description = "GenBank file-" + AppName;
      else if (IsSEQ(ext)) description = "SEQ sequence-" + AppName;
      else if (IsProject(ext)) {
        description = AppName + " project";
        notify = true;
      } else {
        // An extension that none of the tests recognises is left untouched.
        continue;
      }
      vantor::AssociateWith(ext, description, admin, true, notify);
    } catch (const std::exception& e) {
      vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, "Cannot associate application with " + ext +
                                                               "\r\n" + e.what());
    }
  }
  // The sound plays once after the loop, whatever the outcome.
  seqforge::PlayEventSound(3);
}

void TFrmSettings::CheckAll() {
  for (int i = 0; i < FileTypes->count(); ++i) SetFileTypeState(i, Qt::Checked);
  // Focus moves to the button that puts the new states into effect.
  btnAssociateNow->setFocus();
}

// Shown only to users without administrator rights, who may be refused association changes.
void TFrmSettings::FileTypesClick() { lblNonAdmin->setVisible(!vantor::AppHasAdminRights()); }

void TFrmSettings::RestoreScfClick() {
  // Row 0 is "*.scf"; it is unchecked only when the restore reports success.
  if (vantor::RestoreScfAssociation()) SetFileTypeState(0, Qt::Unchecked);
}

void TFrmSettings::DeskpeekClick() {
  // "Deskpeek.exe" is the sibling program "deskpeek"; the file tested is the one started, never a
  // name that the current folder could answer.
  const std::string program = AppFolder() + "deskpeek";
  // Starts the program only when FileExistsMsg confirms it exists.
  if (FileExistsMsg(program)) vantor::ShellOpenEx(program);
}

// ---------------------------------------------------------------- commands

void TFrmSettings::btnApplyClick() {
  // Errors raised while applying are shown to the user instead of leaving the handler.
  try {
    if (FrmCorvo && FrmCorvo->MdiArea)
      for (QMdiSubWindow* sub : FrmCorvo->MdiArea->subWindowList())
        if (QWidget* w = sub->widget()) ApplySettingsOnGrid(w);  // only contig windows hold a grid
    // Folder visibility goes to the Project Manager only on Apply or OK, not when the boxes are
    // toggled.
    seqforge::access::SetManagerFolderFlags(chkShowHidFolder->isChecked(), chkShowSysFolder->isChecked());
  } catch (const std::exception& e) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, e.what());
  }
}

void TFrmSettings::btnOkClick() {
  // Apply runs first, so OK never closes with unapplied changes; close() then only hides, through
  // closeEvent.
  btnApplyClick();
  close();
}

void TFrmSettings::closeEvent(QCloseEvent* Event) {
  // Once the main window has closed, the application's quit closes every window and stops when
  // one refuses: the settings window must let it go then.
  if (FrmCorvo && !FrmCorvo->isVisible()) {
    Event->accept();
    return;
  }
  Event->ignore();
  // Minimised, it would take its owner, the main window, along: it leaves the screen hidden, in
  // the minimised state that is stored and that the show command restores.
  hide();
  // The maximised flag is cleared so that only the minimised state is stored and restored.
  setWindowState((windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
}

void TFrmSettings::showEvent(QShowEvent* Event) {
  // Set before the window is mapped: a window without an owner sinks behind a maximised main
  // window as soon as that one is clicked.
  if (isWindow() && FrmCorvo && windowHandle()) {
    // winId() forces the main window to have a native window, so its windowHandle() is non-null
    // for setTransientParent.
    FrmCorvo->winId();
    windowHandle()->setTransientParent(FrmCorvo->windowHandle());
  }
  QWidget::showEvent(Event);
}

void TFrmSettings::keyPressEvent(QKeyEvent* Event) {
  // Escape alone closes (which hides through closeEvent); Escape with any modifier passes to the
  // base class.
  if (Event->key() == Qt::Key_Escape && Event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(Event);
}

void TFrmSettings::chkAlphaClick() {
  // Does nothing when the main window does not exist.
  if (FrmCorvo) FrmCorvo->setWindowOpacity(chkAlpha->isChecked() ? kAlphaOpacity : 1.0);
}

void TFrmSettings::chkPrjMgrLogoClick() {
  if (!FrmManager) return;
  const QString logo = SysFile("Graphics/ManagerTop.png");
  const bool show = chkPrjMgrLogo->isChecked();
  // When the box is unchecked or the picture is missing, an empty path is passed with the flag.
  seqforge::access::ShowManagerTopLogo(show, show && FileExists(logo.toStdString()) ? logo : QString());
}

void TFrmSettings::SetSpecialFont() {
  QFont f;
  f.setFamilies({QStringLiteral("FixedFont"), QStringLiteral("DejaVu Sans Mono")});
  // Pixel size, unlike the 8-point default font, so the grid font does not scale with screen DPI.
  // The colour is also reset to the window-text colour.
  f.setPixelSize(11);
  f.setBold(true);
  f.setStyleHint(QFont::AnyStyle);
  GridFont.Font = f;
  GridFont.Color = vantor::clWindowText;
  ShowGridFont();
}

void TFrmSettings::ChooseFont() {
  QFontDialog dlg(GridFont.Font, this);
  dlg.setObjectName(QStringLiteral("GridFont"));
  dlg.setOption(QFontDialog::DontUseNativeDialog, true);
  if (dlg.exec() != QDialog::Accepted) return;
  // Only the font changes; GridFont.Color keeps its value.
  GridFont.Font = dlg.selectedFont();
  ShowGridFont();
}

void TFrmSettings::ShowGridFont() {
  lblFontSample->setFont(GridFont.Font);
  QPalette pal = lblFontSample->palette();
  // The sample shows the colour stored with the font, not the palette default.
  pal.setColor(QPalette::WindowText, vantor::ToQColor(GridFont.Color));
  lblFontSample->setPalette(pal);
}

void TFrmSettings::DefaultScores() {
  // Same values as the Assembly page's initial spin values and LoadINIFile's fallbacks.
  spnMatch->setValue(1);
  spnNonMatch->setValue(-1);
  spnGapOp->setValue(-2);
}

void TFrmSettings::PickColor(vantor::TColorSwatch* S) {
  QColorDialog dlg(vantor::ToQColor(S->Color()), this);
  dlg.setOption(QColorDialog::DontUseNativeDialog, true);
  // A cancelled dialog or an invalid colour leaves the swatch unchanged.
  if (dlg.exec() == QDialog::Accepted && dlg.selectedColor().isValid()) S->SetColor(vantor::FromQColor(dlg.selectedColor()));
}

void TFrmSettings::ChangeCursor() {
  QFileDialog dlg(this, QStringLiteral("Select a new cursor"), QString::fromStdString(seqforge::CursorsFolder()),
                  QStringLiteral("bmp (*.bmp)"));
  dlg.setObjectName(QStringLiteral("CursorDialog"));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setFileMode(QFileDialog::ExistingFile);
  // Cancelling, or confirming with no selection, keeps the current CursorFile.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  seqforge::CursorFile = dlg.selectedFiles().first().toStdString();
  ShowCursorPreview();
}

void TFrmSettings::ShowCursorPreview() {
  // A missing or unloadable file leaves the previous preview in place.
  if (!FileExists(seqforge::CursorFile)) return;
  QPixmap pic;
  if (pic.load(QString::fromStdString(seqforge::CursorFile))) pntActualCursor->setPixmap(pic);
}

void TFrmSettings::LoadWorkflowPicture() {
  const QString file = SysFile("Graphics/WorkFlow.png");
  // The checkbox appears only when the picture file exists.
  chkShowWrkFlw->setVisible(FileExists(file.toStdString()));
  // The main window shows the picture only when asked to; otherwise its image goes for good.
  const bool show = FileExists(file.toStdString()) && chkShowWrkFlw->isChecked();
  seqforge::access::SetMainWorkflowPicture(show ? file : QString());
}

void TFrmSettings::CreateShortcutClick(bool OnDesktop) {
  // Failure is reported as a warning; nothing is retried.
  if (!vantor::CreateAppShortcut(kShortcutName, OnDesktop))
    vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, std::string("Cannot create the shortcut '") +
                                                             kShortcutName + "'.");
}
