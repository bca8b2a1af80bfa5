// The Project Manager's option pages: quality presets, the name-pattern and direction tests,
// the batch-conversion rules and presets, the vector list and the log page.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "GridFixture.h"
#include "ManagerFixture.h"
#include "VantorFileListBox.h"
#include "VantorVectorList.h"
#include "VectorProcessing.h"

using namespace managertest;

TEST_F(ManagerTest, QualityPresets) {
  struct RCase {
    // Member pointers let one table drive each preset's button and the menu entry it should check.
    QPushButton* TFrmManager::*Button;
    int Ident, Word, Overlap, Good, Window, QV;
    QAction* TFrmManager::*Item;
  };
  // Columns are identity %, word size, minimum overlap, good bases, window and QV threshold. The
  // Very low preset is expected to check the Low menu entry, and the last row returns to High
  // after Very low.
  const RCase cases[] = {
      {&TFrmManager::btnOptimizeHigh, 84, 22, 28, 75, 20, 26, &TFrmManager::mnuOptimizeHigh},
      {&TFrmManager::btnOptimizeLow, 65, 18, 20, 40, 13, 15, &TFrmManager::mnuOptimizeLow},
      {&TFrmManager::btnOptimizeAvrg, 75, 20, 25, 60, 16, 20, &TFrmManager::mnuOptimizeAvrg},
      {&TFrmManager::btnOptimizeVeryLow, 60, 16, 18, 26, 10, 12, &TFrmManager::mnuOptimizeLow},
      {&TFrmManager::btnOptimizeHigh, 84, 22, 28, 75, 20, 26, &TFrmManager::mnuOptimizeHigh},
  };
  for (const RCase& c : cases) {
    // Each preset is applied by a real mouse click, then read back through GetAssemblyParam and
    // GetTrimParam.
    QTest::mouseClick(M->*c.Button, Qt::LeftButton);
    const REngAsm a = M->GetAssemblyParam();
    const REngTrim t = M->GetTrimParam();
    // Comparing tuples checks all six values in one expectation and prints both sets on failure.
    EXPECT_EQ((std::tuple{a.IdentProc, a.WordSize, a.MinOverlap, t.GoodBasesNr, t.WindLength, t.GoodQVTresh}),
              (std::tuple{c.Ident, c.Word, c.Overlap, c.Good, c.Window, c.QV}));
    // Exactly the one menu entry named by the case must be checked; the other two must not.
    for (QAction* item : {M->mnuOptimizeHigh, M->mnuOptimizeAvrg, M->mnuOptimizeLow})
      EXPECT_EQ(item->isChecked(), item == M->*c.Item) << item->objectName().toStdString();
  }
  EXPECT_TRUE(shown.empty()) << "going down from a high preset never trips the overlap check";

  // The menu entries do the same; the action itself shows the page.
  M->mnuOptimizeLow->trigger();
  // The Low menu entry gives the Low preset's word size of 18 from the table.
  EXPECT_EQ(M->spnWordSize->value(), 18);
  M->actQOptimize->trigger();
  // actQOptimize only brings up the trimming page.
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabTrim);
}

TEST_F(ManagerTest, OverlapBelowWordSizeSpringsBack) {
  M->spnWordSize->setValue(20);
  // selectAll makes the typed "12" replace the current value instead of being added to it.
  M->spnMinOverlap->selectAll();
  QTest::keyClicks(M->spnMinOverlap, QStringLiteral("12"));
  // Return commits 12, which is below word size 20, so the box springs back to 20 and one titled
  // box is recorded.
  QTest::keyClick(M->spnMinOverlap, Qt::Key_Return);
  EXPECT_EQ(M->spnMinOverlap->value(), 20);
  ASSERT_EQ(shown.size(), 1u);
  // The title stands above the text, not in it.
  EXPECT_EQ(shown[0].Title, "Invalid overlap parameter");
  EXPECT_EQ(shown[0].Text, "This parameter must be equal or higher than 'Word size'");
}

TEST_F(ManagerTest, BaseCallerBoxLocksTheQvBox) {
  // The QV box is enabled only while the alternative base caller is off.
  M->chkAltBsCaller->setChecked(true);
  EXPECT_FALSE(M->chkRecomputeQV->isEnabled());
  M->chkAltBsCaller->setChecked(false);
  EXPECT_TRUE(M->chkRecomputeQV->isEnabled());
}

