/*
 * Draws a debug picture of one chromatogram. Each sample's four trace heights are drawn as dots,
 * and the cell letters run in a row from the first linked sample. Each sample whose Ptr2Base
 * points at a cell gets its base letter, its sample number and its cell number, plus an optional
 * line to that cell. Samples and cells are both 1-based. SaveChromaDebugPicture encodes the
 * picture as BMP in memory and hands the bytes to WriteFileAtomic.
 */
#include "ChromaDebug.h"

#include <QBuffer>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "AtomicFile.h"
#include "SmplBrkAbstract.h"

namespace {

constexpr int kHeight = 300;
// Trace heights are measured upward from this baseline, 14 pixels above the bottom edge.
constexpr int kBaseLine = kHeight - 14;

QColor TraceColor(char Base) {
  switch (Base) {
    case 'A': return QColor(0, 160, 0);
    case 'C': return QColor(0, 0, 255);
    case 'G': return QColor(0, 0, 0);
    // T and any unexpected letter share this last color.
    default: return QColor(255, 0, 0);
  }
}

bool SameFile(const std::string& A, const std::string& B) {
  std::error_code ec;
  // The call returns false when either path is empty or the filesystem check reports an error. A
  // target that does not exist yet therefore counts as a different file.
  return !A.empty() && !B.empty() && std::filesystem::equivalent(A, B, ec) && !ec;
}

}  // namespace

QImage ChromaDebugPicture(const TBrikAbstract& Brk, bool ShowLinks, int YDivider, int XMultiplier) {
  // The clamp keeps the division inside y away from zero and the width factor positive.
  YDivider = std::max(1, YDivider);
  XMultiplier = std::max(1, XMultiplier);
  // Without chroma data only the cells and the legend are drawn, on an image 20 pixels wide.
  const int samples = Brk.HasChroma() ? Brk.NoOfSamples() : 0;
  const int bases = Brk.NoOfBases();
  QImage img(XMultiplier * samples + 20, kHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  QFont f = p.font();
  f.setPixelSize(9);
  p.setFont(f);

  // Taller peaks rise further above the baseline and can leave the image. For example, height 600
  // with divider 4 lands at y 286 - 150 = 136.
  const auto y = [YDivider](int Height) { return kBaseLine - Height / YDivider; };
  for (int s = 1; s <= samples; ++s) {
    const RSample smp = Brk.getSample(s);
    const int x = XMultiplier * s;
    const std::pair<char, int> traces[] = {
        {'A', smp.HeightA}, {'C', smp.HeightC}, {'G', smp.HeightG}, {'T', smp.HeightT}};
    for (const auto& [base, h] : traces) {
      p.setPen(TraceColor(base));
      p.drawPoint(x, y(h));
    }
  }

  // Where the linked samples sit, and the cells laid out in a row from the first of them.
  int firstLinked = 0;
  // The loop stops at the first sample linked to a cell (Ptr2Base of 1 or more).
  for (int s = 1; s <= samples && !firstLinked; ++s)
    if (Brk.getSample(s).Ptr2Base >= 1) firstLinked = s;
  // Cells are spaced 12 samples apart from there, and they start at sample 1 when no sample is
  // linked. For example, with XMultiplier 2 and first linked sample 5, cell 3 sits at 10 + 2*12*2
  // = 58.
  const int cellStart = XMultiplier * std::max(1, firstLinked);
  const auto cellX = [&](int Cell) { return cellStart + (Cell - 1) * 12 * XMultiplier; };

  p.setPen(Qt::black);
  p.drawText(2, 25, QStringLiteral("CellMX:"));
  p.drawText(2, 45, QStringLiteral("ChrmMX:"));
  for (int c = 1; c <= bases; ++c) {
    const char base = Brk.getBase(c);
    p.setPen(base == '-' ? Qt::red : Qt::black);
    p.drawText(cellX(c), 25, QString(QLatin1Char(base)));
  }
  for (int s = 1; s <= samples; ++s) {
    const int b = Brk.getSample(s).Ptr2Base;
    // A Ptr2Base outside 1..bases means this sample is not linked to any shown cell.
    if (b < 1 || b > bases) continue;
    const RSample smp = Brk.getSample(s);
    const int x = XMultiplier * s;
    const char base = Brk.getBase(b);
    p.setPen(base == '-' ? Qt::red : Qt::black);
    p.drawText(x, 45, QString(QLatin1Char(base)));
    // The three labels sit above the tallest trace at this sample. They are clamped so they never
    // rise into the two letter rows at the top.
    const int top = y(std::max({smp.HeightA, smp.HeightC, smp.HeightG, smp.HeightT}));
    p.setPen(Qt::black);
    p.drawText(x, std::max(60, top - 22), QString(QLatin1Char(base)));
    p.drawText(x, std::max(70, top - 12), QStringLiteral("S:") + QString::number(s));
    p.drawText(x, std::max(80, top - 2), QStringLiteral("P:") + QString::number(b));
    if (ShowLinks) {
      p.setPen(QColor(160, 160, 160));
      // The link runs from just above the sample-row letter to just below the cell-row letter.
      p.drawLine(x, 36, cellX(b), 27);
    }
  }

  p.setPen(Qt::darkGray);
  p.drawText(2, kHeight - 50, QStringLiteral("Y scale divided by ") + QString::number(YDivider));
  p.drawText(2, kHeight - 40, QStringLiteral("X scale multipl by ") + QString::number(XMultiplier));
  p.drawText(2, kHeight - 30, QStringLiteral("S = sample no. "));
  p.drawText(2, kHeight - 20, QStringLiteral("P = ptr to base. "));
  // Painting ends before the image is returned, so the painter no longer holds it.
  p.end();
  return img;
}

bool SaveChromaDebugPicture(const TBrikAbstract& Brk, const std::string& SaveTo, bool ShowLinks, int YDivider,
                            int XMultiplier) {
  std::string target = SaveTo;
  // With no SaveTo, the read's own path is used with its extension replaced by .bmp. A dot inside
  // a directory name is not taken as an extension: /data/r.ab1 gives /data/r.bmp, and /a.b/read
  // gives /a.b/read.bmp.
  if (target.empty()) {
    const std::string src = Brk.FileNameParent();
    if (src.empty()) return false;
    const size_t slash = src.find_last_of('/');
    const size_t dot = src.find_last_of('.');
    target = (dot != std::string::npos && (slash == std::string::npos || dot > slash) ? src.substr(0, dot) : src) + ".bmp";
  }
  // The picture goes beside the read, never over it.
  if (SameFile(target, Brk.FileNameParent())) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The picture is fully encoded in memory first, so a failed encode writes nothing to disk.
  if (!ChromaDebugPicture(Brk, ShowLinks, YDivider, XMultiplier).save(&buffer, "BMP")) return false;
  return vantor::WriteFileAtomic(target, bytes.toStdString());
}
