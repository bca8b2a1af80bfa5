/*
 * Settings-file support. Colour names are mapped both ways through one table, and dates are stored
 * as ISO text. Dates are day counts from 1899-12-30, converted to and from civil dates with
 * integer era arithmetic. TVantorIniBase builds on TIniFile with a section name and typed read and
 * write helpers for colours, fonts and dates. Its default constructor validates AppName before the
 * file path is used.
 */
#include "VantorIniBase.h"

#include <cmath>
#include <cstdio>
#include <sys/stat.h>

#include "cIO.h"
#include "VantorAssert.h"
#include "VantorStringList.h"

namespace {

struct RColorName {
  uint32_t Value;
  const char* Name;
};

// The high byte marks system colour indexes (clSys | n), as opposed to plain RGB values.
constexpr uint32_t clSys = 0xFF000000u;

// Colour names as settings files hold them; the first name of a value is the one written.
const RColorName ColorNames[] = {
    {0x000000, "clBlack"},         {0x000080, "clMaroon"},
    {0x008000, "clGreen"},         {0x008080, "clOlive"},
    {0x800000, "clNavy"},          {0x800080, "clPurple"},
    {0x808000, "clTeal"},          {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},        {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},          {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},          {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},          {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},         {0xA4A0A0, "clMedGray"},
    {clSys | 10, "clActiveBorder"}, {clSys | 2, "clActiveCaption"},
    {clSys | 12, "clAppWorkSpace"}, {clSys | 1, "clBackground"},
    {clSys | 15, "clBtnFace"},      {clSys | 20, "clBtnHighlight"},
    {clSys | 16, "clBtnShadow"},    {clSys | 18, "clBtnText"},
    {clSys | 9, "clCaptionText"},   {0x20000000, "clDefault"},
    {clSys | 27, "clGradientActiveCaption"}, {clSys | 28, "clGradientInactiveCaption"},
    {clSys | 17, "clGrayText"},     {clSys | 13, "clHighlight"},
    {clSys | 14, "clHighlightText"}, {clSys | 26, "clHotLight"},
    {clSys | 11, "clInactiveBorder"}, {clSys | 3, "clInactiveCaption"},
    {clSys | 19, "clInactiveCaptionText"}, {clSys | 24, "clInfoBk"},
    {clSys | 23, "clInfoText"},     {clSys | 4, "clMenu"},
    {clSys | 30, "clMenuBar"},      {clSys | 29, "clMenuHighlight"},
    {clSys | 7, "clMenuText"},      {0x1FFFFFFF, "clNone"},
    {clSys | 0, "clScrollBar"},     {clSys | 21, "cl3DDkShadow"},
    {clSys | 22, "cl3DLight"},      {clSys | 5, "clWindow"},
    {clSys | 6, "clWindowFrame"},   {clSys | 8, "clWindowText"},
    // Read only: older names of two of the colours above.
    {0xC0C0C0, "clLtGray"},        {0x808080, "clDkGray"},
};

// Days from 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts March as the first month, so leap days fall at year end. For 1970-01-01: y = 1969, era
  // 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // The exact inverse of DaysFromCivil: 0 gives 1970-01-01.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// So EncodeDate(1970, 1, 1) is 25569.
constexpr int64_t DaysTo1970 = 25569;  // 1899-12-30 .. 1970-01-01

std::string CheckedIniPath() {
  // The assertions throw EAssertionFailed. Because this runs in the base-class initializer,
  // TIniFile never sees a bad path.
  const std::string& name = AppName;
  VASSERT_MSG(!name.empty(), "AppName is empty!");
  VASSERT_MSG(name.find('\\') == std::string::npos && name.find('/') == std::string::npos,
              "\"AppName\" cannot be a full path!");
  return TVantorIniBase::IniFilePath();
}

}  // namespace

namespace vantor {

std::string ColorToString(uint32_t Color) {
  // The first match wins, so 0xC0C0C0 is written as clSilver and never as clLtGray.
  for (const RColorName& c : ColorNames)
    if (c.Value == Color) return c.Name;
  char buf[16];
  // Unnamed values become "$" and eight upper-case hex digits: 0x123456 becomes "$00123456".
  std::snprintf(buf, sizeof buf, "$%.8X", Color);
  return buf;
}

bool StringToColor(const std::string& Text, uint32_t& Color) {
  size_t b = 0, e = Text.size();
  while (b < e && (Text[b] == ' ' || Text[b] == '\t')) ++b;
  while (e > b && (Text[e - 1] == ' ' || Text[e - 1] == '\t')) --e;
  const std::string t = Text.substr(b, e - b);
  for (const RColorName& c : ColorNames)
    if (SameTextAscii(t, c.Name)) {
      Color = c.Value;
      return true;
    }
  int v;
  if (!TryStrToInt(t, v)) return false;
  // A negative integer wraps to its unsigned bit pattern.
  Color = static_cast<uint32_t>(v);
  return true;
}

double EncodeDate(int Year, int Month, int Day) {
  return static_cast<double>(DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) + DaysTo1970);
}

