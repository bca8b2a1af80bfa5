#include "AtomicFile.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <iostream>
#include <optional>

#include <gtest/gtest.h>

#include "TestData.h"
#include "cIO.h"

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

// A forked child that plays another user, killed however the test ends.
struct OtherUser {
  pid_t pid = -1;
  OtherUser() = default;
  OtherUser(const OtherUser&) = delete;
  OtherUser& operator=(const OtherUser&) = delete;
  ~OtherUser() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
};

// A sticky folder open to all ("shared") in Dir, which user "nobody" may pass through.
fs::path SharedFolderIn(const testsupport::TempDir& Dir) {
  EXPECT_EQ(::chmod(Dir.path().c_str(), 0711), 0);
  const auto shared = Dir / "shared";
  fs::create_directories(shared);
  EXPECT_EQ(::chmod(shared.c_str(), 01777), 0);
  return shared;
}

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
  const auto shared = SharedFolderIn(dir);
  const auto file = shared / "Result.fasta";
  const auto theirs = shared / "theirs.txt";
  testsupport::WriteAll(theirs, "another user's");
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(theirs.c_str(), 0777), 0);
  const struct stat theirsBefore = StatOf(theirs);

  OtherUser planter;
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

// ---- what lies at the name when the save looks: another user's entries in shared folders

namespace {

// Whether any descriptor of this process refers to the file (device, inode) Old.
bool ProcessHolds(const struct stat& Old) {
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    struct stat st {};
    const int fd = std::stoi(e.path().filename().string());
    if (::fstat(fd, &st) == 0 && st.st_dev == Old.st_dev && st.st_ino == Old.st_ino) return true;
  }
  return false;
}

// Runs Call in a child process that exits with what Call returns; -1 when it has not ended within
// Seconds (it is killed then) or did not exit.
int ExitCodeWithin(int Seconds, const std::function<int()>& Call) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(Call());
  if (pid < 0) return -1;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return -1;
}

// Runs Call in a child process; false when it has not ended within Seconds (it is killed then).
bool EndsWithin(int Seconds, const std::function<void()>& Call) {
  return ExitCodeWithin(Seconds, [&] {
           Call();
           return 0;
         }) == 0;
}

}  // namespace

