/*
 * Checks the recent-files list TMostRecentFiles through its public calls: keeping the list in an
 * ini file or under a registry key, the default ini location, quiet logging when a save fails, and
 * menu entries that move up or drop out when clicked. The fixture gives each test a fresh
 * temporary folder with an ini path inside it. Make() sets that ini before calling Loaded(), and a
 * list that is never Loaded writes nothing. Several tests destroy the list in an inner scope
 * before reading the stored data, so what they check is what remains once the object is gone.
 */
#include <QAction>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "Mru.h"
#include "TestData.h"
#include "VantorLog.h"
#include "VantorRegistry.h"

using namespace vantor;
namespace fs = std::filesystem;

namespace {

// Turns the menu into one string per action, with "-" for each separator, so that a whole menu
// layout can be compared in a single expectation.
QStringList Captions(QMenu& menu) {
  QStringList out;
  for (QAction* a : menu.actions()) out << (a->isSeparator() ? QString("-") : a->text());
  return out;
}

struct MruFixture : ::testing::Test {
  testsupport::TempDir dir;
  QString ini;
  // The ini path sits inside the per-test temporary folder, so no test sees another test's saved
  // list.
  void SetUp() override { ini = QString::fromStdString((dir / "prog.ini").string()); }
  // Creates a real folder and returns its path. Clicked entries are checked for existence, so they
  // need something that is really on disk.
  QString Folder(const char* name) {
    fs::create_directories(dir / name);
    return QString::fromStdString((dir / name).string());
  }
  // The ini file is set before Loaded(). Until Loaded() is called the list counts as still being
  // set up, and it neither reads nor writes the ini.
  std::unique_ptr<TMostRecentFiles> Make() {
    auto m = std::make_unique<TMostRecentFiles>();
    m->SetIniFile(ini);
    m->Loaded();
    return m;
  }
};

}  // namespace

TEST_F(MruFixture, ListSurvivesThroughTheIniFile) {
  {
    auto mru = Make();
    EXPECT_EQ(mru->IniFilePath(), ini);
    int changes = 0;
    mru->OnChange = [&](TMostRecentFiles*) { ++changes; };
    // With at most 3 entries, adding /r/1 to /r/4 keeps only the newest three, newest first.
    mru->SetMaxFiles(3);
    for (const char* p : {"/r/1", "/r/2", "/r/3", "/r/4"}) EXPECT_TRUE(mru->AddItem(p));
    // Adding the entry that is already on top returns false and fires no OnChange, so the count
    // stays at 4.
    EXPECT_FALSE(mru->AddItem("/r/4"));
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(mru->FileList(), QStringList({"/r/4", "/r/3", "/r/2"}));
  }
  // The file is read after the inner scope has closed, so the content checked is what the list
  // left behind when it was destroyed.
  const std::string text = testsupport::ReadAll(ini.toStdString());
  // Entries are numbered from 1 in newest-first order under the [MRU List] section.
  EXPECT_NE(text.find("[MRU List]\n1=/r/4\n2=/r/3\n3=/r/2\n"), std::string::npos) << text;
  auto again = std::make_unique<TMostRecentFiles>();
  // Here SetMaxFiles comes before SetIniFile and Loaded, the reverse of Make(), and the loaded
  // list still holds the same three entries.
  again->SetMaxFiles(3);
  again->SetIniFile(ini);
  again->Loaded();
  EXPECT_EQ(again->FileList(), QStringList({"/r/4", "/r/3", "/r/2"}));
}

TEST_F(MruFixture, NeverLoadedListOverwritesNothing) {
  testsupport::WriteAll(ini.toStdString(), "[MRU List]\n1=/keep\n");
  {
    TMostRecentFiles mru;
    mru.SetIniFile(ini);  // still being set up: nothing loaded, nothing saved
  }
  EXPECT_EQ(testsupport::ReadAll(ini.toStdString()), "[MRU List]\n1=/keep\n");
}

