#include "compose/result_compositor.h"

#include <climits>

#include "compose/color_reduction.h"
#include "compose/key_frame.h"
#include "compose/pixel_reducer.h"
#include "compose/reduced_draw.h"
#include "compose/replay_layer.h"
#include "imaging/error.h"
#include "imaging/limits.h"

namespace vestrin {

namespace {

// What one call composes: the screen with its margins and the wanted frame,
// read in the order the frame's attributes are taken (its raster decodes on
// the way; a negative index fails with the document's index error).
struct Subject {
  int screenWidth = 0;
  int screenHeight = 0;
  std::int64_t width = 0;   // of the result: L + SW + R
  std::int64_t height = 0;  // U + SH + D
  TGIFFrame* frame = nullptr;
  TPoint topLeft;
  int frameWidth = 0;
  int frameHeight = 0;

  Subject(TGIFImage& image, int frameIndex, const ComposeSettings& settings) {
    screenWidth = image.ScreenWidth();
    screenHeight = image.ScreenHeight();
    frameWidth = screenWidth;
    frameHeight = screenHeight;
    if (frameIndex < image.Count()) {
      frame = &image.Frames(frameIndex);
      topLeft = frame->TopLeft();
      frameWidth = frame->Width();
      frameHeight = frame->Height();
      // Decoded here, before any bitmap is made; DrawWanted asks for the
      // picture again.
      frame->Bitmap();
    }
    width = std::int64_t{settings.left} + screenWidth + settings.right;
    height = std::int64_t{settings.top} + screenHeight + settings.bottom;
  }

  bool HasResult() const { return width > 0 && height > 0; }
  Area Result() const { return {0, 0, width, height}; }

  // The colour that transparency is tested against: the frame's, or, with no
  // frame, the background colour itself.
  TColor Reference(const ComposeSettings& settings) const {
    return frame != nullptr ? frame->TransparentColor() : settings.background;
  }

  // "%d:%d:%08X (%d, %d, %d, %d)": disposal method, delay, transparent
  // colour, position and size. Past the last frame there is no frame to take
  // the disposal method and the delay from: both show as 0.
  std::string DebugLine(const ComposeSettings& settings) const {
    const int disposal = frame != nullptr ? frame->DisposalMethod() : 0;
    const int delay = frame != nullptr ? frame->AnimateInterval() : 0;
    return Format("%d:%d:%08X (%d, %d, %d, %d)", disposal, delay, Reference(settings), topLeft.X, topLeft.Y,
                  frameWidth, frameHeight);
  }
};

// Fails with the bitmap size error when a result of width × height pixels
// would pass the pixel limit.
void CheckResultSize(std::int64_t width, std::int64_t height) {
  CheckBitmapSize(std::min<std::int64_t>(width, INT_MAX), std::min<std::int64_t>(height, INT_MAX));
}

// The fill colour: the background colour reduced, tested against the
// reference colour as every other colour is (a match puts the background in
// place of itself).
TColor FillColor(const ComposeSettings& settings, TColor reference) {
  return ReduceColor(settings.background, settings.colorMode, reference, settings.background);
}

// The final draw of the wanted frame onto a target whose pixel (0, 0) is the
// top-left corner of `region` (result coordinates).
void DrawWanted(TBitmap& target, const Area& region, const Subject& subject, const ComposeSettings& settings) {
  const Placement placement =
      Placement::Of(subject.frameWidth, subject.frameHeight, std::int64_t{settings.left} + subject.topLeft.X,
                    std::int64_t{settings.top} + subject.topLeft.Y, region);
  if (placement.Empty()) return;
  const PixelReducer reducer(settings.colorMode, subject.Reference(settings), settings.background);
  // Asked for again: replaying the frames before it may have let go of its
  // decoded picture (Limits().maxDecodedPixels), which then decodes anew.
  const TBitmap& raster = subject.frame->Bitmap();
  // With optimization support its transparent pixels let the replayed
  // picture show through; without, they take the reduced background colour.
  DrawReduced(raster, placement, reducer, settings.optimization, [&](std::int64_t y) {
    return target.Row(static_cast<int>(y - region.top)) + (placement.targetX - region.left);
  });
}

}  // namespace

// The replay of the last call: the layer that frames k..index-1 leave, for
// one region of one geometry and colour setting. Composing a later frame with
// the same settings goes on from it, one replay step per frame.
struct ResultCompositor::Cache {
  struct Key {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int colorMode = 0;
    TColor background = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int count = 0;
    Area region;
    friend bool operator==(const Key&, const Key&) = default;
  };

