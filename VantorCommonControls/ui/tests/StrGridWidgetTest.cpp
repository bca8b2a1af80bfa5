/*
 * Drives a shown TEnhStrGrid with simulated keys and mouse events and checks the results. It
 * covers deleting, copying, pasting and moving the cursor with keys; click selection and content
 * tooltips; column sizing and row moving by mouse; header-click sorting; highlight painting, read
 * back as pixels; in-place editing; clipboard export and import; a refused column delete; and
 * scrolling plus a save and load round trip. Each test starts from a 400x300 grid with a header
 * row, three data rows and one fixed column. MessageCatcher collects message boxes instead of
 * showing them.
 */
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include "../../core/tests/IOTestEnv.h"
#include "TestData.h"
#include "cStrGrid.h"

using testsupport::TempDir;

namespace {

// Sets the column and row counts first so that every SetCells call targets an existing cell. Each
// row must have at least cols strings.
void Fill(TStrGridModel& g, int cols, const std::vector<std::vector<std::string>>& rows) {
  g.SetColCount(cols);
  g.SetRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < cols; ++c) g.SetCells(c, r, rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

// Gives the centre of a cell in viewport coordinates, which is where the mouse events are sent.
QPoint CellCentre(const TBaseStrGrid& g, int c, int r) { return g.CellRect(c, r).center(); }

class GridWidget : public ::testing::Test {
protected:
  void SetUp() override {
    grid.resize(400, 300);
    grid.show();
    // Waits until the window is exposed so that CellRect and painting use the real geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    Fill(grid, 3, {{"#", "Name", "Size"}, {"1", "alpha", "10"}, {"2", "beta", "9"}, {"3", "gamma", "100"}});
    // Column 0 is fixed, so the data cursor works from column 1.
    grid.SetFixedCols(1);
  }
  iotest::MessageCatcher boxes;
  TEnhStrGrid grid;
};

TEST_F(GridWidget, KeysDeleteCopyPasteAndMove) {
  grid.FocusCell(1, 1);
  int before = 0, after = 0;
  grid.OnBeforeDelete = [&](TStrGridModel*) { ++before; };
  grid.OnAfterDelete = [&](TStrGridModel*) { ++after; };
  // Ctrl+C copies only the focused cell, alpha.
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "alpha");
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(grid.Cells(1, 1), "");
  // Delete clears the cell and moves the cursor one row down. The before and after handlers each
  // fire once.
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(before + after, 2);
  QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(grid.Cells(1, 2), "alpha");
  QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);  // other Ctrl keys do nothing
  EXPECT_EQ(grid.Cells(1, 2), "alpha");
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 3);
  QTest::keyClick(&grid, Qt::Key_Down);
  // Down on the last row, row 3, leaves the cursor where it is.
  EXPECT_EQ(grid.Row(), 3);
  QTest::keyClick(&grid, Qt::Key_Home);
  // Home goes to the first data row, 1, below the header.
  EXPECT_EQ(grid.Row(), 1);
  grid.SetDelKeyDeleteRows(true);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(grid.RowCount(), 3);
  // With row deleting on, Delete removes row 1, so the rows move up and "2" is now in row 1. The
  // row count drops from 4 to 3.
  EXPECT_EQ(grid.Cells(0, 1), "2");
}

TEST_F(GridWidget, ClickSelectsTheRowAndHintsShowCellText) {
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 2, 3));
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(grid.Col(), 2);
  // The selection is columns 1 to 2 on row 3, which is the whole row except the fixed column.
  EXPECT_EQ(grid.Selection(), (TGridRect{1, 3, 2, 3}));  // the whole row
  grid.SetMouseContentHints(true);
  QTest::mouseMove(grid.viewport(), CellCentre(grid, 1, 2));
  EXPECT_EQ(grid.viewport()->toolTip(), "beta");
  QTest::mouseMove(grid.viewport(), CellCentre(grid, 2, 3));
  EXPECT_EQ(grid.viewport()->toolTip(), "100");
  grid.SetMouseContentHints(false);
  // Turning the hints off clears the tooltip immediately.
  EXPECT_TRUE(grid.viewport()->toolTip().isEmpty());
}

