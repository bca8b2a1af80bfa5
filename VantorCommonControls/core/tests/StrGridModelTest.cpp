#include "StrGridModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "VantorAssert.h"

namespace {

// Objects that tell when they are freed.
struct Tracked : TGridObject {
  Tracked(std::vector<int>* log, int id) : Log(log), Id(id) {}
  ~Tracked() override { Log->push_back(Id); }
  std::vector<int>* Log;
  int Id;
};

struct TestGrid : TStrGridModel {
  int Visible = 100;
  int Beeps = 0;
  std::vector<std::string> Infos;
  int VisibleRowCount() const override { return Visible; }
  void Beep() override { ++Beeps; }
  void ShowInfo(const std::string& t) override { Infos.push_back(t); }
};

// Rows as "text of column 1" for a compact comparison.
std::vector<std::string> Column(const TStrGridModel& g, int c) {
  std::vector<std::string> v;
  for (int r = 0; r < g.RowCount(); ++r) v.push_back(g.Cells(c, r));
  return v;
}

void Fill(TStrGridModel& g, const std::vector<std::string>& col0) {
  g.SetRowCount(static_cast<int>(col0.size()));
  for (int r = 0; r < g.RowCount(); ++r) g.SetCells(0, r, col0[static_cast<size_t>(r)]);
}

TEST(TStrGridModel, HeaderRuleFollowsTheRowCount) {
  TestGrid g;
  g.SetFixedRows(0);
  g.SetRowCount(1);
  g.SetCells(0, 0, "text");
  EXPECT_TRUE(g.IsEmpty());  // a lone row is empty whatever it holds
  g.SetRowCount(2);
  g.FixFixedRow();
  EXPECT_EQ(g.FixedRows(), 1);
  EXPECT_FALSE(g.IsEmpty());
  g.DeleteRow(1);
  EXPECT_EQ(g.RowCount(), 1);
  EXPECT_EQ(g.FixedRows(), 0);
}

TEST(TStrGridModel, DeleteCurrentRowKeepsTheLastDataRow) {
  TestGrid g;
  Fill(g, {"hdr", "only"});
  g.SetRow(1);
  g.DeleteCurrentRow();
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"hdr", ""}));
  Fill(g, {"hdr", "a", "b"});
  g.SetRow(1);
  g.DeleteCurrentRow();
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"hdr", "b"}));
  EXPECT_EQ(g.Row(), 1);
}

TEST(TStrGridModel, OwnedRowObjectsAreFreedExactlyOnce) {
  std::vector<int> freed;
  {
    TestGrid g;
    g.SetOwnObjects(true);
    g.SetRowCount(8);
    for (int r = 1; r < 8; ++r) g.SetObjects(0, r, new Tracked(&freed, r));
    Tracked keep(&freed, 99);
    g.SetObjects(1, 1, &keep);  // other columns are never freed by the grid
    g.FreeObject(2);
    EXPECT_EQ(freed, std::vector<int>{2});
    g.DeleteRow(2);  // its entry was cleared: nothing freed twice
    EXPECT_EQ(freed, std::vector<int>{2});
    g.SetRow(5);     // rows 4..6 now hold objects 5..7
    g.SetSelection({1, 3, 1, 5});
    g.DeleteSelectedRows();  // bottom up: 6, 5, 4 are the rows, objects 6, 5, 4
    EXPECT_EQ(freed, (std::vector<int>{2, 6, 5, 4}));
    g.SetObjects(0, 1, new Tracked(&freed, 11));  // replaces object 1
    EXPECT_EQ(freed.back(), 1);
    g.SetRowCount(2);  // drops the rows holding objects 3 and 7
    EXPECT_EQ(freed, (std::vector<int>{2, 6, 5, 4, 1, 3, 7}));
    g.SetRowCount(3);
    g.SetObjects(0, 2, new Tracked(&freed, 12));
    g.Clear();  // one row left: object 12 goes, 11 too
    EXPECT_EQ(freed.size(), 9u);
    g.SetRowCount(2);
    g.SetObjects(0, 1, new Tracked(&freed, 13));
    g.SetObjects(1, 1, nullptr);
    freed.clear();
  }
  EXPECT_EQ(freed, (std::vector<int>{99, 13}));  // the local one, then the grid's own
}

