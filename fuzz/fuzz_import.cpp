// libFuzzer target for the universal importer: the first byte picks one of the supported
// extensions (low four bits), what the importer builds (the next two), whether it recomputes
// quality values and cleans sequences (the top two); the rest is the file. Any file is imported or refused
// with a reason in the log, never a crash; what it built can be handed out.
#include "FuzzSupport.h"
#include "ImporterUnivRec.h"
#include "ReadFastaM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  static const char* const kExt[] = {"fasta", "fa", "seq", "txt", "scf", "ab1", "abi", "gb", "gbk", "fas"};
  const uint8_t pick = Data[0];
  const std::string path = fuzz::ScratchFile("in." + std::string(kExt[(pick & 0x0F) % 10]), fuzz::Bytes(Data + 1, Size - 1));
  TUniversalImporter imp;
  imp.BuildBriks = static_cast<TBuildType>(((pick >> 4) & 3) % 3);
  imp.RecomputeQVs = (pick & 0x40) != 0;
  const int r = imp.ImportSamples(path, (pick & 0x80) != 0);
  FUZZ_CHECK(r >= -1 && r <= 1);
  if (r != 1) {
    FUZZ_CHECK(r == 0 || imp.Log.Count() > 0);
    return 0;
  }
  (void)imp.Properties();
  (void)imp.GetAsMultiFasta();
  for (int i = 0; i < imp.Records(); ++i) (void)imp.GetRecordAsBrik(i);
  for (int i = 0; i < imp.Briks(); ++i) (void)imp.getBrk(i)->Bases();
  return 0;
}
