// Truncated and bit-flipped copies of real chromatograms: every one is either read into a
// consistent object or refused with a message; none crashes, hangs or allocates wildly (the
// sanitizer build runs these too).
#include <gtest/gtest.h>

#include <random>

#include "ReadABI.h"
#include "ReadSCF.h"
#include "TestData.h"

namespace {

struct Damage {
  std::string name;
  std::string data;
};

uint32_t Big32At(const std::string& d, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(d[at + i]);
  return v;
}

// Calls Check with each damaged copy in turn (one copy alive at a time): the file cut at each
// length, chosen bits flipped (high bits of counts and offsets, sign bits), then seeded random
// flips, mostly in the header and directory where a flip changes the parse the most.
template <typename F>
void ForEachDamage(const std::string& file, const std::vector<size_t>& cuts,
                   const std::vector<std::pair<size_t, int>>& chosen, int randomCount, F Check) {
  for (size_t n : cuts)
    if (n <= file.size()) Check(Damage{"cut at " + std::to_string(n), file.substr(0, n)});
  Damage d{"", file};
  for (const auto& [byte, bit] : chosen) {
    if (byte >= file.size()) continue;
    d.name = "flip byte " + std::to_string(byte) + " bit " + std::to_string(bit);
    d.data[byte] = static_cast<char>(d.data[byte] ^ (1 << bit));
    Check(d);
    d.data[byte] = file[byte];
  }
  std::mt19937 rng(20240611);
  for (int i = 0; i < randomCount; ++i) {
    const size_t hot = std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? file.size() : 160;
    std::vector<size_t> touched;
    for (int k = 0; k < 1 + i % 3; ++k) {
      const size_t byte = std::uniform_int_distribution<size_t>(0, std::min(hot, file.size()) - 1)(rng);
      d.data[byte] = static_cast<char>(d.data[byte] ^ (1 << std::uniform_int_distribution<int>(0, 7)(rng)));
      touched.push_back(byte);
    }
    d.name = "random flips #" + std::to_string(i);
    Check(d);
    for (size_t byte : touched) d.data[byte] = file[byte];
  }
}

void ExpectReadOrRefused(TAbiObj& a, const Damage& d) {
  SCOPED_TRACE(d.name);
  const bool ok = a.LoadFromBytes(d.data);
  if (!ok) {
    EXPECT_FALSE(a.Log.GetErrors().empty() && a.Log.GetWarnings().empty()) << "refused without a message";
    return;
  }
  // What the sample import relies on.
  for (const TSide* s : {&a.Side1, &a.Side2}) {
    ASSERT_EQ(s->BaseArray.size(), s->NrOfBases);
    ASSERT_EQ(s->Ptr2Smpl.size(), size_t{s->NrOfPtrs} + 1);
    ASSERT_GE(s->NrOfPtrs, s->NrOfBases);
    ASSERT_EQ(s->QVData.QvMX.size(), size_t{s->QVData.NrOfQV} + 1);
    ASSERT_GT(s->NrOfBases, 2u);
  }
  for (const TAbiTrace* t : {&a.Trace1, &a.Trace2, &a.Trace3, &a.Trace4}) ASSERT_EQ(t->Points.size(), t->NumberOf);
  ASSERT_GT(a.H.NrOfSamples, 0u);
}

void ExpectReadOrRefused(TScfObj& s, const Damage& d) {
  SCOPED_TRACE(d.name);
  if (!s.LoadFromBytes(d.data)) {
    EXPECT_FALSE(s.Log.GetErrors().empty()) << "refused without a message";
    return;
  }
  ASSERT_EQ(s.BaseArray.size(), size_t{s.NoOfBases()} + 1);
  for (const TWordTrace* t : {&s.TraceA, &s.TraceC, &s.TraceG, &s.TraceT}) ASSERT_EQ(t->size(), s.NrOfSamples());
  ASSERT_GT(s.NoOfBases(), 2u);
}

TEST(DamagedFiles, AbifCutsAndFlips) {
  for (const char* name : {"abif/instruments/3730.ab1", "abif/instruments/no_smpl1.ab1"}) {
    SCOPED_TRACE(name);
    REQUIRE_TESTDATA(path, name);
    const std::string file = testsupport::ReadAll(path);
    const size_t dir = Big32At(file, 26), entries = Big32At(file, 18);
    const std::vector<size_t> cuts = {0,   4,         127,     128, 511, 512, 4096, dir, dir + 14,
                                      dir + 28 * entries / 2, file.size() / 2, file.size() - 1};
    std::vector<std::pair<size_t, int>> chosen = {{18, 7}, {18, 0}, {22, 7}, {26, 7}, {26, 0}, {29, 3}};
    // Count, size and offset fields of the entries the reader uses: their top and low bits.
    for (size_t e = 0; e < entries; ++e) {
      const size_t at = dir + 28 * e;
      if (at + 28 > file.size() || std::string("FWO_PBASPLOCPCONDATA").find(file.substr(at, 4)) % 4 != 0) continue;
      for (size_t field : {12, 16, 20}) {
        chosen.push_back({at + field, 7});
        chosen.push_back({at + field + 1, 0});
        chosen.push_back({at + field + 3, 2});
      }
    }
    TAbiObj a;
    ForEachDamage(file, cuts, chosen, 300, [&](const Damage& d) { ExpectReadOrRefused(a, d); });
  }
}

TEST(DamagedFiles, ScfCutsAndFlips) {
  for (const char* name : {"scf/310.scf", "scf/homozygous.scf"}) {
    SCOPED_TRACE(name);
    REQUIRE_TESTDATA(path, name);
    const std::string file = testsupport::ReadAll(path);
    const size_t bases = Big32At(file, 24), comments = Big32At(file, 32);
    const std::vector<size_t> cuts = {0,     4,         127,      128, 511, 512, 1000, bases, bases + 10,
                                      comments, file.size() / 2, file.size() - 1};
    std::vector<std::pair<size_t, int>> chosen;
    for (size_t field = 4; field < 56; field += 4) {  // every number of the header
      chosen.push_back({field, 7});
      chosen.push_back({field + 1, 0});
      chosen.push_back({field + 3, 0});
    }
    chosen.push_back({36, 1});  // version
    TScfObj s;
    ForEachDamage(file, cuts, chosen, 300, [&](const Damage& d) { ExpectReadOrRefused(s, d); });
  }
}

}  // namespace
