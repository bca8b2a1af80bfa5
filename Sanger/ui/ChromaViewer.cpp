/*
 * Implements one chromatogram viewer: it binds to a sample, keeps its view in a TChromaGeometry
 * and paints into an off-screen bitmap FBitmap that a child surface copies to the screen. Setters
 * and events call Redraw, which only marks the picture dirty and asks for a paint. EnsureDrawn
 * renders when a paint or a copy needs the picture, and only while the viewer is on screen. Render
 * lays the background marks, the cursor, a trace layer, a cross and a letter layer on top of one
 * another. The two layers are kept between pictures under a key of everything they depend on, so
 * an unchanged layer is reused and a sideways scroll slides the kept pixels and redraws only a few
 * columns. The cursor and quality-bar images and the viewer count are shared by every viewer.
 */
#include "ChromaViewer.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "AtomicFile.h"
#include "SmplBrkAbstractQv.h"
#include "VantorAssert.h"
#include "VantorColors.h"
#include "VantorTPU.h"

namespace {

// Set through SetCursor and SetQvBitmap; the viewers read them and fill them through the Create*
// methods.
QImage* GCursorBmp = nullptr;
QImage* GQvBmp = nullptr;
// Counts live viewers: the constructor adds one and the destructor takes one away.
int GViewers = 0;

// Room kept on the right for RightPnl while the toolbox shows; the drawing surface gets the rest
// of the width.
constexpr int kToolBoxWidth = 33;
// The passive colour is used as it is; the active one is first passed through ScaleColor with 80
// in ToolBoxColor.
constexpr uint32_t kToolBoxPassive = 0xF9F0F1;
constexpr uint32_t kToolBoxActive = 0xEFFEEE;
const QColor kNavy(0x00, 0x00, 0x7F);

using vantor::ToQColor;

// Upper-cases ASCII letters only; every other byte, such as '-', comes back unchanged ('a', 97,
// becomes 'A', 65).
char Up(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// RPixRect keeps its right and bottom edges, QRect wants a width and a height: Left 10 and Right
// 25 give a width of 15.
QRect ToRect(const RPixRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

// Point sizes as the viewer's layout counts them (96 pixels per inch).
QFont ViewerFont(int PointSize, bool Bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  // Points become pixels at 96 per inch and are rounded: 6 pt gives 8 px, 7 pt gives 9 px (9.33)
  // and 8 pt gives 11 px (10.67). The size is never below 1 px.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(PointSize * 96.0 / 72.0))));
  if (Bold) f.setWeight(QFont::DemiBold);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// Letters and numbers of the info line and the letter row are few and repeat on every
// redraw: their layout is made once.
enum TTextFont { tfSmall, tfLetter, tfCount };

// Both fonts are built on the first call: tfSmall is 6 pt and tfLetter is 7 pt demibold.
const QFont& CachedFont(TTextFont Which) {
  static const std::array<QFont, tfCount> fonts = {ViewerFont(6), ViewerFont(7, true)};
  return fonts[Which];
}

void DrawCached(QPainter& p, TTextFont Which, int X, int Y, const QString& Text) {
  // One hash per font, keyed by the text. Each text is laid out once with that font and the
  // identity transform, and the entry stays in the hash from then on.
  static std::array<QHash<QString, QStaticText>, tfCount> cache;
  auto it = cache[Which].find(Text);
  if (it == cache[Which].end()) {
    QStaticText st(Text);
    st.setTextFormat(Qt::PlainText);
    st.setPerformanceHint(QStaticText::AggressiveCaching);
    st.prepare(QTransform(), CachedFont(Which));
    it = cache[Which].insert(Text, st);
  }
  p.drawStaticText(X, Y, *it);
}

QString LetterText(char c) {
  // Builds 256 one-character strings, one for each byte value. The char is read as unsigned, so
  // bytes above 127 index 128..255 and never a negative slot.
  static const std::array<QString, 256> texts = [] {
    std::array<QString, 256> t;
    for (int i = 0; i < 256; ++i) t[i] = QString(QChar(static_cast<char16_t>(i)));
    return t;
  }();
  return texts[static_cast<unsigned char>(c)];
}

QString NumberText(int n) {
  // Numbers from 0 to 100, the usual range of QVs and the small base positions, come from a table
  // built once; any other number is formatted on every call.
  static const std::array<QString, 101> small = [] {
    std::array<QString, 101> t;
    for (int i = 0; i <= 100; ++i) t[i] = QString::number(i);
    return t;
  }();
  return (n >= 0 && n <= 100) ? small[n] : QString::number(n);
}

// Fills a shared bitmap with horizontal lines of the given $00BBGGRR colours, top to bottom.
void FillRows(QImage& Img, int Width, std::initializer_list<uint32_t> Rows) {
  // The image is replaced by one with one row per colour, each row Width pixels long:
  // CreateCursorBitmap gives a 1×5 image that Render stretches into the cursor rectangle.
  Img = QImage(Width, static_cast<int>(Rows.size()), QImage::Format_RGB32);
  int y = 0;
  for (uint32_t c : Rows) {
    const QRgb rgb = ToQColor(c).rgb();
    for (int x = 0; x < Width; ++x) Img.setPixel(x, y, rgb);
    ++y;
  }
}

}  // namespace

// The drawing surface: shows the viewer's picture and reports presses on it.
class TChromaSurface : public QWidget {
public:
  // WA_OpaquePaintEvent suits it because PaintSurface covers every pixel: first the bitmap, then
  // the background wherever the bitmap falls short.
  explicit TChromaSurface(TChromaDisplay* Owner) : QWidget(Owner), FOwner(Owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    FOwner->PaintSurface(p);
  }
  void mousePressEvent(QMouseEvent* e) override {
    // Only left presses count. An exception from the press handler, which calls into the sample
    // and the geometry, is drawn as a message into the viewer's bitmap and does not reach Qt's
    // event loop.
    if (e->button() != Qt::LeftButton) return;
    try {
      FOwner->DisplayMouseDown(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
    } catch (const std::exception& ex) {
      FOwner->RenderFailure(FOwner->FBitmap, ex.what());
      update();
    }
  }

private:
  TChromaDisplay* FOwner;
};

// The sample's change event while this viewer is bound to it; recognisable, so the viewer
// unhooks only its own hook.
struct TChromaDisplay::TChangeHook {
  // Unhook reads this back through target<TChangeHook>() and clears the sample's event only when
  // it points to this viewer. A handler set by another viewer or by other code is left in place.
  TChromaDisplay* Viewer;
  void operator()(TBrikAbstract*) const { Viewer->BrikChanged(); }
};

namespace {

// What a layer of the picture depends on: the samples drawn and where, and how it looks.
struct TLayerKey {
  const void* Brk = nullptr;
  // Clear and BrikChanged raise FSampleGen. A sample that was changed or bound again therefore
  // never matches an old layer, even if a new sample sits at the same address.
  uint64_t SampleGen = 0;
  int Width = 0, Height = 0;
  int First = 0, Last = -1;  // samples drawn
  int Shift = 0, Deviation = 0;
  // The display options as numbers; any change to one of them makes the layer be drawn again from
  // scratch.
  std::vector<uint64_t> Look;
  // What is drawn, over the view: the sample may be changed without a word before a redraw.
  uint64_t Content = 0;
  // Equality covers every field, Content included, so an unchanged key lets UpdateLayer keep the
  // image as it is.
  bool operator==(const TLayerKey&) const = default;
  // The same layer, only slid sideways: the view started elsewhere.
  bool SlidFrom(const TLayerKey& o) const {
    return Brk == o.Brk && SampleGen == o.SampleGen && Width == o.Width && Height == o.Height &&
           Deviation == o.Deviation && Look == o.Look && Shift - o.Shift == o.First - First;
  }
};

// A transparent layer of the picture kept between pictures. A view that slides is served by
// sliding the layer and drawing only the columns that changed.
struct TLayer {
  // ARGB, transparent wherever nothing is drawn, so Render can draw the layer over the picture
  // with drawImage.
  QImage Img;
  TLayerKey Key;
  // False before the first UpdateLayer and after DropLayers; either forces a full redraw.
  bool Valid = false;
};

}  // namespace

// The traces, laid over the marks, and the letters with their links, boxes and quality bars,
// laid over the traces and the cross.
struct TChromaDisplay::TLayers {
  // Each viewer keeps its own pair; SetScrnVisible(false) replaces them with empty ones.
  TLayer Traces, Letters;
};

namespace {

// The raw bit pattern of the value, so that any change to a value such as PeakScale also changes
// the key.
uint64_t Bits(float v) {
  uint32_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

uint64_t Bits(double v) {
  uint64_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

// One step of an xor-then-multiply hash over 64-bit words; the order of the words changes the
// result.
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }

// Brings Layer up to Key; Draw paints the columns X0 .. X1 - 1 (already cleared and clipped).
// Margin: how far a sample's drawing reaches beside its own column.
void UpdateLayer(TLayer& Layer, TLayerKey&& Key, QSize Size, int Margin,
                 const std::function<void(QPainter&, int X0, int X1)>& Draw) {
  if (Layer.Valid && Key == Layer.Key) return;
  QImage& img = Layer.Img;
  const int w = Size.width();
  // Clamps the span to the image, then clears it with the Source mode, because a transparent fill
  // under SourceOver would leave the old pixels. Draw then paints with normal blending, clipped to
  // the span.
  const auto paint = [&](int X0, int X1) {
    X0 = std::max(X0, 0);
    X1 = std::min(X1, w);
    if (X1 <= X0) return;
    QPainter p(&img);
    const QRect area(X0, 0, X1 - X0, img.height());
    p.setClipRect(area);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Draw(p, X0, X1);
  };
  const TLayerKey& old = Layer.Key;
  // The pixel distance the drawing moved since the last picture.
  const int dx = Key.Shift - old.Shift;
  // Slides only when the images match in size and the move is less than half the width (under 300
  // px for a 600 px layer); anything else, the first picture included, is drawn in full.
  if (Layer.Valid && Key.SlidFrom(old) && std::abs(dx) < w / 2) {
    // Slide the columns that stay, then draw what is new: the strip that came into view, and
    // both ends of what is drawn where they were and where they are now.
    for (int y = 0; y < img.height(); ++y) {
      // memmove because source and destination overlap. For w 600 and dx 20, pixels 0..579 go to
      // 20..599 and pixels 0..19 are cleared to transparent.
      auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
      if (dx > 0) {
        std::memmove(row + dx, row, sizeof(uint32_t) * static_cast<size_t>(w - dx));
        std::fill(row, row + dx, 0u);
      } else if (dx < 0) {
        std::memmove(row, row - dx, sizeof(uint32_t) * static_cast<size_t>(w + dx));
        std::fill(row + w + dx, row + w, 0u);
      }
    }
    // The new strip is widened by Margin, since samples just outside it draw into it. Four more
    // spans cover where the traces start (Deviation) and end (Last + Shift), now and before the
    // slide; the old positions move by dx together with the pixels.
    std::vector<std::pair<int, int>> spans;
    if (dx > 0) spans.emplace_back(0, dx + Margin);
    if (dx < 0) spans.emplace_back(w + dx - Margin, w);
    for (int x : {Key.Deviation, old.Deviation + dx, Key.Last + Key.Shift, old.Last + old.Shift + dx})
      spans.emplace_back(x - Margin, x + Margin + 1);
    // Sorted spans are merged when they overlap or touch, so each column is painted once: (0,23),
    // (10,17), (50,57) become paint(0,23) and paint(50,57). Negative starts are clamped inside
    // paint.
    std::sort(spans.begin(), spans.end());
    auto [from, to] = spans.front();
    for (size_t i = 1; i < spans.size(); ++i) {
      if (spans[i].first <= to) {
        to = std::max(to, spans[i].second);
        continue;
      }
      paint(from, to);
      std::tie(from, to) = spans[i];
    }
    paint(from, to);
  } else {
    // A new image is made only when the size changed; paint(0, w) clears the whole width anyway.
    if (img.size() != Size) img = QImage(Size, QImage::Format_ARGB32_Premultiplied);
    paint(0, w);
  }
  // The key is stored only after painting, so a failure partway through leaves the old key in
  // place.
  Layer.Key = std::move(Key);
  Layer.Valid = true;
}

}  // namespace

// ---------------------------------------------------------------- shared bitmaps

void TChromaDisplay::SetCursor(QImage* Value) { GCursorBmp = Value; }
void TChromaDisplay::SetQvBitmap(QImage* Value) { GQvBmp = Value; }
QImage* TChromaDisplay::CursorBitmap() { return GCursorBmp; }
QImage* TChromaDisplay::QvBitmap() { return GQvBmp; }
// Only viewers still alive are counted.
int TChromaDisplay::ViewerCount() { return GViewers; }

// Fills the shared cursor image as 1 pixel wide and 5 rows tall; does nothing while no image has
// been set.
void TChromaDisplay::CreateCursorBitmap() {
  if (GCursorBmp) FillRows(*GCursorBmp, 1, {0x0000FF, 0x0000FF, 0x0000E0, 0x0000D0, 0x0000C0});
}

// Fills the shared quality-bar image as 1 pixel wide and 8 rows. CreateQvBitmapFilled fills the
// same image, so the last of the two calls decides what is used.
void TChromaDisplay::CreateQvBitmap() {
  if (GQvBmp)
    FillRows(*GQvBmp, 1, {0x00FF00, 0x00F000, 0x00E800, 0x00E000, 0x00D800, 0x00D000, 0x00C800, 0x00C000});
}

void TChromaDisplay::CreateQvBitmapFilled() {
  if (GQvBmp) FillRows(*GQvBmp, 7, {0x00FF00, 0x00FF00, 0x00E000, 0x00D000, 0x00C000});
}

// ---------------------------------------------------------------- construction

TChromaDisplay::TChromaDisplay(QWidget* Parent) : QWidget(Parent), FLayers(std::make_unique<TLayers>()) {
  // A hidden widget gets its resize event only when it is shown, so the geometry is given the same
  // 200×86 here and the parts are laid out at once.
  ++GViewers;
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  Display = new TChromaSurface(this);
  BuildToolBox();
  resize(200, 86);
  FGeom.SetSize(200, 86);
  FGeom.SetInfoLinePos(25);
  LayoutParts();
  // Gives PaintSurface a background-coloured picture before any sample is bound.
  FBitmap = QImage(Display->size(), QImage::Format_RGB32);
  FBitmap.fill(ToQColor(ColorBckgrnd));
}

// With ReleaseBrikOnExit set, a refused sample is freed, and so is a bound one, through
// BrikRelease. BrikAssign sets at most one of FRefusedBrk and FBrk. Without the flag the viewer
// only unhooks itself, so the sample no longer calls back into it.
TChromaDisplay::~TChromaDisplay() {
  if (ReleaseBrikOnExit) {
    delete FRefusedBrk;
    FRefusedBrk = nullptr;
    BrikRelease();
  } else {
    Unhook();
  }
  --GViewers;
}

void TChromaDisplay::BuildToolBox() {
  RightPnl = new QWidget(this);
  RightPnl->setAutoFillBackground(true);
  // The filter catches double clicks on the panel, which hide the toolbox (see eventFilter).
  RightPnl->installEventFilter(this);
  QFont small = font();
  small.setPixelSize(10);
  // The trace and option switches keep their state as the checked state of these buttons, read
  // back through isChecked; every click redraws.
  const auto button = [&](const char* Caption, const char* Hint, QRect Geometry, bool Down) {
    auto* b = new QToolButton(RightPnl);
    b->setText(QString::fromUtf8(Caption));
    b->setToolTip(QString::fromUtf8(Hint));
    b->setCheckable(true);
    b->setChecked(Down);
    b->setFont(small);
    b->setGeometry(Geometry);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this] { Redraw(); });
    return b;
  };
  ShowA = button("A", "Show/hide A trace", QRect(2, 1, 15, 16), true);
  ShowC = button("C", "Show/hide C trace", QRect(2, 17, 15, 16), true);
  ShowT = button("T", "Show/hide T trace", QRect(17, 17, 15, 16), true);
  ShowG = button("G", "Show/hide G trace", QRect(17, 1, 15, 16), true);
  btnShowLinks = button("L", "Show the links between peaks and bases", QRect(9, 65, 18, 18), false);
  btnShowSamples = button("S", "Show the actual sample points", QRect(9, 82, 18, 18), false);
  btnHighlightSNP = button("M", "Highlight mutations\nShow mutations in purple, all other bases in gray",
                           QRect(9, 99, 18, 18), false);
  // The M button also sets FHilightSNP, which SetHilightSNPs stores before it redraws once more.
  connect(btnHighlightSNP, &QToolButton::clicked, this, [this](bool Down) { SetHilightSNPs(Down); });

  // Two auto-repeating arrows: holding one down keeps calling UpDownChanging, and each call scales
  // the peaks one more step.
  UpDown = new QWidget(RightPnl);
  UpDown->setGeometry(9, 38, 17, 25);
  UpDown->setToolTip(QStringLiteral("Peak height (resize the peaks vertically)"));
  const auto arrow = [&](const char* Name, Qt::ArrowType Type, QRect Geometry, bool Up) {
    auto* b = new QToolButton(UpDown);
    b->setObjectName(QString::fromUtf8(Name));
    b->setArrowType(Type);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(Geometry);
    connect(b, &QToolButton::clicked, this, [this, Up] { UpDownChanging(Up); });
  };
  arrow("UpDownUp", Qt::UpArrow, QRect(0, 0, 17, 12), true);
  arrow("UpDownDown", Qt::DownArrow, QRect(0, 12, 17, 13), false);
  ToolBoxColor();
}

void TChromaDisplay::ToolBoxColor() {
  QPalette pal = RightPnl->palette();
  pal.setColor(QPalette::Window, ToQColor(FActive ? ScaleColor(kToolBoxActive, 80) : kToolBoxPassive));
  RightPnl->setPalette(pal);
}

// With the toolbox hidden the surface takes the full width; it is clamped at 0 when the viewer is
// narrower than the toolbox.
void TChromaDisplay::LayoutParts() {
  const int w = width(), h = height();
  RightPnl->setVisible(FShowToolBox);
  if (FShowToolBox) RightPnl->setGeometry(w - kToolBoxWidth, 0, kToolBoxWidth, h);
  Display->setGeometry(0, 0, std::max(0, FShowToolBox ? w - kToolBoxWidth : w), h);
}

void TChromaDisplay::resizeEvent(QResizeEvent*) {
  FGeom.SetSize(width(), height());
  LayoutParts();
  QImage old = FBitmap;
  // The new bitmap is at least 1×1, so it is never null.
  FBitmap = QImage(Display->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  FBitmap.fill(ToQColor(ColorBckgrnd));
  // With a sample, Recompute works out the geometry for the new size and marks the picture dirty.
  // Without one, the old picture is copied into the top-left corner.
  if (FBrk) {
    Recompute();
  } else {
    // An empty viewer keeps what it shows (black, or the too-short message).
    QPainter p(&FBitmap);
    p.drawImage(0, 0, old);
  }
}

bool TChromaDisplay::eventFilter(QObject* Watched, QEvent* e) {
  // A double click on the panel hides the toolbox and is consumed.
  if (Watched == RightPnl && e->type() == QEvent::MouseButtonDblClick) {
    SetShowToolBox(false);
    return true;
  }
  return QWidget::eventFilter(Watched, e);
}

// ---------------------------------------------------------------- binding

void TChromaDisplay::Unhook() {
  if (!FBrk) return;
  const TChangeHook* hook = FBrk->OnChange.target<TChangeHook>();
  if (hook && hook->Viewer == this) FBrk->OnChange = nullptr;
}

// Resets everything that belongs to a sample and deactivates the viewer without calling
// OnActivate. The sample itself is not freed here.
void TChromaDisplay::Clear() {
  Unhook();
  ++FSampleGen;
  FBrk = nullptr;
  FRefusedBrk = nullptr;
  FActive = false;
  ColorBckgrnd = FColorPasiveBkg;
  ToolBoxColor();
  FHighlightBase = 0;
  FCrossAtSmpl = 0;
  FViewOnCursor = false;
  FGeom.Reset();
  HilightFromSample = 0;
  HilightToSample = 0;
  ClearBitmap();
}

// Clearing FDirty keeps EnsureDrawn from rendering over the cleared picture.
void TChromaDisplay::ClearBitmap() {
  FBitmap.fill(ToQColor(ColorBckgrnd));
  FDirty = false;
  Display->update();
}

// Clear unhooks the previous sample before the new one is taken. A null or refused sample leaves a
// black picture.
void TChromaDisplay::BrikAssign(TBrikAbstractQV* Obj, bool bReleaseOnExit) {
  Clear();
  // A resize may still be on its way to a hidden viewer: lay out for the size it has now.
  FGeom.SetSize(width(), height());
  LayoutParts();
  FBitmap = QImage(Display->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  FBitmap.fill(Qt::black);
  FDirty = false;
  Display->update();
  if (!Obj) return;
  // Refused when there is no chromatogram, fewer than 50 samples or fewer than 5 bases: 40 samples
  // are too few. The message is written only when a chromatogram exists.
  if (!Obj->HasChroma() || Obj->NoOfSamples() < 50 || Obj->NoOfBases() < 5) {
    // Not shown, but a sample handed over with ownership is still freed with the viewer.
    FRefusedBrk = Obj;
    ReleaseBrikOnExit = bReleaseOnExit;
    if (Obj->HasChroma()) WriteOnCanvas("This chromatogram is too short.", 50, 20, 8);
    return;
  }
  ReleaseBrikOnExit = bReleaseOnExit;
  FBrk = Obj;
  // Replaces any handler the sample had before.
  FBrk->OnChange = TChangeHook{this};
  // The old connection is cut first, so the bar drives this binding once. Its range is 1..n with a
  // page of n/20, at least 1: 8000 samples give a page of 400.
  if (FScrollBar) {
    QObject::disconnect(FScrollConn);
    const int n = FBrk->NoOfSamples();
    FScrollBar->setRange(1, n);
    FScrollBar->setValue(1);
    FScrollBar->setSingleStep(5);
    FScrollBar->setPageStep(std::max(1, n / 20));
    FScrollConn = connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int v) { SetSampleStart(v); });
  }
  ComputeGeometry();
  ShowStart();
}

// The pointer is taken before Clear nulls FBrk, and Clear unhooks it, so deleting it cannot call
// back into this viewer.
void TChromaDisplay::BrikRelease() {
  TBrikAbstractQV* b = FBrk;
  Clear();
  delete b;
}

void TChromaDisplay::ComputeGeometry() {
  FGeom.SetSize(width(), height());
  FGeom.ComputeGeometry(*FBrk);
}

// Puts the scroll bar back at 1 and the cursor on the base nearest sample number width()/2 (400
// for an 800 px viewer).
void TChromaDisplay::ShowStart() {
  if (FScrollBar) FScrollBar->setValue(1);
  SetCursPos(FBrk->Sample2BaseApprox(width() / 2));
}

// Raising FSampleGen and dropping the layers forces a full redraw. A cursor beyond the last base
// is pulled back: cursor 520 on a sample now 500 bases long goes to 500.
void TChromaDisplay::BrikChanged() {
  VASSERT_MSG(FBrk, "ChromaViewer: change event without a sample");
  ++FSampleGen;
  DropLayers();
  // Called from inside the sample: nothing may be thrown back into it.
  try {
    if (FGeom.CursPos <= FBrk->NoOfBases())
      Redraw();
    else
      SetCursPos(FBrk->NoOfBases());
  } catch (const std::exception& e) {
    RenderFailure(FBitmap, e.what());
  }
}

std::string TChromaDisplay::getBrkFullName() const {
  VASSERT_MSG(FBrk, "TChromaDisplay.GetBrikFullName -> Brk=NIL");
  return FBrk->FileNameParent();
}

// ---------------------------------------------------------------- view and cursor

namespace {

// The parts of a view that a cursor move or a scroll can change.
auto ViewOf(const TChromaGeometry& G) {
  // Only these parts are compared; a change in size or peak scale does not count as a change of
  // view.
  return std::make_tuple(G.SampleStart, G.SampleEnd, G.ChromaShift, G.SmplDeviation, G.CursPos, G.CursAtSmpl,
                         G.CursorInsideSeq);
}

}  // namespace

// Records the wanted base and the width it was placed for, so that Recompute can centre again
// after the width changes.
void TChromaDisplay::SetCursPos(int Value) {
  if (!FBrk) return;
  const auto before = ViewOf(FGeom);
  // A hidden viewer gets its resize event only when shown: centre for the width it has now (the
  // resize event does the rest).
  if (FGeom.Width() != width()) FGeom.SetSize(width(), FGeom.Height());
  FGeom.SetCursPos(*FBrk, Value);
  FViewOnCursor = true;
  FPlacedWidth = FGeom.Width();
  FCursWanted = Value;
  // A viewer whose view did not change is not painted again.
  if (ViewOf(FGeom) != before) Redraw();
}

// The view no longer follows the cursor, so a resize does not centre it again. NoOfSamples is read
// again because the sample may have changed length.
void TChromaDisplay::SetSampleStart(int Value) {
  if (!FBrk) return;
  FViewOnCursor = false;
  const auto before = ViewOf(FGeom);
  FGeom.NoOfSamples = FBrk->NoOfSamples();
  FGeom.SetSampleStart(Value);
  if (ViewOf(FGeom) != before) Redraw();
}

// The value is kept even without a sample. A value outside 1..NoOfBases clears the highlighted
// span; a base inside it gets its sample span from the sample's ComputeDomeMargins.
void TChromaDisplay::SetHighlightBase(int Value) {
  FHighlightBase = Value;
  if (FBrk) {
    if (Value <= 0 || Value > FBrk->NoOfBases()) {
      HilightFromSample = HilightToSample = 0;
    } else {
      FBrk->ComputeDomeMargins(Value, HilightFromSample, HilightToSample);
    }
  }
  Redraw();
}

void TChromaDisplay::SetHighlightSmpl(int Value) {
  FCrossAtSmpl = Value;
  Redraw();
}

// Nothing happens when the value is unchanged, so OnActivate fires only when the viewer actually
// becomes active.
void TChromaDisplay::SetIsActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  ToolBoxColor();
  ColorBckgrnd = Value ? FColorActiveBkg : FColorPasiveBkg;
  Redraw();
  if (Value && OnActivate) OnActivate(this);
}

// Redraws only when the viewer comes back on screen; while it is hidden Redraw just leaves FDirty
// set.
void TChromaDisplay::SetScrnVisible(bool Value) {
  const bool was = FVisible;
  FVisible = Value;
  if (Value && !was) Redraw();
  // Off screen the trace layer only takes memory (a stack may hold hundreds of viewers).
  if (!Value) *FLayers = TLayers();
}

int TChromaDisplay::getBaseAtMousePos(int XPos) const { return FBrk ? FGeom.BaseAtX(*FBrk, XPos) : -1; }

bool TChromaDisplay::IsInsideChroma(int XPos) const { return FBrk && FGeom.IsInsideChroma(XPos); }

// Only cuts the old connection; the new bar is wired and ranged at the next BrikAssign.
void TChromaDisplay::SetScrollBar(QScrollBar* Value) {
  QObject::disconnect(FScrollConn);
  FScrollBar = Value;
}

// ---------------------------------------------------------------- display options

bool TChromaDisplay::ShowTraceA() const { return ShowA->isChecked(); }
bool TChromaDisplay::ShowTraceC() const { return ShowC->isChecked(); }
bool TChromaDisplay::ShowTraceG() const { return ShowG->isChecked(); }
bool TChromaDisplay::ShowTraceT() const { return ShowT->isChecked(); }
void TChromaDisplay::SetShowTraceA(bool Value) { ShowA->setChecked(Value); Redraw(); }
void TChromaDisplay::SetShowTraceC(bool Value) { ShowC->setChecked(Value); Redraw(); }
void TChromaDisplay::SetShowTraceG(bool Value) { ShowG->setChecked(Value); Redraw(); }
void TChromaDisplay::SetShowTraceT(bool Value) { ShowT->setChecked(Value); Redraw(); }
bool TChromaDisplay::ShowAsDots() const { return btnShowSamples->isChecked(); }
void TChromaDisplay::SetShowAsDots(bool Value) { btnShowSamples->setChecked(Value); Redraw(); }
bool TChromaDisplay::ShowLinks() const { return btnShowLinks->isChecked(); }
void TChromaDisplay::SetShowLinks(bool Value) { btnShowLinks->setChecked(Value); Redraw(); }

// The surface width changes while the viewer's size does not, so resizeEvent is called directly to
// remake the bitmap and the geometry.
void TChromaDisplay::SetShowToolBox(bool Value) {
  FShowToolBox = Value;
  LayoutParts();
  resizeEvent(nullptr);
}

void TChromaDisplay::SetShowMutations(bool Value) { FShowSNP = Value; Redraw(); }

void TChromaDisplay::SetHilightSNPs(bool Value) {
  FHilightSNP = Value;
  btnHighlightSNP->setChecked(Value);
  Redraw();
}

// Shows or hides the button only; FHilightSNP keeps its value.
void TChromaDisplay::SetShowSnpBtn(bool Value) { btnHighlightSNP->setVisible(Value); }

// True only when the flag is set and the shared cursor image exists and is not empty.
bool TChromaDisplay::ShowCursor() const { return FCursorVisib && GCursorBmp && !GCursorBmp->isNull(); }
void TChromaDisplay::SetShowCursor(bool Value) { FCursorVisib = Value; Redraw(); }

void TChromaDisplay::SetInfoLinePos(int Value) {
  FGeom.SetInfoLinePos(Value);
  Redraw();
}

void TChromaDisplay::SetInfoLineType(TInfoLnType Value) { FInfoLineType = Value; Redraw(); }

void TChromaDisplay::SetTraceColorA(uint32_t Value) { FColors.A = Value; Redraw(); }
void TChromaDisplay::SetTraceColorC(uint32_t Value) { FColors.C = Value; Redraw(); }
void TChromaDisplay::SetTraceColorG(uint32_t Value) { FColors.G = Value; Redraw(); }
void TChromaDisplay::SetTraceColorT(uint32_t Value) { FColors.T = Value; Redraw(); }
void TChromaDisplay::SetTraceColorN(uint32_t Value) { FColors.N = Value; Redraw(); }
void TChromaDisplay::SetSelectionColor(uint32_t Value) { FSelColor = Value; Redraw(); }

// Only the background of the viewer's current state takes effect at once; the other is used at the
// next SetIsActive.
void TChromaDisplay::SetColorPasiveBkg(uint32_t Value) {
  FColorPasiveBkg = Value;
  if (!FActive) ColorBckgrnd = Value;
  Redraw();
}

void TChromaDisplay::SetColorActiveBkg(uint32_t Value) {
  FColorActiveBkg = Value;
  if (FActive) ColorBckgrnd = Value;
  Redraw();
}

void TChromaDisplay::SetColorBadEnds(uint32_t Value) { FBadEndsClr = Value; Redraw(); }

// ---------------------------------------------------------------- user input

void TChromaDisplay::DisplayMouseDown(int X, int Y) {
  // Any hint on screen is hidden by a press.
  QToolTip::hideText();
  if (!FBrk) return;
  const bool inside = IsInsideChroma(X);
  if (inside && OnChromaMseDwn) OnChromaMseDwn(this);
  // The handler may have let the sample go, so FBrk is checked again.
  if (!FBrk) return;  // the handler may have let the sample go
  // A click below the ground line moves the cursor to the base under it; b below 1 means there is
  // no base there. DrawChroma renders at once, and the cell text is then written on top of the new
  // picture, where it stays until the next render.
  if (FAllowClick && Y > FGeom.Gnd) {
    int b = getBaseAtMousePos(X);
    if (b < 1) return;
    FGeom.PlaceCursor(*FBrk, b);
    FCursWanted = b;
    DrawChroma();
    WriteOnCanvas(FBrk->CellProperties(b), 20, 1, 9);
    if (OnSelectBase) OnSelectBase(this, b);
    return;
  }
  // A click on or above the info line, or outside the traces, clears the highlight and shows the
  // file name. SetHighlightBase only marks the picture dirty, so WriteOnCanvas renders it first
  // and then writes over it.
  if (Y <= FGeom.InfoLinePix || !inside) {
    SetHighlightBase(-1);
    WriteOnCanvas("File: " + FBrk->ShortName(), 20, 1, 9);
  }
}

void TChromaDisplay::UpDownChanging(bool Up) {
  // The hint goes away at the first arrow click and stays away.
  if (FUpDownHintShown) {
    UpDown->setToolTip(QString());
    FUpDownHintShown = false;
  }
  if (Up)
    FGeom.PeakScaleUp();
  else
    FGeom.PeakScaleDown();
  DrawChroma();
  WriteOnCanvas("Scale " + Real2Str(3, FGeom.PeakScale) + "x", 20, 8, 8);
}

// ---------------------------------------------------------------- drawing

void TChromaDisplay::Redraw() {
  // Paints lazily: the picture is rendered in EnsureDrawn when the surface is painted.
  FDirty = true;
  if (FVisible) Display->update();
}

void TChromaDisplay::DropLayers() {
  FLayers->Traces.Valid = false;
  FLayers->Letters.Valid = false;
}

// Hidden viewers never render. A new bitmap is made for a changed surface size only while a sample
// is bound; an empty viewer keeps its picture, as in resizeEvent.
void TChromaDisplay::EnsureDrawn() {
  if (!FVisible) return;
  if (FBrk && FBitmap.size() != Display->size() && !Display->size().isEmpty()) {
    FBitmap = QImage(Display->size(), QImage::Format_RGB32);
    FDirty = true;
  }
  if (!FDirty) return;
  FDirty = false;
  FitAndRender(FBitmap, FGeom, FLayers.get());
}

// FitPeakScale may change G, which is why G is not const. If it fails, the message replaces the
// picture.
void TChromaDisplay::FitAndRender(QImage& Target, TChromaGeometry& G, TLayers* Layers) {
  if (FBrk) {
    try {
      G.FitPeakScale(*FBrk);
    } catch (const std::exception& e) {
      RenderFailure(Target, e.what());
      return;
    }
  }
  SafeRender(Target, G, Layers);
}

void TChromaDisplay::SafeRender(QImage& Target, const TChromaGeometry& G, TLayers* Layers) {
  try {
    Render(Target, G, Layers);
  } catch (const std::exception& e) {
    RenderFailure(Target, e.what());
  }
}

void TChromaDisplay::Recompute() {
  try {
    ComputeGeometry();
    // The margin and the view's start were worked out for the old width: centre again.
    if (FViewOnCursor && FGeom.Width() != FPlacedWidth) {
      FGeom.SetCursPos(*FBrk, FCursWanted);
      FPlacedWidth = FGeom.Width();
    }
  } catch (const std::exception& e) {
    RenderFailure(FBitmap, e.what());
    return;
  }
  Redraw();
}

void TChromaDisplay::PaintSurface(QPainter& p) {
  EnsureDrawn();
  p.drawImage(0, 0, FBitmap);
  // Beyond the picture (while a resize is on its way) the background shows.
  if (FBitmap.width() < Display->width())
    p.fillRect(FBitmap.width(), 0, Display->width() - FBitmap.width(), Display->height(), ToQColor(ColorBckgrnd));
  if (FBitmap.height() < Display->height())
    p.fillRect(0, FBitmap.height(), Display->width(), Display->height() - FBitmap.height(), ToQColor(ColorBckgrnd));
}

// Renders at once instead of waiting for a paint, so callers can write text on the result.
void TChromaDisplay::DrawChroma() {
  FDirty = true;
  // Asked to draw again: the sample may have changed, even where a slide since then took the
  // kept columns for the sample as it is now.
  DropLayers();
  EnsureDrawn();
  Display->update();
}

// Renders into the caller's image with the viewer's geometry but without the kept layers.
// FitPeakScale may still change FGeom's peak scale.
void TChromaDisplay::DrawChroma(QImage& aBitmap) { FitAndRender(aBitmap, FGeom, nullptr); }

const QImage& TChromaDisplay::Bitmap() {
  EnsureDrawn();
  return FBitmap;
}

// Does nothing for a null image; the error is also logged in the sample when one is bound.
void TChromaDisplay::RenderFailure(QImage& Target, const char* What) {
  if (Target.isNull()) return;
  Target.fill(ToQColor(ColorBckgrnd));
  QPainter p(&Target);
  p.setFont(ViewerFont(8));
  p.setPen(kNavy);
  p.drawText(QRect(20, 20, std::max(1, Target.width() - 20), std::max(1, Target.height() - 20)),
             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
             QStringLiteral("Cannot draw this chromatogram: ") + QString::fromUtf8(What));
  if (FBrk) FBrk->Log.AddError(std::string("Cannot draw the chromatogram: ") + What);
}

// Writes onto the finished picture; the text lasts until the next render, and a hidden viewer
// writes nothing.
void TChromaDisplay::WriteOnCanvas(const std::string& Text, int X, int Y, int PointSize) {
  if (!FVisible) return;
  EnsureDrawn();
  if (FBitmap.isNull()) return;
  QPainter p(&FBitmap);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(ViewerFont(PointSize));
  p.setPen(kNavy);
  p.drawText(QRect(X, Y, std::max(1, FBitmap.width() - X), std::max(1, FBitmap.height() - Y)),
             Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(Text.c_str()));
  Display->update();
}

void TChromaDisplay::ShowSampleName() {
  if (FBrk) WriteOnCanvas("File name: " + FBrk->ScreenName(), 20, 1, 8);
}

void TChromaDisplay::Render(QImage& T, const TChromaGeometry& G, TLayers* Layers) {
  const QColor bg = ToQColor(ColorBckgrnd);
  if (!FBrk) {
    T.fill(bg);
    return;
  }
  // A hidden viewer or a target smaller than 2×2 is left as it was.
  if (!FVisible || T.width() < 2 || T.height() < 2) return;
  const TBrikAbstractQV& b = *FBrk;
  QPainter p(&T);
  p.fillRect(T.rect(), bg);

  // Margins, bad ends and the highlighted base are laid down as background before the layers.
  const RChromaMarks m = G.Marks(b, T.width(), T.height(), HilightFromSample, HilightToSample);
  const QColor gray(0x80, 0x80, 0x80);
  if (!m.LeftMargin.IsEmpty()) p.fillRect(ToRect(m.LeftMargin), QBrush(gray, Qt::FDiagPattern));
  if (!m.LeftBadEnd.IsEmpty()) p.fillRect(ToRect(m.LeftBadEnd), ToQColor(FBadEndsClr));
  if (!m.RightEnd.IsEmpty()) p.fillRect(ToRect(m.RightEnd), QBrush(gray, Qt::BDiagPattern));
  if (!m.RightBadEnd.IsEmpty()) p.fillRect(ToRect(m.RightBadEnd), ToQColor(FBadEndsClr));
  if (!m.Highlight.IsEmpty()) p.fillRect(ToRect(m.Highlight), ToQColor(FSelColor));
  // With a view that starts before sample 1, only the marks are drawn.
  if (G.SampleStart < 1) return;

  if (ShowCursor()) {
    const RPixRect c = G.CursorRect();
    if (!c.IsEmpty()) p.drawImage(ToRect(c), *GCursorBmp);
  }

  // Samples beyond the right edge are not drawn.
  const int first = G.SampleStart;
  const int last = std::min(G.SampleEnd, G.SampleAtX(T.width() + 1));
  const int ns = b.NoOfSamples();

  // A render without kept layers (a copy) uses fresh ones, so the viewer's own layers are left
  // alone.
  TLayers fresh;
  TLayers& layers = Layers ? *Layers : fresh;
  const auto key = [&] {
    TLayerKey k;
    k.Brk = &b;
    k.SampleGen = FSampleGen;
    k.Width = T.width();
    k.Height = T.height();
    k.First = first;
    k.Last = std::min(last, ns);
    k.Shift = G.ChromaShift;
    k.Deviation = G.SmplDeviation;
    return k;
  };
  const bool sa = ShowTraceA(), sc = ShowTraceC(), sg = ShowTraceG(), st = ShowTraceT();

  // Traces A, C, G, T.
  if (last >= first) {
    TLayerKey k = key();
    k.Look = {static_cast<uint64_t>(G.Gnd), Bits(G.PeakScale), ShowAsDots(), sa, sc, sg, st,
              FColors.A, FColors.C, FColors.G, FColors.T};
    uint64_t h = 0xCBF29CE484222325ull;
    // Packs the four 16-bit heights of each sample in view into one word of the hash, so a sample
    // changed without notice still changes the key. The cost grows with the number of samples in
    // view.
    for (int s = std::max(first, 1); s <= k.Last; ++s) {
      const RSample& r = b.getSample(s);
      h = Mix(h, (uint64_t(r.HeightA) << 48) | (uint64_t(r.HeightC) << 32) | (uint64_t(r.HeightG) << 16) | r.HeightT);
    }
    k.Content = h;
    UpdateLayer(layers.Traces, std::move(k), T.size(), 3,
                [&](QPainter& lp, int X0, int X1) { DrawTraces(lp, G, first, std::min(last, ns), X0, X1); });
    p.drawImage(0, 0, layers.Traces.Img);
  }

  // The cross over a chosen sample.
  if (FCrossAtSmpl > 0 && FCrossAtSmpl <= ns && G.InView(FCrossAtSmpl)) {
    const int x = G.X(FCrossAtSmpl);
    const int y = G.TraceY(b.HighestTrace(FCrossAtSmpl)) - 8;
    p.setPen(QColor(0x7F, 0x00, 0x7F));
    p.drawLine(x - 6, y, x + 6, y);
    p.drawLine(x, y - 6, x, y + 6);
    p.setPen(QColor(0x00, 0x5F, 0x00));
    p.drawPoint(x, y);
  }

  // Letters, info line, links and quality bars.
  if (last >= std::max(first, 1)) {
    // Quality bars are drawn only when they are switched on, the sample has QVs, the shared image
    // is set and the info line lies above Gnd40.
    const bool bars = FShowQvBars && b.QVExist() && GQvBmp && !GQvBmp->isNull() && G.InfoLinePix < G.Gnd40;
    TLayerKey k = key();
    k.Look = {static_cast<uint64_t>(G.Gnd), static_cast<uint64_t>(G.InfoLinePix), Bits(G.PeakScale), Bits(G.Gnd40),
              FInfoLineType, FHilightSNP, FShowSNP, ShowLinks(), bars, FBasesTwice, sa, sc, sg, st,
              FColors.A, FColors.C, FColors.G, FColors.T, FColors.N, b.QVExist(),
              bars ? static_cast<uint64_t>(GQvBmp->cacheKey()) : 0};
    uint64_t h = 0xCBF29CE484222325ull;
    // Samples without a base add nothing. Each sample with one adds its position, the base, and
    // the base's letter, QV, mutation flag and original letter.
    for (int s = std::max(first, 1); s <= k.Last; ++s) {
      const int base = b.Sample2BaseI(s);
      if (base <= 0) continue;
      h = Mix(h, (uint64_t(s) << 32) | uint64_t(base));
      h = Mix(h, (uint64_t(static_cast<uint8_t>(b.getBase(base))) << 24) | (uint64_t(b.getQV(base)) << 16) |
                     (uint64_t(b.getCellIsSNP(base)) << 8) | static_cast<uint8_t>(b.getSnpOrig(base)));
    }
    k.Content = h;
    // A number reaches this far right of its peak; a link, a box or a bar less.
    UpdateLayer(layers.Letters, std::move(k), T.size(), 32, [&](QPainter& lp, int X0, int X1) {
      DrawLetters(lp, G, std::max(first, 1), std::min(last, ns), X0, X1, bars);
    });
    p.drawImage(0, 0, layers.Letters.Img);
  }
}

void TChromaDisplay::DrawLetters(QPainter& p, const TChromaGeometry& G, int First, int Last, int X0, int X1,
                                 bool Bars) {
  const TBrikAbstractQV& b = *FBrk;
  const bool sa = ShowTraceA(), sc = ShowTraceC(), sg = ShowTraceG(), st = ShowTraceT();
  const bool links = ShowLinks();
  const bool hasQv = b.QVExist();
  const TTextFont font = FInfoLineType == ltBase ? tfLetter : tfSmall;
  p.setFont(CachedFont(font));
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QColor linkColor(0xC0, 0xC0, 0xC0);
  const QColor boxColor = ToQColor(0xF255FF);
  // Starts 32 samples left of the strip, since text drawn for earlier samples can reach into it,
  // and ends 8 samples beyond it.
  for (int s = std::max(First, G.SampleAtX(X0) - 32); s <= std::min(Last, G.SampleAtX(X1) + 8); ++s) {
    const int base = b.Sample2BaseI(s);
    if (base <= 0) continue;
    char L = Up(b.getBase(base));
    const int u = G.LetterX(s);
    // Whether a letter shows is decided on the called base, before a mutation is replaced by its
    // original letter.
    const bool shown = IsBaseShown(L, sa, sc, sg, st);
    if (links && shown) {
      p.setPen(linkColor);
      p.drawLine(G.X(s), G.TraceY(b.HighestTrace(s)) - 2, G.X(s), G.InfoLinePix + 12);
    }
    if (!FShowSNP && b.getCellIsSNP(base)) L = Up(b.getSnpOrig(base));
    bool boxed = false;
    // LetterColor may ask for a box; the box is drawn even when the letter itself is hidden.
    const uint32_t color = LetterColor(L, FHilightSNP, FColors, boxed);
    if (boxed) p.fillRect(ToRect(G.SnpBox(u)), boxColor);
    if (!shown) continue;
    p.setPen(ToQColor(color));
    switch (FInfoLineType) {
      case ltBase: DrawCached(p, font, u, G.InfoLinePix, LetterText(L)); break;
      case ltQVs:
        // QVs are written only when the sample has them, and never for a gap ('-').
        if (hasQv && L != '-') DrawCached(p, font, u, G.InfoLinePix, NumberText(b.getQV(base)));
        break;
      case ltBasePos:
        // Positions appear on even bases only (2, 4, 6 …).
        if (base % 2 == 0) DrawCached(p, font, u, G.InfoLinePix, NumberText(base));
        break;
    }
    // A second row of letters just below the ground line.
    if (FBasesTwice) DrawCached(p, font, u, G.Gnd + 2, LetterText(L));
    if (Bars && L != '-') {
      const RPixRect r = G.QvBar(u, b.getQV(base));
      if (!r.IsEmpty()) p.drawImage(ToRect(r), *GQvBmp);
    }
  }
}

void TChromaDisplay::DrawTraces(QPainter& p, const TChromaGeometry& G, int First, int Last, int X0, int X1) {
  const TBrikAbstractQV& b = *FBrk;
  // The samples whose lines can reach these columns.
  const int from = std::max(First, G.SampleAtX(X0) - 2);
  const int to = std::min(Last, G.SampleAtX(X1) + 2);
  if (to < from) return;

  // Lines through the sample points, half a pixel in so that a one-pixel line covers its own
  // pixels; they start from the ground line at the left edge of the traces.
  static thread_local std::vector<QPointF> pts;
  const struct {
    bool Shown;
    uint32_t Color;
    uint16_t RSample::*Height;
  } traces[] = {{ShowTraceA(), FColors.A, &RSample::HeightA},
                {ShowTraceC(), FColors.C, &RSample::HeightC},
                {ShowTraceG(), FColors.G, &RSample::HeightG},
                {ShowTraceT(), FColors.T, &RSample::HeightT}};
  const bool dots = ShowAsDots();
  for (const auto& t : traces) {
    if (!t.Shown) continue;
    pts.clear();
    // The line rises from the ground at the traces' left edge, but only when the span starts at
    // the first sample.
    if (!dots && from == First) pts.emplace_back(G.SmplDeviation + 0.5, G.Gnd + 0.5);
    for (int s = from; s <= to; ++s) {
      const double y = G.TraceY(b.getSample(s).*t.Height) + 0.5;
      // A flat run becomes one segment: the same pixels, far fewer segments to stroke.
      if (!dots && pts.size() >= 2 && pts.back().y() == y && pts[pts.size() - 2].y() == y)
        pts.back().setX(G.X(s) + 0.5);
      else
        pts.emplace_back(G.X(s) + 0.5, y);
    }
    if (dots) {
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setPen(ToQColor(t.Color));
      p.drawPoints(pts.data(), static_cast<int>(pts.size()));
    } else {
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(ToQColor(t.Color), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
      p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
    }
  }
}

// ---------------------------------------------------------------- copies

void TChromaDisplay::CopyVisibleToClpbrd() { QApplication::clipboard()->setImage(Bitmap()); }

// Works on a copy of the geometry, as wide as the sample has samples and starting at sample 1.
// Recompute afterwards puts the viewer's own geometry and peak scale back for its view.
void TChromaDisplay::CopyAllToClipBoard() {
  if (!FBrk) return;
  TChromaGeometry all = FGeom;
  all.SetSize(FBrk->NoOfSamples(), height());
  all.SmplDeviation = 0;
  all.SetSampleStart(1);
  QImage img(FBrk->NoOfSamples(), height(), QImage::Format_RGB32);
  FitAndRender(img, all, nullptr);
  QApplication::clipboard()->setImage(img);
  // Back to the view, with the peak scale as computed for it.
  Recompute();
}

// Encodes the BMP in memory and gives the bytes to WriteFileAtomic; an encoding failure returns
// false before anything is written.
bool TChromaDisplay::SaveBitmap(const std::string& FullFileName) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  if (!Bitmap().save(&buf, "BMP")) return false;
  return vantor::WriteFileAtomic(FullFileName, bytes.toStdString());
}
