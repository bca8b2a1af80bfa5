/*
 * Tests the shell helpers: quoting for desktop entries, splitting parameter strings without a
 * shell, starting programs, and opening documents, folders and links through xdg-open. It also
 * covers web pages, folder browsing, shortcuts, autostart, font install, the admin-rights queries
 * and running child programs. The programs under test are small sh scripts written into the
 * sandbox that record their arguments to a file. Because started programs run detached, the tests
 * poll for that file. Where xdg-open must be replaced, PATH is pointed at a sandbox bin folder
 * holding a recorder or a failing stub.
 */
#include "VantorShell.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

#include "PlatformPaths.h"
#include "cIO.h"
#include "VantorAdmin.h"
#include "VantorRegistry.h"
#include "VantorSpawn.h"
#include "XdgSandbox.h"

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;

// Returns "" when the entry is valid or the tool is absent, and otherwise the whole entry text, so
// a rejected file shows up in the log.
std::string ValidateDesktopFile(const std::string& File) {
  if (vantor::FindProgram("desktop-file-validate").empty()) return {};
  return vantor::RunProgram({"desktop-file-validate", File}) == 0 ? std::string() : "invalid: " + ReadAll(File);
}

// A program that writes its arguments, one a line, into File.
void WriteArgRecorder(const std::string& Program, const std::string& File) {
  // printf writes each argument on its own line. Writing to a .part file and then renaming it
  // makes the result appear all at once, so WaitForFile never reads half a file.
  WriteAll(Program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + File + ".part\" && mv \"" + File + ".part\" \"" + File + "\"\n");
  ::chmod(Program.c_str(), 0755);
}

