/*
 * Unit tests for the path, folder, file and drive helpers declared in cIO.h. Most tests work
 * inside a TempDir or an XdgSandbox, so they touch no real user folders. MessageCatcher records
 * each message the *Msg variants show, so tests can check both the returned value and the message
 * kind and text. Expected values are written out in full, which makes each test a worked example
 * of the helper's rules.
 */
#include "cIO.h"

#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "IOTestEnv.h"
#include "VantorAssert.h"
#include "cPlatforms.h"

namespace fs = std::filesystem;
using testsupport::WriteAll;
using vantor::TMsgKind;

namespace {

// Each row shows how one path splits apart. A trailing '/' means the path has no file name
// ("/a/b/" gives an empty name), while "/a/b" treats b as the name. Only the last dot starts the
// extension, and a leading dot such as ".bashrc" is part of the name.
TEST(PathTexts, TableOfCases) {
  struct Case {
    const char* path;
    const char* folder;
    const char* nameNoExt;
    const char* lastFolder;
    const char* suffixed;  // SuffixFileName(path, "_x")
    const char* prefixed;  // PrefixFileName(path, "p_")
  } cases[] = {
      {"/a/b/file.txt", "/a/b/", "file", "b", "/a/b/file_x.txt", "/a/b/p_file.txt"},
      {"/a/b/", "/a/b/", "", "b", "/a/b/_x", "/a/b/p_"},
      {"/a/b", "/a/", "b", "a", "/a/b_x", "/a/p_b"},
      {"file.tar.gz", "", "file.tar", "", "file.tar_x.gz", "p_file.tar.gz"},
      {"/x/.bashrc", "/x/", ".bashrc", "x", "/x/.bashrc_x", "/x/p_.bashrc"},
      {"/file", "/", "file", "", "/file_x", "/p_file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFolder(c.path), c.folder);
    EXPECT_EQ(ExtractNameNoExt(c.path), c.nameNoExt);
    EXPECT_EQ(LastFolderName(c.path), c.lastFolder);
    EXPECT_EQ(SuffixFileName(c.path, "_x"), c.suffixed);
    EXPECT_EQ(PrefixFileName(c.path, "p_"), c.prefixed);
  }
  // An empty text stays empty instead of becoming "/", and a delimiter that is already there is
  // not doubled.
  EXPECT_EQ(TrailDelimiter(""), "");
  EXPECT_EQ(TrailDelimiter("/a"), "/a/");
  EXPECT_EQ(TrailDelimiter("/a/"), "/a/");
  // ExtractFolder refuses an empty path by throwing EIOError rather than returning an empty
  // folder.
  try {
    ExtractFolder("");
    FAIL() << "no exception";
  } catch (const EIOError& e) {
    EXPECT_STREQ(e.what(), "The path cannot be empty!");
  }
}

TEST(PathTexts, ShortenFileNameCutsOnlyTheName) {
  // "/home/d/" (8) plus ".scf" (4) use 12 of the 20 characters, which leaves 8 for the name:
  // "averyver".
  EXPECT_EQ(ShortenFileName("/home/d/averyverylongname.scf", 20), "/home/d/averyver.scf");
  EXPECT_EQ(ShortenFileName("/home/d/short.scf", 20), "/home/d/short.scf");
  // Characters, not bytes: a cut never splits a multi-byte letter.
  EXPECT_EQ(ShortenFileName("/d/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.ab1", 9), "/d/\xC3\xA9\xC3\xA9.ab1");
  // Folder and extension alone longer than the limit: the name part goes entirely.
  EXPECT_EQ(ShortenFileName("/long/folder/name.scf", 10), "/long/folder/.scf");
}

TEST(PathTexts, CorrectFilenameAndForceDelimiters) {
  // The spaces at both ends are trimmed, and each reserved character inside is replaced.
  EXPECT_EQ(CorrectFilename(" my:file?.txt ", '_'), "my_file_.txt");
  // Slashes, backslashes, quotes, pipes, angle brackets, '*' and tabs are each replaced one for
  // one.
  EXPECT_EQ(CorrectFilename("a/b\\c|d\"e<f>g*h\ti", '-'), "a-b-c-d-e-f-g-h-i");
  // A tab or newline at either end is replaced rather than trimmed, and multi-byte letters pass
  // through unchanged.
  EXPECT_EQ(CorrectFilename("\t\xC3\xA9t\xC3\xA9\n", '_'), "_\xC3\xA9t\xC3\xA9_");
  // The two flags ask for a leading and a trailing delimiter; a delimiter already present is kept,
  // not doubled.
  EXPECT_EQ(ForceDelimiters("a", '/', true, true), "/a/");
  EXPECT_EQ(ForceDelimiters("/a/", '/', true, true), "/a/");
  EXPECT_EQ(ForceDelimiters("a", '/', false, true), "a/");
  // An empty path breaks an assertion instead of giving just "/".
  EXPECT_THROW(ForceDelimiters("", '/', true, true), vantor::EAssertionFailed);
}

TEST(AppFolders, DataFolderFollowsXdgAndChecksTheName) {
  iotest::XdgSandbox sandbox;
  AppName = "DNA Corvo";
  // The sandbox makes its data/ folder the data home, so the app folder is that folder plus
  // AppName and '/'.
  EXPECT_EQ(AppDataFolder(), sandbox.Dir.str() + "data/DNA Corvo/");
  // AppDataFolder only computes the path; AppDataFolderForce is the variant that creates the
  // folder.
  EXPECT_FALSE(FolderExists(AppDataFolder()));
  EXPECT_EQ(AppDataFolderForce(), AppDataFolder());
  EXPECT_TRUE(FolderExists(AppDataFolder()));
  // With an explicit name, the folder for that name is returned instead of the one for AppName.
  EXPECT_EQ(AppDataFolder("Seqmirror"), sandbox.Dir.str() + "data/Seqmirror/");
  {
    // A relative XDG_DATA_HOME is ignored, as the XDG rules say.
    iotest::ScopedEnv rel("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(AppDataFolder(), sandbox.HomeDir() + "/.local/share/DNA Corvo/");
  }
  // A name with either kind of slash, or one that is "." or "..", would point outside the data
  // folder, so each is rejected with a message that names it.
  for (const char* bad : {"a/b", "a\\b", "..", "."}) {
    AppName = bad;
    try {
      AppDataFolder();
      ADD_FAILURE() << bad;
    } catch (const vantor::EAssertionFailed& e) {
      EXPECT_NE(std::string(e.what()).find("Invalid chars in AppName: " + std::string(bad)), std::string::npos);
    }
  }
  // An empty AppName is refused as well.
  AppName.clear();
  EXPECT_THROW(AppDataFolder(), vantor::EAssertionFailed);
}

TEST(AppFolders, ProgramFolderAndMissingSystemFolder) {
  const std::string app = AppFolder();
  ASSERT_FALSE(app.empty());
  EXPECT_EQ(app.back(), '/');
  // The program folder is the one holding the test binary, with a trailing '/'.
  EXPECT_TRUE(FileExists(app + "vantor_core_tests"));
  // The test program has no system/ folder: the answer is still the folder beside it.
  EXPECT_EQ(AppSysFolder(), app + "system/");
}

TEST(AppFolders, StandardFoldersFromUserDirs) {
  iotest::XdgSandbox sandbox;
  fs::create_directories(sandbox.Dir / "config");
  // The $HOME in a quoted value is expanded to the sandbox home; MUSIC is set only to show that
  // other keys are read too.
  WriteAll(sandbox.Dir / "config/user-dirs.dirs",
           "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_MUSIC_DIR=\"/music\"\n");
  EXPECT_EQ(GetMyDocuments(), sandbox.HomeDir() + "/Dokumente/");
  EXPECT_EQ(GetDesktopFolder(), sandbox.HomeDir() + "/Desktop/");  // unset: ~/Desktop
  // A key missing from the file falls back to the home folder itself, with no trailing '/' added.
  EXPECT_EQ(vantor::XdgUserDir("PICTURES"), sandbox.HomeDir());    // unset: home
  // The start-menu folder comes from the data home, not from user-dirs.dirs.
  EXPECT_EQ(GetStartMenuFolder(), sandbox.Dir.str() + "data/applications/");
  EXPECT_FALSE(FolderExists(GetMyDocuments()));
  // Passing true makes GetSpecialFolder create the folder, which the next check confirms.
  EXPECT_EQ(GetSpecialFolder(sfPersonal, true), GetMyDocuments());
  EXPECT_TRUE(FolderExists(GetMyDocuments()));
}

TEST(Folders, ExistsCreateForceAndMessages) {
  testsupport::TempDir dir;
  iotest::MessageCatcher msgs;
  EXPECT_TRUE(FolderExists(dir.str()));
  // A trailing space makes it a different folder name, so the check fails.
  EXPECT_FALSE(FolderExists(dir.str() + " "));
  EXPECT_FALSE(FolderExists(""));

  // The empty path is reported as info, while a missing folder and a relative path are errors;
  // message lines are split by "\r\n".
  struct Case {
    std::string path;
    TMsgKind kind;
    std::string text;
  } cases[] = {
      {"", TMsgKind::mkInfo, "No folder specified!"},
      {dir.str() + "missing", TMsgKind::mkError, "Folder does not exist:\r\n" + dir.str() + "missing"},
      {"relative/missing", TMsgKind::mkError,
       "A relative path was provided instead of a full path!\r\nrelative/missing"},
  };
  for (const auto& c : cases) {
    msgs.Shown.clear();
    EXPECT_FALSE(FolderExistsMsg(c.path));
    ASSERT_EQ(msgs.Shown.size(), 1u) << c.path;
    EXPECT_EQ(msgs.Shown[0].first, c.kind);
    EXPECT_EQ(msgs.Shown[0].second, c.text);
  }

  msgs.Shown.clear();
  // ForceFolder returns 0 for a folder that already exists, 1 for one it created (with any missing
  // parents), and -1 on failure.
  EXPECT_EQ(ForceFolder(dir.str()), 0);
  EXPECT_EQ(ForceFolder(dir.str() + "a/b/c/"), 1);
  EXPECT_TRUE(ForceFolderMsg(dir.str()));
  // ForceFolderMsg also takes a path with no trailing '/', and it shows nothing on success.
  EXPECT_TRUE(ForceFolderMsg(dir.str() + "x/y"));
  EXPECT_TRUE(msgs.Shown.empty());
  WriteAll(dir / "file", "in the way");
  // A regular file in the path blocks the creation, so the result is -1 and a message starting
  // with "Cannot create folder" is shown.
  EXPECT_EQ(ForceFolder(dir.str() + "file/sub/"), -1);
  EXPECT_FALSE(ForceFolderMsg(dir.str() + "file/sub/"));
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].second.rfind("Cannot create folder: " + dir.str() + "file/sub/\r\nProbably", 0), 0u);
  EXPECT_THROW(ForceFolder(""), vantor::EAssertionFailed);
  EXPECT_TRUE(IsFolder(dir.str()));
  EXPECT_FALSE(IsFolder(dir.str() + "file"));
}

TEST(Folders, EmptyFolderKeepsTheFolderAndLeavesLinkedDataAlone) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "out/sub");
  fs::create_directories(dir / "elsewhere");
  WriteAll(dir / "out/a.txt", "a");
  WriteAll(dir / "out/sub/b.txt", "b");
  WriteAll(dir / "elsewhere/keep.txt", "k");
  fs::create_directory_symlink(dir / "elsewhere", dir / "out/link");
  // The contents go, subfolders included, but the folder itself stays; the symlink is removed as a
  // link, so the data it points to survives.
  EmptyFolder(dir.str() + "out");
  EXPECT_TRUE(fs::is_directory(dir / "out"));
  EXPECT_TRUE(fs::is_empty(dir / "out"));
  EXPECT_TRUE(fs::exists(dir / "elsewhere/keep.txt"));
  // A missing folder is neither an error nor created.
  EmptyFolder(dir.str() + "missing");  // nothing to do
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(Files, ExistsSizeDateAndMessages) {
  testsupport::TempDir dir;
  iotest::MessageCatcher msgs;
  WriteAll(dir / "f.bin", std::string(1500, 'x'));
  EXPECT_TRUE(FileExistsMsg(dir.str() + "f.bin"));
  // The path names a folder, so it fails and the message quotes the path.
  EXPECT_FALSE(FileExistsMsg(dir.str()));  // a folder is no file
  EXPECT_FALSE(FileExistsMsg(""));
  ASSERT_EQ(msgs.Shown.size(), 2u);
  EXPECT_EQ(msgs.Shown[0].second, "File \"" + dir.str() + "\" does not exist");
  EXPECT_EQ(msgs.Shown[1].second, "No file specified!");
  EXPECT_EQ(msgs.Shown[1].first, TMsgKind::mkInfo);

  EXPECT_EQ(GetFileSize(dir.str() + "f.bin"), 1500);
  try {
    GetFileSize(dir.str() + "none");
    FAIL() << "no exception";
  } catch (const EIOError& e) {
    EXPECT_STREQ(e.what(), "GetFileSize - File does not exist!");
  }
  // 1500 / 1024 = 1.4648..., cut after two decimals.
  EXPECT_EQ(GetFileSizeFormat(dir.str() + "f.bin"), "1.46 KB");
  WriteAll(dir / "empty.bin", "");
  // A zero size is shown as "0 Bytes", with no unit scaling.
  EXPECT_EQ(GetFileSizeFormat(dir.str() + "empty.bin"), "0 Bytes");
  EXPECT_THROW(GetFileSizeFormat(dir.str() + "none"), EIOError);

  // 2020-03-04 05:06:07 local time is day 43894 of the date-time scale.
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0. tm_isdst = -1 lets mktime decide daylight time, so
  // the stamp stays at local 05:06:07.
  t.tm_year = 120;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 5;
  t.tm_min = 6;
  t.tm_sec = 7;
  t.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (dir.str() + "f.bin").c_str(), times, 0), 0);
  // 18367 seconds after midnight divided by 86400 gives about 0.2126 of a day; a missing file
  // gives -1 instead of throwing.
  EXPECT_NEAR(GetFileDate(dir.str() + "f.bin"), 43894 + (5 * 3600 + 6 * 60 + 7) / 86400.0, 1e-7);
  EXPECT_EQ(GetFileDate(dir.str() + "none"), -1);
}

