#pragma once
// A colour swatch: a small shape filled with its colour ($00BBGGRR); a click (mouse release
// inside it) raises Clicked, where the owner usually opens the colour dialog.
#include <QFrame>

#include <cstdint>

namespace vantor {

class TColorSwatch : public QFrame {
  Q_OBJECT
public:
  explicit TColorSwatch(uint32_t Color, QWidget* Parent = nullptr);
  uint32_t Color() const { return FColor; }
  void SetColor(uint32_t Value);

signals:
  void Clicked();

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  uint32_t FColor;
};

}  // namespace vantor
