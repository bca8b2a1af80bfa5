/*
 * Checks e-mail addresses and encodes text for links and file names. The e-mail check decodes the
 * UTF-8 text into code points, trims it and applies its rules in a fixed order, so the first rule
 * that fails sets the code. Both encoders use IsPlainTextChar to decide what is kept:
 * PercentEncodeURL works on whole characters, EncodeQueryValue on single bytes.
 */
#include "CostwiseHelpers.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "IniFile.h"
#include "Utf8Text.h"

namespace costwise {

namespace {

// The blank and the listed signs are escaped although they lie inside the kept range.
bool IsPlainTextChar(char32_t c) {
  switch (c) {
    case ' ': case '@': case '#': case '%': case '*': case '<': case '>': case '[': case '\\': case ']':
      return false;
    default:
      return c > 32 && c <= 8364;
  }
}

std::string Hex(unsigned Code, int MinDigits) {
  char buf[16];
  // The width comes from MinDigits, so 0x41 gives "%41" and 0xD83D still gives all four digits.
  std::snprintf(buf, sizeof buf, "%%%0*X", MinDigits, Code);
  return buf;
}

bool IsAsciiLetterOrDigit(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsEmailChar(char32_t c) {
  if (IsAsciiLetterOrDigit(c)) return true;
  switch (c) {
    case '@': case '$': case '%': case '\'': case '+': case '-': case '.': case '/': case '_':
    case U'ß': case U'ä': case U'ö': case U'ü':
      return true;
    default:
      return false;
  }
}

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out += vantor::utf8::Next(s, i);
  return out;
}

bool IsBlankOrControl(char32_t c) { return c <= ' '; }

bool HasDoubleDot(const std::u32string& s) { return s.find(U"..") != std::u32string::npos; }

// Returns 0 when the address passes; otherwise 2 empty after trimming, 1 no @, 5 a character
// outside the set or a dot or hyphen out of place, 6 nothing before the first @, 7 nothing after
// it, 4 a domain over 256 or 3 a local part over 64 characters, 10 a second @, 8 no dot in the
// domain.
int CheckEmail(const std::u32string& Raw, int& Position) {
  size_t b = 0, e = Raw.size();
  while (b < e && IsBlankOrControl(Raw[b])) ++b;
  while (e > b && IsBlankOrControl(Raw[e - 1])) --e;
  const std::u32string s = Raw.substr(b, e - b);
  if (s.empty()) return 2;
  const size_t at = s.find(U'@');
  if (at == std::u32string::npos) return 1;
  for (size_t i = 0; i < s.size(); ++i)
    if (!IsEmailChar(s[i])) {
      Position = static_cast<int>(i) + 1;
      return 5;
    }
  const std::u32string local = s.substr(0, at), domain = s.substr(at + 1);
  if (local.empty()) return 6;
  if (domain.empty()) return 7;
  if (domain.size() > 256) return 4;
  if (local.size() > 64) return 3;
  if (local.front() == '.' || local.back() == '.' || HasDoubleDot(local)) return 5;
  if (domain.front() == '.' || domain.back() == '.') return 5;
  if (domain.find(U'@') != std::u32string::npos) return 10;
  if (HasDoubleDot(domain)) return 5;
  size_t start = 0;
  // Walks the dot-separated labels; after the last one start is size()+1, which ends the loop.
  // "a@-x.com" fails on "-x".
  while (start <= domain.size()) {
    size_t dot = domain.find(U'.', start);
    if (dot == std::u32string::npos) dot = domain.size();
    const std::u32string part = domain.substr(start, dot - start);
    if (!part.empty() && (part.front() == '-' || part.back() == '-')) return 5;
    start = dot + 1;
  }
  if (domain.find(U'.') == std::u32string::npos) return 8;
  return 0;
}

}  // namespace

std::string DateTimeStamp(const std::tm& When) {
  char buf[32];
  // tm_year counts from 1900 and tm_mon from 0; only two year digits are kept, and 9:05:07 becomes
  // "09.05.07".
  std::snprintf(buf, sizeof buf, "%02d-%02d-%02d %02d.%02d.%02d", (When.tm_year + 1900) % 100, When.tm_mon + 1,
                When.tm_mday, When.tm_hour, When.tm_min, When.tm_sec);
  return buf;
}

std::string DateTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DateTimeStamp(local);
}

bool WriteInternetShortcut(const std::string& FileName, const std::string& Address) {
  TIniFile ini(FileName);
  return ini.WriteString("InternetShortcut", "URL", Address);
}

bool IsValidEmail(const std::string& Text, int& Code, int& Position) {
  Code = 0;
  Position = 0;
  try {
    Code = CheckEmail(Decode(Text), Position);
  } catch (const std::exception&) {
    // Any std::exception thrown while decoding or checking gives Code -1.
    Code = -1;
  }
  return Code == 0;
}

bool IsValidEmailSimple(const std::string& Text) {
  int code = 0, position = 0;
  return IsValidEmail(Text, code, position);
}

std::string PercentEncodeURL(const std::string& Text) {
  std::string out;
  for (size_t i = 0; i < Text.size();) {
    const size_t from = i;
    const char32_t cp = vantor::utf8::Next(Text, i);
    if (IsPlainTextChar(cp)) {
      out.append(Text, from, i - from);
    } else if (cp > 0xFFFF) {
      // Characters beyond the basic plane are two UTF-16 code units.
      const char32_t v = cp - 0x10000;
      // For U+1F600, v is 0xF600, which gives "%D83D%DE00".
      out += Hex(0xD800 + (v >> 10), 2);
      out += Hex(0xDC00 + (v & 0x3FF), 2);
    } else {
      out += Hex(cp, 2);
    }
  }
  return out;
}

std::string EncodeQueryValue(const std::string& Text) {
  std::string out;
  for (const char ch : Text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Works byte by byte, so "a&b c" becomes "a%26b%20c"; DEL passes IsPlainTextChar and is
    // escaped here.
    if (c < 0x80 && c != '&' && c != '=' && c != '+' && IsPlainTextChar(c) && c != 0x7F)
      out += ch;
    else
      out += Hex(c, 2);
  }
  return out;
}

}  // namespace costwise
