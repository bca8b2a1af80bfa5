/*
 * Runs the assembly window: a contig grid with a contig map above it, a strip of tool panels and a
 * stack of chromatogram viewers below, all bound to one assembly job or, in viewer mode, to a
 * single sample. The constructor builds the actions first, then the controls, the menus and the
 * grid callbacks, because buttons, check boxes and menus all connect to actions that must already
 * exist. AssignAsmJob gives the job to the grid and calls BuildRows, which fills rows, map arrows
 * and viewers. FitHeights then sets FMapHeight, FGridHeight and FGridFills, and LayoutBody places
 * every piece from them; splitter drags and body resizes feed back into the same fields. Commands
 * run through Guard, which drops them while FBusy and turns std::exception into a logged error and
 * an error box. Closing goes through AgreeToClose, which may ask to save, and installed callbacks
 * can replace both the message boxes and the close question.
 */
#include "FrmGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "MakerPages.h"
#include "AppTermination.h"
#include "ChromaSupport.h"
#include "ContigSave.h"
#include "FlowLayout.h"
#include "ContigGridEdit.h"
#include "ContigMap.h"
#include "FrmCorvo.h"
#include "FrmManager.h"
#include "ContigLinks.h"
#include "FrmTasks.h"
#include "ManagerGlue.h"
#include "MdiCascade.h"
#include "Routines.h"
#include "VantorAssert.h"
#include "VantorRichLog.h"
#include "VantorShell.h"
#include "VantorSplitter.h"
#include "VantorTPU.h"
#include "VantorTPUQt.h"
#include "VantorWinUtils.h"
#include "ViewerMode.h"
#include "cINIFile.h"
#include "cIO.h"

namespace {

// The placeholder text of the search box. SearchAgainCmd compares the box against it to tell a
// real query from the hint, and SearchCmd and JumpToCmd swap it with kJumpHint only while the box
// still holds the other hint.
constexpr const char* kSearchHint = "Insert the sequence here";
constexpr const char* kJumpHint = "Jump to base number...";
// The height in pixels of each splitter bar. FitHeights, EssentialHeight and LayoutBody all
// reserve it in their sums, so the three stay consistent only while they all use this one
// constant.
constexpr int kSplitterSize = 4;

// These are file-wide, so one installed shower or asker serves every grid window. Each stays empty
// until SetBoxShower or SetCloseAsker sets it, and while it is empty the standard Qt boxes are
// used.
TGridBoxShower GBoxShower;
TCloseAsker GCloseAsker;
// The first click on any contig grid of the run gets the editing hint.
bool GFirstGridClick = true;

// Converts the std::string to a QString with QString::fromStdString, which reads the bytes as
// UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// Kind 1 is a warning, Kind 2 is an error, and any other value is an info box titled Title. An
// installed shower receives all three fields instead, and no standard box is shown.
void seqforge::ShowGridBox(int Kind, const std::string& Text, const std::string& Title) {
  if (GBoxShower) {
    GBoxShower(RGridBox{Kind, Text, Title});
    return;
  }
  switch (Kind) {
    case 1: ShowWarning(Text); break;
    case 2: ShowError(Text); break;
    default: ShowInfo(Text, Title); break;
  }
}

namespace {

// A file-local shorthand for ShowGridBox. Only info boxes make use of Title; it defaults to empty.
void ShowBox(int Kind, const std::string& Text, const std::string& Title = "") { seqforge::ShowGridBox(Kind, Text, Title); }

// Maps the box's buttons onto TCloseAnswer. Any result other than Save or Discard, such as the box
// being dismissed, counts as caCancel, so the window stays open.
TCloseAnswer AskClose(const std::string& Question) {
  // Nobody is there to answer when the session ends: the box's default, Save, keeps the edits.
  if (vantor::SessionEnding()) return caSave;
  if (GCloseAsker) return GCloseAsker(Question);
  QMessageBox box(QMessageBox::Question, Q(AppExeName()), Q(Question),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QApplication::activeWindow());
  // Plain text, so that a project path holding '<' or '&' is shown as typed and not read as
  // markup.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save: return caSave;
    case QMessageBox::Discard: return caDiscard;
    default: return caCancel;
  }
}

// Returns the text after the last '/', or the whole string when it has none. For example,
// "data/run1/p.prj" becomes "p.prj". A backslash is not treated as a separator.
std::string NameOnly(const std::string& Path) {
  const size_t p = Path.find_last_of('/');
  return p == std::string::npos ? Path : Path.substr(p + 1);
}

// A new child's place as Windows MDI areas place new children by default: cascaded from the
// top-left corner, one caption further for each child shown, starting over at the corner after
// as many steps as a third of the area's height holds.
QPoint CascadePlace(const QMdiArea& Area, const QMdiSubWindow* Child) {
  // The step is computed afresh on each call; the child being placed is left out of the count of
  // shown children.
  const int step = seqforge::CascadeStep();
  int shown = 0;
  for (const QMdiSubWindow* s : Area.subWindowList())
    if (s != Child && !s->isHidden() && !s->isMinimized()) ++shown;
  // The +1 keeps the divisor at 1 or more even in an area shorter than three steps. Example:
  // viewport height 600 and step 30 give 600/90 + 1 = 7 places; with 8 children shown, k = 8 % 7 =
  // 1, so the child goes to (30, 30).
  const int k = shown % (Area.viewport()->height() / (3 * step) + 1);
  return {k * step, k * step};
}

// Percent of a height, rounded half to even.
int Percent(int Value, int Percent) { return static_cast<int>(std::nearbyint(Value * Percent / 100.0)); }

// Builds a push button with the given object name, so that each widget carries the same name as
// its member.
QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(QString::fromLatin1(Name));
  return b;
}

// A named panel whose children are added through layout(), a TFlowLayout made here. Callers rely
// on layout() being that flow layout when they call addWidget.
QWidget* Panel(QWidget* Parent, const char* Name) {
  auto* p = new QWidget(Parent);
  p->setObjectName(QString::fromLatin1(Name));
  auto* lay = new vantor::TFlowLayout(p, 2);
  lay->setContentsMargins(2, 1, 2, 1);
  return p;
}

// A check box that shows and sets an action's check state.
QCheckBox* BoundBox(QWidget* Parent, const char* Name, QAction* Action, const QString& Caption) {
  auto* c = new QCheckBox(Caption, Parent);
  c->setObjectName(QString::fromLatin1(Name));
  c->setChecked(Action->isChecked());
  // clicked fires only on user clicks. The action is triggered only when its state differs from
  // the box, so it toggles once. Its toggled signal then sets the box to the state it already has;
  // setChecked does not emit clicked, so the two never loop.
  QObject::connect(c, &QCheckBox::clicked, Action, [Action](bool On) {
    if (Action->isChecked() != On) Action->trigger();
  });
  QObject::connect(Action, &QAction::toggled, c, &QCheckBox::setChecked);
  // changed also carries enable-state changes. When DecideMenusVisibility or DisplayFlagsChanged
  // disables an action, its box greys out with it.
  QObject::connect(Action, &QAction::changed, c, [c, Action] { c->setEnabled(Action->isEnabled()); });
  return c;
}

}  // namespace

// Both setters are static and replace the callback for every window, including windows that
// already exist; passing an empty function restores the standard boxes.
void TFrmGrid::SetBoxShower(TGridBoxShower Shower) { GBoxShower = std::move(Shower); }
void TFrmGrid::SetCloseAsker(TCloseAsker Asker) { GCloseAsker = std::move(Asker); }

// ---------------------------------------------------------------- creation

TFrmGrid::TFrmGrid(QWidget* Parent) : QWidget(Parent) {
  // The object name is fixed here; the caption is replaced by GenerateWndCaption once a job is
  // assigned.
  setObjectName(QStringLiteral("FrmGrid"));
  setWindowTitle(QStringLiteral("Assembly viewer"));
  // The order is required. BuildControls makes the layout that BuildMenus installs the menu bar
  // into, and its tool strip connects buttons to actions made here. WireGrid needs Grid, CtgMap
  // and ChromaSuport to exist.
  BuildActions();
  BuildControls();
  BuildMenus();
  WireGrid();

  // The grid shows the two pop-ups itself, from its mouse handler.
  VASSERT_MSG(Grid->contextMenuPolicy() != Qt::ActionsContextMenu,
              "The pop-up is assigned at runtime. See TContigGrid.MouseUp");
  // The grid holds these pop-ups and opens them itself. They contain the same QAction objects as
  // the menus, so every enable or show change applies to both.
  Grid->PopupMenuBody = PopupGridBody;
  Grid->PopupMenuHeader = PopupMenuHeader;

  // The Contig menu stays disabled until DecideMenusVisibility enables it for a window in assembly
  // mode.
  mnuContig->setEnabled(false);
  edtSearchBox->setText(QString::fromLatin1(kSearchHint));
  // Viewer height, first cell size, the 3D resource folder, the start column count and the error
  // background colour come from settings or the install folder before any job is bound.
  ChromaSuport->SetDefViewerHeight(seqforge::SettingsDefChromaHeight());
  Grid->SetFirstCellSize(seqforge::SettingsFirstCellSize());
  Grid->SetResource3DPath(AppSysFolder() + "Graphics/");
  Grid->SetColCount(10);
  Grid->ColorErrorB = seqforge::SettingsErrorBkgColor();
  // Starts the window tiny only when the manager window is in its normal state. BuildRows later
  // sets the real height from what the rows and viewers need.
  if (FrmManager && !FrmManager->isMinimized() && !FrmManager->isMaximized()) resize(200, 10);

  // Ctrl+. and Ctrl+, fire the selection actions. They are plain QShortcut objects rather than
  // action shortcuts, so the menu captions show no key.
  auto* right = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period), this);
  connect(right, &QShortcut::activated, actSelToRight, &QAction::trigger);
  auto* left = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma), this);
  connect(left, &QShortcut::activated, actSelToLeft, &QAction::trigger);
  actDebugToBMP->setVisible(false);
}

// Destroys the window in a fixed order, which the following steps explain.
TFrmGrid::~TFrmGrid() {
  // Set first: the grid callbacks wired in WireGrid check FClosing, so signals raised during
  // teardown stop before they reach half-destroyed parts.
  FClosing = true;
  // Runs while the job still exists; WriteSettings does nothing without a job.
  WriteSettings();
  // Detaches the consensus callback, so the job cannot call AfterConsensus on a form that is being
  // destroyed.
  if (TAsmJob* job = AsmJob()) job->SetOnAfterConsens(nullptr);
  // Viewers and arrows point into the job's samples; the grid frees the job.
  ClearViewersAndArrows();
  // Out of reach of the event filter first: the grid's children send events while it dies.
  TContigGridEdit* grid = std::exchange(Grid, nullptr);
  // The form filters both the grid and its viewport, so both filters are removed before the grid
  // is deleted.
  grid->removeEventFilter(this);
  grid->viewport()->removeEventFilter(this);
  delete grid;
}

