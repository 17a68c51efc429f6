#include "compose/result_compositor.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "compose/color_reduction.h"
#include "compose/frame_draw.h"
#include "compose/pixel_reducer.h"
#include "compose/replay_walk.h"
#include "compose/tone.h"
#include "gif/pinned_picture.h"
#include "imaging/error.h"
#include "imaging/limits.h"

namespace vestrin {

namespace {

// What one call composes: the screen with its margins and the wanted frame,
// read in the order the frame's attributes are taken (its raster decodes on
// the way; a negative index fails with the document's index error).
struct ComposeSubject {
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

  // The screen and the result's size; the frame comes with TakeFrame.
  ComposeSubject(const TGIFImage& image, const ComposeSettings& settings) {
    screenWidth = image.ScreenWidth();
    screenHeight = image.ScreenHeight();
    frameWidth = screenWidth;
    frameHeight = screenHeight;
    width = std::int64_t{settings.left} + screenWidth + settings.right;
    height = std::int64_t{settings.top} + screenHeight + settings.bottom;
  }

  ComposeSubject(TGIFImage& image, int frameIndex, const ComposeSettings& settings) : ComposeSubject(image, settings) {
    TakeFrame(image, frameIndex);
  }

  void TakeFrame(TGIFImage& image, int frameIndex) {
    if (frameIndex < image.Count()) {
      frame = &image.Frames(frameIndex);
      topLeft = frame->TopLeft();
      frameWidth = frame->Width();
      frameHeight = frame->Height();
      // Decoded here, before any bitmap is made.
      picture.emplace(*frame);
    }
  }

  bool HasResult() const { return width > 0 && height > 0; }
  Area Result() const { return {0, 0, width, height}; }

  // The transparent colour the debug line shows: the frame's, or, with no
  // frame, the background colour.
  TColor Reference(const ComposeSettings& settings) const {
    return frame != nullptr ? frame->TransparentColor() : settings.background;
  }

