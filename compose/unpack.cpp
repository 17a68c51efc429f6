#include "compose/unpack.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "compose/replay_walk.h"
#include "compose/result_area.h"
#include "imaging/error.h"
#include "imaging/limits.h"

namespace vestrin {

namespace {

constexpr const char* kUnpackTooLarge =
    VESTRIN_MESSAGE("Разжатая анимация слишком велика: %d кадров по %d x %d точек (допустимо не более %lld точек)");

// What the work bitmap reports as its transparent colour once it was fixed to
// `color`: the colour with bit 25 set, clNone as it is.
TColor ReportedTransparentColor(TColor color) { return color == clNone ? clNone : (color | kPaletteRgbFlag); }

// Pixels hold 24-bit colours; this value marks a pixel of the screen that no
// replayed frame has drawn or cleared.
constexpr TColor kUncovered = 0xFF000000;

// What the frames before the one being rebuilt leave on the screen, with the
// pixels that none of them covers marked. Every rebuilt frame starts from its
// own transparent colour, which then shows in those pixels.
class ScreenReplay {
 public:
  ScreenReplay(int width, int height)
      : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kUncovered) {}

  // Nothing covered any more: a key frame starts the replay afresh.
  void Clear() { std::fill(pixels_.begin(), pixels_.end(), kUncovered); }

  // One step of frame j before the frame being rebuilt.
  void Step(TGIFFrame& frame) {
    switch (frame.DisposalMethod()) {
      case dmUndefined:
      case dmLeave:
        Draw(frame, pixels_.data());
        break;
      case dmRestoreBackground: {
        // Its rectangle becomes its own transparent colour as stored (drawn as
        // its low 24 bits: white for clNone), the first frame of a replay too.
        const TPoint at = frame.TopLeft();
        Fill({at.X, at.Y, at.X + frame.Width(), at.Y + frame.Height()}, DrawnColor(frame.TransparentColor()));
        break;
      }
      default:
        // dmRestorePrevious and the reserved methods leave the screen as it was.
        break;
    }
  }

  // The rebuilt picture of a frame: the screen in the frame's reported
  // transparent colour, what the replay covers on it, the frame on top.
  std::unique_ptr<TBitmap> Picture(TGIFFrame& frame, TColor reportedTransparent) {
    auto picture = std::make_unique<TBitmap>();
    picture->Canvas().Brush.Color = reportedTransparent;
    picture->SetSize(width_, height_);
    if (picture->Empty()) return picture;
    const TColor fill = DrawnColor(reportedTransparent);
    TColor* out = picture->Row(0);
    for (std::size_t i = 0; i < pixels_.size(); ++i) out[i] = pixels_[i] == kUncovered ? fill : pixels_[i];
    Draw(frame, out);
    return picture;
  }

 private:
  // Writes every pixel of the frame's raster that differs from its
  // transparent colour (the whole values compared, so a colour with flag
  // bits, or clNone, leaves no pixel out) onto a screen-sized buffer.
  void Draw(TGIFFrame& frame, TColor* screen) {
    // A frame without pixels is not asked for its bitmap (which would give a
    // frame without any picture an empty one).
    if (frame.Width() <= 0 || frame.Height() <= 0) return;
    const TPoint at = frame.TopLeft();
    const TColor transparent = frame.TransparentColor();
    const TBitmap& raster = frame.Bitmap();
    const Area clip{0, 0, width_, height_};
    const Placement placement = Placement::Of(raster.Width(), raster.Height(), at.X, at.Y, clip);
    if (placement.Empty()) return;
    const int count = placement.lastX - placement.firstX;
    for (int y = placement.firstY; y < placement.lastY; ++y) {
      const TColor* source = raster.Row(y) + placement.firstX;
      TColor* target = screen + Offset(placement.targetX, placement.targetY + (y - placement.firstY));
      for (int x = 0; x < count; ++x) {
        if (source[x] != transparent) target[x] = source[x];
      }
    }
  }

  void Fill(const Area& rect, TColor color) {
    const Area filled = rect.Intersect({0, 0, width_, height_});
    if (filled.Empty()) return;
    for (std::int64_t y = filled.top; y < filled.bottom; ++y) {
      std::fill_n(pixels_.data() + Offset(filled.left, y), static_cast<std::size_t>(filled.Width()), color);
    }
  }

  std::size_t Offset(std::int64_t x, std::int64_t y) const { return static_cast<std::size_t>(y * width_ + x); }

  int width_;
  int height_;
  std::vector<TColor> pixels_;
};

}  // namespace

void BUPackGifClick(TGIFImage& image) {
  const int count = image.Count();
  if (count == 0) return;
  const int screenWidth = image.ScreenWidth();
  const int screenHeight = image.ScreenHeight();
  CheckBitmapSize(screenWidth, screenHeight);
  if (std::int64_t{count} * screenWidth * screenHeight > Limits().maxUnpackPixels) {
    throw Error(kUnpackTooLarge, count, screenWidth, screenHeight, static_cast<long long>(Limits().maxUnpackPixels));
  }

  // Frame i's picture is the replay from the key frame before it up to frame
  // i itself. Going from the first frame to the last, each replay continues
  // the one before, and every picture is built (every frame decoded) before
  // the first frame changes: a frame that fails to decode leaves the document
  // as it was.
  std::vector<std::unique_ptr<TBitmap>> pictures;
  std::vector<TColor> transparentColors;
  pictures.reserve(static_cast<std::size_t>(count));
  transparentColors.reserve(static_cast<std::size_t>(count));
  ScreenReplay replay(screenWidth, screenHeight);
  for (int i = 0; i < count; ++i) {
    TGIFFrame& frame = image.Frames(i);
    const TColor reported = ReportedTransparentColor(frame.TransparentColor());
    pictures.push_back(replay.Picture(frame, reported));
    transparentColors.push_back(reported);
    if (i > 0 && IsKeyFrame(frame, screenWidth, screenHeight)) replay.Clear();
    replay.Step(frame);
  }

  // The frames take their pictures from the last to the first.
  for (int i = count - 1; i >= 0; --i) {
    const auto slot = static_cast<std::size_t>(i);
    TGIFFrame& frame = image.Frames(i);
    frame.Assign(pictures[slot].get());
    pictures[slot].reset();
    frame.SetDisposalMethod(dmRestoreBackground);
    frame.SetTransparentColor(transparentColors[slot]);
  }
}

}  // namespace vestrin
