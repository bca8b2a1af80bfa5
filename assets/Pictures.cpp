// The pictures of the system folder, drawn with QPainter. Sizes are those of the places that
// show them: 48 x 48 page icons, 32 x 32 tool bar buttons, 128 x 128 program icons, the grid's
// 10 x 10 direction circles, and the strips the chromatogram viewers stretch (QV bars, cursor).
#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

#include "SystemFiles.h"

namespace systemfiles {

namespace {

// The suite's colours: the trace colours of A, C, G, T and the two brand colours.
const QColor kA(0x1e, 0x9e, 0x3a);
const QColor kC(0x1f, 0x5f, 0xd0);
const QColor kG(0x30, 0x30, 0x30);
const QColor kT(0xd0, 0x2b, 0x2b);
const QColor kTeal(0x17, 0x63, 0x6e);
const QColor kOrange(0xf0, 0x8a, 0x24);
// The off-white ground used for the mark's card, gear holes and price tag.
const QColor kPaper(0xfb, 0xfb, 0xf7);

// The size is set in pixels rather than points, so text fills the same share of each fixed-size
// picture on any screen.
QFont Font(int Pixels, bool Bold = false) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(Pixels);
  f.setBold(Bold);
  return f;
}

QImage Canvas(int W, int H, QColor Fill = Qt::transparent) {
  // A premultiplied ARGB canvas. With the default transparent fill, PNG pictures keep see-through
  // backgrounds.
  QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
  img.fill(Fill);
  return img;
}

void Smooth(QPainter& P) { P.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing); }