// Returns the new window still hidden. In the MDI case the subwindow is hidden as well, so the
// caller decides when to show it, after AssignAsmJob has sized it.
TFrmGrid* TFrmGrid::Create() {
  auto* frm = new TFrmGrid;
  // Inside the main window's MDI area, the form lives in a subwindow that is deleted on close,
  // taking the form with it as its child.
  if (FrmCorvo && FrmCorvo->MdiArea) {
    QMdiSubWindow* sub = FrmCorvo->MdiArea->addSubWindow(frm);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->hide();
    // Its menus are the main window's while it is the active child; inside its frame, active or
    // not, it shows no menu row.
    frm->MainMenu->hide();
    // Placed by us: the area puts a child it was not told where to put into the free spot of
    // least overlap for its start size (200x10), which may lie at the bottom of the area.
    sub->move(CascadePlace(*FrmCorvo->MdiArea, sub));
  } else {
    // Without an MDI area the form is a top-level window that deletes itself when closed.
    frm->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Moves and fits act on the host: the MDI frame or the form itself.
  QWidget* host = frm->Host();
  // Shifts the window 90 pixels down unless it is minimized. FitToScreen then pulls it back if the
  // shift pushed it off screen.
  if (!host->isMinimized()) host->move(host->x(), host->y() + 90);
  vantor::FitToScreen(host);
  return frm;
}

// Returns the frame that is moved and resized: the QMdiSubWindow parent when inside the MDI area,
// otherwise the form itself. The const_cast only lets a const method return the form as a plain
// QWidget*.
QWidget* TFrmGrid::Host() const {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return const_cast<TFrmGrid*>(this);
}

// Null before AssignAsmJob, and also once the destructor has taken Grid, so callers must test the
// result.
TAsmJob* TFrmGrid::AsmJob() const { return Grid ? Grid->AsmJob() : nullptr; }

// Name is stored as a pointer in the lambda; every caller here passes a string literal, so it
// stays valid. Without a Handler, triggered is not connected, and the action works through its
// toggled signal or a bound check box.
QAction* TFrmGrid::NewAction(const char* Name, const QString& Caption, std::function<void()> Handler) {
  auto* a = new QAction(Caption, this);
  a->setObjectName(QString::fromLatin1(Name));
  if (Handler)
    connect(a, &QAction::triggered, this, [this, Name, Handler] { Guard(Name, Handler); });
  return a;
}

// Every menu, button and grid command goes through here. While FBusy is set, as it is during
// IntegrateNewSample, commands are dropped silently. A std::exception is written to the job log
// with Where as a prefix and shown as an error box; other exception types pass through.
void TFrmGrid::Guard(const char* Where, const std::function<void()>& Command) {
  if (FBusy) return;
  try {
    Command();
  } catch (const std::exception& e) {
    const std::string text = e.what();
    if (TAsmJob* job = AsmJob()) job->Log.AddError(std::string(Where) + ": " + text);
    ShowBox(2, text);
  }
}

// Creates every action with its handler. Checkable actions keep their state in the action, and
// menus, pop-ups and buttons all share these same objects.
void TFrmGrid::BuildActions() {
  // Project
  actSaveProj = NewAction("actSaveProj", QStringLiteral("&Save project"), [this] { SaveProjectCmd(); });
  actSavePrjAs = NewAction("actSavePrjAs", QStringLiteral("Save project &as..."), [this] { SaveProjectAsCmd(); });
  actAddSample = NewAction("actAddSample", QStringLiteral("Add ne&w sample..."), [this] { AddSampleCmd(); });
  actRemoveSample =
      NewAction("actRemoveSample", QStringLiteral("R&emove current sample"), [this] { RemoveCurrentSample(); });
  actExpAlignment =
      NewAction("actExpAlignment", QStringLiteral("Export alignment as te&xt file..."), [this] { ExportAlignmentCmd(); });
  // Edit
  actCopySelection = NewAction("actCopySelection", QStringLiteral("Copy se&lected bases"),
                               [this] { Grid->CopySelectedToClipboard(false); });
  actCopyNoGaps = NewAction("actCopyNoGaps", QStringLiteral("Copy &selected (no gaps)"),
                            [this] { Grid->CopySelectedToClipboard(true); });
  actCopySeq = NewAction("actCopySeq", QStringLiteral("Copy entire seq&uence"), [this] { CopySequenceCmd(); });
  actEditBase = NewAction("actEditBase", QStringLiteral("Edit base  (Double click)"), [this] { EditBaseCmd(); });
  actInsertBase = NewAction("actInsertBase", QStringLiteral("&Insert base"), [this] { InsertBase(); });
  actInsertColumn = NewAction("actInsertColumn", QStringLiteral("Insert colum&n"), [this] { Grid->InsertColumn(); });
  actDeleteBase = NewAction("actDeleteBase", QStringLiteral("Delete &base(s)                 Del"),
                            [this] { Grid->DeleteBases(Grid->Row()); });
  actDeleteColumn = NewAction("actDeleteColumn", QStringLiteral("Delete c&olumn(s)           Shift+Del"),
                              [this] { Grid->DeleteCol(Grid->Col()); });
  actSelToLeft = NewAction("actSelToLeft", QStringLiteral("Select from cursor to le&ft"), [this] { Grid->SelectToLeft(); });
  actSelToRight =
      NewAction("actSelToRight", QStringLiteral("Select from cursor to &right"), [this] { Grid->SelectToRight(); });
  actBookmarkSet = NewAction("actBookmarkSet", QStringLiteral("&Set bookmark"), [this] { Grid->BookmarkSet(); });
  actBookmarkClear = NewAction("actBookmarkClear", QStringLiteral("&Clear bookmark"), [this] { Grid->BookmarkClear(); });
  actTrustOff = NewAction("actTrustOff", QStringLiteral("Mark as &untrusted"), [this] {
    Grid->ChangeTrust(trUntrusted);
    seqforge::SetStatusText(QStringLiteral("Base(s) marked as not trusted"));
  });
  actTrustOn = NewAction("actTrustOn", QStringLiteral("Mark as &trusted"), [this] {
    Grid->ChangeTrust(trTrusted);
    seqforge::SetStatusText(QStringLiteral("Base(s) marked as trusted"));
  });
  // The standard edit undo: it works on the text box that has the focus (the base editor, the
  // search box, the ruler offset); the grid itself keeps no edit history.
  actUndo = NewAction("actUndo", QStringLiteral("&Undo"), [this] { UndoInFocusedEdit(); });
  // With this context, Ctrl+Z works only while the focus is inside this form, so other MDI
  // children keep their own undo.
  actUndo->setShortcut(QKeySequence::Undo);
  actUndo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // Search
  actSearch = NewAction("actSearch", QStringLiteral("&Search"), [this] { SearchCmd(); });
  actSearchAgain = NewAction("actSearchAgain", QStringLiteral("Search a&gain"), [this] { SearchAgainCmd(); });
  actJumpTo = NewAction("actJumpTo", QStringLiteral("&Jump to ..."), [this] { JumpToCmd(); });
  // Samples
  actSmplSave = NewAction("actSmplSave", QStringLiteral("&Save current sample"), [this] { SampleSaveCmd(); });
  actSmplSaveAs = NewAction("actSmplSaveAs", QStringLiteral("Save current sample &as..."), [this] { SampleSaveAsCmd(); });
  actExpMultiFasta = NewAction("actExpMultiFasta", QStringLiteral("Save all samples as multi&Fasta ..."),
                               [this] { ExportMultiFastaCmd(); });
  actExportBack = NewAction("actExportBack", QStringLiteral("Save all samples to f&older ..."), [this] { ExportBackCmd(); });
  // This stub is hidden again in BuildMenus and in DecideMenusVisibility.
  actViewBases = NewAction("actViewBases", QStringLiteral("&View bases"), [] { ShowBox(0, "Not implemented yet."); });
  actReverseSmpl = NewAction("actReverseSmpl", QStringLiteral("&Reverse complement"), [this] { ReverseSample(); });
  actViewAlone = NewAction("actViewAlone", QStringLiteral("View sample alone"), [this] { ViewSampleAlone(); });
  actSmplProperties =
      NewAction("actSmplProperties", QStringLiteral("Sample &properties"), [this] { SampleProperties(); });
  actLocateSmpl = NewAction("actLocateSmpl", QStringLiteral("Locate sample"), [this] { LocateSample(); });
  // Chromatograms
  actCopyChromaAll = NewAction("actCopyChromaAll", QStringLiteral("Copy entire c&hromatogram"), [this] { CopyChromaAllCmd(); });
  actCopyChroma = NewAction("actCopyChroma", QStringLiteral("Copy visible chromatogram"), [this] {
    if (TChromaDisplay* v = ActiveViewer()) v->CopyVisibleToClpbrd();
  });
  // The handler reads the check state after it has changed, because a checkable action toggles
  // before it emits triggered. The tool box starts shown.
  actShowToolBox = NewAction("actShowToolBox", QStringLiteral("Show tool bo&x"),
                             [this] { ChromaSuport->SetShowToolBox(actShowToolBox->isChecked()); });
  actShowToolBox->setCheckable(true);
  actShowToolBox->setChecked(true);
  actHighlightIUPAC = NewAction("actHighlightIUPAC", QStringLiteral("Hi&ghlight IUPAC bases"),
                                [this] { ChromaSuport->HighlightMutationsAll(actHighlightIUPAC->isChecked()); });
  actHighlightIUPAC->setCheckable(true);
  actDebugToBMP = NewAction("actDebugToBMP", QStringLiteral("Debug to &BMP"), [this] { DebugToBmpCmd(); });
  // Contig
  actSaveContig = NewAction("actSaveContig", QStringLiteral("&Save contig"), [this] { SaveContigCmd(); });
  actSaveContigAs = NewAction("actSaveContigAs", QStringLiteral("Save contig &as..."), [this] { SaveContigAsCmd(); });
  actSaveContigRC = NewAction("actSaveContigRC", QStringLiteral("Save contig as RC"), [this] { SaveContigRCCmd(); });
  actCopyContig = NewAction("actCopyContig", QStringLiteral("&Copy contig"), [this] { Grid->CopyContigToClipboard(); });
  actViewContig = NewAction("actViewContig", QStringLiteral("&View contig"), [this] { ViewContigCmd(); });
  actViewContigRC = NewAction("actViewContigRC", QStringLiteral("View &RC of contig"), [this] { ViewContigRCCmd(); });
  actMarkSolved = NewAction("actMarkSolved", QStringLiteral("Mark as s&olved"), [this] { SetMarker(msMisSolved); });
  actMarkMismatch = NewAction("actMarkMismatch", QStringLiteral("Mark as mismatc&h"), [this] { SetMarker(msMisUnsolved); });
  actClearMarker = NewAction("actClearMarker", QStringLiteral("Clear &marker"), [this] { SetMarker(msNormal); });
  // No handler: this toggle acts through the toggled connection made further below, like the other
  // display flags.
  actHilightErr = NewAction("actHilightErr", QStringLiteral("Hi&ghlight contig errors"), nullptr);
  // Assembly grid
  actRulerOffset = NewAction("actRulerOffset", QStringLiteral("&Ruler offset"), [this] { RulerOffsetCmd(); });
  actShowRainbow = NewAction("actShowRainbow", QStringLiteral("&Use rainbow colors"), nullptr);
  actShowLowQv = NewAction("actShowLowQv", QStringLiteral("Highlight lo&w quality bases"), nullptr);
  actCenterCursor =
      NewAction("actCenterCursor", QStringLiteral("Always ke&ep cursor on center"), nullptr);
  actScrollTogether = NewAction("actScrollTogether", QStringLiteral("&Scroll grid and chromas together"),
                                [this] { Grid->LinkScrolls = actScrollTogether->isChecked(); });
  actShowVertScroll = NewAction("actShowVertScroll", QStringLiteral("Show vertical sc&rollbars"), [this] {
    Grid->setVerticalScrollBarPolicy(actShowVertScroll->isChecked() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  });
  // Six toggles become checkable. All except rainbow colours start checked, and ReadSettings may
  // change any of them later; through the toggled connection, each such change reaches
  // DisplayFlagsChanged.
  for (QAction* a : {actHilightErr, actShowRainbow, actShowLowQv, actCenterCursor, actScrollTogether, actShowVertScroll})
    a->setCheckable(true);
  // The grid starts with both scroll bars; the menu says so.
  for (QAction* a : {actHilightErr, actShowLowQv, actCenterCursor, actScrollTogether, actShowVertScroll})
    a->setChecked(true);
  // The display flags take effect however they change (menu, check box, settings, project).
  for (QAction* a : {actHilightErr, actShowRainbow, actShowLowQv, actCenterCursor})
    connect(a, &QAction::toggled, this, [this] { Guard("display", [this] { DisplayFlagsChanged(); }); });

  // These two have no handler and stay disabled; only the row-header pop-up lists them.
  actMarkForward = NewAction("actMarkForward", QStringLiteral("Mark sample as 5'-&3'"), nullptr);
  actMarkReference = NewAction("actMarkReference", QStringLiteral("Mark sample as &reference"), nullptr);
  actMarkForward->setEnabled(false);
  actMarkReference->setEnabled(false);
}

// Builds the window's menu bar and the two pop-up menus from the actions made in BuildActions.
void TFrmGrid::BuildMenus() {
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("MainMenu"));
  // Non-native, so the bar stays inside this window and never moves to a platform-wide menu bar.
  // Create hides it inside an MDI frame.
  MainMenu->setNativeMenuBar(false);
  // The cast relies on BuildControls having made a QVBoxLayout as this form's layout.
  static_cast<QVBoxLayout*>(layout())->setMenuBar(MainMenu);
  // A disabled "|" entry that brackets the menus on both sides of the bar.
  const auto frame = [this] {
    QAction* a = MainMenu->addAction(QStringLiteral("|"));
    a->setEnabled(false);
  };
  // In Items, a nullptr becomes a separator, which is how the lists below are divided into groups.
  const auto menu = [this](const char* Name, const QString& Caption, std::initializer_list<QAction*> Items) {
    QMenu* m = MainMenu->addMenu(Caption);
    m->setObjectName(QString::fromLatin1(Name));
    for (QAction* a : Items)
      if (a) m->addAction(a);
      else m->addSeparator();
    return m;
  };
  frame();
  mnuProject = menu("mnuProject", QStringLiteral("&Project"),
                    {actSaveProj, actSavePrjAs, nullptr, actAddSample, actRemoveSample, nullptr, actExpAlignment});
  mnuEdit = menu("mnuEdit", QStringLiteral("&Edit"),
                 {actUndo, nullptr, actCopySelection, actCopyNoGaps, actCopySeq, nullptr, actEditBase, actInsertBase,
                  actInsertColumn, actDeleteBase, actDeleteColumn, nullptr, actSelToLeft, actSelToRight, nullptr,
                  actBookmarkSet, actBookmarkClear, nullptr, actTrustOff, actTrustOn});
  // Undo is enabled only when a line edit inside this form has the focus and has something to
  // undo, matching what UndoInFocusedEdit can do.
  connect(mnuEdit, &QMenu::aboutToShow, this, [this] {
    QLineEdit* edit = FocusedEdit();
    actUndo->setEnabled(edit && edit->isUndoAvailable());
  });
  mnuSearch = menu("mnuSearch", QStringLiteral("&Search"), {actSearch, actSearchAgain, actJumpTo});
  mnuSamples = menu("mnuSamples", QStringLiteral("Sa&mples"),
                    {actSmplSave, actSmplSaveAs, actExpMultiFasta, actExportBack, nullptr, actViewBases, actReverseSmpl,
                     nullptr, actViewAlone, actSmplProperties, actLocateSmpl});
  mnuChromas = menu("mnuChromas", QStringLiteral("C&hromatograms"),
                    {actCopyChromaAll, actCopyChroma, nullptr, actShowToolBox, actHighlightIUPAC, actDebugToBMP});
  mnuContig = menu("mnuContig", QStringLiteral("Conti&g"),
                   {actSaveContig, actSaveContigAs, actSaveContigRC, actCopyContig, nullptr, actViewContig,
                    actViewContigRC, nullptr, actMarkSolved, actMarkMismatch, actClearMarker, nullptr, actHilightErr});
  mnuGrid = menu("mnuGrid", QStringLiteral("Assembly &grid"),
                 {actRulerOffset, actShowRainbow, actShowLowQv, actCenterCursor, actScrollTogether, actShowVertScroll});
  frame();
  actViewBases->setVisible(false);

  // The pop-ups reuse the menu actions, so visibility set by DecideMenusVisibility, such as for
  // Add sample, holds in them too.
  PopupGridBody = new QMenu(this);
  PopupGridBody->setObjectName(QStringLiteral("PopupGridBody"));
  for (QAction* a : {actCopySelection, actCopyContig, static_cast<QAction*>(nullptr), actEditBase, actInsertBase,
                     actInsertColumn, actDeleteBase, static_cast<QAction*>(nullptr), actBookmarkSet, actBookmarkClear,
                     static_cast<QAction*>(nullptr), actTrustOn, actTrustOff, static_cast<QAction*>(nullptr),
                     actMarkSolved, actMarkMismatch, actClearMarker, actViewContigRC})
    if (a) PopupGridBody->addAction(a);
    else PopupGridBody->addSeparator();
  PopupMenuHeader = new QMenu(this);
  PopupMenuHeader->setObjectName(QStringLiteral("PopupMenuHeader"));
  for (QAction* a : {actAddSample, actRemoveSample, static_cast<QAction*>(nullptr), actSmplSave, actSmplSaveAs,
                     actExpMultiFasta, static_cast<QAction*>(nullptr), actCopySeq, actSmplProperties, actViewAlone,
                     static_cast<QAction*>(nullptr), actMarkForward, actMarkReference})
    if (a) PopupMenuHeader->addAction(a);
    else PopupMenuHeader->addSeparator();
}

// Builds the body and its children, which are placed by hand in LayoutBody rather than by a
// layout.
void TFrmGrid::BuildControls() {
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  // The body has no layout. The filter catches its resizes so heights are refitted and LayoutBody
  // runs again.
  FBody = new QWidget(this);
  FBody->setObjectName(QStringLiteral("Body"));
  lay->addWidget(FBody, 1);
  FBody->installEventFilter(this);

  CtgMap = new TContigMap(FBody);
  CtgMap->setObjectName(QStringLiteral("CtgMap"));
  SplitterMap = new TVantorSplitter(FBody);
  SplitterMap->setObjectName(QStringLiteral("SplitterMap"));
  SplitterMap->SetAlign(alTop);
  Grid = new TContigGridEdit(FBody);
  Grid->setObjectName(QStringLiteral("Grid"));
  SplitterGrid = new TVantorSplitter(FBody);
  SplitterGrid->setObjectName(QStringLiteral("SplitterGrid"));
  SplitterGrid->SetAlign(alTop);
  BuildToolStrip();
  ChromaSuport = new TChromaSupport(FBody);
  ChromaSuport->setObjectName(QStringLiteral("ChromaSuport"));
  // The grid is given the viewer stack before any job exists, so BuildRows can add viewers through
  // ChromaSuport.
  Grid->SetChromaSupport(ChromaSuport);
  BuildFloatingPanels();

  // A dragged splitter records the height it left behind and sets FUserHeights. From then on,
  // resizes and map toggles no longer refit heights, until BuildRows clears the flag.
  SplitterMap->OnMoved = [this](TVantorSplitter*) {
    FMapHeight = CtgMap->height();
    FUserHeights = true;
    LayoutBody();
  };
  SplitterGrid->OnMoved = [this](TVantorSplitter*) {
    FGridHeight = Grid->height();
    FUserHeights = true;
    LayoutBody();
  };
}

// Builds the tool strip of panels under the grid. Most buttons trigger actions or go through
// Guard, so FBusy and error reporting apply to them.
void TFrmGrid::BuildToolStrip() {
  SmallPanel = new QWidget(FBody);
  SmallPanel->setObjectName(QStringLiteral("SmallPanel"));
  // The filter hides the grid's hint window when the mouse enters the strip.
  SmallPanel->installEventFilter(this);
  // A narrow window puts the panels on further rows rather than cutting their captions.
  auto* strip = new vantor::TFlowLayout(SmallPanel, 6);
  strip->setContentsMargins(2, 2, 2, 2);

  pnlMism = Panel(SmallPanel, "pnlMism");
  btnPrevError = Button(pnlMism, "btnPrevError", QStringLiteral("Prev"));
  btnNextError = Button(pnlMism, "btnNextError", QStringLiteral("Next"));
  pnlMism->layout()->addWidget(btnPrevError);
  pnlMism->layout()->addWidget(btnNextError);
  // The error buttons react on press, not on release; the next and previous buttons use clicked.
  connect(btnPrevError, &QPushButton::pressed, this, [this] { Guard("Prev", [this] { PrevErrorClick(); }); });
  connect(btnNextError, &QPushButton::pressed, this, [this] { Guard("Next", [this] { NextErrorClick(); }); });

  pnlProject = Panel(SmallPanel, "pnlProject");
  btnSaveProj = Button(pnlProject, "btnSaveProj", QStringLiteral("Save project"));
  btnFinish = Button(pnlProject, "btnFinish", QStringLiteral("Finish"));
  pnlProject->layout()->addWidget(btnSaveProj);
  pnlProject->layout()->addWidget(btnFinish);
  // Triggers the action rather than calling the command, so the action's Guard applies.
  connect(btnSaveProj, &QPushButton::clicked, actSaveProj, &QAction::trigger);
  connect(btnFinish, &QPushButton::clicked, this, [this] { Guard("Finish", [this] { FinishCmd(); }); });

  pnlTrust = Panel(SmallPanel, "pnlTrust");
  pnlTrust->layout()->addWidget(new QLabel(QStringLiteral("Manual sequence cleaning"), pnlTrust));
  btnTrust = Button(pnlTrust, "btnTrust", QStringLiteral("Trusted"));
  btnUntrust = Button(pnlTrust, "btnUntrust", QStringLiteral("Untrusted"));
  pnlTrust->layout()->addWidget(btnTrust);
  pnlTrust->layout()->addWidget(btnUntrust);
  connect(btnTrust, &QPushButton::clicked, actTrustOn, &QAction::trigger);
  connect(btnUntrust, &QPushButton::clicked, actTrustOff, &QAction::trigger);
  // The trust buttons follow the enabled state that OnTrustChanged gives their actions.
  connect(actTrustOn, &QAction::changed, btnTrust, [this] { btnTrust->setEnabled(actTrustOn->isEnabled()); });
  connect(actTrustOff, &QAction::changed, btnUntrust, [this] { btnUntrust->setEnabled(actTrustOff->isEnabled()); });

  pnlLast = Panel(SmallPanel, "pnlLast");
  pnlLast->layout()->addWidget(new QLabel(QStringLiteral("Info line:"), pnlLast));
  trkInfoLine = new QSlider(Qt::Horizontal, pnlLast);
  trkInfoLine->setObjectName(QStringLiteral("trkInfoLine"));
  // Range 0 to 100 with 25 at start, the same default that ReadSettings uses when no value is
  // stored.
  trkInfoLine->setRange(0, 100);
  trkInfoLine->setValue(25);
  trkInfoLine->setFixedWidth(80);
  cmbInfoLine = new QComboBox(pnlLast);
  cmbInfoLine->setObjectName(QStringLiteral("cmbInfoLine"));
  cmbInfoLine->addItems({QStringLiteral("QVs"), QStringLiteral("Bases"), QStringLiteral("Base number")});
  vantor::KeepCaptionWhole(cmbInfoLine);
  btnShowMap = new QToolButton(pnlLast);
  btnShowMap->setObjectName(QStringLiteral("btnShowMap"));
  btnShowMap->setText(QStringLiteral("Contig\nmap"));
  btnShowMap->setCheckable(true);
  btnShowMap->setChecked(true);
  chkShowLowQv = BoundBox(pnlLast, "chkShowLowQv", actShowLowQv, QStringLiteral("Highlight low quality"));
  chkHilightErr = BoundBox(pnlLast, "chkHilightErr", actHilightErr, QStringLiteral("Highlight errors"));
  chkShowRainbow = BoundBox(pnlLast, "chkShowRainbow", actShowRainbow, QStringLiteral("Rainbow colors"));
  chkCenterCursor = BoundBox(pnlLast, "chkCenterCursor", actCenterCursor, QStringLiteral("Keep cursor on center"));
  btnViewLog = Button(pnlLast, "btnViewLog", QStringLiteral("View log"));
  btnOutput = Button(pnlLast, "btnOutput", QStringLiteral("Open output folder"));
  for (QWidget* w : std::initializer_list<QWidget*>{trkInfoLine, cmbInfoLine, btnShowMap, chkShowLowQv, chkHilightErr,
                                                    chkShowRainbow, chkCenterCursor, btnViewLog, btnOutput})
    pnlLast->layout()->addWidget(w);
  connect(trkInfoLine, &QSlider::valueChanged, this, [this](int Pos) {
    ChromaSuport->SetInfoLinePos(Pos);
    seqforge::SetStatusText(QStringLiteral("Info line position: %1%").arg(Pos));
  });
  // Index 0 shows QVs, 1 bases and 2 base numbers. An index of -1, from a cleared combo, is
  // ignored.
  connect(cmbInfoLine, &QComboBox::currentIndexChanged, this, [this](int Index) {
    static const TInfoLnType kTypes[] = {ltQVs, ltBase, ltBasePos};
    if (Index >= 0 && Index < 3) ChromaSuport->SetInfoLineType(kTypes[Index]);
  });
  // Showing or hiding the map refits heights only when they have been fitted once, have not been
  // dragged by the user and a job exists; the body is laid out again in any case.
  connect(btnShowMap, &QToolButton::toggled, this, [this] {
    if (FHeightsFitted && !FUserHeights && AsmJob()) FitHeights(FBody->height());
    LayoutBody();
  });
  connect(btnViewLog, &QPushButton::clicked, this, [] { seqforge::MainViewLog(); });

  pnlMutations = Panel(SmallPanel, "pnlMutations");
  btnPrevMut = Button(pnlMutations, "btnPrevMut", QStringLiteral("Previous SNP"));
  btnNextMut = Button(pnlMutations, "btnNextMut", QStringLiteral("Next SNP"));
  pnlMutations->layout()->addWidget(btnPrevMut);
  pnlMutations->layout()->addWidget(btnNextMut);
  connect(btnNextMut, &QPushButton::clicked, this, [this] { Guard("Next SNP", [this] { Grid->FindNextMut(); }); });
  // A negative result from FindPrevMut means no earlier SNP was found, and a sound is played; the
  // Next button plays none.
  connect(btnPrevMut, &QPushButton::clicked, this, [this] {
    Guard("Previous SNP", [this] {
      if (Grid->FindPrevMut() < 0) seqforge::PlayEventSound(3);
    });
  });
  // Hidden until AssignAsmJob shows it for a job in mutation mode.
  pnlMutations->setVisible(false);

  pnlContig = Panel(SmallPanel, "pnlContig");
  btnViewContig = Button(pnlContig, "btnViewContig", QStringLiteral("&View contig"));
  btnSaveContig = Button(pnlContig, "btnSaveContig", QStringLiteral("&Save contig"));
  pnlContig->layout()->addWidget(btnViewContig);
  pnlContig->layout()->addWidget(btnSaveContig);
  connect(btnViewContig, &QPushButton::clicked, actViewContig, &QAction::trigger);
  connect(btnSaveContig, &QPushButton::clicked, actSaveContig, &QAction::trigger);

  btnHelp = Button(SmallPanel, "btnHelp", QStringLiteral("Help"));
  connect(btnHelp, &QPushButton::clicked, this, [] { seqforge::OpenWebPage(seqforge::HelpPage("assembly-window")); });

  // Panels join the flow in this order, which is the order in which they wrap onto further rows.
  for (QWidget* w : std::initializer_list<QWidget*>{pnlMism, pnlProject, pnlTrust, pnlLast, pnlMutations, pnlContig, btnHelp}) strip->addWidget(w);
}

// Builds the search and ruler-offset panels as children of the body outside any layout. They start
// hidden, are moved by dragging their caption (see eventFilter) and are raised above the body's
// other children by LayoutBody.
void TFrmGrid::BuildFloatingPanels() {
  const auto floating = [this](const char* Name, const char* CaptionName, const QString& Caption, QLabel*& Label,
                               QPushButton*& Close, const char* CloseName) {
    auto* p = new QWidget(FBody);
    p->setObjectName(QString::fromLatin1(Name));
    p->setAutoFillBackground(true);
    auto* lay = new QVBoxLayout(p);
    lay->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    Label = new QLabel(Caption, p);
    Label->setObjectName(QString::fromLatin1(CaptionName));
    Label->installEventFilter(this);
    Close = Button(p, CloseName, QStringLiteral("x"));
    Close->setFixedWidth(20);
    top->addWidget(Label, 1);
    top->addWidget(Close);
    lay->addLayout(top);
    // The close button only hides the panel; its contents stay for the next time it is shown.
    connect(Close, &QPushButton::clicked, p, &QWidget::hide);
    p->hide();
    return p;
  };
  pnlSearch = floating("pnlSearch", "lblSearchCaption", QStringLiteral(" Search"), lblSearchCaption, btnSearchClose,
                       "btnSearchClose");
  auto* row = new QHBoxLayout;
  edtSearchBox = new QLineEdit(pnlSearch);
  edtSearchBox->setObjectName(QStringLiteral("edtSearchBox"));
  btnSearch = Button(pnlSearch, "btnSearch", QStringLiteral("Search/&Jump"));
  row->addWidget(edtSearchBox, 1);
  row->addWidget(btnSearch);
  // The cast relies on the floating helper having given the panel a QVBoxLayout.
  static_cast<QVBoxLayout*>(pnlSearch->layout())->addLayout(row);
  pnlSearch->resize(260, 56);
  connect(btnSearch, &QPushButton::clicked, this, [this] { Guard("Search", [this] { RunSearch(); }); });
  connect(edtSearchBox, &QLineEdit::returnPressed, this, [this] { Guard("Search", [this] { RunSearch(); }); });
  // Typing resets the caption, which RunSearch may have left as "not found" or "invalid search".
  connect(edtSearchBox, &QLineEdit::textEdited, this, [this] { lblSearchCaption->setText(QStringLiteral("SEARCH")); });

  pnlOffset = floating("pnlOffset", "lblOffsetCaption", QStringLiteral(" Ruler offset"), lblOffsetCaption,
                       btnOffsetClose, "btnOffsetClose");
  auto* row2 = new QHBoxLayout;
  row2->addWidget(new QLabel(QStringLiteral("Ruler starts at:"), pnlOffset));
  spnOffset = new QSpinBox(pnlOffset);
  spnOffset->setObjectName(QStringLiteral("spnOffset"));
  // The spin box accepts negative offsets; AssignAsmJob loads it with the job's offset plus one.
  spnOffset->setRange(-99999999, 99999999);
  btnSet = Button(pnlOffset, "btnSet", QStringLiteral("Set"));
  row2->addWidget(spnOffset, 1);
  row2->addWidget(btnSet);
  static_cast<QVBoxLayout*>(pnlOffset->layout())->addLayout(row2);
  pnlOffset->resize(260, 56);
  connect(btnSet, &QPushButton::clicked, this, [this] {
    Guard("Set", [this] {
      // Without a job the button does nothing.
      if (AsmJob()) Grid->SetRulerOffset(spnOffset->value());
    });
  });
}

// Connects grid, map and viewer callbacks to this form; all of them assume Grid, CtgMap and
// ChromaSuport exist.
void TFrmGrid::WireGrid() {
  // Every cell may be selected.
  Grid->OnSelectCell = [](TContigGrid*, int, int) { return true; };
  // The grid reports which trust marks apply to the current selection. The copy actions follow
  // whether any selection exists.
  Grid->OnTrustChanged = [this](TContigGrid*, bool CanSetTrust, bool CanSetUntrust) {
    actTrustOn->setEnabled(CanSetTrust);
    actTrustOff->setEnabled(CanSetUntrust);
    const bool sel = Grid->ExistSelection();
    actCopySelection->setEnabled(sel);
    actCopyNoGaps->setEnabled(sel);
  };
  // Ignored while closing or when the line has no sample. Menus are then adjusted for the sample,
  // and the map follows it only in assembly mode and while visible.
  Grid->OnActivLineChng = [this](TContigGrid*, int, TBrikObjEx* Brk) {
    if (FClosing || !Brk) return;
    DecideMenusVisibility(Brk);
    if (!FSingleViewer && CtgMap->isVisible()) {
      CtgMap->SetActive(Brk);
      CtgMap->ScrollTo(Brk);
    }
  };
  // A change in the row count re-spans the width. A change in the column count resizes the map,
  // but not while BuildRows holds Initializing.
  Grid->OnSizeChanged = [this](int OldColCount, int OldRowCount) {
    if (FClosing) return;
    if (OldRowCount != Grid->RowCount()) AdjustFormWidth();
    if (OldColCount != Grid->ColCount() && !FSingleViewer && !CtgMap->Initializing) {
      CtgMap->SetGridCols(Grid->ColCount() - 1);
      CtgMap->RegenerateArrows();
      UpdateCtgMapViewer();
    }
  };
  Grid->OnTopLeftChanged = [this](TContigGrid*) {
    if (!FClosing) UpdateCtgMapViewer();
  };
  Grid->OnTutorialMsg = [](TContigGrid*, const std::string& Msg) { seqforge::AddTutorialMsg(Q(Msg)); };
  Grid->OnCopyEvent = [this](TContigGrid*) { Guard("copy", [this] { Grid->CopySelectedToClipboard(false); }); };
  Grid->OnMouseLeaveCell = [](TContigGrid*, int, int) {};
  Grid->viewport()->installEventFilter(this);
  Grid->installEventFilter(this);

  // Dragging the map's viewer frame scrolls the grid to the column the map reports.
  CtgMap->OnUserDrag = [this](TContigMap*, int ColStart) { Grid->SetLeftCol(ColStart); };
  // Only samples of the extended type can be activated from the map or a viewer; others are
  // ignored.
  CtgMap->OnArrowClick = [this](TContigMap*, TBrikObj* Brk) {
    if (auto* b = dynamic_cast<TBrikObjEx*>(Brk))
      Guard("map", [this, b] { Grid->SetActiveBrk(b); });
  };
  ChromaSuport->OnActChromChng = [this](TChromaSupport* Sender) {
    TChromaDisplay* v = Sender->ActiveChroma();
    if (auto* b = v ? dynamic_cast<TBrikObjEx*>(v->Brk()) : nullptr)
      Guard("viewer", [this, b] { Grid->SetActiveBrk(b); });
  };
  // BasePos is a base index inside the viewer; the grid column is the sample's assembly offset
  // plus that index. Example: offset 10 and base 5 put the cursor on column 15.
  ChromaSuport->OnSelectBase = [this](TChromaDisplay*, int& BasePos) {
    Guard("viewer base", [this, &BasePos] {
      TBrikObjEx* b = Grid->ActiveBrk();
      if (!b) return;
      const int col = b->AsmOffset() + BasePos;
      VASSERT_MSG(col >= 1, "TFrmGrid - a viewer base left of column 1: " + std::to_string(col));
      Grid->CursorPosNoUpdate(col);
    });
  };
}

// ---------------------------------------------------------------- binding and building

void TFrmGrid::AssignAsmJob(std::unique_ptr<TAsmJob> Job, bool IsSingleViewer) {
  // Binds a job once; a second call fails the assertion.
  VASSERT_MSG(Job != nullptr, "TFrmGrid.AssignAsmJob - no job");
  VASSERT_MSG(AsmJob() == nullptr, "TFrmGrid.AssignAsmJob - a job is bound already");
  FSingleViewer = IsSingleViewer;
  // The raw pointer is kept before the unique_ptr moves into the grid, which owns and frees the
  // job.
  TAsmJob* job = Job.get();
  Grid->SetAsmJob(std::move(Job));
  // The manager's log may go first at shutdown; the job must not write into it then.
  if (FrmManager && FrmManager->Log && job->Log.RichLog == FrmManager->Log)
    connect(FrmManager->Log, &QObject::destroyed, this, [this] {
      // Once the manager's log is destroyed, the job's pointer to it is cleared, so later log
      // calls do not reach a deleted widget.
      if (TAsmJob* j = AsmJob()) j->Log.RichLog = nullptr;
    });
  // A single viewer shows one sample row. Vector detection and the tutorial message use its first
  // sample only.
  if (FSingleViewer) {
    Grid->SetRowCount(1);
    if (job->Count() > 0) {
      job->getBrk(0)->DetectVectors();
      seqforge::AddTutorialMsg(Q("You are viewing sample '" + job->getBrk(0)->ShortName() + "'"));
    }
  } else {
    // In assembly mode each new consensus refreshes the caption, whose mismatch count may have
    // changed.
    job->SetOnAfterConsens([this](TAsmJobAbst* Sender) { AfterConsensus(Sender); });
  }
  pnlMutations->setVisible(job->InMutationMode());
  // The spin box shows the job's ruler offset plus one.
  spnOffset->setValue(job->RulerOffset() + 1);
  // With automatic alignment on, a window that is not maximized moves 50 pixels further down.
  if (!Host()->isMaximized() && seqforge::SettingsAutoAlign()) Host()->move(Host()->x(), Host()->y() + 50);
  Grid->SetIsSingleViewer(FSingleViewer);
  // Settings are applied, rows are built, and only then are the check states restored. Each
  // restored flag that changes fires DisplayFlagsChanged on a grid that already holds rows.
  seqforge::SettingsApplyOnGrid(*this);
  BuildRows();
  ReadSettings();
  // Raises the active-line handling for the current row only when that row is in range and has a
  // sample, so menus and map match it.
  if (Grid->Row() >= 0 && Grid->Row() < Grid->RowCount() && Grid->GetBrk(Grid->Row()))
    Grid->ActiveLineChanged(Grid->Row());
  GenerateWndCaption();
  // The loaded job counts as unmodified, so closing at once asks nothing.
  MarkSaved();
}

// Viewers and map arrows point into the job's samples. They go first whenever rows are rebuilt or
// the window is destroyed.
void TFrmGrid::ClearViewersAndArrows() {
  if (CtgMap) CtgMap->ClearArrows();
  if (!ChromaSuport) return;
  for (int i = 0; i < ChromaSuport->NrOfDisplays(); ++i)
    if (auto* b = dynamic_cast<TBrikImport*>(ChromaSuport->GetChroma(i)->Brk())) b->ChromaDisplay = nullptr;
  ChromaSuport->FreeAllViewers(false);
}

void TFrmGrid::ResetAndClear() { Grid->ResetGrid(); }

// As a top-level window it takes the screen's free height, less the window's top, frame and
// caption, with 600 used when no screen is known. Inside the MDI area, example: viewport 800, host
// at y 100 and chrome 30 give 670. Both results are at least 120.
int TFrmGrid::AvailableHeight() const {
  QWidget* host = Host();
  if (!FrmCorvo || !FrmCorvo->MdiArea || host == this) {
    const QScreen* s = screen();
    const int h = s ? s->availableGeometry().height() - vantor::GetCaptionHeight() : 600;
    return std::max(h - std::max(host->y(), 0) - vantor::GetFrameHeight() - vantor::GetCaptionHeight() + 7, 120);
  }
  // The body's share of the area below the window's top.
  return std::max(FrmCorvo->MdiArea->viewport()->height() - std::max(host->y(), 0) - ChromeHeight(), 120);
}

// A top-level window's chrome is its height minus the body, which is the menu bar. An MDI frame's
// chrome comes from its margins, falling back to a caption plus two frame edges when the margins
// are zero.
int TFrmGrid::ChromeHeight() const {
  QWidget* host = Host();
  if (host == this) return std::max(height() - FBody->height(), 0);
  // The frame's caption and edges (its menus are the main window's): measured, since the frame
  // may still have its start size of 200x10.
  const QMargins edges = host->contentsMargins();
  int chrome = edges.top() + edges.bottom();
  if (chrome <= 0) chrome = vantor::GetCaptionHeight() + 2 * vantor::GetFrameHeight();
  return chrome;
}

// Rebuilds everything from the job: arrows, rows, viewers and heights. Callers first clear viewers
// and arrows, as AddNewSample and RemoveCurrentSample do, since the grid reset here drops the rows
// those point into.
void TFrmGrid::BuildRows() {
  TAsmJob* job = AsmJob();
  if (!job || FClosing) return;
  Grid->ResetGrid();
  QWidget* host = Host();
  if (!host->isMaximized()) AdjustFormWidth();
  int H = AvailableHeight();

  const int lines = job->InputLines();
  if (!FSingleViewer) {
    // While Initializing is set, OnSizeChanged and UpdateCtgMapViewer leave the map alone; it is
    // rescaled once, below.
    CtgMap->Initializing = true;
    const auto arrow = [this](TBrikObjEx* b) {
      auto a = std::make_unique<TArrowShape>();
      a->Brk = b;
      a->Generate();
      CtgMap->AddArrow(std::move(a));
    };
    // One arrow per input line, plus one for the contig when it exists.
    for (int l = 0; l < lines; ++l) arrow(job->getBrk(l));
    if (job->ContigExists()) arrow(job->Contig());
    CtgMap->AdjustHeight();
  }

  // One row more than the samples in viewer mode, and two more in assembly mode, where the last
  // row holds the contig. Example: three reads give five rows with the contig on row 4.
  Grid->SetRowCount(FSingleViewer ? lines + 1 : lines + 2);
  for (int m = 0; m < lines; ++m) {
    TBrikObjEx* b = job->getBrk(m);
    b->ComputeColor();
    Grid->AssignBrk(b, m);
    // Viewers are made only for samples from SCF or ABI files that carry chromatogram data, and
    // never for the contig.
    if ((b->ParentObject() == bfSCF || b->ParentObject() == bfABI) && b->HasChroma() && !b->IsContig) AddChromaViewer(b);
  }
  if (!FSingleViewer && job->ContigExists()) {
    job->Contig()->ComputeColor();
    Grid->AssignBrk(job->Contig(), Grid->RowCount() - 1);
  }
  Grid->PutRulerLine();
  if (!FSingleViewer) {
    CtgMap->Initializing = false;
    CtgMap->SetGridCols(Grid->ColCount() - 1);
    CtgMap->RescaleArrows();
    UpdateCtgMapViewer();
  }
  Grid->SimulateClick();
  Grid->AdjustHeight();
  ChromaSuport->DecideVisibility();

  // Heights: what the content needs against what the main window offers. The button row wraps
  // at the body's width: lay the hidden window out now, so the body has the width it will show.
  for (QWidget* w : {host, static_cast<QWidget*>(this)})
    if (QLayout* l = w->layout()) {
      l->invalidate();
      l->activate();
    }
  // Placed too low for its rows and its first chromatogram, the window moves up as far as they
  // need (the moves down of its creation may push it there in a small main window).
  if (!host->isMaximized() && !host->isMinimized() && host->y() > 0) {
    const int need = EssentialHeight();
    if (H < need) {
      host->move(host->x(), std::max(host->y() - (need - H), 0));
      H = AvailableHeight();
    }
  }
  // A rebuild discards any earlier splitter drags.
  FUserHeights = false;
  const int B = FitHeights(H);
  if (!host->isMaximized()) {
    // The window gets the smaller of the offered height and the content's full height, plus its
    // chrome, and is then kept on screen.
    host->resize(host->width(), std::min(H, B) + ChromeHeight());
    vantor::FitToScreen(host);
  }
  LayoutBody();
  GenerateWndCaption();
}

// The least height that shows the map (when on), all grid rows, the wrapped strip and the first
// viewer; BuildRows moves the window up until this fits.
int TFrmGrid::EssentialHeight() const {
  const bool mapOn = !FSingleViewer && btnShowMap->isChecked();
  const std::vector<QWidget*>& stack = ChromaSuport->Controls();
  // The first viewer and its splitter.
  const int first = stack.size() >= 2 ? stack[1]->y() + stack[1]->height() + 4 : 0;
  return (mapOn ? CtgMap->NeededHeight() + kSplitterSize : 0) + Grid->NeededHeight() + kSplitterSize +
         SmallPanel->heightForWidth(FBody->width()) + first;
}

// Sets the map and grid heights for body height H and returns the full height the content needs.
// Example: H 600, strip 30, viewers 300, map 80 and grid 250 is too much (84+250+30+300 = 664), so
// the map keeps 80 (under 180) and the grid is cut to 240; the result B is 668.
int TFrmGrid::FitHeights(int H) {
  const int strip = SmallPanel->heightForWidth(FBody->width());
  const int stackH = ChromaSuport->NrOfDisplays() > 0 ? ChromaSuport->LastSplitterBotom() + 4 : 0;
  const bool mapOn = !FSingleViewer && btnShowMap->isChecked();
  const int mapNeed = FSingleViewer ? 0 : CtgMap->NeededHeight();
  const int gridNeed = Grid->NeededHeight();
  const int mapH = mapOn ? mapNeed + kSplitterSize : 0;
  // The needs are the start values; the branch below only lowers them.
  FMapHeight = mapNeed;
  FGridHeight = gridNeed;
  // Too little room: map and grid give way to the viewers, each down to 30 % and 40 % of the
  // height at most; neither gets more than its arrows or rows need, the viewers get the rest.
  if (H < mapH + gridNeed + strip + stackH) {
    if (!FSingleViewer) FMapHeight = std::min(mapNeed, Percent(H, 30));
    FGridHeight = std::min(gridNeed, Percent(H, 40));
  }
  const int B = mapH + gridNeed + kSplitterSize + strip + stackH;
  // True only when no viewer exists and the content is taller than H; LayoutBody then lets the
  // grid fill the room above the strip.
  FGridFills = H < B && ChromaSuport->NrOfDisplays() == 0;
  FHeightsFitted = true;
  return B;
}

// Makes a viewer for Brk, links the two both ways and applies the viewer settings.
TChromaDisplay* TFrmGrid::AddChromaViewer(TBrikObjEx* Brk) {
  VASSERT_MSG(Brk != nullptr, "TFrmGrid.AddChromaViewer - no sample");
  TChromaDisplay* v = ChromaSuport->CreateNewViewer(Brk);
  Brk->ChromaDisplay = v;
  TAsmJob* job = AsmJob();
  v->SetShowSnpBtn(job && job->InMutationMode());
  // Mouse tracking delivers moves without a button held, so eventFilter can show the pointer
  // position in the status bar.
  v->Display->setMouseTracking(true);
  v->Display->installEventFilter(this);
  seqforge::SettingsApplyOnChroma(*v);
  return v;
}

// Places the body's children from top to bottom by hand: map and splitter, then grid, splitter,
// strip and viewers, using the heights from FitHeights or the splitter drags.
void TFrmGrid::LayoutBody() {
  if (!FBody || !Grid) return;
  const int w = FBody->width(), h = FBody->height();
  const bool mapOn = !FSingleViewer && btnShowMap->isChecked() && AsmJob();
  CtgMap->setVisible(mapOn);
  SplitterMap->setVisible(mapOn);
  int y = 0;
  if (mapOn) {
    // The map is given at least 10 pixels even when its stored height is smaller.
    CtgMap->setGeometry(0, 0, w, std::max(FMapHeight, 10));
    CtgMap->move(0, 0);
    y = CtgMap->height();
    SplitterMap->setGeometry(0, y, w, kSplitterSize);
    y += kSplitterSize;
  }
  const int strip = SmallPanel->heightForWidth(w);
  const bool stackOn = ChromaSuport->NrOfDisplays() > 0;
  ChromaSuport->setVisible(stackOn);
  // Example: h 600, y 84 and strip 30 cap the grid at 600-84-4-30 = 482 pixels; it never gets less
  // than 20. The viewers take whatever lies below the strip.
  if (stackOn && !FGridFills) {
    // The grid gives way before the button row leaves the window (a wrapped row is taller).
    Grid->setGeometry(0, y, w, std::max(std::min(FGridHeight, h - y - kSplitterSize - strip), 20));
    y += Grid->height();
    SplitterGrid->setGeometry(0, y, w, kSplitterSize);
    y += kSplitterSize;
    SmallPanel->setGeometry(0, y, w, strip);
    y += strip;
    ChromaSuport->setGeometry(0, y, w, std::max(h - y, 0));
  } else {
    // The tool strip at the bottom and the grid over the rest.
    const int stripTop = std::max(h - strip, y + 20 + kSplitterSize);
    SmallPanel->setGeometry(0, stripTop, w, strip);
    SplitterGrid->setGeometry(0, stripTop - kSplitterSize, w, kSplitterSize);
    Grid->setGeometry(0, y, w, std::max(stripTop - kSplitterSize - y, 20));
  }
  SplitterGrid->setVisible(true);
  // Re-laid siblings could cover the floating panels, so visible ones are raised again.
  for (QWidget* p : {pnlSearch, pnlOffset})
    if (p->isVisible()) p->raise();
}

// Only with the link setting and inside the MDI area: a normal-state window spans the viewport's
// width from x = 0. Widths of 50 or less are ignored.
void TFrmGrid::AdjustFormWidth() {
  if (!seqforge::SettingsLinkGridToMain() || !FrmCorvo || !FrmCorvo->MdiArea) return;
  QWidget* host = Host();
  if (host == this || host->isMaximized() || host->isMinimized()) return;
  const int w = FrmCorvo->MdiArea->viewport()->width();
  if (w > 50) host->setGeometry(0, host->y(), w, host->height());
}

int TFrmGrid::Bottom() const { return Host()->y() + Host()->height(); }

int TFrmGrid::SmallPanelBottom() const { return SmallPanel->y() + SmallPanel->height(); }

// Rescales the map's arrows to the grid and moves its viewer frame to the visible columns.
void TFrmGrid::UpdateCtgMapViewer() {
  if (FSingleViewer || !AsmJob() || CtgMap->Initializing) return;
  CtgMap->RescaleArrows();
  CtgMap->AdjustHeight();
  // The body lays the map out: held below what its arrows need, it keeps that height.
  if (FHeightsFitted && CtgMap->height() > FMapHeight) CtgMap->resize(CtgMap->width(), std::max(FMapHeight, 10));
  // The frame starts at the grid's left column and spans one less than the visible column count.
  CtgMap->SetViewer(Grid->LeftCol(), Grid->VisibleColCount() - 1);
}

// FMapUpdateQueued merges several grid resizes into one queued update; the flag is cleared when
// the update runs.
void TFrmGrid::QueueMapViewerUpdate() {
  if (FMapUpdateQueued || FSingleViewer) return;
  FMapUpdateQueued = true;
  // Queued: the grid's own resize handling (its scroll range, the first column) runs first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        FMapUpdateQueued = false;
        if (!FClosing) Guard("map", [this] { UpdateCtgMapViewer(); });
      },
      Qt::QueuedConnection);
}

