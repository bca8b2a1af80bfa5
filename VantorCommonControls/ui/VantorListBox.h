#pragma once
// Multi-selecting text list with change notifications, item hints, right-click selection,
// Delete-key deletion and clean-up operations.
#include <QListWidget>
#include <functional>

namespace vantor {

enum TLBNotifications : uint8_t { lbAdded, lbInserted, lbDeleted };

class TVantorListBox;
using TLBNotifyEvent = std::function<void(TVantorListBox* Sender, TLBNotifications Command)>;

class TVantorListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TVantorListBox(QWidget* Parent = nullptr);

  bool ShowAutoHint() const { return FAutoHint; }
  void SetShowAutoHint(bool Value) { FAutoHint = Value; }
  QString HintUserText() const { return FHntUsrTxt; }
  void SetHintUserText(const QString& Value) { FHntUsrTxt = Value; }
  bool Respond2DeleteKey() const { return FDeleteKey; }
  void SetRespond2DeleteKey(bool Value) { FDeleteKey = Value; }
  bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
  void SetMultiSelect(bool Value);
  bool RightClickSelects() const { return FRClkSel; }
  void SetRightClickSelects(bool Value) { FRClkSel = Value; }
  TLBNotifyEvent OnChange;

  QStringList Items() const;
  void SetItems(const QStringList& Items);

  int SelCountEx() const;
  QString SelectedItem() const;
  QString SelectedItemForce();
  QString SelectedItems() const;
  void DeSelectAll();
  void SelectNext();
  void MoveUp();
  void MoveDown();
  void SwapItems(int x, int y);
  // Moves the first iCount items, in order, to the end of ListBox.
  void MoveTo(TVantorListBox* ListBox, int iCount);
  void DeleteFirst(int iCount);
  virtual void DeleteSelected();
  int RemoveDuplicates();
  int RemoveEmptyLines();
  int RemoveLongLines(int iLength);
  int FindItem(const QString& aText) const;
  void ScrollAtTheEnd();
  // Items become the file's lines when it exists (encoding by byte-order mark, else UTF-8
  // when valid, else Windows-1252).
  void LoadFromFile(const QString& FileName);
  // Writes the items as lines in the system's encoding (UTF-8); false when it cannot be written.
  bool SaveToFile(const QString& FileName) const;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;

private:
  void SelectOnly(int Row);
  void RemoveRows(const std::vector<int>& Ascending);

  bool FDeleteKey = true;
  bool FAutoHint = true;
  bool FRClkSel = true;
  QString FHntUsrTxt;
  bool FQuiet = false;
};

// Equal when the texts differ at most in the case of ASCII letters.
bool SameTextAscii(const QString& A, const QString& B);

}  // namespace vantor
