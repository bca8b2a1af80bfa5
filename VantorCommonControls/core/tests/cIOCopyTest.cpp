#include "cIO.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <fcntl.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "IOTestEnv.h"
#include "Trash.h"

namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

std::vector<std::string> Names(const fs::path& Dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(Dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CopyMove, FileCopyHonoursOverwriteAndLeavesNoTemporaries) {
  testsupport::TempDir dir;
  WriteAll(dir / "src.ab1", "new");
  WriteAll(dir / "old.ab1", "old");
  const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, (dir / "src.ab1").c_str(), times, 0);

  EXPECT_TRUE(FileCopy(dir.str() + "src.ab1", dir.str() + "copy.ab1", false));
  EXPECT_EQ(ReadAll(dir / "copy.ab1"), "new");
  EXPECT_EQ(fs::last_write_time(dir / "copy.ab1"), fs::last_write_time(dir / "src.ab1"));
  EXPECT_FALSE(FileCopy(dir.str() + "src.ab1", dir.str() + "old.ab1", false));
  EXPECT_EQ(ReadAll(dir / "old.ab1"), "old");
  EXPECT_TRUE(FileCopy(dir.str() + "src.ab1", dir.str() + "old.ab1", true));
  EXPECT_EQ(ReadAll(dir / "old.ab1"), "new");
  EXPECT_TRUE(FileCopy(dir.str() + "src.ab1", dir.str() + "src.ab1", true));  // onto itself
  EXPECT_EQ(ReadAll(dir / "src.ab1"), "new");

  fs::create_directory(dir / "folder");
  EXPECT_FALSE(FileCopy(dir.str() + "missing", dir.str() + "x", true));
  EXPECT_FALSE(FileCopy(dir.str() + "src.ab1", dir.str() + "folder", true));
  EXPECT_FALSE(FileCopy(dir.str() + "folder", dir.str() + "x", true));
  EXPECT_FALSE(FileCopy(dir.str() + "src.ab1", dir.str() + "nofolder/x", true));
  EXPECT_TRUE(CopyFileTo(dir.str() + "src.ab1", dir.str() + "folder", false));
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"copy.ab1", "folder", "old.ab1", "src.ab1"}));
  EXPECT_EQ(Names(dir / "folder"), (std::vector<std::string>{"src.ab1"}));
}

TEST(CopyMove, MovesReplaceOnlyWhenAllowed) {
  testsupport::TempDir dir;
  WriteAll(dir / "a.txt", "a");
  WriteAll(dir / "b.txt", "b");
  EXPECT_TRUE(FileMove(dir.str() + "a.txt", dir.str() + "b.txt"));
  EXPECT_FALSE(fs::exists(dir / "a.txt"));
  EXPECT_EQ(ReadAll(dir / "b.txt"), "a");
  EXPECT_FALSE(FileMove(dir.str() + "a.txt", dir.str() + "c.txt"));

  WriteAll(dir / "c.txt", "c");
  EXPECT_FALSE(FileMove(dir.str() + "c.txt", dir.str() + "b.txt", false));
  EXPECT_EQ(ReadAll(dir / "b.txt"), "a");
  EXPECT_EQ(ReadAll(dir / "c.txt"), "c");
  EXPECT_TRUE(MoveFileTo(dir.str() + "b.txt", dir.str() + "out/deep", false));
  EXPECT_EQ(ReadAll(dir / "out/deep/b.txt"), "a");
  WriteAll(dir / "b.txt", "second");
  EXPECT_FALSE(MoveFileTo(dir.str() + "b.txt", dir.str() + "out/deep/", false));
  EXPECT_EQ(ReadAll(dir / "b.txt"), "second");
  EXPECT_EQ(ReadAll(dir / "out/deep/b.txt"), "a");
  EXPECT_TRUE(MoveFileTo(dir.str() + "b.txt", dir.str() + "out/deep/", true));
  EXPECT_EQ(ReadAll(dir / "out/deep/b.txt"), "second");
  WriteAll(dir / "blocker", "x");
  EXPECT_FALSE(MoveFileTo(dir.str() + "c.txt", dir.str() + "blocker/sub", true));
  EXPECT_TRUE(fs::exists(dir / "c.txt"));
}

