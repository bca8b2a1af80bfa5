#pragma once
// A panel whose background is a tiled bitmap: its own, or else a shared holder's.
#include <QImage>
#include <QPointer>
#include <memory>

#include "BitmapHolder.h"
#include "VantorPanel.h"

namespace vantor {

class TPaneles : public TVantorPanel {
  Q_OBJECT
public:
  explicit TPaneles(QWidget* Parent = nullptr);
  ~TPaneles() override;

  const QImage& Bitmap() const { return FBitmap; }
  // Copies the bitmap. While one is set the holder's changes are not followed; an empty one
  // follows the holder again.
  void SetBitmap(const QImage& Value);
  TBitmapHolder* BitmapHolder() const { return FBitmapHolder; }
  void SetBitmapHolder(TBitmapHolder* Value);
  const TLinkChange& ImageChangeLink() const { return *FImageChangeLink; }

protected:
  void PaintBackground(QPainter& Painter) override;

private:
  QImage FBitmap;
  QPointer<TBitmapHolder> FBitmapHolder;
  std::unique_ptr<TLinkChange> FImageChangeLink;
  QMetaObject::Connection FHolderGone;
};

}  // namespace vantor
