#pragma once
// The settings window: the user's preferences for the whole assembler.
#include <QWidget>

class QCheckBox;

class TFrmSettings : public QWidget {
  Q_OBJECT
public:
  explicit TFrmSettings(QWidget* Parent = nullptr);
  ~TFrmSettings() override;

  QCheckBox* chkSounds = nullptr;
};
