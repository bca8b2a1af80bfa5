/*
 * Exercises the cached file streams. TWriteCachedStream gathers writes in a cache, flushing when
 * it fills and at destruction. TReadCachedStream reads through a view window with a chosen cache
 * size and alignment. Bad input raises EStreamError or an assertion failure. Each test works in
 * its own temporary folder and builds its data from seeded random bytes, so the expected file
 * contents are known byte for byte.
 */
#include "StreamBuff.h"

#include <gtest/gtest.h>

#include <random>

#include "TestData.h"
#include "VantorAssert.h"

namespace {

// The same seed always gives the same bytes, so a failing case can be reproduced; each byte is one
// engine output truncated to a char.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

TEST(StreamBuff, OneByteWritesCostOneSystemWritePerCache) {
  testsupport::TempDir dir;
  const std::string f = (dir / "w.bin").string();
  int64_t writes = 0;
  {
    TWriteCachedStream w(f);
    // WriteBye keeps only the low byte of i, so byte k of the file holds k mod 256, which the
    // sampling loop below checks.
    for (int i = 0; i < 100000; ++i) w.WriteBye(static_cast<uint8_t>(i));
    writes = w.SystemWrites();
    EXPECT_EQ(writes, 3);  // three full caches; the rest at destruction
    EXPECT_EQ(w.Size(), 100000);
  }
  const std::string back = testsupport::ReadAll(f);
  ASSERT_EQ(back.size(), 100000u);
  // The step of 9973 does not divide 256, so the 11 sampled positions (0 up to 99730) land on many
  // different byte values.
  for (int i = 0; i < 100000; i += 9973) EXPECT_EQ(static_cast<uint8_t>(back[i]), static_cast<uint8_t>(i));
}

TEST(StreamBuff, SeekBackRewritesAndKeepsLogicalSize) {
  testsupport::TempDir dir;
  const std::string f = (dir / "w.bin").string();
  // An odd length just past 3 MiB, so the data does not end on a round boundary.
  const std::string data = RandomBytes(3 * 1024 * 1024 + 17, 1);
  {
    TWriteCachedStream w(f);
    w.Write(data.data(), static_cast<int64_t>(data.size()));
    w.Seek(100, soBeginning);
    // The 32-bit value is stored low byte first: bytes 100..103 become D4 C3 B2 A1, as the
    // expected file below spells out.
    w.WriteCardinal(0xA1B2C3D4u);
    // Overwriting inside the written range leaves Size at the furthest byte written, not at the
    // position after the seek.
    EXPECT_EQ(w.Size(), static_cast<int64_t>(data.size()));
    // Read back through the inner reader, including what is still in the cache.
    w.Seek(100, soBeginning);
    uint8_t b[4];
    EXPECT_EQ(w.Read(b, 4), 4);
    EXPECT_EQ(b[0], 0xD4);
    EXPECT_EQ(b[3], 0xA1);
    // Position has advanced by the four bytes read: 100 + 4.
    EXPECT_EQ(w.Position(), 104);
  }
  std::string expect = data;
  expect[100] = '\xD4'; expect[101] = '\xC3'; expect[102] = '\xB2'; expect[103] = '\xA1';
  EXPECT_EQ(testsupport::ReadAll(f), expect);
}

TEST(StreamBuff, ReadsMatchFileInViewsAndChunks) {
  testsupport::TempDir dir;
  const std::string f = (dir / "r.bin").string();
  const std::string data = RandomBytes(2 * 1024 * 1024 + 5, 2);
  testsupport::WriteAll(f, data);
  // Each case gives the view start and length, the cache size passed to the constructor, whether
  // the aligned cache is used, and the chunk size asked of each Read.
  struct Case { int64_t start, len; int32_t cache; bool aligned; int64_t chunk; } cases[] = {
      {0, static_cast<int64_t>(data.size()), 0, false, 7},
      {0, static_cast<int64_t>(data.size()), 4096, true, 100000},
      {1000, 500, 0, false, 3},            // a view narrower than the cache
      {12345, 70000, 4096, true, 4095},
      {static_cast<int64_t>(data.size()) - 10, 10, 0, true, 64},
  };
  for (const auto& c : cases) {
    TReadCachedStream r(f, c.cache);
    r.SetUseAlignedCache(c.aligned);
    r.SetViewWindow(c.start, c.len);
    EXPECT_EQ(r.Size(), c.len);
    std::string got;
    std::string buf(static_cast<size_t>(c.chunk), '\0');
    int64_t n;
    while ((n = r.Read(buf.data(), c.chunk)) > 0) got.append(buf.data(), static_cast<size_t>(n));
    EXPECT_EQ(got, data.substr(static_cast<size_t>(c.start), static_cast<size_t>(c.len))) << c.start;
    // Draining the view sets LastError to the end-of-file code rather than to a failure.
    EXPECT_EQ(r.LastError(), TBaseCachedFileStream::EndOfFileCode);
  }
}

TEST(StreamBuff, TypedRoundTripAndEdgeReads) {
  testsupport::TempDir dir;
  const std::string f = (dir / "t.bin").string();
  {
    TWriteCachedStream w(f);
    w.WriteCardinal(7);
    w.WriteStringA("Tervandrel001");
    w.WriteStringA("");
    w.WriteBye(0xFF);
    EXPECT_TRUE(w.WriteChars("xyz"));
    EXPECT_TRUE(w.WriteChars(""));
  }
  TReadCachedStream r(f);
  EXPECT_EQ(r.ReadCardinal(), 7u);
  EXPECT_EQ(r.ReadStringA(), "Tervandrel001");
  const int64_t before = r.Position();
  EXPECT_EQ(r.ReadStringA(), "");  // a count of 0 reads nothing further
  // The empty string took only its 4-byte count from the file.
  EXPECT_EQ(r.Position(), before + 4);
  EXPECT_EQ(r.ReadByte(), 0xFF);
  std::string s;
  // Asking for 10 bytes when only "xyz" remains returns false, yet s still receives the three
  // bytes that were there.
  EXPECT_FALSE(r.ReadChars(s, 10));  // only three left
  EXPECT_EQ(s, "xyz");
  // At end of file a sized string read gives an empty string and sets LastError to end of file.
  EXPECT_EQ(r.ReadStringA(5), "");
  EXPECT_EQ(r.LastError(), TBaseCachedFileStream::EndOfFileCode);
}

TEST(StreamBuff, ErrorsCarryTextAndSystemCode) {
  testsupport::TempDir dir;
  const std::string missing = (dir / "missing.bin").string();
  try {
    TReadCachedStream r(missing);
    FAIL() << "no error";
  } catch (const EStreamError& e) {
    // The message names the path and then the system code for a missing file, which is 2 on Linux.
    EXPECT_EQ(std::string(e.what()), "Cannot open " + missing + ".  System error:2");
  }
  EXPECT_THROW(TWriteCachedStream((dir / "no/such/dir.bin").string()), EStreamError);
  testsupport::WriteAll(dir / "small.bin", "abc");
  TReadCachedStream r((dir / "small.bin").string());
  // A window starting at 2 with length 5 runs past the 3-byte file, so the assertion rejects it.
  EXPECT_THROW(r.SetViewWindow(2, 5), vantor::EAssertionFailed);
  // 9 is not a TSeekOrigin value.
  EXPECT_THROW(r.Seek(0, static_cast<TSeekOrigin>(9)), vantor::EAssertionFailed);
  // Seek returns the new position: the file size of 3 minus 1 gives 2.
  EXPECT_EQ(r.Seek(-1, soEnd), 2);
}

}  // namespace
