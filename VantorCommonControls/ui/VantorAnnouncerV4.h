#pragma once
// The news panel: shows the local copy of the maker's news text, fetches the online text and
// shows and keeps it only when its counter is higher than the local one.
//
// News text: line 1 a decimal counter (anything else counts as 0), line 2 a comment that is
// never shown, then the news body.
#include <QFrame>
#include <QString>

#include <cstdint>
#include <string>

class TVantorMemo;

struct RAnnounement {
  int32_t Counter = -1;
  std::string Comment;
  std::string News;  // the body lines, each followed by CR LF
};

// Fills a record from UTF-8 text: as far as the text has line 1, line 2 and body lines.
RAnnounement ParseAnnouncement(const std::string& Text);

class TAnnouncer : public QFrame {
  Q_OBJECT
public:
  explicit TAnnouncer(QWidget* Parent = nullptr);

  const QString& URL() const { return FUrl; }
  void SetURL(const QString& Value) { FUrl = Value; }
  const QString& LocalFile() const { return FLocalFile; }
  void SetLocalFile(const QString& Value) { FLocalFile = Value; }

  // Loads the local copy, fetches the online text (blocking, no event processing) and shows it
  // when it is newer. True when the online text was received.
  bool GetNews();
  void LoadLocalNews();
  void ClearNews();
  void ReplaceLastLine(const QString& ReplaceWith);
  // Parses a built-in sample into OnlineNews.
  void Test();

  TVantorMemo* mmoNews = nullptr;
  std::string LocalRaw;   // the local copy's bytes as last read or written
  RAnnounement LocalNews;
  RAnnounement OnlineNews;
  std::string OnlineRaw;  // the online text's bytes as received
  QString WelcomeText;    // extra line shown under the local news

signals:
  void OnDownloadDone(TAnnouncer* Sender);
  void OnNewsFound(TAnnouncer* Sender);
  void OnNoNewsFound(TAnnouncer* Sender);

private:
  QString FUrl;
  QString FLocalFile;
};