TEST_F(ManagerTest, NamePatternTests) {
  // In fixed-length mode, the "E10B082F" stem has eight characters, so the maximum drops to 7 and
  // leaves at least one variable character. Asking for 9 is clamped to 7, which gives fixed
  // "E10B082", variable "F" and extension ".SCF"; a length of 5 leaves "82F".
  M->radPatternFixed->setChecked(true);
  EXPECT_TRUE(M->grpPatternFixed->isVisibleTo(M->tabPaternBatch));
  EXPECT_FALSE(M->grpPatternSepar->isVisibleTo(M->tabPaternBatch));
  EXPECT_TRUE(M->lblPatternHelp->text().contains(QStringLiteral("E10B082F.SCF")));
  M->edtTestBox1->setText(QStringLiteral("E10B082F.SCF"));
  M->spnFixedLength->setValue(9);
  EXPECT_EQ(M->spnFixedLength->maximum(), 7);
  EXPECT_EQ(M->spnFixedLength->value(), 7);
  EXPECT_EQ(M->lblFixedPart->text(), QStringLiteral("E10B082"));
  EXPECT_EQ(M->lblVarPart->text(), QStringLiteral("F"));
  EXPECT_EQ(M->lblExtension1->text(), QStringLiteral(".SCF"));
  M->spnFixedLength->setValue(5);
  EXPECT_EQ(M->lblVarPart->text(), QStringLiteral("82F"));

  // In separator mode, "_" splits "F1_00A" and part 2 is fixed. With a space as separator, the
  // label shows "<SPACE>", the separator is not found in the name, and both part labels are empty.
  M->radPatternSepar->setChecked(true);
  EXPECT_TRUE(M->lblPatternHelp->text().contains(QStringLiteral("F1_00A.ABI")));
  M->edtTestBox2->setText(QStringLiteral("F1_00A.ABI"));
  M->edtSeparator->setText(QStringLiteral("_"));
  M->radFixedPart2->setChecked(true);
  EXPECT_EQ(M->lblSeparatorWarn->text(), QStringLiteral("Separator found in file name."));
  EXPECT_EQ(M->lblPart1->text(), QStringLiteral("Variable part\nxyz"));
  EXPECT_EQ(M->lblPart2->text(), QStringLiteral("Fixed part\n00A"));
  EXPECT_EQ(M->lblExtension2->text(), QStringLiteral(".ABI"));
  M->edtSeparator->setText(QStringLiteral(" "));
  EXPECT_EQ(M->lblSeparator->text(), QStringLiteral("<SPACE>"));
  EXPECT_EQ(M->lblSeparatorWarn->text(), QStringLiteral("Separator not found in file name."));
  EXPECT_TRUE(M->lblPart1->text().isEmpty());
  EXPECT_TRUE(M->lblPart2->text().isEmpty());
}

