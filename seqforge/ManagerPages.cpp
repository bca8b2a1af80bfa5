// The behaviour of the Project Manager's option pages: quality presets, the name-pattern and
// direction tests, the batch-conversion rules and presets, the vector list, the log page and
// the page icons.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include "ContigSave.h"
#include "FrmManager.h"
#include "FrmManagerParts.h"
#include "ManagerGlue.h"
#include "Routines.h"
#include "VantorListBox.h"
#include "VantorFileListBox.h"
#include "VantorRichLog.h"
#include "VantorVectorList.h"
#include "cIO.h"
#include "cStrGrid.h"

using namespace seqforge;
using namespace seqforge::mgr;

namespace {



// Reads the low byte as red, the next as green and the third as blue, the reverse of 0xRRGGBB;
// e.g. 0x123456 gives "#563412".
QString Colour(uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF).name();
}

// Any negative Background means no background. The whole style sheet is replaced on each call, so
// a later call without a background drops an earlier one.
void PaintLabel(QLabel* L, uint32_t Text, int Background = -1) {
  QString css = QStringLiteral("color: %1;").arg(Colour(Text));
  if (Background >= 0) css += QStringLiteral(" background-color: %1;").arg(Colour(static_cast<uint32_t>(Background)));
  L->setStyleSheet(css);
}

// Shown in lblPatternHelp by PatternTypeChanged, one text per pattern mode.
const char* const kFixedExample =
    "Example:\r\n\r\nLet's suppose we have a set consisting in two files:\r\n E10B082F.SCF\r\n E10B082R.SCF\r\nThe "
    "characters that are common (invariables) for both files are \"E10B082\", while the character that variates is "
    "\"F\" and respectively \"R\".\r\nBecause the invariable part is 7 charters long we set the above spin box to 7.";
const char* const kSeparExample =
    "Example:\r\n\r\nLet's suppose we have a set consisting in two files:\r\n F1_00A.ABI\r\n R2_00A.ABI\r\nThe "
    "characters that are common (invariables) for both files are \"00A\" but the first part of the name does not "
    "follow a pattern so it is useless.\r\nHowever, we can see that an underscore separates the file name in two. We "
    "can enter it in the 'Separator' box and check the 'The second part of the name is invariable' radio box. ";

// The name split at its last '.': the part before it and the extension with its dot.
void SplitExt(const QString& Name, QString& Base, QString& Ext) {
  // e.g. "a.b.scf" gives Base "a.b" and Ext ".scf"; "abc" gives Base "abc" and an empty Ext.
  const int dot = static_cast<int>(Name.lastIndexOf('.'));
  Base = dot < 0 ? Name : Name.left(dot);
  Ext = dot < 0 ? QString() : Name.mid(dot);
}

// One row of trim and assembly spin box values, applied together by ApplyQualityPreset.
struct RPreset {
  int Ident, Word, Overlap, Good, Window, QV;
};
// Indexed by preset number 0 to 3, matching the high, average, low and very-low buttons wired in
// WireOptionPages.
constexpr RPreset kPresets[] = {
    {84, 22, 28, 75, 20, 26}, {75, 20, 25, 60, 16, 20}, {65, 18, 20, 40, 13, 15}, {60, 16, 18, 26, 10, 12}};

}  // namespace

// The fixed part of a name by the separator rules; Base is the name without extension.
static QString SeparatorFixedPart(const QString& Name, const QString& Sep, bool FirstPart) {
  QString base, ext;
  SplitExt(Name, base, ext);
  // An empty separator counts as not found. Example: "F1_00A.ABI" with "_" gives at 2, so the
  // first part is "F1" and the second part is base.mid(3), "00A".
  const int at = Sep.isEmpty() ? -1 : static_cast<int>(Name.indexOf(Sep));
  // With the first part fixed and no separator, the fixed part is empty.
  if (FirstPart) return at < 0 ? QString() : Name.left(at);
  // Without the separator the name is taken from the position its length points at.
  const int from = at < 0 ? std::max<int>(0, static_cast<int>(Sep.size()) - 1) : at + static_cast<int>(Sep.size());
  return base.mid(from);
}

