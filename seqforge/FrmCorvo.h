#pragma once
// Seqforge's main window: an MDI parent with the menu, the tool bar holding the tutorial
// panel, and the status bar.
#include <QMainWindow>

class QLabel;
class QMdiArea;
class QStatusBar;

namespace vantor {
class TMsgDispatcher;
}

class TFrmCorvo : public QMainWindow {
  Q_OBJECT
public:
  explicit TFrmCorvo(QWidget* Parent = nullptr);
  ~TFrmCorvo() override;

  QMdiArea* MdiArea = nullptr;
  QStatusBar* stsBar = nullptr;
  QLabel* stsPanel0 = nullptr;  // centred, 70 wide
  QLabel* stsPanel1 = nullptr;  // the text panel
  vantor::TMsgDispatcher* Tutorial = nullptr;
};
