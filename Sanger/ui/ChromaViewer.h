#pragma once
// One sample's chromatogram: the four traces (antialiased), the base letters under their
// peaks, an info line (letters, quality values or base numbers), quality bars, the trimmed
// ends, a cursor, a highlighted peak and a small tool box on the right.
//
// The picture is kept in a 32-bit image and redrawn only when something it shows changed and
// the viewer is on screen (ScrnVisible); the arithmetic of where things go is TChromaGeometry.
//
// The viewer does not own its sample unless bound with bReleaseOnExit. It hooks the sample's
// OnChange while bound and unhooks it whenever it lets go (clear, rebind, release, destroy).
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ChromaGeometry.h"

class QToolButton;
class TBrikAbstract;
class TBrikAbstractQV;
class TChromaDisplay;

using TChromaEvent = std::function<void(TChromaDisplay* Sender)>;
using TOnSelectBase = std::function<void(TChromaDisplay* Sender, int& BasePos)>;

class TChromaDisplay : public QWidget {
  Q_OBJECT
public:
  explicit TChromaDisplay(QWidget* Parent = nullptr);
  ~TChromaDisplay() override;

  // --- the two bitmaps shared by every viewer; the program owns them ---
  static void SetCursor(QImage* Value);
  static void SetQvBitmap(QImage* Value);
  static QImage* CursorBitmap();
  static QImage* QvBitmap();
  // Fill the stored bitmaps with the built-in pictures; nothing when none is stored.
  static void CreateCursorBitmap();
  static void CreateQvBitmap();
  static void CreateQvBitmapFilled();
  // Viewers alive now (the shared bitmaps may go only when this is 0).
  static int ViewerCount();

  // --- the sample ---
  // Binds Obj (nullptr, no chromatogram or too short a one leave the viewer empty).
  void BrikAssign(TBrikAbstractQV* Obj, bool bReleaseOnExit);
  // Frees the sample and clears the viewer.
  void BrikRelease();
  // Forgets the sample (not freed), resets cursor, view and highlights.
  void Clear();
  void ClearBitmap();
  TBrikAbstractQV* Brk() const { return FBrk; }
  std::string getBrkFullName() const;
  // The viewer frees its sample when it is released or destroyed.
  bool ReleaseBrikOnExit = false;

  // --- hit tests (x of the drawing surface) ---
  int getBaseAtMousePos(int XPos) const;
  bool IsInsideChroma(int XPos) const;

  // --- drawing ---
  void DrawChroma();
  void DrawChroma(QImage& aBitmap);
  // The on-screen picture, brought up to date when the viewer is on screen.
  const QImage& Bitmap();
  void CopyVisibleToClpbrd();
  void CopyAllToClipBoard();
  // Saves the on-screen picture as a BMP file (temporary name, then renamed).
  bool SaveBitmap(const std::string& FullFileName);
  void ShowSampleName();

  // --- properties ---
  bool ShowTraceA() const;
  void SetShowTraceA(bool Value);
  bool ShowTraceC() const;
  void SetShowTraceC(bool Value);
  bool ShowTraceG() const;
  void SetShowTraceG(bool Value);
  bool ShowTraceT() const;
  void SetShowTraceT(bool Value);
  bool ShowAsDots() const;
  void SetShowAsDots(bool Value);
  bool ShowLinks() const;
  void SetShowLinks(bool Value);
  bool ShowQvBars() const { return FShowQvBars; }
  void SetShowQvBars(bool Value) { FShowQvBars = Value; }
  bool ShowToolBox() const { return FShowToolBox; }
  void SetShowToolBox(bool Value);
  bool ShowMutations() const { return FShowSNP; }
  void SetShowMutations(bool Value);
  bool HilightSNPs() const { return FHilightSNP; }
  void SetHilightSNPs(bool Value);
  void SetShowSnpBtn(bool Value);
  bool ShowCursor() const;
  void SetShowCursor(bool Value);
  int CursPos() const { return FGeom.CursPos; }
  void SetCursPos(int Value);
  int SampleStart() const { return FGeom.SampleStart; }
  void SetSampleStart(int Value);
  bool AllowSelBase() const { return FAllowClick; }
  void SetAllowSelBase(bool Value) { FAllowClick = Value; }
  bool IsActive() const { return FActive; }
  void SetIsActive(bool Value);
  bool ScrnVisible() const { return FVisible; }
  void SetScrnVisible(bool Value);
  int InfoLinePos() const { return FGeom.InfoLinePos(); }
  void SetInfoLinePos(int Value);
  TInfoLnType InfoLineType() const { return FInfoLineType; }
  void SetInfoLineType(TInfoLnType Value);
  bool ShowBasesBelow() const { return FBasesTwice; }
  void SetShowBasesBelow(bool Value) { FBasesTwice = Value; }
  int HighlightBase() const { return FHighlightBase; }
  void SetHighlightBase(int Value);
  int HighlightSmpl() const { return FCrossAtSmpl; }
  void SetHighlightSmpl(int Value);
  float PeakScaleFactor() const { return FGeom.PeakScale; }
  // A scale set from outside is kept like one set with the peak-height buttons.
  void SetPeakScaleFactor(float Value) {
    FGeom.PeakScale = Value;
    FGeom.ManualScale = true;
  }
  QScrollBar* ScrollBar() const { return FScrollBar; }
  void SetScrollBar(QScrollBar* Value);
  int Bottom() const { return y() + height(); }
  void SetBottom(int Value) { resize(width(), Value - y()); }
  // Colours are $00BBGGRR.
  uint32_t TraceColorA() const { return FColors.A; }
  void SetTraceColorA(uint32_t Value);
  uint32_t TraceColorC() const { return FColors.C; }
  void SetTraceColorC(uint32_t Value);
  uint32_t TraceColorG() const { return FColors.G; }
  void SetTraceColorG(uint32_t Value);
  uint32_t TraceColorT() const { return FColors.T; }
  void SetTraceColorT(uint32_t Value);
  uint32_t TraceColorN() const { return FColors.N; }
  void SetTraceColorN(uint32_t Value);
  uint32_t SelectionColor() const { return FSelColor; }
  void SetSelectionColor(uint32_t Value);
  uint32_t ColorPasiveBkg() const { return FColorPasiveBkg; }
  void SetColorPasiveBkg(uint32_t Value);
  uint32_t ColorActiveBkg() const { return FColorActiveBkg; }
  void SetColorActiveBkg(uint32_t Value);
  uint32_t ColorBadEnds() const { return FBadEndsClr; }
  void SetColorBadEnds(uint32_t Value);
  // The view as laid out now (read only).
  const TChromaGeometry& Geometry() const { return FGeom; }

