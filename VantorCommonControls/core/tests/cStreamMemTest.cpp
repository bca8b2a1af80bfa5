/*
 * Tests TVantorMemStream, a growable byte buffer with one position shared by reads and writes.
 * Typed values are little-endian, with Rev* reads for big-endian data, and strings carry a 4-byte
 * count. Checkpoints, magic numbers and line feeds are written and checked as markers. Each write
 * advances the position; reads throw EReadError when too few bytes remain, and damaged counts are
 * refused before allocating. PushData appends and leaves the position at the end, so StreamOf
 * rewinds before reading.
 */
#include "cStreamMem.h"

#include <gtest/gtest.h>

#include <functional>

#include "TestData.h"
#include "VantorStringList.h"
#include "VantorAssert.h"

namespace {

// The values are taken as ints so that entries like 0xFF can be listed in braces without narrowing
// errors; each is cast to char.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

TVantorMemStream StreamOf(const std::string& data) {
  TVantorMemStream s;
  s.PushData(data);
  s.SetPosition(0);
  return s;
}

// write fills an empty stream, bytes is the exact expected memory, and readCheck reads back from
// position 0 and must consume every byte.
struct EncodingCase {
  const char* name;
  std::function<void(TVantorMemStream&)> write;
  std::string bytes;
  std::function<void(TVantorMemStream&)> readCheck;
};

// The layouts below: integers are two's complement little-endian; true is 0xFF; string counts are
// 4-byte little-endian byte counts; a checkpoint is a counted marker string; a magic is written
// bare with no count; padding writes zeros and ignores zero or negative widths;
// WriteCharactersU("") writes nothing.
TEST(TVantorMemStream, TypedWritesLayBytesAndReadBack) {
  const std::vector<EncodingCase> cases = {
      {"byte", [](auto& s) { s.WriteByte(0xAB); }, Bytes({0xAB}),
       [](auto& s) { EXPECT_EQ(s.ReadByte(), 0xAB); }},
      {"word", [](auto& s) { s.WriteWord(0x1234); }, Bytes({0x34, 0x12}),
       [](auto& s) { EXPECT_EQ(s.ReadWord(), 0x1234); }},
      {"integer", [](auto& s) { s.WriteInteger(-2); }, Bytes({0xFE, 0xFF, 0xFF, 0xFF}),
       [](auto& s) { EXPECT_EQ(s.ReadInteger(), -2); }},
      {"cardinal", [](auto& s) { s.WriteCardinal(0xA1B2C3D4u); }, Bytes({0xD4, 0xC3, 0xB2, 0xA1}),
       [](auto& s) { EXPECT_EQ(s.ReadCardinal(), 0xA1B2C3D4u); }},
      {"int64", [](auto& s) { s.WriteInt64(-3); }, Bytes({0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
       [](auto& s) { EXPECT_EQ(s.ReadInt64(), -3); }},
      {"uint64", [](auto& s) { s.WriteUInt64(0x0102030405060708ull); },
       Bytes({8, 7, 6, 5, 4, 3, 2, 1}), [](auto& s) { EXPECT_EQ(s.ReadUInt64(), 0x0102030405060708ull); }},
      {"true is 0xFF", [](auto& s) { s.WriteBoolean(true); }, Bytes({0xFF}),
       [](auto& s) { EXPECT_TRUE(s.ReadBoolean()); }},
      {"false", [](auto& s) { s.WriteBoolean(false); }, Bytes({0x00}),
       [](auto& s) { EXPECT_FALSE(s.ReadBoolean()); }},
      // 1.5 days after 1899-12-30 as an IEEE double, little-endian.
      {"date", [](auto& s) { s.WriteDate(1.5); }, Bytes({0, 0, 0, 0, 0, 0, 0xF8, 0x3F}),
       [](auto& s) { EXPECT_EQ(s.ReadDate(), 1.5); }},
      {"empty 8-bit string", [](auto& s) { s.WriteStringA(""); }, Bytes({0, 0, 0, 0}),
       [](auto& s) { EXPECT_EQ(s.ReadStringA(), ""); }},
      {"empty text", [](auto& s) { s.WriteStringU(""); }, Bytes({0, 0, 0, 0}),
       [](auto& s) { EXPECT_EQ(s.ReadStringU(), ""); }},
      // Two letters, three characters, five UTF-8 bytes: the count is in bytes.
      {"non-ASCII text", [](auto& s) { s.WriteStringU("\xC8\x98" "a\xC8\x9B"); },
       Bytes({5, 0, 0, 0, 0xC8, 0x98, 'a', 0xC8, 0x9B}),
       [](auto& s) { EXPECT_EQ(s.ReadStringU(), "\xC8\x98" "a\xC8\x9B"); }},
      {"8-bit string kept as bytes", [](auto& s) { s.WriteStringA("\xE9t\xE9"); },
       Bytes({3, 0, 0, 0, 0xE9, 't', 0xE9}), [](auto& s) { EXPECT_EQ(s.ReadStringA(), "\xE9t\xE9"); }},
      {"check point", [](auto& s) { s.WriteCheckPoint(); }, Bytes({16, 0, 0, 0}) + "<*>Checkpoint<*>",
       [](auto& s) { EXPECT_TRUE(s.ReadCheckPoint()); }},
      {"magic", [](auto& s) { s.WriteMagicNo("ZQD1"); }, "ZQD1",
       [](auto& s) { EXPECT_TRUE(s.ReadMagicNo("ZQD1")); }},
      {"enter", [](auto& s) { s.WriteEnter(); }, Bytes({0x0A}), [](auto& s) { EXPECT_TRUE(s.ReadEnter()); }},
      {"padding", [](auto& s) { s.WritePadding(3); s.WritePadding(0); s.WritePadding(-4); },
       Bytes({0, 0, 0}), [](auto& s) { s.ReadPadding(3); s.ReadPadding(-1); }},
      {"string list",
       [](auto& s) {
         TTSL l;
         // The count written is 13: "one" plus CRLF is 5, the empty line plus CRLF is 2, and the
         // four-byte third line plus CRLF is 6.
         for (const char* line : {"one", "", "tw\xC3\xB6"}) l.Add(line);
         s.WriteStringList(l);
       },
       Bytes({13, 0, 0, 0}) + "one\r\n\r\ntw\xC3\xB6\r\n",
       [](auto& s) {
         TTSL l;
         // After the read "old" is gone, so ReadStringList replaces the list's content rather than
         // appending.
         l.Add("old");
         s.ReadStringList(l);
         EXPECT_EQ(l.Lines(), (std::vector<std::string>{"one", "", "tw\xC3\xB6"}));
       }},
      {"bare characters", [](auto& s) { s.WriteCharacters("abc"); s.WriteCharactersU(""); }, "abc",
       [](auto& s) { EXPECT_EQ(s.ReadCharactersA(3), "abc"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TVantorMemStream s;
    c.write(s);
    EXPECT_EQ(s.Memory(), c.bytes);
    // After writing, the position equals the byte count.
    EXPECT_EQ(s.Position(), static_cast<int64_t>(c.bytes.size()));
    s.SetPosition(0);
    c.readCheck(s);
    // After reading, the position equals Size, which proves the read consumed exactly what the
    // write produced.
    EXPECT_EQ(s.Position(), s.Size()) << "every byte consumed";
  }
}

TEST(TVantorMemStream, AnyNonzeroByteReadsTrue) {
  // Any nonzero byte reads as true, not only 0xFF.
  auto s = StreamOf(Bytes({0x01, 0x80, 0x00}));
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_FALSE(s.ReadBoolean());
}

TEST(TVantorMemStream, BigEndianReads) {
  auto s = StreamOf(Bytes({0x12, 0x34}));
  // Bytes 12 34 read big-endian give 0x1234 and little-endian give 0x3412.
  EXPECT_EQ(s.RevReadWord(), 0x1234);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadWord(), 0x3412);

  auto l = StreamOf(Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00, 0x01, 0x02}));
  // FF FF FF FE read signed big-endian gives -2; the next four bytes, 00 00 01 02, read unsigned
  // give 0x0102.
  EXPECT_EQ(l.RevReadLongInt(), -2);
  EXPECT_EQ(l.ReadRevInt(), 0x0102u);
  l.SetPosition(0);
  EXPECT_EQ(l.RevReadLongword(), 0xFFFFFFFEu);
}

TEST(TVantorMemStream, FixedWidthReadsPastTheEndFail) {
  const std::vector<std::pair<const char*, std::function<void(TVantorMemStream&)>>> reads = {
      {"byte", [](auto& s) { s.ReadByte(); }},
      {"word", [](auto& s) { s.ReadWord(); }},
      {"integer", [](auto& s) { s.ReadInteger(); }},
      {"int64", [](auto& s) { s.ReadInt64(); }},
      {"date", [](auto& s) { s.ReadDate(); }},
      {"big-endian word", [](auto& s) { s.RevReadWord(); }},
      {"big-endian long", [](auto& s) { s.RevReadLongword(); }},
      {"padding", [](auto& s) { s.ReadPadding(2); }},
      {"characters", [](auto& s) { s.ReadCharactersA(2); }},
      {"magic", [](auto& s) { s.ReadMagicNo("ABIF"); }},
  };
  // Every read throws on an empty stream. On a one-byte stream every read except the single byte
  // throws, including padding, characters and magic.
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    TVantorMemStream empty;
    EXPECT_THROW(read(empty), vantor::EReadError);
    // One byte short of every multi-byte read (the single-byte read succeeds here).
    auto s = StreamOf(Bytes({1}));
    if (std::string(name) != "byte") {
      EXPECT_THROW(read(s), vantor::EReadError);
    }
  }
}

TEST(TVantorMemStream, PushDataLeavesPositionAtTheEnd) {
  TVantorMemStream s;
  s.PushData("abcd");
  EXPECT_EQ(s.Size(), 4);
  // The position sits at the end after PushData, so reading at once throws.
  EXPECT_THROW(s.ReadByte(), vantor::EReadError);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadCharactersA(4), "abcd");
  EXPECT_EQ(s.AsString(), "abcd");
  EXPECT_EQ(s.Position(), 4);
}

TEST(TVantorMemStream, AsStringUReadsWindows1252) {
  // AsStringU decodes non-UTF-8 content as Windows-1252.
  auto s = StreamOf("caf\xE9 \x80");
  EXPECT_EQ(s.AsStringU(), "caf\xC3\xA9 \xE2\x82\xAC");
}

// ReadStringA rejects a count that is negative or larger than the remaining bytes. It throws with
// the count in the message and leaves the position just after the 4-byte count; FF FF FF 7F is the
// count 2147483647.
TEST(TVantorMemStream, CountedStringsNeverRunPastTheEnd) {
  struct Case {
    const char* name;
    std::string data;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"count one past the end", Bytes({4, 0, 0, 0}) + "abc", "TVantorMemStream-Invalid string size: 4"},
      {"huge count", Bytes({0xFF, 0xFF, 0xFF, 0x7F}) + "abc",
       "TVantorMemStream-Invalid string size: 2147483647"},
      {"negative count", Bytes({0xFE, 0xFF, 0xFF, 0xFF}) + "abc", "TVantorMemStream-Invalid string size: -2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = StreamOf(c.data);
    try {
      s.ReadStringA();
      ADD_FAILURE() << "no exception";
    } catch (const vantor::Exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(s.Position(), 4) << "left just after the count";
  }
  // A count that fits exactly is read.
  auto ok = StreamOf(Bytes({3, 0, 0, 0}) + "abc");
  EXPECT_EQ(ok.ReadStringA(), "abc");
}

TEST(TVantorMemStream, DamagedTextCountsAreRefusedBeforeAllocating) {
  // ReadStringU checks the count in two steps. First an assertion rejects the limit itself and
  // negative values such as -1 (FF FF FF FF). A count of 16 passes that check but runs past the
  // data, so it throws EReadError instead.
  auto huge = StreamOf(Bytes({0x00, 0x00, 0x20, 0x03}));  // 52,428,800: the limit itself
  EXPECT_THROW(huge.ReadStringU(), vantor::EAssertionFailed);
  auto negative = StreamOf(Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_THROW(negative.ReadStringU(), vantor::EAssertionFailed);
  auto past = StreamOf(Bytes({0x10, 0, 0, 0}) + "abc");
  EXPECT_THROW(past.ReadStringU(), vantor::EReadError);
}

TEST(TVantorMemStream, MismatchesReturnFalseAndConsume) {
  auto s = StreamOf(std::string(16, 'x') + "tail");
  // A mismatched 16-byte magic still moves the position 16 bytes.
  EXPECT_FALSE(s.ReadMagicNo("0123456789ABCDEF"));
  EXPECT_EQ(s.Position(), 16);
  auto cp = StreamOf(Bytes({3, 0, 0, 0}) + "<*>");
  EXPECT_FALSE(cp.ReadCheckPoint());
  auto lower = StreamOf("abif");
  // Magic comparison is case-sensitive.
  EXPECT_FALSE(lower.ReadMagicNo("ABIF")) << "magics compare byte for byte";
  auto enter = StreamOf("\r");
  // Only 0x0A counts as an enter; a lone CR does not.
  EXPECT_FALSE(enter.ReadEnter());
}

// An empty magic or character string fails an assertion and writes nothing, so the size stays 0.
TEST(TVantorMemStream, EmptyMagicOrCharactersAreProgrammingErrors) {
  TVantorMemStream s;
  try {
    s.WriteMagicNo("");
    ADD_FAILURE() << "no assertion";
  } catch (const vantor::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Magic number is empty!"), std::string::npos);
  }
  try {
    s.WriteCharacters("");
    ADD_FAILURE() << "no assertion";
  } catch (const vantor::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("TVantorMemStream.WriteCharacters - The string is empty"),
              std::string::npos);
  }
  EXPECT_EQ(s.Size(), 0);
}

// Writing past the end grows the buffer and fills the gap with zeros: byte 9 at position 6 leaves
// positions 4 and 5 at zero. Writing in the middle overwrites, so bytes 07 00 02 01 read back as
// 0x01020007.
TEST(TVantorMemStream, WritesPastTheEndGrowAndMixWithReads) {
  TVantorMemStream s;
  s.WriteCardinal(7);
  s.SetPosition(6);
  s.WriteByte(9);
  EXPECT_EQ(s.Memory(), Bytes({7, 0, 0, 0, 0, 0, 9}));
  s.SetPosition(2);
  s.WriteWord(0x0102);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadCardinal(), 0x01020007u);
}

TEST(TVantorMemStream, FileRoundTrip) {
  testsupport::TempDir dir;
  TVantorMemStream s;
  s.WriteStringU("r\xC3\xA9sum\xC3\xA9");
  s.WriteDate(45000.25);
  s.WriteCheckPoint();
  const std::string file = (dir / "data.bin").string();
  ASSERT_TRUE(s.SaveToFile(file));

  TVantorMemStream r;
  ASSERT_TRUE(r.LoadFromFile(file));
  // LoadFromFile leaves the position at 0, ready to read.
  EXPECT_EQ(r.Position(), 0);
  EXPECT_EQ(r.ReadStringU(), "r\xC3\xA9sum\xC3\xA9");
  EXPECT_EQ(r.ReadDate(), 45000.25);
  EXPECT_TRUE(r.ReadCheckPoint());

  std::string err;
  // A failed load returns false and fills the optional error text.
  EXPECT_FALSE(r.LoadFromFile((dir / "missing.bin").string(), &err));
  EXPECT_FALSE(err.empty());
}

}  // namespace
