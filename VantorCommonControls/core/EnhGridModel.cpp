/*
 * Keeps the cell text of a grid in FRows; the first FixedRows rows are held out of sorting. The
 * grid sorts a column in natural order and saves and loads itself as delimiter-ended tokens headed
 * "ZQD". Column widths go to a separate text file. Cells export as delimited text, column text or
 * an HTML table. Pasted, imported and CSV text goes into FRows or through SetCells; bulk changes
 * sit between BeginUpdate and EndUpdate and are followed by InvalidateGrid. Most file methods
 * leave their failure text in FLastError.
 */
#include "EnhGridModel.h"

#include <algorithm>

#include "AtomicFile.h"
#include "CSV_Parser.h"
#include "IniFile.h"
#include "Utf8Text.h"
#include "VantorAssert.h"
#include "VantorLog.h"
#include "VantorTPU.h"
#include "cIO.h"

namespace {

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

std::string ReplaceAll(std::string s, const std::string& what, const std::string& with) {
  if (what.empty()) return s;
  // Each search resumes after the inserted text, so a replacement that contains the searched text
  // cannot loop: "a" to "aa" in "ab" gives "aab".
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size())) s.replace(p, what.size(), with);
  return s;
}

// A token that begins with a double quote is read as a quoted string, so such a cell is
// written quoted; every other token goes as it is.
std::string FileToken(const std::string& Text, const std::string& D) {
  // Turning the delimiter into a blank keeps a cell from splitting into two tokens when
  // SplitTokens reads the file back.
  std::string t = ReplaceAll(Text, D, " ");
  if (t.empty() || t[0] != '"') return t;
  return "\"" + ReplaceAll(t, "\"", "\"\"") + "\"";
}

// This undoes FileToken. Doubled quotes up to the closing quote become one quote. Bytes after the
// closing quote are kept, and an unclosed quote takes the rest of the token.
std::string Unquote(const std::string& t) {
  if (t.empty() || t[0] != '"') return t;
  std::string out;
  size_t i = 1;
  for (; i < t.size(); ++i) {
    if (t[i] == '"') {
      if (i + 1 < t.size() && t[i + 1] == '"') {
        out += '"';
        ++i;
        continue;
      }
      ++i;
      break;
    }
    out += t[i];
  }
  return out + t.substr(std::min(i, t.size()));
}

// Splitting before unquoting works because FileToken leaves no delimiter inside a cell. Text
// ending in the delimiter, as SaveToFile writes it, gives one extra empty last token.
std::vector<std::string> SplitTokens(const std::string& Text, const std::string& D) {
  std::vector<std::string> tokens;
  size_t start = 0;
  for (;;) {
    const size_t at = Text.find(D, start);
    tokens.push_back(Unquote(Text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
    if (at == std::string::npos) return tokens;
    start = at + D.size();
  }
}

// A blank before character N, then after every further N characters, to the end.
std::string InsertEvery(const std::string& Text, int N) {
  std::vector<std::string> cps;
  for (size_t p = 0; p < Text.size();) {
    const size_t s = p;
    vantor::utf8::Next(Text, p);
    cps.push_back(Text.substr(s, p - s));
  }
  // Callers pass N of at least 1. Positions count code points, not bytes: "abcdef" with N 2 gives
  // "a bc de f".
  for (size_t i = static_cast<size_t>(N); i <= cps.size(); i += static_cast<size_t>(N) + 1)
    cps.insert(cps.begin() + static_cast<std::ptrdiff_t>(i - 1), " ");
  std::string out;
  for (auto& c : cps) out += c;
  return out;
}

}  // namespace

// When both sides are at an ASCII digit, whole digit runs compare as numbers. Leading zeros are
// skipped but one digit is kept, and the longer remaining run is larger; runs of equal length
// compare digit by digit. So "a9" < "a10", and "x007" equals "x7". Other code points compare after
// Fold. When one side runs out, the side with text left is larger.
int TEnhGridModel::CompareNatural(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t ii = i, jj = j;
    const char32_t ca = vantor::utf8::Next(a, ii);
    const char32_t cb = vantor::utf8::Next(b, jj);
    if (IsDigit(ca) && IsDigit(cb)) {
      size_t ea = i, eb = j;
      while (ea < a.size() && IsDigit(static_cast<unsigned char>(a[ea]))) ++ea;
      while (eb < b.size() && IsDigit(static_cast<unsigned char>(b[eb]))) ++eb;
      size_t za = i, zb = j;
      while (za + 1 < ea && a[za] == '0') ++za;
      while (zb + 1 < eb && b[zb] == '0') ++zb;
      if (ea - za != eb - zb) return ea - za < eb - zb ? -1 : 1;
      if (const int c = a.compare(za, ea - za, b, zb, eb - zb); c != 0) return c < 0 ? -1 : 1;
      i = ea;
      j = eb;
      continue;
    }
    const char32_t fa = vantor::utf8::Fold(ca), fb = vantor::utf8::Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
    i = ii;
    j = jj;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

void TEnhGridModel::SortColumn(int ColumnToSort) {
  VASSERT(ColumnToSort >= 0 && ColumnToSort < ColCount());
  struct RBusy {
    TEnhGridModel* G;
    explicit RBusy(TEnhGridModel* g) : G(g) {
      G->SetBusyCursor(true);
      G->BeginUpdate();
    }
    ~RBusy() {
      G->EndUpdate();
      G->SetBusyCursor(false);
    }
  } busy(this);
  // RBusy ends the update and restores the cursor even when a comparison throws. Only rows below
  // the fixed rows are sorted, stably, through an index list, so every Cells read happens before
  // any row moves. Each call flips Ascending, whatever the column, and a flip to false reverses
  // the result.
  SortedCol = ColumnToSort;
  const int first = FixedRows();
  std::vector<int> order;
  for (int r = first; r < RowCount(); ++r) order.push_back(r);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    return CompareNatural(Cells(ColumnToSort, x), Cells(ColumnToSort, y)) < 0;
  });
  std::vector<RRow> sorted;
  sorted.reserve(order.size());
  for (int r : order) sorted.push_back(std::move(FRows[static_cast<size_t>(r)]));
  std::move(sorted.begin(), sorted.end(), FRows.begin() + first);
  Ascending = !Ascending;
  if (!Ascending) ReverseOrder();
  InvalidateGrid();
}

