/*
 * Builds and runs the tasks panel, a frameless widget with three columns: task links, recent items
 * and info buttons, plus a row of option boxes. Each task link stores its button in FLinks under
 * its task id. A click goes through TaskLinkClick to StartTask and SelectTask, which apply the
 * task's layout through the access layer and show the project manager. Placement rests on two
 * fields: FPlace keeps the place the user chose, and FShownAt keeps the position where the panel
 * was last put. Place, PlaceAt and KeepInArea use them to clamp the panel into its parent without
 * losing that place. LoadIniFile must run before the destructor's SaveIniFile writes anything, and
 * the destructor clears the global frmTasks.
 */
#include "FrmTasks.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "FrmRevComp.h"
#include "Mru.h"
#include "CorvoAccess.h"
#include "FlowLayout.h"
#include "ManagerAccess.h"
#include "Routines.h"
#include "ToolWindows.h"
#include "TaskLayout.h"
#include "VantorListBox.h"
#include "VantorWinUtils.h"
#include "cINIFile.h"
#include "cIO.h"

namespace {

using seqforge::Guarded;
using seqforge::Name;

// The INI section that every option of the panel is read from and written to, and also the name
// passed when the INI file is opened for reading or writing.
constexpr const char* kSection = "Tasks";


// Adds a bold caption to Lay. The column heads pass Stretch 1 so that the caption takes the spare
// width and pushes the small button beside it to the right edge.
QLabel* Heading(const QString& Text, QWidget* Parent, QBoxLayout* Lay, int Stretch = 0) {
  auto* l = new QLabel(Text, Parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  Lay->addWidget(l, Stretch);
  return l;
}


}  // namespace

TfrmTasks::TfrmTasks(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("frmTasks"));
  setWindowTitle(QStringLiteral("TASKS"));
  setMinimumSize(700, 455);
  setAutoFillBackground(true);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 4);
  // The red strip doubles as the drag handle and the close target: the event filter below moves
  // the panel on a drag and hides it on a double click.
  imgRedLogo = new QLabel(QStringLiteral("TASKS"), this);
  Name(imgRedLogo, "imgRedLogo");
  imgRedLogo->setToolTip(QStringLiteral("Double click to close"));
  imgRedLogo->setAutoFillBackground(true);
  QPalette pal = imgRedLogo->palette();
  pal.setColor(QPalette::Window, QColor(0xB0, 0x10, 0x10));
  pal.setColor(QPalette::WindowText, Qt::white);
  imgRedLogo->setPalette(pal);
  imgRedLogo->setMinimumHeight(36);
  imgRedLogo->setCursor(Qt::SizeAllCursor);
  imgRedLogo->installEventFilter(this);
  outer->addWidget(imgRedLogo);

  auto* columns = new QHBoxLayout;
  outer->addLayout(columns, 1);
  pnlCreateNew = new QWidget(this);
  Name(pnlCreateNew, "pnlCreateNew");
  pnlRecent = new QWidget(this);
  Name(pnlRecent, "pnlRecent");
  pnlInfoCenter = new QWidget(this);
  Name(pnlInfoCenter, "pnlInfoCenter");
  // Stretch factors 2:2:1 share the width, so at the 700-pixel minimum the task and recent columns
  // get about twice the width of the info column.
  columns->addWidget(pnlCreateNew, 2);
  columns->addWidget(pnlRecent, 2);
  columns->addWidget(pnlInfoCenter, 1);
  BuildTaskColumn();
  BuildRecentColumn();
  BuildInfoColumn();

  auto* bottom = new QHBoxLayout;
  // The boxes go on to a second row when the panel is narrower than they are together.
  auto* boxes = new QWidget(this);
  Name(boxes, "pnlBoxes");
  auto* flow = new vantor::TFlowLayout(boxes);
  flow->setContentsMargins(0, 0, 0, 0);
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  Name(btnClose, "btnClose");
  chkAutoOpen = new QCheckBox(QStringLiteral("Open Tasks panel upon task end"), boxes);
  Name(chkAutoOpen, "chkAutoOpen");
  chkProjClose = new QCheckBox(QStringLiteral("Automatically close this panel"), boxes);
  Name(chkProjClose, "chkProjClose");
  chkLastTask = new QCheckBox(QStringLiteral("Remember last task"), boxes);
  Name(chkLastTask, "chkLastTask");
  chkShowTasks = new QCheckBox(QStringLiteral("Show this panel at start up"), boxes);
  Name(chkShowTasks, "chkShowTasks");
  // Checked by default, matching the default that LoadIniFile reads for chkShowTasks.
  chkShowTasks->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{chkAutoOpen, chkProjClose, chkLastTask, chkShowTasks})
    flow->addWidget(w);
  bottom->addWidget(boxes, 1);
  bottom->addWidget(btnClose, 0, Qt::AlignBottom);
  outer->addLayout(bottom);
  // Close only hides the panel; the object and its settings live on.
  connect(btnClose, &QPushButton::clicked, this, &QWidget::hide);

  // Must follow the Build calls: CopyHints indexes FLinks and lblMutationHeading, which are null
  // until BuildTaskColumn has filled them.
  CopyHints();
  // Never smaller than its links and boxes need (fonts differ between desktops), with the
  // boxes on as many rows as that width takes.
  const int width = std::max(minimumWidth(), outer->minimumSize().width());
  // The flow layout's height depends on width, so minimumHeightForWidth at the chosen width counts
  // the extra rows when the boxes wrap.
  setMinimumSize(width, std::max({minimumHeight(), outer->minimumSize().height(), outer->minimumHeightForWidth(width)}));
  resize(minimumSize());
}

