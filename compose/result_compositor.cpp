#include "compose/result_compositor.h"

#include <climits>
#include <optional>

#include "compose/color_reduction.h"
#include "compose/frame_draw.h"
#include "compose/pixel_reducer.h"
#include "compose/replay_walk.h"
#include "gif/pinned_picture.h"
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
  // The frame's picture, held through the replay: decoding the frames before
  // it never lets it go.
  std::optional<PinnedPicture> picture;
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
      // Decoded here, before any bitmap is made.
      picture.emplace(*frame);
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
  const TBitmap& raster = **subject.picture;
  // With optimization support its transparent pixels let the replayed
  // picture show through; without, they take the reduced background colour.
  const std::optional<TColor> transparentAs =
      settings.optimization ? std::nullopt
                            : std::optional<TColor>(DrawnColor(ReduceWorkingColor(settings.background, settings.colorMode)));
  ReducedPixels reduced(settings.colorMode);
  DrawPlacedRows(raster, placement, TransparentTest(subject.Reference(settings), kCompositorReplay.match),
                 transparentAs, reduced, [&](std::int64_t x, std::int64_t y) {
                   return target.Row(static_cast<int>(y - region.Top)) + (x - region.Left);
                 });
}

// The replayed layer onto a target whose pixel (0, 0) is the top-left corner
// of `region`, already filled with the reduced background colour.
void CopyLayer(const ReplayLayer& layer, TBitmap& target, const Area& region) {
  layer.CopyTo(layer.Uncovered(), [&](std::int64_t x, std::int64_t y) {
    return target.Row(static_cast<int>(y - region.Top)) + (x - region.Left);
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
    ColorMode colorMode = ColorMode::kAsIs;
    TColor background = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    int count = 0;
    Area region;
    friend bool operator==(const Key&, const Key&) = default;
  };

  bool valid = false;
  Key key;
  ReplayWalk<ReducedPixels> walk{kCompositorReplay};
};

ResultCompositor::ResultCompositor(TGIFImage& image) : image_(image), cache_(std::make_unique<Cache>()) {}

ResultCompositor::~ResultCompositor() = default;

const ReplayLayer& ResultCompositor::Replay(int frameIndex, const Area& region, const ComposeSettings& settings,
                                            int screenWidth, int screenHeight) {
  Cache& cache = *cache_;
  const Cache::Key key{settings.left,   settings.top, settings.right, settings.bottom, settings.colorMode,
                       settings.background, screenWidth, screenHeight, image_.Count(), region};
  if (!cache.valid || !(cache.key == key) || cache.walk.Next() > frameIndex) {
    cache.valid = false;
    const int start = ReplayStart(image_, frameIndex, kCompositorReplay, screenWidth, screenHeight);
    // Uncovered pixels show the fill: the background colour, reduced.
    const TColor uncovered = DrawnColor(FillColor(settings, settings.background));
    cache.walk.Start(image_, {region, settings.left, settings.top, screenWidth, screenHeight}, uncovered,
                     ReducedPixels(settings.colorMode), start);
    cache.key = key;
    cache.valid = true;
  }
  try {
    cache.walk.StepTo(frameIndex);
  } catch (...) {
    cache.valid = false;
    throw;
  }
  return cache.walk.Layer();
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
    CopyLayer(Replay(frameIndex, result, settings, subject.screenWidth, subject.screenHeight), *bitmap, result);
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
  const Area region = subject.Result().Intersect(AreaOf(visible));
  if (region.Empty()) return nullptr;
  CheckResultSize(region.Width(), region.Height());

  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Canvas().Brush.Color = FillColor(settings, reference);
  bitmap->SetSize(static_cast<int>(region.Width()), static_cast<int>(region.Height()));
  if (subject.frame == nullptr) return bitmap;

  if (settings.optimization && frameIndex > 0) {
    CopyLayer(Replay(frameIndex, region, settings, subject.screenWidth, subject.screenHeight), *bitmap, region);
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