// A move or copy that must not replace keeps that promise where the file system refuses the
// no-replace rename flag (the NFS client refuses every flag) and where it has no hard links
// either; folders, which have no hard links anywhere, move too. On NFS a reply can be lost: the
// client's retry then answers for the call already done (EEXIST for a link made, ENOENT for a
// name removed), and a soft mount answers EIO for a call the server carried out. Neither is a
// taken name nor a reason to remove the target again: the move is done, once.
TEST(CopyMove, NoReplaceHoldsWhereRenameFlagsOrHardLinksAreRefused) {
  struct Fs {
    const char* what;
    vantor::RFsRefusals refusals;
  };
  const Fs kinds[] = {{"a local file system", {}},
                      {"rename flags refused (NFS)", {.RenameFlags = true}},
                      {"NFS, the link's reply lost", {.RenameFlags = true, .LinkReplyLost = true}},
                      {"NFS, the source removal's reply lost", {.RenameFlags = true, .UnlinkReplyLost = true}},
                      {"soft NFS mount, the link made but answered EIO", {.RenameFlags = true, .LinkAnsweredEIO = true}},
                      {"soft NFS mount, the source removed but answered EIO",
                       {.RenameFlags = true, .UnlinkAnsweredEIO = true}},
                      {"rename flags and hard links refused", {.RenameFlags = true, .HardLinks = true}}};
  for (const Fs& k : kinds) {
    SCOPED_TRACE(k.what);
    vantor::RefuseFsFeaturesForTesting(k.refusals);
    testsupport::TempDir dir;
    WriteAll(dir / "a.ab1", "a");
    WriteAll(dir / "b.ab1", "b");
    fs::create_directories(dir / "side");
    WriteAll(dir / "side/b.ab1", "there before");

    EXPECT_TRUE(FileMove(dir.str() + "a.ab1", dir.str() + "side/a.ab1", false));
    EXPECT_FALSE(FileMove(dir.str() + "b.ab1", dir.str() + "side/b.ab1", false));
    EXPECT_TRUE(FileCopy(dir.str() + "b.ab1", dir.str() + "side/c.ab1", false));
    EXPECT_FALSE(FileCopy(dir.str() + "b.ab1", dir.str() + "side/b.ab1", false));
    fs::create_directories(dir / "run/sub");
    EXPECT_TRUE(FileMove(dir.str() + "run", dir.str() + "side/run", false));
    EXPECT_FALSE(FileMove(dir.str() + "side/run", dir.str() + "side/b.ab1", false));

    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"b.ab1", "side"}));
    EXPECT_EQ(Names(dir / "side"), (std::vector<std::string>{"a.ab1", "b.ab1", "c.ab1", "run"}));
    EXPECT_EQ(ReadAll(dir / "side/a.ab1"), "a");
    EXPECT_EQ(ReadAll(dir / "side/b.ab1"), "there before");
    EXPECT_EQ(ReadAll(dir / "side/c.ab1"), "b");
    EXPECT_EQ(ReadAll(dir / "b.ab1"), "b");
    EXPECT_TRUE(fs::is_directory(dir / "side/run/sub"));
    struct stat st {};
    EXPECT_EQ(::stat((dir / "side/a.ab1").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 1u);  // the link that claimed the name is the only one left
  }
  vantor::RefuseFsFeaturesForTesting({});
}

// The NFS way of a no-replace move links the file at the target, then removes the source name.
// When that removal fails, the target goes again and the file stays where it was, once.
TEST(CopyMove, AFailedSourceRemovalTakesBackOnlyTheLinkItMade) {
  vantor::RefuseFsFeaturesForTesting({.RenameFlags = true, .UnlinkRefused = true});
  testsupport::TempDir dir;
  WriteAll(dir / "a.ab1", "a");
  EXPECT_FALSE(FileMove(dir.str() + "a.ab1", dir.str() + "b.ab1", false));
  vantor::RefuseFsFeaturesForTesting({});
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.ab1"}));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "a.ab1").c_str(), &st), 0);
  EXPECT_EQ(st.st_nlink, 1u);
}

