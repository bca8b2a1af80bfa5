#pragma once
// The tasks panel: the assembler's start page, a frameless panel in the main window's MDI area,
// above the MDI children and never over the menu, tool or status bar. It lists what the user can
// do; choosing a task lays the Project Manager out for it (caption, start button, pages). It
// also mirrors the Project Manager's recent files and offers the info centre. It lives for the
// whole run; closing only hides it.
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace vantor {
class TVantorListBox;
}

class TfrmTasks : public QWidget {
  Q_OBJECT
public:
  explicit TfrmTasks(QWidget* Parent = nullptr);
  // Writes the settings (SaveIniFile) when they were loaded.
  ~TfrmTasks() override;

  // The task id of the last choice (0: none).
  int LastTask() const { return FLastTask; }

  // Makes Id the current task and lays the Project Manager out for it, without showing it.
  void SelectTask(int Id);
  // SelectTask, then the Project Manager is shown in its normal state.
  void StartTask(int Id);
  // The last task again: ids 1..7 and 11..15 through StartTask, 8..10 as their links do.
  void ReopenLastTask();
  // Keeps its place unless that lies outside the main window's client area; then centred.
  void Center();
  // Centred in the MDI area. Both show the panel inside the area (KeepInArea).
  void AlwaysCenter();
  // The panel's place in its area (the MDI viewport it lives in): read from the settings, centred,
  // or where the user dragged it. The area may be smaller for a while (the main window not yet
  // maximised at start-up, the tool bar shown): the place is kept and shown again when it fits.
  QPoint Place() const;
  void PlaceAt(const QPoint& Place);
  // Shows the panel at its place moved inside the area; in an area smaller than the panel, at the
  // area's top-left corner.
  void KeepInArea();
  // Shows the panel and blinks its "Tutorial" button.
  void Switch2VideoTutorial();
  void LoadIniFile();
  void SaveIniFile();
  // Shows the panel (centred) when it exists. Without it nothing happens, unless the marker
  // file "AllowTasksCrash" lies in the program's folder: then it throws.
  static void ShowTasksWindow();

  // The task links, by id (null for ids without one), and the clicks as the user makes them.
  QToolButton* TaskLink(int Id) const;
  void TaskLinkClick(int Id);
  // The five mutation links (tags 1..5) and their heading (tag 0) share this handler.
  void MutationLinkClick(int Tag);

  QLabel* imgRedLogo = nullptr;
  QWidget* pnlCreateNew = nullptr;
  QWidget* pnlRecent = nullptr;
  QWidget* pnlInfoCenter = nullptr;
  vantor::TVantorListBox* boxRecentFiles = nullptr;
  QToolButton* btnClearRecent = nullptr;
  QToolButton* lnkOpenSample = nullptr;
  QToolButton* lnkOpenProject = nullptr;
  QToolButton* lblMutationHeading = nullptr;
  QPushButton* btnTutorial = nullptr;
  QPushButton* btnManual = nullptr;
  QPushButton* btnEmail = nullptr;
  QPushButton* btnContact = nullptr;
  QPushButton* btnDownload = nullptr;
  QLabel* imgHideInfo = nullptr;
  QPushButton* btnClose = nullptr;
  QCheckBox* chkAutoOpen = nullptr;
  QCheckBox* chkProjClose = nullptr;
  QCheckBox* chkLastTask = nullptr;
  QCheckBox* chkShowTasks = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildTaskColumn();
  void BuildRecentColumn();
  void BuildInfoColumn();
  QToolButton* AddLink(QWidget* Parent, const char* ObjName, const QString& Caption);
  void CopyHints();
  void HideIfAutoClose();
  void OpenSelectedRecent();
  void ClearRecent();

  int FLastTask = 0;
  bool FLoaded = false;
  bool FDragging = false;
  QPoint FDragFrom;
  std::optional<QPoint> FPlace;
  QPoint FShownAt;  // where KeepInArea last showed it
  QToolButton* FLinks[16] = {};
};

namespace seqforge {
// Windows that end a user task call this when they close: the tasks panel comes back when its
// "Open Tasks panel upon task end" box is checked.
void ShowTasksIfAutoOpen();
}  // namespace seqforge
