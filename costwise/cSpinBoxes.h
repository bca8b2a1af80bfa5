#pragma once
// A spin edit that also reports a change once the user has stopped changing it for Delay
// milliseconds, and only then pulls a typed value back inside its limits. A limit of 0 is no
// limit, so the control itself accepts any whole number while the user types.
#include <QSpinBox>

class QTimer;

class TVantorSpinEdit : public QSpinBox {
  Q_OBJECT
public:
  explicit TVantorSpinEdit(QWidget* Parent = nullptr);

  QTimer* Timer() const { return FTimer; }
  int Delay() const { return FDelay; }
  // Milliseconds; a negative value raises vantor::ERangeError. 0 reports no delayed change.
  void SetDelay(int Value);
  int MinValue() const { return FMinValue; }
  void SetMinValue(int Value) { FMinValue = Value; }
  int MaxValue() const { return FMaxValue; }
  void SetMaxValue(int Value) { FMaxValue = Value; }

signals:
  // Delay ms after the last change, once the value is inside its limits.
  void OnChanged(TVantorSpinEdit* Sender);

private:
  void TimerTick();

  QTimer* FTimer;
  int FDelay = 1500;
  int FMinValue = 0;
  int FMaxValue = 0;
};