// A second name of the very file at the target before the move is a taken name, whatever the link
// then answers: it is never taken for a link made by a reply that got lost or came back EIO.
TEST(CopyMove, ANameHoldingTheSameFileBeforehandIsTakenWhateverTheLinkAnswers) {
  struct Fs {
    const char* what;
    vantor::RFsRefusals refusals;
  };
  const Fs kinds[] = {{"rename flags refused (NFS)", {.RenameFlags = true}},
                      {"NFS, the link's reply lost", {.RenameFlags = true, .LinkReplyLost = true}},
                      {"soft NFS mount, the link answered EIO", {.RenameFlags = true, .LinkAnsweredEIO = true}}};
  for (const Fs& k : kinds) {
    SCOPED_TRACE(k.what);
    testsupport::TempDir dir;
    WriteAll(dir / "a.ab1", "a");
    fs::create_hard_link(dir / "a.ab1", dir / "b.ab1");
    vantor::RefuseFsFeaturesForTesting(k.refusals);
    errno = 0;
    EXPECT_FALSE(FileMove(dir.str() + "a.ab1", dir.str() + "b.ab1", false));
    EXPECT_EQ(errno, EEXIST);
    vantor::RefuseFsFeaturesForTesting({});
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.ab1", "b.ab1"}));
    EXPECT_EQ(fs::hard_link_count(dir / "a.ab1"), 2u);
  }
}

// Another program may put a file or an empty folder at the target's name while a no-replace move
// or copy runs where rename flags are refused. Whatever it managed to put there stays; the move
// either took the name first (and the other program's attempt failed) or gives up.
TEST(CopyMove, WhatAnotherProgramPutsAtTheNameMeanwhileIsKept) {
  struct Fs {
    const char* what;
    vantor::RFsRefusals refusals;
  };
  const Fs kinds[] = {{"rename flags refused (NFS)", {.RenameFlags = true}},
                      {"rename flags and hard links refused", {.RenameFlags = true, .HardLinks = true}}};
  enum class Op { MoveFile, CopyFile, MoveFolder };
  const std::pair<Op, const char*> ops[] = {
      {Op::MoveFile, "a file moved"}, {Op::CopyFile, "a file copied"}, {Op::MoveFolder, "a folder moved"}};
  for (const Fs& k : kinds) {
    for (const auto& [op, how] : ops) {
      for (const bool folder : {false, true}) {
        SCOPED_TRACE(std::string(k.what) + ", " + how + ", the other program makes " +
                     (folder ? "an empty folder" : "a file"));
        testsupport::TempDir dir;
        const std::string source = dir.str() + "run", target = dir.str() + "side";
        if (op == Op::MoveFolder) {
          fs::create_directories(dir / "run" / "sub");
        } else {
          WriteAll(source, "ours");
        }
        bool otherMadeIt = false;
        vantor::OverrideNoReplaceMeanwhileForTesting([&](const std::string& Name) {
          if (folder) {
            otherMadeIt = ::mkdir(Name.c_str(), 0755) == 0;
            return;
          }
          const int fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
          if (fd < 0) return;
          otherMadeIt = ::write(fd, "theirs", 6) == 6;
          ::close(fd);
        });
        vantor::RefuseFsFeaturesForTesting(k.refusals);
        const bool done = op == Op::CopyFile ? FileCopy(source, target, false) : FileMove(source, target, false);
        vantor::RefuseFsFeaturesForTesting({});
        vantor::OverrideNoReplaceMeanwhileForTesting(nullptr);
        EXPECT_NE(done, otherMadeIt);
        if (otherMadeIt) {
          EXPECT_EQ(fs::is_directory(target), folder);
          if (!folder) {
            EXPECT_EQ(ReadAll(target), "theirs");
          } else {
            EXPECT_TRUE(fs::is_empty(target));
          }
        } else if (op == Op::MoveFolder) {
          EXPECT_TRUE(fs::is_directory(target + "/sub"));
        } else {
          EXPECT_EQ(ReadAll(target), "ours");
        }
        EXPECT_EQ(fs::exists(source), !done || op == Op::CopyFile);
        // No temporary file and no claim left behind.
        EXPECT_EQ(Names(dir.path()).size(), fs::exists(source) ? 2u : 1u);
      }
    }
  }
}

