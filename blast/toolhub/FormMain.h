#pragma once
// Toolhub's one window: buttons that start the BLAST tools, the BLAST main folder and the
// BLAST database folder (also written as the user's BLASTDB variable), and Auto detect.
#include <QWidget>

#include "ToolhubRoutines.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace toolhub {

class TfrmMain : public QWidget {
  Q_OBJECT
public:
  explicit TfrmMain(TToolLauncher Launcher = TToolLauncher(), QWidget* Parent = nullptr);
  // Writes the settings: the window's bounds and both folders.
  ~TfrmMain() override;

  // Captions, version label and the settings; the folder edits colour themselves.
  void InitLauncher();

  QLabel* lblTitle1 = nullptr;
  QLabel* lblTitle2 = nullptr;
  QLabel* lblVersion = nullptr;
  QPushButton* btnInstallBlast = nullptr;
  QPushButton* btnDownloadDB = nullptr;
  QPushButton* btnCreateDB = nullptr;
  QPushButton* btnDBMining = nullptr;
  QPushButton* btnFastQ = nullptr;
  QPushButton* btnDereplicator = nullptr;
  QLineEdit* edtBlast = nullptr;
  QLineEdit* edtBlastDB = nullptr;
  QPushButton* btnBrowseBlast = nullptr;
  QPushButton* btnBrowseBlastDB = nullptr;
  QPushButton* btnApplyBlast = nullptr;
  QPushButton* btnApplyBlastDB = nullptr;
  QPushButton* btnAutoDetect = nullptr;

  // Edit colours ($00BBGGRR): an existing folder, anything else.
  static constexpr uint32_t kFolderFound = 0xBBEEBB;
  static constexpr uint32_t kFolderMissing = 0xD0D0FF;

private:
  void BuildControls();
  void ColorFolderEdit(QLineEdit* Edit);
  void BrowseFolder(QLineEdit* Edit, const QString& Caption);
  void ApplyDBFolder();
  void AutoDetect();
  void SaveSettings();

  TToolLauncher FLauncher;
  bool FInitialized = false;
};

}  // namespace toolhub
