/*
 * Builds and runs the Project Manager window: a tabbed set of pages whose main page holds a sample
 * explorer (drive box, folder tree, filtered file list), the job list, the project name and
 * reference panels, and a chromatogram preview. Files reach the job list by Add, Add all or a
 * drop, and every change goes through CheckJobList, which removes missing, unsupported and
 * duplicate entries before JobListChange updates the tutorial text. The settings come from one
 * table of rows (section, key, control, default): the constructor applies the defaults,
 * LoadSettings reads the settings file into the controls and SaveSettings writes them back, and
 * nothing is written before a load has run. The constructor installs an application-wide event
 * filter that handles keys, drag and drop, drags out of the file list and the tracking of the MDI
 * frame's normal bounds. Closing the window only minimises it.
 */
#include "FrmManager.h"
#include "FrmManagerParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "ChromaViewer.h"
#include "CorvoAccess.h"
#include "FoldPanel.h"
#include "ImporterUnivRec.h"
#include "MakerPages.h"
#include "ManagerGlue.h"
#include "Mru.h"
#include "Routines.h"
#include "SmplBrkEx.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorListBox.h"
#include "VantorRichLog.h"
#include "VantorShell.h"
#include "VantorTPU.h"
#include "VantorVectorList.h"
#include "cINIFile.h"
#include "cIO.h"
#include "cIOFolderDialog.h"
#include "cPlatforms.h"
#include "cStrGrid.h"

namespace seqforge {

// Each flag is set by NameKeyRefused the first time the user types into its box. After that,
// ProjectOnlyName no longer cuts the name to spnMaxProjName, and DirectoryChange no longer refills
// the path. Nothing in this file clears the flags, and as namespace globals they are shared by
// every manager window.
bool PrjNameTyped = false;
bool PrjPathTyped = false;

// Caption and mask alternate, separated by '|', and ';' separates the patterns inside one mask.
// BuildBuilderPage puts the captions in FilterComboBox and the masks in FFilterMasks, so combo
// index i always selects mask i.
const char* const kManagerFilters =
    "All supported files|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!;*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;"
    "*.GbWithParts;*.CorvoProj|DNA Corvo projects|*.CorvoProj|Chromatograms (ABI, SCF)|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!|"
    "ABI chromatograms|*.ABI;*.Ab;*.Ab1;*.ab!|SCF chromatograms|*.SCF|Plain sequences (FASTA, SEQ, TXT, GBK)|*.fa*;"
    "*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;*.GbWithParts|FASTA files|*.fa*;*.fa;*.fna;*.fts;*.fst;"
    "*.fsa;*.fsta|SEQ files|*.seq|GenBank files|*.gb;*.gen;*.GbWithParts|CSV file|*.csv|All files|*.*";

}  // namespace seqforge

using namespace seqforge;
using namespace seqforge::mgr;

