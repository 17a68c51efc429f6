#pragma once
// Rectangles of the result in 64-bit coordinates (margins and frame positions
// can add up beyond 32 bits), and the part of a frame raster that lands in one.

#include <cstdint>

#include "imaging/rect.h"

namespace vestrin {

using Area = BasicRect<std::int64_t>;

inline Area AreaOf(const TRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

// A raster of width × height pixels whose pixel (0, 0) lands on `origin`,
// clipped to an area: raster columns firstX..lastX-1 of rows firstY..lastY-1
// land on the area; (firstX, firstY) lands on `target`.
struct Placement {
  int firstX = 0;
  int lastX = 0;
  int firstY = 0;
  int lastY = 0;
  std::int64_t targetX = 0;
  std::int64_t targetY = 0;

  bool Empty() const { return firstX >= lastX || firstY >= lastY; }
  Area Covered() const { return {targetX, targetY, targetX + (lastX - firstX), targetY + (lastY - firstY)}; }

  static Placement Of(int width, int height, std::int64_t originX, std::int64_t originY, const Area& clip) {
    const Area landed = Area{originX, originY, originX + width, originY + height}.Intersect(clip);
    if (landed.Empty()) return {};
    Placement p;
    p.firstX = static_cast<int>(landed.Left - originX);
    p.lastX = static_cast<int>(landed.Right - originX);
    p.firstY = static_cast<int>(landed.Top - originY);
    p.lastY = static_cast<int>(landed.Bottom - originY);
    p.targetX = landed.Left;
    p.targetY = landed.Top;
    return p;
  }
};

}  // namespace vestrin
