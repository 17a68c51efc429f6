#pragma once
// Result frames: the logical screen with margins, filled with the background
// colour, earlier frames replayed from the nearest key frame when
// optimization support is on, the frame drawn on top, every colour reduced.
// The tone controls of the settings act on the frames' pixels as they are
// drawn, before the reduction (the automatic levels as the setting holds
// them: none are counted here); the background colour is never toned.

#include <functional>
#include <memory>
#include <string>

#include "compose/compose_settings.h"
#include "compose/result_area.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"

namespace vestrin {

class ReplayLayer;

// How a compositor's calls go over the frames.
enum class FrameOrder {
  // Any frame at any time (the previews): the frames' decoded pictures stay
  // cached as the document keeps them.
  kAnyOrder,
  // Each frame once, in increasing order (an export). The frame asked for is
  // decoded after the replay of the frames before it, and the picture that
  // a call decoded is let go at the next call for another frame (and at the
  // end), once the replay has drawn it: the document then holds at most one
  // picture that the run decoded, beside those the replay decoded. Pictures
  // that were cached before are left as they are. The results are the same.
  kInOrderOnce,
};

// Bit 30 of a composed pixel: drawn from a frame's picture, where the
// compositor marks them (ResultCompositor::MarkPicturePixels).
inline constexpr TColor kPicturePixel = 0x40000000;

// Builds result frames of one document. It keeps the replayed picture of the
// last call, so composing frames i, i+1, i+2, ... costs one replay step per
// frame. Use one compositor for a run of calls over a document that does not
// change meanwhile (one export, one unpack, one paint).
class ResultCompositor {
 public:
  explicit ResultCompositor(TGIFImage& image, FrameOrder order = FrameOrder::kAnyOrder);
  ~ResultCompositor();
  ResultCompositor(const ResultCompositor&) = delete;
  ResultCompositor& operator=(const ResultCompositor&) = delete;

  // Returns the handed-in bitmap resized and redrawn, or a new one; nullptr
  // when no bitmap was handed in and the result size is zero or negative
  // (a handed-in bitmap is then returned untouched). *debugLine, when given,
  // receives the debug line "%d:%d:%08X (%d, %d, %d, %d)" whenever one is
  // written. An index at or beyond Count gives the result without a frame
  // (the reduced background colour all over) and a debug line with disposal
  // 0, delay 0, the background colour, (0, 0) and the screen size. A
  // negative index fails with the document's index error; a result beyond
  // the bitmap pixel limit fails with a clear message before any bitmap is
  // made or resized.
  std::unique_ptr<TBitmap> ComposeResultFrame(int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                              const ComposeSettings& settings, std::string* debugLine);

  // The part `visible` (in result coordinates) of the result that
  // ComposeResultFrame(frameIndex, none, settings) would give, as a bitmap of
  // the visible rectangle clipped to the result; nullptr when the result size
  // is zero or negative or nothing of it is visible. Costs what the visible
  // part costs, whatever the margins. Same debug line.
  std::unique_ptr<TBitmap> ComposeResultRegion(int frameIndex, const ComposeSettings& settings,
                                               const TRect& visible, std::string* debugLine);

  class Rows;
  // The result that ComposeResultFrame(frameIndex, nullptr, settings,
  // debugLine) gives, made a band of rows at a time for a reader that goes
  // over the rows once, down or up (scaling it, counting its colours,
  // writing it bottom row first): only the replayed layer and one band are
  // held, never the whole result. nullptr when the result size is zero or
  // negative. Same checks, errors and debug line. The rows hold the frame's
  // picture and the replay: read them, and let them go, before the next
  // call.
  std::unique_ptr<Rows> ComposeResultRows(int frameIndex, const ComposeSettings& settings, std::string* debugLine);

  // From now on every pixel drawn from a frame's picture carries
  // kPicturePixel, the background (margins, transparent pixels, what no
  // frame covers) never: for a reader that tells the two apart, as the
  // counting of the automatic levels does. Not for results that leave the
  // pipeline.
  void MarkPicturePixels();

 private:
  struct Cache;
  struct Subject;
  // The steps of a whole result before anything is drawn: the frame of
  // `subject` decoded and held (kInOrderOnce: after the replay, and after
  // the earlier picture was let go), the size checked, the debug line
  // written; returns the layer that the replay leaves with optimization,
  // nullptr without (or without a result).
  const ReplayLayer* Prepare(Subject& subject, int frameIndex, const ComposeSettings& settings,
                             std::string* debugLine);
  // kInOrderOnce: lets go of the picture that the last call decoded, unless
  // it is frame `frameIndex`'s.
  void LetGoOfEarlierPicture(int frameIndex);
  // The layer that replaying the frames before `frameIndex` leaves in
  // `region`, continued from the last call's replay where it can be.
  const ReplayLayer& Replay(int frameIndex, const Area& region, const ComposeSettings& settings, int screenWidth,
                            int screenHeight);

  TGIFImage& image_;
  FrameOrder order_;
  std::unique_ptr<Cache> cache_;
  // kInOrderOnce: the frame whose picture the last call decoded, or -1.
  int decodedHere_ = -1;
  // The flag bits of the pixels drawn from the frames' pictures.
  TColor mark_ = 0;
};

class ResultCompositor::Rows {
 public:
  ~Rows();
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Row y (Width() colours), 0 <= y < Height(), valid until the next call.
  // Any order gives the same rows; a band is composed whenever y leaves the
  // last one, so a reader going down or up composes each row once.
  const TColor* Row(int y);

  // A step that each row takes once composed: its colours (in place), its
  // width and its index.
  using RowStep = std::function<void(TColor* row, int width, int y)>;
  // Every row read from now on takes `step` (the ResultPipeline's
  // reduction), which leaves the result's background `background`.
  void PassRowsThrough(RowStep step, TColor background);
  // The colour that the result's background becomes: the reduced
  // background colour, or as PassRowsThrough gave it. What a caller adds
  // around the rows takes it, as the brush colour of a whole result.
  TColor Background() const { return background_; }

 private:
  friend class ResultCompositor;
  Rows(std::unique_ptr<Subject> subject, const ReplayLayer* layer, const ComposeSettings& settings, TColor mark);
  // Composes the band of rows from `top` on.
  void ComposeBand(int top);

  std::unique_ptr<Subject> subject_;
  const ReplayLayer* layer_;
  ComposeSettings settings_;
  TColor mark_ = 0;
  int width_ = 0;
  int height_ = 0;
  TBitmap band_;
  int bandTop_ = 0;
  int bandRows_ = 0;
  RowStep step_;
  TColor background_ = 0;
};

// One call without a kept replay.
std::unique_ptr<TBitmap> ComposeResultFrame(TGIFImage& image, int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                            const ComposeSettings& settings, std::string* debugLine);

}  // namespace vestrin
