// Small sample containers, seeds for fuzz_brkex: one with a chromatogram, one without, and the
// same record in the two older versions.
#include <string>

#include "Seeds.h"
#include "SmplBrkEx.h"
#include "cStreamMem.h"

namespace seeds {
namespace {
// W is a short alias of Put.
const auto W = Put;

// Serializes the record through a memory stream and returns the bytes the reader is fed.
std::string Bytes(TBrikObjEx& s) {
  TVantorMemStream m;
  s.WriteToStream(m);
  return m.Memory();
}

// Reads a little-endian 32-bit value at offset at, from the highest byte down. For example, bytes
// 01 02 00 00 give 0x0201 = 513.
uint32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

}  // namespace

void WriteBrkExSeeds(const std::string& dir) {
  TBrikObjEx s;
  const std::string bases = "ACGTNACGTAC-GT";
  s.SetNoOfBases(static_cast<int>(bases.size()));
  s.SetBases(bases);
  // 14 bases give 14 * 4 + 2 = 58 samples.
  s.SetNoOfSamples(static_cast<int>(bases.size()) * 4 + 2);
  for (int i = 1; i <= s.NoOfBases(); ++i) {
    // Base indices start at 1. Base 1 links to sample 2 and base 14 to sample 54, inside the 58
    // samples. The QVs run from 11 to 24.
    s.LinkBase2Sample(i, 2 + 4 * (i - 1));
    s.setQV(i, 10 + i);
    s.SetProbility(i, i, 0, 2 * i, 0);
  }
  s.SetQVExist(true);
  // The good region, SNP flag, metadata and warning make the optional parts of the record be
  // written too.
  s.SetGoodRegion(2, 12);
  s.setCellIsSNP(3, true);
  s.MetaData = "m";
  s.Log.AddWarn("w");
  const std::string now = Bytes(s);
  W(dir + "chroma.brk", now);

  // The cells start after header, record and eight counted texts.
  size_t cells = 1070 + 978;
  // Each counted text is a 4-byte little-endian length followed by that many bytes.
  for (int k = 0; k < 8; ++k) cells += 4 + Le32(now, cells);
  // The loops below walk one 36-byte cell more than there are bases.
  const size_t n = static_cast<size_t>(s.NoOfBases()) + 1;
  std::string v4 = now;
  v4.replace(18, 7, "4.00.00");
  // In every cell, the six bytes at offset 30 move one byte earlier, to offset 29.
  for (size_t i = 0; i < n; ++i) v4.replace(cells + i * 36 + 29, 6, now.substr(cells + i * 36 + 30, 6));
  W(dir + "v400.brk", v4);
  // The version 3 file keeps the bytes before the cells and takes 28 bytes of each cell. The size
  // at offset 42 becomes n * 28, here 15 * 28 = 420, stored low byte first.
  std::string v3 = now.substr(0, cells);
  v3.replace(18, 7, "3.00.21");
  const uint32_t size3 = static_cast<uint32_t>(n * 28);
  for (int i = 0; i < 4; ++i) v3[42 + static_cast<size_t>(i)] = static_cast<char>(size3 >> (8 * i));
  for (size_t i = 0; i < n; ++i) v3 += now.substr(cells + i * 36, 28);
  v3 += now.substr(cells + n * 36);
  W(dir + "v321.brk", v3);

  // The sample without a chromatogram: six bases, no samples and no QVs.
  TBrikObjEx plain;
  plain.SetNoOfBases(6);
  plain.SetBases("ACGTAC");
  W(dir + "plain.brk", Bytes(plain));
}

}  // namespace seeds