TEST_F(MruFixture, SaveFailureIsLoggedQuietly) {
  TRamLog log;
  {
    TMostRecentFiles mru;
    mru.ErrorLog = &log;
    // No folder can be created under /proc, so writing the ini is bound to fail.
    mru.SetIniFile("/proc/no-such-folder/prog.ini");
    mru.Loaded();
    mru.AddItem("/x");
  }
  EXPECT_NE(log.GetErrors().find("Cannot save the recent-files list"), std::string::npos);
  // The failure goes only to ErrorLog: no modal message box is left open.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MruFixture, DefaultFileBesideTheExecutableOrInTheDataFolder) {
  TMostRecentFiles mru;
  // The fallback folder is given with a trailing slash, so the ini name is simply appended to it.
  mru.UserDataFolder = [&] { return QString::fromStdString(dir.str() + "data/"); };
  mru.Loaded();
  const QString exe = QCoreApplication::applicationFilePath();
  const QString beside = QFileInfo(exe).absolutePath() + '/' + QFileInfo(exe).completeBaseName() + ".ini";
  // The expected path depends on whether the executable's folder is writable. For /opt/app/tool it
  // is /opt/app/tool.ini when writable, otherwise <temp>data/tool.ini.
  if (access(QFileInfo(exe).absolutePath().toLocal8Bit().constData(), W_OK) == 0)
    EXPECT_EQ(mru.IniFilePath(), beside);
  else
    EXPECT_EQ(mru.IniFilePath(), QString::fromStdString(dir.str() + "data/") + QFileInfo(beside).fileName());
  mru.SetIniFile(ini);  // a full path is used as it is
  EXPECT_EQ(mru.IniFilePath(), ini);
}

TEST_F(MruFixture, RegistryKeepsTheListUnderItsKey) {
  // Points XDG_CONFIG_HOME into the temporary folder for the duration of this test.
  controls_test::ScopedEnv config("XDG_CONFIG_HOME", dir.str() + "config");
  {
    TMostRecentFiles mru;
    mru.SetRegPath("Software\\Vantor\\Recent");
    mru.Loaded();
    // A list kept under a registry path has no ini file path.
    EXPECT_TRUE(mru.IniFilePath().isEmpty());
    mru.AddItem("/a");
    mru.AddItem("/b");
  }
  TRegistry reg(rkCurrentUser);
  ASSERT_TRUE(reg.OpenKeyReadOnly("Software\\Vantor\\Recent"));
  // Six MRUn values are written even though only two files were added. The slots without a file
  // hold empty strings.
  EXPECT_EQ(reg.GetValueNames(), (std::vector<std::string>{"MRU1", "MRU2", "MRU3", "MRU4", "MRU5", "MRU6"}));
  EXPECT_EQ(reg.ReadString("MRU1").value_or("?"), "/b");
  EXPECT_EQ(reg.ReadString("MRU3").value_or("?"), "");
  TMostRecentFiles again;
  again.SetRegPath("Software\\Vantor\\Recent");
  again.Loaded();
  // Empty slots are not read back as entries, so only /b and /a return, newest first.
  EXPECT_EQ(again.FileList(), QStringList({"/b", "/a"}));
  TMostRecentFiles none;
  none.SetRegPath("Software\\Vantor\\Nothing");
  none.Loaded();
  // Loading from a key that does not exist gives an empty list.
  EXPECT_TRUE(none.FileList().isEmpty());
}

