#include "ListCleanup.h"

#include <algorithm>
#include <numeric>

namespace vantor {

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameTextAscii(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (LowerAscii(A[i]) != LowerAscii(B[i])) return false;
  return true;
}

std::vector<size_t> LaterDuplicatesNoCase(const std::vector<std::string>& Items) {
  std::vector<std::string> keys(Items.size());
  for (size_t i = 0; i < Items.size(); ++i) {
    keys[i] = Items[i];
    for (char& c : keys[i]) c = LowerAscii(c);
  }
  std::vector<size_t> order(Items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable: within a group of equal texts the first occurrence comes first.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<size_t> later;
  for (size_t k = 1; k < order.size(); ++k)
    if (keys[order[k]] == keys[order[k - 1]]) later.push_back(order[k]);
  std::sort(later.begin(), later.end());
  return later;
}

}  // namespace vantor
