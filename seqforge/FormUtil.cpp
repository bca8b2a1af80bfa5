/*
 * Builds and runs the Info window, a fixed-size MDI child with About, Memory details and System
 * details tabs. A timer owned by the window refreshes the memory labels every 800 ms until the
 * window is deleted on close. The System details tab is filled only when it becomes current,
 * either through the currentChanged handler or through Switch2Details. This window's event filter
 * catches clicks on the version and profile-folder labels. ShowInfoWindow reuses the one existing
 * window or makes it, then brings it forward in its normal state.
 */
#include "FormUtil.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "CorvoAccess.h"
#include "FormUpdater.h"
#include "FrmCorvo.h"
#include "InternetLabel.h"
#include "MakerPages.h"
#include "Routines.h"
#include "VantorAdmin.h"
#include "VantorHardID.h"
#include "VantorScreenInfo.h"
#include "cIO.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// Whole megabytes, rounded down by the 20-bit shift: 3,145,728 bytes give "3MB", and 1,572,864
// bytes give "1MB".
QString MB(uint64_t Bytes) { return QString::number(Bytes >> 20) + QStringLiteral("MB"); }

QPointer<TFrmUtil> GLoneInfo;  // without a main window

}  // namespace

TFrmUtil::TFrmUtil(QWidget* Parent) : QMdiSubWindow(Parent) {
  setObjectName(QStringLiteral("FrmUtil"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Info"));
  // Single border: no resizing, no maximise.
  setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  auto* body = new QWidget;
  auto* lay = new QVBoxLayout(body);
  PageControl = new QTabWidget(body);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  lay->addWidget(PageControl);

  tabAbout = new QWidget;
  tabAbout->setObjectName(QStringLiteral("tabAbout"));
  auto* about = new QVBoxLayout(tabAbout);
  imgAbout = new QLabel(tabAbout);
  imgAbout->setObjectName(QStringLiteral("imgAbout"));
  // The application name is the fallback text; the picture replaces it only when the file exists
  // and loads.
  imgAbout->setText(Q(AppName));
  imgAbout->setAlignment(Qt::AlignCenter);
  QFont big = imgAbout->font();
  // Twice the default point size, e.g. 9 pt becomes 18 pt.
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  imgAbout->setFont(big);
  const std::string picture = AppSysFolder() + "Graphics/about.png";
  QPixmap pix;
  if (FileExists(picture) && pix.load(Q(picture))) imgAbout->setPixmap(pix);
  about->addWidget(imgAbout, 1);
  lblVersion = new QLabel(QStringLiteral("Version ") + Q(vantor::GetAppVersion()), tabAbout);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblVersion->setCursor(Qt::PointingHandCursor);
  // A click on the version label opens the news window; see eventFilter.
  lblVersion->installEventFilter(this);
  about->addWidget(lblVersion, 0, Qt::AlignHCenter);
  lblHome = new vantor::TInternetLabel(tabAbout);
  lblHome->setObjectName(QStringLiteral("lblHome"));
  lblHome->setText(Q(seqforge::MakerPages.Home));
  lblHome->SetLink(Q(seqforge::MakerPages.Home));
  lblHome->OpenLink = [](const QString& Target) { return seqforge::OpenWebPage(Target.toStdString()); };
  about->addWidget(lblHome, 0, Qt::AlignHCenter);
  PageControl->addTab(tabAbout, QStringLiteral("About"));

  tabMemory = new QWidget;
  tabMemory->setObjectName(QStringLiteral("tabMemory"));
  auto* memory = new QHBoxLayout(tabMemory);
  // Each pair names a member pointer and an object name. The labels are created into those members
  // in the listed order, with one group box per call, placed side by side in the tab.
  auto group = [this, memory](const char* Title, std::initializer_list<std::pair<QLabel**, const char*>> Labels) {
    auto* g = new QGroupBox(QString::fromLatin1(Title), tabMemory);
    auto* gl = new QVBoxLayout(g);
    for (auto [label, name] : Labels) {
      *label = new QLabel(g);
      (*label)->setObjectName(QString::fromLatin1(name));
      gl->addWidget(*label);
    }
    gl->addStretch(1);
    memory->addWidget(g);
  };
  group("System memory", {{&lblTotalRam, "lblTotalRam"},
                          {&lblAvailableRAM, "lblAvailableRAM"},
                          {&lblMemLoad, "lblMemLoad"},
                          {&lblTotalVirtual, "lblTotalVirtual"},
                          {&lblAvailVirtual, "lblAvailVirtual"},
                          {&lblTotalPage, "lblTotalPage"},
                          {&lblAvailPage, "lblAvailPage"}});
  group("Process memory", {{&lblWorkingSet, "lblWorkingSet"},
                           {&lblPeakWorking, "lblPeakWorking"},
                           {&lblPageFile, "lblPageFile"},
                           {&lblPeakPage, "lblPeakPage"},
                           {&lblNonPagedPool, "lblNonPagedPool"},
                           {&lblPagedPool, "lblPagedPool"},
                           {&lblPageFault, "lblPageFault"}});
  PageControl->addTab(tabMemory, QStringLiteral("Memory details"));

  tabDetails = new QWidget;
  tabDetails->setObjectName(QStringLiteral("tabDetails"));
  auto* details = new QVBoxLayout(tabDetails);
  lblAdmin = new QLabel(tabDetails);
  lblAdmin->setObjectName(QStringLiteral("lblAdmin"));
  lblUserProf = new QLabel(tabDetails);
  lblUserProf->setObjectName(QStringLiteral("lblUserProf"));
  lblUserProf->setToolTip(QStringLiteral("Click to navigate"));
  lblUserProf->setCursor(Qt::PointingHandCursor);
  // A click on it opens AppDataFolder; see eventFilter.
  lblUserProf->installEventFilter(this);
  mmoDetails = new QPlainTextEdit(tabDetails);
  mmoDetails->setObjectName(QStringLiteral("mmoDetails"));
  mmoDetails->setReadOnly(true);
  mmoDetails->setLineWrapMode(QPlainTextEdit::NoWrap);
  details->addWidget(lblAdmin);
  details->addWidget(lblUserProf);
  details->addWidget(mmoDetails, 1);
  PageControl->addTab(tabDetails, QStringLiteral("System details"));
  setWidget(body);
  // Fixed at 620x440; changeEvent keeps it from staying maximised.
  setFixedSize(620, 440);

  // The system report is built only when its tab is shown, and again each time it is shown, so it
  // is current.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (PageControl->currentWidget() == tabDetails) FillDetails();
  });
  Timer = new QTimer(this);
  Timer->setObjectName(QStringLiteral("Timer"));
  // In milliseconds: the labels are refreshed a little more than once a second while the window
  // exists.
  Timer->setInterval(800);
  connect(Timer, &QTimer::timeout, this, &TFrmUtil::RefreshMemory);
  Timer->start();
  // Filled once now, so the labels are not blank for the first 800 ms.
  RefreshMemory();
}