// Polls 500 times at 10 ms, about five seconds, for a detached program to finish writing, then
// reads the file.
std::string WaitForFile(const std::string& File) {
  for (int i = 0; i < 500 && !std::filesystem::exists(File); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ReadAll(File);
}

TEST(DesktopEntries, ExecArgumentsAreQuotedAndEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/vantor/bin/seqforge", "\"/opt/vantor/bin/seqforge\""},
      {"/home/a b/seq forge", "\"/home/a b/seq forge\""},
      {"/x/$HOME`id`\"q\"", "\"/x/\\\\$HOME\\\\`id\\\\`\\\\\"q\\\\\"\""},
      {"/x/50%", "\"/x/50%%\""},
      {"/x\\y", "\"/x\\\\\\\\y\""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(vantor::DesktopExecArg(in), out) << in;
  // A leading space becomes \s and a newline becomes \n.
  EXPECT_EQ(vantor::DesktopString(" a\nb"), "\\sa\\nb");
}

// Double quotes group text and are dropped, and quoted and plain text next to each other join into
// one word, so "c d"e gives "c de". An empty pair gives an empty argument. $(, ;, backticks and |
// stay plain text.
TEST(SplitParameters, QuotesGroupAndNothingElseIsInterpreted) {
  using V = std::vector<std::string>;
  EXPECT_EQ(vantor::SplitParameters(""), V{});
  EXPECT_EQ(vantor::SplitParameters("\"C:/my folder\""), V{"C:/my folder"});
  EXPECT_EQ(vantor::SplitParameters("  a  b\t\"c d\"e \"\" "), (V{"a", "b", "c de", ""}));
  EXPECT_EQ(vantor::SplitParameters("$(rm -rf x); `y` | z"), (V{"$(rm", "-rf", "x);", "`y`", "|", "z"}));
}

TEST(ShellOpenEx, StartsProgramsWithArgumentsAsTheyAre) {
  XdgSandbox box;
  const std::string out = box.Dir.str() + "args.txt";
  const std::string prog = box.Dir.str() + "helper";
  WriteArgRecorder(prog, out);
  // The first argument holds a space, semicolons and $( ) that a shell would act on. Passed as a
  // single argv entry, it must reach the recorder whole, and neither marker file may appear.
  const std::string hostile = box.Dir.str() + "a b;touch " + box.Dir.str() + "pwned;$(touch " + box.Dir.str() + "pwned2)";
  ASSERT_TRUE(vantor::ShellOpenEx(prog, "\"" + hostile + "\" second"));
  EXPECT_EQ(WaitForFile(out), hostile + "\nsecond\n");
  EXPECT_FALSE(std::filesystem::exists(box.Dir.str() + "pwned"));
  EXPECT_FALSE(std::filesystem::exists(box.Dir.str() + "pwned2"));

  // "Helper.exe" stands for the sibling program "helper".
  std::filesystem::remove(out);
  ASSERT_TRUE(vantor::ShellOpenEx(box.Dir.str() + "Helper.exe", ""));
  EXPECT_EQ(WaitForFile(out), "\n");  // printf with no arguments

  // Missing.exe has no sibling program, so starting it fails, and an empty target fails too.
  EXPECT_FALSE(vantor::ShellOpenEx(box.Dir.str() + "Missing.exe"));
  EXPECT_FALSE(vantor::ShellOpen(""));
}

TEST(ShellOpenEx, DocumentsFoldersAndLinksGoToXdgOpen) {
  XdgSandbox box;
  const std::string bin = box.Dir.str() + "bin/";
  std::filesystem::create_directories(bin);
  const std::string out = box.Dir.str() + "xdg.txt";
  WriteArgRecorder(bin + "xdg-open", out);
  // The sandbox bin folder comes first on PATH, so the recorder is found before any real xdg-open.
  box.Set("PATH", bin + ":" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"));

  // An executable data file (as on filesystems that mark everything executable) is opened, not run.
  const std::string doc = box.Dir.str() + "sample 1.ab1";
  WriteAll(doc, "ABIF....");
  ::chmod(doc.c_str(), 0755);
  // Documents, folders and links are passed to xdg-open as the only argument, and the parameters
  // are dropped.
  const std::pair<std::string, std::string> cases[] = {
      {doc, doc},
      {box.Dir.str(), box.Dir.str()},
      {"https://example.org/news?a=1&b=2", "https://example.org/news?a=1&b=2"},
  };
  for (const auto& [target, expected] : cases) {
    std::filesystem::remove(out);
    ASSERT_TRUE(vantor::ShellOpenEx(target, "ignored for documents")) << target;
    EXPECT_EQ(WaitForFile(out), expected + "\n");
  }
  // A document that does not exist is refused.
  EXPECT_FALSE(vantor::ShellOpen(box.Dir.str() + "missing.ab1"));
}

TEST(OpenWebPage, WithoutABrowserTheBoxGivesTheAddress) {
  XdgSandbox box;
  const std::string bin = box.Dir.str() + "bin/";
  std::filesystem::create_directories(bin);
  std::vector<std::string> seen;
  vantor::SetUserNotifier({[&](vantor::TMsgKind, const std::string& t) { seen.push_back(t); }, nullptr});
  // Resets the notifier at scope exit, even when an ASSERT returns early, so the lambda referring
  // to seen is not called after seen is gone.
  struct RReset {
    ~RReset() { vantor::SetUserNotifier({}); }
  } reset;
  const std::string page = "https://example.org/download?x=1";

  // xdg-open finds no browser and says so at once.
  WriteAll(bin + "xdg-open", "#!/bin/sh\nexit 3\n");
  ::chmod((bin + "xdg-open").c_str(), 0755);
  // With only the bin folder on PATH, no real xdg-open can be found.
  box.Set("PATH", bin);
  EXPECT_FALSE(vantor::OpenWebPage(page));
  EXPECT_FALSE(vantor::OpenWebPage(page, "No browser. Get it here:"));
  // No xdg-open at all.
  std::filesystem::remove(bin + "xdg-open");
  EXPECT_FALSE(vantor::OpenWebPage(page));
  // Each failure returns false and shows the address after the default text or after the text the
  // caller gave.
  EXPECT_EQ(seen, (std::vector<std::string>{"Cannot open the page in a web browser. Its address is:CRLF" + page,
                                            "No browser. Get it here:CRLF" + page,
                                            "Cannot open the page in a web browser. Its address is:CRLF" + page}));

  // A browser that starts: the page, nothing shown.
  seen.clear();
  const std::string out = box.Dir.str() + "xdg.txt";
  WriteArgRecorder(bin + "xdg-open", out);
  // The system folders are added back because the recorder script needs sh and mv.
  box.Set("PATH", bin + ":/usr/bin:/bin");
  EXPECT_TRUE(vantor::OpenWebPage(page));
  EXPECT_EQ(WaitForFile(out), page + "\n");
  EXPECT_TRUE(seen.empty());
}

// A missing folder, a relative path and an empty string are each refused with their own message.
TEST(ExploreFolder, MissingFolderIsReported) {
  std::vector<std::string> seen;
  vantor::SetUserNotifier({[&](vantor::TMsgKind, const std::string& t) { seen.push_back(t); }, nullptr});
  EXPECT_FALSE(vantor::ExploreFolder("/no/such/folder/"));
  EXPECT_FALSE(vantor::ExploreFolder("relative/"));
  EXPECT_FALSE(vantor::ExploreFolder(""));
  vantor::SetUserNotifier({});
  EXPECT_EQ(seen, (std::vector<std::string>{"Folder does not exist:\r\n/no/such/folder/",
                                            "A relative path was provided instead of a full path!\r\nrelative/",
                                            "No folder specified!"}));
}

TEST(Shortcuts, DesktopFilesOnDesktopAndInMenu) {
  XdgSandbox box;
  std::filesystem::create_directories(box.Config());
  // user-dirs.dirs moves the desktop folder, so the shortcut must follow XDG_DESKTOP_DIR with
  // $HOME expanded to the sandbox home.
  WriteAll(box.Config() + "user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  const std::string target = "/opt/Vantor $uite/bin/seqforge";
  ASSERT_TRUE(vantor::CreateShortcut("DNA Corvo", target, true));
  const std::string onDesk = box.Home() + "Schreibtisch/DNA Corvo.desktop";
  const std::string text = ReadAll(onDesk);
  // The $ in the target is escaped in Exec, Path is the application folder, and the file must be
  // executable by its owner.
  EXPECT_NE(text.find("Exec=\"/opt/Vantor \\\\$uite/bin/seqforge\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Path=" + AppFolder() + "\n"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(onDesk.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(ValidateDesktopFile(onDesk), "");

  // A slash in the name becomes an underscore in the file name, so "a/b" gives a_b.desktop.
  ASSERT_TRUE(vantor::CreateAppShortcut("a/b", false));
  EXPECT_EQ(ValidateDesktopFile(box.Data() + "applications/a_b.desktop"), "");
}

TEST(SetAutoRun, RunValueAndAutostartEntryComeAndGo) {
  XdgSandbox box;
  const std::string runKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  // Turning autorun off before any Run key exists reports false.
  EXPECT_FALSE(vantor::SetAutoRun("/opt/v/bin/traceview", false));  // no Run key yet
  // Turning autorun on writes a quoted path under a value named after the program's file name,
  // plus an autostart entry with the same name. Turning it off removes both.
  ASSERT_TRUE(vantor::SetAutoRun("/opt/v/bin/traceview", true));
  vantor::TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly(runKey));
  EXPECT_EQ(reg.ReadString("traceview").value_or("?"), "\"/opt/v/bin/traceview\"");
  const std::string entry = box.Config() + "autostart/traceview.desktop";
  EXPECT_NE(ReadAll(entry).find("Exec=\"/opt/v/bin/traceview\"\n"), std::string::npos);
  EXPECT_EQ(ValidateDesktopFile(entry), "");

  ASSERT_TRUE(vantor::SetAutoRun("/opt/v/bin/traceview", false));
  EXPECT_FALSE(reg.ValueExists("traceview"));
  EXPECT_FALSE(std::filesystem::exists(entry));
}

// The font is copied into the user's fonts folder and recorded under its name without the
// extension. A second install of the same file fails, and so does a missing file.
TEST(InstallFont, CopiedOnceForTheUser) {
  XdgSandbox box;
  const std::string font = box.Dir.str() + "FixedFont.Fon";
  WriteAll(font, "MZ font bytes");
  ASSERT_TRUE(vantor::InstallFont(font));
  EXPECT_EQ(ReadAll(box.Data() + "fonts/FixedFont.Fon"), "MZ font bytes");
  vantor::TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"));
  EXPECT_EQ(reg.ReadString("FixedFont").value_or("?"), "FixedFont.Fon");
  EXPECT_FALSE(vantor::InstallFont(font));  // already there
  EXPECT_FALSE(vantor::InstallFont(box.Dir.str() + "missing.ttf"));
}

// Forcing rights on gives elevation type 2, and forcing them off gives another type. Clearing the
// override makes rights follow whether the effective user id is 0. CrashTest throws
// std::runtime_error.
TEST(AdminRights, FollowTheEffectiveUser) {
  vantor::OverrideAdminRightsForTesting(true);
  EXPECT_EQ(vantor::GetElevationType(), 2);
  EXPECT_TRUE(vantor::IsElevated());
  EXPECT_TRUE(vantor::IsUserInAdminGroup());
  vantor::OverrideAdminRightsForTesting(false);
  EXPECT_FALSE(vantor::IsElevated());
  EXPECT_NE(vantor::GetElevationType(), 2);
  vantor::OverrideAdminRightsForTesting(std::nullopt);
  EXPECT_EQ(vantor::AppHasAdminRights(), ::geteuid() == 0);
  EXPECT_THROW(vantor::CrashTest(), std::runtime_error);
}

// Exit codes pass through unchanged. -1 means the program could not start or was killed at the
// timeout, here 50, which ends a 10-second sleep. StartDetached fails for a missing program and,
// given 2000, for false.
TEST(RunProgram, ExitCodesAndTimeouts) {
  EXPECT_EQ(vantor::RunProgram({"true"}), 0);
  EXPECT_EQ(vantor::RunProgram({"false"}), 1);
  EXPECT_EQ(vantor::RunProgram({"no-such-program-here"}), -1);
  EXPECT_EQ(vantor::RunProgram({"sleep", "10"}, 50), -1);  // killed
  EXPECT_FALSE(vantor::StartDetached({"no-such-program-here"}));
  EXPECT_FALSE(vantor::StartDetached({"false"}, 2000));
}

TEST(RunProgramOutput, KeepsStandardOutputWithinItsLimits) {
  std::string out;
  // Only standard output is kept, and what goes to standard error is dropped.
  EXPECT_EQ(vantor::RunProgramOutput({"sh", "-c", "echo one; echo two >&2; exit 3"}, out), 3);
  EXPECT_EQ(out, "one\n");
  // More than the limit is read and dropped, so the program does not block on a full pipe.
  EXPECT_EQ(vantor::RunProgramOutput({"sh", "-c", "yes | head -c 300000"}, out, 30000, 10), 0);
  EXPECT_EQ(out, "y\ny\ny\ny\ny\n");
  EXPECT_EQ(vantor::RunProgramOutput({"sleep", "10"}, out, 50), -1);  // killed
  EXPECT_EQ(vantor::RunProgramOutput({"no-such-program-here"}, out), -1);
  // A child left behind that keeps the output open does not hold the caller.
  const auto t0 = std::chrono::steady_clock::now();
  // The backgrounded sleep keeps the output pipe open after the shell exits. The call must return
  // once the shell has exited, without waiting for end of output, well within 10 seconds.
  EXPECT_EQ(vantor::RunProgramOutput({"sh", "-c", "echo done; sleep 20 & exit 0"}, out, 15000), 0);
  EXPECT_EQ(out, "done\n");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
}

}  // namespace
