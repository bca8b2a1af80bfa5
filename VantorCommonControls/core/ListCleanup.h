#pragma once
// Duplicate search of the list boxes' clean-up: O(n log n), ASCII letters compared without case
// (as the list controls compare their items), first occurrences kept in place.
#include <cstddef>
#include <string>
#include <vector>

namespace vantor {

// Ascending positions of the items that repeat an earlier item (ignoring ASCII case): removing
// them keeps the first occurrence of each text, in place.
std::vector<size_t> LaterDuplicatesNoCase(const std::vector<std::string>& Items);

}  // namespace vantor
