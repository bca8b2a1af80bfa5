/*
 * Helpers the chromatogram readers share: loading a whole file into a string, checking regions
 * against the file size, and lower-casing ASCII.
 */
#include "ChromaReading.h"

#include <filesystem>

#include "AtomicFile.h"
#include "cStreamMem.h"

namespace chroma {

bool ReadWholeFile(const std::string& FileName, const char* MissingMessage, TRamLog& Log, std::string& Data) {
  std::error_code ec;
  if (!std::filesystem::exists(FileName, ec)) {
    Log.AddError(MissingMessage);
    return false;
  }
  std::string err;
  if (!vantor::ReadFileBytes(FileName, Data, &err)) {
    Log.AddError(err);
    return false;
  }
  return true;
}

void NeedRegion(int64_t Offset, int64_t Count, int64_t Width, int64_t Size) {
  // For example, Offset 100, Count 10 and Width 2 need a Size of at least 120. A negative offset
  // or count always fails.
  if (Offset < 0 || Count < 0 || Offset + Count * Width > Size) throw vantor::EReadError();
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace chroma
