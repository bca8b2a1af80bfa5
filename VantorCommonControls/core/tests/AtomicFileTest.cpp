#include "AtomicFile.h"

#include <csignal>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include <gtest/gtest.h>

#include "TestData.h"

TEST(AtomicFile, ReplacesWholeFileAndLeavesNoTemporary) {
  testsupport::TempDir dir;
  const auto file = dir / "a.txt";
  testsupport::WriteAll(file, "old contents");
  ASSERT_TRUE(vantor::WriteFileAtomic(file.string(), "new"));
  EXPECT_EQ(testsupport::ReadAll(file), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, LongestLegalNameStillWritten) {
  testsupport::TempDir dir;
  const auto file = dir / std::string(255, 'n');
  ASSERT_TRUE(vantor::WriteFileAtomic(file.string(), "x"));
  EXPECT_EQ(testsupport::ReadAll(file), "x");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, FailureKeepsTheOriginal) {
  testsupport::TempDir dir;
  std::string error;
  EXPECT_FALSE(vantor::WriteFileAtomic((dir / "missing" / "f").string(), "x", &error));
  EXPECT_FALSE(error.empty());
}

// ---- what the user had stays as it was: links, read-only files, owners and modes

namespace {

namespace fs = std::filesystem;

struct stat StatOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
  return st;
}

size_t EntriesIn(const fs::path& dir) { return std::distance(fs::directory_iterator(dir), {}); }

}  // namespace

TEST(AtomicFile, SavingThroughLinksWritesTheFinalTargetAndKeepsTheLinks) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "repo" / "seqs");
  fs::create_directories(dir / "work");
  const auto real = dir / "repo" / "seqs" / "a.fasta";
  testsupport::WriteAll(real, ">old\nAC\n");
  // work/a.fasta -> ../repo/link.fasta (relative) -> <abs>/repo/seqs/a.fasta
  fs::create_symlink(real, dir / "repo" / "link.fasta");
  fs::create_symlink("../repo/link.fasta", dir / "work" / "a.fasta");
  for (const bool sync : {true, false}) {
    const std::string text = sync ? ">new\nGT\n" : ">unsynced\nTT\n";
    std::string error;
    ASSERT_TRUE(vantor::WriteFileAtomic((dir / "work" / "a.fasta").string(), text, &error, sync)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "work" / "a.fasta"));
    EXPECT_TRUE(fs::is_symlink(dir / "repo" / "link.fasta"));
    EXPECT_EQ(fs::read_symlink(dir / "work" / "a.fasta"), "../repo/link.fasta");
    EXPECT_EQ(testsupport::ReadAll(real), text);
    EXPECT_EQ(EntriesIn(dir / "work"), 1u);
    EXPECT_EQ(EntriesIn(dir / "repo" / "seqs"), 1u);  // the temporary file was beside the target
  }
  ASSERT_TRUE(vantor::SyncFile((dir / "work" / "a.fasta").string()));

  // Through a link to a folder, ".." is the parent of the folder linked to, as for any open.
  fs::create_symlink("../repo/seqs", dir / "work" / "seqs");
  const auto viaParent = dir / "work" / "seqs" / ".." / "b.fasta";
  std::string error;
  ASSERT_TRUE(vantor::WriteFileAtomic(viaParent.string(), ">b\nA\n", &error)) << error;
  EXPECT_EQ(testsupport::ReadAll(dir / "repo" / "b.fasta"), ">b\nA\n");
  EXPECT_FALSE(fs::exists(dir / "work" / "b.fasta"));
  EXPECT_TRUE(vantor::SyncFile(viaParent.string()));
}

