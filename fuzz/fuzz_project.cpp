// libFuzzer target for the project reader: any input is read or refused with a message in the
// job's log, never a crash, hang, assertion or read outside the data. Whatever is read saves to
// a project that reads back, and from the second save on the file is a fixed point.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AsmJobDisk.h"
#include "AtomicFile.h"
#include "FuzzSupport.h"

namespace {

// Saves Job to a file of this process and returns its bytes ("" when saving failed).
std::string Saved(TAsmJobPersist& Job) {
  static const std::string Path = fuzz::ScratchPath("out.CorvoProj");
  if (!Job.SaveToFile(Path)) return {};
  std::string bytes;
  vantor::ReadFileBytes(Path, bytes);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TAsmJobPersist job;
  const bool ok = job.LoadFromBytes(std::string(reinterpret_cast<const char*>(Data), Size), "fuzz.CorvoProj");
  if (!ok) {
    if (job.Log.GetErrors().empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  // What the job offers the windows must stay inside the lines.
  const int cols = job.CellCount();
  for (int l = 0; l < job.Count(); ++l)
    for (int c = 0; c < cols; c += 7) (void)job.CellIsNotBlank(c, l);
  if (job.ContigExists()) (void)job.Contig()->Bases();

  const std::string once = Saved(job);
  if (once.empty()) __builtin_trap();
  TAsmJobPersist mid;
  if (!mid.LoadFromBytes(once, "once.CorvoProj")) __builtin_trap();
  const std::string twice = Saved(mid);
  TAsmJobPersist back;
  if (!back.LoadFromBytes(twice, "twice.CorvoProj")) __builtin_trap();
  if (Saved(back) != twice) __builtin_trap();
  return 0;
}
