#include "compose/unpack.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "compose/result_area.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "imaging/messages.h"
#include "imaging/pixel_buffer.h"

namespace vestrin {

namespace {

// What the work bitmap reports as its transparent colour once it was fixed to
// `color`: the colour with bit 25 set, clNone as it is.
TColor ReportedTransparentColor(TColor color) { return color == clNone ? clNone : (color | kPaletteRgbFlag); }

// Marks a pixel of the screen that no replayed frame has drawn, or that one
// has cleared: a transparent pixel, of no colour any pixel holds.
constexpr TColor kUncovered = 0xFF000000;

}  // namespace

UnpackWalk::UnpackWalk(TGIFImage& image)
    : image_(image), width_(image.ScreenWidth()), height_(image.ScreenHeight()) {
  CheckBitmapSize(width_, height_);
  walk_.Start(image_, {Area{0, 0, width_, height_}, 0, 0, width_, height_}, kUncovered, PixelsAsTheyAre{}, 0);
}

void UnpackWalk::StepTo(int index) {
  while (walk_.Next() < index) {
    const int stepped = walk_.Next();
    walk_.StepTo(stepped + 1);
    image_.Frames(stepped).DropBitmap();
  }
}

void UnpackWalk::SkipTo(int index) {
  if (index <= next_) return;
  StepTo(index);
  next_ = index;
}

TColor UnpackWalk::Next(TBitmap& picture) {
  const int index = next_;
  StepTo(index);
  TGIFFrame& frame = image_.Frames(index);
  const TColor reported = ReportedTransparentColor(frame.TransparentColor());
  // Every pixel is painted below: a bitmap of another size needs no fill.
  if (picture.Width() != width_ || picture.Height() != height_) picture.SetSizeForOverwrite(width_, height_);
  if (!picture.Empty()) {
    const auto pixelAt = [&picture](std::int64_t x, std::int64_t y) {
      return picture.Row(static_cast<int>(y)) + x;
    };
    // Transparent where the replay covers nothing (the pixels keep the
    // frame's transparent colour as a bitmap draws it, white for none), then
    // the frame itself, whatever its disposal.
    walk_.Layer().PaintTo(TransparentPixelOf(reported), pixelAt);
    if (frame.Width() > 0 && frame.Height() > 0) {
      const TPoint at = frame.TopLeft();
      const PinnedPicture raster(frame);
      DrawFrameRaster(*raster, at.X, at.Y, walk_.Layer().Region(), std::nullopt, walk_.PixelMap(), pixelAt);
    }
  }
  next_ = index + 1;
  return reported;
}

void CheckUnpackSize(const TGIFImage& image) {
  const int count = image.Count();
  const int screenWidth = image.ScreenWidth();
  const int screenHeight = image.ScreenHeight();
  const CoreLimits limits = image.ReadOptions().limits;
  CheckBitmapSize(screenWidth, screenHeight, limits.maxBitmapPixels);
  if (std::int64_t{count} * screenWidth * screenHeight > limits.maxUnpackPixels) {
    throw Error(kUnpackTooLarge, count, screenWidth, screenHeight, static_cast<long long>(limits.maxUnpackPixels));
  }
}

void CheckUnpackable(TGIFImage& image) {
  CheckUnpackSize(image);
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    static_cast<void>(frame.Width());
    frame.DropBitmap();
  }
}

void UnpackAnimation(TGIFImage& image, UnpackProgress* progress) {
  const int count = image.Count();
  if (count == 0) return;
  CheckUnpackSize(image);

  // Every picture is built (every frame decoded) before the first frame
  // changes: a frame that fails to decode leaves the document as it was.
  std::vector<std::unique_ptr<TBitmap>> pictures;
  std::vector<TColor> transparentColors;
  pictures.reserve(static_cast<std::size_t>(count));
  transparentColors.reserve(static_cast<std::size_t>(count));
  UnpackWalk walk(image);
  // The pictures are kept side by side in the document: their memory is
  // made as one.
  const int width = image.ScreenWidth();
  const int height = image.ScreenHeight();
  PixelBlocks blocks(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                     static_cast<std::size_t>(count));
  while (!walk.Done()) {
    auto picture = std::make_unique<TBitmap>();
    picture->SetSizeForOverwrite(width, height, blocks.Take());
    transparentColors.push_back(walk.Next(*picture));
    pictures.push_back(std::move(picture));
    if (progress != nullptr && !progress->FrameBuilt(walk.NextFrame(), count)) return;
  }

  // The frames take their pictures from the last to the first.
  for (int i = count - 1; i >= 0; --i) {
    const auto slot = static_cast<std::size_t>(i);
    TGIFFrame& frame = image.Frames(i);
    // Taking a picture resets the frame's attributes; the delay is the
    // animation's timing and stays.
    const int delay = frame.AnimateInterval();
    frame.TakePicture(*pictures[slot]);
    pictures[slot].reset();
    frame.SetDisposalMethod(dmRestoreBackground);
    frame.SetTransparentColor(transparentColors[slot]);
    frame.SetAnimateInterval(delay);
  }
}

}  // namespace vestrin
