/*
 * Lists the files of one folder that match ';'-separated masks, and turns changes of the current
 * row into OnClick, OnChangeEx and OnChange callbacks. FProgrammatic marks row changes the code
 * makes itself, so that only user moves run Click. FLastSel and FLastReported remember the row
 * last passed to OnChange and to OnChangeEx, so the same row twice raises no second OnChangeEx.
 * The Delete key either sends the current file through ShellDelete and re-reads the folder, or
 * only drops the selected rows.
 */
#include "VantorFileListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

#include "VantorAssert.h"
#include "VantorListBox.h"
#include "VantorStringList.h"
#include "VantorTPUQt.h"
#include "cIO.h"

namespace vantor {

TVantorFileList::TVantorFileList(QWidget* Parent) : QListWidget(Parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setToolTip(QStringLiteral("Press the \"Delete\" key to delete the selected file from disk."));
  // A click or key that moves the current item is the list's click.
  connect(this, &QListWidget::currentRowChanged, this, [this](int) {
    // Rows set by code have FProgrammatic true, so only user moves go through Click.
    if (!FProgrammatic) Click();
  });
}

void TVantorFileList::SetDirectory(const QString& Value) {
  FDirectory = Value;
  // An empty folder stays empty, which ReadFileNames treats as no folder.
  if (!FDirectory.isEmpty() && !FDirectory.endsWith('/')) FDirectory += '/';
  ReadFileNames();
}

void TVantorFileList::SetMask(const QString& Value) {
  // An empty mask lists every file.
  FMask = Value.isEmpty() ? QStringLiteral("*") : Value;
  ReadFileNames();
}

void TVantorFileList::SetFileType(int Value) {
  if (Value == FFileType) return;
  FFileType = Value;
  ReadFileNames();
}

void TVantorFileList::SetMultiSelect(bool Value) {
  setSelectionMode(Value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QString TVantorFileList::FileName() const {
  QListWidgetItem* it = currentItem();
  return it ? FDirectory + it->text() : QString();
}

void TVantorFileList::ReadFileNames() {
  // The current name is taken before clear() drops the items.
  const QString keep = currentItem() ? currentItem()->text() : QString();
  FProgrammatic = true;
  clear();
  if (!FDirectory.isEmpty()) {
    QDir dir(FDirectory);
    // Hidden files are listed only with ftHidden.
    dir.setFilter((FFileType & ftHidden) ? QDir::Files | QDir::Hidden : QDir::Files);
    dir.setNameFilters(FMask.split(';', Qt::SkipEmptyParts));
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // Without ftReadOnly only files the user can write are listed; with it, all of them are.
    for (const QFileInfo& fi : dir.entryInfoList())
      if ((FFileType & ftReadOnly) || fi.isWritable()) addItem(fi.fileName());
  }
  int row = -1;
  if (!keep.isEmpty())
    for (int i = 0; i < count() && row < 0; ++i)
      if (item(i)->text() == keep) row = i;
  // The row is found by exact text, so the same file stays selected after a re-read; if the file
  // is gone, no row is selected.
  if (row >= 0) SelectRow(row);
  FProgrammatic = false;
  // The row after a re-read counts as already passed to OnChange, so the next click calls Change
  // only when it moves elsewhere.
  FLastSel = currentRow();
}

void TVantorFileList::SelectRow(int Row) {
  // The flag is saved and restored because ReadFileNames calls this while the flag is already set.
  const bool was = FProgrammatic;
  FProgrammatic = true;
  clearSelection();
  setCurrentRow(Row, QItemSelectionModel::ClearAndSelect);
  FProgrammatic = was;
}

void TVantorFileList::Click() {
  if (OnClick) OnClick(this);
  // Change runs only when the row differs from the one last passed to OnChange.
  if (FLastSel != currentRow()) Change();
}

void TVantorFileList::Change() {
  const int cur = currentRow();
  // OnChangeEx is skipped on an empty list and when the row equals the last one reported; OnChange
  // is raised either way.
  if (count() > 0 && cur != FLastReported) {
    const int previous = FLastReported;
    FLastReported = cur;
    if (OnChangeEx) OnChangeEx(this, cur, previous);
  }
  FLastSel = cur;
  if (OnChange) OnChange(this);
}

void TVantorFileList::SelectItem(int ItemPos) {
  // Selects without going through Click, so OnChange fires but OnClick and OnChangeEx do not.
  VASSERT(ItemPos >= 0 && ItemPos < count());
  SelectRow(ItemPos);
  FLastSel = ItemPos;
  if (OnChange) OnChange(this);
}

void TVantorFileList::SelectItem(const QString& ItemName) {
  // Matching ignores ASCII case; a name that is already current, or not present, changes nothing.
  if (count() == 0 || (currentItem() && SameTextAscii(currentItem()->text(), ItemName))) return;
  for (int i = 0; i < count(); ++i)
    if (SameTextAscii(item(i)->text(), ItemName)) {
      SelectItem(i);
      return;
    }
}

void TVantorFileList::SelectFirstItem() {
  if (count() > 0) SelectItem(0);
}

void TVantorFileList::SelectItemClick(int ItemPos) {
  if (count() == 0) return;
  SelectItem(ItemPos);
  Click();
}

void TVantorFileList::SimulateClickCurItem() {
  if (currentRow() >= 0) Click();
}

void TVantorFileList::SimulateClickCurItemForce() {
  if (count() == 0) return;
  // With nothing selected, row 0 is selected first.
  if (selectedItems().isEmpty()) SelectItem(0);
  Click();
}

QString TVantorFileList::SelectedItem() const { return currentItem() ? currentItem()->text() : QString(); }

void TVantorFileList::InvertSelection() {
  for (int i = 0; i < count(); ++i) item(i)->setSelected(!item(i)->isSelected());
}

void TVantorFileList::DeselectAll() { clearSelection(); }

int TVantorFileList::SelectionCount() const { return static_cast<int>(selectedItems().size()); }

bool TVantorFileList::MoveSelectionUp() {
  const int old = currentRow();
  if (old <= 0) return false;
  SelectItem(old - 1);
  // SelectItem does not go through Change, so OnChangeEx is raised here directly: from row 3 it
  // selects 2 and reports (2, 3).
  FLastReported = old - 1;
  if (OnChangeEx) OnChangeEx(this, old - 1, old);
  return true;
}

bool TVantorFileList::MoveSelectionDwn() {
  const int old = currentRow();
  // On an empty list currentRow is -1 and count() - 1 is -1, so nothing moves.
  if (old >= count() - 1) return false;
  SelectItem(old + 1);
  FLastReported = old + 1;
  if (OnChangeEx) OnChangeEx(this, old + 1, old);
  return true;
}

void TVantorFileList::DeleteCurrentFile() {
  const std::string path = FileName().toStdString();
  if (!FileExistsMsg(path)) return;
  // OnBeforeDelete runs before removal, even when ShellDelete then fails.
  if (OnBeforeDelete) OnBeforeDelete(this, QString::fromStdString(path));
  // The re-read keeps looking for the deleted name, which no longer exists, so no row is selected
  // afterwards.
  if (ShellDelete(path, true, FDelConfirm, false)) ReadFileNames();
  else ShowWarning("File not deleted.\r\n" + path);
}

void TVantorFileList::keyReleaseEvent(QKeyEvent* Event) {
  // Acts on the key's release, once per press; auto-repeats are ignored.
  if (Event->key() == Qt::Key_Delete && count() > 0 && !Event->isAutoRepeat()) {
    if (FDeleteFile) {
      DeleteCurrentFile();
    } else {
      const int row = currentRow();
      if (row >= 0 && OnDeleteItem) OnDeleteItem(this, item(row)->text(), row);
      // Deleting items moves the current row; the flag keeps those moves from counting as clicks.
      FProgrammatic = true;
      for (QListWidgetItem* it : selectedItems()) delete it;
      FProgrammatic = false;
      // Selects the same row index, or the new last row when the deleted rows were at the end.
      if (count() > 0 && row >= 0) SelectItem(std::min(row, count() - 1));
    }
  }
  QListWidget::keyReleaseEvent(Event);
}

}  // namespace vantor
