#include "BlastInstall.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "TestData.h"
#include "VantorRegistry.h"
#include "VantorSpawn.h"

namespace fs = std::filesystem;
using namespace vantor::blast;

namespace {

// HOME, the XDG folders and PATH pointed into a scratch folder, archive roots limited to it.
class BlastInstallTest : public ::testing::Test {
protected:
  void SetUp() override {
    Set("HOME", dir.str() + "home");
    Set("XDG_CONFIG_HOME", dir.str() + "config");
    Set("XDG_DATA_HOME", dir.str() + "data");
    Set("PATH", "/nonexistent");
    fs::create_directories(dir / "home");
    fs::create_directories(dir / "opt");
    OverrideBlastSearchRootsForTesting(std::vector<std::string>{dir.str() + "home", dir.str() + "opt"});
  }
  void TearDown() override { OverrideBlastSearchRootsForTesting(std::nullopt); }
  void Set(const std::string& Name, const std::string& Value) { env.Set(Name, Value); }
  // A BLAST+ installation made of one script: bin/blastn answering "-version" with Version.
  std::string FakeInstall(const std::string& Folder, const std::string& Version) {
    fs::create_directories(fs::path(Folder) / "bin");
    const std::string blastn = Folder + "/bin/blastn";
    testsupport::WriteAll(blastn, "#!/bin/sh\necho 'blastn: " + Version + "'\necho ' Package: blast " + Version +
                                      ", build Jan 1 2020'\n");
    ::chmod(blastn.c_str(), 0755);
    return Folder + "/bin";
  }
  testsupport::TempDir dir;
  testsupport::ScopedEnv env;
};

TEST(HighestString, OrdinalCaseSensitive) {
  EXPECT_EQ(HighestString({}), "");
  EXPECT_EQ(HighestString({"blast-2.2.29+", "blast-2.2.9+"}), "blast-2.2.9+");
  EXPECT_EQ(HighestString({"b", "B", "a"}), "b");
  EXPECT_EQ(HighestString({"", "x", "xy"}), "xy");
}

TEST_F(BlastInstallTest, NothingInstalled) {
  EXPECT_TRUE(BlastInstallations().empty());
  EXPECT_EQ(NewestBlastKey(), "");
  EXPECT_EQ(GetBlastInstallPath(), "");
  EXPECT_FALSE(BlastKeyExists());
  EXPECT_EQ(DefaultBlastFolder(), dir.str() + "home/Blast/");
  // Never "DB/" under the working folder.
  EXPECT_EQ(DefaultBlastDBFolder(), dir.str() + "home/Blast/DB/");
}

TEST_F(BlastInstallTest, RegistryKeysAsTheWindowsInstallerWritesThem) {
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\NCBI\\blast-2.2.29+", "", "/apps/b2229"));
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\NCBI\\blast-2.2.9+", "", "/apps/b229/"));
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\NCBI\\Blast-9.9.9+", "", "/apps/wrongcase/"));
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\NCBI\\other", "", "/apps/other/"));
  // Ordinal comparison, not by version numbers; a key of another case does not count.
  EXPECT_EQ(NewestBlastKey(), "blast-2.2.9+");
  EXPECT_EQ(GetBlastInstallPath(), "/apps/b229/");
  EXPECT_EQ(DefaultBlastFolder(), "/apps/b229/");

  // The key without any "blast-" subkey: known, but no folder. The default folder must not
  // become relative to the working folder: it is the per-user one.
  ASSERT_TRUE(vantor::RegKeyDelete(rkCurrentUser, "Software\\NCBI\\blast-2.2.29+"));
  ASSERT_TRUE(vantor::RegKeyDelete(rkCurrentUser, "Software\\NCBI\\blast-2.2.9+"));
  EXPECT_EQ(NewestBlastKey(), "");
  EXPECT_EQ(DefaultBlastDBFolder(), dir.str() + "home/Blast/DB/");
  EXPECT_TRUE(BlastKeyExists());
  EXPECT_EQ(DefaultBlastFolder(), dir.str() + "home/Blast/");

  // A newest key whose folder is empty or relative is no usable installation either.
  for (const char* folder : {"", "relative/blast"}) {
    SCOPED_TRACE(folder);
    ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\NCBI\\blast-2.2.9+", "", folder));
    EXPECT_EQ(NewestBlastKey(), "blast-2.2.9+");
    EXPECT_EQ(DefaultBlastFolder(), dir.str() + "home/Blast/");
    EXPECT_EQ(DefaultBlastDBFolder(), dir.str() + "home/Blast/DB/");
  }
}

TEST_F(BlastInstallTest, ArchivesAndPathInstallationsNewestByKey) {
  // An unpacked NCBI archive in the home folder, one in /opt without programs (ignored), a
  // package install on PATH and a blastn on PATH that does not answer (ignored).
  FakeInstall(dir.str() + "home/ncbi-blast-2.10.1+", "2.10.1+");
  fs::create_directories(dir / "opt/ncbi-blast-9.0.0+");
  const std::string usrBin = FakeInstall(dir.str() + "usr", "2.12.0+");
  const std::string broken = dir.str() + "broken/bin";
  fs::create_directories(broken);
  testsupport::WriteAll(broken + "/blastn", "#!/bin/sh\nexit 1\n");
  ::chmod((broken + "/blastn").c_str(), 0755);
  Set("PATH", broken + ":relative/bin:" + usrBin + "/:" + usrBin);

  const std::vector<RBlastInstall> all = BlastInstallations();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Key, "blast-2.10.1+");
  EXPECT_EQ(all[0].Folder, dir.str() + "home/ncbi-blast-2.10.1+/");
  EXPECT_EQ(all[1].Key, "blast-2.12.0+");
  EXPECT_EQ(all[1].Folder, dir.str() + "usr/");
  EXPECT_EQ(NewestBlastKey(), "blast-2.12.0+");
  EXPECT_EQ(GetBlastInstallPath(), dir.str() + "usr/");
  EXPECT_EQ(DefaultBlastDBFolder(), dir.str() + "usr/DB/");

