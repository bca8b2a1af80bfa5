#pragma once
// The news window: the maker's online news in the news panel, the once-a-day check at
// start-up, and its three settings. An MDI child of the main window, at most one, freed when
// closed.
#include <QMdiSubWindow>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TAnnouncer;
class TFrmUpdater;

namespace vantor {
class TInternetLabel;
}

namespace seqforge {
// At start-up: once per calendar day the news window is created (minimised) and, when its
// "once per day" box is checked, the news are fetched; on a later start of the same day only a
// line in the log and the status bar.
void CheckNewsOncePerDay();
// The existing news window or a new one (minimised).
TFrmUpdater* FindOrCreateUpdater();
}  // namespace seqforge

class TFrmUpdater : public QMdiSubWindow {
  Q_OBJECT
public:
  explicit TFrmUpdater(QWidget* Parent = nullptr);
  ~TFrmUpdater() override;

  // True while the check was started automatically at start-up.
  bool AutocheckingNews() const { return FAutocheckingNews; }
  // Fetches the news; on failure the window closes unless "keep open" is checked.
  void CheckNow();
  // Restored when minimised, shown, repainted.
  void ShowUpdater();
  void LoadINI();
  void SaveINI();

  QTabWidget* PageControl = nullptr;
  QWidget* tabNews = nullptr;
  QWidget* tabSettings = nullptr;
  TAnnouncer* Announcer = nullptr;
  QPushButton* btnCheckNow = nullptr;
  vantor::TInternetLabel* lblDownload = nullptr;
  vantor::TInternetLabel* lblNewsPage = nullptr;
  vantor::TInternetLabel* lblSubscribe = nullptr;
  QLabel* lblVersion = nullptr;
  QCheckBox* chkNewsOnce = nullptr;
  QCheckBox* chkMakeSound = nullptr;
  QCheckBox* chkKeepOpen = nullptr;
  QPushButton* btnDefault = nullptr;

private:
  friend void seqforge::CheckNewsOncePerDay();
  bool FAutocheckingNews = false;
};