std::string DateToIso(double Date) {
  int y, m, d;
  // Any time-of-day fraction is dropped before the day count is converted.
  CivilFromDays(static_cast<int64_t>(std::trunc(Date)) - DaysTo1970, y, m, d);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

bool IsoToDate(const std::string& Text, double& Date) {
  int part[3] = {0, 0, 0};
  size_t pos = 0;
  const size_t maxLen[3] = {4, 2, 2};
  for (int k = 0; k < 3; ++k) {
    size_t len = 0;
    // Reads at most 4, 2 and 2 digits. A fifth year digit stops the scan, and then the missing '-'
    // fails the parse.
    while (pos < Text.size() && Text[pos] >= '0' && Text[pos] <= '9' && len < maxLen[k]) {
      part[k] = part[k] * 10 + (Text[pos] - '0');
      ++pos;
      ++len;
    }
    if (len == 0 || (k == 0 && len != 4)) return false;
    if (k < 2) {
      if (pos >= Text.size() || Text[pos] != '-') return false;
      ++pos;
    }
  }
  // Trailing text after the day is rejected.
  if (pos != Text.size()) return false;
  const int y = part[0], m = part[1], d = part[2];
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // February 29 passes only in leap years. 1900 is not one, while 2000 is.
  if (d > mdays[m - 1] + (m == 2 && leap ? 1 : 0)) return false;
  Date = EncodeDate(y, m, d);
  return true;
}

}  // namespace vantor

TVantorIniBase::TVantorIniBase(TIniOpenMode Mode, const std::string& SectionName)
    : TIniFile(CheckedIniPath()), Section(SectionName) {
  // Only writing needs the folder to exist, so only omIniWrite creates it.
  if (Mode == omIniWrite) ForceFolder(AppDataFolder());
}

TVantorIniBase::TVantorIniBase(const std::string& FileName, const std::string& SectionName)
    : TIniFile(FileName), Section(SectionName) {}

std::string TVantorIniBase::IniFilePath() {
  return AppDataFolder() + AppName + ".ini";
}

bool TVantorIniBase::IniFileMissing() {
  struct stat st {};
  // Any stat failure, not only a missing file, counts as missing.
  return ::stat(IniFilePath().c_str(), &st) != 0;
}

uint32_t TVantorIniBase::ReadColor(const std::string& Ident, uint32_t Default) {
  uint32_t c;
  // An absent key reads back as Default's own text, and unparseable text also gives Default.
  return vantor::StringToColor(ReadString(Ident, vantor::ColorToString(Default)), c) ? c : Default;
}

bool TVantorIniBase::WriteColor(const std::string& Ident, uint32_t Value) {
  return WriteString(Ident, vantor::ColorToString(Value));
}

bool TVantorIniBase::WriteFont(const std::string& Ident, const RFontSpec& Font) {
  bool ok = WriteString(Ident + "Name", Font.Name);
  // Each write runs before "&& ok", so later keys are still written after a failure.
  ok = WriteInteger(Ident + "CharSet", Font.CharSet) && ok;
  ok = WriteInteger(Ident + "Color", static_cast<int>(Font.Color)) && ok;
  ok = WriteInteger(Ident + "Size", Font.Size) && ok;
  ok = WriteInteger(Ident + "Style", Font.Style) && ok;
  return ok;
}

bool TVantorIniBase::ReadFont(const std::string& Ident, RFontSpec& Font) {
  // Only the Name key decides whether a font was saved. The other keys fall back to their
  // defaults.
  if (!ValueExists(Ident + "Name")) return false;
  Font.Name = ReadString(Ident + "Name", "Arial");
  // CharSet is masked to one byte and Style to its low 4 bits.
  Font.CharSet = ReadInteger(Ident + "CharSet", 0) & 0xFF;
  Font.Color = static_cast<uint32_t>(ReadInteger(Ident + "Color", 0));
  Font.Size = ReadInteger(Ident + "Size", 8);
  Font.Style = ReadInteger(Ident + "Style", 0) & 0x0F;
  return true;
}

bool TVantorIniBase::WriteDateU(const std::string& Ident, double Value) {
  return WriteString(Ident, vantor::DateToIso(Value));
}

double TVantorIniBase::ReadDateU(const std::string& Ident, double Default) {
  double d;
  // An empty or malformed value gives Default.
  return vantor::IsoToDate(ReadString(Ident, ""), d) ? d : Default;
}
