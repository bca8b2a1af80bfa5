/*
 * Tests reading the libraries an ELF program needs, telling command-line programs from other
 * files, and choosing the argv that starts a program where the user can see it. Real programs
 * (this test process and sh) must list libc, while missing files, scripts, cut-short copies and a
 * copy with an impossible program-header offset must be refused. VisibleProgramArgv starts a
 * script unchanged but wraps a command-line program in x-terminal-emulator -e found on PATH, and
 * gives a reason when none exists.
 */
#include "VantorTerminal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "VantorSpawn.h"
#include "XdgSandbox.h"

namespace {

using testsupport::WriteAll;

// Writes the file, then sets mode 0755 so a PATH lookup can run it.
void MakeExecutable(const std::string& File, const std::string& Text) {
  WriteAll(File, Text);
  ::chmod(File.c_str(), 0755);
}

bool Has(const std::vector<std::string>& Libs, const std::string& Prefix) {
  // rfind from position 0 can only match at the start, so this is a prefix test: "libc.so.6"
  // matches "libc.so".
  return std::any_of(Libs.begin(), Libs.end(), [&](const std::string& l) { return l.rfind(Prefix, 0) == 0; });
}

TEST(ElfNeededLibraries, ReadsTheDynamicSectionOfRealPrograms) {
  std::vector<std::string> libs;
  ASSERT_TRUE(vantor::ElfNeededLibraries("/proc/self/exe", libs));
  EXPECT_TRUE(Has(libs, "libc.so")) << libs.size();
  EXPECT_TRUE(Has(libs, "libstdc++.so"));

  const std::string sh = vantor::FindProgram("sh");
  ASSERT_FALSE(sh.empty());
  ASSERT_TRUE(vantor::ElfNeededLibraries(std::filesystem::canonical(sh).string(), libs));
  EXPECT_TRUE(Has(libs, "libc.so"));
  EXPECT_TRUE(vantor::IsCommandLineProgram(std::filesystem::canonical(sh).string()));
}

TEST(ElfNeededLibraries, ForeignAndDamagedFilesAreNoPrograms) {
  testsupport::TempDir dir;
  // Starts non-empty so the test shows that a failed read clears the list.
  std::vector<std::string> libs{"stale"};
  EXPECT_FALSE(vantor::ElfNeededLibraries(dir.str() + "missing", libs));
  EXPECT_TRUE(libs.empty());
  WriteAll(dir / "script", "#!/bin/sh\necho hi\n");
  EXPECT_FALSE(vantor::ElfNeededLibraries((dir / "script").string(), libs));
  EXPECT_FALSE(vantor::IsCommandLineProgram((dir / "script").string()));

  // A real program cut short at several places, and one with its program headers pointing
  // past the end: refused, never read out of bounds.
  std::ifstream in("/proc/self/exe", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 4096u);
  // Cut points fall inside the identification bytes, inside the header, right at its end and among
  // the program headers.
  for (size_t cut : {size_t(4), size_t(20), size_t(63), size_t(64), size_t(200), size_t(1000)}) {
    WriteAll(dir / "cut", whole.substr(0, cut));
    EXPECT_FALSE(vantor::ElfNeededLibraries((dir / "cut").string(), libs)) << cut;
  }
  std::string bad = whole.substr(0, 4096);
  // In a 64-bit ELF header, bytes 32 to 39 hold the program-header offset; all 0x7f puts it far
  // beyond the 4096 bytes kept.
  for (int i = 0; i < 8; ++i) bad[32 + i] = '\x7f';  // e_phoff far away
  WriteAll(dir / "bad", bad);
  EXPECT_FALSE(vantor::ElfNeededLibraries((dir / "bad").string(), libs));
}

TEST(VisibleProgramArgv, CommandLineProgramsGetATerminalWindowPrograms) {
  XdgSandbox box;
  const std::string bin = box.Dir.str() + "bin/";
  std::filesystem::create_directories(bin);
  // PATH holds only the sandbox folder, so no terminal is found until one is written there.
  box.Set("PATH", box.Dir.str() + "bin");
  const std::string cli = std::filesystem::canonical(vantor::FindProgram("/bin/true")).string();
  const std::string script = bin + "tool.sh";
  MakeExecutable(script, "#!/bin/sh\nexit 0\n");

  // A script may launch a window program: it starts as it is.
  std::string why;
  EXPECT_EQ(vantor::VisibleProgramArgv({script, "a b"}, why), (std::vector<std::string>{script, "a b"}));
  EXPECT_TRUE(why.empty());

  // No terminal installed: a clear reason, nothing to start.
  EXPECT_TRUE(vantor::VisibleProgramArgv({cli, "x"}, why).empty());
  EXPECT_NE(why.find("x-terminal-emulator"), std::string::npos) << why;
  EXPECT_NE(why.find(cli), std::string::npos) << why;

  // A stub terminal on PATH is then used, with -e followed by the original argv.
  MakeExecutable(bin + "x-terminal-emulator", "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(vantor::VisibleProgramArgv({cli, "x"}, why),
            (std::vector<std::string>{bin + "x-terminal-emulator", "-e", cli, "x"}));
  EXPECT_TRUE(why.empty());
}

}  // namespace
