#include "SeqText.h"

#include <algorithm>
#include <filesystem>

#include "AtomicFile.h"
#include "Win1252.h"
#include "cIO.h"

namespace seqtext {

namespace {

bool AllAscii(std::string_view s) {
  unsigned char any = 0;  // no early exit, so the loop vectorises
  for (unsigned char c : s) any |= c;
  return any < 0x80;
}

// End of the line that starts at From: the first CR or LF, else the end of the text.
size_t LineEnd(std::string_view Text, size_t From) {
  size_t i = From;
  while (i < Text.size() && Text[i] != '\n' && Text[i] != '\r') ++i;
  return i;
}

}  // namespace

bool ReadText(const std::string& FileName, std::string& Text, std::string& Why) {
  Text.clear();
  // One buffer of the file's size: growing it chunk by chunk costs more than the reading.
  std::error_code ec;
  const auto size = std::filesystem::file_size(FileName, ec);
  if (!ec) Text.reserve(static_cast<size_t>(size));
  if (!vantor::ReadFileBytes(FileName, Text, &Why)) return false;
  if (Text.size() >= 2 && ((Text[0] == '\xFF' && Text[1] == '\xFE') || (Text[0] == '\xFE' && Text[1] == '\xFF'))) {
    // UTF-16: the shared decoder reads it by its mark.
    bool ok = false;
    Text = StringFromFile(FileName, &ok);
    if (!ok) Why = "The file cannot be read.";
    return ok;
  }
  if (Text.compare(0, 3, "\xEF\xBB\xBF") == 0) Text.erase(0, 3);
  // Nearly every sequence file is plain ASCII; only others pay for the validity scan.
  if (!AllAscii(Text)) Text = vantor::AnyToUtf8(Text);
  return true;
}

std::vector<std::string_view> SplitLines(const std::string& Text, bool SkipEmpty) {
  std::vector<std::string_view> lines;
  const std::string_view all(Text);
  lines.reserve(static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = LineEnd(all, start);
    if (!SkipEmpty || end > start) lines.push_back(all.substr(start, end - start));
    if (end == all.size()) break;
    start = end + ((all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

bool TLineCursor::Next(std::string_view& Line) {
  FPos = FText.find_first_not_of("\r\n", FPos);
  if (FPos == std::string_view::npos) {
    FPos = FText.size();
    return false;
  }
  const size_t end = LineEnd(FText, FPos);
  Line = FText.substr(FPos, end - FPos);
  FPos = end;
  return true;
}

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

void AppendBases(std::string& Out, std::string_view Line, bool Upper) {
  const size_t from = Out.size();
  if (AllAscii(Line)) Out.append(Line);
  else Out += vantor::Utf8ToWin1252(std::string(Line));
  if (Upper)
    for (size_t i = from; i < Out.size(); ++i)
      if (Out[i] >= 'a' && Out[i] <= 'z') Out[i] = static_cast<char>(Out[i] - 32);
}

}  // namespace seqtext
