// Writes the large animation of the unpack benchmarks (bench/unpack_peers.sh):
//
//   unpack_bench_gif FILE.gif FRAMES
//
// FRAMES frames of 1000 × 800, as an animation cut from a film and stored
// with the pixels that did not change left transparent: a full opaque first
// frame, then frames of the whole screen (dmLeave, delay 4) in which a band
// of 160 rows, moving down four rows a frame, is painted anew and every other
// pixel takes the transparent index. Every frame then decodes to a bitmap of
// the whole screen. 256 colours; integer arithmetic only, so every run
// writes the same bytes.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/support/gif_builder.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 800;
constexpr int kBand = 160;
constexpr std::uint8_t kTransparent = 255;

vestrin::test::Bytes LargeAnimation(int frames) {
  std::vector<vestrin::test::Rgb> palette;
  for (int i = 0; i < 256; ++i) {
    palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>((i * 7) & 0xFF),
                       static_cast<std::uint8_t>(255 - i)});
  }
  vestrin::test::GifBuilder gif;
  gif.Screen(kWidth, kHeight, palette).Loop(0);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      pixels[static_cast<std::size_t>(y * kWidth + x)] = static_cast<std::uint8_t>((x / 3 + y / 5) % 250);
    }
  }
  gif.GraphicControl(vestrin::dmLeave, 4).Image(kWidth, kHeight, pixels);
  for (int f = 1; f < frames; ++f) {
    const int top = (f * 4) % kHeight;
    for (int y = 0; y < kHeight; ++y) {
      const bool painted = (y - top + kHeight) % kHeight < kBand;
      for (int x = 0; x < kWidth; ++x) {
        pixels[static_cast<std::size_t>(y * kWidth + x)] =
            painted ? static_cast<std::uint8_t>((x / 4 + y / 2 + 3 * f) % 250) : kTransparent;
      }
    }
    gif.GraphicControl(vestrin::dmLeave, 4, kTransparent).Image(kWidth, kHeight, pixels);
  }
  return gif.Trailer().Result();
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 0;
  if (argc != 3 || std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), frames).ec != std::errc() || frames < 1) {
    std::fprintf(stderr, "usage: unpack_bench_gif FILE.gif FRAMES\n");
    return 2;
  }
  const vestrin::test::Bytes bytes = LargeAnimation(frames);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "unpack_bench_gif: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
