/*
 * Provides an ASCII-only case-insensitive comparison and TTSL, a string list stored in a vector
 * with checked indexing, search, sorting, removal helpers and file load and save. Text writes
 * FLineBreak after every line, the last one included. SetText splits with SplitLines, which adds
 * no empty line for a final break, so when FLineBreak is CR, LF or CR LF, Text then SetText gives
 * the same lines back. Some helpers always ignore case and some compare bytes exactly, whatever
 * FCaseSensitive says.
 */
#include "VantorStringList.h"

#include <algorithm>
#include <filesystem>

#include "AtomicFile.h"
#include "VantorAssert.h"
#include "VantorLog.h"
#include "cIO.h"

namespace vantor {

namespace {
inline unsigned char LowerAscii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}
}  // namespace

// Only A..Z are folded; other bytes, including those of 0x80 and up, are compared as unsigned
// values. For a shared prefix the shorter text comes first, so "ab" < "abc". "Apple" against
// "apricot" gives -1 at 'p' against 'r'.
int CompareTextAscii(const std::string& A, const std::string& B) {
  const size_t n = std::min(A.size(), B.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char a = LowerAscii(static_cast<unsigned char>(A[i]));
    const unsigned char b = LowerAscii(static_cast<unsigned char>(B[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool SameTextAscii(const std::string& A, const std::string& B) {
  // Checking the length first skips the loop when the sizes differ.
  return A.size() == B.size() && CompareTextAscii(A, B) == 0;
}

}  // namespace vantor

void TTSL::CheckIndex(int Index) const {
  // Valid indexes run from 0 to Count() - 1.
  VASSERT_MSG(Index >= 0 && Index < Count(),
              "TTSL - Index out of bounds: " + std::to_string(Index) + " of " + std::to_string(Count()));
}

const std::string& TTSL::operator[](int Index) const {
  CheckIndex(Index);
  return FLines[static_cast<size_t>(Index)];
}

std::string& TTSL::operator[](int Index) {
  CheckIndex(Index);
  return FLines[static_cast<size_t>(Index)];
}

int TTSL::Add(const std::string& S) {
  FLines.push_back(S);
  // Returns the index of the new line.
  return Count() - 1;
}

void TTSL::AddStrings(const TTSL& Other) {
  FLines.insert(FLines.end(), Other.FLines.begin(), Other.FLines.end());
}

void TTSL::Insert(int Index, const std::string& S) {
  // An Index equal to Count() appends.
  VASSERT_MSG(Index >= 0 && Index <= Count(), "TTSL - Insert index out of bounds: " + std::to_string(Index));
  FLines.insert(FLines.begin() + Index, S);
}

void TTSL::Delete(int Index) {
  CheckIndex(Index);
  FLines.erase(FLines.begin() + Index);
}

void TTSL::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  std::swap(FLines[static_cast<size_t>(Index1)], FLines[static_cast<size_t>(Index2)]);
}

int TTSL::CompareStrings(const std::string& A, const std::string& B) const {
  // Maps std::string::compare to -1, 0 or 1 so that both branches give the same range.
  if (FCaseSensitive) return A.compare(B) < 0 ? -1 : (A == B ? 0 : 1);
  return vantor::CompareTextAscii(A, B);
}

int TTSL::IndexOf(const std::string& S) const {
  // Returns the first line that compares equal under the current case mode; -1 when there is none.
  for (size_t i = 0; i < FLines.size(); ++i)
    if (CompareStrings(FLines[i], S) == 0) return static_cast<int>(i);
  return -1;
}

void TTSL::Sort() {
  // A stable sort keeps lines that compare equal, such as "a" and "A" when case is ignored, in
  // their old order.
  std::stable_sort(FLines.begin(), FLines.end(),
                   [this](const std::string& a, const std::string& b) { return CompareStrings(a, b) < 0; });
}

std::string TTSL::Text() const {
  size_t total = 0;
  for (const auto& l : FLines) total += l.size() + FLineBreak.size();
  std::string out;
  out.reserve(total);
  for (const auto& l : FLines) {
    out += l;
    out += FLineBreak;
  }
  return out;
}

void TTSL::SetText(const std::string& Value) { FLines = vantor::SplitLines(Value); }

// If the file cannot be read, the list is emptied and false is returned.
bool TTSL::LoadFromFile(const std::string& FileName) {
  bool ok = false;
  const std::string text = StringFromFile(FileName, &ok);
  SetText(ok ? text : std::string());
  return ok;
}

bool TTSL::SaveToFile(const std::string& FileName) const {
  return vantor::WriteFileAtomic(FileName, Text());
}

int TTSL::FindLine(const std::string& Needle) const {
  // This is a case-sensitive substring search whatever FCaseSensitive is; an empty needle gives
  // -1.
  if (Needle.empty()) return -1;
  for (size_t i = 0; i < FLines.size(); ++i)
    if (FLines[i].find(Needle) != std::string::npos) return static_cast<int>(i);
  return -1;
}

int TTSL::RemoveLine(const std::string& Needle) {
  // Only the first matching line goes; the result is its former index, or -1.
  const int i = FindLine(Needle);
  if (i >= 0) Delete(i);
  return i;
}

int TTSL::RemoveNotFound(const std::string& Needle) {
  // An empty needle is found nowhere, as in FindLine, so every line goes.
  const auto keep = [&](const std::string& l) { return !Needle.empty() && l.find(Needle) != std::string::npos; };
  // stable_partition keeps the order of the lines that stay. The result is the number of lines
  // removed.
  const auto first = std::stable_partition(FLines.begin(), FLines.end(), keep);
  const int removed = static_cast<int>(FLines.end() - first);
  FLines.erase(first, FLines.end());
  return removed;
}

void TTSL::RemoveTopLines(int aCount) {
  VASSERT_MSG(aCount >= 0 && aCount <= Count(),
              "RemoveTopLines - cannot remove " + std::to_string(aCount) + " of " + std::to_string(Count()) + " lines");
  // A count of 0 leaves the list as it is.
  FLines.erase(FLines.begin(), FLines.begin() + aCount);
}

void TTSL::RemoveEmptyLines() {
  std::erase_if(FLines, [](const std::string& l) { return l.empty(); });
}

void TTSL::Shuffle() {
  std::random_device rd;
  std::mt19937 gen(rd());
  Shuffle(gen);
}

void TTSL::Shuffle(std::mt19937& Generator) {
  // This is a Fisher-Yates shuffle. For i from Count()-1 down to 1, line i is swapped with a
  // uniform pick from [0, i]. Lists of 0 or 1 lines stay unchanged. The same seeded generator
  // gives the same order each time.
  for (size_t i = FLines.size(); i-- > 1;) {
    std::uniform_int_distribution<size_t> pick(0, i);
    std::swap(FLines[i], FLines[pick(Generator)]);
  }
}

void TTSL::RemoveDuplicateString(const std::string& S) {
  // The scan runs from the end and removes only the last match, ignoring case whatever
  // FCaseSensitive says.
  for (size_t i = FLines.size(); i-- > 0;)
    if (vantor::SameTextAscii(FLines[i], S)) {
      FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void TTSL::RemoveDuplicateFile(const std::string& FileName) {
  namespace fs = std::filesystem;
  // weakly_canonical resolves the parts of the path that exist. On error, the plain lexical normal
  // form is used instead. The forms are then compared as exact strings, so differences in case
  // still count. Only the last matching line is removed.
  const auto canonical = [](const std::string& p) {
    std::error_code ec;
    const fs::path c = fs::weakly_canonical(fs::path(p), ec);
    return ec ? fs::path(p).lexically_normal().string() : c.string();
  };
  const std::string wanted = canonical(FileName);
  for (size_t i = FLines.size(); i-- > 0;)
    if (canonical(FLines[i]) == wanted) {
      FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void TTSL::RemoveDuplicates() {
  // Always ignores ASCII case and leaves the list sorted. After the stable sort, unique keeps the
  // earliest of each run of equal lines: "b", "A", "a" becomes "A", "b".
  std::stable_sort(FLines.begin(), FLines.end(),
                   [](const std::string& a, const std::string& b) { return vantor::CompareTextAscii(a, b) < 0; });
  const auto last = std::unique(FLines.begin(), FLines.end(), vantor::SameTextAscii);
  FLines.erase(last, FLines.end());
}
