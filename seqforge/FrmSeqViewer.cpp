/*
 * Shows and edits one sequence sample in its own window and saves it as FASTA. LoadFile shows
 * files with several FASTA or GenBank records as raw text in multi mode (SetInterface(false)),
 * where wrap, base counting and saving are off; other files go through TUniversalImporter and the
 * first record's comment and bases are shown. Every text change reaches SeqChanged, which
 * refreshes the base count and restarts a 900 ms timer whose timeout re-wraps the text at 70
 * columns once typing pauses. SetSeqText raises FSettingText around its own replacement so that
 * replacement does not restart the timer from textChanged. Bounds live in the [FrmSeqView] section
 * and are written on close or else in the destructor.
 */
#include "FrmSeqViewer.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "FrmTasks.h"
#include "ImporterUnivRec.h"
#include "CorvoAccess.h"
#include "ManagerAccess.h"
#include "ReadFasta.h"
#include "Routines.h"
#include "ToolWindows.h"
#include "VantorAssert.h"
#include "VantorDNA.h"
#include "VantorMemo.h"
#include "VantorTPU.h"
#include "VantorWinUtils.h"
#include "cIO.h"

namespace {

using seqforge::Guarded;
using seqforge::Name;

// Settings section used by KeepToolBounds in the constructor and WriteToolBounds on close or
// destruction.
constexpr const char* kSection = "FrmSeqView";
// Initial text of the comment box; SaveAs treats a box still holding exactly this text as having
// no comment.
const char* const kNoComment = "Comments:";
// Window title while nothing is loaded; LoadFile replaces it with the file name.
const char* const kNoFile = "Sequence viewer  -  [No file loaded]";


// Each button is appended to Lay as it is created, so the toolbar order is the order of the calls
// below.
QPushButton* Button(const char* ObjName, const char* Caption, QWidget* Parent, QHBoxLayout* Lay) {
  auto* b = new QPushButton(QString::fromLatin1(Caption), Parent);
  Name(b, ObjName);
  Lay->addWidget(b);
  return b;
}


std::string S(const QString& s) { return s.toStdString(); }

}  // namespace

