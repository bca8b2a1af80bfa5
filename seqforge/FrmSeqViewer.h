#pragma once
// The sequence viewer: one plain sequence (FASTA, SEQ, TXT or GenBank) shown and edited as
// text, its comment above, wrapped at 70 with a live base count, saved as FASTA. A file of
// several records (or a GenBank file in full view) is shown as its raw text and is not saved
// from here. An MDI child, freed when closed.
#include <QWidget>

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolButton;
class TVantorMemo;

class TFrmSeqView : public QWidget {
  Q_OBJECT
public:
  // Files this large (bytes) are loaded only when the user agrees.
  static constexpr int64_t kLargeFile = 104857600;

  explicit TFrmSeqView(QWidget* Parent = nullptr);
  ~TFrmSeqView() override;

  // 1 when one record was imported and is shown for editing; -1 otherwise (also after a
  // raw-text load).
  int LoadFile(const QString& FileName);
  // The shown sequence as FASTA under NewFileName, which becomes the window's file. False (and
  // the reason shown) when nothing was written.
  bool SaveAs(const QString& NewFileName);
  const std::string& FileName() const { return FFileName; }
  bool SingleSampleInterface() const { return FSingle; }

  void btnSaveClick();
  void btnSaveAsClick();
  void btnLoadClick();
  void btnFullGbkClick();
  void Wrap();
  void CountBases();

  TVantorMemo* mmoSeq = nullptr;
  QWidget* pnlComments = nullptr;
  QLineEdit* mmoComments = nullptr;
  QLabel* lblMultiFasta = nullptr;
  QStatusBar* StatusBar = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QPushButton* btnCopy = nullptr;
  QPushButton* btnPaste = nullptr;
  QPushButton* btnFullGbk = nullptr;
  QToolButton* btnWrap = nullptr;
  QCheckBox* chkCount = nullptr;
  QPushButton* btnLoad = nullptr;
  QPushButton* btnSaveAs = nullptr;
  QPushButton* btnSave = nullptr;
  QTimer* Timer = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SetInterface(bool Single);
  void SeqChanged();
  // Replaces the memo's text, the caret staying after the same character (line breaks not
  // counted); no change event of the user's.
  void SetSeqText(const QString& Text);
  void MultiFastaClick();
  QString AskSaveName();

  std::string FFileName;
  bool FSingle = true;
  bool FSettingText = false;
  bool FBoundsSaved = false;
};

namespace seqforge {
// A new, empty viewer as an MDI child of the main window, shown.
TFrmSeqView* CreateSeqViewer();
}  // namespace seqforge
