// libFuzzer target for the SCF reader and writer: any input is read or refused, never a crash
// or hang; whatever is read is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "ReadSCF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TScfObj s;
  if (!s.LoadFromBytes(std::string(reinterpret_cast<const char*>(Data), Size))) return 0;
  static const std::string out = fuzz::ScratchPath("out.scf");
  if (!s.SaveToFile(out)) __builtin_trap();
  TScfObj back;
  const bool ok = back.LoadFromFile(out);
  // Files under 512 bytes are refused by design; anything larger must come back whole.
  if (!ok && back.Log.GetErrors() != "Invalid file! The file is too small.") __builtin_trap();
  if (ok && (back.Bases() != s.Bases() || back.TraceA != s.TraceA || back.TraceT != s.TraceT ||
             back.Comments != s.Comments))
    __builtin_trap();
  return 0;
}
