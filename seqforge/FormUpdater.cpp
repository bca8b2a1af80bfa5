/*
 * Runs the news window and the daily automatic news check. The constructor builds both tabs,
 * restores the position and the three boxes from the "Updater" INI section, and connects the
 * announcer's signals; the destructor writes the boxes back. FindOrCreateUpdater reuses the
 * existing window or makes one minimised. CheckNewsOncePerDay stamps the day, flags the run as
 * automatic and calls CheckNow, whose result comes back through GetNews's return value and the
 * announcer's signals.
 */
#include "FormUpdater.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

#include "FrmCorvo.h"
#include "FrmSettings.h"
#include "InternetLabel.h"
#include "MakerPages.h"
#include "Routines.h"
#include "VantorAnnouncerV4.h"
#include "VantorHardID.h"
#include "VantorSysReport.h"
#include "cINIFile.h"
#include "cIO.h"
#include "VantorWinUtils.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Whole days from the fixed epoch, as a double so it compares with ReadDateU's value; every call
// on one calendar day gives the same number.
double Today() { return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate())); }

vantor::TInternetLabel* Link(QWidget* Parent, const char* Name, const QString& Caption, const std::string& Url) {
  auto* l = new vantor::TInternetLabel(Parent);
  l->setObjectName(QString::fromLatin1(Name));
  l->setText(Caption);
  l->SetLink(Q(Url));
  l->OpenLink = [](const QString& Target) { return seqforge::ShellOpener(Target.toStdString()); };
  return l;
}

// Without a main window the one news window is remembered here.
QPointer<TFrmUpdater> GLoneUpdater;

}  // namespace

