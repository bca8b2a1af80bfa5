#pragma once
// Rich-edit base of the on-screen log: lines are added as plain text, never parsed as HTML.
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

class TVantorRichEdit : public QTextEdit {
  Q_OBJECT

public:
  explicit TVantorRichEdit(QWidget* AOwner = nullptr);
  ~TVantorRichEdit() override;

  // Every CR and LF of s becomes a blank, then AddFormated.
  void Add(const QString& s);
  // Every NUL becomes a blank; the text is added as a new line in the current line format.
  void AddFormated(const QString& s);
  // Selects all text and copies it to the clipboard.
  void CopyAll();
  // Scrolls to the bottom once the pending events are processed (many calls, one scroll).
  void ScrollDown();
  // Number of lines added since the last clear.
  int LineCount() const { return FLines; }
  void ClearLines();
  // Lays out the lines added since the window thread last processed its events (they are in
  // the document already; only their layout waits, so a batch adding thousands of lines
  // between two event rounds pays for one layout pass).
  void FinishAdding();

signals:
  void OnClick(TVantorRichEdit* Sender);
  void OnDblClick(TVantorRichEdit* Sender);
  void OnResize(TVantorRichEdit* Sender);

protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

  // Format of the next added line (colour, bold).
  QTextCharFormat FLineFormat;

private:
  int FLines = 0;
  bool FScrollPending = false;
  QTextCursor FAddCursor;  // holds the open edit block of the lines being added
  bool FAdding = false;
  bool FFinishQueued = false;
  int FAddedInBlock = 0;
};