TEST_F(ManagerTest, PatternFixedParts) {
  struct RCase {
    bool Fixed;
    int Length;
    const char* Separator;
    bool FirstPart;
    const char* Name;
    const char* Expected;
  };
  // Fixed mode keeps the first Length characters, letter case included. Separator mode keeps the
  // text before the separator for part 1, or after it for part 2. When the separator is missing,
  // part 1 gives an empty string and part 2 gives the results listed.
  const RCase cases[] = {
      {true, 7, "", true, "E10B082F.SCF", "E10B082"},
      {true, 7, "", true, "E10B082R.SCF", "E10B082"},
      {true, 7, "", true, "e10B082R.SCF", "e10B082"},  // letter case stays: a different set
      {false, 7, "_", true, "E10B082_F01.SCF", "E10B082"},
      {false, 7, "_", true, "NOSEPARATOR.SCF", ""},
      {false, 7, "_", false, "F1_00A.ABI", "00A"},
      {false, 7, "_", false, "F100A.ABI", "F100A"},  // one-character separator absent: the whole name
      {false, 7, "__", false, "F100A.ABI", "100A"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    (c.Fixed ? M->radPatternFixed : M->radPatternSepar)->setChecked(true);
    // The maximum is raised before the length is set, so 7 is not clamped to whatever the test box
    // allows.
    M->spnFixedLength->setMaximum(50);
    M->spnFixedLength->setValue(c.Length);
    M->edtSeparator->setText(QString::fromLatin1(c.Separator));
    (c.FirstPart ? M->radFixedPart1 : M->radFixedPart2)->setChecked(true);
    // PatternGetFixedPart reads the mode, length, separator and part choice set just above.
    EXPECT_EQ(M->PatternGetFixedPart(c.Name), c.Expected);
  }
}

TEST_F(ManagerTest, ImportTestNameFromTheJobList) {
  // With an empty job list only the message appears. With jobs present, the first job's file name
  // without its folder fills both test boxes, and row 0 is selected.
  M->btnImportTestName->click();
  EXPECT_TRUE(WasShown("The JOB LIST is empty! CRLF Please add the files you want to process into the JOB LIST."));
  M->JobList->addItems({QStringLiteral("/data/E10B082F.SCF"), QStringLiteral("/data/E10B082R.SCF")});
  M->btnImportTestName->click();
  EXPECT_EQ(M->edtTestBox1->text(), QStringLiteral("E10B082F.SCF"));
  EXPECT_EQ(M->edtTestBox2->text(), QStringLiteral("E10B082F.SCF"));
  EXPECT_EQ(M->JobList->currentRow(), 0);
}

TEST_F(ManagerTest, DirectionTest) {
  // The position box stays disabled until the direction check is on.
  EXPECT_FALSE(M->spnSeqDir->isEnabled());
  M->chkSeqDir->setChecked(true);
  EXPECT_TRUE(M->spnSeqDir->isEnabled());
  EXPECT_EQ(M->lblDirectionTest->text(), QStringLiteral("Preview not availalbe. The JOB LIST is empty."));
  M->JobList->addItems({QStringLiteral("/d/Achl_ACHLO006-09_1_F.ab1"), QStringLiteral("/d/Achl_ACHLO006-09_2_r.ab1")});
  // Position 20 in "Achl_ACHLO006-09_1_F" (extension dropped) is its last character, 'F'. The
  // caret therefore sits after 19 spaces, and the direction is forward.
  M->spnSeqDir->setValue(20);
  EXPECT_EQ(M->lblDirectionTest->text(),
            QStringLiteral("Achl_ACHLO006-09_1_F\n") + QString(19, ' ') + QStringLiteral("^\nDirection: forward"));
  M->JobList->setCurrentRow(1);
  // The value is already 20, so setValue changes nothing, and DirectionTest is called directly to
  // refresh the preview for row 1. There the character at position 20 is a lowercase 'r', read as
  // reverse.
  M->spnSeqDir->setValue(20);
  M->DirectionTest();
  EXPECT_TRUE(M->lblDirectionTest->text().endsWith(QStringLiteral("Direction: reverse")));
  // Position 1 is 'A', which names no direction; position 30 is past the 20-character name.
  M->spnSeqDir->setValue(1);
  EXPECT_TRUE(M->lblDirectionTest->text().endsWith(QStringLiteral("Direction: undetermined")));
  M->spnSeqDir->setValue(30);  // past the name's end
  EXPECT_TRUE(M->lblDirectionTest->text().endsWith(QStringLiteral("Direction: undetermined")));
}

TEST_F(ManagerTest, ConversionNameEndsNeverBothNothing) {
  M->radSnglFasta->setChecked(true);
  // After Nothing is clicked for the start, the comment choice is radComment.
  M->radNothing1->click();
  EXPECT_TRUE(M->radComment->isChecked());
  // Nothing at the end moves the start off Nothing to the original name, so both ends are never
  // Nothing.
  M->radNothing2->click();
  EXPECT_TRUE(M->radOrigName->isChecked());
  EXPECT_FALSE(M->radNothing1->isChecked());
  // A user-defined start moves the end from Nothing to Increment.
  M->radUserDefined->click();
  EXPECT_TRUE(M->radIncrement->isChecked());
  M->chkUseFileName2->click();
  EXPECT_TRUE(M->chkUseFileName2->isChecked());

  // The name groups only for one file per input; "No comments" only for multi-FASTA.
  M->radSnglFasta->setChecked(true);
  EXPECT_TRUE(M->grpNameStart->isEnabled());
  EXPECT_FALSE(M->radNoComments->isEnabled());
  M->radMultiFasta->setChecked(true);
  EXPECT_FALSE(M->grpNameStart->isEnabled());
  EXPECT_TRUE(M->radNoComments->isEnabled());
  M->radNoComments->setChecked(true);
  // No comments is disabled for one file per input, so switching back moves the comment choice to
  // radOrigComment.
  M->radSnglFasta->setChecked(true);
  EXPECT_TRUE(M->radOrigComment->isChecked());
}

TEST_F(ManagerTest, ConversionPresets) {
  struct RCase {
    int Index;
    bool Multi;
    QRadioButton* TFrmManager::*Comment;
    bool Trim, Blank, Vectors;
    int Split;
    QRadioButton* TFrmManager::*Start;
    QRadioButton* TFrmManager::*End;
    bool NewFolder;
    const char* UserText;
  };
  // Non-default values are set first to show which presets overwrite them: preset 0 keeps "Mine_",
  // and every other case ends with preset text.
  M->chkSubFolder->setChecked(true);
  M->edtUserName->setText(QStringLiteral("Mine_"));
  // Presets run in the order 0, 4, 2, 1, 3, so each case starts from the state the previous preset
  // left.
  const RCase cases[] = {
      {0, false, &TFrmManager::radOrigComment, false, false, true, 80, &TFrmManager::radOrigName,
       &TFrmManager::radIncrement, true, "Mine_"},
      {4, true, &TFrmManager::radNoComments, false, false, false, 99999, &TFrmManager::radUserDefined,
       &TFrmManager::radNothing2, false, "My output file"},
      {2, false, &TFrmManager::radFNameComment, true, false, true, 80, &TFrmManager::radOrigName,
       &TFrmManager::radNothing2, true, "My output file"},
      {1, true, &TFrmManager::radOrigComment, false, true, true, 99999, &TFrmManager::radUserDefined,
       &TFrmManager::radNothing2, false, "My output multiFASTA"},
      {3, true, &TFrmManager::radFNameComment, true, true, true, 99999, &TFrmManager::radUserDefined,
       &TFrmManager::radNothing2, false, "My output multiFASTA"},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Index);
    M->cmbPresets->setCurrentIndex(c.Index);
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand.
    emit M->cmbPresets->activated(c.Index);
    EXPECT_EQ(M->radMultiFasta->isChecked(), c.Multi);
    EXPECT_TRUE((M->*c.Comment)->isChecked());
    EXPECT_EQ(M->chkTrimEnds->isChecked(), c.Trim);
    EXPECT_EQ(M->chkExtraSepar->isChecked(), c.Blank);
    EXPECT_EQ(M->chkRemVectors->isChecked(), c.Vectors);
    // Multi-FASTA presets set the split to 99999, and single-file presets set it to 80.
    EXPECT_EQ(M->spnSplit->value(), c.Split);
    EXPECT_TRUE((M->*c.Start)->isChecked());
    EXPECT_TRUE((M->*c.End)->isChecked());
    EXPECT_EQ(M->chkSubFolder->isChecked(), c.NewFolder);
    EXPECT_EQ(M->edtUserName->text().toStdString(), c.UserText);
  }
  // One file per input, both ends "Nothing", no new folder: the inputs would be overwritten.
  M->radSnglFasta->setChecked(true);
  M->radNothing1->setChecked(true);
  M->radNothing2->setChecked(true);
  M->chkSubFolder->setChecked(false);
  // The warning shows only for this combination; turning the new folder back on hides it.
  EXPECT_TRUE(M->lblOverwriteWarn->isVisibleTo(M->tabConverter));
  M->chkSubFolder->setChecked(true);
  EXPECT_FALSE(M->lblOverwriteWarn->isVisibleTo(M->tabConverter));
}

