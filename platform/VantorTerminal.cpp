/*
 * Decides whether a program needs a terminal window by reading the shared libraries its ELF file
 * asks for. TElfReader gives bounds-checked reads of the file in the byte order set from its
 * header. ElfNeededLibraries walks the program headers to the dynamic segment and its string
 * table. IsCommandLineProgram checks the resulting names against known windowing and toolkit
 * libraries. VisibleProgramArgv then wraps a command-line program in x-terminal-emulator -e so its
 * output can be seen.
 */
#include "VantorTerminal.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "VantorSpawn.h"

namespace vantor {

namespace {

// Bounded reads of a file of unknown quality: every offset and size comes from the file.
class TElfReader {
public:
  // The file size is taken once by seeking to the end, and every later read is checked against it.
  explicit TElfReader(const std::string& File) : FIn(File, std::ios::binary) {
    if (FIn) {
      FIn.seekg(0, std::ios::end);
      FSize = static_cast<uint64_t>(std::max<std::streamoff>(0, FIn.tellg()));
    }
  }
  bool Ok() const { return static_cast<bool>(FIn); }
  uint64_t Size() const { return FSize; }
  void SetBigEndian(bool Big) { FBig = Big; }

  bool Bytes(uint64_t Offset, void* Out, uint64_t Count) {
    // Two comparisons keep Offset + Count from overflowing: Offset must lie within the file, then
    // Count within what is left.
    if (Offset > FSize || Count > FSize - Offset) return false;
    // clear() resets the failure flags left by an earlier short read, which would otherwise make
    // every later seek and read fail.
    FIn.clear();
    FIn.seekg(static_cast<std::streamoff>(Offset));
    FIn.read(static_cast<char*>(Out), static_cast<std::streamsize>(Count));
    return static_cast<uint64_t>(FIn.gcount()) == Count;
  }
  bool Uint(uint64_t Offset, int Width, uint64_t& Value) {
    uint8_t b[8] = {};
    if (!Bytes(Offset, b, static_cast<uint64_t>(Width))) return false;
    Value = 0;
    // Assembles Width bytes in the byte order chosen by SetBigEndian. The bytes 01 02 give 0x0201
    // little-endian and 0x0102 big-endian.
    for (int i = 0; i < Width; ++i) Value |= static_cast<uint64_t>(b[FBig ? Width - 1 - i : i]) << (8 * i);
    return true;
  }
  // A zero-terminated string within [Offset, Limit).
  bool String(uint64_t Offset, uint64_t Limit, std::string& Out) {
    Out.clear();
    Limit = std::min(Limit, FSize);
    // Stops at 4096 characters. A string whose terminator is not found before Limit or that cap
    // counts as unreadable.
    while (Offset < Limit && Out.size() < 4096) {
      char c = 0;
      if (!Bytes(Offset++, &c, 1)) return false;
      if (c == '\0') return true;
      Out += c;
    }
    return false;
  }

private:
  std::ifstream FIn;
  uint64_t FSize = 0;
  bool FBig = false;
};

// Segment type and dynamic tag numbers from the ELF format: PT_LOAD, PT_DYNAMIC, DT_NULL,
// DT_NEEDED, DT_STRTAB and DT_STRSZ.
constexpr uint32_t kPtLoad = 1, kPtDynamic = 2;
constexpr uint64_t kDtNull = 0, kDtNeeded = 1, kDtStrtab = 5, kDtStrsz = 10;

}  // namespace

bool ElfNeededLibraries(const std::string& File, std::vector<std::string>& Libraries) {
  Libraries.clear();
  TElfReader r(File);
  uint8_t ident[16] = {};
  if (!r.Ok() || !r.Bytes(0, ident, 16) || ident[0] != 0x7F || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F')
    return false;
  // Byte 4 of the identification is the class (1 for 32-bit, 2 for 64-bit) and byte 5 the data
  // encoding (1 little-endian, 2 big-endian); other values are refused.
  const bool is64 = ident[4] == 2;
  if ((ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2)) return false;
  r.SetBigEndian(ident[5] == 2);
  const int word = is64 ? 8 : 4;

  // Program headers: the loadable segments (to turn addresses into file offsets) and the
  // dynamic segment, as the dynamic loader reads them; section headers may be stripped.
  uint64_t phoff = 0, phentsize = 0, phnum = 0;
  // The header fields e_phoff, e_phentsize and e_phnum sit at different offsets in the 32-bit and
  // 64-bit layouts.
  if (!r.Uint(is64 ? 32 : 28, word, phoff) || !r.Uint(is64 ? 54 : 42, 2, phentsize) ||
      !r.Uint(is64 ? 56 : 44, 2, phnum))
    return false;
  if (phnum == 0) return true;
  // An entry smaller than a program header of this class could not hold the fields read below.
  if (phentsize < static_cast<uint64_t>(is64 ? 56 : 32)) return false;
  struct RSeg {
    uint64_t Offset, VAddr, FileSize;
  };
  std::vector<RSeg> loads;
  RSeg dyn{0, 0, 0};
  bool haveDyn = false;
  for (uint64_t i = 0; i < phnum; ++i) {
    const uint64_t h = phoff + i * phentsize;
    uint64_t type = 0, off = 0, vaddr = 0, filesz = 0;
    // Reads p_type, p_offset, p_vaddr and p_filesz, whose offsets differ between the two layouts.
    if (!r.Uint(h, 4, type) || !r.Uint(h + (is64 ? 8 : 4), word, off) || !r.Uint(h + (is64 ? 16 : 8), word, vaddr) ||
        !r.Uint(h + (is64 ? 32 : 16), word, filesz))
      return false;
    if (type == kPtLoad) loads.push_back({off, vaddr, filesz});
    if (type == kPtDynamic) {
      dyn = {off, vaddr, filesz};
      haveDyn = true;
    }
  }
  // Without a dynamic segment, or with no program headers at all, the list stays empty and the
  // result is true.
  if (!haveDyn) return true;  // static program

  const uint64_t entry = 2 * static_cast<uint64_t>(word);
  std::vector<uint64_t> needed;
  uint64_t strtab = 0, strsz = 0;
  // Each entry is a tag and a value of one word each, 16 bytes in 64-bit files, and DT_NULL ends
  // the list before the segment does.
  for (uint64_t p = dyn.Offset; p + entry <= dyn.Offset + dyn.FileSize; p += entry) {
    uint64_t tag = 0, val = 0;
    if (!r.Uint(p, word, tag) || !r.Uint(p + word, word, val)) return false;
    if (tag == kDtNull) break;
    if (tag == kDtNeeded) needed.push_back(val);
    if (tag == kDtStrtab) strtab = val;
    if (tag == kDtStrsz) strsz = val;
  }
  if (needed.empty()) return true;
  uint64_t strOff = 0;
  bool mapped = false;
  // DT_STRTAB is a memory address, turned into a file offset through the loadable segment that
  // holds it. An address 0x400300 in a segment at 0x400000 with offset 0 reads from file offset
  // 0x300.
  for (const RSeg& s : loads)
    if (strtab >= s.VAddr && strtab - s.VAddr < s.FileSize) {
      strOff = strtab - s.VAddr + s.Offset;
      mapped = true;
      break;
    }
  if (!mapped) return false;
  for (uint64_t n : needed) {
    std::string name;
    // Each DT_NEEDED value is an offset into the string table and must be below DT_STRSZ, and the
    // name may not run past the table's end.
    if (n >= strsz || !r.String(strOff + n, strOff + strsz, name)) return false;
    Libraries.push_back(name);
  }
  return true;
}

bool IsCommandLineProgram(const std::string& Program) {
  // Names are compared as prefixes, so "libgtk-3.so.0" matches "libgtk-". Only the libraries the
  // file itself lists are checked, not those they pull in.
  static constexpr std::array<std::string_view, 14> kWindowLibs = {
      "libX11.so", "libxcb.so",  "libwayland-client.so", "libQt5Gui.so", "libQt6Gui.so", "libQtGui.so",
      "libgtk-",   "libgdk-",    "libSDL2",              "libSDL-",      "libfltk",      "libwx_",
      "libtk8",    "libglfw.so"};
  std::vector<std::string> libs;
  // A file that is not a readable ELF program, such as a script, counts as not a command-line
  // program and runs without a terminal.
  if (!ElfNeededLibraries(Program, libs)) return false;
  for (const std::string& lib : libs)
    for (std::string_view w : kWindowLibs)
      if (lib.compare(0, w.size(), w) == 0) return false;
  return true;
}

std::string TerminalEmulator() { return FindProgram("x-terminal-emulator"); }

std::vector<std::string> VisibleProgramArgv(const std::vector<std::string>& Argv, std::string& Why) {
  Why.clear();
  // Argv[0] is read as a file path as given, not looked up on PATH. Anything not found to be a
  // command-line program is returned unchanged, with Why empty.
  if (Argv.empty() || !IsCommandLineProgram(Argv[0])) return Argv;
  const std::string term = TerminalEmulator();
  if (term.empty()) {
    Why = Argv[0] + " is a command-line program and needs a terminal window, but no terminal "
          "(x-terminal-emulator) is installed.";
    return {};
  }
  // For {"/usr/bin/top"} the result is {terminal path, "-e", "/usr/bin/top"}, with any further
  // arguments following unchanged.
  std::vector<std::string> v{term, "-e"};
  v.insert(v.end(), Argv.begin(), Argv.end());
  return v;
}

}  // namespace vantor
