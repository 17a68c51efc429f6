/*
 * Keeps one screen-sized pixel buffer and a replay walk that advance together from frame to frame.
 * Show decides whether the walk can go on or must begin again through Start, steps it to the
 * wanted frame, then has Paint write the walk's layer and that frame into the buffer. The frame
 * number is recorded last, once painting has succeeded.
 */
#include "compose/animation_canvas.h"

#include <cstddef>

#include "gif/pinned_picture.h"
#include "imaging/bitmap.h"

namespace vestrin {

namespace {

constexpr std::uint32_t kTransparent = 0;

}  // namespace

void AnimationCanvas::Reset() {
  shown_ = -1;
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
  walk_ = ReplayWalk<OpaquePixels>(kAnimationViewReplay);
}

void AnimationCanvas::Start(TGIFImage& image) {
  Reset();
  const int width = image.ScreenWidth();
  const int height = image.ScreenHeight();
  CheckBitmapSize(width, height);
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kTransparent);
  walk_.Start(image, {Area{0, 0, width, height}, 0, 0, width, height}, kTransparent, OpaquePixels{}, 0);
}

void AnimationCanvas::Show(TGIFImage& image, int index) {
  if (index < 0 || index >= image.Count()) {
    Reset();
    return;
  }
  // Sameness means the same image address and screen size; frame contents are not compared.
  const bool sameScreen =
      walk_.Image() == &image && width_ == image.ScreenWidth() && height_ == image.ScreenHeight();
  if (index == shown_ && sameScreen) return;
  try {
    // On from the frame shown, else afresh from the first frame.
    if (!(sameScreen && shown_ >= 0 && index > shown_)) Start(image);
    walk_.StepTo(index);
    Paint(image.Frames(index));
    shown_ = index;
  } catch (...) {
    // The walk or pixels may be half advanced here, so continuing from shown_ would build on a
    // broken state.
    Reset();
    throw;
  }
}

void AnimationCanvas::Paint(TGIFFrame& frame) {
  const auto pixelAt = [this](std::int64_t x, std::int64_t y) {
    // The 64-bit y keeps the product wide: at width 100, x 5, y 2 gives offset 205.
    return pixels_.data() + static_cast<std::ptrdiff_t>(y * width_ + x);
  };
  walk_.Layer().PaintTo(kTransparent, pixelAt);
  // A frame without pixels is not asked for its picture.
  if (frame.Width() <= 0 || frame.Height() <= 0) return;
  const TPoint at = frame.TopLeft();
  const PinnedPicture raster(frame);
  DrawFrameRaster(*raster, at.X, at.Y, walk_.Layer().Region(), std::nullopt,
                  walk_.PixelMap(), pixelAt);
}

}  // namespace vestrin
