/*
 * Exercises TVantorVectorList through its public calls and a real Delete key event: adding entries
 * and the refusals, writing and reloading the vector file, Apply/Cancel order, and deleting lines.
 * TBoxWatcher lets a call that opens a modal message box return, by closing each box and recording
 * its title and text. Lines renders the list as "text [x]" or "text [ ]" entries so that one
 * comparison checks both text and check state. PressDelete sends the key straight to the widget.
 */
#include "VantorVectorList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestData.h"

// gtest PrintTo overloads are placed beside Qt's types so that argument-dependent lookup finds
// them, and failed QString and QStringList comparisons print as readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

// Answers every message box that opens while it lives and remembers what the box said.
class TBoxWatcher {
public:
  TBoxWatcher() {
    // A modal box runs its own event loop, so this 5 ms timer still fires while the call under
    // test is blocked inside the box; done(Ok) ends that loop and lets the call return.
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Titles << box->windowTitle();
        Texts << box->text();
        box->done(QMessageBox::Ok);
      }
    });
    FTimer.start(5);
  }
  QStringList Titles, Texts;

private:
  // It is declared after Titles and Texts, so it is destroyed first and the lambda cannot write to
  // the lists after they are gone.
  QTimer FTimer;
};

QStringList Lines(const TVantorVectorList& l) {
  QStringList out;
  for (int i = 0; i < l.count(); ++i)
    out << l.item(i)->text() + (l.item(i)->checkState() == Qt::Checked ? " [x]" : " [ ]");
  return out;
}

void PressDelete(TVantorVectorList& l) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(&l, &press);
}

}  // namespace

// New lines go to row 0, the name is trimmed, and a lower-case sequence is stored as given. The
// duplicate check ignores surrounding blanks. An empty sequence is refused without any box. A bad
// letter is reported upper-cased with its 1-based position, so 'x' in "ACxT" is reported as 'X' at
// 3.
TEST(VectorList, AddVectorPutsNewLinesOnTopAndRefusesBadEntries) {
  TVantorVectorList l;
  TBoxWatcher boxes;
  EXPECT_TRUE(l.AddVector("Vec1", "ACGT", true));
  EXPECT_TRUE(l.AddVector(" Vec2 ", "acgtn", false));
  EXPECT_EQ(Lines(l), (QStringList{"Vec2=acgtn [ ]", "Vec1=ACGT [x]"}));

  struct Case { const char* name; const char* seq; const char* box; } cases[] = {
      {"  Vec1  ", "ACGT", "A recognition sequence with the same name already exists in database."},
      {"   ", "ACGT", "Name cannot be empty!"},
      {"Vec3", "", nullptr},
      {"Vec3", "ACxT", "The sequence contains the invalid character 'X' at position 3"},
      {"Vec3", "ACGU", "The sequence contains the invalid character 'U' at position 4"},
      {"Vec3", "AäC", "The sequence contains the invalid character 'ä' at position 2"},
  };
  for (const auto& c : cases) {
    // Texts is cleared for each case, so each case must open exactly its own box, or none.
    boxes.Texts.clear();
    EXPECT_FALSE(l.AddVector(c.name, c.seq, true)) << c.name << "/" << c.seq;
    EXPECT_EQ(boxes.Texts, c.box ? QStringList{c.box} : QStringList{}) << c.name << "/" << c.seq;
  }
  // The first refusal (the duplicate name) is a warning and the last (a bad letter) is an error.
  EXPECT_EQ(boxes.Titles.first(), "sanger_ui_tests - Warning");
  EXPECT_EQ(boxes.Titles.last(), "sanger_ui_tests - Error");
  EXPECT_EQ(l.count(), 2);
}

