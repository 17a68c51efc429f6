// Writes the export benchmarks' optimized animation to a GIF file, for
// timing whole `vestrin-cli export` runs: export_bench_gif FILE.gif FRAMES.

#include <charconv>
#include <cstdio>
#include <cstring>

#include "bench/export_bench_animation.h"

int main(int argc, char** argv) {
  int frames = 0;
  if (argc != 3 || std::from_chars(argv[2], argv[2] + std::strlen(argv[2]), frames).ec != std::errc() || frames < 1) {
    std::fprintf(stderr, "usage: export_bench_gif FILE.gif FRAMES\n");
    return 2;
  }
  const auto bytes = vestrin::bench::OptimizedAnimation(frames);
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