TEST(Files, InUseAnswersFromAdvisoryLocks) {
  testsupport::TempDir dir;
  const std::string f = dir.str() + "data.ab1";
  WriteAll(f, "abc");
  // With no lock held, the file counts as free.
  EXPECT_FALSE(FileIsInUse(f));
  {
    const int fd = ::open(f.c_str(), O_RDONLY);
    // A shared flock lock already counts as in use, not only an exclusive lock.
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);
    EXPECT_TRUE(FileIsInUse(f));
    ::close(fd);
  }
  {
    const int fd = ::open(f.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // An open-file-description write lock from fcntl is detected as well, not only flock locks.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &fl), 0);
    EXPECT_TRUE(FileIsInUse(f));
    ::close(fd);
  }
  // Closing each descriptor released its lock, so the file is free again.
  EXPECT_FALSE(FileIsInUse(f));
  try {
    FileIsInUse(dir.str() + "gone.ab1");
    FAIL() << "no exception";
  } catch (const EIOError& e) {
    EXPECT_EQ(std::string(e.what()), "File does not exist!\r\n" + dir.str() + "gone.ab1");
  }
}

// Each probe removes what it created: no test file and no new.txt are left, and an existing file
// keeps its content.
TEST(Files, CanWriteToLeavesNothingBehind) {
  testsupport::TempDir dir;
  iotest::MessageCatcher msgs;
  WriteAll(dir / "existing.txt", "keep me");
  EXPECT_TRUE(CanWriteTo(dir.str()));
  EXPECT_TRUE(CanWriteTo(dir.str().substr(0, dir.str().size() - 1)));  // folder without '/'
  EXPECT_TRUE(CanWriteTo(dir.str() + "new.txt"));
  EXPECT_TRUE(CanWriteTo(dir.str() + "existing.txt"));
  EXPECT_EQ(testsupport::ReadAll(dir / "existing.txt"), "keep me");
  EXPECT_FALSE(fs::exists(dir / "WriteAccessTest.DeleteMe"));
  EXPECT_FALSE(fs::exists(dir / "new.txt"));
  // A missing parent folder makes the answer false, and CanWriteTo itself shows no message.
  EXPECT_FALSE(CanWriteTo(dir.str() + "missing/new.txt"));
  EXPECT_FALSE(CanWriteTo(""));
  EXPECT_TRUE(msgs.Shown.empty());

  EXPECT_FALSE(CanWriteToMsg(dir.str() + "missing/new.txt"));
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].second, CannotWriteMessage(dir.str() + "missing/new.txt"));
  EXPECT_EQ(CannotWriteMessage("/x").rfind("Cannot write to \"/x\"\r\n\r\nPossilbe cause:\r\n * the file", 0), 0u);

  // Root ignores folder permission bits, so the read-only folder check runs only for other users;
  // afterwards the folder gets back full rights so the TempDir can be removed.
  if (::geteuid() != 0) {
    fs::create_directory(dir / "ro");
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(CanWriteTo(dir.str() + "ro/"));
    fs::permissions(dir / "ro", fs::perms::owner_all);
  }
}

