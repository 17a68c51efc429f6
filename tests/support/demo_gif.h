#pragma once
// The sample animation that ships in samples/vestrin-demo.gif: a small
// optimized animation (a full first frame, then only the changed rectangle of
// each later frame, unchanged pixels transparent, disposal "leave") of a
// ball bouncing over a landscape, looping forever.
//
// tests/support/make_demo_gif writes it; a test checks that the shipped file
// is exactly this.

#include <algorithm>
#include <cmath>

#include "tests/support/gif_builder.h"

namespace vestrin::test {

inline Bytes DemoGif() {
  constexpr int kWidth = 64;
  constexpr int kHeight = 48;
  constexpr int kFrames = 12;
  constexpr int kRadius = 5;
  enum : std::uint8_t { kSky, kHaze, kHill, kGrass, kSun, kBall, kShine, kTransparent };
  const std::vector<Rgb> palette = {
      {150, 200, 255}, {200, 225, 255}, {60, 150, 70}, {40, 110, 50},
      {255, 210, 60},  {220, 40, 50},   {255, 240, 240}, {255, 0, 255},
  };

  // The landscape without the ball.
  std::vector<std::uint8_t> scene(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t c = y < 12 ? kSky : kHaze;
      if ((x - 50) * (x - 50) + (y - 9) * (y - 9) <= 25) c = kSun;
      const double hill = 34 + 5 * std::sin(x / 9.0);
      if (y >= hill) c = (x + y) % 7 == 0 ? kGrass : kHill;
      if (y >= 42) c = kGrass;
      scene[static_cast<std::size_t>(y * kWidth + x)] = c;
    }
  }
  const auto ballAt = [&](int frame, int& cx, int& cy) {
    cx = 8 + frame * 4;
    const double t = frame / static_cast<double>(kFrames - 1);
    cy = 36 - static_cast<int>(std::lround(26 * std::abs(std::sin(t * 2 * 3.14159265358979))));
  };
  const auto picture = [&](int frame) {
    std::vector<std::uint8_t> pixels = scene;
    int cx = 0;
    int cy = 0;
    ballAt(frame, cx, cy);
    for (int y = cy - kRadius; y <= cy + kRadius; ++y) {
      for (int x = cx - kRadius; x <= cx + kRadius; ++x) {
        const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || d > kRadius * kRadius) continue;
        const bool shine = (x - cx + 2) * (x - cx + 2) + (y - cy + 2) * (y - cy + 2) <= 2;
        pixels[static_cast<std::size_t>(y * kWidth + x)] = shine ? kShine : kBall;
      }
    }
    return pixels;
  };

  GifBuilder gif;
  gif.Screen(kWidth, kHeight, palette, kSky).Loop(0);
  std::vector<std::uint8_t> shown = picture(0);
  gif.GraphicControl(dmLeave, 10).Image(kWidth, kHeight, shown);
  for (int frame = 1; frame < kFrames; ++frame) {
    const std::vector<std::uint8_t> next = picture(frame);
    // The rectangle of changed pixels; inside it, unchanged ones are transparent.
    int left = kWidth, top = kHeight, right = 0, bottom = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto i = static_cast<std::size_t>(y * kWidth + x);
        if (next[i] == shown[i]) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
    std::vector<std::uint8_t> patch;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        const auto i = static_cast<std::size_t>(y * kWidth + x);
        patch.push_back(next[i] == shown[i] ? std::uint8_t{kTransparent} : next[i]);
      }
    }
    gif.GraphicControl(dmLeave, frame == kFrames - 1 ? 50 : 10, kTransparent)
        .Image(right - left, bottom - top, patch, ImageOptions().At(left, top));
    shown = next;
  }
  return gif.Comment({"Vestrin demo animation"}).Trailer().Result();
}

}  // namespace vestrin::test