// Every call adds connections, so a second call would run each handler twice; the trailing calls
// set the initial state of each page.
void TFrmManager::WireOptionPages() {
  // Quality presets
  const std::pair<QPushButton*, int> buttons[] = {
      {btnOptimizeHigh, 0}, {btnOptimizeAvrg, 1}, {btnOptimizeLow, 2}, {btnOptimizeVeryLow, 3}};
  // The binding is copied into p because structured bindings cannot be captured by a lambda before
  // C++20.
  for (const auto& [b, preset] : buttons) {
    const int p = preset;
    connect(b, &QPushButton::clicked, this, [this, p] { ApplyQualityPreset(p); });
  }
  // Only three menu items exist; very low is reachable by its button only.
  const std::pair<QAction*, int> items[] = {{mnuOptimizeHigh, 0}, {mnuOptimizeAvrg, 1}, {mnuOptimizeLow, 2}};
  for (const auto& [a, preset] : items) {
    const int p = preset;
    connect(a, &QAction::triggered, this, [this, p] { ApplyQualityPreset(p); });
  }
  connect(actQOptimize, &QAction::triggered, this, [this] {
    ShowProjManager();
    PageControl->setCurrentWidget(tabTrim);
  });
  // With tracking off, valueChanged fires when editing ends, so typing "25" is not checked at "2"
  // first.
  spnMinOverlap->setKeyboardTracking(false);
  // The reset calls setValue with the word size, which re-emits valueChanged with a value that
  // passes the check, so it stops after one round.
  connect(spnMinOverlap, &QSpinBox::valueChanged, this, [this](int v) {
    if (v >= spnWordSize->value()) return;
    InfoBox("This parameter must be equal or higher than 'Word size'", "Invalid overlap parameter");
    spnMinOverlap->setValue(spnWordSize->value());
  });
  connect(chkAltBsCaller, &QCheckBox::toggled, this, [this](bool On) { chkRecomputeQV->setEnabled(!On); });

  // Name pattern
  for (QRadioButton* r : {radPatternFixed, radPatternSepar})
    connect(r, &QRadioButton::toggled, this, [this](bool On) {
      // Switching mode toggles both radios, one off and one on; acting only on On runs the update
      // once.
      if (On) PatternTypeChanged();
    });
  connect(edtTestBox1, &QLineEdit::textChanged, this, [this] { PatternTestFixed(); });
  connect(spnFixedLength, &QSpinBox::valueChanged, this, [this] { PatternTestFixed(); });
  for (QLineEdit* e : {edtTestBox2, edtSeparator}) connect(e, &QLineEdit::textChanged, this, [this] { PatternTestSepar(); });
  connect(radFixedPart1, &QRadioButton::toggled, this, [this] { PatternTestSepar(); });
  connect(btnImportTestName, &QPushButton::clicked, this, [this] { ImportTestName(); });
  // Sets the group visibility and labels to match the radio that starts checked.
  PatternTypeChanged();

  // Direction
  connect(chkSeqDir, &QCheckBox::toggled, this, [this](bool On) {
    // The explicit initializer_list<QWidget*> is needed because a braced list of different pointer
    // types cannot be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{spnSeqDir, lblSeqDir, lblDirectionTest}) w->setEnabled(On);
    if (On) DirectionTest();
  });
  connect(spnSeqDir, &QSpinBox::valueChanged, this, [this] { DirectionTest(); });
  // Matches the enabled state to the checkbox at start, since no toggle has fired yet.
  for (QWidget* w : std::initializer_list<QWidget*>{spnSeqDir, lblSeqDir, lblDirectionTest}) w->setEnabled(chkSeqDir->isChecked());

  // Batch conversion
  for (QRadioButton* r : {radNothing1, radUserDefined, radNothing2})
    connect(r, &QRadioButton::clicked, this, [this, r] { ConverterRules(r); });
  for (QRadioButton* r : {radSnglFasta, radMultiFasta})
    connect(r, &QRadioButton::toggled, this, [this](bool On) {
      if (On) ConverterOutputChanged();
    });
  // toggled fires for the radio switched off as well as the one switched on, so any change in a
  // group updates the warning.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{chkSubFolder, radNothing1, radNothing2, radSnglFasta,
                                                                    radMultiFasta, radOrigName, radUserDefined,
                                                                    radComment, radIncrement})
    connect(b, &QAbstractButton::toggled, this, [this] { OverwriteWarning(); });
  // Unchecking is undone immediately, so this box stays checked.
  connect(chkUseFileName2, &QCheckBox::toggled, this, [this](bool On) {
    if (!On) chkUseFileName2->setChecked(true);
  });
  // activated fires on user choice only, not when the index is set in code.
  connect(cmbPresets, &QComboBox::activated, this, [this](int i) { ConverterPreset(i); });
  // Sets the naming groups' enabled state for the output type chosen at start.
  ConverterOutputChanged();

  // Vectors
  connect(btnVectorAdd, &QPushButton::clicked, this, [this] { VectorAdd(); });
  connect(btnVectorDelete, &QPushButton::clicked, this, [this] { lstVectors->DeleteSelected(); });
  connect(btnVectorCancel, &QPushButton::clicked, this, [this] { lstVectors->Cancel(); });
  connect(btnVectorApply, &QPushButton::clicked, this, [this] { Guarded("btnVectorApply", [this] { VectorApply(); }); });
  // Double-clicking moves the selected vector into the edit boxes and removes it from the list, so
  // editing it and pressing Add replaces the entry.
  connect(lstVectors, &QListWidget::itemDoubleClicked, this, [this] {
    edtVectorName->setText(lstVectors->GetSelVectorName());
    edtVectorSeq->setText(lstVectors->GetSelVectorSeq());
    lstVectors->DeleteSelected();
  });
  for (QRadioButton* r : {radVectorKeep, radVectorCut})
    connect(r, &QRadioButton::toggled, this, [this](bool On) {
      // Acts once per switch. Keep follows the radio, and the help picture changes only when its
      // file exists; otherwise the old picture stays.
      if (!On) return;
      lstVectors->VectorProcessor().Keep = radVectorKeep->isChecked();
      const std::string pic = AppSysFolder() + (radVectorKeep->isChecked() ? "Graphics/seq recognition - keep.png"
                                                                           : "Graphics/seq recognition - cut.png");
      if (FileExists(pic)) imgVectorHelp->setPixmap(QPixmap(Q(pic)));
    });
  // Keep starts from the radio's initial state, since no toggle has fired yet.
  lstVectors->VectorProcessor().Keep = radVectorKeep->isChecked();

  // Log page
  connect(trkLogVerbosity, &QSlider::valueChanged, this, [this] { VerbosityChanged(); });
  // The label's visibility follows the checkbox directly, with no handler in between.
  connect(chkAutoSaveLog, &QCheckBox::toggled, lblAutoSaveLog, &QLabel::setVisible);
  connect(btnSaveLog, &QPushButton::clicked, this, [this] { Guarded("btnSaveLog", [this] { SaveLogAs(); }); });
  connect(btnSaveMutLog, &QPushButton::clicked, this, [this] { Guarded("btnSaveMutLog", [this] { SaveMutationLogAs(); }); });
  // Only plain text is copied; formatting is dropped.
  connect(btnCopyLog, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(Log->toPlainText()); });
  connect(btnClearLog, &QPushButton::clicked, this, [this] { Log->ClearLog(); });
  // Events for the log's visible area pass through this window's eventFilter first.
  Log->viewport()->installEventFilter(this);
  // The label and the log's verbosity start from the slider's initial value.
  VerbosityChanged();

  // Pages
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
  connect(btnGoToVect, &QPushButton::clicked, this, [this] { PageControl->setCurrentWidget(tabVectors); });
  connect(btnGoToSeqOptions, &QPushButton::clicked, this, [this] { PageControl->setCurrentWidget(tabTrim); });
}

