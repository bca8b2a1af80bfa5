#pragma once
// In-memory stream with typed reads and writes: the byte layout of every binary file of our
// own (little-endian integers, counted strings, 0xFF booleans, dates, magics, check points),
// plus the big-endian reads the foreign chromatogram formats need. Files are loaded whole and
// parsed from memory.
#include <cstdint>
#include <stdexcept>
#include <string>

class TTSL;

namespace vantor {

// A read that needs more bytes than remain before the end. The position is then unspecified
// and the caller abandons the data.
class EReadError : public std::runtime_error {
public:
  EReadError() : std::runtime_error("Stream read error") {}
};

// Plain failure with a fixed text (a counted string that runs past the end).
class Exception : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace vantor

class TVantorMemStream {
public:
  static constexpr const char* CheckPointText = "<*>Checkpoint<*>";
  // Counted UTF-8 strings at or above this size are taken as damage, not data.
  static constexpr int64_t MaxStringUBytes = 52428800;

  TVantorMemStream() = default;

  // The plain memory-stream part.
  int64_t Position() const { return FPosition; }
  // Any position at or above 0; beyond the end, reads fail and writes grow the stream.
  void SetPosition(int64_t Value);
  int64_t Size() const { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t Value);
  void Clear();
  const std::string& Memory() const { return FData; }
  bool LoadFromFile(const std::string& FileName, std::string* Error = nullptr);
  // Written to a temporary name and renamed.
  bool SaveToFile(const std::string& FileName, std::string* Error = nullptr) const;
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);

  void WriteByte(uint8_t b);
  uint8_t ReadByte();
  void WriteWord(uint16_t w);
  uint16_t ReadWord();
  void WriteInteger(int32_t i);
  int32_t ReadInteger();
  void WriteCardinal(uint32_t c);
  uint32_t ReadCardinal();
  void WriteInt64(int64_t i);
  int64_t ReadInt64();
  void WriteUInt64(uint64_t i);
  uint64_t ReadUInt64();
  void WriteBoolean(bool b);  // 0xFF or 0x00
  bool ReadBoolean();         // any nonzero byte is true
  void WriteDate(double d);   // days since 1899-12-30
  double ReadDate();

  // 32-bit byte count, then the bytes as they are.
  void WriteStringA(const std::string& s);
  std::string ReadStringA();
  // Exactly Lungime bytes. A negative count or one that runs past the end throws
  // vantor::Exception("TVantorMemStream-Invalid string size: " + count); nothing is read.
  std::string ReadStringA(int64_t Lungime);
  // UTF-8 text with its byte count.
  void WriteStringU(const std::string& Utf8);
  std::string ReadStringU();
  // The list's Text (each line followed by its line break, CR LF by default) as one counted
  // UTF-8 text; reading replaces the list's lines.
  void WriteStringList(const TTSL& List);
  void ReadStringList(TTSL& List);

  void WriteCheckPoint();
  bool ReadCheckPoint();
  void WriteMagicNo(const std::string& Magic);
  // Consumes Length(Magic) bytes whether or not they match.
  bool ReadMagicNo(const std::string& Magic);

  // Bare bytes, no count. The 8-bit form refuses an empty string; the text form writes nothing.
  void WriteCharacters(const std::string& Ansi);
  void WriteCharactersU(const std::string& Utf8);
  std::string ReadCharacters(int64_t Lungime);   // UTF-8 text
  std::string ReadCharactersA(int64_t Lungime);  // 8-bit bytes

  void WriteEnter();
  bool ReadEnter();
  void WritePadding(int Bytes);
  void ReadPadding(int Bytes);

  // Big-endian reads for foreign formats.
  uint32_t ReadRevInt() { return RevReadLongword(); }
  uint32_t RevReadLongword();
  int32_t RevReadLongInt();
  uint16_t RevReadWord();

  // Whole contents as 8-bit bytes; Position ends at the end.
  std::string AsString();
  // AsString taken as Windows-1252 and converted to UTF-8.
  std::string AsStringU();
  // Replaces the contents with Data; Position is left at the end.
  void PushData(const std::string& Data);
  void PushData(std::string&& Data);

private:
  // Throws EReadError unless Count bytes remain after Position.
  void Need(int64_t Count) const;
  int64_t Remaining() const { return FPosition >= Size() ? 0 : Size() - FPosition; }

  std::string FData;
  int64_t FPosition = 0;
};