// Names up to the 255-byte limit (85 letters of a three-byte script) are copied and moved, to
// another file system too, although the temporary file beside the target needs a longer name.
TEST(CopyMove, LongNamesAreCopiedAndMovedWithinTheNameLimit) {
  testsupport::TempDir dir;
  struct stat a {}, b {};
  const bool otherFs = ::stat("/dev/shm", &b) == 0 && ::access("/dev/shm", W_OK) == 0 &&
                       ::stat(dir.str().c_str(), &a) == 0 && a.st_dev != b.st_dev;
  if (!otherFs) std::cout << "[  NOTE    ] no second writable file system at /dev/shm: moves stay on one\n";
  const std::string away = otherFs ? "/dev/shm/" + dir.path().filename().string() + ".away/" : dir.str() + "away/";
  fs::create_directories(away);
  struct Cleanup {
    std::string folder;
    ~Cleanup() {
      std::error_code ec;
      fs::remove_all(folder, ec);
    }
  } cleanup{away};
  for (const size_t bytes : {244u, 250u, 253u, 254u, 255u}) {
    // Three-byte letters, a few ASCII letters to reach the length, and the extension.
    std::string name;
    while (name.size() + 3 + 4 <= bytes) name += "\u4e2d";
    name += std::string(bytes - 4 - name.size(), 'x') + ".ab1";
    ASSERT_EQ(name.size(), bytes);
    SCOPED_TRACE(std::to_string(bytes) + " bytes");
    const fs::path folder = dir / std::to_string(bytes);
    fs::create_directories(folder / "copies");
    const std::string source = (folder / name).string();
    WriteAll(source, "sample");
    EXPECT_TRUE(FileCopy(source, (folder / "copies" / name).string(), false));
    EXPECT_FALSE(FileCopy(source, (folder / "copies" / name).string(), false));
    WriteAll(source, "newer");
    EXPECT_TRUE(FileCopy(source, (folder / "copies" / name).string(), true));
    EXPECT_EQ(ReadAll(folder / "copies" / name), "newer");
    EXPECT_EQ(Names(folder / "copies"), std::vector<std::string>{name});
    EXPECT_TRUE(FileMove(source, away + name, false));
    EXPECT_EQ(ReadAll(away + name), "newer");
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(Names(away), std::vector<std::string>{name});
    fs::remove(away + name);
  }
}

// The second disk of the moves below: /dev/shm where it is another file system than Dir's, else "".
std::string OtherDiskThan(const testsupport::TempDir& Dir) {
  struct stat a {}, b {};
  if (::stat("/dev/shm", &b) != 0 || ::access("/dev/shm", W_OK) != 0 || ::stat(Dir.str().c_str(), &a) != 0 ||
      a.st_dev == b.st_dev)
    return {};
  return "/dev/shm/" + Dir.path().filename().string() + ".away/";
}

