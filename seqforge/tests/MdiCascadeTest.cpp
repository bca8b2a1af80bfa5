// Where Window > Cascade puts the children, for sets of windows too many or too large for one run
// down the area: every child inside the area at its minimum or more, contig windows at least half
// the area; where they fit in one run down the area, each title bar's left end uncovered by the
// children above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MdiCascade.h"

using seqforge::CascadeBounds;
using seqforge::RCascadeChild;

namespace {

std::string Describe(const QRect& R) {
  return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
         std::to_string(R.height());
}

RCascadeChild Contig() { return {QSize(120, 28), QSize(100, 80), true}; }
RCascadeChild Tool(int W, int H) { return {QSize(W, H), QSize(W / 2, H / 2), false}; }

}  // namespace

TEST(MdiCascade, EveryChildFitsKeepsItsLeastAndShowsItsTitleBar) {
  const QSize area(1000, 700);
  const int step = 25;
  struct RCase {
    const char* Name;
    std::vector<RCascadeChild> Children;
    bool OneRun = true;
  };
  std::vector<RCascadeChild> many(40, Contig());
  std::vector<RCascadeChild> mixed = {Tool(1000, 700), Contig(), Tool(300, 200), Contig(), Tool(990, 690)};
  const RCase cases[] = {
      {"one contig window", {Contig()}},
      {"three contig windows", {Contig(), Contig(), Contig()}},
      {"forty contig windows: several runs", many, false},
      {"tools as large as the area among contig windows", mixed},
      {"a tool whose minimum takes the whole area", {Contig(), {QSize(400, 300), QSize(1000, 700), false}, Contig()}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<QRect> b = CascadeBounds(area, step, c.Children);
    ASSERT_EQ(b.size(), c.Children.size());
    for (size_t i = 0; i < b.size(); ++i) {
      SCOPED_TRACE("child " + std::to_string(i + 1) + " at " + Describe(b[i]));
      const RCascadeChild& child = c.Children[i];
      EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(b[i]));
      EXPECT_GE(b[i].width(), child.Minimum.width());
      EXPECT_GE(b[i].height(), child.Minimum.height());
      if (child.Large) {
        EXPECT_GE(2 * b[i].width(), area.width());
        EXPECT_GE(2 * b[i].height(), area.height());
      } else if (b[i].topLeft() == QPoint(0, 0)) {
        EXPECT_EQ(b[i].size(), child.Size.expandedTo(child.Minimum).boundedTo(area));
      }
      if (!c.OneRun) continue;
      const QPoint caption(b[i].x() + step, b[i].y() + step / 2);
      for (size_t j = i + 1; j < b.size(); ++j) {
        if (c.Children[j].Minimum == area) continue;  // as large as the area: it covers all beneath it
        EXPECT_FALSE(b[j].contains(caption)) << "covered by child " << j + 1 << " at " << Describe(b[j]);
      }
    }
  }
}

TEST(MdiCascade, ContigWindowsShareTheAreaLessTheSteps) {
  const std::vector<QRect> one = CascadeBounds(QSize(1000, 700), 25, {Contig()});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], QRect(0, 0, 1000, 700));
  const std::vector<QRect> three = CascadeBounds(QSize(1000, 700), 25, {Contig(), Tool(300, 200), Contig()});
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], QRect(0, 0, 950, 650));
  EXPECT_EQ(three[1], QRect(25, 25, 300, 200));
  EXPECT_EQ(three[2], QRect(50, 50, 950, 650));
}