namespace {

// The default text of edtReference. While the reference is enabled and the box holds this text,
// ReferenceColour sets no colour at all, so the placeholder is never marked as a missing file.
constexpr const char* kRefPlaceholder = "Drag your reference file here...";
// Colours are packed with red in the low byte, green in the next and blue in the third, which is
// how ToQColor reads them.
constexpr uint32_t kLightRed = 0xD0D0FF;
constexpr uint32_t kLightGreen = 0x79FF91;
// Preview shows only a message for files larger than this many bytes (10 MiB).
constexpr int64_t kPreviewLimit = 10485760;

// The name box's tooltip. UseCurrentFolder puts it back whenever the generated name passes
// ProjNameFits.
const char* const kNameHint =
    "PROJECT NAME (applies only to Single Contig mode)\r\n\r\nThe program will save the project to disk under this "
    "name.\r\nThe program will automatically fill in a name until you manually enter your own project name.\r\nThe "
    "file extension will be added automatically.";
// Used both as the error text of CheckProjNameLength and, through ExpandCRLF, as the name box's
// tooltip when ProjNameFits fails.
const char* const kNameTooLong =
    "The name (or path) of your project is too long. CRLF Microsoft Windows does not allow saving a file using a "
    "path/filename longer than 260 characters! CRLF Try to shorten the name of your project of move the files in a "
    "different folder.";

// Low byte to red, second byte to green, third byte to blue; the top byte is ignored. For example,
// 0x0000FF gives (255, 0, 0), pure red.
QColor ToQColor(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Only the Base role changes, which is the background of edit boxes and lists; every other role
// keeps what the box already had.
void SetBoxColour(QWidget* Box, uint32_t Colour) {
  QPalette p = Box->palette();
  p.setColor(QPalette::Base, ToQColor(Colour));
  Box->setPalette(p);
}

// Setting a default-constructed palette drops the Base colour that SetBoxColour gave, so the box
// follows its parent's palette again.
void ResetBoxColour(QWidget* Box) { Box->setPalette(QPalette()); }

// Files dragged over a drop target light it up, so the user sees where they will land.
constexpr uint32_t kDropHover = 0x9DFF9D;

// A small "?" button that opens the manual's page on Topic in the browser.
QPushButton* HelpButton(QWidget* Parent, const char* Name, const char* Topic) {
  auto* b = new QPushButton(QStringLiteral("?"), Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setToolTip(QStringLiteral("Help"));
  b->setFixedWidth(28);
  // The topic is copied into a std::string so the lambda owns its own text and does not depend on
  // the caller's pointer; each click builds the page address with HelpPage and opens it.
  const std::string topic = Topic;
  QObject::connect(b, &QPushButton::clicked, b, [topic] { seqforge::OpenWebPage(seqforge::HelpPage(topic)); });
  return b;
}

QSpinBox* Spin(QWidget* Parent, const char* Name, int Min, int Max) {
  auto* s = new QSpinBox(Parent);
  s->setObjectName(QString::fromLatin1(Name));
  s->setRange(Min, Max);
  return s;
}

QCheckBox* Check(QWidget* Parent, const char* Name, const char* Caption) {
  auto* c = new QCheckBox(QString::fromUtf8(Caption), Parent);
  c->setObjectName(QString::fromLatin1(Name));
  return c;
}

QRadioButton* Radio(QWidget* Parent, const char* Name, const char* Caption) {
  auto* r = new QRadioButton(QString::fromUtf8(Caption), Parent);
  r->setObjectName(QString::fromLatin1(Name));
  return r;
}

QPushButton* Button(QWidget* Parent, const char* Name, const char* Caption) {
  auto* b = new QPushButton(QString::fromUtf8(Caption), Parent);
  b->setObjectName(QString::fromLatin1(Name));
  return b;
}

QLabel* Label(QWidget* Parent, const char* Name, const char* Caption = "") {
  auto* l = new QLabel(QString::fromUtf8(Caption), Parent);
  l->setObjectName(QString::fromLatin1(Name));
  return l;
}

QLineEdit* Edit(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(QString::fromLatin1(Name));
  return e;
}

QToolButton* ActionButton(QWidget* Parent, QAction* Action) {
  auto* b = new QToolButton(Parent);
  // The tool button takes the action's caption, enabled state and tooltip, and a click triggers
  // the action, so the button and the action's shortcut run the same command.
  b->setDefaultAction(Action);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// A group box whose radio buttons exclude each other only inside it.
QGroupBox* Group(QWidget* Parent, const char* Name, const char* Caption, std::initializer_list<QWidget*> Items) {
  auto* g = new QGroupBox(QString::fromUtf8(Caption), Parent);
  g->setObjectName(QString::fromLatin1(Name));
  auto* lay = new QVBoxLayout(g);
  for (QWidget* w : Items) {
    // Reparenting puts each widget inside the box. This is what scopes the radio buttons, because
    // auto-exclusive radio buttons exclude only siblings that share a parent.
    w->setParent(g);
    lay->addWidget(w);
  }
  return g;
}

QStringList UrlsToPaths(const QMimeData* Data) {
  QStringList out;
  if (!Data || !Data->hasUrls()) return out;
  // Only local-file URLs are kept. A drop that carries only remote URLs gives an empty list, and
  // eventFilter then ignores that drop.
  for (const QUrl& u : Data->urls())
    if (u.isLocalFile()) out << u.toLocalFile();
  return out;
}

QString FolderOfPath(const QString& Path) {
  QFileInfo fi(Path);
  // A folder is returned as given; a file gives the absolute path of its folder, for example
  // "/data/run1/a.scf" gives "/data/run1".
  return fi.isDir() ? Path : fi.absolutePath();
}

QString WithSlash(QString Path) {
  // Exactly one '/' is added when it is missing, so an empty path becomes "/".
  if (!Path.endsWith('/')) Path += '/';
  return Path;
}

// A key that an edit must refuse, as the name boxes do.
bool HasAny(const QString& Text, const char* Chars) {
  for (QChar c : Text)
    if (c.unicode() < 128 && std::strchr(Chars, static_cast<char>(c.unicode())) && c.unicode() != 0) return true;
  return false;
}

}  // namespace

// One option of the settings file: its key, the control holding it and the default.
struct TFrmManager::ROption {
  const char* Section;
  const char* Key;
  // The control is read by ControlValue and filled by SetControlValue, so it must be a button,
  // spin box, slider, line edit or fold panel. Any other type saves an empty string and loads
  // nothing.
  QObject* Control;
  QString Default;                      // "1"/"0" for check marks, a number, or a text
  QAbstractButton* Opposite = nullptr;  // a radio button checked when this one reads False
};

// ---------------------------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------------------------

TFrmManager::TFrmManager(QWidget* Parent) : QWidget(Parent), PreviewBrk(std::make_unique<TBrikObjEx>()) {
  setObjectName(QStringLiteral("FrmManager"));
  setWindowTitle(QStringLiteral("Project Manager"));
  // The order matters. The actions must exist before the pages are built, because ActionButton and
  // actQOptimize->setMenu use them. BuildOptionTable copies control pointers that only the page
  // builders set.
  BuildActions();
  BuildWindow();
  // Where the screen has room the window is never lower than its content needs.
  setMinimumSize(QSize(899, 598).expandedTo(scrBody->widget()->minimumSizeHint()));
  BuildOptionTable();
  // The defaults go in before WireControls connects any handler, so filling the controls here
  // triggers none of the window's reactions.
  ApplyDefaults();
  WireControls();
  WireOptionPages();
  // Indices 1, 2, 3 and 6 follow the order of the pages array in BuildWindow; reordering that
  // array changes which tabs are hidden.
  for (int i : {1, 2, 3, 6}) PageControl->setTabVisible(i, false);  // converter, options, pattern, mutations
  PageControl->setCurrentWidget(tabBuilder);
  MiniChroma_SeqMode();
  mmoFileInfo->setPlainText(QStringLiteral("No file selected."));
  // The filter is application-wide. eventFilter therefore sees events for every object of the
  // program, which lets Escape abort a running job from another window and lets the MDI frame's
  // moves be tracked.
  qApp->installEventFilter(this);
}

TFrmManager::~TFrmManager() {
  // The filter goes first, so no event reaches eventFilter while the members are being torn down.
  qApp->removeEventFilter(this);
  // The controls go after this body; none of their events may reach the window then.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
  // The vantor controls report through std::function members rather than Qt signals, so the
  // disconnect above does not reach them, and each callback that captures this is cleared by hand.
  JobList->OnChange = nullptr;
  FileList->OnClick = nullptr;
  FileList->OnChange = nullptr;
  Directory->OnChange = nullptr;
  mruFolders->OnChange = nullptr;
  mruFolders->OnMenuClick = nullptr;
  pnlProjName->AfterExpand = nullptr;
  pnlProjName->AfterCollaps = nullptr;
  pnlPreview->OnFoldClicked = nullptr;
  Aborted = true;
  // An exception leaving a destructor would end the program, so a failure in SaveSettings is
  // caught and reaches only the debug output.
  try {
    // Options that were never read from the settings file must not replace the user's.
    if (FSettingsLoaded && !FSavedAtExit) SaveSettings();
  } catch (const std::exception& e) {
    qDebug() << "Project Manager settings not saved:" << e.what();
  }
  // The viewer lets go of the preview sample before the sample goes.
  Chroma->Clear();
  PreviewBrk.reset();
  // The global pointer is cleared only when it still points to this window, so destroying some
  // other instance leaves the registered one alone.
  if (FrmManager == this) FrmManager = nullptr;
}

void TFrmManager::BuildActions() {
  // Each action is added to the window with WidgetWithChildrenShortcut, so its key works only
  // while the focus is inside this window. An empty key sequence sets no shortcut.
  auto make = [this](QAction*& a, const char* Name, const char* Caption, const QKeySequence& Key = {}) {
    a = new QAction(QString::fromUtf8(Caption), this);
    a->setObjectName(QString::fromLatin1(Name));
    if (!Key.isEmpty()) a->setShortcut(Key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  };
  make(actAddFiles, "actAddFiles", "Add", QKeySequence(Qt::Key_Insert));
  make(actAddAll, "actAddAll", "Add all", QKeySequence(Qt::CTRL | Qt::Key_Backslash));
  make(actDelSelected, "actDelSelected", "Remove");
  make(actDelAll, "actDelAll", "Remove all");
  make(actRefresh, "actRefresh", "Refresh", QKeySequence(Qt::Key_F5));
  make(actHelp, "actHelp", "Help", QKeySequence(Qt::Key_F1));
  make(actViewOutput, "actViewOutput", "View output folder", QKeySequence(Qt::CTRL | Qt::Key_E));
  make(actQOptimize, "actQOptimize", "Optimize for...");
  make(actStartContig, "actStartContig", "Start sequence assembly");
  make(actStartMutDetA1, "actStartMutDetA1", "Start mutation detection");
  make(actStartMutDetA2, "actStartMutDetA2", "Start mutation detection");
  make(actStartMutDetB3, "actStartMutDetB3", "Start mutation detection");
  make(actStartMutDetB4, "actStartMutDetB4", "Start mutation detection");
  make(actStartMutDetB5, "actStartMutDetB5", "Start mutation detection");
  make(actBatchFolders, "actBatchFolders", "Start batch sequence assembly\r\nby folders");
  make(actBatchPattern, "actBatchPattern", "Start batch sequence assembly\r\nby filename pattern");
  make(actBatchConvert, "actBatchConvert", "Start batch conversion");
  make(actBatchClean, "actBatchClean", "Start batch cleaning");
}

void TFrmManager::BuildWindow() {
  // The content scrolls when the window is lower or narrower than it needs (a small screen).
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scrBody = new QScrollArea(this);
  scrBody->setObjectName(QStringLiteral("scrBody"));
  scrBody->setFrameShape(QFrame::NoFrame);
  scrBody->setWidgetResizable(true);
  outer->addWidget(scrBody);
  // The body has no parent until setWidget hands it to the scroll area after all pages exist.
  // setWidgetResizable lets it grow with the viewport, and its minimum size brings scroll bars
  // when the window is smaller.
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("pnlBody"));
  auto* lay = new QVBoxLayout(body);
  lay->setContentsMargins(2, 2, 2, 2);
  auto* top = pnlTop = new QWidget(this);
  top->setObjectName(QStringLiteral("pnlTop"));
  auto* topLay = new QHBoxLayout(top);
  topLay->setContentsMargins(0, 0, 0, 0);
  imgTopLogo = Label(top, "imgTopLogo");
  topLay->addWidget(imgTopLogo);
  imgTabSyncIcon = Label(top, "imgTabSyncIcon");
  imgTabSyncIcon->setFixedSize(48, 48);
  lblHelp = Label(top, "lblHelp");
  lblHelp->setWordWrap(true);
  topLay->addWidget(imgTabSyncIcon);
  topLay->addWidget(lblHelp, 1);
  btnHelpManager = HelpButton(top, "btnHelpManager", "project-manager");
  topLay->addWidget(btnHelpManager, 0, Qt::AlignTop);
  lay->addWidget(top);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  lay->addWidget(PageControl, 1);
  // Tabs are added in this order, so the tab indices used elsewhere depend on it. Each builder
  // creates its page, sets its own member pointers and returns the page.
  const std::pair<QWidget* (TFrmManager::*)(), const char*> pages[] = {
      {&TFrmManager::BuildBuilderPage, "Project builder"},
      {&TFrmManager::BuildConverterPage, "Project options"},
      {&TFrmManager::BuildProjOptPage, "Project options"},
      {&TFrmManager::BuildPatternPage, "Name pattern setup"},
      {&TFrmManager::BuildTrimPage, "Sequence processing options"},
      {&TFrmManager::BuildVectorsPage, "Vector removal"},
      {&TFrmManager::BuildMutationsPage, "Mutation settings"},
      {&TFrmManager::BuildLogPage, "Log"},
      {&TFrmManager::BuildLogMutPage, "Mutation log"},
  };
  for (const auto& [build, caption] : pages) PageControl->addTab((this->*build)(), QString::fromLatin1(caption));

  scrBody->setWidget(body);

  // Holds at most 24 recent folders. Its change callback passes the list to the tasks panel, and a
  // menu click opens the entry as a folder or as a file (see mruFoldersMenuClick).
  mruFolders = new vantor::TMostRecentFiles(this);
  mruFolders->setObjectName(QStringLiteral("mruFolders"));
  mruFolders->SetMaxFiles(24);
  mruFolders->OnChange = [this](vantor::TMostRecentFiles*) { MRUListChanged(); };
  mruFolders->OnMenuClick = [this](QObject*, const QString& f) { mruFoldersMenuClick(f); };
}

QWidget* TFrmManager::BuildBuilderPage() {
  tabBuilder = new QWidget;
  tabBuilder->setObjectName(QStringLiteral("tabBuilder"));
  auto* lay = new QVBoxLayout(tabBuilder);
  lay->setContentsMargins(2, 2, 2, 2);

  SplitterJob = new QSplitter(Qt::Horizontal, tabBuilder);
  SplitterJob->setObjectName(QStringLiteral("SplitterJob"));
  lay->addWidget(SplitterJob, 1);

  // Sample Explorer
  pnlExplorer = new QWidget(SplitterJob);
  pnlExplorer->setObjectName(QStringLiteral("pnlExplorer"));
  auto* ex = new QVBoxLayout(pnlExplorer);
  ex->setContentsMargins(0, 0, 0, 0);
  lblSampleExplorer = Label(pnlExplorer, "lblSampleExplorer", "SAMPLE EXPLORER");
  ex->addWidget(lblSampleExplorer);
  auto* places = new QHBoxLayout;
  btnDesktop = Button(pnlExplorer, "btnDesktop", "Desktop");
  btnMyDocs = Button(pnlExplorer, "btnMyDocs", "My Docs");
  btnBrowse = Button(pnlExplorer, "btnBrowse", "Browse");
  places->addWidget(btnDesktop);
  places->addWidget(btnMyDocs);
  places->addWidget(btnBrowse);
  ex->addLayout(places);
  DriveComboBox = new QComboBox(pnlExplorer);
  DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
  ex->addWidget(DriveComboBox);
  Directory = new vantor::TVantorDirListBox(pnlExplorer);
  Directory->setObjectName(QStringLiteral("Directory"));
  Directory->setAcceptDrops(true);
  ex->addWidget(Directory, 1);
  FilterComboBox = new QComboBox(pnlExplorer);
  FilterComboBox->setObjectName(QStringLiteral("FilterComboBox"));
  FilterComboBox->setMaxVisibleItems(12);
  // Splitting gives caption, mask, caption, mask and so on. The loop stops before a trailing
  // caption that has no mask, so the combo and FFilterMasks always have the same length.
  const QStringList parts = QString::fromLatin1(kManagerFilters).split('|');
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    FilterComboBox->addItem(parts[i]);
    FFilterMasks << parts[i + 1];
  }
  ex->addWidget(FilterComboBox);
  FileList = new vantor::TVantorFileList(pnlExplorer);
  FileList->setObjectName(QStringLiteral("FileList"));
  FileList->SetMultiSelect(true);
  FileList->SetFileType(vantor::ftReadOnly | vantor::ftHidden | vantor::ftSystem);
  // The first mask (all supported files) is where the list starts; FilterChange replaces it when
  // the combo changes. value(0) returns an empty mask if the list is empty.
  FileList->SetMask(FFilterMasks.value(0));
  ex->addWidget(FileList, 2);
  mmoExplainBatch = new QPlainTextEdit(pnlExplorer);
  mmoExplainBatch->setObjectName(QStringLiteral("mmoExplainBatch"));
  mmoExplainBatch->setReadOnly(true);
  mmoExplainBatch->hide();
  ex->addWidget(mmoExplainBatch, 2);
  lblDblClick = Label(pnlExplorer, "lblDblClick", "Double click a file to open it");
  ex->addWidget(lblDblClick);
  lblHowToView = Label(pnlExplorer, "lblHowToView", "Click a file to preview it; double click it to open it.");
  lblHowToView->hide();
  ex->addWidget(lblHowToView);

  // Job List, project name, reference and the start button
  auto* right = new QWidget(SplitterJob);
  auto* rl = new QVBoxLayout(right);
  rl->setContentsMargins(0, 0, 0, 0);
  pnllJobList = new QWidget(right);
  pnllJobList->setObjectName(QStringLiteral("pnllJobList"));
  auto* jl = new QVBoxLayout(pnllJobList);
  jl->setContentsMargins(0, 0, 0, 0);
  grpJobList = new QGroupBox(QStringLiteral("Job List"), pnllJobList);
  grpJobList->setObjectName(QStringLiteral("grpJobList"));
  auto* gl = new QVBoxLayout(grpJobList);
  JobList = new vantor::TVantorListBox(grpJobList);
  JobList->setObjectName(QStringLiteral("JobList"));
  JobList->SetMultiSelect(true);
  JobList->setAcceptDrops(true);
  // A few entries stay in view however little room the panels below leave.
  JobList->setMinimumHeight(4 * JobList->fontMetrics().height() + 2 * JobList->frameWidth());
  gl->addWidget(JobList, 1);
  auto* jb = new QHBoxLayout;
  for (QAction* a : {actAddFiles, actAddAll, actDelSelected, actDelAll}) jb->addWidget(ActionButton(grpJobList, a));
  btnHelpMetadata = HelpButton(grpJobList, "btnHelpMetadata", "metadata-integration");
  btnHelpMetadata->setToolTip(QStringLiteral("Help: sample metadata from a CSV file"));
  jb->addWidget(btnHelpMetadata);
  gl->addLayout(jb);
  jl->addWidget(grpJobList, 1);
  rl->addWidget(pnllJobList, 1);

  pnlProjName = new vantor::TFoldPanel(right);
  pnlProjName->setObjectName(QStringLiteral("pnlProjName"));
  pnlProjName->SetCaption(QStringLiteral("Project name"));
  {
    QWidget* c = pnlProjName->GetClientWindow();
    auto* f = new QGridLayout(c);
    edtPrjName = Edit(c, "edtPrjName");
    lblProjExtension = Label(c, "lblProjExtension", ".CorvoProj");
    edtProjPath = Edit(c, "edtProjPath");
    btnUseCurrent = Button(c, "btnUseCurrent", "Use current folder");
    btnBrowsePath = Button(c, "btnBrowsePath", "Browse");
    chkAutoGenPath = Check(c, "chkAutoGenPath", "Auto-generate project name && path");
    f->addWidget(new QLabel(QStringLiteral("Name:"), c), 0, 0);
    f->addWidget(edtPrjName, 0, 1);
    f->addWidget(lblProjExtension, 0, 2);
    f->addWidget(new QLabel(QStringLiteral("Path:"), c), 1, 0);
    f->addWidget(edtProjPath, 1, 1);
    f->addWidget(btnBrowsePath, 1, 2);
    f->addWidget(chkAutoGenPath, 2, 1);
    f->addWidget(btnUseCurrent, 2, 2);
  }
  rl->addWidget(pnlProjName);

  pnlReference = new vantor::TFoldPanel(right);
  pnlReference->setObjectName(QStringLiteral("pnlReference"));
  pnlReference->SetCaption(QStringLiteral("Assemble to reference"));
  {
    QWidget* c = pnlReference->GetClientWindow();
    auto* f = new QHBoxLayout(c);
    chkRefer = Check(c, "chkRefer", "Assemble to reference");
    edtReference = Edit(c, "edtReference");
    edtReference->setAcceptDrops(true);
    btnReference = Button(c, "btnReference", "...");
    f->addWidget(chkRefer);
    f->addWidget(edtReference, 1);
    f->addWidget(btnReference);
  }
  rl->addWidget(pnlReference);

  pnlJobStart = new QWidget(right);
  pnlJobStart->setObjectName(QStringLiteral("pnlJobStart"));
  auto* sl = new QHBoxLayout(pnlJobStart);
  // Hidden until AssignMainBtnAction gives it an action; its caption and its click then come from
  // that action.
  btnTaskStart = new QToolButton(pnlJobStart);
  btnTaskStart->setObjectName(QStringLiteral("btnTaskStart"));
  btnTaskStart->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnTaskStart->setMinimumHeight(40);
  btnTaskStart->hide();
  sl->addStretch(1);
  sl->addWidget(btnTaskStart);
  rl->addWidget(pnlJobStart);
  // Only index 1, the job list side, has a stretch factor, so extra width goes to it and the
  // explorer keeps its width.
  SplitterJob->setStretchFactor(1, 1);

  // Preview
  pnlPreview = new vantor::TFoldPanel(tabBuilder);
  pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
  pnlPreview->SetCaption(QStringLiteral("Chromatogram preview"));
  {
    QWidget* c = pnlPreview->GetClientWindow();
    auto* pl = new QVBoxLayout(c);
    pl->setContentsMargins(0, 0, 0, 0);
    SplitterPreview = new QSplitter(Qt::Horizontal, c);
    SplitterPreview->setObjectName(QStringLiteral("SplitterPreview"));
    pnlFileInfo = new QWidget(SplitterPreview);
    auto* il = new QVBoxLayout(pnlFileInfo);
    il->setContentsMargins(0, 0, 0, 0);
    mmoFileInfo = new QPlainTextEdit(pnlFileInfo);
    mmoFileInfo->setObjectName(QStringLiteral("mmoFileInfo"));
    mmoFileInfo->setReadOnly(true);
    il->addWidget(mmoFileInfo);
    auto* chromaSide = new QWidget(SplitterPreview);
    auto* cl = new QVBoxLayout(chromaSide);
    cl->setContentsMargins(0, 0, 0, 0);
    Chroma = new TChromaDisplay(chromaSide);
    Chroma->setObjectName(QStringLiteral("Chroma"));
    Chroma->setMinimumHeight(120);
    imgMiniChroma = Label(chromaSide, "imgMiniChroma");
    imgMiniChroma->setFixedHeight(30);
    // The label stretches the QV graph image to its own size; Preview builds that image at the
    // label's size or larger.
    imgMiniChroma->setScaledContents(true);
    cl->addWidget(Chroma, 1);
    cl->addWidget(imgMiniChroma);
    pl->addWidget(SplitterPreview);
  }
  pnlPreview->setMinimumHeight(160);
  lay->addWidget(pnlPreview);
  return tabBuilder;
}

QWidget* TFrmManager::BuildConverterPage() {
  tabConverter = new QWidget;
  tabConverter->setObjectName(QStringLiteral("tabConverter"));
  auto* lay = new QGridLayout(tabConverter);
  QWidget* p = tabConverter;
  lblPresets = Label(p, "lblPresets", "Presets:");
  cmbPresets = new QComboBox(p);
  cmbPresets->setObjectName(QStringLiteral("cmbPresets"));
  cmbPresets->addItems({QStringLiteral("Split multiFASTA in individual FASTA files"),
                        QStringLiteral("Convert multiple FASTA files to multiFASTA"),
                        QStringLiteral("Convert chromatograms to FASTA"),
                        QStringLiteral("Convert chromatograms to multiFASTA"),
                        QStringLiteral("Consolidate input files")});
  // Index -1 leaves the presets combo showing no preset at start.
  cmbPresets->setCurrentIndex(-1);
  radNothing1 = Radio(p, "radNothing1", "Nothing");
  radOrigName = Radio(p, "radOrigName", "Original file name");
  radUserDefined = Radio(p, "radUserDefined", "This string:");
  edtUserName = Edit(p, "edtUserName");
  grpNameStart = Group(p, "grpNameStart", "Output name begins with", {radNothing1, radOrigName, radUserDefined, edtUserName});
  radNothing2 = Radio(p, "radNothing2", "Nothing");
  radComment = Radio(p, "radComment", "Comments");
  radIncrement = Radio(p, "radIncrement", "An incrementing number");
  grpNameEnd = Group(p, "grpNameEnd", "Output name ends with", {radNothing2, radComment, radIncrement});
  radSnglFasta = Radio(p, "radSnglFasta", "One FASTA file per input");
  radMultiFasta = Radio(p, "radMultiFasta", "One multiFASTA file");
  auto* grpOutput = Group(p, "grpOutput", "Output", {radSnglFasta, radMultiFasta});
  radOrigComment = Radio(p, "radOrigComment", "Keep original comments");
  radFNameComment = Radio(p, "radFNameComment", "File name as comment");
  radNoComments = Radio(p, "radNoComments", "No comments");
  chkUseFileName = Check(p, "chkUseFileName", "Use filename if no comment found");
  // This box has no row in the option table, so every start sets it to checked here.
  chkUseFileName2 = Check(p, "chkUseFileName2", "Use filename if no comment found");
  chkUseFileName2->setChecked(true);
  auto* grpComments =
      Group(p, "grpComments", "Comments", {radOrigComment, radFNameComment, radNoComments, chkUseFileName, chkUseFileName2});
  chkSubFolder = Check(p, "chkSubFolder", "Output into a new folder");
  chkRemVectors = Check(p, "chkRemVectors", "Remove vectors");
  chkTrimEnds = Check(p, "chkTrimEnds", "Trim low quality ends");
  chkExtraSepar = Check(p, "chkExtraSepar", "Blank line between records");
  spnSplit = Spin(p, "spnSplit", 10, 99999999);
  lblOverwriteWarn = Label(p, "lblOverwriteWarn", "Warning: the output files will overwrite the input files!");
  lblOverwriteWarn->hide();
  lay->addWidget(lblPresets, 0, 0);
  lay->addWidget(cmbPresets, 0, 1);
  lay->addWidget(grpNameStart, 1, 0);
  lay->addWidget(grpNameEnd, 1, 1);
  lay->addWidget(grpOutput, 2, 0);
  lay->addWidget(grpComments, 2, 1);
  lay->addWidget(chkSubFolder, 3, 0);
  lay->addWidget(chkRemVectors, 3, 1);
  lay->addWidget(chkTrimEnds, 4, 0);
  lay->addWidget(chkExtraSepar, 4, 1);
  lay->addWidget(new QLabel(QStringLiteral("Line length:"), p), 5, 0);
  lay->addWidget(spnSplit, 5, 1);
  lay->addWidget(lblOverwriteWarn, 6, 0, 1, 2);
  btnHelpConverter = HelpButton(p, "btnHelpConverter", "multifasta-converter");
  lay->addWidget(btnHelpConverter, 0, 2);
  lay->setRowStretch(7, 1);
  return tabConverter;
}

QWidget* TFrmManager::BuildProjOptPage() {
  tabProjOpt = new QWidget;
  tabProjOpt->setObjectName(QStringLiteral("tabProjOpt"));
  QWidget* p = tabProjOpt;
  auto* lay = new QGridLayout(p);
  rdFas = Radio(p, "rdFas", "FASTA");
  rdSEQ = Radio(p, "rdSEQ", "SEQ");
  rdTXT = Radio(p, "rdTXT", "TXT");
  lay->addWidget(Group(p, "grpContigFormat", "Save contig as", {rdFas, rdSEQ, rdTXT}), 0, 0);
  chkAutoSavePrj = Check(p, "chkAutoSavePrj", "Auto save project");
  chkAutoSaveCntg = Check(p, "chkAutoSaveCntg", "Auto save contig");
  chkAppendPrefix = Check(p, "chkAppendPrefix", "Add the 'Contig - ' prefix to contig names");
  auto* maxName = new QWidget(p);
  auto* ml = new QHBoxLayout(maxName);
  ml->setContentsMargins(0, 0, 0, 0);
  // ProjectOnlyName and UseCurrentFolder cut the generated project name to this many characters,
  // until the user types a name.
  spnMaxProjName = Spin(maxName, "spnMaxProjName", 1, 250);
  ml->addWidget(new QLabel(QStringLiteral("Longest generated project name:"), maxName));
  ml->addWidget(spnMaxProjName);
  lay->addWidget(Group(p, "grpSaving", "Saving", {chkAutoSavePrj, chkAutoSaveCntg, chkAppendPrefix, maxName}), 0, 1);
  radCopyFiles = Radio(p, "radCopyFiles", "Copy the files");
  radMoveFiles = Radio(p, "radMoveFiles", "Move the files");
  radDontMove = Radio(p, "radDontMove", "Do nothing");
  lay->addWidget(Group(p, "grpBatchFiles", "Invalid and unassembled samples", {radCopyFiles, radMoveFiles, radDontMove}),
                 1, 0);
  // GetAssemblyParam reads these three values when an assembly is set up; the spin box ranges are
  // the only bounds applied here.
  spnWordSize = Spin(p, "spnWordSize", 6, 100);
  spnMinOverlap = Spin(p, "spnMinOverlap", 6, 1000);
  spnIdentPerc = Spin(p, "spnIdentPerc", 1, 100);
  chkAutoOpen = Check(p, "chkAutoOpen", "Auto open this tab on assembly failure");
  grpAsmEngine = new QGroupBox(QStringLiteral("Assembler engine"), p);
  grpAsmEngine->setObjectName(QStringLiteral("grpAsmEngine"));
  {
    auto* f = new QFormLayout(grpAsmEngine);
    // The controls were created on the page; they move into the group box before the form layout
    // places them.
    spnWordSize->setParent(grpAsmEngine);
    spnMinOverlap->setParent(grpAsmEngine);
    spnIdentPerc->setParent(grpAsmEngine);
    chkAutoOpen->setParent(grpAsmEngine);
    f->addRow(QStringLiteral("Word size:"), spnWordSize);
    f->addRow(QStringLiteral("Minimum overlap:"), spnMinOverlap);
    f->addRow(QStringLiteral("Identity percent:"), spnIdentPerc);
    f->addRow(chkAutoOpen);
  }
  lay->addWidget(grpAsmEngine, 1, 1);
  chkSeqDir = Check(p, "chkSeqDir", "Detect the direction from the file name");
  spnSeqDir = Spin(p, "spnSeqDir", 1, 255);
  lblSeqDir = Label(p, "lblSeqDir", "Position of the direction letter:");
  lblDirectionTest = Label(p, "lblDirectionTest");
  lblDirectionTest->setFont(QFont(QStringLiteral("DejaVu Sans Mono")));
  auto* dir = new QGroupBox(QStringLiteral("Sequence direction"), p);
  dir->setObjectName(QStringLiteral("grpDirection"));
  {
    auto* f = new QGridLayout(dir);
    for (QWidget* w : std::initializer_list<QWidget*>{chkSeqDir, spnSeqDir, lblSeqDir, lblDirectionTest}) w->setParent(dir);
    f->addWidget(chkSeqDir, 0, 0, 1, 2);
    f->addWidget(lblSeqDir, 1, 0);
    f->addWidget(spnSeqDir, 1, 1);
    f->addWidget(lblDirectionTest, 2, 0, 1, 2);
  }
  lay->addWidget(dir, 2, 0, 1, 2);
  lay->setRowStretch(3, 1);
  return tabProjOpt;
}

QWidget* TFrmManager::BuildPatternPage() {
  tabPaternBatch = new QWidget;
  tabPaternBatch->setObjectName(QStringLiteral("tabPaternBatch"));
  QWidget* p = tabPaternBatch;
  auto* lay = new QVBoxLayout(p);
  auto* kinds = new QHBoxLayout;
  radPatternFixed = Radio(p, "radPatternFixed", "Fixed length pattern");
  radPatternSepar = Radio(p, "radPatternSepar", "Pattern with separator");
  kinds->addWidget(radPatternFixed);
  kinds->addWidget(radPatternSepar);
  lay->addLayout(kinds);

  grpPatternFixed = new QGroupBox(QStringLiteral("Fixed length pattern"), p);
  grpPatternFixed->setObjectName(QStringLiteral("grpPatternFixed"));
  {
    auto* g = new QGridLayout(grpPatternFixed);
    edtTestBox1 = Edit(grpPatternFixed, "edtTestBox1");
    spnFixedLength = Spin(grpPatternFixed, "spnFixedLength", 1, 255);
    lblFixedPart = Label(grpPatternFixed, "lblFixedPart");
    lblVarPart = Label(grpPatternFixed, "lblVarPart");
    lblExtension1 = Label(grpPatternFixed, "lblExtension1");
    g->addWidget(new QLabel(QStringLiteral("Test name:"), grpPatternFixed), 0, 0);
    g->addWidget(edtTestBox1, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Length of the fixed part:"), grpPatternFixed), 1, 0);
    g->addWidget(spnFixedLength, 1, 1);
    g->addWidget(lblFixedPart, 2, 1);
    g->addWidget(lblVarPart, 2, 2);
    g->addWidget(lblExtension1, 2, 3);
  }
  lay->addWidget(grpPatternFixed);

  grpPatternSepar = new QGroupBox(QStringLiteral("Pattern with separator"), p);
  grpPatternSepar->setObjectName(QStringLiteral("grpPatternSepar"));
  {
    auto* g = new QGridLayout(grpPatternSepar);
    edtTestBox2 = Edit(grpPatternSepar, "edtTestBox2");
    edtSeparator = Edit(grpPatternSepar, "edtSeparator");
    radFixedPart1 = Radio(grpPatternSepar, "radFixedPart1", "The first part of the name is invariable");
    radFixedPart2 = Radio(grpPatternSepar, "radFixedPart2", "The second part of the name is invariable");
    lblSeparatorWarn = Label(grpPatternSepar, "lblSeparatorWarn");
    lblPart1 = Label(grpPatternSepar, "lblPart1");
    lblSeparator = Label(grpPatternSepar, "lblSeparator");
    lblPart2 = Label(grpPatternSepar, "lblPart2");
    lblExtension2 = Label(grpPatternSepar, "lblExtension2");
    // Auto fill lets a background colour set in these labels' palettes show behind the two name
    // parts.
    for (QLabel* l : {lblPart1, lblPart2}) l->setAutoFillBackground(true);
    g->addWidget(new QLabel(QStringLiteral("Test name:"), grpPatternSepar), 0, 0);
    g->addWidget(edtTestBox2, 0, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Separator:"), grpPatternSepar), 1, 0);
    g->addWidget(edtSeparator, 1, 1);
    g->addWidget(radFixedPart1, 2, 0, 1, 5);
    g->addWidget(radFixedPart2, 3, 0, 1, 5);
    g->addWidget(lblSeparatorWarn, 4, 0, 1, 5);
    g->addWidget(lblPart1, 5, 1);
    g->addWidget(lblSeparator, 5, 2);
    g->addWidget(lblPart2, 5, 3);
    g->addWidget(lblExtension2, 5, 4);
  }
  lay->addWidget(grpPatternSepar);
  btnImportTestName = Button(p, "btnImportTestName", "Import file name for testing");
  auto* importRow = new QHBoxLayout;
  importRow->addWidget(btnImportTestName, 1);
  btnHelpPattern = HelpButton(p, "btnHelpPattern", "batch-by-name-pattern");
  importRow->addWidget(btnHelpPattern);
  lay->addLayout(importRow);
  lblPatternHelp = Label(p, "lblPatternHelp");
  lblPatternHelp->setWordWrap(true);
  lay->addWidget(lblPatternHelp, 1);
  return tabPaternBatch;
}

QWidget* TFrmManager::BuildTrimPage() {
  tabTrim = new QWidget;
  tabTrim->setObjectName(QStringLiteral("tabTrim"));
  QWidget* p = tabTrim;
  auto* lay = new QGridLayout(p);
  auto* trim = new QGroupBox(QStringLiteral("Trimming engine"), p);
  trim->setObjectName(QStringLiteral("grpTrimEngine"));
  {
    auto* f = new QFormLayout(trim);
    // GetTrimParam reads these three values. Preview applies them to the preview sample, and
    // WireControls makes any change of them refresh the preview.
    spnGoodBasesNr = Spin(trim, "spnGoodBasesNr", 1, 100);
    spnWindLength = Spin(trim, "spnWindLength", 1, 1000);
    spnTrimmQvTreshold = Spin(trim, "spnTrimmQvTreshold", 0, 100);
    f->addRow(QStringLiteral("Good bases (%):"), spnGoodBasesNr);
    f->addRow(QStringLiteral("Window length:"), spnWindLength);
    f->addRow(QStringLiteral("QV threshold:"), spnTrimmQvTreshold);
  }
  lay->addWidget(trim, 0, 0);
  auto* amb = new QGroupBox(QStringLiteral("Ambiguity correction"), p);
  amb->setObjectName(QStringLiteral("grpAmbiguity"));
  {
    auto* f = new QFormLayout(amb);
    spnAmbigQvTresh = Spin(amb, "spnAmbigQvTresh", 0, 100);
    chkHomopolFix = Check(amb, "chkHomopolFix", "Homopolymer correction");
    chkRecallNs = Check(amb, "chkRecallNs", "Recall N peaks");
    f->addRow(QStringLiteral("QV needed against a gap:"), spnAmbigQvTresh);
    btnHelpHomopolymer = HelpButton(amb, "btnHelpHomopolymer", "homopolymer-correction");
    auto* homopol = new QHBoxLayout;
    homopol->addWidget(chkHomopolFix, 1);
    homopol->addWidget(btnHelpHomopolymer);
    f->addRow(homopol);
    f->addRow(chkRecallNs);
  }
  lay->addWidget(amb, 0, 1);
  chkRecomputeQV = Check(p, "chkRecomputeQV", "Use the internal QV algorithm");
  chkTrustFasta = Check(p, "chkTrustFasta", "Trust FASTA files");
  chkAltBsCaller = Check(p, "chkAltBsCaller", "Alternative base caller");
  // Hidden, but still listed in the option table, so its stored value is still read and written
  // back.
  chkAltBsCaller->hide();
  lay->addWidget(Group(p, "grpBaseQuality", "Base quality", {chkRecomputeQV, chkTrustFasta, chkAltBsCaller}), 1, 0);
  btnOptimizeHigh = Button(p, "btnOptimizeHigh", "High quality samples");
  btnOptimizeAvrg = Button(p, "btnOptimizeAvrg", "Normal samples");
  btnOptimizeLow = Button(p, "btnOptimizeLow", "Low quality samples");
  btnOptimizeVeryLow = Button(p, "btnOptimizeVeryLow", "Very low quality samples");
  lay->addWidget(Group(p, "grpPresets", "Optimize for", {btnOptimizeHigh, btnOptimizeAvrg, btnOptimizeLow, btnOptimizeVeryLow}),
                 1, 1);
  btnGoToVect = Button(p, "btnGoToVect", "Vector removal...");
  lay->addWidget(btnGoToVect, 2, 1);
  lay->setRowStretch(3, 1);

  // A drop-down with three checkable entries, attached to actQOptimize; the page itself uses the
  // four buttons above.
  mnuOptimize = new QMenu(this);
  mnuOptimize->setObjectName(QStringLiteral("mnuOptimize"));
  auto item = [this](QAction*& a, const char* Name, const char* Caption) {
    a = mnuOptimize->addAction(QString::fromLatin1(Caption));
    a->setObjectName(QString::fromLatin1(Name));
    a->setCheckable(true);
  };
  item(mnuOptimizeHigh, "mnuOptimizeHigh", "High quality samples");
  item(mnuOptimizeAvrg, "mnuOptimizeAvrg", "Normal samples");
  item(mnuOptimizeLow, "mnuOptimizeLow", "Low quality samples");
  actQOptimize->setMenu(mnuOptimize);
  return tabTrim;
}

QWidget* TFrmManager::BuildVectorsPage() {
  tabVectors = new QWidget;
  tabVectors->setObjectName(QStringLiteral("tabVectors"));
  QWidget* p = tabVectors;
  auto* lay = new QGridLayout(p);
  lblVectorsTitle = Label(p, "lblVectorsTitle");
  lay->addWidget(lblVectorsTitle, 0, 0, 1, 4);
  lstVectors = new TVantorVectorList(p);
  lstVectors->setObjectName(QStringLiteral("lstVectors"));
  lay->addWidget(lstVectors, 1, 0, 1, 4);
  edtVectorName = Edit(p, "edtVectorName");
  edtVectorSeq = Edit(p, "edtVectorSeq");
  lay->addWidget(new QLabel(QStringLiteral("Name:"), p), 2, 0);
  lay->addWidget(edtVectorName, 2, 1);
  lay->addWidget(new QLabel(QStringLiteral("Sequence:"), p), 2, 2);
  lay->addWidget(edtVectorSeq, 2, 3);
  auto* buttons = new QHBoxLayout;
  btnVectorAdd = Button(p, "btnVectorAdd", "Add");
  btnVectorDelete = Button(p, "btnVectorDelete", "Delete");
  btnVectorCancel = Button(p, "btnVectorCancel", "Cancel");
  btnVectorApply = Button(p, "btnVectorApply", "Apply");
  for (QPushButton* b : {btnVectorAdd, btnVectorDelete, btnVectorCancel, btnVectorApply}) buttons->addWidget(b);
  lay->addLayout(buttons, 3, 0, 1, 4);
  radVectorKeep = Radio(p, "radVectorKeep", "Keep the recognition sequence");
  radVectorCut = Radio(p, "radVectorCut", "Cut the recognition sequence");
  chkShowVectors = Check(p, "chkShowVectors", "Highlight recognition sequences");
  lay->addWidget(Group(p, "grpVectorKeep", "When cleaning", {radVectorKeep, radVectorCut, chkShowVectors}), 4, 0, 1, 2);
  imgVectorHelp = Label(p, "imgVectorHelp");
  lay->addWidget(imgVectorHelp, 4, 2, 1, 2);
  btnHelpVectors = HelpButton(p, "btnHelpVectors", "vector-removal");
  lay->addWidget(btnHelpVectors, 5, 3, Qt::AlignRight);
  return tabVectors;
}

QWidget* TFrmManager::BuildMutationsPage() {
  tabMutations = new QWidget;
  tabMutations->setObjectName(QStringLiteral("tabMutations"));
  auto* f = new QFormLayout(tabMutations);
  // GetSnpParam reads these three percentages for mutation detection.
  spnSnpRatio = Spin(tabMutations, "spnSnpRatio", 0, 100);
  spnSnpDistance = Spin(tabMutations, "spnSnpDistance", 0, 100);
  spnMutantOverlap = Spin(tabMutations, "spnMutantOverlap", 0, 100);
  f->addRow(QStringLiteral("Area ratio (%):"), spnSnpRatio);
  f->addRow(QStringLiteral("Scan distance (%):"), spnSnpDistance);
  f->addRow(QStringLiteral("Overlap area (%):"), spnMutantOverlap);
  btnGoToSeqOptions = Button(tabMutations, "btnGoToSeqOptions", "Sequence processing options...");
  f->addRow(btnGoToSeqOptions);
  return tabMutations;
}

QWidget* TFrmManager::BuildLogPage() {
  tabLog = new QWidget;
  tabLog->setObjectName(QStringLiteral("tabLog"));
  QWidget* p = tabLog;
  auto* lay = new QVBoxLayout(p);
  Log = new TRichLog(p);
  Log->setObjectName(QStringLiteral("Log"));
  lay->addWidget(Log, 1);
  auto* row = new QHBoxLayout;
  chkCloseLog = Check(p, "chkCloseLog", "Close log on click");
  chkLogAutoSw = Check(p, "chkLogAutoSw", "Switch to log when a job starts");
  chkAutoSaveLog = Check(p, "chkAutoSaveLog", "Auto save log");
  lblAutoSaveLog = Label(p, "lblAutoSaveLog", "The log will be saved in project's folder");
  row->addWidget(chkCloseLog);
  row->addWidget(chkLogAutoSw);
  row->addWidget(chkAutoSaveLog);
  row->addWidget(lblAutoSaveLog);
  row->addStretch(1);
  lay->addLayout(row);
  auto* row2 = new QHBoxLayout;
  trkLogVerbosity = new QSlider(Qt::Horizontal, p);
  trkLogVerbosity->setObjectName(QStringLiteral("trkLogVerbosity"));
  // ApplyDefaults passes the slider's value to Log->SetVerbosity, and a page step of 1 moves one
  // level per click in the groove.
  trkLogVerbosity->setRange(1, 6);
  trkLogVerbosity->setPageStep(1);
  lblVerbosity = Label(p, "lblVerbosity");
  btnSaveLog = Button(p, "btnSaveLog", "Save log...");
  btnCopyLog = Button(p, "btnCopyLog", "Copy");
  btnClearLog = Button(p, "btnClearLog", "Clear");
  row2->addWidget(lblVerbosity);
  row2->addWidget(trkLogVerbosity, 1);
  row2->addWidget(btnSaveLog);
  row2->addWidget(btnCopyLog);
  row2->addWidget(btnClearLog);
  lay->addLayout(row2);
  return tabLog;
}

QWidget* TFrmManager::BuildLogMutPage() {
  tabLogMut = new QWidget;
  tabLogMut->setObjectName(QStringLiteral("tabLogMut"));
  auto* lay = new QVBoxLayout(tabLogMut);
  LogMutations = new TEnhStrGrid(tabLogMut);
  LogMutations->setObjectName(QStringLiteral("LogMutations"));
  lay->addWidget(LogMutations, 1);
  btnSaveMutLog = Button(tabLogMut, "btnSaveMutLog", "Save log...");
  lay->addWidget(btnSaveMutLog, 0, Qt::AlignRight);
  return tabLogMut;
}

// ---------------------------------------------------------------------------------------------
// Options and the settings file
// ---------------------------------------------------------------------------------------------

void TFrmManager::BuildOptionTable() {
  // T and F are the stored forms of checked and unchecked. The optional fifth entry names the
  // radio button that is checked when the stored value is false; only pairs whose partner has no
  // row of its own use it. In groups that have one row per radio button, a 0 changes nothing, so
  // when several rows hold 1 the last of them wins.
  const QString T = QStringLiteral("1"), F = QStringLiteral("0");
  FOptions = {
      {"ProjName", "chkAutoGenPath", chkAutoGenPath, T},
      {"ProjName", "AppendPrefix", chkAppendPrefix, T},
      {"ProjName", "spnMaxProjName", spnMaxProjName, QStringLiteral("30")},
      {"AutoDirection", "chkSeqDir", chkSeqDir, F},
      {"AutoDirection", "spnSeqDir", spnSeqDir, QStringLiteral("1")},
      {"FileNameBatch", "radPatternFixed", radPatternFixed, T, radPatternSepar},
      {"FileNameBatch", "edtTestBox1", edtTestBox1, QStringLiteral("E10B082F.SCF")},
      {"FileNameBatch", "Length", spnFixedLength, QStringLiteral("7")},
      {"FileNameBatch", "edtTestBox2", edtTestBox2, QStringLiteral("E10B082_F01.SCF")},
      {"FileNameBatch", "edtSeparator", edtSeparator, QStringLiteral("_")},
      {"FileNameBatch", "radFixedPart1", radFixedPart1, T, radFixedPart2},
      {"ProjManager", "Usereference", chkRefer, F},
      {"ProjManager", "ReferenceFile", edtReference, QString::fromLatin1(kRefPlaceholder)},
      {"Contig", "Save as Fasta", rdFas, T},
      {"Contig", "Save as Seq", rdSEQ, F},
      {"Contig", "Save as Txt", rdTXT, F},
      {"General", "chkAutoSavePrj", chkAutoSavePrj, T},
      {"General", "chkAutoSaveCntg", chkAutoSaveCntg, T},
      {"Batch", "radCopyFiles", radCopyFiles, T},
      {"Batch", "radMoveFiles", radMoveFiles, F},
      {"Batch", "radDontMove", radDontMove, F},
      {"Ambiguity", "spnAmbigQvTresh", spnAmbigQvTresh, QStringLiteral("22")},
      {"Ambiguity", "chkHomopolFix", chkHomopolFix, T},
      {"Ambiguity", "chkRecallNs", chkRecallNs, T},
      {"ASSEMBLER", "spnWordSize", spnWordSize, QStringLiteral("20")},
      {"ASSEMBLER", "spnMinOverlap", spnMinOverlap, QStringLiteral("25")},
      {"ASSEMBLER", "spnIdentPerc", spnIdentPerc, QStringLiteral("75")},
      {"ASSEMBLER", "chkAutoOpen", chkAutoOpen, T},
      {"EndTrim", "spnGoodBasesNr", spnGoodBasesNr, QStringLiteral("60")},
      {"EndTrim", "spnTrimmQvTreshold", spnTrimmQvTreshold, QStringLiteral("20")},
      {"EndTrim", "spnWindLength", spnWindLength, QStringLiteral("16")},
      {"Colapsed", "pnlProjName", pnlProjName, T},
      {"Colapsed", "pnlReference", pnlReference, T},
      {"Colapsed", "pnlPreview", pnlPreview, F},
      {"Log", "CloseLogOnClk", chkCloseLog, F},
      {"Log", "chkLogAutoSw", chkLogAutoSw, T},
      {"Log", "chkAutoSaveLog", chkAutoSaveLog, F},
      {"Log", "trkLogVerbosity", trkLogVerbosity, QStringLiteral("2")},
      {"SNP", "spnSnpRatio", spnSnpRatio, QStringLiteral("50")},
      {"SNP", "spnSnpDistance", spnSnpDistance, QStringLiteral("50")},
      {"SNP", "spnMutantOverlap", spnMutantOverlap, QStringLiteral("70")},
      {"BaseQuality", "chkRecomputeQV", chkRecomputeQV, F},
      {"BaseQuality", "chkTrustFasta", chkTrustFasta, F},
      {"BaseQuality", "chkAltBsCaller", chkAltBsCaller, F},
      {"FastaConv", "radNothing1", radNothing1, F},
      {"FastaConv", "radOrigName", radOrigName, T},
      {"FastaConv", "radUserDefined", radUserDefined, F},
      {"FastaConv", "radNothing2", radNothing2, F},
      {"FastaConv", "radComment", radComment, F},
      {"FastaConv", "radIncrement", radIncrement, T},
      {"FastaConv", "chkSubFolder", chkSubFolder, T},
      {"FastaConv", "edtUserName", edtUserName, QStringLiteral("Sample_")},
      {"FastaConv", "radSnglFasta", radSnglFasta, F},
      {"FastaConv", "radMultiFasta", radMultiFasta, T},
      {"FastaConv", "chkRemVectors", chkRemVectors, T},
      {"FastaConv", "chkTrimEnds", chkTrimEnds, T},
      {"FastaConv", "radOrigComment", radOrigComment, T},
      {"FastaConv", "radFNameComment", radFNameComment, F},
      {"FastaConv", "radNoComments", radNoComments, F},
      {"FastaConv", "chkExtraSepar", chkExtraSepar, T},
      {"FastaConv", "chkUseFileName", chkUseFileName, T},
      {"FastaConv", "spnSplit", spnSplit, QStringLiteral("80")},
      {"Vectors", "KeepVector", radVectorKeep, T, radVectorCut},
      {"Vectors", "chkShowVectors", chkShowVectors, T},
  };
}

namespace {

// The value a control holds, in the form the settings file keeps it.
QString ControlValue(QObject* C) {
  // Radio buttons are QAbstractButtons too, so they save 1 or 0 like check boxes; the test order
  // matters only because the first cast that succeeds decides.
  if (auto* b = qobject_cast<QAbstractButton*>(C)) return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* s = qobject_cast<QSpinBox*>(C)) return QString::number(s->value());
  if (auto* s = qobject_cast<QSlider*>(C)) return QString::number(s->value());
  if (auto* e = qobject_cast<QLineEdit*>(C)) return e->text();
  if (auto* f = qobject_cast<vantor::TFoldPanel*>(C)) return f->isExpanded() ? QStringLiteral("1") : QStringLiteral("0");
  return {};
}

// Puts a stored value into a control. A radio button that reads False checks its opposite.
void SetControlValue(QObject* C, const QString& V, QAbstractButton* Opposite) {
  bool ok = false;
  // The text is trimmed before it is read as a number, so " 7 " gives 7. Text that is not an
  // integer leaves ok false: spin boxes and sliders keep their value, while check boxes, radio
  // buttons and fold panels take it as false.
  const int n = V.trimmed().toInt(&ok);
  if (auto* r = qobject_cast<QRadioButton*>(C)) {
    // A 0 never unchecks this radio button directly. It checks Opposite instead, which unchecks
    // this one when the two are exclusive siblings; without an Opposite, nothing changes.
    if (ok && n != 0)
      r->setChecked(true);
    else if (Opposite)
      Opposite->setChecked(true);
  } else if (auto* b = qobject_cast<QAbstractButton*>(C)) {
    b->setChecked(ok && n != 0);
  } else if (auto* s = qobject_cast<QSpinBox*>(C)) {
    // QSpinBox::setValue clamps to the range, so a stored 300 for spnMaxProjName becomes 250.
    if (ok) s->setValue(n);
  } else if (auto* s = qobject_cast<QSlider*>(C)) {
    if (ok) s->setValue(n);
  } else if (auto* e = qobject_cast<QLineEdit*>(C)) {
    // A line edit takes the stored text exactly as it is, including an empty string.
    e->setText(V);
  } else if (auto* f = qobject_cast<vantor::TFoldPanel*>(C)) {
    if (ok && n != 0)
      f->Expand();
    else
      f->Collaps();
  }
}

}  // namespace

void TFrmManager::ApplyDefaults() {
  for (const ROption& o : FOptions) SetControlValue(o.Control, o.Default, o.Opposite);
  lblHelp->setFixedHeight(91);
  lblVectorsTitle->setText(QStringLiteral("Recognition sequence for vector cleaning"));
  // The label's visibility comes from the check box once its default is in place.
  lblAutoSaveLog->setVisible(chkAutoSaveLog->isChecked());
  Log->SetVerbosity(trkLogVerbosity->value());
}

void TFrmManager::LoadSettings() {
  TVantorIniFile ini = TVantorIniFile::CreateR("ProjManager");
  // The recent-folder list is bound to the settings file and loaded only on the first call; later
  // loads leave it alone.
  if (!FSettingsLoaded) {
    // The recent folders live in the settings file, section "MRU List".
    mruFolders->SetIniFile(Q(TVantorIniFile::IniFilePath()));
    mruFolders->Loaded();
    MRUListChanged();
  }
  const int filter = ini.ReadInteger("ProjManager", "FilterComboBox", 0);
  // A stored index outside the combo's items falls back to 0, the all-supported-files filter.
  FilterComboBox->setCurrentIndex(filter >= 0 && filter < FilterComboBox->count() ? filter : 0);
  Msg_CheckParameters = ini.ReadInteger("Msg", "Msg_CheckParameters", 0);
  Msg_TasksShortcut = ini.ReadInteger("Msg", "Msg_TasksShortcut", 0);
  Msg_SeqViewerCount = ini.ReadInteger("Msg", "Msg_SeqViewerCount", 0);
  lblHelp->setFixedHeight(91);
  lblVectorsTitle->setText(QStringLiteral("Recognition sequence for vector cleaning"));

  // Rows are read in table order, and three rows start extra work when they are reached: the start
  // folder after spnMaxProjName, the stored panel widths after ReferenceFile, and the preview
  // action's check after pnlPreview. Moving those rows moves when that work happens.
  for (const ROption& o : FOptions) {
    // A key missing from the file yields the row's default, so the control gets the same value
    // ApplyDefaults would give it.
    const QString v = Q(ini.ReadString(o.Section, o.Key, S(o.Default)));
    SetControlValue(o.Control, v, o.Opposite);
    if (std::string_view(o.Key) == "spnMaxProjName") {
      // The start folder sits here in the table's order.
      std::string last = ini.ReadString("ProjManager", "Last Folder", DemoSamplesFolder());
      // Linux has no drive letters: an absolute path to an existing folder is usable.
      if (last.empty() || last.front() != '/' || !FolderExists(last)) last = AppFolder();
      // SetCurrentFolder removes trailing slashes, so the "/data/run1/" that SaveSettings writes
      // selects the same folder as "/data/run1".
      SetCurrentFolder(Q(last));
    }
    if (std::string_view(o.Key) == "ReferenceFile") {
      // Each width is applied only when its key exists, so with no stored value the layout keeps
      // its own sizes.
      for (const char* key : {"Directory.Width", "pnlSampleExplor.Width"}) {
        if (!ini.ValueExists("ProjManager", key)) continue;
        const int w = ini.ReadInteger("ProjManager", key, 777);
        if (std::string_view(key) == "Directory.Width") {
          Directory->resize(w, Directory->height());
        } else {
          QList<int> sizes = SplitterJob->sizes();
          // The explorer gets the stored width and the other side gets the rest of the splitter's
          // current total, at least 1. For example, sizes 300 and 600 with a stored 250 become 250
          // and 650.
          if (sizes.size() == 2) SplitterJob->setSizes({w, std::max(1, sizes[0] + sizes[1] - w)});
        }
      }
    }
    if (std::string_view(o.Key) == "pnlPreview") {
      // Skipped when MainAction finds no such action; otherwise the main window's preview toggle
      // matches the panel's stored fold state.
      if (QAction* prev = MainAction("actPrevChroma")) prev->setChecked(pnlPreview->isExpanded());
    }
  }
  lblAutoSaveLog->setVisible(chkAutoSaveLog->isChecked());
  // The derived displays are refreshed once every control holds its stored value; the reference
  // box colour depends on both chkRefer and edtReference.
  VerbosityChanged();
  ReferenceColour();
  PageControl->setCurrentWidget(tabBuilder);
  // From here on the destructor may save, FileListClick responds, and trim value changes refresh
  // the preview, even during start-up.
  FSettingsLoaded = true;
}

QRect TFrmManager::NormalBounds() const {
  // Returns the bounds to store: the sub-window's geometry when it is shown normally, else the
  // last normal bounds that TrackFrameBounds recorded, else a top-level window's normalGeometry,
  // else the frame's current geometry.
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  QWidget* frame = sub ? static_cast<QWidget*>(sub) : const_cast<TFrmManager*>(this);
  const bool normal = !(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  if (sub && normal) return sub->geometry();
  // A minimised sub-window reports its icon; a frame being torn down is no longer a sub-window.
  if (FNormalBounds.isValid()) return FNormalBounds;
  if (!sub && frame->isWindow() && !normal) return frame->normalGeometry();
  return frame->geometry();
}

void TFrmManager::SaveSettingsAtExit() {
  // Writes at most once. FSavedAtExit makes later calls and the destructor skip, and nothing is
  // written before LoadSettings has run, so the defaults never replace the user's file.
  if (!FSettingsLoaded || FSavedAtExit) return;
  SaveSettings();
  FSavedAtExit = true;
}

void TFrmManager::SaveSettings() {
  TVantorIniFile ini = TVantorIniFile::CreateW("ProjManager");
  const QRect r = NormalBounds();
  ini.WriteInteger("ProjManager", "Top", r.top());
  ini.WriteInteger("ProjManager", "Left", r.left());
  ini.WriteInteger("ProjManager", "Width", r.width());
  ini.WriteInteger("ProjManager", "Height", r.height());
  ini.WriteInteger("ProjManager", "FilterComboBox", FilterComboBox->currentIndex());
  // When this option is off, an empty Last Folder is written, and LoadSettings then starts in
  // AppFolder.
  const bool remember = SettingsChecked("chkLastFolder", true);
  ini.WriteString("ProjManager", "Last Folder", remember ? S(WithSlash(CurrentFolder())) : std::string());
  ini.WriteBool("ProjManager", "Usereference", chkRefer->isChecked());
  ini.WriteString("ProjManager", "ReferenceFile", S(edtReference->text()));
  ini.WriteInteger("Msg", "Msg_CheckParameters", Msg_CheckParameters);
  ini.WriteInteger("Msg", "Msg_TasksShortcut", Msg_TasksShortcut);
  ini.WriteInteger("Msg", "Msg_SeqViewerCount", Msg_SeqViewerCount);
  ini.WriteInteger("ProjManager", "Directory.Width", Directory->width());
  ini.WriteInteger("ProjManager", "pnlSampleExplor.Width", pnlExplorer->width());
  // Rows are written grouped by the sections in this list, and a row whose section is missing from
  // it is never saved by this loop. This is why the two "ProjManager" rows are written by hand
  // above.
  for (const char* section : {"ProjName", "FileNameBatch", "Contig", "General", "Batch", "EndTrim", "ASSEMBLER",
                              "Ambiguity", "Colapsed", "Log", "SNP", "BaseQuality", "FastaConv", "Vectors",
                              "AutoDirection"})
    for (const ROption& o : FOptions)
      if (std::string_view(o.Section) == section) ini.WriteString(o.Section, o.Key, S(ControlValue(o.Control)));
  // WriteFailed is checked once, after all writes; a failure goes only to the debug output, with
  // no box.
  if (ini.WriteFailed()) qDebug() << "Cannot save INI file to disk. File name: " << Q(AppName);
}

// ---------------------------------------------------------------------------------------------
// Wiring
// ---------------------------------------------------------------------------------------------

void TFrmManager::WireControls() {
  // The job list and output commands run through Guarded, so an exception becomes a log entry and
  // an error box instead of leaving the slot.
  connect(actAddFiles, &QAction::triggered, this, [this] { Guarded("actAddFiles", [this] { AddFiles(); }); });
  connect(actAddAll, &QAction::triggered, this, [this] { Guarded("actAddAll", [this] { AddAll(); }); });
  connect(actDelSelected, &QAction::triggered, this, [this] { Guarded("actDelSelected", [this] { DelSelected(); }); });
  connect(actDelAll, &QAction::triggered, this, [this] { Guarded("actDelAll", [this] { DelAll(); }); });
  connect(actRefresh, &QAction::triggered, this, [this] { RefreshExplorer(); });
  connect(actHelp, &QAction::triggered, this, [] { ShowTasksPanel(); });
  connect(actViewOutput, &QAction::triggered, this, [this] { Guarded("actViewOutput", [this] { ViewOutput(); }); });
  connect(actStartContig, &QAction::triggered, this,
          [this] { StartSingle(alAssembly, QStringLiteral("Running sequence assembly...")); });
  // The five mutation actions share one handler; each lambda gets its own copy of the mode, so
  // every action starts its own alignment mode.
  const std::pair<QAction*, TAlignmentMode> mutations[] = {{actStartMutDetA1, alMutSame1},
                                                           {actStartMutDetA2, alMutSame2},
                                                           {actStartMutDetB3, alMutHaplo3},
                                                           {actStartMutDetB4, alMutDiff4},
                                                           {actStartMutDetB5, alMutDiff5}};
  for (const auto& [action, mode] : mutations) {
    const TAlignmentMode m = mode;
    connect(action, &QAction::triggered, this, [this, m] { StartSingle(m, QStringLiteral("Running mutation detection...")); });
  }
  connect(actBatchFolders, &QAction::triggered, this, [this] { StartBatch(baBatchFold); });
  connect(actBatchPattern, &QAction::triggered, this, [this] { StartBatch(baBatchPtrn); });
  connect(actBatchClean, &QAction::triggered, this, [this] { StartBatchProcessing(true); });
  connect(actBatchConvert, &QAction::triggered, this, [this] { StartBatchProcessing(false); });

  // Job List
  JobList->OnChange = [this](vantor::TVantorListBox*, vantor::TLBNotifications) {
    // FBulkJobList silences this callback while code adds or removes many items at once; those
    // paths call JobListChange themselves, once, afterwards.
    if (!FBulkJobList) JobListChange();
  };
  // Mouse events arrive at the viewport rather than at the list itself, so the filter that handles
  // mouse-up is installed there.
  JobList->viewport()->installEventFilter(this);
  connect(JobList, &QListWidget::itemClicked, this, [this] { PreviewChromatogram(JobList); });
  connect(JobList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* it) { Guarded("JobList", [&] { OpenInViewerMode(it->text()); }); });

  // Sample Explorer
  FileList->OnClick = [this](vantor::TVantorFileList*) { FileListClick(); };
  FileList->OnChange = [this](vantor::TVantorFileList*) { FileListChange(); };
  // Key releases arrive at the list and mouse presses and moves at its viewport; eventFilter uses
  // the first to refresh the preview and the second to start dragging the selected files.
  FileList->installEventFilter(this);
  FileList->viewport()->installEventFilter(this);
  connect(FileList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
    lblDblClick->hide();
    const QString file = FileList->Directory() + it->text();
    Guarded("FileList", [&] { OpenInViewerMode(file); });
  });
  Directory->OnChange = [this](vantor::TVantorDirListBox*) { DirectoryChange(); };
  Directory->viewport()->installEventFilter(this);
  connect(FilterComboBox, &QComboBox::currentIndexChanged, this, [this] { FilterChange(); });
  connect(DriveComboBox, &QComboBox::activated, this, [this] { DriveChange(); });
  connect(btnDesktop, &QPushButton::clicked, this, [this] { SetCurrentFolder(Q(GetDesktopFolder())); });
  connect(btnMyDocs, &QPushButton::clicked, this, [this] { SetCurrentFolder(Q(GetMyDocuments())); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    QString folder = CurrentFolder();
    if (SelectFolderDialog(QStringLiteral("Browse folders..."), folder)) SetCurrentFolder(folder);
  });
  // A click on the explorer caption saves the settings immediately (see eventFilter).
  lblSampleExplorer->installEventFilter(this);
  FillDriveBox();

  // Project name, path and reference
  edtPrjName->installEventFilter(this);
  edtProjPath->installEventFilter(this);
  edtPrjName->setToolTip(QString::fromLatin1(kNameHint));
  connect(edtPrjName, &QLineEdit::textChanged, this, [this] { PrjNameChange(); });
  connect(btnUseCurrent, &QPushButton::clicked, this, [this] { UseCurrentFolder(); });
  // Any click, whether it checks or unchecks the box, refills the project name and path from the
  // current folder.
  connect(chkAutoGenPath, &QCheckBox::clicked, this, [this] { UseCurrentFolder(); });
  connect(btnBrowsePath, &QPushButton::clicked, this, [this] { BrowseProjectPath(); });
  connect(btnReference, &QPushButton::clicked, this, [this] { BrowseReference(); });
  // Only the button that turns on shows its extension beside the name box, so the other button's
  // "off" toggle does not overwrite it.
  for (QRadioButton* r : {rdFas, rdSEQ, rdTXT})
    connect(r, &QRadioButton::toggled, this, [this](bool On) {
      if (On) lblProjExtension->setText(QString::fromStdString(ContigExtension()));
    });
  connect(chkRefer, &QCheckBox::toggled, this, [this] { ReferenceColour(); });
  connect(edtReference, &QLineEdit::textChanged, this, [this] { ReferenceColour(); });
  edtReference->installEventFilter(this);
  pnlProjName->AfterExpand = [this](vantor::TFoldPanel*) {
    ShowTutorialMsg(Q(AppName) + QStringLiteral(" automatically chooses a project name for you. To override it, "
                                                "enter a new name in the 'Project name' box."));
  };
  // Folding the panel shows the same tutorial text as unfolding it.
  pnlProjName->AfterCollaps = pnlProjName->AfterExpand;

  // Preview
  pnlPreview->OnFoldClicked = [this](vantor::TFoldPanel*, vantor::TFoldStatus Status, bool&) {
    if (QAction* prev = MainAction("actPrevChroma")) prev->setChecked(Status == vantor::fsExpanded);
    PreviewChromatogram(FileList);
  };
  for (QSpinBox* s : {spnGoodBasesNr, spnWindLength, spnTrimmQvTreshold})
    connect(s, &QSpinBox::valueChanged, this, [this] {
      // During start-up, before LoadSettings, these changes come from filling the controls, so
      // they build no preview.
      if (!StartingUp || FSettingsLoaded) PreviewChromatogram(FileList);
    });
}

void TFrmManager::Guarded(const char* Where, const std::function<void()>& Work) {
  // Only std::exception is caught. Its message goes to the log with Where as a prefix, for example
  // "actAddFiles: <message>", and to an error box.
  try {
    Work();
  } catch (const std::exception& e) {
    Log->AddError(std::string(Where) + ": " + e.what());
    ErrorBox(e.what());
  }
}

void TFrmManager::ShowProjManager() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // Shown in front as the active child, also over a maximised one: left to the MDI area it
    // would be maximised beside it, or raised behind the active child's focus. A Project
    // Manager the user maximised stays so.
    if (sub->isMaximized() && sub->isVisible()) {
      sub->raise();
      if (QMdiArea* mdi = sub->mdiArea()) mdi->setActiveSubWindow(sub);
    } else {
      seqforge::access::ShowInFrontNormal(this);
    }
    return;
  }
  // Outside an MDI area: a minimised window is restored first, then shown and raised.
  if (isMinimized()) showNormal();
  show();
  raise();
}