TEST(TStrGridModel, ClearObjAssignmentHandsObjectsBack) {
  std::vector<int> freed;
  auto obj = std::make_unique<Tracked>(&freed, 1);
  {
    TestGrid g;
    g.SetOwnObjects(true);
    g.SetObjects(0, 1, obj.get());
    g.ClearObjAssignment();
  }
  EXPECT_TRUE(freed.empty());
}

TEST(TStrGridModel, RowAndColumnEditing) {
  TestGrid g;
  Fill(g, {"h", "a", "b"});
  g.InsertRow(1);
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"h", "a", "", "b"}));
  EXPECT_EQ(g.Row(), 2);
  g.AddRowAndFocus();
  EXPECT_EQ(g.Row(), 4);
  EXPECT_THROW(g.InsertRow(-2), vantor::EAssertionFailed);
  g.SetCells(2, 1, "c2");
  g.InsertColumn(1);
  EXPECT_EQ(g.ColCount(), 6);
  EXPECT_EQ(g.Col(), 2);
  EXPECT_EQ(g.Cells(3, 1), "c2");
  g.DeleteCol(2);
  EXPECT_EQ(g.Cells(2, 1), "c2");
  EXPECT_EQ(g.ColCount(), 5);
  TGridObject o;
  g.SetRow(1);
  g.SetObjects(2, 1, &o);
  g.DeleteCol(2);
  EXPECT_EQ(g.Infos, std::vector<std::string>{"Cannot delete this column."});
  EXPECT_EQ(g.ColCount(), 5);
  g.SetObjects(2, 1, nullptr);
  EXPECT_THROW(g.HeaderCell(9, "x", false), vantor::EAssertionFailed);
  try {
    g.GetItem(0);
    FAIL();
  } catch (const vantor::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("0"), std::string::npos);
  }
  g.HeaderCell(1, "Sample name", true);
  EXPECT_EQ(g.ColWidths(1), 7 * 11 + 14);
}

// Column 0 of a grid that owns its row objects goes only while no row's cell 0 or 1 carries
// an object; otherwise those objects would be lost or change owner.
TEST(TStrGridModel, DeletingColumnZeroOfAnOwningGrid) {
  struct Case {
    const char* what;
    bool own;
    int objCol, objRow;  // -1: no object
    bool removed;
  };
  const Case cases[] = {
      {"owning, no objects", true, -1, -1, true},
      {"owning, object in column 0 of another row", true, 0, 2, false},
      {"owning, object in column 1 of another row", true, 1, 3, false},
      {"owning, object in column 2 only", true, 2, 2, true},
      {"not owning, object in column 0 of another row", false, 0, 2, true},
  };
  for (const Case& c : cases) {
    std::vector<int> freed;
    {
      TestGrid g;
      g.SetOwnObjects(c.own);
      g.SetColCount(3);
      Fill(g, {"h", "a", "b", "c"});
      for (int r = 0; r < g.RowCount(); ++r) g.SetCells(1, r, "1" + std::to_string(r));
      Tracked obj(&freed, 7);
      if (c.objCol >= 0) g.SetObjects(c.objCol, c.objRow, &obj);
      g.SetRow(1);
      g.SetCol(0);
      g.DeleteCol(0);
      if (c.removed) {
        EXPECT_TRUE(g.Infos.empty()) << c.what;
        EXPECT_EQ(g.ColCount(), 2) << c.what;
        EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"10", "11", "12", "13"})) << c.what;
        if (c.objCol > 0) {
          EXPECT_EQ(g.Objects(c.objCol - 1, c.objRow), &obj) << c.what;
        } else if (c.objCol == 0) {
          EXPECT_EQ(g.Objects(0, c.objRow), nullptr) << c.what;
        }
      } else {
        EXPECT_EQ(g.Infos, std::vector<std::string>{"Cannot delete this column."}) << c.what;
        EXPECT_EQ(g.ColCount(), 3) << c.what;
        EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"h", "a", "b", "c"})) << c.what;
        EXPECT_EQ(g.Objects(c.objCol, c.objRow), &obj) << c.what;
      }
      g.ClearObjAssignment();
    }
    EXPECT_EQ(freed, std::vector<int>{7}) << c.what;  // only by the test, never by the grid
  }
}