// Refreshes the caption after each consensus; the argument is unused.
void TFrmGrid::AfterConsensus(TAsmJobAbst*) {
  if (!FClosing) GenerateWndCaption();
}

// Example: "Assembly window  [Task: T]  p.prj  [3 mismatche(s)] ", with "    Selection: 12 bases"
// added while bases are selected; in viewer mode it names the first sample.
void TFrmGrid::GenerateWndCaption() {
  TAsmJob* job = AsmJob();
  if (!job) return;
  std::string caption;
  if (FSingleViewer) {
    caption = "Chromatogram editor - " + (job->Count() > 0 ? job->getBrk(0)->ShortName() : std::string());
  } else {
    std::string task;
    // AlignmentModeCaption fills task with the text for the job's alignment mode.
    AlignmentModeCaption(job->AlignmentMode, task);
    caption = "Assembly window  [Task: " + task + "]  " + NameOnly(job->ProjName) + "  [" +
              std::to_string(job->TotalMismatches) + " mismatche(s)] ";
  }
  if (Grid->ExistSelection()) caption += "    Selection: " + std::to_string(Grid->SelectionLength()) + " bases";
  setWindowTitle(Q(caption));
}

// Shows or hides commands for the window's mode and for Brk, the sample on the active line; it
// runs on every active-line change.
void TFrmGrid::DecideMenusVisibility(TBrikObjEx* Brk) {
  VASSERT_MSG(Brk != nullptr, "NIL object in FrmGrid.DecideMenusVisibility");
  TAsmJob* job = AsmJob();
  const bool asmMode = !FSingleViewer;
  vantor::ShowAction(mnuProject->menuAction(), asmMode);
  pnlProject->setVisible(asmMode);
  // The row-header pop-up carries it too: the single viewer is no project to add to.
  vantor::ShowAction(actAddSample, asmMode);
  vantor::ShowAction(actRemoveSample, asmMode && !Brk->IsContig);
  vantor::ShowAction(actReverseSmpl, FSingleViewer && Brk->HasChroma());
  const TBioFileType kind = Brk->ParentObject();
  // Saving a single sample is offered only when its source file is TXT, SEQ, FAS or SCF.
  vantor::ShowAction(actSmplSave, kind == bfTXT || kind == bfSEQ || kind == bfFAS || kind == bfSCF);
  for (QAction* a : {actExpMultiFasta, actExpAlignment, actExportBack, actViewAlone, mnuContig->menuAction(),
                     actMarkSolved, actMarkMismatch, actClearMarker, actInsertColumn, actDeleteColumn, actHilightErr})
    vantor::ShowAction(a, asmMode);
  mnuContig->setEnabled(asmMode);
  btnFinish->setVisible(asmMode);
  // In assembly mode, Finish keeps the enabled state that NextErrorClick may have given it.
  btnFinish->setEnabled(asmMode && btnFinish->isEnabled());
  btnShowMap->setVisible(asmMode);
  // Contig commands are hidden in the alMutSame1 mode, and without a job.
  const bool contigCmds = asmMode && job && job->AlignmentMode != alMutSame1;
  for (QAction* a : {actSaveContig, actSaveContigAs, actCopyContig, actViewContig, actViewContigRC})
    vantor::ShowAction(a, contigCmds);
  pnlContig->setVisible(contigCmds);
  for (QAction* a : {actCopyChroma, actCopyChromaAll, actDebugToBMP}) vantor::ShowAction(a, Brk->HasChroma());
  actViewBases->setVisible(false);
  // Rainbow colours disable the low-quality and error flags; this code only disables them, and
  // DisplayFlagsChanged enables them again.
  if (actShowRainbow->isChecked()) {
    actShowLowQv->setEnabled(false);
    actHilightErr->setEnabled(false);
  }
}