TfrmTasks::~TfrmTasks() {
  // Saves only after LoadIniFile has run, so the constructor's defaults never overwrite stored
  // settings.
  if (FLoaded) SaveIniFile();
  // Clears the global so that ShowTasksWindow and ShowTasksIfAutoOpen find no destroyed panel.
  if (frmTasks == this) frmTasks = nullptr;
}

// ---------------------------------------------------------------- columns

QToolButton* TfrmTasks::AddLink(QWidget* Parent, const char* ObjName, const QString& Caption) {
  // A flat, auto-raised tool button in dark blue with a hand cursor, so it reads as a link; the
  // caller places and connects it.
  auto* b = new QToolButton(Parent);
  Name(b, ObjName);
  b->setText(Caption);
  b->setAutoRaise(true);
  b->setCursor(Qt::PointingHandCursor);
  QPalette pal = b->palette();
  pal.setColor(QPalette::ButtonText, QColor(0x00, 0x33, 0x99));
  b->setPalette(pal);
  return b;
}

void TfrmTasks::BuildTaskColumn() {
  auto* lay = new QVBoxLayout(pnlCreateNew);
  lay->setSpacing(0);  // a long list of links: keep it within the panel
  Heading(QStringLiteral("New task"), pnlCreateNew, lay);
  struct RLink {
    int Id;
    const char* Name;
    const char* Caption;
  };
  // Adds a heading and then its links, each stored in FLinks at its task id. The id is copied into
  // the click lambda because the initializer_list element l is gone by the time the link is
  // clicked.
  auto group = [&](const QString& Title, std::initializer_list<RLink> Links) {
    Heading(Title, pnlCreateNew, lay);
    for (const RLink& l : Links) {
      QToolButton* b = AddLink(pnlCreateNew, l.Name, QString::fromUtf8(l.Caption));
      FLinks[l.Id] = b;
      lay->addWidget(b);
      const int id = l.Id;
      connect(b, &QToolButton::clicked, this, [this, id] { TaskLinkClick(id); });
    }
  };
  Heading(QStringLiteral("Sequence processing"), pnlCreateNew, lay);
  group(QStringLiteral("Sequence assembly"), {{tkSingleContig, "lnkSingleContig", "Single contig assembly"},
                                              {tkBatchPattern, "lnkBatchPattern", "Batch assembly based on name pattern"},
                                              {tkBatchFolders, "lnkBatchFolders", "Batch assembly based on subfolders"}});
  // In Qt button text a single ampersand marks a shortcut letter, so the caption doubles it to
  // show one.
  group(QStringLiteral("Editing & cleaning"),
        {{tkSampleViewer, "lnkSampleViewer", "Single sequence editing && cleaning"},
         {tkBatchClean, "lnkBatchClean", "Batch sequence cleaning"}});

  Heading(QStringLiteral("Mutation detection"), pnlCreateNew, lay);
  QToolButton* single = AddLink(pnlCreateNew, "lnkSnpSingle", QStringLiteral("In single chromatogram"));
  FLinks[tkSampleViewerSnp] = single;
  lay->addWidget(single);
  connect(single, &QToolButton::clicked, this, [this] { TaskLinkClick(tkSampleViewerSnp); });
  // The heading itself is a link, but it passes tag 0, which MutationLinkClick ignores; its role
  // here is to carry the contig hint set in CopyHints.
  lblMutationHeading = AddLink(pnlCreateNew, "lblMutationHeading", QStringLiteral("Through sequence assembly/alignment"));
  lay->addWidget(lblMutationHeading);
  connect(lblMutationHeading, &QToolButton::clicked, this, [this] { MutationLinkClick(0); });
  struct RMut {
    int Tag;
    const char* Name;
    const char* Caption;
  };
  auto mutations = [&](const QString& Title, std::initializer_list<RMut> Links) {
    lay->addWidget(new QLabel(Title, pnlCreateNew));
    for (const RMut& m : Links) {
      QToolButton* b = AddLink(pnlCreateNew, m.Name, QString::fromLatin1(m.Caption));
      // Mutation links go into slots 10+Tag, so tags 1 to 5 fill FLinks[11] to FLinks[15]. For
      // example, "Haploids" with tag 3 sits at id 13, the same id that MutationLinkClick(3) hands
      // to TaskLinkClick.
      FLinks[10 + m.Tag] = b;
      lay->addWidget(b);
      const int tag = m.Tag;
      connect(b, &QToolButton::clicked, this, [this, tag] { MutationLinkClick(tag); });
    }
  };
  mutations(QStringLiteral("from a single organism"),
            {{1, "lnkMutA1", "Multiploid, with cloning"}, {2, "lnkMutA2", "Diploid, without cloning"}});
  mutations(QStringLiteral("from different organisms"), {{3, "lnkMutB3", "Haploids"},
                                                          {4, "lnkMutB4", "Multiploids, with cloning"},
                                                          {5, "lnkMutB5", "Diploids, without cloning"}});
  group(QStringLiteral("Post processing"), {{tkRevComplement, "lnkRevComplement", "Reverse complement"},
                                            {tkDereplicator, "lnkDereplicator", "Sequence dereplicator"}});
  group(QStringLiteral("File format conversion"), {{tkBatchConvert, "lnkBatchConvert", "Conversion/Batch conversion"},
                                                   {tkGbk2Fasta, "lnkGbk2Fasta", "GBK to FASTA conversion"}});
  lay->addStretch(1);
}

