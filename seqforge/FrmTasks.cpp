#include "FrmTasks.h"

#include "Routines.h"

TfrmTasks::TfrmTasks(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("frmTasks"));
  setWindowTitle(QStringLiteral("Common tasks"));
}

TfrmTasks::~TfrmTasks() {
  if (frmTasks == this) frmTasks = nullptr;
}