TEST(TStrGridModel, CursorAndSelection) {
  TestGrid g;
  Fill(g, {"h", "1", "2", "3", "4", "5"});
  int events = 0;
  g.OnCurPosChanged = [&](TStrGridModel*) { ++events; };
  g.SetCursorPosition(3);
  EXPECT_EQ(g.Row(), 3);
  g.SetCursorPosition(0);
  g.SetCursorPosition(3);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(g.MoveSelectedUp());
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"h", "1", "3", "2", "4", "5"}));
  EXPECT_EQ(g.Row(), 2);  // the cursor stays on the moved row
  g.SetRow(5);
  EXPECT_FALSE(g.MoveSelectedDown());
  EXPECT_EQ(g.Beeps, 1);
  g.SetRow(0);
  EXPECT_EQ(g.CursorPosition(), 1);  // off the header
  g.SetSelection({1, 2, 1, 5});
  EXPECT_EQ(g.SelCount(), 3);
  g.SetSelection({1, 2, 1, 2});
  EXPECT_EQ(g.SelCount(), 0);
  g.SelectAll();  // only with range selection
  EXPECT_EQ(g.SelCount(), 0);
  g.SetOptions(goRangeSelect);
  g.SelectAll();
  EXPECT_EQ(g.Selection().Top, 1);
  EXPECT_EQ(g.Selection().Bottom, 5);
}

TEST(TStrGridModel, DeleteKeyOnCellsAndRows) {
  TestGrid g;
  Fill(g, {"h", "a", "b"});
  g.SetCells(1, 1, "x");
  std::vector<std::string> seen;
  g.OnBeforeDelete = [&](TStrGridModel* s) { seen.push_back("before:" + s->Cells(1, 1)); };
  g.OnAfterDelete = [&](TStrGridModel* s) { seen.push_back("after:" + s->Cells(1, 1)); };
  g.FocusCell(0, 1);  // a fixed column
  g.DeleteKeyPressed();
  EXPECT_TRUE(seen.empty());
  g.FocusCell(1, 1);
  g.DeleteKeyPressed();
  EXPECT_EQ(seen, (std::vector<std::string>{"before:x", "after:"}));
  EXPECT_EQ(g.Row(), 2);
  g.SetDelKeyDeleteRows(true);
  g.DeleteKeyPressed();
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"h", "a"}));
}

TEST(TStrGridModel, Finds) {
  TestGrid g;
  Fill(g, {"header", "a", "b", "A"});
  EXPECT_EQ(g.FindOnCol(0, "header", true), 0);
  EXPECT_EQ(g.FindOnCol(0, "a", false), 1);
  EXPECT_EQ(g.FindOnCol(0, "A", true), 3);
  EXPECT_EQ(g.FindOnRow(2, "B", false), 0);
  EXPECT_EQ(g.FindOnRow(2, "B", true), -1);
  EXPECT_EQ(g.FindText({1, 1}, "a", true), (TGridCoord{-1, -1}));
  EXPECT_EQ(g.FindUniqueEntries(0), 2);  // header and b; the last row is not examined
}

TEST(TStrGridModel, FindNextWrapsToTheFirstDataRow) {
  TestGrid g;
  g.SetColCount(3);
  Fill(g, {"h", "r1", "r2", "r3"});
  g.SetCells(1, 1, "Needle one");
  g.SetCells(2, 3, "needle two");
  g.FocusCell(1, 1);
  EXPECT_TRUE(g.FindNext("NEEDLE", false));
  EXPECT_EQ(g.Row(), 3);
  EXPECT_EQ(g.Col(), 2);  // the last cell: the next search wraps
  EXPECT_TRUE(g.FindNext("needle", false));
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_FALSE(g.FindNext("absent", true));
  EXPECT_EQ(g.Row(), 1);
  // One data row and the cursor on the last cell: no cursor outside the grid.
  TestGrid one;
  one.SetColCount(2);
  Fill(one, {"h", "x"});
  one.SetFixedCols(1);
  one.FocusCell(1, 1);
  EXPECT_TRUE(one.FindNext("x", true));
  EXPECT_EQ(one.Col(), 0);
  EXPECT_EQ(one.Row(), 1);
  EXPECT_FALSE(one.FindNext("zz", true));
}

TEST(TStrGridModel, ScrollingHelpers) {
  TestGrid g;
  g.Visible = 4;
  g.SetRowCount(21);
  g.BottomRow(10);
  EXPECT_EQ(g.TopRow(), 7);
  EXPECT_TRUE(g.RowIsVisible(10));
  EXPECT_FALSE(g.RowIsVisible(6));
  g.BottomRow(2);  // the first rows: top is as high as it goes
  EXPECT_EQ(g.TopRow(), 2);
  g.SetRow(20);
  EXPECT_EQ(g.TopRow(), 17);  // a cursor move scrolls it into view
}

}  // namespace