// ---------------------------------------------------------------------------------------------
// Presets
// ---------------------------------------------------------------------------------------------

void TFrmManager::ApplyQualityPreset(int Preset) {
  // Out-of-range presets are ignored silently.
  if (Preset < 0 || Preset > 3) return;
  const RPreset& p = kPresets[Preset];
  // Word size before the overlap, so the overlap check already sees the new word size.
  spnIdentPerc->setValue(p.Ident);
  spnWordSize->setValue(p.Word);
  // setValue emits valueChanged, so the overlap check runs here, against the word size just set.
  spnMinOverlap->setValue(p.Overlap);
  spnGoodBasesNr->setValue(p.Good);
  spnWindLength->setValue(p.Window);
  spnTrimmQvTreshold->setValue(p.QV);
  QAction* item = Preset == 0 ? mnuOptimizeHigh : Preset == 1 ? mnuOptimizeAvrg : mnuOptimizeLow;
  for (QAction* a : {mnuOptimizeHigh, mnuOptimizeAvrg, mnuOptimizeLow}) a->setChecked(a == item);
}

// ---------------------------------------------------------------------------------------------
// Name pattern
// ---------------------------------------------------------------------------------------------

std::string TFrmManager::PatternGetFixedPart(const std::string& FileName) const {
  // Fixed mode takes the first N characters of the name without extension, e.g. "E10B082F.SCF"
  // with 7 gives "E10B082".
  const QString name = Q(FileName);
  if (radPatternFixed->isChecked()) {
    QString base, ext;
    SplitExt(name, base, ext);
    return S(base.left(spnFixedLength->value()));
  }
  return S(SeparatorFixedPart(name, edtSeparator->text(), radFixedPart1->isChecked()));
}

