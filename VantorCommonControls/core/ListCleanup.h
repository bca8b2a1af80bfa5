#pragma once
// Clean-up of text lists shown in list boxes: duplicates found in O(n log n), ASCII letters
// compared without case (as the list controls compare their items).
#include <cstddef>
#include <string>
#include <vector>

namespace vantor {

// Equal when the texts differ at most in the case of ASCII letters.
bool SameTextAscii(const std::string& A, const std::string& B);

// Ascending positions of the items that repeat an earlier item (ignoring ASCII case): removing
// them keeps the first occurrence of each text, in place.
std::vector<size_t> LaterDuplicatesNoCase(const std::vector<std::string>& Items);

}  // namespace vantor
