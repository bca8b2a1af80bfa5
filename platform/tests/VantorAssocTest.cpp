/*
 * Tests file-type association, which writes registry-style records under the per-user or all-users
 * classes root. Alongside them it writes freedesktop counterparts: one shared-MIME package per
 * extension and a single desktop entry whose MimeType line lists every associated type. Each test
 * runs inside an XdgSandbox, so the registry files and the XDG data and config folders it inspects
 * are its own. Checks that depend on desktop-file-validate, xdg-mime or update-mime-database run
 * only where that tool is installed. Administrator rights are forced with
 * OverrideAdminRightsForTesting, and warnings shown to the user are captured by installing a
 * notifier.
 */
#include "VantorAssoc.h"

#include <gtest/gtest.h>

#include "PlatformPaths.h"
#include "cIO.h"
#include "VantorAssert.h"
#include "VantorRegistry.h"
#include "VantorShell.h"
#include "VantorSpawn.h"
#include "XdgSandbox.h"

namespace {

using testsupport::ReadAll;

// Returns one string value for assertions. The two placeholder results keep a missing key apart
// from a missing value, so a failing EXPECT_EQ shows which one was absent. An empty Name reads the
// key's default value.
std::string RegString(TRegRoot Root, const std::string& Key, const std::string& Name = "") {
  vantor::TRegistry reg(Root);
  if (!reg.OpenKeyReadOnly(Key)) return "<no key>";
  return reg.ReadString(Name).value_or("<no value>");
}

// desktop-file-validate's verdict ("" when valid or when the tool is absent).
std::string ValidateDesktopFile(const std::string& File) {
  // Without the tool the check passes, so the tests still run where desktop-file-utils is not
  // installed.
  if (vantor::FindProgram("desktop-file-validate").empty()) return {};
  // On failure the result is the whole file text, so the test log shows the entry that was
  // rejected.
  return vantor::RunProgram({"desktop-file-validate", File}) == 0 ? std::string() : "invalid: " + ReadAll(File);
}

// Collects every message sent to the user notifier while it is in scope. The destructor installs
// an empty notifier, so later code never calls a lambda whose captured this points at a destroyed
// object.
struct Notices {
  std::vector<std::string> seen;
  Notices() {
    vantor::SetUserNotifier({[this](vantor::TMsgKind, const std::string& t) { seen.push_back(t); }, nullptr});
  }
  ~Notices() { vantor::SetUserNotifier({}); }
};

// Associates two extensions for the current user, then checks every record they leave. The desktop
// entry is shared between them: after both calls its MimeType line lists both types in call order.
// It loses one type per unassociate and is deleted only when no type is left.
TEST(AssociateWith, CurrentUserWritesRegistryRecordsAndDesktopCounterpart) {
  XdgSandbox box;
  const std::string exe = vantor::platform::ExecutablePath();
  ASSERT_TRUE(vantor::AssociateWith(".ab1", "ABI chromatogram-DNA Corvo", false, true, false));
  ASSERT_TRUE(vantor::AssociateWith(".scf", "SCF chromatogram", false, true, true));

  // Per-user records go under Software\Classes of the current-user root. The extension key names a
  // class key made from the extension without its dot plus "_file", so ".ab1" gives "ab1_file".
  const std::string cls = "Software\\Classes\\";
  EXPECT_EQ(RegString(rkCurrentUser, cls + ".ab1"), "ab1_file");
  EXPECT_EQ(RegString(rkCurrentUser, cls + "ab1_file"), "ABI chromatogram-DNA Corvo");
  EXPECT_EQ(RegString(rkCurrentUser, cls + "ab1_file\\shell"), "open");
  // Both the program path and the %L document placeholder are quoted, so paths containing spaces
  // stay single arguments.
  EXPECT_EQ(RegString(rkCurrentUser, cls + "ab1_file\\shell\\open\\command"), "\"" + exe + "\" \"%L\"");
  EXPECT_EQ(RegString(rkCurrentUser, cls + "ab1_file\\DefaultIcon"), exe + ",0");
  // A per-user association must leave the all-users classes root untouched.
  EXPECT_FALSE(vantor::RegKeyExists(rkClassesRoot, ".ab1"));

  // Each extension gets its own package file named after it. The file declares
  // application/x-vantor-<ext> with a glob and uses the description as its comment.
  const std::string pkg = ReadAll(box.Data() + "mime/packages/vantor-ab1.xml");
  EXPECT_NE(pkg.find("type=\"application/x-vantor-ab1\""), std::string::npos);
  EXPECT_NE(pkg.find("<glob pattern=\"*.ab1\"/>"), std::string::npos);
  EXPECT_NE(pkg.find("<comment>ABI chromatogram-DNA Corvo</comment>"), std::string::npos);

  const std::string entry = box.Data() + "applications/" + vantor::AssocDesktopFileName();
  const std::string text = ReadAll(entry);
  EXPECT_NE(text.find("MimeType=application/x-vantor-ab1;application/x-vantor-scf;\n"), std::string::npos);
  EXPECT_NE(text.find("Exec=" + vantor::DesktopExecArg(exe) + " %f\n"), std::string::npos);
  EXPECT_EQ(ValidateDesktopFile(entry), "");

  // The default-application line in mimeapps.list is expected only where xdg-mime exists.
  if (!vantor::FindProgram("xdg-mime").empty()) {
    EXPECT_NE(ReadAll(box.Config() + "mimeapps.list").find("application/x-vantor-ab1=" + vantor::AssocDesktopFileName()),
              std::string::npos);
  }
  // globs2 is built from the packages by update-mime-database, so it can only be checked where
  // that tool exists.
  if (!vantor::FindProgram("update-mime-database").empty()) {
    EXPECT_NE(ReadAll(box.Data() + "mime/globs2").find("application/x-vantor-scf:*.scf"), std::string::npos);
  }

  // Unassociating the extension keeps the type key; the MIME claim goes.
  EXPECT_TRUE(vantor::UnassociateWith(".ab1", false));
  EXPECT_FALSE(vantor::RegKeyExists(rkCurrentUser, cls + ".ab1"));
  EXPECT_TRUE(vantor::RegKeyExists(rkCurrentUser, cls + "ab1_file"));
  EXPECT_FALSE(std::filesystem::exists(box.Data() + "mime/packages/vantor-ab1.xml"));
  EXPECT_NE(ReadAll(entry).find("MimeType=application/x-vantor-scf;\n"), std::string::npos);
  if (!vantor::FindProgram("update-mime-database").empty()) {
    EXPECT_EQ(ReadAll(box.Data() + "mime/globs2").find("*.ab1"), std::string::npos);
  }
  // A second unassociate of the same extension finds nothing to remove and reports false.
  EXPECT_FALSE(vantor::UnassociateWith(".ab1", false));

  // Removing the class key of the last associated type also deletes the shared desktop entry.
  EXPECT_TRUE(vantor::RemoveClassKey(".scf", false));
  EXPECT_FALSE(std::filesystem::exists(entry));  // no type left
}

// The extension check must run before anything is written. A pattern such as "*.ab1" raises
// EAssertionFailed and leaves neither the current-user registry file nor a mime folder behind.
TEST(AssociateWith, StarInExtensionStopsBeforeAnyWrite) {
  XdgSandbox box;
  try {
    vantor::AssociateWith("*.ab1", "x", false, true, true);
    FAIL() << "no assertion failure";
  } catch (const vantor::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Invalid file extension in AssociateWith!"), std::string::npos);
  }
  EXPECT_FALSE(std::filesystem::exists(vantor::RegistryFile(rkCurrentUser)));
  EXPECT_FALSE(std::filesystem::exists(box.Data() + "mime"));
}

// With rights forced off, an all-users association fails. The warning is shown once when
// ShowErrors is true and not at all when it is false, and nothing is written to the system data
// folder.
TEST(AssociateWith, AllUsersNeedsAdministratorRights) {
  XdgSandbox box;
  Notices notices;
  vantor::OverrideAdminRightsForTesting(false);
  EXPECT_FALSE(vantor::AssociateWith(".fasta", "FASTA sequence", true, true, false));
  EXPECT_EQ(notices.seen, (std::vector<std::string>{"Cannot associate application with .fasta"}));
  EXPECT_FALSE(vantor::AssociateWith(".fasta", "FASTA sequence", true, false, false));
  EXPECT_EQ(notices.seen.size(), 1u);  // no warning without ShowErrors
  EXPECT_FALSE(std::filesystem::exists(box.SysData() + "mime"));

  // With rights forced on, the records go to the classes root and the system data folder, and
  // nothing is written under the current user.
  vantor::OverrideAdminRightsForTesting(true);
  ASSERT_TRUE(vantor::AssociateWith(".fasta", "FASTA sequence", true, true, false));
  EXPECT_EQ(RegString(rkClassesRoot, ".fasta"), "fasta_file");
  EXPECT_EQ(RegString(rkClassesRoot, "fasta_file\\shell"), "open");
  EXPECT_FALSE(vantor::RegKeyExists(rkCurrentUser, "Software\\Classes\\.fasta"));
  EXPECT_TRUE(std::filesystem::exists(box.SysData() + "mime/packages/vantor-fasta.xml"));
  EXPECT_EQ(ValidateDesktopFile(box.SysData() + "applications/" + vantor::AssocDesktopFileName()), "");

  ASSERT_TRUE(vantor::AssociateWith(".scf", "SCF chromatogram", true, true, false));
  // RestoreScfAssociation points .scf back at SHCmdFile and removes the system MIME package for
  // it.
  EXPECT_TRUE(vantor::RestoreScfAssociation());
  EXPECT_EQ(RegString(rkClassesRoot, ".scf"), "SHCmdFile");
  EXPECT_FALSE(std::filesystem::exists(box.SysData() + "mime/packages/vantor-scf.xml"));
}

// The extension is lowered and a character such as '!' becomes '-' plus its hex code, so '!'
// (0x21) gives "-21". This keeps the MIME type name valid.
TEST(AssociateWith, OddExtensionsGiveValidMimeNames) {
  EXPECT_EQ(vantor::AssocMimeType(".ab!"), "application/x-vantor-ab-21");
  EXPECT_EQ(vantor::AssocMimeType(".CorvoProj"), "application/x-vantor-corvoproj");
}

// Uninstall, app-data and install records all land under the current-user root. The app-data path
// is the sandbox data folder plus the name and a trailing slash. An empty name is refused by
// assertion.
TEST(InstallRecords, WrittenUnderTheCurrentUser) {
  XdgSandbox box;
  ASSERT_TRUE(vantor::RegisterUninstaller("DNA Corvo"));
  ASSERT_TRUE(vantor::WriteAppDataPathKey("DNA Corvo"));
  ASSERT_TRUE(vantor::WriteInstallPathKey("DNA Corvo"));
  const std::string un = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DNA Corvo";
  EXPECT_EQ(RegString(rkCurrentUser, un, "DisplayName"), "DNA Corvo");
  EXPECT_EQ(RegString(rkCurrentUser, un, "UninstallString"), AppSysFolder() + "uninstall");
  EXPECT_EQ(RegString(rkCurrentUser, "Software\\VantorDesign\\DNA Corvo", "App data path"), box.Data() + "DNA Corvo/");
  EXPECT_EQ(RegString(rkCurrentUser, "Software\\VantorDesign\\DNA Corvo", "Install path"),
            AppFolder());
  EXPECT_THROW(vantor::WriteInstallPathKey(""), vantor::EAssertionFailed);
}

}  // namespace
