// libFuzzer target for the vector list file ("Primers.pDB"): any file is read or refused with a
// reason, never a crash; what reads is searched for and written back.
#include "FuzzSupport.h"
#include "VectorProcessing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string path = fuzz::ScratchFile("Primers.pDB", fuzz::Bytes(Data, Size));
  TVectorDetector d;
  if (!d.LoadFromFile(path)) return 0;
  for (int i = 0; i < d.Count(); ++i) {
    (void)d.GetName(i);
    (void)d.GetValue(i);
    (void)d.ItemIsActive(i);
  }
  std::string cleaned;
  (void)d.CleanVectors("ACGTACGTTTGACCTAGGNNACGT", cleaned);
  const std::string out = fuzz::ScratchPath("out.pDB");
  FUZZ_CHECK(d.SaveToFile(out));
  TVectorDetector back;
  FUZZ_CHECK(back.LoadFromFile(out));
  FUZZ_CHECK(back.Count() == d.Count());
  return 0;
}
