/*
 * Extends a plain-text edit so callers can work in lines and in character positions where each
 * line break counts as CR LF, while the document stores one separator per break. MemoPos and
 * DocPos convert between the two counts, with CharToLine finding a line by binary search. The
 * selection, search and caret-position methods all use the CR LF count. Whole-text edits go
 * through SetLines and ReplaceAll, which replace the document in one undoable step and keep a
 * trailing line break. Incoming text, whether set or pasted, has its breaks normalised to LF
 * first.
 */
#include "VantorMemo.h"

#include <QCollator>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

#include "VantorAssert.h"

namespace {

// Every line break of incoming text becomes the document's own.
QString NormaliseBreaks(QString s) {
  // CR LF must be replaced before a lone CR, or each CR LF pair would become two breaks with an
  // empty line between them.
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Only A to Z change, so the result keeps the input's length and non-ASCII letters compare
// exactly; FindLine and RemoveDuplicates rely on this.
QString AsciiLower(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  return out;
}

// Leading and trailing blanks and control characters go.
QString TrimControls(const QString& s) {
  // Every code unit up to 32 counts, which covers space, tab and the C0 controls but not
  // non-breaking or other Unicode spaces; an all-blank line becomes empty.
  qsizetype b = 0, e = s.size();
  while (b < e && s.at(b).unicode() <= 32) ++b;
  while (e > b && s.at(e - 1).unicode() <= 32) --e;
  return s.mid(b, e - b);
}

// Upper case character by character, so positions stay where they were.
QString UpperKeepLength(const QString& s) {
  // Per-character toUpper never expands one letter into two, as QString::toUpper can, so a match
  // index found in the upper-cased text is valid in the original.
  QString out = s;
  for (QChar& c : out) c = c.toUpper();
  return out;
}

}  // namespace

// The generator used by Randomize is seeded once here, from the system's random device.
TVantorMemo::TVantorMemo(QWidget* Parent) : QPlainTextEdit(Parent), FRandom(std::random_device{}()) {
  // A selection made by a search stays visible while the memo has no focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
}

void TVantorMemo::SetTypeMode(TTypeMode Value) {
  FTypeMode = Value;
  // The edit's own overwrite mode: a typed character replaces the one after the caret, but
  // never the line break at the end of a line.
  setOverwriteMode(Value == tmOverwrite);
}

// ---- text, lines and positions ----

QString TVantorMemo::Text() const {
  // The raw text keeps the document's paragraph separators (U+2029), which are then spelled CR LF.
  QString raw = document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
  return raw;
}

// Breaks are normalised first so that a CR LF pair does not produce an extra line.
void TVantorMemo::SetText(const QString& Value) { setPlainText(NormaliseBreaks(Value)); }

int TVantorMemo::LineCount() const {
  const int n = document()->blockCount();
  // The empty last block after a trailing break is not a line: "a\nb\n" has three blocks and two
  // lines, and an empty memo has one block and no lines.
  return document()->lastBlock().text().isEmpty() ? n - 1 : n;
}

QStringList TVantorMemo::Lines() const {
  QStringList out;
  const int n = LineCount();
  out.reserve(n);
  QTextBlock b = document()->firstBlock();
  for (int i = 0; i < n; ++i, b = b.next()) out << b.text();
  return out;
}

bool TVantorMemo::HasTrailingBreak() const {
  // A single empty block is an empty memo, not a break; more than one block with an empty last
  // block means the text ends in a break.
  return document()->blockCount() > 1 && document()->lastBlock().text().isEmpty();
}

void TVantorMemo::ReplaceAll(const QString& PlainText) {
  // One undo step, unlike setPlainText.
  QTextCursor c(document());
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  c.insertText(PlainText);
  c.endEditBlock();
  // The caret goes to the start, since its old position may lie past the end of the new text.
  c.setPosition(0);
  setTextCursor(c);
}

void TVantorMemo::SetLines(const QStringList& Value) {
  // The trailing break is added only when Value has lines, so clearing all lines leaves a truly
  // empty memo rather than a single break.
  QString text = Value.join(QLatin1Char('\n'));
  if (!Value.isEmpty() && HasTrailingBreak()) text += QLatin1Char('\n');
  ReplaceAll(NormaliseBreaks(text));
}

int TVantorMemo::MemoPos(int DocPos) const {
  // Each line before DocPos has one separator in the document but two characters in CR LF
  // counting, so the block number is added: in "ab\ncd", document position 3 ('c', block 1) is
  // memo position 4.
  return DocPos + document()->findBlock(DocPos).blockNumber();
}

int TVantorMemo::DocPos(int MemoPos) const {
  if (MemoPos <= 0) return 0;
  const int line = CharToLine(MemoPos);
  const QTextBlock b = document()->findBlockByNumber(line);
  const int offset = std::min(MemoPos - (b.position() + line), b.length() - 1);
  return b.position() + offset;
}

int TVantorMemo::LineToCharNo(int Line) const {
  VASSERT(Line >= 0);
  // Compares with blockCount rather than LineCount, so the empty block after a trailing break
  // still has a position.
  if (Line >= document()->blockCount()) return -1;
  return document()->findBlockByNumber(Line).position() + Line;
}

int TVantorMemo::CharToLine(int CharNo) const {
  VASSERT(CharNo >= 0);
  // Binary search for the last line whose memo start (block position plus line number) is at most
  // CharNo; mid rounds up so lo moves whenever the test passes and the loop ends. Positions past
  // the end give the last block.
  int lo = 0, hi = document()->blockCount() - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (document()->findBlockByNumber(mid).position() + mid <= CharNo)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

int TVantorMemo::SelStart() const { return MemoPos(textCursor().selectionStart()); }

// Both ends are converted, so a selected line break adds 2 to the length.
int TVantorMemo::SelLength() const { return MemoPos(textCursor().selectionEnd()) - SelStart(); }

void TVantorMemo::SetSel(int Start, int Length) {
  QTextCursor c = textCursor();
  c.setPosition(DocPos(Start));
  // A negative Length is taken as 0, leaving a caret at Start with no selection.
  c.setPosition(DocPos(Start + std::max(0, Length)), QTextCursor::KeepAnchor);
  setTextCursor(c);
}

QString TVantorMemo::SelText() const {
  // selectedText marks breaks with U+2029; they become CR LF to match Text().
  QString s = textCursor().selectedText();
  s.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
  return s;
}

// ---- adding text ----

void TVantorMemo::AddString(const QString& aText) {
  // As a list of lines: a trailing line break (or an empty memo) takes the new line in front of
  // it, with its own break; otherwise the line goes after a new break.
  const QString t = NormaliseBreaks(aText);
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  if (document()->lastBlock().text().isEmpty())
    c.insertText(t + QLatin1Char('\n'));
  else
    c.insertText(QLatin1Char('\n') + t);
  // The caret follows to the end and the view scrolls there, so the newest line is visible.
  setTextCursor(c);
  ensureCursorVisible();
}

void TVantorMemo::AddInteger(int64_t Number) { AddString(QString::number(Number)); }

void TVantorMemo::AddEntry(const QString& aText, int64_t Number) { AddString(aText + QString::number(Number)); }

// After normalising, the CR LF pairs are line breaks, so the 20 underscores sit on a line of their
// own with a blank line on one or both sides.
void TVantorMemo::AddSeparator() { AddString(QLatin1String("\r\n") + QString(20, QLatin1Char('_')) + QLatin1String("\r\n")); }

// ---- lines and selection ----

int TVantorMemo::CurrentLine() const { return textCursor().blockNumber() + 1; }

void TVantorMemo::SelectLine(int Line) {
  // Line is 0-based here, unlike CurrentLine; out-of-range lines, including the empty block after
  // a trailing break, are ignored.
  if (Line < 0 || Line >= LineCount()) return;
  const QTextBlock b = document()->findBlockByNumber(Line);
  QTextCursor c = textCursor();
  c.setPosition(b.position());
  // length() includes the block separator, so length - 1 stops before the break and only the
  // line's text is selected.
  c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
  setTextCursor(c);
}

void TVantorMemo::SelectLine(const QString& aText) {
  const int line = FindLine(aText);
  if (line >= 0) SelectLine(line);
}

// The line of the selection's start is used, so a selection spanning several lines selects its
// first line.
void TVantorMemo::SelectCurrentLine() { SelectLine(document()->findBlock(textCursor().selectionStart()).blockNumber()); }

void TVantorMemo::RemoveSelection() { SetSel(0, 0); }

int TVantorMemo::FindLine(const QString& aText) const {
  const QString key = AsciiLower(aText);
  const QStringList lines = Lines();
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i].size() == key.size() && AsciiLower(lines[i]) == key) return i;
  return -1;
}

