#pragma once
// Result frames: the logical screen with margins, filled with the background
// colour, earlier frames replayed from the nearest key frame when
// optimization support is on, the frame drawn on top, every colour reduced.

#include <memory>
#include <string>

#include "compose/compose_settings.h"
#include "compose/result_area.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"

namespace vestrin {

class ReplayLayer;

// Builds result frames of one document. It keeps the replayed picture of the
// last call, so composing frames i, i+1, i+2, ... costs one replay step per
// frame. Use one compositor for a run of calls over a document that does not
// change meanwhile (one export, one unpack, one paint).
class ResultCompositor {
 public:
  explicit ResultCompositor(TGIFImage& image);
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

 private:
  struct Cache;
  // The layer that replaying the frames before `frameIndex` leaves in
  // `region`, continued from the last call's replay where it can be.
  const ReplayLayer& Replay(int frameIndex, const Area& region, const ComposeSettings& settings, int screenWidth,
                            int screenHeight);

  TGIFImage& image_;
  std::unique_ptr<Cache> cache_;
};

// One call without a kept replay.
std::unique_ptr<TBitmap> ComposeResultFrame(TGIFImage& image, int frameIndex, std::unique_ptr<TBitmap> bitmap,
                                            const ComposeSettings& settings, std::string* debugLine);

}  // namespace vestrin