// In a sticky folder open to all, what another user put at the name first is theirs: root's save
// is refused instead of handing its data to them (their owner and mode kept), as the kernel
// refuses to open such a file for writing. The folder owner's entries, and other users' files in
// folders without that rule, are saved over as before, keeping owner and mode. The replaced file
// is never held open through the rename, and a FIFO at the name never blocks a save or a flush.
TEST(AtomicFile, WhatLiesAtTheNameDecidesWhetherAndHowItIsReplaced) {
  const uid_t me = ::geteuid(), nobody = 65534;
  enum class Kind { Nothing, File, Fifo, Link };
  struct Case {
    const char* what;
    mode_t folderMode;
    uid_t folderOwner;
    Kind kind;
    uid_t owner;
    mode_t mode;
    bool saved;
    uid_t savedOwner;
    mode_t savedMode;
  };
  const Case cases[] = {
      {"nothing, in a shared folder", 01777, me, Kind::Nothing, me, 0, true, me, 0644},
      {"the writer's private file, in a shared folder", 01777, me, Kind::File, me, 0600, true, me, 0600},
      {"the writer's file, in a private folder", 0700, me, Kind::File, me, 0664, true, me, 0664},
      {"another user's file, in a shared folder", 01777, me, Kind::File, nobody, 0666, false, 0, 0},
      {"another user's private file, in a shared folder", 01777, me, Kind::File, nobody, 0600, false, 0, 0},
      {"the folder owner's file, in their shared folder", 01777, nobody, Kind::File, nobody, 0640, true, nobody, 0640},
      {"another user's file, in their own folder", 0755, nobody, Kind::File, nobody, 0640, true, nobody, 0640},
      {"another user's file, in a folder open to all without the sticky bit", 0777, me, Kind::File, nobody, 0646,
       true, nobody, 0646},
      {"another user's link, in a shared folder", 01777, me, Kind::Link, nobody, 0777, false, 0, 0},
      {"the writer's FIFO", 01777, me, Kind::Fifo, me, 0600, true, me, 0644},
      {"another user's FIFO, in a shared folder", 01777, me, Kind::Fifo, nobody, 0666, false, 0, 0},
  };
  ScopedUmask mask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (me != 0 && (c.folderOwner != me || c.owner != me)) {
      std::cout << "[  SKIPPED ] " << c.what << ": needs root to make entries of another user\n";
      continue;
    }
    testsupport::TempDir dir;
    const auto folder = dir / "shared";
    fs::create_directories(folder);
    const auto file = folder / "Result.fasta";
    const auto theirs = folder / "theirs.txt";  // what another user's link points to
    if (c.kind == Kind::File) {
      testsupport::WriteAll(file, "before");
    } else if (c.kind == Kind::Fifo) {
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    } else if (c.kind == Kind::Link) {
      testsupport::WriteAll(theirs, "theirs");
      fs::create_symlink(theirs, file);
    }
    if (c.kind != Kind::Nothing) {
      ASSERT_EQ(::lchown(file.c_str(), c.owner, c.owner), 0);
      if (c.kind != Kind::Link) {
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      }
    }
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const size_t entries = EntriesIn(folder);
    struct stat before {};
    const bool existed = ::lstat(file.c_str(), &before) == 0;
    if (c.kind == Kind::Fifo) {
      errno = ENOENT;  // what an earlier call may have left
      EXPECT_TRUE(EndsWithin(10, [&] { vantor::SyncFile(file.string()); })) << "a flush waited on the FIFO";
    }
    bool heldAtRename = false, renamed = false;
    vantor::OverrideBeforeRenameForTesting([&](const std::string&) {
      renamed = true;
      heldAtRename = existed && ProcessHolds(before);
    });
    std::string error;
    const bool saved = vantor::WriteFileAtomic(file.string(), "saved", &error);
    vantor::OverrideBeforeRenameForTesting(nullptr);
    EXPECT_EQ(saved, c.saved) << error;
    EXPECT_EQ(EntriesIn(folder), std::max<size_t>(entries, 1));  // no temporary file left behind
    struct stat after {};
    ASSERT_EQ(::lstat(file.c_str(), &after), 0);
    if (c.saved) {
      EXPECT_TRUE(renamed);
      EXPECT_FALSE(heldAtRename) << "the replaced file was still open at the rename";
      EXPECT_TRUE(S_ISREG(after.st_mode));
      EXPECT_EQ(after.st_uid, c.savedOwner);
      EXPECT_EQ(after.st_mode & 07777, c.savedMode) << std::oct << (after.st_mode & 07777);
      EXPECT_EQ(testsupport::ReadAll(file), "saved");
      EXPECT_TRUE(vantor::SyncFile(file.string()));
    } else {
      EXPECT_FALSE(renamed);
      EXPECT_NE(error.find("it lies in a folder shared by all users and belongs to another user"), std::string::npos)
          << error;
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      if (c.kind == Kind::File) {
        EXPECT_EQ(testsupport::ReadAll(file), "before");
      }
    }
  }
}

