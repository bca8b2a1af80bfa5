/*
 * Keeps its own copy of a bitmap together with a list of TLinkChange observers. Registering a link
 * sets the link's back pointer, and unregistering clears it. The destructor of each side
 * unregisters, so neither is left pointing at the other. SetBitmap notifies the links, and the
 * drawing helpers paint the bitmap copied, tiled or stretched.
 */
#include "BitmapHolder.h"

#include <QPainter>
#include <algorithm>

#include "VantorAssert.h"

namespace vantor {

TLinkChange::~TLinkChange() {
  // A link that dies first takes itself off its holder's list.
  if (FSender) FSender->UnRegisterChanges(this);
}

void TLinkChange::Change() {
  if (OnChange) OnChange(FSender);
}

TBitmapHolder::TBitmapHolder(QObject* Parent) : QObject(Parent) {}

TBitmapHolder::~TBitmapHolder() {
  while (!FClients.empty()) UnRegisterChanges(FClients.front());
}

void TBitmapHolder::SetBitmap(const QImage& Value) {
  FBitmap = Value.copy();
  Change();
}

void TBitmapHolder::Change() {
  // A link may unregister itself while it is told.
  const std::vector<TLinkChange*> clients = FClients;
  for (TLinkChange* link : clients)
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}

void TBitmapHolder::RegisterChanges(TLinkChange* Link) {
  if (!Link) return;
  Link->FSender = this;
  FClients.push_back(Link);
}

void TBitmapHolder::UnRegisterChanges(TLinkChange* Link) {
  auto it = std::find(FClients.begin(), FClients.end(), Link);
  if (it == FClients.end()) return;
  FClients.erase(it);
  Link->FSender = nullptr;
}

void TBitmapHolder::DrawOn(const QRect& Dest, QPainter& Canvas, int Xsrc, int Ysrc) const {
  VASSERT(!isEmpty());
  // The source rectangle has the same size as Dest, so nothing is scaled.
  Canvas.drawImage(Dest.topLeft(), FBitmap, QRect(Xsrc, Ysrc, Dest.width(), Dest.height()));
}

void TileImage(QPainter& Canvas, const QRect& Dest, const QImage& Image) {
  // An empty image returns here. A zero step would never move the loops on.
  if (Image.isNull() || Image.width() <= 0 || Image.height() <= 0) return;
  Canvas.save();
  // Clips to Dest so the last copies are cut; save and restore keep the caller's clip.
  Canvas.setClipRect(Dest, Qt::IntersectClip);
  // For example, Dest 100 wide with a 30 px image gives copies at x = 0, 30, 60 and 90, and the
  // last one is cut at 100.
  for (int y = Dest.top(); y <= Dest.bottom(); y += Image.height())
    for (int x = Dest.left(); x <= Dest.right(); x += Image.width()) Canvas.drawImage(x, y, Image);
  Canvas.restore();
}

void TBitmapHolder::TiledOn(const QRect& Dest, QPainter& Canvas) const {
  VASSERT(!isEmpty());
  TileImage(Canvas, Dest, FBitmap);
}

void TBitmapHolder::StretchOn(const QRect& Dest, QPainter& Canvas) const {
  VASSERT(!isEmpty());
  Canvas.drawImage(Dest, FBitmap, QRect(0, 0, FBitmap.width() - 1, FBitmap.height() - 1));
}

}  // namespace vantor
