#include "ToolsGlue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStringList>

#include <exception>
#include <string>

#include "FrmTasks.h"
#include "Pending_CorvoForTools.h"
#include "Routines.h"
#include "ToolWindows.h"
#include "VantorSysReport.h"
#include "cINIFile.h"
#include "cIO.h"

namespace seqforge::toolsglue {

void ShowTasksPanel() {
  if (!pending::RunMainAction("actShowTasks")) Guarded([] { TfrmTasks::ShowTasksWindow(); });
}

bool TasksAutoOpen() { return frmTasks && frmTasks->chkAutoOpen && frmTasks->chkAutoOpen->isChecked(); }

void FillFilterCombo(QComboBox* Combo, const char* Filter) {
  const QStringList parts = QString::fromLatin1(Filter).split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) Combo->addItem(parts[i], parts[i + 1]);
}

QPushButton* NewButton(const char* ObjectName, const char* Caption, QWidget* Parent) {
  auto* b = new QPushButton(QString::fromLatin1(Caption), Parent);
  Name(b, ObjectName);
  return b;
}

void WriteToolSettings(const char* Section, const std::function<void(TVantorIniFile& Ini)>& Write) {
  bool failed = false;
  try {
    TVantorIniFile ini = TVantorIniFile::CreateW(Section);
    Write(ini);
    failed = ini.WriteFailed();
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) vantor::OutputDebug("Cannot save INI file to disk. File name: " + AppName);
}

}  // namespace seqforge::toolsglue
