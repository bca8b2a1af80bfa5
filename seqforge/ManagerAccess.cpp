/*
 * Helpers that reach into the global Project Manager; each one does nothing when it does not
 * exist. The exception is ShowProjManager, which hands the possibly null window to
 * ShowInFrontNormal. ApplyTaskLayout lays the manager out for a task from one RTaskLayout. It sets
 * the caption and the main start button, shows or hides controls and pages, then selects the
 * Builder page and previews the file list. The other functions each reach one part: recent list,
 * folder flags, logo, log, file list or preview.
 */
#include "ManagerAccess.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>

#include "CorvoAccess.h"
#include "FoldPanel.h"
#include "FrmManager.h"
#include "Mru.h"
#include "Routines.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorRichLog.h"

namespace seqforge::access {

namespace {

void Show(QWidget* W, bool Visible) {
  if (W) W->setVisible(Visible);
}

// A page of the Project Manager: its tab shown or hidden.
void ShowPage(QWidget* Page, bool Visible) {
  // A page held by the tab widget has its tab hidden and stays in the widget; any other page is
  // hidden as a widget.
  if (!Page) return;
  const int i = FrmManager->PageControl->indexOf(Page);
  if (i >= 0) FrmManager->PageControl->setTabVisible(i, Visible);
  else Page->setVisible(Visible);
}

}  // namespace

void ApplyTaskLayout(const RTaskLayout& L) {
  if (!FrmManager) return;
  TFrmManager& m = *FrmManager;
  // For the two sample viewer tasks, the caption is set only after the rest of the layout and the
  // Builder page.
  const bool lateCaption = L.Id == tkSampleViewer || L.Id == tkSampleViewerSnp;
  if (!L.Caption.empty() && !lateCaption) m.setWindowTitle(QString::fromStdString(L.Caption));
  if (!L.StartAction.empty())
    if (auto* a = m.findChild<QAction*>(QString::fromStdString(L.StartAction))) m.AssignMainBtnAction(a);

  if (L.ExplainBatch) m.mmoExplainBatch->setPlainText(QString::fromLatin1(kBatchFoldersExplanation));
  Show(m.mmoExplainBatch, L.ExplainBatch);
  Show(m.FileList, L.FileList);
  Show(m.chkAutoOpen, L.AutoOpen);
  ShowPage(m.tabProjOpt, L.ProjOpt);
  Show(m.grpAsmEngine, L.ProjOpt);
  ShowPage(m.tabTrim, L.Trim);
  m.edtPrjName->setEnabled(L.PrjNameEnabled);
  m.edtPrjName->setVisible(L.PrjNameVisible);
  ShowPage(m.tabPaternBatch, L.PaternBatch);
  ShowPage(m.tabMutations, L.Mutations);
  m.SingleViewerSnpMode = L.SnpMode;
  ShowPage(m.tabLogMut, L.SnpMode);
  ShowPage(m.tabConverter, L.Converter);
  Show(m.lblPresets, L.Presets);
  Show(m.cmbPresets, L.Presets);
  Show(m.lblProjExtension, L.ProjExtension);
  if (L.CheckTrustFasta) m.chkTrustFasta->setChecked(true);
  m.chkTrustFasta->setEnabled(L.TrustFastaEnabled);
  Show(m.lblHowToView, L.HowToView);
  // Filling removes the width limits; otherwise the explorer is held at 430 pixels.
  if (L.ExplorerFills) {
    m.pnlExplorer->setMinimumWidth(0);
    m.pnlExplorer->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    m.pnlExplorer->setFixedWidth(430);
  }
  if (L.ExplorerFills) ExpandPreviewForSeqViewer();
  // Shown for every task, whatever the layout says.
  for (QWidget* w : {static_cast<QWidget*>(m.SplitterJob), m.pnllJobList, m.pnlJobStart}) Show(w, true);
  Show(m.pnlReference, L.Reference);
  Show(m.grpJobList, L.JobListGroup);
  m.PageControl->setCurrentWidget(m.tabBuilder);
  if (lateCaption) m.setWindowTitle(QString::fromStdString(L.Caption));
  m.PreviewChromatogram(m.FileList);
}

void ShowProjManager() { ShowInFrontNormal(FrmManager); }

QString ManagerActionHint(const char* ActionName) {
  if (!FrmManager) return {};
  auto* a = FrmManager->findChild<QAction*>(QString::fromLatin1(ActionName));
  return a ? a->toolTip() : QString();
}

void SetManagerFolderFlags(bool ShowHidden, bool ShowSystem) {
  if (!FrmManager) return;
  FrmManager->Directory->SetShowHidden(ShowHidden);
  FrmManager->Directory->SetShowSystem(ShowSystem);
}

// The old picture is kept when Picture is empty or fails to load. Visibility is set either way.
void ShowManagerTopLogo(bool Show, const QString& Picture) {
  if (!FrmManager) return;
  if (!Picture.isEmpty()) {
    QPixmap pic;
    if (pic.load(Picture)) FrmManager->imgTopLogo->setPixmap(pic);
  }
  FrmManager->pnlTop->setVisible(Show);
}

vantor::TMostRecentFiles* ManagerRecentList() { return FrmManager ? FrmManager->mruFolders : nullptr; }

void OpenRecentItem(const QString& Item) {
  vantor::TMostRecentFiles* mru = ManagerRecentList();
  // Acts as if Item were chosen from the recent list's menu, through its click handler when one is
  // set.
  if (mru && mru->OnMenuClick) mru->OnMenuClick(mru, Item);
}

void RefreshManagerFileList() {
  if (FrmManager) FrmManager->FileList->ReadFileNames();
}

void ExpandPreviewForSeqViewer() {
  if (!FrmManager) return;
  // The first few times only: after that the user knows where the preview is.
  if (FrmManager->Msg_SeqViewerCount < 3) FrmManager->MiniPreviewExpand();
  ++FrmManager->Msg_SeqViewerCount;
}

void AppendToManagerLog(const TRamLog& Log) {
  if (FrmManager && FrmManager->Log) FrmManager->Log->Append(Log);
}

}  // namespace seqforge::access
