/*
 * Builds the About box as a fixed-size tool window of three centred labels on a filled background,
 * placed in the middle of the parent's screen, and closes it on any click. A release on the box
 * itself goes through mouseReleaseEvent; a release on a label reaches the event filter installed
 * on each label.
 */
#include "AboutBox.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "FormMain.h"
#include "InternetLabel.h"
#include "VantorColors.h"
#include "VantorWinUtils.h"

namespace traceview {

QString VersionText() {
#ifdef TRACEVIEW_VERSION
  return QStringLiteral("Version ") + QStringLiteral(TRACEVIEW_VERSION);
#else
  return QStringLiteral("Version 0");
#endif
}

TAboutBox::TAboutBox(QWidget* Parent) : QDialog(Parent, Qt::Tool) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About - Traceview"));
  setFixedSize(466, 320);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, vantor::ToQColor(0xC8D0D4));
  setPalette(pal);
  // Without auto-fill the palette's Window colour would not be painted behind the labels.
  setAutoFillBackground(true);

  auto* v = new QVBoxLayout(this);
  v->addStretch(1);
  lblAppName = new QLabel(QString::fromLatin1(kAppName), this);
  lblAppName->setObjectName(QStringLiteral("lblAppName"));
  QFont big = lblAppName->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  lblAppName->setFont(big);
  lblVersion = new QLabel(VersionText(), this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  lblSite = new vantor::TInternetLabel(this);
  lblSite->setObjectName(QStringLiteral("lblSite"));
  lblSite->setText(QString::fromLatin1(kHomePage));
  lblSite->SetLink(QString::fromLatin1(kHomePage));
  // The cast lets all three pointers share one QLabel* initializer list.
  for (QLabel* l : {lblAppName, lblVersion, static_cast<QLabel*>(lblSite)}) {
    l->setAlignment(Qt::AlignCenter);
    v->addWidget(l);
    l->installEventFilter(this);
  }
  v->addStretch(1);

  // Falls back to the primary screen when there is no parent or it has no screen; with no screen
  // at all the box is not moved.
  if (QScreen* s = Parent && Parent->screen() ? Parent->screen() : QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
  vantor::FitToScreen(this);
}

void TAboutBox::mouseReleaseEvent(QMouseEvent* Event) {
  QDialog::mouseReleaseEvent(Event);
  // The base handler runs first; accept then closes the box.
  accept();
}

bool TAboutBox::eventFilter(QObject* Watched, QEvent* Event) {
  // The site label opens its link on its own release; the box closes after it.
  if (Event->type() == QEvent::MouseButtonRelease) QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
  return QDialog::eventFilter(Watched, Event);
}

}  // namespace traceview
