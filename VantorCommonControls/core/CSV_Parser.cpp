/*
 * Reads and edits delimited records held whole in FData, moving through them with a cursor.
 * ReadRecord decodes one record from a byte offset and returns where the next record starts.
 * FStarts caches the starts found so far, and KnowStart extends that cache on demand. MoveTo makes
 * a known record current by setting FRecordStart, FPos (the start of the following record),
 * FFields and Row. Edits rebuild the tail of FData through Splice, which drops the cached starts
 * at or past the cut and places the cursor again. FHeader is refreshed on each First; FFieldCount
 * is set only by the constructors.
 */
#include "CSV_Parser.h"

#include <algorithm>
#include <sys/stat.h>

#include "AtomicFile.h"
#include "VantorAssert.h"
#include "VantorStringList.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// An existing file is read whole in either mode. A missing one is an error only for omRead;
// otherwise the text starts empty, First yields one empty field, and FieldCount is 1.
TCSVFile::TCSVFile(const std::string& FileName, char Separator, TOpenMode OpenMode)
    : FFileName(FileName), FOpenMode(OpenMode), FSeparator(Separator) {
  struct stat st {};
  if (::stat(FileName.c_str(), &st) != 0) {
    if (OpenMode == omRead) throw ECSVFileError("File not found " + FileName);
  } else {
    std::string err;
    if (!vantor::ReadFileBytes(FileName, FData, &err)) throw ECSVFileError(err);
  }
  First();
  FFieldCount = static_cast<int>(FFields.size());
}

TCSVFile::TCSVFile(std::string Data, char Separator) : FSeparator(Separator), FData(std::move(Data)) {
  First();
  FFieldCount = static_cast<int>(FFields.size());
}

std::unique_ptr<TCSVFile> TCSVFile::CSVFromString(const std::string& Data, char Separator) {
  VASSERT_MSG(!Data.empty(), "CSVFromString: empty data");
  return std::make_unique<TCSVFile>(Data, Separator);
}

bool TCSVFile::Save(std::string* Error) {
  if (FOpenMode != omWrite || FFileName.empty()) {
    if (Error) *Error = FFileName.empty() ? "No file to save to" : "Stream must be open in write mode";
    return false;
  }
  return vantor::WriteFileAtomic(FFileName, FData, Error);
}

// A quote toggles quoting and is never copied itself, with one exception: a quote that reopens
// quoting right after another quote adds one literal quote. So "a""b" gives a"b, and ""x gives x.
// Separators and line breaks count only outside quotes.
size_t TCSVFile::ReadRecord(size_t Pos, std::vector<std::string>& Out) const {
  Out.clear();
  std::string text;
  bool inQuotes = false;
  uint8_t quotes = 0;  // consecutive quote characters; wraps as a byte
  const size_t n = FData.size();
  while (Pos < n) {
    const char c = FData[Pos];
    if (c == '"') {
      const bool reenters = !inQuotes;
      inQuotes = !inQuotes;
      if (reenters && quotes >= 1 && quotes <= 254) text += '"';  // "" inside quotes is one quote
      ++quotes;
      ++Pos;
      continue;
    }
    quotes = 0;
    if (c == FSeparator && !inQuotes) {
      Out.push_back(std::move(text));
      text.clear();
    } else if (IsBreak(c) && !inQuotes) {
      break;
    } else {
      text += c;
    }
    ++Pos;
  }
  // The last field is pushed even when empty, so empty text yields one empty field. The whole run
  // of breaks is then skipped, so blank lines never become records: in "a\r\n\r\nb", b starts at
  // 5.
  Out.push_back(std::move(text));
  while (Pos < n && IsBreak(FData[Pos])) ++Pos;
  return Pos;
}

// A start is stored only when it lies before the end of FData, so a trailing break adds no empty
// record. Once the end is met, FStartsComplete stops further reading until Splice clears it. Start
// 0 is always present.
bool TCSVFile::KnowStart(size_t Record) {
  std::vector<std::string> scratch;
  while (FStarts.size() <= Record) {
    if (FStartsComplete) return false;
    const size_t next = ReadRecord(FStarts.back(), scratch);
    if (next >= FData.size()) {
      FStartsComplete = true;
      return false;
    }
    FStarts.push_back(next);
  }
  return true;
}

