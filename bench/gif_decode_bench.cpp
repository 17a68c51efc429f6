// Decoding every frame of the corpus's larger GIF files with Vestrin and with
// giflib's DGifSlurp on the same bytes in memory, side by side, in pixels a
// second.
//
//   build-*/bench/gif_decode_bench --benchmark_counters_tabular=true
//
// Vestrin/... reads the file into the document and asks every frame for its
// bitmap (colours, as the rest of the program uses them); VestrinIndices/...
// runs the frame decoder to bare indices, copied row by row into one array
// as giflib gives them.

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gif/frame_decoder.h"
#include "gif/gif_image.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kData = fs::path(VESTRIN_CORPUS_DIR) / "wuffs" / "test" / "data";

const char* const kFiles[] = {
    "harvesters.gif",       "hibiscus.regular.gif",     "hibiscus.primitive.gif",      "hat.gif",
    "gifplayer-muybridge.gif", "hippopotamus.regular.gif", "hippopotamus.interlaced.gif",
};

// A file that cannot be opened yields an empty vector, because the iterator of a failed stream
// equals the end iterator at once. The callers test for that and skip their benchmark.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the pixels of one run, not the sum over the runs: the rate flag multiplies by the
// iteration count and divides by the elapsed time. With 2,000,000 pixels a run, 10 runs in 0.5 s
// show as 40,000,000 pixels/s.
void ReportPixels(benchmark::State& state, std::int64_t pixelsPerRun) {
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(pixelsPerRun), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["Mpixels"] = static_cast<double>(pixelsPerRun) / 1e6;
}

void Vestrin(benchmark::State& state, const std::string& file) {
  const Bytes bytes = ReadFile(kData / file);
  if (bytes.empty()) {
    state.SkipWithError("corpus file missing");
    return;
  }
  vestrin::TMemoryStream stream(bytes);
  vestrin::TGIFImage image;  // one document for every run, as in the program
  std::int64_t pixels = 0;
  for (auto _ : state) {
    // The stream is shared by the runs, so it is rewound for each of them to read from the first
    // byte.
    stream.SetPosition(0);
    image.ReadStream(stream.Size(), stream, false);
    pixels = 0;
    for (int i = 0; i < image.Count(); ++i) {
      const vestrin::TBitmap& bitmap = image.Frames(i).Bitmap();
      benchmark::DoNotOptimize(bitmap.Pixels().data());
      // Widened before the multiplication, so that the product is formed in 64 bits.
      pixels += std::int64_t{bitmap.Width()} * bitmap.Height();
    }
  }
  ReportPixels(state, pixels);
}

// The file is parsed once, ahead of the timed loop, so a run covers only the decoding of frame
// data already in memory, while the other two benchmarks read the whole file in each run.
void VestrinIndices(benchmark::State& state, const std::string& file) {
  const Bytes bytes = ReadFile(kData / file);
  if (bytes.empty()) {
    state.SkipWithError("corpus file missing");
    return;
  }
  vestrin::TMemoryStream stream(bytes);
  vestrin::TGIFImage image;
  image.ReadStream(stream.Size(), stream, false);
  vestrin::FrameDecoder& decoder = vestrin::FrameDecoder::Of(image);
  std::vector<std::uint8_t> indices;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    pixels = 0;
    for (int i = 0; i < image.Count(); ++i) {
      const vestrin::TGIFItem& item = *image.Frames(i).Item();
      const auto width = static_cast<std::size_t>(item.ImageWidth);
      // Sized before the pointer is taken, since growing may move the buffer. A vector keeps its
      // capacity when it shrinks, so later runs reuse the memory of the largest frame.
      indices.resize(width * static_cast<std::size_t>(item.ImageHeight));
      std::uint8_t* out = indices.data();
      decoder.DecodeRows(*item.EncodedData, item.ImageWidth, item.ImageHeight, item.BitsPerPixel, true, nullptr,
                         [&out, width](const std::uint8_t* row) { out = std::copy_n(row, width, out); });
      benchmark::DoNotOptimize(indices.data());
      pixels += std::int64_t{item.ImageWidth} * item.ImageHeight;
    }
  }
  ReportPixels(state, pixels);
}

// Borrows the bytes, which must outlive the giflib handle reading through it.
struct MemorySource {
  const Bytes* bytes;
  std::size_t pos;
};

int ReadMemory(GifFileType* gif, GifByteType* buffer, int count) {
  auto* source = static_cast<MemorySource*>(gif->UserData);
  // Clamped to what is left: at position 8 of 10 bytes, a request for 5 gets 2, and the next gets
  // 0. The position thus stays within the size and the unsigned subtraction cannot wrap.
  const std::size_t n = std::min(static_cast<std::size_t>(count), source->bytes->size() - source->pos);
  std::memcpy(buffer, source->bytes->data() + source->pos, n);
  source->pos += n;
  return static_cast<int>(n);
}

void Giflib(benchmark::State& state, const std::string& file) {
  const Bytes bytes = ReadFile(kData / file);
  if (bytes.empty()) {
    state.SkipWithError("corpus file missing");
    return;
  }
  std::int64_t pixels = 0;
  for (auto _ : state) {
    // A fresh source and handle for each run, so opening and closing are part of the time.
    MemorySource source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadMemory, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
      state.SkipWithError("giflib cannot decode the file");
      if (gif != nullptr) DGifCloseFile(gif, &error);
      return;
    }
    pixels = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
      benchmark::DoNotOptimize(gif->SavedImages[i].RasterBits);
      pixels += std::int64_t{gif->SavedImages[i].ImageDesc.Width} * gif->SavedImages[i].ImageDesc.Height;
    }
    // Frees the saved images too, so the pixels are counted before it.
    DGifCloseFile(gif, &error);
  }
  ReportPixels(state, pixels);
}

int Register() {
  // The three decoders are registered together per file, which puts their result rows next to each
  // other.
  for (const char* file : kFiles) {
    benchmark::RegisterBenchmark((std::string("Giflib/") + file).c_str(), Giflib, std::string(file))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("Vestrin/") + file).c_str(), Vestrin, std::string(file))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("VestrinIndices/") + file).c_str(), VestrinIndices, std::string(file))
        ->Unit(benchmark::kMillisecond);
  }
  return 0;
}

// Initializing this constant registers the benchmarks before main starts to run them.
const int registered = Register();

}  // namespace

BENCHMARK_MAIN();
