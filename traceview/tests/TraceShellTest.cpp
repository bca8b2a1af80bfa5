/*
 * Tests the file-shell helpers: free-name search, refusal of shell-only names, trash, copy, move
 * and rename, and mount-point parsing. The fixture points XDG_DATA_HOME at a scratch folder, so
 * deletions with undo land in a trash the test can inspect. It records each message and each
 * confirmation question, and answers the questions with the current value of answer. TearDown
 * restores the variable exactly as it was, or unsets it if it was absent. The mount-table tests
 * parse a fixed text and need no fixture.
 */
#include "TraceShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestData.h"
#include "cIO.h"

namespace fs = std::filesystem;
using namespace traceview;

namespace {

// Points the trash (XDG_DATA_HOME) into a scratch folder and answers the shell's question.
class ShellFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // The earlier value is kept, or noted as absent, so TearDown can put the environment back the
    // way it found it.
    const char* old = std::getenv("XDG_DATA_HOME");
    FHad = old != nullptr;
    if (FHad) FOld = old;
    setenv("XDG_DATA_HOME", (tmp.path() / "data").c_str(), 1);
    // The data folder is created up front, since the trash is placed inside it.
    fs::create_directories(tmp.path() / "data");
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { shown.push_back(t); },
                             [this](const std::string& q) {
                               asked.push_back(q);
                               // The answer is read at the moment of asking, so a test can change
                               // it between calls.
                               return answer;
                             }});
  }
  void TearDown() override {
    vantor::SetUserNotifier({});
    if (FHad) setenv("XDG_DATA_HOME", FOld.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
  }
  std::string Dir(const std::string& name) {
    fs::create_directories(tmp.path() / name);
    // Returns the path with a trailing '/', which the shell calls treat as naming a folder.
    return (tmp.path() / name).string() + "/";
  }

  testsupport::TempDir tmp;
  std::vector<std::string> shown, asked;
  bool answer = true;

private:
  bool FHad = false;
  std::string FOld;
};

}  // namespace

TEST_F(ShellFixture, NextFreeNameCountsPastTakenNames) {
  const std::string work = Dir("work");
  // An untaken name comes back unchanged; with "New Folder" and "New Folder 1" taken, the count
  // goes on to "New Folder 2".
  EXPECT_EQ(NextFreeName(work, "New Folder"), work + "New Folder");
  fs::create_directory(work + "New Folder");
  fs::create_directory(work + "New Folder 1");
  EXPECT_EQ(NextFreeName(work, "New Folder"), work + "New Folder 2");
  // The folder is given without its trailing delimiter; a file of the name is taken too.
  testsupport::WriteAll(work + "Notes", "x");
  EXPECT_EQ(NextFreeName(work.substr(0, work.size() - 1), "Notes"), work + "Notes 1");
}

TEST(TraceShell, ShellOperableNames) {
  const struct {
    const char* name;
    bool ok;
  } cases[] = {{"", false},
               {"Control Panel", false},
               {"Recycle Bin", false},
               {"recycle bin", true},  // the shell's names are compared exactly
               {"/home/u/nethood/x", false},
               {"/home/u/NetHood", true},
               {"/home/u/read.ab1", true}};
  for (const auto& c : cases) EXPECT_EQ(IsShellOperable(c.name), c.ok) << c.name;
  // A shell-only name is refused as a source even for a plain copy.
  EXPECT_FALSE(ShellFileOperation("Recycle Bin", "/tmp/x", skCopy, 0));
}

TEST_F(ShellFixture, DeleteGoesToTheTrashAfterAsking) {
  const std::string work = Dir("work");
  testsupport::WriteAll(work + "a.ab1", "A");
  answer = false;
  // A declined question returns false and leaves the file in place; the question names the file.
  EXPECT_FALSE(ShellFileOperation(work + "a.ab1", "", skDelete, sfAllowUndo));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("a.ab1"), std::string::npos);
  EXPECT_TRUE(fs::exists(work + "a.ab1"));

  answer = true;
  EXPECT_TRUE(ShellFileOperation(work + "a.ab1", "", skDelete, sfAllowUndo));
  EXPECT_FALSE(fs::exists(work + "a.ab1"));
  // The trashed file goes under Trash/files, with a matching .trashinfo record under Trash/info.
  EXPECT_EQ(testsupport::ReadAll(tmp.path() / "data/Trash/files/a.ab1"), "A");
  EXPECT_TRUE(fs::exists(tmp.path() / "data/Trash/info/a.ab1.trashinfo"));

  // A folder given with its trailing delimiter goes as a whole; no question when told so.
  const std::string sub = Dir("work/sub");
  testsupport::WriteAll(sub + "r.scf", "S");
  // With sfNoConfirmation the delete goes ahead without a question, so asked stays at the two
  // earlier questions.
  EXPECT_TRUE(ShellFileOperation(sub, "", skDelete, sfAllowUndo | sfNoConfirmation));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_FALSE(fs::exists(sub));
  EXPECT_EQ(testsupport::ReadAll(tmp.path() / "data/Trash/files/sub/r.scf"), "S");
}

