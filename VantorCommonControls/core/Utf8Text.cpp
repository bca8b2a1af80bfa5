#include "Utf8Text.h"

namespace vantor::utf8 {

char32_t Next(const std::string& s, size_t& Pos) {
  const auto b0 = static_cast<unsigned char>(s[Pos]);
  auto cont = [&](size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
  };
  if (b0 < 0x80) {
    ++Pos;
    return b0;
  }
  int len = b0 >= 0xF0 && b0 < 0xF5 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  if (b0 >= 0xF5) len = 0;
  char32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (int i = 1; i < len; ++i) {
    if (!cont(Pos + i)) {
      len = 0;
      break;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[Pos + i]) & 0x3F);
  }
  if (len == 0 || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++Pos;
    return b0;
  }
  Pos += static_cast<size_t>(len);
  return cp;
}

void Append(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Encode(char32_t cp) {
  std::string s;
  Append(s, cp);
  return s;
}

size_t Length(const std::string& s) {
  size_t n = 0;
  for (size_t p = 0; p < s.size(); ++n) Next(s, p);
  return n;
}

char32_t Fold(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c == 0x130 ? U'i' : c;
    if (c == 0x178) return 0xFF;
    const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (oddPairs) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

std::string FoldCase(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t p = 0; p < s.size();) {
    const size_t start = p;
    const char32_t cp = Next(s, p);
    const char32_t f = Fold(cp);
    if (f == cp)
      out.append(s, start, p - start);  // keeps invalid bytes as they are
    else
      Append(out, f);
  }
  return out;
}

bool IsValid(const std::string& s) {
  for (size_t p = 0; p < s.size();) {
    const size_t start = p;
    const char32_t cp = Next(s, p);
    if (cp >= 0x80 && p - start == 1) return false;
  }
  return true;
}

namespace {
// Windows-1252 0x80..0x9F; the five unassigned bytes map to the C1 controls of the same value.
const char16_t Cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string FromUtf16(const std::string& b, size_t start, bool bigEndian) {
  std::string out;
  auto unit = [&](size_t i) -> char32_t {
    const auto lo = static_cast<unsigned char>(b[i + (bigEndian ? 1 : 0)]);
    const auto hi = static_cast<unsigned char>(b[i + (bigEndian ? 0 : 1)]);
    return static_cast<char32_t>(hi << 8 | lo);
  };
  for (size_t i = start; i + 1 < b.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
      const char32_t v = unit(i + 2);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
        i += 2;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    Append(out, u);
  }
  return out;
}
}  // namespace

std::string TextFileToUtf8(const std::string& Bytes) {
  if (Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return Bytes.substr(3);
  if (Bytes.compare(0, 2, "\xFF\xFE") == 0) return FromUtf16(Bytes, 2, false);
  if (Bytes.compare(0, 2, "\xFE\xFF") == 0) return FromUtf16(Bytes, 2, true);
  if (IsValid(Bytes)) return Bytes;
  std::string out;
  out.reserve(Bytes.size() + Bytes.size() / 4);
  for (char ch : Bytes) {
    const auto b = static_cast<unsigned char>(ch);
    Append(out, b >= 0x80 && b < 0xA0 ? static_cast<char32_t>(Cp1252High[b - 0x80]) : static_cast<char32_t>(b));
  }
  return out;
}

}  // namespace vantor::utf8
