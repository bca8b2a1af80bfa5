// libFuzzer target for the sample container reader: any input is read or refused with a code,
// never a crash, hang or read outside the data; whatever is read writes back to a record that
// reads back and, once tidied, writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SmplBrkEx.h"
#include "cStreamMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TVantorMemStream in;
  in.PushData(std::string(reinterpret_cast<const char*>(Data), Size));
  in.SetPosition(0);
  TBrikObjEx s;
  const int r = s.ReadFromStream(in);
  if (r < 0 || r > 4) __builtin_trap();
  if (r != 0) return 0;

  // One write and read may still tidy what the input held (an empty comment becomes "> ", which
  // reads back as ">"); from then on the record is a fixed point.
  TVantorMemStream once;
  s.WriteToStream(once);
  once.SetPosition(0);
  TBrikObjEx mid;
  if (mid.ReadFromStream(once) != 0) __builtin_trap();
  TVantorMemStream twice;
  mid.WriteToStream(twice);
  twice.SetPosition(0);
  TBrikObjEx back;
  if (back.ReadFromStream(twice) != 0) __builtin_trap();
  TVantorMemStream thrice;
  back.WriteToStream(thrice);
  if (thrice.Memory() != twice.Memory()) __builtin_trap();
  // The usual readers of a loaded sample must not run outside it either.
  if (back.NoOfBases() > 0) {
    (void)back.Bases();
    back.ComputeColor();
  }
  return 0;
}