  bool valid = false;
  Key key;
  int index = 0;  // the frame whose replay the layer holds
  ReplayLayer layer;
};

ResultCompositor::ResultCompositor(TGIFImage& image) : image_(image), cache_(std::make_unique<Cache>()) {}

ResultCompositor::~ResultCompositor() = default;

namespace {

// One replay step of frame j, which is the first of the replay or not.
void ReplayStep(ReplayLayer& layer, TGIFFrame& frame, bool first, const ComposeSettings& settings) {
  const TPoint topLeft = frame.TopLeft();
  const std::int64_t x = std::int64_t{settings.left} + topLeft.X;
  const std::int64_t y = std::int64_t{settings.top} + topLeft.Y;
  switch (frame.DisposalMethod()) {
    case dmUndefined:
    case dmLeave:
      // A frame without pixels is not asked for its bitmap: asking a frame
      // that has no picture at all gives it an empty one, which the document
      // then reports as not empty.
      if (frame.Width() > 0 && frame.Height() > 0) {
        layer.DrawFrame(frame.Bitmap(), x, y,
                        PixelReducer(settings.colorMode, frame.TransparentColor(), settings.background));
      }
      break;
    case dmRestoreBackground:
      // Its area ends as background; the first frame of the replay leaves the
      // fill as it is.
      if (!first) layer.FillBackground({x, y, x + frame.Width(), y + frame.Height()});
      break;
    default:
      // dmRestorePrevious and the reserved methods leave the picture as it was.
      break;
  }
}

}  // namespace

const ReplayLayer& ResultCompositor::Replay(int frameIndex, const Area& region, const ComposeSettings& settings,
                                            int screenWidth, int screenHeight) {
  Cache& cache = *cache_;
  const Cache::Key key{settings.left,   settings.top, settings.right, settings.bottom, settings.colorMode,
                       settings.background, screenWidth, screenHeight, image_.Count(), region};
  if (!cache.valid || !(cache.key == key) || cache.index > frameIndex) {
    cache.valid = false;
    // Key frame search: the highest index from frameIndex - 1 down to 1 of a
    // key frame, else 0; frame 0 is never tested.
    int start = frameIndex;
    while (start > 0) {
      if (start != frameIndex && IsKeyFrame(image_.Frames(start), screenWidth, screenHeight)) break;
      --start;
    }
    cache.layer.Reset(region, DrawnColor(FillColor(settings, settings.background)));
    cache.key = key;
    cache.index = start;
    cache.valid = true;
  }
  try {
    while (cache.index < frameIndex) {
      const int j = cache.index;
      TGIFFrame& frame = image_.Frames(j);
      // A key frame starts the replay afresh; the layer of the frames after it
      // is what that fresh replay gives.
      bool first = j == 0;
      if (j > 0 && IsKeyFrame(frame, screenWidth, screenHeight)) {
        cache.layer.Clear();
        first = true;
      }
      ReplayStep(cache.layer, frame, first, settings);
      cache.index = j + 1;
    }
  } catch (...) {
    cache.valid = false;
    throw;
  }
  return cache.layer;
}

std::unique_ptr<TBitmap> ResultCompositor::ComposeResultFrame(int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                                              const ComposeSettings& settings,
                                                              std::string* debugLine) {
  const Subject subject(image_, frameIndex, settings);
  if (!subject.HasResult()) return bitmap;
  CheckResultSize(subject.width, subject.height);
  const bool created = bitmap == nullptr;
  if (created) bitmap = std::make_unique<TBitmap>();
  // Pixels that still fit keep their place; added ones take the brush colour.
  bitmap->SetSize(static_cast<int>(subject.width), static_cast<int>(subject.height));

  const TColor reference = subject.Reference(settings);
  if (created || settings.optimization) {
    bitmap->Canvas().Brush.Color = FillColor(settings, reference);
    bitmap->Canvas().FillRect({0, 0, bitmap->Width(), bitmap->Height()});
  }
  if (debugLine != nullptr) *debugLine = subject.DebugLine(settings);
  if (subject.frame == nullptr) return bitmap;

  const Area result = subject.Result();
  if (settings.optimization && frameIndex > 0) {
    Replay(frameIndex, result, settings, subject.screenWidth, subject.screenHeight).CopyTo(*bitmap);
  }
  DrawWanted(*bitmap, result, subject, settings);
  return bitmap;
}

std::unique_ptr<TBitmap> ResultCompositor::ComposeResultRegion(int frameIndex, const ComposeSettings& settings,
                                                               const TRect& visible, std::string* debugLine) {
  const Subject subject(image_, frameIndex, settings);
  if (!subject.HasResult()) return nullptr;
  const TColor reference = subject.Reference(settings);
  if (debugLine != nullptr) *debugLine = subject.DebugLine(settings);
  const Area region = subject.Result().Intersect(Area::Of(visible));
  if (region.Empty()) return nullptr;
  CheckResultSize(region.Width(), region.Height());

  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Canvas().Brush.Color = FillColor(settings, reference);
  bitmap->SetSize(static_cast<int>(region.Width()), static_cast<int>(region.Height()));
  if (subject.frame == nullptr) return bitmap;

  if (settings.optimization && frameIndex > 0) {
    Replay(frameIndex, region, settings, subject.screenWidth, subject.screenHeight).CopyTo(*bitmap);
  }
  DrawWanted(*bitmap, region, subject, settings);
  return bitmap;
}

std::unique_ptr<TBitmap> ComposeResultFrame(TGIFImage& image, int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                            const ComposeSettings& settings, std::string* debugLine) {
  ResultCompositor compositor(image);
  return compositor.ComposeResultFrame(frameIndex, std::move(bitmap), settings, debugLine);
}

}  // namespace vestrin
