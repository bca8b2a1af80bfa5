/*
 * Parses news texts into counter, comment and body, and drives the news panel. GetNews first loads
 * and shows the local copy, then downloads the online text. When the online counter beats the
 * local one, it shows the online text, writes it over the local file and emits OnNewsFound.
 * Otherwise it emits OnNoNewsFound or puts a status line where "Checking for news..." stood.
 * LocalNews.Counter is set by LoadLocalNews, which is why GetNews calls it before comparing.
 */
#include "VantorAnnouncerV4.h"

#include <QMetaMethod>
#include <QVBoxLayout>

#include <climits>
#include <exception>

#include "VantorAssert.h"
#include "VantorLog.h"
#include "VantorMemo.h"
#include "cIO.h"
#include "Win1252.h"
#include "cInetDwnld.h"

namespace {

// A whole decimal number (blanks around it allowed) that fits 32 bits, else 0.
int32_t CounterOf(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  // Trailing blanks are already gone; skip the leading ones, then take an optional sign.
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool neg = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) neg = line[i++] == '-';
  // A line of only blanks, or only a sign, gives 0.
  if (i == line.size()) return 0;
  int64_t v = 0;
  for (; i < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9') return 0;
    v = v * 10 + (line[i] - '0');
    // Stops as soon as the magnitude passes 2147483648, so v cannot overflow; 2147483648 itself is
    // allowed so that "-2147483648" still parses.
    if (v > int64_t{INT32_MAX} + 1) return 0;
  }
  v = neg ? -v : v;
  // "+2147483648" reaches here with v = 2147483648 and gives 0, while "-2147483648" gives
  // INT32_MIN.
  return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<int32_t>(v);
}

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

RAnnounement ParseAnnouncement(const std::string& Text) {
  RAnnounement r;
  // An editor's byte-order mark must not turn the counter into text.
  const bool bom = Text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  const std::vector<std::string> lines = vantor::SplitLines(bom ? Text.substr(3) : Text);
  // When SplitLines yields no lines, Counter keeps its default of -1.
  if (!lines.empty()) r.Counter = CounterOf(lines[0]);
  if (lines.size() > 1) r.Comment = lines[1];
  // Each body line gets CR LF appended, whatever line break the text used.
  for (size_t i = 2; i < lines.size(); ++i) r.News += lines[i] + "\r\n";
  return r;
}

TAnnouncer::TAnnouncer(QWidget* Parent) : QFrame(Parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  mmoNews = new TVantorMemo(this);
  mmoNews->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmoNews->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mmoNews->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  layout->addWidget(mmoNews);
}

void TAnnouncer::LoadLocalNews() {
  VASSERT_MSG(!FLocalFile.isEmpty(), "TAnnouncer: LocalFile is empty!");
  const std::string path = FLocalFile.toStdString();
  if (FileExists(path)) {
    const std::string bytes = FileToString(path);
    LocalRaw = bytes;
    // LocalRaw keeps the bytes as read; only the parsed copy goes through AnyToUtf8.
    LocalNews = ParseAnnouncement(vantor::AnyToUtf8(bytes));
    QString shown = Q(LocalNews.News);
    if (!WelcomeText.isEmpty()) shown += QLatin1String("\r\n") + WelcomeText;
    mmoNews->SetText(shown);  // plain text: markup in the news is shown as it stands
  } else {
    // Without a local file the counter is 0, so any online text with a positive counter counts as
    // newer.
    LocalNews.Counter = 0;
    LocalRaw.clear();
  }
}

void TAnnouncer::ClearNews() {
  mmoNews->SetText(QString());
  OnlineRaw.clear();
}

// GetNews relies on this to put its result where the "Checking for news..." line stood.
void TAnnouncer::ReplaceLastLine(const QString& ReplaceWith) {
  QStringList lines = mmoNews->Lines();
  if (!lines.isEmpty()) {
    lines.removeLast();
    mmoNews->SetLines(lines);
  }
  mmoNews->AddString(ReplaceWith);
}

void TAnnouncer::Test() { OnlineNews = ParseAnnouncement("1\r\n// Test\r\nNew version available!"); }

bool TAnnouncer::GetNews() {
  LoadLocalNews();
  // An empty line, then the status line that ReplaceLastLine later overwrites.
  mmoNews->AddString(QString());
  mmoNews->AddString(QStringLiteral("   Checking for news..."));

  OnlineRaw.clear();
  bool received = false;
  try {
    std::string bytes;
    long status = 0;
    const bool complete = vantor::DownloadToBytes(FUrl.toStdString(), bytes, /*NoMessages=*/true, &status);
    // A server's error page is no news text.
    if (complete && status >= 200 && status < 300) {
      received = true;
      OnlineRaw = bytes;
      OnlineNews = ParseAnnouncement(vantor::AnyToUtf8(bytes));
      // Strictly higher: local 5 and online 6 shows the online body, while local 6 and online 6
      // does not.
      if (LocalNews.Counter < OnlineNews.Counter) {
        mmoNews->SetText(Q(OnlineNews.News));
        // The local copy keeps the bytes as received; a failed write leaves the old copy whole
        // and is reported by the file routine.
        if (StringToFileA(FLocalFile.toStdString(), OnlineRaw, 1, /*aForceFolder=*/true)) LocalRaw = OnlineRaw;
        emit OnNewsFound(this);
      } else if (isSignalConnected(QMetaMethod::fromSignal(&TAnnouncer::OnNoNewsFound))) {
        emit OnNoNewsFound(this);
      } else {
        ReplaceLastLine(QStringLiteral("No news today."));
      }
    } else {
      ReplaceLastLine(QStringLiteral("Cannot connect to Internet!"));
    }
  } catch (const std::exception& e) {
    ReplaceLastLine(QStringLiteral("Cannot check for online news. ") + QString::fromUtf8(e.what()));
    // Reset even when the exception came after received was set, e.g. from parsing or writing the
    // file.
    received = false;
  }
  // Emitted on every path, including after an exception.
  emit OnDownloadDone(this);
  return received;
}
