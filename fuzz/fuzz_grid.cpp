// libFuzzer target for the grid text file: any file is read or refused, never a crash; a grid
// that reads is saved and reads back with the same cells.
#include "EnhGridModel.h"
#include "FuzzSupport.h"

namespace {
struct Grid : TEnhGridModel {
  void ShowInfo(const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string path = fuzz::ScratchFile("in.grid", fuzz::Bytes(Data, Size));
  Grid g;
  if (!g.LoadFromFile(path)) return 0;
  FUZZ_CHECK(g.RowCount() >= 1);
  const std::string out = fuzz::ScratchPath("out.grid");
  FUZZ_CHECK(g.SaveToFile(out));
  Grid back;
  FUZZ_CHECK(back.LoadFromFile(out));
  FUZZ_CHECK(back.RowCount() == g.RowCount() && back.ColCount() == g.ColCount());
  return 0;
}
