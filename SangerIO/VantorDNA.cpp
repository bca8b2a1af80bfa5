/*
 * Holds the text helpers for sequences: base complements, cleaning and checking of base strings,
 * GC content, shared-word search on either strand, and tidying of comment lines. Files are classed
 * by extension through ExtIn, which compares ASCII upper case, so the letter case of an extension
 * never matters. GetBioFileType tries the families in a fixed order and returns the first match.
 * The record counters read the whole file and count lines that pass a test. The Init functions
 * fill the engine settings with their defaults.
 */
#include "VantorDNA.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "AtomicFile.h"

namespace {

char UpAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string UpperAscii(std::string s) {
  for (char& c : s) c = UpAscii(c);
  return s;
}

// FileExtension keeps the dot, so "a.AB1" gives ".AB1" and matches ".ab1"; a name without an
// extension matches nothing.
bool ExtIn(const std::string& FileName, std::initializer_list<const char*> exts) {
  const std::string e = UpperAscii(FileExtension(FileName));
  if (e.empty()) return false;
  for (const char* x : exts)
    if (e == UpperAscii(x)) return true;
  return false;
}

}  // namespace

void InitEngTrim(REngTrim& r) { r = {60, 16, 20}; }
void InitEngScor(REngScor& r) { r = {10, -9, -20}; }
void InitEngAsm(REngAsm& r) { r = {20, 75, 25}; }
void InitEngSNP(REngSNP& r) { r = {50, 50, 70}; }

bool IsUpCase(char c) { return c >= 'A' && c <= 'Z'; }

bool SameBase(char a, char b) { return UpAscii(a) == UpAscii(b); }

// Letters without a partner (N, S, W, gaps, anything else) come back unchanged. U maps to A, but A
// maps to T.
char ComplementBase(char c) {
  switch (c) {
    case 'A': return 'T'; case 'T': return 'A'; case 'C': return 'G'; case 'G': return 'C';
    case 'B': return 'V'; case 'V': return 'B'; case 'D': return 'H'; case 'H': return 'D';
    case 'K': return 'M'; case 'M': return 'K'; case 'R': return 'Y'; case 'Y': return 'R';
    case 'U': return 'A';
    case 'a': return 't'; case 't': return 'a'; case 'c': return 'g'; case 'g': return 'c';
    case 'b': return 'v'; case 'v': return 'b'; case 'd': return 'h'; case 'h': return 'd';
    case 'k': return 'm'; case 'm': return 'k'; case 'r': return 'y'; case 'y': return 'r';
    case 'u': return 'a';
    default: return c;
  }
}

std::string ReverseComplement(const std::string& s) {
  std::string out(s.rbegin(), s.rend());
  for (char& c : out) c = ComplementBase(c);
  return out;
}

// Drops spaces, CR, LF and digits but keeps tabs and every other byte, so "1 acgt\r\n" becomes
// "acgt".
std::string CleanSequence(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ' && c != '\r' && c != '\n' && !(c >= '0' && c <= '9')) out += c;
  return out;
}

double GCContent(const std::string& s) {
  const std::string clean = CleanSequence(s);
  // Returns -1 when nothing is left after cleaning. Only C and G count, so "ACGG" gives 75.
  if (clean.empty()) return -1;
  size_t gc = 0;
  for (char c : clean)
    if (c == 'C' || c == 'G' || c == 'c' || c == 'g') ++gc;
  return 100.0 * static_cast<double>(gc) / static_cast<double>(clean.size());
}

bool IsDnaLetter(char c) {
  // The gap counts as a DNA letter; U does not.
  if (c == '-') return true;
  switch (UpAscii(c)) {
    case 'A': case 'B': case 'C': case 'D': case 'G': case 'H': case 'K': case 'M':
    case 'N': case 'R': case 'S': case 'T': case 'V': case 'W': case 'Y':
      return true;
    default:
      return false;
  }
}

bool IsProteinLetter(char c) {
  const char u = UpAscii(c);
  // Accepts any ASCII letter except B, J, O and U.
  return u >= 'A' && u <= 'Z' && u != 'B' && u != 'J' && u != 'O' && u != 'U';
}

std::string ReplaceInvalidBases(const std::string& s, bool AllowProtein) {
  std::string out = CleanSequence(s);
  for (char& c : out) {
    // Bad letters become '?' for protein and 'N' for DNA, after the same cleaning as
    // CleanSequence.
    if (AllowProtein) {
      if (!IsProteinLetter(c)) c = '?';
    } else if (!IsDnaLetter(c)) {
      c = 'N';
    }
  }
  return out;
}

std::string TrimEndNs(const std::string& s) {
  const auto isN = [](char c) { return c == 'N' || c == 'n'; };
  size_t b = 0, e = s.size();
  while (b < e && isN(s[b])) ++b;
  // "NNacgNn" becomes "acg"; a string of only N is returned whole.
  if (b == e) return s;  // only N (or empty): kept whole
  while (e > b && isN(s[e - 1])) --e;
  return s.substr(b, e - b);
}

std::string RemoveGaps(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '-') out += c;
  return out;
}

// Returns the 1-based position and the upper-cased byte of the first byte not in Allowed, or 0
// when none. Bytes are upper-cased before the lookup, so lower-case entries in Allowed never
// match.
int FirstInvalidChar(const std::string& s, const std::string& Allowed, char& Out) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char u = UpAscii(s[i]);
    if (Allowed.find(u) == std::string::npos) {
      Out = u;
      return static_cast<int>(i + 1);
    }
  }
  return 0;
}

