/*
 * Drives TVantorMemo through its public calls and, where the outcome depends on input, through key
 * events sent straight to the widget. Text that is set, added or pasted is compared after line
 * breaks become CRLF. Positions from SelStart, LineToCharNo and Search count each break as two
 * characters. Each test builds its own memo, and those needing a layout (caret, scrolling, typing)
 * resize and show it first.
 */
#include "VantorMemo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QKeyEvent>

#include <map>

#include "VantorAssert.h"

namespace {

// Turns UTF-8 literals into a QStringList for comparing with Lines().
QStringList L(std::initializer_list<const char*> lines) {
  QStringList out;
  for (const char* l : lines) out << QString::fromUtf8(l);
  return out;
}

// Key presses as the user makes them, delivered to the widget.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  // sendEvent delivers the press and release synchronously, bypassing the event queue, so the
  // widget has acted on both when Key returns.
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}
void Type(QWidget* w, const QString& text) {
  // The key code is the upper-case character's code, as Qt's letter key codes are, and the event
  // text carries the character itself, which is what gets typed.
  for (QChar c : text) Key(w, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

TEST(VantorMemo, LineBreaksAreNormalisedOnSetAndPaste) {
  TVantorMemo m;
  // A bare LF, a bare CR and a CRLF each count as one break, giving four lines stored with CRLF.
  m.SetText("a\nb\rc\r\nd");
  EXPECT_EQ(m.LineCount(), 4);
  EXPECT_EQ(m.Text(), "a\r\nb\r\nc\r\nd");

  m.SetText("");
  // The clipboard takes ownership of the QMimeData, so it is not deleted here.
  auto* mime = new QMimeData;
  mime->setText("x\r\ny\rz");
  QApplication::clipboard()->setMimeData(mime);
  m.paste();
  EXPECT_EQ(m.Text(), "x\r\ny\r\nz");

  // A clipboard holding only image data leaves the text as it was when pasted.
  auto* image = new QMimeData;
  image->setData("image/png", QByteArray("\x89PNG", 4));
  QApplication::clipboard()->setMimeData(image);
  m.paste();
  EXPECT_EQ(m.Text(), "x\r\ny\r\nz");
}

TEST(VantorMemo, AddingLinesAsAList) {
  TVantorMemo m;
  // AddString appends the line with a trailing CRLF, so the next added line starts on its own
  // line.
  m.AddString("a");
  EXPECT_EQ(m.Text(), "a\r\n");
  m.AddEntry("Count: ", 12);
  m.AddInteger(-7);
  EXPECT_EQ(m.Lines(), L({"a", "Count: 12", "-7"}));
  // The separator adds an empty line, a line of underscores and another empty line.
  m.AddSeparator();
  EXPECT_EQ(m.Lines(), L({"a", "Count: 12", "-7", "", "____________________", ""}));

  TVantorMemo n;
  n.SetText("x");  // no trailing break: the new line goes after one
  // The embedded LF splits the added string into two lines.
  n.AddString("y\nz");
  EXPECT_EQ(n.Text(), "x\r\ny\r\nz");
}

TEST(VantorMemo, SearchWithOptions) {
  TVantorMemo m;
  m.SetText("ABC xyz abc");
  // The default options ignore case and wrap. From the caret at 0 the first search finds "ABC" at
  // 0, and the next starts after that selection and finds "abc" at 8. The third wraps back to 0.
  ASSERT_TRUE(m.Search("abc"));
  EXPECT_EQ(m.SelStart(), 0);
  EXPECT_EQ(m.SelText(), "ABC");
  ASSERT_TRUE(m.Search("abc"));
  EXPECT_EQ(m.SelStart(), 8);
  EXPECT_EQ(m.SelText(), "abc");
  ASSERT_TRUE(m.Search("abc"));  // wraps
  EXPECT_EQ(m.SelStart(), 0);

  // Searching case-sensitively from 0, only "abc" at 8 matches, and the next search fails instead
  // of wrapping. An empty pattern also fails.
  m.SearchOptions = {};  // case-sensitive, no wrap
  m.SetSel(0, 0);
  ASSERT_TRUE(m.Search("abc"));
  EXPECT_EQ(m.SelStart(), 8);
  EXPECT_FALSE(m.Search("abc"));
  EXPECT_FALSE(m.Search(""));

  // soFromStart begins each search at position 0, so after finding "xyz" the search for "ABC"
  // still lands on 0.
  m.SearchOptions = {soFromStart, soIgnoreCase};
  ASSERT_TRUE(m.Search("xyz"));
  ASSERT_TRUE(m.Search("ABC"));
  EXPECT_EQ(m.SelStart(), 0);

  // Positions count the line break as two characters; a match may span it.
  m.SetText("line1\r\nfind me\r\nlast");
  m.SearchOptions = {soIgnoreCase, soWrap};
  // With CursorAfterSearch the caret goes just past the match and nothing stays selected. "FIND"
  // starts at 7 ("line1" plus two break characters) and ends at 11.
  m.SetCursorAfterSearch(true);
  ASSERT_TRUE(m.Search("FIND"));
  EXPECT_EQ(m.SelStart(), 11);
  EXPECT_EQ(m.SelLength(), 0);
  m.SetCursorAfterSearch(false);
  // "me" starts 5 characters into the second line, at 7 + 5 = 12, and the match runs across the
  // two-character break.
  ASSERT_TRUE(m.Search("me\r\nla"));
  EXPECT_EQ(m.SelStart(), 12);
  EXPECT_EQ(m.SelText(), "me\r\nla");
}

TEST(VantorMemo, LineMovesAndSelection) {
  TVantorMemo m;
  m.SetText("l0\nl1\nl2\nl3\nl4");
  // CurrentLine is one-based: the caret sits inside the line at index 3, so it reads 4.
  m.SetSel(m.LineToCharNo(3) + 1, 0);
  EXPECT_EQ(m.CurrentLine(), 4);
  // LineUp swaps the caret's line with the one above it.
  m.LineUp();
  EXPECT_EQ(m.Lines(), L({"l0", "l1", "l3", "l2", "l4"}));
  EXPECT_EQ(m.CurrentLine(), 3);  // the caret moved with its line
  // LineUp on the first line and LineDown on the last change nothing.
  m.SetSel(0, 0);
  m.LineUp();
  m.SetSel(m.LineToCharNo(4), 0);
  m.LineDown();
  EXPECT_EQ(m.Lines(), L({"l0", "l1", "l3", "l2", "l4"}));
  m.SetSel(0, 0);
  m.LineDown();
  EXPECT_EQ(m.Lines(), L({"l1", "l0", "l3", "l2", "l4"}));
  // SwapLines takes zero-based indexes, and swapping a line with itself changes nothing.
  m.SwapLines(0, 4);
  m.SwapLines(2, 2);
  EXPECT_EQ(m.Lines(), L({"l4", "l0", "l3", "l2", "l1"}));

  // FindLine matches a whole line ignoring case and returns its index, or -1. "l" is only a prefix
  // of every line, so it finds none.
  EXPECT_EQ(m.FindLine("L3"), 2);
  EXPECT_EQ(m.FindLine("l"), -1);
  // SelectLine by text selects the matching line without its break. Given index 9, past the last
  // line, it keeps the previous selection.
  m.SelectLine(QStringLiteral("L2"));
  EXPECT_EQ(m.SelText(), "l2");
  m.SelectLine(9);
  EXPECT_EQ(m.SelText(), "l2");  // nothing for a line beyond the last
  m.SetSel(m.LineToCharNo(1) + 1, 0);
  m.SelectCurrentLine();
  EXPECT_EQ(m.SelText(), "l0");
  m.MoveCursorAtEOL();
  EXPECT_EQ(m.SelStart(), m.LineToCharNo(1));
  EXPECT_EQ(m.SelLength(), 0);
  // RemoveSelection collapses the selection and puts the caret at 0.
  m.RemoveSelection();
  EXPECT_EQ(m.SelStart(), 0);

  // The clipboard gets the lines joined with LF, not the memo's CRLF, and the selection is left
  // empty at 0 afterwards.
  m.CopyToClipboardAll();
  EXPECT_EQ(QApplication::clipboard()->text(), "l4\nl0\nl3\nl2\nl1");
  EXPECT_EQ(m.SelStart(), 0);
  EXPECT_EQ(m.SelLength(), 0);
}

// Each case sets the text, runs one call and compares the CRLF result. Trim strips spaces, tabs
// and the control character from each line. RemoveEmptyLines drops only truly empty lines, while
// RemoveEmptyLinesEx also drops blank ones and trims the rest. KeepFirstLines(3) keeps the third
// line's break. FilterLines keeps lines containing the text in any case, and SortLines puts "A"
// before "a" before "b".
TEST(VantorMemo, CleanUpOperations) {
  struct Case {
    const char* name;
    const char* text;
    std::function<void(TVantorMemo&)> op;
    const char* expected;
  } cases[] = {
      {"Trim", " a \n\tb\x01\n", [](TVantorMemo& m) { m.Trim(); }, "a\r\nb\r\n"},
      {"RemoveEmptyLines keeps a blank", "a\n\n \nb", [](TVantorMemo& m) { m.RemoveEmptyLines(); }, "a\r\n \r\nb"},
      {"RemoveEmptyLinesEx", " a\n\n \nb ", [](TVantorMemo& m) { m.RemoveEmptyLinesEx(); }, "a\r\nb"},
      {"RemoveLastEmptyLine", "a\r\n\r\n", [](TVantorMemo& m) { m.RemoveLastEmptyLine(); }, "a\r\n"},
      {"RemoveLastEmptyLine none", "a\nb", [](TVantorMemo& m) { m.RemoveLastEmptyLine(); }, "a\r\nb"},
      {"KeepFirstLines", "1\n2\n3\n4\n5\n", [](TVantorMemo& m) { m.KeepFirstLines(3); }, "1\r\n2\r\n3\r\n"},
      {"KeepFirstLines enough", "1\n2\n3", [](TVantorMemo& m) { m.KeepFirstLines(3); }, "1\r\n2\r\n3"},
      {"FilterLines", "Alpha\nbeta\nALPHABET", [](TVantorMemo& m) { m.FilterLines("alph"); }, "Alpha\r\nALPHABET"},
      {"SortLines", "b\nA\nc\na", [](TVantorMemo& m) { m.SortLines(); }, "A\r\na\r\nb\r\nc"},
  };
  for (const auto& c : cases) {
    TVantorMemo m;
    m.SetText(QString::fromUtf8(c.text));
    c.op(m);
    EXPECT_EQ(m.Text(), QString::fromUtf8(c.expected)) << c.name;
  }

  TVantorMemo m;
  m.SetText("a\nB\nA\nb\nc\n");
  // Duplicates are matched ignoring case and the first occurrence is kept, so "A" and "b" go and 2
  // is returned. A second run finds none.
  EXPECT_EQ(m.RemoveDuplicates(), 2);
  EXPECT_EQ(m.Text(), "a\r\nB\r\nc\r\n");
  EXPECT_EQ(m.RemoveDuplicates(), 0);
  // Even after the second call removed nothing, a single undo restores the text before the first
  // call.
  m.undo();  // a line tool is one undo step
  EXPECT_EQ(m.Text(), "a\r\nB\r\nA\r\nb\r\nc\r\n");
}

// Six hundred shuffles of three lines: every shuffle must keep the same lines, and all six orders
// must appear. Each must appear more than 40 times against the 100 expected, a deliberately loose
// bound.
TEST(VantorMemo, RandomizeKeepsTheLinesAndReachesEveryOrder) {
  TVantorMemo m;
  std::map<QString, int> orders;
  for (int i = 0; i < 600; ++i) {
    m.SetText("a\nb\nc");
    m.Randomize();
    // The list is joined before sorting, so the map key records the shuffled order.
    QStringList sorted = m.Lines();
    ++orders[sorted.join(',')];
    sorted.sort();
    ASSERT_EQ(sorted, L({"a", "b", "c"}));
  }
  EXPECT_EQ(orders.size(), 6u);
  for (const auto& [order, n] : orders) EXPECT_GT(n, 40) << order.toStdString();  // 100 expected each
}

TEST(VantorMemo, CountingAndPositions) {
  TVantorMemo m;
  m.SetText("two\t  words");
  // A tab and a run of spaces each count as one gap between words.
  EXPECT_EQ(m.CountWords(), 2);
  // The two-byte sequence between "a" and "b" separates words too, giving three words. Only two of
  // the three lines are non-empty.
  m.SetText(QString::fromUtf8("a\xC2\xA0" "b\n\n  c "));
  EXPECT_EQ(m.CountWords(), 3);
  EXPECT_EQ(m.CountNonEmptyLines(), 2);

  m.SetText("ab\n\ncde");
  EXPECT_EQ(m.LineToCharNo(0), 0);
  EXPECT_EQ(m.LineToCharNo(1), 4);
  EXPECT_EQ(m.LineToCharNo(2), 6);
  EXPECT_EQ(m.LineToCharNo(3), -1);
  const int lines[][2] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {6, 2}, {9, 2}, {100, 2}};
  for (const auto& [ch, line] : lines) EXPECT_EQ(m.CharToLine(ch), line) << ch;
  // Negative positions and line numbers throw EAssertionFailed.
  EXPECT_THROW(m.CharToLine(-1), vantor::EAssertionFailed);
  EXPECT_THROW(m.LineToCharNo(-1), vantor::EAssertionFailed);
  EXPECT_EQ(m.CurLineToCharNo(), 0);

  // Positions far beyond 16 bits.
  m.SetText(QString(70000, 'x') + "\nsecond line");
  // The second line starts after 70000 characters plus the two-character break.
  EXPECT_EQ(m.LineToCharNo(1), 70002);
  // Position 70004 is two past the second line's start, so "se" is skipped and "con" selected.
  m.SetSel(70004, 3);
  EXPECT_EQ(m.SelText(), "con");
  EXPECT_EQ(m.SelStart(), 70004);
  // The memo is shown so the caret has a real layout position for CaretToChar. A point left of the
  // text maps to position 0.
  m.resize(300, 200);
  m.show();
  m.SetSel(70005, 0);
  m.ensureCursorVisible();
  EXPECT_EQ(m.CaretToChar(), 70005);
  EXPECT_EQ(m.CursorToChar(QPoint(-1, 5)), 0);
}

// Three hundred unwrapped lines in a 300x240 view. topLine reads the block under a point near the
// viewport's top-left corner.
TEST(VantorMemo, ScrollingCentresALine) {
  TVantorMemo m;
  m.setLineWrapMode(QPlainTextEdit::NoWrap);
  QStringList lines;
  for (int i = 0; i < 300; ++i) lines << QString("line %1").arg(i);
  m.SetText(lines.join('\n'));
  m.resize(300, 240);
  m.show();
  ASSERT_GT(m.VisibleLines(), 3);
  auto topLine = [&] { return m.cursorForPosition(QPoint(4, 4)).blockNumber(); };
  m.CenterInView(150);
  const int top = topLine();
  EXPECT_LT(top, 150);
  EXPECT_GT(top + m.VisibleLines(), 150);
  EXPECT_NEAR(150 - top, m.VisibleLines() / 2, 2);
  m.CenterInView(0);
  EXPECT_EQ(topLine(), 0);

  m.SetSel(0, 0);
  // A successful Search also centres the line it found.
  ASSERT_TRUE(m.Search("line 250"));
  EXPECT_NEAR(250 - topLine(), m.VisibleLines() / 2, 2);
  m.ScrollAtTop();
  EXPECT_EQ(m.SelStart(), 1);
  EXPECT_EQ(topLine(), 0);
  m.ScrollAtEnd();
  EXPECT_EQ(m.SelStart(), m.Text().size());
  EXPECT_GT(topLine(), 250);
}

// The memo is shown and focused so key events act as typing. Insert toggles overwrite mode: "XY"
// replaces "ab", then "Z" replaces "c" and "W" is added at the end of the line.
TEST(VantorMemo, TypingModesAndKeys) {
  TVantorMemo m;
  m.SetText("abc\ndef");
  m.show();
  m.setFocus();
  m.SetSel(0, 0);
  Key(&m, Qt::Key_Insert);
  EXPECT_EQ(m.TypeMode(), tmOverwrite);
  Type(&m, "XY");
  EXPECT_EQ(m.Text(), "XYc\r\ndef");
  Type(&m, "ZW");  // the line break is never overwritten
  EXPECT_EQ(m.Text(), "XYZW\r\ndef");
  Key(&m, Qt::Key_Insert);
  EXPECT_EQ(m.TypeMode(), tmInsert);
  m.SetSel(0, 0);
  Type(&m, "!");
  EXPECT_EQ(m.Text(), "!XYZW\r\ndef");
  // Ctrl+A selects the whole text, its CRLF breaks counted as two characters each.
  Key(&m, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(m.SelLength(), m.Text().size());
}

}  // namespace