TEST(AtomicFile, DanglingLinkCreatesItsTargetAndALoopIsRefused) {
  testsupport::TempDir dir;
  fs::create_symlink("made.ini", dir / "settings.ini");
  ASSERT_TRUE(vantor::WriteFileAtomic((dir / "settings.ini").string(), "[S]\n"));
  EXPECT_TRUE(fs::is_symlink(dir / "settings.ini"));
  EXPECT_EQ(testsupport::ReadAll(dir / "made.ini"), "[S]\n");

  fs::create_symlink("b", dir / "a");
  fs::create_symlink("a", dir / "b");
  std::string error;
  EXPECT_FALSE(vantor::WriteFileAtomic((dir / "a").string(), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_symlink(dir / "a"));
  EXPECT_EQ(EntriesIn(dir.path()), 4u);
}

TEST(AtomicFile, ReadOnlyFileIsRefusedAlsoForRoot) {
  testsupport::TempDir dir;
  const auto file = dir / "project.CorvoProj";
  testsupport::WriteAll(file, "the user's data");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  fs::create_symlink("project.CorvoProj", dir / "link.CorvoProj");
  for (const auto& path : {file, dir / "link.CorvoProj"}) {
    std::string error;
    EXPECT_FALSE(vantor::WriteFileAtomic(path.string(), "replaced", &error)) << path;
    EXPECT_NE(error.find("Cannot replace"), std::string::npos) << error;
  }
  EXPECT_EQ(testsupport::ReadAll(file), "the user's data");
  EXPECT_EQ(StatOf(file).st_mode & 07777, 0444u);
  EXPECT_EQ(EntriesIn(dir.path()), 2u);
  EXPECT_TRUE(vantor::IsReadOnlyFile(file.string()));
  // Group and others without write access do not make a file read-only for its owner.
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  EXPECT_FALSE(vantor::IsReadOnlyFile(file.string()));
  EXPECT_TRUE(vantor::WriteFileAtomic(file.string(), "replaced"));
  EXPECT_EQ(testsupport::ReadAll(file), "replaced");
}

TEST(AtomicFile, FileOfAnotherUserIsRefusedWhereTheFolderAllowsTheRename) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
  testsupport::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const auto file = dir / "root.txt";
  testsupport::WriteAll(file, "root's");
  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  // A child that is user "nobody" tries to save over root's file in a folder open to all.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    std::string error;
    const bool wrote = vantor::WriteFileAtomic(file.string(), "nobody's", &error);
    ::_exit(wrote ? 1 : (error.find("Permission denied") != std::string::npos ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(testsupport::ReadAll(file), "root's");
  EXPECT_EQ(StatOf(file).st_uid, 0u);
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

TEST(AtomicFile, ReplacedFileKeepsItsModeOwnerAndGroup) {
  testsupport::TempDir dir;
  struct Case {
    mode_t mode;
    bool otherOwner;
  };
  // 0666 and 02775 show that neither the umask nor a change of owner trims the mode.
  const Case cases[] = {{0600, false}, {0666, false}, {02775, false}, {0640, true}, {0666, true}};
  int n = 0;
  for (const Case& c : cases) {
    if (c.otherOwner && ::geteuid() != 0) continue;  // only root may hand a file to another user
    const auto file = dir / ("f" + std::to_string(n++));
    testsupport::WriteAll(file, "old");
    if (c.otherOwner) {
      ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    const struct stat before = StatOf(file);
    std::string error;
    ASSERT_TRUE(vantor::WriteFileAtomic(file.string(), "new", &error)) << error;
    const struct stat after = StatOf(file);
    EXPECT_NE(after.st_ino, before.st_ino);  // really replaced, not rewritten in place
    EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << c.mode;
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(testsupport::ReadAll(file), "new");
  }
  // A new file is an ordinary file of this process.
  ASSERT_TRUE(vantor::WriteFileAtomic((dir / "new").string(), "x"));
  EXPECT_EQ(StatOf(dir / "new").st_uid, ::geteuid());
  EXPECT_EQ(StatOf(dir / "new").st_mode & 0700, 0600u);
}

// Anyone may plant a link in a sticky folder open to all (/tmp): such a link is followed only
// when it belongs to the writer or to the folder's owner, as the kernel would; otherwise nothing
// is touched. That holds for every link on the way: one planted for a folder
// (shared/Seqmirror -> elsewhere, then shared/Seqmirror/ResumeData.bin written) as well as one
// for the file itself, also when reached through the writer's own links.
TEST(AtomicFile, LinksInSharedFoldersAreFollowedOnlyWhenTheKernelWouldFollowThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make links of another user";
  const uid_t nobody = 65534;
  struct Rule {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  };
  const Rule rules[] = {
      {"another user's link in a shared folder", 01777, 0, nobody, false},
      {"the writer's own link", 01777, 0, 0, true},
      {"a link of the folder's owner", 01777, nobody, nobody, true},
      {"a folder without the sticky bit", 0777, 0, nobody, true},
      {"a sticky folder not writable by all", 01775, 0, nobody, true},
  };
  enum class Way { FileLink, FileLinkViaPrivateLink, FolderLink, FolderLinkViaChain };
  const std::pair<Way, const char*> ways[] = {
      {Way::FileLink, "shared/ResumeData.bin -> private file"},
      {Way::FileLinkViaPrivateLink, "reached through a link of the writer in a private folder"},
      {Way::FolderLink, "shared/Seqmirror -> private folder, shared/Seqmirror/ResumeData.bin written"},
      {Way::FolderLinkViaChain, "private/state.bin -> mirror/Seqmirror/ResumeData.bin, private/mirror -> ../shared"},
  };
  for (const Rule& c : rules) {
    for (const auto& [way, how] : ways) {
      SCOPED_TRACE(std::string(c.what) + ", " + how);
      const bool folderLink = way == Way::FolderLink || way == Way::FolderLinkViaChain;
      testsupport::TempDir dir;
      const auto shared = dir / "shared";
      const auto secretFolder = folderLink ? dir / "private" / "Seqmirror" : dir / "private";
      fs::create_directories(secretFolder);
      fs::create_directories(shared);
      const auto secret = secretFolder / (folderLink ? "ResumeData.bin" : "secret.txt");
      testsupport::WriteAll(secret, "root's");
      ASSERT_EQ(::chmod(secret.c_str(), 0644), 0);
      ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
      ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
      const auto link = shared / (folderLink ? "Seqmirror" : "ResumeData.bin");
      fs::create_symlink(folderLink ? secretFolder : secret, link);
      ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
      auto path = folderLink ? link / "ResumeData.bin" : link;
      size_t privateEntries = 1;
      if (way == Way::FileLinkViaPrivateLink) {
        path = dir / "private" / "state.bin";
        fs::create_symlink(link, path);
        privateEntries = 2;
      } else if (way == Way::FolderLinkViaChain) {
        fs::create_symlink("../shared", dir / "private" / "mirror");
        path = dir / "private" / "state.bin";
        fs::create_symlink("mirror/Seqmirror/ResumeData.bin", path);
        privateEntries = 3;
      }
      const struct stat before = StatOf(secret);

      std::string error;
      const bool wrote = vantor::WriteFileAtomic(path.string(), "written", &error);
      EXPECT_EQ(wrote, c.followed) << error;
      EXPECT_TRUE(fs::is_symlink(link));
      EXPECT_EQ(fs::read_symlink(link), folderLink ? secretFolder : secret);
      if (c.followed) {
        EXPECT_EQ(testsupport::ReadAll(secret), "written");
      } else {
        // The refusal's own words end the message, with no system error after them.
        EXPECT_EQ(error, "Refused to follow the link " + link.string() +
                             ": it lies in a folder shared by all users and belongs to another user");
        EXPECT_EQ(testsupport::ReadAll(secret), "root's");
        EXPECT_EQ(StatOf(secret).st_ino, before.st_ino);
      }
      EXPECT_EQ(EntriesIn(shared), 1u);
      EXPECT_EQ(EntriesIn(dir / "private"), privateEntries);
      if (folderLink) {
        EXPECT_EQ(EntriesIn(secretFolder), 1u);  // no temporary file left behind
      }
    }
  }
}

// ---- what is at the name after the walk: only the file the walk found shapes the new one

namespace {

// Sets the umask for one test and puts it back.
class ScopedUmask {
public:
  explicit ScopedUmask(mode_t Mask) : FOld(::umask(Mask)) {}
  ~ScopedUmask() { ::umask(FOld); }

private:
  mode_t FOld;
};

// Another user's file and that user's link to it in a shared, sticky folder.
void PlantLinkOfNobody(const fs::path& Link, const fs::path& Target) {
  fs::create_symlink(Target, Link);
  ASSERT_EQ(::lchown(Link.c_str(), 65534, 65534), 0);
}

}  // namespace

// Another user may plant a link at the name in a shared folder while a save runs, after the
// walk has judged the path: the save still makes a file of this process with the mode of the
// file the walk found (or the default under the umask when the name was free), replaces the
// link instead of following it, and leaves the other user's file alone. A link there when the
// walk looks is refused as before.
TEST(AtomicFile, WhatAppearsAtTheNameAfterTheWalkNeverShapesTheSavedFile) {
  enum class At { Nothing, OwnFile, LinkOfNobody };
  struct Case {
    const char* what;
    At atWalk, beforeWrite;
    bool saved;
    mode_t mode;  // of the saved file
  };
  const Case cases[] = {
      {"free, stays free", At::Nothing, At::Nothing, true, 0600},
      {"free, then a file of the writer", At::Nothing, At::OwnFile, true, 0600},
      {"free, then another user's link", At::Nothing, At::LinkOfNobody, true, 0600},
      {"the writer's file, removed", At::OwnFile, At::Nothing, true, 0640},
      {"the writer's file, replaced by another of the writer's", At::OwnFile, At::OwnFile, true, 0640},
      {"the writer's file, replaced by another user's link", At::OwnFile, At::LinkOfNobody, true, 0640},
      {"another user's link", At::LinkOfNobody, At::Nothing, false, 0},
  };
  const bool root = ::geteuid() == 0;
  ScopedUmask mask(077);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!root && (c.atWalk == At::LinkOfNobody || c.beforeWrite == At::LinkOfNobody)) {
      std::cout << "[  SKIPPED ] " << c.what << ": needs root to make a link of another user\n";
      continue;
    }
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    const auto file = dir / "Result.fasta";
    const auto theirs = dir / "theirs.txt";
    testsupport::WriteAll(theirs, "another user's");
    ASSERT_EQ(::chmod(theirs.c_str(), 0666), 0);
    if (root) {
      ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    }
    const struct stat theirsBefore = StatOf(theirs);
    const auto put = [&](At What, mode_t Mode) {
      fs::remove(file);
      if (What == At::OwnFile) {
        testsupport::WriteAll(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), Mode), 0);
      } else if (What == At::LinkOfNobody) {
        PlantLinkOfNobody(file, theirs);
      }
    };
    put(c.atWalk, 0640);
    bool hookRan = false;
    vantor::OverrideAfterWalkForTesting([&](const std::string&) {
      hookRan = true;
      put(c.beforeWrite, 0666);
    });
    std::string error;
    const bool saved = vantor::WriteFileAtomic(file.string(), "saved", &error);
    vantor::OverrideAfterWalkForTesting(nullptr);
    EXPECT_EQ(saved, c.saved) << error;
    if (c.saved) {
      const struct stat st = StatOf(file);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_uid, ::geteuid());
      EXPECT_EQ(st.st_mode & 07777, c.mode) << std::oct << (st.st_mode & 07777);
      EXPECT_EQ(testsupport::ReadAll(file), "saved");
    } else {
      EXPECT_FALSE(hookRan);
      EXPECT_TRUE(fs::is_symlink(file));
      EXPECT_NE(error.find("Refused to follow the link"), std::string::npos) << error;
    }
    EXPECT_EQ(testsupport::ReadAll(theirs), "another user's");
    const struct stat theirsAfter = StatOf(theirs);
    EXPECT_EQ(theirsAfter.st_ino, theirsBefore.st_ino);
    EXPECT_EQ(theirsAfter.st_uid, theirsBefore.st_uid);
    EXPECT_EQ(theirsAfter.st_mode, theirsBefore.st_mode);
    EXPECT_EQ(EntriesIn(dir.path()), 2u);  // no temporary file left behind
  }
}