TEST_F(GridWidget, ColumnSizingAndRowMovingWithTheMouse) {
  const QRect hdr = grid.CellRect(1, 0);
  // One pixel past the header cell's right edge, on the column border, where a drag resizes the
  // column.
  const QPoint border(hdr.right() + 1, hdr.center().y());
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, border);
  QTest::mouseMove(grid.viewport(), border + QPoint(25, 0));
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, border + QPoint(25, 0));
  // Column 1 is expected to start at 80 pixels, so dragging 25 to the right gives 105, give or
  // take a pixel.
  EXPECT_NEAR(grid.ColWidths(1), 80 + 25, 1);
  // Dragging in fixed column 0 from row 1 to row 3 moves the row: alpha lands in row 3, and beta
  // and gamma shift up.
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 1));
  QTest::mouseMove(grid.viewport(), CellCentre(grid, 0, 3));
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, 3));
  EXPECT_EQ(grid.Cells(1, 3), "alpha");
  EXPECT_EQ(grid.Cells(1, 1), "beta");
}

TEST_F(GridWidget, HeaderClickSortsThroughTheHandler) {
  int calls = 0;
  grid.OnSort = [&](TStrGridModel* s, int c, int r) {
    ++calls;
    EXPECT_EQ(r, 0);
    dynamic_cast<TEnhGridModel*>(s)->SortColumn(c);
  };
  const QRect size = grid.CellRect(2, 0);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, size.center());
  // The default mouse sort mode is msNoSort, so a header click does not call OnSort.
  EXPECT_EQ(calls, 0);  // msNoSort
  grid.SetMouseSort(msSortShiftClick);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, size.center());
  EXPECT_EQ(calls, 0);  // Shift needed
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, size.center());
  EXPECT_EQ(calls, 1);
  // The sizes are "10", "9" and "100". The first sort uses descending natural order, giving 100,
  // 10, 9. The next click reverses it, so 9 ends up first.
  EXPECT_EQ(grid.Cells(2, 1), "100");  // first sort: descending natural order
  EXPECT_EQ(grid.Cells(2, 3), "9");
  grid.SetMouseSort(msSortClick);
  // A point 4 pixels inside the header's left edge counts as the border, so it is left for sizing
  // and does not sort.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(size.left() + 4, size.center().y()));
  EXPECT_EQ(calls, 1);  // near the border: left free for sizing
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, size.center());
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(grid.Cells(2, 1), "9");

  // The sort mark is drawn in the sorted column's header.
  const QImage img = grid.viewport()->grab().toImage();
  // The two sampled pixels lie in the left part of the sorted column's header, where the sort mark
  // is drawn.
  const QRect hdr = grid.CellRect(2, 0);
  EXPECT_EQ(img.pixelColor(hdr.left() + 4, hdr.top() + 3), QColor(0xF0, 0xA8, 0x80));
  EXPECT_EQ(img.pixelColor(hdr.left() + 4, hdr.top() + 5), QColor(0x00, 0x00, 0x80));

  grid.SetMouseEditHeader(true);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::AltModifier, grid.CellRect(1, 2).center());
  // An Alt-click with header editing on sets FixedRows to 0.
  EXPECT_EQ(grid.FixedRows(), 0);
}

TEST_F(GridWidget, HighlightedCellBackground) {
  grid.SetHighlightString("beta");
  // Moving the cursor to row 3 keeps row 2 from being painted as the selected row, so only the
  // highlight colour shows there.
  grid.FocusCell(1, 3);
  const QImage img = grid.viewport()->grab().toImage();
  const QRect r = grid.CellRect(1, 2);
  EXPECT_EQ(img.pixelColor(r.right() - 1, r.bottom() - 1), QColor(0xA0, 0xA0, 0xC0));
}

