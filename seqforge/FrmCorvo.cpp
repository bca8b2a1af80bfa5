#include "FrmCorvo.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

#include "Routines.h"
#include "VantorMsgDispatcher.h"

TFrmCorvo::TFrmCorvo(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName(QStringLiteral("FrmCorvo"));
  MdiArea = new QMdiArea(this);
  setCentralWidget(MdiArea);
  stsBar = statusBar();
  stsPanel0 = new QLabel(stsBar);
  stsPanel0->setAlignment(Qt::AlignCenter);
  stsPanel0->setFixedWidth(70);
  stsPanel1 = new QLabel(stsBar);
  stsBar->addWidget(stsPanel0);
  stsBar->addWidget(stsPanel1, 1);
  auto* bar = addToolBar(QStringLiteral("pnlToolBar"));
  Tutorial = new vantor::TMsgDispatcher(bar);
  Tutorial->setFixedSize(560, 44);
  Tutorial->SetdTimePerWord(360);
  bar->addWidget(Tutorial);
  resize(1041, 650);
}

TFrmCorvo::~TFrmCorvo() {
  if (FrmCorvo == this) FrmCorvo = nullptr;
}
