/*
 * Tests the toolhub routines inside a ToolhubSandbox: the folder and version text helpers, reading
 * and writing of settings whose defaults follow where BLAST+ is found, and TToolLauncher, which
 * finds programs in its program folder or beside it. The launcher tests give the launcher a
 * starter that only records each argv and reports success, so they compare the recorded command
 * lines, and they read what the user would have been told from the sandbox's Shown list. Only the
 * last test uses the default starter, and it waits for a file that the started script writes.
 */
#include "ToolhubRoutines.h"

#include <gtest/gtest.h>

#include "IniFile.h"
#include "ToolhubSandbox.h"
#include "VantorSpawn.h"
#include "VantorTerminal.h"

namespace fs = std::filesystem;
using namespace toolhub;

namespace {

// ParentFolderOf drops the last name, with or without a trailing '/', and keeps the '/' of what
// remains. The root, empty text and a bare name with no '/' have no parent and give "". An empty
// version still labels as " v0". ProgramName lowercases the name and drops ".exe" whatever its
// case.
TEST(ToolhubRoutines, ParentFolderAndVersionTexts) {
  const std::pair<std::string, std::string> parents[] = {
      {"/tools/suite/", "/tools/"}, {"/tools/suite", "/tools/"}, {"/tools/", "/"}, {"/", ""}, {"", ""}, {"name", ""},
  };
  for (const auto& [in, out] : parents) EXPECT_EQ(ParentFolderOf(in), out) << in;
  EXPECT_EQ(VersionLabelText("1.2.3"), " v1.2.3");
  EXPECT_EQ(VersionLabelText(""), " v0");
  EXPECT_EQ(TToolLauncher::ProgramName("Seqmirror.exe"), "seqmirror");
  EXPECT_EQ(TToolLauncher::ProgramName("Tool.EXE"), "tool");
  EXPECT_EQ(TToolLauncher::ProgramName("plain"), "plain");
}

// The sandbox's PATH and its only search root start empty, so the first read finds no INI file and
// no BLAST+ and falls back to 200,200 and 800x480, with Blast/ under home. Once FakeBlast has
// unpacked an archive under the scratch opt/, both folders follow that archive.
TEST(ToolhubSettings, DefaultsFollowTheBlastInstallation) {
  ToolhubSandbox box;
  {
    // No BLAST+ anywhere: the fixed fallback.
    TIniFile ini(box.IniPath());
    const RToolhubSettings s = ReadToolhubSettings(ini);
    EXPECT_EQ(s.Left, 200);
    EXPECT_EQ(s.Top, 200);
    EXPECT_EQ(s.Width, 800);
    EXPECT_EQ(s.Height, 480);
    EXPECT_EQ(s.BlastFolder, box.Home() + "Blast/");
    EXPECT_EQ(s.BlastDBFolder, box.Home() + "Blast/DB/");
  }
  const std::string blast = box.FakeBlast("2.14.0+");
  {
    TIniFile ini(box.IniPath());
    const RToolhubSettings s = ReadToolhubSettings(ini);
    EXPECT_EQ(s.BlastFolder, blast);
    EXPECT_EQ(s.BlastDBFolder, blast + "DB/");
  }
  // The database default follows the main folder as read, with a '/' added.
  const std::string srv = box.Dir.str() + "srv/blast";
  // The main folder is now written without a trailing '/', so the database default becomes srv +
  // "/DB/". "Width=x" is not a number and leaves the default 800, while Left=5 is read.
  testsupport::WriteAll(box.IniPath(), "[Common]\nBlastFolder=" + srv + "\n[MainForm]\nLeft=5\nWidth=x\n");
  {
    TIniFile ini(box.IniPath());
    const RToolhubSettings s = ReadToolhubSettings(ini);
    EXPECT_EQ(s.BlastFolder, srv);
    EXPECT_EQ(s.BlastDBFolder, srv + "/DB/");
    EXPECT_EQ(s.Left, 5);
    EXPECT_EQ(s.Width, 800);
  }
  {
    TIniFile ini(box.IniPath());
    // Writing happens in a scope of its own, ended before the file is read again. A space and an
    // '=' inside the values must survive the round trip unchanged.
    WriteToolhubSettings(ini, {1, 2, 3, 4, "/a b/", "/c=d/"});
  }
  TIniFile ini(box.IniPath());
  const RToolhubSettings s = ReadToolhubSettings(ini);
  EXPECT_EQ(std::vector<int>({s.Left, s.Top, s.Width, s.Height}), std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(s.BlastFolder, "/a b/");
  EXPECT_EQ(s.BlastDBFolder, "/c=d/");
}

// When BLAST+ lies only under a package-managed prefix, the prefix becomes the main folder but the
// databases go to the per-user home Blast/DB/, never to prefix + "DB/".
TEST(ToolhubSettings, BlastFromAPackageManagedPrefixIsTheMainFolderWithPerUserDatabases) {
  ToolhubSandbox box;
  // A /usr-like prefix as Debian's ncbi-blast+ makes it: bin/blastn on PATH.
  const std::string usr = box.FakePackagedBlast();
  {
    TIniFile ini(box.IniPath());
    const RToolhubSettings s = ReadToolhubSettings(ini);
    EXPECT_EQ(s.BlastFolder, usr);
    EXPECT_EQ(s.BlastDBFolder, box.Home() + "Blast/DB/") << "not " << usr << "DB/";
  }
  // A main folder kept without its database folder gets the same default.
  testsupport::WriteAll(box.IniPath(), "[Common]\nBlastFolder=" + usr + "\n");
  TIniFile ini(box.IniPath());
  EXPECT_EQ(ReadToolhubSettings(ini).BlastDBFolder, box.Home() + "Blast/DB/");
}

// Members are built in the order they are declared, so box exists before suite is derived from
// box.Dir. The program folder is "suite/bin/" and its parent is "suite/".
class Launcher : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(suite / "bin");
    launcher = std::make_unique<TToolLauncher>(BinFolder(), [this](const std::vector<std::string>& Argv) {
      started.push_back(Argv);
      return true;
    });
  }
  std::string BinFolder() const { return (suite / "bin").string() + "/"; }
  std::string ParentFolder() const { return suite.string() + "/"; }
  ToolhubSandbox box;
  fs::path suite = box.Dir / "suite";
  std::unique_ptr<TToolLauncher> launcher;
  std::vector<std::vector<std::string>> started;
};