// Removes a folder of the test's on another disk however the test ends.
struct RemovedAtEnd {
  std::string folder;
  ~RemovedAtEnd() {
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
};

// More than one buffer of the copy, so a flush before the last write would show.
std::string TracePayload() {
  std::string bytes(600 * 1024, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>("ACGT"[i % 4] + i / 4096 % 7);
  return bytes;
}

// A move to another disk copies the file; a power cut must never find the source gone and the
// copy not yet on the disk. So the whole copy is flushed before it gets the target's name, its
// folder is flushed after, and only then does the source go. However the copy is placed (a rename
// over an old file, a no-replace rename, a hard link where rename flags are refused) and
// whatever the removal answers on a soft mount.
TEST(CopyMove, AMoveToAnotherDiskIsOnTheDiskBeforeItsSourceGoes) {
  struct Case {
    const char* what;
    vantor::RFsRefusals refusals;
    bool realDisk;    // /dev/shm instead of a played EXDEV
    bool overwrite;
    bool oldTarget;   // a file at the target's name before
  };
  const Case cases[] = {
      {"a new name", {.OtherDisk = true}, false, false, false},
      {"over an old file", {.OtherDisk = true}, false, true, true},
      {"a new name, rename flags refused (NFS)", {.RenameFlags = true, .OtherDisk = true}, false, false, false},
      {"a new name, rename flags and hard links refused", {.RenameFlags = true, .HardLinks = true, .OtherDisk = true},
       false, false, false},
      {"the source removed but answered EIO", {.UnlinkAnsweredEIO = true, .OtherDisk = true}, false, false, false},
      {"a new name on /dev/shm", {}, true, false, false},
      {"over an old file on /dev/shm", {}, true, true, true},
  };
  const std::string payload = TracePayload();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    RemovedAtEnd away{c.realDisk ? OtherDiskThan(dir) : ""};
    if (c.realDisk && away.folder.empty()) {
      std::cout << "[  SKIPPED ] " << c.what << ": no second writable file system at /dev/shm\n";
      continue;
    }
    const std::string folder = c.realDisk ? away.folder : dir.str() + "side/";
    fs::create_directories(folder);
    const std::string source = dir.str() + "A01.ab1", target = folder + "A01.ab1";
    WriteAll(source, payload);
    if (c.oldTarget) WriteAll(target, "old");
    std::vector<std::string> steps;
    vantor::OverrideMoveStepsForTesting([&](const std::string& Step, const std::string& Path) {
      steps.push_back(Step);
      if (Step == "flush copy") {
        EXPECT_EQ(ExtractFolder(Path), folder);
        EXPECT_NE(Path, target);
        EXPECT_TRUE(ReadAll(Path) == payload) << "flushed before the whole copy was written";
      } else if (Step == "place") {
        EXPECT_EQ(Path, target);
      } else if (Step == "flush folder") {
        EXPECT_EQ(Path, folder);
        EXPECT_TRUE(ReadAll(target) == payload) << "the folder flushed before the copy had its name";
      } else if (Step == "remove source") {
        EXPECT_EQ(Path, source);
        EXPECT_TRUE(ReadAll(target) == payload);
      }
    });
    vantor::RefuseFsFeaturesForTesting(c.refusals);
    const bool moved = FileMove(source, target, c.overwrite);
    vantor::RefuseFsFeaturesForTesting({});
    vantor::OverrideMoveStepsForTesting(nullptr);
    EXPECT_TRUE(moved);
    EXPECT_EQ(steps, (std::vector<std::string>{"flush copy", "place", "flush folder", "remove source"}));
    EXPECT_FALSE(fs::exists(source));
    EXPECT_TRUE(ReadAll(target) == payload);
    EXPECT_EQ(Names(folder), std::vector<std::string>{"A01.ab1"});  // no temporary file left
  }
}

// Where a flush fails the copy may not be on the disk: the source stays. A copy that failed its
// flush goes again; one that was placed already stays beside the source (two copies lose
// nothing). A source that cannot be removed stays as well.
TEST(CopyMove, AMoveToAnotherDiskKeepsItsSourceWhereTheCopyMayNotBeOnTheDisk) {
  struct Case {
    const char* what;
    const char* failAt;            // the step before which the refusals below start
    vantor::RFsRefusals refusals;  // from that step on
    bool overwrite;
    const char* targetAfter;       // nullptr: no file there
  };
  const Case cases[] = {
      {"the copy's flush fails", "flush copy", {.FlushRefused = true}, false, nullptr},
      {"the copy's flush fails, over an old file", "flush copy", {.FlushRefused = true}, true, "old"},
      {"the folder's flush fails", "flush folder", {.FlushRefused = true}, false, "copy"},
      {"the source cannot be removed", "remove source", {.UnlinkRefused = true}, false, "copy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    fs::create_directories(dir / "side");
    const std::string source = dir.str() + "A01.ab1", target = dir.str() + "side/A01.ab1";
    WriteAll(source, "copy");
    if (c.overwrite) WriteAll(target, "old");
    vantor::RefuseFsFeaturesForTesting({.OtherDisk = true});
    vantor::OverrideMoveStepsForTesting([&](const std::string& Step, const std::string&) {
      if (Step != c.failAt) return;
      vantor::RFsRefusals r = c.refusals;
      r.OtherDisk = true;
      vantor::RefuseFsFeaturesForTesting(r);
    });
    errno = 0;
    EXPECT_FALSE(FileMove(source, target, c.overwrite));
    EXPECT_NE(errno, 0);
    vantor::RefuseFsFeaturesForTesting({});
    vantor::OverrideMoveStepsForTesting(nullptr);
    EXPECT_EQ(ReadAll(source), "copy");
    if (c.targetAfter) {
      EXPECT_EQ(ReadAll(target), c.targetAfter);
    } else {
      EXPECT_FALSE(fs::exists(target));
    }
    EXPECT_EQ(Names(dir / "side").size(), c.targetAfter ? 1u : 0u);  // no temporary file left
  }
}

TEST(CopyMove, MoveAcrossFileSystemsCopiesThenRemoves) {
  testsupport::TempDir dir;
  struct stat a {}, b {};
  if (::stat("/dev/shm", &b) != 0 || ::access("/dev/shm", W_OK) != 0 || ::stat(dir.str().c_str(), &a) != 0 ||
      a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second writable file system at /dev/shm";
  const std::string target = "/dev/shm/" + dir.path().filename().string() + ".moved";
  WriteAll(dir / "m.txt", "payload");
  EXPECT_TRUE(FileMove(dir.str() + "m.txt", target));
  EXPECT_EQ(ReadAll(target), "payload");
  EXPECT_FALSE(fs::exists(dir / "m.txt"));
  fs::remove(target);
}

TEST(CopyFolderTest, CopiesTreeAndCountsFailuresAtEveryDepth) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "src/a/b");
  WriteAll(dir / "src/top.txt", "1");
  WriteAll(dir / "src/a/mid.txt", "2");
  WriteAll(dir / "src/a/b/deep.txt", "3");
  EXPECT_EQ(CopyFolder(dir.str() + "src", dir.str() + "dst", false), 0);
  EXPECT_EQ(ReadAll(dir / "dst/a/b/deep.txt"), "3");
  EXPECT_EQ(ReadAll(dir / "dst/top.txt"), "1");

  // Existing files without overwrite fail; the deep ones count too.
  WriteAll(dir / "dst/a/b/deep.txt", "changed");
  WriteAll(dir / "dst/top.txt", "changed");
  EXPECT_EQ(CopyFolder(dir.str() + "src", dir.str() + "dst", false), 3);
  EXPECT_EQ(ReadAll(dir / "dst/a/b/deep.txt"), "changed");
  EXPECT_EQ(CopyFolder(dir.str() + "src", dir.str() + "dst", true), 0);
  EXPECT_EQ(ReadAll(dir / "dst/a/b/deep.txt"), "3");

  // A file where a subfolder should go: the folder and the two entries below it fail.
  fs::create_directories(dir / "dst2");
  WriteAll(dir / "dst2/a", "blocker");
  EXPECT_EQ(CopyFolder(dir.str() + "src", dir.str() + "dst2", true), 4);
  EXPECT_EQ(ReadAll(dir / "dst2/top.txt"), "1");

  EXPECT_EQ(CopyFolder(dir.str() + "missing", dir.str() + "dst3", true), -1);
  EXPECT_FALSE(fs::exists(dir / "dst3"));
}

TEST(CopyFolderTest, RefusesTargetInsideSourceAndCopiesFolderLinksAsLinks) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "src/sub");
  WriteAll(dir / "src/sub/f.txt", "f");
  WriteAll(dir / "outside.txt", "o");
  EXPECT_EQ(CopyFolder(dir.str() + "src", dir.str() + "src/sub/copy", true), -1);
  EXPECT_EQ(CopyFolder(dir.str() + "src/", dir.str() + "src", true), -1);
  EXPECT_FALSE(fs::exists(dir / "src/sub/copy"));

  fs::create_directory_symlink("..", dir / "src/sub/up");         // a loop back to src
  fs::create_symlink(dir / "outside.txt", dir / "src/file.lnk");  // a linked file: its contents
  EXPECT_EQ(CopyFolder(dir.str() + "src", dir.str() + "dst", false), 0);
  EXPECT_TRUE(fs::is_symlink(dir / "dst/sub/up"));
  EXPECT_EQ(fs::read_symlink(dir / "dst/sub/up"), fs::path(".."));
  EXPECT_FALSE(fs::is_symlink(dir / "dst/file.lnk"));
  EXPECT_EQ(ReadAll(dir / "dst/file.lnk"), "o");
  EXPECT_EQ(CopyFolder(dir.str() + "src", dir.str() + "dst", false), 3);  // all three exist now
  EXPECT_EQ(CopyFolder(dir.str() + "src", dir.str() + "dst", true), 0);
}

