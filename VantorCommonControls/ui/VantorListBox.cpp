/*
 * A string list with editing helpers: reordering, deleting selected, empty, long or duplicate
 * rows, and loading and saving lines. Row insertions and removals in the model reach OnChange as
 * one call per row, except while FQuiet is set. RemoveRows deletes runs of adjacent rows from the
 * bottom up, so the lower indexes stay valid. Name lookups use SameTextAscii, which ignores case
 * for ASCII letters only.
 */
#include "VantorListBox.h"

#include <QKeyEvent>
#include <QToolTip>

#include "ListCleanup.h"
#include "VantorAssert.h"
#include "VantorTPUQt.h"
#include "cIO.h"

namespace vantor {

// Only A–Z fold, so "É" and "é" differ; strings of different lengths never match.
bool SameTextAscii(const QString& A, const QString& B) {
  if (A.size() != B.size()) return false;
  for (qsizetype i = 0; i < A.size(); ++i) {
    char16_t a = A[i].unicode(), b = B[i].unicode();
    if (a >= 'A' && a <= 'Z') a += 'a' - 'A';
    if (b >= 'A' && b <= 'Z') b += 'a' - 'A';
    if (a != b) return false;
  }
  return true;
}

TVantorListBox::TVantorListBox(QWidget* Parent) : QListWidget(Parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setMouseTracking(true);
  connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    if (!OnChange || FQuiet) return;
    // A block ending at the last row counts as added, others as inserted; three rows appended give
    // three lbAdded calls.
    const bool atEnd = last == count() - 1;
    for (int r = first; r <= last; ++r) OnChange(this, atEnd ? lbAdded : lbInserted);
  });
  connect(model(), &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
    // The guard is checked on each row, so a handler that sets FQuiet stops the rest.
    for (int r = first; r <= last && OnChange && !FQuiet; ++r) OnChange(this, lbDeleted);
  });
}

void TVantorListBox::SetMultiSelect(bool Value) {
  setSelectionMode(Value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QStringList TVantorListBox::Items() const {
  QStringList out;
  out.reserve(count());
  for (int i = 0; i < count(); ++i) out << item(i)->text();
  return out;
}

void TVantorListBox::SetItems(const QStringList& Items) {
  clear();
  addItems(Items);
}

int TVantorListBox::SelCountEx() const {
  int n = 0;
  for (int i = 0; i < count(); ++i) n += item(i)->isSelected();
  return n;
}

QString TVantorListBox::SelectedItem() const {
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) return item(i)->text();
  return {};
}

QString TVantorListBox::SelectedItemForce() {
  if (count() == 0) return {};
  // Makes row 0 current without selecting it when no row is current.
  if (currentRow() < 0) setCurrentRow(0, QItemSelectionModel::NoUpdate);
  // When nothing is selected, the first item is selected and returned.
  if (SelCountEx() == 0) {
    item(0)->setSelected(true);
    return item(0)->text();
  }
  return SelectedItem();
}

// Each selected text is followed by CR LF; the result is empty when none is selected.
QString TVantorListBox::SelectedItems() const {
  QString out;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) out += item(i)->text() + QStringLiteral("\r\n");
  return out;
}

void TVantorListBox::DeSelectAll() {
  // In single-select mode the selection is left as it is.
  if (MultiSelect()) clearSelection();
}

void TVantorListBox::SelectOnly(int Row) {
  clearSelection();
  setCurrentRow(Row, QItemSelectionModel::ClearAndSelect);
}

void TVantorListBox::SelectNext() {
  // At the last row, or on an empty list where -1 >= -1, it beeps instead.
  if (currentRow() >= count() - 1) {
    BeepAlert();
    return;
  }
  SelectOnly(currentRow() + 1);
}

// Only the texts swap; flags, data and icons stay in their rows.
void TVantorListBox::SwapItems(int x, int y) {
  VASSERT(x >= 0 && x < count() && y >= 0 && y < count());
  const QString t = item(x)->text();
  item(x)->setText(item(y)->text());
  item(y)->setText(t);
}

void TVantorListBox::MoveUp() {
  const int i = currentRow();
  if (i <= 0) return;
  SwapItems(i, i - 1);
  SelectOnly(i - 1);
}

void TVantorListBox::MoveDown() {
  const int i = currentRow();
  if (i < 0 || i >= count() - 1) return;
  SwapItems(i, i + 1);
  SelectOnly(i + 1);
}

// With 5 items and iCount 2, items 0 and 1 are appended to ListBox and then removed here.
void TVantorListBox::MoveTo(TVantorListBox* ListBox, int iCount) {
  VASSERT(ListBox && iCount <= count());
  for (int i = 0; i < iCount; ++i) ListBox->addItem(item(i)->text());
  DeleteFirst(iCount);
}

void TVantorListBox::DeleteFirst(int iCount) {
  // Capped at count(); zero or a negative count removes nothing.
  iCount = std::min(iCount, count());
  if (iCount > 0) model()->removeRows(0, iCount);
}

// Removes the given rows (ascending), each contiguous run at once.
void TVantorListBox::RemoveRows(const std::vector<int>& Ascending) {
  // For rows 2, 3, 4, 7 it removes row 7, then rows 2–4 in one call, so each removal's index is
  // still correct.
  for (size_t k = Ascending.size(); k > 0;) {
    size_t start = k - 1;
    while (start > 0 && Ascending[start - 1] == Ascending[start] - 1) --start;
    model()->removeRows(Ascending[start], static_cast<int>(k - start));
    k = start;
  }
}

