#pragma once
// The check-list that edits the recognition sequences. Each line shows "name=sequence" and its
// check mark is the entry's Active flag; the newest entry is on top, so the lines run in the
// reverse of the detector's (and the file's) record order.
#include <QListWidget>
#include <QString>

#include "VectorProcessing.h"

class TVantorVectorList : public QListWidget {
  Q_OBJECT
  Q_PROPERTY(bool Respond2DeleteKey READ Respond2DeleteKey WRITE SetRespond2DeleteKey)

public:
  explicit TVantorVectorList(QWidget* Parent = nullptr);

  // Puts a new line on top; refuses (with a message box) a duplicate or empty name and a
  // sequence with a letter outside "CGATMRWSYKVHDBN"; refuses an empty sequence silently.
  bool AddVector(const QString& Name, const QString& Seq, bool Active);
  void DeleteSelected();
  QString GetSelVectorName() const;
  QString GetSelVectorSeq() const;

  // Lines -> detector (last line first, so the record order is kept) and detector -> lines.
  void Apply();
  void Cancel();

  // The detector's records; the old file is kept as "<file>.backup" first.
  bool SaveToFile(const QString& FileName);
  // Appends the file's records to the detector and refills the lines. False (the reason in
  // VectorProcessor().Log) when the file is missing or unreadable; the lines stay then.
  bool LoadFromFile(const QString& FileName);
  bool BuildSampleVectors(const QString& FileName);

  TVectorDetector& VectorProcessor() { return FVectorProcessor; }
  bool Respond2DeleteKey() const { return FDeleteKey; }
  void SetRespond2DeleteKey(bool Value) { FDeleteKey = Value; }

protected:
  void keyPressEvent(QKeyEvent* Event) override;

private:
  void AppendLine(const QString& Name, const QString& Seq, bool Active, int Row);
  static QString LineName(const QListWidgetItem* Item);
  static QString LineSeq(const QListWidgetItem* Item);

  bool FDeleteKey = true;
  TVectorDetector FVectorProcessor;
};
