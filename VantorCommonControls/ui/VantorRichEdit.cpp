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
  t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  AddFormated(t);
}

void TVantorRichEdit::AddFormated(const QString& s) {
  QString t = s;
  t.replace(QChar(0), QLatin1Char(' '));
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  if (FLines > 0) c.insertBlock(QTextBlockFormat(), FLineFormat);
  c.insertText(t, FLineFormat);
  ++FLines;
}

void TVantorRichEdit::CopyAll() {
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
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
      },
      Qt::QueuedConnection);
}

void TVantorRichEdit::ClearLines() {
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