// Reads the test box, not a given file name: "E10B082F.SCF" with 7 gives "F".
std::string TFrmManager::PatternGetVarPart() const {
  QString base, ext;
  SplitExt(edtTestBox1->text(), base, ext);
  return S(base.mid(spnFixedLength->value()));
}

void TFrmManager::PatternTypeChanged() {
  const bool fixed = radPatternFixed->isChecked();
  grpPatternFixed->setVisible(fixed);
  grpPatternSepar->setVisible(!fixed);
  PatternTestFixed();
  PatternTestSepar();
  lblPatternHelp->setText(QString::fromLatin1(fixed ? kFixedExample : kSeparExample));
}

void TFrmManager::PatternTestFixed() {
  const QString text = edtTestBox1->text();
  // Under three characters, the labels and the spin box maximum keep their earlier values.
  if (text.size() < 3) return;
  QString base, ext;
  SplitExt(text, base, ext);
  // The limit leaves at least one variable character: "E10B082F.SCF" gives 12 - 4 - 1 = 7; it is
  // never below 1.
  const int most = std::max(1, static_cast<int>(text.size() - ext.size()) - 1);
  {
    // Blocking signals stops the clamp from re-entering this method through valueChanged.
    const QSignalBlocker block(spnFixedLength);
    spnFixedLength->setMaximum(most);  // a larger value comes down with it
  }
  lblFixedPart->setText(base.left(spnFixedLength->value()));
  lblVarPart->setText(Q(PatternGetVarPart()));
  lblExtension1->setText(ext);
}