// ---------------------------------------------------------------- settings

void TFrmGrid::ReadSettings() {
  // Without an application name, no settings file is read.
  if (AppName.empty()) return;
  try {
    TVantorIniFile ini = TVantorIniFile::CreateR("Assembly");
    trkInfoLine->setValue(ini.ReadInteger("trkInfoLine", 25));
    const int combo = ini.ReadInteger("cmbInfoLine", 0);
    // A stored index outside the combo's items falls back to 0.
    cmbInfoLine->setCurrentIndex(combo >= 0 && combo < cmbInfoLine->count() ? combo : 0);
    const auto apply = [&](QAction* a, const char* Key, bool Default) {
      // setChecked emits toggled only when the state changes, so only changed flags reach
      // DisplayFlagsChanged.
      a->setChecked(ini.ReadBool(Key, Default));
    };
    apply(actCenterCursor, "actCenterCursor", true);
    apply(actHilightErr, "actHilightErr", true);
    apply(actShowLowQv, "actShowLowQv", true);
    apply(actShowRainbow, "actShowRainbow", false);
  } catch (const std::exception& e) {
    qDebug("Cannot read the settings file: %s", e.what());
  }
}

// Skipped without a job, so a window closed before AssignAsmJob leaves the stored settings
// unchanged.
void TFrmGrid::WriteSettings() {
  if (AppName.empty() || !AsmJob()) return;
  try {
    TVantorIniFile ini = TVantorIniFile::CreateW("Assembly");
    bool ok = ini.WriteInteger("trkInfoLine", trkInfoLine->value());
    // Each write is placed before "&& ok", so every key is still written after an earlier failure;
    // ok only records whether any write failed.
    ok = ini.WriteInteger("cmbInfoLine", cmbInfoLine->currentIndex()) && ok;
    ok = ini.WriteBool("actCenterCursor", actCenterCursor->isChecked()) && ok;
    ok = ini.WriteBool("actHilightErr", actHilightErr->isChecked()) && ok;
    ok = ini.WriteBool("actShowLowQv", actShowLowQv->isChecked()) && ok;
    ok = ini.WriteBool("actShowRainbow", actShowRainbow->isChecked()) && ok;
    if (!ok) qDebug("Cannot save INI file to disk. File name: %s", AppName.c_str());
  } catch (const std::exception&) {
    qDebug("Cannot save INI file to disk. File name: %s", AppName.c_str());
  }
}