// The same race for real: user "nobody" plants and removes links at the name of a file that
// root saves again and again in a folder open to all. Every save that succeeds leaves root's own
// file, with the mode the umask gives, and nobody's file is never touched.
TEST(AtomicFile, LinksPlantedDuringSavesNeverHandTheFileToTheirOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a second user beside the saves";
  ScopedUmask mask(077);
  testsupport::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0711), 0);
  const auto shared = dir / "shared";
  fs::create_directories(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const auto file = shared / "Result.fasta";
  const auto theirs = shared / "theirs.txt";
  testsupport::WriteAll(theirs, "another user's");
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0777), 0);
  const struct stat theirsBefore = StatOf(theirs);

  // The other user, stopped however the test ends.
  struct Planter {
    pid_t pid = -1;
    ~Planter() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  } planter;
  planter.pid = ::fork();
  ASSERT_GE(planter.pid, 0);
  if (planter.pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    for (;;) {
      if (::symlink(theirs.c_str(), file.c_str()) == 0) ::unlink(file.c_str());
    }
  }
  int saves = 0, succeeded = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < end) {
    ++saves;
    std::string error;
    if (!vantor::WriteFileAtomic(file.string(), "root's " + std::to_string(saves), &error, false)) continue;
    ++succeeded;
    // Nobody can take root's file away in a sticky folder: what is there now is what was saved.
    struct stat st {};
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    ASSERT_TRUE(S_ISREG(st.st_mode)) << "save " << saves;
    ASSERT_EQ(st.st_uid, 0u) << "save " << saves;
    ASSERT_EQ(st.st_mode & 07777, 0600u) << std::oct << (st.st_mode & 07777) << " after save " << std::dec << saves;
    ASSERT_EQ(::unlink(file.c_str()), 0);
  }
  EXPECT_GT(succeeded, 0) << saves << " saves";
  EXPECT_EQ(testsupport::ReadAll(theirs), "another user's");
  const struct stat theirsAfter = StatOf(theirs);
  EXPECT_EQ(theirsAfter.st_ino, theirsBefore.st_ino);
  EXPECT_EQ(theirsAfter.st_uid, 65534u);
  EXPECT_EQ(theirsAfter.st_mode & 07777, 0777u);
}

