/*
 * Tests three list controls: TVantorListBox, TVantorFileList and TVantorDirListBox. The list box
 * tests cover text clean-ups, per-item change notifications, selection moves, the Delete key,
 * hints, and saving and loading files in several encodings. The file list fixture points HOME and
 * XDG_DATA_HOME at a temp folder, fills a reads folder and installs a message box notifier, so
 * dialogs can be answered by the test helpers and deleted files land in a sandboxed trash. The
 * directory box test checks the path rows, the sorted subfolders and activation.
 */
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "ControlsTestUtil.h"
#include "TestData.h"
#include "VantorAssert.h"
#include "VantorTPUQt.h"
#include "cIO.h"
#include "VantorDirectoryListBox.h"
#include "VantorFileListBox.h"
#include "VantorListBox.h"

using namespace vantor;
namespace fs = std::filesystem;
using controls_test::AnswerNextBox;
using controls_test::BoxAnswer;
using controls_test::ScopedEnv;

namespace {

// Builds a QStringList from literals for comparison with Items().
QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << s;
  return out;
}

// Replaces the selection with exactly these rows; each row must exist, since item(r) is
// dereferenced.
void Select(TVantorListBox& box, std::initializer_list<int> rows) {
  box.clearSelection();
  for (int r : rows) box.item(r)->setSelected(true);
}

}  // namespace

// RemoveDuplicates ignores case and keeps the first spelling: from a,B,A,b,c it drops A and b and
// returns 2. RemoveEmptyLines removes "" and " " here but keeps the two-space line.
// RemoveLongLines drops lines longer than the limit. FindItem ignores case and returns -1 on a
// miss.
TEST(TVantorListBox, CleanUps) {
  TVantorListBox box;
  box.SetItems(L({"a", "B", "A", "b", "c"}));
  EXPECT_EQ(box.RemoveDuplicates(), 2);
  EXPECT_EQ(box.Items(), L({"a", "B", "c"}));

  box.SetItems(L({"x", "", " ", "  ", "y"}));
  EXPECT_EQ(box.RemoveEmptyLines(), 2);
  EXPECT_EQ(box.Items(), L({"x", "  ", "y"}));

  box.SetItems(L({"abc", "abcd", "ab", "abcde"}));
  EXPECT_EQ(box.RemoveLongLines(3), 2);
  EXPECT_EQ(box.Items(), L({"abc", "ab"}));

  box.SetItems(L({"a", "b", "c", "d"}));
  box.DeleteFirst(2);
  EXPECT_EQ(box.Items(), L({"c", "d"}));
  EXPECT_EQ(box.FindItem("D"), 1);
  EXPECT_EQ(box.FindItem("e"), -1);
}

// 30000 names cover 10000 values, so 20000 repeats go. Row 5 became a case variant of row 3, so
// Sample_5 first appears at index 10005 and ends up last, and Sample_6 moves up to row 5. Row 0
// keeps its UserRole data through the rebuild.
TEST(TVantorListBox, RemoveDuplicatesKeepsItemDataAndHandlesLongLists) {
  TVantorListBox box;
  QStringList items;
  for (int i = 0; i < 30000; ++i) items << QString("Sample_%1.ab1").arg(i % 10000);
  items[5] = "SAMPLE_3.AB1";  // a repeat of item 3 in other letters
  box.SetItems(items);
  box.item(0)->setData(Qt::UserRole, 42);
  EXPECT_EQ(box.RemoveDuplicates(), 20000);
  ASSERT_EQ(box.count(), 10000);
  EXPECT_EQ(box.item(0)->data(Qt::UserRole).toInt(), 42);
  EXPECT_EQ(box.item(4)->text(), "Sample_4.ab1");
  EXPECT_EQ(box.item(5)->text(), "Sample_6.ab1");
  EXPECT_EQ(box.item(9999)->text(), "Sample_5.ab1") << "first seen at 10005";
}

