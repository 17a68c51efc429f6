#pragma once
// A straightforward version of what the animation view shows at a frame,
// pixel by pixel through the canvas and from the first frame on at every
// call: each frame drawn, then disposed of before the next one is drawn.
// The library's AnimationCanvas steps on from the frame it shows and works
// whole rows; tests compare the two.

#include <cstdint>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/bitmap.h"

namespace vestrin::test {

struct LiteralPicture {
  int width = 0;
  int height = 0;
  // 0xAARRGGBB, alpha 0xFF where a frame drew, 0 where transparent.
  std::vector<std::uint32_t> pixels;
};

inline std::uint32_t LiteralOpaque(TColor color) {
  return 0xFF000000u | (GetRValue(color) * 0x10000u) | (GetGValue(color) * 0x100u) | GetBValue(color);
}

// What the animation shows at frame `index` (0..Count-1) of the document.
inline LiteralPicture LiteralAnimationPicture(TGIFImage& image, int index) {
  LiteralPicture picture;
  picture.width = image.ScreenWidth();
  picture.height = image.ScreenHeight();
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height), 0);
  const auto set = [&](int x, int y, std::uint32_t value) {
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
    picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                   static_cast<std::size_t>(x)] = value;
  };
  std::vector<std::uint32_t> beforeDrawing;
  for (int f = 0; f <= index; ++f) {
    TGIFFrame& frame = image.Frames(f);
    // Draw: every pixel without the transparency mark, as an opaque colour.
    beforeDrawing = picture.pixels;
    const int h = frame.Height();
    const int w = frame.Width();
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const TColor p = frame.Bitmap().Row(y)[x];
        if (!IsTransparentPixel(p)) set(frame.TopLeft().X + x, frame.TopLeft().Y + y, LiteralOpaque(p));
      }
    }
    if (f == index) break;
    // Dispose of it before the next frame.
    switch (frame.DisposalMethod()) {
      case dmRestoreBackground:
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) set(frame.TopLeft().X + x, frame.TopLeft().Y + y, 0);
        }
        break;
      case dmRestorePrevious:
        picture.pixels = beforeDrawing;
        break;
      default:
        break;
    }
  }
  return picture;
}

}  // namespace vestrin::test
