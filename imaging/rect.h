#pragma once
// Points and rectangles of pixel coordinates, (column, row) from the
// top-left corner.

#include <algorithm>
#include <cstdint>

namespace vestrin {

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and top edges included, right and bottom edges excluded. A rectangle
// whose right edge is not past its left one, or whose bottom edge is not
// below its top one, covers no pixel.
template <typename Int>
struct BasicRect {
  Int Left = 0;
  Int Top = 0;
  Int Right = 0;
  Int Bottom = 0;

  constexpr Int Width() const { return Right - Left; }
  constexpr Int Height() const { return Bottom - Top; }
  constexpr bool Empty() const { return Left >= Right || Top >= Bottom; }
  constexpr bool Contains(const BasicRect& other) const {
    return other.Left >= Left && other.Top >= Top && other.Right <= Right && other.Bottom <= Bottom;
  }
  // The pixels both cover; Empty() when they do not meet.
  constexpr BasicRect Intersect(const BasicRect& other) const {
    return {std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
            std::min(Bottom, other.Bottom)};
  }
  // The bounding box of two rectangles that are not empty.
  constexpr BasicRect Span(const BasicRect& other) const {
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
            std::max(Bottom, other.Bottom)};
  }
  friend bool operator==(const BasicRect&, const BasicRect&) = default;
};

using TRect = BasicRect<std::int32_t>;

}  // namespace vestrin