void TEnhGridModel::SwapRowText(int i, int j) {
  VASSERT(i >= 0 && i < RowCount() && j >= 0 && j < RowCount());
  std::swap(FRows[static_cast<size_t>(i)], FRows[static_cast<size_t>(j)]);
  InvalidateGrid();
}

// Fixed rows stay where they are; only the rows below them are reversed.
void TEnhGridModel::ReverseOrder() {
  if (RowCount() == 1) return;
  for (int i = FixedRows(), j = RowCount() - 1; i < j; ++i, --j)
    std::swap(FRows[static_cast<size_t>(i)], FRows[static_cast<size_t>(j)]);
  InvalidateGrid();
}

// Every token, the last one too, is followed by the delimiter. The order is "ZQD", "0003", the
// five tags, the row count, the column count, one width per column, then the cells row by row. The
// file name is set even when the write fails.
bool TEnhGridModel::SaveToFile(const std::string& aFileName) {
  SetFileName(aFileName);
  const std::string D = vantor::utf8::Encode(Delimiter);
  std::string out;
  auto put = [&](const std::string& t) {
    out += t;
    out += D;
  };
  put("ZQD");
  put("0003");
  for (const std::string* tag : {&Tag1, &Tag2, &Tag3, &Tag4, &Tag5}) put(FileToken(*tag, D));
  put(std::to_string(RowCount()));
  put(std::to_string(ColCount()));
  for (int c = 0; c < ColCount(); ++c) put(std::to_string(ColWidths(c)));
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c) put(FileToken(Cells(c, r), D));
  return vantor::WriteFileAtomic(aFileName, out, &FLastError);
}