TEST_F(ShellFixture, MoveCopyRenameNeverReplace) {
  const std::string work = Dir("work");
  const std::string into = Dir("into");
  testsupport::WriteAll(work + "a.ab1", "A");
  testsupport::WriteAll(work + "b.ab1", "B");

  EXPECT_TRUE(ShellFileOperation(work + "a.ab1", into, skCopy, 0));
  EXPECT_EQ(testsupport::ReadAll(into + "a.ab1"), "A");
  // A copy onto an existing name fails instead of overwriting it.
  EXPECT_FALSE(ShellFileOperation(work + "a.ab1", into, skCopy, 0));  // already there

  // A target path without a trailing '/' is taken as the new file name, so b.ab1 arrives as c.ab1.
  EXPECT_TRUE(ShellFileOperation(work + "b.ab1", into + "c.ab1", skMove, 0));
  EXPECT_FALSE(fs::exists(work + "b.ab1"));
  EXPECT_EQ(testsupport::ReadAll(into + "c.ab1"), "B");

  // A rename onto an existing name fails, and a.ab1 keeps its content.
  EXPECT_FALSE(ShellFileOperation(into + "c.ab1", into + "a.ab1", skRename, 0));
  EXPECT_EQ(testsupport::ReadAll(into + "a.ab1"), "A");
  EXPECT_TRUE(ShellFileOperation(into + "c.ab1", into + "d.ab1", skRename, 0));
  EXPECT_EQ(testsupport::ReadAll(into + "d.ab1"), "B");

  // A folder source without a trailing '/' target is copied whole under the new name.
  EXPECT_TRUE(ShellFileOperation(work, into + "copy", skCopy, 0));
  EXPECT_EQ(testsupport::ReadAll(into + "copy/a.ab1"), "A");
  EXPECT_FALSE(ShellFileOperation(work + "missing.ab1", into, skMove, 0));
  // 7 is not one of the operation kinds, so the call is refused.
  EXPECT_FALSE(ShellFileOperation(work + "a.ab1", into, 7, 0));
}

TEST(TraceShell, MountPointsOfRealFileSystems) {
  // The table has the layout of /proc/mounts: device, mount point, type, options and two numbers,
  // with blanks written as \040.
  const std::string table =
      "overlay / overlay rw,relatime 0 0\n"
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs ro 0 0\n"
      "tmpfs /dev/shm tmpfs rw 0 0\n"
      "devpts /dev/pts devpts rw 0 0\n"
      "tmpfs /run/user/1000 tmpfs rw 0 0\n"
      "/dev/sdb1 /run/media/u/USB\\040STICK vfat rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "/dev/sdc1 /mnt/data ext4 rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "broken line\n";
  const std::vector<std::string> m = MountPoints(table);
  // Only these four remain: proc, sysfs, tmpfs, devpts and cgroup2 entries are left out, the
  // duplicate /home appears once, \040 becomes a blank, the malformed line is skipped, and each
  // entry ends in '/'.
  EXPECT_EQ(m, (std::vector<std::string>{"/", "/home/", "/mnt/data/", "/run/media/u/USB STICK/"}));
  // "/" is returned even when the table is empty.
  EXPECT_EQ(MountPoints(""), std::vector<std::string>{"/"});

  EXPECT_EQ(MountPointOf("/home/u/reads", m), "/home/");
  // Matching is by whole path parts: "/homework/" is not under "/home/", so it falls back to "/".
  EXPECT_EQ(MountPointOf("/homework/", m), "/");
  EXPECT_EQ(MountPointOf("/run/media/u/USB STICK/x/", m), "/run/media/u/USB STICK/");
  // Reads the live system's table; only the first entry being "/" is checked, since the rest
  // depends on the machine.
  const std::vector<std::string> real = SystemMountPoints();
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real[0], "/");
}
