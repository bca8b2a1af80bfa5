/*
 * Tests SetEnvVariable, which puts a variable into the running process, into registry-style
 * Environment records and, at user level, into a systemd environment.d file for later sessions.
 * BLASTDB is also mirrored into ~/.ncbirc, and other content of that file is kept. Names or values
 * that the session files would misread are refused before anything at all is written. The machine
 * level needs administrator rights and leaves the user's own files alone. Two registry helpers are
 * checked at the end: reading a string with a default and listing subkey names.
 */
#include "VantorEnv.h"

#include <gtest/gtest.h>

#include "IniFile.h"
#include "VantorAdmin.h"
#include "VantorRegistry.h"
#include "VantorSpawn.h"
#include "XdgSandbox.h"

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;

TEST(SetEnvVariable, UserLevelReachesRegistrySessionFilesAndTheProcess) {
  XdgSandbox box;
  // Presetting BLASTDB gives a known earlier value for the call to replace.
  box.Set("BLASTDB", "/old/");
  // The user's own settings in ~/.ncbirc stay as they were.
  std::filesystem::create_directories(box.Home());
  WriteAll(box.Home() + ".ncbirc", "; mine\n[NCBI]\nData=/usr/share/ncbi/data/\n[BLAST]\nBLASTDB_PROT_DATA_LOADER=LOCAL\n");

  // The folder contains a double quote, backslashes and backticks, all of which the environment.d
  // line must escape.
  const std::string folder = "/data/my \"blast\" dbs\\`x`/";
  std::string why;
  // why receives the reason for a refusal, so a failure prints it.
  ASSERT_TRUE(vantor::SetEnvVariable("BLASTDB", folder, true, &why)) << why;

  EXPECT_EQ(vantor::RegReadStringDef(rkCurrentUser, "Environment", "BLASTDB", "?"), folder);
  EXPECT_EQ(std::string(std::getenv("BLASTDB")), folder);
  EXPECT_EQ(vantor::EnvironmentDFile("BLASTDB"), box.Config() + "environment.d/60-vantor-blastdb.conf");
  const std::string conf = ReadAll(vantor::EnvironmentDFile("BLASTDB"));
  EXPECT_NE(conf.find("\nBLASTDB=\"/data/my \\\"blast\\\" dbs\\\\\\`x\\`/\"\n"), std::string::npos) << conf;

  TIniFile rc(vantor::NcbircFile());
  // Section and key lookups in the ini file ignore case. The BLAST section's BLASTDB key holds the
  // value, while the other key, the other section and the comment line survive the rewrite.
  EXPECT_EQ(rc.ReadString("blast", "blastdb", "?"), folder);
  EXPECT_EQ(rc.ReadString("BLAST", "BLASTDB_PROT_DATA_LOADER", "?"), "LOCAL");
  EXPECT_EQ(rc.ReadString("NCBI", "Data", "?"), "/usr/share/ncbi/data/");
  EXPECT_NE(ReadAll(vantor::NcbircFile()).find("; mine"), std::string::npos);

  // A second value replaces the first everywhere.
  ASSERT_TRUE(vantor::SetEnvVariable("BLASTDB", "/second/", true));
  EXPECT_EQ(TIniFile(vantor::NcbircFile()).ReadString("BLAST", "BLASTDB", "?"), "/second/");
  EXPECT_NE(ReadAll(vantor::EnvironmentDFile("BLASTDB")).find("BLASTDB=\"/second/\""), std::string::npos);
  EXPECT_EQ(vantor::RegReadStringDef(rkCurrentUser, "Environment", "BLASTDB", "?"), "/second/");

  // Other variables have no ~/.ncbirc counterpart.
  ASSERT_TRUE(vantor::SetEnvVariable("VANTOR_TEST_VAR", "x", true));
  EXPECT_EQ(TIniFile(vantor::NcbircFile()).ReadString("BLAST", "VANTOR_TEST_VAR", "?"), "?");
  unsetenv("VANTOR_TEST_VAR");
}

// systemd's own reader of environment.d, run on what we wrote: it prints each variable in its
// quoted form again, which must be the line we wrote.
TEST(SetEnvVariable, TheSessionReadsTheValueAsWritten) {
  // Skipped where the generator is missing. Otherwise its printout must contain the written line
  // unchanged, which shows that the quoting matches the way the session reads it back.
  const std::string generator = "/usr/lib/systemd/user-environment-generators/30-systemd-environment-d-generator";
  if (vantor::FindProgram(generator).empty()) GTEST_SKIP() << "systemd's environment.d generator is not installed";
  XdgSandbox box;
  std::filesystem::create_directories(box.Home());
  const std::string folder = "/data/my \"blast\" dbs\\`x`/";
  ASSERT_TRUE(vantor::SetEnvVariable("BLASTDB", folder, true));
  std::string printed;
  ASSERT_EQ(vantor::RunProgramOutput({generator}, printed), 0);
  const std::string conf = ReadAll(vantor::EnvironmentDFile("BLASTDB"));
  // The comparison starts at "BLASTDB=" so any header lines in the file are left out.
  const std::string line = conf.substr(conf.find("BLASTDB="));
  EXPECT_NE(printed.find(line), std::string::npos) << printed << "\n" << line;
}

