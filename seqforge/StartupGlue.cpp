#include "StartupGlue.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "FrmTasks.h"
#include "Routines.h"
#include "VantorFileListBox.h"
#include "cINIFile.h"
#include "cIO.h"

namespace seqforge::glue {

// --- the Project Manager ---

void ShowProjManager() {
  if (!FrmManager) return;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(FrmManager->parentWidget())) {
    if (sub->isMinimized()) sub->showNormal();
    sub->show();
    if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
  }
  FrmManager->show();
}

void CheckJobList() {}

void SwitchToLog(bool Flag) {
  ManagerShowPage(Flag ? "tabLog" : "tabBuilder");
  PageControlChange();
}

void PageControlChange() {}
void MRUListChanged() {}
void ReadMessageCounters(TVantorIniFile&) {}
void ReadManagerOptions(TVantorIniFile&) {}
void MiniChromaSeqMode() {}
void PreviewChromatogram() {}

void OpenFileInViewerMode(const QString& FileName) { SetStatusText(FileName); }

void SetSampleFilter(const QString& Filter, int Index) {
  auto* box = qobject_cast<QComboBox*>(ManagerControl("FilterComboBox"));
  if (!box) return;
  const QStringList parts = Filter.split(QLatin1Char('|'));
  box->clear();
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) box->addItem(parts[i], parts[i + 1]);
  box->setCurrentIndex(Index >= 0 && Index < box->count() ? Index : 0);
  if (auto* files = qobject_cast<vantor::TVantorFileList*>(ManagerControl("FileList")))
    files->SetMask(box->currentData().toString());
}

QWidget* ManagerControl(const char* Name) {
  return FrmManager ? FrmManager->findChild<QWidget*>(QString::fromLatin1(Name)) : nullptr;
}

QAction* ManagerAction(const char* Name) {
  return FrmManager ? FrmManager->findChild<QAction*>(QString::fromLatin1(Name)) : nullptr;
}

void ManagerShowPage(const char* TabName) {
  auto* pages = qobject_cast<QTabWidget*>(ManagerControl("PageControl"));
  QWidget* tab = ManagerControl(TabName);
  if (pages && tab && pages->indexOf(tab) >= 0) pages->setCurrentWidget(tab);
}

// --- the settings window ---

void LoadSettingsIni() {}
void ShowTopLogoHandler() {}

void ApplySettings() {
  if (!FrmSettings) return;
  if (auto* apply = FrmSettings->findChild<QAbstractButton*>(QStringLiteral("btnApply"))) apply->click();
}

QString CursorFileName() {
  // The settings window's rule: the stored file when it exists, else the default one.
  const std::string def = CursorsFolder() + "Grid cursor.bmp";
  TVantorIniFile ini = TVantorIniFile::CreateR("Chroma");
  const std::string stored = ini.ReadString("Chroma", "Cursor file", def);
  return QString::fromStdString(FileExists(stored) ? stored : def);
}

void SetFileTypeChecked(const QString& Mask, bool Checked) {
  if (!FrmSettings) return;
  auto* list = FrmSettings->findChild<QListWidget*>(QStringLiteral("FileTypes"));
  if (!list) return;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().compare(Mask, Qt::CaseInsensitive) == 0)
      list->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

void AssociateCorvoWith() {}

bool SettingsChecked(const char* Name, bool Default) {
  if (!FrmSettings) return Default;
  auto* box = FrmSettings->findChild<QAbstractButton*>(QString::fromLatin1(Name));
  return box ? box->isChecked() : Default;
}

// --- the tasks panel ---

void ShowTasksWindow() {
  if (!frmTasks) return;
  frmTasks->show();
  frmTasks->raise();
}

void ShowInfoCenter(bool Visible) {
  if (!frmTasks) return;
  if (auto* column = frmTasks->findChild<QWidget*>(QStringLiteral("pnlInfoCenter"))) column->setVisible(Visible);
  ShowTasksWindow();
}

void StartTask(int) {}
void TasksAlwaysCenter() {}
void TasksCenter() {}
void TasksLoadIniFile() {}
void Switch2VideoTutorial() {}

// --- contig windows and tools ---

void AdjustContigWindows() {}
QWidget* NewSequenceViewer(const QString&, const QString&) { return nullptr; }
QWidget* NewReverseComplement() { return nullptr; }
QWidget* NewIupacTable() { return nullptr; }
QWidget* NewDereplicator() { return nullptr; }
QWidget* NewGbkConverter() { return nullptr; }

}  // namespace seqforge::glue
