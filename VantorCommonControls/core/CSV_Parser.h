#pragma once
// Record cursor over comma-separated text: one record at a time into an array of fields,
// double-quoted fields may hold separators, quotes (doubled) and line breaks. Records can be
// appended, inserted, replaced and deleted in place.
//
// The text is held in memory. Saving is an explicit Save(), written to a temporary file and
// renamed; destroying the object never touches the disk. The start of every record read is
// remembered, so Cell(Col, Row) reaches any record without reading from the top again.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class ECSVFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TOpenMode : uint8_t { omRead, omWrite };

class TCSVFile {
public:
  // omRead: the file must exist ("File not found " + FileName). omWrite: a missing file is
  // an empty text, created by Save(). Then First; FieldCount is the first record's count.
  TCSVFile(const std::string& FileName, char Separator, TOpenMode OpenMode);
  // Over text held in memory, in write mode (no file; AsText() gives the result).
  TCSVFile(std::string Data, char Separator);
  // A reader over Data; an empty Data is a programming error.
  static std::unique_ptr<TCSVFile> CSVFromString(const std::string& Data, char Separator);

  // Writes the text to the file it was read from (write mode only). False + Error otherwise.
  bool Save(std::string* Error = nullptr);

  void First();
  void FirstDataLine();  // First, then Next
  void Next();           // "end of file reached" at Eof()
  void Previous();       // "Beginning of file reached" at Bof()
  void Last();

  std::string GetField(int FieldNo) const;
  std::string Cell(int Col) const;
  // Row 0 leaves the cursor where it is; any other row moves there from the first record.
  std::string Cell(int Col, int iRow);
  std::string Cell(const std::string& ColumnName);
  std::string Cell(const std::string& ColumnName, int iRow);
  int FindColumn(const std::string& Name) const;

  // First record (the header counts as 0) whose field Column equals Text, or -1. A record
  // that ends before Column counts as holding empty fields there.
  int FindText(int Column, const std::string& Text);
  int FindText(const std::string& ColumnName, const std::string& Text);
  // The first field of any record equal to SubStr ignoring case; both -1 when none.
  void FindFirst(const std::string& SubStr, int& FoundAtRow, int& FoundAtCol);
  // Every record, also one whose first field is empty; the cursor ends on the last one.
  int RowCount();
  std::vector<std::string> GetColumn(int Column);

  // The separator becomes the character after the first occurrence of the word (any case);
  // unchanged when the word does not occur. The fields are not read again.
  void AutodetectSeparator(const std::string& PreSeparatorWord);
  const std::string& AsText() const { return FData; }

  void Append(const std::vector<std::string>& RecordData);
  void Insert(const std::vector<std::string>& RecordData, bool InsertBefore);
  void Replace(const std::vector<std::string>& RecordData);
  void Delete();

  int FieldCount() const { return FFieldCount; }
  char Separator() const { return FSeparator; }
  TOpenMode OpenMode() const { return FOpenMode; }
  const std::string& FileName() const { return FFileName; }
  const std::vector<std::string>& Fields() const { return FFields; }
  const std::vector<std::string>& Header() const { return FHeader; }
  int64_t Position() const { return static_cast<int64_t>(FPos); }
  int64_t Size() const { return static_cast<int64_t>(FData.size()); }
  bool Bof() const { return FRecordStart == 0 || FPos == 0; }
  bool Eof() const { return FPos == FData.size(); }

  int Row = 0;  // 0-based number of the current record

  // One record as written: fields quoted where needed, trailing empty fields left out.
  static std::string EncodeRecord(const std::vector<std::string>& RecordData, char Separator);

private:
  size_t ReadRecord(size_t Pos, std::vector<std::string>& Out) const;
  bool KnowStart(size_t Record);  // extends the record index up to Record; False past the end
  void MoveTo(size_t Record);
  void RequireWrite() const;
  // Replaces FData[Cut..] with Bytes and makes the record starting at NewRecord current.
  void Splice(size_t Cut, const std::string& Bytes, size_t NewRecord);
  std::string FieldOrEmpty(int Column) const;

  std::string FFileName;
  TOpenMode FOpenMode = omWrite;
  char FSeparator = ',';
  std::string FData;
  size_t FPos = 0;
  size_t FRecordStart = 0;
  std::vector<std::string> FFields;
  std::vector<std::string> FHeader;
  int FFieldCount = 0;
  std::vector<size_t> FStarts{0};  // starts of the records known so far
  bool FStartsComplete = false;
};
