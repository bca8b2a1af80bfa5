#pragma once
// The sequence dereplicator: finds the files of a folder that hold identical sequences (every
// base equal, letter case included) and copies or moves one file of each group into an output
// folder; the duplicates stay where they are. The groups are reported on screen and as
// "Sequence grouping.rtf" in the input folder. An MDI child, freed when closed.
#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TRichLog;

class TFrmDereplic : public QWidget {
  Q_OBJECT
public:
  explicit TFrmDereplic(QWidget* Parent = nullptr);
  ~TFrmDereplic() override;

  // The answer to "Output folder is not empty!": empty it, keep its files, or end the run.
  enum TOutputAnswer { oaYes, oaNo, oaAbort };
  using TOutputAsker = std::function<TOutputAnswer(const std::string& Question)>;
  // Replaces the question box (tests answer it); an empty function restores the box.
  static void SetOutputAsker(TOutputAsker Asker);

  void btnDereplicateClick();
  void btnCancelClick();
  void btnCloseClick();
  void btnBrowseInClick();
  void btnBrowseOutClick();
  bool Running() const { return FRunning; }
  // The masks of the selected filter entry ("*.fa*;*.fa;...").
  QString FilterMask() const;

  QLineEdit* edtPathIpn = nullptr;
  QLineEdit* edtPathOut = nullptr;
  QPushButton* btnBrowseIn = nullptr;
  QPushButton* btnBrowseOut = nullptr;
  QComboBox* fltExtensions = nullptr;
  QRadioButton* radCopy = nullptr;
  QRadioButton* radMove = nullptr;
  QWidget* pnlReport = nullptr;
  TRichLog* Report = nullptr;
  QPushButton* btnDereplicate = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* lblInfo = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Run();
  void InputChanged();
  void SetBusy(bool Busy);
  void LoadSettings();
  void SaveSettings();

  bool FRunning = false;
  bool FSaved = false;
};

namespace seqforge {
// Creates the dereplicator as an MDI child of the main window (a window of its own without
// one) and shows it.
TFrmDereplic* ShowDereplicator();
}  // namespace seqforge