// The same for real: user "nobody" puts files at the name and removes them again, and opens every
// new name in the folder the moment it appears (inotify), while root saves again and again. A save
// of root's private file never lets them read its data, a save never ends in a file of theirs, and
// one that is refused says why.
TEST(AtomicFile, AnotherUserAtTheNameOrWatchingTheFolderGetsNothingOfRootsSaves) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a second user beside the saves";
  ScopedUmask mask(022);
  testsupport::TempDir dir;
  const auto shared = SharedFolderIn(dir);
  const auto file = shared / "Result.fasta";
  int leak[2];
  ASSERT_EQ(::pipe(leak), 0);

  OtherUser watcher;
  watcher.pid = ::fork();
  ASSERT_GE(watcher.pid, 0);
  if (watcher.pid == 0) {
    ::close(leak[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const int in = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (in < 0 || ::inotify_add_watch(in, shared.c_str(), IN_CREATE) < 0) ::_exit(4);
    const int dfd = ::open(shared.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    int held[64];
    int nheld = 0;
    alignas(struct inotify_event) char events[8192];
    for (unsigned round = 0;; ++round) {
      // A file of their own at the name, now and then.
      if (round % 4 == 0) {
        const int fd = ::openat(dfd, "Result.fasta", O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
          ::close(fd);
          ::unlinkat(dfd, "Result.fasta", 0);
        }
      }
      const ssize_t n = ::read(in, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const struct inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(struct inotify_event) + e->len);
        if (e->len == 0) continue;
        const int fd = ::openat(dfd, e->name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (nheld == 64) ::close(held[--nheld]);
        held[nheld++] = fd;
      }
      // Everything the handles held so far show by now.
      for (int k = 0; k < nheld; ++k) {
        char buf[64] = {};
        if (::pread(held[k], buf, sizeof buf - 1, 0) > 0 && std::strstr(buf, "secret")) {
          (void)!::write(leak[1], "L", 1);
          ::_exit(0);
        }
      }
    }
  }
  ::close(leak[1]);
  int saves = 0, refused = 0, secret = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < end) {
    ++saves;
    // Root's private file most of the time; now and then the name is free for them.
    struct stat st {};
    const bool mine = ::lstat(file.c_str(), &st) == 0 && st.st_uid == 0;
    if (saves % 8 == 0 && mine) {
      ASSERT_EQ(::unlink(file.c_str()), 0);
      continue;
    }
    std::string error;
    const std::string data = (mine ? "secret " : "public ") + std::to_string(saves);
    if (!vantor::WriteFileAtomic(file.string(), data, &error, false)) {
      ++refused;
      ASSERT_NE(error.find("belongs to another user"), std::string::npos) << error;
      continue;
    }
    secret += mine;
    ASSERT_EQ(::lstat(file.c_str(), &st), 0);
    ASSERT_TRUE(S_ISREG(st.st_mode)) << "save " << saves;
    ASSERT_EQ(st.st_uid, 0u) << "save " << saves << " ended in a file of theirs";
    ASSERT_EQ(st.st_mode & 07777, mine ? 0600u : 0644u) << std::oct << (st.st_mode & 07777);
    if (!mine) {
      ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    }
  }
  char got = 0;
  const int flags = ::fcntl(leak[0], F_GETFL);
  ::fcntl(leak[0], F_SETFL, flags | O_NONBLOCK);
  EXPECT_NE(::read(leak[0], &got, 1), 1) << "the other user read a private save";
  ::close(leak[0]);
  EXPECT_GT(secret, 0) << saves << " saves, " << refused << " refused";
  std::cout << "[  NOTE    ] " << saves << " saves, " << secret << " of a private file, " << refused << " refused\n";
}

// Another user may plant the name a temporary file would take: the save and the copy leave that
// file alone and take another name, and give up (keeping the user's file) only when every name
// they try is taken.
TEST(AtomicFile, TakenTemporaryNamesAreLeftAloneAndOthersTried) {
  struct Case {
    const char* what;
    bool copy;        // FileCopy instead of a save
    bool allTaken;    // every number tried is the planted one
  };
  const Case cases[] = {{"a save", false, false},
                        {"a save, every name taken", false, true},
                        {"a copy", true, false},
                        {"a copy, every name taken", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    const auto file = dir / "Result.fasta", source = dir / "source.fasta";
    testsupport::WriteAll(file, "before");
    testsupport::WriteAll(source, "copied");
    const auto planted = dir / ".Result.fasta.tmp7";
    testsupport::WriteAll(planted, "planted");
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    }
    unsigned calls = 0;
    vantor::OverrideTempNumbersForTesting([&] { return c.allTaken || ++calls < 4 ? 7u : 8u; });
    std::string error;
    const bool done = c.copy ? FileCopy(source.string(), file.string(), true)
                             : vantor::WriteFileAtomic(file.string(), "saved", &error);
    vantor::OverrideTempNumbersForTesting(nullptr);
    EXPECT_EQ(done, !c.allTaken) << error;
    EXPECT_EQ(testsupport::ReadAll(file), c.allTaken ? "before" : (c.copy ? "copied" : "saved"));
    EXPECT_EQ(testsupport::ReadAll(planted), "planted");
    EXPECT_EQ(EntriesIn(dir.path()), 3u);  // the file, the source and the planted name only
    if (c.allTaken && !c.copy) {
      EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    }
  }
}

// ---- entries that are no regular file, and files under a lease

namespace {

int gLeaseFd = -1, gLeaseReport = -1;

// The lease holder's answer when the kernel asks it to let go (SIGIO), as a delegation holder's.
void LetGoOfLease(int) {
  ::fcntl(gLeaseFd, F_SETLEASE, F_UNLCK);
  (void)!::write(gLeaseReport, "R", 1);
}

// A child process holding a write lease on a file: the kernel holds back every other open of the
// file until the child lets go, which it does as soon as it is asked. Killed however the test ends.
class LeaseHolder {
public:
  LeaseHolder() = default;
  LeaseHolder(const LeaseHolder&) = delete;
  LeaseHolder& operator=(const LeaseHolder&) = delete;
  ~LeaseHolder() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      int status = 0;
      ::waitpid(FPid, &status, 0);
    }
    if (FReport >= 0) ::close(FReport);
  }
  // False, Why saying why, where no lease can be taken on File.
  bool Take(const fs::path& File, std::string& Why) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
      Why = std::strerror(errno);
      return false;
    }
    FPid = ::fork();
    if (FPid == 0) {
      ::close(report[0]);
      gLeaseReport = report[1];
      struct sigaction sa {};
      sa.sa_handler = LetGoOfLease;
      ::sigaction(SIGIO, &sa, nullptr);
      gLeaseFd = ::open(File.c_str(), O_RDONLY | O_CLOEXEC);
      if (gLeaseFd < 0 || ::fcntl(gLeaseFd, F_SETLEASE, F_WRLCK) != 0) {
        const char failed[2] = {'E', static_cast<char>(errno)};
        (void)!::write(gLeaseReport, failed, 2);
        ::_exit(1);
      }
      (void)!::write(gLeaseReport, "L", 1);
      for (;;) ::pause();
    }
    ::close(report[1]);
    FReport = report[0];
    char got = 0;
    if (FPid < 0 || !Read(got)) {
      Why = "the lease holder did not start";
      return false;
    }
    if (got != 'L') {
      Why = Read(got) ? std::strerror(got) : "unknown";
      return false;
    }
    return true;
  }
  // Whether the holder was asked to let go, and did.
  bool LetGo() {
    char got = 0;
    return Read(got) && got == 'R';
  }

