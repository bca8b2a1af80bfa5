/*
 * Builds the reverse-complement tool: an input memo over an output memo in a vertical splitter, a
 * convert button and a clickable IUPAC hint below them. btnRCClick strips line breaks from the
 * input, writes the flattened text back into the input memo and fills the output with the reverse
 * complement of its Latin-1 bytes. Handlers that load, save or convert run inside Guarded, while
 * paste, copy and wrap are called directly. The window's bounds come from the [RCWindow] section
 * at construction and are written back once, on close or else in the destructor, with FBoundsSaved
 * recording which of the two did it.
 */
#include "FrmRevComp.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "FrmCorvo.h"
#include "FrmIUPAC.h"
#include "CorvoAccess.h"
#include "ReadFasta.h"
#include "Routines.h"
#include "ToolWindows.h"
#include "VantorDNA.h"
#include "VantorTPU.h"
#include "VantorWinUtils.h"
#include "cIO.h"

namespace {

using seqforge::Guarded;
using seqforge::Name;

// Settings section read by KeepToolBounds in the constructor and written by WriteToolBounds in
// SaveBounds.
constexpr const char* kSection = "RCWindow";


// The caption is taken as Latin-1 and ObjName goes to Name, so each button of the tool is created
// the same way.
QPushButton* Button(const char* ObjName, const char* Caption, QWidget* Parent) {
  auto* b = new QPushButton(QString::fromLatin1(Caption), Parent);
  Name(b, ObjName);
  return b;
}

// Both memos use the system fixed-width font in bold so bases line up in columns; the vertical
// scroll bar is always shown, whatever the text length.
QPlainTextEdit* Memo(const char* ObjName, QWidget* Parent) {
  auto* m = new QPlainTextEdit(Parent);
  Name(m, ObjName);
  QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  f.setBold(true);
  m->setFont(f);
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return m;
}


}  // namespace

TFrmRC::TFrmRC(QWidget* Parent) : QWidget(Parent) {
  setObjectName(QStringLiteral("FrmRC"));
  setWindowTitle(QStringLiteral("Reverse complement tool"));
  setMinimumHeight(330);
  // Bounds from [RCWindow] when it holds them, then fitted into the main window.
  seqforge::KeepToolBounds(this,
                           {.Section = kSection, .Default = QRect(10, 10, 1023, 758), .StoredKey = "Top", .FitToMain = true});
  auto* lay = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Vertical, this);
  Name(split, "Splitter");
  lay->addWidget(split, 1);

  auto* top = new QWidget(split);
  auto* topLay = new QVBoxLayout(top);
  auto* lblInput = new QLabel(QStringLiteral("  Input sequence"), top);
  lblInput->setToolTip(
      QStringLiteral("Enter your sequence here, then press the 'CONVERT' button to see its reverse complement."));
  topLay->addWidget(lblInput);
  mmoInput = Memo("mmoInput", top);
  topLay->addWidget(mmoInput, 1);
  auto* inBtns = new QHBoxLayout;
  btnPaste = Button("btnPaste", "Paste over", top);
  btnPaste->setDefault(true);
  btnLoad = Button("btnLoad", "Load from file", top);
  inBtns->addWidget(btnPaste);
  inBtns->addWidget(btnLoad);
  inBtns->addStretch(1);
  topLay->addLayout(inBtns);

  auto* bottom = new QWidget(split);
  auto* botLay = new QVBoxLayout(bottom);
  botLay->addWidget(new QLabel(QStringLiteral("  Output (reverse complement)"), bottom));
  mmoOutput = Memo("mmoOutput", bottom);
  botLay->addWidget(mmoOutput, 1);
  auto* outBtns = new QHBoxLayout;
  btnCopy = Button("btnCopy", "Copy", bottom);
  btnSave = Button("btnSave", "Save to file", bottom);
  btnWrap = new QToolButton(bottom);
  Name(btnWrap, "btnWrap");
  btnWrap->setText(QStringLiteral("Wrap"));
  btnWrap->setCheckable(true);
  outBtns->addWidget(btnCopy);
  outBtns->addWidget(btnSave);
  outBtns->addWidget(btnWrap);
  outBtns->addStretch(1);
  botLay->addLayout(outBtns);

  btnRC = Button("btnRC", "Reverse complement", this);
  lay->addWidget(btnRC);
  lblAmbiguity = new QLabel(QStringLiteral("Note: IUPAC ambiguity code is also supported"), this);
  Name(lblAmbiguity, "lblAmbiguity");
  lblAmbiguity->setCursor(Qt::PointingHandCursor);
  // The label works as a link: eventFilter catches its mouse release and opens the IUPAC window.
  lblAmbiguity->installEventFilter(this);
  lay->addWidget(lblAmbiguity);

  // "Wrap" starts as the input memo wraps.
  btnWrap->setChecked(mmoInput->lineWrapMode() != QPlainTextEdit::NoWrap);
  // Called by hand because the toggled signal is connected only below, so the setChecked above
  // reached no handler; this gives the output memo the same wrap mode and scroll bars as the
  // input.
  btnWrapClick();

  connect(btnRC, &QPushButton::clicked, this, [this] { Guarded([this] { btnRCClick(); }); });
  connect(btnPaste, &QPushButton::clicked, this, [this] { btnPasteClick(); });
  connect(btnLoad, &QPushButton::clicked, this, [this] { Guarded([this] { btnLoadClick(); }); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveClick(); }); });
  connect(btnWrap, &QToolButton::toggled, this, [this] { btnWrapClick(); });
}