// A chromatogram-like row of peaks: one Gaussian per colour, placed left to right in Box.
void Peaks(QPainter& P, const QRectF& Box, const std::vector<std::pair<QColor, double>>& Heights, double Width) {
  // An empty Heights draws nothing; each entry gets its own equal slot across Box.
  const int n = static_cast<int>(Heights.size());
  for (int i = 0; i < n; ++i) {
    // Each peak is centred in its slot. For a Box 40 wide with four peaks, the slots are 10 wide,
    // the centres lie 5, 15, 25 and 35 from the left, and sigma is 10 * 0.28 = 2.8.
    const double cx = Box.left() + Box.width() * (i + 0.5) / n;
    const double sigma = Box.width() / n * 0.28;
    QPainterPath path;
    // The 61 samples span three sigmas on each side, where the curve has fallen to about 1% of its
    // height, so each peak starts and ends almost on the baseline.
    for (int k = 0; k <= 60; ++k) {
      const double x = cx - 3 * sigma + 6 * sigma * k / 60;
      // A height is a fraction of Box's height, so 1.0 reaches the top. Screen y grows downward,
      // so the peak is subtracted from the bottom.
      const double y = Box.bottom() - Box.height() * Heights[i].second * std::exp(-0.5 * std::pow((x - cx) / sigma, 2));
      if (k == 0) path.moveTo(x, y);
      else path.lineTo(x, y);
    }
    P.setPen(QPen(Heights[i].first, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Qt::NoBrush);
    P.drawPath(path);
  }
}

// Four peaks of differing heights, in A, C, G, T order, shared by the mark and the tool bar
// button.
const std::vector<std::pair<QColor, double>> kFourPeaks = {{kA, 0.8}, {kC, 1.0}, {kG, 0.65}, {kT, 0.9}};

// The program mark: peaks over a baseline on a rounded tile.
void Mark(QPainter& P, const QRectF& R, QColor Tile) {
  P.setPen(Qt::NoPen);
  P.setBrush(Tile);
  // The tile's corner radius is 18% of its width.
  P.drawRoundedRect(R, R.width() * 0.18, R.width() * 0.18);
  // The peaks sit inset 14% on each side, 18% from the top and 28% from the bottom. The paper card
  // behind them is drawn a few percent larger, so the curves never touch its edge.
  const QRectF inner = R.adjusted(R.width() * 0.14, R.height() * 0.18, -R.width() * 0.14, -R.height() * 0.28);
  P.setBrush(kPaper);
  P.drawRoundedRect(inner.adjusted(-R.width() * 0.05, -R.height() * 0.06, R.width() * 0.05, R.height() * 0.06),
                    R.width() * 0.06, R.width() * 0.06);
  // The pen width scales with the mark: 1 for a 28-wide mark, about 4.3 for 120. The floor of 1
  // keeps small marks visible.
  Peaks(P, inner, kFourPeaks, std::max(1.0, R.width() / 28));
}

// A read as an arrow: a bar with a point at its end (pointing right when Forward).
void ReadArrow(QPainter& P, const QRectF& R, QColor Colour, bool Forward) {
  // The point is capped at 90% of the height and a third of the width, so short arrows keep a bar.
  // For a 60 x 9 arrow, tip = min(8.1, 20) = 8.1.
  const double h = R.height(), tip = std::min(h * 0.9, R.width() / 3);
  QPainterPath path;
  if (Forward) {
    path.moveTo(R.left(), R.top());
    path.lineTo(R.right() - tip, R.top());
    path.lineTo(R.right(), R.center().y());
    path.lineTo(R.right() - tip, R.bottom());
    path.lineTo(R.left(), R.bottom());
  } else {
    path.moveTo(R.right(), R.top());
    path.lineTo(R.left() + tip, R.top());
    path.lineTo(R.left(), R.center().y());
    path.lineTo(R.left() + tip, R.bottom());
    path.lineTo(R.right(), R.bottom());
  }
  path.closeSubpath();
  P.setPen(Qt::NoPen);
  P.setBrush(Colour);
  P.drawPath(path);
}

void Gear(QPainter& P, const QPointF& C, double R, QColor Colour) {
  QPainterPath teeth;
  // Eight teeth are placed 45 degrees apart. Each tooth is a rectangle reaching from radius R
  // halfway inward, drawn in a frame rotated about C; save and restore undo each rotation.
  for (int i = 0; i < 8; ++i) {
    P.save();
    P.translate(C);
    P.rotate(45.0 * i);
    P.setPen(Qt::NoPen);
    P.setBrush(Colour);
    P.drawRect(QRectF(-R * 0.22, -R, R * 0.44, R * 0.5));
    P.restore();
  }
  P.setBrush(Colour);
  // The body circle covers the inner ends of the teeth, and the paper disc punches the hole.
  P.drawEllipse(C, R * 0.72, R * 0.72);
  P.setBrush(kPaper);
  P.drawEllipse(C, R * 0.3, R * 0.3);
}

// A page with text lines.
void Page(QPainter& P, const QRectF& R, int Lines, QColor Ink) {
  P.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
  P.setBrush(Qt::white);
  P.drawRoundedRect(R, 3, 3);
  P.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < Lines; ++i) {
    // The lines are spaced evenly: with 3 lines in a page 26 high, they fall 6.5, 13 and 19.5
    // below the top.
    const double y = R.top() + R.height() * (i + 1) / (Lines + 1);
    // Odd-numbered lines stop 35% short of the right edge and even ones 18%, giving a ragged text
    // look.
    const double right = R.right() - R.width() * (i % 2 ? 0.35 : 0.18);
    P.drawLine(QPointF(R.left() + R.width() * 0.18, y), QPointF(right, y));
  }
}

// A sequence bar split into coloured stretches (fractions of the width).
void SeqBar(QPainter& P, const QRectF& R, const std::vector<std::pair<QColor, double>>& Parts) {
  double x = R.left();
  P.setPen(Qt::NoPen);
  for (const auto& [colour, share] : Parts) {
    // Shares are fractions of R's width, laid end to end. Over 44 pixels, shares of 0.2, 0.6 and
    // 0.2 give stretches 8.8, 26.4 and 8.8 wide.
    const double w = R.width() * share;
    P.setBrush(colour);
    P.drawRect(QRectF(x, R.top(), w, R.height()));
    x += w;
  }
  P.setBrush(Qt::NoBrush);
  P.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
  // The outline is drawn last, so it sits over the edges of the stretches.
  P.drawRect(R);
}

bool Save(const QImage& Img, const QString& File, const char* Format) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  // BMP and JPEG keep no transparency: they are drawn on their own background already.
  const QImage out = (qstrcmp(Format, "PNG") == 0) ? Img : Img.convertToFormat(QImage::Format_RGB32);
  // JPEG is encoded at quality 92; other formats use the encoder's default. If encoding fails,
  // nothing is written.
  if (!out.save(&buf, Format, qstrcmp(Format, "JPG") == 0 ? 92 : -1)) return false;
  // The picture is encoded in memory first; only finished bytes reach WriteFile.
  return WriteFile(File, bytes);
}

using TDraw = std::function<void(QPainter&, const QRectF&)>;

