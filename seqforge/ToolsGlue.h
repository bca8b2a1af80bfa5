#pragma once
// What the dereplicator, the GenBank converter and batch sequence processing share: the one
// call into the main window they make (its show-tasks command, reached by its action's object
// name, so it works with the main window as it is today and does nothing without one), and a
// few small window pieces.
#include <functional>

#include <QStringList>

class QComboBox;
class QPushButton;
class QWidget;
class TVantorIniFile;

namespace seqforge::toolsglue {

// The main window's show-tasks command (TFrmCorvo's action actShowTasks); while the main window
// has no such command, the tasks panel is shown directly.
void ShowTasksPanel();
// The tasks panel's "Open Tasks panel upon task end" box (False without a panel).
bool TasksAutoOpen();

// A filter ("Description|mask;mask|Description|mask") as combo entries: the description shown,
// the masks as the entry's data.
void FillFilterCombo(QComboBox* Combo, const char* Filter);
// Linux has no drive letters: the roots a user reaches files from are the file system root, the
// home folder and the mounted media.
QStringList DriveRoots();
// The entry of a combo of DriveRoots that holds Folder: the longest; -1 for none.
int DriveIndexOf(const QComboBox* Combo, const QString& Folder);
QPushButton* NewButton(const char* ObjectName, const char* Caption, QWidget* Parent);
// Runs Write on the settings file opened at Section; a file that cannot be written is only
// reported to the debug output, as every window of the program does.
void WriteToolSettings(const char* Section, const std::function<void(TVantorIniFile& Ini)>& Write);

}  // namespace seqforge::toolsglue
