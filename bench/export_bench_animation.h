#pragma once
// The animation that the export benchmarks write: a full first frame of
// 320 × 240, then small moving patches with a transparent corner, left in
// place (dmLeave), as optimizing encoders write them.

#include <cstdint>
#include <vector>

#include "tests/support/gif_builder.h"

namespace vestrin::bench {

inline constexpr int kAnimationWidth = 320;
inline constexpr int kAnimationHeight = 240;

inline test::Bytes OptimizedAnimation(int frames) {
  constexpr int kPatch = 24;
  const std::vector<test::Rgb> palette = {{0, 0, 0},     {255, 255, 255}, {200, 30, 30}, {30, 200, 30},
                                          {30, 30, 200}, {250, 250, 0},   {0, 250, 250}, {128, 128, 128}};
  test::GifBuilder gif;
  gif.Screen(kAnimationWidth, kAnimationHeight, palette).Loop(0);
  std::vector<std::uint8_t> first(static_cast<std::size_t>(kAnimationWidth * kAnimationHeight));
  for (std::size_t i = 0; i < first.size(); ++i) {
    first[i] = static_cast<std::uint8_t>((i / 7 + i / kAnimationWidth) % 8);
  }
  gif.GraphicControl(dmLeave, 4).Image(kAnimationWidth, kAnimationHeight, first);
  for (int f = 1; f < frames; ++f) {
    std::vector<std::uint8_t> patch(kPatch * kPatch);
    for (std::size_t i = 0; i < patch.size(); ++i) {
      patch[i] = static_cast<std::uint8_t>((i + static_cast<std::size_t>(f)) % 7);
    }
    patch[0] = 7;  // transparent
    const int x = (f * 37) % (kAnimationWidth - kPatch);
    const int y = (f * 23) % (kAnimationHeight - kPatch);
    gif.GraphicControl(dmLeave, 4, 7).Image(kPatch, kPatch, patch, test::ImageOptions().At(x, y));
  }
  return gif.Trailer().Result();
}

}  // namespace vestrin::bench
