/*
 * Reshapes the Project Manager for a chosen task by finding its controls by object name under the
 * global FrmManager, so a missing control or a null manager just skips that step. ApplyTaskLayout
 * turns an RTaskLayout into tab and control visibility, enabled state, caption and main-button
 * changes. Optional manager methods are invoked through Qt's meta-object system, and only after
 * HasMethod finds them.
 */
#include "Pending_ManagerForTasks.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "FrmManager.h"
#include "Mru.h"
#include "Routines.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorRichLog.h"

namespace seqforge::pending {

namespace {

// Searches every descendant of the manager by object name; null when the manager or the name is
// missing, and each helper below then does nothing.
QWidget* Ctl(const char* Name) {
  return FrmManager ? FrmManager->findChild<QWidget*>(QString::fromLatin1(Name)) : nullptr;
}

void Show(const char* Name, bool Visible) {
  if (QWidget* w = Ctl(Name)) w->setVisible(Visible);
}

// A page of a tab widget: its tab shown or hidden.
void ShowPage(const char* Name, bool Visible) {
  QWidget* page = Ctl(Name);
  if (!page) return;
  // Hides just the tab of the nearest enclosing QTabWidget; a page outside any tab widget is
  // hidden as a plain widget instead.
  for (QWidget* w = page->parentWidget(); w; w = w->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      const int i = tabs->indexOf(page);
      if (i >= 0) tabs->setTabVisible(i, Visible);
      return;
    }
  page->setVisible(Visible);
}

// Runs a slot or invokable method of the Project Manager when it has one of that signature.
bool HasMethod(const char* Signature) {
  // The signature is normalised first, so a spelling such as "PreviewChromatogram( )" still
  // matches the registered method.
  return FrmManager && FrmManager->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(Signature)) >= 0;
}

void SetText(const char* Name, const QString& Text) {
  QWidget* w = Ctl(Name);
  // Only plain and rich text edits take the text; any other widget with that name is left
  // unchanged.
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(Text);
  else if (auto* t = qobject_cast<QTextEdit*>(w)) t->setPlainText(Text);
}

}  // namespace

void ApplyTaskLayout(const RTaskLayout& L) {
  if (!FrmManager) return;
  // For the two sample-viewer tasks the caption is set near the end, after the other layout steps.
  const bool lateCaption = L.Id == tkSampleViewer || L.Id == tkSampleViewerSnp;
  if (!L.Caption.empty() && !lateCaption) FrmManager->setWindowTitle(QString::fromStdString(L.Caption));
  if (!L.StartAction.empty())
    if (auto* a = FrmManager->findChild<QAction*>(QString::fromStdString(L.StartAction)))
      if (HasMethod("AssignMainBtnAction(QAction*)"))
        QMetaObject::invokeMethod(FrmManager, "AssignMainBtnAction", Q_ARG(QAction*, a));

  // The text is written only when the box is shown, but visibility is set either way, so a box
  // left over from an earlier task is hidden.
  if (L.ExplainBatch) SetText("mmoExplainBatch", QString::fromLatin1(kBatchFoldersExplanation));
  Show("mmoExplainBatch", L.ExplainBatch);
  Show("FileList", L.FileList);
  Show("chkAutoOpen", L.AutoOpen);
  ShowPage("tabProjOpt", L.ProjOpt);
  Show("grpAsmEngine", L.ProjOpt);
  ShowPage("tabTrim", L.Trim);
  if (QWidget* w = Ctl("edtPrjName")) {
    w->setEnabled(L.PrjNameEnabled);
    w->setVisible(L.PrjNameVisible);
  }
  ShowPage("tabPaternBatch", L.PaternBatch);
  ShowPage("tabMutations", L.Mutations);
  FrmManager->setProperty("SingleViewerSnpMode", L.SnpMode);
  ShowPage("tabLogMut", L.SnpMode);
  ShowPage("tabConverter", L.Converter);
  Show("lblPresets", L.Presets);
  Show("cmbPresets", L.Presets);
  Show("lblProjExtension", L.ProjExtension);
  if (auto* trust = qobject_cast<QCheckBox*>(Ctl("chkTrustFasta"))) {
    // This only ever checks the box; a layout with CheckTrustFasta false leaves it as it was.
    if (L.CheckTrustFasta) trust->setChecked(true);
    trust->setEnabled(L.TrustFastaEnabled);
  }
  Show("lblHowToView", L.HowToView);
  if (QWidget* explorer = Ctl("pnlExplorer")) {
    if (L.ExplorerFills) explorer->setMaximumWidth(QWIDGETSIZE_MAX);
    else explorer->setFixedWidth(430);
  }
  if (L.ExplorerFills) ExpandPreviewForSeqViewer();
  // These three job panels are shown for every layout, whatever it asks.
  for (const char* n : {"SplitterJob", "pnllJobList", "pnlJobStart"}) Show(n, true);
  Show("pnlReference", L.Reference);
  Show("grpJobList", L.JobListGroup);
  if (auto* builder = Ctl("tabBuilder"))
    for (QWidget* w = builder->parentWidget(); w; w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        tabs->setCurrentWidget(builder);
        break;
      }
  if (lateCaption) FrmManager->setWindowTitle(QString::fromStdString(L.Caption));
  if (HasMethod("PreviewChromatogram()")) QMetaObject::invokeMethod(FrmManager, "PreviewChromatogram");
}

