/*
 * Tests the list of recent files: its clamped capacity and ordering, and saving to and loading
 * from any TMruStore. MemoryStore checks the exact value names and counts; TMruIniStore does the
 * same through one section of an INI file shared with other sections. ResolveMruIniFile chooses
 * that file from a writability check passed in as a function, so no real folder rights are needed.
 */
#include "MruList.h"

#include <map>

#include <gtest/gtest.h>

#include "TestData.h"

using namespace vantor;

namespace {

// A store in memory, named like the registry's values.
struct MemoryStore : TMruStore {
  // Open reports this flag, so a new store looks absent until its first successful write sets it.
  bool exists = false;
  // When set, WriteValues fails with the error text "denied" and changes nothing.
  bool failWrites = false;
  std::map<std::string, std::string> values;
  bool Open() override { return exists; }
  bool ReadValue(const std::string& n, std::string& v) override {
    auto it = values.find(n);
    return it != values.end() ? (v = it->second, true) : false;
  }
  bool WriteValues(const TNameValues& vs, std::string& error) override {
    if (failWrites) return error = "denied", false;
    for (const auto& [n, v] : vs) values[n] = v;
    return exists = true;
  }
  // Positions are counted from 1, giving the names MRU1, MRU2 and so on.
  std::string ValueName(int Position) const override { return "MRU" + std::to_string(Position); }
};

}  // namespace

TEST(TMruList, MaxFilesClampsAndAddItemOrders) {
  TMruList list;
  // The default capacity is 6, and SetMaxFiles clamps to the range 1 to 8.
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
  // With capacity 3, adding a fourth name drops the oldest one, /b.
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/c", "/a", "/B"}));
  // A name containing a line break is rejected and the list is unchanged.
  EXPECT_FALSE(list.AddItem("/evil\n[Other]\nkey=1"));
  // MoveToTop and Delete take zero-based indexes.
  list.MoveToTop(2);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/B", "/c", "/a"}));
  list.Delete(1);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/B", "/a"}));
}

TEST(TMruList, SavesExactlyMaxFilesValuesAndLoadsUpToTheFirstGap) {
  MemoryStore store;
  TMruList list;
  list.AddItem("/data/run2");
  list.AddItem("/data/run1");
  std::string error;
  ASSERT_TRUE(list.Save(store, error));
  // Save writes exactly MaxFiles values, with empty ones after the last name, so older entries in
  // the store are overwritten.
  ASSERT_EQ(store.values.size(), 6u);
  EXPECT_EQ(store.values.at("MRU1"), "/data/run1");
  EXPECT_EQ(store.values.at("MRU2"), "/data/run2");
  for (const char* n : {"MRU3", "MRU4", "MRU5", "MRU6"}) EXPECT_EQ(store.values.at(n), "");

  TMruList back;
  back.Load(store);
  EXPECT_EQ(back.Items(), list.Items());
  // MRU3 is empty, so loading stops there and the later MRU4 is never read.
  store.values["MRU4"] = "/after/a/gap";
  back.Load(store);
  EXPECT_EQ(back.Items(), list.Items());

  MemoryStore missing;
  // A store whose Open fails loads as an empty list.
  back.Load(missing);
  EXPECT_EQ(back.Count(), 0);

  store.failWrites = true;
  EXPECT_FALSE(list.Save(store, error));
  EXPECT_EQ(error, "denied");
}

TEST(TMruIniStore, KeepsOtherSectionsAndStopsAtTheFirstGap) {
  testsupport::TempDir dir;
  const std::string file = (dir / "seqforge.ini").string();
  // The section is matched without regard to case; position 2 is missing, and 9 lies beyond the
  // capacity.
  testsupport::WriteAll(file, "[Main]\nTop=10\n\n[mru list]\n1=/old\n9=/kept\n\n[Other]\nx=1\n");
  TMruIniStore store(file);
  TMruList list;
  list.Load(store);
  // Loading stops at the missing position 2.
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"/old"}));
  list.AddItem("/new path = with equals");
  std::string error;
  ASSERT_TRUE(list.Save(store, error)) << error;
  const std::string text = testsupport::ReadAll(file);
  // An equals sign in a value is kept, key 9 is not touched because only positions 1 to 6 are
  // written, and the other sections survive.
  for (const char* line : {"[Main]\nTop=10\n", "1=/new path = with equals\n", "2=/old\n", "9=/kept\n", "6=\n",
                           "[Other]\nx=1\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
  TMruList back;
  back.Load(store);
  EXPECT_EQ(back.Items(), list.Items());

  // A gap ends the list even when later positions hold names.
  testsupport::WriteAll(file, "[MRU List]\n1=/a\n2=\n3=/c\n");
  back.Load(store);
  EXPECT_EQ(back.Items(), (std::vector<std::string>{"/a"}));

  // Saving creates the missing sub folder.
  TMruIniStore fresh((dir / "sub/new.ini").string());
  ASSERT_TRUE(list.Save(fresh, error)) << error;
  back.Load(fresh);
  EXPECT_EQ(back.Items(), list.Items());

  // A path under /proc cannot be created, so Save fails and fills in the error.
  TMruIniStore bad("/proc/no-such-folder/x.ini");
  EXPECT_FALSE(list.Save(bad, error));
  EXPECT_FALSE(error.empty());
}

TEST(ResolveMruIniFile, BesideTheExecutableUnlessItCannotBeWritten) {
  auto yes = [](const std::string&) { return true; };
  auto no = [](const std::string&) { return false; };
  const std::string exe = "/opt/vantor/bin/seqforge";
  // With no name given, the file is the executable's path with .ini, as long as that location can
  // be written.
  EXPECT_EQ(ResolveMruIniFile("", exe, "/home/u/.local/share/DNA Corvo/", yes), "/opt/vantor/bin/seqforge.ini");
  EXPECT_EQ(ResolveMruIniFile("recent.ini", exe, "/d/", yes), "/opt/vantor/bin/recent.ini");
  // An absolute name is used as it is, whether or not it can be written.
  EXPECT_EQ(ResolveMruIniFile("/etc/x.ini", exe, "/d/", no), "/etc/x.ini");
  EXPECT_EQ(ResolveMruIniFile("", exe, "/home/u/.local/share/DNA Corvo/", no),
            "/home/u/.local/share/DNA Corvo/seqforge.ini");
  // A data folder without a trailing slash still gets one.
  EXPECT_EQ(ResolveMruIniFile("recent.ini", exe, "/d", no), "/d/recent.ini");
  // The executable's extension is replaced by .ini.
  EXPECT_EQ(ResolveMruIniFile("", "/x/a.out", "/d/", yes), "/x/a.ini");

  // A writable folder holding a read-only file also sends the list to the data folder.
  auto onlyFolder = [](const std::string& p) { return p == "/opt/vantor/bin"; };
  testsupport::TempDir dir;
  testsupport::WriteAll(dir / "prog.ini", "");
  auto folderOnly = [&](const std::string& p) { return p == dir.path().string(); };
  // The folder passes the check but the existing file there does not, so the list goes to the data
  // folder.
  EXPECT_EQ(ResolveMruIniFile("", (dir / "prog").string(), "/d/", folderOnly), "/d/prog.ini");
  // No file exists beside this executable, so a writable folder is enough.
  EXPECT_EQ(ResolveMruIniFile("", exe, "/d/", onlyFolder), "/opt/vantor/bin/seqforge.ini");
}
