#pragma once
// The information window ("Info"): the program's version and picture, a live memory report
// and the support report of this machine. An MDI child, at most one, freed when closed.
#include <QMdiSubWindow>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class TFrmUtil;

namespace vantor {
class TInternetLabel;
}

namespace seqforge {
// The existing information window (brought to the front) or a new one.
TFrmUtil* ShowInfoWindow();
}  // namespace seqforge

class TFrmUtil : public QMdiSubWindow {
  Q_OBJECT
public:
  explicit TFrmUtil(QWidget* Parent = nullptr);

  void Switch2Details();
  void Switch2About();
  // The labels of the "Memory details" page; the timer calls it every 800 ms.
  void RefreshMemory();
  // The "System details" page: administrator rights, data folder, the support report.
  void FillDetails();

  QTabWidget* PageControl = nullptr;
  QWidget* tabAbout = nullptr;
  QWidget* tabMemory = nullptr;
  QWidget* tabDetails = nullptr;
  QLabel* imgAbout = nullptr;
  QLabel* lblVersion = nullptr;
  vantor::TInternetLabel* lblHome = nullptr;
  QLabel* lblTotalRam = nullptr;
  QLabel* lblAvailableRAM = nullptr;
  QLabel* lblMemLoad = nullptr;
  QLabel* lblTotalVirtual = nullptr;
  QLabel* lblAvailVirtual = nullptr;
  QLabel* lblTotalPage = nullptr;
  QLabel* lblAvailPage = nullptr;
  QLabel* lblWorkingSet = nullptr;
  QLabel* lblPeakWorking = nullptr;
  QLabel* lblPageFile = nullptr;
  QLabel* lblPeakPage = nullptr;
  QLabel* lblNonPagedPool = nullptr;
  QLabel* lblPagedPool = nullptr;
  QLabel* lblPageFault = nullptr;
  QPlainTextEdit* mmoDetails = nullptr;
  QLabel* lblAdmin = nullptr;
  QLabel* lblUserProf = nullptr;
  QTimer* Timer = nullptr;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void changeEvent(QEvent* Event) override;
};
