// The peak memory of an export whose frames are far larger than its result:
// a GIF of a few hundred bytes declaring eight 16384 × 16384 frames (each
// frame's data a clear code and the end code), exported as "EMA (M)" with
// margins 0,0,-16136,-16129, so that the result is 248 × 255.
//
// Every frame decodes to 2^28 pixels (1 GiB); the cached pictures stay
// within Limits().maxDecodedPixels (2^29 pixels, 2 GiB), so the peak must
// stay within that plus working room: at most 3 GiB. (Pictures let go that
// kept their buffers took it to 9.25 GiB.)
//
// Each run is a child process of its own, and the peak is its resident set
// as getrusage reports it when it has ended (ru_maxrss). Run with
// --benchmark_filter=EmaOfHugeFrames; a run takes about a minute.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "export/export_command.h"
#include "gif/gif_image.h"
#include "tests/support/gif_builder.h"

namespace {

using vestrin::test::Bytes;

constexpr int kSide = 16384;
constexpr int kFrames = 8;

Bytes HugeFrames() {
  vestrin::test::CodeWriter codes;
  codes.Put(4, 3).Put(5, 3);  // clear, end
  vestrin::test::GifBuilder gif;
  gif.Header().Screen(kSide, kSide, {{0, 0, 0}, {255, 255, 255}});
  for (int i = 0; i < kFrames; ++i) {
    gif.GraphicControl(vestrin::dmLeave, 10).ImageData(kSide, kSide, vestrin::test::SubBlocks(codes.Result()), 2);
  }
  return gif.Trailer().Result();
}

// The export, as `vestrin-cli export` runs it; the process's exit status
// says whether it wrote the file.
int ExportInThisProcess(const Bytes& gif, const std::string& baseName) {
  vestrin::TGIFImage image;
  vestrin::test::LoadGif(image, gif);
  vestrin::ExportSettings settings;  // "EMA (M)", colours "2", all frames
  settings.compose.right = -16136;
  settings.compose.bottom = -16129;
  vestrin::FixedAnswerDialogs dialogs(baseName, true);
  const bool written = vestrin::ExportFrames(image, settings, dialogs, nullptr) == vestrin::ExportOutcome::kWritten;
  return written && std::filesystem::file_size(baseName + ".ema") == 5 + kFrames * 248 * 255 / 8 ? 0 : 1;
}

void BM_EmaOfHugeFrames(benchmark::State& state) {
  const Bytes gif = HugeFrames();
  const std::string folder = (std::filesystem::temp_directory_path() / "vestrin_memory_bench").string();
  std::filesystem::create_directories(folder);
  double peakMiB = 0;
  for (auto _ : state) {
    const pid_t child = fork();
    if (child == 0) _exit(ExportInThisProcess(gif, folder + "/anim"));
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the export failed");
      break;
    }
    peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  }
  std::filesystem::remove_all(folder);
  state.counters["gif_bytes"] = static_cast<double>(gif.size());
  state.counters["peak_MiB"] = peakMiB;
}
BENCHMARK(BM_EmaOfHugeFrames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
