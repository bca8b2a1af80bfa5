#pragma once
// What the enhanced string grid adds to the grid model, without any window: natural-order
// column sorting, the grid text file ("ZQD", version "0003" written, "0002" read) and the
// column-widths file, delimiter-separated and HTML export, clipboard text paste and column
// import, CSV import. The window class supplies the clipboard and the drawing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "StrGridModel.h"

enum TMouseSortType : uint8_t { msNoSort, msSortClick, msSortShiftClick };

class TEnhGridModel : public virtual TStrGridModel {
public:
  using TCellEvent = std::function<void(TStrGridModel* Sender, int ACol, int ARow)>;

  // Ascending natural order by the column (digit runs as numbers, case ignored; a stable sort),
  // then reversed when the direction toggle says so: successive sorts alternate, the first
  // one of a new grid giving descending order.
  void SortColumn(int ColumnToSort);
  void SwapRowText(int i, int j);
  void ReverseOrder();

  bool Save() { return SaveToFile(FileName()); }
  // The grid text file, UTF-8 without byte-order mark, renamed into place. False + LastError().
  bool SaveToFile(const std::string& aFileName);
  // False for a missing or damaged file; never throws. A file that cannot be a grid file
  // (wrong magic or version, header cut short, counts that are no number or larger than the
  // file could hold) leaves the grid with one row and the new file name; cell data cut short
  // leaves the cells read so far.
  bool LoadFromFile(const std::string& aFileName);
  bool SaveHeaderWidths(const std::string& aFileName);
  bool LoadHeaderWidths(const std::string& aFileName);
  bool SaveAsCsv(const std::string& aFileName, const std::string& Delimiter);

  std::string GetContent(const TGridRect& Rectangle, const std::string& Delimiter) const;
  std::string GetAllContent(const std::string& Delimiter) const { return GetContent(WholeGridRect(), Delimiter); }
  std::string GetSelectionContent(const std::string& Delimiter) const { return GetContent(Selection(), Delimiter); }
  TGridRect WholeGridRect() const { return {0, 0, ColCount() - 1, RowCount() - 1}; }
  // The current column's cells of all rows, each followed by CR LF.
  std::string ColumnContent() const;
  // Tab-separated lines pasted at the selection's top-left cell; lines end at CR (a following
  // LF is dropped); an unterminated last line is not pasted; cells outside the grid are skipped.
  void PasteText(const std::string& Text);
  // The text's lines down the current column from the cursor row, adding rows when needed.
  void ImportColumnText(const std::string& Text);
  // Replaces the grid with the records of a CSV text (an empty text is a programming error).
  void ImportCSV(const std::string& CsvBody, char Separator);

  // HTML table of a rectangle; cell texts are escaped and, when longer than SplitEvery
  // characters, get a blank every SplitEvery characters (SplitEvery below 1: none).
  std::string GetContentAsHTML(const TGridRect& Rectangle, int SplitEvery) const;
  std::string GetContentAsHTML(int Truncate) const { return GetContentAsHTML(WholeGridRect(), Truncate); }

  void ToggleHeader();
  void Help();
  void ExpandCenteredColumns();
  // After in-place editing: line breaks of the cell become blanks, then OnEndEdit.
  void EndEdit(int ACol, int ARow);
  // Whether a header click at X (pixels from the column's left edge) may sort: clicks within
  // 8 pixels of either border stay free for resizing.
  bool InSortZone(int ACol, int X) const;

  bool ForceKeepHeaders() const { return FForceKeepHdr; }
  void SetForceKeepHeaders(bool Value) { FForceKeepHdr = Value; }
  bool MouseEditHeader() const { return FMouseSwitch; }
  void SetMouseEditHeader(bool Value) { FMouseSwitch = Value; }
  const std::string& HighlightString() const { return FHighlight; }
  void SetHighlightString(const std::string& Value);
  bool CenterAllColumns() const { return FCenterCols; }
  void SetCenterAllColumns(bool Value) { FCenterCols = Value; InvalidateGrid(); }
  TMouseSortType MouseSort() const { return FMouseSort; }
  void SetMouseSort(TMouseSortType Value) { FMouseSort = Value; }
  const std::string& LastError() const { return FLastError; }

  bool Ascending = true;
  int SortedCol = -1;
  char32_t Delimiter = 0x00FF;
  std::string Tag1, Tag2, Tag3, Tag4, Tag5;
  std::vector<bool> CenteredColumns;
  int EditorPrevRow = 0;
  int EditorPrevCol = 0;

  TCellEvent OnSort;
  TCellEvent OnEndEdit;
  TCellEvent OnLinkClick;  // for the grid's users; the grid does not raise it

  // Natural order of two texts: < 0, 0, > 0.
  static int CompareNatural(const std::string& a, const std::string& b);

protected:
  virtual void SetBusyCursor(bool Busy) {}
  virtual int GridPixelWidth() const;

private:
  bool FMouseSrtShift = true;
  TMouseSortType FMouseSort = msNoSort;
  bool FMouseSwitch = false;
  bool FForceKeepHdr = false;
  std::string FHighlight;
  bool FCenterCols = true;
  std::string FLastError;
};
