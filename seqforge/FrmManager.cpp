#include "FrmManager.h"

#include <QVBoxLayout>

#include "Routines.h"
#include "VantorRichLog.h"

TFrmManager::TFrmManager(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FrmManager"));
  setWindowTitle(QStringLiteral("Project Manager"));
  auto* lay = new QVBoxLayout(this);
  Log = new TRichLog(this);
  Log->setObjectName(QStringLiteral("Log"));
  lay->addWidget(Log);
}

TFrmManager::~TFrmManager() {
  if (FrmManager == this) FrmManager = nullptr;
}