void TCSVFile::MoveTo(size_t Record) {
  VASSERT(KnowStart(Record));
  FRecordStart = FStarts[Record];
  FPos = ReadRecord(FRecordStart, FFields);
  Row = static_cast<int>(Record);
}

void TCSVFile::First() {
  MoveTo(0);
  FHeader = FFields;
}

void TCSVFile::FirstDataLine() {
  First();
  Next();
}

void TCSVFile::Next() {
  if (Eof()) throw ECSVFileError("end of file reached");
  KnowStart(static_cast<size_t>(Row) + 1);
  MoveTo(static_cast<size_t>(Row) + 1);
}

void TCSVFile::Previous() {
  if (Bof()) throw ECSVFileError("Beginning of file reached");
  MoveTo(static_cast<size_t>(Row) - 1);
}

void TCSVFile::Last() {
  while (KnowStart(FStarts.size())) {
  }
  MoveTo(FStarts.size() - 1);
}

std::string TCSVFile::GetField(int FieldNo) const {
  const int count = static_cast<int>(FFields.size());
  if (FieldNo >= count)
    throw ECSVFileError("Field index too high\n\rField Queried = " + std::to_string(FieldNo) +
                        "\r\nFields in row = " + std::to_string(count));
  if (FieldNo < 0) throw ECSVFileError("Field index too low. Field Queried = " + std::to_string(FieldNo));
  return FFields[static_cast<size_t>(FieldNo)];
}

std::string TCSVFile::FieldOrEmpty(int Column) const {
  return Column >= 0 && Column < static_cast<int>(FFields.size()) ? FFields[static_cast<size_t>(Column)]
                                                                  : std::string();
}

std::string TCSVFile::Cell(int Col) const {
  VASSERT(Col >= 0 && Col < FFieldCount);
  return GetField(Col);
}

// Any row but 0 goes through First, which also rebuilds FHeader. A row past the end leaves the
// cursor on the last record before the throw.
std::string TCSVFile::Cell(int Col, int iRow) {
  VASSERT(iRow >= 0);
  if (iRow != 0) {
    First();
    if (!KnowStart(static_cast<size_t>(iRow))) {
      Last();
      throw ECSVFileError("end of file reached");
    }
    MoveTo(static_cast<size_t>(iRow));
  }
  return Cell(Col);
}

std::string TCSVFile::Cell(const std::string& ColumnName) {
  const int c = FindColumn(ColumnName);
  if (c < 0) throw std::runtime_error("Column not found: " + ColumnName);
  return Cell(c);
}

std::string TCSVFile::Cell(const std::string& ColumnName, int iRow) {
  const int c = FindColumn(ColumnName);
  if (c < 0) throw std::runtime_error("Column not found: " + ColumnName);
  return Cell(c, iRow);
}

int TCSVFile::FindColumn(const std::string& Name) const {
  const int n = std::min(FFieldCount, static_cast<int>(FHeader.size()));
  for (int i = 0; i < n; ++i)
    if (vantor::SameTextAscii(FHeader[static_cast<size_t>(i)], Name)) return i;
  return -1;
}

int TCSVFile::FindText(int Column, const std::string& Text) {
  First();
  for (;;) {
    if (FieldOrEmpty(Column) == Text) return Row;
    if (Eof()) return -1;
    Next();
  }
}

int TCSVFile::FindText(const std::string& ColumnName, const std::string& Text) {
  const int c = FindColumn(ColumnName);
  if (c < 0) throw std::runtime_error(ColumnName + " column not found!");
  return FindText(c, Text);
}

// Fields are matched whole, not searched for SubStr. The header is row 0, and the cursor stays on
// the match or on the last record.
void TCSVFile::FindFirst(const std::string& SubStr, int& FoundAtRow, int& FoundAtCol) {
  FoundAtRow = -1;
  FoundAtCol = -1;
  First();
  for (;;) {
    for (size_t i = 0; i < FFields.size(); ++i)
      if (vantor::SameTextAscii(FFields[i], SubStr)) {
        FoundAtRow = Row;
        FoundAtCol = static_cast<int>(i);
        return;
      }
    if (Eof()) return;
    Next();
  }
}

int TCSVFile::RowCount() {
  First();
  Last();
  return static_cast<int>(FStarts.size());
}

