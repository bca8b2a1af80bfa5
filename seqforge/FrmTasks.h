#pragma once
// The "Common tasks" panel: starts every task and lists recent files.
#include <QWidget>

class TfrmTasks : public QWidget {
  Q_OBJECT
public:
  explicit TfrmTasks(QWidget* Parent = nullptr);
  ~TfrmTasks() override;
};
