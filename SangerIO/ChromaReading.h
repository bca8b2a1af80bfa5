#pragma once
// What the chromatogram readers share: loading a file whole, with the reader's own message for
// a missing file, and the region check every count and offset of a file goes through.
#include <cstdint>
#include <string>

#include "VantorLog.h"

namespace chroma {

// False, with MissingMessage or the system's reason in Log, when the file cannot be read.
bool ReadWholeFile(const std::string& FileName, const char* MissingMessage, TRamLog& Log, std::string& Data);

// Throws vantor::EReadError unless [Offset, Offset + Count x Width) lies inside Size bytes.
// Computed in 64 bits: no count of a damaged file can wrap or reach an allocation.
void NeedRegion(int64_t Offset, int64_t Count, int64_t Width, int64_t Size);

// ASCII letters to lower case (signatures are compared ignoring case).
std::string LowerAscii(std::string s);

}  // namespace chroma
