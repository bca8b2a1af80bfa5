#pragma once
// The files of one folder, with selection operations and a Delete key that sends the current
// file to the trash.
#include <QListWidget>
#include <functional>

namespace vantor {

class TVantorFileList;
using TOnDeleteItem = std::function<void(TVantorFileList* Sender, const QString& ItemName, int ItemPos)>;
using TOnSelChanged = std::function<void(TVantorFileList* Sender, int CurrentItem, int PreviousItem)>;
using TOnDeleteFile = std::function<void(TVantorFileList* Sender, const QString& FileName)>;
using TFileListNotify = std::function<void(TVantorFileList* Sender)>;

// Kinds of files listed besides plain ones. Hidden files are dot files, read-only files those
// the user cannot write; Linux has no system attribute, so ftSystem hides nothing.
enum TFileTypeBit : uint8_t { ftReadOnly = 1, ftHidden = 2, ftSystem = 4 };

class TVantorFileList : public QListWidget {
  Q_OBJECT
public:
  explicit TVantorFileList(QWidget* Parent = nullptr);

  // The folder shown, ending with '/'.
  QString Directory() const { return FDirectory; }
  void SetDirectory(const QString& Value);
  // File masks separated by ';' ("*.ab1;*.scf"), letter case ignored.
  QString Mask() const { return FMask; }
  void SetMask(const QString& Value);
  // TFileTypeBit values or'ed; a change re-reads the folder.
  int FileType() const { return FFileType; }
  void SetFileType(int Value);
  bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
  void SetMultiSelect(bool Value);
  // Full path of the current file; empty when none.
  QString FileName() const;

  bool DelDeletesFile() const { return FDeleteFile; }
  void SetDelDeletesFile(bool Value) { FDeleteFile = Value; }
  bool DelShowConfirm() const { return FDelConfirm; }
  void SetDelShowConfirm(bool Value) { FDelConfirm = Value; }

  TOnSelChanged OnChangeEx;
  TOnDeleteItem OnDeleteItem;
  TOnDeleteFile OnBeforeDelete;
  TFileListNotify OnChange;  // the current file changed
  TFileListNotify OnClick;

  // Lists the folder again; the current file stays selected when it still exists.
  void ReadFileNames();

  void SelectItem(int ItemPos);
  void SelectItem(const QString& ItemName);
  void SelectFirstItem();
  void SelectItemClick(int ItemPos);
  void SimulateClickCurItem();
  void SimulateClickCurItemForce();
  QString SelectedItem() const;
  void InvertSelection();
  void DeselectAll();
  int SelectionCount() const;
  bool MoveSelectionUp();
  bool MoveSelectionDwn();
  void DeleteCurrentFile();

protected:
  // The list's click handling: OnClick, then Change when the current item moved.
  virtual void Click();
  // The current item changed: OnChangeEx when it differs from the last one reported, then OnChange.
  virtual void Change();
  void keyReleaseEvent(QKeyEvent* Event) override;

private:
  void SelectRow(int Row);

  QString FDirectory;
  QString FMask = QStringLiteral("*");
  int FFileType = ftReadOnly | ftSystem;
  bool FDeleteFile = true;
  bool FDelConfirm = true;
  int FLastSel = -1;       // current item when OnChange was last raised
  int FLastReported = -1;  // current item last reported by OnChangeEx
  bool FProgrammatic = false;
};

}  // namespace vantor
