#pragma once
// A captioned panel that collapses to a thin bar and expands again when the small fold button
// in one of its corners is clicked. Its child controls live on the inner client panel.
#include <QFont>
#include <QImage>
#include <functional>

#include "Paneles.h"

namespace vantor {

enum TFoldStatus : uint8_t { fsExpanded, fsCollapsed };
enum TFoldPosition : uint8_t { fpLeftTop, fpRightTop, fpLeftBottom, fpRightBottom };
enum TFoldOrientation : uint8_t { foHorizontal, foVertical };

class TFoldPanel;
using TFoldClickEvent = std::function<void(TFoldPanel* Sender, TFoldStatus Status, bool& DoFoldAction)>;
using TFoldNotify = std::function<void(TFoldPanel* Sender)>;

class TFoldPanelClient : public TPaneles {
  Q_OBJECT
public:
  explicit TFoldPanelClient(TFoldPanel* Owner);
  int MyDiff = 0;          // width of the fold strip the client gives up
  bool NoFolding = false;  // folding is off: the client fills the panel
  TFoldPanel* FoldPanel() const { return FFoldPanel; }

private:
  TFoldPanel* FFoldPanel;
};

class TFoldPanel : public TVantorPanel {
  Q_OBJECT
public:
  explicit TFoldPanel(QWidget* Parent = nullptr);
  ~TFoldPanel() override;

  TFoldStatus FoldStatus() const { return FFoldStatus; }
  void SetFoldStatus(TFoldStatus Value);
  void Expand() { SetFoldStatus(fsExpanded); }
  void Collaps() { SetFoldStatus(fsCollapsed); }
  bool isExpanded() const { return FFoldStatus == fsExpanded; }
  bool isCollapsed() const { return FFoldStatus == fsCollapsed; }

  bool Folding() const { return FFolding; }
  void SetFolding(bool Value);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& Value);
  const QFont& CaptionFont() const { return FCaptionFont; }
  void SetCaptionFont(const QFont& Value);
  const QImage& GlyphExpand() const { return FExpandGlyph; }
  // An empty image brings back the built-in glyph.
  void SetGlyphExpand(const QImage& Value);
  const QImage& GlyphCollaps() const { return FCollapsGlyph; }
  void SetGlyphCollaps(const QImage& Value);
  bool StoreExpandGlyph() const { return FStoreExpandGlyph; }
  bool StoreCollapsGlyph() const { return FStoreCollapsGlyph; }
  const QImage& ActiveExpandGlyph() const { return FActiveExpandGlyph; }
  const QImage& ActiveCollapsGlyph() const { return FActiveCollapsGlyph; }
  bool Seperated() const { return FSeperated; }
  void SetSeperated(bool Value);
  TBevelCut SeperatorLineStyle() const { return FLineStyle; }
  void SetSeperatorLineStyle(TBevelCut Value);
  TFoldPosition FoldPosition() const { return FFoldPosition; }
  void SetFoldPosition(TFoldPosition Value);
  TColor FoldActiveColor() const { return FFoldActiveColor; }
  void SetFoldActiveColor(TColor Value);
  TFoldOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TFoldOrientation Value);
  const QImage& Bitmap() const { return FClientWindow->Bitmap(); }
  void SetBitmap(const QImage& Value) { FClientWindow->SetBitmap(Value); }
  TBitmapHolder* BitmapHolder() const { return FClientWindow->BitmapHolder(); }
  void SetBitmapHolder(TBitmapHolder* Value) { FClientWindow->SetBitmapHolder(Value); }
  int CollapsedHeight() const;
  int CollapsedWidth() const;
  TBevelCut ClientBevelInner() const { return FClientWindow->BevelInner(); }
  void SetClientBevelInner(TBevelCut Value) { FClientWindow->SetBevelInner(Value); }
  TBevelCut ClientBevelOuter() const { return FClientWindow->BevelOuter(); }
  void SetClientBevelOuter(TBevelCut Value) { FClientWindow->SetBevelOuter(Value); }
  int ClientBevelWidth() const { return FClientWindow->BevelWidth(); }
  void SetClientBevelWidth(int Value) { FClientWindow->SetBevelWidth(Value); }

  // The inner panel: parent of every child control.
  TFoldPanelClient* GetClientWindow() const { return FClientWindow; }
  // Where the fold button was last drawn (its hit area).
  QRect FoldRect() const { return FFoldRect; }
  // The glyph shown now is the tinted one (the mouse is over the button).
  bool ShowingActiveGlyph() const { return FMouseInButton; }
  bool FoldButtonDown() const { return FFoldBtnDown; }

  TFoldClickEvent OnFoldClick;
  TFoldClickEvent OnFoldClicked;
  TFoldNotify BeforeExpand;
  TFoldNotify AfterExpand;
  TFoldNotify BeforeCollaps;
  TFoldNotify AfterCollaps;

  // The client's layout plus the frame and the fold strip; the bar alone in the folding
  // direction while collapsed.
  QSize sizeHint() const override { return Hint(false); }
  QSize minimumSizeHint() const override { return Hint(true); }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void FrameChanged() override;
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  friend struct TFoldLeaveWatch;
  const QImage& CurrentGlyph() const;
  int BevelInset() const;
  int BarSize() const;
  int StripSize() const;
  QSize Hint(bool Minimum) const;
  void LoadBuiltInGlyphs();
  void SetGlyph(QImage& Glyph, bool& UserSet, const QImage& Value);
  void MakeActiveGlyphs();
  void LayoutClient();
  void LockDim();
  void UnlockDim();
  void ResizeFolded(int Size);
  void MouseLeftButton();  // the leave watch found the mouse elsewhere
  void FoldClick();

  TFoldPanelClient* FClientWindow;
  TFoldStatus FFoldStatus = fsCollapsed;
  bool FDimLock = false;
  QImage FExpandGlyph, FCollapsGlyph;
  QImage FActiveExpandGlyph, FActiveCollapsGlyph;
  bool FStoreExpandGlyph = false;
  bool FStoreCollapsGlyph = false;
  TColor FFoldActiveColor = clAqua;
  TFoldPosition FFoldPosition = fpLeftTop;
  bool FFoldBtnDown = false;
  bool FSeperated = true;
  TBevelCut FLineStyle = bvLowered;
  QRect FFoldRect;
  QPoint FLastPoint;
  int FLastDim = 0;
  QString FCaption;
  QFont FCaptionFont;
  bool FFolding = true;
  bool FIsFoldClick = false;
  TFoldOrientation FOrientation = foVertical;
  bool FMouseIsDown = false;
  bool FMouseInButton = false;
  bool FClickDown = false;
  // Size limits in the locked direction before the lock, given back when it is released.
  int FSavedMin = 0, FSavedMax = QWIDGETSIZE_MAX;
  bool FLockedVertical = true;
};

// The built-in glyph of that name ("EXPAND_H", "COLLAPS_H", "EXPAND_V", "COLLAPS_V").
QImage FoldGlyph(const char* Name);

}  // namespace vantor