void TFrmManager::PatternTestSepar() {
  const QString name = edtTestBox2->text();
  const QString sep = edtSeparator->text();
  QString base, ext;
  SplitExt(name, base, ext);
  // A single-space separator is shown as "<SPACE>" so it can be seen.
  lblSeparator->setText(sep == QStringLiteral(" ") ? QStringLiteral("<SPACE>") : sep);
  lblExtension2->setText(ext);
  // The not-found warning is shown only in separator mode; then both part labels are cleared.
  if (radPatternSepar->isChecked() && (sep.isEmpty() || !name.contains(sep))) {
    lblSeparatorWarn->setText(QStringLiteral("Separator not found in file name."));
    PaintLabel(lblSeparatorWarn, 0x0000FF);
    lblPart1->clear();
    lblPart2->clear();
    return;
  }
  lblSeparatorWarn->setText(QStringLiteral("Separator found in file name."));
  PaintLabel(lblSeparatorWarn, 0x005F00);
  const bool first = radFixedPart1->isChecked();
  // The variable part is always shown with the placeholder "xyz".
  const QString fixed = QStringLiteral("Fixed part\n") + SeparatorFixedPart(name, sep, first);
  const QString var = QStringLiteral("Variable part\nxyz");
  // The fixed part goes to the first label when the first part is fixed, otherwise to the second,
  // so the labels keep the order of the name.
  QLabel* fixedLabel = first ? lblPart1 : lblPart2;
  QLabel* varLabel = first ? lblPart2 : lblPart1;
  fixedLabel->setText(fixed);
  PaintLabel(fixedLabel, 0x000000, 0xB9E3BD);
  varLabel->setText(var);
  PaintLabel(varLabel, 0x000000, 0xB9DAE3);
}

void TFrmManager::ImportTestName() {
  // With an empty job list, only a message is shown and the test boxes stay as they were.
  if (JobList->count() == 0) {
    InfoBox("The JOB LIST is empty! CRLF Please add the files you want to process into the JOB LIST.", "Job List is empty");
    return;
  }
  // With nothing selected, row 0 is selected, so currentItem() is non-null below.
  if (JobList->SelCountEx() == 0 || !JobList->currentItem()) JobList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
  // fileName() drops the folder, so only the name is tested.
  const QString name = QFileInfo(JobList->currentItem()->text()).fileName();
  edtTestBox1->setText(name);
  edtTestBox2->setText(name);
  PatternTestFixed();
  PatternTestSepar();
}

// ---------------------------------------------------------------------------------------------
// Direction
// ---------------------------------------------------------------------------------------------

void TFrmManager::DirectionTest() {
  // While the test is off, the label keeps its last text.
  if (!chkSeqDir->isChecked()) return;
  QString file;
  // The job list comes first, using its current item or else its first; otherwise the file list's
  // first entry is used.
  if (JobList->count() > 0)
    file = (JobList->currentItem() ? JobList->currentItem() : JobList->item(0))->text();
  else if (FileList->count() > 0)
    file = FileList->item(0)->text();
  if (file.isEmpty()) {
    lblDirectionTest->setText(QStringLiteral("Preview not availalbe. The JOB LIST is empty."));
    PaintLabel(lblDirectionTest, 0x000000);
    return;
  }
  QString name, ext;
  SplitExt(QFileInfo(file).fileName(), name, ext);
  const int pos = spnSeqDir->value();
  // pos - 1 spaces put the caret under character pos: "E10B082F" with pos 8 gives seven spaces,
  // then "^" under F, and the verdict is forward.
  QString text = name + QStringLiteral("\n") + QString(pos - 1, ' ') + QStringLiteral("^");
  uint32_t colour = 0x0000FF;
  QString verdict = QStringLiteral("Direction: undetermined");
  // A name shorter than pos stays undetermined; the letter is compared case-insensitively.
  if (name.size() >= pos) {
    const QChar c = name.at(pos - 1).toUpper();
    if (c == 'F') verdict = QStringLiteral("Direction: forward"), colour = 0x008000;
    else if (c == 'R') verdict = QStringLiteral("Direction: reverse"), colour = 0xFF0000;
  }
  lblDirectionTest->setText(text + QStringLiteral("\n") + verdict);
  PaintLabel(lblDirectionTest, colour);
}

