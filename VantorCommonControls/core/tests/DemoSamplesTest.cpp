/*
 * Tests where demo samples are copied to and how copying behaves, inside a sandbox where HOME and
 * the XDG folders point into a temporary directory. DemoEnv writes a user-dirs file that maps the
 * documents folder to ~/Documents, plus a shipped folder of two files. CopyDemoSamples is run with
 * keep and overwrite modes and with missing sources. IsInsideFolder is checked for link
 * resolution, ".." handling and whole-component matching.
 */
#include "DemoSamples.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "IOTestEnv.h"
#include "TestData.h"
#include "cIO.h"

namespace fs = std::filesystem;
using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

// A sandboxed home whose documents folder is ~/Documents, and a shipped folder of two samples.
struct DemoEnv {
  iotest::XdgSandbox Sandbox;
  // Sandbox is declared first, so it is constructed before this initializer reads its Dir.
  std::string Shipped = Sandbox.Dir.str() + "system/Samples/";
  DemoEnv() {
    fs::create_directories(Sandbox.Dir / "config");
    fs::create_directories(Shipped);
    // $HOME here resolves against the sandboxed HOME, so the documents folder becomes
    // home/Documents.
    WriteAll(Sandbox.Dir / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
    WriteAll(Shipped + "a.scf", "shipped a");
    WriteAll(Shipped + "b.ab1", "shipped b");
  }
  std::string Copy() const { return Sandbox.HomeDir() + "/Documents/DNA Corvo demo samples/"; }
};

}  // namespace

TEST(DemoSamples, TheCopyLivesInTheDocumentsFolderNamedAfterTheOwner) {
  DemoEnv env;
  EXPECT_EQ(vantor::DemoSamplesFolder("DNA Corvo"), env.Copy());
  EXPECT_EQ(vantor::ShippedSamplesFolder(), AppSysFolder() + "Samples/");
}

TEST(DemoSamples, CopyMakesTheFolderAndKeepsOrReplacesTheUsersFiles) {
  DemoEnv env;
  ASSERT_TRUE(vantor::CopyDemoSamples("DNA Corvo", false, env.Shipped));
  EXPECT_EQ(ReadAll(env.Copy() + "a.scf"), "shipped a");
  EXPECT_EQ(ReadAll(env.Copy() + "b.ab1"), "shipped b");

  // The user's edit survives a copy that keeps files and is replaced by one that overwrites.
  WriteAll(env.Copy() + "a.scf", "edited");
  // In keep mode, with every shipped file already present, nothing is copied and the result is
  // false.
  EXPECT_FALSE(vantor::CopyDemoSamples("DNA Corvo", false, env.Shipped));
  EXPECT_EQ(ReadAll(env.Copy() + "a.scf"), "edited");
  EXPECT_TRUE(vantor::CopyDemoSamples("DNA Corvo", true, env.Shipped));
  EXPECT_EQ(ReadAll(env.Copy() + "a.scf"), "shipped a");
  // The shipped files are only read.
  EXPECT_EQ(ReadAll(env.Shipped + "a.scf"), "shipped a");
}

TEST(DemoSamples, NothingShippedMakesNoFolder) {
  DemoEnv env;
  // Both an empty source path and a source folder that does not exist return false without
  // creating the destination folder.
  for (const std::string& shipped : {std::string(), env.Sandbox.Dir.str() + "nowhere/Samples/"}) {
    EXPECT_FALSE(vantor::CopyDemoSamples("DNA Corvo", true, shipped)) << shipped;
    EXPECT_FALSE(fs::exists(env.Copy())) << shipped;
  }
}

TEST(DemoSamples, InsideFolderFollowsLinksAndWholeNames) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "bin/system/Samples/deep");
  fs::create_directories(dir / "bin/systemic");
  fs::create_symlink(dir / "bin/system", dir / "link");
  const std::string sys = dir.str() + "bin/system/";
  struct RCase {
    std::string Path;
    bool Inside;
  } cases[] = {
      {sys, true},
      {dir.str() + "bin/system", true},
      {sys + "Samples/", true},
      {sys + "Samples/deep/", true},
      {sys + "Samples/not yet made/", true},
      {sys + "Samples/../../system/Samples", true},
      {dir.str() + "link/Samples/", true},
      {dir.str() + "bin/systemic/", false},
      {dir.str() + "bin/", false},
      {dir.str() + "bin/system/../", false},
      {"", false},
  };
  // The cases expect symlinks and ".." to be resolved, a trailing slash to be optional and
  // subfolders that do not exist yet to count as inside. "systemic" is not inside "system" because
  // names are compared whole, and an empty path is never inside.
  for (const RCase& c : cases) EXPECT_EQ(vantor::IsInsideFolder(c.Path, sys), c.Inside) << c.Path;
  EXPECT_FALSE(vantor::IsInsideFolder(sys, ""));
}