// Each folder on the way is opened as a folder, so that an automounted one is mounted; the walk
// still crosses mount points, links to folders and "..", and still refuses a file on the way.
TEST(AtomicFile, WalkCrossesMountsLinksToFoldersAndParents) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "nas" / "runs");
  fs::create_directories(dir / "lab");
  // A mount of its own where the test may make one; detached again whatever happens.
  struct Mount {
    std::string at;
    bool made = false;
    ~Mount() {
      if (made) ::umount2(at.c_str(), MNT_DETACH);
    }
  } nas{(dir / "nas").string()};
  nas.made = ::mount("none", nas.at.c_str(), "tmpfs", 0, nullptr) == 0;
  if (!nas.made) std::cout << "[  NOTE    ] cannot mount here: the mount point is a plain folder\n";
  fs::create_directories(dir / "nas" / "runs");
  fs::create_symlink("../nas/runs", dir / "lab" / "runs");
  struct Case {
    std::string path, lands;
  };
  const Case cases[] = {
      {(dir / "nas" / "runs" / "a.fasta").string(), "nas/runs/a.fasta"},
      {(dir / "lab" / "runs" / "b.fasta").string(), "nas/runs/b.fasta"},
      {(dir / "lab" / "runs" / ".." / "c.fasta").string(), "nas/c.fasta"},
      {(dir / "nas" / ".." / "lab" / "d.fasta").string(), "lab/d.fasta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    ASSERT_TRUE(vantor::WriteFileAtomic(c.path, c.lands, &error)) << error;
    EXPECT_EQ(testsupport::ReadAll(dir / c.lands), c.lands);
    EXPECT_TRUE(vantor::SyncFile(c.path));
  }
  testsupport::WriteAll(dir / "lab" / "plain", "");
  std::string error;
  EXPECT_FALSE(vantor::WriteFileAtomic((dir / "lab" / "plain" / "e.fasta").string(), "x", &error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}
