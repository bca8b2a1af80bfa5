// libFuzzer target for the single-sequence reader (FASTA, SEQ, TXT by extension): the first
// byte picks the extension, the rest is the file. Any file is read or refused with a reason.
#include "FuzzSupport.h"
#include "ReadFasta.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  static const char* const kExt[] = {"fasta", "seq", "txt", "fa"};
  const std::string path = fuzz::ScratchFile("in." + std::string(kExt[Data[0] % 4]), fuzz::Bytes(Data + 1, Size - 1));
  TFastaObj f;
  f.AllowProtein = (Data[0] & 0x10) != 0;
  if (!f.LoadFromFile(path)) {
    FUZZ_CHECK(!f.Log.GetErrors().empty() || !f.Log.GetWarnings().empty());
    return 0;
  }
  FUZZ_CHECK(f.NoOfBases() == static_cast<int>(f.Bases().size()));
  (void)f.Comment();
  return 0;
}
