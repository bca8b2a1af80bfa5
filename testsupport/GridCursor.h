#pragma once
// Where a contig grid shows its cursor, for the grid's own tests and the contig window's.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "ContigGrid.h"

namespace testsupport {

// The cursor's cell inside the grid's body (right of the row names, wholly in view) and within a
// few columns of the grid's middle. The centring reckons with a grid line beside each column, so
// without vertical lines it lands some columns left of the middle of a wide grid: six at most on
// a full HD screen.
inline ::testing::AssertionResult CursorCentred(const TContigGrid& G) {
  const QRect cell = G.CellRect(G.CursorPos(), G.Row());
  const int pitch = G.CellRect(2, 0).x() - G.CellRect(1, 0).x();
  const int w = G.viewport()->width();
  const std::string where = "cursor column " + std::to_string(G.CursorPos()) + " at x " + std::to_string(cell.x()) +
                            " in a view " + std::to_string(w) + " wide, left column " + std::to_string(G.LeftCol());
  if (cell.left() <= G.FirstCellSize() || cell.right() >= w)
    return ::testing::AssertionFailure() << "outside the body: " << where;
  if (std::abs(cell.center().x() - w / 2) > 6 * pitch)
    return ::testing::AssertionFailure() << "off the middle: " << where;
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