TEST_F(ManagerTest, VectorListEditing) {
  // The list may already hold entries, so every count is relative to this one.
  const int before = M->lstVectors->count();
  // The padded name is stored trimmed, and both boxes are emptied after Add.
  M->edtVectorName->setText(QStringLiteral("  M13 fwd "));
  M->edtVectorSeq->setText(QStringLiteral("GTAAAACGACGGCCAGT"));
  M->btnVectorAdd->click();
  ASSERT_EQ(M->lstVectors->count(), before + 1);
  EXPECT_TRUE(M->edtVectorName->text().isEmpty());
  EXPECT_TRUE(M->edtVectorSeq->text().isEmpty());
  M->lstVectors->setCurrentRow(0);
  EXPECT_EQ(M->lstVectors->GetSelVectorName(), QStringLiteral("M13 fwd"));

  // A double click takes the entry back into the boxes for editing.
  emit M->lstVectors->itemDoubleClicked(M->lstVectors->item(0));
  EXPECT_EQ(M->edtVectorName->text(), QStringLiteral("M13 fwd"));
  EXPECT_EQ(M->edtVectorSeq->text(), QStringLiteral("GTAAAACGACGGCCAGT"));
  EXPECT_EQ(M->lstVectors->count(), before);
  M->btnVectorAdd->click();

  // Apply writes the list; the file it replaces is kept as the backup.
  const std::string file = AppDataFolder() + "Primers.pDB";
  M->radVectorCut->setChecked(true);
  M->btnVectorApply->click();
  ASSERT_TRUE(fs::exists(file));
  // The file holds one fixed-size record per vector, and the cut option leaves Keep false.
  EXPECT_EQ(fs::file_size(file), static_cast<uintmax_t>(M->lstVectors->count()) * VectorRecordSize);
  EXPECT_FALSE(M->lstVectors->VectorProcessor().Keep);
  M->lstVectors->setCurrentRow(0);
  M->btnVectorDelete->click();
  // The second Apply keeps the previous file, with before + 1 records, as the backup.
  M->btnVectorApply->click();
  EXPECT_TRUE(fs::exists(file + ".backup"));
  EXPECT_EQ(fs::file_size(file + ".backup"), static_cast<uintmax_t>(before + 1) * VectorRecordSize);

  // Cancel takes back what was not applied.
  M->edtVectorName->setText(QStringLiteral("T7"));
  M->edtVectorSeq->setText(QStringLiteral("TAATACGACTCACTATAGGG"));
  M->btnVectorAdd->click();
  EXPECT_EQ(M->lstVectors->count(), before + 1);
  // Cancel drops the unapplied T7 and returns to the last applied list.
  M->btnVectorCancel->click();
  EXPECT_EQ(M->lstVectors->count(), before);
}