TEST(Listings, FilesBySeveralMasksFolderByFolder) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "run/B");
  fs::create_directories(dir / "run/a/deeper");
  for (const char* f : {"run/z.AB1", "run/y.scf", "run/notes.txt", "run/B/1.ab1", "run/a/2.SCF",
                        "run/a/deeper/3.ab1", "run/a/deeper/4.fasta"})
    WriteAll(dir / f, "x");
  fs::create_directory_symlink(dir / "run", dir / "run/a/loop");
  const std::string run = dir.str() + "run/";

  EXPECT_EQ(ListFilesOf(run, "*.ab1; *.scf", false).Lines(), (std::vector<std::string>{run + "y.scf", run + "z.AB1"}));
  EXPECT_EQ(ListFilesOf(dir.str() + "run", "*.ab1;*.scf", true).Lines(),
            (std::vector<std::string>{run + "y.scf", run + "z.AB1", run + "a/2.SCF", run + "a/deeper/3.ab1",
                                      run + "B/1.ab1"}));
  EXPECT_EQ(ListFilesOf(run, "*.*", false).Count(), 3);
  EXPECT_EQ(ListFilesOf(run, "", false).Count(), 3);
  EXPECT_EQ(ListFilesOf(dir.str() + "missing", "*.*", true).Count(), 0);

  EXPECT_EQ(ListSubFolders(run, false).Lines(), (std::vector<std::string>{run + "a/", run + "B/"}));
  EXPECT_EQ(ListSubFolders(run, true).Lines(),
            (std::vector<std::string>{run + "a/", run + "a/deeper/", run + "a/loop/", run + "B/"}));
  EXPECT_EQ(ListSubFolders(dir.str() + "missing", true).Count(), 0);
}

