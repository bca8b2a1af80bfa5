#pragma once
// Profile (INI) file of our own: sections and keys compared without regard to ASCII case,
// values as text, and every write on disk when it returns (temporary file + rename).
// The parsed lines are kept between calls and re-read only when the file changed on disk, so
// a window that writes a few hundred keys pays one small rewrite per key, not a re-parse.
#include <cstdint>
#include <string>
#include <vector>

namespace vantor {
// Whole number as settings and grid files hold it: decimal, "$hex" or "0xhex" (hex naming the
// 32-bit pattern, so $FFFFFFFF is -1), blanks around allowed. False for anything else.
bool TryStrToInt(const std::string& Text, int& Value);
}  // namespace vantor

class TIniFile {
public:
  explicit TIniFile(std::string FileName);
  // Flushes what this object wrote to the storage device (UpdateFile).
  virtual ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return FFileName; }

  // Reads never fail: a missing file, section or key gives Default.
  std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default);
  // Decimal, "$hex" or "0xhex"; anything else (or out of range) gives Default.
  int ReadInteger(const std::string& Section, const std::string& Ident, int Default);
  // "0" is False, any other number True, text that is no number gives Default.
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
  // "." as decimal separator whatever the locale.
  double ReadFloat(const std::string& Section, const std::string& Ident, double Default);

  // Writes return False when the file could not be replaced; the reason is in LastError() and
  // WriteFailed() stays True for the life of the object, so a window can check once at the end.
  bool WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  bool WriteInteger(const std::string& Section, const std::string& Ident, int Value);
  bool WriteBool(const std::string& Section, const std::string& Ident, bool Value);
  bool WriteFloat(const std::string& Section, const std::string& Ident, double Value);

  bool SectionExists(const std::string& Section);
  bool ValueExists(const std::string& Section, const std::string& Ident);
  std::vector<std::string> ReadSection(const std::string& Section);  // key names, file order
  std::vector<std::string> ReadSections();
  bool EraseSection(const std::string& Section);
  bool DeleteKey(const std::string& Section, const std::string& Ident);

  // Each write is in the file when it returns (another reader sees it, a crash of the program
  // keeps it); this also flushes the file to the storage device, once for many writes.
  bool UpdateFile();

  bool WriteFailed() const { return FWriteFailed; }
  const std::string& LastError() const { return FLastError; }

private:
  struct RLine {
    std::string Text;     // as in the file, without the line break
    int Kind = 0;         // 0 other, 1 section header, 2 key line
    std::string Name;     // section or key name, trimmed
  };

  void Refresh();
  void Parse(const std::string& Data);
  bool Flush();
  int FindSection(const std::string& Section) const;             // header line or -1
  int SectionEnd(int Header) const;                              // first line after the section
  int FindKey(int Header, const std::string& Ident) const;       // key line or -1
  std::string ValueOf(int Line) const;

  std::string FFileName;
  std::vector<RLine> FLines;
  std::string FEol = "\n";
  bool FBom = false;
  // What the cached lines were read from (or last written as).
  bool FLoaded = false;
  bool FExists = false;
  int64_t FMTime = 0;
  int64_t FSize = 0;
  uint64_t FIno = 0;
  bool FWriteFailed = false;
  bool FUnsynced = false;
  std::string FLastError;
};
