/*
 * Keeps an INI file as a list of its lines, each tagged as a section header, a key line or
 * neither, so comments, blank lines, a byte-order mark and the line-ending style survive
 * rewriting. Every public read and write first calls Refresh, which reparses the file only when
 * its existence, modification time, size or inode changed. Writes edit the line list, and Flush
 * writes the whole file atomically without syncing, leaving FUnsynced set. UpdateFile, also run by
 * the destructor, then syncs the file once.
 */
#include "IniFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <sys/stat.h>

#include "AtomicFile.h"
#include "VantorStringList.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// A line break inside a name or value would start a new line in the file (and could plant a
// section or key there); it is stored as a blank instead.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

// Accepts an optional sign, then decimal, "$" hex or "0x" hex digits, with surrounding blanks
// trimmed. from_chars on an unsigned type takes no sign of its own, so texts like "--5" or "+-1"
// fail. Decimal results must fit int, so "-2147483648" is accepted.
bool vantor::TryStrToInt(const std::string& Text, int& Out) {
  const std::string s = Trim(Text);
  if (s.empty()) return false;
  bool neg = false;
  size_t i = 0;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  int base = 10;
  if (i < s.size() && s[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, base);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  if (base == 16) {
    // Hex texts name the 32-bit pattern ($FFFFFFFF is -1), as colours are stored.
    if (v > 0xFFFFFFFFull) return false;
    // The sign applies to the 32-bit pattern, so "-$1" gives -1, the same as "$FFFFFFFF".
    int32_t bits = static_cast<int32_t>(static_cast<uint32_t>(v));
    Out = neg ? -bits : bits;
    return true;
  }
  if (neg ? v > static_cast<uint64_t>(INT_MAX) + 1 : v > static_cast<uint64_t>(INT_MAX)) return false;
  Out = neg ? static_cast<int>(-static_cast<int64_t>(v)) : static_cast<int>(v);
  return true;
}

TIniFile::TIniFile(std::string FileName) : FFileName(std::move(FileName)) {}

// Pending writes are synced before the object goes away.
TIniFile::~TIniFile() { UpdateFile(); }

bool TIniFile::UpdateFile() {
  // The flag is cleared before syncing, so a failed sync is reported once and not retried.
  if (!FUnsynced) return true;
  FUnsynced = false;
  return vantor::SyncFile(FFileName);
}

void TIniFile::Refresh() {
  struct stat st {};
  const bool exists = ::stat(FFileName.c_str(), &st) == 0;
  // Comparing the inode as well catches a file replaced by rename with the same size and time. A
  // missing file is parsed as empty, so a later write creates it.
  if (FLoaded && exists == FExists &&
      (!exists || (static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec == FMTime &&
                   st.st_size == FSize && st.st_ino == FIno)))
    return;
  std::string data;
  if (exists) vantor::ReadFileBytes(FFileName, data);
  Parse(data);
  FLoaded = true;
  FExists = exists;
  FMTime = exists ? static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
  FSize = exists ? st.st_size : 0;
  FIno = exists ? st.st_ino : 0;
}

void TIniFile::Parse(const std::string& Data) {
  FLines.clear();
  size_t pos = 0;
  // The mark is remembered so that Flush writes it back.
  FBom = Data.compare(0, 3, "\xEF\xBB\xBF") == 0;
  if (FBom) pos = 3;
  // A single CR LF anywhere makes the whole file CR LF on the next write; otherwise LF is used.
  FEol = Data.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  while (pos < Data.size()) {
    size_t e = Data.find_first_of("\r\n", pos);
    if (e == std::string::npos) e = Data.size();
    RLine line;
    line.Text = Data.substr(pos, e - pos);
    const std::string t = Trim(line.Text);
    // The section name is the trimmed text between "[" and the first "]", or everything after "["
    // when no "]" follows.
    if (!t.empty() && t[0] == '[') {
      line.Kind = 1;
      const size_t close = t.find(']');
      line.Name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!t.empty() && t[0] != ';' && t.find('=') != std::string::npos) {
      line.Kind = 2;
      line.Name = Trim(t.substr(0, t.find('=')));
    }
    FLines.push_back(std::move(line));
    // A CR LF pair counts as one break, while a lone CR or LF each ends a line. A final break adds
    // no empty line, because the loop stops when pos reaches the end.
    if (e < Data.size() && Data[e] == '\r' && e + 1 < Data.size() && Data[e + 1] == '\n') ++e;
    pos = e + 1;
  }
}

bool TIniFile::Flush() {
  std::string out;
  size_t total = 0;
  // Every line, the last included, is followed by FEol, so the written file always ends with a
  // line break.
  for (const RLine& l : FLines) total += l.Text.size() + FEol.size();
  out.reserve(total + 3);
  if (FBom) out = "\xEF\xBB\xBF";
  for (const RLine& l : FLines) {
    out += l.Text;
    out += FEol;
  }
  std::string err;
  if (!vantor::WriteFileAtomic(FFileName, out, &err, /*Sync=*/false)) {
    FWriteFailed = true;
    FLastError = err;
    // The in-memory edit is dropped when the next Refresh rereads the old text.
    FLoaded = false;  // the file still holds its old text; read it again next time
    return false;
  }
  FUnsynced = true;
  struct stat st {};
  // Recording the new file's stat stops the next Refresh from reparsing a write this object made
  // itself.
  if (::stat(FFileName.c_str(), &st) == 0) {
    FExists = true;
    FMTime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    FSize = st.st_size;
    FIno = st.st_ino;
  } else {
    FLoaded = false;
  }
  return true;
}

// Names match trimmed and ASCII case-insensitive, and only the first of duplicate sections is
// found.
int TIniFile::FindSection(const std::string& Section) const {
  const std::string s = Trim(Section);
  for (size_t i = 0; i < FLines.size(); ++i)
    if (FLines[i].Kind == 1 && vantor::SameTextAscii(FLines[i].Name, s)) return static_cast<int>(i);
  return -1;
}

// Returns the index of the next header, or the line count, so a section includes any comments and
// blank lines before the next header.
int TIniFile::SectionEnd(int Header) const {
  size_t i = static_cast<size_t>(Header) + 1;
  while (i < FLines.size() && FLines[i].Kind != 1) ++i;
  return static_cast<int>(i);
}

int TIniFile::FindKey(int Header, const std::string& Ident) const {
  const std::string k = Trim(Ident);
  const int end = SectionEnd(Header);
  for (int i = Header + 1; i < end; ++i)
    if (FLines[i].Kind == 2 && vantor::SameTextAscii(FLines[i].Name, k)) return i;
  return -1;
}

std::string TIniFile::ValueOf(int Line) const {
  const std::string& t = FLines[Line].Text;
  // Example: a'abc' gives abc, while "abc' keeps its quotes because the ends differ.
  std::string v = Trim(t.substr(t.find('=') + 1));
  // The profile functions drop one pair of enclosing quotes.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) {
  Refresh();
  const int h = FindSection(Section);
  if (h < 0) return Default;
  const int k = FindKey(h, Ident);
  return k < 0 ? Default : ValueOf(k);
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
  int v;
  // A missing key reads as "", which fails to parse and so gives Default; a non-numeric value does
  // the same.
  return vantor::TryStrToInt(ReadString(Section, Ident, ""), v) ? v : Default;
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  // Any nonzero number reads as true; texts such as "true" are not numbers and give Default.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const std::string& Section, const std::string& Ident, double Default) {
  const std::string s = Trim(ReadString(Section, Ident, ""));
  if (s.empty()) return Default;
  double v = 0;
  const char* b = s.data();
  // The sign is skipped because from_chars rejects a leading "+". Parsing always uses "." as the
  // decimal point.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, s.data() + s.size(), v);
  return (ec == std::errc() && p == s.data() + s.size()) ? v : Default;
}

bool TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  Refresh();
  const std::string sec = OneLine(Trim(Section));
  const std::string key = OneLine(Trim(Ident));
  const std::string val = OneLine(Value);
  int h = FindSection(sec);
  if (h < 0) {
    // A new section goes at the file's end, separated by one blank line unless the file is empty
    // or already ends with a blank line.
    if (!FLines.empty() && !Trim(FLines.back().Text).empty()) FLines.push_back(RLine{});
    FLines.push_back(RLine{"[" + sec + "]", 1, sec});
    FLines.push_back(RLine{key + "=" + val, 2, key});
    return Flush();
  }
  const int k = FindKey(h, key);
  if (k >= 0) {
    RLine& l = FLines[k];
    // The original text up to and including "=" is kept, so the key's spelling and spacing stay as
    // in the file.
    const std::string newText = l.Text.substr(0, l.Text.find('=') + 1) + val;
    if (newText == l.Text) return true;  // already on disk as it is
    l.Text = newText;
    return Flush();
  }
  // New key: after the section's last non-blank line, so blank separators stay in place.
  int at = SectionEnd(h);
  while (at > h + 1 && Trim(FLines[at - 1].Text).empty()) --at;
  FLines.insert(FLines.begin() + at, RLine{key + "=" + val, 2, key});
  return Flush();
}

