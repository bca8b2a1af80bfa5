#pragma once
// A row of controls that goes on to further rows when its width is too small for all of them
// at their own sizes, so that none is squeezed and its caption cut.
#include <QLayout>
#include <QList>

namespace vantor {

class TFlowLayout : public QLayout {
public:
  explicit TFlowLayout(QWidget* Parent = nullptr, int Spacing = 6);
  ~TFlowLayout() override;

  void addItem(QLayoutItem* Item) override;
  int count() const override { return static_cast<int>(FItems.size()); }
  QLayoutItem* itemAt(int Index) const override { return FItems.value(Index); }
  QLayoutItem* takeAt(int Index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override { return Arrange(QRect(0, 0, Width, 0), false); }
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& Rect) override;

private:
  int Arrange(const QRect& Rect, bool Apply) const;
  QList<QLayoutItem*> FItems;
  int FSpacing;
};

}  // namespace vantor
