#pragma once
// A small window that shows and edits one plain sequence file (FASTA, SEQ or TXT): the bases
// wrapped at 70 per line (re-wrapped once typing pauses for 900 ms), the comment, a base
// count, copying and saving back to the file in its own format.
#include <QWidget>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class TFastaObj;

namespace traceview {

class TFrmSeqView : public QWidget {
  Q_OBJECT
public:
  // A window of its own, owned by Owner, freed when closed.
  explicit TFrmSeqView(QWidget* Owner = nullptr);
  ~TFrmSeqView() override;

  // False (the reason in the status bar and a message box) when the file cannot be read.
  bool LoadFile(const QString& FileName);
  // The cleaned text as bases, the comment unless untouched, written back to the file; refused
  // for a file of several records, which a save would cut down to the first.
  bool Save();
  void Wrap();
  void CopyAll();

  QPlainTextEdit* mmoSeq = nullptr;
  QLineEdit* mmoComments = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* btnCopy = nullptr;
  QToolButton* btnWrap = nullptr;
  QCheckBox* chkCount = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnClose = nullptr;
  QTimer* Timer = nullptr;

private:
  void SeqChanged();
  void Count();
  // Replaces the memo's text, keeping the caret on the same character.
  void SetSeqText(const QString& Text);

  std::unique_ptr<TFastaObj> FFasta;
  bool FMultiRecord = false;
  bool FSettingText = false;
};

}  // namespace traceview
