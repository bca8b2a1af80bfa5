/*
 * Checks TRichLog, a coloured log view, and its link to TRamLog. Messages are added at levels,
 * filtered against the verbosity, and read back per text block with the colour and weight of the
 * block's first fragment. Further tests cover the warn and error signals, date and time prefixes,
 * forwarding to and loading from a TRamLog, and auto-scroll. They also cover RTF export, appending
 * to and reading from files in their encodings, and clipboard copy. Expected colours are
 * TRichLog's BGR constants, converted with Bgr before comparing.
 */
#include "VantorRichLog.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

#include "TestData.h"
#include "VantorWinUtils.h"
#include "cIO.h"

namespace {

using testsupport::ReadAll;
using testsupport::WriteAll;

// One shown line: its text and the foreground colour and boldness of its first run of characters.
struct Line {
  QString text;
  QColor color;
  bool bold;
};

std::vector<Line> Shown(const TRichLog& log) {
  std::vector<Line> out;
  // A QTextDocument always has at least one block, so an empty log is caught here to return no
  // lines rather than one empty one.
  if (log.LineCount() == 0) return out;
  for (QTextBlock b = log.document()->begin(); b.isValid(); b = b.next()) {
    QTextCharFormat f = b.charFormat();
    // Empty blocks have no fragment, so their own block char format is used instead.
    if (b.begin() != b.end()) f = b.begin().fragment().charFormat();
    out.push_back({b.text(), f.foreground().color(), f.fontWeight() >= QFont::Bold});
  }
  return out;
}

// Counts an event's firings and remembers the last sender.
struct EventCount {
  int count = 0;
  TRichLog* sender = nullptr;
  // The lambda captures this, so an EventCount must stay at one address for as long as the log can
  // emit the signal.
  EventCount(TRichLog* log, void (TRichLog::*signal)(TRichLog*)) {
    QObject::connect(log, signal, [this](TRichLog* s) {
      ++count;
      sender = s;
    });
  }
};

// The constants hold red in the low byte and blue in the third byte; this unpacks them into
// QColor's red, green and blue order.
QColor Bgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

TEST(TRichLog, LevelsColoursFilterAndPlainText) {
  TRichLog log;
  // The default verbosity is 2, named "Hints". A level-1 verbose message is dropped, while hints
  // and higher levels are shown.
  EXPECT_EQ(log.Verbosity(), 2);
  EXPECT_EQ(log.VerbosityAsString(), "Hints");
  log.AddVerb("verbose (filtered)");
  log.AddHint("hint");
  // The markup stays literal text, and the CRLF becomes two spaces on the same line. The char
  // literal ends at its NUL, so "c" never reaches the log.
  log.AddInfo("<b>not bold</b> &amp; a\r\nb\0c");
  log.AddPath("path");
  log.AddWarn("warn");
  log.AddError("error");
  log.AddInfo("");  // empty level messages are not shown
  log.AddMsg("");   // plain ones are
  log.AddBold("bold");
  // Level 4 shows in blue; the level-9 message does not appear in the expected lines.
  log.AddMsgLvl("lvl4", 4);
  log.AddMsgLvl("lvl9", 9);
  log.AddMsgInt("n=", -12);

  const std::vector<Line> lines = Shown(log);
  const std::vector<std::pair<QString, uint32_t>> expected = {
      {"hint", TRichLog::clGrey},   {"<b>not bold</b> &amp; a  b", TRichLog::clBlack},
      {"path", TRichLog::clBlue},   {"warn", TRichLog::clOrange},
      {"error", TRichLog::clRed},   {"", TRichLog::clBlack},
      {"bold", TRichLog::clBlack},  {"lvl4", TRichLog::clBlue},
      {"n=-12", TRichLog::clBlack},
  };
  ASSERT_EQ(lines.size(), expected.size()) << log.toPlainText().toStdString();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].text, expected[i].first) << i;
    // Empty lines are skipped for the colour check.
    if (!lines[i].text.isEmpty()) {
      EXPECT_EQ(lines[i].color, Bgr(expected[i].second)) << i;
    }
    // Only the AddBold line may be bold.
    EXPECT_EQ(lines[i].bold, lines[i].text == "bold") << i;
  }
}

TEST(TRichLog, NulBecomesBlank) {
  TRichLog log;
  // With an explicit length the string keeps its NUL, which is shown as a space.
  log.AddInfo(std::string("a\0b", 3));
  EXPECT_EQ(log.toPlainText(), "a b");
}