void TfrmTasks::BuildRecentColumn() {
  auto* lay = new QVBoxLayout(pnlRecent);
  auto* head = new QHBoxLayout;
  Heading(QStringLiteral("Recent items"), pnlRecent, head, 1);
  btnClearRecent = new QToolButton(pnlRecent);
  Name(btnClearRecent, "btnClearRecent");
  btnClearRecent->setText(QStringLiteral("C"));
  btnClearRecent->setToolTip(QStringLiteral("Clear Recent Items"));
  head->addWidget(btnClearRecent);
  lay->addLayout(head);
  boxRecentFiles = new vantor::TVantorListBox(pnlRecent);
  Name(boxRecentFiles, "boxRecentFiles");
  // Single selection and no delete-key handling keep the box a plain picker; Enter is caught in
  // eventFilter.
  boxRecentFiles->SetMultiSelect(false);
  boxRecentFiles->SetRespond2DeleteKey(false);
  boxRecentFiles->installEventFilter(this);
  lay->addWidget(boxRecentFiles, 1);
  lnkOpenSample = AddLink(pnlRecent, "lnkOpenSample", QStringLiteral("Open sample"));
  lnkOpenProject = AddLink(pnlRecent, "lnkOpenProject", QStringLiteral("Open project"));
  lay->addWidget(lnkOpenSample);
  lay->addWidget(lnkOpenProject);

  // A single click only shows the item's text in the status bar; opening it needs a double click
  // or Enter.
  connect(boxRecentFiles, &QListWidget::itemClicked, this,
          [](QListWidgetItem* Item) { seqforge::SetStatusText(Item->text()); });
  connect(boxRecentFiles, &QListWidget::itemDoubleClicked, this, [this] { OpenSelectedRecent(); });
  connect(btnClearRecent, &QToolButton::clicked, this, [this] { ClearRecent(); });
  connect(lnkOpenSample, &QToolButton::clicked, this, [this] {
    // The panel hides first, when auto-close is checked, before the samples are opened.
    Guarded([this] {
      HideIfAutoClose();
      seqforge::access::OpenSamplesFromTasks();
    });
  });
  connect(lnkOpenProject, &QToolButton::clicked, this, [this] {
    Guarded([this] {
      HideIfAutoClose();
      seqforge::access::RunMainAction("actLoadProj");
    });
  });
}

