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
  // Whatever BLAST+ this computer has, the database folder goes with the main folder: its DB/,
  // or the per-user one beside a package-installed BLAST+.
  const std::string main = ini.ReadString("Common", "BlastFolder", "?");
  const std::string perUser = (home / "home").string() + "/Blast/";
  EXPECT_NE(main, "?");
  if (main == "/usr/") EXPECT_EQ(ini.ReadString("Common", "BlastDBFolder", "?"), perUser + "DB/");
  else EXPECT_EQ(ini.ReadString("Common", "BlastDBFolder", "?"), TrailDelimiter(main) + "DB/");
  // Debian's ncbi-blast+ is an installation: the main folder is never the per-user fallback.
  if (fs::exists("/usr/bin/blastn")) EXPECT_NE(main, perUser);
}

// The session ends while the folder dialog is open: it is closed as its Cancel would, then the
// window closes the normal way and writes its settings.
TEST(ToolhubProgram, SessionEndClosesTheOpenDialogFirst) {
  testsupport::TempDir home;
  fs::create_directories(home / "home");
  QProcess p;
  const QProcessEnvironment env = testsupport::DrivenEnv(testsupport::SessionEnv(home / "home", home.path()));
  ASSERT_NO_FATAL_FAILURE(testsupport::StartProgram(p, TOOLHUB_EXE, {}, env, 300));
  DRIVE(p, "wait frmMain");
  DRIVE(p, "click ...");  // the main folder's browse button
  const std::string dialog = testsupport::Drive(p, "wait modal");
  EXPECT_NE(dialog.find("Locate Blast folder"), std::string::npos) << dialog;

  std::string err;
  ASSERT_NO_FATAL_FAILURE(testsupport::EndSession(p, err));
  TIniFile ini((home / "data/Slydra Nuvora/Slydra Nuvora.ini").string());
  EXPECT_EQ(ini.ReadInteger("MainForm", "Width", 0), 800);
}