TEST(Files, CanWriteToRefusesAReadOnlyFileAlsoToRoot) {
  testsupport::TempDir dir;
  iotest::MessageCatcher msgs;
  const std::string file = dir.str() + "locked.fasta";
  WriteAll(file, ">a\nAC\n");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  // The file mode alone decides here: the check does not depend on the user id, so root gets false
  // too.
  EXPECT_FALSE(CanWriteTo(file));
  EXPECT_FALSE(CanWriteToMsg(file));
  ASSERT_EQ(msgs.Shown.size(), 1u);
  EXPECT_EQ(msgs.Shown[0].second, CannotWriteMessage(file));
  // Saving it is refused the same way, and the text the user had stays.
  EXPECT_FALSE(StringToFile(file, ">b\nGG\n", 1, false));
  EXPECT_EQ(testsupport::ReadAll(file), ">a\nAC\n");
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  EXPECT_TRUE(CanWriteTo(file));
}

TEST(Drives, LettersAndFreeSpace) {
  // Letters map case-insensitively from 1 for A, so c gives 3.
  EXPECT_EQ(DriveLetterToNumber('c'), 3);
  EXPECT_EQ(DriveLetterToNumber('A'), 1);
  EXPECT_EQ(DriveLetterToNumber('b'), 2);
  testsupport::TempDir dir;
  EXPECT_TRUE(DriveIsReady(dir.str()));
  EXPECT_TRUE(DriveHasSize(dir.str()));
  EXPECT_GT(DriveFreeSpace(dir.str()), 0);
  // A missing folder makes the drive not ready, and its free space reads 0 rather than throwing.
  EXPECT_FALSE(DriveIsReady(dir.str() + "missing/"));
  EXPECT_EQ(DriveFreeSpace(dir.str() + "missing/"), 0);
  // One decimal at most; the free space itself changes while other programs write.
  const std::string free = DriveFreeSpaceFormat(dir.str());
  // The exact value cannot be fixed, so only the shape is checked: a whole number, at most one
  // decimal, then a unit.
  EXPECT_TRUE(std::regex_match(free, std::regex(R"(\d+(\.\d)? (bytes|KB|MB|GB|TB))"))) << free;
  // A missing folder formats as "0 Bytes" with a capital B, unlike the lower-case "bytes" the
  // pattern allows.
  EXPECT_EQ(DriveFreeSpaceFormat(dir.str() + "missing/"), "0 Bytes");
}

}  // namespace