// Lines show the newest entry first; Apply reads them bottom-up, so the detector and the file
// keep the order in which the entries were added however often the list is applied.
TEST(VectorList, ApplyAndCancelKeepTheRecordOrder) {
  testsupport::TempDir dir;
  const QString file = QString::fromStdString((dir / VectorFileName).string());
  TVantorVectorList l;
  ASSERT_TRUE(l.BuildSampleVectors(file));
  EXPECT_EQ(Lines(l), (QStringList{"Sample recognition seq (reverse)=CAGCGATGACGTGGGCAGAGA [x]",
                                   "Sample recognition seq=AGACGAAGTAA [x]",
                                   "Degenerated recognition seq=TCAGAATTACW [ ]"}));
  // BuildSampleVectors must write exactly what a detector holding the samples in their added order
  // saves.
  const std::string written = testsupport::ReadAll(file.toStdString());
  TVectorDetector inOrder;  // the entries as added, first to last
  for (const auto& v : SampleVectors) inOrder.Add(v.Name, v.Value, v.Active);
  ASSERT_TRUE(inOrder.SaveToFile((dir / "expected.pDB").string()));
  EXPECT_EQ(written, testsupport::ReadAll(dir / "expected.pDB"));
  EXPECT_FALSE(std::filesystem::exists(file.toStdString() + ".backup")) << "nothing to back up";

  TVantorVectorList again;
  ASSERT_TRUE(again.LoadFromFile(file));
  EXPECT_EQ(Lines(again), Lines(l));
  // After loading, the selected line is the top one, which is the entry added last.
  EXPECT_EQ(again.GetSelVectorName(), "Sample recognition seq (reverse)");
  for (int round = 0; round < 3; ++round) {
    again.Apply();
    again.Cancel();
  }
  // Saving over the existing file leaves its old contents in file + ".backup". Both equal the
  // original bytes only if the order survived the rounds.
  ASSERT_TRUE(again.SaveToFile(file));
  EXPECT_EQ(testsupport::ReadAll(file.toStdString()), written);
  EXPECT_EQ(testsupport::ReadAll(file.toStdString() + ".backup"), written);
  // Index 0 is the first entry added, the inactive one. VectorSequences holds just the two active
  // sequences, still in added order.
  EXPECT_EQ(again.VectorProcessor().GetName(0), "Degenerated recognition seq");
  EXPECT_EQ(again.VectorProcessor().VectorSequences(),
            (std::vector<std::string>{"AGACGAAGTAA", "CAGCGATGACGTGGGCAGAGA"}));
}

TEST(VectorList, NonAsciiAndEqualsSignNamesSurviveTheFile) {
  testsupport::TempDir dir;
  const QString file = QString::fromStdString((dir / "v.pDB").string());
  TVantorVectorList l;
  ASSERT_TRUE(l.AddVector("Größe", "ACGT", true));
  ASSERT_TRUE(l.AddVector("left=5'", "GGCC", false));
  l.Apply();
  ASSERT_TRUE(l.SaveToFile(file));
  TVantorVectorList back;
  ASSERT_TRUE(back.LoadFromFile(file));
  // Both names come back whole even though the line "left=5'=GGCC" holds two '=' signs, and the
  // umlaut survives the save and the load.
  EXPECT_EQ(Lines(back), (QStringList{"left=5'=GGCC [ ]", "Größe=ACGT [x]"}));
  back.setCurrentRow(0);
  EXPECT_EQ(back.GetSelVectorName(), "left=5'");
  EXPECT_EQ(back.GetSelVectorSeq(), "GGCC");
}

TEST(VectorList, MissingFileLeavesTheLines) {
  testsupport::TempDir dir;
  TVantorVectorList l;
  ASSERT_TRUE(l.AddVector("kept", "ACGT", true));
  // The failed load keeps the existing line and names the missing file in the detector's error
  // log.
  EXPECT_FALSE(l.LoadFromFile(QString::fromStdString((dir / "none.pDB").string())));
  EXPECT_EQ(l.count(), 1);
  EXPECT_NE(l.VectorProcessor().Log.GetErrors().find("none.pDB"), std::string::npos);
}

TEST(VectorList, DeleteSelectedAndTheDeleteKey) {
  TVantorVectorList l;
  for (const char* n : {"d", "c", "b", "a"}) ASSERT_TRUE(l.AddVector(n, "ACGT", true));  // a b c d
  l.clearSelection();
  l.DeleteSelected();  // nothing selected: a beep, nothing deleted
  EXPECT_EQ(l.count(), 4);

  // Rows 1 and 2 hold b and c. After both are deleted, d slides up to row 1 and becomes the
  // current, selected line.
  l.item(1)->setSelected(true);
  l.item(2)->setSelected(true);
  PressDelete(l);
  ASSERT_EQ(l.count(), 2);
  EXPECT_EQ(l.item(0)->text(), "a=ACGT");
  EXPECT_EQ(l.currentRow(), 1);
  EXPECT_EQ(l.GetSelVectorName(), "d");
  EXPECT_TRUE(l.item(1)->isSelected());

  PressDelete(l);  // the last line: the new last line is selected
  ASSERT_EQ(l.count(), 1);
  EXPECT_TRUE(l.item(0)->isSelected());

  // With the key response off, Delete leaves the list unchanged. Once the last line is gone, no
  // name is selected.
  l.SetRespond2DeleteKey(false);
  PressDelete(l);
  EXPECT_EQ(l.count(), 1);
  l.SetRespond2DeleteKey(true);
  PressDelete(l);
  EXPECT_EQ(l.count(), 0);
  EXPECT_EQ(l.GetSelVectorName(), "");
}