bool Draw(const QString& File, QSize Size, const char* Format, QColor Fill, const TDraw& Body) {
  QImage img = Canvas(Size.width(), Size.height(), Fill);
  {
    QPainter p(&img);
    Smooth(p);
    Body(p, QRectF(0, 0, Size.width(), Size.height()));
  }
  return Save(img, File, Format);
}

// --- program icons (128 x 128, also the .desktop entries' icons) ---

void SeqforgeIcon(QPainter& P, const QRectF& R) {
  Mark(P, R.adjusted(4, 4, -4, -4), kTeal);
  // Coordinates here are in the 128-pixel icon's own space. The two read arrows, forward and
  // reverse, overlap below the mark.
  ReadArrow(P, QRectF(22, 96, 60, 9), kOrange, true);
  ReadArrow(P, QRectF(46, 108, 60, 9), QColor(0xff, 0xd2, 0x9a), false);
}

void TraceviewIcon(QPainter& P, const QRectF& R) {
  Mark(P, R.adjusted(4, 4, -4, -4), QColor(0x2c, 0x4a, 0x8c));
  P.setPen(QPen(Qt::white, 7));
  P.setBrush(QColor(255, 255, 255, 60));
  // A magnifying glass, as a translucent lens with a handle, over the lower right of the mark.
  P.drawEllipse(QPointF(80, 92), 18, 18);
  P.setPen(QPen(Qt::white, 9, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(93, 105), QPointF(110, 120));
}

void SeqmirrorIcon(QPainter& P, const QRectF& R) {
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(0x4a, 0x2e, 0x7a));
  P.drawRoundedRect(R.adjusted(4, 4, -4, -4), 22, 22);
  // A database: three stacked discs.
  for (int i = 2; i >= 0; --i) {
    const double y = 34 + i * 20;
    P.setBrush(i == 0 ? kPaper : QColor(0xd8, 0xd0, 0xea));
    P.drawRect(QRectF(28, y, 56, 20));
    P.drawEllipse(QRectF(28, y + 10, 56, 20));
    P.setBrush(kPaper);
    P.drawEllipse(QRectF(28, y - 10, 56, 20));
  }
  // The download arrow.
  P.setBrush(kOrange);
  QPainterPath arrow;
  arrow.moveTo(92, 48);
  arrow.lineTo(106, 48);
  arrow.lineTo(106, 80);
  arrow.lineTo(116, 80);
  arrow.lineTo(99, 102);
  arrow.lineTo(82, 80);
  arrow.lineTo(92, 80);
  arrow.closeSubpath();
  P.drawPath(arrow);
}

void ToolhubIcon(QPainter& P, const QRectF& R) {
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(0x26, 0x3a, 0x44));
  P.drawRoundedRect(R.adjusted(4, 4, -4, -4), 22, 22);
  // A console window with a prompt.
  P.setBrush(QColor(0x10, 0x18, 0x1c));
  P.drawRoundedRect(QRectF(20, 26, 88, 64), 6, 6);
  P.setPen(QPen(QColor(0x7c, 0xe0, 0x8a), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.drawPolyline(QPolygonF({QPointF(32, 44), QPointF(44, 56), QPointF(32, 68)}));
  P.drawLine(QPointF(52, 70), QPointF(72, 70));
  Gear(P, QPointF(92, 96), 20, kOrange);
}

void CostwiseIcon(QPainter& P, const QRectF& R) {
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(0x2f, 0x6b, 0x2f));
  P.drawRoundedRect(R.adjusted(4, 4, -4, -4), 22, 22);
  // A price tag with a hole and a dollar sign.
  P.save();
  // The painter is moved to the icon's centre and turned 30 degrees, so the tag's coordinates are
  // relative to that centre.
  P.translate(64, 64);
  P.rotate(-30);
  QPainterPath tag;
  tag.moveTo(-38, -24);
  tag.lineTo(22, -24);
  tag.lineTo(44, 0);
  tag.lineTo(22, 24);
  tag.lineTo(-38, 24);
  tag.closeSubpath();
  P.setBrush(kPaper);
  P.drawPath(tag);
  P.setBrush(QColor(0x2f, 0x6b, 0x2f));
  // The hole is filled in the tile colour so it looks punched through the tag.
  P.drawEllipse(QPointF(26, 0), 5, 5);
  P.setPen(kOrange);
  P.setFont(Font(36, true));
  // The "$" is centred within the tag's body, excluding its pointed end.
  P.drawText(QRectF(-38, -24, 58, 48), Qt::AlignCenter, QStringLiteral("$"));
  P.restore();
}