// Single-item edits each report one notification of the matching kind. After RemoveDuplicates, the
// three survivors are each reported as added.
TEST(TVantorListBox, ChangeNotificationsPerItem) {
  TVantorListBox box;
  std::vector<TLBNotifications> seen;
  box.OnChange = [&](TVantorListBox*, TLBNotifications c) { seen.push_back(c); };
  box.addItem("one");
  box.addItem("two");
  box.insertItem(0, "zero");
  delete box.takeItem(1);
  EXPECT_EQ(seen, (std::vector<TLBNotifications>{lbAdded, lbAdded, lbInserted, lbDeleted}));
  seen.clear();
  box.addItem("two");
  box.RemoveDuplicates();  // new contents: the survivors are added again, nothing is deleted
  EXPECT_EQ(seen, (std::vector<TLBNotifications>{lbAdded, lbAdded, lbAdded}));
}

// Deleting rows 1 and 3 leaves 0,2,4 and selects the item now at the first deleted index, "2".
// Deleting rows 3 and 4 of five puts that index past the end, so the last item, "2", is selected.
// SelectedItems joins with CRLF.
TEST(TVantorListBox, DeleteKeyDeletesSelectionAndSelectsTheNextItem) {
  TVantorListBox box;
  box.show();
  box.SetItems(L({"0", "1", "2", "3", "4"}));
  Select(box, {1, 3});
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.Items(), L({"0", "2", "4"}));
  EXPECT_EQ(box.SelectedItems(), "2\r\n");

  box.SetItems(L({"0", "1", "2", "3", "4"}));
  Select(box, {3, 4});
  box.DeleteSelected();
  EXPECT_EQ(box.SelectedItems(), "2\r\n");

  box.clearSelection();
  box.DeleteSelected();  // nothing selected: a beep, nothing else
  EXPECT_EQ(box.count(), 3);

  // With the key response off, Delete leaves the list as it is.
  box.SetRespond2DeleteKey(false);
  Select(box, {0});
  QTest::keyClick(&box, Qt::Key_Delete);
  EXPECT_EQ(box.count(), 3);
}

// SelectedItem is empty with no current row, while SelectedItemForce falls back to row 0, or empty
// on an empty list. MoveDown and MoveUp swap with the neighbour and keep the moved item current;
// at either end they do nothing.
TEST(TVantorListBox, SelectionOperations) {
  TVantorListBox box;
  EXPECT_EQ(box.SelectedItemForce(), "");
  box.SetItems(L({"a", "b", "c"}));
  EXPECT_EQ(box.SelectedItem(), "");
  EXPECT_EQ(box.SelectedItemForce(), "a");
  EXPECT_EQ(box.SelCountEx(), 1);
  box.SelectNext();
  EXPECT_EQ(box.currentRow(), 1);
  box.MoveDown();
  EXPECT_EQ(box.Items(), L({"a", "c", "b"}));
  EXPECT_EQ(box.currentRow(), 2);
  box.MoveDown();  // already last
  EXPECT_EQ(box.Items(), L({"a", "c", "b"}));
  box.MoveUp();
  box.MoveUp();
  EXPECT_EQ(box.Items(), L({"b", "a", "c"}));
  EXPECT_EQ(box.currentRow(), 0);
  box.DeSelectAll();
  EXPECT_EQ(box.SelCountEx(), 0);

  box.item(0)->setData(Qt::UserRole, 7);
  // SwapItems exchanges only the texts; UserRole data stays with the row.
  box.SwapItems(0, 2);
  EXPECT_EQ(box.item(0)->text(), "c");
  EXPECT_EQ(box.item(0)->data(Qt::UserRole).toInt(), 7) << "attached data stays in place";

  TVantorListBox other;
  other.addItem("z");
  // With nothing selected, MoveTo(2) takes the first two rows, c and a, and appends them in order
  // to the other list.
  box.MoveTo(&other, 2);
  EXPECT_EQ(box.Items(), L({"b"}));
  EXPECT_EQ(other.Items(), L({"z", "c", "a"}));
}

