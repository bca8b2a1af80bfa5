/*
 * Small helpers for the tool windows. They reach the tasks panel through the main window's action,
 * fill filter combos, list Linux mount roots and pick the one that holds a folder, and write a
 * tool's settings, sending any failure only to the debug output.
 */
#include "ToolsGlue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStringList>

#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "FrmTasks.h"
#include "CorvoAccess.h"
#include "Routines.h"
#include "ToolWindows.h"
#include "VantorSysReport.h"
#include "cINIFile.h"
#include "cIO.h"

namespace seqforge::toolsglue {

void ShowTasksPanel() {
  // When RunMainAction returns false, the panel is opened directly, and Guarded reports any
  // exception to the user.
  if (!access::RunMainAction("actShowTasks")) Guarded([] { TfrmTasks::ShowTasksWindow(); });
}

bool TasksAutoOpen() { return frmTasks && frmTasks->chkAutoOpen && frmTasks->chkAutoOpen->isChecked(); }

void FillFilterCombo(QComboBox* Combo, const char* Filter) {
  const QStringList parts = QString::fromLatin1(Filter).split(QLatin1Char('|'));
  // A trailing description with no masks is skipped; the masks stay unsplit as the item's data.
  for (int i = 0; i + 1 < parts.size(); i += 2) Combo->addItem(parts[i], parts[i + 1]);
}

QStringList DriveRoots() {
  QStringList roots = {QStringLiteral("/"), QDir::homePath()};
  // If /proc/mounts cannot be read, only root and home remain. The second field of each line is
  // the mount point, and only mounts under /media/, /mnt/ or /run/media/ are added.
  std::ifstream mounts("/proc/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream in(line);
    std::string dev, point;
    in >> dev >> point;
    const QString p = QString::fromStdString(point);
    if (p.startsWith(QStringLiteral("/media/")) || p.startsWith(QStringLiteral("/mnt/")) ||
        p.startsWith(QStringLiteral("/run/media/")))
      roots << p;
  }
  // removeDuplicates keeps the first occurrence, so root and home stay at the front.
  roots.removeDuplicates();
  return roots;
}

int DriveIndexOf(const QComboBox* Combo, const QString& Folder) {
  int best = -1;
  qsizetype bestLen = -1;
  for (int i = 0; i < Combo->count(); ++i) {
    const QString r = Combo->itemText(i);
    const QString withSlash = r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/');
    // A root matches itself or a path below it at a slash boundary, so "/mnt/a" does not claim
    // "/mnt/ab". The longest root wins: for "/home/u/x", "/home/u" (length 7) beats "/" (length
    // 1).
    if ((Folder == r || Folder.startsWith(withSlash)) && r.size() > bestLen) {
      best = i;
      bestLen = r.size();
    }
  }
  return best;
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
    // A write that fails without throwing is detected through WriteFailed.
    failed = ini.WriteFailed();
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) vantor::OutputDebug("Cannot save INI file to disk. File name: " + AppName);
}

}  // namespace seqforge::toolsglue
