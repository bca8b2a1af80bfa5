#pragma once
// 8-bit "ANSI" text of the suite's files is Windows-1252. These helpers convert it by a fixed
// table of our own (no iconv, no locale), so results do not depend on the machine.
#include <cstdint>
#include <string>

namespace vantor {

// Unicode code point of a Windows-1252 byte. The five bytes the code page leaves undefined map
// to the C1 control of the same value, so every byte round-trips.
char32_t Win1252ToCodePoint(uint8_t b);
// Windows-1252 byte of a code point; false when the code page has no such character.
bool CodePointToWin1252(char32_t cp, uint8_t& b);

std::string Win1252ToUtf8(const std::string& Ansi);
// Converts UTF-8 to Windows-1252. Characters with no Windows-1252 form become '?', and
// *Lossless (when given) is set to false. Invalid UTF-8 bytes are taken as Windows-1252 bytes.
std::string Utf8ToWin1252(const std::string& Utf8, bool* Lossless = nullptr);

bool IsValidUtf8(const std::string& s);
// Text of unknown encoding as UTF-8: kept when it is valid UTF-8, else read as Windows-1252.
std::string AnyToUtf8(const std::string& s);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// Decodes one UTF-8 character at s[i]; advances i. Returns false (i unchanged) on invalid input.
bool DecodeUtf8(const std::string& s, size_t& i, char32_t& cp);

}  // namespace vantor
