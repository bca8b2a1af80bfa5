/*
 * Thin layer over DecodeUtf8 and AppendUtf8, plus lower-casing of a few alphabets by fixed code
 * point offsets, with no tables.
 */
#include "Utf8Text.h"

#include "Win1252.h"

namespace vantor::utf8 {

char32_t Next(const std::string& s, size_t& Pos) {
  char32_t cp;
  if (DecodeUtf8(s, Pos, cp)) return cp;
  // An undecodable byte is returned as its own value, and Pos moves past it.
  return static_cast<unsigned char>(s[Pos++]);
}

std::string Encode(char32_t cp) {
  std::string s;
  AppendUtf8(s, cp);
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
    if (c == 0x130) return U'i';
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (c == 0x178) return 0xFF;
    // Upper case on odd code points in these two runs, on even ones elsewhere.
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // For example, 0x100 (even) gives 0x101, while 0x139 (odd, in the first run) gives 0x13A.
    return (c % 2 == (oddUpper ? 1u : 0u)) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  // Maps 0x400..0x40F to 0x450..0x45F.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

}  // namespace vantor::utf8