TEST(Listings, MaskMatching) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {{"a.ab1", "*.AB1", true},    {"a.ab1x", "*.ab1", false}, {"noext", "*.*", true},
               {"x12.scf", "x??.scf", true}, {"x1.scf", "x??.scf", false}, {"a.b.c", "*.c", true},
               {"abc", "a*b*c", true},       {"ac", "a*b*c", false},      {"[x].txt", "[x].txt", true}};
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(Delete, ForGoodRemovesTreesButNotWhatLinksPointTo) {
  testsupport::TempDir dir;
  iotest::MessageCatcher msgs;
  fs::create_directories(dir / "tree/sub");
  fs::create_directories(dir / "keep");
  WriteAll(dir / "keep/k.txt", "k");
  WriteAll(dir / "tree/sub/f.txt", "f");
  fs::create_directory_symlink(dir / "keep", dir / "tree/link");
  fs::create_directory_symlink(dir / "keep", dir / "toplink");
  EXPECT_TRUE(ShellDelete(dir.str() + "tree", false, false, true));
  EXPECT_TRUE(ShellDelete(dir.str() + "toplink", false, false, true));
  EXPECT_FALSE(fs::exists(dir / "tree"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "toplink")));
  EXPECT_EQ(ReadAll(dir / "keep/k.txt"), "k");
  EXPECT_TRUE(msgs.Shown.empty());

  EXPECT_FALSE(ShellDelete(dir.str() + "tree", false, false, true));
  EXPECT_TRUE(msgs.Shown.empty());  // silent
  EXPECT_FALSE(ShellDelete(dir.str() + "tree", false, false, false));
  EXPECT_EQ(msgs.Shown.size(), 1u);

  msgs.Answer = false;
  EXPECT_FALSE(ShellDelete(dir.str() + "keep", false, true, false));
  EXPECT_EQ(msgs.Asked.size(), 1u);
  EXPECT_TRUE(fs::exists(dir / "keep/k.txt"));
  EXPECT_TRUE(ShellDelete(dir.str() + "keep", false, true, true));  // silent: no question
  EXPECT_EQ(msgs.Asked.size(), 1u);
}