TFrmSeqView::TFrmSeqView(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FrmSeqView"));
  setWindowTitle(QString::fromLatin1(kNoFile));
  seqforge::KeepToolBounds(this, {.Section = kSection, .Default = QRect(50, 100, 730, 280)});
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(2, 2, 2, 0);

  auto* tools = new QHBoxLayout;
  btnSelectAll = Button("btnSelectAll", "Select all", this, tools);
  btnCopy = Button("btnCopy", "Copy", this, tools);
  btnPaste = Button("btnPaste", "Paste", this, tools);
  btnFullGbk = Button("btnFullGbk", "Full view", this, tools);
  // Hidden until LoadFile loads a GenBank file.
  btnFullGbk->setVisible(false);
  btnWrap = new QToolButton(this);
  Name(btnWrap, "btnWrap");
  btnWrap->setText(QStringLiteral("Wrap"));
  btnWrap->setCheckable(true);
  // Wrap starts checked; the Wrap() call at the end of the constructor applies it.
  btnWrap->setChecked(true);
  tools->addWidget(btnWrap);
  chkCount = new QCheckBox(QStringLiteral("Count bases"), this);
  Name(chkCount, "chkCount");
  chkCount->setChecked(true);
  tools->addWidget(chkCount);
  tools->addStretch(1);
  btnLoad = Button("btnLoad", "Load sample", this, tools);
  btnSaveAs = Button("btnSaveAs", "Save as...", this, tools);
  btnSave = Button("btnSave", "Save", this, tools);
  lay->addLayout(tools);

  pnlComments = new QWidget(this);
  Name(pnlComments, "pnlComments");
  auto* comments = new QHBoxLayout(pnlComments);
  comments->setContentsMargins(0, 0, 0, 0);
  comments->addWidget(new QLabel(QStringLiteral("Comments:"), pnlComments));
  mmoComments = new QLineEdit(QString::fromLatin1(kNoComment), pnlComments);
  Name(mmoComments, "mmoComments");
  comments->addWidget(mmoComments, 1);
  lay->addWidget(pnlComments);
  lblMultiFasta = new QLabel(QStringLiteral("multiFASTA/multiGBK detected"), this);
  Name(lblMultiFasta, "lblMultiFasta");
  lblMultiFasta->setToolTip(QStringLiteral("Click here to convert this file"));
  lblMultiFasta->setCursor(Qt::PointingHandCursor);
  lblMultiFasta->setVisible(false);
  lblMultiFasta->installEventFilter(this);
  lay->addWidget(lblMultiFasta);

  mmoSeq = new TVantorMemo(this);
  Name(mmoSeq, "mmoSeq");
  mmoSeq->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  mmoSeq->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmoSeq->SetTypeMode(tmInsert);
  lay->addWidget(mmoSeq, 1);
  StatusBar = new QStatusBar(this);
  Name(StatusBar, "StatusBar");
  StatusBar->setSizeGripEnabled(false);
  lay->addWidget(StatusBar);

  Timer = new QTimer(this);
  Name(Timer, "Timer");
  // Each edit restarts the timer in SeqChanged; the timeout stops it first, so one pause in typing
  // gives one re-wrap, and only while Wrap is checked.
  Timer->setInterval(900);

  connect(mmoSeq, &QPlainTextEdit::textChanged, this, [this] { SeqChanged(); });
  connect(Timer, &QTimer::timeout, this, [this] {
    Timer->stop();
    if (btnWrap->isChecked()) Wrap();
  });
  connect(btnWrap, &QToolButton::toggled, this, [this] { Wrap(); });
  connect(chkCount, &QCheckBox::clicked, this, [this] { CountBases(); });
  connect(btnSelectAll, &QPushButton::clicked, mmoSeq, &QPlainTextEdit::selectAll);
  connect(btnCopy, &QPushButton::clicked, this, [this] { vantor::ClipboardSetText(mmoSeq->Text(), 10); });
  connect(btnPaste, &QPushButton::clicked, this, [this] { mmoSeq->insertPlainText(vantor::ClipboardGetText()); });
  connect(btnFullGbk, &QPushButton::clicked, this, [this] { Guarded([this] { btnFullGbkClick(); }); });
  connect(btnLoad, &QPushButton::clicked, this, [this] { Guarded([this] { btnLoadClick(); }); });
  connect(btnSaveAs, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveAsClick(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveClick(); }); });
  // The memo is still empty here, so this mainly sets the scroll bar policies for the checked Wrap
  // button.
  Wrap();
}

TFrmSeqView::~TFrmSeqView() {
  // Writes the bounds only when closeEvent has not already written them.
  if (!FBoundsSaved) seqforge::WriteToolBounds(this, kSection);
}

void TFrmSeqView::closeEvent(QCloseEvent* Event) {
  seqforge::WriteToolBounds(this, kSection);
  FBoundsSaved = true;
  QWidget::closeEvent(Event);
  // The user's task ends here.
  Guarded([] { seqforge::ShowTasksIfAutoOpen(); });
}

// ---------------------------------------------------------------- loading

void TFrmSeqView::SetInterface(bool Single) {
  // FSingle gates SeqChanged, SaveAs and the re-wrap after loading; in multi mode Count is also
  // unchecked, so CountBases clears the status bar.
  FSingle = Single;
  pnlComments->setVisible(Single);
  lblMultiFasta->setVisible(!Single);
  btnWrap->setEnabled(Single);
  chkCount->setEnabled(Single);
  if (!Single) chkCount->setChecked(false);
}

