// The chromatogram debug picture: its size and scales, traces in their colours, the link rows,
// and saving it beside the read without ever touching the read.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "ChromaDebug.h"
#include "ChromaReads.h"
#include "TestData.h"

namespace fs = std::filesystem;

namespace {

int Painted(const QImage& Img, int Top, int Bottom) {
  int n = 0;
  for (int y = Top; y < Bottom; ++y)
    for (int x = 0; x < Img.width(); ++x) n += Img.pixel(x, y) != qRgb(255, 255, 255);
  return n;
}

TEST(ChromaDebug, PictureOfARealRead) {
  REQUIRE_TESTDATA(file, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  auto brk = chromareads::LoadAbif(file);
  ASSERT_TRUE(brk);
  const QImage img = ChromaDebugPicture(*brk, true, 4, 5);
  EXPECT_EQ(img.width(), 5 * brk->NoOfSamples() + 20);
  EXPECT_EQ(img.height(), 300);

  // At a called peak the trace of its base is drawn in that base's colour, a quarter as high.
  int checked = 0;
  for (int b = 20; b <= brk->NoOfBases() && checked < 20; ++b) {
    const char base = brk->getBase(b);
    const int s = brk->getPtr2Smpl(b);
    const RSample smp = brk->getSample(s);
    const int h = base == 'A' ? smp.HeightA : base == 'C' ? smp.HeightC : base == 'G' ? smp.HeightG : base == 'T' ? smp.HeightT : -1;
    if (h < 0 || h / 4 > 200 || h / 4 < 30) continue;
    const QRgb want = base == 'A' ? qRgb(0, 160, 0) : base == 'C' ? qRgb(0, 0, 255) : base == 'G' ? qRgb(0, 0, 0) : qRgb(255, 0, 0);
    // Another trace may cross at the same pixel; most peaks stand alone.
    checked += img.pixel(5 * s, 286 - h / 4) == want;
  }
  EXPECT_GE(checked, 15);
  // The cell row and the linked-sample row hold letters.
  EXPECT_GT(Painted(img, 15, 27), 0);
  EXPECT_GT(Painted(img, 35, 47), 0);
  // A long read makes a very wide picture: its far end is drawn as well.
  const QImage end = img.copy(img.width() - 400, 0, 400, img.height());
  EXPECT_GT(Painted(end, 60, 290), 0) << "width " << img.width();
}

TEST(ChromaDebug, SavedBesideTheReadNeverOverIt) {
  REQUIRE_TESTDATA(file, "abif/contigs/Achl_ACHLO006-09_1_F.ab1");
  testsupport::TempDir dir;
  const std::string copy = dir.str() + "read.ab1";
  fs::copy_file(file, copy);
  auto brk = chromareads::LoadAbif(copy);
  ASSERT_TRUE(brk);
  const std::string before = testsupport::ReadAll(copy);

  ASSERT_TRUE(SaveChromaDebugPicture(*brk, "", false, 5, 4));
  QImage back(QString::fromStdString(dir.str() + "read.bmp"));
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.width(), 4 * brk->NoOfSamples() + 20);

  EXPECT_FALSE(SaveChromaDebugPicture(*brk, copy, true, 4, 5));
  EXPECT_EQ(testsupport::ReadAll(copy), before);
  EXPECT_FALSE(SaveChromaDebugPicture(*brk, dir.str() + "no/such/folder/x.bmp", true, 4, 5));
}

}  // namespace
