/*
 * Builds and runs the sequence window. LoadFile reads the file into FFasta and, with a second
 * multi-record reader, notes whether it holds more than one record. Each edit goes through
 * SeqChanged, which recounts and restarts the single-shot timer; when it fires, Wrap re-wraps if
 * the Wrap button is down. Wrap and LoadFile replace the text through SetSeqText, whose
 * FSettingText flag keeps that replacement from restarting the timer. Save refuses multi-record
 * files, then writes the cleaned bases and any edited comment back in the file's own format.
 */
#include "FormSeqView.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "ReadFasta.h"
#include "ReadFastaM.h"
#include "VantorMemo.h"
#include "SequenceText.h"
#include "VantorWinUtils.h"
#include "cIO.h"

namespace traceview {

namespace {

// The comment field's starting text; Save sets the comment only when the field no longer equals
// it.
const char* const kNoComment = "Comments:";

std::string S(const QString& s) { return s.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// FFasta is made here, so LoadFile and Save can use it without a null check.
TFrmSeqView::TFrmSeqView(QWidget* Owner) : QWidget(Owner, Qt::Window), FFasta(std::make_unique<TFastaObj>()) {
  setObjectName(QStringLiteral("FrmSeqView"));
  // Both the Close button and Escape call close, which with this attribute also frees the window.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(780, 301);
  vantor::FitToScreen(this);

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 0);
  v->setSpacing(2);
  mmoSeq = new QPlainTextEdit(this);
  mmoSeq->setObjectName(QStringLiteral("mmoSeq"));
  mmoSeq->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("DejaVu Sans Mono"));
  mono.setStyleHint(QFont::Monospace);
  mmoSeq->setFont(mono);
  v->addWidget(mmoSeq, 1);
  mmoComments = new QLineEdit(QString::fromLatin1(kNoComment), this);
  mmoComments->setObjectName(QStringLiteral("mmoComments"));
  v->addWidget(mmoComments);