TEST_F(GridWidget, InPlaceEditEndsWithOneLineAndTheEvent) {
  grid.SetOptions(grid.Options() | goEditing);
  std::vector<int> ended;
  grid.OnEndEdit = [&](TStrGridModel*, int c, int r) { ended = {c, r}; };
  grid.FocusCell(1, 2);
  // F2 opens the in-place editor, a QLineEdit created as a child of the viewport.
  QTest::keyClick(&grid, Qt::Key_F2);
  ASSERT_TRUE(grid.EditorOpen());
  auto* editor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  editor->selectAll();
  QTest::keyClicks(editor, "delta");
  // Return commits the text, closes the editor and fires OnEndEdit with column 1 and row 2.
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(grid.EditorOpen());
  EXPECT_EQ(grid.Cells(1, 2), "delta");
  EXPECT_EQ(ended, (std::vector<int>{1, 2}));
  QTest::keyClick(&grid, Qt::Key_Z);  // typing opens the editor with the key
  ASSERT_TRUE(grid.EditorOpen());
  QTest::keyClick(grid.viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
  // Escape discards the typed "z", and the cell keeps its committed text.
  EXPECT_EQ(grid.Cells(1, 2), "delta");
}

TEST_F(GridWidget, ClipboardExportAndImport) {
  grid.SetSelection({1, 1, 2, 2});
  grid.SetOptions(grid.Options() & ~goRowSelect);
  // The selection is set again after row select is switched off, so that the 2x2 block stands as
  // given.
  grid.SetSelection({1, 1, 2, 2});
  grid.CopySel2Clipboard("\t");
  // Cells are joined with the given separator, and every row ends in CRLF, including the last one.
  EXPECT_EQ(QApplication::clipboard()->text(), "alpha\t10\r\nbeta\t9\r\n");
  QApplication::clipboard()->setText("x\ty\r\n");
  grid.SetSelection({1, 3, 1, 3});
  // Pasting starts at the selection's top-left cell and spreads to the right.
  grid.PasteFromClipboard();
  EXPECT_EQ(grid.Cells(1, 3), "x");
  EXPECT_EQ(grid.Cells(2, 3), "y");
  QApplication::clipboard()->setText("p\nq\nr\ns");
  grid.FocusCell(2, 2);
  // The four lines are written down column 2 starting at the cursor row, 2, filling rows 2 to 5.
  // The grid grows to 6 rows to fit them.
  grid.ImportColumnFromClpbrd();
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.Cells(2, 5), "s");
  grid.CopyColumn();
  // The copied column includes the header cell, and every line ends in CRLF.
  EXPECT_EQ(QApplication::clipboard()->text(), "Size\r\n10\r\np\r\nq\r\nr\r\ns\r\n");
}

TEST_F(GridWidget, RefusedColumnDeleteShowsTheInformation) {
  TGridObject obj;
  grid.FocusCell(1, 1);
  // An object attached to a cell in column 1 makes DeleteCol refuse and show an information box.
  // It is detached afterwards.
  grid.SetObjects(1, 1, &obj);
  grid.DeleteCol(1);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].first, vantor::TMsgKind::mkInfo);
  EXPECT_EQ(boxes.Last(), "Cannot delete this column.");
  grid.SetObjects(1, 1, nullptr);
}

TEST_F(GridWidget, ScrollsToTheCursorAndSavesThroughTheModel) {
  grid.SetRowCount(200);
  QTest::keyClick(&grid, Qt::Key_End);
  // End jumps to the last row, 199, and scrolls it into view.
  EXPECT_EQ(grid.Row(), 199);
  EXPECT_TRUE(grid.RowIsVisible(199));
  EXPECT_FALSE(grid.CellRect(1, 199).isEmpty());
  EXPECT_GT(grid.verticalScrollBar()->value(), 0);
  TempDir dir;
  // The saved file restores both the row count and the cell contents.
  ASSERT_TRUE(grid.SaveToFile((dir / "g.txt").string()));
  TEnhStrGrid back;
  ASSERT_TRUE(back.LoadFromFile((dir / "g.txt").string()));
  EXPECT_EQ(back.RowCount(), 200);
  EXPECT_EQ(back.Cells(1, 3), "gamma");
}

}  // namespace
