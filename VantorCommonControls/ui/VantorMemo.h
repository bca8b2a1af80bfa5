#pragma once
// The suite's multi-line text box: a plain-text edit with an insert/overwrite typing mode, a
// search with options, line tools, position conversions and line-centred scrolling.
//
// Lines are 0-based; a trailing line break does not start a further line (an empty memo has no
// lines). Character positions count the line break between two lines as two characters (CR LF),
// as Text() spells it.
#include <QPlainTextEdit>
#include <QStringList>

#include <cstdint>
#include <random>
#include <set>

enum TTypeMode : uint8_t { tmInsert, tmOverwrite };
enum TSearchOption : uint8_t { soIgnoreCase, soFromStart, soWrap };
using TSearchOptions = std::set<TSearchOption>;

class TVantorMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TVantorMemo(QWidget* Parent = nullptr);

  bool CursorAfterSearch() const { return FCursAfter; }
  void SetCursorAfterSearch(bool Value) { FCursAfter = Value; }
  TTypeMode TypeMode() const { return FTypeMode; }
  void SetTypeMode(TTypeMode Value);

  TSearchOptions SearchOptions{soIgnoreCase, soWrap};

  // The whole text with CR LF line breaks; SetText takes CR LF, LF or CR.
  QString Text() const;
  void SetText(const QString& Value);
  QStringList Lines() const;
  int LineCount() const;
  // Replaces all lines; a trailing line break the text had is kept.
  void SetLines(const QStringList& Value);

  // Selection in character positions.
  int SelStart() const;
  int SelLength() const;
  void SetSel(int Start, int Length);
  QString SelText() const;

  // Adding text.
  void AddString(const QString& aText);
  void AddInteger(int64_t Number);
  void AddEntry(const QString& aText, int64_t Number);
  void AddSeparator();

  // Lines and selection.
  int CurrentLine() const;  // counted from 1
  void SelectLine(int Line);
  void SelectLine(const QString& aText);
  void SelectCurrentLine();
  void RemoveSelection();
  int FindLine(const QString& aText) const;
  void LineUp();
  void LineDown();
  void SwapLines(int x, int y);
  void MoveCursorAtEOL();
  void CopyToClipboardAll();

  // Clean-up of all lines.
  void Trim();
  void RemoveEmptyLines();
  void RemoveEmptyLinesEx();
  void RemoveLastEmptyLine();
  int RemoveDuplicates();
  void FilterLines(const QString& KeepText);
  void KeepFirstLines(int HowManyLines);
  void SortLines();
  void Randomize();

  // Counting and positions.
  int CountWords() const;
  int CountNonEmptyLines() const;
  int VisibleLines() const;
  int LineToCharNo(int Line) const;  // -1 for a line beyond the text
  int CurLineToCharNo() const { return 0; }
  int CharToLine(int CharNo) const;
  int CursorToChar(const QPoint& MousePosition) const;  // viewport coordinates
  int CaretToChar() const;

  // Scrolling and layout.
  void CenterInView(int LineNum);
  void CenterInView();
  void ScrollAtEnd();
  void ScrollAtTop();
  void SetMargins(int LeftMargin, int RightMargin, int TopBottomMargin);

  bool Search(const QString& SrcStr);

protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool canInsertFromMimeData(const QMimeData* Source) const override;
  void insertFromMimeData(const QMimeData* Source) override;

private:
  int MemoPos(int DocPos) const;
  int DocPos(int MemoPos) const;
  bool HasTrailingBreak() const;
  void ReplaceAll(const QString& PlainText);

  bool FCursAfter = false;
  TTypeMode FTypeMode = tmInsert;
  std::mt19937 FRandom;
};

// Replaces Edit's text (line breaks as LF); the caret stays after the same character, line
// breaks not counted, so re-wrapping a text under the user's typing does not move it.
void ReplaceTextKeepCaret(QPlainTextEdit* Edit, const QString& Text);