  // A newer archive in /opt wins; the same key from two places keeps the first one found.
  FakeInstall(dir.str() + "opt/ncbi-blast-2.14.0+", "2.14.0+");
  const std::string again = FakeInstall(dir.str() + "again", "2.14.0+");
  Set("PATH", usrBin + ":" + again);
  EXPECT_EQ(NewestBlastKey(), "blast-2.14.0+");
  EXPECT_EQ(GetBlastInstallPath(), dir.str() + "opt/ncbi-blast-2.14.0+/");
  EXPECT_EQ(DefaultBlastFolder(), dir.str() + "opt/ncbi-blast-2.14.0+/");
}

TEST_F(BlastInstallTest, DebiansPackageIsTheInstallationWithPerUserDatabases) {
  const std::string blastn = vantor::FindProgram("/usr/bin/blastn");
  if (blastn.empty()) GTEST_SKIP() << "ncbi-blast+ is not installed";
  Set("PATH", "/usr/bin:/bin");
  // The main folder is the installation's, /usr/; its databases cannot go to /usr/DB/.
  EXPECT_EQ(NewestBlastKey().rfind("blast-2.", 0), 0u) << NewestBlastKey();
  EXPECT_EQ(GetBlastInstallPath(), "/usr/");
  EXPECT_EQ(DefaultBlastFolder(), "/usr/");
  EXPECT_EQ(DefaultBlastDBFolder(), dir.str() + "home/Blast/DB/");
  EXPECT_EQ(DatabaseFolderFor("/usr/"), dir.str() + "home/Blast/DB/");
}

}  // namespace

TEST_F(BlastInstallTest, APackageManagedOrUnwritablePrefixKeepsTheInstallationButNotItsDatabases) {
  // Debian's package puts blastn in /usr/bin: the folder is /usr/, the databases not /usr/DB/.
  const std::string usrBin = FakeInstall(dir.str() + "usr", "2.12.0+");
  Set("PATH", usrBin);
  ASSERT_EQ(GetBlastInstallPath(), dir.str() + "usr/");
  ASSERT_EQ(DefaultBlastDBFolder(), dir.str() + "usr/DB/") << "a prefix of the user's holds its databases";
  OverrideSystemPrefixesForTesting(std::vector<std::string>{dir.str() + "usr/"});
  struct RRestore {
    ~RRestore() { OverrideSystemPrefixesForTesting(std::nullopt); }
  } restore;
  ASSERT_EQ(BlastInstallations().size(), 1u);
  EXPECT_EQ(NewestBlastKey(), "blast-2.12.0+");
  EXPECT_EQ(GetBlastInstallPath(), dir.str() + "usr/");
  EXPECT_EQ(DefaultBlastFolder(), dir.str() + "usr/");
  EXPECT_EQ(DefaultBlastDBFolder(), dir.str() + "home/Blast/DB/");
  // A newer archive unpacked in the user's own folder wins, with its own DB/.
  FakeInstall(dir.str() + "opt/ncbi-blast-2.14.0+", "2.14.0+");
  EXPECT_EQ(DefaultBlastFolder(), dir.str() + "opt/ncbi-blast-2.14.0+/");
  EXPECT_EQ(DefaultBlastDBFolder(), dir.str() + "opt/ncbi-blast-2.14.0+/DB/");
  fs::remove_all(dir / "opt/ncbi-blast-2.14.0+");

  // The same for any prefix the user cannot write (an administrator can write everywhere).
  OverrideSystemPrefixesForTesting(std::nullopt);
  ::chmod((dir.str() + "usr").c_str(), 0555);
  if (::geteuid() != 0) {
    EXPECT_EQ(DefaultBlastFolder(), dir.str() + "usr/");
    EXPECT_EQ(DefaultBlastDBFolder(), dir.str() + "home/Blast/DB/");
  }
  ::chmod((dir.str() + "usr").c_str(), 0755);
}

TEST_F(BlastInstallTest, WhichMainFoldersHoldTheirDatabases) {
  fs::create_directories(dir / "mine/blast");
  const std::string home = dir.str() + "home/Blast/DB/";
  const std::pair<std::string, std::string> cases[] = {
      {dir.str() + "mine/blast/", dir.str() + "mine/blast/DB/"},
      {dir.str() + "mine/blast", dir.str() + "mine/blast/DB/"},
      // Not made yet, in a folder the user can write.
      {dir.str() + "mine/later/", dir.str() + "mine/later/DB/"},
      {"/", home},
      {"/usr/", home},
      {"/usr", home},
      {"/usr/local/", home},
      {"/usr/./local", home},
      {"", home},
      {"relative/blast/", home},
  };
  for (const auto& [main, db] : cases) EXPECT_EQ(DatabaseFolderFor(main), db) << main;
  if (::geteuid() != 0) {
    for (const char* d : {"mine/blast", "mine"}) ::chmod((dir.str() + d).c_str(), 0555);
    EXPECT_EQ(DatabaseFolderFor(dir.str() + "mine/blast/"), home);
    EXPECT_EQ(DatabaseFolderFor(dir.str() + "mine/later/"), home);
    for (const char* d : {"mine", "mine/blast"}) ::chmod((dir.str() + d).c_str(), 0755);
  }
}
