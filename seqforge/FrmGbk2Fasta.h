#pragma once
// The GenBank-to-FASTA converter: every record of the selected GenBank files becomes one FASTA
// file in "Converted GBK/" beside them, named (and commented) from the record fields the user
// ticks. An MDI child, freed when closed.
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TRichLog;

namespace vantor {
class TALProgressBar;
class TVantorDirListBox;
class TVantorFileList;
}  // namespace vantor

class TfrmGbkConv : public QWidget {
  Q_OBJECT
public:
  explicit TfrmGbkConv(QWidget* Parent = nullptr);
  ~TfrmGbkConv() override;

  // The run: every selected file of the list converted into the output folder.
  void btnConvertClick();
  // One GenBank file: each record to its own FASTA file.
  void ProcessFile(const std::string& FileName);
  void btnCloseClick();
  void btnSelectAllClick();
  void btnRefreshClick();
  // The folder list moves to Folder (the file list and the path box follow).
  void SetFolder(const QString& Folder);
  // "Converted GBK/" in the folder being browsed.
  std::string OutputFolder() const;
  bool Running() const { return FRunning; }

  int32_t FilesWritten() const { return FWritten; }
  int32_t FilesOverwritten() const { return FOverwritten; }

  QComboBox* DriveComboBox = nullptr;
  vantor::TVantorDirListBox* Directory = nullptr;
  vantor::TVantorFileList* FileList = nullptr;
  QComboBox* filter = nullptr;
  QPushButton* btnDesktop = nullptr;
  QPushButton* btnMyDocs = nullptr;
  QPushButton* btnRefresh = nullptr;
  QPushButton* btnSelectAll = nullptr;
  QLineEdit* edtPath = nullptr;

  QCheckBox* chkDefinit = nullptr;
  QCheckBox* chkVersion = nullptr;
  QCheckBox* chkGene = nullptr;
  QCheckBox* chkProduct = nullptr;
  QCheckBox* chkOrganism = nullptr;
  QCheckBox* chkStrain = nullptr;
  QCheckBox* chkIsolate = nullptr;
  QCheckBox* chkClone = nullptr;
  QCheckBox* chkIgnore = nullptr;

  TRichLog* LogFile = nullptr;
  QPushButton* btnConvert = nullptr;
  QCheckBox* chkCheckDupe = nullptr;
  QPushButton* btnClose = nullptr;
  vantor::TALProgressBar* prgLocal = nullptr;
  vantor::TALProgressBar* prgTotal = nullptr;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void DriveChange();
  void DirectoryChange();
  void FilterChange();
  void PathEdited();
  void ShowFileCount();
  void Convert();
  // The field boxes under their settings keys.
  std::array<std::pair<const char*, QCheckBox*>, 9> FieldBoxes() const;
  void LoadSettings();
  void SaveSettings();

  std::string FRunOutput;  // the output folder of the run in progress
  int32_t FWritten = 0;
  int32_t FOverwritten = 0;
  int FDriveIndex = -1;
  bool FTyping = false;  // the folder list follows the path box being typed in
  bool FRunning = false;
  bool FSaved = false;
};

namespace seqforge {
// Creates the converter as an MDI child of the main window (a window of its own without one)
// and shows it.
TfrmGbkConv* ShowGbkConverter();
}  // namespace seqforge
