#include "StartupGlue.h"

#include <QAbstractButton>
#include <QListWidget>

#include "FrmSettings.h"
#include "FrmTasks.h"
#include "ManagerGlue.h"
#include "Routines.h"
#include "cINIFile.h"
#include "cIO.h"

namespace seqforge::glue {

// --- viewer-mode opening ---

void OpenFileInViewerMode(const QString& FileName) {
  SetStatusText(FileName);
  LogToManager(QStringLiteral("Viewer mode not available: ") + FileName, 0x808080);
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

// --- the tasks panel ---

void ShowInfoCenter(bool Visible) {
  if (!frmTasks) return;
  if (auto* column = frmTasks->findChild<QWidget*>(QStringLiteral("pnlInfoCenter"))) column->setVisible(Visible);
  ShowTasksPanel();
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
