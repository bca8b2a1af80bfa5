#pragma once
// Reading plain-text sequence files (FASTA, SEQ, TXT, GenBank) the same way everywhere: the
// text comes back as UTF-8 (by byte-order mark, else UTF-8 when valid, else Windows-1252) and
// is cut into lines without copying them.
#include <string>
#include <string_view>
#include <vector>

namespace seqtext {

// The whole file as UTF-8 text. False (and Why filled) when it cannot be read.
bool ReadText(const std::string& FileName, std::string& Text, std::string& Why);

// Lines of Text split at CR LF, LF or CR; a final line break adds no empty line. With
// SkipEmpty, lines of length 0 are left out (lines of blanks stay).
std::vector<std::string_view> SplitLines(const std::string& Text, bool SkipEmpty);

// Longest file name the writers make: a Linux name holds 255 bytes, and the atomic writer adds up
// to 10 for its temporary name.
constexpr size_t MaxNameBytes = 245;

// Blanks and control characters cut from both ends.
std::string Trimmed(const std::string& s);

// Walks the non-empty lines of a text (split at CR LF, LF or CR) without copying them.
class TLineCursor {
public:
  explicit TLineCursor(std::string_view Text) : FText(Text) {}
  // The next non-empty line; false at the end.
  bool Next(std::string_view& Line);
  // Whether a non-empty line is left.
  bool HasMore() const { return FText.find_first_not_of("\r\n", FPos) != std::string_view::npos; }

private:
  std::string_view FText;
  size_t FPos = 0;
};

inline bool HasGt(std::string_view Line) { return Line.find('>') != std::string_view::npos; }

// Appends a line of sequence text as 8-bit characters, one byte a character: non-ASCII UTF-8
// characters become their Windows-1252 byte ('?' when there is none). With Upper, a..z are
// upper-cased on the way.
void AppendBases(std::string& Out, std::string_view Line, bool Upper);

}  // namespace seqtext