// ---------------------------------------------------------------------------------------------
// Batch conversion options
// ---------------------------------------------------------------------------------------------

void TFrmManager::ConverterRules(QObject* Sender) {
  // Choosing radNothing1 forces radComment, radNothing2 forces radOrigName, and radUserDefined
  // moves radNothing2 to radIncrement.
  if (Sender == radNothing1) radComment->setChecked(true);
  else if (Sender == radNothing2) radOrigName->setChecked(true);
  else if (Sender == radUserDefined && radNothing2->isChecked()) radIncrement->setChecked(true);
  OverwriteWarning();
}

void TFrmManager::ConverterOutputChanged() {
  // The start and end name groups apply only to single FASTA output; radNoComments is enabled only
  // for multi-FASTA, and a checked radNoComments is switched to radOrigComment here.
  const bool single = radSnglFasta->isChecked();
  grpNameStart->setEnabled(single);
  grpNameEnd->setEnabled(single);
  radNoComments->setEnabled(radMultiFasta->isChecked());
  if (radNoComments->isChecked()) radOrigComment->setChecked(true);
  OverwriteWarning();
}

void TFrmManager::OverwriteWarning() {
  // Shown only when all four conditions hold together.
  lblOverwriteWarn->setVisible(!chkSubFolder->isChecked() && radNothing1->isChecked() && radNothing2->isChecked() &&
                               radSnglFasta->isChecked());
}

void TFrmManager::ConverterPreset(int Index) {
  // The pointer-to-member fields choose which radio of each group gets checked through this->*.
  struct RConv {
    bool Multi;
    QRadioButton* TFrmManager::*Comment;
    bool Trim, Blank, Vectors;
    int Split;
    QRadioButton* TFrmManager::*Start;
    QRadioButton* TFrmManager::*End;
    int NewFolder;  // -1 unchanged
    const char* UserText;  // nullptr unchanged
  };
  // Rows follow the cmbPresets index.
  const RConv presets[] = {
      {false, &TFrmManager::radOrigComment, false, false, true, 80, &TFrmManager::radOrigName, &TFrmManager::radIncrement, -1, nullptr},
      {true, &TFrmManager::radOrigComment, false, true, true, 99999, &TFrmManager::radUserDefined, &TFrmManager::radNothing2, 0, "My output multiFASTA"},
      {false, &TFrmManager::radFNameComment, true, false, true, 80, &TFrmManager::radOrigName, &TFrmManager::radNothing2, 1, nullptr},
      {true, &TFrmManager::radFNameComment, true, true, true, 99999, &TFrmManager::radUserDefined, &TFrmManager::radNothing2, 0, "My output multiFASTA"},
      {true, &TFrmManager::radNoComments, false, false, false, 99999, &TFrmManager::radUserDefined, &TFrmManager::radNothing2, 0, "My output file"},
  };
  // An index outside the table is ignored.
  if (Index < 0 || Index >= static_cast<int>(std::size(presets))) return;
  const RConv& p = presets[Index];
  (p.Multi ? radMultiFasta : radSnglFasta)->setChecked(true);
  (this->*p.Comment)->setChecked(true);
  // The output type is set before the comment radio; its toggle runs ConverterOutputChanged, which
  // would otherwise undo radNoComments in the last row.
  chkTrimEnds->setChecked(p.Trim);
  chkExtraSepar->setChecked(p.Blank);
  chkRemVectors->setChecked(p.Vectors);
  spnSplit->setValue(p.Split);
  (this->*p.Start)->setChecked(true);
  (this->*p.End)->setChecked(true);
  // 1 checks chkSubFolder, 0 unchecks it, and -1 leaves it as it is.
  if (p.NewFolder >= 0) chkSubFolder->setChecked(p.NewFolder == 1);
  // nullptr leaves the user name as it is.
  if (p.UserText) edtUserName->setText(QString::fromLatin1(p.UserText));
  // The toggles above already ran it with partial settings; this call reflects the finished
  // preset.
  OverwriteWarning();
}

