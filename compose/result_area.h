#pragma once
// Rectangles of the result in 64-bit coordinates (margins and frame positions
// can add up beyond 32 bits), and the part of a frame raster that lands in one.

#include <algorithm>
#include <cstdint>

#include "imaging/color.h"

namespace vestrin {

// Left and top edges included, right and bottom edges excluded.
struct Area {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  static Area Of(const TRect& rect) { return {rect.Left, rect.Top, rect.Right, rect.Bottom}; }

  std::int64_t Width() const { return right - left; }
  std::int64_t Height() const { return bottom - top; }
  bool Empty() const { return left >= right || top >= bottom; }
  bool Contains(const Area& other) const {
    return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
  }
  Area Intersect(const Area& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  // The bounding box of two areas that are not empty.
  Area Span(const Area& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
  friend bool operator==(const Area&, const Area&) = default;
};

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
    p.firstX = static_cast<int>(landed.left - originX);
    p.lastX = static_cast<int>(landed.right - originX);
    p.firstY = static_cast<int>(landed.top - originY);
    p.lastY = static_cast<int>(landed.bottom - originY);
    p.targetX = landed.left;
    p.targetY = landed.top;
    return p;
  }
};

}  // namespace vestrin