bool HasCommonWord(const std::string& S1, const std::string& S2, int W) {
  // W <= 0 gives false, and so does an S2 of W letters or fewer.
  if (W <= 0) return false;
  const long last = static_cast<long>(S2.size()) - W;  // last 1-based start tried
  for (long p = 1; p <= last; ++p)
    if (S1.find(S2.substr(static_cast<size_t>(p - 1), static_cast<size_t>(W))) != std::string::npos)
      return true;
  return false;
}

int8_t CommonWordDirection(const std::string& S1, const std::string& S2, int W) {
  // Ignores case. A match on the given strand gives 1 and is tried first; a match only on the
  // reverse complement gives -1.
  const std::string a = UpperAscii(S1), b = UpperAscii(S2);
  if (HasCommonWord(a, b, W)) return 1;
  if (HasCommonWord(a, ReverseComplement(b), W)) return -1;
  return 0;
}

bool IsEmptyComment(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  // True only when a lone '>' remains after trimming spaces and control bytes from both ends.
  return e - b == 1 && s[b] == '>';
}

std::string MakeCommentLine(const std::string& s) {
  if (s.empty()) return "> ";
  if (s[0] == '>') return s;
  return "> " + s;
}

// Trims bytes up to space from both ends, turns CR and LF into spaces, and drops other control
// bytes except tab. For example, " ab\ncd " becomes "> ab cd".
std::string NormalizeComment(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  std::string out;
  for (size_t i = b; i < e; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\r' || c == '\n') out += ' ';
    else if (c >= 32 || c == '\t') out += static_cast<char>(c);
  }
  return MakeCommentLine(out);
}

std::string FileExtension(const std::string& FileName) {
  const size_t slash = FileName.find_last_of('/');
  const size_t dot = FileName.find_last_of('.');
  // A dot inside a folder name gives "", the same rule as ChangeExt.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return FileName.substr(dot);
}

bool IsFASTA(const std::string& f) {
  return ExtIn(f, {".fasta", ".fsta", ".fast", ".fna", ".fas", ".fsa", ".fst", ".fts", ".fa"});
}
bool IsSEQ(const std::string& f) { return ExtIn(f, {".seq"}); }
bool IsTXT(const std::string& f) { return ExtIn(f, {".txt"}); }
bool IsSCF(const std::string& f) { return ExtIn(f, {".scf"}); }
bool IsABI(const std::string& f) { return ExtIn(f, {".ab", ".ab1", ".abi", ".ab!"}); }
bool IsGBK(const std::string& f) { return ExtIn(f, {".gb", ".gbk", ".gbwithparts"}); }
bool IsProject(const std::string& f) { return ExtIn(f, {".CorvoProj"}); }
bool IsChromatogram(const std::string& f) { return IsABI(f) || IsSCF(f); }
bool IsTextSequence(const std::string& f) { return IsFASTA(f) || IsSEQ(f) || IsTXT(f); }
bool IsSupportedFile(const std::string& f) {
  return IsABI(f) || IsSCF(f) || IsFASTA(f) || IsSEQ(f) || IsTXT(f) || IsGBK(f);
}

TBioFileType GetBioFileType(const std::string& f) {
  if (IsFASTA(f)) return bfFAS;
  if (IsSEQ(f)) return bfSEQ;
  if (IsTXT(f)) return bfTXT;
  if (IsSCF(f)) return bfSCF;
  if (IsABI(f)) return bfABI;
  if (IsGBK(f)) return bfGBK;
  return bfNone;
}

namespace {
// Counts lines that satisfy a test; stops early once Limit lines matched (Limit <= 0: no limit).
int CountLines(const std::string& FileName, bool (*Match)(const std::string&), int Limit) {
  std::string bytes;
  // Returns -1 when the file cannot be read.
  if (!vantor::ReadFileBytes(FileName, bytes)) return -1;
  int n = 0;
  size_t start = 0;
  while (start <= bytes.size()) {
    // Each CR and each LF ends a line, so CR LF leaves an empty line between them; neither test
    // matches an empty line.
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    // With Limit 0, ++n never equals Limit, so every line is counted.
    if (Match(bytes.substr(start, end - start)) && ++n == Limit) return n;
    if (end == bytes.size()) break;
    start = end + 1;
  }
  return n;
}
// Matches '>' anywhere in the line, not only at its start.
bool HasGt(const std::string& line) { return line.find('>') != std::string::npos; }
bool StartsSlashes(const std::string& line) { return line.rfind("//", 0) == 0; }
}  // namespace

int CountFastaRecords(const std::string& FileName) { return CountLines(FileName, HasGt, 0); }
bool IsMultiFasta(const std::string& FileName) {
  // A limit of 2 stops counting at the second header line.
  return IsFASTA(FileName) && CountLines(FileName, HasGt, 2) > 1;
}
// Counts lines starting with "//", the end-of-record marks of GenBank.
int CountGbkRecords(const std::string& FileName) { return CountLines(FileName, StartsSlashes, 0); }
bool IsMultiGbk(const std::string& FileName) {
  return IsGBK(FileName) && CountGbkRecords(FileName) > 1;
}
