#pragma once
// The Qt-free half of the suite's settings class: the per-user settings file named after the
// application, the current section and the value forms every window uses (colours by name,
// fonts as five keys, dates as YYYY-MM-DD). TVantorIniFile in the window layer adds the
// control-state mapping.
#include <cstdint>
#include <string>

#include "IniFile.h"

// Font as stored in the settings file: Ident + "Name", "CharSet", "Color", "Size", "Style".
struct RFontSpec {
  std::string Name = "Arial";
  int CharSet = 0;
  uint32_t Color = 0;
  int Size = 8;    // points
  int Style = 0;   // bold 1, italic 2, underline 4, strike-out 8
};

enum TFontStyleBit : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

enum TIniOpenMode : uint8_t { omIniRead, omIniWrite };

class TVantorIniBase : public TIniFile {
public:
  // The settings file of AppName: omIniRead only checks the name; omIniWrite also creates the
  // per-user data folder when it is missing.
  TVantorIniBase(TIniOpenMode Mode, const std::string& SectionName);
  // A settings file at an explicit path.
  TVantorIniBase(const std::string& FileName, const std::string& SectionName);

  static std::string IniFilePath();
  static bool IniFileMissing();

  std::string Section;

  using TIniFile::ReadBool;
  using TIniFile::ReadFloat;
  using TIniFile::ReadInteger;
  using TIniFile::ReadString;
  using TIniFile::ValueExists;
  using TIniFile::WriteBool;
  using TIniFile::WriteFloat;
  using TIniFile::WriteInteger;
  using TIniFile::WriteString;

  bool ValueExists(const std::string& Ident) { return ValueExists(Section, Ident); }
  bool ReadBool(const std::string& Ident, bool Default) { return ReadBool(Section, Ident, Default); }
  bool WriteBool(const std::string& Ident, bool Value) { return WriteBool(Section, Ident, Value); }
  int ReadInteger(const std::string& Ident, int Default) { return ReadInteger(Section, Ident, Default); }
  bool WriteInteger(const std::string& Ident, int Value) { return WriteInteger(Section, Ident, Value); }
  std::string ReadString(const std::string& Ident, const std::string& Default) {
    return ReadString(Section, Ident, Default);
  }
  bool WriteString(const std::string& Ident, const std::string& Value) { return WriteString(Section, Ident, Value); }
  double ReadFloat(const std::string& Ident, double Default) { return ReadFloat(Section, Ident, Default); }
  bool WriteFloat(const std::string& Ident, double Value) { return WriteFloat(Section, Ident, Value); }

  // A text that names no colour and is no number gives Default.
  uint32_t ReadColor(const std::string& Ident, uint32_t Default);
  bool WriteColor(const std::string& Ident, uint32_t Value);

  bool WriteFont(const std::string& Ident, const RFontSpec& Font);
  // False (Font untouched) when Ident + "Name" is absent.
  bool ReadFont(const std::string& Ident, RFontSpec& Font);

  // Dates are days since 1899-12-30; stored as "YYYY-MM-DD" whatever the locale.
  bool WriteDateU(const std::string& Ident, double Value);
  double ReadDateU(const std::string& Ident, double Default);
};

namespace vantor {
// "clRed", "clBtnFace", ... for the named colours, else "$" + 8 upper-case hex digits.
std::string ColorToString(uint32_t Color);
// Colour names (any case), "$hex", "0xhex" or decimal; False for anything else.
bool StringToColor(const std::string& Text, uint32_t& Color);

std::string DateToIso(double Date);
// "YYYY-MM-DD" (month and day may have one digit) naming a real date; False otherwise.
bool IsoToDate(const std::string& Text, double& Date);
double EncodeDate(int Year, int Month, int Day);
}  // namespace vantor