void ShowProjManager() {
  if (!FrmManager) return;
  QWidget* frame = FrmManager;
  // When the manager lives in an MDI sub-window, the frame is what gets restored and shown, not
  // just the inner widget.
  for (QWidget* w = FrmManager->parentWidget(); w; w = w->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(w)) {
      frame = w;
      break;
    }
  if (frame->isMinimized()) frame->showNormal();
  frame->show();
  FrmManager->show();
}

QString ManagerActionHint(const char* ActionName) {
  if (!FrmManager) return {};
  auto* a = FrmManager->findChild<QAction*>(QString::fromLatin1(ActionName));
  return a ? a->toolTip() : QString();
}

void SetManagerFolderFlags(bool ShowHidden, bool ShowSystem) {
  if (auto* dir = qobject_cast<vantor::TVantorDirListBox*>(Ctl("Directory"))) {
    dir->SetShowHidden(ShowHidden);
    dir->SetShowSystem(ShowSystem);
  }
}

void ShowManagerTopLogo(bool Show, const QString& Picture) {
  if (!Picture.isEmpty())
    if (auto* logo = qobject_cast<QLabel*>(Ctl("imgTopLogo"))) {
      QPixmap pic;
      if (pic.load(Picture)) logo->setPixmap(pic);
    }
  if (QWidget* top = Ctl("pnlTop")) top->setVisible(Show);
}

vantor::TMostRecentFiles* ManagerRecentList() {
  return FrmManager ? FrmManager->findChild<vantor::TMostRecentFiles*>(QStringLiteral("mruFolders")) : nullptr;
}

void OpenRecentItem(const QString& Item) {
  vantor::TMostRecentFiles* mru = ManagerRecentList();
  // Goes through the recent list's own click handler, as a menu click would; nothing happens
  // without the list or its handler.
  if (mru && mru->OnMenuClick) mru->OnMenuClick(mru, Item);
}

void RefreshManagerFileList() {
  if (auto* files = qobject_cast<vantor::TVantorFileList*>(Ctl("FileList"))) files->ReadFileNames();
}

void ExpandPreviewForSeqViewer() {
  if (!FrmManager) return;
  // The call count is kept in a dynamic property that reads 0 when unset: counts 0, 1 and 2 expand
  // the preview, and from 3 on the count only rises.
  const int count = FrmManager->property("Msg_SeqViewerCount").toInt();
  if (count < 3 && HasMethod("MiniPreviewExpand()")) QMetaObject::invokeMethod(FrmManager, "MiniPreviewExpand");
  FrmManager->setProperty("Msg_SeqViewerCount", count + 1);
}

void AppendToManagerLog(const TRamLog& Log) {
  if (FrmManager && FrmManager->Log) FrmManager->Log->Append(Log);
}

}  // namespace seqforge::pending
