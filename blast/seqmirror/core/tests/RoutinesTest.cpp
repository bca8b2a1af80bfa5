// The downloader's small routines: texts, names from the server, checksums, listings,
// unpack preconditions and 7-Zip runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FtpClient.h"
#include "Md5.h"
#include "SeqmirrorRoutines.h"
#include "TestData.h"
#include "VantorLog.h"
#include "VantorSpawn.h"
#include "uPiece.h"

namespace fs = std::filesystem;
using namespace seqmirror;

TEST(SeqmirrorText, SecondsAndSizes) {
  // Below a day, minutes and seconds are shown, with the seconds padded to two places. From a day
  // on, seconds are dropped and a zero hour is left out. At 8 days the minutes go too. The largest
  // uint32_t, 4294967295, is 49710 days and 23295 s, which is 6 h and a remainder that is not
  // shown.
  const std::vector<std::pair<uint32_t, std::string>> seconds = {
      {5, "0m  5s"}, {3725, "1h 2m  5s"}, {90061, "1 days 1h 1m "}, {7 * 86400 + 60, "7 days 1m "},
      {8 * 86400 + 3600 + 60, "8 days 1h "}, {4294967295u, "49710 days 6h "}};
  for (const auto& [s, text] : seconds) EXPECT_EQ(seqmirror::SecondsToText(s), text) << s;

  // 1048575 bytes is 1023.999 KB, which becomes "1023.9 KB". 3.25 MB becomes "3.2 MB". So the
  // decimal is cut, not rounded. MB is the largest unit: 5 × 2^40 bytes becomes 5242880 MB.
  const std::vector<std::pair<int64_t, std::string>> sizes = {
      {0, "0 bytes"}, {1023, "1023 bytes"}, {1536, "1.5 KB"}, {1048575, "1023.9 KB"},
      {3 * 1048576 + 1048576 / 4, "3.2 MB"}, {int64_t(5) << 40, "5242880 MB"}};
  for (const auto& [n, text] : sizes) EXPECT_EQ(BytesToTextShort(n, 1), text) << n;
}

TEST(SeqmirrorNames, OnlyPlainFileNamesFromTheServerAreUsable) {
  // Names up to 255 characters are accepted, leading dots and blanks included. Rejected are the
  // empty name, "." and "..", either slash, CR/LF, NUL and 256 characters.
  for (const std::string& ok : std::vector<std::string>{"nt.00.tar.gz", "..tar.gz", "a b.tar.gz", std::string(255, 'x')})
    EXPECT_TRUE(IsSafeRemoteName(ok)) << ok;
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", "../nt.tar.gz", "/etc/passwd", "a\\b.tar.gz", "x\r\nDELE y",
                                std::string("nul\0l", 5), std::string(256, 'x')})
    EXPECT_FALSE(IsSafeRemoteName(bad)) << PrintableName(bad);
  // Each control character is shown as '?'.
  EXPECT_EQ(PrintableName("x\r\ny"), "x??y");
  // FileNameNoExt drops the folder and only the last extension.
  EXPECT_EQ(FileNameNoExt("/tmp/Blast DB/nt.00.tar.gz"), "nt.00.tar");
  EXPECT_EQ(FileNameNoExt("README"), "README");
}

