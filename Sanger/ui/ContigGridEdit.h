#pragma once
// The contig grid with its editing: an in-place base editor, replacing, inserting and deleting
// bases and columns, trust marks that move a sample's trimmed ends, bookmarks, the cell
// accessors, selection helpers, clipboard copies and the exports of the alignment and of every
// sample. Enter (or a double click) opens the editor, Space turns a base into a gap, Delete
// deletes the selected bases of the current row and Shift+Delete the selected columns of every
// line.
//
// Every change goes to the job through its operations; those that change the consensus make the
// job re-run it over the touched columns, which raises the job's OnAfterConsens. User refusals
// are message boxes and leave the job as it was.
#include <QPointer>

#include <functional>
#include <string>

#include "ContigGrid.h"
#include "ContigGridEditModel.h"
#include "cIO.h"

class QLineEdit;
class TContigGridEdit;

using TBaseEdited = std::function<void(int EditorAtCol, int EditorAtRow, char OldBase, char NewBase)>;
using TTutorialMsg = std::function<void(TContigGrid* Sender, const std::string& TutorialMsg)>;

class TContigGridEdit : public TContigGrid {
  Q_OBJECT
public:
  explicit TContigGridEdit(QWidget* Parent = nullptr);
  ~TContigGridEdit() override;

  // ---- the in-place editor
  // Opens the editor over the current cell when it holds a base (not on the ruler).
  void DblClick();
  // Closes the editor; the grid takes the focus back.
  void CloseEditor();
  bool EditorOpen() const;
  QLineEdit* Editor() const { return MyEditor; }
  int EditorAtCol() const { return FEditorAtCol; }
  int EditorAtRow() const { return FEditorAtRow; }

  // ---- edits
  void ReplaceBase(int GridCol, int GridLine, char NewBase);
  // A gap column at the cursor, then the cursor one column right.
  void InsertColumn();
  // A gap before the base at the cursor on one line.
  void InsertGap(int iLinia);
  // The selected bases of one line.
  void DeleteBases(int iLinia);
  // The selected columns in every input line.
  void DeleteCol(int aColumn);
  void RemoveEmptyColumns();
  bool ColumnIsEmpty(int aColumn) const;
  void ClearAllErrorStatus();

  // ---- trust marks
  void ChangeTrust(TTrustType TrustType);
  int RemainingBases(int iLinia) const;
  TSelPlacement SelectionPlacement() const { return Model().SelectionPlacement(); }
  TSelPlacement SelectionGridPlacement() const { return Model().SelectionGridPlacement(); }

  // ---- bookmarks on the selected bases of the current row
  void BookmarkSet();
  void BookmarkClear();

  // ---- selection helpers
  void SelectToRight();
  void SelectToLeft();
  void MoveCursorLeftOfSelection();
  void MoveCursorRightOfSelection();

  // ---- cells, by grid column and row (positions outside the row's sample are asserted)
  char Base(int Col, int Row) const;  // 0 on a row without sample
  void SetBase(int Col, int Row, char Value);
  int CellQV(int Col, int Row) const;
  void SetCellQV(int Col, int Row, int Value);  // above 100 stored as 100
  char CellSnpOrig(int Col, int Row) const;     // 0 on a row without sample
  bool CellIsMutant(int Col, int Row) const;
  bool CellBookmark(int Col, int Row) const;
  void SetCellBookmark(int Col, int Row, bool Value);
  TMismStat CellMismatch(int Col, int Row) const;
  void SetCellMismatch(int Col, int Row, TMismStat Value);
  bool CellGray(int Col, int Row) const;
  char CellOrigBase(int Col, int Row) const;  // 0 when never edited

  // ---- output
  void CopyContigToClipboard();
  void CopySelectedToClipboard(bool IgnoreGaps);
  // False (after an error box) when the file could not be written.
  bool ExportAlignment(const std::string& FileName);
  bool ExportAllAsMultiFasta(const std::string& FileName);
  // Every input line as SCF (with a chromatogram) or FASTA into Folder; the number written.
  int ExportAll(const std::string& Folder);

  TBaseEdited OnBaseEdited;
  TTutorialMsg OnTutorialMsg;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* Watched, QEvent* e) override;

private:
  void EditorKeyUp(QKeyEvent* e);
  void UpdateTrust(int aRow);
  int CheckedBasePos(int Col, int Row, const std::string& Message) const;
  TBrikObjEx& RowSample(int Row, const char* Where) const;
  void Refuse(vantor::TMsgKind Kind, const std::string& Text);
  void Report(const char* Where, const std::exception& e);
  // Re-runs the consensus over grid columns From .. To (to the last column when To < 0),
  // unless this is the single viewer.
  void Reconsens(int From, int To = -1);

  QLineEdit* MyEditor = nullptr;
  int FEditorAtCol = -1, FEditorAtRow = -1;
};
