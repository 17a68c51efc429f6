#include "compose/animation_canvas.h"

#include <algorithm>
#include <cstddef>

#include "imaging/bitmap.h"

namespace vestrin {

namespace {

constexpr std::uint32_t kTransparent = 0;

// 0x00BBGGRR to an opaque 0xFFRRGGBB.
constexpr std::uint32_t Opaque(TColor color) {
  return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

}  // namespace

void AnimationCanvas::Reset() {
  shown_ = -1;
  width_ = 0;
  height_ = 0;
  pixels_.clear();
  pixels_.shrink_to_fit();
  saved_.clear();
  savedRect_ = {};
}

void AnimationCanvas::Start(TGIFImage& image) {
  Reset();
  const int width = image.ScreenWidth();
  const int height = image.ScreenHeight();
  CheckBitmapSize(width, height);
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kTransparent);
}

void AnimationCanvas::Show(TGIFImage& image, int index) {
  if (index < 0 || index >= image.Count()) {
    Reset();
    return;
  }
  if (index == shown_ && width_ == image.ScreenWidth() && height_ == image.ScreenHeight()) return;
  try {
    const bool stepForward = shown_ >= 0 && index > shown_ && shown_ < image.Count() &&
                             width_ == image.ScreenWidth() && height_ == image.ScreenHeight();
    int next = 0;
    if (stepForward) {
      next = shown_ + 1;
    } else {
      Start(image);
    }
    for (; next <= index; ++next) {
      if (next > 0 && shown_ == next - 1) Dispose(image.Frames(next - 1));
      Draw(image.Frames(next));
      shown_ = next;
    }
  } catch (...) {
    Reset();
    throw;
  }
}

TRect AnimationCanvas::FrameRect(TGIFFrame& frame) {
  const TPoint at = frame.TopLeft();
  const TRect rect{at.X, at.Y, at.X + frame.Width(), at.Y + frame.Height()};
  const TRect clipped{std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, width_),
                      std::min(rect.Bottom, height_)};
  // A frame wholly off the screen covers nothing.
  if (clipped.Left >= clipped.Right || clipped.Top >= clipped.Bottom) return {};
  return clipped;
}

void AnimationCanvas::Draw(TGIFFrame& frame) {
  saved_.clear();
  savedRect_ = {};
  // A frame without pixels is not asked for its picture: asking a frame that
  // has none at all gives it an empty one, which the document then reports
  // as not empty.
  if (frame.Width() <= 0 || frame.Height() <= 0) return;
  const TBitmap& bitmap = frame.Bitmap();
  const TRect rect = FrameRect(frame);
  const TPoint at = frame.TopLeft();
  const bool hasTransparent = frame.TransparentColor() != clNone;
  const TColor transparent = frame.TransparentColor() & kColorRgbMask;

  if (frame.DisposalMethod() == dmRestorePrevious && rect.Right > rect.Left && rect.Bottom > rect.Top) {
    savedRect_ = rect;
    for (int y = rect.Top; y < rect.Bottom; ++y) {
      const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
      saved_.insert(saved_.end(), row + rect.Left, row + rect.Right);
    }
  }

  for (int y = rect.Top; y < rect.Bottom; ++y) {
    const TColor* source = bitmap.Row(y - at.Y) + (rect.Left - at.X);
    std::uint32_t* target = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_ + rect.Left;
    const int count = rect.Right - rect.Left;
    for (int x = 0; x < count; ++x) {
      const TColor pixel = source[x] & kColorRgbMask;
      if (!hasTransparent || pixel != transparent) target[x] = Opaque(pixel);
    }
  }
}

void AnimationCanvas::Dispose(TGIFFrame& frame) {
  switch (frame.DisposalMethod()) {
    case dmRestoreBackground: {
      const TRect rect = FrameRect(frame);
      for (int y = rect.Top; y < rect.Bottom; ++y) {
        std::uint32_t* row = pixels_.data() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(row + rect.Left, row + rect.Right, kTransparent);
      }
      break;
    }
    case dmRestorePrevious: {
      const TRect& rect = savedRect_;
      const int count = rect.Right - rect.Left;
      for (int y = rect.Top; y < rect.Bottom; ++y) {
        const auto from = saved_.begin() + static_cast<std::ptrdiff_t>(y - rect.Top) * count;
        std::copy(from, from + count, pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + rect.Left);
      }
      break;
    }
    default:
      break;  // dmUndefined, dmLeave and the reserved values keep the picture
  }
}

}  // namespace vestrin
