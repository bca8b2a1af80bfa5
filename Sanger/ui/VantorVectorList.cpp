/*
 * Edits recognition sequences as a checkable list whose lines mirror the records held by
 * FVectorProcessor. Each line stores its name and sequence in item roles, so reading them back
 * never has to parse the displayed "name=sequence" text. AddVector checks a new entry and puts it
 * on top. Apply copies the lines into the detector and rebuilds its search list. Cancel rebuilds
 * the lines from the detector. Files are saved and loaded through the detector, and a load refills
 * the lines by calling Cancel.
 */
#include "VantorVectorList.h"

#include <QKeyEvent>
#include <algorithm>
#include <exception>

#include "VantorDNA.h"
#include "VantorTPUQt.h"
#include "Win1252.h"

namespace {

constexpr int NameRole = Qt::UserRole;
constexpr int SeqRole = Qt::UserRole + 1;

}  // namespace

TVantorVectorList::TVantorVectorList(QWidget* Parent) : QListWidget(Parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// Name and sequence live in their own roles, so a name holding '=' reads back whole.
QString TVantorVectorList::LineName(const QListWidgetItem* Item) { return Item->data(NameRole).toString(); }
QString TVantorVectorList::LineSeq(const QListWidgetItem* Item) { return Item->data(SeqRole).toString(); }

void TVantorVectorList::AppendLine(const QString& Name, const QString& Seq, bool Active, int Row) {
  auto* item = new QListWidgetItem(Name + "=" + Seq);
  item->setData(NameRole, Name);
  item->setData(SeqRole, Seq);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Active ? Qt::Checked : Qt::Unchecked);
  // A negative Row appends the line at the bottom.
  insertItem(Row < 0 ? count() : Row, item);
}

bool TVantorVectorList::AddVector(const QString& Name, const QString& Seq, bool Active) {
  const QString name = Name.trimmed();
  for (int i = 0; i < count(); ++i) {
    // The duplicate check runs before the empty-name check, so an empty name gets the duplicate
    // warning if an empty-named line already exists.
    if (LineName(item(i)).trimmed() == name) {
      ShowWarning("A recognition sequence with the same name already exists in database.");
      return false;
    }
  }
  if (name.isEmpty()) {
    ShowError("Name cannot be empty!");
    return false;
  }
  if (Seq.isEmpty()) return false;
  // Positions count characters of the stored 8-bit text.
  char bad = 0;
  // The letter is checked in its 8-bit form. A positive position marks the first letter outside
  // the allowed set, and that letter is converted back to UTF-8 for the message.
  const int at = FirstInvalidChar(vantor::Utf8ToWin1252(Seq.toStdString()), "CGATMRWSYKVHDBN", bad);
  if (at > 0) {
    ShowError("The sequence contains the invalid character '" + vantor::Win1252ToUtf8(std::string(1, bad)) +
              "' at position " + std::to_string(at));
    return false;
  }
  // The name is stored trimmed, while the sequence is stored as given.
  AppendLine(name, Seq, Active, 0);
  return true;
}

void TVantorVectorList::DeleteSelected() {
  const QList<QListWidgetItem*> sel = selectedItems();
  if (sel.isEmpty()) {
    BeepTone(300, 30);
    return;
  }
  int first = count();
  // The lowest selected row is taken before any line is removed.
  for (QListWidgetItem* it : sel) first = std::min(first, row(it));
  // row() is asked again for each item because the rows shift as lines go.
  for (QListWidgetItem* it : sel) delete takeItem(row(it));
  clearSelection();
  if (count() == 0) return;
  // The line that moved into the first deleted row is selected, or the last line if the deletion
  // ran to the end. For example, deleting rows 3 and 4 of 5 leaves 3 lines, so row 2 is picked.
  const int pick = std::min(first, count() - 1);
  setCurrentRow(pick);
  item(pick)->setSelected(true);
}

QString TVantorVectorList::GetSelVectorName() const {
  const QListWidgetItem* it = currentItem();
  return it ? LineName(it).trimmed() : QString();
}

QString TVantorVectorList::GetSelVectorSeq() const {
  const QListWidgetItem* it = currentItem();
  return it ? LineSeq(it) : QString();
}

void TVantorVectorList::Apply() {
  FVectorProcessor.Clear();
  // The lines run bottom to top here, so the detector receives the records in file order.
  for (int i = count() - 1; i >= 0; --i) {
    const QListWidgetItem* it = item(i);
    FVectorProcessor.Add(LineName(it).trimmed().toStdString(), LineSeq(it).toStdString(),
                         it->checkState() == Qt::Checked);
  }
  FVectorProcessor.RebuildSearchList();
}

void TVantorVectorList::Cancel() {
  clear();
  // Newest on top: the last record becomes the first line, as AddVector would have put it.
  for (int i = FVectorProcessor.Count() - 1; i >= 0; --i)
    AppendLine(QString::fromStdString(FVectorProcessor.GetName(i)),
               QString::fromStdString(FVectorProcessor.GetValue(i)), FVectorProcessor.ItemIsActive(i), -1);
  if (count() > 0) {
    setCurrentRow(0);
    item(0)->setSelected(true);
  }
}

bool TVantorVectorList::SaveToFile(const QString& FileName) {
  const std::string file = FileName.toStdString();
  // If the backup fails, nothing is saved.
  if (!FVectorProcessor.BackupFile(file)) return false;
  return FVectorProcessor.SaveToFile(file);
}

bool TVantorVectorList::LoadFromFile(const QString& FileName) {
  if (!FVectorProcessor.LoadFromFile(FileName.toStdString())) return false;
  Cancel();
  return true;
}

bool TVantorVectorList::BuildSampleVectors(const QString& FileName) {
  // AddVector's result is ignored, so entries it refuses are skipped and the rest still get
  // applied and saved.
  for (const TSampleVector& v : SampleVectors) AddVector(v.Name, v.Value, v.Active);
  Apply();
  return SaveToFile(FileName);
}

void TVantorVectorList::keyPressEvent(QKeyEvent* Event) {
  try {
    if (Event->key() == Qt::Key_Delete && FDeleteKey) {
      DeleteSelected();
      Event->accept();
      return;
    }
    QListWidget::keyPressEvent(Event);
  } catch (const std::exception& e) {
    FVectorProcessor.Log.AddError(std::string("Vector list: ") + e.what());
  }
}