// --- tool bar buttons (32 x 32) ---

void NewTaskIcon(QPainter& P, const QRectF&) {
  Page(P, QRectF(4, 3, 20, 26), 3, QColor(0x90, 0x90, 0x90));
  P.setPen(Qt::NoPen);
  P.setBrush(kA);
  // A plus badge overlapping the page's lower right corner.
  P.drawEllipse(QPointF(23, 22), 8, 8);
  P.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(23, 18), QPointF(23, 26));
  P.drawLine(QPointF(19, 22), QPointF(27, 22));
}

void TraceviewButtonIcon(QPainter& P, const QRectF& R) {
  P.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
  P.setBrush(Qt::white);
  P.drawRoundedRect(R.adjusted(2, 5, -2, -5), 3, 3);
  Peaks(P, R.adjusted(4, 8, -4, -8), kFourPeaks, 2.0);
}

void SettingsIcon(QPainter& P, const QRectF&) { Gear(P, QPointF(16, 16), 13, QColor(0x55, 0x60, 0x6a)); }

// --- Project Manager page icons (48 x 48) ---

void TabBuilder(QPainter& P, const QRectF&) {
  ReadArrow(P, QRectF(4, 8, 30, 8), kA, true);
  ReadArrow(P, QRectF(14, 20, 30, 8), kC, false);
  P.setPen(Qt::NoPen);
  P.setBrush(kTeal);
  P.drawRoundedRect(QRectF(4, 34, 40, 8), 2, 2);
}

void TabConverter(QPainter& P, const QRectF&) {
  Page(P, QRectF(3, 4, 20, 26), 3, kC);
  Page(P, QRectF(25, 18, 20, 26), 3, kA);
  P.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P.drawLine(QPointF(14, 36), QPointF(22, 36));
  P.drawPolyline(QPolygonF({QPointF(18, 32), QPointF(22, 36), QPointF(18, 40)}));
}