void TFrmManager::closeEvent(QCloseEvent* Event) {
  // Closing only minimises the window, and never while a job runs.
  Event->ignore();
  if (JobRunning) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    if (sub->isMaximized()) sub->showNormal();
    seqforge::access::MinimizeChild(this);
  } else {
    if (isMaximized()) showNormal();
    showMinimized();
  }
}

bool TFrmManager::eventFilter(QObject* Watched, QEvent* Event) {
  // The filter runs for every event in the program, so an exception here is caught and logged
  // instead of leaving the event loop; the event then goes on to the base class as if it were not
  // handled.
  try {
    const QEvent::Type t = Event->type();
    // Moves, resizes and state changes of this window's MDI frame keep FNormalBounds current,
    // because a minimised sub-window's geometry is not its normal one.
    if (Watched == parentWidget() && Watched->inherits("QMdiSubWindow")) TrackFrameBounds(t, Event);
    if (t == QEvent::ShortcutOverride || t == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(Event);
      auto* w = qobject_cast<QWidget*>(Watched);
      // inside means the event's target is this window or one of its descendants.
      const bool inside = w && (w == this || isAncestorOf(w));
      // While a job runs the engine sees Escape pressed in any window of the program.
      if (key->key() == Qt::Key_Escape && (inside || (JobRunning && w))) Aborted = true;
      // F1 and F5 are also the main window's keys; inside this window its own commands win.
      const bool ownKey = inside && key->modifiers() == Qt::NoModifier &&
                          (key->key() == Qt::Key_F1 || key->key() == Qt::Key_F5);
      if (t == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver F1/F5 as a plain key press instead of firing a
        // shortcut bound elsewhere; the key press branch below then runs this window's own action.
        if (ownKey) Event->accept();
        return false;
      }
      if (ownKey) {
        (key->key() == Qt::Key_F1 ? actHelp : actRefresh)->trigger();
        // Returning true consumes the key, so no other handler runs the command a second time.
        return true;
      }
      // A refused character in the name or path box is consumed here, before the line edit inserts
      // it. Keys that type nothing, such as the arrows, have empty text and pass.
      if (Watched == edtPrjName || Watched == edtProjPath) return NameKeyRefused(Watched, key->text());
      return false;
    }
    if (Watched == FileList && t == QEvent::KeyRelease) {
      PreviewChromatogram(FileList);
      return false;
    }
    if (Watched == JobList->viewport() && t == QEvent::MouseButtonRelease) {
      JobListMouseUp();
      return false;
    }
    if (Watched == Log->viewport()) {
      // A double click always returns to the builder tab; a single click does so only with "Close
      // log on click" checked.
      if (t == QEvent::MouseButtonDblClick || (t == QEvent::MouseButtonRelease && chkCloseLog->isChecked()))
        SwitchToLog(false);
      return false;
    }
    if (Watched == lblSampleExplorer && t == QEvent::MouseButtonRelease) {
      SaveSettings();
      SetStatusText(QStringLiteral("Program settings saved to disk."));
      PlayEventSound(3);
      return true;
    }
    if (Watched == FileList->viewport()) {
      if (t == QEvent::MouseButtonPress) FDragStart = static_cast<QMouseEvent*>(Event)->pos();
      if (t == QEvent::MouseMove) {
        auto* m = static_cast<QMouseEvent*>(Event);
        // A drag starts once the left button, with files selected, has moved at least the system
        // drag distance from the press point, measured as a Manhattan length. For example, a press
        // at (10,10) and a move to (13,12) give 3 + 2 = 5.
        if ((m->buttons() & Qt::LeftButton) && FileList->SelectionCount() > 0 &&
            (m->pos() - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
          StartFileDrag();
          return true;
        }
      }
      return false;
    }
    // The job list and the folder tree receive drag events on their viewports, the reference box
    // on itself. dropBox is the widget that is coloured and that decides which drop routine runs.
    QWidget* dropBox = Watched == JobList->viewport()     ? static_cast<QWidget*>(JobList)
                       : Watched == edtReference          ? static_cast<QWidget*>(edtReference)
                       : Watched == Directory->viewport() ? static_cast<QWidget*>(Directory)
                                                          : nullptr;
    if (dropBox && (t == QEvent::DragEnter || t == QEvent::DragMove)) {
      auto* d = static_cast<QDragMoveEvent*>(Event);
      if (d->mimeData()->hasUrls()) {
        // A move is reported as a copy, so the source is never deleted.
        d->setDropAction(Qt::CopyAction);
        d->accept();
        if (t == QEvent::DragEnter) SetBoxColour(dropBox, kDropHover);
      }
      // Every drag event on a target is consumed, even without URLs. When there are no URLs the
      // enter event is not accepted, so the drop is refused.
      return true;
    }
    if (dropBox && t == QEvent::DragLeave) {
      ResetBoxColour(dropBox);
      return true;
    }
    if (dropBox && t == QEvent::Drop) {
      auto* d = static_cast<QDropEvent*>(Event);
      const QStringList paths = UrlsToPaths(d->mimeData());
      d->setDropAction(Qt::CopyAction);
      d->accept();
      if (!paths.isEmpty()) {
        if (dropBox == JobList) DropOnJobList(paths);
        else if (dropBox == edtReference) DropOnReference(paths);
        else DropOnDirectory(paths);
      }
      return true;
    }
  } catch (const std::exception& e) {
    Log->AddError(e.what());
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFrmManager::TrackFrameBounds(QEvent::Type Type, QEvent* Event) {
  auto* frame = static_cast<QWidget*>(parentWidget());
  constexpr Qt::WindowStates kNotNormal = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
  if (Type == QEvent::WindowStateChange) {
    // Sent before the frame takes its new bounds: leaving the normal state keeps the old ones.
    if (!(static_cast<QWindowStateChangeEvent*>(Event)->oldState() & kNotNormal)) FNormalBounds = frame->geometry();
  } else if ((Type == QEvent::Move || Type == QEvent::Resize) && !(frame->windowState() & kNotNormal)) {
    FNormalBounds = frame->geometry();
  }
}

bool TFrmManager::NameKeyRefused(QObject* Box, const QString& Text) {
  const bool name = Box == edtPrjName;
  // Linux paths hold '/' (and ':'), so the path box refuses only the characters Windows
  // would refuse in a folder name.
  if (!Text.isEmpty() && HasAny(Text, name ? "\"*/:<>?\\|" : "\"*<>?|")) {
    PlayEventSound(2);
    return true;
  }
  // The first character typed marks the box as user-typed; from then on the generated name is no
  // longer shortened and the path no longer follows the explorer.
  if (!Text.isEmpty() && (name ? !PrjNameTyped : !PrjPathTyped)) (name ? PrjNameTyped : PrjPathTyped) = true;
  return false;
}

void TFrmManager::StartFileDrag() {
  QList<QUrl> urls;
  for (QListWidgetItem* it : FileList->selectedItems()) urls << QUrl::fromLocalFile(FileList->Directory() + it->text());
  if (urls.isEmpty()) return;
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  auto* drag = new QDrag(FileList);
  drag->setMimeData(mime);
  // exec blocks until the drop ends. Only a copy is offered, so a drop target cannot move the
  // files away. Afterwards FileListClick refreshes the status text and the preview.
  drag->exec(Qt::CopyAction);
  FileListClick();
}

// ---------------------------------------------------------------------------------------------
// Job List
// ---------------------------------------------------------------------------------------------

QStringList TFrmManager::JobFiles() const { return JobList->Items(); }

void TFrmManager::CheckJobList() {
  FBulkJobList = true;
  // The guard clears FBulkJobList on every way out of the function, including an exception thrown
  // by a file check.
  struct RRelease {
    bool& Flag;
    ~RRelease() { Flag = false; }
  } release{FBulkJobList};
  const int before = JobList->count();
  // Walking backwards means removing an item does not shift the indices still to be visited.
  for (int i = JobList->count() - 1; i >= 0; --i) {
    const QString f = JobList->item(i)->text();
    if (FileExists(S(f))) continue;
    delete JobList->takeItem(i);
    LogAndStatus(QStringLiteral("File does not exist. Automatically removed from Job List - ") + f);
  }
  // The second pass looks only at files that exist but are not a supported sample type; project
  // files get their own message.
  for (int i = JobList->count() - 1; i >= 0; --i) {
    const QString f = JobList->item(i)->text();
    if (IsSupportedFile(S(f))) continue;
    delete JobList->takeItem(i);
    if (IsProject(S(f)))
      LogAndStatus(QStringLiteral("\"") + f + QStringLiteral("\" is a project file. Automatically removed from Job List"));
    else
      LogAndStatus(QStringLiteral("Unsupported file type. Automatically removed from Job List - ") + f);
  }
  // The same file twice: the canonical paths are equal (names on Linux differ by case).
  auto canonical = [](const QString& f) {
    const QString c = QFileInfo(f).canonicalFilePath();
    // canonicalFilePath is empty for a path that no longer resolves, so the raw text serves as the
    // key then.
    return c.isEmpty() ? f : c;
  };
  // With 100 or more entries, the list is sorted (case-insensitive, ties broken by exact text) and
  // the first entry of each canonical path is kept. This is n log n but changes the order: "b",
  // "A", "a" sort to "A", "a", "b". Below 100 the order is kept and a quadratic scan removes
  // duplicates.
  if (JobList->count() >= 100) {
    QStringList items = JobList->Items();
    std::stable_sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
      const int c = QString::compare(a, b, Qt::CaseInsensitive);
      return c != 0 ? c < 0 : a < b;
    });
    QStringList kept;
    QSet<QString> seen;
    for (const QString& f : items)
      if (!seen.contains(canonical(f))) {
        seen.insert(canonical(f));
        kept << f;
      }
    JobList->SetItems(kept);
  } else {
    QStringList keys;
    for (int i = 0; i < JobList->count(); ++i) keys << canonical(JobList->item(i)->text());
    // Each entry, from the end, is removed when an earlier entry has the same key, so the earliest
    // occurrence survives; keys x, y, x drop the third.
    for (int i = JobList->count() - 1; i >= 1; --i)
      for (int j = 0; j < i; ++j)
        if (keys[i] == keys[j]) {
          const QString f = JobList->item(i)->text();
          delete JobList->takeItem(i);
          keys.removeAt(i);
          LogAndStatus(QStringLiteral("Duplicate file! Automatically removed from Job List - ") + f);
          break;
        }
  }
  // JobListChange runs once, and only when something was removed.
  if (JobList->count() != before) JobListChange();
}

void TFrmManager::JobListChange() {
  const int n = JobList->count();
  if (n == 0) {
    ShowTutorialMsg(QStringLiteral("You need at least two samples to create a contig."));
  } else if (n == 1) {
    ShowTutorialMsg(QStringLiteral("You need to add one more sample in order to create a contig."));
    AddTutorialMsg(QStringLiteral("HINT: You can DRAG AND DROP samples from Sample Explorer or even from Windows Explorer."));
  } else {
    ShowTutorialMsg(QStringLiteral("You can assemble these samples now."));
    AddTutorialMsg(QStringLiteral("You can assemble hundreds of samples at once by using the Batch Assembly function..."));
  }
  DirectionTest();
}

void TFrmManager::JobListMouseUp() {
  const int sel = JobList->SelCountEx();
  // The current file is named only when exactly one entry is selected.
  if (sel == 1 && JobList->currentItem())
    SetStatusText(QString::number(sel) + QStringLiteral(" files selected. Current file: ") + JobList->currentItem()->text());
  else
    SetStatusText(QString::number(sel) + QStringLiteral(" files selected"));
}

void TFrmManager::AddAll() {
  QApplication::setOverrideCursor(Qt::BusyCursor);
  struct RCursor {
    ~RCursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  // The file list is read from disk again first, so the job list gets exactly what the folder
  // holds now.
  FileList->ReadFileNames();
  FBulkJobList = true;
  // "Add all" replaces the job list instead of appending to it.
  JobList->clear();
  if (FileList->count() == 0) {
    FBulkJobList = false;
    JobListChange();
    PlayEventSound(2);
    return;
  }
  QStringList files;
  for (int i = 0; i < FileList->count(); ++i) files << FileList->Directory() + FileList->item(i)->text();
  JobList->addItems(files);
  FBulkJobList = false;
  JobListChange();
  CheckJobList();
  AddRecentItem(WithSlash(CurrentFolder()));
  // When this marker file exists in the system folder, "Add all" goes straight on to assembly:
  // task 1 is selected and the start action fires.
  if (FileExists(AppSysFolder() + "lazy_assemble_@AddAll_btn_press")) {
    TasksSelectTask(1);
    actStartContig->trigger();
  }
}

void TFrmManager::AddFiles() {
  QApplication::setOverrideCursor(Qt::BusyCursor);
  struct RCursor {
    ~RCursor() { QApplication::restoreOverrideCursor(); }
  } cursor;
  // With files listed but none selected, the first file is selected and nothing is added this
  // time.
  if (FileList->count() > 0 && FileList->SelectionCount() == 0) {
    FileList->SelectItem(0);
  } else if (FileList->count() == 0) {
    PlayEventSound(2);
    ErrorBox("No files selected! CRLFYou must select one or more samples in order to add them to 'Job list'.");
  } else {
    QStringList files;
    for (int i = 0; i < FileList->count(); ++i)
      if (FileList->item(i)->isSelected()) files << FileList->Directory() + FileList->item(i)->text();
    FBulkJobList = true;
    JobList->addItems(files);
    FBulkJobList = false;
    JobListChange();
    // After adding, the row after the current one is selected, ready for the next Add. When the
    // current row is the last, or there is none, the selection stays.
    const int next = FileList->currentRow() + 1;
    if (next > 0 && next < FileList->count()) FileList->SelectItem(next);
    AddRecentItem(WithSlash(CurrentFolder()));
  }
  // CheckJobList runs on every path, including those that added nothing.
  CheckJobList();
}

void TFrmManager::DelSelected() {
  // With nothing selected, the first entry is selected and a sound plays; nothing is removed.
  if (JobList->count() == 0 || JobList->SelCountEx() == 0) {
    if (JobList->count() > 0) JobList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    PlayEventSound(0);
    return;
  }
  const int current = JobList->currentRow();
  FBulkJobList = true;
  JobList->DeleteSelected();
  FBulkJobList = false;
  JobListChange();
  if (JobList->count() > 0)
    JobList->setCurrentRow(std::clamp(current, 0, JobList->count() - 1), QItemSelectionModel::ClearAndSelect);
  CheckJobList();
}

void TFrmManager::DelAll() {
  if (JobList->count() == 0) {
    PlayEventSound(0);
    return;
  }
  FBulkJobList = true;
  JobList->clear();
  FBulkJobList = false;
  JobListChange();
  CheckJobList();
  SetStatusText(QStringLiteral("Job list cleared."));
}

void TFrmManager::DropOnJobList(const QStringList& Paths) {
  if (Paths.isEmpty()) return;
  // The explorer moves to the folder of the first dropped path, and that folder goes into the
  // recent list.
  SetCurrentFolder(FolderOfPath(Paths.first()));
  const QString firstFolder = WithSlash(FolderOfPath(Paths.first()));
  FBulkJobList = true;
  for (const QString& p : Paths) {
    const std::string f = S(p);
    // A folder is refused with its own box, and the rest of the dropped paths are still handled.
    if (IsFolder(f)) {
      InfoBox("You can only drop files here, not also folders.", "Invalid drop operation");
      continue;
    }
    if (IsProject(f))
      InfoBox("This is a " + AppName + " project. Double click to open it.", "Hint");
    else if (IsSupportedFile(f))
      JobList->addItem(p);
    else
      WarningBox("Unsupported file type: \"" + S(QFileInfo(p).fileName()) + "\".\r\n" + AppName +
                 " supports the following file formats: SCF, ABI (ABI, AB, AB1, AB!), FASTA, SEQ, TXT, CSV "
                 "(metadata)\r\n\r\nCurrent file will be ignored.");
    // Runs once for every dropped path that is not a folder, always with the first path's folder.
    AddRecentItem(firstFolder);
  }
  FBulkJobList = false;
  ResetBoxColour(JobList);
  JobListChange();
  CheckJobList();
}

void TFrmManager::DropOnReference(const QStringList& Paths) {
  if (Paths.isEmpty()) return;
  edtReference->setText(Paths.first());
  ResetBoxColour(edtReference);
  // The reference is enabled only when FileExists accepts the dropped path; otherwise the check
  // box is cleared.
  chkRefer->setChecked(FileExists(S(Paths.first())));
  AddRecentItem(WithSlash(FolderOfPath(Paths.first())));
}

void TFrmManager::DropOnDirectory(const QStringList& Paths) {
  if (Paths.isEmpty()) return;
  SetCurrentFolder(FolderOfPath(Paths.first()));
  ResetBoxColour(Directory);
  Directory->BuildList();
  AddRecentItem(WithSlash(Paths.first()));
}

// ---------------------------------------------------------------------------------------------
// Sample Explorer
// ---------------------------------------------------------------------------------------------

QString TFrmManager::CurrentFolder() const { return Directory->Directory(); }

void TFrmManager::SetCurrentFolder(const QString& Folder) {
  QString f = Folder;
  while (f.size() > 1 && f.endsWith('/')) f.chop(1);
  // Setting the folder that is already current raises no change event, so DirectoryChange is
  // called directly to refresh the file list anyway.
  if (f == Directory->Directory()) {
    DirectoryChange();
    return;
  }
  Directory->SetDirectory(f);  // its change event does the rest
}

void TFrmManager::FillDriveBox() {
  DriveComboBox->clear();
  QStringList roots = {QStringLiteral("/"), QDir::homePath()};
  // Each /proc/mounts line starts with the device and the mount point. Only points under /media/,
  // /mnt/ and /run/media/ are added to "/" and the home folder, and when the file cannot be read
  // those two remain.
  std::ifstream mounts("/proc/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream in(line);
    std::string dev, point;
    in >> dev >> point;
    const QString p = Q(point);
    if (p.startsWith(QStringLiteral("/media/")) || p.startsWith(QStringLiteral("/mnt/")) ||
        p.startsWith(QStringLiteral("/run/media/")))
      roots << p;
  }
  roots.removeDuplicates();
  DriveComboBox->addItems(roots);
}

void TFrmManager::DriveChange() {
  const QString root = DriveComboBox->currentText();
  if (!FolderExists(S(root))) {
    PlayEventSound(2);
    ErrorBox("Error: Could not access drive.");
    // With the combo's signals blocked, DirectoryChange puts the combo back on the root of the
    // folder that is still current.
    const QSignalBlocker block(DriveComboBox);
    DirectoryChange();
    return;
  }
  SetCurrentFolder(root);
}

void TFrmManager::DirectoryChange() {
  const QString dir = CurrentFolder();
  FileList->SetDirectory(dir);
  // The drive box shows the longest of its roots that holds the folder.
  int best = -1, bestLen = -1;
  for (int i = 0; i < DriveComboBox->count(); ++i) {
    const QString r = DriveComboBox->itemText(i);
    // For example, the folder /mnt/usb/run1 with roots "/", /home/u and /mnt/usb picks /mnt/usb.
    // "/" matches every absolute folder, and with no match the index stays -1 and the combo shows
    // nothing.
    if ((dir == r || dir.startsWith(WithSlash(r))) && r.size() > bestLen) best = i, bestLen = static_cast<int>(r.size());
  }
  {
    const QSignalBlocker block(DriveComboBox);
    DriveComboBox->setCurrentIndex(best);
  }
  // The project path follows the explorer only while auto-generation is on and the user has not
  // typed a path.
  if (chkAutoGenPath->isChecked() && !PrjPathTyped) UseCurrentFolder();
  FileListChange();
}

void TFrmManager::FilterChange() {
  // An index that has no mask (-1 when the combo is empty) falls back to "*.*".
  const QString mask = FFilterMasks.value(FilterComboBox->currentIndex(), QStringLiteral("*.*"));
  FileList->SetMask(mask);
  if (FilterComboBox->currentText() == QStringLiteral("ABI chromatograms"))
    SetStatusText(QStringLiteral("We recommend you to use the SCF format instead of ABI, when possible."));
  FileListChange();
}

QString TFrmManager::FilterMask() const { return FFilterMasks.value(FilterComboBox->currentIndex(), QStringLiteral("*.*")); }

void TFrmManager::RefreshExplorer() {
  Directory->BuildList();
  FileList->ReadFileNames();
  FileListChange();
}

void TFrmManager::ViewOutput() {
  FileList->ReadFileNames();
  // Opens the project folder when it exists, else the explorer's current folder.
  const std::string out = FolderExists(ProjectPath()) ? ProjectPath() : S(WithSlash(CurrentFolder()));
  vantor::ShellOpen(out);
}

void TFrmManager::FileListClick() {
  // Ignored during start-up until the settings are loaded, because filling the controls would
  // otherwise build previews.
  if (StartingUp && !FSettingsLoaded) return;
  FileList->setToolTip(QString());
  const int sel = FileList->SelectionCount();
  if (sel == 1)
    SetStatusText(QStringLiteral("Current file: ") + FileList->SelectedItem());
  else if (sel > 1)
    SetStatusText(QStringLiteral("Dragging ") + QString::number(sel) + QStringLiteral(" files."));
  PreviewChromatogram(FileList);
}

void TFrmManager::FileListChange() {
  DirectionTest();
  // An empty list also clears the preview sample and puts the preview back to text mode.
  if (FileList->count() == 0) {
    Chroma->Clear();
    PreviewBrk->Clear();
    MiniChroma_SeqMode();
    mmoFileInfo->setPlainText(QStringLiteral("No file selected."));
  }
}

void TFrmManager::AddRecentItem(const QString& Path) {
  if (!Path.isEmpty()) mruFolders->AddItem(Path);
}

void TFrmManager::MRUListChanged() { TasksSetRecentFiles(mruFolders->FileList()); }

void TFrmManager::mruFoldersMenuClick(const QString& FileName) {
  if (RefusedWhileJobRuns()) return;
  // A recent entry that is an existing folder opens in the explorer; any other entry is opened in
  // viewer mode.
  if (FolderExists(S(FileName))) {
    SetCurrentFolder(FileName);
    ShowProjManager();
  } else {
    OpenInViewerMode(FileName);
  }
}

// ---------------------------------------------------------------------------------------------
// Preview
// ---------------------------------------------------------------------------------------------

void TFrmManager::MiniChroma_SeqMode() {
  Chroma->hide();
  Chroma->Clear();
  imgMiniChroma->hide();
  imgMiniChroma->setPixmap(QPixmap());
  // Hiding the chroma side of the splitter and removing the width cap lets the file info text fill
  // the preview; Preview reverses both for a chromatogram.
  Chroma->parentWidget()->hide();
  pnlFileInfo->setMaximumWidth(QWIDGETSIZE_MAX);
}

void TFrmManager::MiniPreviewExpand() {
  pnlPreview->Expand();
  if (QAction* prev = MainAction("actPrevChroma")) prev->setChecked(true);
  PreviewChromatogram(FileList);
}

void TFrmManager::PreviewChromatogram(QObject* Sender) {
  // Reached from list clicks and key handlers: nothing may leave it.
  try {
    Preview(Sender);
  } catch (const std::exception& e) {
    // A failure leaves the preview in text mode, showing the message.
    Chroma->Clear();
    MiniChroma_SeqMode();
    mmoFileInfo->setPlainText(QString::fromStdString(e.what()));
    Log->AddError(e.what());
  }
}

void TFrmManager::Preview(QObject* Sender) {
  QAction* prev = MainAction("actPrevChroma");
  // Nothing is built while the main window's preview action is unchecked or the panel is folded.
  if ((prev && !prev->isChecked()) || pnlPreview->isCollapsed()) return;
  // The preview sample takes the current trim, QV and N-recall options every time, so a change on
  // the options pages shows at the next preview.
  PreviewBrk->EngTrim1 = GetTrimParam();
  PreviewBrk->SetRecomputeQVs(chkRecomputeQV->isChecked());
  PreviewBrk->SetRecallNPeaks(chkRecallNs->isChecked());
  QString file;
  if (Sender == JobList)
    file = JobList->currentItem() ? JobList->currentItem()->text() : QString();
  else
    file = FileList->FileName();
  const std::string f = S(file);
  auto seqInfo = [this](const QString& Text) {
    MiniChroma_SeqMode();
    mmoFileInfo->setPlainText(Text);
  };
  // The cases are tested in order: no file, project, missing, larger than kPreviewLimit, text or
  // GenBank sequence, not a chromatogram, unreadable. Every case except the sequence file shows
  // text only.
  if (file.isEmpty()) return seqInfo(QStringLiteral("No file selected."));
  if (IsProject(f))
    return seqInfo(QStringLiteral("This is a ") + Q(AppName) + QStringLiteral(" project file.\r\nDouble click to load it."));
  if (!FileExists(f)) return seqInfo(file + QStringLiteral("\r\nFile not found."));
  if (GetFileSize(f) > kPreviewLimit) return seqInfo(QStringLiteral("No preview available. File is too large."));
  if (IsTextSequence(f) || IsGBK(f)) {
    MiniChroma_SeqMode();
    TUniversalImporter imp;
    imp.BuildBriks = btNone;
    // Samples are read without building them. The importer's properties are shown when
    // ImportSamples returns 1; otherwise only the file name is shown.
    mmoFileInfo->setPlainText(imp.ImportSamples(f, true) == 1 ? Q(imp.Properties()) : file);
    return;
  }
  if (!IsChromatogram(f)) return seqInfo(file + QStringLiteral("\r\nNot a valid DNA sample file."));
  Chroma->Clear();
  // The viewer lets go of the sample before the sample is cleared and loaded again.
  PreviewBrk->Clear();
  if (!PreviewBrk->ImportChromatogram(f)) return seqInfo(file + QStringLiteral("\r\nThe file is corrupted."));
  Chroma->parentWidget()->show();
  pnlFileInfo->setMaximumWidth(200);
  Chroma->show();
  imgMiniChroma->show();
  // The viewer places its cursor by its width, so it needs one before the sample comes.
  if (QLayout* l = Chroma->parentWidget()->layout()) l->activate();
  // A viewer that has no width yet gets 400 pixels and at least its minimum height.
  if (Chroma->width() < 2) Chroma->resize(400, std::max(Chroma->height(), Chroma->minimumHeight()));
  Chroma->BrikAssign(PreviewBrk.get(), false);
  // The graph is built for the label's size, at least 100 by 20; a 60x30 label gives a 100x30
  // graph.
  const QSize sz = imgMiniChroma->size().expandedTo(QSize(100, 20));
  PreviewBrk->BuildQVGraph(sz.width(), sz.height());
  const TPixelMap& g = PreviewBrk->QVGraph;
  QImage img(g.Width(), g.Height(), QImage::Format_RGB32);
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < g.Width(); ++x) img.setPixelColor(x, y, ToQColor(g.Pixel(x, y)));
  imgMiniChroma->setPixmap(QPixmap::fromImage(img));
  mmoFileInfo->setPlainText(Q(PreviewBrk->Properties()));
}

// ---------------------------------------------------------------------------------------------
// Project name, path and reference
// ---------------------------------------------------------------------------------------------

std::string TFrmManager::ProjectPath() const { return TrailDelimiter(S(edtProjPath->text())); }

std::string TFrmManager::ProjectOnlyName() const {
  std::string name = CorrectFilename(S(edtPrjName->text()), ' ');
  if (!PrjNameTyped) {
    // Until the user types into the box, the name is cut to spnMaxProjName characters; a
    // 40-character name with the default 30 keeps its first 30.
    const QString q = Q(name).left(spnMaxProjName->value());
    name = S(q);
  }
  return name;
}

std::string TFrmManager::ProjectFullName() const { return ProjectPath() + ProjectOnlyName() + ".CorvoProj"; }

std::string TFrmManager::ContigExtension() const {
  // The result is .TXT whenever neither FASTA nor SEQ is checked, even if rdTXT is not checked
  // either.
  if (rdFas->isChecked()) return ".FASTA";
  if (rdSEQ->isChecked()) return ".SEQ";
  return ".TXT";
}

std::string TFrmManager::ContigPrefix() const { return chkAppendPrefix->isChecked() ? "Contig - " : ""; }

std::string TFrmManager::LogFullName() const { return ProjectPath() + "Log - " + S(edtPrjName->text()) + ".RTF"; }

bool TFrmManager::ProjNameFits() const {
  // Linux limits: 255 bytes a file name (the longest name written here is the contig's),
  // 4096 bytes a path.
  const std::string name = ProjectOnlyName() + ".CorvoProj";
  const std::string contig = ContigPrefix() + ProjectOnlyName() + ContigExtension();
  // For example, the prefix "Contig - " (9 bytes) and ".FASTA" (6 bytes) leave at most 240 bytes
  // for the name itself.
  return name.size() <= 255 && contig.size() <= 255 && ProjectFullName().size() <= 4096;
}

void TFrmManager::MarkBad(QWidget* Box, const std::string& Message) {
  ShowProjManager();
  activateWindow();
  // The builder tab comes forward so the coloured box is in view before the error box appears.
  PageControl->setCurrentWidget(tabBuilder);
  SetBoxColour(Box, kLightRed);
  ErrorBox(Message);
}

bool TFrmManager::CheckProjNameLength() {
  const std::string path = S(edtProjPath->text());
  // The path must start with '/' and hold no control character and none of " * < > ? |; "data/out"
  // fails because it is relative.
  bool validPath = !path.empty() && path.front() == '/';
  for (unsigned char c : path)
    if (c < 32 || std::strchr("\"*<>?|", c)) validPath = false;
  if (!validPath) {
    MarkBad(edtProjPath, "The 'Project Path' is invalid.");
    return false;
  }
  // The project folder is created at this point, before the name is checked, so a check that fails
  // later still leaves the folder in place.
  if (!CreateFolder(ProjectPath())) {
    MarkBad(edtProjPath,
            "The folder you entered in 'Project Path' could not be created. Please create it manually OR choose a "
            "different folder.\r\n" +
                path);
    return false;
  }
  const std::string name = ProjectOnlyName();
  // The name fails when it is empty, "." or "..", or when CorrectFilename with '_' would change
  // it.
  if (name.empty() || name == "." || name == ".." || CorrectFilename(name, '_') != name) {
    MarkBad(edtPrjName,
            "The 'Project Name' field is invalid. Please enter a valid name.\r\nThe entered name is: " + S(edtPrjName->text()));
    return false;
  }
  if (!ProjNameFits()) {
    MarkBad(edtPrjName, kNameTooLong);
    return false;
  }
  return true;
}

bool TFrmManager::CheckProjWriteAccess(bool BatchMode) {
  if (CanWriteTo(ProjectPath())) return true;
  Log->AddError(ExpandCRLF(CannotWriteMessage(ProjectPath())));
  // In batch mode the failure goes only to the log; otherwise there is also an error box and a
  // sound.
  if (!BatchMode) {
    ErrorBox(CannotWriteMessage(ProjectPath()));
    PlayEventSound(2);
  }
  return false;
}

void TFrmManager::ForceProjectPath() { ForceFolderMsg(ProjectPath()); }

void TFrmManager::UseCurrentFolder() {
  const QString dir = WithSlash(CurrentFolder());
  edtProjPath->setText(dir);
  edtPrjName->setText(Q(LastFolderName(S(dir))).left(spnMaxProjName->value()));
  // A name too long for ProjNameFits is shown on a red background (0x0000FF through ToQColor),
  // with the length message as the tooltip.
  if (ProjNameFits()) {
    SetBoxColour(edtPrjName, 0xFFFFFF);
    edtPrjName->setToolTip(QString::fromLatin1(kNameHint));
  } else {
    SetBoxColour(edtPrjName, 0x0000FF);
    edtPrjName->setToolTip(Q(ExpandCRLF(kNameTooLong)));
  }
}

void TFrmManager::BrowseProjectPath() {
  QString folder = FolderExists(ProjectPath()) ? Q(ProjectPath()) : CurrentFolder();
  if (SelectAFolder(QStringLiteral("Choose project output folder"), folder)) edtProjPath->setText(folder);
}

void TFrmManager::PrjNameChange() {
  const QString text = edtPrjName->text();
  const QString fixed = Q(CorrectFilename(S(text), '_'));
  // The text is rewritten only when it has outer spaces or CorrectFilename changes it; the blocker
  // keeps the rewrite from calling this handler again.
  if (fixed != text.trimmed() || text != text.trimmed()) {
    const QSignalBlocker block(edtPrjName);
    edtPrjName->setText(fixed);
  }
  ResetBoxColour(edtPrjName);
  // The label goes back to the project extension, replacing the contig extension that a format
  // radio may have shown.
  lblProjExtension->setText(QStringLiteral(".CorvoProj"));
  if (!StartingUp)
    ShowTutorialMsg(Q(AppName) + QStringLiteral(" automatically chooses a project name for you. To override it, "
                                                "enter a new name in the 'Project name' box."));
}

void TFrmManager::ReferenceColour() {
  const QString text = edtReference->text();
  // Off gives white. On gives green for a path that exists and light red for one that does not,
  // while the placeholder text keeps whatever colour it had.
  if (!chkRefer->isChecked())
    SetBoxColour(edtReference, 0xFFFFFF);
  else if (text != QString::fromLatin1(kRefPlaceholder))
    SetBoxColour(edtReference, FileExists(S(text)) ? kLightGreen : kLightRed);
}

void TFrmManager::BrowseReference() {
  const QString f = MainOpenFile(QStringLiteral("Open reference file"));
  if (!f.isEmpty()) edtReference->setText(f);
  if (FirstRun)
    InfoBox("It is much easier drag and drop files from 'Sample Explorer' or 'Windows Explorer'.", "Alternative ways");
}

// ---------------------------------------------------------------------------------------------
// Parameters and small services
// ---------------------------------------------------------------------------------------------

REngTrim TFrmManager::GetTrimParam() const {
  // Value-initialised, so any field not set here stays zero.
  REngTrim r{};
  r.GoodBasesNr = spnGoodBasesNr->value();
  r.WindLength = spnWindLength->value();
  r.GoodQVTresh = spnTrimmQvTreshold->value();
  return r;
}

REngAsm TFrmManager::GetAssemblyParam() const {
  REngAsm r{};
  r.WordSize = spnWordSize->value();
  r.IdentProc = spnIdentPerc->value();
  r.MinOverlap = spnMinOverlap->value();
  return r;
}

REngSNP TFrmManager::GetSnpParam() const {
  REngSNP r{};
  r.ScanDistance = spnSnpDistance->value();
  r.AreaRatio = spnSnpRatio->value();
  r.OverlapArea = spnMutantOverlap->value();
  return r;
}

bool TFrmManager::CheckAutoSave() {
  // True when either auto-save is on. Otherwise the user gets an info box, and the hidden options
  // tab is made visible and brought forward.
  if (chkAutoSavePrj->isChecked() || chkAutoSaveCntg->isChecked()) return true;
  InfoBox("In Batch Assembly mode you probably want to save the projects/contigs to disk. However, 'Auto save contig' "
          "and 'Auto save project' options are not enabled.",
          "Did you forgot?");
  ShowProjManager();
  PageControl->setTabVisible(PageControl->indexOf(tabProjOpt), true);
  PageControl->setCurrentWidget(tabProjOpt);
  return false;
}

void TFrmManager::AssignMainBtnAction(QAction* Action) {
  // F9 is removed from all ten start actions first, so only the given action holds it. A null
  // action leaves none with F9 and does not hide the start button.
  for (QAction* a : {actStartContig, actStartMutDetA1, actStartMutDetA2, actStartMutDetB3, actStartMutDetB4,
                     actStartMutDetB5, actBatchFolders, actBatchPattern, actBatchConvert, actBatchClean})
    a->setShortcut(QKeySequence());
  if (!Action) return;
  Action->setShortcut(QKeySequence(Qt::Key_F9));
  btnTaskStart->setDefaultAction(Action);
  btnTaskStart->show();
}

void TFrmManager::LogAutoSaveAs(const std::string& FullPath) {
  // The log is saved as RTF only when auto-save is checked and CanWriteToMsg accepts the path.
  if (chkAutoSaveLog->isChecked() && CanWriteToMsg(FullPath)) Log->SaveAsRtf(FullPath);
}

void TFrmManager::SwitchToLog(bool Flag) {
  // False returns to the builder tab; PageChanged runs in both cases.
  PageControl->setCurrentWidget(Flag ? tabLog : tabBuilder);
  PageChanged();
}

void TFrmManager::AutoSwitchToLog() {
  if (chkLogAutoSw->isChecked()) SwitchToLog(true);
}