// Pushes all four flags to the grid whichever one changed, and enables the dependent actions
// again.
void TFrmGrid::DisplayFlagsChanged() {
  const bool rainbow = actShowRainbow->isChecked();
  Grid->SetShowRainbow(rainbow);
  Grid->SetShowLowQvBases(actShowLowQv->isChecked());
  Grid->SetShowMismatches(actHilightErr->isChecked());
  Grid->SetCenterCursor(actCenterCursor->isChecked());
  actShowLowQv->setEnabled(!rainbow);
  // Error highlighting stays disabled in a single viewer, which has no contig.
  actHilightErr->setEnabled(!rainbow && !FSingleViewer);
}

// ---------------------------------------------------------------- closing

bool TFrmGrid::CloseWindow() {
  // Closes the host, so an MDI frame closes along with the form. The result is false when
  // AgreeToClose refuses.
  QWidget* host = Host();
  return host->close();
}

bool TFrmGrid::AgreeToClose() {
  // Sets the global abort flag before anything else, even when the close is then refused.
  seqforge::Aborted = true;
  // Refused while a command is busy or the manager is running a job.
  if (FBusy || (FrmManager && FrmManager->JobRunning)) return false;
  // Once agreed, later close events, such as the form's after its frame's, pass without asking
  // again.
  if (FCloseAgreed) return true;
  try {
    if (AsmJob() && Modified()) {
      const std::string& name = AsmJob()->ProjName;
      // Example: "Save the project to p.prj before closing?"; with no project name the "to ..."
      // part is left out.
      const std::string question = "The changes made in this window are not saved.\r\nSave the project " +
                                   (name.empty() ? std::string() : "to " + name + " ") + "before closing?";
      switch (AskClose(question)) {
        case caCancel: return false;
        case caSave:
          // The program is ending: whatever the save did, waiting helps nobody.
          if (vantor::SessionEnding()) {
            SaveAtSessionEnd();
            break;
          }
          // A failed or cancelled save keeps the window open.
          if (!SaveProject()) return false;
          break;
        case caDiscard: break;
      }
    }
  } catch (const std::exception& ex) {
    // Whatever failed, the edits stay: the window stays open.
    ShowBox(2, ex.what());
    return false;
  }
  FCloseAgreed = true;
  return true;
}

