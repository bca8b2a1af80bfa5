/*
 * Tests the cIO text-file helpers. StringFromFile picks an encoding from a byte-order mark, then
 * from UTF-8 validity, then falls back to Windows-1252, and returns UTF-8. StringToFile and
 * StringToFileA replace the file when the third argument is 1; with 0 or 2 they append and keep
 * the encoding the existing file already uses. FileToString returns raw bytes under a size limit,
 * and TTSL round-trips line lists. Each test works in a fresh TempDir, and MessageCatcher records
 * the messages the helpers show the user.
 */
#include "cIO.h"

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "IOTestEnv.h"

namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

// The length is passed explicitly so that embedded NUL bytes survive. BYTES uses sizeof minus the
// terminating NUL, so it gives the right length only for string literals, not for pointers.
std::string B(const char* s, size_t n) { return std::string(s, n); }
#define BYTES(lit) B(lit, sizeof(lit) - 1)

// There is one case per decoding branch. The "utf-8 mark, stray byte" case keeps the valid UTF-8
// sequence and turns the invalid byte into the same output that Windows-1252 decoding gives. A
// lone UTF-16 surrogate becomes the replacement character while the following unit still decodes.
TEST(TextFiles, ReadDecodesByMarkThenUtf8ThenWindows1252) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"utf-8 without mark", BYTES("h\xC3\xA9"), "h\xC3\xA9"},
      {"windows-1252", BYTES("h\xE9 \x80"), "h\xC3\xA9 \xE2\x82\xAC"},
      {"utf-8 with mark", BYTES("\xEF\xBB\xBFh\xC3\xA9"), "h\xC3\xA9"},
      {"utf-8 mark, stray byte", BYTES("\xEF\xBB\xBF\xC3\xA9\xE9"), "\xC3\xA9\xC3\xA9"},
      {"utf-16 le", BYTES("\xFF\xFEh\0\xE9\0"), "h\xC3\xA9"},
      {"utf-16 be", BYTES("\xFE\xFF\0h\0\xE9"), "h\xC3\xA9"},
      {"utf-16 le surrogates", BYTES("\xFF\xFE\x3D\xD8\x00\xDE"), "\xF0\x9F\x98\x80"},
      {"utf-16 lone surrogate", BYTES("\xFF\xFE\x3D\xD8" "a\0"), "\xEF\xBF\xBD" "a"},
      {"empty", "", ""},
  };
  // Every case writes the same file name, so each iteration replaces the previous content.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(dir / "t.txt", c.bytes);
    // ok starts false so the check proves StringFromFile sets it on success; the missing-file
    // check below starts it true to prove it gets cleared.
    bool ok = false;
    EXPECT_EQ(StringFromFile(dir.str() + "t.txt", &ok), c.text);
    EXPECT_TRUE(ok);
  }
  iotest::MessageCatcher msgs;
  bool ok = true;
  EXPECT_EQ(StringFromFile(dir.str() + "none.txt", &ok), "");
  EXPECT_FALSE(ok);
  // A missing file returns empty and also shows exactly one message.
  EXPECT_EQ(msgs.Shown.size(), 1u);
}

TEST(TextFiles, ReplaceWritesUtf8WithoutMarkAndMakesTheFolder) {
  testsupport::TempDir dir;
  iotest::MessageCatcher msgs;
  const std::string f = dir.str() + "t.txt";
  // The old file starts with a UTF-8 mark; a replacement must drop it and write plain UTF-8.
  WriteAll(f, BYTES("\xEF\xBB\xBFold"));
  ::chmod(f.c_str(), 0600);
  EXPECT_TRUE(StringToFile(f, "n\xC3\xA9w", 1));
  EXPECT_EQ(ReadAll(f), "n\xC3\xA9w");
  struct stat st {};
  ::stat(f.c_str(), &st);
  // The 0600 mode set above survives the replacement.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A true fourth argument creates the missing parent folders a/b.
  EXPECT_TRUE(StringToFile(dir.str() + "a/b/t.txt", "x", 1, true));
  EXPECT_EQ(ReadAll(dir / "a/b/t.txt"), "x");
  EXPECT_TRUE(msgs.Shown.empty());

  // A regular file named like a folder in the path makes folder creation fail.
  WriteAll(dir / "blocker", "a file where a folder should be");
  EXPECT_FALSE(StringToFile(dir.str() + "blocker/sub/t.txt", "x", 1, true));
  // Nothing partial is left behind, and rfind with position 0 checks that the single message
  // starts with the prefix.
  EXPECT_FALSE(fs::exists(dir / "blocker/sub"));
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].second.rfind("Cannot create folder: ", 0), 0u);
}