bool TEnhGridModel::LoadFromFile(const std::string& aFileName) {
  Clear();
  SetFileName(aFileName);
  if (!FileExists(aFileName)) {
    FLastError = "File not found: " + aFileName;
    return false;
  }
  bool read = false;
  const std::string text = StringFromFile(aFileName, &read);  // byte-order marks, UTF-16, Windows-1252
  if (!read) return false;
  const std::vector<std::string> tokens = SplitTokens(text, vantor::utf8::Encode(Delimiter));
  FLastError = "Not a grid file: " + aFileName;
  if (tokens.size() < 2 || tokens[0] != "ZQD") return false;
  const bool v3 = tokens[1] == "0003";
  if (!v3 && tokens[1] != "0002") return false;
  // Version 0002 has no tags, so its counts sit at tokens 3 and 4 and its widths start at 5; 0003
  // moves them to 7, 8 and 9. Requiring widthsAt tokens keeps both count tokens in range.
  const size_t rowAt = v3 ? 7 : 3, colAt = v3 ? 8 : 4, widthsAt = v3 ? 9 : 5;
  FLastError = "Damaged grid file: " + aFileName;
  if (tokens.size() < widthsAt) return false;
  int rows = 0, cols = 1;
  if (!vantor::TryStrToInt(tokens[rowAt], rows)) return false;
  if (!vantor::TryStrToInt(tokens[colAt], cols)) cols = 1;
  // Every cell takes at least one byte of the file; larger counts cannot be true.
  if (rows < 1 || cols < 1 || static_cast<int64_t>(rows) * cols > static_cast<int64_t>(text.size())) return false;
  if (tokens.size() < widthsAt + static_cast<size_t>(cols)) return false;

  BeginUpdate();
  SetColCount(cols);
  SetRowCount(rows);
  FixFixedRow();
  for (int c = 0; c < cols; ++c) {
    int w;
    SetColWidths(c, vantor::TryStrToInt(tokens[widthsAt + static_cast<size_t>(c)], w) ? w : 40);
  }
  if (v3) {
    Tag1 = tokens[2];
    Tag2 = tokens[3];
    Tag3 = tokens[4];
    Tag4 = tokens[5];
    Tag5 = tokens[6];
  }
  bool complete = true;
  const size_t cellsAt = widthsAt + static_cast<size_t>(cols);
  // Cells are read row by row from cellsAt. With 2 columns in a 0003 file they start at token 11,
  // and row 1, column 0 is token 13. A short file keeps what was read and returns false with the
  // damaged-file message.
  for (int r = 0; r < rows && complete; ++r)
    for (int c = 0; c < cols; ++c) {
      const size_t at = cellsAt + static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
      if (at >= tokens.size()) {
        complete = false;
        break;
      }
      FRows[static_cast<size_t>(r)].Text[static_cast<size_t>(c)] = tokens[at];
    }
  EndUpdate();
  InvalidateGrid();
  if (complete) FLastError.clear();
  return complete;
}

bool TEnhGridModel::SaveHeaderWidths(const std::string& aFileName) {
  std::string out = "Column widths\r\n" + std::to_string(ColCount()) + "\r\n";
  for (int c = 0; c < ColCount(); ++c) out += std::to_string(ColWidths(c)) + "\r\n";
  return vantor::WriteFileAtomic(aFileName, out, &FLastError);
}

// The first line is not checked. The second must equal ColCount(), and an unreadable width becomes
// 40. A missing file returns false without setting FLastError.
bool TEnhGridModel::LoadHeaderWidths(const std::string& aFileName) {
  if (!FileExists(aFileName)) return false;
  bool read = false;
  const std::vector<std::string> lines = vantor::SplitLines(StringFromFile(aFileName, &read));
  if (!read) return false;
  int count = -1;
  if (lines.size() < 2 || !vantor::TryStrToInt(lines[1], count)) count = -1;
  FLastError = "Column widths do not fit the grid: " + aFileName;
  if (count == -1 || count != ColCount() || lines.size() < 2 + static_cast<size_t>(count)) return false;
  for (int c = 0; c < count; ++c) {
    int w;
    SetColWidths(c, vantor::TryStrToInt(lines[2 + static_cast<size_t>(c)], w) ? w : 40);
  }
  FLastError.clear();
  return true;
}

bool TEnhGridModel::SaveAsCsv(const std::string& aFileName, const std::string& Delimiter) {
  return vantor::WriteFileAtomic(aFileName, GetAllContent(Delimiter), &FLastError);
}

std::string TEnhGridModel::GetContent(const TGridRect& Rectangle, const std::string& Delimiter) const {
  // A delimiter inside a cell becomes ";", or "," when the delimiter is ";", so the text splits
  // back into the same cells. The rectangle is clamped to the grid.
  const std::string replacement = Delimiter == ";" ? "," : ";";
  const int top = std::max(0, Rectangle.Top), bottom = std::min(RowCount() - 1, Rectangle.Bottom);
  const int left = std::max(0, Rectangle.Left), right = std::min(ColCount() - 1, Rectangle.Right);
  std::string out;
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      out += ReplaceAll(Cells(c, r), Delimiter, replacement);
      out += c == right ? std::string("\r\n") : Delimiter;
    }
  return out;
}

std::string TEnhGridModel::ColumnContent() const {
  std::string out;
  for (int r = 0; r < RowCount(); ++r) out += Cells(Col(), r) + "\r\n";
  return out;
}

void TEnhGridModel::PasteText(const std::string& Text) {
  const TGridRect sel = Selection();
  int row = sel.Top;
  size_t start = 0;
  // Filling starts at the selection's top-left. Lines end at CR, LF or CRLF, and cells end at
  // tabs. Cells past the grid are dropped and the grid never grows. An empty line still clears the
  // first cell of its row.
  for (;;) {
    const size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string::npos) break;  // an unterminated last line is not pasted
    const std::string line = Text.substr(start, end - start);
    int col = sel.Left;
    size_t cs = 0;
    for (;;) {
      const size_t tab = line.find('\t', cs);
      if (row < RowCount() && col < ColCount())
        SetCells(col, row, line.substr(cs, tab == std::string::npos ? std::string::npos : tab - cs));
      if (tab == std::string::npos) break;
      cs = tab + 1;
      ++col;
    }
    ++row;
    start = end + 1;
    if (Text[end] == '\r' && start < Text.size() && Text[start] == '\n') ++start;
  }
  InvalidateGrid();
}