// A refused close is ignored. An accepted one sets FClosing, so grid callbacks stop at once.
void TFrmGrid::closeEvent(QCloseEvent* e) {
  if (!AgreeToClose()) {
    e->ignore();
    return;
  }
  FClosing = true;
  e->accept();
  seqforge::ShowTasksIfAutoOpen();
}

// Runs the base handling first, then places the body's children for the new size.
void TFrmGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutBody();
}

// Watches the body, the grid and its viewport, the tool strip, the floating captions and the
// viewer displays. It returns true only when it consumes a caption drag.
bool TFrmGrid::eventFilter(QObject* Watched, QEvent* e) {
  try {
    // While heights are still automatic, a larger or smaller body refits them before the layout.
    if (Watched == FBody && e->type() == QEvent::Resize) {
      // A window built small and then enlarged (or maximised) gives the rows their room back.
      if (FHeightsFitted && !FUserHeights && !FClosing && AsmJob()) FitHeights(FBody->height());
      LayoutBody();
      return false;
    }
    // Grid resizes update the map through the queue, after the grid's own resize handling.
    if (Watched == Grid && e->type() == QEvent::Resize) {
      QueueMapViewerUpdate();
      return false;
    }
    if (Grid && Watched == Grid->viewport()) {
      // GFirstGridClick is shared by every grid window, so only the first press of the run shows
      // the hint.
      if (e->type() == QEvent::MouseButtonPress && GFirstGridClick) {
        GFirstGridClick = false;
        seqforge::AddTutorialMsg(QStringLiteral("To edit a base, just double click it."));
      } else if (e->type() == QEvent::MouseButtonRelease) {
        // Queued, so the caption reads the selection after the grid has handled the release.
        QMetaObject::invokeMethod(this, [this] { GenerateWndCaption(); }, Qt::QueuedConnection);
      }
      return false;
    }
    if (Watched == SmallPanel && e->type() == QEvent::Enter) {
      if (Grid && Grid->HNT) Grid->HNT->hide();
      return false;
    }
    if (Watched == lblSearchCaption || Watched == lblOffsetCaption) {
      QWidget* panel = Watched == lblSearchCaption ? pnlSearch : pnlOffset;
      // Cast only once the type is known: the captions also see paint and layout events.
      const auto me = [e] { return static_cast<QMouseEvent*>(e); };
      switch (e->type()) {
        case QEvent::MouseButtonPress:
          // Press starts a drag and grabs the mouse, so moves still reach the caption outside its
          // bounds.
          FDragging = true;
          FDragPos = me()->globalPosition().toPoint();
          static_cast<QWidget*>(Watched)->grabMouse();
          return true;
        case QEvent::MouseMove:
          if (FDragging) {
            const QPoint now = me()->globalPosition().toPoint();
            // The panel moves by the pointer's change in global coordinates since the last event;
            // global positions stay valid while the panel moves under the pointer.
            panel->move(panel->pos() + (now - FDragPos));
            FDragPos = now;
            return true;
          }
          break;
        case QEvent::MouseButtonRelease:
          if (FDragging) {
            FDragging = false;
            static_cast<QWidget*>(Watched)->releaseMouse();
            return true;
          }
          break;
        default: break;
      }
      return false;
    }
    // Covers any widget inside the viewer stack. It shows X and Y measured from the display's
    // bottom: with height 200 and a pointer at y 50, Y reads 150.
    if (auto* display = qobject_cast<QWidget*>(Watched); display && ChromaSuport && ChromaSuport->isAncestorOf(display)) {
      if (!FrmCorvo || !FrmCorvo->stsPanel0) return false;
      if (e->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        FrmCorvo->stsPanel0->setText(QStringLiteral("X:%1  Y:%2").arg(p.x()).arg(display->height() - p.y()));
      } else if (e->type() == QEvent::Leave) {
        FrmCorvo->stsPanel0->clear();
      }
      return false;
    }
  } catch (const std::exception& ex) {
    if (TAsmJob* job = AsmJob()) job->Log.AddError(std::string("Contig window: ") + ex.what());
  }
  return QWidget::eventFilter(Watched, e);
}

