#include "FrmSettings.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "Routines.h"

TFrmSettings::TFrmSettings(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FrmSettings"));
  setWindowTitle(QStringLiteral("Settings"));
  auto* lay = new QVBoxLayout(this);
  chkSounds = new QCheckBox(QStringLiteral("Sounds"), this);
  chkSounds->setObjectName(QStringLiteral("chkSounds"));
  chkSounds->setChecked(true);
  lay->addWidget(chkSounds);
}

TFrmSettings::~TFrmSettings() {
  if (FrmSettings == this) FrmSettings = nullptr;
}