void TEnhGridModel::ImportColumnText(const std::string& Text) {
  const std::vector<std::string> lines = vantor::SplitLines(Text);
  const int n = static_cast<int>(lines.size());
  const int row = Row(), col = Col();
  if (RowCount() - row < n) SetRowCount(row + n);
  for (int i = 0; i < n; ++i) SetCells(col, row + i, lines[static_cast<size_t>(i)]);
}

// CSVFromString needs a non-empty body. The column count is that of the first record, at least 1:
// longer records are cut and shorter ones padded with empty cells. RowCount leaves the reader on
// its last record, hence the First below. The header becomes grid row 0.
void TEnhGridModel::ImportCSV(const std::string& CsvBody, char Separator) {
  auto csv = TCSVFile::CSVFromString(CsvBody, Separator);
  const int rows = csv->RowCount();
  const int cols = std::max(1, csv->FieldCount());
  BeginUpdate();
  SetColCount(cols);
  SetRowCount(rows);
  csv->First();
  for (int r = 0; r < rows; ++r) {
    const std::vector<std::string>& f = csv->Fields();
    for (int c = 0; c < cols; ++c)
      FRows[static_cast<size_t>(r)].Text[static_cast<size_t>(c)] =
          c < static_cast<int>(f.size()) ? f[static_cast<size_t>(c)] : std::string();
    if (!csv->Eof()) csv->Next();
  }
  EndUpdate();
  InvalidateGrid();
}

int TEnhGridModel::GridPixelWidth() const {
  int w = 0;
  for (int c = 0; c < ColCount(); ++c) w += ColWidths(c);
  return w;
}

std::string TEnhGridModel::GetContentAsHTML(const TGridRect& Rectangle, int SplitEvery) const {
  const int top = std::max(0, Rectangle.Top), bottom = std::min(RowCount() - 1, Rectangle.Bottom);
  const int left = std::max(0, Rectangle.Left), right = std::min(ColCount() - 1, Rectangle.Right);
  // The table width is that of all columns, whatever the rectangle. Only grid row 0 becomes th
  // cells.
  std::string out = "<table width=\"" + std::to_string(GridPixelWidth()) + "\" border=\"1\" align=\"center\">\r\n";
  for (int r = top; r <= bottom; ++r) {
    out += "<tr>\r\n";
    for (int c = left; c <= right; ++c) {
      std::string text = Cells(c, r);
      if (SplitEvery >= 1 && vantor::utf8::Length(text) > static_cast<size_t>(SplitEvery))
        text = InsertEvery(text, SplitEvery);
      // Blanks are inserted before escaping, so none can land inside an entity such as &amp;.
      text = EscapeXml(text);
      if (r == 0)
        out += "  <th width=\"" + std::to_string(ColWidths(c)) + "\" scope=\"col\">" + text + "</th>\r\n";
      else
        out += "  <td>" + text + "</td>\r\n";
    }
    out += "</tr>\r\n";
  }
  return out + "</table>";
}

// Any other fixed row count, such as 2, becomes 0.
void TEnhGridModel::ToggleHeader() { SetFixedRows(FixedRows() == 0 ? 1 : 0); }

void TEnhGridModel::Help() {
  if (OnSort && FMouseSort == msSortShiftClick) ShowInfo("Press SHIFT while clicking the top row to sort the grid.");
}

void TEnhGridModel::ExpandCenteredColumns() { CenteredColumns.resize(static_cast<size_t>(ColCount()), false); }

// Only CRLF pairs become blanks. The handler gets EditorPrevCol and EditorPrevRow, not ACol and
// ARow.
void TEnhGridModel::EndEdit(int ACol, int ARow) {
  if (ACol >= 0 && ACol < ColCount() && ARow >= 0 && ARow < RowCount())
    SetCells(ACol, ARow, ReplaceAll(Cells(ACol, ARow), "\r\n", " "));
  if (OnEndEdit) OnEndEdit(this, EditorPrevCol, EditorPrevRow);
}

// X must lie more than 8 pixels inside both edges: 9 to 91 in a 100-pixel column.
bool TEnhGridModel::InSortZone(int ACol, int X) const { return X > 8 && X < ColWidths(ACol) - 8; }

void TEnhGridModel::SetHighlightString(const std::string& Value) {
  if (Value == FHighlight) return;
  FHighlight = Value;
  InvalidateGrid();
}
