#pragma once
// What a written GIF shows, frame by frame, as Vestrin and as giflib read
// it: the standard composition (frames drawn in turn on a transparent
// screen; disposal 2 clears the frame's rectangle to transparent, 3 brings
// back what it covered, every other value leaves it drawn).

#include <gif_lib.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "compose/animation_canvas.h"
#include "gif/gif_image.h"
#include "gifwrite/document_writer.h"
#include "tests/support/giflib_composition.h"
#include "tests/support/giflib_oracle.h"

namespace vestrin::test {

using Picture = std::vector<std::uint32_t>;  // 0xFFRRGGBB shown, 0 transparent

struct Shown {
  int width = 0;
  int height = 0;
  std::vector<Picture> frames;
  std::vector<int> delays;  // hundredths of a second
};

inline Shown ShownByVestrin(TGIFImage& image) {
  Shown shown;
  shown.width = image.ScreenWidth();
  shown.height = image.ScreenHeight();
  AnimationCanvas canvas;
  for (int i = 0; i < image.Count(); ++i) {
    canvas.Show(image, i);
    shown.frames.push_back(canvas.Pixels());
    shown.delays.push_back(image.Frames(i).AnimateInterval() / 10);
  }
  return shown;
}

inline Shown ShownByGiflib(const Bytes& bytes) {
  const GiflibResult gif = GiflibDecode(bytes);
  Shown shown;
  if (!gif.complete) return shown;
  shown.width = gif.screenWidth;
  shown.height = gif.screenHeight;
  std::optional<std::vector<ShownScreen>> screens = GiflibCompose(gif, BeyondTable::kBlack);
  for (ShownScreen& screen : *screens) shown.frames.push_back(std::move(screen));
  for (const GiflibFrame& frame : gif.frames) shown.delays.push_back(frame.delay);
  return shown;
}

inline Bytes WrittenGif(TGIFImage& image, const GifWriteOptions& options = {}) {
  TMemoryStream stream;
  WriteDocumentGif(image, stream, options);
  return stream.Bytes();
}

}  // namespace vestrin::test
