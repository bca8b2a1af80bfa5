#pragma once
// The reverse-complement tool: a pasted, typed or loaded DNA sequence turned into its reverse
// complement, IUPAC ambiguity letters and letter case kept. An MDI child, freed when closed.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmRC : public QWidget {
  Q_OBJECT
public:
  explicit TFrmRC(QWidget* Parent = nullptr);
  ~TFrmRC() override;

  void btnRCClick();
  void btnPasteClick();
  void btnLoadClick();
  void btnCopyClick();
  void btnSaveClick();
  void btnWrapClick();

  QPlainTextEdit* mmoInput = nullptr;
  QPlainTextEdit* mmoOutput = nullptr;
  QPushButton* btnPaste = nullptr;
  QPushButton* btnLoad = nullptr;
  QPushButton* btnCopy = nullptr;
  QPushButton* btnSave = nullptr;
  QToolButton* btnWrap = nullptr;
  QPushButton* btnRC = nullptr;
  QLabel* lblAmbiguity = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SaveBounds();
  bool FBoundsSaved = false;
};

namespace seqforge {
// Creates the tool as an MDI child of the main window and shows it.
TFrmRC* ShowRCTool();
}  // namespace seqforge
