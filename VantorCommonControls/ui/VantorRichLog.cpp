/*
 * Formats log messages into coloured lines of the rich edit and writes its contents to files. Each
 * level method goes through AddLevel, which drops messages below the verbosity. AddColorMsg then
 * sets the line colour, adds the date, time and indent prefixes and hands the text to Add. Methods
 * that must not be stamped (date stamp, empty row, replayed log lines) switch both prefixes off
 * and restore them afterwards. SaveAsRtf rebuilds colour and bold from the document's fragments;
 * AppendToFile writes the bare text.
 */
#include "VantorRichLog.h"

#include <QDate>
#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>
#include <QTime>

#include "AtomicFile.h"
#include "VantorRtf.h"
#include "cIO.h"

namespace {

// Unpacks $00BBGGRR: clOrange 0x0058DF gives red 0xDF, green 0x58, blue 0. ToBgr packs the
// channels back the same way.
QColor ToQColor(uint32_t Bgr) { return QColor(Bgr & 0xFF, (Bgr >> 8) & 0xFF, (Bgr >> 16) & 0xFF); }

uint32_t ToBgr(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

// The locale's time with seconds and without a time-zone name.
QString TimeNow() {
  const QLocale loc;
  QString fmt = loc.timeFormat(QLocale::LongFormat);
  // Removing every t drops the time-zone field of the format; trimmed clears the space it leaves.
  fmt.remove(QLatin1Char('t'));
  return loc.toString(QTime::currentTime(), fmt.trimmed());
}

QString DateNow() { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }

}  // namespace

TRichLog::TRichLog(QWidget* AOwner) : TVantorRichEdit(AOwner) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setLineWrapMode(QTextEdit::NoWrap);
}

void TRichLog::AddColorMsg(const std::string& Mesaj, uint32_t Culoare) {
  FLineFormat.setForeground(ToQColor(Culoare));
  QString line;
  if (FInsertDate) line += DateNow() + QLatin1Char(' ');
  if (FInsertTime) line += TimeNow() + QStringLiteral("  ");
  if (Indent > 0) line += QString(Indent, QLatin1Char(' '));
  line += QString::fromStdString(Mesaj);
  Add(line);
  if (FAutoScroll) ScrollDown();
}

void TRichLog::AddLevel(int Level, const std::string& Mesaj, uint32_t Color) {
  // A message is shown when its level is at or above the verbosity. With the default of 2, hints
  // and above appear and verbose lines do not. Empty messages are dropped.
  if (FVerbosity <= Level && !Mesaj.empty()) AddColorMsg(Mesaj, Color);
}

void TRichLog::AddVerb(const std::string& Mesaj) { AddLevel(1, Mesaj, clGrey); }
void TRichLog::AddHint(const std::string& Mesaj) { AddLevel(2, Mesaj, clGrey); }
void TRichLog::AddInfo(const std::string& Mesaj) { AddLevel(3, Mesaj, clBlack); }
void TRichLog::AddPath(const std::string& Mesaj) { AddLevel(4, Mesaj, clBlue); }

// The warning signal is emitted even when the message itself is filtered out.
void TRichLog::AddWarn(const std::string& Mesaj) {
  AddLevel(5, Mesaj, clOrange);
  emit OnLogWarn(this);
}

void TRichLog::AddError(const std::string& Mesaj) {
  AddLevel(6, Mesaj, clRed);
  emit OnLogError(this);
}

void TRichLog::AddMsg(const std::string& Mesaj) { AddColorMsg(Mesaj, clBlack); }

// Bold applies to this one line only, then the format goes back to normal.
void TRichLog::AddBold(const std::string& Mesaj) {
  FLineFormat.setFontWeight(QFont::Bold);
  AddColorMsg(Mesaj, clBlack);
  FLineFormat.setFontWeight(QFont::Normal);
}

void TRichLog::AddMsgLvl(const std::string& Mesaj, int MsgType) {
  switch (MsgType) {
    case 1: AddVerb(Mesaj); break;
    case 2: AddHint(Mesaj); break;
    case 3: AddInfo(Mesaj); break;
    case 4: AddPath(Mesaj); break;
    case 5: AddWarn(Mesaj); break;
    case 6: AddError(Mesaj); break;
    default: break;
  }
}

bool TRichLog::AddFromFile(const std::string& FileName, int MsgType) {
  bool ok = false;
  const std::string text = StringFromFile(FileName, &ok);
  if (!ok) return false;
  for (const std::string& line : vantor::SplitLines(text)) AddMsgLvl(line, MsgType);
  return true;
}

void TRichLog::AddInteger(long long i) { AddInfo(std::to_string(i)); }
void TRichLog::AddMsgInt(const std::string& Mesaj, long long i) { AddInfo(Mesaj + std::to_string(i)); }

void TRichLog::AddDateStamp() {
  const bool date = FInsertDate, time = FInsertTime;
  FInsertDate = FInsertTime = false;
  AddColorMsg(DateNow().toStdString(), clBlack);
  FInsertDate = date;
  FInsertTime = time;
}

void TRichLog::AddEmptyRow() {
  const bool date = FInsertDate, time = FInsertTime;
  FInsertDate = FInsertTime = false;
  AddMsg("");
  FInsertDate = date;
  FInsertTime = time;
}

void TRichLog::Append(const TRamLog& RamLog) {
  const bool date = FInsertDate, time = FInsertTime;
  FInsertDate = FInsertTime = false;
  for (const std::string& s : RamLog.Lines()) {
    // The character at index 1 is the tag: 1 to 6 is a level and 7 a plain message. The text
    // starts at index 3, so a string of 2 or 3 characters carries an empty message.
    if (s.size() < 2) continue;
    const std::string msg = s.size() > 3 ? s.substr(3) : std::string();
    if (s[1] >= '1' && s[1] <= '6') AddMsgLvl(msg, s[1] - '0');
    else if (s[1] == '7') AddMsg(msg);
  }
  FInsertDate = date;
  FInsertTime = time;
}

bool TRichLog::SaveAsRtf(const std::string& FullPath) {
  if (!CanWriteToMsg(FullPath)) return false;
  const QFont f = document()->defaultFont();
  // A font sized in pixels has no positive point size, so 10 points is used.
  vantor::TRtfWriter rtf(f.family().toStdString(), f.pointSize() > 0 ? f.pointSize() : 10);
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    // Paragraph breaks go between blocks, none before the first.
    if (b != document()->begin()) rtf.NewParagraph();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat fmt = frag.charFormat();
      // Fragments without their own foreground are written black.
      const uint32_t color = fmt.hasProperty(QTextFormat::ForegroundBrush) ? ToBgr(fmt.foreground().color()) : clBlack;
      rtf.AddRun(frag.text().toStdString(), color, fmt.fontWeight() >= QFont::Bold);
    }
  }
  return vantor::WriteFileAtomic(FullPath, rtf.Document());
}

bool TRichLog::AppendToFile(const std::string& FullPath) {
  if (!CanWriteToMsg(FullPath)) return false;
  std::string text;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    if (LineCount() == 0) break;
    text += b.text().toStdString();
    text += "\r\n";
  }
  return StringToFile(FullPath, text, 2);
}
