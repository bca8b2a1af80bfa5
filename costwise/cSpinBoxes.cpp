#include "cSpinBoxes.h"

#include <QTimer>
#include <climits>

#include "VantorTPU.h"

TVantorSpinEdit::TVantorSpinEdit(QWidget* Parent) : QSpinBox(Parent), FTimer(new QTimer(this)) {
  setRange(INT_MIN, INT_MAX);
  FTimer->setSingleShot(false);
  connect(FTimer, &QTimer::timeout, this, &TVantorSpinEdit::TimerTick);
  // Connected first, so the timer is restarted before anyone else hears of the change.
  connect(this, &QSpinBox::valueChanged, this, [this] {
    if (FTimer && FDelay > 0) FTimer->start(FDelay);
  });
}

void TVantorSpinEdit::SetDelay(int Value) {
  if (Value < 0) throw vantor::ERangeError("TVantorSpinEdit.Delay: " + Int2Str(Value) + " is out of range");
  FDelay = Value;
}

void TVantorSpinEdit::TimerTick() {
  FTimer->stop();
  if (FMaxValue != 0 && value() > FMaxValue) setValue(FMaxValue);
  if (FMinValue != 0 && value() < FMinValue) setValue(FMinValue);
  // Pulling the value back is a change of its own; it is reported here, not once more later.
  FTimer->stop();
  emit OnChanged(this);
}
