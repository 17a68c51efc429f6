#pragma once
// The result of a frame as the preview shows it and the export writes it:
// composed, then brought to its final size, then reduced to the colour mode.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "compose/compose_settings.h"
#include "compose/result_compositor.h"
#include "compose/scale.h"
#include "compose/tone.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"

namespace vestrin {

// The size of the screen with the margins.
[[nodiscard]] ResultSize ComposedSize(int screenWidth, int screenHeight, const ComposeSettings& settings);

// The size of the result: the composed size brought to the scale setting
// ("fit" to whole pixel groups of the colour mode where the box allows);
// the composed size itself when that leaves nothing.
[[nodiscard]] ResultSize FinalResultSize(int screenWidth, int screenHeight, const ComposeSettings& settings);

// True when the result takes more than the compositor's own pass: a scale,
// or dithering in a colour mode that has a palette.
[[nodiscard]] bool NeedsResultPasses(const ComposeSettings& settings);

// Result frames of one document. With scale "none" and no dithering every
// call is the compositor's own call, nothing more. Otherwise the frame is
// composed without reduction (margins in source pixels, transparent pixels
// as the background colour), the frames' pixels given the tone controls as
// they are drawn (ToneCurve; the automatic levels counted once over all
// frames), the background colour as it is, into a bitmap that the pipeline
// keeps from call to call, as the compositor keeps a handed-in bitmap; that
// is resampled to the final size (where picture and background meet, their
// pixels are mixed as any two are) and reduced, dithered or not, into the
// caller's bitmap, whose brush colour is left the background colour reduced.
// Use one pipeline for a run of calls over a document that does not change
// meanwhile.
// With error diffusion ("Floyd–Steinberg", "Atkinson") each frame is
// reduced after the frame before it (see ReduceBitmap's earlier frame), so
// that still parts of an animation keep their pixels: a frame asked for out
// of order is made after the frames from 0 up to it (or from the last frame
// made, when that comes before it), and gives the same result as in a run
// in order.
// With optimization support a result that is scaled is composed a band of
// rows at a time and scaled as the rows come (ResultCompositor::
// ComposeResultRows): the composition at its own size is never held whole.
class ResultPipeline {
 public:
  // With FrameOrder::kInOrderOnce the calls go over the frames once, in
  // increasing order, as ResultCompositor's calls then do; error diffusion
  // then keeps nothing of the document's last frame.
  explicit ResultPipeline(TGIFImage& image, FrameOrder order = FrameOrder::kAnyOrder);

  // As ResultCompositor::ComposeResultFrame, at the final size.
  std::unique_ptr<TBitmap> ComposeResultFrame(int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                              const ComposeSettings& settings, std::string* debugLine);

  // Whether ComposeResultRows gives the results under these settings: with
  // optimization support (nothing carried from frame to frame), scale
  // "none", and no error diffusion (each pixel toned and reduced from its
  // own colour and place alone).
  [[nodiscard]] static bool GivesRows(const ComposeSettings& settings);

  // The result that ComposeResultFrame(frameIndex, nullptr, settings,
  // debugLine) gives, as ResultCompositor::ComposeResultRows gives it: a
  // band of rows at a time, never held whole; with the tone or dithering,
  // composed without reduction, its picture toned, and each row reduced as
  // it comes (the automatic levels counted first), the rows' Background()
  // the brush colour of that whole result. For settings that GivesRows accepts
  // (std::logic_error otherwise). Let the rows go before the next call:
  // they hold the frame's picture.
  std::unique_ptr<ResultCompositor::Rows> ComposeResultRows(int frameIndex, const ComposeSettings& settings,
                                                            std::string* debugLine);

  // Frames fed in turn: the document holds one frame of a longer run at a
  // time, at index 0, which `load(i)` puts there for frame i of the run of
  // `count` frames (for i = count, past the run, it leaves the document
  // without that frame's picture, as it shows the screen alone). Frame i of
  // ComposeResultFrame is then frame i of the run, as the pipeline gives it
  // for a document that holds every frame: the frames that error diffusion
  // makes first and the counting of the automatic levels load what they
  // need, so `load` must go to any frame, backwards too.
  using FrameLoader = std::function<void(int index)>;
  void FeedFrames(int count, FrameLoader load);

  // The automatic levels of the whole animation under these settings (their
  // colour mode, scale, dither and tone aside): the tone's own levels when
  // it holds them, else counted over every frame's composition, once for a
  // pipeline: the pixels drawn from the frames' pictures, not the
  // background colour of the margins, the transparent pixels and what no
  // frame covers.
  LevelBounds AutomaticLevels(const ComposeSettings& settings);

  // The part `visible` (in final result coordinates) of the result, as
  // ResultCompositor::ComposeResultRegion gives it. With a scale or
  // dithering the whole result is made and the visible part cut from it.
  std::unique_ptr<TBitmap> ComposeResultRegion(int frameIndex, const ComposeSettings& settings,
                                               const TRect& visible, std::string* debugLine);

 private:
  // The frame composed, scaled and reduced, after the earlier frame kept.
  std::unique_ptr<TBitmap> ResultOf(int frameIndex, std::unique_ptr<TBitmap> bitmap, const ComposeSettings& settings,
                                    std::string* debugLine);
  void ForgetEarlierFrame();
  // The frames of the run: the document's, or with frames fed in turn the
  // run's length.
  int FrameCount() const;
  // The document's index of frame `frameIndex`: itself, or with frames fed
  // in turn the frame loaded into place.
  int Place(int frameIndex);
  // The automatic levels where the settings' tone asks for them, else none.
  std::optional<LevelBounds> LevelsFor(const ComposeSettings& settings);

  TGIFImage& image_;
  FrameOrder order_;
  ResultCompositor compositor_;
  std::unique_ptr<TBitmap> composed_;  // the unreduced composition of the last call
  // With error diffusion: the last frame made, before reduction and after,
  // its index and settings.
  std::unique_ptr<TBitmap> earlierSource_;
  std::unique_ptr<TBitmap> earlierResult_;
  int earlierFrame_ = -1;
  ComposeSettings earlierSettings_;
  // The automatic levels, once counted, and the settings they were counted
  // under.
  std::optional<LevelBounds> levels_;
  ComposeSettings levelsSettings_;
  // With frames fed in turn: the run's length, its loader and the frame
  // loaded last.
  int fedCount_ = -1;
  FrameLoader load_;
  int loaded_ = -1;
};

}  // namespace vestrin
