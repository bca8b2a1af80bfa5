// libFuzzer target for the ABIF reader: any input is read or refused, never a crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ReadABI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TAbiObj a;
  const bool ok = a.LoadFromBytes(std::string(reinterpret_cast<const char*>(Data), Size));
  // The reports walk everything the parse kept.
  const size_t n = a.Properties().size() + a.ReturnAddresses().size() + a.PrivateData().size();
  if (ok && (a.Side1.NrOfPtrs < a.Side1.NrOfBases || a.Side2.NrOfPtrs < a.Side2.NrOfBases || n == 0))
    __builtin_trap();
  return 0;
}
