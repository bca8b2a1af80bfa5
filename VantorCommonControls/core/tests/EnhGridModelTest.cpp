/*
 * Tests TEnhGridModel through a subclass that records ShowInfo messages instead of showing them.
 * It covers natural-order comparison, sorting that alternates direction and keeps row objects,
 * reversing below the header, and the delimited grid-file format with its damaged-input handling.
 * It also covers UTF-16 input, the column-width file, delimited and HTML export, pasting and
 * importing text, and small editing helpers. Grids are filled through Fill and read back through
 * Column, both of which include the fixed header row.
 */
#include "EnhGridModel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "TestData.h"
#include "VantorAssert.h"

using testsupport::ReadAll;
using testsupport::TempDir;
using testsupport::WriteAll;

namespace {

const std::string D = "\xC3\xBF";  // the default delimiter U+00FF in UTF-8

// Overrides ShowInfo so messages can be inspected in Infos instead of being displayed.
struct Grid : TEnhGridModel {
  std::vector<std::string> Infos;
  void ShowInfo(const std::string& t) override { Infos.push_back(t); }
};

// Reads one column over every row, including fixed rows.
std::vector<std::string> Column(const TStrGridModel& g, int c) {
  std::vector<std::string> v;
  for (int r = 0; r < g.RowCount(); ++r) v.push_back(g.Cells(c, r));
  return v;
}

// Sizes the grid first and then writes cells row by row. Each row passed in needs at least cols
// entries.
void Fill(TStrGridModel& g, int cols, const std::vector<std::vector<std::string>>& rows) {
  g.SetColCount(cols);
  g.SetRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < g.RowCount(); ++r)
    for (int c = 0; c < cols; ++c) g.SetCells(c, r, rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

TEST(TEnhGridModel, NaturalOrder) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"a9", "a10", -1}, {"A1", "a9", -1}, {"abc", "ABC", 0}, {"x2y10", "x2y9", 1},
      {"007", "7", 0},   {"", "a", -1},    {"Émile", "émile", 0}, {"file10.ab1", "file9.ab1", 1},
      {"12345678901234567890", "12345678901234567891", -1},
  };
  // Digit runs compare by numeric value and letters without regard to case. Leading zeros do not
  // count, and digit runs of twenty digits still compare correctly. Results are reduced to their
  // sign because only the sign is specified.
  for (const auto& c : cases) {
    const int r = TEnhGridModel::CompareNatural(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
  }
}

TEST(TEnhGridModel, SuccessiveSortsAlternateStartingDescending) {
  Grid g;
  Fill(g, 2, {{"Name", "n"}, {"a10", "1"}, {"a9", "2"}, {"A1", "3"}});
  bool busyDuring = false;
  // The first sort is descending and leaves the header row in place. Column 1 moves with column 0,
  // so whole rows are reordered.
  g.SortColumn(0);
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"Name", "a10", "a9", "A1"}));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"n", "1", "2", "3"}));
  EXPECT_EQ(g.SortedCol, 0);
  g.SortColumn(0);
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"Name", "A1", "a9", "a10"}));
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"n", "3", "2", "1"}));
  (void)busyDuring;
}

TEST(TEnhGridModel, SortOf10000RowsIsStableAndKeepsObjects) {
  Grid g;
  const int n = 10000;
  g.SetColCount(2);
  g.SetRowCount(n + 1);
  // A fixed seed and only 500 distinct keys over 10000 rows produce many ties, which exercises
  // stability.
  std::mt19937 rng(7);
  std::vector<std::unique_ptr<TGridObject>> objs;
  for (int r = 1; r <= n; ++r) {
    g.SetCells(0, r, "s" + std::to_string(rng() % 500));
    g.SetCells(1, r, std::to_string(r));
    objs.push_back(std::make_unique<TGridObject>());
    g.SetObjects(1, r, objs.back().get());
  }
  std::map<std::string, TGridObject*> objOf;
  for (int r = 1; r <= n; ++r) objOf[g.Cells(1, r)] = g.Objects(1, r);
  g.Ascending = false;  // next sort gives ascending order
  g.SortColumn(0);
  for (int r = 2; r <= n; ++r) {
    const int c = TEnhGridModel::CompareNatural(g.Cells(0, r - 1), g.Cells(0, r));
    ASSERT_LE(c, 0) << r;
    // Among equal keys the original row numbers in column 1 must still be increasing.
    if (c == 0) ASSERT_LT(std::stoi(g.Cells(1, r - 1)), std::stoi(g.Cells(1, r))) << "not stable at " << r;
  }
  // Each object set on a row must travel with that row through the sort.
  for (int r = 1; r <= n; ++r) ASSERT_EQ(g.Objects(1, r), objOf[g.Cells(1, r)]);
}