// A right-click toggles the item's selection and makes it current. The tooltip is the hint prefix
// plus the hovered item's text, or just the prefix over empty space.
TEST(TVantorListBox, RightClickTogglesAndHintsFollowTheMouse) {
  TVantorListBox box;
  box.resize(200, 200);
  box.SetItems(L({"first", "second"}));
  box.SetHintUserText("File: ");
  box.show();
  // The window must be exposed so that visualItemRect gives real coordinates for the clicks.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  const QPoint second = box.visualItemRect(box.item(1)).center();
  QTest::mouseClick(box.viewport(), Qt::RightButton, {}, second);
  EXPECT_TRUE(box.item(1)->isSelected());
  EXPECT_EQ(box.currentRow(), 1);
  QTest::mouseClick(box.viewport(), Qt::RightButton, {}, second);
  EXPECT_FALSE(box.item(1)->isSelected());

  QTest::mouseMove(box.viewport(), second);
  EXPECT_EQ(box.toolTip(), "File: second");
  QTest::mouseMove(box.viewport(), QPoint(100, 190));
  EXPECT_EQ(box.toolTip(), "File: ");
}

// A round trip keeps non-ASCII and empty items. Bytes that aren't valid UTF-8 are read in a
// single-byte encoding, as the expected café and €uro show. A UTF-16 little-endian BOM selects
// UTF-16 and still splits on CRLF. A missing file leaves the items untouched.
TEST(TVantorListBox, FileRoundTripAndEncodings) {
  testsupport::TempDir dir;
  TVantorListBox box;
  box.SetItems(L({"Größe", "plain", ""}));
  const QString file = QString::fromStdString((dir / "list.txt").string());
  ASSERT_TRUE(box.SaveToFile(file));
  TVantorListBox back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.Items(), box.Items());

  testsupport::WriteAll(dir / "ansi.txt", "caf\xE9\r\n\x80uro\r\n");
  back.LoadFromFile(QString::fromStdString((dir / "ansi.txt").string()));
  EXPECT_EQ(back.Items(), QStringList({QString::fromUtf8("café"), QString::fromUtf8("€uro")}));
  // The explicit length of 10 keeps the embedded NUL bytes of the UTF-16 text.
  testsupport::WriteAll(dir / "utf16.txt", std::string("\xFF\xFE" "a\0\r\0\n\0b\0", 10));
  back.LoadFromFile(QString::fromStdString((dir / "utf16.txt").string()));
  EXPECT_EQ(back.Items(), L({"a", "b"}));
  back.LoadFromFile(QString::fromStdString((dir / "missing.txt").string()));
  EXPECT_EQ(back.Items(), L({"a", "b"})) << "a missing file changes nothing";
}

// ---- file list ----

namespace {
// Each test gets its own HOME and data folder, so trashed files stay inside the temp folder;
// TearDown resets the user notifier that SetUp installed.
struct FileListFixture : ::testing::Test {
  testsupport::TempDir dir;
  std::unique_ptr<ScopedEnv> home, data;
  TVantorFileList list;
  void TearDown() override { vantor::SetUserNotifier({}); }
  void SetUp() override {
    InstallMessageBoxNotifier();
    home = std::make_unique<ScopedEnv>("HOME", dir.str() + "home");
    data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", dir.str() + "home/.local/share");
    fs::create_directories(dir / "home/.local/share");
    fs::create_directories(dir / "reads");
    // notes.txt and .hidden.ab1 are here so the mask and the hidden-file rule have something to
    // exclude.
    for (const char* n : {"b.ab1", "A.scf", "c.AB1", "notes.txt", ".hidden.ab1"})
      testsupport::WriteAll(dir / "reads" / n, n);
    // The mask is semicolon-separated and matches without case, so c.AB1 is listed.
    list.SetMask("*.ab1;*.scf");
    list.SetDirectory(QString::fromStdString((dir / "reads").string()));
    list.show();
  }
  bool OnDisk(const char* n) { return fs::exists(dir / "reads" / n); }
};
}  // namespace

// Three files match, sorted without case so A.scf comes first. The tooltip describes deleting from
// disk, the default Delete behaviour.
TEST_F(FileListFixture, ListsMatchingFilesSortedWithoutCase) {
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(0)->text(), "A.scf");
  EXPECT_EQ(list.item(1)->text(), "b.ab1");
  EXPECT_EQ(list.item(2)->text(), "c.AB1");
  EXPECT_EQ(list.toolTip(), "Press the \"Delete\" key to delete the selected file from disk.");
}