void TVantorMemo::SwapLines(int x, int y) {
  const int n = LineCount();
  if (x == y || x < 0 || y < 0 || x >= n || y >= n) return;
  // Both texts are read before either is written. Each block is looked up again in the loop
  // because replacing line x can shift where line y starts. The edit block makes the swap one undo
  // step.
  const QString tx = document()->findBlockByNumber(x).text();
  const QString ty = document()->findBlockByNumber(y).text();
  QTextCursor c(document());
  c.beginEditBlock();
  for (auto [line, text] : {std::pair<int, QString>{x, ty}, std::pair<int, QString>{y, tx}}) {
    const QTextBlock b = document()->findBlockByNumber(line);
    c.setPosition(b.position());
    c.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
    c.insertText(text);
  }
  c.endEditBlock();
}

void TVantorMemo::LineUp() {
  const QTextCursor cur = textCursor();
  const int line = cur.blockNumber();
  // Also does nothing on the empty block after a trailing break, which is not a line.
  if (line <= 0 || line >= LineCount()) return;
  const int col = cur.positionInBlock();
  SwapLines(line, line - 1);
  // The caret moves with its line.
  const QTextBlock b = document()->findBlockByNumber(line - 1);
  QTextCursor c = textCursor();
  // The caret keeps its column on the moved line.
  c.setPosition(b.position() + std::min(col, b.length() - 1));
  setTextCursor(c);
}