TEST(TEnhGridModel, ReverseOrderWithAndWithoutHeader) {
  Grid g;
  Fill(g, 1, {{"h"}, {"1"}, {"2"}, {"3"}, {"4"}, {"5"}});
  // With one fixed row the header stays on top. After SetFixedRows(0) every row is reversed.
  g.ReverseOrder();
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"h", "5", "4", "3", "2", "1"}));
  g.SetFixedRows(0);
  Fill(g, 1, {{"0"}, {"1"}, {"2"}, {"3"}});
  g.ReverseOrder();
  EXPECT_EQ(Column(g, 0), (std::vector<std::string>{"3", "2", "1", "0"}));
}

TEST(TEnhGridModel, GridFileTextAndRoundTrip) {
  TempDir dir;
  const std::string path = (dir / "grid.txt").string();
  Grid g;
  Fill(g, 2, {{"Kind", "Name"}, {"Mut", "Ærø ÿ x"}, {"\"quoted\"", "line\r\nbreak"}});
  g.SetColWidths(0, 55);
  g.Tag1 = "t1";
  g.Tag5 = "t5";
  ASSERT_TRUE(g.SaveToFile(path)) << g.LastError();
  EXPECT_EQ(g.FileName(), path);
  // The file holds the magic, the version, five tags (tags 2 to 4 empty here), the row count, the
  // column count, one width per column (the untouched second column has 80), then the cells row by
  // row. Each value ends with D. Quotes are doubled and wrapped, line breaks stay, and the D
  // character inside a cell is written as a space.
  const std::string expected = "ZQD" + D + "0003" + D + "t1" + D + D + D + D + "t5" + D + "3" + D + "2" + D + "55" + D +
                               "80" + D + "Kind" + D + "Name" + D + "Mut" + D + "Ærø   x" + D + "\"\"\"quoted\"\"\"" + D +
                               "line\r\nbreak" + D;
  EXPECT_EQ(ReadAll(path), expected);

  // Loading restores size, fixed rows, widths, tags and cells, but the cell that held D keeps its
  // spaces.
  Grid back;
  ASSERT_TRUE(back.LoadFromFile(path));
  EXPECT_EQ(back.RowCount(), 3);
  EXPECT_EQ(back.ColCount(), 2);
  EXPECT_EQ(back.FixedRows(), 1);
  EXPECT_EQ(back.ColWidths(0), 55);
  EXPECT_EQ(back.Tag1, "t1");
  EXPECT_EQ(back.Tag5, "t5");
  EXPECT_EQ(Column(back, 1), (std::vector<std::string>{"Name", "Ærø   x", "line\r\nbreak"}));
  EXPECT_EQ(Column(back, 0), (std::vector<std::string>{"Kind", "Mut", "\"quoted\""}));
}