int TFrmSeqView::LoadFile(const QString& FileName) {
  // The title, FFileName and both boxes are reset before any check, so a failed load leaves an
  // empty viewer titled with that file and FFileName pointing at it as the Save target.
  const std::string file = S(FileName);
  setWindowTitle(FileName);
  FFileName = file;
  mmoComments->clear();
  SetSeqText(QString());
  // Every failure, and every multi-record file, returns -1; only a record shown through the
  // importer returns 1.
  if (!FileExistsMsg(file)) return -1;
  if (!IsSupportedFile(file)) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, "Unsupported file type!\r\n" + file);
    return -1;
  }
  seqforge::ShowTutorialMsg(QStringLiteral("You are viewing sample '") + QFileInfo(FileName).fileName() +
                            QLatin1Char('\''));

  // Multi-record files are not parsed but shown as raw text; a file at or above kLargeFile asks
  // first, and a refusal closes the viewer's MDI frame.
  if (IsMultiFasta(file) || IsMultiGbk(file)) {
    SetInterface(false);
    if (GetFileSize(file) >= kLargeFile &&
        !vantor::ConfirmUser("You are trying to load a large file. This may take a while.\r\nDo you want to continue?")) {
      seqforge::access::FrameOf(this)->close();
      return -1;
    }
    SetSeqText(QString::fromStdString(StringFromFile(file)));
    // Returns -1 even though the raw text is shown, because no single sample was loaded.
    return -1;
  }

  TUniversalImporter importer;
  importer.BuildBriks = btNone;
  // The importer's log goes to the manager's log whatever the result.
  const int rc = importer.AppendSamples(file, false);
  seqforge::access::AppendToManagerLog(importer.Log);
  // Success needs a return code of exactly 1 and at least one record; the status bar shows the
  // importer's errors, or a generic "Cannot read" line when it logged none.
  if (rc != 1 || importer.Records() < 1) {
    const std::string why = importer.Log.GetErrors();
    StatusBar->showMessage(QString::fromStdString(why.empty() ? "Cannot read " + file : why));
    return -1;
  }
  // A file the importer reports as multi still shows only record 0, but in multi mode, so it
  // cannot be saved over the file as one sequence.
  SetInterface(!importer.IsMulti());
  const TFastaRec& rec = importer.GetRecord(0);
  mmoComments->setText(QString::fromStdString(rec.Comment));
  SetSeqText(QString::fromLatin1(rec.Bases));
  btnFullGbk->setVisible(IsGBK(file));
  // SetInterface may have just changed FSingle, so only a single record is re-wrapped before the
  // base count.
  if (FSingle) Wrap();
  CountBases();
  return 1;
}

void TFrmSeqView::btnLoadClick() {
  const QStringList files = seqforge::RunOpenDialog(QStringLiteral("Open plain text sample..."),
                                                    QString::fromLatin1(seqforge::kPlainSequenceFilter), 0, false);
  if (!files.isEmpty()) LoadFile(files.first());
}

void TFrmSeqView::btnFullGbkClick() {
  // Shows the whole file raw and switches to multi mode, which turns off save, wrap and counting
  // until the next load of a single record.
  SetInterface(false);
  SetSeqText(QString::fromStdString(StringFromFile(FFileName)));
}

// ---------------------------------------------------------------- saving

bool TFrmSeqView::SaveAs(const QString& NewFileName) {
  VASSERT_MSG(!NewFileName.isEmpty(), "TFrmSeqView.SaveAs - no file name");
  if (!FSingle) {
    // The text shown is several records (or a whole GenBank file): as one sequence it would
    // come out as letters of garbage, over the file the user had.
    vantor::ShowUserMessage(vantor::TMsgKind::mkWarning,
                            "This window shows the raw text of a file with several records; it cannot be saved as "
                            "one sequence.\r\nUse the 'Conversion' tool in 'Tasks' to convert it.");
    return false;
  }
  // FFileName changes before the write, so after a failed save the next Save still aims at the new
  // name.
  FFileName = S(NewFileName);
  TFastaObj fasta;
  fasta.SetFileNameParent(FFileName);
  // 8-bit bases; SetBases turns what is no base into 'N' and drops gaps.
  fasta.SetBases(RemoveEntersTabs(mmoSeq->Text().toLatin1().toStdString()));
  if (mmoComments->text() != QString::fromLatin1(kNoComment)) fasta.SetComment(S(mmoComments->text()));
  // On failure the TFastaObj log's errors are shown, or a generic line naming the file when the
  // log holds none.
  if (!fasta.Save2()) {
    const std::string why = fasta.Log.GetErrors();
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, why.empty() ? "Cannot write file: " + FFileName : why);
    return false;
  }
  setWindowTitle(NewFileName);
  StatusBar->showMessage(QStringLiteral("File saved as ") + NewFileName);
  // The Project Manager's file list is refreshed so the saved file shows up there.
  seqforge::access::RefreshManagerFileList();
  seqforge::PlayEventSound(0);
  return true;
}