// ---------------------------------------------------------------- navigation and marks

void TFrmGrid::PrevErrorClick() {
  // A result of zero or less means no earlier error; a sound is played.
  if (Grid->PrevError() <= 0) seqforge::PlayEventSound(3);
}

void TFrmGrid::NextErrorClick() {
  // With Ctrl held, NextError receives false.
  const bool ctrl = QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
  if (Grid->NextError(!ctrl) <= 0) {
    // Reaching no further error enables Finish.
    btnFinish->setEnabled(true);
    seqforge::PlayEventSound(3);
  }
  GenerateWndCaption();
}

// Grid column c is mismatch c-1 in the job; example: column 12 marks mismatch 11. Column 0 and
// below are rejected, and the cursor then steps right.
void TFrmGrid::SetMarker(TMismStat Status) {
  TAsmJob* job = AsmJob();
  if (!job || Grid->Col() < 1) return;
  job->SetMismatch(Grid->Col() - 1, Status);
  Grid->RefreshGrid();
  Grid->MoveCursorRight();
  GenerateWndCaption();
}

// On an input line a gap goes into that row only; on any other row a whole column is inserted.
void TFrmGrid::InsertBase() {
  if (Grid->IsInputLine(Grid->Row())) {
    Grid->InsertGap(Grid->Row());
    Grid->MoveCursorRight();
  } else {
    Grid->InsertColumn();
  }
}

