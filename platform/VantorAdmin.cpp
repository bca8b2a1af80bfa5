/*
 * Answers the admin questions from the effective user id and group membership. Every check goes
 * through AppHasAdminRights, whose answer a test can replace through the one static optional that
 * both share.
 */
#include "VantorAdmin.h"

#include <grp.h>
#include <unistd.h>
#include <vector>

#include "PlatformPaths.h"
#include "cIO.h"

namespace vantor {

namespace {
std::optional<bool>& AdminOverride() {
  static std::optional<bool> value;
  return value;
}

bool InGroupNamed(const char* Name) {
  const group* g = ::getgrnam(Name);
  if (!g) return false;
  if (::getegid() == g->gr_gid) return true;
  // With size 0 getgroups returns only the count; the second call fills the list, and only the
  // entries it filled are scanned. The effective group is tested first because the supplementary
  // list need not hold it.
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> ids(static_cast<size_t>(n));
  const int got = ::getgroups(n, ids.data());
  for (int i = 0; i < got; ++i)
    if (ids[static_cast<size_t>(i)] == g->gr_gid) return true;
  return false;
}
}  // namespace

void OverrideAdminRightsForTesting(std::optional<bool> Value) { AdminOverride() = Value; }

bool AppHasAdminRights() {
  if (AdminOverride()) return *AdminOverride();
  return ::geteuid() == 0;
}

bool IsUserInAdminGroup() {
  // The test override reaches only AppHasAdminRights, so with it set to false a member of one of
  // these groups still counts as an admin here.
  return AppHasAdminRights() || InGroupNamed("sudo") || InGroupNamed("wheel") || InGroupNamed("admin");
}

int GetElevationType() {
  if (AppHasAdminRights()) return 2;
  return IsUserInAdminGroup() ? 3 : 1;
}

bool IsElevated() { return GetElevationType() == 2; }

bool IsDeveloperCopy() {
  const std::string exe = platform::ExecutablePath();
  return !exe.empty() && FileExists(exe + ".dpr");
}

}  // namespace vantor
