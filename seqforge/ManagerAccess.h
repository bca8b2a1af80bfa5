#pragma once
// What the tasks panel, the settings window and the sequence viewer need of the Project
// Manager, in one place. Each function works when the Project Manager is absent and reaches
// it through its controls' object names, its actions and its recent list.
#include <QString>

#include "TaskLayout.h"

class TRamLog;

namespace vantor {
class TMostRecentFiles;
}

namespace seqforge::access {

// Lays the Project Manager out for a task: caption, start action, pages and controls. Members
// that are no controls are reached where the Project Manager offers them to the meta-object
// system: AssignMainBtnAction(QAction*) and PreviewChromatogram() as slots,
// SingleViewerSnpMode as a property.
void ApplyTaskLayout(const RTaskLayout& Layout);
// A task start: the Project Manager in its normal state (also from minimised or maximised),
// whole inside the MDI area, in front and the active child; a maximised child stays so beneath.
void ShowProjManager();
// The hint of the Project Manager's action of that name ("" when absent).
QString ManagerActionHint(const char* ActionName);
// The folder list shows hidden and system folders as the settings say.
void SetManagerFolderFlags(bool ShowHidden, bool ShowSystem);
// The Project Manager's top logo: Picture loaded when not empty; its top panel visible when Show.
void ShowManagerTopLogo(bool Show, const QString& Picture);
// The recent files and folders ("mruFolders"), or null.
vantor::TMostRecentFiles* ManagerRecentList();
// Opens a recent entry as the Project Manager's recent-list click does (a folder in its folder
// list, a file in viewer mode).
void OpenRecentItem(const QString& Item);
// Its file list reads the folder again.
void RefreshManagerFileList();
// Ids 4 and 5: the preview panel is expanded (slot MiniPreviewExpand) the first three times;
// the counter (property Msg_SeqViewerCount) grows by one each time.
void ExpandPreviewForSeqViewer();
// Appends a log to the Project Manager's log.
void AppendToManagerLog(const TRamLog& Log);

}  // namespace seqforge::access
