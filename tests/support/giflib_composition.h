#pragma once
// What a browser shows at each frame of a GIF, composed here from giflib's
// raw frames (tests/support/giflib_oracle.h) and nothing of Vestrin's: the
// screen starts transparent; each frame draws the pixels whose index is not
// its transparent index, clipped to the screen; then its disposal applies
// before the next frame: 2 clears its rectangle to transparent, 3 brings
// back what was there before it, every other value (0, 1 and 4-7) leaves it
// drawn.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/giflib_oracle.h"

namespace vestrin::test {

// One composed screen: 0xFFRRGGBB where a frame shows, 0 where the picture
// is transparent.
using ShownScreen = std::vector<std::uint32_t>;

inline constexpr std::uint32_t kShownTransparent = 0;

inline std::uint32_t ShownColor(const Rgb& rgb) {
  return 0xFF000000u | (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
}

// What a pixel whose index lies beyond its frame's colour table does to the
// composition: readers differ there.
enum class BeyondTable {
  kRefuse,  // no composition at all
  kBlack,   // the pixel shows black
};

// Every frame's screen, or nothing (with `why`) when a frame holds an index
// beyond its colour table and `beyond` refuses it.
inline std::optional<std::vector<ShownScreen>> GiflibCompose(const GiflibResult& gif,
                                                             BeyondTable beyond = BeyondTable::kRefuse,
                                                             std::string* why = nullptr) {
  const int width = gif.screenWidth;
  const int height = gif.screenHeight;
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<ShownScreen> shown;
  ShownScreen screen(pixels, kShownTransparent);
  for (std::size_t f = 0; f < gif.frames.size(); ++f) {
    const GiflibFrame& frame = gif.frames[f];
    const ShownScreen before = screen;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const std::uint8_t index = frame.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                                                 static_cast<std::size_t>(x)];
        if (index == frame.transparentIndex) continue;
        if (index >= frame.colors.size() && beyond == BeyondTable::kRefuse) {
          if (why != nullptr) *why = "frame " + std::to_string(f) + " has an index beyond its colour table";
          return std::nullopt;
        }
        const int sx = frame.left + x;
        const int sy = frame.top + y;
        if (sx >= width || sy >= height) continue;
        screen[static_cast<std::size_t>(sy) * static_cast<std::size_t>(width) + static_cast<std::size_t>(sx)] =
            ShownColor(index < frame.colors.size() ? frame.colors[index] : Rgb{});
      }
    }
    shown.push_back(screen);
    if (frame.disposal == 2) {
      for (int y = frame.top; y < std::min(frame.top + frame.height, height); ++y) {
        for (int x = frame.left; x < std::min(frame.left + frame.width, width); ++x) {
          screen[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
              kShownTransparent;
        }
      }
    } else if (frame.disposal == 3) {
      screen = before;
    }
  }
  return shown;
}

}  // namespace vestrin::test
