// The real program: started, closed the way the session closes it, settings kept.
#include <gtest/gtest.h>

#include <QProcess>

#include "IniFile.h"
#include "ProgramRun.h"
#include "TestData.h"
#include "cIO.h"

namespace fs = std::filesystem;

TEST(ToolhubProgram, StartsAndWritesItsSettingsWhenTheSessionEnds) {
  testsupport::TempDir home;
  fs::create_directories(home / "home");
  QProcess p;
  QProcessEnvironment env = testsupport::SessionEnv(home / "home", home.path());
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, TOOLHUB_EXE, {}, env));

  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  const std::string iniPath = (home / "data/Slydra Nuvora/Slydra Nuvora.ini").string();
  ASSERT_TRUE(fs::exists(iniPath)) << err;
  TIniFile ini(iniPath);
  EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 800);
  EXPECT_EQ(ini.ReadInteger("MainForm", "Height", 0), 480);
  // Whatever BLAST+ this computer has, the database folder follows the main folder.
  const std::string main = ini.ReadString("Common", "BlastFolder", "?");
  EXPECT_NE(main, "?");
  EXPECT_EQ(ini.ReadString("Common", "BlastDBFolder", "?"), TrailDelimiter(main) + "DB/");
}
