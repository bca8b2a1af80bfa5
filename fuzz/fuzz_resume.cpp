// libFuzzer target for Seqmirror's resume-data file: any file loads or is refused with an
// exception that leaves the list empty; what loads holds only possible sizes, sums them without
// overflow and saves to a file that loads again.
#include <exception>

#include "FuzzSupport.h"
#include "VantorLog.h"
#include "uBlastFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string path = fuzz::ScratchFile("ResumeData.bin", fuzz::Bytes(Data, Size));
  TRamLog log;
  seqmirror::TBlastFiles files;
  files.Log = &log;
  try {
    files.LoadFromFile(path);
  } catch (const std::exception&) {
    FUZZ_CHECK(files.Count() == 0);
    return 0;
  }
  for (int d = 0; d < files.Count(); ++d) {
    seqmirror::TBlastFile* db = files.Items(d);
    for (int p = 0; p < db->Count(); ++p)
      FUZZ_CHECK(db->Pieces(p)->Size >= 0 && db->Pieces(p)->Size <= seqmirror::kMaxPieceSize);
    FUZZ_CHECK(db->TotalSize() >= 0);
    (void)db->DownloadStatus();
    (void)db->IsOld();
  }
  FUZZ_CHECK(files.TotalSize() >= 0);
  const std::string out = fuzz::ScratchPath("Resume2.bin");
  FUZZ_CHECK(files.SaveToFile(out));
  seqmirror::TBlastFiles back;
  back.LoadFromFile(out);
  FUZZ_CHECK(back.Count() == files.Count());
  return 0;
}