std::vector<std::string> TCSVFile::GetColumn(int Column) {
  std::vector<std::string> out;
  First();
  for (;;) {
    out.push_back(FieldOrEmpty(Column));
    if (Eof()) return out;
    Next();
  }
}

// Lowercasing keeps the byte length, so the offset found in the lowered copy points at the same
// character in FData: "Time;Area" with "TIME" makes ';' the separator.
void TCSVFile::AutodetectSeparator(const std::string& PreSeparatorWord) {
  if (PreSeparatorWord.empty()) return;
  std::string data = FData, word = PreSeparatorWord;
  std::transform(data.begin(), data.end(), data.begin(), Lower);
  std::transform(word.begin(), word.end(), word.begin(), Lower);
  const size_t at = data.find(word);
  if (at != std::string::npos && at + word.size() < data.size()) FSeparator = FData[at + word.size()];
}

// A field is quoted only when it holds the separator, a CR, an LF or a quote, and inner quotes are
// doubled. Trailing separators are then cut, so {"a", "", ""} encodes as a. A quoted last field
// ends in a quote and is never cut.
std::string TCSVFile::EncodeRecord(const std::vector<std::string>& RecordData, char Separator) {
  std::string line;
  for (size_t i = 0; i < RecordData.size(); ++i) {
    const std::string& f = RecordData[i];
    if (i) line += Separator;
    if (f.find_first_of(std::string{Separator, '\r', '\n', '"'}) == std::string::npos) {
      line += f;
      continue;
    }
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  while (!line.empty() && line.back() == Separator) line.pop_back();
  // A record of empty fields only would be an empty line, which reading skips.
  if (line.empty()) line = "\"\"";
  return line;
}

void TCSVFile::RequireWrite() const {
  if (FOpenMode != omWrite) throw ECSVFileError("Stream must be open in write mode");
}

void TCSVFile::Splice(size_t Cut, const std::string& Bytes, size_t NewRecord) {
  FData.resize(Cut);
  FData += Bytes;
  // Record starts before the cut stay valid; the rest is found again when needed.
  while (FStarts.size() > 1 && FStarts.back() >= Cut) FStarts.pop_back();
  FStartsComplete = false;
  // The cached starts are walked from 0, reading ahead where needed, until one equals NewRecord or
  // the next one passes it.
  size_t k = 0;
  while (FStarts[k] != NewRecord) {
    if (k + 1 >= FStarts.size() && !KnowStart(k + 1)) break;
    if (FStarts[k + 1] > NewRecord) break;
    ++k;
  }
  if (FStarts[k] != NewRecord) {  // nothing starts there any more (deleted last record)
    Last();
    return;
  }
  MoveTo(k);
}

// A missing break before the new record is added first and counted in its start: "a\r\nb" plus
// {"c"} adds "\r\nc" and makes offset 6 current.
void TCSVFile::Append(const std::vector<std::string>& RecordData) {
  RequireWrite();
  std::string bytes;
  if (!FData.empty() && !IsBreak(FData.back())) bytes = "\r\n";
  const size_t at = FData.size() + bytes.size();
  bytes += EncodeRecord(RecordData, FSeparator);
  Splice(FData.size(), bytes, at);
}

// The cut is the current record's start, or FPos, the next record's start after the blank lines.
// The tail is copied before Splice truncates FData. The "\r\n" after the new record keeps that
// tail a separate record.
void TCSVFile::Insert(const std::vector<std::string>& RecordData, bool InsertBefore) {
  RequireWrite();
  const size_t cut = InsertBefore ? FRecordStart : FPos;
  std::string bytes;
  if (cut > 0 && !IsBreak(FData[cut - 1])) bytes = "\r\n";
  const size_t at = cut + bytes.size();
  bytes += EncodeRecord(RecordData, FSeparator) + "\r\n" + FData.substr(cut);
  Splice(cut, bytes, at);
}

void TCSVFile::Replace(const std::vector<std::string>& RecordData) {
  RequireWrite();
  const size_t cut = FRecordStart;
  Splice(cut, EncodeRecord(RecordData, FSeparator) + "\r\n" + FData.substr(FPos), cut);
}

// The current record and the blank lines after it go; the following record becomes current, or
// Last when none follows.
void TCSVFile::Delete() {
  RequireWrite();
  const size_t cut = FRecordStart;
  Splice(cut, FData.substr(FPos), cut);
}