TEST(SeqmirrorChecksum, KnownDigestsAndChecksumFiles) {
  // These are the standard MD5 test vectors.
  EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5Hex("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
            "57edf4a22be3c955ac49da2e2107b67a");
  testsupport::TempDir dir;
  std::string big(3 << 20, '\0');
  // 3 MiB of varied content, so summing takes several reads and the result can be checked against
  // Md5Hex of the same bytes.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
  testsupport::WriteAll(dir / "big", big);
  std::string hex;
  int pumps = 0;
  ASSERT_TRUE(Md5OfFile((dir / "big").string(), hex, [&] { ++pumps; }));
  EXPECT_EQ(hex, Md5Hex(big));
  EXPECT_GE(pumps, 3) << "the window keeps answering while a large file is summed";
  // The digest of the whole file, read in slices, agrees with coreutils.
  std::string md5sum;
  // The cross-check with md5sum runs only where that program exits with 0.
  if (vantor::RunProgramOutput({"md5sum", (dir / "big").string()}, md5sum) == 0)
    EXPECT_EQ(hex, md5sum.substr(0, 32));
  EXPECT_FALSE(Md5OfFile((dir / "missing").string(), hex));

  // The first word must be exactly 32 hex digits and comes back in lower case. 31 or 34 digits, or
  // any other text, give "".
  EXPECT_EQ(Md5FromChecksumText("900150983CD24FB0D6963F7D28E17F72  nt.00.tar.gz\n"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5FromChecksumText("900150983cd24fb0d6963f7d28e17f72"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5FromChecksumText("900150983cd24fb0d6963f7d28e17f7  x"), "");
  EXPECT_EQ(Md5FromChecksumText("900150983cd24fb0d6963f7d28e17f72ab x"), "");
  EXPECT_EQ(Md5FromChecksumText("<html>"), "");
}

TEST(SeqmirrorListing, MlsdAndUnixListingsGiveNamesSizesAndDates) {
  // Fact names are matched without regard to case, and fractional seconds are accepted. The "."
  // entry and the unparsable line are skipped, so five lines give three entries. A folder is kept,
  // with IsFolder set.
  const auto mlsd = ParseMlsdListing(
      "type=cdir;modify=20140201120000; .\r\n"
      "type=file;size=123456789012;modify=20140201120000;perm=r; nt.00.tar.gz\r\n"
      "Type=File;Size=5;Modify=20140202000000.123; name with blanks.tar.gz\r\n"
      "type=dir;modify=20140201120000; sub\r\n"
      "garbage\r\n");
  ASSERT_EQ(mlsd.size(), 3u);
  EXPECT_EQ(mlsd[0].Name, "nt.00.tar.gz");
  EXPECT_EQ(mlsd[0].Size, 123456789012LL);
  // The modify time is read as UTC and turned into local days.
  EXPECT_DOUBLE_EQ(mlsd[0].ModifiedDate, UtcToLocalDays(1391256000));
  EXPECT_EQ(mlsd[1].Name, "name with blanks.tar.gz");
  EXPECT_TRUE(mlsd[2].IsFolder);

  // Entries that show a time instead of a year take their year from now. Dec 31, which would lie
  // after now in the current year, goes to the year before.
  const double now = UtcToLocalDays(1391256000 + 40 * 86400);  // mid-March 2014
  const auto ls = ParseUnixListing(
      "total 3\n"
      "-rw-r--r--   1 ftp      anonymous 4000000000 Feb 01 12:00 nt.00.tar.gz\n"
      "-r--r--r--   1 ftp      anonymous        33 Dec 24  2013 nt.00.tar.gz.md5\n"
      "-rw-r--r--   1 ftp      anonymous         7 Dec 31 23:00 last year.tar.gz\n"
      "lrwxrwxrwx   1 ftp      anonymous         7 Feb 01 12:00 link.tar.gz -> nt.00.tar.gz\n"
      "drwxr-xr-x   2 ftp      anonymous      4096 Feb 01 12:00 folder\n",
      now);
  // The "total" line is skipped. A link keeps only the part of its name before " -> ".
  ASSERT_EQ(ls.size(), 5u);
  EXPECT_EQ(ls[0].Name, "nt.00.tar.gz");
  EXPECT_EQ(ls[0].Size, 4000000000LL);
  EXPECT_DOUBLE_EQ(ls[0].ModifiedDate, UtcToLocalDays(1391256000));
  EXPECT_DOUBLE_EQ(ls[1].ModifiedDate, UtcToLocalDays(1387843200));  // 2013-12-24 00:00 UTC
  EXPECT_EQ(ls[2].Name, "last year.tar.gz");
  EXPECT_DOUBLE_EQ(ls[2].ModifiedDate, UtcToLocalDays(1388530800));  // 2013-12-31 23:00 UTC
  EXPECT_EQ(ls[3].Name, "link.tar.gz");
  EXPECT_TRUE(ls[4].IsFolder);
}

TEST(SeqmirrorUnpack, RefusedWithoutRoomOrArchive) {
  testsupport::TempDir dir;
  TRamLog log;
  log.SetVerbosity(1);
  TPiece piece;
  piece.Log = &log;
  piece.Name = "nt.00.tar.gz";
  piece.TempFolder = dir.str();
  piece.BlastDBFolder = dir.str();
  // 100 MiB needs 270 MiB on the database folder's drive: here far more than there is.
  piece.Size = PathFreeSpace(dir.str()) / 2 + 1;
  EXPECT_FALSE(piece.Unpack());
  EXPECT_NE(log.GetWarnings().find("Not enough free space to unpack nt.00.tar.gz. You need to free AT LEAST "),
            std::string::npos);
  EXPECT_NE(log.GetInfo().find("Unpacking database. This may take a while..."), std::string::npos);
  EXPECT_FALSE(piece.Unpacked);

  log.Clear();
  piece.Size = 100;
  // With 100 bytes there is room, so the next check, that the archive exists, fails and names the
  // full path.
  EXPECT_FALSE(piece.Unpack());
  EXPECT_NE(log.GetErrors().find("Volume file does not exist: " + dir.str() + "nt.00.tar.gz"), std::string::npos);

  testsupport::WriteAll(dir / "ok.log", "7-Zip\n\nEverything is Ok\n");
  testsupport::WriteAll(dir / "bad.log", "ERROR: Data Error\n");
  // UnpackLogOk is true for the log with "Everything is Ok", false for the log without it, and
  // false for a missing log.
  EXPECT_TRUE(TPiece::UnpackLogOk((dir / "ok.log").string()));
  EXPECT_FALSE(TPiece::UnpackLogOk((dir / "bad.log").string()));
  EXPECT_FALSE(TPiece::UnpackLogOk((dir / "none.log").string()));
}

TEST(SeqmirrorUnpack, ProgramsRunWithAnArgumentVectorAndTheirOutputInAFile) {
  testsupport::TempDir dir;
  const std::string out = dir.str() + "out.log";
  int pumps = 0, code = -1;
  std::string why;
  // An argument that a shell would take apart stays one argument.
  ASSERT_TRUE(ExecuteAndWait({"sh", "-c", "printf '%s|' \"$0\" \"$1\"; echo err >&2; sleep 0.1; exit 4",
                              "a b; touch " + dir.str() + "pwned", "$(x)"},
                             out, [&] { ++pumps; }, &why, &code))
      << why;
  EXPECT_EQ(testsupport::ReadAll(out), "a b; touch " + dir.str() + "pwned|$(x)|err\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  // The child's exit code 4 comes back through code. The 0.1 s sleep gives the pump callback time
  // to run.
  EXPECT_EQ(code, 4);
  EXPECT_GT(pumps, 0);
  // A program that cannot be started returns false and fills why.
  EXPECT_FALSE(ExecuteAndWait({"no-such-program-here"}, out, {}, &why));
  EXPECT_FALSE(why.empty());
}
