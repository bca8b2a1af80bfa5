#pragma once
// Administrator rights on Linux: the effective user id 0. They decide between all-users and
// per-user registration, as elevation does on Windows.
#include <optional>

namespace vantor {

// True for root and for members of the groups that may use sudo ("sudo", "wheel", "admin").
bool IsUserInAdminGroup();
// 2 (full) for root, 3 (limited) for an admin-group member who is not root, 1 (default) else.
int GetElevationType();
bool IsElevated();
// Effective user id 0.
bool AppHasAdminRights();
// True when "<executable>.dpr", the developer's project marker, lies beside the executable.
bool IsDeveloperCopy();

// Lets tests run the per-user and all-users paths whatever user runs them; nullopt restores
// the real answer.
void OverrideAdminRightsForTesting(std::optional<bool> Value);

}  // namespace vantor