TEST(TRichLog, WarningAndErrorEventsFireEvenWhenFilteredOut) {
  TRichLog log;
  // At verbosity 6 warnings and errors are not shown, yet each still fires its signal once, even
  // for an empty error text.
  log.SetVerbosity(6);
  EventCount warn(&log, &TRichLog::OnLogWarn), err(&log, &TRichLog::OnLogError);
  log.AddWarn("not shown");
  log.AddError("");
  EXPECT_EQ(warn.count, 1);
  EXPECT_EQ(err.count, 1);
  EXPECT_EQ(warn.sender, &log);
  EXPECT_EQ(log.LineCount(), 0);
}

TEST(TRichLog, DateAndTimePrefixes) {
  TRichLog log;
  // With both prefixes on, a message reads date, space, time, two spaces and text. An empty row
  // gets no prefix, and AddDateStamp writes the bare date. Both flags still read true afterwards.
  log.SetInsertDate(true);
  log.SetInsertTime(true);
  log.AddInfo("message");
  log.AddEmptyRow();
  log.AddDateStamp();
  const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
  const std::vector<Line> lines = Shown(log);
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_TRUE(lines[0].text.startsWith(date + " ")) << lines[0].text.toStdString();
  const QString rest = lines[0].text.mid(date.size() + 1);
  EXPECT_TRUE(rest.endsWith("  message")) << rest.toStdString();
  EXPECT_FALSE(rest.startsWith(' '));
  EXPECT_GT(rest.size(), QString("  message").size());  // a time stands between
  EXPECT_EQ(lines[1].text, "");
  EXPECT_EQ(lines[2].text, date);
  EXPECT_TRUE(log.InsertDate() && log.InsertTime());  // restored
}

TEST(TRichLog, AttachedRamLogForwardsAndDataShowsLoadedLines) {
  TRichLog screen;
  TRamLog ram;
  // Once linked, RamLog messages go to the screen filtered by the screen's level, while the RamLog
  // stores only those at its own level or above.
  ram.RichLog = &screen;
  screen.SetVerbosity(1);
  ram.AddVerb("quiet");  // not stored at level 2, still shown at level 1
  EXPECT_EQ(ram.Count(), 0);
  EXPECT_EQ(screen.toPlainText(), "quiet");

  ram.SetVerbosity(3);  // the screen follows
  EXPECT_EQ(screen.Verbosity(), 3);

  // Data lines read "#level#text". At level 3 the hint is dropped, "#b#" becomes a bold line and
  // leading spaces are kept. The unknown tag "x" is dropped and an untagged line is shown as is.
  const std::string data = "#2#hint\r\n#3#info\r\n#b#bold\r\n#6#  err\r\n#x#odd\r\nz\r\n";
  ram.SetData(data);
  EXPECT_EQ(ram.Data(), data);  // loaded once, not doubled
  EXPECT_EQ(screen.toPlainText(), "info\nbold\n  err\nz");

  // Clearing the RamLog also empties the linked screen log.
  ram.Clear();
  EXPECT_EQ(screen.LineCount(), 0);
  ram.RichLog = nullptr;
}

TEST(TRichLog, AppendShowsRamLogLinesWithoutStampsOrBold) {
  TRamLog ram;
  ram.SetVerbosity(1);
  ram.AddVerb("v");
  ram.AddBold("b");
  ram.AddWarn("w");
  ram.AddMsg("m");
  TRichLog log;
  log.SetInsertTime(true);
  EventCount warn(&log, &TRichLog::OnLogWarn);
  // Append replays the RamLog at the screen's level. The warning fires OnLogWarn once, and no time
  // prefix is added even though InsertTime stays on.
  log.Append(ram);
  EXPECT_EQ(log.toPlainText(), "w\nm");  // "v" below the screen's level 2, bold not shown
  EXPECT_EQ(warn.count, 1);
  EXPECT_TRUE(log.InsertTime());
}

// Three hundred lines in a 120-pixel view. processEvents lets the layout update the scroll bar
// before it is read, and with AutoScroll off a new line leaves the bar where it was put.
TEST(TRichLog, AutoScrollFollowsTheLastLine) {
  TRichLog log;
  log.resize(300, 120);
  log.show();
  for (int i = 0; i < 300; ++i) log.AddInfo("line " + std::to_string(i));
  QApplication::processEvents();
  QScrollBar* bar = log.verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), bar->maximum());

  log.SetAutoScroll(false);
  bar->setValue(0);
  log.AddInfo("more");
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), 0);
}