  // "%d:%d:%08X (%d, %d, %d, %d)": disposal method, delay, transparent
  // colour, position and size. Past the last frame there is no frame to take
  // the disposal method and the delay from: both show as 0. The delay shows
  // in milliseconds modulo 65536, as the line always gave it.
  std::string DebugLine(const ComposeSettings& settings) const {
    const int disposal = frame != nullptr ? frame->DisposalMethod() : 0;
    const int delay = frame != nullptr ? frame->AnimateInterval() & 0xFFFF : 0;
    return Format("%d:%d:%08X (%d, %d, %d, %d)", disposal, delay, Reference(settings), topLeft.X, topLeft.Y,
                  frameWidth, frameHeight);
  }
};

// Fails with the bitmap size error when a result of width × height pixels
// would pass the pixel limit.
void CheckResultSize(std::int64_t width, std::int64_t height) {
  CheckBitmapSize(std::min<std::int64_t>(width, INT_MAX), std::min<std::int64_t>(height, INT_MAX));
}

// The fill colour: the background colour reduced.
TColor FillColor(const ComposeSettings& settings) {
  return ReduceColor(settings.background, settings.colorMode, settings.background);
}

// The map of the pixels drawn from the frames' pictures: toned (with the
// automatic levels that the setting holds, none counted here), reduced, and
// given the flag bits `mark`. The background is none of them.
ReducedPixels PictureMap(const ComposeSettings& settings, TColor mark) {
  std::optional<ToneCurve> tone;
  if (!settings.tone.Off()) tone.emplace(settings.tone, settings.tone.levels.value_or(LevelBounds{}));
  return ReducedPixels(settings.colorMode, std::move(tone), mark);
}

// The final draw of the wanted frame onto a target whose pixel (0, 0) is the
// top-left corner of `region` (result coordinates), its pixels marked with
// `mark`.
void DrawWanted(TBitmap& target, const Area& region, const ComposeSubject& subject, const ComposeSettings& settings,
                TColor mark) {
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
  ReducedPixels reduced = PictureMap(settings, mark);
  DrawPlacedRows(raster, placement, transparentAs, reduced, [&](std::int64_t x, std::int64_t y) {
    return target.Row(static_cast<int>(y - region.Top)) + (x - region.Left);
  });
}

// The replayed layer onto a target whose pixel (0, 0) is the top-left corner
// of `region`, already filled with the reduced background colour.
void CopyLayer(const ReplayLayer& layer, TBitmap& target, const Area& region) {
  layer.CopyRowsTo(region.Top, region.Bottom, layer.Uncovered(), [&](std::int64_t x, std::int64_t y) {
    return target.Row(static_cast<int>(y - region.Top)) + (x - region.Left);
  });
}

// Whether a result of width × height pixels is within the pixel limit.
bool ResultFits(std::int64_t width, std::int64_t height) {
  return width <= Limits().maxBitmapPixels / std::max<std::int64_t>(height, 1);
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
    ToneSetting tone;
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

struct ResultCompositor::Subject : ComposeSubject {
  using ComposeSubject::ComposeSubject;
};

ResultCompositor::ResultCompositor(TGIFImage& image, FrameOrder order)
    : image_(image), order_(order), cache_(std::make_unique<Cache>()) {}

ResultCompositor::~ResultCompositor() { LetGoOfEarlierPicture(-1); }

void ResultCompositor::MarkPicturePixels() {
  mark_ = kPicturePixel;
  // A replay kept from before holds pixels without the mark.
  cache_->valid = false;
}

void ResultCompositor::LetGoOfEarlierPicture(int frameIndex) {
  if (decodedHere_ < 0 || decodedHere_ == frameIndex) return;
  const int earlier = std::exchange(decodedHere_, -1);
  if (earlier >= image_.Count()) return;
  TGIFFrame& frame = image_.Frames(earlier);
  // A picture that somebody holds stays the frame's.
  if (!frame.Pinned()) frame.DropBitmap();
}

const ReplayLayer* ResultCompositor::Prepare(Subject& subject, int frameIndex, const ComposeSettings& settings,
                                             std::string* debugLine) {
  const bool replays = settings.optimization && frameIndex > 0 && frameIndex < image_.Count();
  const Area result = subject.Result();
  const ReplayLayer* layer = nullptr;
  if (order_ == FrameOrder::kInOrderOnce) {
    // The replay first, while the picture of the frame before is still
    // cached: it is then let go before this frame's picture is made. A
    // result too large is refused below, before anything is replayed.
    if (replays && subject.HasResult() && ResultFits(subject.width, subject.height)) {
      layer = &Replay(frameIndex, result, settings, subject.screenWidth, subject.screenHeight);
    }
    LetGoOfEarlierPicture(frameIndex);
    const TBitmap* cached = frameIndex >= 0 && frameIndex < image_.Count() ? image_.Frames(frameIndex).CachedBitmap()
                                                                           : nullptr;
    const bool decodes = frameIndex >= 0 && frameIndex < image_.Count() && (cached == nullptr || cached->Empty());
    subject.TakeFrame(image_, frameIndex);
    if (decodes) decodedHere_ = frameIndex;
  } else {
    subject.TakeFrame(image_, frameIndex);
  }
  if (!subject.HasResult()) return nullptr;
  CheckResultSize(subject.width, subject.height);
  if (debugLine != nullptr) *debugLine = subject.DebugLine(settings);
  if (replays && layer == nullptr) {
    layer = &Replay(frameIndex, result, settings, subject.screenWidth, subject.screenHeight);
  }
  return layer;
}

const ReplayLayer& ResultCompositor::Replay(int frameIndex, const Area& region, const ComposeSettings& settings,
                                            int screenWidth, int screenHeight) {
  Cache& cache = *cache_;
  const Cache::Key key{settings.left,       settings.top, settings.right, settings.bottom, settings.colorMode,
                       settings.tone,       settings.background, screenWidth, screenHeight, image_.Count(),
                       region};
  if (!cache.valid || !(cache.key == key) || cache.walk.Next() > frameIndex) {
    cache.valid = false;
    const int start = ReplayStart(image_, frameIndex, kCompositorReplay, screenWidth, screenHeight);
    // Uncovered pixels show the fill: the background colour, reduced.
    const TColor uncovered = DrawnColor(FillColor(settings));
    cache.walk.Start(image_, {region, settings.left, settings.top, screenWidth, screenHeight}, uncovered,
                     PictureMap(settings, mark_), start);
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
  Subject subject(image_, settings);
  const ReplayLayer* layer = Prepare(subject, frameIndex, settings, debugLine);
  if (!subject.HasResult()) return bitmap;
  const bool created = bitmap == nullptr;
  if (created) bitmap = std::make_unique<TBitmap>();
  // Pixels that still fit keep their place; added ones take the brush colour.
  bitmap->SetSize(static_cast<int>(subject.width), static_cast<int>(subject.height));

  if (created || settings.optimization) {
    bitmap->Canvas().Brush.Color = FillColor(settings);
    bitmap->Canvas().FillRect({0, 0, bitmap->Width(), bitmap->Height()});
  }
  if (subject.frame == nullptr) return bitmap;

  const Area result = subject.Result();
  if (layer != nullptr) CopyLayer(*layer, *bitmap, result);
  DrawWanted(*bitmap, result, subject, settings, mark_);
  return bitmap;
}

std::unique_ptr<TBitmap> ResultCompositor::ComposeResultRegion(int frameIndex, const ComposeSettings& settings,
                                                               const TRect& visible, std::string* debugLine) {
  Subject subject(image_, settings);
  if (order_ == FrameOrder::kInOrderOnce) LetGoOfEarlierPicture(frameIndex);
  const bool decodes = order_ == FrameOrder::kInOrderOnce && frameIndex >= 0 && frameIndex < image_.Count() &&
                       (image_.Frames(frameIndex).CachedBitmap() == nullptr ||
                        image_.Frames(frameIndex).CachedBitmap()->Empty());
  subject.TakeFrame(image_, frameIndex);
  if (decodes) decodedHere_ = frameIndex;
  if (!subject.HasResult()) return nullptr;
  if (debugLine != nullptr) *debugLine = subject.DebugLine(settings);
  const Area region = subject.Result().Intersect(AreaOf(visible));
  if (region.Empty()) return nullptr;
  CheckResultSize(region.Width(), region.Height());

  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Canvas().Brush.Color = FillColor(settings);
  bitmap->SetSize(static_cast<int>(region.Width()), static_cast<int>(region.Height()));
  if (subject.frame == nullptr) return bitmap;

  if (settings.optimization && frameIndex > 0) {
    CopyLayer(Replay(frameIndex, region, settings, subject.screenWidth, subject.screenHeight), *bitmap, region);
  }
  DrawWanted(*bitmap, region, subject, settings, mark_);
  return bitmap;
}

std::unique_ptr<ResultCompositor::Rows> ResultCompositor::ComposeResultRows(int frameIndex,
                                                                            const ComposeSettings& settings,
                                                                            std::string* debugLine) {
  auto subject = std::make_unique<Subject>(image_, settings);
  const ReplayLayer* layer = Prepare(*subject, frameIndex, settings, debugLine);
  if (!subject->HasResult()) return nullptr;
  return std::unique_ptr<Rows>(new Rows(std::move(subject), layer, settings, mark_));
}

namespace {

// Pixels of one band of rows: enough to keep the per-band work small, few
// enough to stay far below any picture worth composing in bands.
constexpr std::int64_t kBandPixels = std::int64_t{1} << 20;

}  // namespace

ResultCompositor::Rows::Rows(std::unique_ptr<Subject> subject, const ReplayLayer* layer,
                             const ComposeSettings& settings, TColor mark)
    : subject_(std::move(subject)),
      layer_(layer),
      settings_(settings),
      mark_(mark),
      width_(static_cast<int>(subject_->width)),
      height_(static_cast<int>(subject_->height)) {
  bandRows_ = static_cast<int>(std::clamp<std::int64_t>(kBandPixels / width_, 1, height_));
  band_.Canvas().Brush.Color = FillColor(settings_);
  background_ = band_.Canvas().Brush.Color;
  // No band yet: the first row asked for is above it.
  bandTop_ = height_;
}

ResultCompositor::Rows::~Rows() = default;

void ResultCompositor::Rows::PassRowsThrough(RowStep step, TColor background) {
  step_ = std::move(step);
  background_ = background;
  // A band already composed is composed again, to take the step.
  bandTop_ = height_;
}

const TColor* ResultCompositor::Rows::Row(int y) {
  if (y < bandTop_) {
    // Going up: the band that ends with row y.
    ComposeBand(std::max(0, y - bandRows_ + 1));
  } else if (y >= bandTop_ + band_.Height()) {
    ComposeBand(y);
  }
  return band_.Row(y - bandTop_);
}

void ResultCompositor::Rows::ComposeBand(int top) {
  const int rows = std::min(bandRows_, height_ - top);
  band_.SetSize(width_, rows);
  band_.Canvas().FillRect({0, 0, width_, rows});
  bandTop_ = top;
  if (subject_->frame != nullptr) {
    const Area region{0, top, width_, std::int64_t{top} + rows};
    if (layer_ != nullptr) CopyLayer(*layer_, band_, region);
    DrawWanted(band_, region, *subject_, settings_, mark_);
  }
  if (step_) {
    for (int y = 0; y < rows; ++y) step_(band_.Row(y), width_, top + y);
  }
}

std::unique_ptr<TBitmap> ComposeResultFrame(TGIFImage& image, int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                            const ComposeSettings& settings, std::string* debugLine) {
  ResultCompositor compositor(image);
  return compositor.ComposeResultFrame(frameIndex, std::move(bitmap), settings, debugLine);
}

}  // namespace vestrin
