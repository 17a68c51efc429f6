#pragma once
// What a written GIF shows, frame by frame, as Vestrin and as giflib read
// it: the standard composition (frames drawn in turn on a transparent
// screen; disposal 2 clears the frame's rectangle to transparent, 3 brings
// back what it covered, every other value leaves it drawn).

#include <gif_lib.h>

#include <cstdint>
#include <vector>

#include "compose/animation_canvas.h"
#include "gif/gif_image.h"
#include "gifwrite/document_writer.h"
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
  const std::size_t w = static_cast<std::size_t>(gif.screenWidth);
  Picture screen(w * static_cast<std::size_t>(gif.screenHeight), 0);
  for (const GiflibFrame& frame : gif.frames) {
    const Picture before = screen;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const int sx = frame.left + x;
        const int sy = frame.top + y;
        if (sx >= gif.screenWidth || sy >= gif.screenHeight) continue;
        const int index = frame.indices[static_cast<std::size_t>(y * frame.width + x)];
        if (index == frame.transparentIndex) continue;
        const Rgb c = static_cast<std::size_t>(index) < frame.colors.size() ? frame.colors[static_cast<std::size_t>(index)] : Rgb{};
        screen[static_cast<std::size_t>(sy) * w + static_cast<std::size_t>(sx)] =
            0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
      }
    }
    shown.frames.push_back(screen);
    shown.delays.push_back(frame.delay);
    if (frame.disposal == 2 || frame.disposal == 3) {
      for (int y = frame.top; y < std::min(frame.top + frame.height, gif.screenHeight); ++y) {
        for (int x = frame.left; x < std::min(frame.left + frame.width, gif.screenWidth); ++x) {
          const std::size_t p = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
          screen[p] = frame.disposal == 2 ? 0 : before[p];
        }
      }
    }
  }
  return shown;
}

inline Bytes WrittenGif(TGIFImage& image, const GifWriteOptions& options = {}) {
  TMemoryStream stream;
  WriteDocumentGif(image, stream, options);
  return stream.Bytes();
}

}  // namespace vestrin::test
