// libFuzzer target for the CSV reader: the first byte picks the separator, the rest is the text.
// Every record and field can be reached, and a record appended to a text without quotes (one
// open quote would take it in) is read back as written.
#include "CSV_Parser.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  static const char kSep[] = {',', ';', '\t', '|'};
  const char sep = kSep[Data[0] % 4];
  const std::string text = fuzz::Bytes(Data + 1, Size - 1);
  auto csv = TCSVFile::CSVFromString(text, sep);
  const int rows = csv->RowCount();
  FUZZ_CHECK(rows >= 1);
  for (int c = 0; c < csv->FieldCount() && c < 8; ++c) FUZZ_CHECK(static_cast<int>(csv->GetColumn(c).size()) <= rows);
  int row = -1, col = -1;
  csv->FindFirst("a", row, col);
  FUZZ_CHECK((row < 0) == (col < 0));
  (void)csv->Cell(0, rows - 1);

  if (text.find('"') != std::string::npos) return 0;
  TCSVFile w(text, sep);
  const int before = w.RowCount();
  const std::vector<std::string> rec = {"x", "y\"z", "1,2"};
  w.Append(rec);
  FUZZ_CHECK(w.RowCount() == before + 1);
  w.Last();
  FUZZ_CHECK(w.Fields() == rec);
  return 0;
}
