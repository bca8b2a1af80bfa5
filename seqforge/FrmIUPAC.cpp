/*
 * Builds the IUPAC code window from the kIupacCodes array: a read-only table with no selection and
 * one row per code, showing the letter, the bases it stands for, its name and the complement that
 * ComplementBase returns, plus a Close button. The button and Escape both close the frame around
 * the widget, not the widget itself. ShowIUPACWindow brings back a window that is already open and
 * creates a new MDI child only when none exists.
 */
#include "FrmIUPAC.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "FrmCorvo.h"
#include "CorvoAccess.h"
#include "Routines.h"
#include "ToolWindows.h"
#include "VantorDNA.h"
#include "VantorWinUtils.h"

const RIupacCode kIupacCodes[] = {
    {'A', "A", "Adenine"},     {'C', "C", "Cytosine"},   {'G', "G", "Guanine"},   {'T', "T", "Thymine"},
    {'U', "U", "Uracil"},      {'R', "A or G", "puRine"}, {'Y', "C or T", "pYrimidine"},
    {'S', "G or C", "Strong"}, {'W', "A or T", "Weak"},  {'K', "G or T", "Keto"},  {'M', "A or C", "aMino"},
    {'B', "C or G or T", "not A"}, {'D', "A or G or T", "not C"}, {'H', "A or C or T", "not G"},
    {'V', "A or C or G", "not T (not U)"}, {'N', "any base", "aNy"}, {'-', "gap", "gap"},
};
// The table's row count comes from this value, so a new entry in kIupacCodes adds a row with no
// other change needed.
const int kIupacCodeCount = static_cast<int>(std::size(kIupacCodes));

TFrmIUPAC::TFrmIUPAC(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FrmIUPAC"));
  setWindowTitle(QStringLiteral("IUPAC code"));
  auto* lay = new QVBoxLayout(this);
  imgIUPAC = new QTableWidget(kIupacCodeCount, 4, this);
  imgIUPAC->setObjectName(QStringLiteral("imgIUPAC"));
  imgIUPAC->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Bases"), QStringLiteral("Meaning"),
                                       QStringLiteral("Complement")});
  imgIUPAC->verticalHeader()->hide();
  imgIUPAC->setEditTriggers(QAbstractItemView::NoEditTriggers);
  imgIUPAC->setSelectionMode(QAbstractItemView::NoSelection);
  for (int r = 0; r < kIupacCodeCount; ++r) {
    const RIupacCode& c = kIupacCodes[r];
    const QString cells[] = {QString(QLatin1Char(c.Code)), QString::fromLatin1(c.Bases),
                             QString::fromLatin1(c.Meaning), QString(QLatin1Char(ComplementBase(c.Code)))};
    for (int col = 0; col < 4; ++col) {
      auto* item = new QTableWidgetItem(cells[col]);
      // Only the two single-letter columns (code and complement) are centred; the "Bases" and
      // "Meaning" text columns keep the default alignment.
      if (col != 1 && col != 2) item->setTextAlignment(Qt::AlignCenter);
      imgIUPAC->setItem(r, col, item);
    }
  }
  imgIUPAC->resizeColumnsToContents();
  lay->addWidget(imgIUPAC, 1);
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  lay->addWidget(btnClose, 0, Qt::AlignRight);
  // The close goes to the frame that FrameOf returns, so an MDI sub-window and its content go away
  // together.
  connect(btnClose, &QPushButton::clicked, this, [this] { seqforge::access::FrameOf(this)->close(); });
  resize(430, 520);
  // No stored bounds: its own size, centred in the MDI area.
  seqforge::KeepToolBounds(this, {});
}

void TFrmIUPAC::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    seqforge::access::FrameOf(this)->close();
    return;
  }
  QWidget::keyPressEvent(Event);
}

namespace seqforge {

TFrmIUPAC* ShowIUPACWindow() {
  if (FrmCorvo && FrmCorvo->MdiArea) {
    const QList<QMdiSubWindow*> subs = FrmCorvo->MdiArea->subWindowList();
    // The list is walked from its end, so when more than one IUPAC window exists, the last one in
    // the MDI area's list is brought forward.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
      if (auto* w = qobject_cast<TFrmIUPAC*>((*it)->widget())) {
        access::ShowInFrontNormal(w);
        return w;
      }
  }
  auto* w = new TFrmIUPAC;
  access::ShowAsMdiChild(w);
  return w;
}

}  // namespace seqforge
