/*
 * Paints its background from its own bitmap when one is set, else tiles a shared TBitmapHolder,
 * else falls back to the plain panel. The holder is followed through a TLinkChange whose OnChange
 * repaints, and through its destroyed signal, which clears the pointer. Both hooks are undone when
 * the holder is replaced or the panel is destroyed.
 */
#include "Paneles.h"

#include <QPainter>

namespace vantor {

TPaneles::TPaneles(QWidget* Parent) : TVantorPanel(Parent), FImageChangeLink(std::make_unique<TLinkChange>()) {
  FImageChangeLink->OnChange = [this](TBitmapHolder*) { update(); };
}

TPaneles::~TPaneles() {
  if (FBitmapHolder) FBitmapHolder->UnRegisterChanges(FImageChangeLink.get());
  disconnect(FHolderGone);
}

void TPaneles::SetBitmap(const QImage& Value) {
  FBitmap = Value.copy();
  if (FBitmapHolder) {
    // While a bitmap of its own is set, the holder's changes are ignored. An empty bitmap
    // registers the link again, unless it already has a sender.
    if (!FBitmap.isNull()) FBitmapHolder->UnRegisterChanges(FImageChangeLink.get());
    else if (!FImageChangeLink->Sender()) FBitmapHolder->RegisterChanges(FImageChangeLink.get());
  }
  update();
}

void TPaneles::SetBitmapHolder(TBitmapHolder* Value) {
  if (FBitmapHolder) FBitmapHolder->UnRegisterChanges(FImageChangeLink.get());
  disconnect(FHolderGone);
  FBitmapHolder = Value;
  if (Value) {
    Value->RegisterChanges(FImageChangeLink.get());
    FHolderGone = connect(Value, &QObject::destroyed, this, [this] {
      FBitmapHolder = nullptr;
      update();
    });
  }
  update();
}

void TPaneles::PaintBackground(QPainter& Painter) {
  const QRect area = rect();
  if (!FBitmap.isNull() && !FBitmap.size().isEmpty()) {
    TileImage(Painter, area, FBitmap);
  } else if (FBitmapHolder && !FBitmapHolder->isEmpty()) {
    FBitmapHolder->TiledOn(area, Painter);
  } else {
    TVantorPanel::PaintBackground(Painter);
  }
}

}  // namespace vantor