TEST(TRichLog, SaveAsRtfKeepsColoursAndBold) {
  testsupport::TempDir dir;
  TRichLog log;
  log.AddInfo("plain {braces} \\ back");
  log.AddWarn("w\xC3\xA4rn");
  log.AddBold("heading");
  const std::string file = dir.str() + "Log - project.RTF";
  ASSERT_TRUE(log.SaveAsRtf(file));
  const std::string rtf = ReadAll(file);
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("\\red223\\green88\\blue0;"), std::string::npos) << rtf;  // orange
  EXPECT_NE(rtf.find("plain \\{braces\\} \\\\ back\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("w\\u228?rn\\par"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\b heading"), std::string::npos) << rtf;
}

TEST(TRichLog, UnwritableTargetsAreReportedAndLeftAlone) {
  testsupport::TempDir dir;
  TRichLog log;
  log.AddInfo("x");
  std::vector<std::string> told;
  // The notifier collects user messages instead of showing them and is cleared afterwards. Both
  // writes into a missing folder fail and report, and the folder is not created.
  vantor::SetUserNotifier({[&](vantor::TMsgKind, const std::string& t) { told.push_back(t); }, nullptr});
  EXPECT_FALSE(log.SaveAsRtf(dir.str() + "missing/log.rtf"));
  EXPECT_FALSE(log.AppendToFile(dir.str() + "missing/log.txt"));
  vantor::SetUserNotifier({});
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].rfind("Cannot write to \"" + dir.str() + "missing/log.rtf\"", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir.str() + "missing"));
}

TEST(TRichLog, AppendToFileAddsLinesInTheFilesEncoding) {
  testsupport::TempDir dir;
  struct Case {
    std::string name, before, after;
  };
  // The appended lines follow each file's encoding. The new file gets UTF-8, the ansi file its
  // single-byte encoding, and the utf16le file two-byte little-endian units after its existing
  // prefix. Every line, the error included, ends with CRLF.
  const Case cases[] = {
      {"new.txt", "", "caf\xC3\xA9\r\nx\r\n"},
      {"ansi.txt", "na\xEFve\r\n", "na\xEFve\r\ncaf\xE9\r\nx\r\n"},
      {"utf16le.txt", std::string("\xFF\xFEy\0", 4),
       std::string("\xFF\xFEy\0c\0a\0f\0\xE9\0\r\0\n\0x\0\r\0\n\0", 22)},
  };
  for (const Case& c : cases) {
    const std::string file = dir.str() + c.name;
    // An empty "before" writes no file, so new.txt does not exist until AppendToFile creates it.
    if (!c.before.empty()) WriteAll(file, c.before);
    TRichLog log;
    log.AddInfo("caf\xC3\xA9");
    log.AddError("x");
    ASSERT_TRUE(log.AppendToFile(file)) << c.name;
    EXPECT_EQ(ReadAll(file), c.after) << c.name;
  }
}

TEST(TRichLog, AddFromFileReadsUtf16AndAnsi) {
  testsupport::TempDir dir;
  WriteAll(dir.str() + "u16.txt", std::string("\xFF\xFE" "a\0\r\0\n\0\xE9\0", 10));
  WriteAll(dir.str() + "ansi.txt", "caf\xE9\nx");
  TRichLog log;
  EventCount warn(&log, &TRichLog::OnLogWarn);
  // Lines from the first file are added at level 5: both fire OnLogWarn and show in orange. Those
  // at level 3 fire nothing, and a missing file returns false.
  ASSERT_TRUE(log.AddFromFile(dir.str() + "u16.txt", 5));
  ASSERT_TRUE(log.AddFromFile(dir.str() + "ansi.txt", 3));
  EXPECT_FALSE(log.AddFromFile(dir.str() + "none.txt", 3));
  EXPECT_EQ(log.toPlainText(), QString::fromUtf8("a\n\xC3\xA9\ncaf\xC3\xA9\nx"));
  EXPECT_EQ(warn.count, 2);
  EXPECT_EQ(Shown(log)[0].color, Bgr(TRichLog::clOrange));
}

TEST(TRichLog, CopyAllPutsEveryLineOnTheClipboard) {
  TRichLog log;
  log.AddInfo("one");
  log.AddError("two");
  // CopyAll joins the lines with LF on the clipboard.
  log.CopyAll();
  EXPECT_EQ(vantor::ClipboardGetText(), "one\ntwo");
}

}  // namespace