TEST(SetEnvVariable, RefusesWhatTheSessionFilesWouldMisreadAndWritesNothing) {
  XdgSandbox box;
  box.Set("BLASTDB", "/kept/");
  // Every pair would be misread by an environment.d file or is not a valid name. An embedded line
  // break could add a second variable, a carriage return would end up in the value, and $ or
  // ${...} would be expanded. A name with a space, a name starting with a digit and an empty name
  // are also refused.
  const std::pair<std::string, std::string> refused[] = {
      {"BLASTDB", "/a\nPATH=/evil"}, {"BLASTDB", "/a\r/"}, {"BLASTDB", "/$HOME/db/"},
      {"BLASTDB", "/${X}/"},         {"BLAST DB", "/a/"},  {"1BLAST", "/a/"},
      {"", "/a/"},
  };
  for (const auto& [name, value] : refused) {
    std::string why;
    EXPECT_FALSE(vantor::SetEnvVariable(name, value, true, &why)) << name << "=" << value;
    // Each refusal must come with a reason.
    EXPECT_FALSE(why.empty());
  }
  // After all the refusals the process value is unchanged, and no ncbirc file, environment.d file
  // or Environment key exists.
  EXPECT_STREQ(std::getenv("BLASTDB"), "/kept/");
  EXPECT_FALSE(std::filesystem::exists(vantor::NcbircFile()));
  EXPECT_FALSE(std::filesystem::exists(vantor::EnvironmentDFile("BLASTDB")));
  EXPECT_FALSE(vantor::RegKeyExists(rkCurrentUser, "Environment"));
}

// Without rights the machine-level call fails with a reason and the process keeps its old value.
// With rights the value reaches the machine's Session Manager Environment key and the process.
TEST(SetEnvVariable, MachineLevelNeedsAdministratorRights) {
  XdgSandbox box;
  box.Set("VANTOR_TEST_VAR", "before");
  vantor::OverrideAdminRightsForTesting(false);
  std::string why;
  EXPECT_FALSE(vantor::SetEnvVariable("VANTOR_TEST_VAR", "after", false, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_STREQ(std::getenv("VANTOR_TEST_VAR"), "before");

  vantor::OverrideAdminRightsForTesting(true);
  ASSERT_TRUE(vantor::SetEnvVariable("VANTOR_TEST_VAR", "after", false, &why)) << why;
  EXPECT_EQ(vantor::RegReadStringDef(rkLocalMachine, "System\\CurrentControlSet\\Control\\Session Manager\\Environment",
                                     "VANTOR_TEST_VAR", "?"),
            "after");
  EXPECT_STREQ(std::getenv("VANTOR_TEST_VAR"), "after");
  // The user's own files are left alone.
  EXPECT_FALSE(std::filesystem::exists(vantor::EnvironmentDFile("VANTOR_TEST_VAR")));
}

// Key names compare without case, and a missing value gives the default. The subkey listing
// returns only direct children in creation order, so Deeper is absent from it.
TEST(RegistryRoutines, StringDefaultsAndSubkeyNames) {
  XdgSandbox box;
  EXPECT_EQ(vantor::RegReadStringDef(rkCurrentUser, "Software\\NCBI\\blast-2.2.29+", "", "def"), "def");
  EXPECT_TRUE(vantor::RegSubkeyNames(rkCurrentUser, "Software\\NCBI").empty());
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\NCBI\\blast-2.2.29+", "", "C:/Blast/"));
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\NCBI\\Other\\Deeper", "x", "y"));
  EXPECT_EQ(vantor::RegReadStringDef(rkCurrentUser, "software\\ncbi\\BLAST-2.2.29+", "", "def"), "C:/Blast/");
  EXPECT_EQ(vantor::RegReadStringDef(rkCurrentUser, "Software\\NCBI\\blast-2.2.29+", "Missing", "def"), "def");
  EXPECT_EQ(vantor::RegSubkeyNames(rkCurrentUser, "Software\\NCBI"), (std::vector<std::string>{"blast-2.2.29+", "Other"}));
}

}  // namespace
