// The export command over a long optimized animation of 320 × 240 frames:
// all frames to one "EMA (M)" file, to "BMP" files and to "WBMP" files. The
// cost should grow linearly with the frames (one compositor and one bitmap
// for the whole run). Frames are decoded once, before the timing, as the
// window holds them after the first use.
//
// Unless a benchmark says otherwise, every run writes over the files of the
// run before (an untimed run makes the first ones): each file then replaces
// an old one, and is synced to the disk before the rename.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/export_bench_animation.h"
#include "compose/result_compositor.h"
#include "compose/result_pipeline.h"
#include "export/export_command.h"
#include "export/picture_files.h"
#include "gif/gif_image.h"

namespace {

using vestrin::ExportSettings;
using vestrin::FixedAnswerDialogs;


// The loaded animation of n frames, every frame decoded.
vestrin::TGIFImage& Animation(int frames) {
  static std::map<int, std::unique_ptr<vestrin::TGIFImage>> documents;
  auto& image = documents[frames];
  if (!image) {
    image = std::make_unique<vestrin::TGIFImage>();
    vestrin::test::LoadGif(*image, vestrin::bench::OptimizedAnimation(frames));
    for (int i = 0; i < image->Count(); ++i) image->Frames(i).Bitmap();
  }
  return *image;
}

const std::filesystem::path& OutputDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vestrin_export_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// "EMA (M)" holds at most 255 × 255 pixels: its exports cut 40 columns on
// either side, 240 × 240.
constexpr int kPhoneCut = -40;

// Where the runs of a benchmark write: over the files of the run before, or
// into an empty folder each time (the old files removed outside the timing).
enum class Folder { kOldFiles, kEmpty };

void ExportAll(benchmark::State& state, vestrin::ExportFormat format, vestrin::ColorMode colorMode,
               int sideMargins = 0, vestrin::ScaleSetting scale = {},
               vestrin::DitherMode dither = vestrin::DitherMode::kNone, Folder folder = Folder::kOldFiles) {
  const int frames = static_cast<int>(state.range(0));
  vestrin::TGIFImage& image = Animation(frames);
  ExportSettings settings;
  settings.format = format;
  settings.compose.colorMode = colorMode;
  settings.compose.left = sideMargins;
  settings.compose.right = sideMargins;
  settings.compose.scale = scale;
  settings.compose.dither = dither;
  const std::filesystem::path runDir = OutputDir() / "run";
  std::filesystem::create_directories(runDir);
  FixedAnswerDialogs dialogs((runDir / "out").string(), true);
  // The old files that the first timed run writes over.
  if (folder == Folder::kOldFiles) vestrin::ExportFrames(image, settings, dialogs, nullptr);
  for (auto _ : state) {
    if (folder == Folder::kEmpty) {
      state.PauseTiming();
      std::filesystem::remove_all(runDir);
      std::filesystem::create_directory(runDir);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(vestrin::ExportFrames(image, settings, dialogs, nullptr));
  }
  std::filesystem::remove_all(runDir);
  state.SetItemsProcessed(state.iterations() * frames);
  state.SetComplexityN(frames);
  state.counters["frames"] = frames;
}

void BM_ExportEmaM(benchmark::State& state) {
  ExportAll(state, vestrin::ExportFormat::kEmaM, vestrin::ColorMode::k2, kPhoneCut);
}
void BM_ExportBmp(benchmark::State& state) { ExportAll(state, vestrin::ExportFormat::kBmp, vestrin::ColorMode::kAsIs); }
void BM_ExportWbmp(benchmark::State& state) { ExportAll(state, vestrin::ExportFormat::kWbmp, vestrin::ColorMode::k2); }

// Fitted into a 128 × 128 phone screen (128 × 96) and dithered with
// Floyd–Steinberg in two colours: the command with a file per frame into an
// empty folder, the same over the files of the run before, and the result
// pipeline alone (compose, scale, dither) without the files.
constexpr vestrin::ScaleSetting kPhoneScreen{vestrin::ScaleMode::kFit, 128, 128};
void BM_ExportEmsMFitFloyd(benchmark::State& state) {
  ExportAll(state, vestrin::ExportFormat::kEmsM, vestrin::ColorMode::k2, 0, kPhoneScreen,
            vestrin::DitherMode::kFloydSteinberg, Folder::kEmpty);
}
void BM_ExportEmsMFitFloydOverOld(benchmark::State& state) {
  ExportAll(state, vestrin::ExportFormat::kEmsM, vestrin::ColorMode::k2, 0, kPhoneScreen,
            vestrin::DitherMode::kFloydSteinberg, Folder::kOldFiles);
}
void BM_PipelineFitFloyd(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  vestrin::TGIFImage& image = Animation(frames);
  vestrin::ComposeSettings compose;
  compose.colorMode = vestrin::ColorMode::k2;
  compose.scale = kPhoneScreen;
  compose.dither = vestrin::DitherMode::kFloydSteinberg;
  for (auto _ : state) {
    vestrin::ResultPipeline pipeline(image);
    std::unique_ptr<vestrin::TBitmap> work;
    for (int i = 0; i < frames; ++i) work = pipeline.ComposeResultFrame(i, std::move(work), compose, nullptr);
    benchmark::DoNotOptimize(work);
  }
  state.SetItemsProcessed(state.iterations() * frames);
  state.SetComplexityN(frames);
  state.counters["frames"] = frames;
}

// The write path of "EMA (M)" without the command's frame limit: one
// compositor, one bitmap, the header once and each frame appended. The
// command refuses more than 255 frames for one file (its count is a single
// byte), so this is how a 1000-frame run is measured.
void BM_EmaMWritePath(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  vestrin::TGIFImage& image = Animation(frames);
  vestrin::ComposeSettings compose;
  compose.colorMode = vestrin::ColorMode::k2;
  compose.left = kPhoneCut;
  compose.right = kPhoneCut;
  const std::string name = (OutputDir() / "long.ema").string();
  for (auto _ : state) {
    vestrin::ResultCompositor compositor(image);
    std::unique_ptr<vestrin::TBitmap> work;
    for (int i = 0; i < frames; ++i) {
      work = compositor.ComposeResultFrame(i, std::move(work), compose, nullptr);
      constexpr auto kPacking = vestrin::PackingMode::k2Colors;
      bool written = true;
      if (i == 0) {
        written = vestrin::WritePictureHeader(name, *work, kPacking, vestrin::ExportFormat::kEmaM, frames,
                                              work->Width(), 0, 10);
      }
      written = written && vestrin::AppendPackedRaster(name, *work, kPacking);
      if (!written) state.SkipWithError("nothing written");
    }
  }
  state.SetItemsProcessed(state.iterations() * frames);
  state.SetComplexityN(frames);
  state.counters["frames"] = frames;
}

// The command itself for "EMA (M)" up to its 255 frames, the per-frame
// formats up to 1000 frames.
BENCHMARK(BM_EmaMWritePath)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ExportEmaM)->Arg(64)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ExportBmp)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ExportWbmp)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ExportEmsMFitFloyd)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ExportEmsMFitFloydOverOld)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PipelineFitFloyd)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(OutputDir());
  return 0;
}
