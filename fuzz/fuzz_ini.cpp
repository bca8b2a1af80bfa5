// libFuzzer target for the settings (INI) engine: any file is read, every section and key can be
// asked for in every type, and a value written is the value read afterwards, also by a fresh
// reader of the same file.
#include "FuzzSupport.h"
#include "IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string path = fuzz::ScratchFile("in.ini", fuzz::Bytes(Data, Size));
  {
    TIniFile ini(path);
    for (const std::string& s : ini.ReadSections())
      for (const std::string& k : ini.ReadSection(s)) {
        (void)ini.ReadString(s, k, "");
        (void)ini.ReadInteger(s, k, 0);
        (void)ini.ReadFloat(s, k, 0);
        (void)ini.ReadBool(s, k, false);
      }
    FUZZ_CHECK(ini.WriteString("Fuzz", "Key", "value"));
    FUZZ_CHECK(ini.ReadString("fuzz", "KEY", "") == "value");
  }
  TIniFile again(path);
  FUZZ_CHECK(again.ReadString("Fuzz", "Key", "") == "value");
  return 0;
}