// ---------------------------------------------------------------------------------------------
// Vectors
// ---------------------------------------------------------------------------------------------

void TFrmManager::VectorAdd() {
  // When AddVector refuses the entry, the boxes keep their text for correction.
  if (!lstVectors->AddVector(edtVectorName->text().trimmed(), edtVectorSeq->text(), true)) return;
  edtVectorName->clear();
  edtVectorSeq->clear();
}

void TFrmManager::VectorApply() {
  // Keep is taken from the radio again before Apply, so the list saves the current choice.
  lstVectors->VectorProcessor().Keep = radVectorKeep->isChecked();
  const std::string file = AppDataFolderForce() + VectorFileName;
  lstVectors->Apply();
  // The list keeps the file it replaces as the ".backup" copy.
  if (!lstVectors->SaveToFile(Q(file))) {
    // On failure, the processor's log text goes to the error log before the message is shown.
    Log->AddError(lstVectors->VectorProcessor().Log.Text());
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Cannot save the vector list: " + file);
  }
}

// ---------------------------------------------------------------------------------------------
// Log page
// ---------------------------------------------------------------------------------------------

void TFrmManager::VerbosityChanged() {
  // e.g. slider value 1 gives "Level of detail: " plus its name, followed by " (maximum)".
  const int v = trkLogVerbosity->value();
  Log->SetVerbosity(v);
  QString text = QStringLiteral("Level of detail: ") + Q(VerbosityAsString(v));
  if (v == 1) text += QStringLiteral(" (maximum)");
  lblVerbosity->setText(text);
}

void TFrmManager::SaveLogAs() {
  RFileAsk ask;
  ask.Title = "Save log as...";
  ask.Filter = "RTF file|*.RTF";
  ask.DefaultExt = "RTF";
  // The suggested name is the project folder plus the project name without extension, followed by
  // "-Log".
  ask.FileName = ProjectPath() + ExtractNameNoExt(ProjectFullName()) + "-Log";
  // A cancelled dialog saves nothing.
  if (!AskSaveFile(ask)) return;
  if (!Log->SaveAsRtf(ask.FileName)) ErrorBox("Cannot save the log to " + ask.FileName);
}

void TFrmManager::SaveMutationLogAs() {
  RFileAsk ask;
  ask.Title = "Save log as...";
  ask.Filter = "CSV file|*.csv";
  ask.DefaultExt = "csv";
  ask.FileName = ProjectPath() + ExtractNameNoExt(ProjectFullName()) + "-Mutations";
  if (!AskSaveFile(ask)) return;
  // Written as CSV with a comma as separator.
  if (!LogMutations->SaveAsCsv(ask.FileName, ",")) ErrorBox("Cannot save the mutation log to " + ask.FileName);
}

// ---------------------------------------------------------------------------------------------
// Page icons
// ---------------------------------------------------------------------------------------------

void TFrmManager::PageChanged() {
  // The top panel's own state counts: at start-up the window itself is still hidden.
  if (!pnlTop->isVisibleTo(this)) return;
  // Pairs each page with the icon file shown for it.
  const std::pair<QWidget*, const char*> icons[] = {
      {tabBuilder, "tabBuilder.png"}, {tabConverter, "tabConverter.png"}, {tabLog, "tabLog.png"},
      {tabMutations, "tabMutations.png"}, {tabProjOpt, "tabProjOpt.png"}, {tabTrim, "tabTrim.png"},
      {tabVectors, "tabVectors.png"}};
  // Only the current page's icon is loaded; if its file is missing, the previous picture stays.
  for (const auto& [page, file] : icons)
    if (PageControl->currentWidget() == page) {
      const std::string path = AppSysFolder() + "Graphics/" + file;
      if (FileExists(path)) imgTabSyncIcon->setPixmap(QPixmap(Q(path)));
    }
}
