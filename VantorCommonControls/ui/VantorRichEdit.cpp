/*
 * Appends plain-text lines to a text edit in batches. AddFormated opens one edit block on the
 * first line of an event round and queues FinishAdding, which closes the block so the document is
 * laid out once for the whole batch. A long batch closes its block every kLinesPerLayout lines,
 * and the next line opens a fresh one. CopyAll, ClearLines and the queued scroll close any open
 * block first.
 */
#include "VantorRichEdit.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

TVantorRichEdit::TVantorRichEdit(QWidget* AOwner) : QTextEdit(AOwner) {
  // A log grows by tens of thousands of lines in a batch; an undo stack would only cost memory.
  setUndoRedoEnabled(false);
  setAcceptRichText(false);
}

void TVantorRichEdit::Add(const QString& s) {
  QString t = s;
  // A CR or LF inside the text would start new blocks and throw off the line count.
  t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  AddFormated(t);
}

// Closes any edit block still open.
TVantorRichEdit::~TVantorRichEdit() { FinishAdding(); }

namespace {
// Lines per layout pass when a batch adds many lines without letting events through.
constexpr int kLinesPerLayout = 256;
}  // namespace

void TVantorRichEdit::AddFormated(const QString& s) {
  QString t = s;
  t.replace(QChar(0), QLatin1Char(' '));
  if (!FAdding) {
    FAddCursor = QTextCursor(document());
    FAddCursor.beginEditBlock();
    FAdding = true;
    FAddedInBlock = 0;
    // Only one finish is queued per event round; a block closed at the 256-line limit reopens here
    // without queuing another.
    if (!FFinishQueued) {
      FFinishQueued = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            FFinishQueued = false;
            FinishAdding();
          },
          Qt::QueuedConnection);
    }
  }
  FAddCursor.movePosition(QTextCursor::End);
  // The first line goes into the document's existing empty block; each later line starts a new
  // one.
  if (FLines > 0) FAddCursor.insertBlock(QTextBlockFormat(), FLineFormat);
  FAddCursor.insertText(t, FLineFormat);
  ++FLines;
  if (++FAddedInBlock >= kLinesPerLayout) FinishAdding();
}

void TVantorRichEdit::FinishAdding() {
  if (!FAdding) return;
  FAdding = false;
  FAddCursor.endEditBlock();
  FAddCursor = QTextCursor();
}

void TVantorRichEdit::CopyAll() {
  FinishAdding();
  selectAll();
  copy();
}

void TVantorRichEdit::ScrollDown() {
  if (FScrollPending) return;
  FScrollPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FScrollPending = false;
        FinishAdding();
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
      },
      Qt::QueuedConnection);
}

void TVantorRichEdit::ClearLines() {
  FinishAdding();
  clear();
  FLines = 0;
}

void TVantorRichEdit::mouseReleaseEvent(QMouseEvent* e) {
  QTextEdit::mouseReleaseEvent(e);
  if (e->button() == Qt::LeftButton) emit OnClick(this);
}

void TVantorRichEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  QTextEdit::mouseDoubleClickEvent(e);
  emit OnDblClick(this);
}

void TVantorRichEdit::resizeEvent(QResizeEvent* e) {
  QTextEdit::resizeEvent(e);
  emit OnResize(this);
}