void TfrmTasks::BuildInfoColumn() {
  auto* lay = new QVBoxLayout(pnlInfoCenter);
  auto* head = new QHBoxLayout;
  Heading(QStringLiteral("Info center"), pnlInfoCenter, head, 1);
  imgHideInfo = new QLabel(QStringLiteral("x"), pnlInfoCenter);
  Name(imgHideInfo, "imgHideInfo");
  imgHideInfo->setToolTip(QStringLiteral("Hide this column"));
  imgHideInfo->setCursor(Qt::PointingHandCursor);
  imgHideInfo->installEventFilter(this);
  head->addWidget(imgHideInfo);
  lay->addLayout(head);
  // Each button runs the main window's command of the same purpose.
  const struct {
    QPushButton** Field;
    const char* Name;
    const char* Caption;
    const char* Action;
  } buttons[] = {
      {&btnTutorial, "btnTutorial", "Tutorial", "actTutorial"},
      {&btnManual, "btnManual", "Manual", "actManual"},
      {&btnEmail, "btnEmail", "Email", "actEmail"},
      {&btnContact, "btnContact", "Contact", "actContact"},
      {&btnDownload, "btnDownload", "Download", "actDownload"},
  };
  for (const auto& b : buttons) {
    *b.Field = new QPushButton(QString::fromLatin1(b.Caption), pnlInfoCenter);
    Name(*b.Field, b.Name);
    lay->addWidget(*b.Field);
    const char* action = b.Action;
    connect(*b.Field, &QPushButton::clicked, this, [action] { seqforge::access::RunMainAction(action); });
  }
  lay->addStretch(1);
}

void TfrmTasks::CopyHints() {
  using seqforge::access::MainActionHint;
  using seqforge::access::ManagerActionHint;
  // Links for project-manager tasks take the manager action's hint, and the post-processing links
  // below take the main window's. The mutation links get no tooltip here.
  const std::pair<int, const char*> managerHints[] = {{tkSingleContig, "actStartContig"},
                                                       {tkBatchPattern, "actBatchPattern"},
                                                       {tkBatchFolders, "actBatchFolders"},
                                                       {tkBatchClean, "actBatchClean"},
                                                       {tkBatchConvert, "actBatchConvert"}};
  // Each of these ids has a button from BuildTaskColumn, so the lookup is never null.
  for (const auto& [id, action] : managerHints) FLinks[id]->setToolTip(ManagerActionHint(action));
  lblMutationHeading->setToolTip(ManagerActionHint("actStartContig") + QStringLiteral("\r\n with mutation detection"));
  const std::pair<int, const char*> mainHints[] = {
      {tkGbk2Fasta, "actGbk2Fasta"}, {tkRevComplement, "actRCtool"}, {tkDereplicator, "actReplicator"}};
  for (const auto& [id, action] : mainHints) FLinks[id]->setToolTip(MainActionHint(action));
}

// ---------------------------------------------------------------- tasks

QToolButton* TfrmTasks::TaskLink(int Id) const { return Id >= 0 && Id < 16 ? FLinks[Id] : nullptr; }

void TfrmTasks::HideIfAutoClose() {
  if (chkProjClose->isChecked()) hide();
}

