#include "VantorRichLog.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTime>
#include <unistd.h>

#include "AtomicFile.h"
#include "VantorRtf.h"
#include "Win1252.h"

namespace {

QColor ToQColor(uint32_t Bgr) { return QColor(Bgr & 0xFF, (Bgr >> 8) & 0xFF, (Bgr >> 16) & 0xFF); }

uint32_t ToBgr(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

// The locale's time with seconds and without a time-zone name.
QString TimeNow() {
  const QLocale loc;
  QString fmt = loc.timeFormat(QLocale::LongFormat);
  fmt.remove(QLatin1Char('t'));
  return loc.toString(QTime::currentTime(), fmt.trimmed());
}

QString DateNow() { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat); }

// The file can be written (it exists and is writable, or its folder takes new files); the
// user is told otherwise.
bool CanWriteToMsg(const std::string& Path, QWidget* Parent) {
  const QFileInfo fi(QString::fromStdString(Path));
  const bool ok = fi.exists() ? (fi.isFile() && ::access(Path.c_str(), W_OK) == 0)
                              : ::access(fi.absolutePath().toLocal8Bit().constData(), W_OK) == 0;
  if (!ok)
    QMessageBox::information(Parent, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(),
                             QStringLiteral("Cannot write to \"%1\"").arg(fi.filePath()));
  return ok;
}

// Text file to UTF-8: byte-order mark (UTF-8, UTF-16 LE/BE) first, else UTF-8 when valid, else
// Windows-1252.
std::string TextFileToUtf8(const std::string& Bytes) {
  auto starts = [&](const char* bom, size_t n) { return Bytes.size() >= n && Bytes.compare(0, n, bom, n) == 0; };
  if (starts("\xEF\xBB\xBF", 3)) return Bytes.substr(3);
  if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    QStringDecoder dec(Bytes[0] == '\xFF' ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    const QString s = dec(QByteArrayView(Bytes.data() + 2, static_cast<qsizetype>(Bytes.size() - 2)));
    return s.toStdString();
  }
  return vantor::AnyToUtf8(Bytes);
}

// Appends UTF-8 text to a file in the file's own encoding: UTF-16 files with a byte-order
// mark in their byte order, UTF-8 files as UTF-8, Windows-1252 files as Windows-1252 while
// the text fits (else the file is first rewritten as UTF-8 with a byte-order mark).
bool AppendTextKeepingEncoding(const std::string& Path, const std::string& Utf8) {
  std::string old;
  if (QFileInfo::exists(QString::fromStdString(Path)) && !vantor::ReadFileBytes(Path, old)) return false;
  std::string out;
  auto starts = [&](const char* bom, size_t n) { return old.size() >= n && old.compare(0, n, bom, n) == 0; };
  if (starts("\xFF\xFE", 2) || starts("\xFE\xFF", 2)) {
    const bool le = old[0] == '\xFF';
    const QString s = QString::fromStdString(Utf8);
    out = old;
    for (QChar ch : s) {
      const char16_t u = ch.unicode();
      const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
      out += le ? lo : hi;
      out += le ? hi : lo;
    }
  } else if (starts("\xEF\xBB\xBF", 3) || vantor::IsValidUtf8(old)) {
    out = old + Utf8;
  } else {
    bool fits = true;
    const std::string ansi = vantor::Utf8ToWin1252(Utf8, &fits);
    out = fits ? old + ansi : "\xEF\xBB\xBF" + vantor::Win1252ToUtf8(old) + Utf8;
  }
  return vantor::WriteFileAtomic(Path, out);
}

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
  if (FVerbosity <= Level && !Mesaj.empty()) AddColorMsg(Mesaj, Color);
}

void TRichLog::AddVerb(const std::string& Mesaj) { AddLevel(1, Mesaj, clGrey); }
void TRichLog::AddHint(const std::string& Mesaj) { AddLevel(2, Mesaj, clGrey); }
void TRichLog::AddInfo(const std::string& Mesaj) { AddLevel(3, Mesaj, clBlack); }
void TRichLog::AddPath(const std::string& Mesaj) { AddLevel(4, Mesaj, clBlue); }

void TRichLog::AddWarn(const std::string& Mesaj) {
  AddLevel(5, Mesaj, clOrange);
  emit OnLogWarn(this);
}

void TRichLog::AddError(const std::string& Mesaj) {
  AddLevel(6, Mesaj, clRed);
  emit OnLogError(this);
}

void TRichLog::AddMsg(const std::string& Mesaj) { AddColorMsg(Mesaj, clBlack); }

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
  std::string bytes;
  if (!vantor::ReadFileBytes(FileName, bytes)) return false;
  for (const std::string& line : vantor::SplitLines(TextFileToUtf8(bytes))) AddMsgLvl(line, MsgType);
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
    if (s.size() < 2) continue;
    const std::string msg = s.size() > 3 ? s.substr(3) : std::string();
    if (s[1] >= '1' && s[1] <= '6') AddMsgLvl(msg, s[1] - '0');
    else if (s[1] == '7') AddMsg(msg);
  }
  FInsertDate = date;
  FInsertTime = time;
}

bool TRichLog::SaveAsRtf(const std::string& FullPath) {
  if (!CanWriteToMsg(FullPath, this)) return false;
  const QFont f = document()->defaultFont();
  vantor::TRtfWriter rtf(f.family().toStdString(), f.pointSize() > 0 ? f.pointSize() : 10);
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    if (b != document()->begin()) rtf.NewParagraph();
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat fmt = frag.charFormat();
      const uint32_t color = fmt.hasProperty(QTextFormat::ForegroundBrush) ? ToBgr(fmt.foreground().color()) : clBlack;
      rtf.AddRun(frag.text().toStdString(), color, fmt.fontWeight() >= QFont::Bold);
    }
  }
  return vantor::WriteFileAtomic(FullPath, rtf.Document());
}

bool TRichLog::AppendToFile(const std::string& FullPath) {
  if (!CanWriteToMsg(FullPath, this)) return false;
  std::string text;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    if (LineCount() == 0) break;
    text += b.text().toStdString();
    text += "\r\n";
  }
  return AppendTextKeepingEncoding(FullPath, text);
}
