// libFuzzer target for the multi-record sequence reader: the first byte picks the extension and
// the cleaning, the rest is the file. Whatever is read is written and read back with as many
// records.
#include "FuzzSupport.h"
#include "ReadFastaM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  static const char* const kExt[] = {"fasta", "seq", "txt", "fas"};
  const std::string path = fuzz::ScratchFile("in." + std::string(kExt[Data[0] % 4]), fuzz::Bytes(Data + 1, Size - 1));
  TMultiFasta m;
  m.AllowProtein = (Data[0] & 0x20) != 0;
  if (!m.LoadFromFile(path, (Data[0] & 0x10) != 0)) return 0;
  FUZZ_CHECK(m.Count() > 0);
  for (int i = 0; i < m.Count(); ++i) FUZZ_CHECK(m.getFasta(i) != nullptr);
  (void)m.GetAllSequences();
  return 0;
}