void TVantorMemo::LineDown() {
  const QTextCursor cur = textCursor();
  const int line = cur.blockNumber();
  // The last line, and the empty block after a trailing break, cannot move down.
  if (line >= LineCount() - 1) return;
  const int col = cur.positionInBlock();
  SwapLines(line, line + 1);
  const QTextBlock b = document()->findBlockByNumber(line + 1);
  QTextCursor c = textCursor();
  c.setPosition(b.position() + std::min(col, b.length() - 1));
  setTextCursor(c);
}

void TVantorMemo::MoveCursorAtEOL() {
  QTextCursor c = textCursor();
  c.clearSelection();
  c.movePosition(QTextCursor::StartOfBlock);
  setTextCursor(c);
}

void TVantorMemo::CopyToClipboardAll() {
  selectAll();
  copy();
  // After copying, the select-all is dropped and the caret goes to the start.
  SetSel(0, 0);
}

// ---- clean-up ----

void TVantorMemo::Trim() {
  // Each clean-up method rebuilds the line list and writes it back with SetLines, so it is one
  // undo step and a trailing break survives.
  QStringList lines = Lines();
  for (QString& l : lines) l = TrimControls(l);
  SetLines(lines);
}

void TVantorMemo::RemoveEmptyLines() {
  QStringList lines = Lines();
  // Only truly empty lines go; a line made only of blanks stays.
  lines.removeIf([](const QString& l) { return l.isEmpty(); });
  SetLines(lines);
}

void TVantorMemo::RemoveEmptyLinesEx() {
  QStringList lines = Lines();
  // The trimmed lines are what gets written back, so every remaining line is trimmed as well.
  for (QString& l : lines) l = TrimControls(l);
  lines.removeIf([](const QString& l) { return l.isEmpty(); });
  SetLines(lines);
}

