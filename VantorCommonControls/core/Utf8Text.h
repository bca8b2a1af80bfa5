#pragma once
// Small UTF-8 helpers for the grids: code points, case folding for finds and sorting, and
// turning foreign text files (UTF-16 with a byte-order mark, Windows-1252) into UTF-8.
#include <cstdint>
#include <string>

namespace vantor::utf8 {

// Next code point at Pos (advanced); an invalid byte counts as one code point of its own value.
char32_t Next(const std::string& s, size_t& Pos);
void Append(std::string& s, char32_t cp);
std::string Encode(char32_t cp);
size_t Length(const std::string& s);  // in code points

// Lower case for Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic letters.
char32_t Fold(char32_t cp);
std::string FoldCase(const std::string& s);

bool IsValid(const std::string& s);
// A text file's bytes as UTF-8: a byte-order mark names UTF-8 or UTF-16; without one, valid
// UTF-8 stays as it is and anything else is read as Windows-1252.
std::string TextFileToUtf8(const std::string& Bytes);

}  // namespace vantor::utf8
