/*
 * Builds the fixed-size, modal, always-on-top agreement dialog and shows a text file in it.
 * ShowAgreementFile loads the file into the read-only memo, centres the dialog on the main window
 * when there is one, and blocks in exec until the default button accepts.
 */
#include "FormAgreement.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "FrmCorvo.h"
#include "Routines.h"
#include "cIO.h"
#include "VantorWinUtils.h"

TfrmAgreement::TfrmAgreement(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("frmAgreement"));
  setWindowTitle(QStringLiteral("Agreement"));
  // Single border, no border icons, on top.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
  setModal(true);
  auto* lay = new QVBoxLayout(this);
  mmoLicense = new QPlainTextEdit(this);
  mmoLicense->setObjectName(QStringLiteral("mmoLicense"));
  mmoLicense->setReadOnly(true);
  mmoLicense->setFrameShape(QFrame::NoFrame);
  mmoLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette pal = mmoLicense->palette();
  // The memo takes the window's background colour, so the text reads as part of the dialog rather
  // than as an editable field.
  pal.setColor(QPalette::Base, pal.color(QPalette::Window));
  mmoLicense->setPalette(pal);
  lay->addWidget(mmoLicense);
  btnAgree = new QPushButton(QStringLiteral("I agree"), this);
  btnAgree->setObjectName(QStringLiteral("btnAgree"));
  QFont bold = btnAgree->font();
  bold.setBold(true);
  btnAgree->setFont(bold);
  btnAgree->setDefault(true);
  connect(btnAgree, &QPushButton::clicked, this, &QDialog::accept);
  lay->addWidget(btnAgree, 0, Qt::AlignHCenter);
  setFixedSize(560, 420);
}

namespace seqforge {

void ShowAgreementFile(const std::string& FileName) {
  // A missing file shows nothing and returns at once.
  if (!FileExists(FileName)) return;
  TfrmAgreement dlg;  // no owner
  dlg.mmoLicense->setPlainText(QString::fromStdString(StringFromFile(FileName)));
  // Example: a main window centred at (800, 500) puts the 560x420 dialog's top-left corner at
  // (520, 290).
  if (FrmCorvo) dlg.move(FrmCorvo->geometry().center() - QPoint(dlg.width() / 2, dlg.height() / 2));
  vantor::FitToScreen(&dlg);
  dlg.exec();
}

void ShowAgreement() { ShowAgreementFile(AppSysFolder() + "license.txt"); }

}  // namespace seqforge