bool TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  return WriteString(Section, Ident, std::to_string(Value));
}

bool TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  return WriteString(Section, Ident, Value ? "1" : "0");
}

bool TIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
  char buf[64];
  // The shortest text that reads back as the same double, always with "." as the decimal point.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, Value);
  return WriteString(Section, Ident, ec == std::errc() ? std::string(buf, p) : std::string("0"));
}

bool TIniFile::SectionExists(const std::string& Section) {
  Refresh();
  return FindSection(Section) >= 0;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
  Refresh();
  const int h = FindSection(Section);
  return h >= 0 && FindKey(h, Ident) >= 0;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& Section) {
  Refresh();
  std::vector<std::string> keys;
  const int h = FindSection(Section);
  if (h < 0) return keys;
  const int end = SectionEnd(h);
  for (int i = h + 1; i < end; ++i)
    if (FLines[i].Kind == 2) keys.push_back(FLines[i].Name);
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() {
  Refresh();
  std::vector<std::string> names;
  for (const RLine& l : FLines)
    if (l.Kind == 1) names.push_back(l.Name);
  return names;
}

bool TIniFile::EraseSection(const std::string& Section) {
  Refresh();
  const int h = FindSection(Section);
  if (h < 0) return true;
  // Removes the header and every line up to the next header, including comments and blank lines
  // inside the section.
  FLines.erase(FLines.begin() + h, FLines.begin() + SectionEnd(h));
  return Flush();
}

bool TIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  Refresh();
  const int h = FindSection(Section);
  // An absent section or key counts as success and does not rewrite the file.
  if (h < 0) return true;
  const int k = FindKey(h, Ident);
  if (k < 0) return true;
  FLines.erase(FLines.begin() + k);
  return Flush();
}
