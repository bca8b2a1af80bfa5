#include "ToolsGlue.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "FrmCorvo.h"
#include "FrmManager.h"
#include "FrmSettings.h"
#include "FrmTasks.h"
#include "Routines.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorListBox.h"
#include "VantorRichLog.h"
#include "VantorSysReport.h"
#include "VantorVectorList.h"
#include "VantorWinUtils.h"
#include "cINIFile.h"
#include "cIO.h"

namespace seqforge::toolsglue {

namespace {

template <typename T>
T* ManagerChild(const char* Name) {
  return FrmManager ? FrmManager->findChild<T*>(QString::fromLatin1(Name)) : nullptr;
}

}  // namespace

bool ManagerChecked(const char* Name, bool Default) {
  const auto* b = ManagerChild<QAbstractButton>(Name);
  return b ? b->isChecked() : Default;
}

int ManagerValue(const char* Name, int Default) {
  const auto* s = ManagerChild<QSpinBox>(Name);
  return s ? s->value() : Default;
}

QString ManagerText(const char* Name, const QString& Default) {
  const auto* e = ManagerChild<QLineEdit>(Name);
  return e ? e->text() : Default;
}

QString ManagerCurrentFolder() {
  const auto* dir = ManagerChild<vantor::TVantorDirListBox>("Directory");
  return dir ? dir->Directory() : QString();
}

void ManagerRefreshFileList() {
  if (auto* files = ManagerChild<vantor::TVantorFileList>("FileList")) files->ReadFileNames();
}

void ManagerRefreshExplorer() {
  if (auto* dir = ManagerChild<vantor::TVantorDirListBox>("Directory")) dir->BuildList();
  ManagerRefreshFileList();
}

QStringList ManagerJobFiles() {
  const auto* list = ManagerChild<vantor::TVantorListBox>("JobList");
  return list ? list->Items() : QStringList();
}

std::string ManagerProjectPath() {
  const std::string path = ManagerText("edtProjPath", QString()).toStdString();
  return path.empty() ? std::string() : TrailDelimiter(path);
}

std::string ManagerLogFullName() {
  return ManagerProjectPath() + "Log - " + ManagerText("edtPrjName", QString()).toStdString() + ".RTF";
}

REngTrim ManagerTrimParam() {
  REngTrim r{};
  InitEngTrim(r);
  r.GoodBasesNr = ManagerValue("spnGoodBasesNr", r.GoodBasesNr);
  r.WindLength = ManagerValue("spnWindLength", r.WindLength);
  r.GoodQVTresh = ManagerValue("spnTrimmQvTreshold", r.GoodQVTresh);
  return r;
}

TVectorDetector* ManagerVectorDetector() {
  auto* list = ManagerChild<TVantorVectorList>("lstVectors");
  return list ? &list->VectorProcessor() : nullptr;
}

void ManagerAutoSwitchToLog() {
  if (!ManagerChecked("chkLogAutoSw", false)) return;
  auto* pages = ManagerChild<QTabWidget>("PageControl");
  auto* log = ManagerChild<QWidget>("tabLog");
  if (pages && log && pages->indexOf(log) >= 0) pages->setCurrentWidget(log);
}

void ManagerLogAutoSaveAs(const std::string& FullPath) {
  if (!FrmManager || !FrmManager->Log || !ManagerChecked("chkAutoSaveLog", false)) return;
  if (CanWriteToMsg(FullPath)) FrmManager->Log->SaveAsRtf(FullPath);
}

int SettingsValue(const char* Name, int Default) {
  const QSpinBox* s = FrmSettings ? FrmSettings->findChild<QSpinBox*>(QString::fromLatin1(Name)) : nullptr;
  return s ? s->value() : Default;
}

void ShowTasksPanel() {
  if (FrmCorvo)
    if (auto* act = FrmCorvo->findChild<QAction*>(QStringLiteral("actShowTasks"))) {
      act->trigger();
      return;
    }
  if (!frmTasks) return;
  frmTasks->show();
  frmTasks->raise();
}

bool TasksAutoOpen() {
  const QCheckBox* box = frmTasks ? frmTasks->findChild<QCheckBox*>(QStringLiteral("chkAutoOpen")) : nullptr;
  return box && box->isChecked();
}

QWidget* FrameOf(QWidget* Window) {
  if (!Window) return nullptr;
  auto* sub = qobject_cast<QMdiSubWindow*>(Window->parentWidget());
  return sub ? static_cast<QWidget*>(sub) : Window;
}

void FitIntoMainWindow(QWidget* Window) {
  if (FrmCorvo) vantor::CorrectFormPosToParent(FrameOf(Window), FrmCorvo);
}

void CloseTool(QWidget* Window) {
  if (QWidget* frame = FrameOf(Window)) frame->close();
}

void ShowAsMdiChild(QWidget* Window) {
  if (FrmCorvo && FrmCorvo->MdiArea) FrmCorvo->MdiArea->addSubWindow(Window);
  Window->show();
}

void FillFilterCombo(QComboBox* Combo, const char* Filter) {
  const QStringList parts = QString::fromLatin1(Filter).split(QLatin1Char('|'));
  for (int i = 0; i + 1 < parts.size(); i += 2) Combo->addItem(parts[i], parts[i + 1]);
}

QPushButton* NewButton(const char* ObjectName, const char* Caption, QWidget* Parent) {
  auto* b = new QPushButton(QString::fromLatin1(Caption), Parent);
  b->setObjectName(QString::fromLatin1(ObjectName));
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

void ReportFailure(const std::exception& Error) { vantor::ShowUserMessage(vantor::TMsgKind::mkError, Error.what()); }

}  // namespace seqforge::toolsglue