// OnChange fires only when the current row really changes, and SelectItem by name ignores case.
// SelectItem doesn't raise OnChangeEx, but MoveSelectionUp does, with the new and old rows, {1,2}.
// MoveSelectionDwn returns false on the last row.
TEST_F(FileListFixture, SelectionEventsAndMoves) {
  std::vector<std::pair<int, int>> ex;
  int changes = 0;
  list.OnChangeEx = [&](TVantorFileList*, int cur, int prev) { ex.emplace_back(cur, prev); };
  list.OnChange = [&](TVantorFileList*) { ++changes; };
  list.SelectItem(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.SelectedItem(), "b.ab1");
  list.SelectItem("B.AB1");  // already current
  EXPECT_EQ(changes, 1);
  list.SelectItem("c.ab1");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(list.currentRow(), 2);
  EXPECT_FALSE(list.MoveSelectionDwn());
  EXPECT_TRUE(list.MoveSelectionUp());
  EXPECT_EQ(ex, (std::vector<std::pair<int, int>>{{1, 2}}));
  EXPECT_EQ(list.FileName(), QString::fromStdString((dir / "reads/b.ab1").string()));

  // A key press moves the current item like a click: OnChangeEx once, with the old item.
  ex.clear();
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(ex, (std::vector<std::pair<int, int>>{{0, 1}}));
  int clicks = 0;
  list.OnClick = [&](TVantorFileList*) { ++clicks; };
  list.SimulateClickCurItem();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(ex.size(), 1u) << "same item: nothing new to report";

  // In multi-select, inverting one selected item of three leaves two selected.
  list.SetMultiSelect(true);
  list.item(0)->setSelected(true);
  list.InvertSelection();
  EXPECT_EQ(list.SelectionCount(), 2);
  list.DeselectAll();
  EXPECT_EQ(list.SelectionCount(), 0);
  // Row 3 is past the end of three items, so it fails an assertion.
  EXPECT_THROW(list.SelectItem(3), EAssertionFailed);
}

// OnDeleteItem gets the item's name and its row; the file itself stays on disk.
TEST_F(FileListFixture, DeleteKeyWithoutFileDeletionOnlyDropsTheEntry) {
  list.SetDelDeletesFile(false);
  std::vector<std::string> dropped;
  list.OnDeleteItem = [&](TVantorFileList*, const QString& name, int pos) {
    dropped.push_back(name.toStdString() + "@" + std::to_string(pos));
  };
  list.SelectItem(2);
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(dropped, (std::vector<std::string>{"c.AB1@2"}));
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(list.currentRow(), 1) << "the last item, as the index is past the end now";
  EXPECT_TRUE(OnDisk("c.AB1"));
}

// Declining the first box leads to a "File not deleted." box and keeps both the file and the row.
// Confirming moves the file into Trash/files and writes a matching .trashinfo entry under the
// sandboxed data folder. OnBeforeDelete receives the full path and is called on both attempts.
TEST_F(FileListFixture, DeleteKeySendsTheFileToTheTrashAfterConfirming) {
  std::vector<std::string> before;
  list.OnBeforeDelete = [&](TVantorFileList*, const QString& f) { before.push_back(f.toStdString()); };
  list.SelectItem(1);

  // Declined: the file stays, and the list says so.
  std::vector<BoxAnswer> boxes;
  const auto declining = controls_test::AnswerBoxes(&boxes, {QMessageBox::No, QMessageBox::Ok});
  QTest::keyClick(&list, Qt::Key_Delete);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].Text.startsWith("Move \""));
  EXPECT_TRUE(boxes[1].Text.startsWith("File not deleted."));
  EXPECT_TRUE(OnDisk("b.ab1"));
  EXPECT_EQ(list.count(), 3);

  boxes.clear();
  const auto confirming = controls_test::AnswerBoxes(&boxes, {QMessageBox::Yes});
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(OnDisk("b.ab1"));
  EXPECT_TRUE(fs::exists(dir / "home/.local/share/Trash/files/b.ab1"));
  EXPECT_TRUE(fs::exists(dir / "home/.local/share/Trash/info/b.ab1.trashinfo"));
  EXPECT_EQ(list.count(), 2);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(before[1], (dir / "reads/b.ab1").string());

  // Without confirmation; a file gone behind the list's back is reported, not deleted.
  list.SetDelShowConfirm(false);
  list.SelectItem(0);
  fs::remove(dir / "reads/A.scf");
  BoxAnswer gone;
  const auto answering = AnswerNextBox(&gone);
  QTest::keyClick(&list, Qt::Key_Delete);
  // The single box names the missing file by its full path.
  EXPECT_EQ(gone.Text, QString("File \"%1\" does not exist").arg(QString::fromStdString((dir / "reads/A.scf").string())));
}