  TChromaEvent OnActivate;
  TOnSelectBase OnSelectBase;
  TChromaEvent OnChromaMseDwn;

  // The parts of the viewer: drawing surface and tool box.
  QWidget* Display = nullptr;
  QWidget* RightPnl = nullptr;
  QToolButton* ShowA = nullptr;
  QToolButton* ShowC = nullptr;
  QToolButton* ShowG = nullptr;
  QToolButton* ShowT = nullptr;
  QWidget* UpDown = nullptr;  // two arrow buttons, "UpDownUp" and "UpDownDown"
  QToolButton* btnShowLinks = nullptr;
  QToolButton* btnShowSamples = nullptr;
  QToolButton* btnHighlightSNP = nullptr;

protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* Watched, QEvent* e) override;

private:
  friend class TChromaSurface;
  struct TChangeHook;
  struct TLayers;

  void BuildToolBox();
  void LayoutParts();
  void ComputeGeometry();
  void ShowStart();
  void BrikChanged();
  void Unhook();
  void DisplayMouseDown(int X, int Y);
  void UpDownChanging(bool Up);
  // Marks the picture stale; it is drawn when next painted on screen.
  void Redraw();
  // The next picture draws traces and letters anew: the sample changed.
  void DropLayers();
  void EnsureDrawn();
  void PaintSurface(QPainter& p);
  // Draws the picture; traces and letters come from Layers, brought up to date for G (fresh
  // ones when none are given).
  void Render(QImage& Target, const TChromaGeometry& G, TLayers* Layers);
  // The samples First .. Last that reach the columns X0 .. X1 - 1.
  void DrawTraces(QPainter& p, const TChromaGeometry& G, int First, int Last, int X0, int X1);
  void DrawLetters(QPainter& p, const TChromaGeometry& G, int First, int Last, int X0, int X1, bool Bars);
  // Render, with a failure written on the picture instead of thrown.
  void SafeRender(QImage& Target, const TChromaGeometry& G, TLayers* Layers);
  // The peak scale fitted to what G shows, then SafeRender.
  void FitAndRender(QImage& Target, TChromaGeometry& G, TLayers* Layers);
  void RenderFailure(QImage& Target, const char* What);
  // Geometry for the current size and sample, then a redraw.
  void Recompute();
  // Text written over the current picture (until the next redraw).
  void WriteOnCanvas(const std::string& Text, int X, int Y, int PointSize);
  void ToolBoxColor();

  TBrikAbstractQV* FBrk = nullptr;
  TBrikAbstractQV* FRefusedBrk = nullptr;  // a too short sample handed over; freed as FBrk would be
  QPointer<QScrollBar> FScrollBar;
  QMetaObject::Connection FScrollConn;
  QImage FBitmap;
  bool FDirty = true;
  // Traces and letters of the picture on screen, kept while only the cursor or the view's
  // start moves; dropped while the viewer is off screen.
  std::unique_ptr<TLayers> FLayers;
  uint64_t FSampleGen = 0;  // counts the sample's changes, so the layers know when to go

  bool FHilightSNP = false;
  bool FShowSNP = true;
  uint32_t FBadEndsClr = 0xC0C0C0;
  uint32_t FColorPasiveBkg = 0xF9F0F1;
  uint32_t FColorActiveBkg = 0xEFFEEE;
  uint32_t ColorBckgrnd = 0xF9F0F1;
  int FHighlightBase = 0;
  RChromaColors FColors;
  uint32_t FSelColor = 0x00FFFF;
  bool FCursorVisib = true;
  int FCrossAtSmpl = 0;
  bool FAllowClick = true;
  bool FBasesTwice = true;
  bool FActive = false;
  bool FShowToolBox = true;
  bool FShowQvBars = true;
  bool FVisible = true;
  TInfoLnType FInfoLineType = ltQVs;
  int HilightFromSample = 0;
  int HilightToSample = 0;
  bool FUpDownHintShown = true;
  TChromaGeometry FGeom;
  // The view was centred on the cursor (not scrolled by hand), for this width, on this base
  // (as asked: it may lie outside the sample): a new width centres it again.
  bool FViewOnCursor = false;
  int FPlacedWidth = 0;
  int FCursWanted = 0;
};
