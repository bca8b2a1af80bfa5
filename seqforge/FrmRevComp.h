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

  // Bounds from [RCWindow] when it holds them, then fitted into the main window.
  void RestoreBounds();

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
  // The first show, inside whatever MDI frame holds it, takes the stored bounds.
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void SaveBounds();
  bool FBoundsSaved = false;
  bool FBoundsRestored = false;
};

namespace seqforge {
// Creates the tool as an MDI child of the main window and shows it.
TFrmRC* ShowRCTool();
}  // namespace seqforge