void TabLog(QPainter& P, const QRectF&) {
  Page(P, QRectF(8, 3, 32, 42), 6, QColor(0x55, 0x55, 0x55));
  P.setPen(QPen(kT, 2.5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(14, 3 + 42.0 * 4 / 7), QPointF(30, 3 + 42.0 * 4 / 7));
}

void TabMutations(QPainter& P, const QRectF&) {
  Peaks(P, QRectF(2, 8, 44, 32), {{kA, 0.7}, {kC, 0.9}, {kG, 0.6}}, 2.2);
  // The double peak in the middle, ringed.
  Peaks(P, QRectF(2, 8, 44, 32), {{Qt::transparent, 0}, {kT, 0.75}, {Qt::transparent, 0}}, 2.2);
  P.setPen(QPen(kOrange, 2.5));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(QPointF(24, 24), 10, 18);
  P.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
  // The baseline sits at the bottom of the peak box, 8 + 32 = 40.
  P.drawLine(QPointF(2, 40.5), QPointF(46, 40.5));
}

void TabProjOpt(QPainter& P, const QRectF&) {
  P.setPen(QPen(QColor(0xb0, 0x80, 0x20), 1.5));
  P.setBrush(QColor(0xf6, 0xcf, 0x6a));
  QPainterPath folder;
  folder.moveTo(3, 12);
  folder.lineTo(16, 12);
  folder.lineTo(20, 16);
  folder.lineTo(42, 16);
  folder.lineTo(42, 40);
  folder.lineTo(3, 40);
  folder.closeSubpath();
  P.drawPath(folder);
  Gear(P, QPointF(34, 34), 11, QColor(0x55, 0x60, 0x6a));
}

void TabTrim(QPainter& P, const QRectF&) {
  SeqBar(P, QRectF(2, 30, 44, 10), {{QColor(0xb8, 0xb8, 0xb8), 0.2}, {kA, 0.6}, {QColor(0xb8, 0xb8, 0xb8), 0.2}});
  // Scissors over the left cut.
  P.setPen(QPen(QColor(0x40, 0x40, 0x40), 2.5, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(6, 6), QPointF(18, 24));
  P.drawLine(QPointF(18, 6), QPointF(6, 24));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(QPointF(5, 4), 3, 3);
  P.drawEllipse(QPointF(19, 4), 3, 3);
  P.setPen(QPen(kT, 1.5, Qt::DashLine));
  // The dashed cuts mark the ends of the grey stretches: 2 + 0.2 * 44 = 10.8 and 2 + 0.8 * 44 =
  // 37.2.
  P.drawLine(QPointF(10.8, 26), QPointF(10.8, 44));
  P.drawLine(QPointF(37.2, 26), QPointF(37.2, 44));
}

void TabVectors(QPainter& P, const QRectF&) {
  SeqBar(P, QRectF(2, 19, 44, 10), {{QColor(0xb8, 0xb8, 0xb8), 0.25}, {kOrange, 0.2}, {kA, 0.55}});
  P.setPen(QPen(kOrange, 2));
  P.setBrush(Qt::NoBrush);
  // The ring frames the orange stretch, which runs from 2 + 0.25 * 44 = 13 to 21.8.
  P.drawRoundedRect(QRectF(11, 14, 10, 20), 3, 3);
}

// --- larger pictures ---

void LogoText(QPainter& P, const QRectF& R, int Pixels, QColor Ink) {
  P.setPen(Ink);
  P.setFont(Font(Pixels, true));
  P.drawText(R, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DNA Corvo"));
}

void ManagerTop(QPainter& P, const QRectF& R) {
  Mark(P, QRectF(4, 4, 40, 40), kTeal);
  LogoText(P, QRectF(52, 2, R.width() - 52, 26), 18, kTeal);
  P.setPen(QColor(0x50, 0x50, 0x50));
  P.setFont(Font(12));
  P.drawText(QRectF(52, 26, R.width() - 52, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Project Manager"));
}

void About(QPainter& P, const QRectF& R) {
  QLinearGradient g(R.topLeft(), R.bottomLeft());
  g.setColorAt(0, QColor(0xf4, 0xf8, 0xf8));
  g.setColorAt(1, QColor(0xdc, 0xea, 0xea));
  P.fillRect(R, g);
  Mark(P, QRectF(24, 28, 96, 96), kTeal);
  LogoText(P, QRectF(140, 36, R.width() - 150, 44), 34, kTeal);
  P.setPen(QColor(0x40, 0x40, 0x40));
  P.setFont(Font(14));
  P.drawText(QRectF(142, 80, R.width() - 150, 40), Qt::AlignLeft | Qt::TextWordWrap,
             QStringLiteral("Sanger sequence assembler"));
  // A long chromatogram along the bottom.
  std::vector<std::pair<QColor, double>> row;
  const QColor order[] = {kA, kC, kG, kT, kC, kA, kT, kG, kA, kC, kT, kT, kG, kA, kC, kG, kT, kA};
  int k = 0;
  // Heights vary between 0.55 and 0.95 through |sin(1.7 k)| for k counting from 1, so the row
  // looks irregular but is the same on every run.
  for (const QColor& c : order) row.push_back({c, 0.55 + 0.4 * std::fabs(std::sin(1.7 * ++k))});
  Peaks(P, QRectF(16, 146, R.width() - 32, 56), row, 2.0);
  P.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
  P.drawLine(QPointF(16, 202.5), QPointF(R.width() - 16, 202.5));
}

void Workflow(QPainter& P, const QRectF& R) {
  const QString steps[] = {QStringLiteral("Samples"), QStringLiteral("Trim"), QStringLiteral("Assemble"),
                           QStringLiteral("Contig")};
  const QColor fills[] = {QColor(0xe6, 0xf2, 0xe8), QColor(0xee, 0xee, 0xee), QColor(0xe4, 0xee, 0xfa),
                          QColor(0xfd, 0xec, 0xd8)};
  // Four 84-wide boxes with equal gaps between them: in the 420-wide picture, gap = (420 - 336) /
  // 3 = 28.
  const double w = 84, gap = (R.width() - 4 * w) / 3;
  P.setFont(Font(13, true));
  for (int i = 0; i < 4; ++i) {
    const QRectF box(i * (w + gap), 14, w, 40);
    P.setPen(QPen(kTeal, 1.5));
    P.setBrush(fills[i]);
    P.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    P.setPen(kTeal);
    P.drawText(box, Qt::AlignCenter, steps[i]);
    // No arrow follows the last box.
    if (i == 3) break;
    const double x = box.right() + 4, y = box.center().y();
    P.setPen(QPen(kOrange, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Each arrow runs from 4 pixels after one box to 8 pixels before the next, with its head
    // ending at the shaft's end.
    P.drawLine(QPointF(x, y), QPointF(x + gap - 8, y));
    P.drawPolyline(QPolygonF({QPointF(x + gap - 14, y - 6), QPointF(x + gap - 8, y), QPointF(x + gap - 14, y + 6)}));
  }
}

void BackgroundLogo(QPainter& P, const QRectF& R) {
  // Drawn on a grey close to the work area's own, so the JPEG needs no transparency.
  P.fillRect(R, QColor(0xa0, 0xa0, 0xa0));
  Mark(P, QRectF(8, 8, 64, 64), QColor(0x4c, 0x7c, 0x82));
  LogoText(P, QRectF(82, 14, R.width() - 86, 34), 26, QColor(0xf2, 0xf2, 0xf2));
  P.setPen(QColor(0xe0, 0xe0, 0xe0));
  P.setFont(Font(12));
  P.drawText(QRectF(84, 46, R.width() - 86, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Sanger sequence assembler"));
}

// The vector page's help: a read with its vector, recognition sequence and insert, and what
// cleaning leaves of it.
void VectorHelp(QPainter& P, const QRectF& R, bool Keep) {
  const QColor vec(0xb8, 0xb8, 0xb8), rec = kOrange, ins = kA;
  P.setFont(Font(11));
  P.setPen(QColor(0x30, 0x30, 0x30));
  P.drawText(QRectF(4, 2, 90, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Read:"));
  SeqBar(P, QRectF(96, 5, 200, 12), {{vec, 0.3}, {rec, 0.15}, {ins, 0.55}});
  P.setPen(QColor(0x30, 0x30, 0x30));
  P.drawText(QRectF(4, 30, 90, 18), Qt::AlignLeft | Qt::AlignVCenter,
             Keep ? QStringLiteral("Kept:") : QStringLiteral("Cut:"));
  // The cut lines up with the read bar. When keeping, the cut falls at 96 + 0.3 * 200 = 156, where
  // the recognition stretch starts, and 140 pixels reach the read's end at 296. When cutting, it
  // falls at 186, where the insert starts, leaving 110 = 0.55 * 200.
  if (Keep) SeqBar(P, QRectF(96 + 60, 33, 140, 12), {{rec, 30.0 / 140}, {ins, 110.0 / 140}});
  else SeqBar(P, QRectF(96 + 90, 33, 110, 12), {{ins, 1.0}});
  P.setPen(QPen(kT, 1.5, Qt::DashLine));
  const double cut = Keep ? 96 + 60 : 96 + 90;
  P.drawLine(QPointF(cut, 2), QPointF(cut, 50));
  // Legend.
  P.setFont(Font(10));
  const std::pair<QColor, QString> legend[] = {{vec, QStringLiteral("vector")},
                                               {rec, QStringLiteral("recognition seq.")},
                                               {ins, QStringLiteral("insert")}};
  double x = 4;
  for (const auto& [c, text] : legend) {
    P.setPen(Qt::NoPen);
    P.setBrush(c);
    P.drawRect(QRectF(x, 60, 10, 10));
    P.setPen(QColor(0x30, 0x30, 0x30));
    P.drawText(QRectF(x + 14, 56, 110, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
    // The next legend entry starts after the swatch, the measured text width and a 14-pixel space.
    x += 14 + QFontMetricsF(P.font()).horizontalAdvance(text) + 14;
  }
}

// The grid's direction circles: green with a right arrow (forward), red with a left one
// (reverse), on the button face colour of the row header.
void Circle(QPainter& P, const QRectF&, bool Reverse) {
  P.setPen(Qt::NoPen);
  P.setBrush(Reverse ? kT : kA);
  // A 9-pixel disc inset half a pixel inside the 10 x 10 image, so its edge is not cut off.
  P.drawEllipse(QRectF(0.5, 0.5, 9, 9));
  P.setBrush(Qt::white);
  const QPolygonF right({QPointF(3, 2.5), QPointF(7.5, 5), QPointF(3, 7.5)});
  const QPolygonF left({QPointF(7, 2.5), QPointF(2.5, 5), QPointF(7, 7.5)});
  P.drawPolygon(Reverse ? left : right);
}

}  // namespace

bool MakePictures(const QString& SystemFolder) {
  // Paths are joined directly, so SystemFolder must already end with a delimiter.
  const QString gfx = SystemFolder + QStringLiteral("Graphics/");
  // The BMP circles are drawn on this light grey in place of transparency.
  const QColor face(0xef, 0xef, 0xef);
  using namespace std::placeholders;
  const struct {
    QString File;
    QSize Size;
    const char* Format;
    QColor Fill;
    TDraw Body;
  } pictures[] = {
      {gfx + "seqforge.png", {128, 128}, "PNG", Qt::transparent, SeqforgeIcon},
      {gfx + "traceview.png", {128, 128}, "PNG", Qt::transparent, TraceviewIcon},
      {gfx + "seqmirror.png", {128, 128}, "PNG", Qt::transparent, SeqmirrorIcon},
      {gfx + "toolhub.png", {128, 128}, "PNG", Qt::transparent, ToolhubIcon},
      {gfx + "costwise.png", {128, 128}, "PNG", Qt::transparent, CostwiseIcon},
      {gfx + "btnNewTask.png", {32, 32}, "PNG", Qt::transparent, NewTaskIcon},
      {gfx + "btnTraceview.png", {32, 32}, "PNG", Qt::transparent, TraceviewButtonIcon},
      {gfx + "btnSettings.png", {32, 32}, "PNG", Qt::transparent, SettingsIcon},
      {gfx + "tabBuilder.png", {48, 48}, "PNG", Qt::transparent, TabBuilder},
      {gfx + "tabConverter.png", {48, 48}, "PNG", Qt::transparent, TabConverter},
      {gfx + "tabLog.png", {48, 48}, "PNG", Qt::transparent, TabLog},
      {gfx + "tabMutations.png", {48, 48}, "PNG", Qt::transparent, TabMutations},
      {gfx + "tabProjOpt.png", {48, 48}, "PNG", Qt::transparent, TabProjOpt},
      {gfx + "tabTrim.png", {48, 48}, "PNG", Qt::transparent, TabTrim},
      {gfx + "tabVectors.png", {48, 48}, "PNG", Qt::transparent, TabVectors},
      {gfx + "ManagerTop.png", {210, 48}, "PNG", Qt::transparent, ManagerTop},
      {gfx + "about.png", {400, 220}, "PNG", Qt::white, About},
      {gfx + "WorkFlow.png", {420, 68}, "PNG", Qt::transparent, Workflow},
      {gfx + "DNACorvoLogo.jpg", {300, 80}, "JPG", Qt::white, BackgroundLogo},
      {gfx + "seq recognition - keep.png", {300, 76}, "PNG", Qt::transparent, std::bind(VectorHelp, _1, _2, true)},
      {gfx + "seq recognition - cut.png", {300, 76}, "PNG", Qt::transparent, std::bind(VectorHelp, _1, _2, false)},
      {gfx + "CircleNormal.bmp", {10, 10}, "BMP", face, std::bind(Circle, _1, _2, false)},
      {gfx + "CircleReverse.bmp", {10, 10}, "BMP", face, std::bind(Circle, _1, _2, true)},
  };
  // Stops at the first picture that fails; pictures already written stay on disk.
  for (const auto& p : pictures)
    if (!Draw(p.File, p.Size, p.Format, p.Fill, p.Body)) return false;

  // Strips the viewers stretch over a bar or the cursor band: colour runs top to bottom
  // (quality bars) and left to right (cursor).
  QImage qv(4, 32, QImage::Format_RGB32);
  for (int y = 0; y < qv.height(); ++y)
    for (int x = 0; x < qv.width(); ++x) qv.setPixel(x, y, qRgb(0x40 + y * 2, 0xe8 - y * 2, 0x50 + y));
  QImage cursor(12, 4, QImage::Format_RGB32);
  for (int x = 0; x < cursor.width(); ++x) {
    // edge is the distance from the nearer side, 0 to 5, so green and blue rise from 0xb0 to 0xec
    // and the strip is palest in the middle.
    const int edge = std::min(x, cursor.width() - 1 - x);
    for (int y = 0; y < cursor.height(); ++y) cursor.setPixel(x, y, qRgb(0xff, 0xb0 + edge * 12, 0xb0 + edge * 12));
  }
  // The cursor strip goes to the Cursors folder rather than Graphics. Because && short-circuits,
  // it is not written if the QV strip fails.
  return Save(qv, gfx + "QV.bmp", "BMP") && Save(cursor, SystemFolder + "Cursors/Grid cursor.bmp", "BMP");
}

}  // namespace systemfiles
