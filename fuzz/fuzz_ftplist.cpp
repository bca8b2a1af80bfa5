// libFuzzer target for the FTP listing parsers (MLSD and Unix "ls -l" lines): any text gives
// entries or none, never a crash; an entry has a name and a size of zero or more.
#include "FtpClient.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text = fuzz::Bytes(Data, Size);
  for (const auto& list : {seqmirror::ParseMlsdListing(text), seqmirror::ParseUnixListing(text, 41671.5)})
    for (const seqmirror::RFtpEntry& e : list) {
      FUZZ_CHECK(!e.Name.empty() && e.Name != "." && e.Name != "..");
      FUZZ_CHECK(e.Size >= 0);
    }
  return 0;
}