void TFrmUtil::RefreshMemory() {
  lblTotalRam->setText(QStringLiteral("Installed RAM mem: ") + Q(vantor::TotalRAM()));
  lblAvailableRAM->setText(QStringLiteral("Available RAM mem: ") + Q(vantor::FreeRAM()));
  lblMemLoad->setText(QStringLiteral("Memory load: ") + QString::number(vantor::MemoryLoad()) + QStringLiteral("%"));
  lblTotalVirtual->setText(QStringLiteral("Total virtual: ") + Q(vantor::MemStatusMB(6)));
  lblAvailVirtual->setText(QStringLiteral("Available virtual: ") + Q(vantor::MemStatusMB(7)));
  lblTotalPage->setText(QStringLiteral("Total page file: ") + Q(vantor::MemStatusMB(4)));
  lblAvailPage->setText(QStringLiteral("Avail page file: ") + Q(vantor::MemStatusMB(5)));
  lblWorkingSet->setText(QStringLiteral("Current working set: ") + Q(vantor::CurrentMemUsed()));
  lblPeakWorking->setText(QStringLiteral("Peak working set: ") + Q(vantor::PeakMemUsed()));
  lblPageFile->setText(QStringLiteral("Pagefile allocated space: ") + MB(vantor::ProcessMemory(8)));
  lblPeakPage->setText(QStringLiteral("Pagefile peak allocated: ") + MB(vantor::ProcessMemory(9)));
  lblNonPagedPool->setText(QStringLiteral("Nonpaged pool usage: ") + MB(vantor::ProcessMemory(7)));
  lblPagedPool->setText(QStringLiteral("Paged pool usage: ") + MB(vantor::ProcessMemory(5)));
  // The plain count: a fault counter shifted by 20 bits says nothing.
  lblPageFault->setText(QStringLiteral("Page faults: ") + QString::number(vantor::ProcessMemory(2)));
}

void TFrmUtil::FillDetails() {
  lblAdmin->setText(vantor::AppHasAdminRights() ? QStringLiteral("Administrator privileges: Yes")
                                                : QStringLiteral("Administrator privileges: No"));
  lblUserProf->setText(QStringLiteral("User profile folder: ") + Q(AppDataFolder()));
  mmoDetails->setPlainText(Q(vantor::SystemReport("", FrmCorvo)));
}

void TFrmUtil::Switch2Details() {
  // currentChanged does not fire when the tab is already current, so the report is refreshed
  // directly; otherwise switching tabs triggers the fill.
  if (PageControl->currentWidget() == tabDetails) FillDetails();
  else PageControl->setCurrentWidget(tabDetails);
}

void TFrmUtil::Switch2About() { PageControl->setCurrentWidget(tabAbout); }

bool TFrmUtil::eventFilter(QObject* Watched, QEvent* Event) {
  // Only the release acts, so a click counts once; presses and all other events go on to the base
  // filter.
  if (Event->type() == QEvent::MouseButtonRelease) {
    if (Watched == lblVersion) {
      seqforge::FindOrCreateUpdater();
      // Consumed, so the label does nothing further with the click.
      return true;
    }
    if (Watched == lblUserProf) {
      seqforge::ShellOpener(AppDataFolder());
      return true;
    }
  }
  return QMdiSubWindow::eventFilter(Watched, Event);
}

void TFrmUtil::changeEvent(QEvent* Event) {
  QMdiSubWindow::changeEvent(Event);
  // Of fixed size it cannot fill the MDI area: maximised beside a maximised window it would only
  // lose its title bar. It stays in its own frame.
  if (Event->type() == QEvent::WindowStateChange && isMaximized())
    QTimer::singleShot(0, this, [this] {
      if (isMaximized()) showNormal();
    });
}

namespace seqforge {

TFrmUtil* ShowInfoWindow() {
  // Without a main window, GLoneInfo, a QPointer, is the only record; it becomes null after the
  // window deletes itself on close, so a new one is made.
  TFrmUtil* w = FrmCorvo ? qobject_cast<TFrmUtil*>(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUtil")))
                         : GLoneInfo.data();
  if (!w) {
    w = new TFrmUtil;
    // A new window joins the main window's children, where the next call finds it by class name.
    if (FrmCorvo) FrmCorvo->AddChildWindow(w);
    else GLoneInfo = w;
  }
  // A maximised contig window stays so beneath it: this window cannot take its place.
  access::ShowInFrontNormal(w);
  return w;
}

}  // namespace seqforge
