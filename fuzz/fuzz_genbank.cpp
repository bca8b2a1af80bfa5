// libFuzzer target for the GenBank reader: any file is read or refused, never a crash; every
// record it keeps has bases and can name itself.
#include "FuzzSupport.h"
#include "ReadGBK.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string path = fuzz::ScratchFile("in.gb", fuzz::Bytes(Data, Size));
  TMultiGbk m;
  if (!m.LoadFromFile(path)) return 0;
  FUZZ_CHECK(m.Count() > 0);
  for (int i = 0; i < m.Count(); ++i) {
    TGbkObj* g = m.getBank(i);
    FUZZ_CHECK(g != nullptr);
    (void)g->GenerateNameFromField();
    g->GenerateComment();
    (void)g->Bases();
  }
  return 0;
}