TEST_F(ManagerTest, LogPage) {
  // Slider value 1 is the maximum detail, and the log's own verbosity follows the slider.
  M->trkLogVerbosity->setValue(1);
  EXPECT_EQ(M->lblVerbosity->text(), QStringLiteral("Level of detail: Verbose (maximum)"));
  EXPECT_EQ(M->Log->Verbosity(), 1);
  M->trkLogVerbosity->setValue(4);
  EXPECT_FALSE(M->lblVerbosity->text().contains(QStringLiteral("maximum")));
  M->chkAutoSaveLog->setChecked(true);
  EXPECT_TRUE(M->lblAutoSaveLog->isVisibleTo(M->tabLog));
  M->chkAutoSaveLog->setChecked(false);
  EXPECT_FALSE(M->lblAutoSaveLog->isVisibleTo(M->tabLog));

  // Forces the log page to the front. A single click leaves it only with Close log on click; a
  // double click returns to the builder page without it.
  M->SwitchToLog(true);
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabLog);
  QTest::mouseClick(M->Log->viewport(), Qt::LeftButton);
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabLog) << "a click leaves only with 'Close log on click'";
  M->chkCloseLog->setChecked(true);
  QTest::mouseClick(M->Log->viewport(), Qt::LeftButton);
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabBuilder);
  M->chkCloseLog->setChecked(false);
  M->SwitchToLog(true);
  QTest::mouseDClick(M->Log->viewport(), Qt::LeftButton);
  EXPECT_EQ(M->PageControl->currentWidget(), M->tabBuilder);

  M->Log->AddInfo("a line");
  M->btnClearLog->click();
  EXPECT_TRUE(M->Log->toPlainText().isEmpty());
}

TEST_F(ManagerTest, LogsAreSavedThroughTheSharedDialog) {
  M->Log->AddInfo("a line worth keeping");
  const std::string dir = Folder("logs");
  gridfix::TDialogSeen seen;
  // Answers the shared dialog with a path that has no extension and records its title and proposed
  // name in seen; the returned value is held while the buttons are clicked.
  auto answer = gridfix::AnswerDialog(seen, dir + "run-log");
  M->btnSaveLog->click();
  EXPECT_EQ(seen.Title, QStringLiteral("Save log as..."));
  EXPECT_TRUE(seen.Proposed.endsWith(QStringLiteral("-Log"))) << seen.Proposed.toStdString();
  // The saved file gets the .RTF extension, and rfind at 0 checks that it begins with the RTF
  // header.
  const std::string rtf = testsupport::ReadAll(dir + "run-log.RTF");
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  EXPECT_NE(rtf.find("a line worth keeping"), std::string::npos);


  answer = gridfix::AnswerDialog(seen, dir + "mutations");
  // The mutation log proposes a name ending in "-Mutations" and is written as a .csv file.
  M->btnSaveMutLog->click();
  EXPECT_TRUE(seen.Proposed.endsWith(QStringLiteral("-Mutations"))) << seen.Proposed.toStdString();
  EXPECT_TRUE(fs::exists(dir + "mutations.csv"));
}

TEST_F(ManagerTest, TheReferenceIsPickedInTheSharedOpenDialog) {
  const std::string dir = Folder("ref");
  testsupport::WriteAll(dir + "reference.fasta", ">ref\nACGT\n");
  gridfix::TDialogSeen seen;
  auto answer = gridfix::AnswerDialog(seen, dir + "reference.fasta");
  M->btnReference->click();
  EXPECT_EQ(seen.Title, QStringLiteral("Open reference file"));
  EXPECT_EQ(M->edtReference->text().toStdString(), dir + "reference.fasta");
  // Cancelling keeps what was there.
  answer = gridfix::AnswerDialog(seen, "");
  M->btnReference->click();
  EXPECT_EQ(M->edtReference->text().toStdString(), dir + "reference.fasta");
}