TEST(TEnhGridModel, DamagedGridFilesNeverThrow) {
  // Builds a version-0003 header with five tags and the given row and column count texts. Widths
  // and cells are appended by each case.
  auto header3 = [](const std::string& rows, const std::string& cols) {
    return "ZQD" + D + "0003" + D + "a" + D + "b" + D + "c" + D + "d" + D + "e" + D + rows + D + cols + D;
  };
  const struct {
    const char* name;
    std::string text;
    bool ok;
    int rows;  // what the grid is left with
    int cols;
  } cases[] = {
      {"wrong magic", "ZQX" + D + "0003" + D, false, 1, 3},
      {"version 0004", "ZQD" + D + "0004" + D + "x" + D, false, 1, 3},
      {"header cut short", "ZQD" + D + "0003" + D + "a" + D + "b" + D, false, 1, 3},
      {"row count no number", header3("many", "1") + "40" + D + "x" + D, false, 1, 3},
      {"row count oversized", header3("2000000000", "2") + "40" + D + "40" + D + "x" + D, false, 1, 3},
      {"product oversized", header3("70000", "70000") + "40" + D + "x" + D, false, 1, 3},
      {"negative count", header3("-3", "1") + "40" + D, false, 1, 3},
      {"widths cut short", header3("1", "3") + "40" + D, false, 1, 3},
      {"cells cut short", header3("2", "2") + "40" + D + "40" + D + "h1" + D + "h2" + D + "x", false, 2, 2},
      {"col count no number", header3("2", "?") + "12" + D + "h" + D + "v" + D, true, 2, 1},
      {"width no number", header3("1", "1") + "wide" + D + "v" + D, true, 1, 1},
      {"version 0002", "ZQD" + D + "0002" + D + "ignored" + D + "2" + D + "1" + D + "33" + D + "h" + D + "v" + D, true, 2, 1},
  };
  // Each case loads into a grid that already has 3 columns, 4 rows and Tag1 "old". The expected
  // sizes show the state left behind: a rejected header leaves one row with the three columns,
  // while cells cut short keep the new size and the cells read so far.
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = (dir / "g.txt").string();
    WriteAll(path, c.text);
    Grid g;
    g.SetColCount(3);
    g.SetRowCount(4);
    g.Tag1 = "old";
    bool result = true;
    ASSERT_NO_THROW(result = g.LoadFromFile(path)) << c.name;
    EXPECT_EQ(result, c.ok) << c.name;
    EXPECT_EQ(g.RowCount(), c.rows) << c.name;
    EXPECT_EQ(g.ColCount(), c.cols) << c.name;
    // FileName is set even when the load fails.
    EXPECT_EQ(g.FileName(), path) << c.name;
    // The cells before the cut are kept in row order, and "x" lands in column 0 of row 1.
    if (std::string(c.name) == "cells cut short") {
      EXPECT_EQ(g.Cells(1, 0), "h2");
      EXPECT_EQ(g.Cells(0, 1), "x");
    }
    // A width that is not a number falls back to 40 and the load still succeeds.
    if (std::string(c.name) == "width no number") EXPECT_EQ(g.ColWidths(0), 40);
    // Version 0002 has a single field before the counts instead of five tags, so Tag1 keeps its
    // old value.
    if (std::string(c.name) == "version 0002") {
      EXPECT_EQ(g.Tag1, "old");
      EXPECT_EQ(g.ColWidths(0), 33);
      EXPECT_EQ(g.Cells(0, 1), "v");
    }
  }
  Grid g;
  EXPECT_FALSE(g.LoadFromFile("/nonexistent/grid.txt"));
}

TEST(TEnhGridModel, GridFileInOtherEncodings) {
  TempDir dir;
  // UTF-16 with a byte-order mark.
  std::string text = "ZQD" + D + "0002" + D + "-" + D + "1" + D + "1" + D + "9" + D + "Größe" + D;
  std::string u16 = "\xFF\xFE";
  // Converts the UTF-8 text to UTF-16 little-endian after the FF FE mark. Only one- and two-byte
  // sequences are handled, which covers every character in this text. For example, ö is C3 B6,
  // which becomes (0x03 << 6) | 0x36 = 0xF6 and is written as F6 00.
  for (size_t p = 0; p < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[p]);
    char32_t cp = b;
    if (b >= 0xC0) {
      cp = ((b & 0x1F) << 6) | (static_cast<unsigned char>(text[p + 1]) & 0x3F);
      p += 2;
    } else {
      ++p;
    }
    u16 += static_cast<char>(cp & 0xFF);
    u16 += static_cast<char>(cp >> 8);
  }
  WriteAll(dir / "u16.txt", u16);
  Grid g;
  ASSERT_TRUE(g.LoadFromFile((dir / "u16.txt").string()));
  EXPECT_EQ(g.Cells(0, 0), "Größe");
}

