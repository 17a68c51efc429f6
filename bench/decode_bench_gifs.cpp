// Writes the generated GIF files of the whole-process decoding benchmark
// (bench/decode_peers.sh) into a folder:
//
//   decode_bench_gifs FOLDER
//
//   still-1200x900.gif   one 1200 × 900 frame of 252 colours: smooth colour
//                        waves with a little noise, as a photograph reduced
//                        to a colour cube looks
//   optimized-300.gif    the export benchmarks' optimized 320 × 240
//   optimized-1000.gif   animation (a full first frame, then small patches),
//                        300 and 1000 frames
//
// The output depends on nothing but this program: integer arithmetic only and
// a fixed-seed noise generator, so every run writes the same bytes.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/export_bench_animation.h"
#include "tests/support/gif_builder.h"

namespace {

using vestrin::test::Bytes;
using vestrin::test::Rgb;

constexpr int kStillWidth = 1200;
constexpr int kStillHeight = 900;
// Levels of the colour cube: 6 × 7 × 6 = 252 colours.
constexpr int kRedLevels = 6;
constexpr int kGreenLevels = 7;
constexpr int kBlueLevels = 6;
// Noise added to each channel, at most this much either way.
constexpr int kNoise = 12;

// A triangle wave of period 512 over 0..255.
int Wave(int t) {
  const int phase = ((t % 512) + 512) % 512;
  return phase < 256 ? phase : 511 - phase;
}

int Level(int value, int levels) {
  const int clamped = value < 0 ? 0 : (value > 255 ? 255 : value);
  return (clamped * (levels - 1) + 127) / 255;
}

Bytes StillPicture() {
  std::vector<Rgb> palette;
  for (int r = 0; r < kRedLevels; ++r) {
    for (int g = 0; g < kGreenLevels; ++g) {
      for (int b = 0; b < kBlueLevels; ++b) {
        palette.push_back({static_cast<std::uint8_t>(r * 255 / (kRedLevels - 1)),
                           static_cast<std::uint8_t>(g * 255 / (kGreenLevels - 1)),
                           static_cast<std::uint8_t>(b * 255 / (kBlueLevels - 1))});
      }
    }
  }
  std::uint32_t noise = 0x9E3779B9u;  // xorshift32, fixed seed
  const auto nextNoise = [&noise]() {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return static_cast<int>(noise % (2 * kNoise + 1)) - kNoise;
  };
  std::vector<std::uint8_t> indices;
  indices.reserve(static_cast<std::size_t>(kStillWidth) * kStillHeight);
  for (int y = 0; y < kStillHeight; ++y) {
    for (int x = 0; x < kStillWidth; ++x) {
      const int r = Level(Wave(3 * x + y) + nextNoise(), kRedLevels);
      const int g = Level(Wave(x + 2 * y + 100) + nextNoise(), kGreenLevels);
      const int b = Level(Wave(2 * x - y + 300) + nextNoise(), kBlueLevels);
      indices.push_back(static_cast<std::uint8_t>((r * kGreenLevels + g) * kBlueLevels + b));
    }
  }
  vestrin::test::GifBuilder gif;
  gif.Screen(kStillWidth, kStillHeight, palette).Image(kStillWidth, kStillHeight, indices);
  return gif.Trailer().Result();
}

bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const bool written = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = file != nullptr && std::fclose(file) == 0;
  if (!written || !closed) std::fprintf(stderr, "decode_bench_gifs: cannot write %s\n", path.c_str());
  return written && closed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: decode_bench_gifs FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool done = WriteFile(folder + "/still-1200x900.gif", StillPicture()) &&
                    WriteFile(folder + "/optimized-300.gif", vestrin::bench::OptimizedAnimation(300)) &&
                    WriteFile(folder + "/optimized-1000.gif", vestrin::bench::OptimizedAnimation(1000));
  return done ? 0 : 1;
}
