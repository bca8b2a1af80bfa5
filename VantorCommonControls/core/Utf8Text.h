#pragma once
// Code points of UTF-8 text for the grids: counting and inserting by character, and letter
// case for natural-order sorting.
#include <string>

namespace vantor::utf8 {

// Next code point at Pos (advanced); an invalid byte counts as one code point of its own value.
char32_t Next(const std::string& s, size_t& Pos);
std::string Encode(char32_t cp);
size_t Length(const std::string& s);  // in code points

// Lower case for Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic letters.
char32_t Fold(char32_t cp);

}  // namespace vantor::utf8
