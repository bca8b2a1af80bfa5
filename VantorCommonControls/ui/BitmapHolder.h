#pragma once
// One bitmap shared by several panels, which hear of its changes through change links.
#include <QImage>
#include <QObject>
#include <functional>
#include <vector>

class QPainter;

namespace vantor {

class TBitmapHolder;

// Covers Dest with copies of Image laid from its top-left corner, cut at its edges.
void TileImage(QPainter& Canvas, const QRect& Dest, const QImage& Image);

class TLinkChange {
public:
  TLinkChange() = default;
  virtual ~TLinkChange();
  TLinkChange(const TLinkChange&) = delete;
  TLinkChange& operator=(const TLinkChange&) = delete;

  // The holder this link is registered with, or null.
  TBitmapHolder* Sender() const { return FSender; }
  std::function<void(TBitmapHolder* Sender)> OnChange;
  virtual void Change();

private:
  friend class TBitmapHolder;
  TBitmapHolder* FSender = nullptr;
};

class TBitmapHolder : public QObject {
  Q_OBJECT
public:
  explicit TBitmapHolder(QObject* Parent = nullptr);
  ~TBitmapHolder() override;

  const QImage& Bitmap() const { return FBitmap; }
  // Copies the bitmap and tells every link.
  void SetBitmap(const QImage& Value);
  bool isEmpty() const { return FBitmap.isNull() || FBitmap.width() == 0 || FBitmap.height() == 0; }

  void RegisterChanges(TLinkChange* Link);
  void UnRegisterChanges(TLinkChange* Link);
  int LinkCount() const { return static_cast<int>(FClients.size()); }

  // Copies the bitmap from (Xsrc, Ysrc) into Dest.
  void DrawOn(const QRect& Dest, QPainter& Canvas, int Xsrc, int Ysrc) const;
  // Covers Dest with copies laid from its top-left corner, the last ones cut at its edges.
  void TiledOn(const QRect& Dest, QPainter& Canvas) const;
  // Stretches the bitmap over Dest.
  void StretchOn(const QRect& Dest, QPainter& Canvas) const;

private:
  void Change();

  QImage FBitmap;
  std::vector<TLinkChange*> FClients;
};

}  // namespace vantor