void TVantorListBox::DeleteSelected() {
  std::vector<int> rows;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) rows.push_back(i);
  if (rows.empty()) {
    BeepAlert();
    return;
  }
  // The selection then lands where the first deleted item was, or on the new last row.
  const int first = rows.front();
  RemoveRows(rows);
  if (count() > 0) SelectOnly(std::min(first, count() - 1));
}

int TVantorListBox::RemoveDuplicates() {
  std::vector<std::string> texts;
  texts.reserve(count());
  for (int i = 0; i < count(); ++i) texts.push_back(item(i)->text().toStdString());
  // The indexes returned by LaterDuplicatesNoCase are dropped, and their number is returned.
  const std::vector<size_t> later = LaterDuplicatesNoCase(texts);
  if (later.empty()) return 0;
  // Rebuild in one pass: removing rows one by one would be quadratic on long lists.
  std::vector<bool> drop(texts.size(), false);
  for (size_t i : later) drop[i] = true;
  std::vector<QListWidgetItem*> all;
  all.reserve(texts.size());
  // Taking the items out is no deletion the owner hears of; putting the survivors back are
  // additions, as when a list box is given new contents.
  FQuiet = true;
  while (count() > 0) all.push_back(takeItem(count() - 1));
  FQuiet = false;
  const size_t n = all.size();
  for (size_t k = n; k > 0; --k) {  // all[n - 1] is the first item
    QListWidgetItem* it = all[k - 1];
    // all[k - 1] was row n - k: with n = 3, k = 3 gives all[2], which was row 0. Survivors go back
    // with FQuiet off, so each raises lbAdded.
    if (drop[n - k]) delete it;
    else addItem(it);
  }
  return static_cast<int>(later.size());
}

int TVantorListBox::RemoveEmptyLines() {
  std::vector<int> rows;
  for (int i = 0; i < count(); ++i) {
    const QString t = item(i)->text();
    // A single blank counts as empty; two blanks or a tab do not.
    if (t.isEmpty() || t == QStringLiteral(" ")) rows.push_back(i);
  }
  RemoveRows(rows);
  return static_cast<int>(rows.size());
}

// Removes rows longer than iLength UTF-16 units; a row of exactly iLength stays.
int TVantorListBox::RemoveLongLines(int iLength) {
  std::vector<int> rows;
  for (int i = 0; i < count(); ++i)
    if (item(i)->text().size() > iLength) rows.push_back(i);
  RemoveRows(rows);
  return static_cast<int>(rows.size());
}

int TVantorListBox::FindItem(const QString& aText) const {
  for (int i = 0; i < count(); ++i)
    if (SameTextAscii(item(i)->text(), aText)) return i;
  return -1;
}

void TVantorListBox::ScrollAtTheEnd() {
  // Scrolls so the last item sits at the top of the view.
  if (count() > 0) scrollToItem(item(count() - 1), QAbstractItemView::PositionAtTop);
}

void TVantorListBox::LoadFromFile(const QString& FileName) {
  bool ok = false;
  const std::string bytes = FileExists(FileName.toStdString()) ? StringFromFile(FileName.toStdString(), &ok) : "";
  // A missing or unreadable file leaves the list unchanged.
  if (!ok) return;
  QString text = QString::fromStdString(bytes);
  // CR LF and lone CR become LF, so all line-break styles split alike; a final line break yields
  // no empty last row.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  QStringList lines = text.split(QChar('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  SetItems(lines);
}

bool TVantorListBox::SaveToFile(const QString& FileName) const {
  QString text;
  // Every line, including the last, ends with LF, which LoadFromFile drops again when reading.
  for (int i = 0; i < count(); ++i) text += item(i)->text() + QStringLiteral("\n");
  return StringToFile(FileName.toStdString(), text.toStdString());
}

void TVantorListBox::keyPressEvent(QKeyEvent* Event) {
  // The rows are deleted before the base class handles the key, and the key is still passed on.
  if (FDeleteKey && Event->key() == Qt::Key_Delete) DeleteSelected();
  QListWidget::keyPressEvent(Event);
}

void TVantorListBox::mousePressEvent(QMouseEvent* Event) {
  // The right button never selects by itself (as in a plain list box); with RightClickSelects
  // it toggles the item under the mouse.
  if (Event->button() == Qt::RightButton) {
    if (FRClkSel) {
      setFocus(Qt::MouseFocusReason);
      if (QListWidgetItem* it = itemAt(Event->position().toPoint())) {
        const bool selected = it->isSelected();
        // NoUpdate moves the current item without touching the selection, so only the toggle
        // changes it.
        setCurrentItem(it, QItemSelectionModel::NoUpdate);
        it->setSelected(!selected);
      }
    }
    // Accepted and not passed on, so the base class cannot select on a right click.
    Event->accept();
    return;
  }
  QListWidget::mousePressEvent(Event);
}

void TVantorListBox::mouseMoveEvent(QMouseEvent* Event) {
  if (FAutoHint && count() > 0) {
    QListWidgetItem* it = itemAt(Event->position().toPoint());
    if (!it) {
      // Off any item, only the prefix text remains.
      setToolTip(FHntUsrTxt);
      if (!FHntUsrTxt.isEmpty()) QToolTip::hideText();
    } else if (toolTip() != FHntUsrTxt + it->text()) {
      setToolTip(FHntUsrTxt + it->text());
      QToolTip::hideText();
    }
  }
  QListWidget::mouseMoveEvent(Event);
}

}  // namespace vantor