TFrmUpdater::TFrmUpdater(QWidget* Parent) : QMdiSubWindow(Parent) {
  setObjectName(QStringLiteral("FrmUpdater"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Online News, Updates and Announcements"));
  setMinimumSize(730, 260);

  auto* body = new QWidget;
  auto* lay = new QVBoxLayout(body);
  PageControl = new QTabWidget(body);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  lay->addWidget(PageControl);

  tabNews = new QWidget;
  tabNews->setObjectName(QStringLiteral("tabNews"));
  auto* news = new QHBoxLayout(tabNews);
  Announcer = new TAnnouncer(tabNews);
  Announcer->setObjectName(QStringLiteral("Announcer"));
  news->addWidget(Announcer, 1);
  auto* side = new QVBoxLayout;
  btnCheckNow = new QPushButton(QStringLiteral("Check for news"), tabNews);
  btnCheckNow->setObjectName(QStringLiteral("btnCheckNow"));
  side->addWidget(btnCheckNow);
  auto* links = new QGroupBox(QStringLiteral("Quick links"), tabNews);
  auto* linkLay = new QVBoxLayout(links);
  lblDownload = Link(links, "lblDownload", QStringLiteral("Download page"), seqforge::MakerPages.Download);
  lblNewsPage = Link(links, "lblNewsPage", QStringLiteral("News page"), seqforge::MakerPages.NewsPage);
  lblSubscribe = Link(links, "lblSubscribe", QStringLiteral("Subscribe to our news list"),
                      seqforge::MakerPages.NewsSubscribe);
  for (QWidget* w : {static_cast<QWidget*>(lblDownload), static_cast<QWidget*>(lblNewsPage),
                     static_cast<QWidget*>(lblSubscribe)})
    linkLay->addWidget(w);
  side->addWidget(links);
  side->addStretch(1);
  lblVersion = new QLabel(QStringLiteral("Your DNA Corvo version is v") + Q(vantor::GetAppVersion()), tabNews);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  side->addWidget(lblVersion);
  news->addLayout(side);
  PageControl->addTab(tabNews, QStringLiteral("Online news"));

  tabSettings = new QWidget;
  tabSettings->setObjectName(QStringLiteral("tabSettings"));
  auto* set = new QVBoxLayout(tabSettings);
  // Each box starts checked, which is also what the Default button restores; LoadINI then replaces
  // the states with the stored ones.
  auto box = [this, set](const char* Name, const char* Caption) {
    auto* c = new QCheckBox(QString::fromLatin1(Caption), tabSettings);
    c->setObjectName(QString::fromLatin1(Name));
    c->setChecked(true);
    set->addWidget(c);
    return c;
  };
  chkNewsOnce = box("chkNewsOnce", "Check for news (only once per day)");
  chkMakeSound = box("chkMakeSound", "Make sound if news are found");
  chkKeepOpen = box("chkKeepOpen", "Keep this window open when cannot connect to Internet");
  btnDefault = new QPushButton(QStringLiteral("Default"), tabSettings);
  btnDefault->setObjectName(QStringLiteral("btnDefault"));
  set->addWidget(btnDefault, 0, Qt::AlignLeft);
  set->addStretch(1);
  PageControl->addTab(tabSettings, QStringLiteral("Settings"));
  setWidget(body);
  PageControl->setCurrentWidget(tabNews);

  // Sound on news can only be chosen while the settings window exists and its sound box is
  // checked; with no settings window the box is disabled.
  chkMakeSound->setEnabled(FrmSettings && FrmSettings->chkSounds && FrmSettings->chkSounds->isChecked());
  LoadINI();
  // Tested after LoadINI, so it reflects the stored state: with automatic checking off, the panel
  // invites a manual check instead.
  if (!chkNewsOnce->isChecked())
    Announcer->WelcomeText = QStringLiteral("Press the \"Check News\" button to check for news and updates...");
  Announcer->SetURL(Q(seqforge::NewsUrl()));
  Announcer->SetLocalFile(Q(AppDataFolder() + "News_v4b.TXT"));
  Announcer->LoadLocalNews();

  // CheckNow hides the button during a download; this brings it back once the download ends.
  connect(Announcer, &TAnnouncer::OnDownloadDone, this, [this] { btnCheckNow->show(); });
  connect(Announcer, &TAnnouncer::OnNewsFound, this, [this] {
    setWindowTitle(QStringLiteral("We have news for you!"));
    if (chkMakeSound->isChecked()) seqforge::PlayEventSound(5);
    ShowUpdater();
  });
  connect(Announcer, &TAnnouncer::OnNoNewsFound, this, [this] {
    // An automatic start-up check with nothing new closes the window quietly; a manual one says so
    // in the panel instead.
    if (FAutocheckingNews) close();
    else Announcer->ReplaceLastLine(QStringLiteral("No news today."));
  });
  connect(btnCheckNow, &QPushButton::clicked, this, [this] {
    FAutocheckingNews = false;
    CheckNow();
  });
  connect(btnDefault, &QPushButton::clicked, this, [this] {
    for (QCheckBox* c : {chkNewsOnce, chkMakeSound, chkKeepOpen}) c->setChecked(true);
  });
}

// With WA_DeleteOnClose set, closing deletes the window, so the settings are saved on every close.
TFrmUpdater::~TFrmUpdater() { SaveINI(); }

void TFrmUpdater::CheckNow() {
  btnCheckNow->hide();
  bool received = false;
  try {
    received = Announcer->GetNews();
  } catch (const std::exception& e) {
    Announcer->ReplaceLastLine(QStringLiteral("Cannot check for online news. ") + QString::fromUtf8(e.what()));
  }
  // On success the button stays hidden until OnDownloadDone shows it. An exception leaves received
  // false, so after its message replaces the last line it takes the same path as a failed fetch.
  if (received) return;
  btnCheckNow->show();
  // Without "keep open", a failed fetch closes the window, and so deletes it.
  if (!chkKeepOpen->isChecked()) close();
}

void TFrmUpdater::ShowUpdater() {
  // A window started minimised, as FindOrCreateUpdater makes it, is restored before it is raised
  // and made the active MDI child.
  if (isMinimized()) showNormal();
  show();
  raise();
  if (mdiArea()) mdiArea()->setActiveSubWindow(this);
  update();
}

void TFrmUpdater::LoadINI() {
  TVantorIniFile ini = TVantorIniFile::CreateR("Updater");
  move(ini.ReadInteger("Updater", "Left", 22), ini.ReadInteger("Updater", "Top", 30));
  vantor::FitToScreen(this);
  chkNewsOnce->setChecked(ini.ReadBool("Updater", "chkNewsOnce", true));
  chkMakeSound->setChecked(ini.ReadBool("Updater", "chkMakeSound", true));
  chkKeepOpen->setChecked(ini.ReadBool("Updater", "chkKeepOpen", true));
}

void TFrmUpdater::SaveINI() {
  try {
    TVantorIniFile ini = TVantorIniFile::CreateW("Updater");
    // A minimised or maximised window's geometry is not its normal one, so the stored bounds are
    // left as they were.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
      ini.WriteInteger("Updater", "Top", y());
      ini.WriteInteger("Updater", "Left", x());
      ini.WriteInteger("Updater", "Width", width());
      ini.WriteInteger("Updater", "Height", height());
    }
    ini.WriteBool("Updater", "chkNewsOnce", chkNewsOnce->isChecked());
    ini.WriteBool("Updater", "chkMakeSound", chkMakeSound->isChecked());
    ini.WriteBool("Updater", "chkKeepOpen", chkKeepOpen->isChecked());
    if (ini.WriteFailed()) vantor::OutputDebug("Cannot save INI file to disk. File name: " + AppName);
  } catch (const std::exception&) {
    vantor::OutputDebug("Cannot save INI file to disk. File name: " + AppName);
  }
}

namespace seqforge {

TFrmUpdater* FindOrCreateUpdater() {
  if (FrmCorvo) {
    if (auto* w = qobject_cast<TFrmUpdater*>(FrmCorvo->FindChildWindowByClass(QStringLiteral("TFrmUpdater"))))
      return w;
  } else if (GLoneUpdater) {
    return GLoneUpdater;
  }
  auto* w = new TFrmUpdater;
  if (FrmCorvo) FrmCorvo->AddChildWindow(w);
  else GLoneUpdater = w;
  w->showMinimized();
  return w;
}

void CheckNewsOncePerDay() {
  // The day of the last automatic check lives beside the window's own settings.
  {
    TVantorIniFile ini = TVantorIniFile::CreateW("Updater");
    // The default -1 never matches a real day count, so a first run always goes on to check.
    if (ini.ReadDateU("LastNewsCheck", -1) == Today()) {
      LogAndStatus(QStringLiteral("The program has already checked the web for news today."));
      return;
    }
    // The day is stamped before the check runs, so a failed check is not retried on a later start
    // the same day.
    ini.WriteDateU("LastNewsCheck", Today());
  }
  TFrmUpdater* w = FindOrCreateUpdater();
  // Marks the run as automatic, so a "no news" reply closes the window instead of writing a line.
  w->FAutocheckingNews = true;
  // With "once per day" unchecked, the window is created minimised but nothing is fetched.
  if (w->chkNewsOnce->isChecked()) w->CheckNow();
}

}  // namespace seqforge
