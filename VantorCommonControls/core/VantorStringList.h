#pragma once
// A plain list of text lines (unsorted, duplicates allowed, comparisons ignoring the case of
// ASCII letters) plus the line search and clean-up operations the suite needs.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

class TTSL {
public:
  TTSL() = default;

  // --- the list itself ---
  int Count() const { return static_cast<int>(FLines.size()); }
  bool Empty() const { return FLines.empty(); }
  const std::string& operator[](int Index) const;
  std::string& operator[](int Index);
  const std::string& Strings(int Index) const { return (*this)[Index]; }
  void SetStrings(int Index, const std::string& S) { (*this)[Index] = S; }

  int Add(const std::string& S);
  void AddStrings(const TTSL& Other);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Exchange(int Index1, int Index2);
  void Clear() { FLines.clear(); }

  // First line equal to S (case as CaseSensitive says); -1 when none.
  int IndexOf(const std::string& S) const;
  // Sorts by CompareStrings; lines that compare equal keep their order.
  void Sort();
  int CompareStrings(const std::string& A, const std::string& B) const;

  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }

  // Every line followed by LineBreak (CR LF unless changed).
  std::string Text() const;
  // Splits at CR LF, LF or CR; a final line break adds no empty line.
  void SetText(const std::string& Value);
  const std::string& LineBreak() const { return FLineBreak; }
  void SetLineBreak(const std::string& Value) { FLineBreak = Value; }

  // Reads a text file by the suite's encoding rules; false (list cleared) when unreadable.
  bool LoadFromFile(const std::string& FileName);
  // Writes Text as UTF-8 without byte-order mark, replacing the file.
  bool SaveToFile(const std::string& FileName) const;

  const std::vector<std::string>& Lines() const { return FLines; }
  std::vector<std::string>::const_iterator begin() const { return FLines.begin(); }
  std::vector<std::string>::const_iterator end() const { return FLines.end(); }

  // --- line search and clean-up ---
  // Index of the first line holding Needle (case-sensitive); -1 when none or Needle is empty.
  int FindLine(const std::string& Needle) const;
  // Deletes the line FindLine finds; its former index, or -1.
  int RemoveLine(const std::string& Needle);
  // Deletes every line that does not hold Needle; how many went.
  int RemoveNotFound(const std::string& Needle);
  void RemoveTopLines(int aCount);
  // Deletes lines of length 0; lines of blanks stay.
  void RemoveEmptyLines();
  // Unbiased Fisher-Yates permutation.
  void Shuffle();
  void Shuffle(std::mt19937& Generator);
  // From the bottom up, deletes the first line equal to S ignoring ASCII case; at most one goes.
  void RemoveDuplicateString(const std::string& S);
  // The same for a file name. File names on Linux differ by case, so the canonical paths
  // are compared exactly.
  void RemoveDuplicateFile(const std::string& FileName);
  // Sorts, then keeps the first line of each group equal ignoring case; stays sorted.
  void RemoveDuplicates();

private:
  void CheckIndex(int Index) const;

  std::vector<std::string> FLines;
  std::string FLineBreak = "\r\n";
  bool FCaseSensitive = false;
};

namespace vantor {
// Compares two texts ignoring the case of ASCII letters (<0, 0, >0).
int CompareTextAscii(const std::string& A, const std::string& B);
bool SameTextAscii(const std::string& A, const std::string& B);
}  // namespace vantor
