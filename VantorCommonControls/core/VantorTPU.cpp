/*
 * Implements the shared formatting, string, number and colour helpers declared in VantorTPU.h. A
 * private group of byte-level helpers (ASCII upper-casing, replace-all, case-ignoring search,
 * blank trimming) serves the public routines, so case folding touches only a-z and multi-byte
 * UTF-8 sequences pass through unchanged. Number-to-text routines build their output from
 * std::to_chars and integer arithmetic, so no locale is consulted. The colour routines share one
 * system-colour resolver, kept in a function-local static and guarded by a mutex. Until the window
 * layer installs one through SetSystemColorResolver, system colours resolve to mid grey.
 */
#include "VantorTPU.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>

#include "VantorAssert.h"
#include "cIO.h"

namespace {

// Only a-z change; every other byte, including UTF-8 lead and continuation bytes, is returned as
// is.
char UpAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string ReplaceAll(const std::string& Text, const std::string& Old, const std::string& New) {
  // An empty Old would match at the same position forever, so the text is returned unchanged.
  if (Old.empty()) return Text;
  std::string out;
  size_t from = 0;
  // Searching resumes after the replaced occurrence, so text produced by New is never scanned
  // again, even when New contains Old.
  for (size_t at; (at = Text.find(Old, from)) != std::string::npos; from = at + Old.size()) {
    out.append(Text, from, at - from);
    out += New;
  }
  out.append(Text, from, std::string::npos);
  return out;
}

// Position of Sub in Text from From on, ASCII case ignored.
size_t FindNoCase(const std::string& Text, const std::string& Sub, size_t From = 0) {
  // An empty Sub finds nothing; a From past the last possible start skips the loop and also gives
  // npos.
  if (Sub.empty() || Sub.size() > Text.size()) return std::string::npos;
  for (size_t i = From; i + Sub.size() <= Text.size(); ++i) {
    size_t k = 0;
    while (k < Sub.size() && UpAscii(Text[i + k]) == UpAscii(Sub[k])) ++k;
    if (k == Sub.size()) return i;
  }
  return std::string::npos;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::string TrimBlanks(const std::string& s) {
  // Blanks and control characters at both ends, as text trimming does.
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

bool IsEnter(char c) { return c == '\r' || c == '\n'; }

constexpr int64_t kMsPerDay = 86400000;
// Days from 1 January of the year 1 (day 1) to 1899-12-30 (day 0 of a date-time).
constexpr int64_t kDateDelta = 693594;

// Whole milliseconds of a date-time, as the date-time routines round them.
int64_t RoundMs(double Value) { return std::llround(Value * static_cast<double>(kMsPerDay)); }

}  // namespace

// --- message texts ---

std::string ExpandCRLF(const std::string& Text) {
  // Example: "a CRLF b" becomes "a CRLFb" in the first pass, the second pass finds nothing, and
  // the third gives "a \r\nb"; the blank before the placeholder stays.
  std::string s = ReplaceAll(Text, "CRLF ", "CRLF");
  s = ReplaceAll(s, " CRLF ", "CRLF");
  return ReplaceAll(s, "CRLF", "\r\n");
}

std::string AppExeName() {
  std::error_code ec;
  return ExtractNameNoExt(std::filesystem::read_symlink("/proc/self/exe", ec).string());
}

// --- numbers, sizes and times ---

std::string Int2Str(int Value) { return std::to_string(Value); }
std::string Int2Str(int64_t Value) { return std::to_string(Value); }

std::string Real2Str(int Decimals, double Value) {
  VASSERT_MSG(!std::isnan(Value), "Float number is NAN!");
  // Infinities print as "INF" or "-INF" instead of going through the digit logic.
  if (std::isinf(Value)) return Value > 0 ? "INF" : "-INF";
  // Zero (also -0.0) is handled before the exponent logic and always prints as "0".
  if (Value == 0) return "0";
  // 15 significant digits, correctly rounded and independent of the locale.
  char buf[64];
  // Precision 14 in scientific form gives one digit before the point and 14 after, which is 15
  // significant digits; 1234.5678 gives "1.23456780000000e+03".
  const auto res = std::to_chars(buf, buf + sizeof(buf), Value, std::chars_format::scientific, 14);
  std::string sci(buf, res.ptr);
  const size_t e = sci.find('e');
  // The exponent follows the 'e'. The mantissa digits, without sign and point and stripped of
  // trailing zeros, become e.g. "12345678".
  const int exponent = std::atoi(sci.c_str() + e + 1);
  const bool negative = sci[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = negative ? "-" : "";
  // Exponent form is used for values below 1E-4 or from 1E15 on; 1E-5 prints as "1E-5".
  if (exponent < -4 || exponent >= 15) {
    // Exponent form: stays whole, since cutting it behind its point would change the number.
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
    return text;
  }
  if (exponent < 0) {
    // Negative exponent: (-exponent - 1) zeros go after "0.", so 0.00123 (exponent -3) gives
    // "0.00123".
    text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    // Non-negative exponent: exponent + 1 digits go before the point, padded with zeros when the
    // digits run out (1.5E3 gives "1500").
    const size_t intLen = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
      text += digits + std::string(intLen - digits.size(), '0');
    } else {
      text += digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  }
  const size_t point = text.find('.');
  if (point != std::string::npos) {
    // Cuts instead of rounding: "1234.5678" with Decimals 2 keeps 7 characters, giving "1234.56".
    // Decimals 0 or less also drops the point.
    const size_t keep = Decimals <= 0 ? point : point + 1 + static_cast<size_t>(Decimals);
    if (keep < text.size()) text.erase(keep);
  }
  return text;
}

std::string FormatBytes(int Decimals, int64_t Bytes) {
  constexpr double KB = 1024.0, MB = KB * 1024, GB = MB * 1024, TB = GB * 1024;
  // Zero has its own capitalised wording; negatives also fall below 1,024 and print as bytes.
  if (Bytes == 0) return "0 Bytes";
  if (Bytes < 1024) return Int2Str(Bytes) + " bytes";
  const double b = static_cast<double>(Bytes);
  // Each unit covers the range below the next one; 1536 with Decimals 1 gives "1.5 KB".
  if (b < MB) return Real2Str(Decimals, b / KB) + " KB";
  if (b < GB) return Real2Str(Decimals, b / MB) + " MB";
  if (b < TB) return Real2Str(Decimals, b / GB) + " GB";
  return Real2Str(Decimals, b / TB) + " TB";
}

std::string SecondsToText(uint32_t Seconds) {
  // 90061 seconds is 1 day, 1 h, 1 m and 1 s, printed as "1 days 1h 1m 1s".
  const uint32_t days = Seconds / 86400, hours = Seconds / 3600 % 24, minutes = Seconds / 60 % 60, secs = Seconds % 60;
  std::string s;
  if (days != 0) s = std::to_string(days) + " days ";
  return s + std::to_string(hours) + "h " + std::to_string(minutes) + "m " + std::to_string(secs) + "s";
}

std::string DurationToText(double Span) {
  // The sign is dropped, so negative spans print like positive ones. 1.5 days gives "1 days
  // 12h:0m"; 0.01 days (864,000 ms) gives "14m :24s".
  const int64_t ms = std::llabs(RoundMs(Span));
  const int64_t days = ms / kMsPerDay, inDay = ms % kMsPerDay;
  const int64_t hours = inDay / 3600000, minutes = inDay / 60000 % 60, secs = inDay / 1000 % 60;
  std::string s;
  if (days > 0) s += std::to_string(days) + " days ";
  if (hours != 0) s += std::to_string(hours) + "h:";
  s += std::to_string(minutes) + "m";
  if (days == 0) s += " :" + std::to_string(secs) + "s";
  return s;
}

int64_t DateTimeToMs(double Value) {
  const int64_t ms = RoundMs(Value);
  // The day count truncates towards zero and the time of day comes from the absolute milliseconds,
  // so a negative date keeps its time as a positive offset. Example: 1.5 gives (693594 + 1) days
  // plus 43,200,000 ms.
  return (kDateDelta + ms / kMsPerDay) * kMsPerDay + std::llabs(ms) % kMsPerDay;
}

int64_t SecondsElapsed(double Earlier, double Later) {
  // The negated comparison also returns 0 when either value is NaN.
  if (!(Earlier < Later)) return 0;
  // Integer division drops the leftover milliseconds.
  return (DateTimeToMs(Later) - DateTimeToMs(Earlier)) / 1000;
}

std::string LeadingZeros(const std::string& Text, int Length) {
  // Text that is already long enough is returned uncut.
  if (Length <= static_cast<int>(Text.size())) return Text;
  return std::string(static_cast<size_t>(Length) - Text.size(), '0') + Text;
}

std::string LeadingZerosAuto(const std::string& Text, int64_t Number) {
  // Example: Text "7" with Number 100 pads to 3 digits, giving "007".
  return LeadingZeros(Text, static_cast<int>(Int2Str(Number).size()));
}

std::string IntToBin(uint64_t Value, int Bits) {
  std::string s;
  // Bits above 64 are capped at 64; Bits of 0 or less give an empty string.
  for (int i = std::min(Bits, 64) - 1; i >= 0; --i) s += ((Value >> i) & 1) ? '1' : '0';
  return s;
}

std::string LongwordToHex(uint32_t Value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string s(8, '0');
  // Fills from the right, one nibble per digit, so the result always has 8 upper-case digits; 255
  // gives "000000FF".
  for (int i = 7; i >= 0; --i, Value >>= 4) s[static_cast<size_t>(i)] = kHex[Value & 15];
  return s;
}

int32_t HexToInt(const std::string& Text) {
  if (Text.empty()) throw vantor::EVantorError("HexToInt - Empty hex string!");
  const std::string digits = Text[0] == '$' ? Text.substr(1) : Text;
  VASSERT_MSG(!digits.empty() && IsHexDigit(digits[0]), "HexToInt - invalid hex string: " + Text);
  uint64_t v = 0;
  for (char c : digits) {
    // The check runs before each multiply. v exceeds 0xFFFFFFF only after eight significant
    // digits, so an eighth digit is accepted and a ninth raises EConvertError; leading zeros do
    // not count.
    if (!IsHexDigit(c) || v > 0xFFFFFFFull) throw vantor::EConvertError("'$" + digits + "' is not a valid integer value");
    const char u = UpAscii(c);
    v = v * 16 + static_cast<uint64_t>(u <= '9' ? u - '0' : u - 'A' + 10);
  }
  // The 32-bit pattern is reinterpreted as signed, so "FFFFFFFF" gives -1.
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

uint32_t HexBytesToLongword(const std::string& B1, const std::string& B2, const std::string& B3,
                            const std::string& B4) {
  uint32_t v = 0;
  // Each group shifts the earlier ones up by a byte, so B1 ends in the top byte.
  for (const std::string* b : {&B1, &B2, &B3, &B4}) {
    const int32_t part = HexToInt(*b);
    // An empty group has already raised HexToInt's EVantorError before this range check.
    if (part < 0 || part > 255) throw vantor::ERangeError("Range check error: $" + *b);
    v = (v << 8) | static_cast<uint32_t>(part);
  }
  return v;
}

uint32_t HexToLongword(const std::string& Text) {
  // Groups past the end of a short text are empty. Example: "0A0B0C0D" gives $0A0B0C0D.
  auto group = [&](size_t i) { return i < Text.size() ? Text.substr(i, 2) : std::string(); };
  return HexBytesToLongword(group(0), group(2), group(4), group(6));
}

bool IsHexString(const std::string& Text) {
  if (Text.empty()) throw vantor::EVantorError("The hex string is empty!");
  // A lone "$" leaves nothing to check and gives true.
  return std::all_of(Text.begin() + (Text[0] == '$' ? 1 : 0), Text.end(), IsHexDigit);
}

uint8_t ExtractByteChecked(int Position, uint32_t Value) {
  VASSERT_MSG(Position >= 1 && Position <= 4, "Invalid byte position: " + std::to_string(Position));
  // Position 1 shifts by 24 and Position 4 by 0, so Position 2 of $11223344 is $22.
  return static_cast<uint8_t>(Value >> (8 * (4 - Position)));
}

uint8_t ExtractByte(int Position, uint32_t Value) {
  if (Position < 1 || Position > 4) throw vantor::EVantorError("Invalid byte position");
  return static_cast<uint8_t>(Value >> (8 * (4 - Position)));
}

void SwapBytes(uint32_t& Value) {
  // Reverses the byte order: $11223344 becomes $44332211.
  Value = (Value >> 24) | ((Value >> 8) & 0xFF00u) | ((Value << 8) & 0xFF0000u) | (Value << 24);
}

void SwapBytes(int32_t& Value) {
  // Done on the unsigned pattern so that right shifts bring in zeros, not copies of the sign bit.
  uint32_t u = static_cast<uint32_t>(Value);
  SwapBytes(u);
  Value = static_cast<int32_t>(u);
}

// --- arithmetic ---

int Round51(double X) {
  const double whole = std::trunc(X);
  // Example: 2.6 gives 3 and 2.5 gives 2, while -2.6 gives -2 because its fraction, -0.6, is below
  // 0.51.
  return static_cast<int>(whole) + (X - whole >= 0.51 - 1e-9 ? 1 : 0);
}

int32_t TruncToInt(double X) {
  const double t = std::trunc(X);
  // The negated range test also rejects NaN, which fails both comparisons and raises ERangeError.
  if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()))
    throw vantor::ERangeError("Range check error: " + std::to_string(X));
  return static_cast<int32_t>(t);
}

long double Percent(int64_t Part, int64_t Total) {
  VASSERT_MSG(Total != 0, "Percent error. 0 divider.");
  // Computed in long double, so Part x 100 is not limited by 64-bit integer range.
  return static_cast<long double>(Part) * 100 / static_cast<long double>(Total);
}

double PercentF(double Part, double Total) {
  VASSERT_MSG(Total > 0, "Percent error. 0 divider.");
  return Part * 100 / Total;
}

double PercentOf(double Value, double Percent) { return Value * Percent / 100; }

// Example: -5 gives 0 and 300 gives 255.
uint8_t ClampToByte(int64_t Value) { return static_cast<uint8_t>(std::clamp<int64_t>(Value, 0, 255)); }

float Min3(float A, float B, float C) { return std::min(A, std::min(B, C)); }
int Max3(int A, int B, int C) { return std::max(A, std::max(B, C)); }

// --- strings ---

std::string ReplaceChar(const std::string& Text, char From, char To) {
  std::string s = Text;
  ReplaceCharInPlace(s, From, To);
  return s;
}

void ReplaceCharInPlace(std::string& Text, char From, char To) { std::replace(Text.begin(), Text.end(), From, To); }

std::string ReplaceString(const std::string& Text, const std::string& Old, const std::string& New) {
  if (Old.empty()) return Text;
  std::string out;
  size_t from = 0;
  // The search ignores case, so matches are replaced whatever their case, and scanning resumes
  // after each one.
  for (size_t at; (at = FindNoCase(Text, Old, from)) != std::string::npos; from = at + Old.size()) {
    out.append(Text, from, at - from);
    out += New;
  }
  out.append(Text, from, std::string::npos);
  return out;
}

std::string RemoveSpaces(const std::string& Text) {
  std::string s = Text;
  std::erase(s, ' ');
  return s;
}

std::string RemoveEnters(const std::string& Text) {
  std::string s = Text;
  std::erase_if(s, IsEnter);
  return s;
}

std::string ReplaceEnters(const std::string& Text, const std::string& With) {
  return ReplaceAll(ReplaceAll(Text, "\n", With), "\r", With);
}

std::string RemoveEntersTabs(const std::string& Text) { return ReplaceChar(ReplaceAll(Text, "\r\n", ""), '\t', ' '); }

std::string RemoveLastEnter(const std::string& Text) {
  std::string s = Text;
  if (!s.empty() && IsEnter(s.back())) {
    s.pop_back();
    // A second CR or LF is removed too, so "\r\n" goes whole, and so does "\n\n".
    if (!s.empty() && IsEnter(s.back())) s.pop_back();
  }
  return s;
}

std::string TrimEnters(const std::string& Text) {
  const size_t b = Text.find_first_not_of("\r\n");
  // A text made only of CR and LF comes back unchanged, not emptied.
  if (b == std::string::npos) return Text;
  const size_t e = Text.find_last_not_of("\r\n");
  return Text.substr(b, e - b + 1);
}

std::string RemoveNumbersA(const std::string& Data) {
  std::string s = Data;
  std::erase_if(s, [](char c) { return c >= '0' && c <= '9'; });
  return s;
}

std::string RemoveControlChars(const std::string& Text) {
  std::string s = Text;
  std::erase_if(s, [](char c) {
    return static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\n' && c != '\r';
  });
  return s;
}

std::string CopyBetweenChar(const std::string& Text, char Ch) {
  const size_t first = Text.find(Ch);
  if (first == std::string::npos) return Text;
  // When Ch occurs only once, the result is that single character.
  return Text.substr(first, Text.rfind(Ch) - first + 1);
}

void SplitAtFirst(const std::string& Text, const std::string& Separator, std::string& Before, std::string& After) {
  // An empty Separator is treated as absent.
  const size_t at = Separator.empty() ? std::string::npos : Text.find(Separator);
  if (at == std::string::npos) {
    Before = TrimBlanks(Text);
    After.clear();
    return;
  }
  Before = TrimBlanks(Text.substr(0, at));
  After = TrimBlanks(Text.substr(at + Separator.size()));
}

void SplitAtPosA(const std::string& Data, int N, std::string& Before, std::string& After) {
  // N is clamped to 0..size, so a negative N puts everything in After.
  const size_t n = std::min(static_cast<size_t>(std::max(N, 0)), Data.size());
  Before = Data.substr(0, n);
  After = Data.substr(n);
}

void InsertEvery(const std::string& Insert, std::string& Text, int N) {
  if (N < 1) return;
  const size_t step = Insert.size() + static_cast<size_t>(N);
  // Each insertion moves the next point on by the inserted length plus N. Example: "-" into
  // "abcdef" with N 2 gives "a-bc-de-f".
  for (size_t pos = static_cast<size_t>(N); pos <= Text.size(); pos += step) Text.insert(pos - 1, Insert);
}

std::string WrapString(const std::string& Text, int N) {
  if (N < 1) return Text;
  std::string out;
  for (size_t i = 0; i < Text.size(); i += static_cast<size_t>(N)) {
    const std::string group = Text.substr(i, static_cast<size_t>(N));
    out += group;
    // A short last group gets no line break: "abcde" with N 2 gives "ab\r\ncd\r\ne".
    if (group.size() == static_cast<size_t>(N)) out += "\r\n";
  }
  return out;
}

std::string CopyAfter(const std::string& Text, const std::string& Sub) {
  const size_t at = FindNoCase(Text, Sub);
  return at == std::string::npos ? std::string() : Text.substr(at + Sub.size());
}

std::string CopyTo(const std::string& Text, const std::string& Sub) {
  const size_t at = FindNoCase(Text, Sub);
  return at == std::string::npos ? std::string() : Text.substr(0, at);
}

std::string CopyFrom(const std::string& Text, const std::string& Sub) {
  const size_t at = FindNoCase(Text, Sub);
  return at == std::string::npos ? std::string() : Text.substr(at);
}

std::string CopyToIncluding(const std::string& Text, const std::string& Sub) {
  const size_t at = FindNoCase(Text, Sub);
  return at == std::string::npos ? std::string() : Text.substr(0, at + Sub.size());
}

std::string CopyRange(const std::string& Text, int From, int To) {
  // From below 1 becomes 1 and To past the end becomes the length; "abcdef" with 2..4 gives "bcd".
  const long from = std::max(From, 1), to = std::min<long>(To, static_cast<long>(Text.size()));
  if (to < from) return std::string();
  return Text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
}

std::string CopyRangeA(const std::string& Text, int From, int To) { return CopyRange(Text, From, To); }

std::string LastChar(const std::string& Text) { return Text.empty() ? std::string() : Text.substr(Text.size() - 1); }

bool FirstCharIs(const std::string& Text, char Ch) { return !Text.empty() && Text[0] == Ch; }

int WordCount(const std::string& Text) {
  int words = 0;
  bool inWord = false;
  for (char c : Text) {
    const bool sep = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    // A word is counted at its first character after a separator or the start, so "  a b\tc " has
    // 3.
    if (!sep && !inWord) ++words;
    inWord = !sep;
  }
  return words;
}

int CountChar(char Ch, const std::string& Text) { return static_cast<int>(std::count(Text.begin(), Text.end(), Ch)); }

int CountAppearance(const std::string& Sub, const std::string& Text, bool CaseSensitive) {
  if (Sub.empty() || Text.empty()) return 0;
  int n = 0;
  // Each search resumes after the end of the last match, so "aa" in "aaaa" counts 2.
  for (size_t at = 0; (at = CaseSensitive ? Text.find(Sub, at) : FindNoCase(Text, Sub, at)) != std::string::npos;
       at += Sub.size())
    ++n;
  return n;
}

bool AppearsMoreThan(const std::string& Sub, const std::string& Text, int N) {
  if (Sub.empty()) return false;
  int n = 0;
  // Resumes one character after each match start, so "aa" in "aaaa" counts 3. The loop returns as
  // soon as the count passes N.
  for (size_t at = 0; (at = Text.find(Sub, at)) != std::string::npos; ++at)
    if (++n > N) return true;
  return n > N;
}

int PosInsensitive(const std::string& Sub, const std::string& Text) {
  const size_t at = FindNoCase(Text, Sub);
  // Converted to 1-based so that 0 can mean absent.
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

std::string EscapeXml(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

uint64_t ByteSum(const std::string& Data) {
  uint64_t sum = 0;
  // Bytes are summed as unsigned, so bytes above 127 add 128..255 instead of negative values.
  for (char c : Data) sum += static_cast<unsigned char>(c);
  return sum;
}

// --- colours ---

namespace {

// Function-local statics are built on first use, so the lock and resolver exist whenever a caller
// first reaches them, whatever the static initialisation order.
std::mutex& ResolverLock() {
  static std::mutex m;
  return m;
}

TSystemColorResolver& Resolver() {
  static TSystemColorResolver r;
  return r;
}

}  // namespace

void SetSystemColorResolver(TSystemColorResolver R) {
  std::lock_guard<std::mutex> g(ResolverLock());
  // The lock serialises replacing the resolver against ColorToRGB copying it.
  Resolver() = std::move(R);
}

bool IsSystemColor(uint32_t Color) { return (Color & 0xFF000000u) == 0xFF000000u; }

uint32_t ColorToRGB(uint32_t Color) {
  if (IsSystemColor(Color)) {
    // The resolver is copied under the lock and called after releasing it, so it runs without
    // holding the lock and may itself call SetSystemColorResolver.
    TSystemColorResolver r;
    {
      std::lock_guard<std::mutex> g(ResolverLock());
      r = Resolver();
    }
    // Without a resolver the result is mid grey $808080; the high byte is cleared either way.
    return (r ? r(Color) : 0x808080u) & 0xFFFFFFu;
  }
  return Color & 0xFFFFFFu;
}

uint32_t ScaleColor(uint32_t Color, int Percent) {
  const uint32_t rgb = ColorToRGB(Color);
  uint32_t out = 0;
  // In $00BBGGRR, shift 0 is red, 8 is green and 16 is blue.
  for (int shift = 0; shift <= 16; shift += 8) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double v = std::nearbyint(static_cast<double>((rgb >> shift) & 0xFF) * Percent / 100.0);
    // A Percent above 100 can push a channel past 255, and a negative one below 0; both raise
    // ERangeError. Example: 129 at 50% is 64.5, rounded to 64.
    if (v < 0 || v > 255) throw vantor::ERangeError("ScaleColor: channel out of range");
    out |= static_cast<uint32_t>(v) << shift;
  }
  return out;
}

void ColorToRGBParts(uint32_t Color, uint8_t& R, uint8_t& G, uint8_t& B) {
  const uint32_t rgb = ColorToRGB(Color);
  // Red sits in the low byte of $00BBGGRR.
  R = static_cast<uint8_t>(rgb);
  G = static_cast<uint8_t>(rgb >> 8);
  B = static_cast<uint8_t>(rgb >> 16);
}

uint32_t BlendColors(uint32_t A, uint32_t B, uint8_t Weight) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t a = (A >> shift) & 0xFF, b = (B >> shift) & 0xFF;
    // Only the three low bytes are read, so a system-colour high byte in A or B is dropped without
    // being resolved. The shift divides by 256: Weight 255 on a channel of 255 gives 255 x 255 shr
    // 8 = 254.
    out |= ((a * Weight + b * (255u - Weight)) >> 8) << shift;
  }
  return out;
}