// FLastTask is set before the layout is applied, so the task is remembered even if applying the
// layout throws. Only layouts that fill the explorer add the three tutorial messages.
void TfrmTasks::SelectTask(int Id) {
  FLastTask = Id;
  HideIfAutoClose();
  const RTaskLayout layout = TaskLayout(Id);
  seqforge::access::ApplyTaskLayout(layout);
  if (layout.ExplorerFills) {
    seqforge::AddTutorialMsg(QStringLiteral("You are in Sequence Editor mode."));
    seqforge::AddTutorialMsg(QStringLiteral(
        "Click a sequence to quickly view it in 'Sample Preview' panel (located at the bottom of Project Manager "
        "window.)"));
    seqforge::AddTutorialMsg(QStringLiteral("Double click a sequence to open it for editing."));
  }
}

void TfrmTasks::StartTask(int Id) {
  SelectTask(Id);
  seqforge::access::ShowProjManager();
}

// Manager tasks only start. Ids from tkGbk2Fasta to tkDereplicator also start their layout and
// then run the main window's command. Any other id does nothing.
void TfrmTasks::TaskLinkClick(int Id) {
  Guarded([this, Id] {
    if (TaskUsesManager(Id)) {
      StartTask(Id);
      return;
    }
    if (Id < tkGbk2Fasta || Id > tkDereplicator) return;
    StartTask(Id);
    HideIfAutoClose();
    switch (Id) {
      case tkGbk2Fasta:
        seqforge::access::RunMainAction("actGbk2Fasta");
        break;
      case tkRevComplement:
        // Without the main window's command the tool is ours to open.
        if (!seqforge::access::RunMainAction("actRCtool")) seqforge::ShowRCTool();
        break;
      case tkDereplicator:
        seqforge::access::RunMainAction("actReplicator");
        break;
    }
  });
}

void TfrmTasks::MutationLinkClick(int Tag) {
  // Tags 1 to 5 map to ids 11 to 15, the same slots the mutation links were stored in.
  if (Tag >= 1 && Tag <= 5) TaskLinkClick(10 + Tag);
}

void TfrmTasks::ReopenLastTask() {
  // Follows the same two cases as TaskLinkClick, but manager tasks are started without its Guarded
  // wrapper. A stored id of neither kind reopens nothing.
  if (TaskUsesManager(FLastTask)) StartTask(FLastTask);
  else if (FLastTask >= tkGbk2Fasta && FLastTask <= tkDereplicator) TaskLinkClick(FLastTask);
}

// ---------------------------------------------------------------- placement

void TfrmTasks::Center() {
  // Keeps the stored place when it lies at most 10 pixels above or left of the area and starts no
  // further right than width minus 10; otherwise the panel is centred. With width 1000, x = 995
  // fails the test (995 > 990) and centres, while x = -5 keeps its place.
  const QSize client = seqforge::access::MainClientSize();
  if (client.isEmpty()) return;
  int width = client.width();
  // A main window the window manager has yet to maximise (at start-up) will be as wide as its screen.
  if (const QWidget* main = window(); main != this && main->isMaximized() && main->screen())
    width = std::max(width, main->screen()->availableGeometry().width());
  const QPoint place = Place();
  if (place.y() >= -10 && place.x() >= -10 && place.x() <= width - 10) return KeepInArea();
  AlwaysCenter();
}

void TfrmTasks::AlwaysCenter() {
  int status = 0, tools = 0;
  // Also fills in the heights of the status bar and tool bar, which are taken off the height
  // below.
  const QSize client = seqforge::access::MainClientSize(&status, &tools);
  if (client.isEmpty()) return;
  // Counted from the area's top, below the tool bar.
  PlaceAt(QPoint((client.width() - width()) / 2, (client.height() - height() - status - tools) / 2));
}

// For example, FPlace (500,300) with the panel clamped to (300,200) and still there returns
// (500,300); once the panel has been moved to (120,80), it returns (120,80).
QPoint TfrmTasks::Place() const {
  // Moved since it was last shown at its place (by the settings, a test, any move): that is its place.
  return FPlace && pos() == FShownAt ? *FPlace : pos();
}

void TfrmTasks::PlaceAt(const QPoint& Place) {
  FPlace = Place;
  // FShownAt is set to the current position before KeepInArea runs, so Place() there returns the
  // new FPlace rather than the old position.
  FShownAt = pos();
  KeepInArea();
}

