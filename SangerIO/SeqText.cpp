#include "SeqText.h"

#include "AtomicFile.h"
#include "Win1252.h"
#include "cIO.h"

namespace seqtext {

namespace {

bool AllAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

bool ReadText(const std::string& FileName, std::string& Text, std::string& Why) {
  Text.clear();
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
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = all.size();
    if (!SkipEmpty || end > start) lines.push_back(all.substr(start, end - start));
    if (end == all.size()) break;
    start = end + ((all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

void AppendBases(std::string& Out, std::string_view Line, bool Upper) {
  const size_t from = Out.size();
  bool ascii = true;
  for (unsigned char c : Line)
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) Out.append(Line);
  else Out += vantor::Utf8ToWin1252(std::string(Line));
  if (Upper)
    for (size_t i = from; i < Out.size(); ++i)
      if (Out[i] >= 'a' && Out[i] <= 'z') Out[i] = static_cast<char>(Out[i] - 32);
}

}  // namespace seqtext