// The trash move fails, giving a "Cannot delete" box and then a warning whose caption ends in " -
// Warning" and whose text holds the path.
TEST_F(FileListFixture, FailedDeletionWarns) {
  list.SetDelShowConfirm(false);
  // The file goes away between the list's check and the deletion.
  list.OnBeforeDelete = [](TVantorFileList*, const QString& f) { fs::remove(f.toStdString()); };
  list.SelectItem(0);
  std::vector<BoxAnswer> boxes;
  const auto answering = controls_test::AnswerBoxes(&boxes, {QMessageBox::Ok, QMessageBox::Ok});
  QTest::keyClick(&list, Qt::Key_Delete);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].Text.startsWith("Cannot delete")) << boxes[0].Text.toStdString();
  EXPECT_EQ(boxes[1].Text, "File not deleted.\n" + QString::fromStdString((dir / "reads/A.scf").string()));
  EXPECT_TRUE(boxes[1].Caption.endsWith(" - Warning"));
}

// ReadFileNames rescans and reselects the current file by name. c.AB1 stays selected even though
// B0.scf, sorting after b.ab1, moves it to row 3.
TEST_F(FileListFixture, RereadKeepsTheCurrentFile) {
  list.SelectItem("c.ab1");
  testsupport::WriteAll(dir / "reads/B0.scf", "x");
  list.ReadFileNames();
  EXPECT_EQ(list.count(), 4);
  EXPECT_EQ(list.SelectedItem(), "c.AB1");
}

// SetDirectory fires OnChange once. The rows run from "/" down to the current folder, which is
// made current, followed by its subfolders in sorted order. Files never appear, "System Volume
// Information" is left out, and SetShowHidden(false) drops the dot folder.
TEST(TVantorDirListBox, PathThenSortedSubfoldersHiddenOnRequest) {
  testsupport::TempDir dir;
  for (const char* n : {"zeta", "Alpha", ".cache", "beta", "System Volume Information"}) fs::create_directories(dir / n);
  testsupport::WriteAll(dir / "file.txt", "x");
  TVantorDirListBox box;
  int changes = 0;
  box.OnChange = [&](TVantorDirListBox*) { ++changes; };
  box.SetDirectory(QString::fromStdString(dir.path().string()));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box.DirectoryTrail(), QString::fromStdString(dir.str()));
  const int cur = box.CurrentFolderRow();
  EXPECT_EQ(box.item(0)->text(), "/");
  EXPECT_EQ(box.item(cur)->text(), QString::fromStdString(dir.path().filename().string()));
  EXPECT_EQ(box.currentRow(), cur);
  QStringList subs;
  for (int i = cur + 1; i < box.count(); ++i) subs << box.item(i)->text();
  EXPECT_EQ(subs, L({".cache", "Alpha", "beta", "zeta"}));
  box.SetShowHidden(false);
  subs.clear();
  for (int i = cur + 1; i < box.count(); ++i) subs << box.item(i)->text();
  EXPECT_EQ(subs, L({"Alpha", "beta", "zeta"}));

  // Opening a subfolder (double-click or Enter) makes it the current folder.
  box.show();
  // Activating the first subfolder row enters it. The row above the new current folder then maps
  // back through PathOf to the old directory.
  emit box.itemActivated(box.item(cur + 1));
  EXPECT_EQ(box.DirectoryTrail(), QString::fromStdString(dir.str() + "Alpha/"));
  EXPECT_EQ(box.PathOf(box.CurrentFolderRow() - 1), QString::fromStdString(dir.path().string()));
}