// Appended UTF-8 text is re-encoded to match the file. A missing file or an ASCII file gets plain
// UTF-8. Windows-1252 stays Windows-1252 while every character fits; otherwise the whole file is
// rewritten as UTF-8 with a mark. UTF-16 files get code units in their own byte order, and a
// character beyond the BMP becomes a surrogate pair.
TEST(TextFiles, AppendKeepsTheFileEncoding) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    std::string before;  // "" with missing = true: no file
    bool missing;
    std::string text;    // UTF-8
    std::string after;
  } cases[] = {
      {"missing file", "", true, "\xC3\xA9", "\xC3\xA9"},
      {"utf-8 without mark", BYTES("a\xC3\xA9"), false, "\xC3\xBC", BYTES("a\xC3\xA9\xC3\xBC")},
      {"ascii", "abc", false, "\xC3\xA9", "abc\xC3\xA9"},
      {"1252, text fits", BYTES("a\xE9"), false, "\xC3\xBC\xE2\x82\xAC", BYTES("a\xE9\xFC\x80")},
      {"1252, text does not fit", BYTES("a\xE9"), false, "\xCE\xA9", BYTES("\xEF\xBB\xBF" "a\xC3\xA9\xCE\xA9")},
      {"utf-8 with mark", BYTES("\xEF\xBB\xBF" "a"), false, "\xC3\xA9", BYTES("\xEF\xBB\xBF" "a\xC3\xA9")},
      {"utf-16 le", BYTES("\xFF\xFE" "a\0"), false, "\xC3\xA9\r\n", BYTES("\xFF\xFE" "a\0\xE9\0\r\0\n\0")},
      {"utf-16 be", BYTES("\xFE\xFF\0a"), false, "\xCE\xA9", BYTES("\xFE\xFF\0a\x03\xA9")},
      {"utf-16 le, beyond the BMP", BYTES("\xFF\xFE"), false, "\xF0\x9F\x98\x80", BYTES("\xFF\xFE\x3D\xD8\x00\xDE")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string f = dir.str() + "a.txt";
    // fs::remove returns false without throwing when the file is absent, so the "missing file"
    // case really starts with no file.
    fs::remove(f);
    if (!c.missing) WriteAll(f, c.before);
    // The old content is decoded before appending, so the check at 103 holds whatever bytes the
    // append wrote.
    const std::string decodedBefore = c.missing ? std::string() : StringFromFile(f);
    EXPECT_TRUE(StringToFile(f, c.text, 0));
    EXPECT_EQ(ReadAll(f), c.after);
    EXPECT_EQ(StringFromFile(f), decodedBefore + c.text);
  }
}

// An external decoder reads the whole file from its single leading mark, so this fails if an
// append adds a second mark or switches byte order midway.
TEST(TextFiles, AppendedUtf16FileDecodesWholeWithIconv) {
  testsupport::TempDir dir;
  const std::string f = dir.str() + "u16.txt";
  WriteAll(f, BYTES("\xFF\xFE" "a\0\r\0\n\0"));
  ASSERT_TRUE(StringToFile(f, "\xC3\xA9t\xC3\xA9\r\n", 2));
  ASSERT_TRUE(StringToFile(f, "\xE2\x82\xAC", 2));
  // 2>&1 sends the shell's error text into out, so a missing iconv can be told apart from a real
  // decoding failure.
  FILE* p = ::popen(("iconv -f UTF-16 -t UTF-8 '" + f + "' 2>&1").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = ::pclose(p);
  // The test is skipped only when the shell reports that iconv is not found; any other non-zero
  // exit fails.
  if (rc != 0 && out.find("not found") != std::string::npos) GTEST_SKIP() << "iconv is not installed";
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, "a\r\n\xC3\xA9t\xC3\xA9\r\n\xE2\x82\xAC");
}