TEST(TEnhGridModel, ColumnWidthsFile) {
  TempDir dir;
  const std::string path = (dir / "w.txt").string();
  Grid g;
  g.SetColCount(3);
  g.SetColWidths(0, 10);
  g.SetColWidths(1, 120);
  g.SetColWidths(2, 33);
  ASSERT_TRUE(g.SaveHeaderWidths(path));
  // The format is a title line, the count, then one width per line, each ended by CRLF.
  EXPECT_EQ(ReadAll(path), "Column widths\r\n3\r\n10\r\n120\r\n33\r\n");
  Grid h;
  h.SetColCount(3);
  ASSERT_TRUE(h.LoadHeaderWidths(path));
  EXPECT_EQ(h.ColWidths(1), 120);
  EXPECT_EQ(h.ColWidths(2), 33);
  Grid other;
  other.SetColCount(4);
  // A count that differs from the grid's column count is rejected, and the widths keep their
  // default of 80.
  EXPECT_FALSE(other.LoadHeaderWidths(path));
  EXPECT_EQ(other.ColWidths(0), 80);
  WriteAll(path, "Column widths\r\n3\r\n10\r\n");  // fewer lines than its count
  EXPECT_FALSE(h.LoadHeaderWidths(path));
  // Fewer width lines than the count fail, but a width that is not a number becomes 40 and the
  // load still succeeds.
  WriteAll(path, "Column widths\r\n3\r\nx\r\n5\r\n6\r\n");
  EXPECT_TRUE(h.LoadHeaderWidths(path));
  EXPECT_EQ(h.ColWidths(0), 40);
  EXPECT_FALSE(h.LoadHeaderWidths((dir / "absent").string()));
}

TEST(TEnhGridModel, DelimitedExportReplacesTheDelimiterInCells) {
  Grid g;
  Fill(g, 2, {{"h1", "h2"}, {"a,b", "a;b"}});
  // A cell's own delimiter is swapped for the other one: ',' becomes ';' when exporting with ',',
  // and ';' becomes ',' when exporting with ';'.
  EXPECT_EQ(g.GetAllContent(","), "h1,h2\r\na;b,a;b\r\n");
  EXPECT_EQ(g.GetAllContent(";"), "h1;h2\r\na,b;a,b\r\n");
  // A selection of the single cell at column 1, row 1 exports only that cell. A tab delimiter
  // leaves "a;b" unchanged.
  g.SetSelection({1, 1, 1, 1});
  EXPECT_EQ(g.GetSelectionContent("\t"), "a;b\r\n");
  TempDir dir;
  ASSERT_TRUE(g.SaveAsCsv((dir / "x.csv").string(), ","));
  EXPECT_EQ(ReadAll(dir / "x.csv"), "h1,h2\r\na;b,a;b\r\n");
}

TEST(TEnhGridModel, HtmlTable) {
  Grid g;
  Fill(g, 2, {{"Name", "Note"}, {"abcdefgh", "<b>&"}});
  g.SetColWidths(0, 50);
  g.SetColWidths(1, 60);
  // The table width is the sum of the column widths, 50 + 60 = 110. With 3, the expected text
  // splits "abcdefgh" as 2, 3, 3 and each four-character cell as 2, 2. Escaping of <, > and &
  // happens after splitting, so "<b>&" becomes "&lt;b &gt;&amp;". With 0 nothing is split.
  EXPECT_EQ(g.GetContentAsHTML(3),
            "<table width=\"110\" border=\"1\" align=\"center\">\r\n"
            "<tr>\r\n  <th width=\"50\" scope=\"col\">Na me</th>\r\n  <th width=\"60\" scope=\"col\">No te</th>\r\n</tr>\r\n"
            "<tr>\r\n  <td>ab cde fgh</td>\r\n  <td>&lt;b &gt;&amp;</td>\r\n</tr>\r\n</table>");
  EXPECT_NE(g.GetContentAsHTML(0).find("<td>abcdefgh</td>"), std::string::npos);
}