TEST(Delete, ToTrashFollowsTheFreedesktopLayout) {
  iotest::XdgSandbox sandbox;
  fs::create_directories(sandbox.Dir / "work/folder");
  WriteAll(sandbox.Dir / "work/my file%.ab1", "one");
  WriteAll(sandbox.Dir / "work/folder/inner.txt", "in");
  const std::string trash = sandbox.Dir.str() + "data/Trash/";
  EXPECT_EQ(vantor::HomeTrashFolder(), trash);

  const std::string file = sandbox.Dir.str() + "work/my file%.ab1";
  EXPECT_TRUE(ShellDelete(file, true, false, true));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(ReadAll(trash + "files/my file%.ab1"), "one");
  const std::string info = ReadAll(trash + "info/my file%.ab1.trashinfo");
  const std::regex form("\\[Trash Info\\]\nPath=(.*)\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(info, m, form)) << info;
  EXPECT_EQ(m[1].str(), vantor::TrashPathEncode(file));
  EXPECT_NE(m[1].str().find("my%20file%25.ab1"), std::string::npos);

  // The same name again gets a name of its own; the first stays.
  WriteAll(sandbox.Dir / "work/my file%.ab1", "two");
  EXPECT_TRUE(ShellDelete(file, true, false, true));
  EXPECT_EQ(ReadAll(trash + "files/my file%.ab1"), "one");
  EXPECT_EQ(ReadAll(trash + "files/my file%.ab1.2"), "two");
  EXPECT_TRUE(fs::exists(trash + "info/my file%.ab1.2.trashinfo"));

  EXPECT_TRUE(ShellDelete(sandbox.Dir.str() + "work/folder/", true, false, true));
  EXPECT_EQ(ReadAll(trash + "files/folder/inner.txt"), "in");
  EXPECT_FALSE(fs::exists(sandbox.Dir / "work/folder"));
  EXPECT_EQ(fs::status(trash).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(Delete, ToTrashOnAnotherFileSystemUsesItsTopFolderTrash) {
  iotest::XdgSandbox sandbox;
  struct stat a {}, b {};
  if (::stat("/dev/shm", &b) != 0 || ::access("/dev/shm", W_OK) != 0 || ::stat(sandbox.Dir.str().c_str(), &a) != 0 ||
      a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second writable file system at /dev/shm";
  struct stat top {};
  const std::string mount = "/dev/shm";
  // /dev/shm is normally a mount point of its own.
  if (::stat("/dev", &top) == 0 && top.st_dev == b.st_dev) GTEST_SKIP() << "/dev/shm is no mount point";
  const std::string uid = std::to_string(::getuid());
  const std::string topTrash = mount + "/.Trash-" + uid + "/";
  struct stat shared {};
  if (::lstat((mount + "/.Trash").c_str(), &shared) == 0) GTEST_SKIP() << "a shared .Trash exists there";
  const bool hadTrash = fs::exists(topTrash);
  const std::string name = sandbox.Dir.path().filename().string() + ".ab1";
  WriteAll(mount + "/" + name, "shm");
  EXPECT_TRUE(vantor::MoveToTrash(mount + "/" + name));
  EXPECT_EQ(ReadAll(topTrash + "files/" + name), "shm");
  EXPECT_NE(ReadAll(topTrash + "info/" + name + ".trashinfo").find("\nPath=" + name + "\n"), std::string::npos);
  fs::remove(topTrash + "files/" + name);
  fs::remove(topTrash + "info/" + name + ".trashinfo");
  if (!hadTrash) {  // only empty folders go, in case another run uses the same trash meanwhile
    std::error_code ec;
    fs::remove(topTrash + "files", ec);
    fs::remove(topTrash + "info", ec);
    fs::remove(topTrash, ec);
  }
}

}  // namespace