void TfrmTasks::KeepInArea() {
  const QWidget* area = parentWidget();
  // Without a parent, or as a top-level window, there is no area to clamp into and FPlace stays as
  // it is.
  if (!area || isWindow()) return;
  // Shown inside the area it has now; its place comes back when the area grows again (the main
  // window maximised after start-up, the tool bar hidden).
  const QPoint place = Place();
  FPlace = place;
  // In an area smaller than the panel its logo strip and left edge stay in view at the corner.
  const int left = std::clamp(place.x(), 0, std::max(0, area->width() - width()));
  const int top = std::clamp(place.y(), 0, std::max(0, area->height() - height()));
  // For example, an area of 1000x700, a panel of 700x455 and a place of (500,300) give left =
  // clamp(500,0,300) = 300 and top = clamp(300,0,245) = 245, while FPlace keeps (500,300).
  if (left != x() || top != y()) move(left, top);
  // Recording the shown position lets Place() go on returning FPlace for as long as the panel
  // stays here.
  FShownAt = pos();
}

void TfrmTasks::ShowTasksWindow() {
  if (!frmTasks) {
    // A missing panel is passed over quietly, unless a file named AllowTasksCrash exists in the
    // application folder; then it raises an error.
    if (FileExists(AppFolder() + "AllowTasksCrash"))
      throw std::runtime_error("ShowTasksWindow-Tasks window not created!");
    return;
  }
  frmTasks->Center();
  frmTasks->show();
  frmTasks->raise();
  // One pixel sideways makes the frameless panel repaint itself. Its place stays where it was, so
  // the panel does not creep over restarts; never out of the area.
  frmTasks->move(frmTasks->x() + 1, frmTasks->y());
  // Taken after the nudge, so Place() still answers with FPlace and not with the shifted position.
  frmTasks->FShownAt = frmTasks->pos();
  // Clamps again only when the one-pixel nudge pushed the right edge past the area.
  if (const QWidget* area = frmTasks->parentWidget(); area && frmTasks->x() + frmTasks->width() > area->width())
    frmTasks->KeepInArea();
}

void TfrmTasks::Switch2VideoTutorial() {
  // The main window's command is tried first; the panel shows itself only when that command does
  // not run.
  if (!seqforge::access::RunMainAction("actShowTasks")) ShowTasksWindow();
  btnTutorial->setFocus();
  // Lets the panel paint before the blinking starts.
  QApplication::processEvents();
  vantor::Delay(100);
  // Twenty toggles with Delay(70) between them make ten blinks; setVisible(true) afterwards leaves
  // the button shown whatever state it started in.
  for (int i = 0; i < 20; ++i) {
    btnTutorial->setVisible(!btnTutorial->isVisible());
    btnTutorial->repaint();
    vantor::Delay(70);
  }
  btnTutorial->setVisible(true);
  btnTutorial->setFocus();  // hiding it passed the focus on
}

// ---------------------------------------------------------------- settings

void TfrmTasks::LoadIniFile() {
  TVantorIniFile ini = TVantorIniFile::CreateR(kSection);
  // Restores the panel's stored geometry before the options are read.
  ini.ReadCtrlPos(this);
  chkProjClose->setChecked(ini.ReadBool(kSection, "chkProjClose", false));
  chkShowTasks->setChecked(ini.ReadBool(kSection, "chkShowTasks", true));
  FLastTask = ini.ReadInteger(kSection, "LastTaskID", 0);
  chkLastTask->setChecked(ini.ReadBool(kSection, "chkLastTask", false));
  chkAutoOpen->setChecked(ini.ReadBool(kSection, "chkAutoOpen", false));
  // Set before the task is selected, so the destructor saves from here on. If chkLastTask is
  // unchecked, SelectTask sets FLastTask to tkSampleViewer, and that id is the one saved next.
  FLoaded = true;
  if (chkLastTask->isChecked()) ReopenLastTask();
  else SelectTask(tkSampleViewer);
  if (chkShowTasks->isChecked()) {
    if (!seqforge::access::RunMainAction("actShowTasks")) ShowTasksWindow();
  } else {
    hide();
  }
  // Runs after show or hide so that a stored place outside the current area is corrected.
  Center();
}