private:
  bool Read(char& Got) {
    struct pollfd p {FReport, POLLIN, 0};
    return ::poll(&p, 1, 10000) == 1 && ::read(FReport, &Got, 1) == 1;
  }
  pid_t FPid = -1;
  int FReport = -1;
};

}  // namespace

// What the flush and the copy refuse to open they refuse with errno set, as a failed call would: a
// FIFO (an open would wait for a writer for good), a device, a folder. A missing file and a
// target name that is taken say so too. Each call runs in a child: an open that waits would hang.
TEST(AtomicFile, RefusalsOfFlushAndCopySayWhyInErrno) {
  testsupport::TempDir dir;
  const std::string fifo = dir.str() + "fifo", folder = dir.str() + "folder", file = dir.str() + "file";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(folder);
  testsupport::WriteAll(file, "x");
  const std::string copy = dir.str() + "copy";
  struct Case {
    const char* what;
    std::function<bool()> call;
    int err;
  };
  const Case cases[] = {
      {"SyncFile of a FIFO", [&] { return vantor::SyncFile(fifo); }, EINVAL},
      {"SyncFile of a folder", [&] { return vantor::SyncFile(folder); }, EISDIR},
      {"SyncFile of a folder named with its slash", [&] { return vantor::SyncFile(folder + "/"); }, EISDIR},
      {"SyncFile of a missing file", [&] { return vantor::SyncFile(dir.str() + "missing"); }, ENOENT},
      {"FileCopy from a FIFO", [&] { return FileCopy(fifo, copy, true); }, EINVAL},
      {"FileCopy from a device", [&] { return FileCopy("/dev/zero", copy, true); }, EINVAL},
      {"FileCopy from a folder", [&] { return FileCopy(folder, copy, true); }, EISDIR},
      {"FileCopy from a missing file", [&] { return FileCopy(dir.str() + "missing", copy, true); }, ENOENT},
      {"FileCopy onto a folder", [&] { return FileCopy(file, folder, true); }, EISDIR},
      {"FileCopy onto a taken name", [&] { return FileCopy(file, fifo, false); }, EEXIST},
  };
  constexpr int kSucceeded = 254;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int err = ExitCodeWithin(10, [&] {
      errno = 0;
      return c.call() ? kSucceeded : errno;
    });
    EXPECT_NE(err, -1) << "did not end: it waited on the entry";
    EXPECT_NE(err, kSucceeded);
    EXPECT_EQ(err, c.err) << std::strerror(err);
  }
  EXPECT_EQ(EntriesIn(dir.path()), 3u);  // nothing made, nothing left
}

