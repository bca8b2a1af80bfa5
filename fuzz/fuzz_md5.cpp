// libFuzzer target for the checksum-file parser: any text gives 32 lower-case hex digits or
// nothing.
#include "FuzzSupport.h"
#include "Md5.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text = fuzz::Bytes(Data, Size);
  const std::string hex = seqmirror::Md5FromChecksumText(text);
  FUZZ_CHECK(hex.empty() || hex.size() == 32);
  for (char c : hex) FUZZ_CHECK((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
  FUZZ_CHECK(seqmirror::Md5Hex(text).size() == 32);
  return 0;
}
