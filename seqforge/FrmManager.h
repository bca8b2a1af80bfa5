#pragma once
// The Project Manager: sample explorer, Job List, every job option, the log; starts tasks.
#include <QWidget>

class TRichLog;

class TFrmManager : public QWidget {
  Q_OBJECT
public:
  explicit TFrmManager(QWidget* Parent = nullptr);
  ~TFrmManager() override;

  TRichLog* Log = nullptr;
  bool JobRunning = false;
};