void TfrmTasks::SaveIniFile() {
  try {
    TVantorIniFile ini = TVantorIniFile::CreateW(kSection);
    ini.WriteCtrlPos(this);
    // Its own place, where the area it is shown in now is smaller.
    if (const QPoint place = Place(); place != pos()) {
      ini.WriteInteger(objectName().toStdString(), "Top", place.y());
      ini.WriteInteger(objectName().toStdString(), "Left", place.x());
    }
    ini.WriteBool(kSection, "chkProjClose", chkProjClose->isChecked());
    ini.WriteBool(kSection, "chkShowTasks", chkShowTasks->isChecked());
    ini.WriteInteger(kSection, "LastTaskID", FLastTask);
    ini.WriteBool(kSection, "chkLastTask", chkLastTask->isChecked());
    ini.WriteBool(kSection, "chkAutoOpen", chkAutoOpen->isChecked());
    // A failed write becomes an exception, which is caught below with anything else thrown. The
    // failure is only logged, never passed on, because the destructor calls this method.
    if (ini.WriteFailed()) throw std::runtime_error(ini.LastError());
  } catch (const std::exception&) {
    qDebug().noquote() << QString::fromStdString("Cannot save INI file to disk. File name: " + AppName);
  }
}

// ---------------------------------------------------------------- recent items and mouse

void TfrmTasks::OpenSelectedRecent() {
  const QString item = boxRecentFiles->SelectedItem();
  // Nothing is selected, so there is nothing to open.
  if (item.isEmpty()) return;
  Guarded([&item] { seqforge::access::OpenRecentItem(item); });
}

void TfrmTasks::ClearRecent() {
  // The manager's list may be missing; the box is cleared either way.
  if (vantor::TMostRecentFiles* mru = seqforge::access::ManagerRecentList()) mru->Clear();
  boxRecentFiles->clear();
}

bool TfrmTasks::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == boxRecentFiles && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    // The list box does not open items on Enter by itself; the key is handled here and consumed.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OpenSelectedRecent();
      return true;
    }
  }
  // Hides the whole info column; the event is consumed.
  if (Watched == imgHideInfo && Event->type() == QEvent::MouseButtonRelease) {
    pnlInfoCenter->hide();
    return true;
  }
  if (Watched == imgRedLogo) {
    // Cast only once the type is known: the logo also sees paint, polish and layout events.
    const auto m = [Event] { return static_cast<QMouseEvent*>(Event); };
    switch (Event->type()) {
      case QEvent::MouseButtonDblClick:
        // Ends any drag begun by the double click's first press before the panel hides.
        FDragging = false;
        hide();
        return true;
      case QEvent::MouseButtonPress:
        // Every press on the logo is consumed, but only the left button starts a drag.
        if (m()->button() == Qt::LeftButton) {
          FDragging = true;
          FDragFrom = m()->globalPosition().toPoint();
        }
        return true;
      case QEvent::MouseMove:
        // The panel follows only while the pointer stays over the logo, so moving off it pauses
        // the drag until the pointer comes back.
        if (FDragging && imgRedLogo->rect().contains(m()->position().toPoint())) {
          const QPoint now = m()->globalPosition().toPoint();
          // The user's place is where the panel stops, inside the area.
          PlaceAt(pos() + now - FDragFrom);
          // The first call moves and clamps the panel; the second stores the clamped position as
          // the place. With an area 1000 wide and a 700-wide panel at x = 300, a 50-pixel drag
          // asks for 350 and stops at 300, and 300 is stored. Otherwise 350 would come back once
          // the area grew.
          PlaceAt(pos());
          // Reset on every move, even when the panel was clamped, so pushing past an edge builds
          // up no offset.
          FDragFrom = now;
        }
        return true;
      case QEvent::MouseButtonRelease:
        FDragging = false;
        return true;
      default:
        break;
    }
  }
  // Events on other widgets, and the rest of the logo's events, take Qt's default path.
  return QWidget::eventFilter(Watched, Event);
}

namespace seqforge {

void ShowTasksIfAutoOpen() {
  // Shows the panel only when it exists and "Open Tasks panel upon task end" is checked.
  if (frmTasks && frmTasks->chkAutoOpen->isChecked()) TfrmTasks::ShowTasksWindow();
}

}  // namespace seqforge