void TVantorMemo::RemoveLastEmptyLine() {
  QString t = Text();
  auto isBreak = [](QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); };
  // Text() spells a break as CR LF, so up to two characters go: "ab\r\n" becomes "ab". A text with
  // two trailing breaks loses only the last one.
  if (!t.isEmpty() && isBreak(t.back())) {
    t.chop(1);
    if (!t.isEmpty() && isBreak(t.back())) t.chop(1);
    ReplaceAll(NormaliseBreaks(t));
  }
}

int TVantorMemo::RemoveDuplicates() {
  // The first of each group of lines equal but for ASCII letter case stays, in place.
  const QStringList lines = Lines();
  QStringList kept;
  QSet<QString> seen;
  for (const QString& l : lines)
    if (!seen.contains(AsciiLower(l))) {
      seen.insert(AsciiLower(l));
      kept << l;
    }
  const int removed = static_cast<int>(lines.size() - kept.size());
  // Nothing is rewritten when nothing was removed, so no undo step is added.
  if (removed > 0) SetLines(kept);
  return removed;
}

void TVantorMemo::FilterLines(const QString& KeepText) {
  QStringList lines = Lines();
  // An empty KeepText is contained in every line, so all lines stay.
  lines.removeIf([&](const QString& l) { return !l.contains(KeepText, Qt::CaseInsensitive); });
  SetLines(lines);
}

void TVantorMemo::KeepFirstLines(int HowManyLines) {
  QStringList lines = Lines();
  // A negative count is taken as 0 and clears all lines; a list already short enough is left
  // untouched.
  const int keep = std::max(0, HowManyLines);
  if (lines.size() <= keep) return;
  SetLines(lines.mid(0, keep));
}