TEST(TEnhGridModel, PasteAndImports) {
  Grid g;
  g.SetColCount(3);
  g.SetRowCount(3);
  g.SetSelection({1, 1, 1, 1});
  // Pasting starts at the selection's top-left cell. Tabs advance the column and line breaks
  // advance the row.
  g.PasteText("x\ty\r\nz");
  EXPECT_EQ(g.Cells(1, 1), "x");
  EXPECT_EQ(g.Cells(2, 1), "y");
  EXPECT_EQ(g.Cells(1, 2), "");  // the unterminated line is not pasted
  // Both LF-only lines end with a break, so both are pasted. "r" and "beyond" fall outside the
  // grid's columns.
  g.PasteText("p\tq\tr\tbeyond\nlast\n");
  EXPECT_EQ(g.Cells(2, 1), "q");
  EXPECT_EQ(g.Cells(1, 2), "last");
  EXPECT_EQ(g.ColCount(), 3);  // the grid does not grow

  g.FocusCell(2, 2);
  // The lines go down the focused column from the focused row, growing the grid from 3 to 5 rows.
  g.ImportColumnText("a\r\nb\r\nc\r\n");
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(Column(g, 2), (std::vector<std::string>{"", "q", "a", "b", "c"}));
  g.FocusCell(1, 1);
  // Column 1 holds "", "p", "last", "", "", and each value is followed by CRLF.
  EXPECT_EQ(g.ColumnContent(), "\r\np\r\nlast\r\n\r\n\r\n");

  // Importing replaces the grid's whole content. The short record "3" gets an empty second cell.
  g.ImportCSV("id,name\r\n1,\"x,y\"\r\n,empty first\r\n3\r\n", ',');
  EXPECT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.ColCount(), 2);
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"name", "x,y", "empty first", ""}));
  EXPECT_THROW(g.ImportCSV("", ','), vantor::EAssertionFailed);
}

TEST(TEnhGridModel, SmallOperations) {
  Grid g;
  g.SetColCount(3);
  // Sizes CenteredColumns to the column count.
  g.ExpandCenteredColumns();
  EXPECT_EQ(g.CenteredColumns.size(), 3u);
  g.ToggleHeader();
  EXPECT_EQ(g.FixedRows(), 0);
  g.ToggleHeader();
  EXPECT_EQ(g.FixedRows(), 1);
  // Help shows nothing until an OnSort handler and a shift-click sort mode are both set.
  g.Help();
  EXPECT_TRUE(g.Infos.empty());
  g.OnSort = [](TStrGridModel*, int, int) {};
  g.SetMouseSort(msSortShiftClick);
  g.Help();
  EXPECT_EQ(g.Infos, std::vector<std::string>{"Press SHIFT while clicking the top row to sort the grid."});
  g.SetCells(1, 1, "two\r\nlines");
  std::vector<int> ended;
  g.OnEndEdit = [&](TStrGridModel*, int c, int r) { ended = {c, r}; };
  g.EditorPrevCol = 1;
  g.EditorPrevRow = 1;
  // Ending an edit turns the cell's line break into a space and then calls OnEndEdit with the
  // column and row.
  g.EndEdit(1, 1);
  EXPECT_EQ(g.Cells(1, 1), "two lines");
  EXPECT_EQ(ended, (std::vector<int>{1, 1}));
  // The cases mark y = 9 and y = 71 as the first and last values inside the zone.
  EXPECT_FALSE(g.InSortZone(0, 8));
  EXPECT_TRUE(g.InSortZone(0, 9));
  EXPECT_TRUE(g.InSortZone(0, 71));
  EXPECT_FALSE(g.InSortZone(0, 72));
}

}  // namespace