// StringToFileA stores 8-bit data unchanged even though it is not valid UTF-8, and reading decodes
// those bytes as Windows-1252.
TEST(TextFiles, EightBitDataIsWrittenByteForByte) {
  testsupport::TempDir dir;
  const std::string f = dir.str() + "seq.fasta";
  const std::string data = BYTES(">Probe \xE9\xFC \x80\r\nACGT");
  EXPECT_TRUE(StringToFileA(f, data, 1, true));
  EXPECT_EQ(ReadAll(f), data);
  EXPECT_EQ(StringFromFile(f), ">Probe \xC3\xA9\xC3\xBC \xE2\x82\xAC\r\nACGT");
  // Appending 8-bit text to a UTF-8 file converts it rather than mixing encodings.
  const std::string u = dir.str() + "u.txt";
  WriteAll(u, "\xC3\xA9");
  EXPECT_TRUE(StringToFileA(u, BYTES("\xFC"), 0));
  EXPECT_EQ(ReadAll(u), "\xC3\xA9\xC3\xBC");
}

TEST(TextFiles, RawReadsListsAndTheSizeLimit) {
  testsupport::TempDir dir;
  iotest::MessageCatcher msgs;
  WriteAll(dir / "empty", "");
  // An empty file gives an empty string without any message.
  EXPECT_EQ(FileToString(dir.str() + "empty"), "");
  EXPECT_TRUE(msgs.Shown.empty());
  WriteAll(dir / "raw", BYTES("\xFF\xFE\0x"));
  // FileToString does no decoding: the UTF-16 mark and the NUL come back as they are.
  EXPECT_EQ(FileToString(dir.str() + "raw"), BYTES("\xFF\xFE\0x"));

  // A sparse file just at the limit is refused without reading it.
  const std::string big = dir.str() + "big";
  FILE* f = std::fopen(big.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // ftruncate grows the empty file to this size without writing data, so the size check is reached
  // without filling the disk.
  ASSERT_EQ(::ftruncate(::fileno(f), 2147483647), 0);
  std::fclose(f);
  EXPECT_EQ(FileToString(big), "");
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].second, "File is larger than 2GB! Only files below 2GB are supported.\r\n" + big);
  // A missing file also produces a message, the second one so far.
  EXPECT_EQ(FileToString(dir.str() + "none"), "");
  EXPECT_EQ(msgs.Shown.size(), 2u);

  // CRLF and bare LF both end lines, the empty line is kept, the last line needs no terminator,
  // and the 8-bit byte is decoded as Windows-1252.
  WriteAll(dir / "lines.txt", BYTES("one\r\ntw\xF6\n\nthree"));
  const TTSL l = StringListFromFile(dir.str() + "lines.txt");
  EXPECT_EQ(l.Lines(), (std::vector<std::string>{"one", "tw\xC3\xB6", "", "three"}));
  ASSERT_TRUE(l.SaveToFile(dir.str() + "copy.txt"));
  // SaveToFile writes UTF-8 with CRLF after every line, including the last one.
  EXPECT_EQ(ReadAll(dir / "copy.txt"), "one\r\ntw\xC3\xB6\r\n\r\nthree\r\n");
  TTSL back;
  EXPECT_TRUE(back.LoadFromFile(dir.str() + "copy.txt"));
  EXPECT_EQ(back.Lines(), l.Lines());
}

}  // namespace