void TVantorMemo::SortLines() {
  QStringList lines = Lines();
  QCollator coll;
  coll.setCaseSensitivity(Qt::CaseInsensitive);
  // QCollator compares by the current locale; stable_sort keeps lines that compare equal in their
  // original order.
  std::stable_sort(lines.begin(), lines.end(), [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
  SetLines(lines);
}

void TVantorMemo::Randomize() {
  QStringList lines = Lines();
  std::shuffle(lines.begin(), lines.end(), FRandom);  // every order equally likely
  SetLines(lines);
}

// ---- counting ----

int TVantorMemo::CountWords() const {
  int words = 0;
  bool inWord = false;
  // A word starts at each non-space character that follows a space or the start of the text: "a
  // b\r\nc" counts 3. The CR and LF of a break are both spaces.
  for (QChar c : Text()) {
    const bool space = c.isSpace();
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

int TVantorMemo::CountNonEmptyLines() const {
  const QStringList lines = Lines();
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const QString& l) { return !l.isEmpty(); }));
}

// Only whole lines count: the height is divided by the line spacing and rounded down, with the
// spacing held at 1 or more so nothing divides by zero.
int TVantorMemo::VisibleLines() const { return viewport()->height() / std::max(1, fontMetrics().lineSpacing()); }

int TVantorMemo::CursorToChar(const QPoint& MousePosition) const {
  // A point left of or above the viewport counts as position 0.
  if (MousePosition.x() < 0 || MousePosition.y() < 0) return 0;
  return MemoPos(cursorForPosition(MousePosition).position());
}

// The centre of the caret's rectangle is mapped back, giving the caret's position in CR LF
// counting.
int TVantorMemo::CaretToChar() const { return CursorToChar(cursorRect().center()); }

// ---- scrolling ----

void TVantorMemo::CenterInView(int LineNum) {
  const int first = firstVisibleBlock().blockNumber();
  const double fontHeight = std::max(1, std::abs(fontMetrics().height()));
  const int n = static_cast<int>(std::nearbyint(viewport()->height() / fontHeight));  // halves to even
  int target = LineNum;
  if (n > 1) target = std::max(0, LineNum - static_cast<int>(std::nearbyint(n / 2.0)) + 1);
  target = std::min(target, document()->blockCount() - 1);
  if (target == first) return;
  // The vertical scroll bar of a plain-text edit counts layout lines, so the block's first layout
  // line is used, which accounts for wrapped lines above it.
  verticalScrollBar()->setValue(document()->findBlockByNumber(target).firstLineNumber());
}

void TVantorMemo::CenterInView() { CenterInView(textCursor().blockNumber()); }

void TVantorMemo::ScrollAtEnd() {
  QTextCursor c = textCursor();
  c.movePosition(QTextCursor::End);
  setTextCursor(c);
  ensureCursorVisible();
}

void TVantorMemo::ScrollAtTop() {
  SetSel(std::min(1, static_cast<int>(Text().size())), 0);
  ensureCursorVisible();
}

void TVantorMemo::SetMargins(int LeftMargin, int RightMargin, int TopBottomMargin) {
  setViewportMargins(LeftMargin, TopBottomMargin, RightMargin, TopBottomMargin);
}

// ---- search ----

bool TVantorMemo::Search(const QString& SrcStr) {
  // Positions are in CR LF counting, as for SelStart and SetSel, so a match index in Text() is
  // used directly. Without soFromStart the search begins after the current selection, so repeated
  // calls step through the matches; with soWrap a miss is retried from the start. An empty SrcStr
  // finds nothing.
  int found = -1;
  if (!SrcStr.isEmpty()) {
    QString text = Text();
    QString what = SrcStr;
    if (SearchOptions.count(soIgnoreCase)) {
      text = UpperKeepLength(text);
      what = UpperKeepLength(what);
    }
    const bool fromStart = SearchOptions.count(soFromStart) > 0;
    if (!fromStart) found = static_cast<int>(text.indexOf(what, SelStart() + SelLength()));
    if (found < 0 && (fromStart || SearchOptions.count(soWrap))) found = static_cast<int>(text.indexOf(what, 0));
    if (found >= 0) {
      // With CursorAfterSearch the caret is placed after the match with nothing selected;
      // otherwise the match itself is selected.
      if (FCursAfter)
        SetSel(found + static_cast<int>(what.size()), 0);
      else
        SetSel(found, static_cast<int>(what.size()));
    }
  }
  // The view is centred on the caret's line even when nothing was found.
  CenterInView();
  return found >= 0;
}

// ---- keys and paste ----

void TVantorMemo::keyPressEvent(QKeyEvent* e) {
  // The keypad flag is dropped so that the keypad's Insert key also toggles the mode.
  const auto mods = e->modifiers() & ~Qt::KeypadModifier;
  if (e->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
    SetTypeMode(FTypeMode == tmInsert ? tmOverwrite : tmInsert);
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_A && mods == Qt::ControlModifier) {
    selectAll();
    e->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

// Paste and drop accept only data that carries text.
bool TVantorMemo::canInsertFromMimeData(const QMimeData* Source) const { return Source && Source->hasText(); }

void TVantorMemo::insertFromMimeData(const QMimeData* Source) {
  if (!Source || !Source->hasText()) return;  // text only; other clipboard formats are ignored
  // Breaks are normalised so that each pasted CR LF, LF or CR becomes a single break.
  insertPlainText(NormaliseBreaks(Source->text()));
}

// Counts the characters before the caret, LF breaks left out, then walks the new text until that
// count is passed. With old "ab\ncd" and the caret after 'c' the count is 3, and in new "abc\nd"
// the caret lands after 'c', at position 3. A shorter new text puts the caret at its end.
void ReplaceTextKeepCaret(QPlainTextEdit* Edit, const QString& Text) {
  const QString old = Edit->toPlainText();
  const QString before = old.left(Edit->textCursor().position());
  const qsizetype chars = before.size() - before.count(QLatin1Char('\n'));
  Edit->setPlainText(Text);
  qsizetype pos = 0;
  for (qsizetype seen = 0; pos < Text.size() && seen < chars; ++pos)
    if (Text[pos] != QLatin1Char('\n')) ++seen;
  QTextCursor c = Edit->textCursor();
  c.setPosition(static_cast<int>(pos));
  Edit->setTextCursor(c);
}
