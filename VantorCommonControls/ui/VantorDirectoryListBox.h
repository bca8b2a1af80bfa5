#pragma once
// Folder tree list: the folders of the current path, then the subfolders of the current one.
// Hidden folders can be left out.
#include <QListWidget>
#include <functional>

namespace vantor {

class TVantorDirListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TVantorDirListBox(QWidget* Parent = nullptr);

  // The current folder (without trailing '/', except the root).
  QString Directory() const { return FDirectory; }
  void SetDirectory(const QString& Value);
  // The current folder ending with '/'.
  QString DirectoryTrail() const;
  bool ShowHidden() const { return FShowHidden; }
  void SetShowHidden(bool Value);
  // Linux folders carry no system attribute: kept for the callers, it hides nothing.
  bool ShowSystem() const { return FShowSystem; }
  void SetShowSystem(bool Value);

  // Row of the current folder in the list.
  int CurrentFolderRow() const { return FCurrentRow; }
  // Full path of a row.
  QString PathOf(int Row) const;

  std::function<void(TVantorDirListBox* Sender)> OnChange;

  virtual void BuildList();

private:
  QString FDirectory;
  bool FShowHidden = true;
  bool FShowSystem = true;
  int FCurrentRow = -1;
};

}  // namespace vantor