QString TFrmSeqView::AskSaveName() {
  return seqforge::RunSaveDialog(QStringLiteral("Save sample as..."), QStringLiteral("FASTA files|*.fasta"), 0,
                                 QStringLiteral("FASTA"), QStringLiteral("New sample.FASTA"));
}

void TFrmSeqView::btnSaveAsClick() {
  const QString name = AskSaveName();
  if (!name.isEmpty()) SaveAs(name);
}

void TFrmSeqView::btnSaveClick() {
  // Bare FASTA written over a GenBank file would throw its annotation away: such a source is
  // never overwritten, the user picks a new name instead.
  if (!FFileName.empty() && !IsTextSequence(FFileName)) {
    btnSaveAsClick();
    return;
  }
  if (!FFileName.empty()) {
    SaveAs(QString::fromStdString(FFileName));
    return;
  }
  QString name = AskSaveName();
  if (name.isEmpty()) return;
  const QFileInfo fi(name);
  // The extension is forced to .FASTA while inner dots are kept: "/data/a.b.txt" becomes
  // "/data/a.b.FASTA".
  name = fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".FASTA");
  FFileName = S(name);
  SaveAs(name);
}

// ---------------------------------------------------------------- editing

void TFrmSeqView::SetSeqText(const QString& Text) {
  QString plain = Text;
  // CRLF is turned into LF before the comparison, so text equal to what the memo holds causes no
  // replacement, no caret move and no SeqChanged.
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (plain == mmoSeq->toPlainText()) return;
  // While the flag is up, textChanged reaches SeqChanged and counts bases but starts no timer; the
  // call below runs with the flag down, and re-wrap rounds end once Wrap produces text already
  // shown, at the early return above.
  FSettingText = true;
  ReplaceTextKeepCaret(mmoSeq, plain);
  FSettingText = false;
  SeqChanged();
}

void TFrmSeqView::Wrap() {
  // The text is flattened first, so wrapping always starts from one line and WrapString with width
  // 70 is applied to the whole sequence; unchecking Wrap leaves it flat.
  const QString flat = QString::fromStdString(RemoveEnters(S(mmoSeq->Text())));
  if (btnWrap->isChecked()) {
    SetSeqText(QString::fromStdString(WrapString(S(flat), 70)));
    mmoSeq->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    SetSeqText(flat);
    mmoSeq->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  mmoSeq->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TFrmSeqView::SeqChanged() {
  // Stopping on every edit is what delays the re-wrap until a pause; in multi mode it returns with
  // the timer stopped, so raw multi-record text is never re-wrapped or counted.
  Timer->stop();
  if (!FSingle) return;
  if (chkCount->isChecked()) CountBases();
  // The window's own re-wrap is no typing: it starts no further round.
  if (!FSettingText) Timer->start();
}

void TFrmSeqView::CountBases() {
  if (!chkCount->isChecked()) {
    StatusBar->clearMessage();
    return;
  }
  QString text = mmoSeq->Text();
  // Only CRLF pairs are removed and every other character is counted, spaces included:
  // "ACGT\r\nAC" counts as 6 bases.
  text.remove(QStringLiteral("\r\n"));
  StatusBar->showMessage(QString::number(text.size()) + QStringLiteral(" bases"));
}

void TFrmSeqView::MultiFastaClick() {
  // After the hint the Tasks window is opened, where that conversion tool is.
  seqforge::TitledInfoBox(
      "You can easily convert between multiFASTA and FASTA format using the 'Conversion' tool in 'Tasks'.",
      "File conversion");
  TfrmTasks::ShowTasksWindow();
}

bool TFrmSeqView::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == lblMultiFasta && Event->type() == QEvent::MouseButtonRelease) {
    // The release is consumed, and an exception from the click is handled by Guarded.
    Guarded([this] { MultiFastaClick(); });
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

namespace seqforge {

// Created without a parent and handed to ShowAsMdiChild; the pointer is returned so the caller can
// load a file into it.
TFrmSeqView* CreateSeqViewer() {
  auto* w = new TFrmSeqView;
  access::ShowAsMdiChild(w);
  return w;
}

}  // namespace seqforge