// Only the program folder counts, and the name is looked up lowercased without ".exe". A missing
// file gives an info message with the full path and starts nothing.
TEST_F(Launcher, ProgramsFromTheProgramFolder) {
  EXPECT_FALSE(launcher->StartFromProgramFolder("Seqmirror.exe"));
  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_EQ(box.Shown[0].Kind, vantor::TMsgKind::mkInfo);
  EXPECT_EQ(box.Shown[0].Text, "File \"" + BinFolder() + "seqmirror\" does not exist");
  EXPECT_TRUE(started.empty());

  // A program of the parent folder does not count here.
  ToolhubSandbox::MakeExecutable(ParentFolder() + "seqmirror", "#!/bin/sh\n");
  EXPECT_FALSE(launcher->StartFromProgramFolder("Seqmirror.exe"));
  ToolhubSandbox::MakeExecutable(BinFolder() + "seqmirror", "#!/bin/sh\n");
  EXPECT_TRUE(launcher->StartFromProgramFolder("Seqmirror.exe"));
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{BinFolder() + "seqmirror"}}));
}

// Sibling programs are searched in both folders, and the parent folder wins. With only bin/oskalin
// present that copy starts. Once suite/oskalin exists too, the second start picks the parent's
// copy. A program found nowhere gives an error message.
TEST_F(Launcher, SiblingProgramsParentFolderFirst) {
  EXPECT_FALSE(launcher->StartSiblingProgram("Oskalin.exe"));
  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_EQ(box.Shown[0].Kind, vantor::TMsgKind::mkError);
  EXPECT_EQ(box.Shown[0].Text, "Program not found: oskalin");

  ToolhubSandbox::MakeExecutable(BinFolder() + "oskalin", "#!/bin/sh\n");
  EXPECT_TRUE(launcher->StartSiblingProgram("Oskalin.exe"));
  ToolhubSandbox::MakeExecutable(ParentFolder() + "oskalin", "#!/bin/sh\n");
  EXPECT_TRUE(launcher->StartSiblingProgram("Oskalin.exe"));
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{BinFolder() + "oskalin"}, {ParentFolder() + "oskalin"}}));

  // A program folder at the root: no parent, and nothing relative to the working folder.
  TToolLauncher atRoot("/", [this](const std::vector<std::string>& Argv) {
    started.push_back(Argv);
    return true;
  });
  // With "/" as the program folder there is no parent, and the name must not be resolved against
  // the working folder.
  EXPECT_FALSE(atRoot.StartSiblingProgram("no-such-tool-here.exe"));
}

// A command-line ELF is started as x-terminal-emulator -e <program>, with the terminal taken from
// PATH. Without a terminal the start fails, the message names the terminal, and nothing is
// recorded.
TEST_F(Launcher, CommandLineProgramsOpenInATerminal) {
  // A command-line program (a real ELF needing no window system) as the dereplicator.
  fs::copy_file(fs::canonical(vantor::FindProgram("/bin/true")), BinFolder() + "oskalin");
  EXPECT_FALSE(launcher->StartSiblingProgram("Oskalin.exe"));
  ASSERT_EQ(box.Shown.size(), 1u);
  EXPECT_NE(box.Shown[0].Text.find("x-terminal-emulator"), std::string::npos) << box.Shown[0].Text;
  EXPECT_TRUE(started.empty());

  const std::string term = box.Dir.str() + "bin/x-terminal-emulator";
  ToolhubSandbox::MakeExecutable(term, "#!/bin/sh\n");
  EXPECT_TRUE(launcher->StartSiblingProgram("Oskalin.exe"));
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{term, "-e", BinFolder() + "oskalin"}}));

  // A window program (this very launcher) starts as it is.
  started.clear();
  EXPECT_FALSE(vantor::IsCommandLineProgram(TOOLHUB_EXE));
  fs::copy_file(TOOLHUB_EXE, BinFolder() + "seqmirror");
  EXPECT_TRUE(launcher->StartFromProgramFolder("Seqmirror.exe"));
  EXPECT_EQ(started, (std::vector<std::vector<std::string>>{{BinFolder() + "seqmirror"}}));
}

// The script writes its argument count to a ".part" file and renames it into place, so the polling
// loop, at most 500 rounds of 10 ms, sees either no file or the whole text.
TEST_F(Launcher, TheDefaultStarterRunsTheProgram) {
  const std::string out = box.Dir.str() + "ran.txt";
  ToolhubSandbox::MakeExecutable(BinFolder() + "mendrake", "#!/bin/sh\nPATH=/usr/bin:/bin\necho \"$#\" > \"" + out + ".part\" && mv \"" +
                                                               out + ".part\" \"" + out + "\"\n");
  TToolLauncher real(BinFolder());
  EXPECT_EQ(real.ProgramFolder(), BinFolder());
  EXPECT_TRUE(real.StartFromProgramFolder("Mendrake.exe"));
  for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(testsupport::ReadAll(out), "0\n");  // no parameters
  EXPECT_EQ(TToolLauncher().ProgramFolder(), AppFolder());
}

}  // namespace