  auto* buttons = new QHBoxLayout;
  btnCopy = new QPushButton(QStringLiteral("Copy"), this);
  btnCopy->setToolTip(QStringLiteral("Copy all bases to clipboard"));
  btnWrap = new QToolButton(this);
  btnWrap->setText(QStringLiteral("Wrap"));
  btnWrap->setToolTip(QStringLiteral("Wrap text"));
  btnWrap->setCheckable(true);
  // Checked from the start, so the Wrap call at the end of LoadFile shows the bases at 70 per
  // line.
  btnWrap->setChecked(true);
  chkCount = new QCheckBox(QStringLiteral("Count bases"), this);
  chkCount->setChecked(true);
  btnSave = new QPushButton(QStringLiteral("Save"), this);
  btnClose = new QPushButton(QStringLiteral("Close"), this);
  btnCopy->setObjectName(QStringLiteral("btnCopy"));
  btnWrap->setObjectName(QStringLiteral("btnWrap"));
  chkCount->setObjectName(QStringLiteral("chkCount"));
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  buttons->addWidget(btnCopy);
  buttons->addWidget(btnWrap);
  buttons->addWidget(chkCount);
  buttons->addStretch(1);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnClose);
  v->addLayout(buttons);
  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);
  v->addWidget(StatusBar);

  Timer = new QTimer(this);
  // Single-shot and restarted on every edit: the re-wrap runs 900 ms after the last keystroke, not
  // every 900 ms while typing.
  Timer->setSingleShot(true);
  Timer->setInterval(900);

  // This fires for the window's own replacements too; SeqChanged uses FSettingText to tell those
  // apart from typing.
  connect(mmoSeq, &QPlainTextEdit::textChanged, this, [this] { SeqChanged(); });
  connect(Timer, &QTimer::timeout, this, [this] {
    Timer->stop();
    if (btnWrap->isChecked()) Wrap();
  });
  // Toggling re-wraps or unwraps at once, without waiting for the timer.
  connect(btnWrap, &QToolButton::toggled, this, [this] { Wrap(); });
  connect(chkCount, &QCheckBox::toggled, this, [this] { Count(); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { CopyAll(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(esc, &QShortcut::activated, this, &QWidget::close);
}

TFrmSeqView::~TFrmSeqView() = default;

bool TFrmSeqView::LoadFile(const QString& FileName) {
  bool ok = false;
  try {
    ok = FFasta->LoadFromFile(S(FileName));
    if (ok) {
      // A save writes one record: a file of several must not be cut down by it.
      TMultiFasta all;
      FMultiRecord = all.LoadFromFile(S(FileName), false) && all.Count() > 1;
    }
  } catch (const std::exception& e) {
    FFasta->Log.AddError(e.what());
    ok = false;
  }
  setWindowTitle(FileName);
  if (!ok) {
    // Falls back to a plain "Cannot read" message when the reader logged no error of its own.
    const std::string why = FFasta->Log.GetErrors().empty() ? "Cannot read " + S(FileName) : FFasta->Log.GetErrors();
    StatusBar->showMessage(Q(why));
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, why);
    return false;
  }
  SetSeqText(Q(FFasta->Bases()));
  mmoComments->setText(Q(FFasta->Comment()));
  Wrap();
  return true;
}

void TFrmSeqView::SetSeqText(const QString& Text) {
  // Identical text is left alone, so no textChanged fires and the base count is not redone.
  if (Text == mmoSeq->toPlainText()) return;
  FSettingText = true;
  ReplaceTextKeepCaret(mmoSeq, Text);
  FSettingText = false;
  Count();
}

void TFrmSeqView::Wrap() {
  const std::string text = S(mmoSeq->toPlainText());
  if (btnWrap->isChecked()) {
    // The header describes this as wrapping at 70 bases per line, so 150 bases show as lines of
    // 70, 70 and 10. With wrapping on, no horizontal scroll bar is needed.
    SetSeqText(Q(WrapSeqText(text, 70)));
    mmoSeq->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    // Unwrapped text can run wider than the memo, so the horizontal scroll bar comes back.
    SetSeqText(Q(CleanSeqText(text)));
    mmoSeq->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  mmoSeq->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TFrmSeqView::SeqChanged() {
  Count();
  // The window's own re-wrap is no typing: it must not start another round.
  if (!FSettingText) Timer->start();
}

void TFrmSeqView::Count() {
  if (!chkCount->isChecked()) {
    StatusBar->clearMessage();
    return;
  }
  // Counts the cleaned text, the same text that Save turns into bases.
  const int n = SeqTextLength(CleanSeqText(S(mmoSeq->toPlainText())));
  StatusBar->showMessage(QString::number(n) + QStringLiteral(" bases"));
}

void TFrmSeqView::CopyAll() { vantor::ClipboardSetText(mmoSeq->toPlainText(), 10); }

bool TFrmSeqView::Save() {
  try {
    if (FMultiRecord) {
      vantor::ShowUserMessage(vantor::TMsgKind::mkError,
                              "This file holds more than one sequence; saving here would keep only the first one. "
                              "The file was not saved.");
      return false;
    }
    // With no file name there is nowhere to write; this returns false without a message.
    if (FFasta->FileNameParent().empty()) return false;
    FFasta->SetBases(SeqTextBases(CleanSeqText(S(mmoSeq->toPlainText()))));
    if (mmoComments->text() != QString::fromLatin1(kNoComment)) FFasta->SetComment(S(mmoComments->text()));
    // Only the log lines added by this save are shown, joined by CRLF; if it added none, the
    // message falls back to naming the file.
    const int logStart = FFasta->Log.Count();
    if (FFasta->Save_AutoDetect()) return true;
    std::string why;
    for (int i = logStart; i < FFasta->Log.Count(); ++i) why += (why.empty() ? "" : "\r\n") + FFasta->Log.GetLineContent(i);
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, why.empty() ? "Cannot save " + FFasta->FileNameParent() : why);
  } catch (const std::exception& e) {
    vantor::ShowUserMessage(vantor::TMsgKind::mkError, e.what());
  }
  // Every refusal, failed save and exception ends here.
  return false;
}

}  // namespace traceview