void TFrmGrid::EditBaseCmd() {
  seqforge::AddTutorialMsg(QStringLiteral("There is a better way to edit that base: just double click it."));
  Grid->DblClick();
}

// Where names the caller in the assertion message when no sample is active.
TBrikObjEx* TFrmGrid::ActiveSample(const char* Where) const {
  TBrikObjEx* b = Grid->ActiveBrk();
  VASSERT_MSG(b != nullptr, std::string("TFrmGrid.") + Where + " - no active sample");
  return b;
}

TChromaDisplay* TFrmGrid::ActiveViewer() const { return ChromaSuport->ActiveChroma(); }

// Only a line edit inside this form counts, so undo never reaches another window's edit.
QLineEdit* TFrmGrid::FocusedEdit() const {
  auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  return edit && isAncestorOf(edit) ? edit : nullptr;
}

void TFrmGrid::UndoInFocusedEdit() {
  if (QLineEdit* edit = FocusedEdit()) edit->undo();
}

// Only in a single viewer. The sample is reversed, its row is reloaded and its viewer is repainted
// when it has one.
void TFrmGrid::ReverseSample() {
  if (!FSingleViewer) return;
  TBrikObjEx* b = ActiveSample("ReverseSample");
  b->Reverse();
  Grid->ReLoadBrk(b);
  if (TChromaDisplay* v = ChromaSuport->GetChroma(b)) v->update();
}

void TFrmGrid::SampleProperties() {
  TBrikObjEx* b = ActiveSample("SampleProperties");
  ShowBox(0, b->PropertiesWithName() + "\r\n\r\n" + "Press 'Control+C' now to copy data to clipboard.",
          "Sample properties");
}

// A sample without a parent file gives an empty folder, which FolderExistsMsg judges before
// anything is opened.
void TFrmGrid::LocateSample() {
  TBrikObjEx* b = ActiveSample("LocateSample");
  const std::string folder = b->FileNameParent().empty() ? std::string() : ExtractFolder(b->FileNameParent());
  if (FolderExistsMsg(folder)) vantor::ExploreFolder(folder);
}

// Parts of multi-sequence files have no file of their own to open.
void TFrmGrid::ViewSampleAlone() {
  TBrikObjEx* b = ActiveSample("ViewSampleAlone");
  if (b->IsPart) {
    ShowBox(0,
            "This sequence is part of a multi-sequence (such as multi-Fasta or GBK) and it cannot be viewed "
            "individually.",
            "Multi sequence file");
    return;
  }
  if (FileExistsMsg(b->FileNameParent())) seqforge::OpenFileInViewerMode(b->FileNameParent());
}

// ---------------------------------------------------------------- search, jump, ruler offset

void TFrmGrid::PlaceFloating(QWidget* Panel) {
  // If the panel's top lies more than 5 pixels below the grid's bottom, it moves up to 20 pixels
  // above that bottom, but never above 0.
  if (Grid->Bottom() - 5 < Panel->y()) Panel->move(Panel->x(), std::max(Grid->Bottom() - 20, 0));
}

// The hint is replaced only when the box still holds the other hint, compared without case, so a
// typed query is kept.
void TFrmGrid::ShowSearchPanel(const char* Replaced, const char* By) {
  pnlSearch->show();
  pnlSearch->raise();
  if (edtSearchBox->text().compare(QString::fromLatin1(Replaced), Qt::CaseInsensitive) == 0)
    edtSearchBox->setText(QString::fromLatin1(By));
  edtSearchBox->setFocus();
  edtSearchBox->selectAll();
}

void TFrmGrid::SearchCmd() {
  PlaceFloating(pnlSearch);
  ShowSearchPanel(kJumpHint, kSearchHint);
}

void TFrmGrid::JumpToCmd() { ShowSearchPanel(kSearchHint, kJumpHint); }

// Still showing the search hint means no query yet, so the panel opens instead.
void TFrmGrid::SearchAgainCmd() {
  if (edtSearchBox->text() == QString::fromLatin1(kSearchHint))
    SearchCmd();
  else
    RunSearch();
}

// A leading '-' or letter from the listed set searches for a sequence from the cursor; a leading
// digit jumps to a base number. Example: "acgt" becomes "ACGT" and is searched, "150" jumps to
// base 150, and "15A" fails toInt and is rejected.
void TFrmGrid::RunSearch() {
  lblSearchCaption->setText(QStringLiteral("SEARCH"));
  const QString notFound = QStringLiteral("SEARCH: [sequence not found]");
  if (edtSearchBox->text().isEmpty()) {
    seqforge::PlayEventSound(6);
    pnlSearch->show();
    lblSearchCaption->setText(QStringLiteral("SEARCH: [invalid search]"));
    return;
  }
  const QString text = edtSearchBox->text().toUpper();
  edtSearchBox->setText(text);
  const QChar first = text.at(0);
  const auto invalid = [this] {
    edtSearchBox->selectAll();
    ShowBox(0, "Invalid search string! Please enter a valid sequence or base number.", "Invalid input");
  };
  if (QStringLiteral("-ABCDGHKMNRSTVWY").contains(first)) {
    // A search from the ruler line or from a row without a sample finds nothing.
    if (Grid->Row() == Grid->RulerLine() || !Grid->GetBrk(Grid->Row())) {
      seqforge::PlayEventSound(6);
      lblSearchCaption->setText(notFound);
      return;
    }
    if (Grid->Search(text.toStdString(), Grid->Row(), Grid->Col()) > 0) {
      seqforge::PlayEventSound(0);
    } else {
      seqforge::PlayEventSound(6);
      lblSearchCaption->setText(notFound);
    }
    GenerateWndCaption();
    return;
  }
  if (first.isDigit()) {
    bool ok = false;
    const int base = text.toInt(&ok);
    if (!ok) {
      invalid();
      return;
    }
    // JumpTo is called only when the current row holds a sample.
    const bool jumped = Grid->GetBrk(Grid->Row()) && Grid->JumpTo(base, Grid->Row());
    seqforge::PlayEventSound(jumped ? 0 : 6);
    return;
  }
  invalid();
}

// Places and shows the offset panel with its value selected for typing.
void TFrmGrid::RulerOffsetCmd() {
  PlaceFloating(pnlOffset);
  seqforge::AddTutorialMsg(
      QStringLiteral("By default, the ruler starts at 1. This box allows you to define a new ruler offset."));
  pnlOffset->show();
  pnlOffset->raise();
  spnOffset->setFocus();
  spnOffset->selectAll();
}

// ---------------------------------------------------------------- adding and removing samples

void TFrmGrid::AddSampleCmd() {
  // Single viewers take no further samples. The file dialog opens in the job's output folder.
  if (FSingleViewer) return;
  seqforge::RFileAsk ask;
  ask.Title = "Add a sample to this project...";
  ask.Filter = seqforge::kFilterAddSample;
  ask.Folder = AsmJob() ? AsmJob()->OutputFolder() : std::string();
  if (seqforge::AskOpenFile(ask)) AddNewSample(ask.FileName);
}

// Returns -1 when refused before loading, otherwise LoadSample's count: 0 means the file was too
// large, 1 means it was loaded, and other counts are refused.
int TFrmGrid::AddNewSample(const std::string& FullName) {
  TAsmJob* job = AsmJob();
  // A second read would be assembled into a window that shows only one row and no contig.
  if (!job || FBusy || FSingleViewer) return -1;
  if (!FileExistsMsg(FullName)) return -1;
  if (!IsSupportedFile(FullName)) {
    ShowBox(2, "Unsupported file type");
    return -1;
  }
  if (job->ContigExists() && job->CheckSampleIsContig(FullName)) {
    ShowBox(1, FullName + " represents the contig of this project. You can not assemble a conting to itself.");
    return -1;
  }
  if (job->CheckDuplicateSample(FullName)) {
    ShowBox(1, FullName + " is already assembled into the contig.");
    return -1;
  }
  job->Log.AddInfo(" ");
  job->Log.AddInfo("         ###################################");
  job->Log.AddInfo("             ADDING NEW SAMPLE TO PROJECT   ");
  job->Log.AddInfo("         ###################################");

  const int loaded = job->LoadSample(FullName);
  if (loaded == 0) {
    ShowBox(1, "Selected sample cannot be added to this contig. File (multiFasta/multiGbk) is too large.");
    return loaded;
  }
  if (loaded != 1) {
    ShowBox(1, "Selected sample cannot be added to this contig.");
    return loaded;
  }

  // Viewers and arrows point into samples, so they go before the grid reset and the re-assembly.
  ClearViewersAndArrows();
  Grid->ResetGrid();
  // The job re-assembles with the current settings and manager parameters, not with those it was
  // built with.
  job->EngScor = seqforge::SettingsScores();
  job->SetQVTreshold(seqforge::ManagerAmbigQvTresh());
  job->EngAsm = seqforge::ManagerAssemblyParam();
  job->EngTrim = seqforge::ManagerTrimParam();
  job->AutoSaveProj = seqforge::ManagerAutoSaveProject();
  job->AutoSaveContig = seqforge::ManagerAutoSaveContig();

  // The job pumps window messages while it re-assembles: nothing may close or change it then.
  bool integrated = false;
  // FBusy makes Guard drop commands and AgreeToClose refuse, and the disabled form blocks input
  // while the job pumps messages.
  FBusy = true;
  setEnabled(false);
  try {
    integrated = job->IntegrateNewSample();
  } catch (...) {
    FBusy = false;
    setEnabled(true);
    BuildRows();
    throw;
  }
  FBusy = false;
  setEnabled(true);
  // Rows are rebuilt whether or not a contig was obtained.
  BuildRows();
  if (integrated) {
    seqforge::SetStatusText(QStringLiteral("New sample added."));
  } else {
    // The job put itself back as it was; the window keeps it and every edit.
    ShowBox(0, "No contig was obtained using the current parameters.", "No contig");
  }
  return loaded;
}

// The contig and the reference cannot be removed, and single viewers have nothing to remove.
void TFrmGrid::RemoveCurrentSample() {
  TAsmJob* job = AsmJob();
  if (!job || FSingleViewer) return;
  TBrikObjEx* b = ActiveSample("RemoveCurrentSample");
  if (b->IsContig) return;
  if (b->IsReference) {
    ShowBox(0, "You cannot remove the reference.");
    return;
  }
  // At least two samples must remain: with 3, one can be removed and leave 2; with 2, the message
  // is shown.
  if (job->InputLinesNoRef() > 2) {
    ClearViewersAndArrows();
    Grid->ResetGrid();
    job->RemoveSample(b);
    BuildRows();
    seqforge::SetStatusText(QStringLiteral("Sample removed"));
  } else {
    ShowBox(0,
            "You cannot remove anymore samples. " + AppName + " needs at least two samples to create a contig.",
            "Cannot remove sample");
  }
}
