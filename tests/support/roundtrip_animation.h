#pragma once
// The animation that the phone round-trip tests export and read back: an
// optimized animation on an 11 × 6 screen, a colourful full first frame,
// then patches with a transparent colour and different disposals.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/bitmap.h"
#include "tests/export/export_test_support.h"

namespace vestrin::testing {

// The first `frames` frames (1..4) of the animation.
inline std::unique_ptr<TGIFImage> RoundTripAnimation(std::size_t frames = 4) {
  TBitmap first(11, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 11; ++x) {
      first.Canvas().SetPixel(x, y,
                              RGB(static_cast<std::uint8_t>(x * 23), static_cast<std::uint8_t>(y * 45),
                                  static_cast<std::uint8_t>((x + y) * 14)));
    }
  }
  TBitmap red(4, 3, RGB(200, 30, 90));
  red.Canvas().SetPixel(1, 1, clFuchsia);
  TBitmap grey(3, 2, RGB(140, 140, 140));
  TBitmap dark(5, 2, RGB(20, 60, 20));
  dark.Canvas().SetPixel(4, 0, clFuchsia);
  std::vector<FramePicture> pictures{
      {first},
      {red, {2, 1}, clFuchsia, dmLeave},
      {grey, {7, 3}, clNone, dmRestoreBackground},
      {dark, {0, 4}, clFuchsia | 0x02000000, dmLeave},
  };
  pictures.erase(pictures.begin() + static_cast<std::ptrdiff_t>(std::min(frames, pictures.size())), pictures.end());
  return DocumentOf(pictures);
}

}  // namespace vestrin::testing