TEST_F(MruFixture, MenuEntriesBetweenTaggedSeparators) {
  QMenu menu;
  menu.addAction("Open");
  menu.addAction("Save");
  menu.addAction("Exit");
  auto mru = Make();
  // Position 2 puts the entries after the first two actions, Open and Save, inside separators
  // added around them.
  mru->SetMenuPosition(2);
  mru->SetOwnerMenuItem(&menu);
  // With no files in the list, not even the separators are inserted.
  EXPECT_EQ(Captions(menu), QStringList({"Open", "Save", "Exit"})) << "an empty list adds nothing";
  mru->AddItem("/data/b");
  mru->AddItem("/data/a");
  // Captions are "&" plus the 1-based index, two spaces and the path, with the most recent entry
  // first.
  EXPECT_EQ(Captions(menu), QStringList({"Open", "Save", "-", "&1  /data/a", "&2  /data/b", "-", "Exit"}));
  mru->SetShowFullPath(false);
  // Setting the same value a second time must not leave a second block or stale entries in the
  // menu.
  mru->SetShowFullPath(false);
  // With full paths off, only the file name is shown, so /data/a becomes "a".
  EXPECT_EQ(Captions(menu), QStringList({"Open", "Save", "-", "&1  a", "&2  b", "-", "Exit"}));
  mru->Clear();
  EXPECT_EQ(mru->FileList().size(), 0);
}

TEST_F(MruFixture, ClickMovesTheEntryUpAndReportsIt) {
  QMenu menu;
  menu.addAction("Open");
  auto mru = Make();
  mru->SetOwnerMenuItem(&menu);
  const QString a = Folder("a"), b = Folder("b");
  mru->AddItem(a);
  mru->AddItem(b);
  QString clicked;
  QString senderText;
  // Sender is the action that was clicked. It must still be readable even though the click
  // rebuilds the menu.
  mru->OnMenuClick = [&](QObject* Sender, const QString& f) {
    clicked = f;
    senderText = qobject_cast<QAction*>(Sender)->text();  // still usable after the rebuild
  };
  // No menu position was set, so the entries start at the top and index 1 is the second entry,
  // which is folder a.
  QAction* second = menu.actions()[1];
  EXPECT_EQ(second->text(), "&2  " + a);
  second->trigger();
  EXPECT_EQ(clicked, a);
  EXPECT_EQ(senderText, "&2  " + a);
  // The clicked entry moves to the top, so a now comes before b.
  EXPECT_EQ(mru->FileList(), QStringList({a, b}));
  EXPECT_EQ(menu.actions()[0]->text(), "&1  " + a);
  // Runs the event loop briefly so that the deferred deletion of the replaced actions happens
  // while the test is still alive.
  QTest::qWait(10);  // the replaced entries are deleted once the click is over
}

TEST_F(MruFixture, ClickOnAVanishedEntryTellsAndDropsIt) {
  QMenu menu;
  auto mru = Make();
  mru->SetOwnerMenuItem(&menu);
  const QString gone = Folder("gone"), kept = Folder("kept");
  mru->AddItem(gone);
  mru->AddItem(kept);
  // Removing the folder makes its entry refer to a path that no longer exists.
  fs::remove(gone.toStdString());
  int clicks = 0;
  mru->OnMenuClick = [&](QObject*, const QString&) { ++clicks; };
  // The answerer captures the next message box's text and answers it, so no dialog blocks the
  // test.
  controls_test::BoxAnswer box;
  const auto answering = controls_test::AnswerNextBox(&box);
  menu.actions()[1]->trigger();
  EXPECT_TRUE(box.Seen);
  EXPECT_EQ(box.Text, "The file/folder \"" + gone + "\"\nno longer exists.");
  // A vanished entry does not reach OnMenuClick; it is only reported and then dropped.
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(mru->FileList(), QStringList({kept}));
  EXPECT_EQ(Captions(menu), QStringList({"&1  " + kept}));

  QString reported;
  // With OnFileNotExist set, the vanished path is passed to that handler. The entry is still
  // removed, which leaves an empty list and an empty menu.
  mru->OnFileNotExist = [&](QObject*, const QString& f) { reported = f; };
  fs::remove(kept.toStdString());
  menu.actions()[0]->trigger();
  EXPECT_EQ(reported, kept);
  EXPECT_TRUE(mru->FileList().isEmpty());
  EXPECT_TRUE(menu.actions().isEmpty());
}
