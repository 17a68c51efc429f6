#pragma once
// Where the result picture sits in the preview box: the scroll ranges that a
// result size needs, the outline and bitmap positions under the scroll
// offsets, the part of the result that the box shows, and the size text.
// Pure arithmetic, no toolkit.

#include <array>
#include <string>

#include "imaging/rect.h"

namespace vestrin::app {

// The range of one scroll bar for a result of `resultSize` pixels in a box of
// `boxSize`: enabled with 0..max when the result is larger than the viewing
// area (the box less the outline's two lines), else disabled at 0..0.
struct ScrollRange {
  bool enabled = false;
  int max = 0;
  friend bool operator==(const ScrollRange&, const ScrollRange&) = default;
};
ScrollRange PreviewScrollRange(int resultSize, int boxSize);

// The box coordinate of the outline's first line along one axis:
// (box - size - 2) / 2 + (-max) / 2 + position, each division truncating
// toward zero, so that the thumb moves the picture.
int PreviewOutlineStart(int boxSize, int resultSize, int scrollMax, int scrollPosition);

struct ScrollState {
  int max = 0;
  int position = 0;
};

struct PreviewPlacement {
  TRect outline;   // outer edges of the black 1-pixel frame, box coordinates
  TPoint origin;   // box position of the result's top-left pixel
  TRect visible;   // the part of the result inside the box, result coordinates (may be empty)
};

// Placement of a width × height result (both positive) in the box.
PreviewPlacement PlacePreview(int boxWidth, int boxHeight, int width, int height, ScrollState horizontal,
                              ScrollState vertical);

// The four 1-pixel lines of the outline (top, bottom, left, right), clipped to
// the box; a line wholly outside comes back empty.
std::array<TRect, 4> OutlineLines(const TRect& outline, int boxWidth, int boxHeight);

// "WxH": width first, decimal, no spaces, minus signs kept (100x60, -20x60).
std::string PreviewSizeText(int width, int height);

}  // namespace vestrin::app
