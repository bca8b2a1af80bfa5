/*
 * Converts text between Windows-1252 bytes, Unicode code points and UTF-8 using only the kHigh
 * table, which covers bytes 0x80..0x9F; every other byte equals its code point. DecodeUtf8 is the
 * strict single-character reader. IsValidUtf8, Utf8ToWin1252 and AnyToUtf8 build on it, and
 * AppendUtf8 writes the other direction.
 */
#include "Win1252.h"

namespace vantor {

namespace {
// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

char32_t Win1252ToCodePoint(uint8_t b) {
  return (b >= 0x80 && b <= 0x9F) ? kHigh[b - 0x80] : static_cast<char32_t>(b);
}

bool CodePointToWin1252(char32_t cp, uint8_t& b) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    b = static_cast<uint8_t>(cp);
    return true;
  }
  // Code points 0x80..0x9F fail the range test above and are found here. An undefined byte such as
  // 0x81 maps back to itself through its own table entry.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) {
      b = static_cast<uint8_t>(0x80 + i);
      return true;
    }
  return false;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For example, U+00E9 becomes 0xC3 0xA9: 0xC0|(0xE9>>6) is 0xC3 and 0x80|(0xE9&0x3F) is 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool DecodeUtf8(const std::string& s, size_t& i, char32_t& cp) {
  const auto at = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  // Callers must keep i below s.size(), since s[i] is read unchecked.
  const uint8_t c = at(i);
  size_t len;
  char32_t v;
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  } else if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    v = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    v = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    v = c & 0x07;
  } else {
    return false;
  }
  if (i + len > s.size()) return false;
  for (size_t k = 1; k < len; ++k) {
    const uint8_t t = at(i + k);
    if ((t & 0xC0) != 0x80) return false;
    v = (v << 6) | (t & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((len == 3 && v < 0x800) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)) ||
      (v >= 0xD800 && v <= 0xDFFF))
    return false;
  // cp and i change only after every check passes, so a failure leaves the caller's position
  // intact.
  cp = v;
  i += len;
  return true;
}

bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  char32_t cp;
  while (i < s.size())
    if (!DecodeUtf8(s, i, cp)) return false;
  return true;
}

std::string Win1252ToUtf8(const std::string& Ansi) {
  std::string out;
  out.reserve(Ansi.size());
  for (char ch : Ansi) AppendUtf8(out, Win1252ToCodePoint(static_cast<uint8_t>(ch)));
  return out;
}

std::string Utf8ToWin1252(const std::string& Utf8, bool* Lossless) {
  if (Lossless) *Lossless = true;
  std::string out;
  out.reserve(Utf8.size());
  size_t i = 0;
  while (i < Utf8.size()) {
    char32_t cp;
    if (!DecodeUtf8(Utf8, i, cp)) {
      // DecodeUtf8 left i in place, so the byte is copied raw and i is stepped past it, which
      // keeps the loop moving.
      out += Utf8[i++];
      continue;
    }
    uint8_t b;
    if (CodePointToWin1252(cp, b)) {
      out += static_cast<char>(b);
    } else {
      out += '?';
      if (Lossless) *Lossless = false;
    }
  }
  return out;
}

// For example, the lone byte 0xE9 is not valid UTF-8, so it becomes 0xC3 0xA9.
std::string AnyToUtf8(const std::string& s) { return IsValidUtf8(s) ? s : Win1252ToUtf8(s); }

}  // namespace vantor
