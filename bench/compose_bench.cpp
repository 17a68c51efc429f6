// The result compositor and the unpack rebuild on generated optimized
// animations: a full first frame, then small moving patches with a
// transparent pixel, left in place, and no key frame after the first. The
// replay from the first frame is what a composition of a late frame needs,
// so a compositor that replayed from the key frame at every call would cost
// in the square of the frames; the reported time per frame must stay flat
// from 100 to 1000 frames.
//
// The unpack of many one-pixel frames must cost the same per frame from
// 10,000 to 40,000 frames.
//
// The preview benchmarks compose the box-sized part of the last frame's
// result, with and without margins of 30000 pixels on every side: both must
// cost about the same.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "compose/result_compositor.h"
#include "compose/unpack.h"
#include "gif/gif_image.h"
#include "tests/support/gif_builder.h"

namespace {

using vestrin::ComposeSettings;
using vestrin::ResultCompositor;
using vestrin::TBitmap;
using vestrin::TGIFImage;
using vestrin::test::Bytes;
using vestrin::test::GifBuilder;
using vestrin::test::ImageOptions;
using vestrin::test::Rgb;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kPatch = 16;
constexpr int kPreviewBox = 151;  // the preview's viewing area

Bytes OptimizedAnimation(int frames) {
  const std::vector<Rgb> palette = {{0, 0, 0},     {255, 255, 255}, {200, 30, 30}, {30, 200, 30},
                                    {30, 30, 200}, {250, 250, 0},   {0, 250, 250}, {128, 128, 128}};
  GifBuilder gif;
  gif.Screen(kWidth, kHeight, palette);
  std::vector<std::uint8_t> first(static_cast<std::size_t>(kWidth * kHeight));
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>((i / 5 + i / kWidth) % 8);
  gif.GraphicControl(vestrin::dmLeave, 4).Image(kWidth, kHeight, first);
  for (int f = 1; f < frames; ++f) {
    std::vector<std::uint8_t> patch(kPatch * kPatch);
    for (std::size_t i = 0; i < patch.size(); ++i) {
      patch[i] = static_cast<std::uint8_t>((i + static_cast<std::size_t>(f)) % 7);
    }
    patch[0] = 7;  // transparent
    ImageOptions at;
    at.left = (f * 37) % (kWidth - kPatch);
    at.top = (f * 23) % (kHeight - kPatch);
    gif.GraphicControl(vestrin::dmLeave, 4, 7).Image(kPatch, kPatch, patch, at);
  }
  return gif.Trailer().Result();
}

// A loaded animation with every frame decoded, so that the benchmarks time
// the composition and not the first decoding.
std::unique_ptr<TGIFImage> Loaded(const Bytes& bytes) {
  auto image = std::make_unique<TGIFImage>();
  vestrin::test::LoadGif(*image, bytes);
  for (int i = 0; i < image->Count(); ++i) image->Frames(i).Bitmap();
  return image;
}

void PerFrame(benchmark::State& state, int frames) {
  state.counters["frames"] = frames;
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// What the export does for "Все": every frame in order into one bitmap.
void BM_ComposeAllFrames(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const bool optimization = state.range(1) != 0;
  const auto image = Loaded(OptimizedAnimation(frames));
  ComposeSettings settings;
  settings.optimization = optimization;
  settings.colorMode = vestrin::ColorMode::k4;
  for (auto _ : state) {
    ResultCompositor compositor(*image);
    std::unique_ptr<TBitmap> bitmap;
    for (int i = 0; i < frames; ++i) bitmap = compositor.ComposeResultFrame(i, std::move(bitmap), settings, nullptr);
    benchmark::DoNotOptimize(bitmap.get());
  }
  PerFrame(state, frames);
}
BENCHMARK(BM_ComposeAllFrames)
    ->ArgNames({"frames", "optimization"})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond);

// Times the unpack rebuild of the animation, freshly loaded for each run.
void TimeUnpack(benchmark::State& state, const Bytes& bytes, int frames) {
  for (auto _ : state) {
    state.PauseTiming();
    auto image = Loaded(bytes);
    state.ResumeTiming();
    vestrin::UnpackAnimation(*image);
    benchmark::DoNotOptimize(image.get());
    state.PauseTiming();
    image.reset();
    state.ResumeTiming();
  }
  PerFrame(state, frames);
}

// The unpack rebuild of a freshly loaded animation.
void BM_Unpack(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  TimeUnpack(state, OptimizedAnimation(frames), frames);
}
BENCHMARK(BM_Unpack)->ArgNames({"frames"})->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Many one-pixel frames on a one-pixel screen: the rebuild itself is one
// replay step a frame, so what grows with the frames is the screen size
// kept after each frame's assignment. The time per frame must stay flat from
// 10,000 to 40,000 frames (a recomputation over all frames after every
// assignment made it grow with the frames: 45 s for 40,000).
void BM_UnpackOnePixelFrames(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  GifBuilder gif;
  gif.Screen(1, 1, {{0, 0, 0}, {255, 255, 255}});
  for (int f = 0; f < frames; ++f) gif.Image(1, 1, {static_cast<std::uint8_t>(f % 2)});
  TimeUnpack(state, gif.Trailer().Result(), frames);
}
BENCHMARK(BM_UnpackOnePixelFrames)
    ->ArgNames({"frames"})
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

// One preview paint: the box-sized part of the last frame of a long
// optimized animation, replayed from the first frame by a fresh compositor.
void BM_PreviewRegion(benchmark::State& state) {
  const int margin = static_cast<int>(state.range(0));
  constexpr int kFrames = 1000;
  const auto image = Loaded(OptimizedAnimation(kFrames));
  ComposeSettings settings;
  settings.left = settings.right = settings.top = settings.bottom = margin;
  settings.colorMode = vestrin::ColorMode::k2;
  // The box over the screen's top-left corner, as the scroll bars may put it.
  const vestrin::TRect box{margin, margin, margin + kPreviewBox, margin + kPreviewBox};
  for (auto _ : state) {
    ResultCompositor compositor(*image);
    auto region = compositor.ComposeResultRegion(kFrames - 1, settings, box, nullptr);
    benchmark::DoNotOptimize(region.get());
  }
}
BENCHMARK(BM_PreviewRegion)->ArgNames({"margins"})->Arg(0)->Arg(30000)->Unit(benchmark::kMicrosecond);

// For scale: the whole result of the same frame without margins.
void BM_PreviewWholeResult(benchmark::State& state) {
  constexpr int kFrames = 1000;
  const auto image = Loaded(OptimizedAnimation(kFrames));
  ComposeSettings settings;
  settings.colorMode = vestrin::ColorMode::k2;
  for (auto _ : state) {
    ResultCompositor compositor(*image);
    auto result = compositor.ComposeResultFrame(kFrames - 1, nullptr, settings, nullptr);
    benchmark::DoNotOptimize(result.get());
  }
}
BENCHMARK(BM_PreviewWholeResult)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