// A file under a lease (F_SETLEASE, an NFSv4 delegation, a file server's oplock) is opened as any
// open is: the kernel asks the holder to let go and the open waits the moment that takes, instead
// of refusing the file. The copy, the move to another disk and the flush all wait so and succeed.
TEST(AtomicFile, ALeasedFileIsWaitedForNotRefused) {
  // A folder whose file system grants this process leases on its own files.
  std::optional<testsupport::TempDir> dir;
  std::string why;
  for (const char* base : {"", "/dev/shm", "/var/tmp"}) {
    testsupport::ScopedEnv tmp;
    if (*base) {
      if (::access(base, W_OK) != 0) continue;
      tmp.Set("TMPDIR", base);
    }
    dir.emplace();
    testsupport::WriteAll(*dir / "probe", "");
    LeaseHolder probe;
    if (probe.Take(*dir / "probe", why)) break;
    why = (*base ? std::string(base) : dir->path().parent_path().string()) + ": " + why;
    dir.reset();
  }
  if (!dir) {
    GTEST_SKIP() << "no lease can be taken (" << why
                 << "): F_SETLEASE needs the file's owner or CAP_LEASE and a file system that grants leases";
  }
  enum class Op { Copy, MoveToAnotherDisk, Flush };
  const std::pair<Op, const char*> ops[] = {
      {Op::Copy, "FileCopy"}, {Op::MoveToAnotherDisk, "FileMove to another disk"}, {Op::Flush, "SyncFile"}};
  for (const auto& [op, how] : ops) {
    SCOPED_TRACE(how);
    const auto source = *dir / "A01.ab1", target = *dir / "B01.ab1";
    testsupport::WriteAll(source, "leased trace");
    fs::remove(target);
    LeaseHolder holder;
    ASSERT_TRUE(holder.Take(source, why)) << why;
    bool done = false;
    if (op == Op::Copy) {
      done = FileCopy(source.string(), target.string(), false);
    } else if (op == Op::MoveToAnotherDisk) {
      vantor::RefuseFsFeaturesForTesting({.OtherDisk = true});
      done = FileMove(source.string(), target.string(), false);
      vantor::RefuseFsFeaturesForTesting({});
    } else {
      done = vantor::SyncFile(source.string());
    }
    const int err = errno;
    EXPECT_TRUE(done) << std::strerror(err);
    EXPECT_TRUE(holder.LetGo()) << "the holder was never asked to let go";
    if (op != Op::Flush) {
      EXPECT_EQ(testsupport::ReadAll(target), "leased trace");
    }
    EXPECT_EQ(fs::exists(source), op != Op::MoveToAnotherDisk);
  }
}
