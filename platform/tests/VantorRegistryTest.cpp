/*
 * Tests TRegistry, which keeps each root in its own .reg file under the XDG config folder, and the
 * Reg* helper routines built on it. Key and value names match without regard to case but keep the
 * spelling of their first write. Values survive reopening, and the file's escaping round-trips.
 * Deletes report whether anything was removed, and a missing key is never created by a delete. The
 * all-users roots need administrator rights to write but not to read, and concurrent writers lose
 * no values.
 */
#include "VantorRegistry.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

#include "XdgSandbox.h"

namespace {

TEST(TRegistry, ValuesSurviveReopenWithNamesComparedWithoutCase) {
  XdgSandbox box;
  {
    vantor::TRegistry reg(rkCurrentUser);
    // Leading and trailing backslashes in the key path are ignored, and true lets the key be
    // created.
    ASSERT_TRUE(reg.OpenKey("\\Software\\VantorDesign\\DNA Corvo\\", true));
    // The value mixes a space, a literal %20, a tab, CR and LF so that every escape in the file is
    // exercised.
    EXPECT_TRUE(reg.WriteString("App data path", "/home/u/a b%20\tc\r\nd"));
    EXPECT_TRUE(reg.WriteString("", "default"));
    EXPECT_TRUE(reg.WriteBool("Flag", true));
    EXPECT_TRUE(reg.WriteInteger("Count", -7));
    // A name that differs only in case replaces the existing value and keeps the first spelling,
    // as GetValueNames shows below.
    EXPECT_TRUE(reg.WriteString("APP DATA PATH", "/x/"));  // same value, other case
  }
  // The root's file already holds the key once the first object has gone out of scope.
  EXPECT_NE(testsupport::ReadAll(box.Config() + "VantorDesign/registry/HKEY_CURRENT_USER.reg").find("DNA Corvo"),
            std::string::npos);

  vantor::TRegistry reg(rkCurrentUser);
  ASSERT_TRUE(reg.OpenKeyReadOnly("software\\vantordesign\\dna corvo"));
  EXPECT_EQ(reg.ReadString("app data path").value_or("?"), "/x/");
  EXPECT_EQ(reg.ReadString("").value_or("?"), "default");
  EXPECT_EQ(reg.ReadBool("flag"), std::optional<bool>(true));
  EXPECT_EQ(reg.ReadInteger("count"), std::optional<int32_t>(-7));
  // Value names come back in first-write order, with the default value as an empty name.
  EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"App data path", "", "Flag", "Count"}));
  // Writing through a key opened read-only fails.
  EXPECT_FALSE(reg.WriteString("x", "read-only key"));
  // A default-constructed TRegistry reads the current-user root.
  EXPECT_EQ(vantor::TRegistry().KeyExists("Software"), true);

  // Escapes in the file round-trip.
  vantor::TRegistry w(rkCurrentUser);
  ASSERT_TRUE(w.OpenKey("Software\\T", true));
  // Name and value contain a tab, a newline, CR, a literal %41 and a lone %. Unescaping must
  // therefore decode only what escaping produced, and must not turn %41 into another character.
  const std::string odd = "a\tb\nc%41\r%";
  ASSERT_TRUE(w.WriteString(odd, odd));
  vantor::TRegistry r(rkCurrentUser);
  ASSERT_TRUE(r.OpenKeyReadOnly("Software\\T"));
  EXPECT_EQ(r.ReadString(odd).value_or("?"), odd);
}

TEST(TRegistry, DeleteKeyTakesSubkeysAndRoutinesReportTheirResults) {
  XdgSandbox box;
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\Classes\\.ab1", "", "ab1_file"));
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\Classes\\ab1_file\\shell\\open\\command", "", "x"));
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\Classes\\ab1_fileX", "", "keep"));

  vantor::TRegistry reg;
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Classes"));
  // Subkey names come back in creation order.
  EXPECT_EQ(reg.GetKeyNames(), (std::vector<std::string>{".ab1", "ab1_file", "ab1_fileX"}));

  // The delete matches without case and removes the whole subtree. ab1_fileX, which only shares
  // the prefix, stays.
  EXPECT_TRUE(vantor::RegKeyDelete(rkCurrentUser, "SOFTWARE\\classes\\AB1_FILE"));
  EXPECT_FALSE(vantor::RegKeyExists(rkCurrentUser, "Software\\Classes\\ab1_file\\shell\\open"));
  EXPECT_TRUE(vantor::RegKeyExists(rkCurrentUser, "Software\\Classes\\ab1_fileX"));
  // Deleting a key that is already gone reports false.
  EXPECT_FALSE(vantor::RegKeyDelete(rkCurrentUser, "Software\\Classes\\ab1_file"));

  EXPECT_FALSE(vantor::RegValueDelete(rkCurrentUser, "Software\\Classes\\.ab1", "missing"));
  EXPECT_FALSE(vantor::RegValueDelete(rkCurrentUser, "Software\\Nope", ""));
  EXPECT_FALSE(vantor::RegKeyExists(rkCurrentUser, "Software\\Nope"));  // not created
  EXPECT_TRUE(vantor::RegValueDelete(rkCurrentUser, "Software\\Classes\\.ab1", ""));

  // RegReadBool returns the given default both when the key is missing and when the value is
  // stored as a string.
  EXPECT_TRUE(vantor::RegReadBool(rkCurrentUser, "Software\\Nope", "b", true));
  EXPECT_FALSE(vantor::RegReadBool(rkCurrentUser, "Software\\Classes\\ab1_fileX", "", false));  // a string
}

