#include "MruList.h"

#include <map>

#include <gtest/gtest.h>

#include "TestData.h"

using namespace vantor;

namespace {

// An in-memory registry behind the hooks.
struct FakeRegistry {
  std::map<std::string, std::map<std::string, std::string>> keys;
  bool failWrites = false;
  FakeRegistry() {
    TRegistryAccess a;
    a.KeyExists = [this](const std::string& k) { return keys.count(k) > 0; };
    a.ReadString = [this](const std::string& k, const std::string& n, std::string& v) {
      auto key = keys.find(k);
      if (key == keys.end()) return false;
      auto val = key->second.find(n);
      if (val == key->second.end()) return false;
      v = val->second;
      return true;
    };
    a.WriteStrings = [this](const std::string& k, const TNameValues& values, std::string& error) {
      if (failWrites) return error = "denied", false;
      for (const auto& [n, v] : values) keys[k][n] = v;
      return true;
    };
    SetMruRegistryAccess(a);
  }
  ~FakeRegistry() { SetMruRegistryAccess({}); }
};

}  // namespace

TEST(TMruList, MaxFilesClampsAndAddItemOrders) {
  TMruList list;
  EXPECT_EQ(list.MaxFiles(), 6);
  list.SetMaxFiles(100);
  EXPECT_EQ(list.MaxFiles(), 8);
  list.SetMaxFiles(0);
  EXPECT_EQ(list.MaxFiles(), 1);
  list.SetMaxFiles(3);

  EXPECT_TRUE(list.AddItem("/a"));
  EXPECT_TRUE(list.AddItem("/b"));
  EXPECT_FALSE(list.AddItem("/b"));
  EXPECT_TRUE(list.AddItem("/B"));  // another file on Linux
  EXPECT_TRUE(list.AddItem("/a"));  // moves to the top
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/a", "/B", "/b"}));
  EXPECT_TRUE(list.AddItem("/c"));
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/c", "/a", "/B"}));
  EXPECT_FALSE(list.AddItem("/evil\n[Other]\nkey=1"));
  list.MoveToTop(2);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/B", "/c", "/a"}));
  list.Delete(1);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/B", "/a"}));
}

TEST(TMruList, RegistryKeepsExactlyMaxFilesValues) {
  FakeRegistry reg;
  TMruList list;
  list.AddItem("/data/run2");
  list.AddItem("/data/run1");
  TMruRegistryStore store("Software/Vantor/Test");
  std::string error;
  ASSERT_TRUE(list.Save(store, error));
  const auto& key = reg.keys["Software/Vantor/Test"];
  ASSERT_EQ(key.size(), 6u);
  EXPECT_EQ(key.at("MRU1"), "/data/run1");
  EXPECT_EQ(key.at("MRU2"), "/data/run2");
  for (const char* n : {"MRU3", "MRU4", "MRU5", "MRU6"}) EXPECT_EQ(key.at(n), "");

  TMruList back;
  back.Load(store);
  EXPECT_EQ(back.Items(), list.Items());

  TMruRegistryStore missing("Software/Vantor/None");
  back.Load(missing);
  EXPECT_EQ(back.Count(), 0);

  reg.failWrites = true;
  EXPECT_FALSE(list.Save(store, error));
  EXPECT_EQ(error, "denied");
}

TEST(TMruList, RegistryWithoutStoreFailsToSave) {
  SetMruRegistryAccess({});
  TMruList list;
  list.AddItem("/x");
  TMruRegistryStore store("Software/X");
  std::string error;
  EXPECT_FALSE(list.Save(store, error));
  EXPECT_NE(error.find("No registry store"), std::string::npos);
  list.Load(store);
  EXPECT_EQ(list.Count(), 0);
}

TEST(TMruIniStore, KeepsOtherSectionsAndStopsAtTheFirstGap) {
  testsupport::TempDir dir;
  const std::string file = (dir / "seqforge.ini").string();
  testsupport::WriteAll(file, "[Main]\nTop=10\n\n[mru list]\n1=/old\n9=/kept\n\n[Other]\nx=1\n");
  TMruIniStore store(file);
  TMruList list;
  list.Load(store);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/old"}));
  list.AddItem("/new path = with equals");
  std::string error;
  ASSERT_TRUE(list.Save(store, error)) << error;
  EXPECT_EQ(testsupport::ReadAll(file),
            "[Main]\nTop=10\n\n[mru list]\n1=/new path = with equals\n9=/kept\n2=/old\n3=\n4=\n5=\n6=\n\n[Other]\nx=1\n");
  TMruList back;
  back.Load(store);
  EXPECT_EQ(back.Items(), list.Items());

  // A gap ends the list even when later positions hold names.
  testsupport::WriteAll(file, "[MRU List]\n1=/a\n2=\n3=/c\n");
  back.Load(store);
  EXPECT_EQ(back.Items(), (std::vector<std::string>{"/a"}));

  TMruIniStore fresh((dir / "sub/new.ini").string());
  ASSERT_TRUE(list.Save(fresh, error)) << error;
  EXPECT_EQ(testsupport::ReadAll(dir / "sub/new.ini").substr(0, 35), "[MRU List]\n1=/new path = with equal");

  TMruIniStore bad("/proc/no-such-folder/x.ini");
  EXPECT_FALSE(list.Save(bad, error));
  EXPECT_FALSE(error.empty());
}

TEST(ResolveMruIniFile, BesideTheExecutableUnlessItCannotBeWritten) {
  auto yes = [](const std::string&) { return true; };
  auto no = [](const std::string&) { return false; };
  const std::string exe = "/opt/vantor/bin/seqforge";
  EXPECT_EQ(ResolveMruIniFile("", exe, "/home/u/.local/share/DNA Corvo/", yes), "/opt/vantor/bin/seqforge.ini");
  EXPECT_EQ(ResolveMruIniFile("recent.ini", exe, "/d/", yes), "/opt/vantor/bin/recent.ini");
  EXPECT_EQ(ResolveMruIniFile("/etc/x.ini", exe, "/d/", no), "/etc/x.ini");
  EXPECT_EQ(ResolveMruIniFile("", exe, "/home/u/.local/share/DNA Corvo/", no),
            "/home/u/.local/share/DNA Corvo/seqforge.ini");
  EXPECT_EQ(ResolveMruIniFile("recent.ini", exe, "/d", no), "/d/recent.ini");
  EXPECT_EQ(ResolveMruIniFile("", "/x/a.out", "/d/", yes), "/x/a.ini");

  // A writable folder holding a read-only file also sends the list to the data folder.
  auto onlyFolder = [](const std::string& p) { return p == "/opt/vantor/bin"; };
  testsupport::TempDir dir;
  testsupport::WriteAll(dir / "prog.ini", "");
  auto folderOnly = [&](const std::string& p) { return p == dir.path().string(); };
  EXPECT_EQ(ResolveMruIniFile("", (dir / "prog").string(), "/d/", folderOnly), "/d/prog.ini");
  EXPECT_EQ(ResolveMruIniFile("", exe, "/d/", onlyFolder), "/opt/vantor/bin/seqforge.ini");
}
