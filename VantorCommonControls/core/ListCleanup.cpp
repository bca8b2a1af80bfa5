#include "ListCleanup.h"

#include <algorithm>
#include <numeric>

#include "VantorStringList.h"

namespace vantor {

std::vector<size_t> LaterDuplicatesNoCase(const std::vector<std::string>& Items) {
  std::vector<size_t> order(Items.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Stable: within a group of equal texts the first occurrence comes first.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return CompareTextAscii(Items[a], Items[b]) < 0; });
  std::vector<size_t> later;
  for (size_t k = 1; k < order.size(); ++k)
    if (SameTextAscii(Items[order[k]], Items[order[k - 1]])) later.push_back(order[k]);
  std::sort(later.begin(), later.end());
  return later;
}

}  // namespace vantor