// A null list pointer throws std::invalid_argument with the message "ValueNames is NIL". The last
// flag decides whether a missing key counts as success: with true the call succeeds and the list
// comes back empty.
TEST(TRegistry, ValueListsAndTheirNilChecks) {
  XdgSandbox box;
  EXPECT_THROW(
      {
        try {
          vantor::RegReadValueNames(rkCurrentUser, "Software\\X", nullptr, true);
        } catch (const std::invalid_argument& e) {
          EXPECT_STREQ(e.what(), "ValueNames is NIL");
          throw;
        }
      },
      std::invalid_argument);
  EXPECT_THROW(vantor::RegReadValueDatas(rkCurrentUser, "Software\\X", nullptr, true), std::invalid_argument);

  std::vector<std::string> list{"stale"};
  EXPECT_FALSE(vantor::RegReadValueNames(rkCurrentUser, "Software\\Run", &list, false));
  EXPECT_TRUE(vantor::RegReadValueNames(rkCurrentUser, "Software\\Run", &list, true));
  EXPECT_TRUE(list.empty());
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\Run", "b", "2"));
  ASSERT_TRUE(vantor::RegWriteString(rkCurrentUser, "Software\\Run", "a", "1"));
  vantor::TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Run", false));
  ASSERT_TRUE(reg.WriteInteger("n", 5));
  EXPECT_TRUE(vantor::RegReadValueNames(rkCurrentUser, "Software\\Run", &list, false));
  // Names are listed in write order, and the integer's data is listed as decimal text.
  EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "n"}));
  EXPECT_TRUE(vantor::RegReadValueDatas(rkCurrentUser, "Software\\Run", &list, false));
  EXPECT_EQ(list, (std::vector<std::string>{"2", "1", "5"}));
}

// Without rights, both all-users roots refuse a write and even an open without create. LastError
// then gives a reason, and no root file is created.
TEST(TRegistry, AllUsersRootsNeedAdministratorRights) {
  XdgSandbox box;
  vantor::OverrideAdminRightsForTesting(false);
  for (TRegRoot root : {rkLocalMachine, rkClassesRoot}) {
    EXPECT_FALSE(vantor::RegWriteString(root, ".scf", "", "SHCmdFile"));
    vantor::TRegistry reg(root);
    EXPECT_FALSE(reg.OpenKey("", false));
    EXPECT_FALSE(reg.LastError().empty());
    EXPECT_FALSE(std::filesystem::exists(vantor::RegistryFile(root)));
  }
  // Once a value exists, reading it without rights works and matches without case, but deleting it
  // is still refused.
  vantor::OverrideAdminRightsForTesting(true);
  ASSERT_TRUE(vantor::RegWriteString(rkClassesRoot, ".scf", "", "SHCmdFile"));
  vantor::OverrideAdminRightsForTesting(false);
  vantor::TRegistry reg(rkClassesRoot);
  ASSERT_TRUE(reg.OpenKeyReadOnly(".SCF"));  // everyone reads
  EXPECT_EQ(reg.ReadString("").value_or("?"), "SHCmdFile");
  EXPECT_FALSE(vantor::RegKeyDelete(rkClassesRoot, ".scf"));
  EXPECT_TRUE(vantor::RegKeyExists(rkClassesRoot, ".scf"));
}

// Four threads each write 25 distinct names to one key. All 100 must be present afterwards, so no
// write may overwrite values saved by another thread.
TEST(TRegistry, WritersAtOnceLoseNothing) {
  XdgSandbox box;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 25; ++i)
        vantor::RegWriteString(rkCurrentUser, "Software\\MRU", "T" + std::to_string(t) + "_" + std::to_string(i), "v");
    });
  for (auto& th : threads) th.join();
  std::vector<std::string> names;
  ASSERT_TRUE(vantor::RegReadValueNames(rkCurrentUser, "Software\\MRU", &names, false));
  EXPECT_EQ(names.size(), 100u);
}

}  // namespace
