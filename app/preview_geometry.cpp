/*
 * Computes where a result picture and its one-pixel outline lie in the box: the scroll range feeds
 * the outline's start on each axis, and PlacePreview derives the rest from that.
 */
#include "app/preview_geometry.h"

namespace vestrin::app {

// The outline takes one pixel on each side of the box.
constexpr int kOutline = 2;

ScrollRange PreviewScrollRange(int resultSize, int boxSize) {
  // In a box of 100 a result of 98 still fits; one of 99 gives a maximum of 1.
  if (resultSize > boxSize - kOutline) return {true, resultSize - boxSize + kOutline};
  return {false, 0};
}

// Box 100, result 150, maximum 52: position 0 gives -26 - 26 = -52 and shows the right end,
// position 52 gives 0 and shows the left.
int PreviewOutlineStart(int boxSize, int resultSize, int scrollMax, int scrollPosition) {
  // Built-in division truncates toward zero, as the placement needs.
  return (boxSize - resultSize - kOutline) / 2 + (-scrollMax) / 2 + scrollPosition;
}

PreviewPlacement PlacePreview(int boxWidth, int boxHeight, int width, int height, ScrollState horizontal,
                              ScrollState vertical) {
  PreviewPlacement p;
  const int left = PreviewOutlineStart(boxWidth, width, horizontal.max, horizontal.position);
  const int top = PreviewOutlineStart(boxHeight, height, vertical.max, vertical.position);
  p.outline = {left, top, left + width + kOutline, top + height + kOutline};
  p.origin = {left + 1, top + 1};
  // The box moved into result coordinates: with an origin of -51, a box of 100 spans 51 to 151,
  // which a result of 150 cuts to 150.
  const TRect boxInResult{-p.origin.X, -p.origin.Y, boxWidth - p.origin.X, boxHeight - p.origin.Y};
  p.visible = boxInResult.Intersect(TRect{0, 0, width, height});
  return p;
}

std::array<TRect, 4> OutlineLines(const TRect& outline, int boxWidth, int boxHeight) {
  const TRect box{0, 0, boxWidth, boxHeight};
  const TRect& o = outline;
  return {box.Intersect({o.Left, o.Top, o.Right, o.Top + 1}), box.Intersect({o.Left, o.Bottom - 1, o.Right, o.Bottom}),
          box.Intersect({o.Left, o.Top, o.Left + 1, o.Bottom}), box.Intersect({o.Right - 1, o.Top, o.Right, o.Bottom})};
}

std::string PreviewSizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace vestrin::app
