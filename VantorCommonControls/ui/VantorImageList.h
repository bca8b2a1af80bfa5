#pragma once
// A list of equally sized images (animation frames), telling its users when it changes.
#include <QImage>
#include <QObject>
#include <vector>

class QPainter;

namespace vantor {

class TImageList : public QObject {
  Q_OBJECT
public:
  TImageList(int Width, int Height, QObject* Parent = nullptr);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return static_cast<int>(FImages.size()); }
  // Adds a frame (scaled to the list's size when it differs); returns its index.
  int Add(const QImage& Image);
  void Clear();
  const QImage& Image(int Index) const { return FImages.at(static_cast<size_t>(Index)); }
  void Draw(QPainter& Canvas, int X, int Y, int Index) const;

signals:
  void Changed();

private:
  int FWidth, FHeight;
  std::vector<QImage> FImages;
};

}  // namespace vantor