TFrmRC::~TFrmRC() {
  // Writes the bounds only when closeEvent has not already done so, so a normally closed window
  // saves them once.
  if (!FBoundsSaved) SaveBounds();
}

void TFrmRC::SaveBounds() {
  FBoundsSaved = true;
  seqforge::WriteToolBounds(this, kSection);
}

void TFrmRC::closeEvent(QCloseEvent* Event) {
  SaveBounds();
  QWidget::closeEvent(Event);
}

bool TFrmRC::eventFilter(QObject* Watched, QEvent* Event) {
  // The release is consumed so nothing else handles it; every other event on any watched object
  // goes to the base class.
  if (Watched == lblAmbiguity && Event->type() == QEvent::MouseButtonRelease) {
    seqforge::ShowIUPACWindow();
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFrmRC::btnRCClick() {
  // The hint is hidden at the first conversion and nothing in this file shows it again.
  lblAmbiguity->hide();
  // Line breaks are removed and the flattened text put back into the input memo, so the input
  // shows exactly what was converted.
  const std::string input = RemoveEnters(mmoInput->toPlainText().toStdString());
  mmoInput->setPlainText(QString::fromStdString(input));
  // Bases are 8-bit letters: what is no Latin-1 letter is not a base either way.
  const QByteArray bytes = mmoInput->toPlainText().toLatin1();
  mmoOutput->setPlainText(QString::fromLatin1(ReverseComplement(bytes.toStdString())));
}

void TFrmRC::btnPasteClick() { mmoInput->setPlainText(vantor::ClipboardGetText()); }

void TFrmRC::btnLoadClick() {
  const QStringList files = seqforge::RunOpenDialog(QStringLiteral("Open sequence for reverse complement..."),
                                                    QString::fromLatin1(seqforge::kPlainSequenceFilter), 0, false);
  // A cancelled dialog loads nothing, but the event sound below plays either way.
  if (!files.isEmpty()) {
    TFastaObj fasta;
    // On success only the bases reach the input memo, not the file's comment; on failure the
    // loader's errors are shown and the input is left as it was.
    if (fasta.LoadFromFile(files.first().toStdString()))
      mmoInput->setPlainText(QString::fromLatin1(fasta.Bases()));
    else
      vantor::ShowUserMessage(vantor::TMsgKind::mkError, fasta.Log.GetErrors());
  }
  seqforge::PlayEventSound(3);
}

void TFrmRC::btnCopyClick() { vantor::ClipboardSetText(mmoOutput->toPlainText()); }

void TFrmRC::btnSaveClick() {
  const QString text = mmoOutput->toPlainText();
  // An empty output gives a warning instead of a save dialog.
  if (text.isEmpty()) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkWarning, "Output is empty");
    return;
  }
  const QString name = seqforge::RunSaveDialog(QStringLiteral("Save sample as..."), QStringLiteral("SEQ files|*.seq"),
                                               0, QStringLiteral("SEQ"), QStringLiteral("RC"));
  if (name.isEmpty()) return;
  StringToFile(name.toStdString(), text.toStdString(), 1, true);
}

void TFrmRC::btnWrapClick() {
  const bool wrap = btnWrap->isChecked();
  for (QPlainTextEdit* m : {mmoInput, mmoOutput}) {
    // Wrapping at the widget width hides the horizontal scroll bar; with no wrap it is always
    // shown.
    m->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  }
}

namespace seqforge {

// The window is created without a parent and handed to ShowAsMdiChild; the pointer is returned to
// the caller.
TFrmRC* ShowRCTool() {
  auto* w = new TFrmRC;
  access::ShowAsMdiChild(w);
  return w;
}

}  // namespace seqforge
