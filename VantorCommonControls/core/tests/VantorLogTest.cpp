/*
 * Tests TRamLog, which stores messages as lines tagged #level# plus their text, keeps only those
 * its verbosity allows, and also passes each message to an optional attached TLogSink.
 * RecordingSink records what it would show with the same numbering: levels 1 to 6 are filtered by
 * its own verbosity, while 7 (plain messages) and b (bold) are always kept.
 */
#include "VantorLog.h"

#include <gtest/gtest.h>

namespace {

struct RecordingSink : TLogSink {
  int verbosity = 2;
  std::vector<std::string> shown;
  int cleared = 0;
  void Show(int level, const std::string& m) {
    if (verbosity <= level) shown.push_back(std::to_string(level) + ":" + m);
  }
  void AddVerb(const std::string& m) override { Show(1, m); }
  void AddHint(const std::string& m) override { Show(2, m); }
  void AddInfo(const std::string& m) override { Show(3, m); }
  void AddPath(const std::string& m) override { Show(4, m); }
  void AddWarn(const std::string& m) override { Show(5, m); }
  void AddError(const std::string& m) override { Show(6, m); }
  void AddMsg(const std::string& m) override { shown.push_back("7:" + m); }
  void AddBold(const std::string& m) override { shown.push_back("b:" + m); }
  void ClearLog() override { shown.clear(); ++cleared; }
  void SetVerbosity(int v) override { verbosity = v; }
};

TEST(TRamLog, FilteredMessageStillReachesAttachedLog) {
  TRamLog log;
  RecordingSink sink;
  log.RichLog = &sink;
  sink.verbosity = 1;
  // The log's own verbosity keeps this message out of storage, but it still reaches the sink,
  // which applies its own filter.
  log.AddVerb("quiet");
  EXPECT_EQ(log.Count(), 0);
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0], "1:quiet");
}

TEST(TRamLog, LineBreaksBecomeBlanksAfterIndent) {
  TRamLog log;
  // Appending an empty log with an indent of 2 only sets the indent used for later messages.
  log.Append(TRamLog(), 2);  // sets the indent
  log.AddInfo("a\r\nb");
  ASSERT_EQ(log.Count(), 1);
  // The info tag comes first, then the indent, then the text with CR and LF turned into one blank
  // each.
  EXPECT_EQ(log.Lines()[0], "#3#  a  b");
}

TEST(TRamLog, TextJoinsMessagesAndSetterAddsPlainLine) {
  TRamLog log;
  log.AssignData("#3#a\r\n#7#b\r\n");
  // Text joins the message texts without their tags, using CRLF between them and none at the end.
  EXPECT_EQ(log.Text(), "a\r\nb");
  log.SetText("c");
  EXPECT_EQ(log.Lines().back(), "#7#c");
}

TEST(TRamLog, AppendAddsIndentAndPassesFilter) {
  TRamLog inner;
  inner.AssignData("#5#  warn\r\n#1#verbose\r\n#x#skipped\r\nz\r\n");
  TRamLog outer;
  outer.Append(inner, 4);
  // Of the four lines only the warning is kept: verbose is below level 2, and lines with an
  // unknown tag or no tag are dropped.
  ASSERT_EQ(outer.Count(), 1);  // verbose filtered out at level 2, unknown tags skipped
  // The warning keeps its own two blanks and gets four more from the indent.
  EXPECT_EQ(outer.Lines()[0], "#5#      warn");
  outer.AddInfo("x");
  EXPECT_EQ(outer.Lines()[1], "#3#    x");  // the indent stays
}

TEST(TRamLog, DataRoundTripWithoutDoublingAndShownOnAttached) {
  TRamLog log;
  RecordingSink sink;
  sink.verbosity = 3;
  log.RichLog = &sink;
  const std::string data = "#2#hint\r\n#3#info\r\n#b#bold\r\n#6#err\r\n";
  // SetData stores the lines unchanged and forwards each one to the sink, which drops the hint at
  // verbosity 3.
  log.SetData(data);
  EXPECT_EQ(log.Data(), data);
  EXPECT_EQ(log.Count(), 4);
  EXPECT_EQ(sink.shown, (std::vector<std::string>{"3:info", "b:bold", "6:err"}));
}

TEST(TRamLog, GettersAndLevelNames) {
  TRamLog log;
  log.SetVerbosity(1);
  log.AddWarn("w1");
  log.AddError("e");
  // An empty warning line still counts, giving an empty entry between w1 and w2.
  log.AssignData(log.Data() + "#5#\r\n#5#w2\r\n");
  EXPECT_EQ(log.GetWarnings(), "w1\r\n\r\nw2");
  EXPECT_EQ(log.GetErrors(), "e");
  EXPECT_EQ(log.GetHints(), "");
  EXPECT_EQ(VerbosityAsString(4), "Important");
  EXPECT_EQ(VerbosityAsString(9), "Invalid");
}

TEST(TRamLog, AssignStringStoresOnlyAtInfoLevel) {
  TRamLog log;
  log.AddMsg("old");
  log.SetVerbosity(4);
  // AssignString replaces the log with one info line, which is stored only while verbosity is at
  // most 3.
  log.AssignString("new");
  EXPECT_EQ(log.Count(), 0);
  log.SetVerbosity(3);
  log.AssignString("new");
  EXPECT_EQ(log.Data(), "#3#new\r\n");
}

TEST(TRamLog, TagOnlyLinesCountAsEmptyMessages) {
  TRamLog log;
  log.AssignData("#5\r\n#5#w\r\n#\r\n");
  // A tag without its closing # counts as an empty warning, and a lone # as an empty message.
  EXPECT_EQ(log.GetWarnings(), "\r\nw");
  EXPECT_EQ(log.Text(), "\r\nw\r\n");
}

TEST(TRamLog, CopyToClipboardHandsTextToTheWindowLayerOnce) {
  TRamLog log;
  log.AddInfo("a");
  log.AddMsg("b");
  EXPECT_FALSE(log.CopyToClipboard());  // no writer in a Qt-free program
  std::vector<std::string> got;
  // The writer is called once with the joined text; its false result is what CopyToClipboard
  // returns.
  vantor::SetClipboardWriter([&](const std::string& t) {
    got.push_back(t);
    return false;  // the writer has made its own attempts
  });
  EXPECT_FALSE(log.CopyToClipboard());
  vantor::SetClipboardWriter(nullptr);
  EXPECT_EQ(got, std::vector<std::string>{"a\r\nb"});
}

}  // namespace
